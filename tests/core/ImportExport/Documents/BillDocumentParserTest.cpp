/*
 * Checks how the text of a bill becomes a proposal: biller, amount, due date, reference, category,
 * matching series and frequency. The helpers build categories, payees and series with only the
 * fields that matter, and a local parse adds the fixed category list. The biller has to be known
 * before a series can be matched by it, and a matched series in turn outranks the payee's category
 * and the keywords, so the tests go from single findings to their order of precedence. The last
 * two cover empty text and very long text.
 */
#include "ImportExport/Documents/BillDocumentParser.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace ledra;
using ledra::testing::lines;
using ledra::testing::money;

namespace {

// A parent name becomes a prefix of the suggested name, as in "Bills & Utilities : Internet";
// without one the name stands alone, as "Insurance" does.
CategoryDisplayItem category(const char* id, const char* name, std::optional<const char*> parent = std::nullopt) {
    CategoryDisplayItem item;
    item.category.id = QString::fromUtf8(id);
    item.category.name = QString::fromUtf8(name);
    if (parent)
        item.parentName = QString::fromUtf8(*parent);
    return item;
}

// The ids are what the tests compare suggestions with. There is deliberately little here: no
// category covers trash, for example, and the case about trash and water relies on that gap, so
// adding one may change what other tests expect.
const std::vector<CategoryDisplayItem> kCategories = {
    category("internet", "Internet", "Bills & Utilities"),
    category("electric", "Electricity", "Bills & Utilities"),
    category("water", "Water & Sewer", "Bills & Utilities"),
    category("mobile", "Mobile Phone", "Bills & Utilities"),
    category("insurance", "Insurance"),
    category("rent", "Rent", "Home & Housing"),
    category("utilities", "Utilities", "Bills & Utilities"),
};

RecurringSeries series(const char* id, const char* name, const char* payeeName, std::optional<const char*> categoryId,
                       RecurrenceFrequency frequency, bool isActive = true) {
    RecurringSeries s;
    s.id = QString::fromUtf8(id);
    s.name = QString::fromUtf8(name);
    s.payeeName = QString::fromUtf8(payeeName);
    if (categoryId)
        s.categoryId = QString::fromUtf8(*categoryId);
    s.frequency = frequency;
    s.isActive = isActive;
    return s;
}

// The id is made from the name, so payees with different names also have different ids.
Payee payee(const char* name, std::optional<const char*> defaultCategoryId = std::nullopt) {
    return Payee(QStringLiteral("P-") + QString::fromUtf8(name), QString::fromUtf8(name),
                 defaultCategoryId ? std::optional(QString::fromUtf8(*defaultCategoryId)) : std::nullopt, std::nullopt,
                 std::nullopt, std::nullopt, std::nullopt);
}

// Stands in front of the real parser so that each test names only the inputs it is about; the
// categories are the same throughout.
ParsedBillDocument parse(const QString& text, std::optional<QString> fileName = std::nullopt,
                         const std::vector<Payee>& payees = {}, const std::vector<RecurringSeries>& allSeries = {}) {
    return BillDocumentParser::parse(text, fileName, payees, kCategories, allSeries);
}

// The wrong answers come first: $99.00 is both larger than the total and printed above it, and the
// statement date precedes the due date. Taking the first or the largest value would therefore
// fail.
const QString kInternetBill = lines({
    "Xfinity",
    "Comcast Cable Communications",
    "Account Number: 8499-1234",
    "Statement Date: 02/20/2025",
    "Previous Balance $99.00",
    "Payment Received - Thank You $99.00",
    "Total Amount Due $85.10",
    "Due Date: 03/15/2025",
    "Service period: 02/01/2025 - 02/28/2025",
});

} // namespace

TEST(BillDocumentParser, ReadsAnInternetBill) {
    const ParsedBillDocument bill = parse(kInternetBill);
    EXPECT_EQ(bill.billerName, QStringLiteral("Xfinity")); // the first known biller named
    EXPECT_EQ(bill.amountDue, money("85.10"));
    // 99.00 stands in the text twice but is listed once, behind the amount next to the words for a
    // total due.
    EXPECT_EQ(bill.candidateAmounts, (std::vector<MoneyAmount>{money("85.10"), money("99.00")}));
    EXPECT_EQ(bill.dueDate, LocalDate(2025, 3, 15));
    // The service period's dates tie (the due-date words of the line above) and list the later first;
    // the statement date is penalised most.
    EXPECT_EQ(bill.candidateDates, (std::vector<LocalDate>{{2025, 3, 15}, {2025, 2, 28}, {2025, 2, 1}, {2025, 2, 20}}));
    EXPECT_EQ(bill.referenceMemo, QStringLiteral("Account #8499-1234"));
    EXPECT_EQ(bill.suggestedCategoryId, QStringLiteral("internet"));
    EXPECT_EQ(bill.suggestedCategoryName, QStringLiteral("Bills & Utilities : Internet"));
    EXPECT_EQ(bill.matchedSeriesId, std::nullopt);
    // With no series to take a frequency from, monthly is the default.
    EXPECT_EQ(bill.suggestedFrequency, RecurrenceFrequency::monthly);
    EXPECT_EQ(bill.rawText, kInternetBill);
}

// Covers what the first bill does not: CR LF line ends, the amount on the line below its label, a
// shortened month with a full stop and an ordinal day, and an invoice number in place of an
// account number.
TEST(BillDocumentParser, ReadsAnInsuranceInvoiceWithCarriageReturns) {
    const QString text = QStringLiteral("GEICO\r\nAuto insurance renewal\r\nInvoice No. INV00912\r\n"
                                        "Amount due\r\n412.50\r\nPay by Apr. 2nd, 2025\r\n");
    const ParsedBillDocument bill = parse(text);
    EXPECT_FALSE(bill.rawText.contains(u'\r'));
    EXPECT_EQ(bill.billerName, QStringLiteral("GEICO"));
    EXPECT_EQ(bill.amountDue, money("412.50")); // a bare number under "Amount due"
    EXPECT_EQ(bill.dueDate, LocalDate(2025, 4, 2));
    EXPECT_EQ(bill.referenceMemo, QStringLiteral("Invoice #INV00912"));
    EXPECT_EQ(bill.suggestedCategoryName, QStringLiteral("Insurance")); // no "Auto Insurance" category here
}

// A bare number counts only with a keyword beside or above it, and not at all once the text has an
// amount with a dollar sign: of 50.00 and $40.00 only 40.00 is left. Candidates are ranked by
// their surroundings first and by size second. In the last case $6.00 leads through "Total due",
// the others tie and follow from 5.00 down, and 1.00 drops out as the sixth.
TEST(BillDocumentParser, ScoresAmounts) {
    struct Case {
        const char* name;
        QString text;
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"bare number below a keyword", lines({"Amount Due", "85.10"}), {"85.10"}},
        {"bare number without a keyword", lines({"Meter reading", "85.10"}), {}},
        {"zero and one decimal are no amounts", lines({"Total $0.00", "Due $1234.5"}), {}},
        {"thousands", lines({"Please pay $1,234.56"}), {"1234.56"}},
        {"dollar amounts hide bare ones", lines({"Amount due 50.00 or $40.00"}), {"40.00"}},
        {"same amount once, ties larger first", lines({"Fee $5.00", "Fee $7.00", "Fee $5.00"}), {"7.00", "5.00"}},
        {"at most five",
         lines({"$1.00", "$2.00", "$3.00", "$4.00", "$5.00", "Total due $6.00"}),
         {"6.00", "5.00", "4.00", "3.00", "2.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MoneyAmount> expected;
        for (const char* amount : c.expected)
            expected.push_back(money(amount));
        const ParsedBillDocument bill = parse(c.text);
        EXPECT_EQ(bill.candidateAmounts, expected);
        // The amount due is the first candidate. Emptiness is tested first because front() on an
        // empty vector is undefined.
        EXPECT_EQ(bill.amountDue, expected.empty() ? std::nullopt : std::optional(expected.front()));
    }
}

// Results are grouped by the form of the date, not by place in the text: in the last case Jan 6
// stands last but comes first, since dates with a month name are listed ahead of the numeric ones.
// Repeats are kept here, so 2025-01-05 and 2025/1/5 give two entries. A day written before the
// month's name is not read.
TEST(BillDocumentParser, FindsDatesInThreeForms) {
    struct Case {
        const char* text;
        std::vector<LocalDate> expected;
    };
    const Case cases[] = {
        {"January 5th, 2025", {{2025, 1, 5}}},
        {"jan. 5 2025", {{2025, 1, 5}}},
        {"2025-01-05", {{2025, 1, 5}}},
        {"3/15/25", {{2025, 3, 15}}},
        {"5 January 2025", {}},
        {"02/30/2025", {{2025, 2, 30}}},
        {"Sep 31, 1999", {}},
        {"Due 2025-01-05, again 2025/1/5, or Jan 6, 2025", {{2025, 1, 6}, {2025, 1, 5}, {2025, 1, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BillDocumentParser::findDates(QString::fromUtf8(c.text)), c.expected);
    }
}

// Without a series, the order is: a memorised payee found in the text, a known biller, the first
// line that could be a name, the file name, and last "Utility Bill". Headings, page numbers, dates
// and lines with amounts are passed over. Of a file name the folder and extension go and
// separators turn into spaces, so "scans/city_water-march.pdf" gives "city water march"; if
// nothing remains, the default applies.
TEST(BillDocumentParser, ProposesTheBiller) {
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> fileName;
        std::vector<Payee> payees;
        const char* expected;
    };
    const Case cases[] = {
        {"a memorised payee wins over a known biller",
         lines({"Comcast", "City Water Dept"}),
         {},
         {payee("City Water Dept")},
         "City Water Dept"},
        {"first known biller in table order", lines({"Comcast and Xfinity"}), {}, {}, "Xfinity"},
        {"first usable line",
         lines({"Statement", "Page 1", "12/05/2025", "Springfield Water Utility"}),
         {},
         {},
         "Springfield Water Utility"},
        {"file name", lines({"12345", "$10.00"}), QStringLiteral("scans/city_water-march.pdf"), {}, "city water march"},
        // A statement's booking line (date, text and amount in columns parted by tabs) is no
        // biller's name, in the day-first form with a decimal comma or in the US form.
        {"a booking line with a day and a decimal comma",
         lines({"10.10.2026\tZinsgutschrift Tagesgeld\t4.100,00", "Sparkasse Musterstadt"}),
         {},
         {},
         "Sparkasse Musterstadt"},
        {"a booking line in the US form",
         lines({"10/10/2026\tInterest Credit\t$4,100.00", "Springfield Savings"}),
         {},
         {},
         "Springfield Savings"},
        {"an amount without a day", lines({"Balance 45.00 USD", "Acme Power"}), {}, {}, "Acme Power"},
        {"booking lines only", lines({"2026-10-10 Interest 12,50"}), QStringLiteral("auszug.pdf"), {}, "auszug"},
        {"a name in columns is one name", lines({"Springfield\tWater  Utility"}), {}, {}, "Springfield Water Utility"},
        {"nothing at all", QString(), {}, {}, "Utility Bill"},
        {"a file name that is all separators", QString(), QStringLiteral("__.pdf"), {}, "Utility Bill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.text, c.fileName, c.payees).billerName, QString::fromUtf8(c.expected));
    }
}

// Keywords match whole words: "current charges" is no rent, "display" no internet provider and
// "please pay" no lease.
TEST(BillDocumentParser, CategoryKeywordsMatchWholeWords) {
    struct Case {
        const char* name;
        QString text;
        std::optional<const char*> expected;
    };
    // A keyword may itself hold a hyphen or an ampersand, so word limits cannot simply be drawn at
    // punctuation. In the last case trash matches no category in the list, and the search must go
    // on to water instead of giving up.
    const Case cases[] = {
        {"words inside words",
         lines({"Acme Co", "Current charges $40.00", "Please pay by 04/01/2025", "Display your account online"}),
         std::nullopt},
        {"rent", lines({"Oak Apartments", "Monthly rent $1,200.00"}), "rent"},
        {"keyword with a hyphen", lines({"Your T-Mobile bill", "$55.00"}), "mobile"},
        {"keyword with an ampersand", lines({"Northern Power & Light", "$80.00"}), "electric"},
        {"plural is another word", lines({"Garden hoses", "$9.00"}), std::nullopt},
        {"first matching rule whose category exists", lines({"Trash and water service", "$30.00"}), "water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedBillDocument bill = parse(c.text);
        EXPECT_EQ(bill.suggestedCategoryId,
                  c.expected ? std::optional<QString>(QString::fromUtf8(*c.expected)) : std::nullopt);
    }
}

TEST(BillDocumentParser, MatchesSeriesAndPayeeCategories) {
    const QString text = lines({"City Water Dept", "Water usage", "Amount due $64.20"});
    // The series points to "utilities" although the text says "Water usage", which by keyword
    // would give "water". The two ids differ so that the test shows which source won.
    const RecurringSeries water = series("S1", "Water", "City Water Dept", "utilities", RecurrenceFrequency::quarterly);

    // An active series names the biller and decides category and frequency, over any keyword.
    const ParsedBillDocument matched = parse(text, {}, {}, {water});
    EXPECT_EQ(matched.billerName, QStringLiteral("City Water Dept"));
    EXPECT_EQ(matched.matchedSeriesId, QStringLiteral("S1"));
    EXPECT_EQ(matched.suggestedCategoryId, QStringLiteral("utilities"));
    EXPECT_EQ(matched.suggestedFrequency, RecurrenceFrequency::quarterly);

    // An inactive series is never matched; the memorised payee's category comes next.
    RecurringSeries stopped = water;
    // Only the active flag changes, so any difference in the result comes from it: the quarterly
    // frequency falls back to monthly as well.
    stopped.isActive = false;
    const ParsedBillDocument byPayee = parse(text, {}, {payee("City Water Dept", "utilities")}, {stopped});
    EXPECT_EQ(byPayee.matchedSeriesId, std::nullopt);
    EXPECT_EQ(byPayee.suggestedCategoryId, QStringLiteral("utilities"));
    EXPECT_EQ(byPayee.suggestedFrequency, RecurrenceFrequency::monthly);

    // A series is also found by its name or by a payee name inside the biller's; one without a
    // payee name is not found through containment, which every biller would pass.
    const ParsedBillDocument byName =
        parse(text, {}, {},
              {series("S0", "Misc", "", {}, RecurrenceFrequency::weekly),
               series("S2", "city water dept", "Someone Else", {}, RecurrenceFrequency::yearly)});
    // S0 is listed first with an empty payee name. An empty string is contained in any text, so S0
    // would win here if it were not left out; S2 is then found by its name, with case ignored.
    EXPECT_EQ(byName.matchedSeriesId, QStringLiteral("S2"));
    // The payee fixes the biller as "City Water Dept", and the series' payee name "Water" lies
    // inside it.
    const ParsedBillDocument byContainment =
        parse(text, {}, {payee("City Water Dept")}, {series("S3", "Water", "Water", {}, RecurrenceFrequency::monthly)});
    EXPECT_EQ(byContainment.matchedSeriesId, QStringLiteral("S3"));
    EXPECT_EQ(parse(text, {}, {}, {series("S0", "Misc", "", {}, RecurrenceFrequency::weekly)}).matchedSeriesId,
              std::nullopt);
}

TEST(BillDocumentParser, AnEmptyTextGivesOnlyDefaults) {
    const ParsedBillDocument bill = parse(QString());
    // The values are given by position, in the order of the struct's fields. Comparing the whole
    // struct catches a field that gets a value out of nothing.
    EXPECT_EQ(bill, (ParsedBillDocument{QStringLiteral("Utility Bill"),
                                        std::nullopt,
                                        {},
                                        std::nullopt,
                                        {},
                                        std::nullopt,
                                        std::nullopt,
                                        std::nullopt,
                                        std::nullopt,
                                        RecurrenceFrequency::monthly,
                                        QString()}));
}

// Sized as in the statement parser's test: a quadratic pattern would not finish.
TEST(BillDocumentParser, SurvivesHostileText) {
    // The second size is a hundred times the first, so work that grows with the square of the
    // length would take ten thousand times as long. No time is measured; such a pattern shows as a
    // test that does not end.
    for (qsizetype n : {qsizetype(3000), qsizetype(300000)}) {
        const QString run(n, u' ');
        // Most of these begin like a match and break off only after a long run, which tempts a
        // pattern to retry from each position. The last holds a null character, a noncharacter and
        // a surrogate pair, then two amounts: counted in ten-thousandths, the first just fits a
        // 64-bit integer and the second is about a hundred times too large.
        const QString hostile[] = {
            QStringLiteral("Amount due ") + QStringLiteral("111,").repeated(n / 6) + QStringLiteral("x 1.00"),
            QStringLiteral("Total $") + QStringLiteral("111,").repeated(n / 6) + QStringLiteral("x $1.00"),
            QStringLiteral("Account number") + run + QStringLiteral("#") + run + QStringLiteral("!"),
            QStringLiteral("January") + run + QStringLiteral("5") + run + QStringLiteral("x"),
            QStringLiteral("due ").repeated(n / 4) + QStringLiteral("1/1/25"),
            QStringLiteral("\u0000\uFFFF\U0001F600 $922337203685477.58 $92233720368547758.00"),
        };
        for (const QString& text : hostile) {
            // Doubling the text sets a second run behind a line break, so patterns that may cross
            // lines meet both. The file name is made of parent folders and a null character.
            const ParsedBillDocument bill = parse(text + u'\n' + text, QStringLiteral("../../\u0000.pdf"));
            // What was found does not matter here, only that parsing ends and that the biller
            // still has a name to show.
            EXPECT_FALSE(bill.billerName.isEmpty());
        }
    }
}
