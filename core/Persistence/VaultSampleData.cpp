/*
 * Fills the vault in dependency order within one write: first the bank and card accounts, then the
 * register lines and bills that refer to their ids, then the brokerage account with its
 * securities, trades and prices. The rows sit in small constant tables whose amounts are text and
 * whose account links are pointers to the ids just returned. Each loop turns one table row into a
 * draft or record and hands it to the matching service on the same connection. Category names are
 * resolved to ids through a lookup built once. Dates are counted from the day passed in, while
 * creation times come from the clock.
 */
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"

#include <vector>

// The demonstration household that a new, empty vault can be filled with: four accounts, six
// register lines, four bills and deposits, and a small brokerage portfolio, all dated from today.
// Every record goes through the save operation a user's edit would use, inside one write, so the
// data obeys the same rules and arrives whole or not at all.

namespace ledra {

namespace {

// The parse result is dereferenced without a check, so the text must be a literal that parses as
// money, such as "4500.00" or "-7.45".
MoneyAmount amount(const char* text) { return *MoneyAmount::parsing(QString::fromLatin1(text)); }

// Resolves category names against a list read once at construction, so a category added later
// through the same connection would not be found by an existing lookup.
class CategoryLookup {
public:
    explicit CategoryLookup(Connection& connection) : m_items(CategoryService::buildDisplayItems(connection, false)) {}

    // The first category whose full name is exactly the given one; none when the tree lacks it.
    [[nodiscard]] std::optional<QString> operator()(const char* fullName) const {
        // The comparison is exact, including case and the spaces around the colon: "Home & Housing
        // : Rent" matches, "Home & Housing: Rent" does not.
        const QString wanted = QString::fromUtf8(fullName);
        for (const CategoryDisplayItem& item : m_items)
            if (item.fullName() == wanted)
                return item.id();
        // A missing category is not an error here. The line or bill that asked for it is then
        // handed to its save operation without a category.
        return std::nullopt;
    }

private:
    std::vector<CategoryDisplayItem> m_items;
};

// Fixes the currency to USD for all sample accounts. Callers keep just the id of the returned
// account, since later rows refer to accounts by id.
Account createSampleAccount(Connection& connection, const char* name, AccountType type, const char* institution,
                            const char* lastDigits, MoneyAmount openingBalance, const LocalDate& openingDate,
                            const std::optional<MoneyAmount>& creditLimit) {
    return AccountService::createAccount(connection, QString::fromUtf8(name), type, QStringLiteral("USD"),
                                         QString::fromUtf8(institution), QString::fromLatin1(lastDigits),
                                         openingBalance, openingDate, creditLimit, std::nullopt, true, std::nullopt);
}

// One register line as literals. A null pointer in a text field means the field stays unset, which
// is different from an empty text.
struct SampleLine {
    // Points at an id held in a local variable of the seeding function, which must outlive the
    // table.
    const QString* accountId;
    // Counted backwards, so 14 becomes the date two weeks before today.
    int daysAgo;
    const char* number;
    const char* payee;
    const char* category;
    const char* memo;
    // Signed from the view of `accountId`: money leaving the account is negative.
    const char* amount;
    TransactionKind kind;
    TransactionStatus status;
    // Set for transfers only; null leaves the draft without a transfer account.
    const QString* otherAccountId;
};

// One recurring bill, deposit or transfer. It has no source account because the loop places all of
// them on the checking account.
struct SampleSeries {
    const char* name;
    const char* payee;
    const char* category;
    const QString* otherAccountId;
    const char* memo;
    const char* amount;
    TransactionKind kind;
    RecurrenceFrequency frequency;
    WeekendAdjustment weekendRule;
    // Counted forwards, the opposite of SampleLine::daysAgo: 3 is three days ahead and -1 is
    // yesterday.
    int daysFromToday;
    bool autoEnter;
};

// Keeps "not given" apart from "empty": a null pointer gives no value, while "" would give an
// empty text.
std::optional<QString> optionalText(const char* text) {
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

} // namespace

bool LedraVault::seedSampleDataIfEmpty() { return seedSampleDataIfEmpty(LocalDate::today()); }

// Returns true when the data was written and false when the vault already had accounts. A second
// call therefore returns false, because the first one left accounts behind.
bool LedraVault::seedSampleDataIfEmpty(const LocalDate& today) {
    return m_dbWriter->write([&](Connection& c) {
        // The test looks at accounts alone, so categories or securities already present do not
        // stop the seeding. It runs inside the write, ahead of the first insert.
        if (!AccountService::fetchAccounts(c, true).empty())
            return false;

        // Thirty days back puts the opening before the oldest register line, which is fourteen
        // days old. A line dated further back would precede its account.
        const LocalDate opened = today.addingDays(-30);
        // The ids are kept in named locals because the tables below store their addresses.
        const QString checking =
            createSampleAccount(c, "Primary Checking", AccountType::checking, "First National Bank", "4821",
                                amount("4500.00"), opened, std::nullopt)
                .id;
        const QString savings =
            createSampleAccount(c, "High-Yield Savings", AccountType::savings, "First National Bank", "9012",
                                amount("18500.00"), opened, std::nullopt)
                .id;
        // Debt is a negative balance, so the card opens owing 425.00, the sum that the card
        // payment below transfers. The credit limit is given as a positive amount.
        const QString card = createSampleAccount(c, "Sapphire Rewards", AccountType::creditCard, "Chase", "3319",
                                                 amount("-425.00"), opened, amount("15000.00"))
                                 .id;

        // Shared by the register lines, the split parts and the bills. Nothing in this function
        // adds categories, so one reading is enough.
        const CategoryLookup category(c);
        using K = TransactionKind;
        using S = TransactionStatus;
        // Oldest first. The checking amounts add up to 3250 - 1850 - 500 - 425 = +475.00, which
        // takes that account from 4500.00 to 4975.00. Each transfer is listed once, from the
        // paying side, with the receiving account in the last column.
        const SampleLine lines[] = {
            {&checking, 14, "DEP", "Acme Corp Payroll", "Wages & Salary : Net Pay", "Biweekly direct deposit",
             "3250.00", K::deposit, S::reconciled, nullptr},
            {&checking, 12, "EFT", "Oakridge Properties", "Home & Housing : Rent", "Monthly housing payment",
             "-1850.00", K::withdrawal, S::cleared, nullptr},
            {&checking, 10, "XFER", "Transfer to High-Yield Savings", nullptr, "Monthly emergency fund savings",
             "-500.00", K::transfer, S::cleared, &savings},
            {&card, 5, nullptr, "Trader Joe's", nullptr, "Weekly groceries & supplies", "-142.85", K::withdrawal,
             S::cleared, nullptr},
            {&card, 2, nullptr, "Blue Bottle Coffee", "Dining & Entertainment : Coffee Shops", nullptr, "-7.45",
             K::withdrawal, S::unreconciled, nullptr},
            {&checking, 1, "EFT", "Credit Card Payment", nullptr, "Autopay statement balance", "-425.00", K::transfer,
             S::unreconciled, &card},
        };
        for (const SampleLine& line : lines) {
            TransactionDraft draft;
            draft.accountId = *line.accountId;
            draft.date = today.addingDays(-line.daysAgo);
            draft.number = optionalText(line.number);
            draft.payeeName = QString::fromUtf8(line.payee);
            // No category is given for transfers, nor for the grocery line, whose categories are
            // on its split parts.
            draft.categoryId = line.category ? category(line.category) : std::nullopt;
            draft.memo = optionalText(line.memo);
            draft.amount = amount(line.amount);
            draft.kind = line.kind;
            draft.status = line.status;
            if (line.otherAccountId)
                draft.transferAccountId = *line.otherAccountId;
            // The split line is recognised by its payee text, so the name here and the one in the
            // table must change together; otherwise the line is saved without its parts.
            if (QString::fromUtf8(line.payee) == QLatin1String("Trader Joe's")) {
                // The parts must add up to the line's amount: -114.85 + -28.00 = -142.85. Changing
                // one of the three figures means adjusting another.
                draft.splits = {
                    TransactionSplitDraft(newRecordId(), category("Food : Groceries"), std::nullopt,
                                          QStringLiteral("Produce and pantry"), amount("-114.85"), false, false,
                                          std::nullopt),
                    TransactionSplitDraft(newRecordId(), category("Food : Household Supplies"), std::nullopt,
                                          QStringLiteral("Paper goods & soap"), amount("-28.00"), false, false,
                                          std::nullopt),
                };
            }
            (void)LedgerService::saveTransactionInDB(draft, c);
        }

        using F = RecurrenceFrequency;
        using W = WeekendAdjustment;
        // The due dates are spread around today, so the vault shows one overdue bill (-1,
        // yesterday) beside three upcoming entries at 3, 7 and 12 days.
        const SampleSeries series[] = {
            {"Biweekly Paycheck", "Acme Corp Payroll", "Wages & Salary : Net Pay", nullptr, "Direct deposit", "3250.00",
             K::deposit, F::biweekly, W::previousBusinessDay, 3, true},
            {"Monthly Rent", "Oakridge Properties", "Home & Housing : Rent", nullptr, nullptr, "-1850.00",
             K::withdrawal, F::monthly, W::nextBusinessDay, 7, false},
            {"Electric Utility", "City Power & Light", "Bills & Utilities : Electricity", nullptr, nullptr, "-145.00",
             K::withdrawal, F::monthly, W::none, -1, false},
            {"Monthly Savings Transfer", "Transfer to High-Yield Savings", nullptr, &savings, "Automated savings goal",
             "-500.00", K::transfer, F::monthly, W::none, 12, false},
        };
        for (const SampleSeries& entry : series) {
            const QDateTime now = currentTimestamp();
            RecurringSeries record;
            record.id = newRecordId();
            // The amounts are signed from the checking account's view; the savings transfer names
            // its receiver separately.
            record.accountId = checking;
            record.name = QString::fromUtf8(entry.name);
            record.payeeName = QString::fromUtf8(entry.payee);
            record.categoryId = entry.category ? category(entry.category) : std::nullopt;
            if (entry.otherAccountId)
                record.transferAccountId = *entry.otherAccountId;
            record.memo = optionalText(entry.memo);
            record.amount = amount(entry.amount);
            record.kind = entry.kind;
            record.frequency = entry.frequency;
            // The spacing comes from the frequency: the paycheck is biweekly with interval 1, not
            // weekly with interval 2.
            record.interval = 1;
            record.weekendAdjustment = entry.weekendRule;
            record.startDate = today.addingDays(entry.daysFromToday);
            // The first occurrence is still pending, so the next due date equals the start date.
            // For the electricity bill both are yesterday.
            record.nextDueDate = record.startDate;
            record.autoEnter = entry.autoEnter;
            record.autoEnterDaysAhead = 0;
            record.isActive = true;
            // Read once per record so that the created and updated times are identical.
            record.createdAt = now;
            record.updatedAt = now;
            (void)BillsService::saveSeries(record, c);
        }

        // Opened 420 days back because the earliest trade is 400 days old. The three buys cost
        // 10,600 + 4,920 + 5,250 = 20,770, which the opening 25,000.00 covers.
        const QString brokerage = createSampleAccount(c, "Vanguard Brokerage", AccountType::investment, "Vanguard",
                                                      "7741", amount("25000.00"), today.addingDays(-420), std::nullopt)
                                      .id;

        // A security with its two latest prices. Both are text that must parse as money.
        struct SampleSecurity {
            const char* symbol;
            const char* name;
            SecurityType type;
            AssetClass assetClass;
            bool watched;
            const char* yesterday;
            const char* today;
        };
        // The order matters: trades name a security by its position here, and the price loop pairs
        // this table with the saved ids by index. New entries belong at the end, or the trade
        // indexes must be renumbered.
        const SampleSecurity securities[] = {
            {"VTI", "Vanguard Total Stock Market ETF", SecurityType::etf, AssetClass::usEquity, true, "296.50",
             "299.80"},
            {"VXUS", "Vanguard Total International Stock ETF", SecurityType::etf, AssetClass::intlEquity, false,
             "65.20", "65.90"},
            {"AAPL", "Apple Inc.", SecurityType::stock, AssetClass::usEquity, true, "231.00", "234.50"},
            {"MSFT", "Microsoft Corporation", SecurityType::stock, AssetClass::usEquity, true, "428.00", "432.50"},
        };
        // Filled in table order, so securityIds[n] belongs to securities[n].
        std::vector<QString> securityIds;
        for (const SampleSecurity& entry : securities) {
            Security security;
            security.id = newRecordId();
            security.symbol = QString::fromLatin1(entry.symbol).trimmed().toUpper();
            security.name = QString::fromUtf8(entry.name).trimmed();
            security.securityType = entry.type;
            security.assetClass = entry.assetClass;
            security.currencyCode = QStringLiteral("USD");
            security.isWatchlist = entry.watched;
            security.createdAt = currentTimestamp();
            // The id is taken from the record that the save returns, so the trades and prices
            // refer to what was stored.
            securityIds.push_back(InvestmentService::saveSecurity(security, c).id);
        }

        struct SampleTrade {
            // Position in `securities`, starting at 0; it must be below the table's size because
            // the lookup is not range checked.
            int security;
            int daysAgo;
            InvestmentAction action;
            const char* shares;
            const char* price;
        };
        // The last security has no trade, so it is watched and priced but not held. The reinvested
        // dividend shows a fractional quantity: 0.4525 shares at 292.00 come to about 132.13.
        const SampleTrade trades[] = {
            {0, 400, InvestmentAction::buy, "40", "265.00"},
            {1, 320, InvestmentAction::buy, "80", "61.50"},
            {2, 150, InvestmentAction::buy, "25", "210.00"},
            {0, 45, InvestmentAction::reinvestDividend, "0.4525", "292.00"},
        };
        for (const SampleTrade& trade : trades) {
            const QDateTime now = currentTimestamp();
            InvestmentTransaction record;
            record.id = newRecordId();
            record.accountId = brokerage;
            record.securityId = securityIds[static_cast<std::size_t>(trade.security)];
            record.date = today.addingDays(-trade.daysAgo);
            record.action = trade.action;
            // Dereferenced unchecked like the amounts, so the share text in the table must be a
            // valid quantity.
            record.shares = *ShareQuantity::parsing(QString::fromLatin1(trade.shares));
            record.pricePerShare = amount(trade.price);
            record.costBasisMethod = CostBasisMethod::fifo;
            record.createdAt = now;
            record.updatedAt = now;
            (void)InvestmentService::saveTransaction(record, c);
        }

        // Two prices per security, for yesterday and today, give a daily change to show: the first
        // one moves from 296.50 to 299.80, a gain of 3.30.
        for (std::size_t index = 0; index < securityIds.size(); ++index) {
            const QString source = QStringLiteral("seed");
            (void)InvestmentService::recordPrice(securityIds[index], today.addingDays(-1),
                                                 amount(securities[index].yesterday), source, c);
            (void)InvestmentService::recordPrice(securityIds[index], today, amount(securities[index].today), source, c);
        }
        // Reached only after all the saves above have returned; an exception from one of them
        // leaves the function without this result.
        return true;
    });
}

} // namespace ledra
