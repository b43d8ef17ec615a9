// Rows that the records cannot decode, and transfer pairs that are not pairs: every list goes on
// without the damaged row, it can be deleted by id, the vault check names it and its repair removes
// or unlinks it without making up money.

#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/PDFStatementProfile.h"
#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Import/StatementFormat.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraVault.h"
#include "Models/Equity/StockGrantSummary.h"
#include "Models/Planners/SavingsGoal.h"
#include "Models/Reports/ReportFilter.h"
#include "Services/Bills/BillsService.h"
#include "Services/Equity/ESPPService.h"
#include "Services/Equity/StockGrantService.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Loans/LoanService.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Reports/ReportService.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "Services/Ledger/AttachmentFolder.h"
#include "Services/Ledger/LedgerRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ledra;
using ::testing::HasSubstr;

namespace {

class DamagedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_vault = LedraVault::open(m_dir.filePath("Home.ledramac"));
        m_checking = makeAccount("Checking");
        m_savings = makeAccount("Savings");
    }

    Account makeAccount(const QString& name) {
        return m_vault->accounts().createAccount(name, AccountType::checking, QStringLiteral("USD"), std::nullopt,
                                                 std::nullopt, MoneyAmount(), LocalDate(2024, 1, 1), std::nullopt,
                                                 std::nullopt, false, std::nullopt);
    }
    Transaction save(const QString& payee, std::int64_t cents, TransactionKind kind = TransactionKind::withdrawal,
                     const std::optional<QString>& transferAccountId = std::nullopt) {
        TransactionDraft d;
        d.accountId = m_checking.id;
        d.date = LocalDate(2024, 3, 1);
        d.payeeName = payee;
        d.amount = MoneyAmount::cents(cents);
        d.kind = kind;
        d.transferAccountId = transferAccountId;
        return m_vault->ledger().saveTransaction(d);
    }
    void craft(const char* sql, std::initializer_list<SqlValue> args = {}) {
        m_vault->dbWriter().write([&](Connection& c) { c.execute(sql, args); });
    }
    // A line saved through the ledger, then damaged: the given column holds the given value.
    QString damagedLine(const QString& column, const SqlValue& value) {
        const Transaction line = save("Damaged " + column, -700);
        m_vault->dbWriter().write([&](Connection& c) {
            Statement update =
                c.prepareUncached(QStringLiteral("UPDATE transactions SET %1 = ?2 WHERE id = ?1").arg(column));
            update.bindAll({line.id, value});
            update.run();
        });
        return line.id;
    }
    std::vector<IntegrityIssue> issues() { return m_vault->maintenance().runIntegrityCheck().issues; }
    std::optional<IntegrityIssue> issue(const QString& id) {
        for (const IntegrityIssue& found : issues())
            if (found.id == id)
                return found;
        return std::nullopt;
    }
    std::int64_t count(const char* sql) {
        return m_vault->dbWriter().read([&](Connection& c) { return c.fetchInt(sql).value_or(-1); });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<LedraVault> m_vault;
    Account m_checking;
    Account m_savings;
};

TEST_F(DamagedRowsTest, EveryListGoesOnWithoutTheRowsItCannotReadAndTheyAreDeletableCheckedAndRepaired) {
    save("Grocer", -1000);
    const std::vector<QString> damaged = {
        damagedLine("date", QStringLiteral("2024-13-01")), damagedLine("amount", QStringLiteral("twelve")),
        damagedLine("kind", QStringLiteral("gift")), damagedLine("status", QStringLiteral("pending"))};
    // An account of a type the records do not know, with a line of its own.
    craft("INSERT INTO accounts (id, name, type, opening_date, created_at, updated_at) VALUES ('ODD', 'Odd', "
          "'spaceship', '2024-01-01', '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000')");

    const std::vector<RegisterEntry> register_ = m_vault->ledger().fetchRegister(m_checking.id, RegisterFilter());
    ASSERT_EQ(register_.size(), 1u);
    EXPECT_EQ(register_.front().transaction.payeeName, "Grocer");
    EXPECT_EQ(m_vault->ledger().fetchRecentTransactions(10).size(), 1u);
    EXPECT_EQ(m_vault->maintenance().globalSearch("Damaged", 20).size(), 0u);
    EXPECT_EQ(m_vault->maintenance().globalSearch("Grocer", 20).size(), 1u);
    EXPECT_EQ(m_vault->maintenance().findMatchingTransactions({}, std::nullopt, 20).size(), 1u);
    EXPECT_THAT(m_vault->imports().exportRegister(m_checking.id, StatementFormat::csv).toStdString(),
                HasSubstr("Grocer"));
    std::vector<QString> accountNames;
    for (const Account& account : m_vault->dbWriter().read(
             [](Connection& c) { return AccountService::fetchAccounts(c, true); }))
        accountNames.push_back(account.name);
    EXPECT_EQ(accountNames, (std::vector<QString>{"Checking", "Savings"}));

    const std::optional<IntegrityIssue> rows = issue("unreadable_transactions");
    ASSERT_TRUE(rows.has_value());
    EXPECT_THAT(rows->description.toStdString(), HasSubstr("4 transaction rows could not be read"));
    EXPECT_TRUE(rows->autoFixable);
    const std::optional<IntegrityIssue> accounts = issue("unreadable_accounts");
    ASSERT_TRUE(accounts.has_value());
    EXPECT_THAT(accounts->description.toStdString(), HasSubstr("1 account row could not be read"));
    EXPECT_FALSE(accounts->autoFixable);

    // Deleted by id like any other line.
    EXPECT_EQ(m_vault->ledger().deleteTransactions({damaged[0]}), 1);
    EXPECT_THAT(issue("unreadable_transactions")->description.toStdString(), HasSubstr("3 transaction rows"));

    EXPECT_EQ(m_vault->maintenance().repairIntegrityIssues(), 3);
    EXPECT_FALSE(issue("unreadable_transactions").has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE id = 'ODD'"), 1); // an account is never removed
}

// The count of unreadable lines looks closely only at the values outside the stored forms; it must
// still find exactly the lines the register leaves out, and none that the register reads.
TEST_F(DamagedRowsTest, TheUnreadableLinesAreExactlyThoseTheRegisterLeavesOut) {
    struct Case {
        const char* column;
        SqlValue value;
        bool readable;
    };
    const std::vector<Case> cases = {
        // Not the stored form, but read all the same.
        {"date", QStringLiteral("2024-3-1"), true},
        {"date", QByteArray("2024-01-01"), true},
        {"date", QStringLiteral("2024-02-30"), true}, // days run to 31 in every month
        {"created_at", QStringLiteral("2024-01-01T09:00:00"), true},
        {"kind", QByteArray("deposit"), true},
        {"memo", std::int64_t{42}, true}, // stored as the text "42"
        {"payee_name", QByteArray("Blob Payee"), true},
        // Not readable at all.
        {"date", QStringLiteral("2024-13-01"), false},
        {"date", QString(), false},
        {"created_at", QStringLiteral("2024-02-30 09:00:00.000"), false},
        {"updated_at", std::int64_t{20240101}, false},
        {"amount", QStringLiteral("twelve"), false},
        {"amount", 2.5, false},
        {"kind", QStringLiteral("gift"), false},
        {"status", QStringLiteral("Cleared"), false},
        {"is_split", QStringLiteral("yes"), false},
    };
    save("Sound", -100);
    std::vector<QString> unreadable;
    for (const Case& c : cases) {
        const QString id = damagedLine(QString::fromLatin1(c.column), c.value);
        if (!c.readable)
            unreadable.push_back(id);
    }

    EXPECT_EQ(m_vault->dbWriter().read([](Connection& c) { return LedgerRows::unreadableTransactionIds(c); }),
              unreadable);
    EXPECT_EQ(m_vault->maintenance().countUnreadableRows().transactions,
              static_cast<std::int64_t>(unreadable.size()));
    EXPECT_EQ(m_vault->ledger().fetchRegister(m_checking.id, RegisterFilter()).size(),
              1 + cases.size() - unreadable.size());
}

// A table declared otherwise than the vault's own (no NOT NULL, a column without text affinity, as
// a file made elsewhere might hold): the values those declarations let in are found as well.
TEST_F(DamagedRowsTest, TheCountFollowsTheTablesOwnDeclarations) {
    const QString sound = save("Sound", -100).id;
    const QString nullPayee = save("Null payee", -200).id;
    const QString numberInteger = save("Integer number", -300).id;
    const QString numberText = save("Text number", -400).id;
    craft("CREATE TABLE rebuilt AS SELECT id, account_id, date, CAST(number AS BLOB) AS number, payee_id, payee_name, "
          "category_id, classification_id, memo, amount, kind, status, transfer_account_id, transfer_transaction_id, "
          "reconciliation_id, fitid, is_split, is_reimbursable, expense_report_id, created_at, updated_at "
          "FROM transactions ORDER BY rowid");
    craft("DROP TABLE transactions");
    craft("ALTER TABLE rebuilt RENAME TO transactions");
    // The register reads through its index, which went with the table.
    craft("CREATE INDEX idx_transactions_register ON transactions (account_id, date, created_at, id, status, amount,"
          " kind, is_split, category_id, transfer_account_id, payee_name, number, memo)");
    craft("UPDATE transactions SET payee_name = NULL WHERE id = ?1", {nullPayee});
    craft("UPDATE transactions SET number = 42 WHERE id = ?1", {numberInteger});
    craft("UPDATE transactions SET number = '42' WHERE id = ?1", {numberText});

    EXPECT_EQ(m_vault->dbWriter().read([](Connection& c) { return LedgerRows::unreadableTransactionIds(c); }),
              (std::vector<QString>{nullPayee, numberInteger}));
    std::vector<QString> listed;
    for (const RegisterEntry& entry : m_vault->ledger().fetchRegister(m_checking.id, RegisterFilter()))
        listed.push_back(entry.transaction.id);
    std::sort(listed.begin(), listed.end());
    std::vector<QString> readable{sound, numberText};
    std::sort(readable.begin(), readable.end());
    EXPECT_EQ(listed, readable);
}

// One damaged row in a table: every list, summary and snapshot that reads the table goes on
// without it, and the vault check names the table and the count.
TEST_F(DamagedRowsTest, OneDamagedRowOfAnyTableIsLeftOutOfWhatReadsItAndCountedByTheCheck) {
    const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    for (const char* name : {"Car", "Boat"}) {
        const Account loan = m_vault->accounts().createAccount(name, AccountType::loan, QStringLiteral("USD"),
                                                               std::nullopt, std::nullopt, MoneyAmount::cents(-500000),
                                                               LocalDate(2024, 1, 1), std::nullopt, 5.0, false,
                                                               std::nullopt);
        (void)m_vault->loans().saveLoanTerms(LoanTerms{.id = newRecordId(),
                                                       .accountId = loan.id,
                                                       .originalPrincipal = MoneyAmount::cents(500000),
                                                       .annualInterestRate = 5,
                                                       .termMonths = 60,
                                                       .startDate = LocalDate(2024, 1, 1),
                                                       .createdAt = moment,
                                                       .updatedAt = moment}
                                                  .normalized());
    }
    for (const char* id : {"F1", "F2"})
        (void)m_vault->taxHub().saveFormRecord(TaxFormRecord{.id = QString::fromLatin1(id),
                                                             .taxYear = 2024,
                                                             .formType = TaxFormType::w2,
                                                             .issuerName = QStringLiteral("Employer"),
                                                             .grossIncome = MoneyAmount::cents(5000000),
                                                             .createdAt = moment,
                                                             .updatedAt = moment});
    const auto debtPlan = [&] {
        return m_vault->loans()
            .buildDebtReductionPlan(DebtPayoffStrategy::avalanche, MoneyAmount(), 20.0, LocalDate(2024, 2, 1))
            .totalStartingDebt.rawValue();
    };

    struct Case {
        const char* table;
        const char* damage;
        std::vector<std::function<std::int64_t()>> readers;
    };
    const std::vector<Case> cases = {
        {"loan_terms", "UPDATE loan_terms SET annual_interest_rate = 9e999 WHERE rowid = (SELECT MIN(rowid) FROM loan_terms)",
         {[&] { return std::int64_t(m_vault->loans().fetchLoanSummaries().size()); }, debtPlan}},
        {"tax_form_records", "UPDATE tax_form_records SET created_at = '' WHERE id = 'F1'",
         {[&] { return std::int64_t(m_vault->taxHub().fetchSnapshot().allForms.size()); },
          [&] {
              return m_vault->taxHub()
                  .computeOptimizationAnalysis(2024, MoneyAmount(), std::nullopt, std::nullopt, std::nullopt)
                  .taxYear;
          }}},
        {"rss_feeds", "UPDATE rss_feeds SET sort_order = 'first' WHERE rowid = (SELECT MIN(rowid) FROM rss_feeds)",
         {[&] { return std::int64_t(m_vault->news().fetchFeeds(false).size()); }}},
        {"payee_cleanup_rules",
         "UPDATE payee_cleanup_rules SET match_mode = 'sideways' WHERE rowid = (SELECT MIN(rowid) FROM "
         "payee_cleanup_rules)",
         {[&] { return std::int64_t(m_vault->imports().fetchPayeeRules().size()); }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::int64_t rowsBefore = count((std::string("SELECT COUNT(*) FROM ") + c.table).c_str());
        ASSERT_GE(rowsBefore, 2);
        craft(c.damage);
        for (const auto& read : c.readers)
            EXPECT_NO_THROW((void)read());
        const std::optional<IntegrityIssue> found = issue(QStringLiteral("unreadable_") + QLatin1String(c.table));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->description.toStdString(),
                  std::string("1 row of the table \"") + c.table +
                      "\" could not be read (a value that is not valid) and is left out of every list, summary and "
                      "total that reads the table.");
    }
    // What each reader gives without the damaged row.
    EXPECT_EQ(m_vault->loans().fetchLoanSummaries().size(), 1u);
    // The loan whose terms cannot be read still owes its 5,000.00, as an account that owes money.
    EXPECT_EQ(debtPlan(), MoneyAmount::cents(1000000).rawValue());
    EXPECT_EQ(m_vault->taxHub().fetchSnapshot().allForms.size(), 1u);
}

// One value of one row damaged in each of the ways a file damaged outside the application shows
// (text in a date, text in an amount, 1e20 and infinity, which no amount or rate of ours can be):
// every screen and summary that reads the table still shows, with the other rows, and the vault
// check counts the row. Each case is undone before the next.
TEST_F(DamagedRowsTest, OneValueDamagedInAnyWayIsLeftOutOfEveryScreenThatReadsTheTable) {
    const LocalDate today(2026, 6, 15);
    m_vault.reset();
    m_vault = LedraVault::open(m_dir.filePath("Sample.ledramac"));
    // Three bank accounts with their lines and bills, a brokerage with four trades in three
    // securities of the four, two prices of each.
    ASSERT_TRUE(m_vault->seedSampleDataIfEmpty(today));
    const QDateTime moment(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC);
    for (const char* symbol : {"ACME", "ZETA"}) {
        StockGrant grant{.id = newRecordId(),
                         .employerName = QString::fromLatin1(symbol) + QStringLiteral(" Corp"),
                         .symbol = QString::fromLatin1(symbol),
                         .grantDate = LocalDate(2026, 1, 15),
                         .totalShares = ShareQuantity::wholeShares(400),
                         .vestingMonths = 12,
                         .schedulePreset = VestingSchedulePreset::quarterly,
                         .defaultWithholdingPct = 22,
                         .createdAt = moment,
                         .updatedAt = moment};
        // Four quarterly tranches each, valued at a price of 50.00.
        const StockGrant saved = m_vault->stockGrants().saveGrant(grant, std::nullopt, true);
        (void)m_vault->stockGrants().updateManualSharePrice(saved.id, MoneyAmount::cents(5000), today);
    }
    for (const char* name : {"House", "Car"})
        (void)m_vault->planning().saveGoal(SavingsGoal::make(
            newRecordId(), QString::fromLatin1(name), SavingsGoalType::custom, MoneyAmount::cents(2000000),
            MoneyAmount::cents(500000), MoneyAmount::cents(50000), 6.0, 2.5, LocalDate(2028, 1, 1), std::nullopt,
            std::nullopt, moment));
    for (const std::int64_t year : {2024, 2025})
        (void)m_vault->loans().savePropertyCostRecord(PropertyCostRecord{.id = newRecordId(),
                                                                         .taxYear = year,
                                                                         .annualAmount = MoneyAmount::cents(360000),
                                                                         .createdAt = moment,
                                                                         .updatedAt = moment});
    (void)m_vault->taxHub().saveProfile(TaxYearProfile{.taxYear = 2025, .updatedAt = moment});
    // Wages for 2025, so that its state rate has income to work on.
    (void)m_vault->taxHub().saveFormRecord(TaxFormRecord{.id = newRecordId(),
                                                         .taxYear = 2025,
                                                         .formType = TaxFormType::w2,
                                                         .issuerName = QStringLiteral("Employer"),
                                                         .grossIncome = MoneyAmount::cents(5000000),
                                                         .createdAt = moment,
                                                         .updatedAt = moment});
    (void)m_vault->budgets().ensureActiveBudget(2026);
    const QString checking = m_vault->accounts().fetchAllAccounts(true).front().id;
    QSet<QString> accounts;
    for (const Account& account : m_vault->accounts().fetchAllAccounts(true))
        accounts.insert(account.id);

    // What each reader shows on the sound vault, worked out from what was stored above.
    struct Reader {
        const char* name;
        std::function<std::int64_t()> read;
        std::int64_t shown;
    };
    const std::vector<Reader> readers = {
        {"account summaries", [&] { return std::int64_t(m_vault->accounts().fetchAccountSummaries(false).size()); }, 4},
        {"register export",
         [&] { return std::int64_t(m_vault->imports().exportRegister(checking, StatementFormat::csv).count(u'\n')); },
         -1},
        {"search", [&] { return std::int64_t(m_vault->maintenance().globalSearch("a", 100).size()); }, -1},
        {"investment transactions",
         [&] { return std::int64_t(m_vault->investments().fetchTransactions(std::nullopt).size()); }, 4},
        {"holdings",
         [&] { return std::int64_t(m_vault->investments().fetchPortfolioSnapshot(std::nullopt, today).holdings.size()); },
         3},
        {"value history",
         [&] {
             return std::int64_t(
                 m_vault->investments().fetchPortfolioHistory(std::nullopt, today.addingDays(-30), today, 31).size());
         },
         -1},
        {"forecast",
         [&] {
             return std::int64_t(m_vault->bills()
                                     .buildCashFlowForecast(accounts, today, 30, MoneyAmount(), MoneyAmount(), true)
                                     .points.size());
         },
         -1},
        {"debt plan",
         [&] {
             return std::int64_t(m_vault->loans()
                                     .buildDebtReductionPlan(DebtPayoffStrategy::avalanche, MoneyAmount(), 20.0, today)
                                     .itemResults.size());
         },
         -1},
        {"goals", [&] { return std::int64_t(m_vault->planning().fetchGoalProjections(today).size()); }, 2},
        {"ESPP", [&] { return std::int64_t(m_vault->espp().fetchSummary(today).plans.size()); }, 0},
        {"net worth", [&] { return std::int64_t(m_vault->reports().netWorthOverTime(6, today).size()); }, 6},
        {"tax report", [&] { return std::int64_t(m_vault->reports().taxSummary(ReportFilter{}, today).incomeLines.size()); },
         -1},
        {"grants", [&] { return std::int64_t(m_vault->stockGrants().fetchSummary({}, true, today).grants.size()); }, 2},
        {"tranches",
         [&] {
             std::int64_t tranches = 0;
             for (const StockGrantSummary& grant : m_vault->stockGrants().fetchSummary({}, true, today).grants)
                 tranches += std::int64_t(grant.tranches.size());
             return tranches;
         },
         8},
        {"tax hub", [&] { return std::int64_t(m_vault->taxHub().fetchSnapshot().availableYears.size()); }, -1},
        // 4.95 % of 2025's 50,000.00 of wages, in cents.
        {"state tax",
         [&] { return m_vault->taxHub().fetchSnapshot().summariesByYear.at(2025).estimatedStateTax.centsRounded(); },
         247500},
        {"budget", [&] { return m_vault->budgets().fetchMonthReport(2026, 6).year; }, 2026},
    };
    std::map<std::string, std::int64_t> sound;
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        std::int64_t shown = -1;
        ASSERT_NO_THROW(shown = reader.read());
        if (reader.shown >= 0) {
            EXPECT_EQ(shown, reader.shown);
        }
        sound[reader.name] = shown;
    }

    struct Case {
        const char* table;
        const char* column;
        SqlValue value;
        // The damaged row, and what the readers that list its table show without it.
        const char* row;
        std::map<std::string, std::int64_t> shown;
        // A rate of 1e20 is a number the records read (and the screens show without stopping).
        bool counted = true;
    };
    const SqlValue text = QStringLiteral("soon");
    const SqlValue huge = 1e20;
    const SqlValue infinite = std::numeric_limits<double>::infinity();
    // The AAPL buy, the only trade of its holding.
    const char* aaplBuy = "SELECT rowid FROM investment_transactions WHERE price_per_share = 2100000";
    const char* first = "MIN";
    const std::vector<Case> cases = {
        {"investment_transactions", "date", text, aaplBuy, {{"investment transactions", 3}, {"holdings", 2}}},
        {"investment_transactions", "total_amount", QStringLiteral("twelve"), aaplBuy,
         {{"investment transactions", 3}, {"holdings", 2}}},
        {"investment_transactions", "price_per_share", huge, aaplBuy, {{"investment transactions", 3}, {"holdings", 2}}},
        {"investment_transactions", "shares", infinite, aaplBuy, {{"investment transactions", 3}, {"holdings", 2}}},
        {"security_prices", "price", huge, first, {}},
        {"security_prices", "price", infinite, first, {}},
        {"security_prices", "date", text, first, {}},
        // VTI, with its holding and its search hit.
        {"securities", "created_at", text, first, {{"search", 19}, {"holdings", 2}}},
        // The rent, a bill that matches the search.
        {"recurring_series", "next_due_date", text, first, {{"search", 19}}},
        {"recurring_series", "amount", QStringLiteral("twelve"), first, {{"search", 19}}},
        {"recurring_series", "amount", huge, first, {{"search", 19}}},
        // The payroll deposit: a line of the checking account's register, a search hit and the tax
        // report's only income line.
        {"transactions", "amount", huge, first, {{"register export", 4}, {"search", 19}, {"tax report", 0}}},
        {"transactions", "amount", infinite, first, {{"register export", 4}, {"search", 19}, {"tax report", 0}}},
        {"stock_grants", "grant_date", text, first, {{"grants", 1}, {"tranches", 4}}},
        {"stock_grants", "strike_price", QStringLiteral("twelve"), first, {{"grants", 1}, {"tranches", 4}}},
        {"stock_grants", "default_withholding_pct", huge, first, {{"grants", 1}, {"tranches", 4}}},
        {"stock_grants", "default_withholding_pct", infinite, first, {{"grants", 1}, {"tranches", 4}}},
        {"vesting_tranches", "vest_date", text, first, {{"tranches", 7}}},
        {"vesting_tranches", "shares", QStringLiteral("twelve"), first, {{"tranches", 7}}},
        {"vesting_tranches", "vest_fmv_price", huge, first, {{"tranches", 7}}},
        {"vesting_tranches", "shares", infinite, first, {{"tranches", 7}}},
        // The only record of 2024, one of the tax hub's years.
        {"property_cost_records", "annual_amount", QStringLiteral("twelve"), first, {{"tax hub", 3}}},
        {"property_cost_records", "annual_amount", huge, first, {{"tax hub", 3}}},
        {"property_cost_records", "due_date", text, first, {{"tax hub", 3}}},
        {"budgets", "created_at", text, first, {}},
        {"budgets", "updated_at", text, first, {}},
        {"savings_goals", "target_date", text, first, {{"goals", 1}}},
        {"savings_goals", "target_amount", QStringLiteral("twelve"), first, {{"goals", 1}}},
        {"savings_goals", "expected_annual_return", huge, first, {}, false},
        {"savings_goals", "inflation_rate", infinite, first, {{"goals", 1}}},
        // Read, but no rate: the hub estimates no state tax from it (and the check names it, below).
        {"tax_year_profiles", "effective_state_rate_pct", huge, first, {{"state tax", 0}}, false},
        {"tax_year_profiles", "effective_state_rate_pct", 101.0, first, {{"state tax", 0}}, false},
        // Not read at all: the year takes the rate of a vault without a profile.
        {"tax_year_profiles", "effective_state_rate_pct", infinite, first, {}},
        // The savings account, a search hit.
        {"accounts", "interest_rate", infinite, "SELECT rowid FROM accounts WHERE name = 'High-Yield Savings'",
         {{"account summaries", 3}, {"search", 19}}},
        // Read, but no rate: the forecast gives it no interest (and the check names it, below).
        {"accounts", "interest_rate", huge, "SELECT rowid FROM accounts WHERE name = 'High-Yield Savings'", {}, false},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        const auto* number = std::get_if<double>(&c.value);
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " +
                     (number ? std::to_string(*number) : std::get<QString>(c.value).toStdString()));
        const QString rowQuery = c.row == first ? QStringLiteral("SELECT MIN(rowid) FROM %1").arg(table)
                                                : QString::fromLatin1(c.row);
        // Uncached: the statement cache is keyed by the address of constant SQL, which a text made
        // here is not.
        const std::int64_t rowid = m_vault->dbWriter().read([&](Connection& db) {
            Statement select = db.prepareUncached(rowQuery);
            return select.step() && !select.columnIsNull(0) ? select.columnInt64(0) : std::int64_t{-1};
        });
        ASSERT_GE(rowid, 0);
        const SqlValue stored = m_vault->dbWriter().read([&](Connection& db) {
            Statement select = db.prepareUncached(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(column, table));
            select.bindAll({rowid});
            EXPECT_TRUE(select.step());
            return select.column(0);
        });
        const auto put = [&](const SqlValue& value) {
            m_vault->dbWriter().write([&](Connection& db) {
                Statement update = db.prepareUncached(
                    QStringLiteral("UPDATE %1 SET %2 = ?2 WHERE rowid = ?1").arg(table, column));
                update.bindAll({rowid, value});
                update.run();
            });
        };
        put(c.value);
        for (const Reader& reader : readers) {
            SCOPED_TRACE(reader.name);
            std::int64_t shown = -1;
            EXPECT_NO_THROW(shown = reader.read());
            const auto changed = c.shown.find(reader.name);
            EXPECT_EQ(shown, changed == c.shown.end() ? sound[reader.name] : changed->second);
        }
        const std::optional<IntegrityIssue> found = issue(QStringLiteral("unreadable_") + table);
        EXPECT_EQ(found && found->description.startsWith(QStringLiteral("1 ")), c.counted);
        put(stored);
        EXPECT_FALSE(issue(QStringLiteral("unreadable_") + table).has_value());
    }
}

// A rate the rate field could never have taken is named, with what it costs, and the account stays
// in every list.
TEST_F(DamagedRowsTest, ARateAboveAnyTheRateFieldTakesIsNamedByTheCheck) {
    EXPECT_FALSE(issue("account_rates_out_of_range").has_value());
    craft("UPDATE accounts SET interest_rate = 100 WHERE id = ?1", {m_checking.id});
    EXPECT_FALSE(issue("account_rates_out_of_range").has_value());
    craft("UPDATE accounts SET interest_rate = 1e20 WHERE id = ?1", {m_checking.id});
    const std::optional<IntegrityIssue> rates = issue("account_rates_out_of_range");
    ASSERT_TRUE(rates.has_value());
    EXPECT_EQ(rates->description, "1 account has an interest rate above 100%, which is not a valid rate. The "
                                  "cash-flow forecast estimates no interest for it until the rate is corrected in "
                                  "the account's editor.");
    EXPECT_FALSE(rates->autoFixable);
    craft("UPDATE accounts SET interest_rate = 250.5 WHERE id = ?1", {m_savings.id});
    EXPECT_THAT(issue("account_rates_out_of_range")->description.toStdString(),
                HasSubstr("2 accounts have an interest rate above 100%"));
    EXPECT_EQ(m_vault->accounts().fetchAllAccounts(true).size(), 2u);
    EXPECT_EQ(m_vault->maintenance().repairIntegrityIssues(), 0);
    EXPECT_TRUE(issue("account_rates_out_of_range").has_value());
}

// So is a state rate outside 0 to 100 %, by the years of its profiles.
TEST_F(DamagedRowsTest, AStateRateOutsideAnyRateIsNamedByTheCheckWithItsYear) {
    const QDateTime moment(QDate(2026, 1, 2), QTime(9, 0), Qt::UTC);
    for (const std::int64_t year : {2024, 2025, 2026})
        (void)m_vault->taxHub().saveProfile(TaxYearProfile{.taxYear = year, .updatedAt = moment});
    craft("UPDATE tax_year_profiles SET effective_state_rate_pct = 100 WHERE tax_year = 2024");
    craft("UPDATE tax_year_profiles SET effective_state_rate_pct = 0 WHERE tax_year = 2025");
    EXPECT_FALSE(issue("tax_state_rates_out_of_range").has_value());
    craft("UPDATE tax_year_profiles SET effective_state_rate_pct = 1e20 WHERE tax_year = 2025");
    const std::optional<IntegrityIssue> rates = issue("tax_state_rates_out_of_range");
    ASSERT_TRUE(rates.has_value());
    EXPECT_EQ(rates->description, "1 tax-year profile (2025) has a state tax rate outside 0% to 100%, which is not a "
                                  "valid rate. The tax hub estimates no state tax from it until the rate is entered "
                                  "again in the Optimizer.");
    EXPECT_EQ(rates->severity, "warning");
    EXPECT_FALSE(rates->autoFixable);
    craft("UPDATE tax_year_profiles SET effective_state_rate_pct = -0.5 WHERE tax_year = 2024");
    craft("UPDATE tax_year_profiles SET effective_state_rate_pct = 101 WHERE tax_year = 2026");
    EXPECT_EQ(issue("tax_state_rates_out_of_range")->description,
              "3 tax-year profiles (2024, 2025, 2026) have a state tax rate outside 0% to 100%, which is not a valid "
              "rate. The tax hub estimates no state tax from them until the rate is entered again in the Optimizer.");
    EXPECT_NO_THROW((void)m_vault->taxHub().fetchSnapshot());
    EXPECT_EQ(m_vault->maintenance().repairIntegrityIssues(), 0);
}

TEST_F(DamagedRowsTest, ARecordThatWouldNotReadBackIsNeverSavedAndADamagedLineIsDeletedById) {
    TaxFormRecord timeless{.id = QStringLiteral("F1"),
                           .taxYear = 2024,
                           .formType = TaxFormType::w2,
                           .issuerName = QStringLiteral("Employer")};
    try {
        (void)m_vault->taxHub().saveFormRecord(timeless);
        ADD_FAILURE() << "a form without a creation time was saved";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), "This tax form cannot be saved: its creation time or another of its values "
                                       "is missing or not valid.");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM tax_form_records"), 0);

    const QString damaged = damagedLine("amount", QStringLiteral("twelve"));
    EXPECT_NO_THROW(m_vault->ledger().deleteTransaction(damaged));
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions"), 0);
    EXPECT_FALSE(issue("unreadable_transactions").has_value());
}

// Every record that a service saves whole, saved with its times unset (as a screen that fills only
// the fields it shows leaves them): as a new record, then again over the stored one. The save stamps
// what it needs, so the record is in the service's own list both times with its first creation time
// kept, or it refuses with the record's sentence and stores nothing.
TEST_F(DamagedRowsTest, EveryRecordSavedWithItsTimesUnsetIsInItsOwnListOrRefused) {
    const auto account = [&](const QString& name, AccountType type) {
        return m_vault->accounts()
            .createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, MoneyAmount(),
                           LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
            .id;
    };
    const QString mortgage = account("Mortgage", AccountType::loan);
    const QString house = account("House", AccountType::asset);
    const QString brokerage = account("Brokerage", AccountType::investment);
    Security stock{.id = newRecordId(), .symbol = "ACME", .name = "Acme", .currencyCode = "USD"};
    stock.createdAt = currentTimestamp();
    const QString stockId = m_vault->investments().saveSecurity(stock).id;
    const LocalDate day(2024, 3, 1);
    // The time a list gives for the record (its creation time, or the update time of a record kept
    // by its year), none when the list leaves the record out.
    using Listed = std::optional<QDateTime>;
    const auto created = [](const auto& records, const QString& id) -> Listed {
        for (const auto& record : records)
            if (record.id == id)
                return record.createdAt;
        return std::nullopt;
    };

    struct Case {
        const char* record;
        std::function<void(const QString& id)> save;
        std::function<Listed(const QString& id)> listed;
        // The record keeps no creation time: its update time is stamped anew by every save.
        bool updateTimeOnly = false;
        const char* refusal = nullptr;
        // Only ever added, never saved again over the stored one.
        bool addedOnly = false;
    };
    const std::vector<Case> cases = {
        {"property cost record",
         [&](const QString& id) {
             (void)m_vault->loans().savePropertyCostRecord(
                 {.id = id, .loanAccountId = mortgage, .taxYear = 2024, .annualAmount = MoneyAmount::cents(360000)});
         },
         [&](const QString& id) { return created(m_vault->loans().fetchPropertyCostRecords(mortgage, {}), id); }},
        {"asset valuation",
         [&](const QString& id) {
             (void)m_vault->loans().addAssetValuation(
                 {.id = id, .accountId = house, .valuationDate = day, .marketValue = MoneyAmount::cents(40000000)},
                 false);
         },
         [&](const QString& id) { return created(m_vault->loans().fetchAssetValuations(house), id); },
         false,
         nullptr,
         true},
        {"loan terms",
         [&](const QString& id) {
             (void)m_vault->loans().saveLoanTerms({.id = id,
                                                   .accountId = mortgage,
                                                   .originalPrincipal = MoneyAmount::cents(30000000),
                                                   .annualInterestRate = 6.5,
                                                   .startDate = day});
         },
         [&](const QString&) -> Listed {
             // Its reader refuses a row it cannot read rather than leaving it out.
             const auto terms = readableOrNone([&] { return m_vault->loans().fetchLoanTerms(mortgage); });
             return terms && *terms ? Listed((*terms)->createdAt) : std::nullopt;
         }},
        {"scheduled bill",
         [&](const QString& id) {
             (void)m_vault->bills().saveSeries({.id = id,
                                                .accountId = m_checking.id,
                                                .name = "Rent",
                                                .payeeName = "Landlord",
                                                .amount = MoneyAmount::cents(150000),
                                                .startDate = day,
                                                .nextDueDate = day});
         },
         [&](const QString& id) { return created(m_vault->bills().fetchAllSeries(true), id); }},
        {"ESPP plan",
         [&](const QString& id) {
             (void)m_vault->espp().savePlan({.id = id, .name = "Acme ESPP", .symbol = "ACME", .currentOfferingStart = day,
                                             .nextPurchaseDate = day.addingMonthsClamped(6)},
                                            false);
         },
         [&](const QString& id) { return created(m_vault->espp().fetchPlans(), id); }},
        {"stock grant",
         [&](const QString& id) {
             (void)m_vault->stockGrants().saveGrant(
                 {.id = id, .symbol = "ACME", .isPrivateCompany = true, .grantDate = day,
                  .totalShares = ShareQuantity::wholeShares(400)},
                 std::nullopt, false);
         },
         [&](const QString& id) {
             std::vector<StockGrant> grants;
             for (const StockGrantSummary& summary : m_vault->stockGrants().fetchSummary({}, false, day).grants)
                 grants.push_back(summary.grant);
             return created(grants, id);
         }},
        {"security",
         [&](const QString& id) {
             (void)m_vault->investments().saveSecurity(
                 {.id = id, .symbol = "BOND", .name = "Bond Fund", .currencyCode = "USD"});
         },
         [&](const QString& id) { return created(m_vault->investments().fetchAllSecurities(), id); }},
        {"investment transaction",
         [&](const QString& id) {
             (void)m_vault->investments().saveTransaction({.id = id,
                                                           .accountId = brokerage,
                                                           .securityId = stockId,
                                                           .date = day,
                                                           .shares = ShareQuantity::wholeShares(2),
                                                           .pricePerShare = MoneyAmount::cents(5000)});
         },
         [&](const QString& id) { return created(m_vault->investments().fetchTransactions(brokerage), id); }},
        {"account",
         [&](const QString&) {
             Account edited = m_savings;
             edited.createdAt = QDateTime();
             edited.updatedAt = QDateTime();
             (void)m_vault->accounts().updateAccount(edited);
         },
         [&](const QString&) { return created(m_vault->accounts().fetchAllAccounts(true), m_savings.id); }},
        {"savings goal",
         [&](const QString& id) {
             (void)m_vault->planning().saveGoal(
                 {.id = id, .name = "Car", .targetAmount = MoneyAmount::cents(2000000), .targetDate = LocalDate(2027, 1, 1)});
         },
         [&](const QString& id) {
             std::vector<SavingsGoal> goals;
             for (const GoalProjectionSummary& projection : m_vault->planning().fetchGoalProjections(day))
                 goals.push_back(projection.goal);
             return created(goals, id);
         }},
        {"saved report",
         [&](const QString& id) { (void)m_vault->reports().saveReport({.id = id, .name = "Spending"}); },
         [&](const QString& id) { return created(m_vault->reports().fetchSavedReports(), id); }},
        {"expense report",
         [&](const QString& id) {
             (void)m_vault->expenses().saveReport(ExpenseReport::make(id, "Trip", std::nullopt,
                                                                      ExpenseReportStatus::draft, std::nullopt,
                                                                      std::nullopt, std::nullopt, {}, {}));
         },
         [&](const QString& id) { return created(m_vault->expenses().fetchAllReports(), id); }},
        {"CSV template",
         [&](const QString& id) {
             CSVImportTemplate csv;
             csv.id = id;
             csv.name = "Bank";
             csv.delimiter = ",";
             csv.dateFormat = "auto";
             (void)m_vault->imports().saveCSVTemplate(csv);
         },
         [&](const QString& id) { return created(m_vault->imports().fetchCSVTemplates(), id); }},
        {"PDF profile",
         [&](const QString& id) {
             PDFStatementProfile pdf;
             pdf.id = id;
             pdf.name = "Bank";
             (void)m_vault->imports().savePDFProfile(pdf);
         },
         [&](const QString& id) { return created(m_vault->imports().fetchPDFProfiles(), id); }},
        {"tax year profile",
         [&](const QString&) { (void)m_vault->taxHub().saveProfile({.taxYear = 2024}); },
         [&](const QString&) -> Listed {
             const std::optional<TaxYearProfile> profile = m_vault->dbWriter().read(
                 [](Connection& c) { return TaxIntelligenceService::storedProfile(2024, c); });
             return profile ? Listed(profile->updatedAt) : std::nullopt;
         },
         true},
        {"tax bracket schedule",
         [&](const QString&) {
             const TaxBracketSchedule built =
                 TaxIntelligenceService::builtInDefaultSchedule(2024, TaxFilingStatus::single);
             (void)m_vault->taxHub().saveBracketSchedule(TaxBracketSchedule::make(
                 std::nullopt, 2024, TaxFilingStatus::single, built.standardDeduction, built.saltCap,
                 built.decodedBrackets(), built.decodedCapitalGainsBrackets(), true, QDateTime()));
         },
         [&](const QString&) -> Listed {
             for (const TaxBracketSchedule& schedule : m_vault->taxHub().fetchSnapshot().schedules)
                 if (schedule.id == TaxBracketSchedule::scheduleId(2024, TaxFilingStatus::single))
                     return schedule.updatedAt;
             return std::nullopt;
         },
         true},
        {"tax form",
         [&](const QString& id) {
             (void)m_vault->taxHub().saveFormRecord(
                 {.id = id, .taxYear = 2024, .formType = TaxFormType::w2, .issuerName = "Employer"});
         },
         [&](const QString& id) { return created(m_vault->taxHub().fetchSnapshot().allForms, id); },
         false,
         "This tax form cannot be saved: its creation time or another of its values is missing or not valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const QString id = newRecordId();
        if (c.refusal) {
            try {
                c.save(id);
                ADD_FAILURE() << "saved";
            } catch (const DatabaseError& error) {
                EXPECT_EQ(error.description(), c.refusal);
            }
            EXPECT_FALSE(c.listed(id).has_value());
            continue;
        }
        c.save(id);
        const Listed first = c.listed(id);
        if (!first) {
            ADD_FAILURE() << "left out of its list";
            continue;
        }
        EXPECT_TRUE(first->isValid());
        if (c.addedOnly)
            continue;
        // The stored creation time moved back to a moment no clock gives now: a second save that
        // stamps the time anew is caught even within the millisecond of the first.
        const QDateTime earlier(QDate(2001, 2, 3), QTime(4, 5, 6, 789), Qt::UTC);
        if (!c.updateTimeOnly)
            m_vault->dbWriter().write([&](Connection& db) {
                for (const SqlRow& table : db.fetchAll("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                                       "WHERE m.type = 'table' AND p.name = 'created_at'")) {
                    Statement update = db.prepareUncached(
                        QStringLiteral("UPDATE \"%1\" SET created_at = ?1 WHERE created_at = ?2")
                            .arg(table.text(u"name").value_or(QString())));
                    update.bindAll({formatTimestamp(earlier), formatTimestamp(*first)});
                    update.run();
                }
            });
        c.save(id);
        const Listed again = c.listed(id);
        EXPECT_TRUE(again.has_value()) << "left out of its list once saved again";
        if (again && !c.updateTimeOnly) {
            EXPECT_EQ(*again, earlier);
        }
    }
}

TEST_F(DamagedRowsTest, ABackupHoldingADamagedRowRestoresAndStillReads) {
    save("Grocer", -1000);
    (void)damagedLine("date", QStringLiteral("2024-13-01"));
    const QString backup = m_vault->createRollingBackup(3);
    m_vault.reset();

    auto restored = LedraVault::restoreBackup(backup, m_dir.filePath("Restored.ledramac"));
    EXPECT_EQ(restored->ledger().fetchRegister(m_checking.id, RegisterFilter()).size(), 1u);
    bool reported = false;
    for (const IntegrityIssue& found : restored->maintenance().runIntegrityCheck().issues)
        reported = reported || (found.id == "unreadable_transactions" &&
                                found.description.startsWith("1 transaction row could not be read"));
    EXPECT_TRUE(reported);
}

// Each broken shape is reported on its own and repaired by unlinking; no amount changes.
TEST_F(DamagedRowsTest, EachBrokenTransferShapeIsReportedAndUnlinkedWithoutTouchingAmounts) {
    const Transaction pair = save("Pair", -5000, TransactionKind::transfer, m_savings.id);
    const Transaction selfLinked = save("Self", -100, TransactionKind::transfer, m_savings.id);
    const Transaction third = save("Third", -300, TransactionKind::transfer, m_savings.id);
    const Transaction unmirrored = save("Uneven", -2000, TransactionKind::transfer, m_savings.id);
    const auto partnerOf = [&](const QString& id) {
        return m_vault->dbWriter().read([&](Connection& c) {
            return c.fetchOne("SELECT transfer_transaction_id AS p FROM transactions WHERE id = ?1", {id})->text(u"p");
        });
    };
    // A leg linked to itself (its partner left pointing at it).
    craft("UPDATE transactions SET transfer_transaction_id = id WHERE id = ?1", {selfLinked.id});
    // A leg whose partner names another line: Third's partner now names the good pair's first leg.
    craft("UPDATE transactions SET transfer_transaction_id = ?2 WHERE id = ?1", {*partnerOf(third.id), pair.id});
    // A pair whose second leg took a different amount.
    craft("UPDATE transactions SET amount = 1999 * 100 WHERE id = ?1", {*partnerOf(unmirrored.id)});
    const std::int64_t sumBefore = count("SELECT SUM(amount) FROM transactions");

    const std::optional<IntegrityIssue> self = issue("self_linked_transfers");
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->description, "1 transfer is linked to itself.");
    const std::optional<IntegrityIssue> one = issue("unreciprocated_transfers");
    ASSERT_TRUE(one.has_value());
    // The self-linked leg's partner (its partner names itself), Third (its partner now names Pair)
    // and Third's partner (Pair names its own partner).
    EXPECT_EQ(one->description, "3 transfers name a counterpart that does not name them back.");
    const std::optional<IntegrityIssue> uneven = issue("unmirrored_transfers");
    ASSERT_TRUE(uneven.has_value());
    EXPECT_THAT(uneven->description.toStdString(), HasSubstr("1 transfer pair has amounts that do not mirror"));
    EXPECT_FALSE(m_vault->maintenance().runIntegrityCheck().isHealthy());

    // The self-linked leg, the three unreciprocated legs and the uneven pair's two legs.
    EXPECT_EQ(m_vault->maintenance().repairIntegrityIssues(), 6);
    EXPECT_EQ(count("SELECT SUM(amount) FROM transactions"), sumBefore);
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions WHERE kind = 'transfer'"), 8); // kinds stay
    EXPECT_TRUE(m_vault->maintenance().runIntegrityCheck().isHealthy());
    EXPECT_EQ(partnerOf(pair.id).value_or(QString()).isEmpty(), false); // the good pair is left linked
}

TEST_F(DamagedRowsTest, ASymlinkedAttachmentsFolderCountsAsMissingAndRepairWritesNothingThrough) {
    const QString elsewhere = m_dir.filePath("Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const Transaction line = save("Receipt", -500);
    const DocumentAttachment kept = m_vault->attachments().attachFileData(
        "receipt", "r.pdf", line.id, std::nullopt, std::nullopt, std::nullopt, true);
    // The folder is swapped for a link to another folder that holds a stray file of a stored name.
    const QString folder = m_vault->attachmentsDirectory();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    const QString stray = QDir(elsewhere).filePath(newRecordId() + ".pdf");
    { QFile file(stray); ASSERT_TRUE(file.open(QIODevice::WriteOnly)); file.write("not ours"); }

    EXPECT_FALSE(AttachmentFolder(folder, m_dir.path()).isUsable());
    EXPECT_FALSE(m_vault->attachments().fetchFileData(kept).has_value());
    EXPECT_THROW((void)m_vault->attachments().attachFileData("x", "x.pdf", line.id, std::nullopt, std::nullopt,
                                                             std::nullopt, false),
                 DatabaseError);
    (void)m_vault->maintenance().runIntegrityCheck();
    (void)m_vault->maintenance().repairIntegrityIssues();
    // Nothing was written into, or removed from, the folder the link points at.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(stray).fileName()});
    EXPECT_EQ(count("SELECT COUNT(*) FROM document_attachments"), 1);

    // The same for a link one step up: Attachments itself.
    QFile::remove(folder);
    const QString attachments = QFileInfo(folder).absolutePath();
    ASSERT_TRUE(QDir(attachments).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(elsewhere + "/Home"));
    ASSERT_TRUE(QFile::link(elsewhere, attachments));
    EXPECT_FALSE(AttachmentFolder(folder, m_dir.path()).isUsable());
    EXPECT_FALSE(m_vault->attachments().fetchFileData(kept).has_value());
    EXPECT_EQ(QDir(elsewhere + "/Home").entryList(QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace
