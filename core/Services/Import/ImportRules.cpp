// The import service's user-maintained records: payee clean-up rules (with their re-application to
// the review queue), CSV import templates and PDF statement profiles.

#include "Services/Import/ImportService.h"

#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/ImportQueueItem.h"
#include "Models/Import/PDFStatementProfile.h"
#include "Models/Import/PayeeCleanupMatcher.h"
#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/ReadableRows.h"
#include "Services/Import/ImportRuleStore.h"

#include <QRegularExpression>

#include <stdexcept>

namespace ledra {

namespace {

constexpr const char* kDeleteRule = "DELETE FROM payee_cleanup_rules WHERE id = ?1";

constexpr const char* kPendingItems =
    "SELECT id, batch_id, account_id, date, number, raw_payee, cleaned_payee, memo, amount, kind, fitid, "
    "suggested_category_id, suggested_transfer_account_id, matched_transaction_id, match_confidence, status, "
    "raw_splits_json FROM import_queue_items WHERE status = 'pending' ORDER BY id";
// Repeating the status test of kPendingItems means that the statement by itself cannot alter a
// line that has been decided.
constexpr const char* kUpdateItemCleaning =
    "UPDATE import_queue_items SET cleaned_payee = ?2, suggested_category_id = ?3 WHERE id = ?1 AND status = 'pending'";

constexpr const char* kAllTemplates =
    "SELECT id, name, has_header_row, delimiter, date_column, date_format, payee_column, memo_column, amount_column, "
    "debit_column, credit_column, number_column, category_column, negate_amounts, created_at, "
    "skip_rows, sign_column, fee_column FROM csv_import_templates ORDER BY name ASC, id ASC";
// Should several rows share a name, the smallest id is picked each time, so repeated saves replace
// the same row.
constexpr const char* kTemplateIdByName = "SELECT id FROM csv_import_templates WHERE name = ?1 ORDER BY id LIMIT 1";
constexpr const char* kTemplateExists = "SELECT 1 FROM csv_import_templates WHERE id = ?1";
// The eighteen parameters are bound by position from CSVImportTemplate::Columns::all; the three
// columns after created_at must stay last here and in the update.
constexpr const char* kInsertTemplate =
    "INSERT INTO csv_import_templates (id, name, has_header_row, delimiter, date_column, date_format, payee_column, "
    "memo_column, amount_column, debit_column, credit_column, number_column, category_column, negate_amounts, "
    "created_at, skip_rows, sign_column, fee_column) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
    "?13, ?14, ?15, ?16, ?17, ?18)";
// created_at is overwritten as well, which is why saveNamedRecord settles the creation time before
// it runs this.
constexpr const char* kUpdateTemplate =
    "UPDATE csv_import_templates SET name = ?2, has_header_row = ?3, delimiter = ?4, date_column = ?5, "
    "date_format = ?6, payee_column = ?7, memo_column = ?8, amount_column = ?9, debit_column = ?10, "
    "credit_column = ?11, number_column = ?12, category_column = ?13, negate_amounts = ?14, created_at = ?15, "
    "skip_rows = ?16, sign_column = ?17, fee_column = ?18 WHERE id = ?1";
constexpr const char* kDeleteTemplate = "DELETE FROM csv_import_templates WHERE id = ?1";

constexpr const char* kAllProfiles =
    "SELECT id, name, institution_keyword, account_style, invert_signs, has_running_balance_column, "
    "ignore_patterns_csv, default_account_id, created_at FROM pdf_statement_profiles ORDER BY name ASC, id ASC";
constexpr const char* kProfileIdByName = "SELECT id FROM pdf_statement_profiles WHERE name = ?1 ORDER BY id LIMIT 1";
constexpr const char* kProfileExists = "SELECT 1 FROM pdf_statement_profiles WHERE id = ?1";
// Bound by position from PDFStatementProfile::Columns::all, under the same ordering rule as the
// template statements.
constexpr const char* kInsertProfile =
    "INSERT INTO pdf_statement_profiles (id, name, institution_keyword, account_style, invert_signs, "
    "has_running_balance_column, ignore_patterns_csv, default_account_id, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
constexpr const char* kUpdateProfile =
    "UPDATE pdf_statement_profiles SET name = ?2, institution_keyword = ?3, account_style = ?4, invert_signs = ?5, "
    "has_running_balance_column = ?6, ignore_patterns_csv = ?7, default_account_id = ?8, created_at = ?9 "
    "WHERE id = ?1";
constexpr const char* kDeleteProfile = "DELETE FROM pdf_statement_profiles WHERE id = ?1";

// The statements of one named-record table (templates or profiles).
struct NamedTable {
    // Takes the trimmed name as ?1 and must return a column called id, which saveNamedRecord reads
    // by that name.
    const char* idByName;
    // Takes the id as ?1; only the presence of a row counts, not its value.
    const char* exists;
    // Insert and update take the same values in the same order with the id as ?1, so one execute
    // call can serve either.
    const char* insert;
    const char* update;
};

// All four members have the same type, so only their order ties a statement to its role; two
// swapped entries would still compile.
constexpr NamedTable kTemplates{kTemplateIdByName, kTemplateExists, kInsertTemplate, kUpdateTemplate};
constexpr NamedTable kProfiles{kProfileIdByName, kProfileExists, kInsertProfile, kUpdateProfile};

// Names are unique in practice: saving under a stored name replaces that record whatever id came
// in, and otherwise the record's own id decides between insert and rename.
// A record that comes without a creation time keeps the one stored, or gets the time of the save:
// written empty, it would be unreadable later.
template <typename Record> Record saveNamedRecord(Connection& connection, const NamedTable& table, Record record) {
    // Trimming comes before the lookup, so " Bank A " finds and replaces "Bank A" instead of
    // adding a near twin.
    record.name = record.name.trimmed();
    // The stored id wins over the one passed in. Saving a record with id B under a name held by id
    // A updates row A, and a row B, if there is one, stays as it was.
    if (const std::optional<SqlRow> sameName = connection.fetchOne(table.idByName, {record.name}))
        record.id = sameName->text(u"id").value_or(record.id);
    // Has to come after the id is settled, so that the call sees the id of the row about to be
    // written.
    record.createdAt = creationTimeToStore(connection, record);
    // Tested with the final id: a name match leads to an update, a new name with a stored id to a
    // rename, and a new name with a new id to an insert.
    const bool stored = connection.fetchOne(table.exists, {record.id}).has_value();
    connection.execute(stored ? table.update : table.insert,
                       ImportRuleStore::arguments(record.toRow(), Record::Columns::all));
    return record;
}

// The named records of a table in the order of `sql`. A record stored without a readable creation
// time (older versions saved an empty one) is listed with none, rather than making the whole list
// fail: the time is only informative.
template <typename Record> std::vector<Record> namedRecords(Connection& connection, const char* sql) {
    std::vector<Record> records;
    for (SqlRow& row : connection.fetchAll(sql)) {
        // A NULL time is treated like an empty text, so both take the path for unreadable times.
        const bool timeReadable = parseTimestamp(row.text(u"created_at").value_or(QString())).has_value();
        // The epoch is a placeholder that lets fromRow decode the other fields. It is set on the
        // fetched row only; the database keeps what it had.
        if (!timeReadable)
            row.set(QStringLiteral("created_at"), formatTimestamp(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)));
        // A row that still cannot be decoded is left out, and the rest of the list is returned.
        std::optional<Record> readable = readableOrNone([&] { return Record::fromRow(row); });
        if (!readable)
            continue;
        Record record = *std::move(readable);
        // Takes the placeholder out again; without this the record would claim to have been
        // created on 1 January 1970. The flag is needed because the row itself now holds a valid
        // time.
        if (!timeReadable)
            record.createdAt = QDateTime();
        records.push_back(std::move(record));
    }
    return records;
}

// Bank exports pad and wrap payees unpredictably; rules are matched against one canonical spacing.
QString collapsedPayee(const QString& rawPayee) {
    // Static, so the pattern is set up once and not for each payee. With Unicode properties \s
    // also covers characters such as the no-break space.
    static const QRegularExpression whiteSpace(QStringLiteral(R"(\s+)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // Trimming first keeps a leading or trailing run from surviving as a single blank: "  ACME \t
    // STORE " becomes "ACME STORE".
    QString payee = rawPayee.trimmed();
    payee.replace(whiteSpace, QStringLiteral(" "));
    return payee;
}

} // namespace

// MARK: Payee clean-up rules

std::vector<PayeeCleanupRule> ImportService::fetchPayeeRules() {
    return m_writer.read([](Connection& connection) { return ImportRuleStore::fetchRules(connection, false); });
}

PayeeCleanupRule ImportService::savePayeeRule(const PayeeCleanupRule& rule) {
    // Works on a copy that is trimmed before validation, so the pattern checked is exactly the
    // pattern stored. Validation also precedes the write, so a refused rule never opens one.
    PayeeCleanupRule trimmed = rule;
    trimmed.matchPattern = rule.matchPattern.trimmed();
    trimmed.replacementPayee = rule.replacementPayee.trimmed();
    // A pattern that does not compile would match nothing for ever after, silently.
    if (const std::optional<QString> error = trimmed.validationError())
        throw std::invalid_argument(error->toStdString());

    return m_writer.write([&](Connection& connection) {
        PayeeCleanupRule stored = trimmed;
        if (ImportRuleStore::ruleExists(connection, stored.id)) {
            ImportRuleStore::updateRule(connection, stored);
            return stored;
        }
        // Zero means "no place chosen" only for a rule not yet stored. With a largest order of 30
        // the new rule gets 40; an existing rule saved with 0 took the update branch above and
        // keeps 0.
        if (stored.sortOrder == 0)
            stored.sortOrder = ImportRuleStore::sortOrderAfter(ImportRuleStore::largestSortOrder(connection));
        ImportRuleStore::insertRule(connection, stored);
        return stored;
    });
}

void ImportService::deletePayeeRule(const QString& id) {
    // Only the rule is deleted here. Pending lines keep the payee it gave them until
    // reapplyRulesToPending recomputes them.
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteRule, {id}); });
}

void ImportService::reapplyRulesToPending() {
    m_writer.write([](Connection& connection) {
        // Built once for the whole queue, in the order of fetchRules; that order decides which
        // rule wins below, so it must be preserved.
        std::vector<PayeeCleanupMatcher> matchers;
        for (PayeeCleanupRule& rule : ImportRuleStore::fetchRules(connection, true))
            matchers.emplace_back(std::move(rule));

        for (const ImportQueueItem& item : readableRecords<ImportQueueItem>(connection.fetchAll(kPendingItems))) {
            // Starts from the raw payee, never from the cleaned one, so running this twice gives
            // the same payee and the effect of a rule since disabled or deleted disappears.
            const QString payee = collapsedPayee(item.rawPayee);
            QString cleaned = payee;
            // Unlike the payee, the category starts from the stored suggestion. It therefore
            // survives when no rule matches or the matching rule has no category, even if it came
            // from a rule that is gone.
            std::optional<QString> categoryId = item.suggestedCategoryId;
            for (const PayeeCleanupMatcher& matcher : matchers) {
                if (!matcher.matches(payee))
                    continue;
                cleaned = matcher.rule().replacementPayee;
                if (matcher.rule().defaultCategoryId)
                    categoryId = matcher.rule().defaultCategoryId;
                // The first match ends the search even when it brings no category. If rules
                // ordered 10 and 20 both match and only the second has a category, the payee comes
                // from the first and the category stays as it was.
                break;
            }
            // Only the two cleaned fields change; a line whose values are already right is left alone.
            if (cleaned == item.cleanedPayee && categoryId == item.suggestedCategoryId)
                continue;
            // Both fields are written together even if only one differs; an absent category is
            // stored as NULL.
            connection.execute(kUpdateItemCleaning,
                               {item.id, cleaned, categoryId ? SqlValue(*categoryId) : SqlValue()});
        }
    });
}

// MARK: CSV templates

std::vector<CSVImportTemplate> ImportService::fetchCSVTemplates() {
    return m_writer.read(
        [](Connection& connection) { return namedRecords<CSVImportTemplate>(connection, kAllTemplates); });
}

CSVImportTemplate ImportService::saveCSVTemplate(const CSVImportTemplate& csvTemplate) {
    // The template is copied into saveNamedRecord, so the caller's object keeps its old id, name
    // and creation time; the returned record holds the values stored.
    return m_writer.write([&](Connection& connection) { return saveNamedRecord(connection, kTemplates, csvTemplate); });
}

void ImportService::deleteCSVTemplate(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteTemplate, {id}); });
}

// MARK: PDF statement profiles

std::vector<PDFStatementProfile> ImportService::fetchPDFProfiles() {
    // Shares the template listing's handling of rows, so a profile without a readable creation
    // time is still listed, with an invalid QDateTime.
    return m_writer.read(
        [](Connection& connection) { return namedRecords<PDFStatementProfile>(connection, kAllProfiles); });
}

PDFStatementProfile ImportService::savePDFProfile(const PDFStatementProfile& profile) {
    // The name is looked up among profiles only, so a profile and a CSV template may carry the
    // same name without replacing each other.
    return m_writer.write([&](Connection& connection) { return saveNamedRecord(connection, kProfiles, profile); });
}

void ImportService::deletePDFProfile(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteProfile, {id}); });
}

} // namespace ledra
