/*
 * Stores a loan account's terms in one row per account and reads them back. A save checks the
 * rate, then in a single write call checks the account, looks up the identity of a row already
 * there, updates or inserts all columns, and copies the rate to the account. Both statements take
 * their parameters from one helper, so the SQL text and the record's column list have to stay in
 * step.
 */
#include "Services/LoanService.h"

#include "Models/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace ledra {

namespace {

constexpr const char* kAccountExists = "SELECT COUNT(*) FROM accounts WHERE id = ?1";
constexpr const char* kTermsOfAccount = "SELECT * FROM loan_terms WHERE account_id = ?1";
constexpr const char* kStoredIdentity = "SELECT id, created_at FROM loan_terms WHERE account_id = ?1";
// Parameters are bound by position: ?1 to ?25 follow the order of LoanTerms::Columns::all. The
// update below numbers its values the same way, with ?1 moved to the WHERE clause, so one value
// list serves both. A new column has to be added to both statements and the list at the same
// position.
constexpr const char* kInsertTerms =
    "INSERT INTO loan_terms (id, account_id, loan_type, original_principal, annual_interest_rate, term_months, "
    "start_date, monthly_escrow, extra_monthly_principal, interest_category_id, escrow_category_id, "
    "payment_account_id, linked_asset_account_id, purchase_price, monthly_property_tax_escrow, "
    "monthly_insurance_escrow, monthly_pmi, monthly_hoa, property_tax_category_id, insurance_category_id, "
    "pmi_category_id, hoa_category_id, escrow_balance, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
    "?23, ?24, ?25)";
constexpr const char* kUpdateTerms =
    "UPDATE loan_terms SET account_id = ?2, loan_type = ?3, original_principal = ?4, annual_interest_rate = ?5, "
    "term_months = ?6, start_date = ?7, monthly_escrow = ?8, extra_monthly_principal = ?9, "
    "interest_category_id = ?10, escrow_category_id = ?11, payment_account_id = ?12, "
    "linked_asset_account_id = ?13, purchase_price = ?14, monthly_property_tax_escrow = ?15, "
    "monthly_insurance_escrow = ?16, monthly_pmi = ?17, monthly_hoa = ?18, property_tax_category_id = ?19, "
    "insurance_category_id = ?20, pmi_category_id = ?21, hoa_category_id = ?22, escrow_balance = ?23, "
    "created_at = ?24, updated_at = ?25 WHERE id = ?1";
constexpr const char* kCopyRateToAccount = "UPDATE accounts SET interest_rate = ?1, updated_at = ?2 WHERE id = ?3";

// The row's values in column order, for the numbered parameters of the insert and update.
std::vector<SqlValue> columnValues(const LoanTerms& terms) {
    const SqlRow row = terms.toRow();
    std::vector<SqlValue> values;
    values.reserve(LoanTerms::Columns::all.size());
    for (const char* column : LoanTerms::Columns::all)
        values.push_back(row.value(QString::fromLatin1(column)));
    return values;
}

} // namespace

LoanService::LoanService(DbWriter& writer) : m_writer(writer) {}

LoanTerms LoanService::saveLoanTerms(const LoanTerms& terms) {
    // Checked before the write begins, so a bad rate touches neither table.
    if (!std::isfinite(terms.annualInterestRate))
        throw std::invalid_argument("The loan's interest rate is not a number.");
    return m_writer.write([&](Connection& connection) {
        if (connection.fetchInt(kAccountExists, {terms.accountId}).value_or(0) == 0)
            throw LedraError::accountNotFound(terms.accountId);

        // Work on a copy, because the id and times may change and the caller needs the version
        // that was written.
        LoanTerms stored = terms;
        stored.updatedAt = currentTimestamp();
        // Only the identity of the row already there is read, so terms damaged by another program
        // can still be replaced by a save.
        const std::optional<SqlRow> existing = connection.fetchOne(kStoredIdentity, {terms.accountId});
        if (existing) {
            // The update finds its row by id, so without the stored id a caller's fresh id would
            // match no row and the save would change nothing.
            if (const auto id = existing->text(u"id"))
                stored.id = *id;
            // A creation time that is absent or does not parse leaves the caller's createdAt in
            // place.
            if (const auto createdText = existing->text(u"created_at"))
                if (const auto created = parseTimestamp(*createdText))
                    stored.createdAt = *created;
            connection.execute(kUpdateTerms, columnValues(stored));
        } else {
            connection.execute(kInsertTerms, columnValues(stored));
        }
        // The account gets the same timestamp as the terms.
        connection.execute(kCopyRateToAccount,
                           {stored.annualInterestRate, formatTimestamp(stored.updatedAt), stored.accountId});
        return stored;
    });
}

std::optional<LoanTerms> LoanService::fetchLoanTerms(const QString& accountId) {
    return m_writer.read([&](Connection& connection) -> std::optional<LoanTerms> {
        if (const std::optional<SqlRow> row = connection.fetchOne(kTermsOfAccount, {accountId}))
            return LoanTerms::fromRow(*row);
        return std::nullopt;
    });
}

} // namespace ledra
