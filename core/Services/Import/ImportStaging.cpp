// Staging a parsed statement into the review queue: de-duplication by identifier, payee clean-up
// and category proposal, transfer accounts and register matches, all in one write.
#include "Services/Import/ImportService.h"

#include "Models/Import/ImportBatch.h"
#include "Models/Import/ImportQueueItem.h"
#include "Models/Import/PayeeCleanupMatcher.h"
#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Ledger/Payee.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Services/Import/AutoCategorizationEngine.h"
#include "Services/Import/ImportCategoryLookup.h"
#include "Services/Import/RegisterMatchCandidates.h"
#include "Services/Import/RegisterMatchScoring.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace ledra {

namespace {

constexpr const char* kClosedAccountSentence =
    "Statements cannot be imported into a closed account. Reopen the account or choose another one.";
constexpr const char* kAccountState = "SELECT is_closed FROM accounts WHERE id = ?1";

// Identifiers of every queue item count, not only pending ones: a line that was accepted, merged or
// excluded has been decided, and importing the file again must not bring it back.
constexpr const char* kRegisterIdentifiers =
    "SELECT fitid FROM transactions WHERE account_id = ?1 AND fitid IS NOT NULL";
constexpr const char* kQueueIdentifiers =
    "SELECT fitid FROM import_queue_items WHERE account_id = ?1 AND fitid IS NOT NULL";

constexpr const char* kEnabledRules =
    "SELECT id, match_pattern, match_mode, replacement_payee, default_category_id, is_enabled, sort_order "
    "FROM payee_cleanup_rules WHERE is_enabled = 1 ORDER BY sort_order, match_pattern, id";

constexpr const char* kPayees =
    "SELECT id, name, normalized_name, default_category_id, default_classification_id, default_amount, "
    "default_memo, last_used_at FROM payees";

// The order decides which account wins when two share a lower-cased name.
constexpr const char* kOtherAccounts = "SELECT id, name FROM accounts WHERE id != ?1 ORDER BY sort_order, name, id";

// Only the columns matching reads: decoding whole records (their time stamps above all) would cost
// far more than the matching itself on a long register. Served by the (account_id, date,
// created_at) index; the order makes ties between equal scores go to the oldest line, the same
// way every time.
constexpr const char* kCandidatesInWindow =
    "SELECT id, date, payee_name, amount, status, fitid FROM transactions "
    "WHERE account_id = ?1 AND status != 'void' AND date >= ?2 AND date <= ?3 ORDER BY date, created_at, id";
constexpr const char* kAllCandidates =
    "SELECT id, date, payee_name, amount, status, fitid FROM transactions "
    "WHERE account_id = ?1 AND status != 'void' ORDER BY date, created_at, id";

constexpr const char* kClaimedMatches =
    "SELECT matched_transaction_id FROM import_queue_items "
    "WHERE account_id = ?1 AND status = 'pending' AND matched_transaction_id IS NOT NULL";

constexpr const char* kInsertBatch =
    "INSERT INTO import_batches (id, account_id, source_format, file_name, imported_at, total_count, "
    "skipped_duplicate_count) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

constexpr const char* kInsertItem =
    "INSERT INTO import_queue_items (id, batch_id, account_id, date, number, raw_payee, cleaned_payee, memo, "
    "amount, kind, fitid, suggested_category_id, suggested_transfer_account_id, matched_transaction_id, "
    "match_confidence, status, raw_splits_json) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";

// A stored date whose day lies past the end of its month ("2024-02-31", read as 2 March) sorts
// as text up to three days before the day it means; the lower edge of the window allows for it.
constexpr std::int64_t kRolledDaySlack = 3;

// Binds a record's row in column order; toRow lists the columns in the order of the INSERT.
void insertRow(Statement& statement, const SqlRow& row) {
    statement.reset();
    int index = 1;
    for (const auto& column : row.columns())
        statement.bind(index++, column.second);
    statement.run();
}

// Adds the stored identifiers that the statement also carries; only those can skip a line, and
// an account's history may hold a hundred thousand others.
void addKnownIdentifiers(Connection& connection, const char* sql, const QString& accountId,
                         const QSet<QString>& statementIdentifiers, QSet<QString>& known) {
    Statement statement = connection.prepare(sql);
    statement.bind(1, accountId);
    while (statement.step()) {
        // Stored identifiers are trimmed today; older rows may carry blanks.
        const QString identifier = statement.columnText(0).trimmed();
        if (statementIdentifiers.contains(identifier))
            known.insert(identifier);
    }
}

std::vector<PayeeCleanupMatcher> readRuleMatchers(Connection& connection) {
    std::vector<PayeeCleanupMatcher> matchers;
    for (const PayeeCleanupRule& rule : readableRecords<PayeeCleanupRule>(connection.fetchAll(kEnabledRules)))
        matchers.emplace_back(rule);
    return matchers;
}

QHash<QString, Payee> readMemorizedPayees(Connection& connection) {
    QHash<QString, Payee> payees;
    for (Payee payee : readableRecords<Payee>(connection.fetchAll(kPayees))) {
        if (!payees.contains(payee.normalizedName))
            payees.insert(payee.normalizedName, std::move(payee));
    }
    return payees;
}

QHash<QString, QString> readOtherAccounts(Connection& connection, const QString& accountId) {
    QHash<QString, QString> accounts;
    Statement statement = connection.prepare(kOtherAccounts);
    statement.bind(1, accountId);
    while (statement.step()) {
        const QString name = statement.columnText(1).toLower();
        if (!accounts.contains(name))
            accounts.insert(name, statement.columnText(0));
    }
    return accounts;
}

// The account's non-void transactions that any line could match, with the fields matching uses
// (id, date, payee, amount, status, identifier): one range query over the days the statement
// covers, widened by the match distance. Dates whose text would not sort in calendar
// order (years before 0 or after 9999) fall back to the account's whole register.
std::vector<Transaction> readCandidates(Connection& connection, const QString& accountId,
                                        const std::vector<ImportedTransaction>& lines) {
    std::optional<std::int64_t> firstDay;
    std::optional<std::int64_t> lastDay;
    for (const ImportedTransaction& line : lines) {
        if (const std::optional<std::int64_t> day = RegisterMatchScoring::dayNumber(line.date)) {
            firstDay = std::min(firstDay.value_or(*day), *day);
            lastDay = std::max(lastDay.value_or(*day), *day);
        }
    }
    if (!firstDay)
        return {};

    const LocalDate epoch(1970, 1, 1);
    const LocalDate from = epoch.addingDays(*firstDay - RegisterMatchScoring::kMaximumDayDistance - kRolledDaySlack);
    const LocalDate through = epoch.addingDays(*lastDay + RegisterMatchScoring::kMaximumDayDistance);
    const bool sortsAsText = from.year >= 0 && through.year <= 9999;

    Statement statement = connection.prepare(sortsAsText ? kCandidatesInWindow : kAllCandidates);
    statement.bind(1, accountId);
    if (sortsAsText) {
        statement.bind(2, from.isoString());
        statement.bind(3, through.isoString());
    }
    std::vector<Transaction> candidates;
    while (statement.step()) {
        Transaction candidate;
        candidate.id = statement.columnText(0);
        candidate.accountId = accountId;
        const std::optional<LocalDate> date = LocalDate::fromSqlValue(statement.column(1));
        const std::optional<TransactionStatus> status = parseTransactionStatus(statement.columnText(4));
        if (!date || !status || statement.columnIsNull(0) || statement.columnIsNull(2) || statement.columnIsNull(3))
            throw DatabaseError(SQLITE_MISMATCH, QStringLiteral("A stored transaction could not be read."));
        candidate.date = *date;
        candidate.payeeName = statement.columnText(2);
        candidate.amount = MoneyAmount::fromRaw(statement.columnInt64(3));
        candidate.status = *status;
        if (!statement.columnIsNull(5))
            candidate.fitid = statement.columnText(5);
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

QSet<QString> readClaimedMatches(Connection& connection, const QString& accountId) {
    QSet<QString> claimed;
    Statement statement = connection.prepare(kClaimedMatches);
    statement.bind(1, accountId);
    while (statement.step())
        claimed.insert(statement.columnText(0));
    return claimed;
}

std::optional<QString> encodeSplits(const std::vector<ImportedSplit>& splits) {
    if (splits.empty())
        return std::nullopt;
    QJsonArray array;
    for (const ImportedSplit& split : splits)
        array.append(split.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A user's rule beats the statement's own category, and the statement's category beats a memorised
// payee and the built-in merchant table.
std::optional<QString> proposedCategory(const ImportedTransaction& line, const AutoCategorySuggestion& suggestion,
                                        const ImportCategoryLookup& categories) {
    if (suggestion.source == AutoCategorySource::userRule)
        return suggestion.categoryId;
    if (const std::optional<QString> name = nilIfBlank(line.categoryName))
        if (std::optional<QString> named = categories.resolve(name->toLower()))
            return named;
    return suggestion.categoryId;
}

// One statement into one account, inside the caller's write.
StageImportResult stageInto(Connection& connection, const ParsedStatement& statement, const QString& accountId,
                            const QString& fileName) {
    const std::optional<SqlRow> account = connection.fetchOne(kAccountState, {accountId});
    if (!account)
        throw LedraError::accountNotFound(accountId);
    // A closed account is out of use: the screens no longer offer it, and lines queued for it
    // would sit in a review queue nobody looks at, then book into an account meant to stay still.
    if (account->integer(u"is_closed").value_or(0) != 0)
        throw std::invalid_argument(kClosedAccountSentence);

    QSet<QString> statementIdentifiers;
    statementIdentifiers.reserve(static_cast<qsizetype>(statement.transactions.size()));
    for (const ImportedTransaction& line : statement.transactions)
        if (std::optional<QString> identifier = nilIfBlank(line.fitid))
            statementIdentifiers.insert(*std::move(identifier));
    QSet<QString> knownIdentifiers;
    addKnownIdentifiers(connection, kRegisterIdentifiers, accountId, statementIdentifiers, knownIdentifiers);
    addKnownIdentifiers(connection, kQueueIdentifiers, accountId, statementIdentifiers, knownIdentifiers);
    const std::vector<PayeeCleanupMatcher> rules = readRuleMatchers(connection);
    const ImportCategoryLookup categories = ImportCategoryLookup::build(connection);
    const QHash<QString, Payee> memorizedPayees = readMemorizedPayees(connection);
    const QHash<QString, QString> otherAccounts = readOtherAccounts(connection, accountId);
    const RegisterMatchCandidates candidates(readCandidates(connection, accountId, statement.transactions));
    QSet<QString> claimedMatches = readClaimedMatches(connection, accountId);

    const QString batchId = newRecordId();
    std::int64_t skipped = 0;
    std::int64_t matched = 0;
    std::vector<ImportQueueItem> items;
    items.reserve(statement.transactions.size());

    for (const ImportedTransaction& line : statement.transactions) {
        // Stored as compared, so that the next import recognises the line by the same text.
        const std::optional<QString> identifier = nilIfBlank(line.fitid);
        if (identifier) {
            if (knownIdentifiers.contains(*identifier)) {
                ++skipped;
                continue;
            }
            knownIdentifiers.insert(*identifier);
        }

        const AutoCategorySuggestion suggestion =
            AutoCategorizationEngine::suggest(line.payee, line.memo, line.amount, rules, memorizedPayees,
                                              categories.byFullName(), categories.byShortName());

        std::optional<QString> transferAccountId;
        if (line.transferAccountName) {
            const auto found = otherAccounts.constFind(line.transferAccountName->toLower());
            if (found != otherAccounts.cend())
                transferAccountId = found.value();
        }

        const std::optional<RegisterMatch> match = candidates.findBest(line, suggestion.cleanedPayee, claimedMatches);
        if (match) {
            claimedMatches.insert(match->transaction.id);
            ++matched;
        }

        ImportQueueItem item;
        item.id = newRecordId();
        item.batchId = batchId;
        item.accountId = accountId;
        item.date = line.date;
        item.number = line.number;
        item.rawPayee = line.payee;
        item.cleanedPayee = suggestion.cleanedPayee;
        item.memo = line.memo;
        item.amount = line.amount;
        if (transferAccountId) {
            item.kind = TransactionKind::transfer;
            item.suggestedTransferAccountId = transferAccountId;
        } else {
            item.kind = line.amount.rawValue() > 0 ? TransactionKind::deposit : TransactionKind::withdrawal;
            item.suggestedCategoryId = proposedCategory(line, suggestion, categories);
        }
        item.fitid = identifier;
        if (match) {
            item.matchedTransactionId = match->transaction.id;
            item.matchConfidence = match->confidence;
        }
        item.status = ImportQueueStatus::pending;
        item.rawSplitsJson = encodeSplits(line.splits);
        items.push_back(std::move(item));
    }

    ImportBatch batch;
    batch.id = batchId;
    batch.accountId = accountId;
    batch.sourceFormat = statement.format;
    batch.fileName = fileName;
    batch.importedAt = currentTimestamp();
    batch.totalCount = static_cast<std::int64_t>(items.size());
    batch.skippedDuplicateCount = skipped;

    // The batch goes first: every item refers to it.
    Statement insertBatch = connection.prepare(kInsertBatch);
    insertRow(insertBatch, batch.toRow());
    Statement insertItem = connection.prepare(kInsertItem);
    for (const ImportQueueItem& item : items)
        insertRow(insertItem, item.toRow());

    return StageImportResult{batch, batch.totalCount, skipped, matched, statement.warnings};
}

} // namespace

StageImportResult ImportService::stageStatement(const ParsedStatement& statement, const QString& accountId,
                                                const QString& fileName) {
    return m_writer.write(
        [&](Connection& connection) { return stageInto(connection, statement, accountId, fileName); });
}

std::vector<StageImportResult> ImportService::stageStatements(const std::vector<AccountStatement>& statements,
                                                              const QString& fileName) {
    return m_writer.write([&](Connection& connection) {
        std::vector<StageImportResult> results;
        results.reserve(statements.size());
        for (const AccountStatement& entry : statements)
            results.push_back(stageInto(connection, entry.statement, entry.accountId, fileName));
        return results;
    });
}

} // namespace ledra
