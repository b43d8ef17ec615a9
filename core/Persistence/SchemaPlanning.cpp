// The planning and reporting tables: recurring series and their overrides, budgets, saved
// reports, news feeds, home modules, savings goals and expense reports.
#include "Persistence/VaultSchema.h"

#include "Persistence/Connection.h"

namespace ledra::VaultSchema {

namespace {

// The unique index allows one override for each series and original due date, so changing an
// occurrence again means updating its row. Keying on the original date keeps the match when the
// occurrence moves: one due on the 1st and moved to the 4th still has the 1st in original_due_date
// and the 4th in override_date. Deleting the entered transaction clears only the link; the
// override row remains. The index on is_active and next_due_date serves a search for active series
// due up to some date.
constexpr const char* kRecurringTables = R"sql(
CREATE TABLE "recurring_series" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "account_id" TEXT NOT NULL REFERENCES "accounts"("id") ON DELETE CASCADE,
    "name" TEXT NOT NULL,
    "payee_name" TEXT NOT NULL,
    "category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL,
    "classification_id" TEXT REFERENCES "classifications"("id") ON DELETE SET NULL,
    "transfer_account_id" TEXT REFERENCES "accounts"("id") ON DELETE SET NULL,
    "memo" TEXT,
    "amount" INTEGER NOT NULL,
    "kind" TEXT NOT NULL,
    "frequency" TEXT NOT NULL DEFAULT 'monthly',
    "interval" INTEGER NOT NULL DEFAULT 1,
    "weekend_adjustment" TEXT NOT NULL DEFAULT 'none',
    "start_date" TEXT NOT NULL,
    "next_due_date" TEXT NOT NULL,
    "end_date" TEXT,
    "remaining_occurrences" INTEGER,
    "auto_enter" BOOLEAN NOT NULL DEFAULT 0,
    "auto_enter_days_ahead" INTEGER NOT NULL DEFAULT 0,
    "is_active" BOOLEAN NOT NULL DEFAULT 1,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE INDEX "idx_recurring_series_active_due" ON "recurring_series"("is_active", "next_due_date");
CREATE TABLE "recurring_overrides" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "series_id" TEXT NOT NULL REFERENCES "recurring_series"("id") ON DELETE CASCADE,
    "original_due_date" TEXT NOT NULL,
    "action" TEXT NOT NULL,
    "override_date" TEXT,
    "override_amount" INTEGER,
    "override_memo" TEXT,
    "entered_transaction_id" TEXT REFERENCES "transactions"("id") ON DELETE SET NULL
);
CREATE UNIQUE INDEX "idx_recurring_overrides_unique"
    ON "recurring_overrides"("series_id", "original_due_date");
)sql";

// A category appears at most once in a budget, while the year is not unique, so several budgets
// may cover the same one. Deleting a category deletes its budget items instead of leaving them
// without a category, because category_id is NOT NULL.
constexpr const char* kBudgetTables = R"sql(
CREATE TABLE "budgets" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "year" INTEGER NOT NULL,
    "is_active" BOOLEAN NOT NULL DEFAULT 1,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE TABLE "budget_items" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "budget_id" TEXT NOT NULL REFERENCES "budgets"("id") ON DELETE CASCADE,
    "category_id" TEXT NOT NULL REFERENCES "categories"("id") ON DELETE CASCADE,
    "cadence" TEXT NOT NULL DEFAULT 'monthly',
    "monthly_amount" INTEGER NOT NULL DEFAULT 0,
    "seasonal_amounts_json" TEXT,
    "rollover_enabled" BOOLEAN NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX "idx_budget_items_unique" ON "budget_items"("budget_id", "category_id");
)sql";

// account_ids_json is plain text outside the foreign keys, so deleting an account does not change
// it, and its readers can meet ids that no longer exist. The UNIQUE columns compare exactly,
// including case: two feed urls that differ only in letter case count as different.
constexpr const char* kReportAndHomeTables = R"sql(
CREATE TABLE "saved_reports" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "report_type" TEXT NOT NULL,
    "date_preset" TEXT NOT NULL DEFAULT 'ytd',
    "account_ids_json" TEXT,
    "only_reconciled" BOOLEAN NOT NULL DEFAULT 0,
    "created_at" DATETIME NOT NULL
);
CREATE TABLE "rss_feeds" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "title" TEXT NOT NULL,
    "url" TEXT NOT NULL UNIQUE,
    "category_tag" TEXT NOT NULL DEFAULT 'Markets',
    "is_enabled" BOOLEAN NOT NULL DEFAULT 1,
    "sort_order" INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE "home_modules" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "module_key" TEXT NOT NULL UNIQUE,
    "is_enabled" BOOLEAN NOT NULL DEFAULT 1,
    "sort_order" INTEGER NOT NULL DEFAULT 0
);
)sql";

// The goal outlives its linked account: deleting the account sets linked_account_id to NULL and
// leaves current_saved, which is a stored figure, as it was.
constexpr const char* kSavingsGoals = R"sql(
CREATE TABLE "savings_goals" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "goal_type" TEXT NOT NULL DEFAULT 'custom',
    "target_amount" INTEGER NOT NULL,
    "current_saved" INTEGER NOT NULL DEFAULT 0,
    "monthly_contribution" INTEGER NOT NULL DEFAULT 0,
    "expected_annual_return" DOUBLE NOT NULL DEFAULT 6.0,
    "inflation_rate" DOUBLE NOT NULL DEFAULT 2.5,
    "target_date" TEXT NOT NULL,
    "linked_account_id" TEXT REFERENCES "accounts"("id") ON DELETE SET NULL,
    "notes" TEXT,
    "created_at" DATETIME NOT NULL
);
)sql";

// A transaction can be applied to several reports but only once to each: 60 to one report and 40
// to another takes two rows, while raising the 60 to 70 means updating applied_amount. Deleting
// either the report or the transaction removes the row that joins them.
constexpr const char* kExpenseReportTables = R"sql(
CREATE TABLE "expense_reports" (
    "id" TEXT PRIMARY KEY,
    "title" TEXT NOT NULL,
    "employer_or_client" TEXT,
    "status" TEXT NOT NULL DEFAULT 'draft',
    "submitted_date" TEXT,
    "reimbursed_date" TEXT,
    "notes" TEXT,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE TABLE "expense_report_reimbursements" (
    "id" TEXT PRIMARY KEY,
    "expense_report_id" TEXT NOT NULL REFERENCES "expense_reports"("id") ON DELETE CASCADE,
    "transaction_id" TEXT NOT NULL REFERENCES "transactions"("id") ON DELETE CASCADE,
    "applied_amount" INTEGER NOT NULL,
    "created_at" DATETIME NOT NULL
);
CREATE UNIQUE INDEX "idx_expense_report_reimbursements_pair"
    ON "expense_report_reimbursements"("expense_report_id", "transaction_id");
)sql";

} // namespace

// The overrides refer to both the series and the transactions, so with foreign keys enforced the
// ledger tables must exist before rows are written here.
void createRecurringTables(Connection& connection) {
    connection.exec(kRecurringTables);
}
// Budget items refer to categories from the ledger tables.
void createBudgetTables(Connection& connection) {
    connection.exec(kBudgetTables);
}
// These three tables have no foreign keys, so they depend on no other script.
void createReportAndHomeTables(Connection& connection) {
    connection.exec(kReportAndHomeTables);
}
// Refers only to accounts, and the link is optional.
void createSavingsGoals(Connection& connection) {
    connection.exec(kSavingsGoals);
}
// This script and addExpenseReportLinks refer to each other's tables. SQLite checks such
// references when rows are written, not when tables are created, so the reports can be created
// first and the link columns added afterwards.
void createExpenseReportTables(Connection& connection) {
    connection.exec(kExpenseReportTables);
}

} // namespace ledra::VaultSchema
