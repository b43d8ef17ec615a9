// The ledger tables: vault facts, currencies, accounts, categories, classifications, payees,
// reconciliations, transactions with their split lines, and document attachments.
#include "Persistence/VaultSchema.h"

#include "Persistence/Connection.h"

namespace ledra::VaultSchema {

namespace {

// Neither this script nor the others here use IF NOT EXISTS or contain a BEGIN or COMMIT, so each
// suits a database that lacks its objects, and a second run fails on the first name that already
// exists. Both tables are keyed by text: writing a second row with the same key fails unless the
// statement replaces or updates the first.
constexpr const char* kMetadataAndCurrencies = R"sql(
CREATE TABLE "vault_metadata" (
    "key" TEXT NOT NULL PRIMARY KEY,
    "value" TEXT NOT NULL
);
CREATE TABLE "currencies" (
    "code" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "symbol" TEXT NOT NULL,
    "decimal_places" INTEGER NOT NULL DEFAULT 2
);
)sql";

// transfer_transaction_id deliberately has no foreign key: the two legs of a transfer name each
// other, so one leg is always written before the row it points to exists.
constexpr const char* kLedgerTables = R"sql(
CREATE TABLE "accounts" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "type" TEXT NOT NULL,
    "currency_code" TEXT NOT NULL DEFAULT 'USD' REFERENCES "currencies"("code") ON DELETE RESTRICT,
    "institution_name" TEXT,
    "account_number_last4" TEXT,
    "opening_balance" INTEGER NOT NULL DEFAULT 0,
    "opening_date" TEXT NOT NULL,
    "credit_limit" INTEGER,
    "is_favorite" BOOLEAN NOT NULL DEFAULT 0,
    "is_closed" BOOLEAN NOT NULL DEFAULT 0,
    "notes" TEXT,
    "sort_order" INTEGER NOT NULL DEFAULT 0,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE TABLE "categories" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "parent_id" TEXT REFERENCES "categories"("id") ON DELETE CASCADE,
    "kind" TEXT NOT NULL,
    "tax_related" BOOLEAN NOT NULL DEFAULT 0,
    "tax_line_item" TEXT,
    "is_hidden" BOOLEAN NOT NULL DEFAULT 0,
    "sort_order" INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX "idx_categories_parent" ON "categories"("parent_id");
CREATE TABLE "classifications" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "parent_id" TEXT REFERENCES "classifications"("id") ON DELETE CASCADE,
    "sort_order" INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE "payees" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "name" TEXT NOT NULL,
    "normalized_name" TEXT NOT NULL UNIQUE,
    "default_category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL,
    "default_classification_id" TEXT REFERENCES "classifications"("id") ON DELETE SET NULL,
    "default_amount" INTEGER,
    "default_memo" TEXT,
    "last_used_at" DATETIME
);
CREATE TABLE "reconciliations" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "account_id" TEXT NOT NULL REFERENCES "accounts"("id") ON DELETE CASCADE,
    "statement_date" TEXT NOT NULL,
    "starting_balance" INTEGER NOT NULL,
    "ending_balance" INTEGER NOT NULL,
    "interest_earned" INTEGER NOT NULL DEFAULT 0,
    "service_charge" INTEGER NOT NULL DEFAULT 0,
    "completed_at" DATETIME NOT NULL
);
CREATE INDEX "idx_reconciliations_account" ON "reconciliations"("account_id", "statement_date");
CREATE TABLE "transactions" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "account_id" TEXT NOT NULL REFERENCES "accounts"("id") ON DELETE CASCADE,
    "date" TEXT NOT NULL,
    "number" TEXT,
    "payee_id" TEXT REFERENCES "payees"("id") ON DELETE SET NULL,
    "payee_name" TEXT NOT NULL DEFAULT '',
    "category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL,
    "classification_id" TEXT REFERENCES "classifications"("id") ON DELETE SET NULL,
    "memo" TEXT,
    "amount" INTEGER NOT NULL,
    "kind" TEXT NOT NULL,
    "status" TEXT NOT NULL DEFAULT 'unreconciled',
    "transfer_account_id" TEXT REFERENCES "accounts"("id") ON DELETE SET NULL,
    "transfer_transaction_id" TEXT,
    "reconciliation_id" TEXT REFERENCES "reconciliations"("id") ON DELETE SET NULL,
    "fitid" TEXT,
    "is_split" BOOLEAN NOT NULL DEFAULT 0,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE INDEX "idx_transactions_account_date" ON "transactions"("account_id", "date", "created_at");
CREATE INDEX "idx_transactions_transfer" ON "transactions"("transfer_transaction_id");
CREATE INDEX "idx_transactions_payee" ON "transactions"("payee_id");
CREATE INDEX "idx_transactions_fitid" ON "transactions"("account_id", "fitid");
CREATE TABLE "transaction_splits" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "transaction_id" TEXT NOT NULL REFERENCES "transactions"("id") ON DELETE CASCADE,
    "sort_order" INTEGER NOT NULL DEFAULT 0,
    "category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL,
    "classification_id" TEXT REFERENCES "classifications"("id") ON DELETE SET NULL,
    "memo" TEXT,
    "amount" INTEGER NOT NULL,
    "tax_related" BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX "idx_splits_transaction" ON "transaction_splits"("transaction_id", "sort_order");
)sql";

// Both owner links may be NULL, so a row can belong to a transaction, to a recurring series, to
// both or to neither; the table does not require one. Deleting an owner deletes the row by
// cascade, but SQL touches only the row: a file at relative_path stays on disk unless other code
// removes it. The two indexes let SQLite find the rows of a deleted owner without scanning the
// table.
constexpr const char* kDocumentAttachments = R"sql(
CREATE TABLE "document_attachments" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "transaction_id" TEXT REFERENCES "transactions"("id") ON DELETE CASCADE,
    "recurring_series_id" TEXT REFERENCES "recurring_series"("id") ON DELETE CASCADE,
    "original_file_name" TEXT NOT NULL,
    "relative_path" TEXT NOT NULL,
    "file_extension" TEXT NOT NULL,
    "file_size_bytes" INTEGER NOT NULL DEFAULT 0,
    "sha256" TEXT,
    "extracted_text" TEXT,
    "created_at" DATETIME NOT NULL
);
CREATE INDEX "idx_attachments_tx" ON "document_attachments"("transaction_id");
CREATE INDEX "idx_attachments_series" ON "document_attachments"("recurring_series_id");
)sql";

// The column has no default, so accounts that exist when it is added read NULL, which stays
// distinct from a stored rate of 0.
constexpr const char* kAccountInterestRate = R"sql(
ALTER TABLE "accounts" ADD COLUMN "interest_rate" DOUBLE;
)sql";

// The new link must be nullable with no default: with foreign keys enforced, SQLite refuses to add
// a REFERENCES column whose default is not NULL. Existing attachments therefore start with no cost
// record, and those linked later are deleted together with it.
constexpr const char* kAttachmentPropertyCostLink = R"sql(
ALTER TABLE "document_attachments" ADD COLUMN "property_cost_record_id" TEXT
    REFERENCES "property_cost_records"("id") ON DELETE CASCADE;
CREATE INDEX "idx_document_attachments_property_cost" ON "document_attachments"("property_cost_record_id");
)sql";

// SQLite adds a NOT NULL column only with a non-NULL default, hence DEFAULT 0, which also marks
// the existing rows as not reimbursable. The link and the flag are independent: if a split has
// is_reimbursable 1 and points to a report, deleting that report sets expense_report_id to NULL
// and leaves the flag at 1. Transactions and splits each carry their own pair of columns, and no
// constraint keeps a split in step with its transaction.
constexpr const char* kExpenseReportLinks = R"sql(
ALTER TABLE "transactions" ADD COLUMN "is_reimbursable" BOOLEAN NOT NULL DEFAULT 0;
ALTER TABLE "transactions" ADD COLUMN "expense_report_id" TEXT
    REFERENCES "expense_reports"("id") ON DELETE SET NULL;
CREATE INDEX "idx_transactions_expense_report" ON "transactions"("expense_report_id");
ALTER TABLE "transaction_splits" ADD COLUMN "is_reimbursable" BOOLEAN NOT NULL DEFAULT 0;
ALTER TABLE "transaction_splits" ADD COLUMN "expense_report_id" TEXT
    REFERENCES "expense_reports"("id") ON DELETE SET NULL;
CREATE INDEX "idx_transaction_splits_expense_report" ON "transaction_splits"("expense_report_id");
)sql";

// Existing rows get NULL here. relative_path stays NOT NULL, so a row that carries its bytes in
// this column still has to supply a path.
constexpr const char* kEmbeddedAttachmentData = R"sql(
ALTER TABLE "document_attachments" ADD COLUMN "embedded_data" BLOB;
)sql";

} // namespace

// Creates the tables empty. An account inserted without a currency_code gets 'USD', so with
// foreign keys enforced that insert fails until currencies holds a 'USD' row.
void createMetadataAndCurrencies(Connection& connection) {
    connection.exec(kMetadataAndCurrencies);
}
// The delete rules act only on connections with foreign keys enabled. Deleting an account then
// removes its reconciliations, its transactions and their splits. For a transfer from account A to
// B, deleting A leaves B's leg in place: its transfer_account_id becomes NULL, while its
// transfer_transaction_id still holds the id of the deleted leg. Deleting a category removes its
// whole subtree, and transactions, splits and payees that used it keep their rows with a NULL
// category. A currency that an account uses cannot be deleted.
void createLedgerTables(Connection& connection) {
    connection.exec(kLedgerTables);
}
// SQLite accepts a REFERENCES clause before the named table exists, so this can run ahead of the
// script that creates recurring_series; with foreign keys enforced, rows can be written only once
// that table is there.
void createDocumentAttachments(Connection& connection) {
    connection.exec(kDocumentAttachments);
}
// Needs the accounts table; a repeated run fails because the column name is already taken.
void addAccountInterestRate(Connection& connection) {
    connection.exec(kAccountInterestRate);
}
// Needs document_attachments, since both statements alter or index it.
void addAttachmentPropertyCostLink(Connection& connection) {
    connection.exec(kAttachmentPropertyCostLink);
}
// Needs transactions and transaction_splits. Each index comes after the column it covers, so the
// order of the statements matters.
void addExpenseReportLinks(Connection& connection) {
    connection.exec(kExpenseReportLinks);
}
// Needs document_attachments, like the property cost link, but neither of these two depends on the
// other.
void addEmbeddedAttachmentData(Connection& connection) {
    connection.exec(kEmbeddedAttachmentData);
}

} // namespace ledra::VaultSchema
