/*
 * Runs the SQL for clean-up rules, remembered payees and uncategorised register lines on a
 * Connection handed in by the caller, so that several steps can share one read or write. Records
 * turn into statement parameters through toRow and arguments, which bind purely by position.
 * Numbering a new rule takes two steps before insertRule: largestSortOrder supplies the value that
 * sortOrderAfter advances. The caller puts the result into the rule, because insertRule stores the
 * sort order it is given.
 */
#include "Services/Import/ImportRuleStore.h"

#include "Models/Ledger/Payee.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/ReadableRows.h"

#include <limits>
#include <stdexcept>

namespace ledra::ImportRuleStore {

namespace {

constexpr const char* kAllRules =
    "SELECT id, match_pattern, match_mode, replacement_payee, default_category_id, is_enabled, sort_order "
    "FROM payee_cleanup_rules ORDER BY sort_order ASC, match_pattern ASC, id ASC";
constexpr const char* kEnabledRules =
    "SELECT id, match_pattern, match_mode, replacement_payee, default_category_id, is_enabled, sort_order "
    "FROM payee_cleanup_rules WHERE is_enabled = 1 ORDER BY sort_order ASC, match_pattern ASC, id ASC";
constexpr const char* kRuleExists = "SELECT 1 FROM payee_cleanup_rules WHERE id = ?1";
// The numbered parameters must follow PayeeCleanupRule::Columns::all: a column added or moved
// there without a change here would put values into the wrong fields.
constexpr const char* kInsertRule =
    "INSERT INTO payee_cleanup_rules (id, match_pattern, match_mode, replacement_payee, default_category_id, "
    "is_enabled, sort_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
// The id is ?1 although it is used last, so the argument list of the insert fits here unchanged.
constexpr const char* kUpdateRule =
    "UPDATE payee_cleanup_rules SET match_pattern = ?2, match_mode = ?3, replacement_payee = ?4, "
    "default_category_id = ?5, is_enabled = ?6, sort_order = ?7 WHERE id = ?1";
constexpr const char* kLargestSortOrder = "SELECT COALESCE(MAX(sort_order), 0) FROM payee_cleanup_rules";

constexpr const char* kPayeeByKey =
    "SELECT id, name, normalized_name, default_category_id, default_classification_id, default_amount, "
    "default_memo, last_used_at FROM payees WHERE normalized_name = ?1";
constexpr const char* kInsertPayee =
    "INSERT INTO payees (id, name, normalized_name, default_category_id, default_classification_id, "
    "default_amount, default_memo, last_used_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// Writes every column but the id, so the payee passed in must start from the stored row or its
// other defaults are lost.
constexpr const char* kUpdatePayee =
    "UPDATE payees SET name = ?2, normalized_name = ?3, default_category_id = ?4, default_classification_id = ?5, "
    "default_amount = ?6, default_memo = ?7, last_used_at = ?8 WHERE id = ?1";

// ?2 NULL means no catch-all category; "= NULL" is never true, so only uncategorised lines remain.
constexpr const char* kUncategorized =
    "SELECT id, account_id, date, number, payee_id, payee_name, category_id, classification_id, memo, amount, kind, "
    "status, transfer_account_id, transfer_transaction_id, reconciliation_id, fitid, is_split, is_reimbursable, "
    "expense_report_id, created_at, updated_at FROM transactions "
    "WHERE status != 'void' AND kind != 'transfer' AND is_split = 0 AND (?1 IS NULL OR account_id = ?1) "
    "AND (category_id IS NULL OR category_id = ?2) ORDER BY date ASC, created_at ASC, id ASC";

// An absent text becomes SQL NULL, which kUncategorized tests for; an empty string would instead
// be compared as a real id.
SqlValue optionalText(const std::optional<QString>& text) { return text ? SqlValue(*text) : SqlValue(); }

} // namespace

std::vector<PayeeCleanupRule> fetchRules(Connection& connection, bool enabledOnly) {
    std::vector<PayeeCleanupRule> rules;
    for (PayeeCleanupRule& record : readableRecords<PayeeCleanupRule>(connection.fetchAll(enabledOnly ? kEnabledRules : kAllRules)))
        rules.push_back(std::move(record));
    return rules;
}

bool ruleExists(Connection& connection, const QString& id) {
    return connection.fetchOne(kRuleExists, {id}).has_value();
}

void insertRule(Connection& connection, const PayeeCleanupRule& rule) {
    connection.execute(kInsertRule, arguments(rule.toRow(), PayeeCleanupRule::Columns::all));
}

// An id that no row has changes nothing and raises no error, so callers check ruleExists first.
void updateRule(Connection& connection, const PayeeCleanupRule& rule) {
    connection.execute(kUpdateRule, arguments(rule.toRow(), PayeeCleanupRule::Columns::all));
}

std::int64_t largestSortOrder(Connection& connection) { return connection.fetchInt(kLargestSortOrder).value_or(0); }

std::int64_t sortOrderAfter(std::int64_t largest) {
    std::int64_t next = 0;
    // The builtin returns true on overflow, where a plain signed addition would be undefined. A
    // largest order of 30 gives 40; 9223372036854775797 is the last value that still fits, and one
    // more throws.
    if (__builtin_add_overflow(largest, std::int64_t{10}, &next))
        throw std::overflow_error("The clean-up rules are numbered too high to place a new rule after them.");
    return next;
}

void rememberPayeeCategory(Connection& connection, const QString& name, const QString& categoryId,
                           const QDateTime& now) {
    // The lookup goes by the normalised key, so spellings that normalise alike share one payee
    // row.
    const QString key = Payee::normalize(name);
    if (const std::optional<SqlRow> row = connection.fetchOne(kPayeeByKey, {key})) {
        Payee payee = Payee::fromRow(*row);
        // Only the displayed spelling changes. The stored key still fits, because the row was
        // found by the key of this very name.
        payee.name = name;
        payee.defaultCategoryId = categoryId;
        payee.lastUsedAt = now;
        connection.execute(kUpdatePayee, arguments(payee.toRow(), Payee::Columns::all));
        return;
    }
    // No default amount: a zero one would pre-fill every new transaction of the payee with 0.00.
    const Payee payee(newRecordId(), name, categoryId, std::nullopt, std::nullopt, std::nullopt, now);
    connection.execute(kInsertPayee, arguments(payee.toRow(), Payee::Columns::all));
}

std::vector<Transaction> uncategorizedTransactions(Connection& connection, const std::optional<QString>& accountId,
                                                   const std::optional<QString>& catchAllCategoryId) {
    // A missing account binds NULL to ?1, which makes the account condition true for every row,
    // while a missing catch-all category narrows the result instead.
    return readableRecords<Transaction>(
        connection.fetchAll(kUncategorized, {optionalText(accountId), optionalText(catchAllCategoryId)}));
}

} // namespace ledra::ImportRuleStore
