/*
 * Tests how rows read from a PDF statement are totalled, checked against the printed balances and
 * turned into a parsed statement. Rows marked as not included stay out of all three steps. For a
 * credit card the printed balances are amounts owed, so their sign is turned round before they
 * meet the rows, whose signs stay as they are. The conversion also gives each transaction an
 * identifier derived from its content, which has to stay the same when a statement is converted
 * again.
 */
#include "Models/Import/ExtractedPDFStatement.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace ledra;

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the global namespace,
// where QString lives. Inside ledra or the unnamed namespace it would not be picked up, and
// failures would not show the text in quotes.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

MoneyAmount money(std::int64_t cents) { return MoneyAmount::cents(cents); }

// The id comes from the payee alone, so two rows with the same payee share it. Tests that need
// distinct transactions look at the fitid instead.
ExtractedStatementRow row(LocalDate date, const char* payee, std::int64_t cents, bool included = true) {
    ExtractedStatementRow r;
    r.id = QStringLiteral("row-") + QString::fromUtf8(payee);
    r.date = date;
    r.payee = QString::fromUtf8(payee);
    r.amount = money(cents);
    r.isIncluded = included;
    r.rawLine = r.payee;
    return r;
}

// +100.00 and -40.00 included, -1,000.00 left out.
ExtractedPDFStatement sample(std::optional<MoneyAmount> opening, std::optional<MoneyAmount> ending) {
    ExtractedPDFStatement s;
    s.openingBalance = opening;
    s.endingBalance = ending;
    s.rows = {row({2024, 1, 2}, "Salary", 10000), row({2024, 1, 3}, "Shop", -4000),
              row({2024, 1, 4}, "Rent", -100000, false)};
    return s;
}

// A missing identifier becomes an empty string, which keeps the positions in line with the
// transactions.
std::vector<QString> fitids(const ParsedStatement& statement) {
    std::vector<QString> ids;
    for (const ImportedTransaction& t : statement.transactions)
        ids.push_back(t.fitid.value_or(QString()));
    return ids;
}

// Builds the identifier independently of the code under test: the first 10 bytes of the SHA-256
// digest give 20 hex digits, and with the prefix "pdf_" the length is 24.
QString expectedFitid(const char* hashedText) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray(hashedText), QCryptographicHash::Sha256);
    return QStringLiteral("pdf_") + QString::fromLatin1(digest.left(10).toHex());
}

} // namespace

TEST(ExtractedPDFStatement, NetActivityCountsIncludedRowsOnly) {
    // 100.00 - 40.00 = 60.00; the excluded -1,000.00 would otherwise make it -940.00.
    EXPECT_EQ(sample({}, {}).includedNetActivity(), money(6000));
    EXPECT_EQ(ExtractedPDFStatement{}.includedNetActivity(), MoneyAmount::zero());
}

TEST(ExtractedPDFStatement, BalanceCheck) {
    struct Case {
        const char* name;
        ExtractedPDFStatement statement;
        bool isCreditCard;
        std::optional<MoneyAmount> overrideOpening, overrideEnding;
        std::optional<StatementBalanceCheck> expected;
    };
    // The discrepancy is expected minus actual, so an ending balance typed too low gives a
    // positive one: 1,060.00 - 1,050.00 = 10.00.
    const auto check = [](std::int64_t expected, std::int64_t actual, std::int64_t discrepancy) {
        return std::optional(StatementBalanceCheck{money(expected), money(actual), money(discrepancy)});
    };
    // 500.00 owed counts as -500.00. The rows add -20.00 + 90.00 = 70.00, which gives -430.00 and
    // matches the printed 430.00 once its sign is turned.
    ExtractedPDFStatement card;
    card.openingBalance = money(50000);
    card.endingBalance = money(43000);
    card.rows = {row({2024, 1, 5}, "Coffee", -2000), row({2024, 1, 6}, "Payment", 9000)};
    ExtractedPDFStatement cardInCredit = card; // 25.00 in credit, printed with a minus or CR
    cardInCredit.endingBalance = money(-2500);
    // The refund lifts the rows to 525.00, so -500.00 + 525.00 = 25.00, the same as the printed
    // -25.00 turned round.
    cardInCredit.rows.push_back(row({2024, 1, 7}, "Refund", 45500));

    const Case cases[] = {
        {"bank, balanced", sample(money(100000), money(106000)), false, {}, {}, check(106000, 106000, 0)},
        {"bank, typed ending",
         sample(money(100000), money(106000)),
         false,
         {},
         money(105000),
         check(106000, 105000, 1000)},
        {"bank, typed opening without a read one",
         sample({}, money(106000)),
         false,
         money(100000),
         {},
         check(106000, 106000, 0)},
        {"card owed", card, true, {}, {}, check(-43000, -43000, 0)},
        {"card ending in credit", cardInCredit, true, {}, {}, check(2500, 2500, 0)},
        {"no ending balance", sample(money(100000), {}), false, {}, {}, std::nullopt},
        {"no opening balance", sample({}, money(106000)), true, {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.statement.balanceCheck(c.isCreditCard, c.overrideOpening, c.overrideEnding), c.expected);
    }
}

// Amounts out of range (typed or read from a damaged document) fail the check instead of
// throwing from inside the screen that shows it.
TEST(ExtractedPDFStatement, OutOfRangeAmountsFailTheCheck) {
    const MoneyAmount largest = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    const MoneyAmount smallest = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min());

    // Each amount fits by itself, but their sum does not, so the net activity is absent instead of
    // wrapped.
    ExtractedPDFStatement rowsOverflow = sample(money(0), money(0));
    rowsOverflow.rows = {row({2024, 1, 1}, "A", 0), row({2024, 1, 2}, "B", 0)};
    rowsOverflow.rows[0].amount = largest;
    rowsOverflow.rows[1].amount = largest;
    EXPECT_EQ(rowsOverflow.includedNetActivity(), std::nullopt);

    // Each entry overflows at a different step of the calculation; the last one does so when a
    // typed card ending of the smallest value has its sign turned.
    const std::optional<StatementBalanceCheck> checks[] = {
        rowsOverflow.balanceCheck(false),
        sample(largest, money(0)).balanceCheck(false),  // opening plus the rows
        sample(money(0), smallest).balanceCheck(false), // expected minus actual
        sample(smallest, money(0)).balanceCheck(true),  // a card's opening turned round
        sample(money(0), money(0)).balanceCheck(true, {}, smallest),
    };
    for (const auto& check : checks) {
        // A failed calculation still yields a check, unlike a missing balance, which yields none.
        // The screen can therefore tell "does not balance" from "nothing to compare", with no
        // discrepancy to show.
        ASSERT_TRUE(check.has_value());
        EXPECT_FALSE(check->isBalanced());
        EXPECT_EQ(check->discrepancy, std::nullopt);
    }

    // The smallest value cannot change sign for a card, so the balance is dropped. The sample
    // carries no warnings of its own, so the single one counted here was added by the conversion.
    const ParsedStatement parsed = sample(money(0), smallest).toParsedStatement(true);
    EXPECT_EQ(parsed.statementBalance, std::nullopt);
    EXPECT_EQ(parsed.warnings.size(), 1u);
}

TEST(ExtractedPDFStatement, ConvertsIncludedRowsToAParsedStatement) {
    ExtractedPDFStatement s = sample(money(100000), money(106000));
    s.accountLast4 = QStringLiteral("6789");
    s.periodEnd = LocalDate(2024, 1, 31);
    s.warnings = {QStringLiteral("A warning.")};
    s.rows[0].memo = QStringLiteral("January");
    s.rows.push_back(row({2024, 1, 9}, "Nothing", 0));

    const ParsedStatement parsed = s.toParsedStatement(false);
    EXPECT_EQ(parsed.format, StatementFormat::pdf);
    EXPECT_EQ(parsed.accountIdentifier, QStringLiteral("6789"));
    EXPECT_EQ(parsed.currencyCode, QStringLiteral("USD"));
    EXPECT_EQ(parsed.statementBalance, money(106000));
    EXPECT_EQ(parsed.statementAsOfDate, LocalDate(2024, 1, 31));
    EXPECT_EQ(parsed.warnings, s.warnings);
    // Five rows would be too many to expect: of the four present, Rent is excluded, leaving
    // Salary, Shop and the zero amount.
    ASSERT_EQ(parsed.transactions.size(), 3u);

    const ImportedTransaction& salary = parsed.transactions[0];
    EXPECT_EQ(salary.date, LocalDate(2024, 1, 2));
    EXPECT_EQ(salary.payee, QStringLiteral("Salary"));
    EXPECT_EQ(salary.memo, QStringLiteral("January"));
    EXPECT_EQ(salary.amount, money(10000));
    EXPECT_EQ(salary.kind, TransactionKind::deposit);
    EXPECT_EQ(salary.number, std::nullopt);
    EXPECT_EQ(salary.categoryName, std::nullopt);
    EXPECT_TRUE(salary.isCleared);
    EXPECT_TRUE(salary.splits.empty());
    EXPECT_EQ(parsed.transactions[1].kind, TransactionKind::withdrawal);
    EXPECT_EQ(parsed.transactions[2].kind, TransactionKind::withdrawal); // a zero amount

    // A card's balance owed is negative in the register.
    EXPECT_EQ(s.toParsedStatement(true).statementBalance, money(-106000));
}

TEST(ExtractedPDFStatement, RowIdentifiersAreStableAndDistinct) {
    // The excluded Lunch row takes no place in the result, so ids[0] to ids[3] belong to rows 0,
    // 2, 3 and 4. Rows 0 and 2 are equal once normalised; the last two differ from them only by
    // one cent or one day.
    ExtractedPDFStatement s;
    s.rows = {row({2024, 1, 5}, "  Coffee   Shop ", -1250), row({2024, 1, 6}, "Lunch", -900, false),
              row({2024, 1, 5}, "COFFEE SHOP", -1250), row({2024, 1, 5}, "Coffee Shop", -1251),
              row({2024, 1, 4}, "Coffee Shop", -1250)};

    const std::vector<QString> ids = fitids(s.toParsedStatement(false));
    ASSERT_EQ(ids.size(), 4u);
    // The content key's form is fixed for good: date, raw amount in ten-thousandths, the payee
    // lower-cased with its spacing collapsed, and the occurrence among equal keys.
    EXPECT_EQ(ids[0], expectedFitid("2024-01-05|-125000|coffee shop#1"));
    EXPECT_EQ(ids[1], expectedFitid("2024-01-05|-125000|coffee shop#2"));
    EXPECT_EQ(ids[0].size(), 24);
    EXPECT_EQ(std::set<QString>(ids.begin(), ids.end()).size(), 4u);

    // Converting again, or after excluding an unrelated row, or after changing only the payee's
    // letter case or spacing, gives the same identifiers.
    EXPECT_EQ(fitids(s.toParsedStatement(true)), ids);
    ExtractedPDFStatement edited = s;
    edited.rows[2].payee = QStringLiteral("coffee\tshop");
    edited.rows[1].isIncluded = true;
    std::vector<QString> editedIds = fitids(edited.toParsedStatement(false));
    editedIds.erase(editedIds.begin() + 1); // the row newly included
    EXPECT_EQ(editedIds, ids);

    // Leaving out the first of two equal rows hands its occurrence to the second.
    edited.rows[0].isIncluded = false;
    // Lunch is included by now and holds index 0, so index 1 is the former second coffee row,
    // which now hashes with "#1".
    EXPECT_EQ(fitids(edited.toParsedStatement(false))[1], ids[0]);
}
