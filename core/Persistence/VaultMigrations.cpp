#include "Persistence/VaultMigrations.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/VaultSchema.h"
#include "Persistence/VaultSeedData.h"

#include <QDateTime>

namespace ledra::VaultMigrations {

namespace {

using namespace VaultSchema;
using namespace VaultSeedData;

void v1InitialSchema(Connection& c) {
    createMetadataAndCurrencies(c);
    insertCurrencies(c);
    createLedgerTables(c);
    insertDefaultCategories(c);
    // Writes schema_version "1" together with the vault's creation facts.
    insertVaultFacts(c, QDateTime::currentDateTimeUtc());
}

void v2ImportAndRules(Connection& c) {
    createImportTables(c);
    insertPayeeCleanupRules(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '2')");
}

void v3BillsAndForecasting(Connection& c) {
    createRecurringTables(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '3')");
}

void v4DocumentAttachments(Connection& c) {
    createDocumentAttachments(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '4')");
}

void v5InvestmentsAndPortfolio(Connection& c) {
    createInvestmentTables(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '5')");
}

void v6BudgetsAndLoans(Connection& c) {
    createBudgetTables(c);
    createLoanTerms(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '6')");
}

void v7ReportsAndHome(Connection& c) {
    createReportAndHomeTables(c);
    insertNewsFeeds(c);
    insertHomeModules(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '7')");
}

void v8PlanningAndGoals(Connection& c) {
    createSavingsGoals(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '8')");
}

void v9AccountInterestRate(Connection& c) {
    addAccountInterestRate(c);
    copyLoanInterestRates(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '9')");
}

void v10HomeCommandCenterModules(Connection& c) {
    addMissingHomeModules(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '10')");
}

void v11PdfStatementProfiles(Connection& c) {
    createPdfStatementProfiles(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '11')");
}

void v12RefineShoppingAndMediaCategories(Connection& c) {
    addMissingShoppingAndMediaCategories(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '12')");
}

void v13RealEstateMortgageEscrow(Connection& c) {
    addLoanPropertyColumns(c);
    createPropertyTables(c);
    addAttachmentPropertyCostLink(c);
    addMissingMortgageInsuranceCategory(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '13')");
}

void v14ExpenseReports(Connection& c) {
    createExpenseReportTables(c);
    addExpenseReportLinks(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '14')");
}

void v15TaxIntelligenceHub(Connection& c) {
    createTaxTables(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '15')");
}

void v16Watchlists(Connection& c) {
    createWatchlistTables(c);
    createDefaultWatchlist(c, currentTimestamp());
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '16')");
}

void v17EmbeddedAttachments(Connection& c) {
    addEmbeddedAttachmentData(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '17')");
}

void v18StockGrants(Connection& c) {
    createStockGrantTables(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '18')");
}

void v19EsppSuite(Connection& c) {
    createEsppPlans(c);
    addEsppPurchaseColumns(c);
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '19')");
}

// Account balances are sums over one account's lines by status, recomputed for the sidebar after
// every commit; with the amount in the index they are answered without reading the rows.
void v20AccountBalanceIndex(Connection& c) {
    c.exec("CREATE INDEX idx_transactions_account_status_amount ON transactions (account_id, status, amount)");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '20')");
}

// The newest lines of the whole vault, read for the home dashboard after every commit, come from the
// end of this index instead of a sort of every line.
void v21RecentActivityIndex(Connection& c) {
    c.exec("CREATE INDEX idx_transactions_recent ON transactions (date, created_at, id)");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '21')");
}

// The register screen reads one screenful at a time: its rows come in register order (date, creation
// time, id) straight from this index, and the balance before a screenful is one sum over the index's
// own status and amount, without reading a line. It starts with the columns of
// idx_transactions_account_date, which it replaces (one index less to update on every write).
void v22RegisterWindowIndex(Connection& c) {
    c.exec("CREATE INDEX idx_transactions_register ON transactions (account_id, date, created_at, id, status, amount)");
    c.exec("DROP INDEX IF EXISTS idx_transactions_account_date");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '22')");
}

// The expense dashboard is rebuilt at every launch and after every save, and reimbursable lines are
// a handful among tens of thousands: partial indexes on exactly the lines it counts spare it a scan
// of every transaction and split line. Their conditions are written as the dashboard's queries
// write them, which is how SQLite recognises that the index covers a query.
void v23ExpenseItemIndexes(Connection& c) {
    c.exec("CREATE INDEX idx_transactions_expense_items ON transactions (date DESC, created_at DESC, id)"
           " WHERE is_split = 0 AND (is_reimbursable <> 0 OR expense_report_id IS NOT NULL)");
    c.exec("CREATE INDEX idx_splits_expense_items ON transaction_splits (transaction_id, sort_order, id)"
           " WHERE is_reimbursable <> 0 OR expense_report_id IS NOT NULL");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '23')");
}

// Deleting a register line clears the queue items that name it as their match. Accepted items stay
// in the queue for good, tens of thousands of them on a long-kept vault, and without this index
// every deleted line (a bulk delete, a repair) made SQLite read all of them.
void v24QueueMatchIndex(Connection& c) {
    c.exec("CREATE INDEX idx_import_queue_matched ON import_queue_items (matched_transaction_id)");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '24')");
}

// A search of the register decides every line of the account from its texts, kind, category and
// transfer account, and gives each line it keeps its running balance. With those columns in the
// register index too, that is one pass over the account's stretch of the index in register order,
// instead of a pass over every line of the vault and another over the index for the balances.
void v25RegisterSearchIndex(Connection& c) {
    c.exec("DROP INDEX IF EXISTS idx_transactions_register");
    c.exec("CREATE INDEX idx_transactions_register ON transactions (account_id, date, created_at, id, status, amount,"
           " kind, is_split, category_id, transfer_account_id, payee_name, number, memo)");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '25')");
}

// The value history reads every held security's prices in date order, hundreds of thousands of them
// over a long history. With the price in the index they come from the index alone, without a look
// into the table for each row; the unique index stays, as it is what keeps one price a day.
void v26PriceHistoryIndex(Connection& c) {
    c.exec("CREATE INDEX idx_security_prices_history ON security_prices (security_id, date, price)");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '26')");
}

// A CSV template keeps how many rows of account facts stand before the file's header, and which
// column's letters give the amounts their sign. Templates stored before skip no rows and leave the
// sign column to the reader, as they always did.
void v27CsvTemplateSkipRowsAndSign(Connection& c) {
    c.exec("ALTER TABLE csv_import_templates ADD COLUMN skip_rows INTEGER");
    c.exec("ALTER TABLE csv_import_templates ADD COLUMN sign_column INTEGER");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '27')");
}

// The register's window leaves out a line it cannot read. Such lines are rare (a damaged file, an
// edit from outside), so the lines of an account that cannot be read are kept in an index of their
// own, nearly always empty: one look tells the window that every line of the account reads, and it
// then counts and sums without testing each line. The condition is the register's own, word for
// word, so that its queries can name this index.
void v28UnreadableLinesIndex(Connection& c) {
    c.exec("CREATE INDEX idx_transactions_unreadable ON transactions (account_id) WHERE NOT coalesce("
           "typeof(amount) = 'integer' AND status IN ('unreconciled', 'cleared', 'reconciled', 'void')"
           " AND kind IN ('withdrawal', 'deposit', 'transfer') AND date >= '0' AND date < ':', 0)");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '28')");
}

// The lines kept in that index widen to every line not wholly in the forms this application
// stores: a date that is not a calendar date of "YYYY-MM-DD" (such as month 13), an instant that
// is not a real "YYYY-MM-DD HH:MM:SS.SSS", a flag that is not a whole number, a text column that
// holds a number. The register then tests each line of such an account as its reader does, so a
// line damaged there is left out of the count, the pages and the balances alike. The condition is
// the register's own, word for word.
void v29UnreadableLinesIndexWidened(Connection& c) {
    c.exec("DROP INDEX IF EXISTS idx_transactions_unreadable");
    c.exec("CREATE INDEX idx_transactions_unreadable ON transactions (account_id) WHERE NOT coalesce("
           "typeof(amount) = 'integer' AND status IN ('unreconciled', 'cleared', 'reconciled', 'void')"
           " AND kind IN ('withdrawal', 'deposit', 'transfer')"
           " AND typeof(date) = 'text' AND length(date) = 10"
           " AND date GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'"
           " AND substr(date, 6, 2) BETWEEN '01' AND '12' AND substr(date, 9, 2) BETWEEN '01' AND '31'"
           " AND typeof(created_at) = 'text' AND length(created_at) = 23"
           " AND created_at GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9].[0-9][0-9][0-9]'"
           " AND substr(created_at, 1, 4) <> '0000' AND substr(created_at, 12, 2) < '24'"
           " AND date(julianday(substr(created_at, 1, 10))) IS substr(created_at, 1, 10)"
           " AND typeof(updated_at) = 'text' AND length(updated_at) = 23"
           " AND updated_at GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9].[0-9][0-9][0-9]'"
           " AND substr(updated_at, 1, 4) <> '0000' AND substr(updated_at, 12, 2) < '24'"
           " AND date(julianday(substr(updated_at, 1, 10))) IS substr(updated_at, 1, 10)"
           " AND typeof(id) = 'text' AND typeof(payee_name) = 'text'"
           " AND typeof(is_split) = 'integer' AND typeof(is_reimbursable) = 'integer'"
           " AND typeof(number) IN ('text', 'null') AND typeof(payee_id) IN ('text', 'null')"
           " AND typeof(category_id) IN ('text', 'null') AND typeof(classification_id) IN ('text', 'null')"
           " AND typeof(memo) IN ('text', 'null') AND typeof(transfer_account_id) IN ('text', 'null')"
           " AND typeof(transfer_transaction_id) IN ('text', 'null') AND typeof(reconciliation_id) IN ('text', 'null')"
           " AND typeof(fitid) IN ('text', 'null') AND typeof(expense_report_id) IN ('text', 'null'), 0)");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '29')");
}

// A CSV template keeps the column of a fee charged beside a line's amount. Templates stored before
// leave it to the reader, which looks for a column headed as one.
void v30CsvTemplateFeeColumn(Connection& c) {
    c.exec("ALTER TABLE csv_import_templates ADD COLUMN fee_column INTEGER");
    c.exec("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('schema_version', '30')");
}

} // namespace

std::vector<Migrator::Step> steps() {
    return {
        {QStringLiteral("v1_initial_schema"), &v1InitialSchema},
        {QStringLiteral("v2_import_and_rules"), &v2ImportAndRules},
        {QStringLiteral("v3_bills_and_forecasting"), &v3BillsAndForecasting},
        {QStringLiteral("v4_document_attachments"), &v4DocumentAttachments},
        {QStringLiteral("v5_investments_and_portfolio"), &v5InvestmentsAndPortfolio},
        {QStringLiteral("v6_budgets_and_loans"), &v6BudgetsAndLoans},
        {QStringLiteral("v7_reports_and_home"), &v7ReportsAndHome},
        {QStringLiteral("v8_planning_and_goals"), &v8PlanningAndGoals},
        {QStringLiteral("v9_account_interest_rate"), &v9AccountInterestRate},
        {QStringLiteral("v10_home_command_center_modules"), &v10HomeCommandCenterModules},
        {QStringLiteral("v11_pdf_statement_profiles"), &v11PdfStatementProfiles},
        {QStringLiteral("v12_refine_shopping_and_media_categories"), &v12RefineShoppingAndMediaCategories},
        {QStringLiteral("v13_real_estate_mortgage_escrow"), &v13RealEstateMortgageEscrow},
        {QStringLiteral("v14_expense_reports"), &v14ExpenseReports},
        {QStringLiteral("v15_tax_intelligence_hub"), &v15TaxIntelligenceHub},
        {QStringLiteral("v16_watchlists"), &v16Watchlists},
        {QStringLiteral("v17_embedded_attachments"), &v17EmbeddedAttachments},
        {QStringLiteral("v18_stock_grants"), &v18StockGrants},
        {QStringLiteral("v19_espp_suite"), &v19EsppSuite},
        {QStringLiteral("v20_account_balance_index"), &v20AccountBalanceIndex},
        {QStringLiteral("v21_recent_activity_index"), &v21RecentActivityIndex},
        {QStringLiteral("v22_register_window_index"), &v22RegisterWindowIndex},
        {QStringLiteral("v23_expense_item_indexes"), &v23ExpenseItemIndexes},
        {QStringLiteral("v24_queue_match_index"), &v24QueueMatchIndex},
        {QStringLiteral("v25_register_search_index"), &v25RegisterSearchIndex},
        {QStringLiteral("v26_price_history_index"), &v26PriceHistoryIndex},
        {QStringLiteral("v27_csv_template_skip_rows_and_sign"), &v27CsvTemplateSkipRowsAndSign},
        {QStringLiteral("v28_unreadable_lines_index"), &v28UnreadableLinesIndex},
        {QStringLiteral("v29_unreadable_lines_index_widened"), &v29UnreadableLinesIndexWidened},
        {QStringLiteral("v30_csv_template_fee_column"), &v30CsvTemplateFeeColumn},
    };
}

Migrator makeMigrator() {
    return Migrator(steps());
}

void migrate(Connection& connection) {
    makeMigrator().migrate(connection);
}

std::vector<QString> knownNames() {
    return makeMigrator().knownNames();
}

} // namespace ledra::VaultMigrations
