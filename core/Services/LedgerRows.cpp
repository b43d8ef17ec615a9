#include "Services/LedgerRows.h"

#include "Models/RecordSupport.h"
#include "Models/TransactionKind.h"
#include "Persistence/DatabaseError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>

namespace ledra {

namespace {

// The column lists in record field order; the readers and binders below depend on these positions.
#define LEDRA_TRANSACTION_COLUMNS                                                                                 \
    "id, account_id, date, number, payee_id, payee_name, category_id, classification_id, memo, amount, kind, "   \
    "status, transfer_account_id, transfer_transaction_id, reconciliation_id, fitid, is_split, is_reimbursable, " \
    "expense_report_id, created_at, updated_at"
#define LEDRA_SPLIT_COLUMNS                                                                                       \
    "id, transaction_id, sort_order, category_id, classification_id, memo, amount, tax_related, is_reimbursable, " \
    "expense_report_id"

constexpr const char* kSelectTransaction = "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions WHERE id = ?1";
// json_each keeps the statement text constant however many ids are asked for.
constexpr const char* kSelectTransactions = "SELECT " LEDRA_TRANSACTION_COLUMNS
                                            " FROM transactions WHERE id IN (SELECT value FROM json_each(?1))"
                                            " ORDER BY date, created_at, id";
constexpr const char* kCountAccountTransactions = "SELECT count(*) FROM transactions WHERE account_id = ?1";
// The register reads the account's lines, then their split lines, both in the order (date, created_at,
// rowid) that idx_transactions_account_date holds (its entries end with the rowid), so neither query
// sorts and the splits can be handed to their lines in one walk. Within a line, idx_splits_transaction
// gives (sort_order, rowid): a damaged vault's repeated sort orders keep insertion order. Lines that
// share a date and a creation time are put in id order afterwards: asking SQLite for that key makes it
// sort each such run on its own, which costs more than reading the register.
constexpr const char* kSelectAccountTransactions = "SELECT " LEDRA_TRANSACTION_COLUMNS ", rowid"
                                                   " FROM transactions WHERE account_id = ?1"
                                                   " ORDER BY date, created_at, rowid";
constexpr int kLineRowIdColumn = 21;
// In the columns of a split row, with its line's rowid in place of the transaction id.
constexpr const char* kSelectAccountSplits =
    "SELECT s.id, t.rowid, s.sort_order, s.category_id, s.classification_id, s.memo, s.amount, "
    "s.tax_related, s.is_reimbursable, s.expense_report_id"
    " FROM transactions t JOIN transaction_splits s ON s.transaction_id = t.id WHERE t.account_id = ?1"
    " ORDER BY t.date, t.created_at, t.rowid, s.sort_order, s.rowid";
constexpr int kSplitLineRowIdColumn = 1;
constexpr const char* kSelectSplits =
    "SELECT " LEDRA_SPLIT_COLUMNS " FROM transaction_splits WHERE transaction_id = ?1 ORDER BY sort_order, rowid";
constexpr const char* kSelectRecent = "SELECT " LEDRA_TRANSACTION_COLUMNS
                                      " FROM transactions WHERE status != 'void'"
                                      " ORDER BY date DESC, created_at DESC, id DESC LIMIT ?1";
constexpr const char* kSelectAllTransactions = "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions ORDER BY rowid";
constexpr const char* kSelectClassificationNames = "SELECT id, name FROM classifications";

constexpr const char* kInsertTransaction =
    "INSERT INTO transactions (" LEDRA_TRANSACTION_COLUMNS ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
    "?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)";
constexpr const char* kUpdateTransaction =
    "UPDATE transactions SET account_id = ?2, date = ?3, number = ?4, payee_id = ?5, payee_name = ?6, "
    "category_id = ?7, classification_id = ?8, memo = ?9, amount = ?10, kind = ?11, status = ?12, "
    "transfer_account_id = ?13, transfer_transaction_id = ?14, reconciliation_id = ?15, fitid = ?16, "
    "is_split = ?17, is_reimbursable = ?18, expense_report_id = ?19, created_at = ?20, updated_at = ?21 "
    "WHERE id = ?1";
constexpr const char* kDeleteTransaction = "DELETE FROM transactions WHERE id = ?1";
constexpr const char* kUpdateStatus =
    "UPDATE transactions SET status = ?2, reconciliation_id = ?3, updated_at = ?4 WHERE id = ?1";
constexpr const char* kUpdateAccount =
    "UPDATE transactions SET account_id = ?2, status = ?3, reconciliation_id = ?4, updated_at = ?5 WHERE id = ?1";
constexpr const char* kUpdateTransferAccount =
    "UPDATE transactions SET transfer_account_id = ?2, updated_at = ?3 WHERE id = ?1";
constexpr const char* kSetOpenStatus =
    "UPDATE transactions SET status = ?1, updated_at = ?2"
    " WHERE id IN (SELECT value FROM json_each(?3)) AND status IN ('unreconciled', 'cleared') AND status != ?1";

constexpr const char* kInsertSplit = "INSERT INTO transaction_splits (" LEDRA_SPLIT_COLUMNS
                                     ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
constexpr const char* kDeleteSplits = "DELETE FROM transaction_splits WHERE transaction_id = ?1";

#undef LEDRA_TRANSACTION_COLUMNS
#undef LEDRA_SPLIT_COLUMNS

// Days from 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The value of `count` ASCII digits at `from`, or -1.
int digits(QStringView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored form "yyyy-MM-dd HH:mm:ss.zzz" read directly: the general reader goes through Qt's
// format parser, which costs more than everything else in reading a register line. Any other text,
// or values out of range, take the general reader, which stays the one judge of what is readable.
std::optional<QDateTime> readTimestamp(const QString& text) {
    if (text.size() == 23 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':' &&
        text[16] == u':' && text[19] == u'.') {
        const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
        const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
        const int millisecond = digits(text, 20, 3);
        if (year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) && hour >= 0 &&
            hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0) {
            const std::int64_t ms = daysFromCivil(year, month, day) * 86'400'000 + hour * 3'600'000LL +
                                    minute * 60'000LL + second * 1'000LL + millisecond;
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        }
    }
    return parseTimestamp(text);
}

// The stored form "YYYY-MM-DD" read directly, with LocalDate's reader for anything else.
std::optional<LocalDate> readDate(const QString& text) {
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
        if (year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
            return LocalDate(year, month, day);
    }
    return LocalDate::fromIsoString(text);
}

// What one long read keeps from row to row. Texts that repeat (account, payee and category ids,
// payee names) are kept once and shared, so a long register holds far fewer separate strings; the
// last date and instants read are remembered, because neighbouring lines of a register mostly share
// their date and a line's two instants are mostly the same.
class RowCache {
public:
    // `common` is the text expected on most rows (the register's account id), tried first.
    explicit RowCache(QString common) : m_common(std::move(common)) {}

    [[nodiscard]] QString share(QString text) {
        if (text.isEmpty())
            return text;
        if (text == m_common)
            return m_common;
        if (const auto it = m_texts.constFind(text); it != m_texts.cend())
            return *it;
        m_texts.insert(text);
        return text;
    }
    [[nodiscard]] std::optional<QString> share(std::optional<QString> text) {
        if (text)
            return share(*std::move(text));
        return text;
    }

    template <typename Read> [[nodiscard]] LocalDate date(const QString& text, Read read) {
        if (text != m_dateText) {
            m_date = read(text);
            m_dateText = text;
        }
        return m_date;
    }
    template <typename Read> [[nodiscard]] QDateTime instant(const QString& text, Read read) {
        for (Instant& known : m_instants)
            if (known.text == text)
                return known.value;
        std::swap(m_instants[0], m_instants[1]);
        m_instants[0] = {text, read(text)};
        return m_instants[0].value;
    }

private:
    struct Instant {
        QString text;
        QDateTime value;
    };
    QString m_common;
    QSet<QString> m_texts;
    QString m_dateText;
    LocalDate m_date;
    std::array<Instant, 2> m_instants;
};

// Typed reads of the current row by column position, with the rules of RecordRowReader: a required
// column that is NULL or holds a value of another kind makes the row unreadable.
class ColumnReader {
public:
    ColumnReader(const Statement& statement, const char* failureSentence)
        : m_statement(statement), m_failure(failureSentence) {}

    [[noreturn]] void fail() const { throw DatabaseError(SQLITE_MISMATCH, QString::fromUtf8(m_failure)); }

    [[nodiscard]] std::optional<QString> optionalText(int column) const {
        SqlValue value = m_statement.column(column);
        if (auto* text = std::get_if<QString>(&value))
            return std::move(*text);
        if (isNull(value))
            return std::nullopt;
        if (const auto* bytes = std::get_if<QByteArray>(&value))
            return QString::fromUtf8(*bytes);
        fail();
    }
    [[nodiscard]] QString text(int column) const {
        if (std::optional<QString> text = optionalText(column))
            return *std::move(text);
        fail();
    }
    [[nodiscard]] std::int64_t integer(int column) const {
        const SqlValue value = m_statement.column(column);
        if (const auto* number = std::get_if<std::int64_t>(&value))
            return *number;
        fail();
    }
    [[nodiscard]] bool boolean(int column) const { return integer(column) != 0; }
    [[nodiscard]] MoneyAmount money(int column) const { return MoneyAmount::fromRaw(integer(column)); }
    [[nodiscard]] LocalDate date(int column, RowCache* cache) const {
        const auto read = [this](const QString& text) {
            if (const std::optional<LocalDate> date = readDate(text))
                return *date;
            fail();
        };
        const QString stored = text(column);
        return cache ? cache->date(stored, read) : read(stored);
    }
    [[nodiscard]] QDateTime timestamp(int column, RowCache* cache) const {
        const auto read = [this](const QString& text) {
            if (std::optional<QDateTime> instant = readTimestamp(text))
                return *std::move(instant);
            fail();
        };
        const QString stored = text(column);
        return cache ? cache->instant(stored, read) : read(stored);
    }
    template <typename E> [[nodiscard]] E enumeration(int column, std::optional<E> (*parse)(QStringView)) const {
        if (const std::optional<E> value = parse(text(column)))
            return *value;
        fail();
    }

private:
    const Statement& m_statement;
    const char* m_failure;
};

// Fills every field of `t`, through `cache` when one is given.
void readTransaction(const Statement& statement, RowCache* cache, Transaction& t) {
    const ColumnReader in(statement, "A stored transaction could not be read.");
    const auto shared = [cache](auto text) { return cache ? cache->share(std::move(text)) : std::move(text); };
    t.id = in.text(0);
    t.accountId = shared(in.text(1));
    t.date = in.date(2, cache);
    t.number = in.optionalText(3);
    t.payeeId = shared(in.optionalText(4));
    t.payeeName = shared(in.text(5));
    t.categoryId = shared(in.optionalText(6));
    t.classificationId = shared(in.optionalText(7));
    t.memo = in.optionalText(8);
    t.amount = in.money(9);
    t.kind = in.enumeration(10, &parseTransactionKind);
    t.status = in.enumeration(11, &parseTransactionStatus);
    t.transferAccountId = shared(in.optionalText(12));
    t.transferTransactionId = in.optionalText(13);
    t.reconciliationId = shared(in.optionalText(14));
    t.fitid = in.optionalText(15);
    t.isSplit = in.boolean(16);
    t.isReimbursable = in.boolean(17);
    t.expenseReportId = shared(in.optionalText(18));
    t.createdAt = in.timestamp(19, cache);
    t.updatedAt = in.timestamp(20, cache);
}

Transaction readTransaction(const Statement& statement) {
    Transaction t;
    readTransaction(statement, nullptr, t);
    return t;
}

// Column 1 is not read: every query that uses this names the split's transaction itself.
TransactionSplit readSplit(const Statement& statement, RowCache* cache, const QString& transactionId) {
    const ColumnReader in(statement, "A stored split line could not be read.");
    const auto shared = [cache](auto text) { return cache ? cache->share(std::move(text)) : std::move(text); };
    TransactionSplit s;
    s.id = in.text(0);
    s.transactionId = transactionId;
    s.sortOrder = in.integer(2);
    s.categoryId = shared(in.optionalText(3));
    s.classificationId = shared(in.optionalText(4));
    s.memo = in.optionalText(5);
    s.amount = in.money(6);
    s.taxRelated = in.boolean(7);
    s.isReimbursable = in.boolean(8);
    s.expenseReportId = shared(in.optionalText(9));
    return s;
}

// Lines that cannot be decoded are left out: one damaged row must not hide every other line.
std::vector<Transaction> readTransactions(Statement& statement, std::size_t expected) {
    std::vector<Transaction> lines;
    lines.reserve(expected);
    while (statement.step()) {
        try {
            lines.push_back(readTransaction(statement));
        } catch (const DatabaseError& error) {
            if (!error.isUnreadableRow())
                throw;
        }
    }
    return lines;
}

// The record's own mapping gives the values in column order, the order of the statements above.
void bindRow(Statement& statement, const SqlRow& row) {
    int index = 1;
    for (const auto& [column, value] : row.columns())
        statement.bind(index++, value);
}

QString idListJson(const QSet<QString>& ids) {
    QJsonArray list;
    for (const QString& id : ids)
        list.append(id);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

SqlValue optionalValue(const std::optional<QString>& text) { return text ? SqlValue(*text) : SqlValue(); }

// Puts lines that share a date and a creation time in id order. `createdMs` holds each line's
// creation time, compared as a number because comparing instants costs more than the rest of the walk.
// Runs are short; each is sorted as a list of positions, then the entries follow the permutation's
// cycles so that each moves once.
void sortRunsById(std::vector<RegisterEntry>& entries, const std::vector<std::int64_t>& createdMs) {
    const auto byId = [](const RegisterEntry& a, const RegisterEntry& b) { return a.id() < b.id(); };
    std::vector<std::size_t> source;
    for (std::size_t run = 0; run < entries.size();) {
        std::size_t end = run + 1;
        while (end < entries.size() && createdMs[end] == createdMs[run] &&
               entries[end].transaction.date == entries[run].transaction.date)
            ++end;
        const auto first = entries.begin() + static_cast<std::ptrdiff_t>(run);
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(end);
        if (end - run > 1 && !std::is_sorted(first, last, byId)) {
            // source[k]: the position whose entry belongs at position k.
            source.resize(end - run);
            std::iota(source.begin(), source.end(), run);
            std::sort(source.begin(), source.end(),
                      [&](std::size_t a, std::size_t b) { return entries[a].id() < entries[b].id(); });
            for (std::size_t start = run; start < end; ++start) {
                if (source[start - run] == start)
                    continue;
                RegisterEntry held = std::move(entries[start]);
                std::size_t to = start;
                for (std::size_t from = source[to - run]; from != start; from = source[to - run]) {
                    entries[to] = std::move(entries[from]);
                    source[to - run] = to;
                    to = from;
                }
                entries[to] = std::move(held);
                source[to - run] = to;
            }
        }
        run = end;
    }
}

} // namespace

std::optional<Transaction> LedgerRows::transaction(Connection& connection, const QString& id) {
    Statement statement = connection.prepare(kSelectTransaction);
    statement.bind(1, id);
    if (!statement.step())
        return std::nullopt;
    return readTransaction(statement);
}

std::vector<Transaction> LedgerRows::transactions(Connection& connection, const QSet<QString>& ids) {
    Statement statement = connection.prepare(kSelectTransactions);
    statement.bind(1, idListJson(ids));
    return readTransactions(statement, static_cast<std::size_t>(ids.size()));
}

std::vector<RegisterEntry> LedgerRows::accountEntries(Connection& connection, const QString& accountId) {
    // Reserved up front: growing a vector of tens of thousands of entries copies them over and over
    // into fresh memory.
    const auto count =
        static_cast<std::size_t>(connection.fetchInt(kCountAccountTransactions, {accountId}).value_or(0));
    std::vector<RegisterEntry> entries;
    entries.reserve(count);
    std::vector<std::int64_t> rowIds;
    rowIds.reserve(count);
    std::vector<std::int64_t> createdMs;
    createdMs.reserve(count);
    RowCache cache(accountId);
    // Lines that cannot be decoded are left out of the register, and so are their split lines.
    QSet<std::int64_t> skippedRowIds;
    {
        Statement statement = connection.prepare(kSelectAccountTransactions);
        statement.bind(1, accountId);
        while (statement.step()) {
            Transaction& line = entries.emplace_back().transaction;
            try {
                readTransaction(statement, &cache, line);
            } catch (const DatabaseError& error) {
                entries.pop_back();
                if (!error.isUnreadableRow())
                    throw;
                skippedRowIds.insert(statement.columnInt64(kLineRowIdColumn));
                continue;
            }
            rowIds.push_back(statement.columnInt64(kLineRowIdColumn));
            createdMs.push_back(line.createdAt.toMSecsSinceEpoch());
        }
    }
    if (entries.empty())
        return entries;
    {
        Statement statement = connection.prepare(kSelectAccountSplits);
        statement.bind(1, accountId);
        // Both reads list the lines in the same order, so each split's line is at or after the last one.
        std::size_t line = 0;
        while (statement.step()) {
            const std::int64_t lineRowId = statement.columnInt64(kSplitLineRowIdColumn);
            if (!skippedRowIds.isEmpty() && skippedRowIds.contains(lineRowId))
                continue;
            while (line < rowIds.size() && rowIds[line] != lineRowId)
                ++line;
            Q_ASSERT(line < rowIds.size());
            if (line == rowIds.size())
                break;
            try {
                entries[line].splits.push_back(readSplit(statement, &cache, entries[line].transaction.id));
            } catch (const DatabaseError& error) {
                if (!error.isUnreadableRow())
                    throw;
            }
        }
    }
    sortRunsById(entries, createdMs);
    return entries;
}

std::vector<TransactionSplit> LedgerRows::splits(Connection& connection, const QString& transactionId) {
    Statement statement = connection.prepare(kSelectSplits);
    statement.bind(1, transactionId);
    std::vector<TransactionSplit> splits;
    while (statement.step()) {
        try {
            splits.push_back(readSplit(statement, nullptr, transactionId));
        } catch (const DatabaseError& error) {
            if (!error.isUnreadableRow())
                throw;
        }
    }
    return splits;
}

std::vector<Transaction> LedgerRows::recentTransactions(Connection& connection, int limit) {
    Statement statement = connection.prepare(kSelectRecent);
    statement.bind(1, std::int64_t{limit});
    return readTransactions(statement, static_cast<std::size_t>(limit));
}

std::vector<QString> LedgerRows::unreadableTransactionIds(Connection& connection) {
    Statement statement = connection.prepare(kSelectAllTransactions);
    std::vector<QString> ids;
    while (statement.step()) {
        try {
            (void)readTransaction(statement);
        } catch (const DatabaseError& error) {
            if (!error.isUnreadableRow())
                throw;
            ids.push_back(statement.columnText(0));
        }
    }
    return ids;
}

QHash<QString, QString> LedgerRows::classificationNames(Connection& connection) {
    Statement statement = connection.prepare(kSelectClassificationNames);
    QHash<QString, QString> names;
    while (statement.step())
        names.insert(statement.columnText(0), statement.columnText(1));
    return names;
}

void LedgerRows::insertTransaction(Connection& connection, const Transaction& transaction) {
    Statement statement = connection.prepare(kInsertTransaction);
    bindRow(statement, transaction.toRow());
    statement.run();
}

void LedgerRows::updateTransaction(Connection& connection, const Transaction& transaction) {
    Statement statement = connection.prepare(kUpdateTransaction);
    bindRow(statement, transaction.toRow());
    statement.run();
}

bool LedgerRows::deleteTransaction(Connection& connection, const QString& id) {
    connection.execute(kDeleteTransaction, {id});
    return connection.changes() > 0;
}

void LedgerRows::updateStatus(Connection& connection, const QString& id, TransactionStatus status,
                              const std::optional<QString>& reconciliationId, const QDateTime& updatedAt) {
    connection.execute(kUpdateStatus, {id, caseName(status), optionalValue(reconciliationId), formatTimestamp(updatedAt)});
}

void LedgerRows::updateAccount(Connection& connection, const QString& id, const QString& accountId,
                               TransactionStatus status, const std::optional<QString>& reconciliationId,
                               const QDateTime& updatedAt) {
    connection.execute(kUpdateAccount, {id, accountId, caseName(status), optionalValue(reconciliationId),
                                        formatTimestamp(updatedAt)});
}

void LedgerRows::updateTransferAccount(Connection& connection, const QString& id, const QString& transferAccountId,
                                       const QDateTime& updatedAt) {
    connection.execute(kUpdateTransferAccount, {id, transferAccountId, formatTimestamp(updatedAt)});
}

int LedgerRows::setOpenStatus(Connection& connection, const QSet<QString>& ids, TransactionStatus status,
                              const QDateTime& updatedAt) {
    connection.execute(kSetOpenStatus, {caseName(status), formatTimestamp(updatedAt), idListJson(ids)});
    return connection.changes();
}

void LedgerRows::insertSplit(Connection& connection, const TransactionSplit& split) {
    Statement statement = connection.prepare(kInsertSplit);
    bindRow(statement, split.toRow());
    statement.run();
}

void LedgerRows::deleteSplits(Connection& connection, const QString& transactionId) {
    connection.execute(kDeleteSplits, {transactionId});
}

} // namespace ledra
