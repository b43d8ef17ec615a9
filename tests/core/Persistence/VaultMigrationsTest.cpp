/*
 * Builds vault databases, mostly in memory, runs the migrations on them and compares what SQLite
 * then reports with literal expected values. One group migrates an empty database and checks its
 * tables, indexes, query plans and seed rows. Another stops at a named earlier step through
 * migrateThrough, edits or inserts rows as a user might have, then calls VaultMigrations::migrate
 * to finish, so the effect of the later steps on existing data becomes visible. The fixture-based
 * tests use a real file, because they compare its bytes before and after a migration. The small
 * query helpers turn results into strings or numbers, so that a failed expectation prints readable
 * values.
 */
#include "Persistence/VaultMigrations.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using ledra::Connection;
using ledra::DatabaseError;
using ledra::Migrator;
using ledra::SqlValue;
namespace VaultMigrations = ledra::VaultMigrations;

namespace {

// Each call gives a separate, empty database that lives only as long as its connection, so tests
// and loop passes can't see each other's rows.
Connection openMemory() {
    return Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
}

// Applies the migrations up to and including the named one, as an older build would have.
void migrateThrough(Connection& c, const char* lastName) {
    // The steps are collected into a shorter list and handed to a Migrator directly, because
    // VaultMigrations::migrate would run all of them.
    std::vector<Migrator::Step> steps;
    for (Migrator::Step& step : VaultMigrations::steps()) {
        // The comparison has to come before the move on the next line, since a moved-from step no
        // longer has a dependable name.
        const bool last = step.name == QString::fromUtf8(lastName);
        steps.push_back(std::move(step));
        if (last) break;
    }
    // A name that matches no step leaves the loop with every step collected, and the last one then
    // differs from lastName. ASSERT_EQ returns from this helper before anything is migrated; it
    // can be used here because the function returns void.
    ASSERT_EQ(steps.back().name.toStdString(), lastName);
    Migrator(std::move(steps)).migrate(c);
}

// The fallback of -1 is a number that COUNT(*) can't produce, so a query that yields no value is
// not mistaken for a count of zero.
std::int64_t count(Connection& c, const char* sql, std::initializer_list<SqlValue> args = {}) {
    return c.fetchInt(sql, args).value_or(-1);
}

// Reads the first column of the first row as a string. Integers are written in decimal, so an
// expectation such as "30" holds whether the value is stored as text or as an integer. The markers
// "<no row>", "NULL" and "<other>" keep a missing row, a null and any other type apart in the
// failure output.
std::string text(Connection& c, const char* sql, std::initializer_list<SqlValue> args = {}) {
    const auto row = c.fetchOne(sql, args);
    if (!row || row->columns().empty()) return "<no row>";
    const SqlValue& v = row->columns().front().second;
    if (const auto* s = std::get_if<QString>(&v)) return s->toStdString();
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return ledra::isNull(v) ? "NULL" : "<other>";
}

// Takes the first column of each row in query order, so a query has to join its fields with || to
// compare several at once. Unlike text(), whatever is neither a string nor an integer becomes
// "NULL" here. A query without rows gives an empty vector.
std::vector<std::string> column(Connection& c, const char* sql) {
    std::vector<std::string> out;
    for (const auto& row : c.fetchAll(sql)) {
        const SqlValue& v = row.columns().front().second;
        if (const auto* s = std::get_if<QString>(&v))
            out.push_back(s->toStdString());
        else if (const auto* i = std::get_if<std::int64_t>(&v))
            out.push_back(std::to_string(*i));
        else
            out.push_back("NULL");
    }
    return out;
}

// Everything that defines the schema: each table and index with its full SQL text.
std::vector<std::string> schemaOf(Connection& c) {
    // SQLite stores no SQL text for its automatic indexes, and joining a null with || would make
    // the whole line null, hence the COALESCE. Sorting by type and name makes the result
    // independent of the order in which objects were created.
    return column(c, "SELECT type || ' ' || name || ' ON ' || tbl_name || ': ' || COALESCE(sql, '(auto)') "
                     "FROM sqlite_master ORDER BY type, name");
}

// Packs seven table counts into one string, so a single comparison covers the seed.
// "7/118/5/4/9/1/0" reads as 7 currencies, 118 categories, 5 cleanup rules, 4 feeds, 9 home
// modules, 1 watchlist and 0 watchlist items. Adding a seed row means changing that string in each
// test that uses it.
constexpr const char* kSeedCounts = "SELECT (SELECT COUNT(*) FROM currencies) || '/' || "
                                    "(SELECT COUNT(*) FROM categories) || '/' || "
                                    "(SELECT COUNT(*) FROM payee_cleanup_rules) || '/' || "
                                    "(SELECT COUNT(*) FROM rss_feeds) || '/' || "
                                    "(SELECT COUNT(*) FROM home_modules) || '/' || "
                                    "(SELECT COUNT(*) FROM watchlists) || '/' || "
                                    "(SELECT COUNT(*) FROM watchlist_items)";

TEST(VaultMigrations, NewVaultHasTheWholeSchema) {
    Connection c = openMemory();
    VaultMigrations::migrate(c);

    // The names are converted to std::string so that the list can be compared as a whole with the
    // recorded identifiers further down.
    std::vector<std::string> known;
    for (const QString& name : VaultMigrations::knownNames())
        known.push_back(name.toStdString());
    // The nineteen migrations of the vault format, then our own indexes for account balances,
    // recent activity, the register's screenfuls, the expense dashboard, queue matches, the
    // register's search and the value history's prices, a CSV template's rows before the header and
    // sign column, the index of the lines the register cannot read, widened, and a CSV template's fee
    // column.
    ASSERT_EQ(known.size(), 30u);
    // The list counts from zero while the names count from one, so index 18 holds v19 and index
    // 29, the last, holds v30. Checking a few fixed positions catches a step that was inserted in
    // the middle or reordered.
    EXPECT_EQ(known.front(), "v1_initial_schema");
    EXPECT_EQ(known[18], "v19_espp_suite");
    EXPECT_EQ(known[19], "v20_account_balance_index");
    EXPECT_EQ(known[24], "v25_register_search_index");
    EXPECT_EQ(known[28], "v29_unreadable_lines_index_widened");
    EXPECT_EQ(known.back(), "v30_csv_template_fee_column");
    // Ordering by rowid follows the order in which the identifiers were recorded. Comparing the
    // full list shows that each step was recorded once, under its own name and in sequence.
    EXPECT_EQ(column(c, "SELECT identifier FROM schema_migrations ORDER BY rowid"), known);

    // Counted as the schema lists them: the bookkeeping table and SQLite's own tables and
    // automatic indexes (for primary keys and UNIQUE columns) are not part of the totals.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                       "AND name NOT LIKE 'sqlite_%' AND name <> 'schema_migrations'"),
              39);
    // SQLite creates internal tables of its own when a schema uses AUTOINCREMENT or when ANALYZE
    // is run, so zero here means that no migration does either.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'sqlite_%'"),
              0);
    // The format's 29 indexes plus idx_transactions_account_status_amount, idx_transactions_recent,
    // idx_transactions_register (in place of the format's idx_transactions_account_date), the two
    // partial indexes of the expense dashboard, idx_import_queue_matched,
    // idx_security_prices_history and the partial idx_transactions_unreadable.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), 36);
    // The register's search decides every line of an account from the register index alone.
    const std::vector<ledra::SqlRow> plan =
        c.fetchAll("EXPLAIN QUERY PLAN SELECT id, date, status, amount, kind, payee_name, memo, number, category_id,"
                   " transfer_account_id, is_split FROM transactions INDEXED BY idx_transactions_register"
                   " WHERE account_id = ?1 ORDER BY date, created_at, id");
    // A single plan row means that the index already delivers the rows in the requested order; a
    // separate sort would show up as a second row for a temporary B-tree.
    ASSERT_EQ(plan.size(), 1u);
    // "COVERING" appears only when every column the query reads is in the index. Selecting one
    // more column in that query without widening the index would make SQLite visit the table for
    // each line, and this check would fail.
    EXPECT_TRUE(std::get<QString>(plan.front().value(QStringLiteral("detail")))
                    .contains(QStringLiteral("USING COVERING INDEX idx_transactions_register")));
    // The value history reads a security's prices in date order from the price index alone.
    const std::vector<ledra::SqlRow> pricePlan =
        c.fetchAll("EXPLAIN QUERY PLAN SELECT date, price FROM security_prices WHERE security_id = ?1 AND date >= ?2"
                   " ORDER BY date ASC");
    // As with the register, one plan row rules out a separate sort step for ORDER BY date.
    ASSERT_EQ(pricePlan.size(), 1u);
    EXPECT_TRUE(std::get<QString>(pricePlan.front().value(QStringLiteral("detail")))
                    .contains(QStringLiteral("USING COVERING INDEX idx_security_prices_history")));
    // Only indexes created by an explicit statement are counted. The automatic ones behind UNIQUE
    // columns have a null sql value, which LIKE never matches.
    EXPECT_EQ(
        count(c,
              "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql LIKE 'CREATE UNIQUE INDEX%'"),
        6);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'view' OR type = 'trigger'"), 0);
    EXPECT_EQ(column(c, "PRAGMA foreign_key_check"), std::vector<std::string>{});

    EXPECT_EQ(text(c, "SELECT value FROM vault_metadata WHERE key = 'schema_version'"), "30");
    EXPECT_EQ(text(c, "SELECT value FROM vault_metadata WHERE key = 'base_currency'"), "USD");
    const QString createdAt =
        QString::fromStdString(text(c, "SELECT value FROM vault_metadata WHERE key = 'created_at'"));
    // The trailing Z marks the time as UTC. The parse on the next line then checks the rest, since
    // a string could end in Z without being a date.
    EXPECT_TRUE(createdAt.endsWith(QLatin1Char('Z'))) << createdAt.toStdString();
    EXPECT_TRUE(QDateTime::fromString(createdAt, Qt::ISODate).isValid()) << createdAt.toStdString();
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM vault_metadata"), 3);

    EXPECT_EQ(text(c, kSeedCounts), "7/118/5/4/9/1/0");
    EXPECT_EQ(column(c, "SELECT code || ' ' || name || ' ' || symbol || ' ' || decimal_places "
                        "FROM currencies ORDER BY rowid"),
              (std::vector<std::string>{"USD US Dollar $ 2", "CAD Canadian Dollar CA$ 2", "EUR Euro \u20AC 2",
                                        "GBP British Pound \u00A3 2", "JPY Japanese Yen \u00A5 0",
                                        "AUD Australian Dollar A$ 2", "CHF Swiss Franc CHF 2"}));
    // The category counts fit together: 23 top-level groups plus 95 children whose parent is
    // top-level and of the same kind make 118, the full total. So the seed has no third level, and
    // no child differs in kind from its group. A new seed category changes at least two of these
    // numbers.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM categories WHERE parent_id IS NULL"), 23);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM categories WHERE parent_id IS NULL AND kind = 'income'"), 4);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM categories c JOIN categories p ON c.parent_id = p.id "
                       "WHERE p.parent_id IS NULL AND c.kind = p.kind"),
              95);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM categories WHERE tax_related = 1 AND parent_id IS NOT NULL"),
              35);
    // The seed numbers siblings in steps of ten, as in 0, 10, 20. The COALESCE prints "-" for a
    // missing tax line, because a null would blank out the whole joined string.
    EXPECT_EQ(
        column(c, "SELECT c.name || ' ' || c.sort_order || ' ' || COALESCE(c.tax_line_item, '-') "
                  "FROM categories c JOIN categories p ON c.parent_id = p.id "
                  "WHERE p.name = 'Home & Housing' ORDER BY c.sort_order LIMIT 3"),
        (std::vector<std::string>{"Mortgage Payment 0 -", "Mortgage Interest 10 1098: Mortgage Interest",
                                  "Mortgage Insurance (PMI) 20 -"}));
    EXPECT_EQ(
        column(c,
               "SELECT match_pattern || '>' || replacement_payee || ' ' || match_mode || ' ' || is_enabled "
               "|| ' ' || sort_order || ' ' || COALESCE(default_category_id, '-') "
               "FROM payee_cleanup_rules ORDER BY rowid"),
        (std::vector<std::string>{"AMZN MKTP>Amazon contains 1 10 -", "AMAZON.COM>Amazon contains 1 20 -",
                                  "WHOLEFDS>Whole Foods Market contains 1 30 -",
                                  "TRADER JOE>Trader Joe's contains 1 40 -",
                                  "STARBUCKS>Starbucks contains 1 50 -"}));
    EXPECT_EQ(column(c, "SELECT title || ' ' || category_tag || ' ' || sort_order || ' ' || is_enabled "
                        "FROM rss_feeds ORDER BY rowid"),
              (std::vector<std::string>{
                  "Yahoo Zozozir Top Stories Markets 10 1", "CNBC Top Business News Economy 20 1",
                  "MarketWatch Top Stories Markets 30 1", "Federal Reserve Press Releases Rates 40 1"}));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM rss_feeds WHERE url LIKE 'https://%'"), 4);
    EXPECT_EQ(
        column(
            c,
            "SELECT module_key || ' ' || sort_order || ' ' || is_enabled FROM home_modules ORDER BY rowid"),
        (std::vector<std::string>{"kpiStrip 0 1", "financialAlerts 10 1", "favoriteAccounts 20 1",
                                  "upcomingBills 30 1", "budgetPulse 40 1", "portfolioTicker 50 1",
                                  "whatIfScenarios 60 1", "marketNews 70 1", "recentActivity 80 1"}));
    // The id is a fixed text, not a generated one. The test on watched securities at the end
    // expects the same id in each moved item.
    EXPECT_EQ(text(c, "SELECT id || ' ' || name || ' ' || notes || ' ' || sort_order FROM watchlists"),
              "watchlist_default Default Watchlist Primary tracked symbols 0");
    EXPECT_TRUE(ledra::parseTimestamp(QString::fromStdString(text(c, "SELECT created_at FROM watchlists"))));
}

// ALTER TABLE ADD COLUMN appends to the end of a table, so the tail of each column list shows
// which columns came later and in what order.
TEST(VaultMigrations, AddedColumnsComeLastInTheirTablesInOrder) {
    Connection c = openMemory();
    VaultMigrations::migrate(c);
    struct Case {
        const char* tableInfo;
        // The first entry is the column that stood last before the additions, and the rest are the
        // added ones. It anchors the comparison, so an unexpected column between the old and the
        // new ones is noticed.
        std::vector<std::string> lastColumns;
    };
    const Case cases[] = {
        {"PRAGMA table_info(accounts)", {"updated_at", "interest_rate"}},
        {"PRAGMA table_info(loan_terms)",
         {"updated_at", "linked_asset_account_id", "purchase_price", "monthly_property_tax_escrow",
          "monthly_insurance_escrow", "monthly_pmi", "monthly_hoa", "property_tax_category_id",
          "insurance_category_id", "pmi_category_id", "hoa_category_id", "escrow_balance"}},
        {"PRAGMA table_info(document_attachments)",
         {"created_at", "property_cost_record_id", "embedded_data"}},
        {"PRAGMA table_info(transactions)", {"updated_at", "is_reimbursable", "expense_report_id"}},
        {"PRAGMA table_info(transaction_splits)", {"tax_related", "is_reimbursable", "expense_report_id"}},
        {"PRAGMA table_info(investment_transactions)",
         {"updated_at", "is_espp", "espp_plan_id", "espp_offering_date", "espp_offering_fmv",
          "espp_purchase_fmv"}},
        {"PRAGMA table_info(csv_import_templates)", {"created_at", "skip_rows", "sign_column", "fee_column"}},
    };
    std::size_t added = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tableInfo);
        std::vector<std::string> names;
        for (const auto& row : c.fetchAll(k.tableInfo))
            names.push_back(row.text(u"name").value_or(QString()).toStdString());
        // Guards the iterator arithmetic below, which would otherwise step back past the
        // beginning. An unknown table also stops here, since table_info returns no rows for it.
        ASSERT_GE(names.size(), k.lastColumns.size());
        EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(k.lastColumns.size()),
                                           names.end()),
                  k.lastColumns);
        // One is subtracted for the anchor column. The cases add 1, 11, 2, 2, 2, 5 and 3 columns,
        // which gives the 26 expected after the loop.
        added += k.lastColumns.size() - 1;
    }
    EXPECT_EQ(added, 26u);
}

TEST(VaultMigrations, ACSVTemplateStoredBeforeSkipsNoRowsAndLeavesTheSignToTheReader) {
    Connection c = openMemory();
    // Stops before skip_rows and sign_column are added, so the row inserted next is one that has
    // never had a value for them.
    migrateThrough(c, "v26_price_history_index");
    c.execute("INSERT INTO csv_import_templates (id, name, has_header_row, delimiter, date_column, date_format, "
              "payee_column, amount_column, negate_amounts, created_at) VALUES ('T1', 'Bank', 1, ';', 0, 'auto', 1, 2, "
              "0, '2024-01-02 03:04:05.000')");
    VaultMigrations::migrate(c);
    // quote() turns a null into the text NULL; without it the joined string would itself be null.
    // The result shows that the new columns get no default value, and that the stored delimiter is
    // kept.
    EXPECT_EQ(text(c, "SELECT quote(skip_rows) || ' ' || quote(sign_column) || ' ' || delimiter FROM "
                      "csv_import_templates"),
              "NULL NULL ;");
}

TEST(VaultMigrations, ACSVTemplateStoredBeforeLeavesTheFeeColumnToTheReader) {
    Connection c = openMemory();
    migrateThrough(c, "v29_unreadable_lines_index_widened");
    // The template carries an explicit sign_column of -1, so the check below can tell a kept value
    // from one that was reset while fee_column was added.
    c.execute("INSERT INTO csv_import_templates (id, name, has_header_row, delimiter, date_column, date_format, "
              "payee_column, amount_column, negate_amounts, created_at, sign_column) VALUES ('T1', 'Bank', 1, ',', 0, "
              "'auto', 1, 2, 0, '2024-01-02 03:04:05.000', -1)");
    VaultMigrations::migrate(c);
    EXPECT_EQ(text(c, "SELECT quote(fee_column) || ' ' || sign_column FROM csv_import_templates"), "NULL -1");
}

TEST(VaultMigrations, OlderVaultCatchesUpToTheSameSchemaAsANewOne) {
    Connection fresh = openMemory();
    VaultMigrations::migrate(fresh);
    const std::vector<std::string> expected = schemaOf(fresh);

    // Each known step serves once as the stopping point, from a vault with only the first
    // migration to one that is already complete and has nothing left to run. A newly added step is
    // therefore covered without changing the loop, but the expected version "30" has to be raised
    // with it.
    for (const QString& name : VaultMigrations::knownNames()) {
        SCOPED_TRACE(name.toStdString());
        Connection c = openMemory();
        // The temporary byte array lives until the end of this statement, which is long enough for
        // the call that uses its pointer.
        migrateThrough(c, name.toUtf8().constData());
        VaultMigrations::migrate(c);
        EXPECT_EQ(schemaOf(c), expected);
        EXPECT_EQ(text(c, "SELECT value FROM vault_metadata WHERE key = 'schema_version'"), "30");
        // The catch-up data steps find the complete seed and add nothing to it.
        EXPECT_EQ(text(c, kSeedCounts), "7/118/5/4/9/1/0");
    }
}

// Gives each test its own temporary directory with one vault file in it. Repeated calls to open()
// reach the same file, which lets a test close a vault and open it again; an in-memory database
// would be lost in between.
class VaultFile : public testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so no test works with a
    // directory that could not be created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    [[nodiscard]] Connection open() const {
        return Connection::open(m_dir.filePath(QStringLiteral("vault.ledramac")),
                                Connection::Mode::ReadWriteCreate);
    }
    // Uses EXPECT_TRUE because the ASSERT macros need a function that returns void. If the file
    // can't be opened, the test is marked as failed and continues with the bytes read, which are
    // then empty.
    [[nodiscard]] QByteArray bytes() const {
        QFile file(m_dir.filePath(QStringLiteral("vault.ledramac")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir m_dir;
};

// The inner block ends the first connection before the snapshot is taken. The second migrate finds
// every step recorded and must not write even a timestamp, since a single changed byte would fail
// the comparison.
TEST_F(VaultFile, SecondOpenChangesNothing) {
    {
        Connection c = open();
        VaultMigrations::migrate(c);
    }
    const QByteArray before = bytes();
    Connection c = open();
    VaultMigrations::migrate(c);
    EXPECT_EQ(bytes(), before);
}

TEST_F(VaultFile, VaultFromANewerBuildIsRefusedAndLeftUntouched) {
    {
        Connection c = open();
        migrateThrough(c, "v12_refine_shopping_and_media_categories");
        // The build already has a v20 step, but under another name, and 20 is below its highest
        // number, 30. The vault's own schema_version is still 12. Only comparing the recorded
        // names with the known ones can reveal that this vault comes from elsewhere.
        c.execute("INSERT INTO schema_migrations (identifier) VALUES ('v20_something_new')");
    }
    const QByteArray before = bytes();
    Connection c = open();
    try {
        VaultMigrations::migrate(c);
        // Reached only if migrate returns normally. An exception of a type other than
        // DatabaseError is not caught here and fails the test through GoogleTest.
        FAIL() << "expected the vault to be refused";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description().toStdString(),
                  "This vault was created by a newer version of Quillfen and cannot be opened.");
    }
    // The steps after v12 were still pending, so a version of 12 shows that the refusal came
    // before any of them ran. The byte comparison extends this to the rest of the file.
    EXPECT_EQ(text(c, "SELECT value FROM vault_metadata WHERE key = 'schema_version'"), "12");
    EXPECT_EQ(bytes(), before);
}

// Stops one step before accounts gain the interest_rate column. Both accounts have the type
// 'loan', but only LOAN has a loan_terms row, so the test shows that the rate depends on that row
// and not on the account type. An account without terms keeps a null rate.
TEST(VaultMigrationDataSteps, LoanAccountsTakeTheirLoanRate) {
    Connection c = openMemory();
    migrateThrough(c, "v8_planning_and_goals");
    const QString now = ledra::formatTimestamp(ledra::currentTimestamp());
    for (const char* id : {"LOAN", "CHECKING"}) {
        c.execute("INSERT INTO accounts (id, name, type, opening_date, created_at, updated_at) "
                  "VALUES (?1, ?1, 'loan', '2024-01-01', ?2, ?2)",
                  {QString::fromUtf8(id), now});
    }
    c.execute("INSERT INTO loan_terms (id, account_id, original_principal, annual_interest_rate, start_date, "
              "created_at, updated_at) VALUES ('T', 'LOAN', 1000000, 6.25, '2024-01-01', ?1, ?1)",
              {now});
    VaultMigrations::migrate(c);
    const auto loan = c.fetchOne("SELECT interest_rate FROM accounts WHERE id = 'LOAN'");
    ASSERT_TRUE(loan);
    // An exact comparison works because 6.25 has an exact binary representation; a rate such as
    // 6.1 would depend on rounding.
    EXPECT_EQ(loan->real(u"interest_rate"), 6.25);
    EXPECT_EQ(text(c, "SELECT interest_rate FROM accounts WHERE id = 'CHECKING'"), "NULL");
}

TEST(VaultMigrationDataSteps, MissingHomeModulesAreAddedAndTheUsersChoicesKept) {
    Connection c = openMemory();
    migrateThrough(c, "v9_account_interest_rate");
    // Two of the nine modules are removed and one is switched off and moved, which gives the later
    // step both something to add and something it must leave alone.
    c.exec("DELETE FROM home_modules WHERE module_key IN ('marketNews', 'recentActivity');"
           "UPDATE home_modules SET is_enabled = 0, sort_order = 95 WHERE module_key = 'kpiStrip';");
    VaultMigrations::migrate(c);
    // The missing modules return with their seeded positions 70 and 80. kpiStrip keeps the user's
    // 95 and stays disabled, so it sorts last. Seven remaining rows plus two added ones give the
    // nine counted below.
    EXPECT_EQ(column(c,
                     "SELECT module_key || ' ' || sort_order || ' ' || is_enabled FROM home_modules "
                     "WHERE module_key IN ('kpiStrip', 'marketNews', 'recentActivity') ORDER BY sort_order"),
              (std::vector<std::string>{"marketNews 70 1", "recentActivity 80 1", "kpiStrip 95 0"}));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM home_modules"), 9);
}

TEST(VaultMigrationDataSteps, ShoppingAndMediaCategoriesAreCompleted) {
    // Lists every child under any group spelled "shopping" in whatever case, so a second group
    // created beside a renamed one would show up as extra lines.
    constexpr const char* kShoppingTree =
        "SELECT p.name || ' ' || p.sort_order || ' > ' || c.name || ' ' || c.sort_order || ' ' || c.kind "
        "|| ' ' || c.tax_related || ' ' || c.is_hidden FROM categories c JOIN categories p ON c.parent_id = "
        "p.id "
        "WHERE LOWER(p.name) = 'shopping' ORDER BY c.sort_order";
    {
        SCOPED_TRACE("no shopping group: a new one goes after the largest top-level sort order");
        Connection c = openMemory();
        migrateThrough(c, "v11_pdf_statement_profiles");
        c.exec("DELETE FROM categories WHERE name = 'Shopping' AND parent_id IS NULL;"
               "DELETE FROM categories WHERE name = 'News & Publications';");
        VaultMigrations::migrate(c);
        // The seeded group stands at 180, as the next block shows, so 230 proves that the
        // replacement was placed at the end and did not return to its old position. Its children
        // are numbered afresh from 0 in steps of ten.
        EXPECT_EQ(column(c, kShoppingTree),
                  (std::vector<std::string>{"Shopping 230 > General Merchandise 0 expense 0 0",
                                            "Shopping 230 > Electronics & Tech 10 expense 0 0",
                                            "Shopping 230 > Books & Media 20 expense 0 0"}));
        EXPECT_EQ(text(c, "SELECT c.sort_order FROM categories c JOIN categories p ON c.parent_id = p.id "
                          "WHERE p.name = 'Subscriptions & Software' AND c.name = 'News & Publications'"),
                  "20");
    }
    {
        SCOPED_TRACE("a group in capitals is reused and only its missing children added");
        Connection c = openMemory();
        migrateThrough(c, "v11_pdf_statement_profiles");
        c.exec("UPDATE categories SET name = 'SHOPPING' WHERE name = 'Shopping' AND parent_id IS NULL;"
               "DELETE FROM categories WHERE name = 'Electronics & Tech';"
               "UPDATE categories SET sort_order = 50 WHERE name = 'General Merchandise';");
        VaultMigrations::migrate(c);
        // General Merchandise keeps the edited position 50 and therefore sorts last, while
        // Electronics & Tech comes back at its usual 10. With one category deleted and one added,
        // the total is again 118, so the group itself was not duplicated.
        EXPECT_EQ(column(c, kShoppingTree),
                  (std::vector<std::string>{"SHOPPING 180 > Electronics & Tech 10 expense 0 0",
                                            "SHOPPING 180 > Books & Media 20 expense 0 0",
                                            "SHOPPING 180 > General Merchandise 50 expense 0 0"}));
        EXPECT_EQ(count(c, "SELECT COUNT(*) FROM categories"), 118);
    }
}

TEST(VaultMigrationDataSteps, MortgageInsuranceIsAddedOnlyUnderTheExactHousingGroup) {
    struct Case {
        const char* name;
        const char* setUp;
        const char* expected;
    };
    // The seed puts this category at 20, while the later step adds it at 25, so the sort order
    // tells which of the two created the row. The group is matched with exact case, unlike the
    // shopping group, so the lower-case name gets no new child. "SELECT 1" leaves the vault
    // unchanged.
    const Case cases[] = {
        {"missing under Home & Housing", "DELETE FROM categories WHERE name = 'Mortgage Insurance (PMI)'",
         "25"},
        {"group renamed in lower case",
         "DELETE FROM categories WHERE name = 'Mortgage Insurance (PMI)';"
         "UPDATE categories SET name = 'home & housing' WHERE name = 'Home & Housing'",
         "<no row>"},
        {"already present", "SELECT 1", "20"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Connection c = openMemory();
        migrateThrough(c, "v12_refine_shopping_and_media_categories");
        c.exec(k.setUp);
        VaultMigrations::migrate(c);
        EXPECT_EQ(text(c, "SELECT sort_order FROM categories WHERE name = 'Mortgage Insurance (PMI)'"),
                  k.expected);
        // text() reads only the first row and would miss a duplicate. The bound is at most one,
        // not exactly one, because the renamed group ends up with none.
        EXPECT_LE(count(c, "SELECT COUNT(*) FROM categories WHERE name = 'Mortgage Insurance (PMI)'"), 1);
    }
}

TEST(VaultMigrationDataSteps, WatchedSecuritiesMoveToTheDefaultWatchlistBySymbol) {
    Connection c = openMemory();
    migrateThrough(c, "v15_tax_intelligence_hub");
    const QString now = ledra::formatTimestamp(ledra::currentTimestamp());
    for (const char* symbol : {"MSFT", "AAPL", "IBM", "TSLA"}) {
        // Wrapping the symbol in a QByteArray compares the characters; comparing two const char
        // pointers would compare addresses.
        const std::int64_t watched = QByteArray(symbol) == "TSLA" ? 0 : 1;
        c.execute(
            "INSERT INTO securities (id, symbol, name, is_watchlist, created_at) VALUES (?1, ?1, ?1, ?2, ?3)",
            {QString::fromUtf8(symbol), watched, now});
    }
    VaultMigrations::migrate(c);
    // The symbols were inserted as MSFT, AAPL, IBM, so the positions 0, 1 and 2 follow the
    // alphabet and not the insertion order. TSLA has the flag at 0 and is left out. The id equals
    // the symbol here, which makes security_id readable in the expected strings.
    EXPECT_EQ(column(c, "SELECT security_id || ' ' || sort_order || ' ' || watchlist_id FROM watchlist_items "
                        "ORDER BY sort_order"),
              (std::vector<std::string>{"AAPL 0 watchlist_default", "IBM 1 watchlist_default",
                                        "MSFT 2 watchlist_default"}));
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM watchlist_items i JOIN watchlists w ON w.id = i.watchlist_id "
                       "WHERE i.created_at = w.created_at"),
              3);
    // The flag on the securities stays set after the move: the three watched ones still carry it
    // beside their new watchlist items.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM securities WHERE is_watchlist = 1"), 3);
}

} // namespace
