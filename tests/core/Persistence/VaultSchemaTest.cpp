// The constraints of the migrated schema, exercised through plain SQL: what deleting a row does
// to the rows that point at it, which duplicates are refused and what omitted columns store.
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/VaultMigrations.h"

#include <gtest/gtest.h>

#include <string>

using ledra::Connection;
using ledra::DatabaseError;

namespace {

// SQLite's text names neither the key nor the table, so one constant serves every refused
// reference. A test that expects it must break just one key, or it cannot tell which one refused.
constexpr const char* kForeignKeyFailed = "FOREIGN KEY constraint failed";

// Gives each test a newly migrated database of its own and two ways to question it: value() for
// what is stored, failureOf() for what is refused. Since nothing carries over between tests, they
// can reuse ids such as 'T' and 'B' freely.
class VaultSchema : public testing::Test {
protected:
    void SetUp() override { ledra::VaultMigrations::migrate(m_db); }

    // The first column of the first row as text; further rows are ignored, so a query should
    // narrow itself to one. A missing row gives "<no row>", which keeps it apart from a stored
    // NULL. Doubles pass through std::to_string and get six decimals (2.5 becomes "2.500000");
    // queries that expect SQLite's own form join the value to text with || first.
    std::string value(const char* sql) {
        const auto row = m_db.fetchOne(sql);
        if (!row) return "<no row>";
        const ledra::SqlValue& v = row->columns().front().second;
        if (const auto* s = std::get_if<QString>(&v)) return s->toStdString();
        if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
        if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
        return "NULL";
    }

    // SQLite's description of the failure, or "ok". (A RESTRICT key fails with a different
    // extended code than other foreign keys, but with the same description.)
    std::string failureOf(const char* sql) {
        // The statement really runs: after "ok" its changes stay in the database and later checks
        // see them. An exception of another type is not caught here and fails the test.
        try {
            m_db.exec(sql);
        } catch (const DatabaseError& error) {
            return error.description().toStdString();
        }
        return "ok";
    }

    // Each connection to ":memory:" has a private database that ends with it. The member is built
    // before SetUp() runs, so the migration finds it open and empty.
    Connection m_db = Connection::open(QStringLiteral(":memory:"), Connection::Mode::ReadWriteCreate);
};

// Two accounts for the tests to build on, one to delete and one to keep. The currency is left out
// on purpose of the insert's brevity but matters: it falls to the default USD, which makes that
// currency one in use.
constexpr const char* kAccounts =
    "INSERT INTO accounts (id, name, type, opening_date, created_at, updated_at) VALUES "
    "('A', 'Doomed', 'checking', '2024-01-01', 't', 't'), ('B', 'Kept', 'checking', '2024-01-01', 't', 't');";

// Tells apart two kinds of reference to a deleted account. A row that belongs to the account goes
// with it; a row that belongs to another account and merely mentions it stays, with the mention
// set to NULL.
TEST_F(VaultSchema, DeletingAnAccountRemovesItsRowsAndClearsOtherPointers) {
    m_db.exec(kAccounts);
    // Ids ending in A belong to the doomed account and those ending in B to the kept one, whose
    // rows point at A wherever a column allows it. D1, D2 and D3 hang on rows of A, D4 on PB. Rows
    // are inserted after the ones they refer to, because a key is checked as its statement ends.
    m_db.exec(R"sql(
        INSERT INTO transactions (id, account_id, date, amount, kind, transfer_account_id, created_at, updated_at)
            VALUES ('T1', 'A', '2024-02-01', -100, 'transfer', 'B', 't', 't');
        INSERT INTO transactions (id, account_id, date, amount, kind, transfer_account_id, transfer_transaction_id,
                                  created_at, updated_at)
            VALUES ('T2', 'B', '2024-02-01', 100, 'transfer', 'A', 'T1', 't', 't');
        INSERT INTO transaction_splits (id, transaction_id, amount) VALUES ('S1', 'T1', -100);
        INSERT INTO reconciliations (id, account_id, statement_date, starting_balance, ending_balance, completed_at)
            VALUES ('R', 'A', '2024-02-28', 0, 0, 't');
        INSERT INTO import_batches (id, account_id, source_format, file_name, imported_at)
            VALUES ('IA', 'A', 'ofx', 'a.ofx', 't'), ('IB', 'B', 'ofx', 'b.ofx', 't');
        INSERT INTO import_queue_items (id, batch_id, account_id, date, raw_payee, cleaned_payee, amount, kind,
                                        suggested_transfer_account_id, matched_transaction_id)
            VALUES ('QA', 'IA', 'A', '2024-02-01', 'x', 'x', 1, 'deposit', NULL, NULL),
                   ('QB', 'IB', 'B', '2024-02-01', 'x', 'x', 1, 'deposit', 'A', 'T1');
        INSERT INTO recurring_series (id, account_id, name, payee_name, amount, kind, start_date, next_due_date,
                                      transfer_account_id, created_at, updated_at)
            VALUES ('RA', 'A', 'Rent', 'Landlord', -5, 'payment', '2024-01-01', '2024-03-01', NULL, 't', 't'),
                   ('RB', 'B', 'Save', 'Me', -5, 'transfer', '2024-01-01', '2024-03-01', 'A', 't', 't');
        INSERT INTO loan_terms (id, account_id, original_principal, start_date, payment_account_id,
                                linked_asset_account_id, created_at, updated_at)
            VALUES ('LA', 'A', 1, '2024-01-01', NULL, NULL, 't', 't'), ('LB', 'B', 1, '2024-01-01', 'A', 'A', 't', 't');
        INSERT INTO asset_valuations (id, account_id, valuation_date, market_value, created_at)
            VALUES ('V', 'A', '2024-01-01', 1, 't');
        INSERT INTO property_cost_records (id, loan_account_id, asset_account_id, cost_type, tax_year, annual_amount,
                                           created_at, updated_at)
            VALUES ('PA', 'A', NULL, 'propertyTax', 2024, 1, 't', 't'), ('PB', NULL, 'B', 'hoa', 2024, 1, 't', 't');
        INSERT INTO document_attachments (id, transaction_id, recurring_series_id, property_cost_record_id,
                                          original_file_name, relative_path, file_extension, created_at)
            VALUES ('D1', 'T1', NULL, NULL, 'r.pdf', 'r.pdf', 'pdf', 't'),
                   ('D2', NULL, 'RA', NULL, 'b.pdf', 'b.pdf', 'pdf', 't'),
                   ('D3', NULL, NULL, 'PA', 'p.pdf', 'p.pdf', 'pdf', 't'),
                   ('D4', NULL, NULL, 'PB', 'k.pdf', 'k.pdf', 'pdf', 't');
        INSERT INTO investment_transactions (id, account_id, date, action, created_at, updated_at)
            VALUES ('IT', 'A', '2024-01-01', 'deposit', 't', 't');
        INSERT INTO pdf_statement_profiles (id, name, default_account_id, created_at) VALUES ('P', 'Bank', 'A', 't');
        INSERT INTO savings_goals (id, name, target_amount, target_date, linked_account_id, created_at)
            VALUES ('G', 'Trip', 1, '2025-01-01', 'A', 't');
        INSERT INTO stock_grants (id, name, symbol, grant_date, total_shares, destination_account_id, created_at,
                                  updated_at) VALUES ('SG', 'RSU', 'X', '2024-01-01', 1, 'A', 't', 't');
        INSERT INTO espp_plans (id, name, symbol, destination_account_id, current_offering_start, next_purchase_date,
                                created_at, updated_at) VALUES ('E', 'Plan', 'X', 'A', '2024-01-01', '2024-06-30', 't', 't');
        INSERT INTO expense_reports (id, title, created_at, updated_at) VALUES ('ER', 'Trip', 't', 't');
        INSERT INTO expense_report_reimbursements (id, expense_report_id, transaction_id, applied_amount, created_at)
            VALUES ('RR', 'ER', 'T1', 100, 't');
    )sql");

    // Only the account is deleted by hand; the rest is the work of the keys. It runs over more
    // than one step: A takes T1 with it, and T1 in turn takes the split S1, the document D1 and
    // the reimbursement RR.
    m_db.exec("DELETE FROM accounts WHERE id = 'A'");

    // Lists the ids left in twelve tables as one string, so both a row that wrongly stays and one
    // that wrongly goes show up. The inner ORDER BY puts the ids in a steady order. D4 survives
    // because its cost record PB is tied to account B.
    EXPECT_EQ(
        value(
            "SELECT group_concat(id) FROM (SELECT id FROM transactions UNION ALL SELECT id FROM "
            "transaction_splits UNION ALL SELECT id FROM reconciliations UNION ALL SELECT id FROM "
            "import_batches UNION ALL SELECT id FROM import_queue_items UNION ALL SELECT id FROM "
            "recurring_series UNION ALL SELECT id FROM loan_terms UNION ALL SELECT id FROM asset_valuations "
            "UNION ALL SELECT id FROM property_cost_records UNION ALL SELECT id FROM document_attachments "
            "UNION ALL SELECT id FROM investment_transactions UNION ALL SELECT id FROM "
            "expense_report_reimbursements ORDER BY 1)"),
        "D4,IB,LB,PB,QB,RB,T2");
    // The other leg of a transfer keeps its pointer: that column deliberately has no key.
    EXPECT_EQ(value("SELECT COALESCE(transfer_account_id, '-') || ' ' || transfer_transaction_id "
                    "FROM transactions WHERE id = 'T2'"),
              "- T1");
    // No WHERE is needed, as QB is the only item left. It loses both pointers, one to A itself and
    // one to T1, which went as a consequence of A. COALESCE turns each NULL into a dash, since ||
    // with a NULL operand yields NULL for the whole text.
    EXPECT_EQ(
        value("SELECT COALESCE(suggested_transfer_account_id, '-') || COALESCE(matched_transaction_id, '-') "
              "FROM import_queue_items"),
        "--");
    // RA and LA were inserted with these columns already NULL, so the counts here and below would
    // be 2 if either had survived. A count of 1 means that RB or LB alone remains and has been
    // cleared.
    EXPECT_EQ(value("SELECT COUNT(*) FROM recurring_series WHERE transfer_account_id IS NULL"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM loan_terms WHERE payment_account_id IS NULL "
                    "AND linked_asset_account_id IS NULL"),
              "1");
    // IS NULL and AND yield 1 or 0 in SQLite, so a single "1" answers for four pointers; "0" means
    // that at least one still holds an id.
    EXPECT_EQ(value("SELECT (SELECT default_account_id FROM pdf_statement_profiles) IS NULL AND "
                    "(SELECT linked_account_id FROM savings_goals) IS NULL AND "
                    "(SELECT destination_account_id FROM stock_grants) IS NULL AND "
                    "(SELECT destination_account_id FROM espp_plans) IS NULL"),
              "1");
}

// Covers both directions of a key: a transaction cannot name an account that does not exist, and a
// currency cannot go while an account uses it.
TEST_F(VaultSchema, LedgerKeysRefuseOrphansAndInUseCurrencies) {
    m_db.exec(kAccounts);
    // Every other column has an acceptable value, which leaves the unknown account as the one
    // reason to refuse the row.
    EXPECT_EQ(
        failureOf("INSERT INTO transactions (id, account_id, date, amount, kind, created_at, updated_at) "
                  "VALUES ('T', 'NOPE', '2024-01-01', 1, 'deposit', 't', 't')"),
        kForeignKeyFailed);
    // Both accounts hold USD by default although the test never writes it, while no row refers to
    // JPY, so only the second delete goes through.
    EXPECT_EQ(failureOf("DELETE FROM currencies WHERE code = 'USD'"), kForeignKeyFailed);
    EXPECT_EQ(failureOf("DELETE FROM currencies WHERE code = 'JPY'"), "ok");
}

TEST_F(VaultSchema, DeletingACategoryRemovesChildrenAndBudgetLinesAndClearsPointers) {
    m_db.exec(kAccounts);
    // Category ids are not known to the test, so the id of Groceries is looked up by name and kept
    // in a temporary table. Every row below points at Groceries, not at the parent that is
    // deleted, which makes the keys work through two levels.
    m_db.exec(R"sql(
        CREATE TEMP TABLE food AS SELECT id FROM categories WHERE name = 'Groceries';
        INSERT INTO transactions (id, account_id, date, amount, kind, category_id, created_at, updated_at)
            VALUES ('T', 'B', '2024-01-01', -1, 'payment', (SELECT id FROM food), 't', 't');
        INSERT INTO transaction_splits (id, transaction_id, amount, category_id) VALUES ('S', 'T', -1, (SELECT id FROM food));
        INSERT INTO payees (id, name, normalized_name, default_category_id) VALUES ('P', 'Shop', 'shop', (SELECT id FROM food));
        INSERT INTO payee_cleanup_rules (id, match_pattern, replacement_payee, default_category_id)
            VALUES ('RULE', 'SHOP', 'Shop', (SELECT id FROM food));
        INSERT INTO budgets (id, name, year, created_at, updated_at) VALUES ('BU', 'Plan', 2024, 't', 't');
        INSERT INTO budget_items (id, budget_id, category_id) VALUES ('BI', 'BU', (SELECT id FROM food));
        INSERT INTO loan_terms (id, account_id, original_principal, start_date, interest_category_id, created_at,
                                updated_at) VALUES ('L', 'B', 1, '2024-01-01', (SELECT id FROM food), 't', 't');
    )sql");
    // The parent_id condition limits the delete to the top-level category of that name. Groceries
    // goes because it lies beneath it.
    m_db.exec("DELETE FROM categories WHERE name = 'Food' AND parent_id IS NULL");
    // The categories left of those the migration creates, as the test adds none. The figure has to
    // be adjusted whenever that built-in list changes.
    EXPECT_EQ(value("SELECT COUNT(*) FROM categories"), "115");
    EXPECT_EQ(value("SELECT COUNT(*) FROM budget_items"), "0");
    // A budget line means nothing without its category and is deleted, but these rows keep their
    // own worth and lose only the pointer. The cleanup rule is picked by id so that the answer
    // does not depend on other rows in its table.
    EXPECT_EQ(value("SELECT (SELECT category_id FROM transactions) IS NULL AND "
                    "(SELECT category_id FROM transaction_splits) IS NULL AND "
                    "(SELECT default_category_id FROM payees) IS NULL AND "
                    "(SELECT default_category_id FROM payee_cleanup_rules WHERE id = 'RULE') IS NULL AND "
                    "(SELECT interest_category_id FROM loan_terms) IS NULL"),
              "1");
}

// Three outcomes for one parent table: an investment transaction blocks the delete, prices and
// watchlist entries go along with the security, and a stock grant stays without its pointer.
TEST_F(VaultSchema, SecurityInUseCannotBeDeletedAndAFreeOneTakesItsPricesAlong) {
    m_db.exec(kAccounts);
    m_db.exec(R"sql(
        INSERT INTO securities (id, symbol, name, created_at) VALUES ('USED', 'U', 'Used', 't'), ('FREE', 'F', 'Free', 't');
        INSERT INTO investment_transactions (id, account_id, security_id, date, action, created_at, updated_at)
            VALUES ('IT', 'B', 'USED', '2024-01-01', 'buy', 't', 't');
        INSERT INTO security_prices (id, security_id, date, price) VALUES ('PR', 'FREE', '2024-01-01', 10);
        INSERT INTO watchlist_items (id, watchlist_id, security_id, created_at) VALUES ('W', 'watchlist_default', 'FREE', 't');
        INSERT INTO stock_grants (id, name, symbol, security_id, grant_date, total_shares, created_at, updated_at)
            VALUES ('SG', 'RSU', 'F', 'FREE', '2024-01-01', 1, 't', 't');
    )sql");
    EXPECT_EQ(failureOf("DELETE FROM securities WHERE id = 'USED'"), kForeignKeyFailed);
    // The refused delete must leave the transaction as it was, not merely report an error.
    EXPECT_EQ(value("SELECT COUNT(*) FROM investment_transactions"), "1");
    m_db.exec("DELETE FROM securities WHERE id = 'FREE'");
    // Counts cannot be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(value("SELECT (SELECT COUNT(*) FROM security_prices) + (SELECT COUNT(*) FROM watchlist_items)"),
              "0");
    // Reads from the table itself, so a deleted grant would give "<no row>"; "1" shows that the
    // grant is still there and its pointer is cleared.
    EXPECT_EQ(value("SELECT security_id IS NULL FROM stock_grants"), "1");
}

// Each case runs one insert twice: the first must succeed and the second must break a unique key.
// The cases share one database and their rows pile up, so a new case needs values that no earlier
// one has taken.
TEST_F(VaultSchema, UniqueKeysRefuseDuplicates) {
    m_db.exec(kAccounts);
    // Parents for the cases to refer to. Security S already holds the symbol AAPL, which is why
    // the symbol case inserts MSFT: with AAPL its first insert would fail.
    m_db.exec(R"sql(
        INSERT INTO transactions (id, account_id, date, amount, kind, created_at, updated_at)
            VALUES ('T', 'B', '2024-01-01', 1, 'deposit', 't', 't');
        INSERT INTO recurring_series (id, account_id, name, payee_name, amount, kind, start_date, next_due_date,
                                      created_at, updated_at)
            VALUES ('RS', 'B', 'Rent', 'L', -5, 'payment', '2024-01-01', '2024-02-01', 't', 't');
        INSERT INTO budgets (id, name, year, created_at, updated_at) VALUES ('BU', 'Plan', 2024, 't', 't');
        INSERT INTO expense_reports (id, title, created_at, updated_at) VALUES ('ER', 'Trip', 't', 't');
        INSERT INTO securities (id, symbol, name, created_at) VALUES ('S', 'AAPL', 'Apple', 't');
    )sql");
    struct Case {
        const char* name;
        const char* insertTwice;
    };
    // randomblob(8) in hex gives a new id of 16 digits on each run. A fixed id would collide with
    // itself, and SQLite reports a repeated primary key with the same "UNIQUE constraint failed"
    // text, so the case would pass without the key it is meant to check.
    const Case cases[] = {
        {"payee normalized name",
         "INSERT INTO payees (id, name, normalized_name) VALUES (lower(hex(randomblob(8))), "
         "'Shop', 'shop')"},
        {"csv template name", "INSERT INTO csv_import_templates (id, name, created_at) VALUES "
                              "(lower(hex(randomblob(8))), 'Bank', 't')"},
        {"override per occurrence",
         "INSERT INTO recurring_overrides (id, series_id, original_due_date, action) "
         "VALUES (lower(hex(randomblob(8))), 'RS', '2024-02-01', 'skip')"},
        {"budget line per category",
         "INSERT INTO budget_items (id, budget_id, category_id) VALUES "
         "(lower(hex(randomblob(8))), 'BU', (SELECT id FROM categories LIMIT 1))"},
        {"feed url",
         "INSERT INTO rss_feeds (id, title, url) VALUES (lower(hex(randomblob(8))), 'F', 'https://x')"},
        {"home module key",
         "INSERT INTO home_modules (id, module_key) VALUES (lower(hex(randomblob(8))), 'extra')"},
        {"report link per deposit",
         "INSERT INTO expense_report_reimbursements (id, expense_report_id, transaction_id, "
         "applied_amount, created_at) VALUES (lower(hex(randomblob(8))), 'ER', 'T', 1, 't')"},
        {"security symbol", "INSERT INTO securities (id, symbol, name, created_at) VALUES "
                            "(lower(hex(randomblob(8))), 'MSFT', 'Microsoft', 't')"},
        {"price per day", "INSERT INTO security_prices (id, security_id, date, price) VALUES "
                          "(lower(hex(randomblob(8))), 'S', '2024-01-02', 1)"},
        {"loan terms per account",
         "INSERT INTO loan_terms (id, account_id, original_principal, start_date, "
         "created_at, updated_at) VALUES (lower(hex(randomblob(8))), 'B', 1, '2024-01-01', "
         "'t', 't')"},
        {"bracket schedule per year and status",
         "INSERT INTO tax_bracket_schedules (id, tax_year, filing_status, standard_deduction, salt_cap, "
         "brackets_json, capital_gains_brackets_json, updated_at) VALUES (lower(hex(randomblob(8))), 2024, "
         "'single', "
         "1, 1, '[]', '[]', 't')"},
        {"security once per watchlist",
         "INSERT INTO watchlist_items (id, watchlist_id, security_id, created_at) "
         "VALUES (lower(hex(randomblob(8))), 'watchlist_default', 'S', 't')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(c.insertTwice), "ok");
        // SQLite appends the table and column to this text, so only the start is compared:
        // rfind(..., 0) can match at position 0 alone and gives npos otherwise. The streamed text
        // is evaluated only when the check fails, and it then runs the insert once more.
        EXPECT_EQ(failureOf(c.insertTwice).rfind("UNIQUE constraint failed", 0), 0u)
            << failureOf(c.insertTwice);
    }
}

// The inserts leave out the columns under test, so whatever is read back was supplied by the
// schema. Changing a default in a migration changes what these rows hold.
TEST_F(VaultSchema, OmittedColumnsTakeTheirDefaults) {
    m_db.exec(kAccounts);
    m_db.exec(R"sql(
        INSERT INTO import_batches (id, account_id, source_format, file_name, imported_at)
            VALUES ('IB', 'B', 'csv', 'b.csv', 't');
        INSERT INTO import_queue_items (id, batch_id, account_id, date, raw_payee, cleaned_payee, amount, kind)
            VALUES ('Q', 'IB', 'B', '2024-01-01', 'x', 'x', 1, 'deposit');
        INSERT INTO payee_cleanup_rules (id, match_pattern, replacement_payee) VALUES ('RULE', 'X', 'Y');
        INSERT INTO recurring_series (id, account_id, name, payee_name, amount, kind, start_date, next_due_date,
                                      created_at, updated_at)
            VALUES ('RS', 'B', 'Rent', 'L', -5, 'payment', '2024-01-01', '2024-02-01', 't', 't');
        INSERT INTO savings_goals (id, name, target_amount, target_date, created_at) VALUES ('G', 'Trip', 1, '2025-01-01', 't');
        INSERT INTO tax_year_profiles (tax_year, updated_at) VALUES (2024, 't');
        INSERT INTO espp_plans (id, name, symbol, current_offering_start, next_purchase_date, created_at, updated_at)
            VALUES ('E', 'Plan', 'X', '2024-01-01', '2024-06-30', 't', 't');
        INSERT INTO transactions (id, account_id, date, amount, kind, created_at, updated_at)
            VALUES ('T', 'B', '2024-01-01', 1, 'deposit', 't', 't');
    )sql");
    struct Case {
        const char* query;
        const char* expected;
    };
    // Joining with || checks several columns at once: "USD0000" is the currency followed by four
    // zeros, and "contains10" is the mode, enabled 1 and sort order 0. A NULL would turn the whole
    // result into NULL, so columns that may be NULL are read through typeof(). In the transactions
    // case payee_name adds no characters, yet it cannot be NULL. The rowid case gives 2024 because
    // tax_year, as an integer primary key, is the rowid itself; a separate one would start at 1.
    const Case cases[] = {
        {"SELECT currency_code || opening_balance || is_favorite || is_closed || sort_order FROM accounts "
         "WHERE id = 'B'",
         "USD0000"},
        {"SELECT status || match_confidence || typeof(match_confidence) FROM import_queue_items",
         "pending0.0real"},
        {"SELECT match_mode || is_enabled || sort_order FROM payee_cleanup_rules WHERE id = 'RULE'",
         "contains10"},
        {"SELECT frequency || interval || weekend_adjustment || is_active FROM recurring_series",
         "monthly1none1"},
        {"SELECT goal_type || ' ' || expected_annual_return || ' ' || inflation_rate FROM savings_goals",
         "custom 6.0 2.5"},
        {"SELECT filing_status || ' ' || dependents_count || ' ' || effective_state_rate_pct FROM "
         "tax_year_profiles",
         "marriedFilingJointly 0 4.95"},
        {"SELECT discount_pct || ' ' || has_lookback || ' ' || paychecks_per_year || ' ' || annual_fmv_limit "
         "FROM espp_plans",
         "15.0 1 26 250000000"},
        {"SELECT payee_name || status || is_split || is_reimbursable || typeof(expense_report_id) FROM "
         "transactions",
         "unreconciled00null"},
        {"SELECT rowid FROM tax_year_profiles", "2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every default that
        // differs, each under its own query.
        EXPECT_EQ(value(c.query), c.expected);
    }
}

} // namespace
