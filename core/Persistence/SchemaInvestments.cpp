// The investment, loan, property, tax and equity-compensation tables. Amount columns hold
// ten-thousandths of a currency unit, share columns hundred-millionths of a share, and DOUBLE
// columns percents.
#include "Persistence/VaultSchema.h"

#include "Persistence/Connection.h"

namespace ledra::VaultSchema {

namespace {

// A security's currency is free text: quotes may arrive in currencies the vault does not list.
constexpr const char* kInvestmentTables = R"sql(
CREATE TABLE "securities" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "symbol" TEXT NOT NULL UNIQUE,
    "name" TEXT NOT NULL,
    "security_type" TEXT NOT NULL DEFAULT 'stock',
    "asset_class" TEXT NOT NULL DEFAULT 'usEquity',
    "currency_code" TEXT NOT NULL DEFAULT 'USD',
    "is_watchlist" BOOLEAN NOT NULL DEFAULT 0,
    "notes" TEXT,
    "created_at" DATETIME NOT NULL
);
CREATE TABLE "security_prices" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "security_id" TEXT NOT NULL REFERENCES "securities"("id") ON DELETE CASCADE,
    "date" TEXT NOT NULL,
    "price" INTEGER NOT NULL,
    "source" TEXT NOT NULL DEFAULT 'manual'
);
CREATE UNIQUE INDEX "idx_security_prices_unique" ON "security_prices"("security_id", "date");
CREATE TABLE "investment_transactions" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "account_id" TEXT NOT NULL REFERENCES "accounts"("id") ON DELETE CASCADE,
    "security_id" TEXT REFERENCES "securities"("id") ON DELETE RESTRICT,
    "date" TEXT NOT NULL,
    "action" TEXT NOT NULL,
    "shares" INTEGER NOT NULL DEFAULT 0,
    "price_per_share" INTEGER NOT NULL DEFAULT 0,
    "commission" INTEGER NOT NULL DEFAULT 0,
    "total_amount" INTEGER NOT NULL DEFAULT 0,
    "cost_basis_method" TEXT NOT NULL DEFAULT 'fifo',
    "specific_lot_id" TEXT,
    "memo" TEXT,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE INDEX "idx_inv_tx_account_date" ON "investment_transactions"("account_id", "date", "created_at");
CREATE INDEX "idx_inv_tx_security_date" ON "investment_transactions"("security_id", "date");
)sql";

// The UNIQUE account_id allows one set of terms per loan account; a second insert for it fails.
// Deleting that account deletes the terms, while deleting a category or the payment account only
// clears the link. A principal of 300,000.00 is stored as 3000000000, past the signed 32-bit
// range, so it has to be read as a 64-bit integer; a rate of 6.5 percent is stored as 6.5, not
// 0.065.
constexpr const char* kLoanTerms = R"sql(
CREATE TABLE "loan_terms" (
    "id" TEXT NOT NULL PRIMARY KEY,
    "account_id" TEXT NOT NULL UNIQUE REFERENCES "accounts"("id") ON DELETE CASCADE,
    "loan_type" TEXT NOT NULL DEFAULT 'mortgage',
    "original_principal" INTEGER NOT NULL,
    "annual_interest_rate" DOUBLE NOT NULL DEFAULT 0,
    "term_months" INTEGER NOT NULL DEFAULT 360,
    "start_date" TEXT NOT NULL,
    "monthly_escrow" INTEGER NOT NULL DEFAULT 0,
    "extra_monthly_principal" INTEGER NOT NULL DEFAULT 0,
    "interest_category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL,
    "escrow_category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL,
    "payment_account_id" TEXT REFERENCES "accounts"("id") ON DELETE SET NULL,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
)sql";

// One ALTER each, in this order; the NOT NULL columns carry a default so existing rows take 0.
constexpr const char* kLoanPropertyColumns = R"sql(
ALTER TABLE "loan_terms" ADD COLUMN "linked_asset_account_id" TEXT
    REFERENCES "accounts"("id") ON DELETE SET NULL;
ALTER TABLE "loan_terms" ADD COLUMN "purchase_price" INTEGER;
ALTER TABLE "loan_terms" ADD COLUMN "monthly_property_tax_escrow" INTEGER NOT NULL DEFAULT 0;
ALTER TABLE "loan_terms" ADD COLUMN "monthly_insurance_escrow" INTEGER NOT NULL DEFAULT 0;
ALTER TABLE "loan_terms" ADD COLUMN "monthly_pmi" INTEGER NOT NULL DEFAULT 0;
ALTER TABLE "loan_terms" ADD COLUMN "monthly_hoa" INTEGER NOT NULL DEFAULT 0;
ALTER TABLE "loan_terms" ADD COLUMN "property_tax_category_id" TEXT
    REFERENCES "categories"("id") ON DELETE SET NULL;
ALTER TABLE "loan_terms" ADD COLUMN "insurance_category_id" TEXT
    REFERENCES "categories"("id") ON DELETE SET NULL;
ALTER TABLE "loan_terms" ADD COLUMN "pmi_category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL;
ALTER TABLE "loan_terms" ADD COLUMN "hoa_category_id" TEXT REFERENCES "categories"("id") ON DELETE SET NULL;
ALTER TABLE "loan_terms" ADD COLUMN "escrow_balance" INTEGER NOT NULL DEFAULT 0;
)sql";

// Both account links of a cost record are nullable and both cascade, so deleting either account
// removes the record even while the other account remains. None of the indexes is unique: an
// account may have two valuations for one date, or several costs for one year, and a query that
// wants a single row must choose it itself.
constexpr const char* kPropertyTables = R"sql(
CREATE TABLE "asset_valuations" (
    "id" TEXT PRIMARY KEY,
    "account_id" TEXT NOT NULL REFERENCES "accounts"("id") ON DELETE CASCADE,
    "valuation_date" TEXT NOT NULL,
    "market_value" INTEGER NOT NULL,
    "source" TEXT,
    "notes" TEXT,
    "created_at" DATETIME NOT NULL
);
CREATE INDEX "idx_asset_valuations_account_date" ON "asset_valuations"("account_id", "valuation_date");
CREATE TABLE "property_cost_records" (
    "id" TEXT PRIMARY KEY,
    "loan_account_id" TEXT REFERENCES "accounts"("id") ON DELETE CASCADE,
    "asset_account_id" TEXT REFERENCES "accounts"("id") ON DELETE CASCADE,
    "cost_type" TEXT NOT NULL,
    "tax_year" INTEGER NOT NULL,
    "annual_amount" INTEGER NOT NULL,
    "assessed_value" INTEGER,
    "provider_name" TEXT,
    "policy_or_parcel_number" TEXT,
    "paid_via_escrow" BOOLEAN NOT NULL DEFAULT 1,
    "due_date" TEXT,
    "notes" TEXT,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE INDEX "idx_property_cost_records_loan_year" ON "property_cost_records"("loan_account_id", "tax_year");
CREATE INDEX "idx_property_cost_records_asset_year"
    ON "property_cost_records"("asset_account_id", "tax_year");
)sql";

// tax_year is an INTEGER PRIMARY KEY, so the year itself is the rowid.
constexpr const char* kTaxTables = R"sql(
CREATE TABLE "tax_year_profiles" (
    "tax_year" INTEGER PRIMARY KEY,
    "filing_status" TEXT NOT NULL DEFAULT 'marriedFilingJointly',
    "dependents_count" INTEGER NOT NULL DEFAULT 0,
    "state_name" TEXT,
    "effective_state_rate_pct" DOUBLE NOT NULL DEFAULT 4.95,
    "override_agi" INTEGER,
    "override_taxable_income" INTEGER,
    "override_total_federal_tax" INTEGER,
    "charitable_contributions" INTEGER NOT NULL DEFAULT 0,
    "medical_expenses" INTEGER NOT NULL DEFAULT 0,
    "other_itemized_deductions" INTEGER NOT NULL DEFAULT 0,
    "pre_tax_retirement_401k" INTEGER NOT NULL DEFAULT 0,
    "pre_tax_hsa" INTEGER NOT NULL DEFAULT 0,
    "traditional_ira" INTEGER NOT NULL DEFAULT 0,
    "notes" TEXT,
    "updated_at" DATETIME NOT NULL
);
CREATE TABLE "tax_form_records" (
    "id" TEXT PRIMARY KEY,
    "tax_year" INTEGER NOT NULL,
    "form_type" TEXT NOT NULL,
    "issuer_name" TEXT NOT NULL,
    "account_or_ein_last4" TEXT,
    "gross_income" INTEGER NOT NULL DEFAULT 0,
    "federal_tax_withheld" INTEGER NOT NULL DEFAULT 0,
    "state_tax_withheld" INTEGER NOT NULL DEFAULT 0,
    "social_security_tax" INTEGER NOT NULL DEFAULT 0,
    "medicare_tax" INTEGER NOT NULL DEFAULT 0,
    "qualified_dividends" INTEGER NOT NULL DEFAULT 0,
    "short_term_gains" INTEGER NOT NULL DEFAULT 0,
    "long_term_gains" INTEGER NOT NULL DEFAULT 0,
    "mortgage_interest" INTEGER NOT NULL DEFAULT 0,
    "property_taxes" INTEGER NOT NULL DEFAULT 0,
    "pre_tax_contributions" INTEGER NOT NULL DEFAULT 0,
    "agi" INTEGER,
    "taxable_income" INTEGER,
    "total_federal_tax" INTEGER,
    "total_state_tax" INTEGER,
    "refund_or_owed" INTEGER,
    "source_file_name" TEXT,
    "attachment_id" TEXT REFERENCES "document_attachments"("id") ON DELETE SET NULL,
    "notes" TEXT,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE INDEX "idx_tax_form_records_year_type" ON "tax_form_records"("tax_year", "form_type");
CREATE TABLE "tax_bracket_schedules" (
    "id" TEXT PRIMARY KEY,
    "tax_year" INTEGER NOT NULL,
    "filing_status" TEXT NOT NULL,
    "standard_deduction" INTEGER NOT NULL,
    "salt_cap" INTEGER NOT NULL,
    "brackets_json" TEXT NOT NULL,
    "capital_gains_brackets_json" TEXT NOT NULL,
    "is_custom" BOOLEAN NOT NULL DEFAULT 0,
    "updated_at" DATETIME NOT NULL
);
CREATE UNIQUE INDEX "idx_tax_bracket_schedules_year_status"
    ON "tax_bracket_schedules"("tax_year", "filing_status");
)sql";

// The unique pair lets a security stand once in a watchlist, yet in several watchlists at once.
// Deleting a watchlist or a security removes the items that join them and leaves the other side
// alone. Items added without a sort_order all tie at 0, so a stable order needs a second sort key.
constexpr const char* kWatchlistTables = R"sql(
CREATE TABLE "watchlists" (
    "id" TEXT PRIMARY KEY,
    "name" TEXT NOT NULL,
    "notes" TEXT,
    "sort_order" INTEGER NOT NULL DEFAULT 0,
    "created_at" DATETIME NOT NULL
);
CREATE TABLE "watchlist_items" (
    "id" TEXT PRIMARY KEY,
    "watchlist_id" TEXT NOT NULL REFERENCES "watchlists"("id") ON DELETE CASCADE,
    "security_id" TEXT NOT NULL REFERENCES "securities"("id") ON DELETE CASCADE,
    "sort_order" INTEGER NOT NULL DEFAULT 0,
    "created_at" DATETIME NOT NULL
);
CREATE UNIQUE INDEX "idx_watchlist_items_pair" ON "watchlist_items"("watchlist_id", "security_id");
)sql";

// Deleting a grant removes its tranches but not the investment transactions they point to;
// deleting such a transaction only clears the link, and the tranche keeps its status and share
// counts. A grant whose security is deleted still has its own symbol. A tranche of 12.5 shares is
// stored as 1250000000. No constraint ties the tranches' sum to total_shares, or withheld plus net
// shares to shares, so that agreement rests with the code that writes them.
constexpr const char* kStockGrantTables = R"sql(
CREATE TABLE "stock_grants" (
    "id" TEXT PRIMARY KEY,
    "name" TEXT NOT NULL,
    "employer_name" TEXT NOT NULL DEFAULT '',
    "award_type" TEXT NOT NULL DEFAULT 'rsu',
    "symbol" TEXT NOT NULL,
    "security_id" TEXT REFERENCES "securities"("id") ON DELETE SET NULL,
    "is_private_company" BOOLEAN NOT NULL DEFAULT 0,
    "manual_share_price" INTEGER,
    "manual_price_date" TEXT,
    "strike_price" INTEGER NOT NULL DEFAULT 0,
    "grant_date" TEXT NOT NULL,
    "total_shares" INTEGER NOT NULL,
    "vesting_months" INTEGER NOT NULL DEFAULT 36,
    "cliff_months" INTEGER NOT NULL DEFAULT 0,
    "schedule_preset" TEXT NOT NULL DEFAULT 'quarterly',
    "default_withholding_pct" DOUBLE NOT NULL DEFAULT 22.0,
    "filed_83b_election" BOOLEAN NOT NULL DEFAULT 0,
    "destination_account_id" TEXT REFERENCES "accounts"("id") ON DELETE SET NULL,
    "notes" TEXT,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
CREATE TABLE "vesting_tranches" (
    "id" TEXT PRIMARY KEY,
    "grant_id" TEXT NOT NULL REFERENCES "stock_grants"("id") ON DELETE CASCADE,
    "tranche_number" INTEGER NOT NULL,
    "vest_date" TEXT NOT NULL,
    "shares" INTEGER NOT NULL,
    "status" TEXT NOT NULL DEFAULT 'unvested',
    "vest_fmv_price" INTEGER,
    "shares_withheld_for_tax" INTEGER NOT NULL DEFAULT 0,
    "net_shares_deposited" INTEGER NOT NULL DEFAULT 0,
    "deposited_transaction_id" TEXT REFERENCES "investment_transactions"("id") ON DELETE SET NULL,
    "notes" TEXT
);
CREATE INDEX "idx_vesting_tranches_grant_date" ON "vesting_tranches"("grant_id", "vest_date");
)sql";

// annual_fmv_limit defaults to the yearly purchase limit, 25,000.00 in ten-thousandths.
constexpr const char* kEsppPlans = R"sql(
CREATE TABLE "espp_plans" (
    "id" TEXT PRIMARY KEY,
    "name" TEXT NOT NULL,
    "employer_name" TEXT NOT NULL DEFAULT '',
    "symbol" TEXT NOT NULL,
    "security_id" TEXT REFERENCES "securities"("id") ON DELETE SET NULL,
    "destination_account_id" TEXT REFERENCES "accounts"("id") ON DELETE SET NULL,
    "discount_pct" DOUBLE NOT NULL DEFAULT 15.0,
    "has_lookback" BOOLEAN NOT NULL DEFAULT 1,
    "offering_period_months" INTEGER NOT NULL DEFAULT 6,
    "current_offering_start" TEXT NOT NULL,
    "current_offering_fmv" INTEGER,
    "next_purchase_date" TEXT NOT NULL,
    "contribution_per_paycheck" INTEGER NOT NULL DEFAULT 0,
    "paychecks_per_year" INTEGER NOT NULL DEFAULT 26,
    "accumulated_cash" INTEGER NOT NULL DEFAULT 0,
    "annual_fmv_limit" INTEGER NOT NULL DEFAULT 250000000,
    "is_active" BOOLEAN NOT NULL DEFAULT 1,
    "notes" TEXT,
    "created_at" DATETIME NOT NULL,
    "updated_at" DATETIME NOT NULL
);
)sql";

// SQLite adds a NOT NULL column only with a non-NULL default, hence the 0 that existing
// transactions take; the other columns start as NULL. Deleting a plan clears espp_plan_id alone:
// is_espp, the offering date and both fmv values stay on the transaction.
constexpr const char* kEsppPurchaseColumns = R"sql(
ALTER TABLE "investment_transactions" ADD COLUMN "is_espp" BOOLEAN NOT NULL DEFAULT 0;
ALTER TABLE "investment_transactions" ADD COLUMN "espp_plan_id" TEXT
    REFERENCES "espp_plans"("id") ON DELETE SET NULL;
ALTER TABLE "investment_transactions" ADD COLUMN "espp_offering_date" TEXT;
ALTER TABLE "investment_transactions" ADD COLUMN "espp_offering_fmv" INTEGER;
ALTER TABLE "investment_transactions" ADD COLUMN "espp_purchase_fmv" INTEGER;
)sql";

} // namespace

// A security that has transactions cannot be deleted (RESTRICT), while one without them takes its
// prices along. The unique index allows one price per security and date, so a later quote for the
// same day has to replace the stored row. specific_lot_id carries no REFERENCES, so SQLite neither
// checks it nor clears it.
void createInvestmentTables(Connection& connection) {
    connection.exec(kInvestmentTables);
}
// Has to run before addLoanPropertyColumns(), which alters this table.
void createLoanTerms(Connection& connection) {
    connection.exec(kLoanTerms);
}
// Works once only: a repeat fails on the first ALTER, as the column is already there. Existing
// loans get NULL for purchase_price and the links, which keeps an unset price distinct from 0.
void addLoanPropertyColumns(Connection& connection) {
    connection.exec(kLoanPropertyColumns);
}
// Plain CREATE TABLE, here as in the other create functions, so a repeat on the same database
// fails instead of passing over the existing table.
void createPropertyTables(Connection& connection) {
    connection.exec(kPropertyTables);
}
// Always bind tax_year when inserting a profile: SQLite fills a NULL INTEGER PRIMARY KEY with a
// number of its own instead of refusing it. Forms and bracket schedules hold the year without a
// reference, so they can exist for a year that has no profile, and outlive one that is deleted. A
// NULL override differs from an override of 0. Each year and filing status has at most one bracket
// schedule.
void createTaxTables(Connection& connection) {
    connection.exec(kTaxTables);
}
// Items refer to securities, so createInvestmentTables() has to come before the first item is
// written.
void createWatchlistTables(Connection& connection) {
    connection.exec(kWatchlistTables);
}
// Tranches refer to investment_transactions and grants to securities, both from
// createInvestmentTables(); with foreign keys enforced, writes here fail while those tables are
// absent.
void createStockGrantTables(Connection& connection) {
    connection.exec(kStockGrantTables);
}
// Belongs before addEsppPurchaseColumns(), whose new column refers to espp_plans.
void createEsppPlans(Connection& connection) {
    connection.exec(kEsppPlans);
}
// Alters investment_transactions, so createInvestmentTables() must have run. SQLite would accept
// the new reference without espp_plans, but with foreign keys enforced later inserts of any
// investment transaction would then fail, even those with no plan.
void addEsppPurchaseColumns(Connection& connection) {
    connection.exec(kEsppPurchaseColumns);
}

} // namespace ledra::VaultSchema
