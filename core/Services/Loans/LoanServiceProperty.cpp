/*
 * Stores property valuations and yearly cost records, and brings the ledger and the loan terms
 * into line with them. Methods without a Connection parameter open their own read or write on
 * m_writer; those that take one do their work inside the caller's, so several steps can succeed or
 * fail together. A new valuation may post an adjustment that moves the account balance to the
 * market value. Cost records feed the escrow analysis, whose result is written back to the loan
 * terms only when syncLoanEscrowFromRecords is called.
 */
#include "Services/Loans/LoanService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Services/Import/ImportRuleStore.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Loans/LoanAndDebtEngine.h"

#include <vector>

// Valuations of the property behind a loan, its yearly cost records and the escrow they call for.

namespace ledra {

namespace {

// The values are bound from AssetValuation::Columns::all, so the column list here has to keep that
// order.
constexpr const char* kInsertValuation =
    "INSERT INTO asset_valuations (id, account_id, valuation_date, market_value, source, notes, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
// Creation time and then id break ties, so two valuations of the same day still have one definite
// newest. The list query below sorts the same way, and the two must stay alike.
constexpr const char* kNewestValuationId = "SELECT id FROM asset_valuations WHERE account_id = ?1 "
                                           "ORDER BY valuation_date DESC, created_at DESC, id DESC LIMIT 1";
constexpr const char* kValuationsNewestFirst =
    "SELECT * FROM asset_valuations WHERE account_id = ?1 ORDER BY valuation_date DESC, created_at DESC, id DESC";
constexpr const char* kDeleteValuation = "DELETE FROM asset_valuations WHERE id = ?1";

constexpr const char* kCostRecordExists = "SELECT COUNT(*) FROM property_cost_records WHERE id = ?1";
constexpr const char* kInsertCostRecord =
    "INSERT INTO property_cost_records (id, loan_account_id, asset_account_id, cost_type, tax_year, annual_amount, "
    "assessed_value, provider_name, policy_or_parcel_number, paid_via_escrow, due_date, notes, created_at, "
    "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
// The numbered placeholders match those of the insert, with ?1 used in the WHERE clause, so one
// argument list serves both statements. A new column has to be added to both at the same position.
constexpr const char* kUpdateCostRecord =
    "UPDATE property_cost_records SET loan_account_id = ?2, asset_account_id = ?3, cost_type = ?4, tax_year = ?5, "
    "annual_amount = ?6, assessed_value = ?7, provider_name = ?8, policy_or_parcel_number = ?9, "
    "paid_via_escrow = ?10, due_date = ?11, notes = ?12, created_at = ?13, updated_at = ?14 WHERE id = ?1";
constexpr const char* kDeleteCostRecord = "DELETE FROM property_cost_records WHERE id = ?1";
constexpr const char* kCostRecordsOfLoan =
    "SELECT * FROM property_cost_records WHERE loan_account_id = ?1 ORDER BY tax_year DESC, cost_type ASC";
constexpr const char* kCostRecordsOfAsset =
    "SELECT * FROM property_cost_records WHERE asset_account_id = ?1 ORDER BY tax_year DESC, cost_type ASC";
// One query with OR returns a record linked to both the loan and the asset once; joining the
// results of the two queries above would repeat it.
constexpr const char* kCostRecordsOfLoanOrAsset =
    "SELECT * FROM property_cost_records WHERE loan_account_id = ?1 OR asset_account_id = ?2 "
    "ORDER BY tax_year DESC, cost_type ASC";

constexpr const char* kTermsOfAccount = "SELECT * FROM loan_terms WHERE account_id = ?1";
// Keyed by the id of the terms row, not by the account id used to look it up.
constexpr const char* kUpdateEscrow =
    "UPDATE loan_terms SET monthly_property_tax_escrow = ?2, monthly_insurance_escrow = ?3, monthly_escrow = ?4, "
    "updated_at = ?5 WHERE id = ?1";

} // namespace

// Opens the write for callers that are not already inside one.
AssetValuation LoanService::addAssetValuation(const AssetValuation& valuation, bool syncAssetLedger) {
    return m_writer.write(
        [&](Connection& connection) { return addAssetValuation(valuation, syncAssetLedger, connection); });
}

// Inserts the valuation, then posts the gap between market value and ledger balance if
// syncAssetLedger is set and the new row is the newest. The result is the normalized record as
// stored, not the caller's copy.
AssetValuation LoanService::addAssetValuation(const AssetValuation& valuation, bool syncAssetLedger,
                                              Connection& connection) {
    AssetValuation stored = valuation.normalized();
    // Settled before the insert, because created_at decides between valuations of the same date.
    stored.createdAt = creationTimeToStore(connection, stored);
    // Looked up first, so an unknown account is refused before a row is inserted.
    const std::optional<Account> account = AccountService::fetchAccount(stored.accountId, connection);
    if (!account)
        throw LedraError::accountNotFound(stored.accountId);
    connection.execute(kInsertValuation, ImportRuleStore::arguments(stored.toRow(), AssetValuation::Columns::all));
    if (!syncAssetLedger)
        return stored;
    // This must run after the insert so that the new row takes part. Adding a March value when one
    // from June exists extends the history but leaves the balance alone.
    const std::optional<SqlRow> newest = connection.fetchOne(kNewestValuationId, {stored.accountId});
    if (!newest || newest->text(u"id") != stored.id)
        return stored; // a newer value is already the account's value
    // A value of 310,000 against a balance of 300,000 gives +10,000 and a deposit; a value of
    // 290,000 gives -10,000 and a withdrawal.
    const MoneyAmount difference =
        stored.marketValue - AccountService::computeSummary(*account, connection).currentBalance;
    // The balance already matches, so no empty adjustment is posted.
    if (difference.isZero())
        return stored;
    QString memo = QStringLiteral("Updated value to ") + stored.marketValue.formatted(account->currencyCode);
    if (stored.source)
        memo += QStringLiteral(" (") + *stored.source + QLatin1Char(')');
    TransactionDraft adjustment;
    adjustment.accountId = account->id;
    adjustment.date = stored.valuationDate;
    adjustment.payeeName = QStringLiteral("Property Valuation Update");
    adjustment.memo = memo;
    // The amount keeps its sign, and the kind on the next line has to agree with it.
    adjustment.amount = difference;
    adjustment.kind = difference.isPositive() ? TransactionKind::deposit : TransactionKind::withdrawal;
    adjustment.status = TransactionStatus::cleared;
    (void)LedgerService::saveTransactionInDB(adjustment, connection);
    return stored;
}

std::vector<AssetValuation> LoanService::fetchAssetValuations(const QString& accountId) {
    return m_writer.read([&](Connection& connection) {
        std::vector<AssetValuation> valuations;
        for (AssetValuation& record : readableRecords<AssetValuation>(connection.fetchAll(kValuationsNewestFirst, {accountId})))
            valuations.push_back(std::move(record));
        return valuations;
    });
}

// The statement removes only the valuation row. The adjustment posted when it was added is a
// separate ledger transaction and is not reversed here. An unknown id deletes nothing.
void LoanService::deleteAssetValuation(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteValuation, {id}); });
}

// The update time is replaced on each save, whatever the caller passed in.
PropertyCostRecord LoanService::savePropertyCostRecord(const PropertyCostRecord& record) {
    PropertyCostRecord stored = record.normalized();
    stored.updatedAt = currentTimestamp();
    // The lambda captures stored by reference, so the creation time set inside the write also
    // reaches the returned record.
    m_writer.write([&](Connection& connection) {
        stored.createdAt = creationTimeToStore(connection, stored);
        storePropertyCostRecord(connection, stored);
    });
    return stored;
}

// Updates the record if its id is present and inserts it otherwise. It writes the record as given,
// so normalizing and time stamps are up to the caller, and the check and the statement should
// share one write.
void LoanService::storePropertyCostRecord(Connection& connection, const PropertyCostRecord& record) {
    const bool exists = connection.fetchInt(kCostRecordExists, {record.id}).value_or(0) > 0;
    connection.execute(exists ? kUpdateCostRecord : kInsertCostRecord,
                       ImportRuleStore::arguments(record.toRow(), PropertyCostRecord::Columns::all));
}

void LoanService::deletePropertyCostRecord(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteCostRecord, {id}); });
}

// Without either id there is nothing to match, so the result is empty and no read is opened.
std::vector<PropertyCostRecord> LoanService::fetchPropertyCostRecords(const std::optional<QString>& loanAccountId,
                                                                      const std::optional<QString>& assetAccountId) {
    if (!loanAccountId && !assetAccountId)
        return {};
    return m_writer.read(
        [&](Connection& connection) { return fetchPropertyCostRecords(connection, loanAccountId, assetAccountId); });
}

// Also used by syncLoanEscrowFromRecords, which is already inside a write. With neither id no
// query runs and the result is empty.
std::vector<PropertyCostRecord> LoanService::fetchPropertyCostRecords(Connection& connection,
                                                                      const std::optional<QString>& loanAccountId,
                                                                      const std::optional<QString>& assetAccountId) {
    std::vector<SqlRow> rows;
    if (loanAccountId && assetAccountId)
        rows = connection.fetchAll(kCostRecordsOfLoanOrAsset, {*loanAccountId, *assetAccountId});
    else if (loanAccountId)
        rows = connection.fetchAll(kCostRecordsOfLoan, {*loanAccountId});
    else if (assetAccountId)
        rows = connection.fetchAll(kCostRecordsOfAsset, {*assetAccountId});
    std::vector<PropertyCostRecord> records;
    records.reserve(rows.size());
    for (PropertyCostRecord& record : readableRecords<PropertyCostRecord>(rows))
        records.push_back(std::move(record));
    return records;
}

// Recalculates the monthly escrow from the stored cost records and returns the updated terms.
// Reading the terms, analysing and updating share one write, so the update rests on the records it
// was worked out from.
LoanTerms LoanService::syncLoanEscrowFromRecords(const QString& loanAccountId) {
    const LocalDate today = m_today();
    return m_writer.write([&](Connection& connection) {
        // An account without a loan_terms row ends in the same error as an unknown account.
        const std::optional<SqlRow> row = connection.fetchOne(kTermsOfAccount, {loanAccountId});
        if (!row)
            throw LedraError::accountNotFound(loanAccountId);
        LoanTerms terms = LoanTerms::fromRow(*row);
        // Costs may hang on the loan or on its linked asset. Without a linked asset only the
        // loan's own records count.
        const EscrowIntelligenceSummary analysis = LoanAndDebtEngine::analyzeEscrowAndPropertyCosts(
            fetchPropertyCostRecords(connection, loanAccountId, terms.linkedAssetAccountId),
            terms.effectiveMonthlyEscrow(), today);
        terms = LoanAndDebtEngine::escrowSyncedTerms(terms, analysis);
        terms.updatedAt = currentTimestamp();
        // Only the three escrow amounts and the update time are saved. A change to another field
        // of terms would show in the result but not in the database.
        connection.execute(kUpdateEscrow, {terms.id, terms.monthlyPropertyTaxEscrow.toSqlValue(),
                                           terms.monthlyInsuranceEscrow.toSqlValue(), terms.monthlyEscrow.toSqlValue(),
                                           formatTimestamp(terms.updatedAt)});
        return terms;
    });
}

} // namespace ledra
