/*
 * Builds and hands out the fixed merchant table that turns payee text into a category and, for
 * some rows, one shared vendor name. The first call to builtInRules runs buildRules, which appends
 * the rows in source order through small helpers that set the sign and mixed-retailer flags; later
 * calls return the same vector. The first row that fits wins, so a row's position matters as much
 * as its keywords. Keywords are pieces of text, so a short one also catches longer names that
 * contain it.
 */
#include "Services/Import/BuiltInMerchantRules.h"

#include "Models/Records/RecordPrinter.h"

#include <initializer_list>

namespace ledra {

namespace {

// Order is the whole design of this table: income and credit rows come first and only see money
// coming in, so "irs treas" is a refund on a deposit and a tax payment otherwise; taxes, bank
// charges and cash follow; then each spending category with its named merchants before its
// catch-all words. Rows whose words overlap a later row win by standing first: "energy" (utility
// electricity) catches "atmos energy" before the gas row, "hospital" catches "animal hospital"
// before the vet row, "wsj wine" stands before "wsj", and "amazon prime" and "amazon web services"
// stand before the Amazon shop row.
std::vector<BuiltInRule> buildRules() {
    std::vector<BuiltInRule> rules;
    // 131 is the number of rows added below, so the vector fills without growing again. It is only
    // a size hint: after adding a row a stale figure costs a reallocation, not a wrong result.
    rules.reserve(131);
    // Appends one finished row to the end of the table, so the order of the calls below is the
    // order in which rows are tried. It holds a reference to the local vector and the three
    // helpers hold a reference to it, so none of them may outlive this function.
    const auto add = [&rules](const char* category, const char* vendor, bool positive, bool mixed,
                              std::initializer_list<const char*> keywords) {
        BuiltInRule rule;
        // Keywords are stored exactly as written, in lower case and with any trailing space kept.
        // That space is part of the keyword and marks the end of a word; trimming it would widen
        // the match.
        for (const char* keyword : keywords)
            rule.keywords.push_back(QString::fromUtf8(keyword));
        // A null vendor means that the row's keywords belong to different businesses or are
        // general words. The grouping key then comes from the cleaned payee, so "SAFEWAY #1234" is
        // grouped as "safeway" and not under a name shared with the other chains in its row.
        if (vendor)
            rule.canonicalVendor = QString::fromUtf8(vendor);
        // Once lower-cased this has to equal a key of the caller's category map, including the
        // spaces around the colon: "Food : Groceries" is found as "food : groceries". A row whose
        // category the caller does not know is passed over and the search goes on to later rows.
        rule.categoryFullName = QString::fromUtf8(category);
        // The plain bool always fills the optional, so each row of this table restricts the sign
        // one way or the other; none is left open to both.
        rule.requiresPositive = positive;
        rule.isMixedRetailer = mixed;
        rules.push_back(std::move(rule));
    };
    // Money coming in: interest, dividends, pay, rewards, deposits, refunds and statement credits.
    const auto income = [&add](const char* category, const char* vendor, std::initializer_list<const char*> keywords) {
        add(category, vendor, true, false, keywords);
    };
    // Money going out: spending, fees and taxes.
    const auto spending = [&add](const char* category, const char* vendor,
                                 std::initializer_list<const char*> keywords) {
        // False is a restriction here, not the lack of one. A deposit of 20.00 from "TARGET.COM"
        // therefore does not take the Target row, while a purchase of 20.00 does.
        add(category, vendor, false, false, keywords);
    };
    // Spending at shops that sell across many categories.
    const auto retailer = [&add](const char* category, const char* vendor,
                                 std::initializer_list<const char*> keywords) {
        // Differs from a spending row only in the mixed-retailer flag; the sign restriction is the
        // same.
        add(category, vendor, false, true, keywords);
    };

    income("Investment Income : Interest Income", nullptr,
           {"interest paid", "interest payment", "interest credit", "interest earned", "interest deposit",
            "interest adjustment", "apy interest", "savings interest"});
    income("Investment Income : Dividends", nullptr, {"dividend", "div payment"});
    // "adp " keeps its space so that the three letters do not match in the middle of a longer
    // word.
    income("Wages & Salary : Net Pay", nullptr,
           {"payroll", "direct deposit", "salary", "paycheck", "adp ", "gusto", "workday pay"});
    income("Other Income : Reimbursement", "MR Redeemed Deposit", {"mr redeemed", "membership rewards"});
    income("Other Income : Miscellaneous Income", "Mobile Check Deposit", {"mobile check deposit", "check deposit"});
    income("Other Income : Tax Refund", "IRS Tax Refund", {"irs treas", "tax refund", "state tax refund"});
    spending("Taxes : Federal Income Tax", "IRS", {"irs treas", "irs usataxpymt", "eftps", "federal tax"});
    spending("Taxes : Property Tax", nullptr, {"property tax", "county tax assessor", "tax collector"});
    spending("Bank Charges : Service Charge", nullptr,
             {"annual membership fee", "membership fee", "card fee", "monthly service fee", "service charge",
              "wire fee", "foreign transaction fee", "overdraft"});
    // Card statements print the interest on a carried balance as "finance charge".
    spending("Bank Charges : Interest Paid", nullptr, {"interest charge", "finance charge", "purchase interest"});
    spending("Bank Charges : Late Fee", nullptr, {"late payment fee", "late fee"});
    // Fees and cash stay apart because both rows spell out more than "atm": "ATM WITHDRAWAL 0042"
    // holds neither keyword of this row and goes on to the next one.
    spending("Bank Charges : ATM Fee", nullptr, {"atm fee", "non-network atm"});
    spending("Miscellaneous : Cash & ATM", "ATM Withdrawal", {"atm withdrawal", "cash withdrawal"});
    income("Other Income : Reimbursement", nullptr,
           {"amex credit", "statement credit", "airline fee credit", "digital entertainment credit", "uber cash credit",
            "saks credit", "hotel credit", "clear credit", "cash back", "reward credit"});
    spending("Food : Groceries", "Trader Joe's", {"trader joe"});
    spending("Food : Groceries", "Whole Foods Market", {"whole foods", "wholefds"});
    spending("Food : Groceries", "H-E-B", {"h-e-b", "heb ", "heb.com", "central market"});
    // Several store names share one vendor here, so "FRED MEYER #0123" and "RALPHS #0045" are both
    // grouped under "kroger".
    spending("Food : Groceries", "Kroger",
             {"kroger", "ralphs", "fred meyer", "king soopers", "fry's food", "smith's food"});
    spending("Food : Groceries", "Publix", {"publix"});
    spending("Food : Groceries", nullptr, {"safeway", "albertsons", "vons", "jewel-osco", "randalls", "tom thumb"});
    spending("Food : Groceries", "Aldi", {"aldi ", "aldi's"});
    spending("Food : Groceries", "Wegmans", {"wegmans"});
    spending("Food : Groceries", "Sprouts", {"sprouts farmers", "sprouts "});
    spending("Food : Groceries", "Instacart", {"instacart"});
    // The keywords name the warehouse and the web shop, never "costco" alone. "COSTCO GAS #0123"
    // matches none of them and so reaches the fuel row much further down, which lists "costco
    // gas"; a bare "costco" here would turn fuel into groceries.
    spending("Food : Groceries", "Costco", {"costco whse", "costco wholesale", "costco.com"});
    spending("Food : Groceries", "Sam's Club", {"sam's club", "samsclub"});
    // "grocery" and "supermarket" also take lines from shops that have a row of their own later:
    // "WALMART GROCERY" stops here as groceries and never reaches the Walmart row.
    spending("Food : Groceries", nullptr,
             {"meijer", "hy-vee", "food lion", "giant eagle", "harris teeter", "winco", "grocery", "supermarket",
              "market basket"});
    spending("Dining & Entertainment : Coffee Shops", "Starbucks", {"starbucks"});
    spending("Dining & Entertainment : Coffee Shops", "Blue Bottle Coffee", {"blue bottle"});
    spending("Dining & Entertainment : Coffee Shops", "Dunkin'", {"dunkin"});
    spending("Dining & Entertainment : Coffee Shops", "Peet's Coffee", {"peet's coffee", "peets coffee"});
    spending("Dining & Entertainment : Coffee Shops", "Dutch Bros", {"dutch bros"});
    // Has to follow the named coffee shops, because "coffee" is part of their names too. Placed
    // first, it would take "BLUE BOTTLE COFFEE" with the right category but without the shared
    // vendor name. The space in "cafe " leaves "cafeteria" alone.
    spending("Dining & Entertainment : Coffee Shops", nullptr,
             {"philz coffee", "caribou coffee", "tim hortons", "coffee", "espresso", "roasters", "cafe ", "bakery",
              "donut", "bagel"});
    // Delivery services stand before the restaurants they deliver for, so "DD DOORDASH CHIPOTLE"
    // is grouped under DoorDash. The coffee rows are already past by then, so a delivery line that
    // mentions "coffee" is filed there instead.
    spending("Dining & Entertainment : Restaurants", "DoorDash", {"doordash", "dd doordash"});
    // Stands before the Uber ride row because a delivery line may also carry the web address:
    // "UBER EATS HELP.UBER.COM" contains "uber.com" and would otherwise count as a ride.
    spending("Dining & Entertainment : Restaurants", "Uber Eats", {"uber eats", "ubereats"});
    spending("Dining & Entertainment : Restaurants", "Grubhub", {"grubhub", "seamless"});
    spending("Dining & Entertainment : Restaurants", "Chipotle", {"chipotle"});
    spending("Dining & Entertainment : Restaurants", "Chick-fil-A", {"chick-fil-a", "chickfila"});
    spending("Dining & Entertainment : Restaurants", "Panera Bread", {"panera bread", "panera"});
    spending("Dining & Entertainment : Restaurants", "McDonald's", {"mcdonald"});
    spending("Dining & Entertainment : Restaurants", "Sweetgreen", {"sweetgreen"});
    spending("Dining & Entertainment : Restaurants", "Shake Shack", {"shake shack"});
    // Category and missing vendor are the same as in the next row, so for a text that fits both,
    // such as "OUTBACK STEAKHOUSE", the order changes only the keyword given as evidence.
    spending("Dining & Entertainment : Restaurants", nullptr,
             {"in-n-out",
              "whataburger",
              "five guys",
              "wendy's",
              "wendys",
              "burger king",
              "taco bell",
              "subway",
              "domino's",
              "dominos",
              "pizza hut",
              "papa john",
              "panda express",
              "cava ",
              "jersey mike",
              "jimmy john",
              "wingstop",
              "raising cane",
              "olive garden",
              "cheesecake factory",
              "chili's",
              "applebee",
              "outback steakhouse",
              "texas roadhouse",
              "ruth's chris",
              "p.f. chang",
              "resy",
              "opentable"});
    // General dining words, tried before the hotel rows: "HILTON RESTAURANT" is dining, not
    // lodging. The trailing spaces keep short words from matching inside longer ones, as "indian "
    // does with "indiana" and "thai " with "thailand".
    spending("Dining & Entertainment : Restaurants", nullptr,
             {"restaurant", "bistro", "grill",   "kitchen", "steakhouse", "sushi",   "ramen",  "taqueria",    "tacos",
              "pizzeria",   "pizza",  "brewing", "brewery", "tavern",     "pub ",    "diner",  "bar & grill", "bbq",
              "barbecue",   "noodle", "thai ",   "indian ", "trattoria",  "osteria", "cantina"});
    spending("Travel & Vacation : Airfare", "Delta Air Lines", {"delta air"});
    spending("Travel & Vacation : Airfare", "United Airlines", {"united airlines", "united air"});
    spending("Travel & Vacation : Airfare", "American Airlines", {"american air", "aa.com"});
    // "southwes" also catches a name that the bank has cut off after eight letters. It is
    // contained in "southwest air", so it covers the full name as well.
    spending("Travel & Vacation : Airfare", "Southwest Airlines", {"southwest air", "southwes"});
    spending("Travel & Vacation : Airfare", "Alaska Airlines", {"alaska air"});
    // "frontier air" and "spirit air" are written out because other rows need the rest: "frontier
    // comm" is an internet provider and "spirits" a word for liquor shops.
    spending("Travel & Vacation : Airfare", nullptr,
             {"jetblue", "spirit air", "frontier air", "british airways", "lufthansa", "air france", "air canada",
              "hawaiian air", "clearme", "clear ", "global entry", "tsa precheck", "amex travel", "amextravel"});
    // Hotel brands are folded into one vendor, so "SHERATON DALLAS" and "WESTIN AUSTIN" are both
    // grouped under "marriott". The chain rows stand before the one with "resort" and "hotel ",
    // which would give the same category but no shared name.
    spending("Travel & Vacation : Lodging & Hotels", "Marriott",
             {"marriott", "courtyard by", "residence inn", "westin", "sheraton", "w hotel", "ritz-carlton", "st regis",
              "jw marriott", "fairfield inn"});
    spending("Travel & Vacation : Lodging & Hotels", "Hilton",
             {"hilton", "hampton inn", "doubletree", "waldorf astoria", "conrad ", "embassy suites", "homewood suites",
              "curio collection"});
    spending("Travel & Vacation : Lodging & Hotels", "Hyatt", {"hyatt", "andaz", "park hyatt", "grand hyatt"});
    spending("Travel & Vacation : Lodging & Hotels", "Airbnb", {"airbnb"});
    spending("Travel & Vacation : Lodging & Hotels", nullptr,
             {"vrbo", "ihg ", "intercontinental", "holiday inn", "four seasons", "kimpton", "omni hotel", "loews hotel",
              "resort", "hotel "});
    spending("Travel & Vacation : Car Rental & Transit", "Uber",
             {"uber trip", "uber *trip", "uber.com", "uber technologies"});
    spending("Travel & Vacation : Car Rental & Transit", "Lyft", {"lyft "});
    spending("Travel & Vacation : Car Rental & Transit", nullptr,
             {"hertz",
              "enterprise rent",
              "national car",
              "avis rent",
              "budget rent",
              "alamo rent",
              "sixt",
              "turo",
              "amtrak",
              "brightline",
              "metro transit",
              "mta ",
              "limousine",
              "limo ",
              "airport shuttle",
              "car service",
              "black car",
              "chauffeur",
              "taxi ",
              "yellow cab"});
    // The space in "shell " matters: "SHELLPOINT" does not contain it and goes on to the mortgage
    // row, where "shellpoint" is listed.
    spending("Automobile : Fuel & Charging", "Shell", {"shell oil", "shell service", "shell "});
    spending("Automobile : Fuel & Charging", "Chevron", {"chevron"});
    // Without its trailing space "mobil " would be found inside "mobile" and claim "T-MOBILE" and
    // "MINT MOBILE" as fuel before the phone rows are tried.
    spending("Automobile : Fuel & Charging", "ExxonMobil", {"exxon", "mobil "});
    spending("Automobile : Fuel & Charging", "Buc-ee's", {"buc-ee", "bucee"});
    spending(
        "Automobile : Fuel & Charging", nullptr,
        {"costco gas",     "bp#",          "bp ",        "valero",   "sunoco",  "texaco", "phillips 66", "conoco",
         "marathon petro", "speedway",     "quiktrip",   "racetrac", "wawa",    "sheetz", "circle k",    "7-eleven",
         "love's travel",  "pilot flying", "murphy usa", "casey's",  "sinclair"});
    spending("Automobile : Fuel & Charging", nullptr,
             {"tesla supercharger", "supercharger", "chargepoint", "electrify america", "evgo", "rivian charging"});
    spending("Automobile : Parking & Tolls", nullptr,
             {"e-zpass", "ezpass", "txtag", "ntta", "ez tag", "sunpass", "fastrak", "i-pass", "tollway", "toll road",
              "parking", "parkwhiz", "spothero", "parkmobile"});
    // "motors" and "service center" are broad, so this row follows the fuel brands: "SHELL SERVICE
    // CENTER" has already been taken by the Shell row.
    spending("Automobile : Maintenance & Repairs", nullptr,
             {"jiffy lube", "discount tire", "firestone", "valvoline", "autozone", "o'reilly auto", "advance auto",
              "car wash", "take 5 oil", "midas", "pep boys", "tire rack", "dealership", "motors", "service center"});
    spending("Bills & Utilities : Internet", "Xfinity", {"comcast", "xfinity"});
    spending("Bills & Utilities : Internet", "Spectrum", {"spectrum"});
    // Must stay ahead of the mobile phone row that lists "google fi", because those letters also
    // begin "google fiber". With the two swapped, "GOOGLE FIBER" would be filed as a phone bill.
    spending("Bills & Utilities : Internet", "Google Fiber", {"google fiber"});
    spending("Bills & Utilities : Internet", "Starlink", {"starlink"});
    // "fios" is tried before the Verizon row, which makes "VERIZON FIOS" an internet bill; any
    // other text with "verizon" goes on to the phone row.
    spending("Bills & Utilities : Internet", nullptr,
             {"cox comm", "frontier comm", "centurylink", "optimum", "astound", "fios", "sonic.net"});
    spending("Bills & Utilities : Mobile Phone", "Verizon", {"verizon wireless", "vzwrlss", "verizon"});
    spending("Bills & Utilities : Mobile Phone", "T-Mobile", {"t-mobile", "tmobile"});
    // The keywords carry "&" or "*" because the bare letters "att" occur inside ordinary words,
    // for example "SEATTLE".
    spending("Bills & Utilities : Mobile Phone", "AT&T", {"at&t", "att*bill", "att *"});
    spending("Bills & Utilities : Mobile Phone", nullptr,
             {"mint mobile", "visible wireless", "google fi", "cricket wireless", "us mobile"});
    spending("Bills & Utilities : Streaming & Cable", "Netflix", {"netflix"});
    spending("Bills & Utilities : Streaming & Cable", "Spotify", {"spotify"});
    spending("Bills & Utilities : Streaming & Cable", "Hulu", {"hulu"});
    spending("Bills & Utilities : Streaming & Cable", "Disney+", {"disney plus", "disney+"});
    spending("Bills & Utilities : Streaming & Cable", "YouTube TV", {"youtube tv"});
    spending("Bills & Utilities : Streaming & Cable", "YouTube Premium", {"youtubepremium", "youtube premium"});
    spending("Bills & Utilities : Streaming & Cable", nullptr,
             {"peacock", "paramount+", "paramount plus", "max.com", "hbo max", "siriusxm", "espn+", "sling tv",
              "directv", "fubo"});
    spending("Bills & Utilities : Electricity", nullptr,
             {"electric", "energy", "power & light", "pg&e", "con edison", "duke energy", "oncor", "reliant",
              "txu energy", "austin energy", "dominion energy", "southern california edison", "fpl "});
    spending(
        "Bills & Utilities : Natural Gas", nullptr,
        {"atmos energy", "centerpoint energy", "natural gas", "texas gas", "peoples gas", "nicor gas", "socalgas"});
    spending("Bills & Utilities : Water & Sewer", nullptr,
             {"water utility", "city water", "municipal utility", "mud ", "water & sewer", "water district"});
    spending("Bills & Utilities : Trash & Recycling", nullptr,
             {"waste management", "republic services", "trash", "sanitation"});
    spending("Food : Groceries", "WSJ Wine Club", {"wsj wine", "wsjwine"});
    spending("Food : Groceries", nullptr,
             {"total wine", "binny's", "binnys", "bevmo", "wine club", "winery", "vineyard", "liquor", "spirits"});
    // Only billing addresses and services are listed. A bare "apple" would also take "APPLE
    // STORE", which belongs to the electronics row below.
    spending("Subscriptions & Software : Cloud & Apps", "Apple Services", {"apple.com/bill", "itunes.com", "icloud"});
    spending("Subscriptions & Software : Memberships", "Amazon Prime", {"amazon prime", "prime video"});
    spending("Subscriptions & Software : Cloud & Apps", "OpenAI", {"openai", "chatgpt"});
    spending("Subscriptions & Software : Cloud & Apps", "Anthropic", {"anthropic", "claude.ai"});
    spending("Subscriptions & Software : Cloud & Apps", nullptr,
             {"github",     "microsoft*365",  "msft *",           "microsoft 365", "adobe ",  "dropbox",
              "1password",  "backblaze",      "cloudflare",       "digitalocean",  "aws ",    "amazon web services",
              "google one", "google storage", "google workspace", "notion ",       "linear ", "figma",
              "setapp",     "tailscale",      "proton ",          "fastmail"});
    spending("Subscriptions & Software : News & Publications", "WSJ / Barron's",
             {"wsj", "wall street journal", "barrons", "barron's"});
    spending("Subscriptions & Software : News & Publications", "Patreon", {"patreon"});
    spending("Subscriptions & Software : News & Publications", "The New York Times", {"nytimes", "new york times"});
    spending("Subscriptions & Software : News & Publications", "Substack", {"substack"});
    // Digital services stand before the Amazon shop row because their lines can show the same
    // billing address: "AUDIBLE AMZN.COM/BILL" contains "amzn.com" and would otherwise become
    // general merchandise. The same holds for "kindle" in the next row and "prime video" above.
    spending("Subscriptions & Software : News & Publications", "Audible", {"audible"});
    spending("Subscriptions & Software : News & Publications", nullptr,
             {"economist", "washington post", "the atlantic", "kindle", "medium.com"});
    // The space in "zoo " keeps the keyword from matching "ZOOM".
    spending("Dining & Entertainment : Movies & Events", nullptr,
             {"amc ", "regal cinema", "alamo drafthouse", "cinemark", "ticketmaster", "stubhub", "seatgeek",
              "live nation", "fandango", "eventbrite", "bowling", "museum", "zoo "});
    // "MICROSOFT*XBOX" gets this far because the software row asks for "microsoft*365" or
    // "microsoft 365", not for the company name alone.
    spending("Dining & Entertainment : Hobbies & Games", nullptr,
             {"steamgames", "steampowered", "playstation", "xbox", "nintendo"});
    spending("Home & Housing : Home Improvement", "The Home Depot", {"home depot", "the home depot"});
    spending("Home & Housing : Home Improvement", "Lowe's", {"lowe's", "lowes "});
    spending("Home & Housing : Home Improvement", nullptr,
             {"ace hardware", "harbor freight", "menards", "sherwin-williams", "floor & decor"});
    spending("Home & Housing : Furnishings", nullptr,
             {"ikea", "wayfair", "crate & barrel", "west elm", "pottery barn", "cb2", "restoration hardware",
              "williams-sonoma", "container store", "bed bath"});
    // "mortgage" covers lenders that have the word in their name; the servicers are listed because
    // a line such as "PENNYMAC" does not contain it.
    spending("Home & Housing : Mortgage Payment", nullptr,
             {"mortgage", "rocket mortgage", "pennymac", "mr. cooper", "freedom mortgage", "loancare", "cenlar",
              "newrez", "shellpoint"});
    spending("Home & Housing : HOA & Condo Fees", nullptr,
             {"hoa ", "homeowners assoc", "condo assoc", "property management"});
    spending("Shopping : General Merchandise", "Affirm", {"affirm"});
    spending("Shopping : General Merchandise", "Klarna", {"klarna"});
    spending("Shopping : General Merchandise", nullptr, {"afterpay", "sezzle"});
    // Catches what the membership, cloud and reading rows above have left over. It has no bare
    // "amazon" keyword, so a text has to show one of the shop's own forms, such as "AMZN MKTP US".
    retailer("Shopping : General Merchandise", "Amazon", {"amzn mktp", "amazon.com", "amazon mktpl", "amzn.com"});
    retailer("Shopping : General Merchandise", "Target", {"target ", "target.com", "target t-"});
    retailer("Shopping : General Merchandise", "Walmart", {"wal-mart", "walmart", "wm supercenter"});
    spending("Shopping : Electronics & Tech", "Best Buy", {"best buy", "bestbuy"});
    spending("Shopping : Electronics & Tech", nullptr, {"apple store", "micro center", "b&h photo", "newegg"});
    // "rei " and "gap " rely on the space: "rei" alone also begins "reimbursement". "saks fifth"
    // is written in full, which leaves "saks credit" to the statement credit row.
    spending("Clothing : Apparel", nullptr,
             {"nordstrom", "saks fifth",  "lululemon",       "nike ",          "adidas",        "rei ",
              "patagonia", "j. crew",     "banana republic", "gap ",           "old navy",      "uniqlo",
              "zara ",     "h&m",         "macy's",          "bloomingdale's", "bloomingdales", "tj maxx",
              "marshalls", "ross stores", "nordstrom rack",  "vuori",          "bonobos",       "brooks brothers"});
    spending("Clothing : Dry Cleaning & Laundry", nullptr, {"dry clean", "cleaners", "laundromat"});
    // The named pharmacies have to precede the clinic row, which lists "pharmacy" by itself. "CVS
    // PHARMACY #0123" stops here with the vendor "CVS"; after that row it would be filed under
    // Doctor & Clinic.
    spending("Personal Care : Pharmacy & Toiletries", "CVS", {"cvs/pharmacy", "cvs pharmacy", "cvs #"});
    spending("Personal Care : Pharmacy & Toiletries", "Walgreens", {"walgreens"});
    spending("Personal Care : Pharmacy & Toiletries", nullptr, {"rite aid", "sephora", "ulta beauty"});
    spending("Healthcare : Dental", nullptr, {"dental", "dentist", "orthodont"});
    spending("Healthcare : Vision", nullptr,
             {"optometr", "eyecare", "vision", "warby parker", "lenscrafters", "1-800 contacts"});
    // Tried before the clinic row, so a text with both words, such as "HOSPITAL CLINIC", counts as
    // hospital.
    spending("Healthcare : Hospital", nullptr, {"hospital", "medical center", "emergency room"});
    spending("Healthcare : Doctor & Clinic", nullptr,
             {"quest diagnostics", "labcorp", "clinic", "urgent care", "pediatric", "dermatolog", "cardiology", "md ",
              "health system", "one medical", "zocdoc", "pharmacy", "rx "});
    // The shortened "ins" in "farmers ins" or "progressive ins" fits both "INS" and "INSURANCE",
    // and still keeps a plain "farmers" out.
    spending("Insurance : Auto Insurance", nullptr,
             {"geico", "progressive ins", "state farm", "allstate", "liberty mutual", "farmers ins", "usaa p&c",
              "nationwide", "travelers ins", "chubb", "lemonade ins", "aaa insurance"});
    spending("Personal Care : Fitness & Gym", nullptr,
             {"equinox", "peloton", "lifetime fitness", "life time ", "orangetheory", "planet fitness", "la fitness",
              "24 hour fitness", "ymca", "crossfit", "barry's", "soulcycle", "classpass", "crunch fitness",
              "gold's gym", "gym "});
    // "spa " needs its space, since "spa" alone is also the start of "space".
    spending("Personal Care : Hair & Salon", nullptr,
             {"barber", "salon", "supercuts", "great clips", "sport clips", "spa ", "massage"});
    spending("Pets : Pet Food & Supplies", "Chewy", {"chewy.com", "chewy "});
    spending("Pets : Pet Food & Supplies", nullptr, {"petco", "petsmart", "pet supplies"});
    spending("Pets : Veterinary", nullptr, {"vet ", "veterinary", "animal hospital", "banfield", "vca "});
    // Words as broad as "church" and "foundation" come last, so they see only what no earlier row
    // has claimed: "CHURCH STREET COFFEE" is already a coffee shop.
    spending("Charity : Cash Donations", nullptr,
             {"red cross", "salvation army", "goodwill", "wikimedia", "npr ", "pbs ", "gofundme", "charity",
              "foundation", "church", "donation", "food bank", "st jude", "united way"});
    return rules;
}

} // namespace

// Writes one rule as text for output streams. The sign restriction has three states, so presence
// is tested before the value is read: "none" is an absent restriction, while "false" is a real
// one. Streaming the optional as a simple truth value would merge those two.
void PrintTo(const BuiltInRule& rule, std::ostream* out) {
    RecordPrinter(out, "BuiltInRule")
        .list("keywords", rule.keywords)
        .field("canonicalVendor", rule.canonicalVendor)
        .field("categoryFullName", rule.categoryFullName)
        .custom("requiresPositive",
                [&](std::ostream* o) {
                    *o << (!rule.requiresPositive ? "none" : *rule.requiresPositive ? "true" : "false");
                })
        .field("isMixedRetailer", rule.isMixedRetailer);
}

// Gives all callers the same read-only table, in matching order. The reference stays valid until
// the program shuts down, so callers need no copy.
const std::vector<BuiltInRule>& builtInRules() {
    // A local static is built on the first call, and the language makes other threads that arrive
    // meanwhile wait until it is complete. After that the vector is const and is only read, so no
    // lock is needed.
    static const std::vector<BuiltInRule> rules = buildRules();
    return rules;
}

} // namespace ledra
