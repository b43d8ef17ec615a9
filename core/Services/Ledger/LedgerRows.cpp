#include "Services/Ledger/LedgerRows.h"

#include "Models/Ledger/TransactionKind.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/ColumnBinder.h"
#include "Persistence/ColumnReader.h"
#include "Persistence/DatabaseError.h"
#include "Services/Bills/RecurrenceEngine.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>

namespace ledra {

namespace {

// The column lists in record field order; the readers and binders below depend on these positions.
#define LEDRA_TRANSACTION_COLUMNS_FROM_DATE                                                                            \
    "date, number, payee_id, payee_name, category_id, classification_id, memo, amount, kind, status, "                 \
    "transfer_account_id, transfer_transaction_id, reconciliation_id, fitid, is_split, is_reimbursable, "              \
    "expense_report_id, created_at, updated_at"
#define LEDRA_TRANSACTION_COLUMNS "id, account_id, " LEDRA_TRANSACTION_COLUMNS_FROM_DATE
// For the reads of one account's lines (account_id = ?1): the account column is the bound id itself,
// which the reader takes as it was bound rather than reading it back on every line.
#define LEDRA_ACCOUNT_TRANSACTION_COLUMNS "id, ?1, " LEDRA_TRANSACTION_COLUMNS_FROM_DATE
#define LEDRA_SPLIT_COLUMNS                                                                                            \
    "id, transaction_id, sort_order, category_id, classification_id, memo, amount, tax_related, is_reimbursable, "     \
    "expense_report_id"

constexpr const char* kSelectTransaction = "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions WHERE id = ?1";
// json_each keeps the statement text constant however many ids are asked for.
constexpr const char* kSelectTransactions =
    "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions WHERE id IN (SELECT value FROM json_each(?1))"
    " ORDER BY date, created_at, id";
// The register reads the account's lines in register order (date, created_at, id), which
// idx_transactions_register holds, so the query does not sort; the split lines of its split lines
// are then read line by line (kSelectSplits) or in one pass (kSelectSplitsStored).
constexpr const char* kSelectAccountTransactions =
    "SELECT " LEDRA_ACCOUNT_TRANSACTION_COLUMNS " FROM transactions WHERE account_id = ?1"
    " ORDER BY date, created_at, id";
// An account that holds a good part of the vault's lines is read faster in one pass over the table
// in stored order than by a seek per line in register order: its lines' places in the register come
// from the register index (which holds their rowids), and each line read is put in its place.
constexpr const char* kLargestRowId = "SELECT max(rowid) FROM transactions";
constexpr const char* kAccountRowIdsInRegisterOrder =
    "SELECT rowid FROM transactions INDEXED BY idx_transactions_register WHERE account_id = ?1"
    " ORDER BY date, created_at, id";
constexpr const char* kSelectAccountTransactionsStored =
    "SELECT " LEDRA_ACCOUNT_TRANSACTION_COLUMNS ", rowid FROM transactions NOT INDEXED WHERE account_id = ?1";
constexpr int kStoredRowIdColumn = 21;

// The register's window leaves out a line that the reader cannot read, as the whole register does:
// it is neither counted, nor shown, nor added to a balance. The test is the reader's own: the kind
// of value each column holds, and the reader's date and instant readers (ledra_readable_line).
// Testing each line costs as much as the rest of a count, so it is done only for an account that
// has a line not wholly in the stored forms: those stand in idx_transactions_unreadable, whose
// condition LEDRA_STORED_FORM_CONDITION is word for word. Every line that condition keeps reads.
#define LEDRA_READABLE_CONDITION                                                                                       \
    "typeof(amount) = 'integer' AND CAST(status AS TEXT) IN ('unreconciled', 'cleared', 'reconciled', 'void')"       \
    " AND CAST(kind AS TEXT) IN ('withdrawal', 'deposit', 'transfer')"                                                \
    " AND typeof(id) IN ('text', 'blob') AND typeof(payee_name) IN ('text', 'blob')"                                  \
    " AND typeof(is_split) = 'integer' AND typeof(is_reimbursable) = 'integer'"                                       \
    " AND typeof(number) <> 'integer' AND typeof(number) <> 'real'"                                                   \
    " AND typeof(payee_id) <> 'integer' AND typeof(payee_id) <> 'real'"                                               \
    " AND typeof(category_id) <> 'integer' AND typeof(category_id) <> 'real'"                                         \
    " AND typeof(classification_id) <> 'integer' AND typeof(classification_id) <> 'real'"                            \
    " AND typeof(memo) <> 'integer' AND typeof(memo) <> 'real'"                                                       \
    " AND typeof(transfer_account_id) <> 'integer' AND typeof(transfer_account_id) <> 'real'"                         \
    " AND typeof(transfer_transaction_id) <> 'integer' AND typeof(transfer_transaction_id) <> 'real'"                 \
    " AND typeof(reconciliation_id) <> 'integer' AND typeof(reconciliation_id) <> 'real'"                             \
    " AND typeof(fitid) <> 'integer' AND typeof(fitid) <> 'real'"                                                     \
    " AND typeof(expense_report_id) <> 'integer' AND typeof(expense_report_id) <> 'real'"                             \
    " AND ledra_readable_line(date, created_at, updated_at)"
#define LEDRA_STORED_FORM_CONDITION                                                                                    \
    "typeof(amount) = 'integer' AND status IN ('unreconciled', 'cleared', 'reconciled', 'void')"                     \
    " AND kind IN ('withdrawal', 'deposit', 'transfer')"                                                              \
    " AND typeof(date) = 'text' AND length(date) = 10"                                                                \
    " AND date GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'"                                                     \
    " AND substr(date, 6, 2) BETWEEN '01' AND '12' AND substr(date, 9, 2) BETWEEN '01' AND '31'"                      \
    " AND typeof(created_at) = 'text' AND length(created_at) = 23"                                                    \
    " AND created_at GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9].[0-9][0-9][0-9]'" \
    " AND substr(created_at, 1, 4) <> '0000' AND substr(created_at, 12, 2) < '24'"                                    \
    " AND date(julianday(substr(created_at, 1, 10))) IS substr(created_at, 1, 10)"                                    \
    " AND typeof(updated_at) = 'text' AND length(updated_at) = 23"                                                    \
    " AND updated_at GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9].[0-9][0-9][0-9]'" \
    " AND substr(updated_at, 1, 4) <> '0000' AND substr(updated_at, 12, 2) < '24'"                                    \
    " AND date(julianday(substr(updated_at, 1, 10))) IS substr(updated_at, 1, 10)"                                    \
    " AND typeof(id) = 'text' AND typeof(payee_name) = 'text'"                                                        \
    " AND typeof(is_split) = 'integer' AND typeof(is_reimbursable) = 'integer'"                                       \
    " AND typeof(number) IN ('text', 'null') AND typeof(payee_id) IN ('text', 'null')"                                \
    " AND typeof(category_id) IN ('text', 'null') AND typeof(classification_id) IN ('text', 'null')"                  \
    " AND typeof(memo) IN ('text', 'null') AND typeof(transfer_account_id) IN ('text', 'null')"                       \
    " AND typeof(transfer_transaction_id) IN ('text', 'null') AND typeof(reconciliation_id) IN ('text', 'null')"      \
    " AND typeof(fitid) IN ('text', 'null') AND typeof(expense_report_id) IN ('text', 'null')"
constexpr const char* kHasUnreadableLine =
    "SELECT EXISTS (SELECT 1 FROM transactions INDEXED BY idx_transactions_unreadable"
    " WHERE account_id = ?1 AND NOT coalesce(" LEDRA_STORED_FORM_CONDITION ", 0))";
#undef LEDRA_STORED_FORM_CONDITION
constexpr const char* kReadableLineFunction = "ledra_readable_line";
constexpr const char* kReadableLineProbe = "SELECT ledra_readable_line(NULL, NULL, NULL)";
// Each window query twice: [0] for an account whose every line reads, [1] testing each line.
#define LEDRA_WINDOW_QUERY(name, head, tail)                                                                           \
    constexpr const char* name[2] = {head tail, head " AND " LEDRA_READABLE_CONDITION tail};
// A screenful of the register: the rows come from idx_transactions_register in display order, and
// the rows skipped by the offset are stepped over in the index without reading a line.
#define LEDRA_PAGE(name, filter, order)                                                                                \
    LEDRA_WINDOW_QUERY(name, "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions WHERE account_id = ?1",         \
                       filter " ORDER BY " order " LIMIT ?2 OFFSET ?3")
LEDRA_PAGE(kPageAscending, "", "date, created_at, id")
LEDRA_PAGE(kPageDescending, "", "date DESC, created_at DESC, id DESC")
LEDRA_PAGE(kStatusPageAscending, " AND status = ?4", "date, created_at, id")
LEDRA_PAGE(kStatusPageDescending, " AND status = ?4", "date DESC, created_at DESC, id DESC")
#undef LEDRA_PAGE
// How many lines a window shows, and the sum of every non-void amount of the account, in one pass
// over the account's stretch of idx_transactions_register.
// Where every line reads, SQLite takes the narrow index of statuses and amounts; where one must be
// tested, the register index holds every column the test looks at.
#define LEDRA_COUNT_AND_TOTAL(count)                                                                                   \
    {"SELECT " count ", sum(CASE WHEN status <> 'void' THEN amount ELSE 0 END) FROM transactions"                    \
     " WHERE account_id = ?1",                                                                                         \
     "SELECT " count ", sum(CASE WHEN status <> 'void' THEN amount ELSE 0 END) FROM transactions"                    \
     " INDEXED BY idx_transactions_register WHERE account_id = ?1 AND " LEDRA_READABLE_CONDITION}
constexpr const char* kCountAndTotal[2] = LEDRA_COUNT_AND_TOTAL("count(*)");
constexpr const char* kStatusCountAndTotal[2] = LEDRA_COUNT_AND_TOTAL("count(CASE WHEN status = ?2 THEN 1 END)");
#undef LEDRA_COUNT_AND_TOTAL
// The balance before a line: every line ahead of it in register order, void ones counting nothing.
// The row value compares as the index orders, so this is one range of idx_transactions_register,
// summed from the index's own status and amount.
LEDRA_WINDOW_QUERY(kSumBefore, "SELECT sum(amount) FROM transactions WHERE account_id = ?1",
                   " AND status <> 'void' AND (date, created_at, id) < (?2, ?3, ?4)")
// A line's place in register order.
LEDRA_WINDOW_QUERY(kLineKey, "SELECT date, created_at FROM transactions WHERE id = ?1 AND account_id = ?2", "")
// The same from a line on, that line included: the complement, short for the newest lines.
LEDRA_WINDOW_QUERY(kSumFrom, "SELECT sum(amount) FROM transactions WHERE account_id = ?1",
                   " AND status <> 'void' AND (date, created_at, id) >= (?2, ?3, ?4)")
// The lines from one place in register order to another, both included, read from the index alone.
LEDRA_WINDOW_QUERY(kLinesBetween,
                   "SELECT id, status, amount FROM transactions WHERE account_id = ?1"
                   " AND (date, created_at, id) >= (?2, ?3, ?4) AND (date, created_at, id) <= (?5, ?6, ?7)",
                   " ORDER BY date, created_at, id")
LEDRA_WINDOW_QUERY(kAccountIdsAscending, "SELECT id FROM transactions WHERE account_id = ?1",
                   " ORDER BY date, created_at, id")
LEDRA_WINDOW_QUERY(kAccountIdsDescending, "SELECT id FROM transactions WHERE account_id = ?1",
                   " ORDER BY date DESC, created_at DESC, id DESC")
LEDRA_WINDOW_QUERY(kStatusIdsAscending, "SELECT id FROM transactions WHERE account_id = ?1 AND status = ?2",
                   " ORDER BY date, created_at, id")
LEDRA_WINDOW_QUERY(kStatusIdsDescending, "SELECT id FROM transactions WHERE account_id = ?1 AND status = ?2",
                   " ORDER BY date DESC, created_at DESC, id DESC")
#undef LEDRA_WINDOW_QUERY
constexpr const char* kReadableCondition = LEDRA_READABLE_CONDITION;
#undef LEDRA_READABLE_CONDITION
constexpr const char* kStatusesAndAmounts =
    "SELECT status, amount FROM transactions WHERE id IN (SELECT value FROM json_each(?1))";
constexpr const char* kSelectSplits =
    "SELECT " LEDRA_SPLIT_COLUMNS " FROM transaction_splits WHERE transaction_id = ?1 ORDER BY sort_order, rowid";
// The split lines of an account that holds a good part of them are read faster in one pass over the
// table in stored order than by a seek per split line. Only text ids are taken, as the seek's
// comparison with a text id takes them; the lines are put in sort order afterwards.
constexpr const char* kLargestSplitRowId = "SELECT max(rowid) FROM transaction_splits";
constexpr const char* kSelectSplitsStored =
    "SELECT " LEDRA_SPLIT_COLUMNS " FROM transaction_splits WHERE typeof(transaction_id) = 'text'"
    " ORDER BY rowid";
constexpr const char* kSelectRecent = "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions WHERE status != 'void'"
                                      " ORDER BY date DESC, created_at DESC, id DESC LIMIT ?1";
constexpr const char* kSelectAllTransactions = "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions ORDER BY rowid";
constexpr const char* kSelectTransactionByRowId =
    "SELECT " LEDRA_TRANSACTION_COLUMNS " FROM transactions WHERE rowid = ?1";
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

constexpr const char* kInsertSplit =
    "INSERT INTO transaction_splits (" LEDRA_SPLIT_COLUMNS ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
constexpr const char* kDeleteSplits = "DELETE FROM transaction_splits WHERE transaction_id = ?1";

#undef LEDRA_TRANSACTION_COLUMNS
#undef LEDRA_ACCOUNT_TRANSACTION_COLUMNS
#undef LEDRA_TRANSACTION_COLUMNS_FROM_DATE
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

// The value of `count` ASCII digits at `from`, or -1.
int digits(QByteArrayView text, qsizetype from, qsizetype count) {
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The stored form "yyyy-MM-dd HH:mm:ss.zzz" read directly from the stored bytes: the general reader
// costs more than everything else in reading a register line. Any other text, or values out of
// range, take the general reader, which stays the one judge of what is readable. Every one of the 23
// bytes is checked, so text that is not ASCII always takes the general reader.
// The instant of the stored form, in milliseconds since 1970 UTC; nothing for any other text.
std::optional<std::int64_t> storedFormMilliseconds(QByteArrayView text) {
    if (text.size() == 23 && text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':' &&
        text[16] == ':' && text[19] == '.') {
        const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
        const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
        const int millisecond = digits(text, 20, 3);
        if (year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= RecurrenceEngine::daysInMonth(year, month) &&
            hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && millisecond >= 0)
            return daysFromCivil(year, month, day) * 86'400'000 + hour * 3'600'000LL + minute * 60'000LL +
                   second * 1'000LL + millisecond;
    }
    return std::nullopt;
}

std::optional<QDateTime> readTimestamp(QByteArrayView text) {
    if (const std::optional<std::int64_t> ms = storedFormMilliseconds(text))
        return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
    return parseColumnText(text, [](QStringView t) { return parseTimestamp(t); });
}

// The stored form "YYYY-MM-DD"; nothing for any other text.
std::optional<LocalDate> storedFormDate(QByteArrayView text) {
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
        if (year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
            return LocalDate(year, month, day);
    }
    return std::nullopt;
}

// The stored form read directly, with LocalDate's reader for anything else.
std::optional<LocalDate> readDate(QByteArrayView text) {
    if (const std::optional<LocalDate> date = storedFormDate(text))
        return date;
    return parseColumnText(text, [](QStringView t) { return LocalDate::fromIsoString(t); });
}

// What one long read keeps from row to row, keyed by the stored bytes so that a value already seen
// costs neither a string nor a parse. Ids and names that repeat (account, payee and category ids,
// payee names) are decoded once and shared, so a long register holds far fewer separate strings;
// the last date and instants read are remembered, because neighbouring lines of a register mostly
// share their date and a line's two instants are mostly the same.
class RowCache {
public:
    [[nodiscard]] QString shared(const ColumnReader& in, int column) { return in.text(column, m_texts); }
    [[nodiscard]] std::optional<QString> optionalShared(const ColumnReader& in, int column) {
        return in.optionalText(column, m_texts);
    }
    // The column of the account the read is about, the same on nearly every row.
    [[nodiscard]] QString account(const ColumnReader& in, int column) {
        if (m_boundAccount)
            return *m_boundAccount;
        return in.text(column, m_accounts);
    }
    // For the reads of one account's lines, whose account column is the bound id (?1): that column
    // is not read back, since SQLite hands a bound text over by copying it to add a terminator, on
    // every row. `boundId` is taken in the form it was bound in, UTF-8.
    void readAccountAsBound(const QString& boundId) { m_boundAccount = QString::fromUtf8(boundId.toUtf8()); }
    // Memos: free text, but most registers repeat a few memos over and over.
    [[nodiscard]] std::optional<QString> optionalMemo(const ColumnReader& in, int column) {
        return in.optionalText(column, m_memos);
    }
    [[nodiscard]] TransactionKind kind(const ColumnReader& in, int column) {
        return m_kinds.read(in, column, &parseTransactionKind);
    }
    [[nodiscard]] TransactionStatus status(const ColumnReader& in, int column) {
        return m_statuses.read(in, column, &parseTransactionStatus);
    }

    [[nodiscard]] LocalDate date(const ColumnReader& in, int column) {
        const QByteArrayView bytes = in.requiredBytes(column);
        if (!m_date || bytes != QByteArrayView(m_dateText)) {
            const std::optional<LocalDate> date = readDate(bytes);
            if (!date)
                in.fail();
            m_date = date;
            m_dateText.assign(bytes.data(), static_cast<std::size_t>(bytes.size()));
        }
        return *m_date;
    }
    [[nodiscard]] QDateTime instant(const ColumnReader& in, int column) {
        const QByteArrayView bytes = in.requiredBytes(column);
        for (const Instant& known : m_instants)
            if (known.value && bytes == QByteArrayView(known.text))
                return *known.value;
        std::optional<QDateTime> value = readTimestamp(bytes);
        if (!value)
            in.fail();
        std::swap(m_instants[0], m_instants[1]);
        m_instants[0].text.assign(bytes.data(), static_cast<std::size_t>(bytes.size()));
        m_instants[0].value = std::move(value);
        return *m_instants[0].value;
    }

private:
    struct Instant {
        std::string text;
        std::optional<QDateTime> value;
    };
    // The stored names of an enumeration already read, with their values: an enumeration has a
    // handful of names, so the first few met are kept and compared byte for byte.
    template <typename E> class KnownCases {
    public:
        E read(const ColumnReader& in, int column, std::optional<E> (*parse)(QStringView)) {
            const QByteArrayView bytes = in.requiredBytes(column);
            for (const Known& known : m_known)
                if (bytes == QByteArrayView(known.text))
                    return known.value;
            const E value = in.enumeration(column, parse);
            if (m_known.size() < kKept)
                m_known.push_back({std::string(bytes.data(), static_cast<std::size_t>(bytes.size())), value});
            return value;
        }

    private:
        static constexpr std::size_t kKept = 8;
        struct Known {
            std::string text;
            E value;
        };
        std::vector<Known> m_known;
    };
    // Enough for the memos a register repeats, few enough that a register of distinct memos costs
    // little more than decoding each.
    static constexpr std::size_t kMemosKept = 1024;

    std::optional<QString> m_boundAccount;
    TextTable m_accounts;
    TextTable m_texts;
    TextTable m_memos{kMemosKept};
    KnownCases<TransactionKind> m_kinds;
    KnownCases<TransactionStatus> m_statuses;
    std::string m_dateText;
    std::optional<LocalDate> m_date;
    std::array<Instant, 2> m_instants;
};

constexpr const char* kTransactionUnreadable = "A stored transaction could not be read.";
constexpr const char* kSplitUnreadable = "A stored split line could not be read.";

// Fills every field of `t` from the row, with the rules of Transaction::fromRow.
void readTransaction(const Statement& statement, RowCache& cache, Transaction& t) {
    const ColumnReader in(statement, kTransactionUnreadable);
    t.id = in.text(0);
    t.accountId = cache.account(in, 1);
    t.date = cache.date(in, 2);
    t.number = in.optionalText(3);
    t.payeeId = cache.optionalShared(in, 4);
    t.payeeName = cache.shared(in, 5);
    t.categoryId = cache.optionalShared(in, 6);
    t.classificationId = cache.optionalShared(in, 7);
    t.memo = cache.optionalMemo(in, 8);
    t.amount = MoneyAmount::fromRaw(in.integer(9));
    t.kind = cache.kind(in, 10);
    t.status = cache.status(in, 11);
    t.transferAccountId = cache.optionalShared(in, 12);
    t.transferTransactionId = in.optionalText(13);
    t.reconciliationId = cache.optionalShared(in, 14);
    t.fitid = in.optionalText(15);
    t.isSplit = in.integer(16) != 0;
    t.isReimbursable = in.integer(17) != 0;
    t.expenseReportId = cache.optionalShared(in, 18);
    t.createdAt = cache.instant(in, 19);
    t.updatedAt = cache.instant(in, 20);
}

Transaction readTransaction(const Statement& statement, RowCache& cache) {
    Transaction t;
    readTransaction(statement, cache, t);
    return t;
}

// Reads the statement's line into a new last entry; a line that cannot be decoded is left out, and
// false says so.
bool appendReadable(const Statement& statement, RowCache& cache, std::vector<RegisterEntry>& entries) {
    Transaction& line = entries.emplace_back().transaction;
    try {
        readTransaction(statement, cache, line);
        return true;
    } catch (const DatabaseError& error) {
        entries.pop_back();
        if (!error.isUnreadableRow())
            throw;
        return false;
    }
}

// Column 1 is not read: every query that uses this names the split's transaction itself.
TransactionSplit readSplit(const Statement& statement, RowCache& cache, const QString& transactionId) {
    const ColumnReader in(statement, kSplitUnreadable);
    TransactionSplit s;
    s.id = in.text(0);
    s.transactionId = transactionId;
    s.sortOrder = in.integer(2);
    s.categoryId = cache.optionalShared(in, 3);
    s.classificationId = cache.optionalShared(in, 4);
    s.memo = cache.optionalMemo(in, 5);
    s.amount = MoneyAmount::fromRaw(in.integer(6));
    s.taxRelated = in.integer(7) != 0;
    s.isReimbursable = in.integer(8) != 0;
    s.expenseReportId = cache.optionalShared(in, 9);
    return s;
}

// The split lines of the entries that are split lines, in sort order; split lines that cannot be
// decoded are left out.
void attachAccountSplits(Connection& connection, std::vector<RegisterEntry>& entries, RowCache& cache) {
    const auto splitLineCount = static_cast<std::int64_t>(std::count_if(
        entries.begin(), entries.end(), [](const RegisterEntry& entry) { return entry.transaction.isSplit; }));
    if (splitLineCount == 0)
        return;
    const auto readInto = [&](Statement& statement, RegisterEntry& entry) {
        try {
            entry.splits.push_back(readSplit(statement, cache, entry.transaction.id));
        } catch (const DatabaseError& error) {
            if (!error.isUnreadableRow())
                throw;
        }
    };
    // A seek per split line costs several times a row of the pass over the whole table, so the pass
    // pays once the account's split lines number a tenth of the table's rows or more.
    const std::int64_t largestRowId = connection.fetchInt(kLargestSplitRowId).value_or(0);
    if (largestRowId > splitLineCount * 10) {
        // Each line's through the split index: a join would step through every line of the account.
        Statement statement = connection.prepare(kSelectSplits);
        for (RegisterEntry& entry : entries) {
            if (!entry.transaction.isSplit)
                continue;
            statement.reset();
            statement.bind(1, entry.transaction.id);
            while (statement.step())
                readInto(statement, entry);
        }
        return;
    }
    QHash<QStringView, RegisterEntry*> splitLines;
    splitLines.reserve(static_cast<qsizetype>(splitLineCount));
    for (RegisterEntry& entry : entries)
        if (entry.transaction.isSplit)
            splitLines.insert(QStringView(entry.transaction.id), &entry);
    Statement statement = connection.prepare(kSelectSplitsStored);
    const ColumnReader in(statement, kSplitUnreadable);
    // A line's split lines are mostly stored one after another, so the line of the row before is
    // tried first.
    std::string lastId;
    RegisterEntry* lastLine = nullptr;
    while (statement.step()) {
        const QByteArrayView id = in.requiredBytes(1);
        if (lastId.empty() || id != QByteArrayView(lastId)) {
            lastLine = parseColumnText(id, [&](QStringView text) { return splitLines.value(text); });
            lastId.assign(id.data(), static_cast<std::size_t>(id.size()));
        }
        if (lastLine)
            readInto(statement, *lastLine);
    }
    // Stored order is rowid order, so ordering by sort order alone keeps rowid order among equals.
    for (RegisterEntry& entry : entries) {
        std::vector<TransactionSplit>& splits = entry.splits;
        const auto bySortOrder = [](const TransactionSplit& a, const TransactionSplit& b) {
            return a.sortOrder < b.sortOrder;
        };
        if (!std::is_sorted(splits.begin(), splits.end(), bySortOrder))
            std::stable_sort(splits.begin(), splits.end(), bySortOrder);
    }
}

// Adds the split lines of one line in sort order through kSelectSplits, leaving out any that cannot
// be read (as the whole register does), and leaves the statement ready for the next line.
void readSplitsOf(Statement& statement, RowCache& cache, const QString& transactionId,
                  std::vector<TransactionSplit>& splits) {
    statement.bind(1, transactionId);
    while (statement.step()) {
        try {
            splits.push_back(readSplit(statement, cache, transactionId));
        } catch (const DatabaseError& error) {
            if (!error.isUnreadableRow())
                throw;
        }
    }
    statement.reset();
}

// Lines that cannot be decoded are left out: one damaged row must not hide every other line.
std::vector<Transaction> readTransactions(Statement& statement, std::size_t expected) {
    std::vector<Transaction> lines;
    lines.reserve(expected);
    RowCache cache;
    while (statement.step()) {
        try {
            lines.push_back(readTransaction(statement, cache));
        } catch (const DatabaseError& error) {
            if (!error.isUnreadableRow())
                throw;
        }
    }
    return lines;
}

// Runs a whole-record statement: the record's own mapping gives its values in column order, the
// order of the statements above, bound with no row built between.
template <typename Record> void runWithRecord(Connection& connection, const char* sql, const Record& record) {
    Statement statement = connection.prepare(sql);
    ColumnBinder binder(statement);
    record.writeColumns(binder);
    binder.run();
}

QString idListJson(const QSet<QString>& ids) {
    QJsonArray list;
    for (const QString& id : ids)
        list.append(id);
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

SqlValue optionalValue(const std::optional<QString>& text) { return text ? SqlValue(*text) : SqlValue(); }

// ledra_readable_line(date, created_at, updated_at): 1 when the reader reads all three, as
// RowCache reads them (text or a blob in a form its readers take), else 0.
void readableLine(sqlite3_context* context, int count, sqlite3_value** values) {
    const auto bytes = [&](int i) -> std::optional<QByteArrayView> {
        const int type = sqlite3_value_type(values[i]);
        if (type != SQLITE_TEXT && type != SQLITE_BLOB)
            return std::nullopt;
        const auto* data = static_cast<const char*>(sqlite3_value_blob(values[i]));
        return QByteArrayView(data, data ? sqlite3_value_bytes(values[i]) : 0);
    };
    bool readable = count == 3;
    if (readable) {
        const std::optional<QByteArrayView> date = bytes(0);
        readable = date && readDate(*date).has_value();
    }
    for (int i = 1; readable && i < 3; ++i) {
        const std::optional<QByteArrayView> instant = bytes(i);
        readable = instant && readTimestamp(*instant).has_value();
    }
    sqlite3_result_int(context, readable ? 1 : 0);
}

// The function is registered on a connection the first time one of its accounts needs it.
void ensureReadableLineFunction(Connection& connection) {
    try {
        (void)connection.prepare(kReadableLineProbe);
    } catch (const DatabaseError&) {
        const int rc = sqlite3_create_function_v2(connection.handle(), kReadableLineFunction, 3,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                                  &readableLine, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            connection.throwLastError(rc);
    }
}

// 1 when the account has a line not wholly in the stored forms (so each line must be tested),
// else 0.
int hasUnreadableLine(Connection& connection, const QString& accountId) {
    if (connection.fetchInt(kHasUnreadableLine, {accountId}).value_or(0) == 0)
        return 0;
    ensureReadableLineFunction(connection);
    return 1;
}

} // namespace

std::optional<Transaction> LedgerRows::transaction(Connection& connection, const QString& id) {
    Statement statement = connection.prepare(kSelectTransaction);
    statement.bind(1, id);
    if (!statement.step())
        return std::nullopt;
    RowCache cache;
    return readTransaction(statement, cache);
}

std::vector<Transaction> LedgerRows::transactions(Connection& connection, const QSet<QString>& ids) {
    Statement statement = connection.prepare(kSelectTransactions);
    statement.bind(1, idListJson(ids));
    return readTransactions(statement, static_cast<std::size_t>(ids.size()));
}

std::vector<std::optional<Transaction>> LedgerRows::transactionsInOrder(Connection& connection,
                                                                        const std::vector<QString>& ids) {
    std::vector<std::optional<Transaction>> lines(ids.size());
    if (ids.empty())
        return lines;
    Statement statement = connection.prepare(kSelectTransaction);
    RowCache cache;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        statement.bind(1, ids[i]);
        if (statement.step()) {
            try {
                lines[i] = readTransaction(statement, cache);
            } catch (const DatabaseError& error) {
                if (!error.isUnreadableRow())
                    throw;
            }
        }
        statement.reset();
    }
    return lines;
}

std::vector<RegisterEntry> LedgerRows::accountEntries(Connection& connection, const QString& accountId) {
    // The lines' rowids in register order, from the register index alone: how many lines there are
    // and, for the pass in stored order, where each row goes.
    std::vector<std::int64_t> rowIds;
    {
        Statement statement = connection.prepare(kAccountRowIdsInRegisterOrder);
        statement.bind(1, accountId);
        while (statement.step())
            rowIds.push_back(statement.columnInt64(0));
    }
    const std::size_t count = rowIds.size();
    // Reserved up front: growing a vector of tens of thousands of entries copies them over and over
    // into fresh memory.
    std::vector<RegisterEntry> entries;
    entries.reserve(count);
    RowCache cache;
    cache.readAccountAsBound(accountId);
    // Lines that cannot be decoded are left out of the register, and so are their split lines.
    const std::int64_t largestRowId = connection.fetchInt(kLargestRowId).value_or(0);
    if (count > 0 && largestRowId > 0 && largestRowId <= static_cast<std::int64_t>(count) * 3) {
        std::vector<std::int32_t> places(static_cast<std::size_t>(largestRowId) + 1, -1);
        std::int32_t place = 0;
        for (const std::int64_t rowId : rowIds)
            if (rowId >= 0 && rowId <= largestRowId)
                places[static_cast<std::size_t>(rowId)] = place++;
        entries.resize(static_cast<std::size_t>(place));
        std::vector<bool> read(entries.size(), false);
        Statement statement = connection.prepare(kSelectAccountTransactionsStored);
        statement.bind(1, accountId);
        while (statement.step()) {
            const std::int64_t rowId = statement.columnInt64(kStoredRowIdColumn);
            const std::int32_t place =
                rowId >= 0 && rowId <= largestRowId ? places[static_cast<std::size_t>(rowId)] : -1;
            if (place < 0)
                continue;
            try {
                readTransaction(statement, cache, entries[static_cast<std::size_t>(place)].transaction);
                read[static_cast<std::size_t>(place)] = true;
            } catch (const DatabaseError& error) {
                if (!error.isUnreadableRow())
                    throw;
            }
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!read[i])
                continue;
            if (i != kept)
                entries[kept] = std::move(entries[i]);
            ++kept;
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    } else {
        Statement statement = connection.prepare(kSelectAccountTransactions);
        statement.bind(1, accountId);
        while (statement.step())
            (void)appendReadable(statement, cache, entries);
    }
    attachAccountSplits(connection, entries, cache);
    return entries;
}

std::pair<int, MoneyAmount> LedgerRows::countAndTotal(Connection& connection, const QString& accountId,
                                                      std::optional<TransactionStatus> status) {
    const int checked = hasUnreadableLine(connection, accountId);
    Statement statement = connection.prepare(status ? kStatusCountAndTotal[checked] : kCountAndTotal[checked]);
    statement.bind(1, accountId);
    if (status)
        statement.bind(2, caseName(*status));
    if (!statement.step())
        return {0, MoneyAmount()};
    return {static_cast<int>(statement.columnInt64(0)),
            MoneyAmount::fromRaw(statement.columnIsNull(1) ? 0 : statement.columnInt64(1))};
}

std::vector<RegisterEntry> LedgerRows::accountPage(Connection& connection, const QString& accountId,
                                                   std::optional<TransactionStatus> status, bool descending, int offset,
                                                   int count, std::vector<RegisterKey>& keys) {
    const int checked = hasUnreadableLine(connection, accountId);
    const char* sql = status ? (descending ? kStatusPageDescending : kStatusPageAscending)[checked]
                             : (descending ? kPageDescending : kPageAscending)[checked];
    Statement statement = connection.prepare(sql);
    statement.bind(1, accountId);
    statement.bind(2, std::int64_t{std::max(0, count)});
    statement.bind(3, std::int64_t{std::max(0, offset)});
    if (status)
        statement.bind(4, caseName(*status));
    std::vector<RegisterEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(0, count)));
    keys.clear();
    RowCache cache;
    while (statement.step()) {
        // Damage in a column the window does not look at: the screenful shows the others.
        if (appendReadable(statement, cache, entries))
            keys.push_back({statement.columnText(2), statement.columnText(19), entries.back().transaction.id});
    }
    return entries;
}

std::optional<LedgerRows::RegisterKey> LedgerRows::registerKey(Connection& connection, const QString& accountId,
                                                              const QString& id) {
    Statement statement = connection.prepare(kLineKey[hasUnreadableLine(connection, accountId)]);
    statement.bind(1, id);
    statement.bind(2, accountId);
    if (!statement.step())
        return std::nullopt;
    return RegisterKey{statement.columnText(0), statement.columnText(1), id};
}

MoneyAmount LedgerRows::sumBefore(Connection& connection, const QString& accountId, const RegisterKey& key) {
    return MoneyAmount::fromRaw(
        connection.fetchInt(kSumBefore[hasUnreadableLine(connection, accountId)], {accountId, key.date, key.createdAt, key.id}).value_or(0));
}

MoneyAmount LedgerRows::sumFrom(Connection& connection, const QString& accountId, const RegisterKey& key) {
    return MoneyAmount::fromRaw(
        connection.fetchInt(kSumFrom[hasUnreadableLine(connection, accountId)], {accountId, key.date, key.createdAt, key.id}).value_or(0));
}

void LedgerRows::visitLinesBetween(Connection& connection, const QString& accountId, const RegisterKey& first,
                                   const RegisterKey& last,
                                   const std::function<void(const QString&, TransactionStatus, MoneyAmount)>& visit) {
    Statement statement = connection.prepare(kLinesBetween[hasUnreadableLine(connection, accountId)]);
    statement.bindAll({accountId, first.date, first.createdAt, first.id, last.date, last.createdAt, last.id});
    const ColumnReader in(statement, kTransactionUnreadable);
    while (statement.step())
        visit(in.text(0), in.enumeration(1, &parseTransactionStatus), MoneyAmount::fromRaw(in.integer(2)));
}

std::vector<QString> LedgerRows::accountIds(Connection& connection, const QString& accountId,
                                            std::optional<TransactionStatus> status, bool descending) {
    const int checked = hasUnreadableLine(connection, accountId);
    const char* sql = status ? (descending ? kStatusIdsDescending : kStatusIdsAscending)[checked]
                             : (descending ? kAccountIdsDescending : kAccountIdsAscending)[checked];
    Statement statement = connection.prepare(sql);
    statement.bind(1, accountId);
    if (status)
        statement.bind(2, caseName(*status));
    std::vector<QString> ids;
    while (statement.step())
        ids.push_back(statement.columnText(0));
    return ids;
}

void LedgerRows::attachSplits(Connection& connection, std::vector<RegisterEntry>& entries) {
    // Line by line through the split lines' index: a screenful holds a few dozen split lines, which
    // costs less than building a list of their ids for SQLite to parse and match.
    std::optional<Statement> statement;
    RowCache cache;
    for (RegisterEntry& entry : entries) {
        if (!entry.transaction.isSplit)
            continue;
        if (!statement)
            statement.emplace(connection.prepare(kSelectSplits));
        readSplitsOf(*statement, cache, entry.transaction.id, entry.splits);
    }
}

std::vector<std::pair<TransactionStatus, MoneyAmount>> LedgerRows::statusesAndAmounts(Connection& connection,
                                                                                      const QSet<QString>& ids) {
    Statement statement = connection.prepare(kStatusesAndAmounts);
    statement.bind(1, idListJson(ids));
    const ColumnReader in(statement, kTransactionUnreadable);
    std::vector<std::pair<TransactionStatus, MoneyAmount>> lines;
    lines.reserve(static_cast<std::size_t>(ids.size()));
    while (statement.step())
        lines.emplace_back(in.enumeration(0, &parseTransactionStatus), MoneyAmount::fromRaw(in.integer(1)));
    return lines;
}

std::vector<TransactionSplit> LedgerRows::splits(Connection& connection, const QString& transactionId) {
    Statement statement = connection.prepare(kSelectSplits);
    std::vector<TransactionSplit> splits;
    RowCache cache;
    readSplitsOf(statement, cache, transactionId, splits);
    return splits;
}

std::vector<Transaction> LedgerRows::recentTransactions(Connection& connection, int limit) {
    Statement statement = connection.prepare(kSelectRecent);
    statement.bind(1, std::int64_t{limit});
    return readTransactions(statement, static_cast<std::size_t>(limit));
}

namespace {

// What readTransaction asks of each column, in the order of the transaction columns.
enum class ColumnRule { requiredText, optionalText, integer, date, kind, status, instant };
struct ReadColumn {
    const char* name;
    ColumnRule rule;
};
constexpr std::array<ReadColumn, 21> kReadColumns = {{
    {"id", ColumnRule::requiredText},
    {"account_id", ColumnRule::requiredText},
    {"date", ColumnRule::date},
    {"number", ColumnRule::optionalText},
    {"payee_id", ColumnRule::optionalText},
    {"payee_name", ColumnRule::requiredText},
    {"category_id", ColumnRule::optionalText},
    {"classification_id", ColumnRule::optionalText},
    {"memo", ColumnRule::optionalText},
    {"amount", ColumnRule::integer},
    {"kind", ColumnRule::kind},
    {"status", ColumnRule::status},
    {"transfer_account_id", ColumnRule::optionalText},
    {"transfer_transaction_id", ColumnRule::optionalText},
    {"reconciliation_id", ColumnRule::optionalText},
    {"fitid", ColumnRule::optionalText},
    {"is_split", ColumnRule::integer},
    {"is_reimbursable", ColumnRule::integer},
    {"expense_report_id", ColumnRule::optionalText},
    {"created_at", ColumnRule::instant},
    {"updated_at", ColumnRule::instant},
}};

// SQLite's rule for a declared type's affinity, TEXT part: a column of TEXT affinity stores numbers
// as text, so it only ever holds NULL, text or a blob.
bool hasTextAffinity(const QString& declaredType) {
    const QString type = declaredType.toUpper();
    return !type.contains(QLatin1String("INT")) &&
           (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
            type.contains(QLatin1String("TEXT")));
}

// The columns whose stored values can fail readTransaction, by what the table's declaration lets
// them hold: a text column of TEXT affinity holds text, a blob or NULL, all of which its reader
// takes, unless it must not be NULL and the table allows NULL there. Every other column may hold
// anything. Nothing when the table cannot tell (then every row is read).
std::optional<std::vector<std::size_t>> columnsThatCanFail(Connection& connection) {
    const std::optional<SqlRow> encoding = connection.fetchOne("PRAGMA encoding");
    if (!encoding || encoding->text(u"encoding") != QLatin1String("UTF-8"))
        return std::nullopt;
    QHash<QString, std::pair<QString, bool>> declared; // the type and NOT NULL, by column name
    for (const SqlRow& column : connection.fetchAll("PRAGMA table_info(transactions)"))
        declared.insert(column.text(u"name").value_or(QString()),
                        {column.text(u"type").value_or(QString()), column.integer(u"notnull").value_or(0) != 0});
    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < kReadColumns.size(); ++i) {
        const auto found = declared.constFind(QLatin1String(kReadColumns[i].name));
        if (found == declared.constEnd())
            return std::nullopt;
        const ColumnRule rule = kReadColumns[i].rule;
        const bool text = hasTextAffinity(found->first);
        const bool alwaysRead = (rule == ColumnRule::optionalText && text) ||
                                (rule == ColumnRule::requiredText && text && found->second);
        if (!alwaysRead)
            columns.push_back(i);
    }
    return columns;
}

// True when the value is one that readTransaction surely reads by the rule: the stored forms of
// dates, instants and case names, the storage classes of texts and integers. Anything else may
// still be read (the row is then read in full to tell).
bool surelyReadable(const Statement& statement, int column, ColumnRule rule) {
    const int type = statement.columnType(column);
    switch (rule) {
    case ColumnRule::requiredText:
        return type == SQLITE_TEXT || type == SQLITE_BLOB;
    case ColumnRule::optionalText:
        return type == SQLITE_TEXT || type == SQLITE_BLOB || type == SQLITE_NULL;
    case ColumnRule::integer:
        return type == SQLITE_INTEGER;
    default:
        break;
    }
    const std::optional<QByteArrayView> bytes = statement.columnStoredBytes(column);
    if (!bytes)
        return false;
    switch (rule) {
    case ColumnRule::date:
        return storedFormDate(*bytes).has_value();
    case ColumnRule::instant:
        return storedFormMilliseconds(*bytes).has_value();
    case ColumnRule::kind:
    case ColumnRule::status: {
        static const std::array<QByteArray, 3> kKinds = {caseName(TransactionKind::withdrawal).toUtf8(),
                                                         caseName(TransactionKind::deposit).toUtf8(),
                                                         caseName(TransactionKind::transfer).toUtf8()};
        static const std::array<QByteArray, 4> kStatuses = {
            caseName(TransactionStatus::unreconciled).toUtf8(), caseName(TransactionStatus::cleared).toUtf8(),
            caseName(TransactionStatus::reconciled).toUtf8(), caseName(TransactionStatus::voided).toUtf8()};
        const auto known = [&](const auto& names) {
            return std::any_of(names.begin(), names.end(),
                               [&](const QByteArray& name) { return *bytes == QByteArrayView(name); });
        };
        return rule == ColumnRule::kind ? known(kKinds) : known(kStatuses);
    }
    default:
        return false;
    }
}

} // namespace

const char* LedgerRows::readableLineTest(Connection& connection, const QString& accountId) {
    return hasUnreadableLine(connection, accountId) ? kReadableCondition : nullptr;
}

std::vector<QString> LedgerRows::unreadableTransactionIds(Connection& connection) {
    // Prepared first, so that a table the reader cannot read at all fails as the reader does.
    Statement row = connection.prepare(kSelectTransactionByRowId);
    std::vector<QString> ids;
    RowCache cache;
    const auto readOrNote = [&](const Statement& statement) {
        try {
            (void)readTransaction(statement, cache);
        } catch (const DatabaseError& error) {
            if (!error.isUnreadableRow())
                throw;
            ids.push_back(statement.columnText(0));
        }
    };
    const std::optional<std::vector<std::size_t>> checked = columnsThatCanFail(connection);
    if (!checked) {
        Statement statement = connection.prepare(kSelectAllTransactions);
        while (statement.step())
            readOrNote(statement);
        return ids;
    }
    // Every row's checked columns, one pass in storage order; a row that is not surely readable
    // is read in full, as the lists read it.
    QStringList names{QStringLiteral("rowid")};
    for (const std::size_t i : *checked)
        names << QLatin1String(kReadColumns[i].name);
    Statement statement = connection.prepareUncached(
        QStringLiteral("SELECT %1 FROM transactions ORDER BY rowid").arg(names.join(QStringLiteral(", "))));
    while (statement.step()) {
        bool sure = true;
        for (std::size_t k = 0; k < checked->size() && sure; ++k)
            sure = surelyReadable(statement, static_cast<int>(k) + 1, kReadColumns[(*checked)[k]].rule);
        if (sure)
            continue;
        row.bindAll({statement.columnInt64(0)});
        if (row.step())
            readOrNote(row);
        row.reset();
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
    runWithRecord(connection, kInsertTransaction, transaction);
}

void LedgerRows::updateTransaction(Connection& connection, const Transaction& transaction) {
    runWithRecord(connection, kUpdateTransaction, transaction);
}

bool LedgerRows::deleteTransaction(Connection& connection, const QString& id) {
    connection.execute(kDeleteTransaction, {id});
    return connection.changes() > 0;
}

void LedgerRows::updateStatus(Connection& connection, const QString& id, TransactionStatus status,
                              const std::optional<QString>& reconciliationId, const QDateTime& updatedAt) {
    connection.execute(kUpdateStatus,
                       {id, caseName(status), optionalValue(reconciliationId), formatTimestamp(updatedAt)});
}

void LedgerRows::updateAccount(Connection& connection, const QString& id, const QString& accountId,
                               TransactionStatus status, const std::optional<QString>& reconciliationId,
                               const QDateTime& updatedAt) {
    connection.execute(kUpdateAccount,
                       {id, accountId, caseName(status), optionalValue(reconciliationId), formatTimestamp(updatedAt)});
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
    runWithRecord(connection, kInsertSplit, split);
}

void LedgerRows::deleteSplits(Connection& connection, const QString& transactionId) {
    connection.execute(kDeleteSplits, {transactionId});
}

} // namespace ledra
