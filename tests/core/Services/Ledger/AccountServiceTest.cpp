/*
 * Checks the account service against a test database: the three balances of an account, creating,
 * editing, ordering and deleting accounts, and the observation that delivers new summaries after a
 * commit. Tests create accounts through the service, add register lines, investment rows and
 * prices through helpers, and then compare summaries. A summary starts at the opening balance and
 * adds the register lines that count for each balance; investment kinds also add their cash and
 * holdings. The same summary can be had for one account or from the list, and several tests
 * require both to agree. Raw SQL is used to plant values the service's own calls would not write.
 */
#include "Services/Ledger/AccountService.h"

#include "AccountTestRows.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Services/Investments/InvestmentService.h"
#include "TestVault.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

// Lets failing expectations print texts readably.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace ledra;
using ledra::testing::insertInvestment;
using ledra::testing::insertPrice;
using ledra::testing::insertSecurity;
using ledra::testing::insertTransaction;
using ledra::testing::InvestmentRow;
using ledra::testing::investmentRow;

namespace {

// Shares are integers with eight decimal places, so kShare is one share and 5 * kShare + 1 is
// 5.00000001 shares.
constexpr std::int64_t kShare = 100'000'000;
// Money is an integer with four decimal places: 45 * kUnit + 1234 is 45.1234.
constexpr std::int64_t kUnit = 10'000;

MoneyAmount dollars(std::int64_t units) { return MoneyAmount::dollars(units); }

// GoogleTest builds a new fixture object for each test, so each one starts with its own writer and
// sees no accounts from another.
class AccountServiceTest : public ::testing::Test {
protected:
    // Fixes what most tests do not care about: US dollars, opened on 2024-01-01, no institution,
    // number, credit limit or notes, and not a favorite.
    Account create(const QString& name, AccountType type = AccountType::checking, MoneyAmount opening = {},
                   std::optional<double> rate = std::nullopt) {
        return m_accounts.createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, opening,
                                        LocalDate(2024, 1, 1), std::nullopt, rate, false, std::nullopt);
    }
    // Calls the static calculation on a read connection, without the look-up by id that
    // fetchSummary does first.
    AccountSummary summaryOf(const Account& account) {
        return m_writer->read([&](Connection& c) { return AccountService::computeSummary(account, c); });
    }
    std::vector<QString> namesOf(const std::vector<Account>& accounts) {
        std::vector<QString> names;
        for (const Account& a : accounts)
            names.push_back(a.name);
        return names;
    }
    // Writes past the service and its checks, which is how tests plant texts as amounts, unknown
    // statuses or extreme sort orders.
    void execute(const char* sql, std::initializer_list<SqlValue> args) {
        m_writer->write([&](Connection& c) { c.execute(sql, args); });
    }

    // Has to be declared before m_accounts: members are initialized in this order, and the service
    // is built from *m_writer. Destruction runs the other way, so the service goes first.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    AccountService m_accounts{*m_writer};
};

// Voided lines count in no balance but still in the number of lines. The other account's 1000
// would show up at once if the sums were not limited to one account.
TEST_F(AccountServiceTest, BalancesCountOnlyTheLinesOfTheirStatus) {
    const Account account = create(QStringLiteral("Checking"), AccountType::checking, dollars(100));
    insertTransaction(*m_writer, account.id, dollars(50), TransactionStatus::cleared);
    insertTransaction(*m_writer, account.id, dollars(-20), TransactionStatus::reconciled);
    insertTransaction(*m_writer, account.id, dollars(-5), TransactionStatus::voided);
    insertTransaction(*m_writer, account.id, dollars(10), TransactionStatus::unreconciled);
    const Account other = create(QStringLiteral("Other"));
    insertTransaction(*m_writer, other.id, dollars(1000), TransactionStatus::reconciled);

    const AccountSummary summary = summaryOf(account);
    EXPECT_EQ(summary.account, account);
    // Current is 100 + 50 - 20 + 10, with everything but the void line. Cleared is 100 + 50 - 20,
    // because a reconciled line counts as cleared too. Reconciled is 100 - 20.
    EXPECT_EQ(summary.currentBalance, dollars(140));
    EXPECT_EQ(summary.clearedBalance, dollars(130));
    EXPECT_EQ(summary.reconciledBalance, dollars(80));
    EXPECT_EQ(summary.transactionCount, 4);

    // Without lines there is nothing to sum, and each balance must fall back to the opening
    // balance, here a negative one.
    const AccountSummary empty = summaryOf(create(QStringLiteral("Empty"), AccountType::savings, dollars(-7)));
    EXPECT_EQ(empty.currentBalance, dollars(-7));
    EXPECT_EQ(empty.clearedBalance, dollars(-7));
    EXPECT_EQ(empty.reconciledBalance, dollars(-7));
    EXPECT_EQ(empty.transactionCount, 0);

    EXPECT_EQ(m_accounts.fetchSummary(account.id), summary);
}

// Investment cash and holdings have no status of their own, so they enter all three balances
// alike; only the register line makes the current balance differ from the other two.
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
        // 1000 + 100 + 500 in cash in, with the buy adding -300 cash and +300 holding, gives 1600.
        // The 100 is unreconciled, which leaves 1500 for the other two. The count of 3 is one
        // register line plus two investment rows.
        const AccountSummary summary = summaryOf(account);
        EXPECT_EQ(summary.currentBalance, dollars(1600));
        EXPECT_EQ(summary.clearedBalance, dollars(1500));
        EXPECT_EQ(summary.reconciledBalance, dollars(1500));
        EXPECT_EQ(summary.transactionCount, 3);
    }
    // Any other kind ignores investment rows, and an investment account without any is plain.
    const Account checking = create(QStringLiteral("Checking"), AccountType::checking, dollars(10));
    // The same row that added 500 above is planted under a checking account, where neither the
    // balance nor the count may notice it.
    insertInvestment(*m_writer, checking.id, investmentRow(QStringLiteral("cashIn"), std::nullopt, 0, 500 * kUnit));
    EXPECT_EQ(summaryOf(checking).currentBalance, dollars(10));
    EXPECT_EQ(summaryOf(checking).transactionCount, 0);
    EXPECT_EQ(summaryOf(create(QStringLiteral("Idle"), AccountType::investment, dollars(5))).currentBalance,
              dollars(5));
}

// The list values every investment account from one read; each must come out as the account's
// own investment cash and holdings, valued alone, would make it.
TEST_F(AccountServiceTest, TheListValuesEachInvestmentAccountAsItWouldAlone) {
    const QString acme = insertSecurity(*m_writer, QStringLiteral("ACME"));
    const QString bolt = insertSecurity(*m_writer, QStringLiteral("BOLT"));
    // Never gets a price, so in the list too its holding has to be valued by what it cost.
    const QString unpriced = insertSecurity(*m_writer, QStringLiteral("NOPR"));
    insertPrice(*m_writer, acme, QStringLiteral("2024-01-10"), MoneyAmount::fromRaw(40 * kUnit));
    insertPrice(*m_writer, acme, QStringLiteral("2024-02-10"), MoneyAmount::fromRaw(45 * kUnit + 1234));
    insertPrice(*m_writer, bolt, QStringLiteral("2024-01-05"), MoneyAmount::fromRaw(7 * kUnit + 3));
    // Dated far after today: BOLT must stay at 7.0003, and a valuation that simply took the latest
    // date would use 99.
    insertPrice(*m_writer, bolt, QStringLiteral("9999-01-01"), MoneyAmount::fromRaw(99 * kUnit));

    const Account checking = create(QStringLiteral("Checking"), AccountType::checking, dollars(10));
    insertTransaction(*m_writer, checking.id, dollars(25), TransactionStatus::cleared);
    const Account brokerage = create(QStringLiteral("Brokerage"), AccountType::investment, dollars(1000));
    const Account retirement = create(QStringLiteral("Retirement"), AccountType::retirement);
    const Account college = create(QStringLiteral("College"), AccountType::education, dollars(3));
    const Account idle = create(QStringLiteral("Idle"), AccountType::investment, dollars(5));
    insertTransaction(*m_writer, brokerage.id, dollars(-40), TransactionStatus::reconciled);

    // Date and creation time are set explicitly because the sale methods depend on the order of
    // the lots, and the method is given per row because the accounts below sell differently.
    const auto row = [](const char* action, const QString& security, std::int64_t shares, std::int64_t total,
                        const char* date, const char* created, const char* method = "fifo") {
        InvestmentRow r = investmentRow(QString::fromLatin1(action), security, shares, total);
        r.date = QString::fromLatin1(date);
        r.createdAt = QString::fromLatin1(created);
        r.costBasisMethod = QString::fromLatin1(method);
        return r;
    };
    // The same securities in several accounts, sold by different methods, split and paid out.
    for (const Account* account : {&brokerage, &retirement, &college}) {
        // The three accounts hold the same security from identical buys, 15.00000001 shares in two
        // lots. Rows or lots that leaked from one account into another in the shared read would
        // therefore change a balance. The stray raw units leave remainders, so rounding at a
        // different step would show as well.
        insertInvestment(*m_writer, account->id,
                         investmentRow(QStringLiteral("cashIn"), std::nullopt, 0, 5000 * kUnit));
        insertInvestment(*m_writer, account->id,
                         row("buy", acme, 10 * kShare, 333 * kUnit + 7, "2023-03-01", "2023-03-01 09:00:00.000"));
        insertInvestment(*m_writer, account->id,
                         row("buy", acme, 5 * kShare + 1, 260 * kUnit, "2023-06-01", "2023-06-01 09:00:00.000"));
    }
    // Last in, first out: the sale uses up the June lot of 5.00000001 shares and takes the
    // remaining 1.99999999 from the March lot.
    insertInvestment(*m_writer, brokerage.id,
                     row("sell", acme, 7 * kShare, 301 * kUnit, "2024-01-15", "2024-01-15 09:00:00.000", "lifo"));
    insertInvestment(*m_writer, brokerage.id,
                     row("buy", bolt, 3 * kShare / 2, 11 * kUnit, "2024-01-03", "2024-01-03 09:00:00.000"));
    insertInvestment(*m_writer, brokerage.id,
                     row("buy", unpriced, 4 * kShare, 90 * kUnit + 1, "2024-01-04", "2024-01-04 09:00:00.000"));
    // The split has to be applied before the sale that follows, since 20 shares are more than the
    // 15.00000001 that were bought.
    insertInvestment(*m_writer, retirement.id,
                     row("stockSplit", acme, 3 * kShare, 0, "2023-09-01", "2023-09-01 09:00:00.000"));
    insertInvestment(
        *m_writer, retirement.id,
        row("sell", acme, 20 * kShare, 800 * kUnit, "2024-02-01", "2024-02-01 09:00:00.000", "averageCost"));
    insertInvestment(*m_writer, retirement.id,
                     row("dividend", acme, 0, 12 * kUnit, "2024-02-02", "2024-02-02 09:00:00.000"));
    // Removes the odd fraction along with 12 shares and leaves exactly 3.
    insertInvestment(*m_writer, college.id,
                     row("removeShares", acme, 12 * kShare + 1, 0, "2024-02-03", "2024-02-03 09:00:00.000"));
    // A closed account is still valued when the list is asked for closed ones, so College stays
    // part of the comparison.
    m_accounts.setClosed(college.id, true);

    // Each account on its own: its register, then its investment cash, its holdings valued today
    // and its investment entries.
    const auto alone = [&](const Account& account) {
        return m_writer->read([&](Connection& c) {
            // Read afresh, because the expected summary must carry the account as stored,
            // including the closed flag set above.
            const std::optional<Account> stored = AccountService::fetchAccount(account.id, c);
            std::int64_t register_ = 0;
            std::int64_t cleared = 0;
            std::int64_t reconciled = 0;
            std::int64_t count = 0;
            for (const SqlRow& line :
                 c.fetchAll("SELECT amount, status FROM transactions WHERE account_id = ?1", {account.id})) {
                const std::int64_t amount = *line.integer(u"amount");
                const QString status = *line.text(u"status");
                // Any status other than void counts towards the current balance, known or not.
                register_ += status != u"void" ? amount : 0;
                cleared += status == u"cleared" || status == u"reconciled" ? amount : 0;
                reconciled += status == u"reconciled" ? amount : 0;
                // Counted whatever the status, so void lines are included.
                ++count;
            }
            MoneyAmount extra;
            const std::int64_t entries =
                *c.fetchInt("SELECT COUNT(*) FROM investment_transactions WHERE account_id = ?1", {account.id});
            // Without investment entries nothing is added, which is the case for Idle; with them,
            // the entries also raise the count.
            if (group(account.type) == AccountGroup::investments && entries > 0) {
                extra = InvestmentService::investmentCashDelta(account.id, c) +
                        InvestmentService::holdingsMarketValue(account.id, LocalDate::today(), c);
                count += entries;
            }
            return AccountSummary{.account = *stored,
                                  .currentBalance = stored->openingBalance + MoneyAmount::fromRaw(register_) + extra,
                                  .clearedBalance = stored->openingBalance + MoneyAmount::fromRaw(cleared) + extra,
                                  .reconciledBalance =
                                      stored->openingBalance + MoneyAmount::fromRaw(reconciled) + extra,
                                  .transactionCount = count};
        });
    };

    // True includes closed accounts, here College.
    const std::vector<AccountSummary> all = m_accounts.fetchAccountSummaries(true);
    ASSERT_EQ(all.size(), 5U);
    for (const AccountSummary& summary : all) {
        SCOPED_TRACE(summary.account.name.toStdString());
        // Compares the complete summary, so the stored account, the three balances and the count
        // all have to match.
        EXPECT_EQ(summary, alone(summary.account));
        EXPECT_EQ(m_accounts.fetchSummary(summary.account.id), summary);
    }
    // Not a vacuous match: the holdings moved the investment balances off their cash.
    for (const Account* account : {&brokerage, &retirement, &college}) {
        // If the holdings came out as zero on both sides, the comparison above would pass without
        // testing any valuation; hence the check that they are positive.
        const MoneyAmount holdings = m_writer->read(
            [&](Connection& c) { return InvestmentService::holdingsMarketValue(account->id, LocalDate::today(), c); });
        EXPECT_TRUE(holdings.isPositive()) << account->name.toStdString();
    }
    // College is the only closed account, so four of the five remain.
    EXPECT_EQ(m_accounts.fetchAccountSummaries(false).size(), 4U);
}

// Holdings are worth their shares at the newest price on or before today, however many older prices
// a security has, and a price dated after today counts for nothing yet.
TEST_F(AccountServiceTest, HoldingsAreValuedAtTheNewestOfManyPricesUpToToday) {
    const QString acme = insertSecurity(*m_writer, QStringLiteral("ACME"));
    const QString bolt = insertSecurity(*m_writer, QStringLiteral("BOLT"));
    // Prices are placed relative to the real current day, because the valuation itself runs up to
    // today.
    const LocalDate today = LocalDate::today();
    // The older prices run from 50 to 89, well above the 12.34 and 7.00 that must be used. Taking
    // the highest, the first or any other older price would therefore raise the balance visibly.
    // The 99.00 dated tomorrow catches a valuation that looks past today.
    m_writer->write([&](Connection& c) {
        // Three years of daily prices each, all of them above the newest one.
        for (int day = 1; day <= 1095; ++day)
            for (const QString& security : {acme, bolt})
                c.execute("INSERT INTO security_prices (id, security_id, date, price) VALUES (?1, ?2, ?3, ?4)",
                          {newRecordId(), security, today.addingDays(-day).isoString(), (50 + day % 40) * kUnit});
        // BOLT already has a price of 51.00 for yesterday from the loop above, so OR REPLACE is
        // needed there; ACME's two dates are still free.
        for (const auto& [security, price, date] :
             {std::tuple{acme, 12 * kUnit + 3400, today}, std::tuple{acme, 99 * kUnit, today.addingDays(1)},
              std::tuple{bolt, 7 * kUnit, today.addingDays(-1) /* replaces that day's price */}})
            c.execute("INSERT OR REPLACE INTO security_prices (id, security_id, date, price) VALUES (?1, ?2, ?3, ?4)",
                      {newRecordId(), security, date.isoString(), price});
    });
    const Account brokerage = create(QStringLiteral("Brokerage"), AccountType::investment, dollars(1000));
    insertTransaction(*m_writer, brokerage.id, dollars(200));
    insertInvestment(*m_writer, brokerage.id, investmentRow(QStringLiteral("buy"), acme, 10 * kShare, 100 * kUnit));
    insertInvestment(*m_writer, brokerage.id, investmentRow(QStringLiteral("buy"), bolt, 5 * kShare, 50 * kUnit));
    // The creation time is set by hand so that the sale comes after the buy whose shares it sells.
    InvestmentRow sale = investmentRow(QStringLiteral("sell"), acme, 4 * kShare, 60 * kUnit);
    sale.createdAt = QStringLiteral("2024-01-02 10:00:00.000");
    insertInvestment(*m_writer, brokerage.id, sale);

    // Cash 200 - 100 - 50 + 60 = 110; holdings 6 x 12.34 + 5 x 7.00 = 109.04.
    const AccountSummary summary = summaryOf(brokerage);
    // 1000 opening + 110 cash + 109.04 holdings = 1219.04. The register line of 200 is not
    // cleared, which leaves 1019.04 for the other two balances.
    EXPECT_EQ(summary.currentBalance, MoneyAmount::fromRaw(1219 * kUnit + 400));
    EXPECT_EQ(summary.clearedBalance, MoneyAmount::fromRaw(1019 * kUnit + 400));
    EXPECT_EQ(summary.reconciledBalance, MoneyAmount::fromRaw(1019 * kUnit + 400));
    EXPECT_EQ(summary.transactionCount, 4);
    const std::vector<AccountSummary> all = m_accounts.fetchAccountSummaries(true);
    // The list must reach the same valuation as the single account, despite the two thousand or so
    // prices it has to pass over.
    ASSERT_EQ(all.size(), 1U);
    EXPECT_EQ(all.front(), summary);
}

// A 64-bit sum that wrapped would turn a huge balance into a negative one without notice. Each
// case overflows at a different step of the calculation, and the sentence tells which step stopped
// it.
TEST_F(AccountServiceTest, AbsurdAmountsGiveAnErrorNeverAWrappedBalance) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // FAIL() returns from the lambda only, so the cases after a failing one still run.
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
    // The opening balance is zero, so the two lines alone exceed the range: the largest value plus
    // one raw unit.
    insertTransaction(*m_writer, summed.id, MoneyAmount::fromRaw(kMax), TransactionStatus::cleared);
    insertTransaction(*m_writer, summed.id, MoneyAmount::fromRaw(1), TransactionStatus::cleared);
    expectOverflow(summed, "The account's balance is too large to calculate with.");

    // The sum fits, the opening balance added to it does not.
    const Account opened = create(QStringLiteral("Opened"), AccountType::checking, MoneyAmount::fromRaw(kMax));
    // One raw unit fits easily as a sum; only adding it to an opening balance already at the
    // maximum goes over.
    insertTransaction(*m_writer, opened.id, MoneyAmount::fromRaw(1));
    expectOverflow(opened, "The amount is too large to calculate with.");

    // Holdings and cash that cannot be added to the register balance.
    const Account invested = create(QStringLiteral("Invested"), AccountType::investment, MoneyAmount::fromRaw(kMax));
    // Cash in of a single raw unit is enough to exceed the range, because the opening balance is
    // at its limit.
    insertInvestment(*m_writer, invested.id, investmentRow(QStringLiteral("cashIn"), std::nullopt, 0, 1));
    expectOverflow(invested, "The amount is too large to calculate with.");
    // One account that cannot be calculated fails the whole list; no shortened list is returned in
    // its place.
    EXPECT_THROW((void)m_accounts.fetchAccountSummaries(true), std::overflow_error);
}

// Sums that overflow where they count nothing leave the balances standing; balances that do not
// fit fail, however the lines are spread over the statuses. The list of every account says the same
// as each account alone.
TEST_F(AccountServiceTest, OnlyTheSumsABalanceCountsCanOverflowIt) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // Summarizes the account alone, checks that its entry in the list is the same, and returns it
    // for the exact checks. The list covers the other accounts too, so it can only be used while
    // all of them can be calculated.
    const auto both = [&](const Account& account) {
        const AccountSummary alone = summaryOf(account);
        for (const AccountSummary& listed : m_accounts.fetchAccountSummaries(true))
            if (listed.account.id == account.id) {
                EXPECT_EQ(listed, alone);
            }
        return alone;
    };

    // Two void lines whose sum is out of range, beside a cleared one.
    const Account voided = create(QStringLiteral("Voided"), AccountType::checking, dollars(100));
    // Adding up void lines in SQL would already fail here, since twice the maximum is out of
    // range, although no balance needs that sum.
    insertTransaction(*m_writer, voided.id, MoneyAmount::fromRaw(kMax), TransactionStatus::voided);
    insertTransaction(*m_writer, voided.id, MoneyAmount::fromRaw(kMax), TransactionStatus::voided);
    insertTransaction(*m_writer, voided.id, dollars(5), TransactionStatus::cleared);
    const AccountSummary standing = both(voided);
    // 100 + 5 for current and cleared; nothing is reconciled, so that balance stays at the opening
    // 100. The void lines appear only in the count of 3.
    EXPECT_EQ(standing.currentBalance, dollars(105));
    EXPECT_EQ(standing.clearedBalance, dollars(105));
    EXPECT_EQ(standing.reconciledBalance, dollars(100));
    EXPECT_EQ(standing.transactionCount, 3);

    // Each status's sum fits; the current balance, which adds them, does not.
    const Account spread = create(QStringLiteral("Spread"));
    // Cleared alone is exactly the maximum and unreconciled is 1. Sums taken per status succeed,
    // so the overflow has to be caught when they are added together.
    insertTransaction(*m_writer, spread.id, MoneyAmount::fromRaw(kMax), TransactionStatus::cleared);
    insertTransaction(*m_writer, spread.id, MoneyAmount::fromRaw(1), TransactionStatus::unreconciled);
    try {
        (void)summaryOf(spread);
        FAIL() << "a balance was computed";
    } catch (const std::overflow_error& error) {
        // The same sentence as for an overflow inside SUM(), so the caller cannot tell, and need
        // not know, how the lines were grouped.
        EXPECT_STREQ(error.what(), "The account's balance is too large to calculate with.");
    }
    EXPECT_THROW((void)m_accounts.fetchAccountSummaries(true), std::overflow_error);
}

// Lines in every status, known or not, with amounts that are not money among them: each balance
// counts the integer amounts of its statuses, and every line counts in the number of lines.
TEST_F(AccountServiceTest, EachBalanceAddsTheMoneyOfItsStatuses) {
    const Account account = create(QStringLiteral("Checking"), AccountType::checking, dollars(100));
    insertTransaction(*m_writer, account.id, dollars(7), TransactionStatus::cleared);
    // The ids of three lines are kept so that raw updates can spoil them afterwards; the insert
    // helper takes proper money and a known status.
    const QString text = insertTransaction(*m_writer, account.id, dollars(1), TransactionStatus::cleared);
    insertTransaction(*m_writer, account.id, dollars(3), TransactionStatus::reconciled);
    const QString real = insertTransaction(*m_writer, account.id, dollars(1), TransactionStatus::reconciled);
    insertTransaction(*m_writer, account.id, dollars(2), TransactionStatus::voided);
    const QString pending = insertTransaction(*m_writer, account.id, dollars(11));
    insertTransaction(*m_writer, account.id, dollars(-4));
    execute("UPDATE transactions SET amount = 'five' WHERE id = ?1", {text});
    execute("UPDATE transactions SET amount = 2.5 WHERE id = ?1", {real});
    // An unknown status is neither void, cleared nor reconciled, so its 11 counts in the current
    // balance alone.
    execute("UPDATE transactions SET status = 'pending' WHERE id = ?1", {pending});
    // Lines of another account, with an amount that is not money too, change nothing here.
    const Account other = create(QStringLiteral("Other"));
    const QString otherText = insertTransaction(*m_writer, other.id, dollars(50), TransactionStatus::cleared);
    insertTransaction(*m_writer, other.id, dollars(60), TransactionStatus::cleared);
    execute("UPDATE transactions SET amount = 'fifty' WHERE id = ?1", {otherText});

    const AccountSummary summary = summaryOf(account);
    // 100 + 7 + 3 + 11 - 4; 100 + 7 + 3; 100 + 3.
    EXPECT_EQ(summary.currentBalance, dollars(117));
    // The two lines whose amounts became text and a fraction add nothing, not even their former 1,
    // yet both are among the 7 lines counted.
    EXPECT_EQ(summary.clearedBalance, dollars(110));
    EXPECT_EQ(summary.reconciledBalance, dollars(103));
    EXPECT_EQ(summary.transactionCount, 7);
    EXPECT_EQ(summaryOf(other).clearedBalance, dollars(60));
    const std::vector<AccountSummary> all = m_accounts.fetchAccountSummaries(true);
    ASSERT_EQ(all.size(), 2U);
    // The accounts come in the order they were created, because each new one gets a higher sort
    // order.
    EXPECT_EQ(all[0], summary);
    EXPECT_EQ(all[1], summaryOf(other));
}

// Such a line cannot be read by the register either; the vault check reports it.
TEST_F(AccountServiceTest, AnAmountThatIsNotMoneyIsLeftOutOfTheBalancesRatherThanFailingThem) {
    const Account account = create(QStringLiteral("Checking"), AccountType::checking, dollars(100));
    (void)insertTransaction(*m_writer, account.id, dollars(7));
    const QString id = insertTransaction(*m_writer, account.id, dollars(5));
    // 1.0e300 is far beyond a 64-bit integer and stays a floating-point value, and 'five' stays
    // text. The same line takes both in turn, and the balance is 100 + 7 each time, without the 5
    // it once held.
    for (const char* notMoney : {"UPDATE transactions SET amount = 1.0e300 WHERE id = ?1",
                                 "UPDATE transactions SET amount = 'five' WHERE id = ?1"}) {
        execute(notMoney, {id});
        EXPECT_EQ(summaryOf(account).currentBalance, dollars(107));
    }
}

// The accounts start with sort orders 0, 10 and 20, so b would come first until A is given the
// same sort order.
TEST_F(AccountServiceTest, ListsFollowSortOrderThenNameAndLeaveClosedAccountsOut) {
    const Account b = create(QStringLiteral("b"));
    Account a = create(QStringLiteral("A"));
    const Account c = create(QStringLiteral("c"));
    a.sortOrder = b.sortOrder; // equal sort orders fall back to the byte-wise name: "A" < "b"
    // The stored account is taken back, so the local copy matches what the database now holds.
    a = m_accounts.updateAccount(a);
    m_accounts.setClosed(b.id, true);

    EXPECT_EQ(namesOf(m_accounts.fetchAllAccounts(false)), (std::vector<QString>{"A", "c"}));
    EXPECT_EQ(namesOf(m_accounts.fetchAllAccounts(true)), (std::vector<QString>{"A", "b", "c"}));
    // The summaries come from their own call and must follow the same order and the same rule for
    // closed accounts as the plain list.
    const std::vector<AccountSummary> summaries =
        m_writer->read([](Connection& conn) { return AccountService::fetchSummaries(conn, true); });
    ASSERT_EQ(summaries.size(), 3U);
    EXPECT_EQ(summaries[1].account.name, QStringLiteral("b"));
    EXPECT_TRUE(summaries[1].account.isClosed);
    EXPECT_EQ(m_accounts.fetchAccountSummaries(false).size(), 2U);
}

// The steps of ten leave room to move an account between two others without renumbering the rest.
TEST_F(AccountServiceTest, NewAccountsGoTenPastTheLargestSortOrder) {
    EXPECT_EQ(create(QStringLiteral("First")).sortOrder, 0);
    EXPECT_EQ(create(QStringLiteral("Second")).sortOrder, 10);
    Account third = create(QStringLiteral("Third"));
    // 35 is no multiple of ten, so the 45 below shows that ten is added to the largest value and
    // not to a count of accounts.
    third.sortOrder = 35;
    (void)m_accounts.updateAccount(third);
    m_accounts.setClosed(third.id, true); // closed accounts still count
    EXPECT_EQ(create(QStringLiteral("Fourth")).sortOrder, 45);

    // A sort order crafted at the top of the range places the next account last instead of wrapping.
    execute("UPDATE accounts SET sort_order = ?1 WHERE id = ?2",
            {std::numeric_limits<std::int64_t>::max() - 3, third.id});
    // The largest value is 3 below the maximum, so adding ten does not fit and the result is held
    // at the maximum.
    EXPECT_EQ(create(QStringLiteral("Fifth")).sortOrder, std::numeric_limits<std::int64_t>::max());
}

// Surrounding spaces and line breaks are removed from each text. An optional text with nothing
// left is stored as absent and not as an empty string, but a name with nothing left is an error.
TEST_F(AccountServiceTest, CreateStoresTrimmedTextAndNothingForBlankText) {
    const Account created =
        m_accounts.createAccount(QStringLiteral("  Joint Checking \n"), AccountType::checking, QStringLiteral("USD"),
                                 QStringLiteral("   "), QStringLiteral(" 1234 "), dollars(250), LocalDate(2024, 2, 29),
                                 dollars(5000), std::nullopt, true, QStringLiteral("\n  For bills  "));
    EXPECT_EQ(created.name, QStringLiteral("Joint Checking"));
    EXPECT_EQ(created.institutionName, std::nullopt);
    EXPECT_EQ(created.accountNumberLast4, QStringLiteral("1234"));
    EXPECT_EQ(created.notes, QStringLiteral("For bills"));
    EXPECT_EQ(created.openingBalance, dollars(250));
    EXPECT_EQ(created.creditLimit, dollars(5000));
    EXPECT_TRUE(created.isFavorite);
    EXPECT_FALSE(created.isClosed);
    // Both times have to come from one reading of the clock; two readings could differ.
    EXPECT_EQ(created.createdAt, created.updatedAt);
    // Reading the account back shows that what createAccount returned is what was stored,
    // timestamps included.
    EXPECT_EQ(m_accounts.fetchAccount(created.id), created);
    EXPECT_EQ(m_accounts.fetchAccount(QStringLiteral("missing")), std::nullopt);
    // The opening balance is no transaction.
    EXPECT_EQ(summaryOf(created).transactionCount, 0);

    // A null QString and one made only of white space must be refused alike, which requires
    // trimming before the test for emptiness.
    for (const QString& blank : {QString(), QStringLiteral(" \n\t ")}) {
        try {
            (void)create(blank);
            FAIL() << "a blank name was accepted";
        } catch (const LedraError& error) {
            EXPECT_EQ(error, LedraError::invalidAccountName());
            EXPECT_EQ(error.message(), QStringLiteral("Account name cannot be empty."));
        }
        Account renamed = created;
        renamed.name = blank;
        // Editing applies the same rule as creating, so a valid account cannot lose its name
        // later.
        EXPECT_THROW((void)m_accounts.updateAccount(renamed), LedraError);
    }
    // Neither the refused creations nor the refused renames left a trace.
    EXPECT_EQ(m_accounts.fetchAllAccounts(true), std::vector<Account>{created});

    // The currencies table decides which codes exist.
    EXPECT_THROW((void)m_accounts.createAccount(QStringLiteral("Pesos"), AccountType::cash, QStringLiteral("XXX"),
                                                std::nullopt, std::nullopt, {}, LocalDate(2024, 1, 1), std::nullopt,
                                                std::nullopt, false, std::nullopt),
                 DatabaseError);
    // The refused currency must not leave a half-created account behind either.
    EXPECT_EQ(m_accounts.fetchAllAccounts(true).size(), 1U);
}

// given is passed to the service and stored is what must come back; an absent value stands for no
// rate.
struct RateCase {
    const char* name;
    std::optional<double> given;
    std::optional<double> stored;
};

// No expected value is NaN, which matters because NaN never equals itself and such a comparison
// could not succeed.
TEST_F(AccountServiceTest, RatesAreStoredAsFiniteNonNegativeNumbersOrNotAtAll) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Minus infinity becomes no rate and not zero, so being finite has to be tested before
    // negative values are raised to zero.
    const RateCase cases[] = {
        {"a rate", 4.25, 4.25},
        {"negative becomes zero", -2.5, 0.0},
        {"absent stays absent", std::nullopt, std::nullopt},
        {"not a number is no rate", std::nan(""), std::nullopt},
        {"infinite is no rate", kInf, std::nullopt},
        {"minus infinity is no rate", -kInf, std::nullopt},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Account created = create(QString::fromLatin1(c.name), AccountType::savings, {}, c.given);
        EXPECT_EQ(created.interestRate, c.stored);
        EXPECT_EQ(m_accounts.fetchAccount(created.id)->interestRate, c.stored);

        // Starts from a rate of 1.0, so a case that expects no rate also proves that the update
        // clears the old value.
        Account edited = create(QStringLiteral("Edited"), AccountType::savings, {}, 1.0);
        edited.interestRate = c.given;
        EXPECT_EQ(m_accounts.updateAccount(edited).interestRate, c.stored);
        EXPECT_EQ(m_accounts.fetchAccount(edited.id)->interestRate, c.stored);
    }
}

TEST_F(AccountServiceTest, UpdateStoresTheEditAndCarriesTheRateToTheLoanTerms) {
    const Account loan = create(QStringLiteral("Mortgage"), AccountType::loan, dollars(-300000), 6.5);
    // The loan terms start with the account's own 6.5, and the principal of 3000000000 raw units
    // is 300,000.00.
    execute("INSERT INTO loan_terms (id, account_id, original_principal, annual_interest_rate, start_date, "
            "created_at, updated_at) VALUES ('T1', ?1, 3000000000, 6.5, '2024-01-01', ?2, ?2)",
            {loan.id, formatTimestamp(loan.createdAt)});
    // Reads the column directly, since the service's account object does not show the rate in the
    // loan terms. The row T1 must exist, because the result is dereferenced.
    auto loanRate = [&] {
        return m_writer->read([](Connection& c) {
            return c.fetchOne("SELECT annual_interest_rate FROM loan_terms WHERE id = 'T1'")
                ->real(u"annual_interest_rate");
        });
    };

    Account edited = loan;
    edited.name = QStringLiteral(" Home Loan ");
    edited.notes = QStringLiteral("  ");
    // A negative rate is used so that the loan terms must receive the corrected 0.0, the value
    // actually stored, and not the -1.0 that was passed in.
    edited.interestRate = -1.0;
    edited.isFavorite = true;
    const Account stored = m_accounts.updateAccount(edited);
    EXPECT_EQ(stored.name, QStringLiteral("Home Loan"));
    EXPECT_EQ(stored.notes, std::nullopt);
    EXPECT_EQ(stored.interestRate, 0.0);
    EXPECT_TRUE(stored.isFavorite);
    // An edit keeps the creation time. The update time may equal the old one when both writes fall
    // within the same clock step, hence GE and not GT.
    EXPECT_EQ(stored.createdAt, loan.createdAt);
    EXPECT_GE(stored.updatedAt, loan.updatedAt);
    EXPECT_EQ(m_accounts.fetchAccount(loan.id), stored);
    EXPECT_EQ(loanRate(), 0.0);

    // Clearing the account's rate leaves the loan terms as they are: they keep 0.0 and do not
    // become null. NaN, which is stored as no rate, behaves the same way below.
    edited.interestRate = std::nullopt;
    (void)m_accounts.updateAccount(edited);
    EXPECT_EQ(loanRate(), 0.0);
    edited.interestRate = std::nan("");
    (void)m_accounts.updateAccount(edited);
    EXPECT_EQ(loanRate(), 0.0);

    Account missing = loan;
    // Updating an unknown id must be reported, because an UPDATE that matches no row is no error
    // to SQLite.
    missing.id = QStringLiteral("missing");
    try {
        (void)m_accounts.updateAccount(missing);
        FAIL() << "an unknown account was updated";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), QStringLiteral("The account to update is not in the vault."));
    }
}

// Each setter changes its own flag and leaves the rest of the row as it was. A closed account can
// still be summarized by id, here as 10 + 5.
TEST_F(AccountServiceTest, FlagsChangeOneAccountAndNameAnUnknownOne) {
    const Account account = create(QStringLiteral("Savings"), AccountType::savings, dollars(10));
    insertTransaction(*m_writer, account.id, dollars(5), TransactionStatus::cleared);
    m_accounts.setFavorite(account.id, true);
    m_accounts.setClosed(account.id, true);
    const Account stored = *m_accounts.fetchAccount(account.id);
    EXPECT_TRUE(stored.isFavorite);
    EXPECT_TRUE(stored.isClosed);
    EXPECT_EQ(stored.name, account.name);
    EXPECT_EQ(m_accounts.fetchSummary(account.id).currentBalance, dollars(15));

    // Each lambda has a type of its own, so they are wrapped in std::function to fit into one
    // list.
    for (const auto& change : {std::function<void()>([&] { m_accounts.setClosed(QStringLiteral("X1"), true); }),
                               std::function<void()>([&] { m_accounts.setFavorite(QStringLiteral("X1"), true); }),
                               std::function<void()>([&] { (void)m_accounts.fetchSummary(QStringLiteral("X1")); })}) {
        try {
            change();
            FAIL() << "an unknown account was found";
        } catch (const LedraError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Account not found (X1)."));
        }
    }
}

TEST_F(AccountServiceTest, DeletingAnAccountUnlinksTheOtherLegsOfItsTransfers) {
    const Account a = create(QStringLiteral("A"));
    const Account b = create(QStringLiteral("B"), AccountType::savings, dollars(1));
    // Each line has its id before anything is stored, so the two legs can point at each other.
    Transaction legA = ledra::testing::registerLine(a.id, dollars(-25), TransactionStatus::cleared);
    Transaction legB = ledra::testing::registerLine(b.id, dollars(25), TransactionStatus::cleared);
    legA.kind = legB.kind = TransactionKind::transfer;
    legA.transferAccountId = b.id;
    legA.transferTransactionId = legB.id;
    legB.transferAccountId = a.id;
    legB.transferTransactionId = legA.id;
    insertTransaction(*m_writer, legA);
    insertTransaction(*m_writer, legB);
    // A plain line in the account to be deleted: it must vanish along with leg A, which is why
    // only two rows are left below.
    insertTransaction(*m_writer, a.id, dollars(3));
    // A leg whose partner is already gone still names the account.
    Transaction stray = ledra::testing::registerLine(b.id, dollars(-4), TransactionStatus::reconciled);
    stray.kind = TransactionKind::transfer;
    stray.transferAccountId = a.id;
    stray.transferTransactionId = QStringLiteral("GONE");
    insertTransaction(*m_writer, stray);

    // Lines in other accounts must survive, since removing them would change those accounts'
    // balances; only their links to the deleted account are cleared.
    m_accounts.deleteAccount(a.id);
    m_accounts.deleteAccount(QStringLiteral("missing")); // nothing, and no error

    EXPECT_EQ(m_accounts.fetchAccount(a.id), std::nullopt);
    const std::vector<SqlRow> rows = m_writer->read([](Connection& c) {
        return c.fetchAll("SELECT id, account_id, amount, kind, status, transfer_account_id, transfer_transaction_id "
                          "FROM transactions ORDER BY amount DESC");
    });
    ASSERT_EQ(rows.size(), 2U);
    // Sorted by amount, row 0 is leg B with 25 and row 1 the stray leg with -4. The stray is found
    // through the account it names, because its partner id matches no line.
    EXPECT_TRUE(isNull(rows[1].value(u"transfer_account_id")));
    EXPECT_TRUE(isNull(rows[1].value(u"transfer_transaction_id")));
    EXPECT_EQ(rows[0].text(u"id"), legB.id);
    EXPECT_EQ(rows[0].text(u"account_id"), b.id);
    EXPECT_EQ(rows[0].integer(u"amount"), dollars(25).rawValue());
    // The kind stays transfer although the other side is gone; amount and status are untouched as
    // well.
    EXPECT_EQ(rows[0].text(u"kind"), QStringLiteral("transfer"));
    EXPECT_EQ(rows[0].text(u"status"), QStringLiteral("cleared"));
    EXPECT_TRUE(isNull(rows[0].value(u"transfer_account_id")));
    EXPECT_TRUE(isNull(rows[0].value(u"transfer_transaction_id")));
    // 1 + 25 - 4: B's balance is the same as before the deletion.
    EXPECT_EQ(m_accounts.fetchSummary(b.id).currentBalance, dollars(22));
}

TEST_F(AccountServiceTest, TheSummaryObservationRedeliversAfterACommit) {
    const Account account = create(QStringLiteral("Checking"), AccountType::checking, dollars(100));
    QObject context;
    std::vector<std::vector<AccountSummary>> values;
    std::vector<QString> errors;
    // False leaves closed accounts out, which the last step of the test relies on. Errors are
    // collected separately, so a failed read would not pass unnoticed as a missing delivery.
    ObservationToken token = m_accounts.observeAccountSummaries(
        false, &context, [&](const std::vector<AccountSummary>& v) { values.push_back(v); },
        [&](const QString& e) { errors.push_back(e); });
    // The first delivery needs no commit: it brings the present state. qWaitFor keeps the event
    // loop running while it waits, so that queued deliveries can arrive, and the ASSERT stops the
    // test before values[0] is read from an empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 1; }));
    ASSERT_EQ(values[0].size(), 1U);
    EXPECT_EQ(values[0][0].currentBalance, dollars(100));

    // Written through the writer and not through the service, so the new delivery of 100 - 30 must
    // be set off by the commit itself.
    insertTransaction(*m_writer, account.id, dollars(-30), TransactionStatus::cleared);
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 2; }));
    EXPECT_EQ(values[1][0].currentBalance, dollars(70));

    m_accounts.setClosed(account.id, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return values.size() == 3; }));
    // Closing the only account still causes a delivery, now with an empty list, so an observer
    // learns that the account has gone from view.
    EXPECT_TRUE(values[2].empty());
    EXPECT_TRUE(errors.empty());
}

} // namespace
