#include "Services/Ledger/LedgerService.h"

#include "Models/Values/LocaleFormat.h"
#include "Models/Values/SearchFolding.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerRows.h"

#include <QByteArray>
#include <QRunnable>
#include <QSet>
#include <QThreadPool>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ledra {

namespace {

const QString kUncategorized = QStringLiteral("Uncategorized");

// An ASCII search, case folded (its letters in lower case), looked for in place in a text's code
// units (UTF-8 bytes or UTF-16 units), a letter matching either case: setting the bit that tells
// the cases apart makes either the lower case letter, and makes no other unit one.
class AsciiSearch {
public:
    AsciiSearch() = default;
    explicit AsciiSearch(const QString& needle) {
        for (const QChar c : needle) {
            m_units.push_back(c.unicode());
            m_caseBits.push_back(c >= u'a' && c <= u'z' ? 0x20 : 0);
        }
    }

    [[nodiscard]] bool isEmpty() const { return m_units.empty(); }

    // Whether the text holds the search; `beyondAscii` tells whether it holds any unit that is not
    // ASCII (then only when it does not).
    template <class Unit> [[nodiscard]] bool foundIn(const Unit* text, qsizetype size, bool& beyondAscii) const {
        using Lane = std::make_unsigned_t<Unit>;
        constexpr int laneBits = 8 * sizeof(Unit);
        constexpr std::uint64_t everyLane = ~std::uint64_t{0} / static_cast<Lane>(~Lane{0});
        constexpr std::uint64_t nonAscii = everyLane * static_cast<Lane>(~Lane{0x7f});
        const auto needleSize = static_cast<qsizetype>(m_units.size());
        const qsizetype last = size - needleSize;
        qsizetype start = 0;
        // The units looked at a word at a time, gathered to tell whether any is not ASCII.
        std::uint64_t gathered = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // The places holding the search's first unit are the zero lanes of the difference, found
            // without a branch per unit (a lane above a zero one may show as one too, so each is
            // checked in full).
            constexpr qsizetype lanes = 64 / laneBits;
            const std::uint64_t firstWord = everyLane * m_units.front();
            const std::uint64_t firstBits = everyLane * m_caseBits.front();
            for (; start <= last && start + lanes <= size; start += lanes) {
                std::uint64_t word;
                std::memcpy(&word, text + start, sizeof word);
                gathered |= word;
                const std::uint64_t difference = (word | firstBits) ^ firstWord;
                std::uint64_t candidates = (difference - everyLane) & ~difference & (everyLane << (laneBits - 1));
                for (; candidates != 0; candidates &= candidates - 1) {
                    const qsizetype at = start + std::countr_zero(candidates) / laneBits;
                    if (at <= last && matchesAt(text + at))
                        return true;
                }
            }
        }
        for (qsizetype at = start; at <= last; ++at)
            if (matchesAt(text + at))
                return true;
        beyondAscii = (gathered & nonAscii) != 0;
        for (qsizetype at = start; at < size && !beyondAscii; ++at)
            beyondAscii = static_cast<Lane>(text[at]) > 0x7f;
        return false;
    }

private:
    template <class Unit> [[nodiscard]] bool matchesAt(const Unit* text) const {
        using Lane = std::make_unsigned_t<Unit>;
        for (std::size_t i = 0; i < m_units.size(); ++i)
            if ((static_cast<Lane>(text[i]) | m_caseBits[i]) != m_units[i])
                return false;
        return true;
    }

    std::vector<char16_t> m_units;
    // Per unit of the search, what to set in a text's unit before comparing it.
    std::vector<char16_t> m_caseBits;
};

// The category column of the register. Labels repeat on most lines, so each distinct one is made
// once per build and shared by every line that shows it.
class RegisterLabels {
public:
    RegisterLabels(const QHash<QString, QString>& accountNames, const QHash<QString, QString>& categoryLabels)
        : m_accountNames(accountNames), m_categoryLabels(categoryLabels) {}

    [[nodiscard]] QString categoryLabel(const Transaction& line, std::size_t splitCount) {
        if (line.kind == TransactionKind::transfer)
            return transferLabel(line);
        if (line.isSplit)
            return splitLabel(splitCount);
        if (line.categoryId)
            return m_categoryLabels.value(*line.categoryId, kUncategorized);
        return kUncategorized;
    }

private:
    // "Transfer → Savings" on money going out, "Transfer ← Checking" on money coming in.
    QString transferLabel(const Transaction& line) {
        const bool outgoing = line.amount.isNegative();
        const QString key = line.transferAccountId.value_or(QString());
        auto it = m_transferLabels.find(key);
        if (it == m_transferLabels.end()) {
            QString name = QStringLiteral("External Account");
            if (line.transferAccountId)
                name = m_accountNames.value(*line.transferAccountId, QStringLiteral("Deleted Account"));
            it = m_transferLabels.insert(key, {QStringLiteral("Transfer \u2192 ") + name,
                                               QStringLiteral("Transfer \u2190 ") + name});
        }
        return outgoing ? it->first : it->second;
    }

    // No singular form: "Split (1 items)" is the label for one line too.
    QString splitLabel(std::size_t count) {
        while (m_splitLabels.size() <= count)
            m_splitLabels.push_back(QStringLiteral("Split (%1 items)").arg(m_splitLabels.size()));
        return m_splitLabels[count];
    }

    const QHash<QString, QString>& m_accountNames;
    const QHash<QString, QString>& m_categoryLabels;
    QHash<QString, std::pair<QString, QString>> m_transferLabels;
    std::vector<QString> m_splitLabels;
};

// Decides which register lines the filter keeps. The search looks at the line's texts, its amount
// as currency text and as edit text, and its split lines' memos and category labels.
class RegisterMatcher {
public:
    RegisterMatcher(const RegisterFilter& filter, const QString& currencyCode,
                    const QHash<QString, QString>& categoryLabels)
        : m_filter(filter), m_needle(SearchFolding::folded(filter.searchText.trimmed())) {
        if (m_needle.isEmpty())
            return;
        if (std::all_of(m_needle.cbegin(), m_needle.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            m_ascii = AsciiSearch(m_needle);
        // Few categories match a search: a split line's is compared with those, not looked up.
        for (auto it = categoryLabels.cbegin(); it != categoryLabels.cend(); ++it)
            if (found(*it))
                m_matchingCategoryIds.push_back(it.key());
        // Edit text is a sign, digits and a point ("-1234.50"), so only such a search can match it.
        m_editTextCanMatch = std::all_of(m_needle.cbegin(), m_needle.cend(),
                                         [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'; });
        m_currencyFormatter.emplace(currencyCode, LocaleFormat::userLocaleName());
        // Currency text of one account differs from amount to amount only in its digits; the other
        // characters (symbol, signs, separators) all show in these two. A search holding any other
        // character can match no line's currency text, which spares formatting every line with ICU.
        const MoneyAmount sample = MoneyAmount::fromRaw(12'345'678'901'200);
        const QString characters = SearchFolding::folded(currencyText(sample) + currencyText(sample.negated()));
        m_currencyTextCanMatch = std::all_of(m_needle.cbegin(), m_needle.cend(),
                                             [&](QChar c) { return c.isDigit() || characters.contains(c); });
        // With the ASCII digits of most locales, the search's digits must also appear, in a row, among
        // the digits of the amount's cents (dropping every other character from both keeps a match a
        // match), which spares formatting nearly every line of a numeric search.
        const bool asciiDigits = std::all_of(characters.cbegin(), characters.cend(),
                                             [](QChar c) { return !c.isDigit() || (c >= u'0' && c <= u'9'); });
        if (asciiDigits) {
            for (QChar c : m_needle)
                if (c >= u'0' && c <= u'9')
                    m_needleDigits.push_back(static_cast<char>(c.unicode()));
        }
    }

    [[nodiscard]] const QString& needle() const { return m_needle; }
    // Whether the case-folded text holds the (folded) search. An ASCII search is looked for in place
    // first, a letter matching either case: a match among the text's ASCII characters stands, as
    // folding the others leaves them where they are. Only a text with other characters and no such
    // match is folded, as one of them may fold to ASCII (the Kelvin sign to "k").
    [[nodiscard]] bool found(const QString& text) const {
        if (m_ascii.isEmpty())
            return SearchFolding::contains(text, m_needle);
        bool beyondAscii = false;
        return m_ascii.foundIn(reinterpret_cast<const char16_t*>(text.constData()), text.size(), beyondAscii) ||
               (beyondAscii && SearchFolding::contains(text, m_needle));
    }
    // The line's own columns the filter looks at, apart from its texts.
    [[nodiscard]] bool keepsColumns(TransactionStatus status, TransactionKind kind, const LocalDate& date) const {
        if (m_filter.status && *m_filter.status != status)
            return false;
        if (m_filter.kind && *m_filter.kind != kind)
            return false;
        if (m_filter.startDate && date < *m_filter.startDate)
            return false;
        return !(m_filter.endDate && date > *m_filter.endDate);
    }
    // The amount as edit text or as currency text.
    [[nodiscard]] bool matchesAmount(MoneyAmount amount) {
        if (m_editTextCanMatch && found(amount.plainEditString()))
            return true;
        return m_currencyTextCanMatch && currencyTextMatches(amount);
    }

    [[nodiscard]] bool keeps(const RegisterEntry& entry) {
        const Transaction& line = entry.transaction;
        if (m_filter.status && *m_filter.status != line.status)
            return false;
        if (m_filter.kind && *m_filter.kind != line.kind)
            return false;
        if (m_filter.startDate && line.date < *m_filter.startDate)
            return false;
        if (m_filter.endDate && line.date > *m_filter.endDate)
            return false;
        return m_needle.isEmpty() || matchesSearch(entry);
    }

private:
    [[nodiscard]] bool found(const std::optional<QString>& text) const { return text && found(*text); }

    // Only a search formats amounts, with the formatter its constructor built.
    [[nodiscard]] QString currencyText(MoneyAmount amount) const {
        return amount.formatted(*m_currencyFormatter, false, false);
    }

    [[nodiscard]] bool matchesSearch(const RegisterEntry& entry) {
        const Transaction& line = entry.transaction;
        if (found(line.payeeName) || found(entry.categoryLabel) || found(line.memo) || found(line.number))
            return true;
        if (m_editTextCanMatch && found(line.amount.plainEditString()))
            return true;
        for (const TransactionSplit& split : entry.splits) {
            if (found(split.memo))
                return true;
            if (split.categoryId && std::find(m_matchingCategoryIds.cbegin(), m_matchingCategoryIds.cend(),
                                              *split.categoryId) != m_matchingCategoryIds.cend())
                return true;
        }
        return m_currencyTextCanMatch && currencyTextMatches(line.amount);
    }

    // Shown rounded to cents, so amounts that round alike share one formatting.
    bool currencyTextMatches(MoneyAmount amount) {
        const std::int64_t cents = amount.centsRounded();
        if (!m_needleDigits.empty()) {
            // The digits shown: whole units and two decimals, so at least three ("$0.05" shows 005).
            char shown[32];
            const unsigned long long magnitude =
                cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
            std::snprintf(shown, sizeof shown, "%03llu", magnitude);
            if (std::string_view(shown).find(m_needleDigits) == std::string_view::npos)
                return false;
        }
        auto it = m_currencyMatches.constFind(cents);
        if (it == m_currencyMatches.cend())
            it = m_currencyMatches.insert(cents, found(currencyText(amount)));
        return *it;
    }

    const RegisterFilter& m_filter;
    const QString m_needle;
    // A search of ASCII characters only (folded, so its letters in lower case), looked for in place.
    AsciiSearch m_ascii;
    std::vector<QString> m_matchingCategoryIds;
    std::optional<CurrencyFormatter> m_currencyFormatter;
    bool m_editTextCanMatch = false;
    bool m_currencyTextCanMatch = false;
    std::string m_needleDigits;
    QHash<std::int64_t, bool> m_currencyMatches;
};

// What labelling a register's lines needs from one read: the account, and the names of accounts,
// categories and classifications.
class RegisterContext {
public:
    RegisterContext(Connection& connection, const QString& accountId) {
        // Closed accounts too: their names still label the transfers that reach them.
        m_accounts = AccountService::fetchAccounts(connection, true);
        m_accountNames.reserve(static_cast<qsizetype>(m_accounts.size()));
        for (const Account& candidate : m_accounts) {
            m_accountNames.insert(candidate.id, candidate.name);
            if (candidate.id == accountId)
                m_account = &candidate;
        }
        if (!m_account)
            throw LedraError::accountNotFound(accountId);
    }
    RegisterContext(const RegisterContext&) = delete;
    RegisterContext& operator=(const RegisterContext&) = delete;

    [[nodiscard]] const Account& account() const { return *m_account; }
    [[nodiscard]] const QHash<QString, QString>& categoryLabels() const { return m_categoryLabels; }
    [[nodiscard]] const QHash<QString, QString>& accountNames() const { return m_accountNames; }

    // Reads the category and classification names (once); only a register with lines needs them.
    void readLabels(Connection& connection) {
        if (m_labels)
            return;
        m_categoryLabels = CategoryService::categoryLabelMap(connection);
        m_classificationNames = LedgerRows::classificationNames(connection);
        m_labels.emplace(m_accountNames, m_categoryLabels);
    }

    // Sets the entry's category, classification and transfer account labels.
    void label(RegisterEntry& entry) {
        const Transaction& line = entry.transaction;
        entry.categoryLabel = m_labels->categoryLabel(line, entry.splits.size());
        if (line.classificationId) {
            const auto name = m_classificationNames.constFind(*line.classificationId);
            if (name != m_classificationNames.cend())
                entry.classificationLabel = *name;
        }
        if (line.transferAccountId) {
            const auto name = m_accountNames.constFind(*line.transferAccountId);
            if (name != m_accountNames.cend())
                entry.transferAccountName = *name;
        }
    }

private:
    std::vector<Account> m_accounts;
    const Account* m_account = nullptr;
    QHash<QString, QString> m_accountNames;
    QHash<QString, QString> m_categoryLabels;
    QHash<QString, QString> m_classificationNames;
    std::optional<RegisterLabels> m_labels;
};

// The search walk's decisions are made inside SQLite's own loop over the rows: a function of ours,
// called from the statement's WHERE clause with the stored values of each row, keeps or leaves out
// the row, so a line left out costs neither a return to the caller nor a call per column. The
// function finds what it decides with through a pointer bound to the statement (SQLite's pointer
// passing, checked by type name); it is put on a connection the first time a walk needs it there,
// and may be called directly only (not from a trigger or view of the vault).
constexpr const char* kWalkFunctionName = "ledra_register_walk";
constexpr const char* kWalkPointerType = "ledra_walk";

// One walk's decision, called with the row's values (after the bound pointer). An exception it
// throws stops the statement and is rethrown, as it was thrown, by rethrowFailure().
class WalkDecision {
public:
    template <class F>
    explicit WalkDecision(F& decide)
        : m_target(&decide),
          m_call([](void* target, sqlite3_value** values) { return (*static_cast<F*>(target))(values); }) {}
    WalkDecision(const WalkDecision&) = delete;
    WalkDecision& operator=(const WalkDecision&) = delete;

    static void call(sqlite3_context* context, int count, sqlite3_value** values) {
        // The pointer is the same on every row: SQLite keeps it with the call between rows, which
        // spares checking its type name each time.
        auto* self = static_cast<WalkDecision*>(sqlite3_get_auxdata(context, 0));
        if (!self && count > 0) {
            self = static_cast<WalkDecision*>(sqlite3_value_pointer(values[0], kWalkPointerType));
            if (self)
                sqlite3_set_auxdata(context, 0, self, nullptr);
        }
        if (!self) {
            sqlite3_result_error(context, "ledra_register_walk is called by the register search only", -1);
            return;
        }
        try {
            sqlite3_result_int(context, self->m_call(self->m_target, values + 1) ? 1 : 0);
        } catch (...) {
            self->m_failure = std::current_exception();
            sqlite3_result_error(context, "the register search stopped", -1);
        }
    }
    static void registerOn(sqlite3* db) {
        sqlite3_create_function_v2(db, kWalkFunctionName, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                   &WalkDecision::call, nullptr, nullptr, nullptr);
    }

    void rethrowFailure() const {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void* m_target;
    bool (*m_call)(void*, sqlite3_value**);
    std::exception_ptr m_failure;
};

// The stored UTF-8 of a value as it stands in the row: asking for it as a blob spares SQLite copying
// the text to add the terminating zero that sqlite3_value_text promises.
QByteArrayView storedBytes(sqlite3_value* value) {
    const auto* text = static_cast<const char*>(sqlite3_value_blob(value));
    return text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView();
}

bool isNull(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_NULL; }

// The same for a value that is mostly missing (a memo, a number): asking its type first is one
// cheap call, where asking a missing value for its bytes goes through three.
QByteArrayView storedBytesIfAny(sqlite3_value* value) { return isNull(value) ? QByteArrayView() : storedBytes(value); }

std::uint64_t wordAt(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether two stored texts hold the same bytes, compared eight at a time in line: the walk compares
// a status, a kind, a date and often an id on every line, each shorter than a call to memcmp costs.
bool sameBytes(QByteArrayView a, QByteArrayView b) {
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    if (size < 8) {
        for (qsizetype i = 0; i < size; ++i)
            if (x[i] != y[i])
                return false;
        return true;
    }
    for (qsizetype i = 0; i + 8 < size; i += 8)
        if (wordAt(x + i) != wordAt(y + i))
            return false;
    return wordAt(x + size - 8) == wordAt(y + size - 8);
}

// Work handed to a pool thread while the caller does its own, on data of the caller's: join() waits
// for it, and rethrows what it threw as it was thrown. Work no pool thread has taken up by then is
// taken back and done by the caller, so a busy pool never holds the caller up. Joined on every path:
// the destructor joins too, leaving any failure of the work unreported.
class WorkBeside final : public QRunnable {
public:
    explicit WorkBeside(std::function<void()> work) : m_work(std::move(work)) {
        setAutoDelete(false);
        QThreadPool::globalInstance()->start(this);
    }
    WorkBeside(const WorkBeside&) = delete;
    WorkBeside& operator=(const WorkBeside&) = delete;
    ~WorkBeside() override { finish(); }

    void join() {
        finish();
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

    void run() override {
        try {
            m_work();
        } catch (...) {
            m_failure = std::current_exception();
        }
        // Notified under the lock: the waiter may destroy this as soon as it has the lock back.
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_finished.notify_one();
    }

private:
    void finish() noexcept {
        if (m_joined)
            return;
        m_joined = true;
        if (QThreadPool::globalInstance()->tryTake(this)) {
            run();
            return;
        }
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&] { return m_done; });
    }

    std::function<void()> m_work;
    std::exception_ptr m_failure;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    bool m_joined = false;
};

// A statement of the search walk, run through SQLite's own interface.
class RawStatement {
public:
    RawStatement(Connection& connection, const char* sql) : m_connection(connection) {
        int rc = sqlite3_prepare_v2(connection.handle(), sql, -1, &m_statement, nullptr);
        if (rc != SQLITE_OK) {
            // Most likely the first walk on this connection: the walk's function is not there yet.
            WalkDecision::registerOn(connection.handle());
            rc = sqlite3_prepare_v2(connection.handle(), sql, -1, &m_statement, nullptr);
        }
        if (rc != SQLITE_OK)
            connection.throwLastError(rc);
    }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    ~RawStatement() { sqlite3_finalize(m_statement); }

    void bind(int index, const QByteArray& text) {
        sqlite3_bind_text(m_statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_statement, index, value); }
    void bind(int index, WalkDecision& decision) {
        sqlite3_bind_pointer(m_statement, index, &decision, kWalkPointerType, nullptr);
    }
    // Runs the statement to its end, its rows (if any) unread; a failure inside one of the decisions
    // is rethrown as it was thrown.
    template <class... Decisions> void run(const Decisions&... decisions) {
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(m_statement);
        (decisions.rethrowFailure(), ...);
        if (rc != SQLITE_DONE)
            m_connection.throwLastError(rc);
    }
    // True when SQLite sorted rows for the statement, so that its WHERE clause saw them in another
    // order than they come out in.
    [[nodiscard]] bool sorted() const { return sqlite3_stmt_status(m_statement, SQLITE_STMTSTATUS_SORT, 0) != 0; }

private:
    Connection& m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

// Case-insensitive search of the filter's text in stored UTF-8. ASCII text is compared byte by byte
// (the search text's letters are already lower case); any other text takes the general folding, so
// the result is always that of RegisterMatcher::found. A match among the ASCII bytes of any text
// stands: those bytes are the same characters in the text's UTF-16, and folding the others leaves
// them in place.
class StoredTextSearch {
public:
    explicit StoredTextSearch(const RegisterMatcher& matcher) : m_matcher(matcher) {
        const QString& needle = matcher.needle();
        if (std::all_of(needle.cbegin(), needle.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            m_ascii = AsciiSearch(needle);
    }

    [[nodiscard]] bool found(QByteArrayView text) const {
        if (text.isEmpty())
            return m_matcher.needle().isEmpty();
        if (m_ascii.isEmpty())
            return m_matcher.found(QString::fromUtf8(text));
        bool beyondAscii = false;
        return m_ascii.foundIn(text.data(), text.size(), beyondAscii) ||
               (beyondAscii && m_matcher.found(QString::fromUtf8(text)));
    }

private:
    const RegisterMatcher& m_matcher;
    AsciiSearch m_ascii;
};

// A set of ids (UTF-8) in one buffer, found through an open table of their hashes: the walk looks
// up thousands of split lines, and a probe here mostly reads one eight-byte slot (the bytes only
// when the hash is there), where a node-based hash reads several places in memory.
class IdSet {
public:
    void insert(QByteArrayView id) {
        if ((m_places.size() + 1) * 2 > m_hashes.size())
            grow();
        const std::uint64_t hash = hashOf(id);
        std::size_t i = hash & mask();
        for (; m_hashes[i] != kEmpty; i = (i + 1) & mask())
            if (m_hashes[i] == hash && at(m_slots[i]) == id)
                return;
        m_hashes[i] = hash;
        m_slots[i] = static_cast<std::uint32_t>(m_places.size());
        m_places.emplace_back(m_bytes.size(), id.size());
        m_bytes.append(id);
    }
    [[nodiscard]] bool contains(QByteArrayView id) const {
        if (m_places.empty())
            return false;
        const std::uint64_t hash = hashOf(id);
        for (std::size_t i = hash & mask(); m_hashes[i] != kEmpty; i = (i + 1) & mask())
            if (m_hashes[i] == hash && at(m_slots[i]) == id)
                return true;
        return false;
    }

private:
    static constexpr std::uint64_t kEmpty = 0;

    // Eight bytes at a time, each step mixing every bit into the high ones and back; never kEmpty.
    static std::uint64_t hashOf(QByteArrayView id) {
        const auto mix = [](std::uint64_t h) {
            h *= 0xbf58476d1ce4e5b9ULL;
            return h ^ (h >> 31);
        };
        std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ static_cast<std::uint64_t>(id.size());
        qsizetype i = 0;
        for (; i + 8 <= id.size(); i += 8)
            hash = mix(hash ^ wordAt(id.data() + i));
        std::uint64_t tail = 0;
        if (i < id.size())
            std::memcpy(&tail, id.data() + i, static_cast<std::size_t>(id.size() - i));
        hash = mix(mix(hash ^ tail));
        return hash == kEmpty ? 1 : hash;
    }
    [[nodiscard]] std::size_t mask() const { return m_hashes.size() - 1; }
    [[nodiscard]] QByteArrayView at(std::uint32_t slot) const {
        const auto& [offset, size] = m_places[slot];
        return QByteArrayView(m_bytes.constData() + offset, size);
    }
    void grow() {
        const std::size_t size = std::max<std::size_t>(1024, m_hashes.size() * 2);
        std::vector<std::uint64_t> hashes(size, kEmpty);
        std::vector<std::uint32_t> slots(size);
        for (std::size_t j = 0; j < m_hashes.size(); ++j) {
            if (m_hashes[j] == kEmpty)
                continue;
            std::size_t i = m_hashes[j] & (size - 1);
            while (hashes[i] != kEmpty)
                i = (i + 1) & (size - 1);
            hashes[i] = m_hashes[j];
            slots[i] = m_slots[j];
        }
        m_hashes.swap(hashes);
        m_slots.swap(slots);
    }

    // A power of two in size, at most half full; each taken slot names its id in m_places.
    std::vector<std::uint64_t> m_hashes;
    std::vector<std::uint32_t> m_slots;
    // Each id's place in m_bytes, in the order they came.
    std::vector<std::pair<qsizetype, qsizetype>> m_places;
    QByteArray m_bytes;
};

// The lines of the account in register order, each decided from the columns the filter looks at and
// the status and amount the balance runs on, all held by idx_transactions_register: one pass over
// the account's stretch of that index decides each line and gives its balance, reading no table row.
// The line's id, which split lines need to find their split lines, is taken down for the lines
// kept: the statement returns no row.
#define LEDRA_WALK_HEAD "SELECT 1 FROM transactions INDEXED BY idx_transactions_register WHERE account_id = ?1 AND "
#define LEDRA_WALK_TAIL " ORDER BY date, created_at, id"
#define LEDRA_WALK_SEARCHED                                                                                            \
    "ledra_register_walk(?2, status, amount, kind, date, is_split, category_id, transfer_account_id,"                \
    " payee_name, memo, number, id)"
// The same walk without a search, which decides from the status, kind and date alone: SQLite takes
// out of the index only the columns passed, and each costs about as much as our decision.
#define LEDRA_WALK_UNSEARCHED "ledra_register_walk(?2, status, amount, kind, date, id)"
constexpr const char* kWalkLines = LEDRA_WALK_HEAD LEDRA_WALK_SEARCHED LEDRA_WALK_TAIL;
constexpr const char* kWalkLinesUnsearched = LEDRA_WALK_HEAD LEDRA_WALK_UNSEARCHED LEDRA_WALK_TAIL;
// The figures the register's money columns are sized by: each line's status and amount, in register
// order.
constexpr const char* kWalkFigures = LEDRA_WALK_HEAD "ledra_register_walk(?2, status, amount)" LEDRA_WALK_TAIL;
// An account with a line not wholly in the stored forms: the walk sees only the lines that read, the
// test made first (a CASE fixes that order), so that a line left out adds nothing to the balance.
std::string checkedWalk(bool searching, const char* readableTest) {
    return std::string(LEDRA_WALK_HEAD "CASE WHEN ") + readableTest + " THEN " +
           (searching ? LEDRA_WALK_SEARCHED : LEDRA_WALK_UNSEARCHED) + " ELSE 0 END" LEDRA_WALK_TAIL;
}
#undef LEDRA_WALK_HEAD
#undef LEDRA_WALK_TAIL
#undef LEDRA_WALK_SEARCHED
#undef LEDRA_WALK_UNSEARCHED
// Split lines of the whole vault, read in stored order (one pass, no join), the lines of those that
// match taken down by a second call (?3), made only after the first has kept the split line (a CASE
// fixes that order, where SQLite may evaluate the terms of an AND in any): whose line they belong
// to is looked up afterwards. Their lines' ids go in the first call too when the split counts are
// needed (?2).
constexpr const char* kWalkSplits =
    "SELECT 1 FROM transaction_splits"
    " WHERE CASE WHEN ledra_register_walk(?1, memo, category_id, CASE WHEN ?2 THEN transaction_id END)"
    " THEN ledra_register_walk(?3, transaction_id) END";

// A search walks the split lines on another thread beside the lines when it has a second reader on
// the snapshot.
bool walksSplitsBeside(const RegisterFilter& filter) { return !filter.searchText.trimmed().isEmpty(); }

// A split line that only its split lines could keep, their texts or their count in its label, taken
// down while they are being walked: it goes before the kept line at `place` (or last) if they keep
// it. Its id is in the waiting ids.
struct WaitingLine {
    std::size_t place = 0;
    RegisterKeptLine line;
    // Whether its label is "Split (N items)" (not a transfer's).
    bool showsSplitLabel = false;
};

// Puts the waiting lines that `keeps(line, id)` keeps among the window's kept lines, in register
// order.
template <class Keeps>
void placeWaitingLines(RegisterWindow& window, const std::vector<WaitingLine>& waiting, const QByteArray& waitingIds,
                       const Keeps& keeps) {
    const auto idOf = [](const QByteArray& ids, const RegisterKeptLine& line) {
        return QByteArrayView(ids.constData() + line.idOffset, line.idSize);
    };
    const auto kept = [&](const WaitingLine& candidate) { return keeps(candidate, idOf(waitingIds, candidate.line)); };
    auto next = std::find_if(waiting.begin(), waiting.end(), kept);
    if (next == waiting.end())
        return;
    // Rebuilt in order, so that the window is the same, ids and all, as one decided line by line.
    std::vector<RegisterKeptLine> lines;
    QByteArray ids;
    lines.reserve(window.keptLines.size() + static_cast<std::size_t>(waiting.end() - next));
    ids.reserve(window.keptIds.size() + waitingIds.size());
    const auto add = [&](const QByteArray& from, const RegisterKeptLine& line) {
        lines.push_back({ids.size(), line.idSize, line.runningBalance});
        ids.append(idOf(from, line));
    };
    std::size_t copied = 0;
    for (; next != waiting.end(); ++next) {
        if (!kept(*next))
            continue;
        for (; copied < next->place; ++copied)
            add(window.keptIds, window.keptLines[copied]);
        add(waitingIds, next->line);
    }
    for (; copied < window.keptLines.size(); ++copied)
        add(window.keptIds, window.keptLines[copied]);
    window.keptLines.swap(lines);
    window.keptIds.swap(ids);
}

// The lines the filter keeps into the window, in register order with the balance after each,
// without building the lines: the same choice as buildRegisterEntries makes, label and split lines
// included. With `splitsReader`, a second reader on the same snapshot, a search walks the split lines
// through it on another thread while the lines are walked.
void readKeptLines(Connection& connection, Connection* splitsReader, const Account& account,
                   const QHash<QString, QString>& accountNames, const QHash<QString, QString>& categoryLabels,
                   RegisterMatcher& matcher, RegisterWindow& window) {
    const StoredTextSearch search(matcher);
    const bool searching = !matcher.needle().isEmpty();
    // A key for a set lookup that copies nothing; valid while SQLite stays on its row.
    const auto key = [](QByteArrayView text) { return QByteArray::fromRawData(text.data(), text.size()); };

    // Every label a line can show is known before the walk, so each is matched once here.
    // Few categories match a search, so they are compared one by one rather than hashed.
    std::vector<QByteArray> matchingCategories;
    const auto matchingCategory = [&](QByteArrayView id) {
        return !id.isEmpty() && std::any_of(matchingCategories.cbegin(), matchingCategories.cend(),
                                            [&](const QByteArray& known) { return sameBytes(known, id); });
    };
    QSet<QByteArray> knownAccounts;
    QSet<QByteArray> knownCategories;
    QSet<QByteArray> matchingOutgoing;
    QSet<QByteArray> matchingIncoming;
    bool uncategorizedMatches = false;
    bool externalOutgoing = false, externalIncoming = false, deletedOutgoing = false, deletedIncoming = false;
    std::vector<bool> splitLabelMatches;
    bool splitLabelsCanMatch = false;
    IdSet linesWithMatchingSplits;
    QHash<QByteArray, int> splitCounts;
    // The split lines' walk when it runs beside the lines'; joined before anything it uses goes.
    std::optional<WorkBeside> splitsBeside;
    if (searching) {
        for (auto it = categoryLabels.cbegin(); it != categoryLabels.cend(); ++it) {
            knownCategories.insert(it.key().toUtf8());
            if (matcher.found(*it))
                matchingCategories.push_back(it.key().toUtf8());
        }
        uncategorizedMatches = matcher.found(kUncategorized);
        const auto transferMatches = [&](const QString& name, bool outgoing) {
            return matcher.found((outgoing ? QStringLiteral("Transfer \u2192 ") : QStringLiteral("Transfer \u2190 ")) +
                                 name);
        };
        for (auto it = accountNames.cbegin(); it != accountNames.cend(); ++it) {
            knownAccounts.insert(it.key().toUtf8());
            if (transferMatches(*it, true))
                matchingOutgoing.insert(it.key().toUtf8());
            if (transferMatches(*it, false))
                matchingIncoming.insert(it.key().toUtf8());
        }
        externalOutgoing = transferMatches(QStringLiteral("External Account"), true);
        externalIncoming = transferMatches(QStringLiteral("External Account"), false);
        deletedOutgoing = transferMatches(QStringLiteral("Deleted Account"), true);
        deletedIncoming = transferMatches(QStringLiteral("Deleted Account"), false);
        // "Split (N items)": a search that fits one of these needs the lines' split counts.
        for (int count = 0; count <= 64; ++count) {
            splitLabelMatches.push_back(matcher.found(QStringLiteral("Split (%1 items)").arg(count)));
            splitLabelsCanMatch = splitLabelsCanMatch || splitLabelMatches.back();
        }
        // A digit run longer than any count shown here could still name a larger one.
        splitLabelsCanMatch =
            splitLabelsCanMatch || matcher.found(QStringLiteral("split (")) ||
            std::any_of(matcher.needle().cbegin(), matcher.needle().cend(), [](QChar c) { return c.isDigit(); });

        // Values: memo, category id, and the line's id when the split counts are needed.
        auto decideSplit = [&](sqlite3_value** values) {
            if (splitLabelsCanMatch && !isNull(values[2])) {
                const QByteArrayView lineId = storedBytes(values[2]);
                const auto counted = splitCounts.find(key(lineId));
                if (counted != splitCounts.end())
                    ++*counted;
                else
                    splitCounts.insert(lineId.toByteArray(), 1);
            }
            return search.found(storedBytesIfAny(values[0])) || matchingCategory(storedBytes(values[1]));
        };
        auto keepSplit = [&](sqlite3_value** values) {
            linesWithMatchingSplits.insert(storedBytes(values[0]));
            return false;
        };
        auto walkSplits = [&, decideSplit, keepSplit](Connection& reader) mutable {
            WalkDecision splitDecision(decideSplit);
            WalkDecision keptSplit(keepSplit);
            RawStatement splits(reader, kWalkSplits);
            splits.bind(1, splitDecision);
            splits.bind(2, std::int64_t{splitLabelsCanMatch ? 1 : 0});
            splits.bind(3, keptSplit);
            splits.run(splitDecision, keptSplit);
        };
        // The walk beside writes only the split lines' sets and counts, which the lines walk reads
        // once it has joined; what both read (the search, the matching categories) stays as it is.
        if (splitsReader)
            splitsBeside.emplace([walkSplits, splitsReader]() mutable { walkSplits(*splitsReader); });
        else
            walkSplits(connection);
    }
    const auto splitLabelMatchesCount = [&](int count) {
        if (count >= 0 && count < static_cast<int>(splitLabelMatches.size()))
            return static_cast<bool>(splitLabelMatches[static_cast<std::size_t>(count)]);
        return matcher.found(QStringLiteral("Split (%1 items)").arg(count));
    };

    // Statuses, kinds and dates repeat from line to line: each distinct stored text is read once.
    std::vector<std::pair<QByteArray, std::optional<TransactionStatus>>> statuses;
    std::vector<std::pair<QByteArray, std::optional<TransactionKind>>> kinds;
    std::string lastDateText;
    std::optional<LocalDate> lastDate;
    const auto readStatus = [&](QByteArrayView text) {
        for (const auto& [known, value] : statuses)
            if (sameBytes(known, text))
                return value;
        statuses.emplace_back(text.toByteArray(), parseTransactionStatus(QString::fromUtf8(text)));
        return statuses.back().second;
    };
    const auto readKind = [&](QByteArrayView text) {
        for (const auto& [known, value] : kinds)
            if (sameBytes(known, text))
                return value;
        kinds.emplace_back(text.toByteArray(), parseTransactionKind(QString::fromUtf8(text)));
        return kinds.back().second;
    };
    const auto readDate = [&](QByteArrayView text) {
        if (!sameBytes(QByteArrayView(lastDateText.data(), static_cast<qsizetype>(lastDateText.size())), text)) {
            lastDateText.assign(text.begin(), text.end());
            lastDate = LocalDate::fromIsoString(QString::fromUtf8(text));
        }
        return lastDate;
    };

    // The label the line shows (its category, "Split (N items)" or its transfer) matches the search.
    const auto labelMatches = [&](TransactionKind kind, MoneyAmount amount, bool isSplit, sqlite3_value* categoryId,
                                  sqlite3_value* transferAccountId, sqlite3_value* lineId) {
        if (kind == TransactionKind::transfer) {
            const bool outgoing = amount.isNegative();
            const QByteArrayView stored = storedBytes(transferAccountId);
            if (stored.isEmpty() && isNull(transferAccountId))
                return outgoing ? externalOutgoing : externalIncoming;
            const QByteArray account = key(stored);
            if (knownAccounts.contains(account))
                return (outgoing ? matchingOutgoing : matchingIncoming).contains(account);
            return outgoing ? deletedOutgoing : deletedIncoming;
        }
        // The counts are known once the split lines are walked: until then such a line waits.
        if (isSplit)
            return splitLabelsCanMatch && !splitsBeside &&
                   splitLabelMatchesCount(splitCounts.value(key(storedBytes(lineId))));
        // Asked for its bytes first: only a value without any can be a missing one.
        const QByteArrayView category = storedBytes(categoryId);
        if (category.isEmpty() && isNull(categoryId))
            return uncategorizedMatches;
        return matchingCategory(category) || (uncategorizedMatches && !knownCategories.contains(key(category)));
    };

    MoneyAmount balance = account.openingBalance;
    // Whether the line's split lines keep it; while they are still being walked, the line waits.
    std::vector<WaitingLine> waitingLines;
    QByteArray waitingIds;
    const auto splitLinesKeep = [&](QByteArrayView id, TransactionKind kind) {
        if (!splitsBeside)
            return linesWithMatchingSplits.contains(id);
        waitingLines.push_back(
            {window.keptLines.size(), {waitingIds.size(), id.size(), balance}, kind != TransactionKind::transfer});
        waitingIds.append(id);
        return false;
    };
    // Values: status, amount, kind, date, is_split, category id, transfer account id, payee name,
    // memo, number and id; without a search, status, amount, kind, date and id.
    const int idValue = searching ? 10 : 4;
    const auto keepsLine = [&](sqlite3_value** values) {
        const std::optional<TransactionStatus> status = readStatus(storedBytes(values[0]));
        const std::optional<TransactionKind> kind = readKind(storedBytes(values[2]));
        const std::optional<LocalDate> date = readDate(storedBytes(values[3]));
        // An amount is stored as a whole number (fixed point); SQLite would read text or a fraction
        // stored there as some number all the same. A line that cannot be read is left out of the
        // register, and of its balances, as the whole register leaves it out.
        if (!status || !kind || !date || sqlite3_value_type(values[1]) != SQLITE_INTEGER)
            return false;
        const MoneyAmount amount = MoneyAmount::fromRaw(sqlite3_value_int64(values[1]));
        // The balance runs over every line, kept or not.
        if (*status != TransactionStatus::voided)
            balance += amount;
        if (!matcher.keepsColumns(*status, *kind, *date))
            return false;
        if (!searching)
            return true;
        const bool isSplit = sqlite3_value_int64(values[4]) != 0;
        // The label first: comparing ids is cheaper than looking through texts. A missing memo or
        // number reads as no text, which a search never finds.
        return labelMatches(*kind, amount, isSplit, values[5], values[6], values[10]) ||
               search.found(storedBytes(values[7])) || search.found(storedBytesIfAny(values[8])) ||
               search.found(storedBytesIfAny(values[9])) || matcher.matchesAmount(amount) ||
               (isSplit && splitLinesKeep(storedBytes(values[10]), *kind));
    };
    auto decideLine = [&](sqlite3_value** values) {
        if (!keepsLine(values))
            return false;
        const QByteArrayView id = storedBytes(values[idValue]);
        window.keptLines.push_back({window.keptIds.size(), id.size(), balance});
        window.keptIds.append(id);
        return false;
    };
    WalkDecision lineDecision(decideLine);
    const char* readableTest = LedgerRows::readableLineTest(connection, account.id);
    const std::string checked = readableTest ? checkedWalk(searching, readableTest) : std::string();
    RawStatement lines(connection,
                       readableTest ? checked.c_str() : (searching ? kWalkLines : kWalkLinesUnsearched));
    lines.bind(1, account.id.toUtf8());
    lines.bind(2, lineDecision);
    if (splitsBeside) {
        try {
            lines.run(lineDecision);
        } catch (...) {
            // The split lines' failure first, as the walk that comes first otherwise.
            splitsBeside->join();
            throw;
        }
        splitsBeside->join();
        placeWaitingLines(window, waitingLines, waitingIds, [&](const WaitingLine& waiting, QByteArrayView id) {
            return linesWithMatchingSplits.contains(id) || (waiting.showsSplitLabel && splitLabelsCanMatch &&
                                                            splitLabelMatchesCount(splitCounts.value(key(id))));
        });
    } else {
        lines.run(lineDecision);
    }
    // The balances are right only if the lines reached the decision in register order.
    if (lines.sorted())
        throw DatabaseError(SQLITE_INTERNAL, QStringLiteral("The register search read lines out of order."));
}

// A search or a kind filter looks at the lines themselves; a status filter alone is answered by the
// register index.
bool needsLineTexts(const RegisterFilter& filter) {
    return filter.kind || filter.startDate || filter.endDate || !filter.searchText.trimmed().isEmpty();
}

// Gives `rows`, which stand in display order at the register's positions, their running balances.
// With an anchor (a line next to them whose balance is known) the lines from it to them are added up
// from its balance; otherwise the balance before the oldest of them comes from one sum over the
// index, and every line from the oldest to the newest of them is added in register order (only
// those rows when no filter hides lines between them). With the account's total from the same read,
// rows near the newest end take the sum of the few lines from the oldest of them on away from it,
// instead of adding up every line before them.
void setRunningBalances(Connection& connection, const Account& account, std::vector<RegisterEntry>& rows,
                        const std::vector<LedgerRows::RegisterKey>& keys, bool descending,
                        std::optional<MoneyAmount> accountTotal,
                        const std::optional<LedgerService::BalanceAnchor>& anchor) {
    if (rows.empty())
        return;
    const LedgerRows::RegisterKey& oldest = descending ? keys.back() : keys.front();
    const LedgerRows::RegisterKey& newest = descending ? keys.front() : keys.back();
    const auto order = [](const LedgerRows::RegisterKey& key) { return std::tie(key.date, key.createdAt, key.id); };
    std::optional<LedgerRows::RegisterKey> anchorKey;
    if (anchor)
        anchorKey = LedgerRows::registerKey(connection, account.id, anchor->lineId);
    const LedgerRows::RegisterKey& first = anchorKey && order(*anchorKey) < order(oldest) ? *anchorKey : oldest;
    const LedgerRows::RegisterKey& last = anchorKey && order(newest) < order(*anchorKey) ? *anchorKey : newest;
    QHash<QString, RegisterEntry*> byId;
    byId.reserve(static_cast<qsizetype>(rows.size()));
    for (RegisterEntry& row : rows)
        byId.insert(row.id(), &row);
    // The balances relative to the one before `first`, then made whole by what is known.
    MoneyAmount relative;
    std::optional<MoneyAmount> anchorRelative;
    LedgerRows::visitLinesBetween(connection, account.id, first, last,
                                  [&](const QString& id, TransactionStatus status, MoneyAmount amount) {
                                      if (status != TransactionStatus::voided)
                                          relative += amount;
                                      if (RegisterEntry* row = byId.value(id))
                                          row->runningBalance = relative;
                                      if (anchorKey && id == anchorKey->id)
                                          anchorRelative = relative;
                                  });
    MoneyAmount base;
    if (anchorRelative) {
        base = anchor->balanceAfter - *anchorRelative;
    } else {
        const MoneyAmount before = accountTotal ? *accountTotal - LedgerRows::sumFrom(connection, account.id, first)
                                                : LedgerRows::sumBefore(connection, account.id, first);
        base = account.openingBalance + before;
    }
    for (RegisterEntry& row : rows)
        row.runningBalance = base + row.runningBalance;
}

// Rows [offset, offset + count) of a window, complete. The window's account total is as of its own
// read: a screenful read after a later commit, and before the window that commit brings, may show
// balances of before it until then, as one anchored on a screenful of before it does.
std::vector<RegisterEntry> windowRows(Connection& connection, RegisterContext& context, const RegisterWindow& window,
                                      int offset, int count,
                                      const std::optional<LedgerService::BalanceAnchor>& anchor = std::nullopt) {
    std::vector<RegisterEntry> rows;
    offset = std::max(0, offset);
    count = std::min(std::max(0, count), window.rowCount - offset);
    if (count <= 0)
        return rows;
    const QString& accountId = context.account().id;
    if (window.listsKeptLines) {
        const auto first = window.keptLines.begin() + offset;
        std::vector<QString> ids;
        ids.reserve(static_cast<std::size_t>(count));
        for (auto it = first; it != first + count; ++it)
            ids.push_back(window.keptLineId(*it));
        std::vector<std::optional<Transaction>> lines = LedgerRows::transactionsInOrder(connection, ids);
        rows.reserve(static_cast<std::size_t>(count));
        // A line deleted since the window was made is left out until the next window comes.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i]) {
                RegisterEntry& row = rows.emplace_back();
                row.transaction = *std::move(lines[i]);
                row.runningBalance = (first + static_cast<std::ptrdiff_t>(i))->runningBalance;
            }
        }
    } else {
        std::vector<LedgerRows::RegisterKey> keys;
        // A screenful past the middle is read from the other end and turned round, so the lines the
        // read steps over to reach it are never more than half the register (none for its end).
        const int fromOtherEnd = window.rowCount - offset - count;
        if (fromOtherEnd < offset) {
            rows = LedgerRows::accountPage(connection, accountId, window.filter.status,
                                           !window.filter.sortDescending, fromOtherEnd, count, keys);
            std::reverse(rows.begin(), rows.end());
            std::reverse(keys.begin(), keys.end());
        } else {
            rows = LedgerRows::accountPage(connection, accountId, window.filter.status, window.filter.sortDescending,
                                           offset, count, keys);
        }
        // The total helps only where fewer lines follow the rows than precede them.
        const bool nearNewest =
            window.filter.sortDescending ? offset < window.rowCount / 2 : offset >= window.rowCount / 2;
        setRunningBalances(connection, context.account(), rows, keys, window.filter.sortDescending,
                           nearNewest ? window.accountTotal : std::nullopt, anchor);
    }
    LedgerRows::attachSplits(connection, rows);
    context.readLabels(connection);
    for (RegisterEntry& row : rows)
        context.label(row);
    return rows;
}

} // namespace

std::vector<RegisterEntry> LedgerService::fetchRegister(const QString& accountId, const RegisterFilter& filter) {
    return m_writer.read([&](Connection& connection) { return buildRegisterEntries(accountId, filter, connection); });
}

ObservationToken LedgerService::observeRegister(const QString& accountId, const RegisterFilter& filter,
                                                QObject* context,
                                                std::function<void(const std::vector<RegisterEntry>&)> onValue,
                                                std::function<void(const QString&)> onError) {
    return m_writer.observe<std::vector<RegisterEntry>>(
        [accountId, filter](Connection& connection) { return buildRegisterEntries(accountId, filter, connection); },
        context, std::move(onValue), std::move(onError));
}

std::vector<RegisterEntry> LedgerService::buildRegisterEntries(const QString& accountId, const RegisterFilter& filter,
                                                               Connection& connection) {
    RegisterContext context(connection, accountId);
    std::vector<RegisterEntry> entries = LedgerRows::accountEntries(connection, accountId);
    if (entries.empty())
        return entries;
    context.readLabels(connection);
    RegisterMatcher matcher(filter, context.account().currencyCode, context.categoryLabels());
    // The balance runs over every line before the filter hides any, so a filtered view still shows the
    // account's true balance after each line it keeps. Checked: a crafted vault whose amounts add up
    // beyond the money range fails with a sentence instead of showing a wrapped balance.
    MoneyAmount balance = context.account().openingBalance;
    std::size_t kept = 0;
    for (RegisterEntry& entry : entries) {
        balance += entry.transaction.effectiveAmount();
        entry.runningBalance = balance;
        context.label(entry);
        if (!matcher.keeps(entry))
            continue;
        if (&entry != &entries[kept])
            entries[kept] = std::move(entry);
        ++kept;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    if (filter.sortDescending)
        std::reverse(entries.begin(), entries.end());
    return entries;
}

RegisterWindow LedgerService::fetchRegisterWindow(const QString& accountId, const RegisterFilter& filter,
                                                  int firstRowCount) {
    if (walksSplitsBeside(filter))
        return m_writer.readWithSecondReader([&](Connection& connection, Connection* splitsReader) {
            return buildRegisterWindow(accountId, filter, firstRowCount, connection, splitsReader);
        });
    return m_writer.read(
        [&](Connection& connection) { return buildRegisterWindow(accountId, filter, firstRowCount, connection); });
}

ObservationToken LedgerService::observeRegisterWindow(const QString& accountId, const RegisterFilter& filter,
                                                      int firstRowCount, QObject* context,
                                                      std::function<void(const RegisterWindow&)> onValue,
                                                      std::function<void(const QString&)> onError) {
    if (walksSplitsBeside(filter))
        return m_writer.observeWithSecondReader<RegisterWindow>(
            [accountId, filter, firstRowCount](Connection& connection, Connection* splitsReader) {
                return buildRegisterWindow(accountId, filter, firstRowCount, connection, splitsReader);
            },
            context, std::move(onValue), std::move(onError));
    return m_writer.observe<RegisterWindow>(
        [accountId, filter, firstRowCount](Connection& connection) {
            return buildRegisterWindow(accountId, filter, firstRowCount, connection);
        },
        context, std::move(onValue), std::move(onError));
}

RegisterWindow LedgerService::buildRegisterWindow(const QString& accountId, const RegisterFilter& filter,
                                                  int firstRowCount, Connection& connection, Connection* splitsReader) {
    RegisterContext context(connection, accountId);
    RegisterWindow window;
    window.filter = filter;
    if (!needsLineTexts(filter)) {
        const auto [count, total] = LedgerRows::countAndTotal(connection, accountId, filter.status);
        window.rowCount = count;
        window.accountTotal = total;
    } else {
        context.readLabels(connection);
        RegisterMatcher matcher(filter, context.account().currencyCode, context.categoryLabels());
        window.listsKeptLines = true;
        readKeptLines(connection, splitsReader, context.account(), context.accountNames(), context.categoryLabels(),
                      matcher, window);
        if (filter.sortDescending)
            std::reverse(window.keptLines.begin(), window.keptLines.end());
        window.rowCount = static_cast<int>(window.keptLines.size());
    }
    window.firstRows = windowRows(connection, context, window, 0, firstRowCount);
    return window;
}

std::vector<RegisterEntry> LedgerService::fetchRegisterRows(const QString& accountId, const RegisterWindow& window,
                                                            int offset, int count,
                                                            const std::optional<BalanceAnchor>& anchor) {
    return m_writer.read([&](Connection& connection) {
        RegisterContext context(connection, accountId);
        return windowRows(connection, context, window, offset, count, anchor);
    });
}

std::vector<RegisterCategoryText> LedgerService::fetchRegisterCategoryTexts(const QString& accountId) {
    return m_writer.read([&](Connection& connection) { return buildRegisterCategoryTexts(accountId, connection); });
}

ObservationToken LedgerService::observeRegisterCategoryTexts(
    const QString& accountId, QObject* context, std::function<void(const std::vector<RegisterCategoryText>&)> onValue,
    std::function<void(const QString&)> onError) {
    return m_writer.observeGivingWay<std::vector<RegisterCategoryText>>(
        [accountId](Connection& connection) { return buildRegisterCategoryTexts(accountId, connection); }, context,
        std::move(onValue), std::move(onError));
}

std::vector<RegisterCategoryText> LedgerService::buildRegisterCategoryTexts(const QString& accountId,
                                                                            Connection& connection) {
    RegisterContext context(connection, accountId);
    context.readLabels(connection);
    RegisterLabels labels(context.accountNames(), context.categoryLabels());
    // The texts depend on the kind, the category, the transfer account and the direction only, and
    // all of them stand in the register index.
    Statement statement = connection.prepare(
        "SELECT DISTINCT kind, category_id, transfer_account_id, amount < 0 FROM transactions"
        " INDEXED BY idx_transactions_register WHERE account_id = ?1 AND is_split = 0");
    statement.bind(1, accountId);
    std::vector<RegisterCategoryText> texts;
    QSet<QString> seen;
    while (statement.step()) {
        // A line whose kind cannot be read is left out of the register, so it shows no text.
        const std::optional<TransactionKind> kind = parseTransactionKind(statement.columnText(0));
        if (!kind)
            continue;
        Transaction line;
        line.kind = *kind;
        if (!statement.columnIsNull(1))
            line.categoryId = statement.columnText(1);
        if (!statement.columnIsNull(2))
            line.transferAccountId = statement.columnText(2);
        line.amount = MoneyAmount::fromRaw(statement.columnInt64(3) != 0 ? -1 : 1);
        QString text = labels.categoryLabel(line, 0);
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.push_back({std::move(text), line.kind == TransactionKind::transfer});
        }
    }
    return texts;
}

RegisterFigureRange LedgerService::fetchRegisterFigureRange(const QString& accountId) {
    return m_writer.read([&](Connection& connection) { return buildRegisterFigureRange(accountId, connection); });
}

ObservationToken LedgerService::observeRegisterFigureRange(const QString& accountId, QObject* context,
                                                           std::function<void(const RegisterFigureRange&)> onValue,
                                                           std::function<void(const QString&)> onError) {
    return m_writer.observeGivingWay<RegisterFigureRange>(
        [accountId](Connection& connection) { return buildRegisterFigureRange(accountId, connection); }, context,
        std::move(onValue), std::move(onError));
}

RegisterFigureRange LedgerService::buildRegisterFigureRange(const QString& accountId, Connection& connection) {
    // The running balance in register order, as the register adds it up from the account's opening
    // balance; a line whose amount is not a whole number of cents is one the register leaves out.
    // The extremes are taken inside SQLite's own pass over the account's stretch of the register
    // index, which holds the status and the amount: no row is handed back, and no window of rows
    // is kept aside for a running sum.
    const std::optional<Account> account = AccountService::fetchAccount(accountId, connection);
    std::int64_t balance = account ? account->openingBalance.rawValue() : 0;
    std::optional<std::array<std::int64_t, 4>> extremes;
    auto takeLine = [&](sqlite3_value** values) {
        if (sqlite3_value_type(values[1]) != SQLITE_INTEGER)
            return false;
        const std::int64_t amount = sqlite3_value_int64(values[1]);
        if (storedBytes(values[0]) != QByteArrayView("void"))
            balance += amount;
        if (!extremes)
            extremes = std::array<std::int64_t, 4>{amount, amount, balance, balance};
        auto& [lowestAmount, highestAmount, lowestBalance, highestBalance] = *extremes;
        lowestAmount = std::min(lowestAmount, amount);
        highestAmount = std::max(highestAmount, amount);
        lowestBalance = std::min(lowestBalance, balance);
        highestBalance = std::max(highestBalance, balance);
        return false;
    };
    WalkDecision lineDecision(takeLine);
    RawStatement lines(connection, kWalkFigures);
    lines.bind(1, accountId.toUtf8());
    lines.bind(2, lineDecision);
    lines.run(lineDecision);
    // The balances are right only if the lines reached the decision in register order.
    if (lines.sorted())
        throw DatabaseError(SQLITE_INTERNAL, QStringLiteral("The register's figures were read out of order."));
    if (!extremes)
        return {};
    const auto& [lowestAmount, highestAmount, lowestBalance, highestBalance] = *extremes;
    return {MoneyAmount::fromRaw(lowestAmount), MoneyAmount::fromRaw(highestAmount),
            MoneyAmount::fromRaw(lowestBalance), MoneyAmount::fromRaw(highestBalance)};
}

std::vector<QString> LedgerService::fetchRegisterIds(const QString& accountId, const RegisterWindow& window) {
    if (window.listsKeptLines) {
        std::vector<QString> ids;
        ids.reserve(window.keptLines.size());
        for (const RegisterKeptLine& line : window.keptLines)
            ids.push_back(window.keptLineId(line));
        return ids;
    }
    return m_writer.read([&](Connection& connection) {
        return LedgerRows::accountIds(connection, accountId, window.filter.status, window.filter.sortDescending);
    });
}

LedgerService::LinesSummary LedgerService::summarizeLines(const QSet<QString>& ids) {
    LinesSummary summary;
    if (ids.isEmpty())
        return summary;
    const auto lines = m_writer.read([&](Connection& connection) { return LedgerRows::statusesAndAmounts(connection, ids); });
    for (const auto& [status, amount] : lines) {
        if (status == TransactionStatus::reconciled)
            summary.anyReconciled = true;
        if (status != TransactionStatus::voided)
            summary.netAmount += amount;
    }
    return summary;
}

} // namespace ledra
