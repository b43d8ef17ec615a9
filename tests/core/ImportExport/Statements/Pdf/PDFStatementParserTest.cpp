/*
 * Feeds small, hand-written pages of statement text to PDFStatementParser::parse and checks the
 * dates, signs, sections, memos, balances and account digits it reads from them. The helpers at
 * the top carry the data both ways: single() wraps one line as a whole statement, rowsOf() reduces
 * the parsed rows to comparable Row values, and row() builds the expected ones from plain
 * literals. Two tests read a full bank statement and a full card statement, while most of the
 * others run a table of short cases, each isolating one rule. The current date is passed in as an
 * argument, so no result hangs on the clock.
 */
#include "ImportExport/Statements/Pdf/PDFStatementParser.h"

#include "DocumentTestSupport.h"
#include "Models/Records/RecordPrinter.h"

#include <gtest/gtest.h>

using namespace ledra;
using ledra::testing::money;
using ledra::testing::pages;

namespace {

// Fixed so that dates printed without a year resolve the same on any day. Mid-June puts January
// lines in 2024 and December lines in 2023, and 2024 being a leap year matters to the 02/29 and
// 02/30 cases.
constexpr LocalDate kToday(2024, 6, 15);

// The parts of a row a reader of the statement can check; ids are fresh UUIDs and the raw line is
// the input.
struct Row {
    // Both rowsOf() and row() fill these fields by position. sectionHint and memo share a type, so
    // swapping them here would still compile and would quietly cross the two values.
    LocalDate date;
    QString payee;
    MoneyAmount amount;
    // Empty when the line prints no balance after its amount, which is distinct from a balance of
    // zero.
    std::optional<MoneyAmount> runningBalance;
    // The heading the row stands under, as printed but with runs of blanks made single.
    std::optional<QString> sectionHint;
    // Wrapped lines that follow the row; several are joined with a bullet.
    std::optional<QString> memo;
    // Counts from zero, so a row on the second page has 1.
    std::int64_t pageIndex = 0;

    // The defaulted comparison takes in each field, so a field added above is compared without
    // further work; PrintTo has to be extended by hand or a mismatch in the new field will not
    // show in the failure text.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Row. Without it a mismatch would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    RecordPrinter(out, "Row")
        .field("date", row.date)
        .field("payee", row.payee)
        .field("amount", row.amount)
        .field("runningBalance", row.runningBalance)
        .field("sectionHint", row.sectionHint)
        .field("memo", row.memo)
        .field("pageIndex", row.pageIndex);
}

// The id is random, so only its length is checked: 36 characters is the hyphenated form without
// braces. EXPECT is used because ASSERT returns without a value and would not compile in a
// function that returns a vector.
std::vector<Row> rowsOf(const ExtractedPDFStatement& statement) {
    std::vector<Row> rows;
    for (const ExtractedStatementRow& r : statement.rows) {
        EXPECT_EQ(r.id.size(), 36) << "a row id is a UUID";
        EXPECT_TRUE(r.isIncluded);
        rows.push_back({r.date, r.payee, r.amount, r.runningBalance, r.sectionHint, r.memo, r.pageIndex});
    }
    return rows;
}

// Amounts are given with the sign the parser should settle on, not the one printed. Passing {} for
// an optional argument skips it, which is how the card rows name a section without a balance.
Row row(LocalDate date, const char* payee, const char* amount, std::optional<const char*> balance = std::nullopt,
        std::optional<const char*> section = std::nullopt, std::optional<const char*> memo = std::nullopt,
        std::int64_t page = 0) {
    // fromUtf8 matters for the memo expected with a bullet in it, which is not ASCII.
    Row r{date, QString::fromUtf8(payee), money(amount), std::nullopt, std::nullopt, std::nullopt, page};
    if (balance)
        r.runningBalance = money(*balance);
    if (section)
        r.sectionHint = QString::fromUtf8(*section);
    if (memo)
        r.memo = QString::fromUtf8(*memo);
    return r;
}

// Sets just these four settings; the rest of the profile keeps its defaults.
PDFStatementProfile profile(StatementAccountStyle style, bool invertSigns, bool runningBalance,
                            const char* ignorePatterns = "") {
    PDFStatementProfile p;
    p.accountStyle = style;
    p.invertSigns = invertSigns;
    p.hasRunningBalanceColumn = runningBalance;
    p.ignorePatternsCsv = QString::fromUtf8(ignorePatterns);
    return p;
}

// One line read as a statement of the given style, with no period and no profile.
ExtractedPDFStatement single(const char* line, AccountType type,
                             const std::optional<PDFStatementProfile>& p = std::nullopt) {
    // The line is the only one on the only page, so nothing before it can supply a section, an
    // opening balance or a period.
    return PDFStatementParser::parse(pages({{line}}), p, type, kToday);
}

} // namespace

// A checking statement laid out in columns (tabs at the gaps), over two pages: the balance
// column signs every row, headings name the sections, a wrapped line becomes a memo, and the
// page marker between the pages is furniture while a payee containing "page" is a row.
TEST(PDFStatementParser, ReadsACheckingStatementWithRunningBalances) {
    // Neither a profile nor an account type is given, so the style has to come from the text
    // itself. The amounts are printed without signs, which leaves the balances to tell money in
    // from money out.
    const ExtractedPDFStatement statement = PDFStatementParser::parse(
        pages({{"JPMorgan Chase Bank, N.A.", "Chase Total Checking", "Account Number: XXXXXX6789",
                "Statement Period: January 1, 2024 through January 31, 2024", "Beginning Balance\t$2,230.17",
                "Date\tDescription\tAmount\tBalance", "Deposits and Additions",
                "01/05\tACME PAYROLL\t1,250.00\t3,480.17", "01/06\tREFUND FROM STORE\t20.00\t3,500.17",
                "Withdrawals and Debits", "01/08\tGROCERY MART #123\t45.10\t3,455.07", "Card purchase 1234",
                "Ref 998877", "01/09 01/10\tCOFFEE SHOP\t4.50\t3,450.57", "Page 1 of 2"},
               {"Withdrawals (continued)", "01/15\tFRONT PAGE CAFE\t12.00\t3,438.57", "Store 55",
                "01/20\tELECTRIC CO\t100.00\t3,338.57", "Ending Balance\t$3,338.57", "Member FDIC"}}),
        std::nullopt, std::nullopt, kToday);

    EXPECT_EQ(statement.detectedInstitution, QStringLiteral("Chase"));
    EXPECT_EQ(statement.accountLast4, QStringLiteral("6789"));
    EXPECT_EQ(statement.detectedStyle, StatementAccountStyle::checkingOrSavings);
    EXPECT_EQ(statement.periodStart, LocalDate(2024, 1, 1));
    EXPECT_EQ(statement.periodEnd, LocalDate(2024, 1, 31));
    EXPECT_EQ(statement.openingBalance, money("2230.17"));
    EXPECT_EQ(statement.endingBalance, money("3338.57"));
    EXPECT_TRUE(statement.warnings.empty());

    const QString deposits = QStringLiteral("Deposits and Additions");
    const QString withdrawals = QStringLiteral("Withdrawals and Debits");
    // Each sign is the step between neighbouring balances: 3,480.17 - 2,230.17 gives +1,250.00 for
    // the payroll, and 3,455.07 - 3,500.17 gives -45.10 for the groceries. The coffee line prints
    // two dates; the first is kept and the second must not leak into the payee. The section
    // follows the heading repeated on the second page.
    EXPECT_EQ(rowsOf(statement),
              (std::vector<Row>{
                  row({2024, 1, 5}, "ACME PAYROLL", "1250.00", "3480.17", "Deposits and Additions"),
                  row({2024, 1, 6}, "REFUND FROM STORE", "20.00", "3500.17", "Deposits and Additions"),
                  row({2024, 1, 8}, "GROCERY MART #123", "-45.10", "3455.07", "Withdrawals and Debits",
                      "Card purchase 1234 \u2022 Ref 998877"),
                  row({2024, 1, 9}, "COFFEE SHOP", "-4.50", "3450.57", "Withdrawals and Debits"),
                  row({2024, 1, 15}, "FRONT PAGE CAFE", "-12.00", "3438.57", "Withdrawals (continued)", "Store 55", 1),
                  row({2024, 1, 20}, "ELECTRIC CO", "-100.00", "3338.57", "Withdrawals (continued)", std::nullopt, 1),
              }));
    // The raw line keeps its tabs and thousands separators, unlike the parsed payee and amounts.
    EXPECT_EQ(statement.rows[0].rawLine, QStringLiteral("01/05\tACME PAYROLL\t1,250.00\t3,480.17"));

    // The flag is false for a bank account, whose balances are used as printed. The six rows add
    // up to 1,108.40, and 2,230.17 + 1,108.40 is the printed ending balance of 3,338.57.
    const std::optional<StatementBalanceCheck> check = statement.balanceCheck(false);
    ASSERT_TRUE(check.has_value());
    EXPECT_TRUE(check->isBalanced());
}

// A card statement: charges negative, payments and credits positive, the sections and markers
// deciding; the style is found from the card's own vocabulary.
TEST(PDFStatementParser, ReadsACardStatementBySectionsAndMarkers) {
    const ExtractedPDFStatement statement = PDFStatementParser::parse(
        pages({{"American Express", "Platinum Card", "Account Ending 7-41005", "Closing Date 02/14/24",
                "Previous Balance", "$500.00", "New Balance $430.00", "Minimum Payment Due $35.00",
                "Payment Due Date 03/10/24", "Payments and Credits", "01/20/24 ONLINE PAYMENT - THANK YOU -90.00",
                "New Charges", "01/25/24* COFFEE 4.50", "01/28/24 RETURN 12.00 CR", "Jan 30 AIRLINE 27.50",
                "Fees and Interest", "Total Fees $0.00", "Interest Charged $0.00"}}),
        std::nullopt, std::nullopt, kToday);

    EXPECT_EQ(statement.detectedInstitution, QStringLiteral("American Express"));
    // Only the last four digits of the group after the hyphen are kept, so 7-41005 gives 1005.
    EXPECT_EQ(statement.accountLast4, QStringLiteral("1005"));
    EXPECT_EQ(statement.detectedStyle, StatementAccountStyle::creditCard);
    EXPECT_EQ(statement.periodStart, LocalDate(2024, 1, 15)); // 30 days before the closing date
    EXPECT_EQ(statement.periodEnd, LocalDate(2024, 2, 14));
    EXPECT_EQ(statement.openingBalance, money("500.00")); // from the line below its label
    EXPECT_EQ(statement.endingBalance, money("430.00"));
    // A printed zero is a value of its own and must not come back as an empty optional. The two
    // lines that give these totals also stay out of the rows below.
    EXPECT_EQ(statement.feesAmount, money("0.00"));
    EXPECT_EQ(statement.interestAmount, money("0.00"));
    // The payment is printed as -90.00 and becomes +90.00, the unmarked charges turn negative, and
    // CR makes the return positive although it stands under New Charges. The asterisk after
    // 01/25/24 belongs to the date, and Jan 30 takes its year from the period.
    EXPECT_EQ(rowsOf(statement),
              (std::vector<Row>{
                  row({2024, 1, 20}, "ONLINE PAYMENT - THANK YOU", "90.00", {}, "Payments and Credits"),
                  row({2024, 1, 25}, "COFFEE", "-4.50", {}, "New Charges"),
                  row({2024, 1, 28}, "RETURN", "12.00", {}, "New Charges"),
                  row({2024, 1, 30}, "AIRLINE", "-27.50", {}, "New Charges"),
              }));

    // With true, the balances count as debt and are negated: -500.00 + 90.00 - 4.50 + 12.00 -
    // 27.50 = -430.00, which matches the printed 430.00 owed.
    const std::optional<StatementBalanceCheck> check = statement.balanceCheck(true);
    ASSERT_TRUE(check.has_value());
    EXPECT_EQ(check->expected, money("-430.00"));
    EXPECT_TRUE(check->isBalanced());
}

// The cases pit the clues against each other to fix their rank: a printed minus, parentheses or DR
// beats a word such as DEPOSIT or REFUND, and a card's fee section beats REFUND too. With no clue
// at all the amount is money out.
TEST(PDFStatementParser, SignsRowsByBalanceMarkerSectionAndKeyword) {
    struct Case {
        const char* name;
        std::vector<StatementDocumentPage> pages;
        AccountType type;
        std::optional<PDFStatementProfile> profile;
        const char* expected;
    };
    const auto bank = [](const char* line) { return pages({{line}}); };
    // Puts an opening balance ahead of the row so that the first running balance has something to
    // be measured against.
    const auto opened = [](const char* opening, const char* line) { return pages({{opening, line}}); };
    // Inversion is applied to the sign already worked out, so even an amount marked CR flips. The
    // balance column is switched on here, yet a line with a single amount still gives that amount
    // to the row.
    const PDFStatementProfile inverted = profile(StatementAccountStyle::automatic, true, true);
    // The first two cases share one transaction line and differ only in the opening balance:
    // 3,480.17 is 1,250.00 above 2,230.17 and 1,250.00 below 4,730.17. A plus sign means money in
    // on a bank line but says nothing on a card line.
    const Case cases[] = {
        {"balance moving up",
         opened("Opening balance 2,230.17", "01/05 ACME PAYROLL 1,250.00 3,480.17"),
         AccountType::checking,
         {},
         "1250.00"},
        {"balance moving down",
         opened("Opening balance 4,730.17", "01/05 ACME PAYROLL 1,250.00 3,480.17"),
         AccountType::checking,
         {},
         "-1250.00"},
        {"deposit keyword", bank("01/06 REFUND FROM STORE 20.00"), AccountType::checking, {}, "20.00"},
        {"no keyword", bank("01/06 GROCERY 20.00"), AccountType::checking, {}, "-20.00"},
        {"trailing minus", bank("01/06 DEPOSIT REVERSAL 20.00-"), AccountType::checking, {}, "-20.00"},
        {"parentheses", bank("01/06 DEPOSIT FEE (20.00)"), AccountType::savings, {}, "-20.00"},
        {"plus sign", bank("01/06 ATM +20.00"), AccountType::checking, {}, "20.00"},
        {"CR suffix on a bank line", bank("01/06 ADJUSTMENT 20.00 cr"), AccountType::checking, {}, "20.00"},
        {"DR suffix on a bank line", bank("01/06 REFUND 20.00 DR"), AccountType::checking, {}, "-20.00"},
        {"card payment keyword", bank("01/07 ONLINE PAYMENT 500.00"), AccountType::creditCard, {}, "500.00"},
        {"card charge", bank("01/07 COFFEE 4.50"), AccountType::creditCard, {}, "-4.50"},
        {"card CR suffix", bank("01/08 RETURN 12.00 CR"), AccountType::lineOfCredit, {}, "12.00"},
        {"card plus sign is no credit", bank("01/08 STORE +12.00"), AccountType::creditCard, {}, "-12.00"},
        {"card fee section",
         pages({{"Fees and Interest", "01/31 REFUND OF INTEREST 1.50"}}),
         AccountType::creditCard,
         {},
         "-1.50"},
        {"inverted deposit keyword", bank("01/06 REFUND FROM STORE 20.00"), AccountType::checking, inverted, "-20.00"},
        {"inverted card charge", bank("01/07 COFFEE 4.50"), AccountType::creditCard, inverted, "4.50"},
        {"inverted card credit", bank("01/08 RETURN 12.00 CR"), AccountType::creditCard, inverted, "-12.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExtractedPDFStatement statement = PDFStatementParser::parse(c.pages, c.profile, c.type, kToday);
        // Guards the index below. A failed ASSERT leaves the whole test, so the cases after it are
        // not run.
        ASSERT_EQ(statement.rows.size(), 1u);
        EXPECT_EQ(statement.rows[0].amount, money(c.expected));
    }
}

TEST(PDFStatementParser, ProfileSettingsShapeTheRows) {
    // Without a balance column the last amount is the row's and the one before it belongs to the payee.
    const ExtractedPDFStatement noBalance =
        single("01/05 X 10.00 20.00", AccountType::checking, profile(StatementAccountStyle::automatic, false, false));
    // When a balance column is in use the last amount is the balance; here 20.00 is the row's
    // amount instead, negative because nothing in the line suggests a deposit.
    EXPECT_EQ(rowsOf(noBalance), (std::vector<Row>{row({2024, 1, 5}, "X 10.00", "-20.00")}));

    // The profile's style wins over the account's type; its ignore patterns drop lines in any case.
    const ExtractedPDFStatement styled = PDFStatementParser::parse(
        pages({{"01/07 COFFEE 4.50", "01/08 PROMO Code spring 1.00", "01/09 Rewards bonus 2.00"}}),
        profile(StatementAccountStyle::creditCard, false, true, " promo code , REWARDS,, "), AccountType::checking,
        kToday);
    EXPECT_EQ(styled.detectedStyle, StatementAccountStyle::creditCard);
    // The pattern list is split at commas and trimmed, and its blank entries have to be dropped:
    // an empty pattern is contained in any line and would take the COFFEE row away as well.
    EXPECT_EQ(rowsOf(styled), (std::vector<Row>{row({2024, 1, 7}, "COFFEE", "-4.50")}));
}

TEST(PDFStatementParser, GivesYearlessDatesTheirYear) {
    // Each case is a page with periodLine on top, then a 12/20 row and an 01/05 row; december and
    // january are the full dates those two should get.
    struct Case {
        const char* name;
        const char* periodLine;
        LocalDate today;
        LocalDate december;
        LocalDate january;
    };
    // In the second case 99/99/2023 is no date, so just the end is known and both rows take its
    // year, 2025. Without a period, 12/20 read on 2024-06-15 would lie ahead and goes to 2023,
    // while read on 2024-12-20 itself it stays in 2024, since today is not the future.
    const Case cases[] = {
        {"period across the new year",
         "Statement period: 12/15/2023 - 01/14/2024",
         kToday,
         {2023, 12, 20},
         {2024, 1, 5}},
        {"only a period end", "Statement period: 99/99/2023 - 01/14/2025", kToday, {2025, 12, 20}, {2025, 1, 5}},
        // Without a period the dates take today's year, and one that would lie in the future
        // belongs to last year.
        {"no period, mid-year", "Your statement", kToday, {2023, 12, 20}, {2024, 1, 5}},
        {"no period, new year's week", "Your statement", {2024, 1, 10}, {2023, 12, 20}, {2024, 1, 5}},
        {"no period, late December", "Your statement", {2024, 12, 31}, {2024, 12, 20}, {2024, 1, 5}},
        {"no period, a line dated today", "Your statement", {2024, 12, 20}, {2024, 12, 20}, {2024, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExtractedPDFStatement statement =
            PDFStatementParser::parse(pages({{c.periodLine, "12/20 HOTEL 100.00", "01/05 CAFE 5.00"}}), std::nullopt,
                                      AccountType::checking, c.today);
        // Two rows exactly: the period line holds dates of its own and must not become a third.
        ASSERT_EQ(statement.rows.size(), 2u);
        EXPECT_EQ(statement.rows[0].date, c.december);
        EXPECT_EQ(statement.rows[1].date, c.january);
    }

    // A leap day moved back a year keeps its day only where the year has it.
    const ExtractedPDFStatement leap = single("02/29 LEAP DAY SALE 1.00", AccountType::checking);
    // 2025 has no 29 February, and the end of that month is still ahead on 2025-02-01, so the row
    // moves to 2024. The day has to be taken from the printed 29 again; carrying over a day
    // shortened to fit 2025 would give 28 February.
    const ExtractedPDFStatement movedLeap = PDFStatementParser::parse(
        pages({{"02/29 LEAP DAY SALE 1.00"}}), std::nullopt, AccountType::checking, LocalDate(2025, 2, 1));
    EXPECT_EQ(leap.rows.at(0).date, LocalDate(2024, 2, 29));
    EXPECT_EQ(movedLeap.rows.at(0).date, LocalDate(2024, 2, 29));
}

// An empty expectation means that the line gives no row at all, not a row without a date.
TEST(PDFStatementParser, ReadsTheDateForms) {
    struct Case {
        const char* line;
        std::optional<LocalDate> expected;
    };
    // A day too high for its month is cut to the last one, so 02/30 becomes 29 February 2024, but
    // a month of 13 is refused. 01/05/1989 is refused as a whole and not reread as 01/05 with the
    // rest as payee, and a date run together with the next word is no date.
    const Case cases[] = {
        {"02/30 STORE 1.00", LocalDate(2024, 2, 29)},
        {"13/01 STORE 1.00", std::nullopt},
        {"Sept 5, 2024 STORE 1.00", LocalDate(2024, 9, 5)},
        {"5/7/24 STORE 1.00", LocalDate(2024, 5, 7)},
        {"01-05-2023 STORE 1.00", LocalDate(2023, 1, 5)},
        {"01/05/1989 STORE 1.00", std::nullopt},
        {"Jan. 5 STORE 1.00", LocalDate(2024, 1, 5)},
        {"01/05* STORE 1.00", LocalDate(2024, 1, 5)},
        {"1/5/2024STORE 1.00", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ExtractedPDFStatement statement = single(c.line, AccountType::checking);
        if (!c.expected) {
            EXPECT_TRUE(statement.rows.empty());
            continue;
        }
        ASSERT_EQ(statement.rows.size(), 1u);
        EXPECT_EQ(statement.rows[0].date, *c.expected);
        // Checking the payee shows that the whole date was consumed, since a leftover asterisk,
        // full stop or year would turn up here.
        EXPECT_EQ(statement.rows[0].payee, QStringLiteral("STORE"));
    }
}

// Totals, balances and furniture never become rows or memos; a payee that merely contains one
// of the furniture words does.
TEST(PDFStatementParser, KeepsSummariesAndFurnitureOutOfRowsAndMemos) {
    const ExtractedPDFStatement statement = PDFStatementParser::parse(
        pages({{"01/01 Beginning balance 1,000.00", "01/02 BOOK PAGE TURNERS 15.00", "Page 2 of 5", "page 3",
                "Continued on next page", "Description", "Total withdrawals 15.00", "01/03 HOMEPAGE HOSTING 9.00",
                "a note with 1.00 in it", "01/04 NEWS 2.00", "See page 4 for details",
                "A line long enough to be no memo at all, since it goes on well past eighty characters"},
               {"wrapped on the next page"}}),
        std::nullopt, AccountType::checking, kToday);
    // The opening balance line is dated and has an amount, yet is no row. The note containing 1.00
    // is no memo because it holds an amount, and the overlong line is none either, so NEWS keeps a
    // single memo. That memo mentions a page and still counts, as it is not a page marker by
    // itself.
    EXPECT_EQ(rowsOf(statement), (std::vector<Row>{
                                     row({2024, 1, 2}, "BOOK PAGE TURNERS", "-15.00"),
                                     row({2024, 1, 3}, "HOMEPAGE HOSTING", "-9.00"),
                                     row({2024, 1, 4}, "NEWS", "-2.00", {}, {}, "See page 4 for details"),
                                 }));
}

TEST(PDFStatementParser, KnowsHeadingsOnlyForTheirStyle) {
    // Returns the section given to a row placed right under the heading. The "(no row)" text keeps
    // a row that failed to parse from passing as a row without a section, which the nullopt cases
    // expect.
    const auto sectionOfRow = [](const char* heading, AccountType type) {
        const ExtractedPDFStatement s =
            PDFStatementParser::parse(pages({{heading, "01/05 STORE 1.00"}}), std::nullopt, type, kToday);
        return s.rows.empty() ? std::optional<QString>(QStringLiteral("(no row)")) : s.rows[0].sectionHint;
    };
    EXPECT_EQ(sectionOfRow("Payments and Credits", AccountType::creditCard), QStringLiteral("Payments and Credits"));
    EXPECT_EQ(sectionOfRow("Payments and Credits", AccountType::checking), std::nullopt);
    // The tab and the extra blanks collapse to single spaces, so one heading compares equal
    // however its columns were spaced.
    EXPECT_EQ(sectionOfRow("Deposits   and\tCredits", AccountType::checking), QStringLiteral("Deposits and Credits"));
    // A heading word is not enough: a line with amounts, or a long sentence such as the next one,
    // leaves the section unset.
    EXPECT_EQ(sectionOfRow("Deposits 1.00 2.00", AccountType::checking), std::nullopt);
    EXPECT_EQ(sectionOfRow("Withdrawals made by the account holder through any of the channels on offer",
                           AccountType::checking),
              std::nullopt);
}

TEST(PDFStatementParser, FindsTheAccountsLastFourDigits) {
    struct Case {
        const char* text;
        std::optional<const char*> expected;
    };
    // Longer groups are cut to their last four digits, so 12345 gives 2345, and a masked number is
    // enough without the word account. The bare run of fifteen digits gives nothing rather than
    // its tail.
    const Case cases[] = {
        {"Account Number: XXXXXX6789", "6789"},
        {"Account ending in 12345", "2345"},
        {"Card ending 4321", "4321"},
        {"Visa ****5555", "5555"},
        {"Account # 1234-5", "1234"}, // the masked part gives way when the digits after it are too few
        {"Account no. 000123456789012", std::nullopt},
        {"Nothing to see", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ExtractedPDFStatement statement = single(c.text, AccountType::checking);
        // The explicit optional gives both arms of the conditional one type; a plain QString and
        // nullopt have none in common.
        EXPECT_EQ(statement.accountLast4,
                  c.expected ? std::optional<QString>(QString::fromUtf8(*c.expected)) : std::nullopt);
    }
}

TEST(PDFStatementParser, CardBalanceKeepsItsPrintedCreditSign) {
    // ending is the balance from the card's side, where a positive figure is owed; registerBalance
    // is the same sum from the holder's side, so the two have opposite signs.
    struct Case {
        const char* line;
        const char* ending;
        const char* registerBalance;
    };
    const Case cases[] = {
        {"New Balance $25.00", "25.00", "-25.00"},    {"New Balance $25.00 CR", "-25.00", "25.00"},
        {"New Balance -$25.00", "-25.00", "25.00"},   {"New Balance ($25.00)", "-25.00", "25.00"},
        {"New Balance $25.00 DR", "25.00", "-25.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ExtractedPDFStatement statement = single(c.line, AccountType::creditCard);
        EXPECT_EQ(statement.endingBalance, money(c.ending));
        // The conversion negates the card balance once: 25.00 owed becomes -25.00, and a 25.00
        // credit, held as -25.00, becomes 25.00. Dropping the credit sign earlier would turn money
        // in the holder's favour into debt.
        EXPECT_EQ(statement.toParsedStatement(true).statementBalance, money(c.registerBalance));
    }
    // On a bank statement DR marks an overdrawn balance.
    EXPECT_EQ(single("Ending balance 40.00 DR", AccountType::checking).endingBalance, money("-40.00"));
}

// No pages at all and pages without a dated line must end alike, in empty optionals and the bank
// style as the fallback. Comparing the whole list of warnings also rules out a second one.
TEST(PDFStatementParser, AnEmptyStatementHasOnlyTheWarning) {
    for (const auto& input : {std::vector<StatementDocumentPage>{}, pages({{"Hello", "Nothing here"}})}) {
        const ExtractedPDFStatement statement = PDFStatementParser::parse(input, std::nullopt, std::nullopt, kToday);
        EXPECT_TRUE(statement.rows.empty());
        EXPECT_EQ(statement.openingBalance, std::nullopt);
        EXPECT_EQ(statement.periodEnd, std::nullopt);
        EXPECT_EQ(statement.detectedStyle, StatementAccountStyle::checkingOrSavings);
        EXPECT_EQ(statement.warnings,
                  std::vector<QString>{QStringLiteral("No dated transaction rows were automatically detected. You "
                                                      "can add rows manually or inspect the rendered statement.")});
    }
}

// Text built to make naive patterns backtrack without end, or to overflow sums, is read in one
// pass without a crash. Each run comes in a size that a quadratic or cubic pattern takes minutes
// over and in one large enough to exhaust the regular-expression engine's stack, so either fault
// shows as a test that does not finish.
TEST(PDFStatementParser, SurvivesHostileText) {
    // The explicit type lets the list deduce a single element type and matches the length that
    // QString takes.
    for (qsizetype n : {qsizetype(3000), qsizetype(300000)}) {
        const QString run(n, u' ');
        // Most of these begin like something the parser looks for and then break off, as with the
        // y where digits should follow an account number, so a pattern has to fail after a long
        // run. In the last one QStringLiteral keeps the text after the embedded null, where a
        // conversion from a plain C string would stop.
        const QString hostile[] = {
            QStringLiteral("01/05 ") + QStringLiteral("111,").repeated(n / 6) + QStringLiteral("x 1.00"),
            QStringLiteral("01/05 PAYEE -") + run + QStringLiteral("x 1.00"),
            QStringLiteral("Account number ") + QString(n, u'x') + QStringLiteral("y"),
            QStringLiteral("Account number") + run + QStringLiteral(":") + run + QStringLiteral("y"),
            QString(n, u'*') + QStringLiteral("12"),
            QStringLiteral("Statement period") + run + QStringLiteral("Jan") + run + QStringLiteral("5,"),
            QStringLiteral("page ").repeated(n / 5),
            QStringLiteral("01/05 BIG 922,337,203,685,477.58 922,337,203,685,477.58"),
            QStringLiteral("01/06 MINUS -922,337,203,685,477.58 -922,337,203,685,477.58"),
            QStringLiteral("\u0000\uFFFF\U0001F600 01/05 \u00A0\u2028 (((((()))))) $$$$ ---- 1.00CR DRDR"),
        };
        for (const QString& line : hostile) {
            // The line stands on both sides of the extreme opening balance, so its amounts are met
            // before and after that balance is known and enter the totals twice.
            StatementDocumentPage page{0, {line, QStringLiteral("Opening balance -922,337,203,685,477.58"), line}};
            // Bank and card statements follow different rules for signs and headings, so each text
            // is read both ways. No value is asserted inside the loop; getting through parse,
            // balanceCheck and toParsedStatement is the test.
            for (AccountType type : {AccountType::checking, AccountType::creditCard}) {
                const ExtractedPDFStatement statement = PDFStatementParser::parse({page}, std::nullopt, type, kToday);
                (void)statement.balanceCheck(type == AccountType::creditCard);
                (void)statement.toParsedStatement(type == AccountType::creditCard);
            }
        }
    }
    // A dated line with a 40-digit run still reads; it only gives up on absurd runs.
    EXPECT_EQ(single("01/05 REF 1234567890123456789012345678901234567890 5.00", AccountType::checking).rows.size(), 1u);
}
