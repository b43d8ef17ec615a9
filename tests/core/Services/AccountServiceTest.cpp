/*
 * Checks AccountService against a fresh test database per test: the three balances of an account,
 * the row count, overflow, unreadable amounts and the account lists. Accounts go in through the
 * service itself, while register lines and investment rows are inserted straight into their tables
 * by the helpers of AccountTestRows.h. The balances are then computed on a read connection of the
 * same writer, so they are derived from stored rows and not from values held in the test.
 */
#include "Services/AccountService.h"

#include "AccountTestRows.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "TestVault.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

// Lets failing expectations print texts readably.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace ledra;
using ledra::testing::insertInvestment;
using ledra::testing::insertSecurity;
using ledra::testing::insertTransaction;
using ledra::testing::investmentRow;

namespace {

// One whole share in the raw hundred-millionths of the shares column, so 10 * kShare is ten
// shares.
constexpr std::int64_t kShare = 100'000'000;
// One dollar in the raw ten-thousandths of the money columns: 500 * kUnit is stored for 500.00.
constexpr std::int64_t kUnit = 10'000;

MoneyAmount dollars(std::int64_t units) { return MoneyAmount::dollars(units); }

// Googletest builds a new fixture object for each test, so the accounts and rows of one test are
// not seen by the next.
class AccountServiceTest : public ::testing::Test {
protected:
    Account create(const QString& name, AccountType type = AccountType::checking, MoneyAmount opening = {},
                   std::optional<double> rate = std::nullopt) {
        return m_accounts.createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, opening,
                                        LocalDate(2024, 1, 1), std::nullopt, rate, false, std::nullopt);
    }
    // Calls the static computation directly with the account as the caller holds it; the first
    // test also goes through fetchSummary by id and expects the same result.
    AccountSummary summaryOf(const Account& account) {
        return m_writer->read([&](Connection& c) { return AccountService::computeSummary(account, c); });
    }
    std::vector<QString> namesOf(const std::vector<Account>& accounts) {
        std::vector<QString> names;
        for (const Account& a : accounts)
            names.push_back(a.name);
        return names;
    }
    void execute(const char* sql, std::initializer_list<SqlValue> args) {
        m_writer->write([&](Connection& c) { c.execute(sql, args); });
    }

    // Has to stay above m_accounts: members are initialised in declaration order and the service
    // is built from *m_writer. Destruction runs the other way round, so the service goes before
    // the writer it was given.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    AccountService m_accounts{*m_writer};
};

// Each balance starts from the opening 100. Current adds all but the voided line: 100 + 50 - 20 +
// 10 = 140. Cleared takes cleared and reconciled lines: 100 + 50 - 20 = 130. Reconciled takes its
// own status alone: 100 - 20 = 80. The voided line moves no money but still counts, hence 4
// transactions.
TEST_F(AccountServiceTest, BalancesCountOnlyTheLinesOfTheirStatus) {
    const Account account = create(QStringLiteral("Checking"), AccountType::checking, dollars(100));
    insertTransaction(*m_writer, account.id, dollars(50), TransactionStatus::cleared);
    insertTransaction(*m_writer, account.id, dollars(-20), TransactionStatus::reconciled);
    insertTransaction(*m_writer, account.id, dollars(-5), TransactionStatus::voided);
    insertTransaction(*m_writer, account.id, dollars(10), TransactionStatus::unreconciled);
    // A large reconciled line on a second account would show up in all three balances if the sums
    // were not limited to the account asked for.
    const Account other = create(QStringLiteral("Other"));
    insertTransaction(*m_writer, other.id, dollars(1000), TransactionStatus::reconciled);

    const AccountSummary summary = summaryOf(account);
    EXPECT_EQ(summary.account, account);
    EXPECT_EQ(summary.currentBalance, dollars(140));
    EXPECT_EQ(summary.clearedBalance, dollars(130));
    EXPECT_EQ(summary.reconciledBalance, dollars(80));
    EXPECT_EQ(summary.transactionCount, 4);

    // Without lines there is nothing to sum, and each balance has to fall back to the opening
    // balance, here a negative one.
    const AccountSummary empty = summaryOf(create(QStringLiteral("Empty"), AccountType::savings, dollars(-7)));
    EXPECT_EQ(empty.currentBalance, dollars(-7));
    EXPECT_EQ(empty.clearedBalance, dollars(-7));
    EXPECT_EQ(empty.reconciledBalance, dollars(-7));
    EXPECT_EQ(empty.transactionCount, 0);

    EXPECT_EQ(m_accounts.fetchSummary(account.id), summary);
}

// Current is 1000 opening + 100 register line + 500 cash in - 300 paid + 300 held = 1600. The
// register line is unreconciled, so it is missing from the other two: 1000 + 500 = 1500.
// Investment rows have no status and enter all three balances. The count of 3 is one register line
// plus two investment rows.
TEST_F(AccountServiceTest, InvestmentAccountsAddTheirCashAndHoldings) {
    const QString security = insertSecurity(*m_writer, QStringLiteral("ACME"));
    for (AccountType type : {AccountType::investment, AccountType::retirement, AccountType::education}) {
        SCOPED_TRACE(caseName(type).toStdString());
        const Account account = create(QStringLiteral("Brokerage"), type, dollars(1000));
        insertTransaction(*m_writer, account.id, dollars(100), TransactionStatus::unreconciled);
        insertInvestment(*m_writer, account.id, investmentRow(QStringLiteral("cashIn"), std::nullopt, 0, 500 * kUnit));
        // Bought for 300.00 with no price recorded: worth its cost, so the buy moves value from
        // cash into the holding and the balance stays.
        insertInvestment(*m_writer, account.id,
                         investmentRow(QStringLiteral("buy"), security, 10 * kShare, 300 * kUnit));
        const AccountSummary summary = summaryOf(account);
        EXPECT_EQ(summary.currentBalance, dollars(1600));
        EXPECT_EQ(summary.clearedBalance, dollars(1500));
        EXPECT_EQ(summary.reconciledBalance, dollars(1500));
        EXPECT_EQ(summary.transactionCount, 3);
    }
    // Any other kind ignores investment rows, and an investment account without any is plain.
    const Account checking = create(QStringLiteral("Checking"), AccountType::checking, dollars(10));
    insertInvestment(*m_writer, checking.id, investmentRow(QStringLiteral("cashIn"), std::nullopt, 0, 500 * kUnit));
    EXPECT_EQ(summaryOf(checking).currentBalance, dollars(10));
    EXPECT_EQ(summaryOf(checking).transactionCount, 0);
    EXPECT_EQ(summaryOf(create(QStringLiteral("Idle"), AccountType::investment, dollars(5))).currentBalance,
              dollars(5));
}

TEST_F(AccountServiceTest, AbsurdAmountsGiveAnErrorNeverAWrappedBalance) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Expects the summary to throw std::overflow_error with exactly this sentence. FAIL() returns
    // from the lambda and not from the test, so the later cases still run; an exception of another
    // type is not caught here and fails the test.
    auto expectOverflow = [&](const Account& account, const char* sentence) {
        try {
            (void)summaryOf(account);
            FAIL() << "a balance was computed";
        } catch (const std::overflow_error& error) {
            EXPECT_STREQ(error.what(), sentence);
        }
    };

    // SQLite's SUM() fails the statement on 64-bit overflow; that surfaces as a range error.
    const Account summed = create(QStringLiteral("Summed"));
    // The largest raw value plus one more ten-thousandth is the smallest sum that no longer fits
    // 64 bits.
    insertTransaction(*m_writer, summed.id, MoneyAmount::fromRaw(kMax), TransactionStatus::cleared);
    insertTransaction(*m_writer, summed.id, MoneyAmount::fromRaw(1), TransactionStatus::cleared);
    expectOverflow(summed, "The account's balance is too large to calculate with.");

    // The sum fits, the opening balance added to it does not.
    const Account opened = create(QStringLiteral("Opened"), AccountType::checking, MoneyAmount::fromRaw(kMax));
    insertTransaction(*m_writer, opened.id, MoneyAmount::fromRaw(1));
    expectOverflow(opened, "The amount is too large to calculate with.");

    // Holdings and cash that cannot be added to the register balance.
    const Account invested = create(QStringLiteral("Invested"), AccountType::investment, MoneyAmount::fromRaw(kMax));
    insertInvestment(*m_writer, invested.id, investmentRow(QStringLiteral("cashIn"), std::nullopt, 0, 1));
    expectOverflow(invested, "The amount is too large to calculate with.");
    // One account that cannot be calculated fails the whole list; it is not skipped or shown with
    // a made-up balance.
    EXPECT_THROW((void)m_accounts.fetchAccountSummaries(true), std::overflow_error);
}

TEST_F(AccountServiceTest, AnAmountThatIsNotMoneyIsNotReadAsZero) {
    const Account account = create(QStringLiteral("Checking"), AccountType::checking, dollars(100));
    const QString id = insertTransaction(*m_writer, account.id, dollars(5));
    // The service would not write such a value, so it is put into the row by hand. 1.0e300 is a
    // floating-point number far outside 64 bits and has no raw money value to stand for it.
    execute("UPDATE transactions SET amount = 1.0e300 WHERE id = ?1", {id});
    try {
        (void)summaryOf(account);
        FAIL() << "a balance was computed";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("A stored transaction could not be read."));
    }
}

TEST_F(AccountServiceTest, ListsFollowSortOrderThenNameAndLeaveClosedAccountsOut) {
    const Account b = create(QStringLiteral("b"));
    Account a = create(QStringLiteral("A"));
    const Account c = create(QStringLiteral("c"));
    a.sortOrder = b.sortOrder; // equal sort orders fall back to the byte-wise name: "A" < "b"
    a = m_accounts.updateAccount(a);
    // Closed after the sort orders are settled: b has to vanish from the list of open accounts and
    // keep its place between A and c when closed ones are asked for.
    m_accounts.setClosed(b.id, true);

    EXPECT_EQ(namesOf(m_accounts.fetchAllAccounts(false)), (std::vector<QString>{"A", "c"}));
    EXPECT_EQ(namesOf(m_accounts.fetchAllAccounts(true)), (std::vector<QString>{"A", "b", "c"}));
    const std::vector<AccountSummary> summaries =
        m_writer->read([](Connection& conn) { return AccountService::fetchSummaries(conn, true); });
    ASSERT_EQ(summaries.size(), 3U);
    EXPECT_EQ(summaries[1].account.name, QStringLiteral("b"));
    EXPECT_TRUE(summaries[1].account.isClosed);
    EXPECT_EQ(m_accounts.fetchAccountSummaries(false).size(), 2U);
}

} // namespace
