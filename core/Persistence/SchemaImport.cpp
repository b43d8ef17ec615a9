// The statement import tables: import batches, the review queue, payee clean-up rules, CSV
// templates and PDF statement profiles.
#include "Persistence/VaultSchema.h"

#include "Persistence/Connection.h"

namespace ledra::VaultSchema {

namespace {

// With foreign keys enforced, deleting an account removes its batches and queue items, and
// deleting a batch removes its items. The suggested and matched links are only cleared: an item
// whose matched transaction is deleted stays in the queue with its status and match_confidence
// unchanged. The fitid index is not unique, so the table accepts the same fitid twice for one
// account and leaves finding duplicates to the importing code. A CSV template's name is unique, so
// saving a second one under the same name fails.
constexpr const char* kImportTables = R"sql(
CREATE TABLE "import_batches" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "account_id" TEXT NOT NULL REFERENCES "accounts"("id") ON DELETE CASCADE,
    "source_format" TEXT NOT NULL,
    "file_name" TEXT NOT NULL,
    "imported_at" DATETIME NOT NULL,
    "total_count" INTEGER NOT NULL DEFAULT 0,
    "skipped_duplicate_count" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "idx_import_batches_account" ON "import_batches"("account_id", "imported_at");
CREATE TABLE "import_queue_items" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "batch_id" TEXT NOT NULL REFERENCES "import_batches"("id") ON DELETE CASCADE,
    "account_id" TEXT NOT NULL REFERENCES "accounts"("id") ON DELETE CASCADE,
    "date" TEXT NOT NULL,
    "number" TEXT,
    "raw_payee" TEXT NOT NULL,
    "cleaned_payee" TEXT NOT NULL,
    "memo" TEXT,
    "amount" INTEGER NOT NULL,
    "kind" TEXT NOT NULL,
    "fitid" TEXT,
    "suggested_category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL,
    "suggested_transfer_account_id" TEXT REFERENCES "accounts"("id") ON DELETE SET NULL,
    "matched_transaction_id" TEXT REFERENCES "transactions"("id") ON DELETE SET NULL,
    "match_confidence" DOUBLE NOT NULL DEFAULT 0,
    "status" TEXT NOT NULL DEFAULT 'pending',
    "raw_splits_json" TEXT
);
CREATE INDEX "idx_import_queue_account_status" ON "import_queue_items"("account_id", "status", "date");
CREATE INDEX "idx_import_queue_fitid" ON "import_queue_items"("account_id", "fitid");
CREATE TABLE "payee_cleanup_rules" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "match_pattern" TEXT NOT NULL,
    "match_mode" TEXT NOT NULL DEFAULT 'contains',
    "replacement_payee" TEXT NOT NULL,
    "default_category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL,
    "is_enabled" BOOLEAN NOT NULL DEFAULT 1,
    "sort_order" INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE "csv_import_templates" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL UNIQUE,
    "has_header_row" BOOLEAN NOT NULL DEFAULT 1,
    "delimiter" TEXT NOT NULL DEFAULT ',',
    "date_column" INTEGER NOT NULL DEFAULT 0,
    "date_format" TEXT NOT NULL DEFAULT 'auto',
    "payee_column" INTEGER NOT NULL DEFAULT 1,
    "memo_column" INTEGER,
    "amount_column" INTEGER,
    "debit_column" INTEGER,
    "credit_column" INTEGER,
    "number_column" INTEGER,
    "category_column" INTEGER,
    "negate_amounts" BOOLEAN NOT NULL DEFAULT 0,
    "created_at" DATETIME NOT NULL
);
)sql";

// Unlike a CSV template's name, a profile's name may repeat; only the id tells two profiles apart.
// Deleting the default account clears the link and keeps the profile.
constexpr const char* kPdfStatementProfiles = R"sql(
CREATE TABLE "pdf_statement_profiles" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "institution_keyword" TEXT NOT NULL DEFAULT '',
    "account_style" TEXT NOT NULL DEFAULT 'auto',
    "invert_signs" BOOLEAN NOT NULL DEFAULT 0,
    "has_running_balance_column" BOOLEAN NOT NULL DEFAULT 1,
    "ignore_patterns_csv" TEXT NOT NULL DEFAULT '',
    "default_account_id" TEXT REFERENCES "accounts"("id") ON DELETE SET NULL,
    "created_at" DATETIME NOT NULL
);
)sql";

} // namespace

// The tables refer to accounts, categories and transactions, which must exist before rows are
// written here with foreign keys enforced. There is no IF NOT EXISTS, so a second run on the same
// database fails.
void createImportTables(Connection& connection) {
    connection.exec(kImportTables);
}
void createPdfStatementProfiles(Connection& connection) {
    connection.exec(kPdfStatementProfiles);
}

} // namespace ledra::VaultSchema
