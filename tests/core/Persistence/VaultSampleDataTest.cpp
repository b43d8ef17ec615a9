/*
 * Seeds an in-memory vault with its sample household and checks the result through the vault's own
 * readers and through plain SQL. Seeding takes the day as an argument, so the expected dates stay
 * fixed whatever the clock says. The fixture holds a fresh vault for each test, and its helpers
 * find accounts by name. The tests cover the seeded content, a vault that already has an account,
 * a missing category and a failure part way.
 */
#include "Persistence/LedraVault.h"

#include "Persistence/Connection.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ledra;

namespace {

// The dates expected below are literals worked out from this day: 2024-03-14 is one day before it,
// and 2023-01-20 is 420 days before it, counting 29 February 2024. Changing the day means working
// them out again.
const LocalDate kSeedDay(2024, 3, 15);

class VaultSampleDataTest : public ::testing::Test {
protected:
    std::unique_ptr<LedraVault> m_vault = LedraVault::makeInMemory();

    // A query that yields no value gives -1, which no COUNT(*) can return, so it is never mistaken
    // for an empty table.
    std::int64_t count(const char* sql) {
        return m_vault->dbWriter().read([&](Connection& c) { return c.fetchInt(sql).value_or(-1); });
    }
    void craft(const char* sql) {
        m_vault->dbWriter().write([&](Connection& c) { c.execute(sql); });
    }
    // An unknown name fails the test but does not stop it: the caller goes on with a default
    // Account, so further failures may follow from the same cause.
    Account account(const QString& name) {
        for (const Account& a : m_vault->accounts().fetchAllAccounts(true))
            if (a.name == name)
                return a;
        ADD_FAILURE() << "no account " << name.toStdString();
        return {};
    }
    MoneyAmount balance(const QString& name) {
        return m_vault->accounts().fetchSummary(account(name).id).currentBalance;
    }
    std::vector<Transaction> lines(const QString& name) {
        std::vector<Transaction> result;
        for (const RegisterEntry& entry : m_vault->ledger().fetchRegister(account(name).id, RegisterFilter()))
            result.push_back(entry.transaction);
        // Oldest first. std::sort leaves the order of lines with equal dates open, so an index is
        // only dependable where the dates differ.
        std::sort(result.begin(), result.end(),
                  [](const Transaction& a, const Transaction& b) { return a.date < b.date; });
        return result;
    }
};

TEST_F(VaultSampleDataTest, SeedsTheHouseholdDatedFromTheDay) {
    ASSERT_TRUE(m_vault->seedSampleDataIfEmpty(kSeedDay));

    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 4);
    EXPECT_EQ(balance(QStringLiteral("Primary Checking")), MoneyAmount::cents(497500));
    EXPECT_EQ(balance(QStringLiteral("High-Yield Savings")), MoneyAmount::cents(1900000));
    EXPECT_EQ(balance(QStringLiteral("Sapphire Rewards")), MoneyAmount::cents(-15030));
    EXPECT_EQ(account(QStringLiteral("Vanguard Brokerage")).openingDate, LocalDate(2023, 1, 20));

    const std::vector<Transaction> checking = lines(QStringLiteral("Primary Checking"));
    ASSERT_EQ(checking.size(), 4u);
    EXPECT_EQ(checking.front().date, LocalDate(2024, 3, 1));
    EXPECT_EQ(checking.front().status, TransactionStatus::reconciled);
    EXPECT_EQ(checking.back().date, LocalDate(2024, 3, 14));
    EXPECT_EQ(checking.back().status, TransactionStatus::unreconciled);

    const std::vector<Transaction> card = lines(QStringLiteral("Sapphire Rewards"));
    ASSERT_EQ(card.size(), 3u);
    EXPECT_TRUE(card[0].isSplit);
    const std::optional<TransactionWithSplits> split = m_vault->ledger().fetchTransaction(card[0].id);
    ASSERT_TRUE(split);
    ASSERT_EQ(split->splits.size(), 2u);
    EXPECT_TRUE(split->splits[0].categoryId && split->splits[1].categoryId);
    EXPECT_EQ(card[1].date, LocalDate(2024, 3, 13));

    std::vector<QString> due;
    for (const RecurringSeries& series : m_vault->bills().fetchAllSeries(true))
        due.push_back(series.name + QLatin1Char(' ') + series.nextDueDate.isoString());
    std::sort(due.begin(), due.end());
    // The name leads each string, so the list sorts by name. From the seed day the dates lie 3
    // days ahead, 1 day back, 7 ahead and 12 ahead; one bill is therefore already overdue.
    EXPECT_EQ(due, (std::vector<QString>{"Biweekly Paycheck 2024-03-18", "Electric Utility 2024-03-14",
                                         "Monthly Rent 2024-03-22", "Monthly Savings Transfer 2024-03-27"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM recurring_series WHERE category_id IS NOT NULL"), 3);

    std::vector<QString> payees;
    for (const Payee& payee : m_vault->payees().fetchAllPayees())
        payees.push_back(payee.name);
    std::sort(payees.begin(), payees.end());
    EXPECT_EQ(payees,
              (std::vector<QString>{"Acme Corp Payroll", "Blue Bottle Coffee", "Oakridge Properties", "Trader Joe's"}));

    EXPECT_EQ(count("SELECT COUNT(*) FROM investment_transactions WHERE date = '2023-02-09'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM security_prices WHERE source = 'seed'"), 8);
    std::vector<QString> watched;
    for (const WatchlistWithEntries& list : m_vault->investments().fetchWatchlistsWithEntries())
        for (const WatchlistEntry& entry : list.entries)
            watched.push_back(entry.security.symbol);
    std::sort(watched.begin(), watched.end());
    EXPECT_EQ(watched, (std::vector<QString>{"AAPL", "MSFT", "VTI"}));
}

// A closed account still counts: the vault is not taken for empty, and no securities appear
// either.
TEST_F(VaultSampleDataTest, AVaultWithAnyAccountIsLeftAlone) {
    const Account closed = m_vault->accounts().createAccount(QStringLiteral("Old"), AccountType::checking,
                                                             QStringLiteral("USD"), std::nullopt, std::nullopt, {},
                                                             kSeedDay, std::nullopt, std::nullopt, false, std::nullopt);
    m_vault->accounts().setClosed(closed.id, true);
    EXPECT_FALSE(m_vault->seedSampleDataIfEmpty(kSeedDay));
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM securities"), 0);
}

TEST_F(VaultSampleDataTest, SeedsOnceAndAMissingCategoryLeavesTheLineUncategorised) {
    // Must run before the seeding, which then still succeeds and leaves one split line without a
    // category.
    craft("DELETE FROM categories WHERE name = 'Household Supplies'");
    ASSERT_TRUE(m_vault->seedSampleDataIfEmpty(kSeedDay));
    EXPECT_FALSE(m_vault->seedSampleDataIfEmpty(kSeedDay));
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM transaction_splits WHERE category_id IS NULL"), 1);
}

TEST_F(VaultSampleDataTest, AFailurePartWayLeavesNothingAndARetrySeedsOnce) {
    // RAISE(ABORT) undoes only the statement that fired the trigger. Rows the seeding wrote
    // earlier vanish only if the whole of it is rolled back, which the zero counts check.
    craft("CREATE TRIGGER refuse_prices BEFORE INSERT ON security_prices BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_ANY_THROW((void)m_vault->seedSampleDataIfEmpty(kSeedDay));
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM payees"), 0);

    craft("DROP TRIGGER refuse_prices");
    EXPECT_TRUE(m_vault->seedSampleDataIfEmpty(kSeedDay));
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 4);
    // The same totals as one clean run; leftovers of the failed attempt would raise them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions"), 8);
}

} // namespace
