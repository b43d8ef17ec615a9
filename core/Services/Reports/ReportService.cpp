/*
 * Computes the reports from the transaction tables and from the investment, expense and tax
 * services, and stores the saved report settings. The spending, cash flow, tax line and category
 * trend reports take the same path: a filter becomes a date range, fetchReportSet reads the
 * matching entries and, on request, their split lines, and the report groups and sorts them in
 * memory. Split lines stand in for their transaction where categories are summed, and transfers
 * are passed over. Money stays exact through the sums and becomes floating point only for
 * percentages. The tax packet and the CSV export are built on top of these results.
 */
#include "Services/Reports/ReportService.h"

#include "Models/Investments/PortfolioHistoryPoint.h"
#include "Models/Investments/PortfolioSnapshot.h"
#include "Models/Ledger/Account.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Services/Bills/RecurrenceEngine.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ledra {

namespace {

// The id settles the order of reports created at the same moment, so the list doesn't shuffle
// between reads.
constexpr const char* kSavedReportsNewestFirst = "SELECT * FROM saved_reports ORDER BY created_at DESC, id ASC";
constexpr const char* kSavedReportExists = "SELECT COUNT(*) FROM saved_reports WHERE id = ?1";
// The update below numbers its parameters in the same way, so saveReport can hand one list of
// values to either statement. A new column has to be added to both at the same position.
constexpr const char* kInsertSavedReport =
    "INSERT INTO saved_reports (id, name, report_type, date_preset, account_ids_json, only_reconciled, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr const char* kUpdateSavedReport =
    "UPDATE saved_reports SET name = ?2, report_type = ?3, date_preset = ?4, account_ids_json = ?5, "
    "only_reconciled = ?6, created_at = ?7 WHERE id = ?1";
constexpr const char* kDeleteSavedReport = "DELETE FROM saved_reports WHERE id = ?1";

// The report set: ?1 and ?2 the range, ?3 reconciled only, ?4 the chosen account ids as a JSON
// array or NULL for every account (one parameter however many accounts are chosen). An amount
// that is not an integer (text, 1e20, infinity) is not money: its line is left out of every
// report, as the register leaves out every line it cannot read, and the vault check names it.
#define LEDRA_REPORT_SET_CONDITIONS                                                                                    \
    "t.status <> 'void' AND t.date >= ?1 AND t.date <= ?2 AND (?3 = 0 OR t.status = 'reconciled') AND "                \
    "(?4 IS NULL OR t.account_id IN (SELECT value FROM json_each(?4))) AND typeof(t.amount) = 'integer'"
// The same conditions with a unary plus before the date, which keeps SQLite from using an index
// for those two terms. The rows selected don't change, so an edit to one version has to be made in
// the other.
#define LEDRA_REPORT_SET_CONDITIONS_UNINDEXED                                                                          \
    "t.status <> 'void' AND +t.date >= ?1 AND +t.date <= ?2 AND (?3 = 0 OR t.status = 'reconciled') AND "              \
    "(?4 IS NULL OR t.account_id IN (SELECT value FROM json_each(?4))) AND typeof(t.amount) = 'integer'"
// fetchReportSet reads the columns by position, so their order is fixed. The sort matters to the
// payee report, which shows a payee under the first spelling it meets; created_at and id settle
// entries of the same day.
constexpr const char* kReportSet =
    "SELECT t.rowid, t.date, t.payee_name, t.category_id, t.amount, t.kind, t.is_split, t.is_reimbursable, "
    "t.expense_report_id IS NOT NULL FROM transactions t WHERE " LEDRA_REPORT_SET_CONDITIONS
    " ORDER BY t.date ASC, t.created_at ASC, t.id ASC";
// The same set for the reports that only sum it, when its range holds every stored date: a plain
// pass over the table then costs less than walking the date index and looking up every row.
// Its last column, the id, matches the split lines to their transactions.
constexpr const char* kWholeReportSet =
    "SELECT t.rowid, t.date, t.payee_name, t.category_id, t.amount, t.kind, t.is_split, t.is_reimbursable, "
    "t.expense_report_id IS NOT NULL, t.id FROM transactions t WHERE " LEDRA_REPORT_SET_CONDITIONS_UNINDEXED;
// Each bound on its own, so that both come from the ends of the date index (together they would
// read every date).
constexpr const char* kStoredDateSpan =
    "SELECT (SELECT MIN(date) FROM transactions) AS first, (SELECT MAX(date) FROM transactions) AS last";
// The split lines of the set's split transactions, joined rather than listed id by id; the reports
// only sum them, so their order does not matter.
constexpr const char* kReportSetLines =
    "SELECT t.rowid, s.category_id, s.amount, s.is_reimbursable, s.expense_report_id IS NOT NULL "
    "FROM transaction_splits s JOIN transactions t ON t.id = s.transaction_id WHERE t.is_split <> 0 "
    "AND typeof(s.amount) = 'integer' AND " LEDRA_REPORT_SET_CONDITIONS;
#undef LEDRA_REPORT_SET_CONDITIONS
#undef LEDRA_REPORT_SET_CONDITIONS_UNINDEXED
// Every split line, for the whole set: one pass over the lines, matched to the set's split
// transactions by id in memory, costs less than looking up each line's transaction.
constexpr const char* kEverySplitLine =
    "SELECT transaction_id, category_id, amount, is_reimbursable, expense_report_id IS NOT NULL "
    "FROM transaction_splits WHERE typeof(amount) = 'integer'";
// DISTINCT, as a deposit may be tied to more than one reimbursement. The rowid is what
// ReportEntry::row holds, so the two can be compared directly.
constexpr const char* kReimbursementDeposits =
    "SELECT DISTINCT t.rowid FROM expense_report_reimbursements r JOIN transactions t ON t.id = r.transaction_id";
// One account's ledger summed by day, in date order straight from the register index (grouping by
// month instead would sort every line again). SQLite's SUM fails on an overflow rather than wrapping.
constexpr const char* kLedgerByDay =
    "SELECT date, SUM(amount) FROM transactions WHERE account_id = ?1 AND status <> 'void' AND date <= ?2 "
    "AND typeof(amount) = 'integer' GROUP BY date";

// Stands both for entries without a category and for category ids that match no known category.
const QString kUncategorized = QStringLiteral("Uncategorized");

// A text the report set reads, a category id or a payee name, as the place of that text in the
// set's list of them.
using TextPlace = std::int32_t;
// No text: a NULL (for a category, uncategorised).
constexpr TextPlace kNoText = -1;

// Part of a split transaction, with a category and an amount of its own. `reimbursable` is true
// when the line is marked so or already sits on an expense report.
struct ReportLine {
    TextPlace category = kNoText;
    MoneyAmount amount;
    bool reimbursable = false;
};

// A transaction as the reports see it. Fields that the caller didn't ask fetchReportSet for keep
// their defaults, so a default date or category may simply mean "not read".
struct ReportEntry {
    // The row's own number, which keys its split lines in the joined read (cheaper than the id text).
    std::int64_t row = 0;
    LocalDate date;
    TextPlace payee = kNoText;
    TextPlace category = kNoText;
    MoneyAmount amount;
    bool isTransfer = false;
    bool isSplit = false;
    bool reimbursable = false;
    // Where its split lines lie in ReportSet::lines.
    std::uint32_t firstLine = 0;
    // While placeLines runs this counts the lines placed so far; afterwards it is the final
    // number.
    std::uint32_t lineCount = 0;
};

// The result of one read. Entries and lines refer to their texts by place in the two lists, so
// grouping can index a vector instead of hashing a string for each entry.
struct ReportSet {
    std::vector<ReportEntry> entries;
    // Every split line read, each transaction's together in the order read.
    std::vector<ReportLine> lines;
    // The distinct category ids the entries and lines name, each once.
    std::vector<QString> categoryIds;
    // The distinct payee names of the entries, each once.
    std::vector<QString> payeeNames;

    // The lines that take a split transaction's place; none for an ordinary one (or a split
    // transaction whose lines are missing).
    [[nodiscard]] std::span<const ReportLine> linesOf(const ReportEntry& entry) const {
        // Callers test the span for emptiness, not isSplit: a split transaction without readable
        // lines, or one whose lines weren't asked for, then counts by its own amount and category.
        if (!entry.isSplit)
            return {};
        return std::span(lines).subspan(entry.firstLine, entry.lineCount);
    }
    // Null for an entry without a category. The pointer leads into categoryIds, so it holds only
    // as long as that list is neither changed nor destroyed.
    [[nodiscard]] const QString* categoryIdOf(TextPlace category) const {
        return category == kNoText ? nullptr : &categoryIds[static_cast<std::size_t>(category)];
    }
};

// Gives each text read its place in a set's list. The stored bytes are looked up first, so a text
// repeated down the set is decoded and hashed as text only once; bytes read as the same text share
// a place, as they would as text keys.
class TextPlaces {
public:
    // Keeps a reference to the list and appends to it, so the list must outlive this object and be
    // filled through it alone; texts added elsewhere would be missing from the lookup.
    explicit TextPlaces(std::vector<QString>& texts) : m_texts(texts) {}

    [[nodiscard]] TextPlace read(const Statement& statement, int column) {
        if (statement.columnIsNull(column))
            return kNoText;
        // A value that is not stored as text is converted first and looked up as text, so it
        // shares the place of the equal text.
        if (!statement.columnIsText(column))
            return placeOf(statement.columnText(column));
        const QByteArrayView bytes = *statement.columnUtf8(column);
        // Rows in sequence often repeat the same value, and comparing it with the last one read
        // saves the hash lookup.
        if (m_last && bytes == QByteArrayView(m_last->first))
            return m_last->second;
        // The lookup key only borrows the statement's bytes. The insert below has to copy them,
        // since SQLite may reuse that memory at the next step.
        auto found = m_byBytes.find(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (found == m_byBytes.end())
            found = m_byBytes.insert(bytes.toByteArray(), placeOf(QString::fromUtf8(bytes.data(), bytes.size())));
        m_last = std::pair{found.key(), found.value()};
        return found.value();
    }

    // A place is an index into the list. Texts are only ever appended, so places handed out
    // earlier stay valid. An empty text gets a place like any other and is not the same as
    // kNoText.
    TextPlace placeOf(const QString& text) {
        const auto found = m_byText.constFind(text);
        if (found != m_byText.constEnd())
            return *found;
        const auto place = static_cast<TextPlace>(m_texts.size());
        m_texts.push_back(text);
        m_byText.insert(text, place);
        return place;
    }

private:
    std::vector<QString>& m_texts;
    QHash<QString, TextPlace> m_byText;
    QHash<QByteArray, TextPlace> m_byBytes;
    std::optional<std::pair<QByteArray, TextPlace>> m_last;
};

// The four values in the order ?1 to ?4 of the report set. They fit both versions of the set and
// the joined line query, which is why fetchReportSet can bind one list twice.
std::vector<SqlValue> setArguments(const LocalDate& start, const LocalDate& end, const ReportFilter& filter) {
    SqlValue accounts;
    // An empty choice of accounts means the same as none: the parameter stays NULL and every
    // account counts.
    if (filter.accountIds && !filter.accountIds->isEmpty()) {
        QStringList ids(filter.accountIds->begin(), filter.accountIds->end());
        // A QSet has no fixed order; sorting makes the same choice give the same parameter text
        // each time.
        ids.sort();
        accounts = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
    }
    return {start.toSqlValue(), end.toSqlValue(), SqlValue(std::int64_t{filter.onlyReconciled ? 1 : 0}), accounts};
}

// What a report reads of each entry beyond its amount, kind and flags.
// kAnyOrder: the report only sums the entries, so they may come in any order.
enum SetField { kCategory = 1, kPayee = 2, kDate = 4, kLines = 8, kAnyOrder = 16 };

// Whether every stored transaction is dated within the range.
bool holdsEveryDate(Connection& connection, const std::pair<LocalDate, LocalDate>& range) {
    // The answer chooses how the set is read, not what is in it, since both queries apply the
    // range. An empty table has no first or last date and counts as held.
    const std::optional<SqlRow> span = connection.fetchOne(kStoredDateSpan);
    if (!span)
        return true;
    const std::optional<QString> first = span->text(u"first");
    const std::optional<QString> last = span->text(u"last");
    if (!first || !last)
        return true;
    // ISO dates compare correctly as text. A range from 2024-01-01 to 2024-12-31 doesn't hold a
    // table whose first date is 2023-12-30.
    return range.first.isoString() <= *first && *last <= range.second.isoString();
}

// A split line from columns 1 to 4 of a line statement.
ReportLine readLine(const Statement& lines, TextPlaces& categories) {
    // Both line queries put category, amount and the two reimbursement columns at 1 to 4, so this
    // serves either. The caller must pass the TextPlaces used for the entries, or the places would
    // point into a different list.
    return ReportLine{.category = categories.read(lines, 1),
                      .amount = MoneyAmount::fromRaw(lines.columnInt64(2)),
                      .reimbursable = lines.columnInt64(3) != 0 || lines.columnInt64(4) != 0};
}

// Lays the lines read, each with the entry it belongs to, out in the set: each entry's together, in
// the order read.
void placeLines(ReportSet& set, const std::vector<std::pair<std::uint32_t, ReportLine>>& read) {
    // Counts first, then turns the counts into starting positions, then drops each line into its
    // slot. Lines a, b, c for entries 0, 2, 0 give counts 2, 0, 1 and starts 0, 2, 2, so they land
    // as a, c, b.
    for (const auto& [entry, line] : read)
        ++set.entries[entry].lineCount;
    std::uint32_t next = 0;
    for (ReportEntry& entry : set.entries) {
        entry.firstLine = next;
        next += entry.lineCount;
        // Back to zero because the last loop uses it as the entry's write position and counts it
        // up again.
        entry.lineCount = 0;
    }
    set.lines.resize(read.size());
    for (const auto& [at, line] : read) {
        ReportEntry& entry = set.entries[at];
        set.lines[entry.firstLine + entry.lineCount++] = line;
    }
}

// The set's split transactions by their stored id, to the entry each is read into. SQL never finds
// a text id equal to a blob, so the two are kept apart. The ids are gathered while the set is read
// and looked up once it is complete (their bytes then stay put).
class SplitIds {
public:
    // Notes only where the id lies in m_bytes: the buffer may move as it grows, so a view taken
    // now could dangle. A NULL id can't match a line and is left out.
    void add(const Statement& statement, int column, std::uint32_t entry) {
        const std::optional<QByteArrayView> id = statement.columnUtf8(column);
        if (!id)
            return;
        m_gathered.push_back(
            {m_bytes.size(), static_cast<std::size_t>(id->size()), statement.columnIsText(column), entry});
        m_bytes.append(id->data(), static_cast<std::size_t>(id->size()));
    }
    // Makes the gathered ids ready to find.
    void index() {
        // Call once, after the last add and before the first find. The maps hold views into
        // m_bytes, so another add, or moving this object, could leave them pointing at freed
        // memory.
        m_texts.reserve(m_gathered.size());
        for (const Gathered& g : m_gathered)
            (g.text ? m_texts : m_blobs).emplace(std::string_view(m_bytes).substr(g.offset, g.size), g.entry);
    }
    [[nodiscard]] std::optional<std::uint32_t> find(const Statement& statement, int column) const {
        const std::optional<QByteArrayView> id = statement.columnUtf8(column);
        if (!id)
            return std::nullopt;
        // The stored type of the line's transaction id picks the map, so the same bytes as text
        // and as a blob don't match, just as in the joined query.
        const auto& ids = statement.columnIsText(column) ? m_texts : m_blobs;
        const auto found = ids.find(std::string_view(id->data(), static_cast<std::size_t>(id->size())));
        return found == ids.end() ? std::nullopt : std::optional(found->second);
    }

private:
    // An id noted during the read: its place in m_bytes, whether it was stored as text, and the
    // index of its entry in ReportSet::entries.
    struct Gathered {
        std::size_t offset;
        std::size_t size;
        bool text;
        std::uint32_t entry;
    };
    std::string m_bytes;
    std::vector<Gathered> m_gathered;
    std::unordered_map<std::string_view, std::uint32_t> m_texts;
    std::unordered_map<std::string_view, std::uint32_t> m_blobs;
};

// Reads the entries first and the split lines second, then lays the lines out by entry. `fields`
// is a sum of SetField values. Without kAnyOrder the entries come in date order; with it the order
// is open as soon as the range covers every stored date.
ReportSet fetchReportSet(Connection& connection, const std::pair<LocalDate, LocalDate>& range,
                         const ReportFilter& filter, int fields) {
    const bool withLines = (fields & kLines) != 0;
    const std::vector<SqlValue> arguments = setArguments(range.first, range.second, filter);
    ReportSet set;
    // The test on the stored dates runs only for reports that accept any order, since the plain
    // pass returns the rows unsorted.
    const bool whole = (fields & kAnyOrder) != 0 && holdsEveryDate(connection, range);
    Statement statement = connection.prepare(whole ? kWholeReportSet : kReportSet);
    statement.bindAll(arguments);
    // Both write into lists inside `set`, so the set has to stay where it is until the last line
    // has been read.
    TextPlaces categories(set.categoryIds);
    TextPlaces payees(set.payeeNames);
    // The split entries, by stored id for the whole set's lines and by row for the joined ones.
    SplitIds splitIds;
    QHash<std::int64_t, std::uint32_t> splitRows;
    bool anySplit = false;
    while (statement.step()) {
        ReportEntry entry;
        entry.row = statement.columnInt64(0);
        // A stored date that can't be parsed becomes a default date instead of stopping the
        // report.
        if (fields & kDate)
            entry.date = LocalDate::fromIsoString(statement.columnText(1)).value_or(LocalDate());
        // A NULL payee takes the place of the empty text, so with kPayee the place is never
        // kNoText; spendingByPayee uses it as an index without a check.
        if (fields & kPayee)
            entry.payee = statement.columnIsNull(2) ? payees.placeOf(QString()) : payees.read(statement, 2);
        if (fields & kCategory)
            entry.category = categories.read(statement, 3);
        entry.amount = MoneyAmount::fromRaw(statement.columnInt64(4));
        const std::optional<QByteArrayView> kind = statement.columnUtf8(5);
        entry.isTransfer = kind && *kind == QByteArrayView("transfer");
        entry.isSplit = statement.columnInt64(6) != 0;
        // An entry counts as reimbursable when it is marked so or already belongs to an expense
        // report.
        entry.reimbursable = statement.columnInt64(7) != 0 || statement.columnInt64(8) != 0;
        anySplit = anySplit || entry.isSplit;
        // The index is taken before the push_back below, so it is the position this entry is about
        // to get. The whole set matches its lines by transaction id, the joined query by rowid.
        if (withLines && entry.isSplit) {
            const auto at = static_cast<std::uint32_t>(set.entries.size());
            if (whole)
                splitIds.add(statement, 9, at);
            else
                splitRows.insert(entry.row, at);
        }
        set.entries.push_back(std::move(entry));
    }
    // Without a split entry in the set, the second query would find nothing to place and is
    // skipped.
    if (!withLines || !anySplit)
        return set;
    std::vector<std::pair<std::uint32_t, ReportLine>> read;
    if (whole) {
        splitIds.index();
        Statement lines = connection.prepare(kEverySplitLine);
        // This query returns the lines of all transactions, so those whose transaction is not a
        // split entry of the set are passed over here.
        while (lines.step())
            if (const std::optional<std::uint32_t> at = splitIds.find(lines, 0))
                read.emplace_back(*at, readLine(lines, categories));
    } else {
        Statement lines = connection.prepare(kReportSetLines);
        // The same arguments as for the entries, so the join selects lines of the same range,
        // accounts and status.
        lines.bindAll(arguments);
        while (lines.step())
            if (const auto at = splitRows.constFind(lines.columnInt64(0)); at != splitRows.constEnd())
                read.emplace_back(*at, readLine(lines, categories));
    }
    placeLines(set, read);
    return set;
}

// What a negative transaction counts for when reimbursable entries are left out: the spending of
// its non-reimbursable lines, netted (a positive line lowers it), never below zero and never
// above the transaction's own spending. Zero when nothing is left.
MoneyAmount spendingWithoutReimbursable(const ReportEntry& entry, std::span<const ReportLine> lines) {
    // An entry without lines counts wholly or not at all, by its own flag.
    if (lines.empty())
        return entry.reimbursable ? MoneyAmount::zero() : entry.amount.magnitude();
    // For a transaction of -100 with lines of -60 (reimbursable), -50 and +10, the net is -40 and
    // 40 counts.
    MoneyAmount net;
    for (const ReportLine& line : lines)
        if (!line.reimbursable)
            net += line.amount;
    if (!net.isNegative())
        return MoneyAmount::zero();
    // Lines may add up to more than their transaction: a -50 line under a -30 transaction counts
    // for 30.
    return std::min(net.magnitude(), entry.amount.magnitude());
}

// part / whole x 100 from the exact decimal quotient; zero for a zero whole.
double percentOf(MoneyAmount part, MoneyAmount whole) {
    if (whole.isZero())
        return 0;
    return part.decimalValue().divided(whole.decimalValue(), 20, RoundingMode::halfEven).toDouble() * 100.0;
}

// A running sum and the number of entries or lines in it. `name` is filled by the payee report
// only; the others know the name from the group's place or key.
struct Group {
    MoneyAmount amount;
    std::int64_t count = 0;
    QString name;
};

} // namespace

ReportService::ReportService(DbWriter& writer, InvestmentService& investments, ExpenseReportService& expenses,
                             TaxIntelligenceService& taxHub)
    : m_writer(writer), m_investments(investments), m_expenses(expenses), m_taxHub(taxHub) {}

std::vector<SavedReport> ReportService::fetchSavedReports() {
    return m_writer.read([](Connection& connection) {
        std::vector<SavedReport> reports;
        for (SavedReport& record : readableRecords<SavedReport>(connection.fetchAll(kSavedReportsNewestFirst)))
            reports.push_back(std::move(record));
        return reports;
    });
}

// Inserts or updates according to whether the id is already stored, and returns the record as
// written, whose creation time may differ from the one passed in.
SavedReport ReportService::saveReport(const SavedReport& report) {
    return m_writer.write([&](Connection& connection) {
        SavedReport stored = report;
        // The time has to be settled before toRow, which turns the record into the values that are
        // stored.
        stored.createdAt = creationTimeToStore(connection, stored);
        const SqlRow row = stored.toRow();
        std::vector<SqlValue> values;
        // The values follow Columns::all, whose order must match ?1 to ?7 of both statements: id,
        // name, type, preset, accounts, reconciled flag, creation time.
        for (const char* column : SavedReport::Columns::all)
            values.push_back(row.value(QString::fromLatin1(column)));
        const bool exists = connection.fetchInt(kSavedReportExists, {stored.id}).value_or(0) > 0;
        connection.execute(exists ? kUpdateSavedReport : kInsertSavedReport, values);
        return stored;
    });
}

// An id that isn't stored deletes no row.
void ReportService::deleteSavedReport(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteSavedReport, {id}); });
}

// Sums money going out by category. A split transaction counts through its negative lines, each on
// its own, so one purchase with two such lines adds two to transactionCount. Positive amounts are
// ignored rather than netted, so a refund doesn't lower its category here.
std::vector<CategorySpendingRow> ReportService::spendingByCategory(const ReportFilter& filter, const LocalDate& asOf) {
    const auto range = resolveRange(filter.preset, asOf);
    return m_writer.read([&](Connection& connection) {
        QHash<QString, CategoryDisplayItem> categories;
        for (CategoryDisplayItem& item : CategoryService::buildDisplayItems(connection, true))
            categories.insert(item.category.id, std::move(item));
        const ReportSet set = fetchReportSet(connection, range, filter, kCategory | kLines | kAnyOrder);

        // One group per category place, the last for uncategorised spending.
        std::vector<Group> groups(set.categoryIds.size() + 1);
        // Sizes are added, so the totals come out positive. kNoText is -1 and can't serve as an
        // index, hence the extra group at the back.
        const auto add = [&](TextPlace category, MoneyAmount amount) {
            Group& group = category == kNoText ? groups.back() : groups[static_cast<std::size_t>(category)];
            group.amount += amount.magnitude();
            ++group.count;
        };
        for (const ReportEntry& entry : set.entries) {
            if (entry.isTransfer)
                continue;
            // The lines replace the entry altogether; adding the entry's own amount as well would
            // count the money twice.
            if (const std::span<const ReportLine> lines = set.linesOf(entry); !lines.empty()) {
                for (const ReportLine& line : lines)
                    if (line.amount.isNegative() && !(filter.excludeReimbursable && line.reimbursable))
                        add(line.category, line.amount);
            } else if (entry.amount.isNegative() && !(filter.excludeReimbursable && entry.reimbursable)) {
                add(entry.category, entry.amount);
            }
        }

        MoneyAmount total;
        // The total has to be complete before the rows are made, as each percentage is a share of
        // it.
        for (const Group& group : groups)
            total += group.amount;
        std::vector<CategorySpendingRow> rows;
        for (std::size_t place = 0; place < groups.size(); ++place) {
            const Group& group = groups[place];
            // A category id gets a group as soon as any entry or line names it, even if only
            // income or transfers do; those without spending are dropped here.
            if (group.count == 0)
                continue;
            CategorySpendingRow row{
                .amount = group.amount, .percentage = percentOf(group.amount, total), .transactionCount = group.count};
            const bool uncategorized = place == set.categoryIds.size();
            // An id that matches no known category keeps its categoryId but is shown as
            // "Uncategorized", so more than one row can carry that name.
            const auto category = uncategorized ? categories.constEnd() : categories.constFind(set.categoryIds[place]);
            if (!uncategorized)
                row.categoryId = set.categoryIds[place];
            if (category == categories.constEnd()) {
                row.categoryName = row.parentName = kUncategorized;
            } else if (category->parentName) {
                row.categoryName = *category->parentName + QStringLiteral(" : ") + category->category.name;
                row.parentName = *category->parentName;
            } else {
                row.categoryName = row.parentName = category->category.name;
            }
            rows.push_back(std::move(row));
        }
        // The groups follow the order of reading, which is open for this report, so ties must be
        // settled completely: by name, then by id for rows that share a name.
        std::sort(rows.begin(), rows.end(), [](const CategorySpendingRow& a, const CategorySpendingRow& b) {
            if (a.amount != b.amount)
                return a.amount > b.amount;
            if (a.categoryName != b.categoryName)
                return a.categoryName < b.categoryName;
            return a.id() < b.id();
        });
        return rows;
    });
}

// Sums whole transactions by payee. Lines are read only when reimbursable amounts are to be left
// out, as otherwise they can't change a transaction's total.
std::vector<PayeeSpendingRow> ReportService::spendingByPayee(const ReportFilter& filter, const LocalDate& asOf) {
    const auto range = resolveRange(filter.preset, asOf);
    return m_writer.read([&](Connection& connection) {
        const ReportSet set =
            fetchReportSet(connection, range, filter, kPayee | (filter.excludeReimbursable ? kLines : 0));
        static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
        // Names that read alike, whatever their case and spacing, are one payee, shown as first read.
        std::vector<Group> groups;
        QHash<QString, std::size_t> groupOfKey;
        // Each distinct name's group, found the first time it counts.
        std::vector<std::optional<std::size_t>> groupOfName(set.payeeNames.size());
        // Finds or creates the group of a payee place. The reference leads into a vector that
        // grows, so it must be used before the next call.
        const auto groupOf = [&](TextPlace payee) -> Group& {
            std::optional<std::size_t>& known = groupOfName[static_cast<std::size_t>(payee)];
            if (!known) {
                QString name = set.payeeNames[static_cast<std::size_t>(payee)].trimmed();
                if (name.isEmpty())
                    name = QStringLiteral("Unknown Payee");
                // The key folds spacing and case while the shown name is only trimmed: "Corner
                // Shop" and "corner shop" share the key "corner shop" and appear under whichever
                // was read first.
                QString key = name;
                key.replace(kSpaces, QStringLiteral(" "));
                key = key.toLower();
                const auto found = groupOfKey.constFind(key);
                if (found != groupOfKey.constEnd()) {
                    known = *found;
                } else {
                    known = groups.size();
                    groupOfKey.insert(key, groups.size());
                    groups.push_back({.amount = {}, .count = 0, .name = name});
                }
            }
            return groups[*known];
        };
        for (const ReportEntry& entry : set.entries) {
            if (entry.isTransfer || !entry.amount.isNegative())
                continue;
            const MoneyAmount counted = filter.excludeReimbursable
                                            ? spendingWithoutReimbursable(entry, set.linesOf(entry))
                                            : entry.amount.magnitude();
            // A wholly reimbursable purchase leaves nothing to count. Skipping it here keeps it
            // out of transactionCount and avoids a payee row of zero.
            if (counted.isZero())
                continue;
            Group& group = groupOf(entry.payee);
            group.amount += counted;
            ++group.count;
        }
        MoneyAmount total;
        for (const Group& group : groups)
            total += group.amount;
        std::vector<PayeeSpendingRow> rows;
        rows.reserve(groups.size());
        for (const Group& group : groups)
            rows.push_back({.payeeName = group.name,
                            .amount = group.amount,
                            .percentage = percentOf(group.amount, total),
                            .transactionCount = group.count});
        // Names that differ only in case or spacing are already merged, so amount and then name
        // settle the order.
        std::sort(rows.begin(), rows.end(), [](const PayeeSpendingRow& a, const PayeeSpendingRow& b) {
            return a.amount != b.amount ? a.amount > b.amount : a.payeeName < b.payeeName;
        });
        return rows;
    });
}

// Sums income and spending by calendar month, oldest first. A month gets a row only if an entry
// reaches the map, so quiet months are absent rather than zero.
std::vector<MonthlyCashFlowRow> ReportService::incomeVsSpending(const ReportFilter& filter, const LocalDate& asOf) {
    const auto range = resolveRange(filter.preset, asOf);
    return m_writer.read([&](Connection& connection) {
        const ReportSet set =
            fetchReportSet(connection, range, filter, kDate | (filter.excludeReimbursable ? kLines : 0));
        QSet<std::int64_t> reimbursements;
        // A deposit that pays back an expense is no income once the expense itself is left out;
        // counting it would show a gain that never was.
        if (filter.excludeReimbursable) {
            Statement statement = connection.prepare(kReimbursementDeposits);
            while (statement.step())
                reimbursements.insert(statement.columnInt64(0));
        }

        // Keyed by year * 12 + month - 1, so the map's order is the months' order.
        std::map<std::int64_t, MonthlyCashFlowRow> months;
        for (const ReportEntry& entry : set.entries) {
            if (entry.isTransfer)
                continue;
            MoneyAmount income;
            MoneyAmount expenses;
            if (entry.amount.isPositive()) {
                if (filter.excludeReimbursable && reimbursements.contains(entry.row))
                    continue;
                income = entry.amount;
            } else if (entry.amount.isNegative()) {
                if (filter.excludeReimbursable) {
                    const std::span<const ReportLine> lines = set.linesOf(entry);
                    // An unsplit reimbursable expense is skipped before it can open a month. A
                    // split one whose lines are all reimbursable goes on with zero spending and
                    // still gives its month a row.
                    if (lines.empty() && entry.reimbursable)
                        continue;
                    expenses = spendingWithoutReimbursable(entry, lines);
                } else {
                    expenses = entry.amount.magnitude();
                }
            }
            // March 2024 has the key 2024 x 12 + 2 = 24290 and April the next number, also across
            // a year's end.
            MonthlyCashFlowRow& row = months[entry.date.year * 12 + entry.date.month - 1];
            row.year = entry.date.year;
            row.month = entry.date.month;
            row.income += income;
            row.expenses += expenses;
        }
        std::vector<MonthlyCashFlowRow> rows;
        rows.reserve(months.size());
        for (auto& [key, row] : months)
            rows.push_back(row);
        return rows;
    });
}

// Works out assets and liabilities at the end of each earlier month and on `asOf`. Ledger accounts
// are rebuilt from daily sums and opening balances, investment kinds come from the portfolio
// history. The number of points is held between 2 and 60.
std::vector<NetWorthHistoryRow> ReportService::netWorthOverTime(std::int64_t months, const LocalDate& asOf) {
    const std::int64_t count = std::clamp<std::int64_t>(months, 2, 60);
    std::vector<LocalDate> dates;
    dates.reserve(static_cast<std::size_t>(count));
    // Months are numbered through, year x 12 + month - 1. With `asOf` 2024-03-15 and three points,
    // 24290 - 2 gives January and 24290 - 1 February, so the dates are 2024-01-31, 2024-02-29 and
    // 2024-03-15.
    const std::int64_t asOfMonth = asOf.year * 12 + asOf.month - 1;
    for (std::int64_t k = count - 1; k >= 1; --k) {
        const std::int64_t index = asOfMonth - k;
        // Integer division in C++ rounds towards zero, so negative numbers need rounding down by
        // hand: -1 gives year -1 and month 12.
        const std::int64_t year = index >= 0 ? index / 12 : -((-index + 11) / 12);
        const std::int64_t month = index - year * 12 + 1;
        dates.emplace_back(year, month, RecurrenceEngine::daysInMonth(year, month));
    }
    // The list rises and ends with `asOf`, which the binary search for a month's bucket relies on.
    dates.push_back(asOf);

    const std::vector<PortfolioHistoryPoint> history =
        m_investments.fetchPortfolioHistory(std::nullopt, dates.front(), asOf, static_cast<int>(2 * count));

    return m_writer.read([&](Connection& connection) {
        // Ledger accounts only: the investment kinds count through their portfolio value.
        QHash<QString, const Account*> ledgerAccounts;
        // The hash above points into this vector, so it must stay unchanged until the balances are
        // added up.
        const std::vector<Account> accounts = AccountService::fetchAccounts(connection, false);
        for (const Account& account : accounts)
            if (account.type != AccountType::investment && account.type != AccountType::retirement &&
                account.type != AccountType::education)
                ledgerAccounts.insert(account.id, &account);

        std::vector<MoneyAmount> assets(dates.size());
        std::vector<MoneyAmount> liabilities(dates.size());
        // The sign of the balance on that date decides the side, not the kind of account: an
        // overdrawn account is a liability of its size, an overpaid card an asset.
        const auto addBalance = [&](std::size_t at, MoneyAmount balance) {
            if (balance.isNegative())
                liabilities[at] += balance.magnitude();
            else
                assets[at] += balance;
        };

        // The ledger summed by account and month up to the last date: every report date but the
        // last is a month end, so a month's entries all count from the first report date on or
        // after that month's end (the last date for its own month).
        QHash<QString, std::vector<MoneyAmount>> changes;
        for (const Account* ledgerAccount : std::as_const(ledgerAccounts)) {
            Statement statement = connection.prepare(kLedgerByDay);
            statement.bindAll({ledgerAccount->id, asOf.toSqlValue()});
            std::vector<MoneyAmount>* account = nullptr;
            // Days come in order, so a month's days follow each other and its bucket is found once.
            std::optional<QString> previousMonth;
            std::size_t bucket = dates.size();
            while (statement.step()) {
                // The first seven characters of an ISO date, "2024-03" of "2024-03-15".
                const QString month = statement.columnText(0).left(7);
                const MoneyAmount amount = MoneyAmount::fromRaw(statement.columnInt64(1));
                // The month is remembered before it is parsed and the bucket reset to "none", so
                // the later days of an unreadable month are skipped without parsing it again.
                if (!previousMonth || *previousMonth != month) {
                    previousMonth = month;
                    bucket = dates.size();
                    bool yearOk = false;
                    bool monthOk = false;
                    const std::int64_t year = month.left(4).toLongLong(&yearOk);
                    const std::int64_t number = month.mid(5, 2).toLongLong(&monthOk);
                    if (!yearOk || !monthOk || number < 1 || number > 12)
                        continue;
                    const LocalDate monthEnd(year, number, RecurrenceEngine::daysInMonth(year, number));
                    // The first report date on or after the month's end. With dates 2024-01-31,
                    // 2024-02-29 and 2024-03-15, a day in February goes to the second, one in
                    // March to the third since its month end is cut to `asOf`, and anything older
                    // to the first.
                    bucket = static_cast<std::size_t>(
                        std::lower_bound(dates.begin(), dates.end(), std::min(monthEnd, asOf)) - dates.begin());
                }
                // Equal to the number of dates means no bucket, which is how a month that couldn't
                // be read is left out.
                if (bucket == dates.size())
                    continue;
                // The list is created with the first usable amount. The pointer into the hash
                // stays good because nothing else is inserted until the next account, where it
                // starts out null again.
                if (!account) {
                    account = &changes[ledgerAccount->id];
                    account->resize(dates.size());
                }
                (*account)[bucket] += amount;
            }
        }
        // The buckets hold changes, so the running sum turns them into the balance on each date.
        // An account without readable transactions still counts with its opening balance.
        for (const Account* account : std::as_const(ledgerAccounts)) {
            const auto found = changes.constFind(account->id);
            MoneyAmount running;
            for (std::size_t i = 0; i < dates.size(); ++i) {
                if (found != changes.constEnd())
                    running += (*found)[i];
                // The opening balance is added to a copy, from the opening date on. Added to
                // `running`, it would count once more at each further date.
                MoneyAmount balance = running;
                if (account->openingDate <= dates[i])
                    balance += account->openingBalance;
                addBalance(i, balance);
            }
        }

        std::vector<NetWorthHistoryRow> rows;
        rows.reserve(dates.size());
        for (std::size_t i = 0; i < dates.size(); ++i) {
            // The portfolio's value is that of the last history point on or before the date; the
            // search needs the history in date order. Before the first point nothing is added.
            const auto after =
                std::upper_bound(history.begin(), history.end(), dates[i],
                                 [](const LocalDate& d, const PortfolioHistoryPoint& p) { return d < p.date; });
            if (after != history.begin())
                addBalance(i, std::prev(after)->totalValue);
            rows.push_back({.date = dates[i],
                            .assets = assets[i],
                            .liabilities = liabilities[i],
                            .netWorth = assets[i] - liabilities[i]});
        }
        return rows;
    });
}

namespace {} // namespace

// Adds the sales within the summary's dates, both ends included, and keeps the events for
// counting. startDate and endDate must be set before the call. It adds to what is there, so
// calling it twice on one summary would double the gains.
void ReportService::addRealizedGains(const std::vector<RealizedGainEvent>& events, TaxReportSummary& summary) {
    for (const RealizedGainEvent& event : events) {
        if (event.soldDate < summary.startDate || summary.endDate < event.soldDate)
            continue;
        // For shares from an employee purchase plan the adjusted gain counts in place of the plain
        // one.
        const MoneyAmount gain = event.isESPP ? event.adjustedCapitalGain() : event.realizedGain;
        if (event.term == HoldingTerm::shortTerm)
            summary.shortTermCapitalGains += gain;
        else
            summary.longTermCapitalGains += gain;
        summary.realizedEvents.push_back(event);
    }
}

namespace {

// The tax-related categories' entries of the report set netted by tax line: a deduction is minus
// the sum of its expense-kind entries, an income line the sum of its income-kind entries.
void addLedgerTaxLines(Connection& connection, const ReportFilter& filter, TaxReportSummary& summary) {
    // Reads the period from the summary, not from filter.preset, so the dates must be set first;
    // of the filter, only the accounts and the reconciled choice take effect here.
    QHash<QString, Category> categories;
    for (CategoryDisplayItem& item : CategoryService::buildDisplayItems(connection, true))
        categories.insert(item.category.id, std::move(item.category));
    const ReportSet set = fetchReportSet(connection, {summary.startDate, summary.endDate}, filter, kCategory | kLines);
    QHash<QString, Group> income;
    QHash<QString, Group> deductions;
    // Entries without a category, with an unknown one or with one that isn't tax-related fall out
    // here, before they can open a tax line.
    const auto add = [&](TextPlace place, MoneyAmount amount) {
        const QString* categoryId = set.categoryIdOf(place);
        if (!categoryId)
            return;
        const auto category = categories.constFind(*categoryId);
        if (category == categories.constEnd() || !category->taxRelated)
            return;
        // Categories that name the same tax line are summed together; one without a tax line
        // stands under its own name.
        const QString key = category->taxLineItem.value_or(category->name);
        // Lines net their entries: a refund lowers its deduction, a reversal its income.
        if (category->kind == CategoryKind::expense) {
            Group& group = deductions[key];
            // Spending is stored as negative, so subtracting makes the deduction positive: -120
            // and a refund of +20 give 120 - 20 = 100. Both count as entries.
            group.amount -= amount;
            ++group.count;
        } else {
            Group& group = income[key];
            group.amount += amount;
            ++group.count;
        }
    };
    for (const ReportEntry& entry : set.entries) {
        if (entry.isTransfer)
            continue;
        // Each line brings its own category, so part of a purchase can be deductible while the
        // rest is not.
        if (const std::span<const ReportLine> lines = set.linesOf(entry); !lines.empty()) {
            for (const ReportLine& line : lines)
                add(line.category, line.amount);
        } else {
            add(entry.category, entry.amount);
        }
    }
    const auto rowsOf = [](const QHash<QString, Group>& groups, CategoryKind kind) {
        std::vector<TaxLineSummaryRow> rows;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            rows.push_back(
                {.taxLineItem = it.key(), .kind = kind, .totalAmount = it->amount, .transactionCount = it->count});
        // A QHash yields its groups in no fixed order. Tax lines are unique within one table, so
        // amount and then name give the same order each time.
        std::sort(rows.begin(), rows.end(), [](const TaxLineSummaryRow& a, const TaxLineSummaryRow& b) {
            return a.totalAmount != b.totalAmount ? a.totalAmount > b.totalAmount : a.taxLineItem < b.taxLineItem;
        });
        return rows;
    };
    summary.incomeLines = rowsOf(income, CategoryKind::income);
    summary.deductionLines = rowsOf(deductions, CategoryKind::expense);
}

constexpr const char* kPropertyCostsOfYear =
    "SELECT * FROM property_cost_records WHERE tax_year = ?1 ORDER BY cost_type ASC, created_at ASC, id ASC";
constexpr const char* kPropertyCostYears = "SELECT DISTINCT tax_year FROM property_cost_records";

} // namespace

// Gains and ledger lines come from separate sources over the same range. The filter's accounts and
// reconciled choice narrow the ledger lines; the gains are picked by sale date alone.
TaxReportSummary ReportService::taxSummary(const ReportFilter& filter, const LocalDate& asOf) {
    const auto range = resolveRange(filter.preset, asOf);
    // The portfolio is taken as of the range's end, so it may bring sales from before the start;
    // addRealizedGains removes those.
    const PortfolioSnapshot snapshot = m_investments.fetchPortfolioSnapshot(std::nullopt, range.second);
    TaxReportSummary summary{.startDate = range.first, .endDate = range.second};
    addRealizedGains(snapshot.realizedGains, summary);
    m_writer.read([&](Connection& connection) { addLedgerTaxLines(connection, filter, summary); });
    return summary;
}

TaxPrepPacketSummary ReportService::taxPrepPacket(std::int64_t taxYear,
                                                  const std::optional<QSet<QString>>& accountIds) {
    return taxPrepPacket(taxYear, accountIds, LocalDate::today());
}

// Gathers what is known of one tax year from the tax hub, the ledger, the property costs and the
// reimbursable audit. `today` doesn't move the year's bounds; it serves the audit and the list of
// years on offer.
TaxPrepPacketSummary ReportService::taxPrepPacket(std::int64_t taxYear, const std::optional<QSet<QString>>& accountIds,
                                                  const LocalDate& today) {
    TaxPrepPacketSummary packet{.taxYear = taxYear};
    const TaxHubSnapshot hub = m_taxHub.fetchSnapshot();
    // A year the hub doesn't know leaves taxHubSummary empty, and the rest of the packet is still
    // filled.
    if (const auto found = hub.summariesByYear.find(taxYear); found != hub.summariesByYear.end())
        packet.taxHubSummary = found->second;

    TaxReportSummary& ledger = packet.ledgerTaxSummary;
    // The whole calendar year, set before both helpers run because they take their period from
    // these two dates.
    ledger.startDate = LocalDate(taxYear, 1, 1);
    ledger.endDate = LocalDate(taxYear, 12, 31);
    addRealizedGains(m_investments.fetchPortfolioSnapshot(std::nullopt, ledger.endDate).realizedGains, ledger);

    // A set, since the same year can come from the hub, from the property costs and from the
    // defaults added below.
    std::set<std::int64_t> years(hub.availableYears.begin(), hub.availableYears.end());
    m_writer.read([&](Connection& connection) {
        // Only the accounts are passed on, so the packet's ledger lines include entries that
        // aren't reconciled.
        addLedgerTaxLines(connection, ReportFilter{.accountIds = accountIds}, ledger);
        for (PropertyCostRecord& record : readableRecords<PropertyCostRecord>(connection.fetchAll(kPropertyCostsOfYear, {SqlValue(taxYear)})))
            packet.propertyCostRecords.push_back(std::move(record));
        Statement statement = connection.prepare(kPropertyCostYears);
        while (statement.step())
            years.insert(statement.columnInt64(0));
    });

    const ReimbursableAuditSummary audit = reimbursableAudit(today);
    // The audit has at most one row for each year, so this assigns once; without a row both totals
    // keep their defaults.
    for (const ReimbursableYearRow& row : audit.yearlyRows) {
        if (row.year != taxYear)
            continue;
        packet.reimbursableTotalForYear = row.totalReimbursable;
        packet.unreimbursedTotalForYear = row.unreimbursedTotal();
    }
    // The requested year and the current and previous ones are on offer even without data: for
    // 2022 seen in 2025, the list has at least 2025, 2024 and 2022.
    years.insert({taxYear, today.year, today.year - 1});
    // Filled from the back of the set, so the latest year comes first.
    packet.availableYears.assign(years.rbegin(), years.rend());
    return packet;
}

// Lines up the tax hub's yearly results and derives averages over all of them. The yearly rates
// are taken over as computed there; only the averages and the change are worked out here.
IncomeToTaxReportSummary ReportService::incomeToTaxTrend() {
    const TaxHubSnapshot snapshot = m_taxHub.fetchSnapshot();
    std::vector<std::int64_t> years = snapshot.availableYears;
    // The change from first to latest below reads the two ends of the rows, so the years must
    // rise.
    std::sort(years.begin(), years.end());
    IncomeToTaxReportSummary summary;
    MoneyAmount federal;
    for (const std::int64_t year : years) {
        const auto found = snapshot.summariesByYear.find(year);
        if (found == snapshot.summariesByYear.end())
            continue;
        const TaxYearComputedSummary& y = found->second;
        // A year with neither income nor forms has nothing to show. One with a form but no income
        // is kept.
        if (!y.grossIncome.isPositive() && y.forms.empty())
            continue;
        summary.rows.push_back({.taxYear = year,
                                .grossIncome = y.grossIncome,
                                .totalFederalTax = y.totalFederalTax,
                                .stateTax = y.estimatedStateTax,
                                .ficaTax = y.ficaTaxes,
                                .totalCombinedTax = y.totalCombinedTax,
                                .retirementContributions = y.preTaxDeductions,
                                .federalEffectiveRatePct = y.federalEffectiveRatePct,
                                .incomeToTaxRatioPct = y.incomeToTaxRatioPct,
                                .marginalRatePct = y.marginalBracketRatePct,
                                .formCount = static_cast<std::int64_t>(y.forms.size())});
        summary.totalGrossIncome += y.grossIncome;
        summary.totalCombinedTax += y.totalCombinedTax;
        summary.totalRetirementContributions += y.preTaxDeductions;
        federal += y.totalFederalTax;
    }
    if (summary.totalGrossIncome.isPositive()) {
        // Total tax over total income, so large years weigh more: 10 of 100 in one year and 90 of
        // 300 in the next give 100 of 400, 25%, where the mean of 10% and 30% would be 20%.
        summary.averageIncomeToTaxRatioPct = percentOf(summary.totalCombinedTax, summary.totalGrossIncome);
        summary.averageFederalEffectiveRatePct = percentOf(federal, summary.totalGrossIncome);
    }
    // The difference of two ratios in percentage points: 18 after 15 gives 3. A single year has
    // nothing to compare with.
    if (summary.rows.size() >= 2)
        summary.ratioDeltaFirstToLatestPct =
            summary.rows.back().incomeToTaxRatioPct - summary.rows.front().incomeToTaxRatioPct;
    return summary;
}

// Compares yearly spending by top-level category over all stored dates; the filter's preset is not
// used. Whole-year sums and sums up to the day of `asOf` are built side by side, because whether
// the latest year is still in progress is known only once all entries are read.
CategoryInflationSummary ReportService::categoryInflation(const ReportFilter& filter, const LocalDate& asOf) {
    return m_writer.read([&](Connection& connection) {
        // A subcategory's spending rolls up into its top-level category.
        QHash<QString, QString> names;
        // A subcategory maps to its parent's name and a top-level one to its own, so both land in
        // the same slot.
        for (const CategoryDisplayItem& item : CategoryService::buildDisplayItems(connection, true))
            names.insert(item.category.id, item.parentName.value_or(item.category.name));
        // Wide enough to hold the stored ISO dates, which lets fetchReportSet take the plain pass
        // over the table.
        const std::pair<LocalDate, LocalDate> everything{LocalDate(0, 1, 1), LocalDate(9999, 12, 31)};
        const ReportSet set = fetchReportSet(connection, everything, filter, kCategory | kDate | kLines | kAnyOrder);

        // Each category place's top-level name, found once; places of one name share its amounts.
        std::vector<QString> slotNames;
        QHash<QString, std::size_t> slotOfName;
        // Gives each name one slot in order of first use. The amounts are then kept by slot, so
        // adding an entry needs no text lookup.
        const auto slotOf = [&](const QString& name) {
            const auto found = slotOfName.constFind(name);
            if (found != slotOfName.constEnd())
                return *found;
            slotNames.push_back(name);
            return *slotOfName.insert(name, slotNames.size() - 1);
        };
        std::vector<std::size_t> slots;
        slots.reserve(set.categoryIds.size() + 1);
        for (const QString& id : set.categoryIds)
            slots.push_back(slotOf(names.value(id, kUncategorized)));
        // The last element serves entries without a category. Unknown ids have the same name and
        // so the same slot, which makes one "Uncategorized" row of both.
        slots.push_back(slotOf(kUncategorized));
        std::vector<std::map<std::int64_t, MoneyAmount>> byName(slotNames.size());
        // The same, of 1 January to the day and month of `asOf` in each year: the spans a year in
        // progress is compared over. (A 29 February cut leaves a year without one its whole
        // February, so no day needs moving.)
        std::vector<std::map<std::int64_t, MoneyAmount>> toDayByName(slotNames.size());
        // Marks the slots that received spending; categories met only through income or transfers
        // get no row.
        std::vector<bool> spent(slotNames.size());
        // Month first, then day: with `asOf` on 15 March, 28 February and 15 March of any year are
        // inside, 16 March is not.
        const auto withinSpan = [&](const LocalDate& date) {
            return std::pair(date.month, date.day) <= std::pair(asOf.month, asOf.day);
        };

        std::set<std::int64_t> years;
        const auto add = [&](TextPlace category, MoneyAmount amount, const LocalDate& date) {
            // Picks the category's slot, or the last one when there is no category.
            const std::size_t slot = slots[category == kNoText ? slots.size() - 1 : static_cast<std::size_t>(category)];
            byName[slot][date.year] += amount.magnitude();
            // Done for every year, not just the two compared, since the latest and previous ones
            // aren't known yet.
            if (withinSpan(date))
                toDayByName[slot][date.year] += amount.magnitude();
            spent[slot] = true;
            years.insert(date.year);
        };
        for (const ReportEntry& entry : set.entries) {
            if (entry.isTransfer)
                continue;
            // A split line has no date of its own and is counted in the year of its transaction.
            if (const std::span<const ReportLine> lines = set.linesOf(entry); !lines.empty()) {
                for (const ReportLine& line : lines)
                    if (line.amount.isNegative() && !(filter.excludeReimbursable && line.reimbursable))
                        add(line.category, line.amount, entry.date);
            } else if (entry.amount.isNegative() && !(filter.excludeReimbursable && entry.reimbursable)) {
                add(entry.category, entry.amount, entry.date);
            }
        }

        CategoryInflationSummary summary;
        summary.years.assign(years.begin(), years.end());
        if (!summary.years.empty())
            summary.latestYear = summary.years.back();
        // The previous year is the one before the latest that has spending, not always the
        // calendar year before: with 2021 and 2024 only, it is 2021.
        if (summary.years.size() >= 2)
            summary.previousYear = summary.years[summary.years.size() - 2];
        for (const std::int64_t year : summary.years)
            summary.totalByYear[year] = MoneyAmount::zero();
        // A year in progress compared with a whole year would show every category falling: until
        // its last day it is compared over the days it has had so far.
        const bool inProgress = summary.previousYear && summary.latestYear == asOf.year &&
                                !(asOf.month == 12 && asOf.day == 31);
        // Left empty when whole years are compared, which is how readers of the summary tell the
        // two cases apart.
        if (inProgress)
            summary.comparedThrough = asOf;
        // No percentage without a positive amount to start from; it would mean dividing by zero.
        // From 200 to 250 the delta is 50 and the result 25.
        const auto change = [](MoneyAmount delta, MoneyAmount previous) -> std::optional<double> {
            if (!previous.isPositive())
                return std::nullopt;
            return percentOf(delta, previous);
        };
        MoneyAmount comparedLatest;
        MoneyAmount comparedPrevious;
        for (std::size_t slot = 0; slot < slotNames.size(); ++slot) {
            if (!spent[slot])
                continue;
            // Moves the amounts out of byName, so from here on they are read through `row` and not
            // through the slot.
            CategoryInflationRow row{.categoryName = slotNames[slot], .amountsByYear = std::move(byName[slot])};
            for (const auto& [year, amount] : row.amountsByYear) {
                summary.totalByYear[year] += amount;
                row.totalAcrossYears += amount;
            }
            // A reference, in one case into `row` itself, so `row` must not be moved before the
            // last use of amountIn.
            const std::map<std::int64_t, MoneyAmount>& compared = inProgress ? toDayByName[slot] : row.amountsByYear;
            // Tells "nothing spent that year" (empty) from "spent, but only after the compared
            // span" (zero). With `asOf` in March, a category whose only previous spending was in
            // December gives zero.
            const auto amountIn = [&](const std::optional<std::int64_t>& year) -> std::optional<MoneyAmount> {
                if (!year || !row.amountsByYear.contains(*year))
                    return std::nullopt;
                const auto found = compared.find(*year);
                return found == compared.end() ? MoneyAmount::zero() : found->second;
            };
            row.latestYearAmount = amountIn(summary.latestYear).value_or(MoneyAmount::zero());
            comparedLatest += row.latestYearAmount;
            if (const std::optional<MoneyAmount> previous = amountIn(summary.previousYear)) {
                row.previousYearAmount = *previous;
                row.yoyDelta = row.latestYearAmount - *previous;
                row.yoyPercentChange = change(row.yoyDelta, *previous);
                comparedPrevious += *previous;
            } else {
                // Nothing at all was spent in the previous year, so the whole latest amount is the
                // change and the percentage stays empty.
                row.yoyDelta = row.latestYearAmount;
            }
            summary.rows.push_back(std::move(row));
        }
        // The largest latest amounts come first, then the largest totals; names are unique here
        // and settle the rest.
        std::sort(summary.rows.begin(), summary.rows.end(),
                  [](const CategoryInflationRow& a, const CategoryInflationRow& b) {
                      if (a.latestYearAmount != b.latestYearAmount)
                          return a.latestYearAmount > b.latestYearAmount;
                      if (a.totalAcrossYears != b.totalAcrossYears)
                          return a.totalAcrossYears > b.totalAcrossYears;
                      return a.categoryName < b.categoryName;
                  });
        summary.previousComparedTotal = comparedPrevious;
        summary.latestComparedTotal = comparedLatest;
        // Worked from the compared sums, not from totalByYear, which holds whole years and would
        // set a part of the latest year against all of the previous one.
        if (summary.previousYear && summary.latestYear)
            summary.overallYoYPercentChange = change(comparedLatest - comparedPrevious, comparedPrevious);
        return summary;
    });
}

ReimbursableAuditSummary ReportService::reimbursableAudit(const LocalDate& asOf) {
    return auditReimbursable(m_expenses.fetchDashboardSnapshot(), asOf);
}

// Works on the snapshot it is given and reads nothing else. Each item is counted in the year of
// its own date, its amount divided into a reimbursed and an open part, and listed if something is
// still open.
ReimbursableAuditSummary ReportService::auditReimbursable(const ExpenseDashboardSnapshot& snapshot,
                                                          const LocalDate& asOf) {
    // The sums of one year, which become a row of the audit and part of the grand totals.
    struct Bucket {
        MoneyAmount total, reimbursed, submittedPending, unassignedOrDraft;
        std::int64_t itemCount = 0, missingReceipts = 0;
    };
    std::map<std::int64_t, Bucket> buckets;
    std::vector<ReimbursableUnreimbursedItem> listed;
    // An item dated after `asOf` has waited 0 days, not a negative number.
    const auto daysOutstanding = [&](const ExpenseLineItem& item) {
        return std::max<std::int64_t>(item.date.daysUntil(asOf), 0);
    };
    // Counts what is the same for each item, on a report or not, and hands back the year's bucket
    // for the caller to add the open or reimbursed part. References into a std::map stay valid
    // when further years are added.
    const auto count = [&](const ExpenseLineItem& item) -> Bucket& {
        Bucket& bucket = buckets[item.date.year];
        bucket.total += item.amount;
        ++bucket.itemCount;
        if (item.attachmentCount < 1)
            ++bucket.missingReceipts;
        return bucket;
    };

    for (const ExpenseReportSummary& report : snapshot.reports) {
        // The part of the report already paid back, between 0 and 1, is applied to each of its
        // items alike. The check for positive expenses avoids dividing by zero, and the clamp
        // stops an overpaid report from giving an item more than its amount.
        Decimal ratio;
        if (report.totalExpenses.isPositive()) {
            ratio = report.totalReimbursed.decimalValue().divided(report.totalExpenses.decimalValue(), 20,
                                                                  RoundingMode::halfEven);
            ratio = std::clamp(ratio, Decimal(), Decimal(std::int64_t{1}));
        }
        const ExpenseReportStatus status = report.report.status;
        for (const ExpenseLineItem& item : report.items) {
            Bucket& bucket = count(item);
            // With 50 of 200 reimbursed the ratio is 0.25, and an item of 80 gets a share of 20,
            // leaving 60 open. The product is taken to four decimals, as fromRaw expects.
            const std::optional<std::int64_t> raw = item.amount.decimalValue()
                                                        .multiplied(ratio, 4, RoundingMode::halfEven)
                                                        .scaledInteger(4, RoundingMode::halfEven);
            // A share that doesn't fit the integer ends the whole audit with an exception instead
            // of entering the sums wrapped.
            if (!raw)
                throw std::overflow_error("The amount is too large to calculate with.");
            const MoneyAmount share = MoneyAmount::fromRaw(*raw).roundedToCents();
            const MoneyAmount left = item.amount - share;
            // An item with a negative amount can leave less than zero; it then adds nothing to the
            // open sums.
            const MoneyAmount open = left.isNegative() ? MoneyAmount::zero() : left;
            switch (status) {
            case ExpenseReportStatus::draft:
                bucket.reimbursed += share;
                bucket.unassignedOrDraft += open;
                break;
            case ExpenseReportStatus::submitted:
            case ExpenseReportStatus::partiallyReimbursed:
                bucket.reimbursed += share;
                bucket.submittedPending += open;
                break;
            case ExpenseReportStatus::reimbursed:
                // A report marked reimbursed counts its items in full, whatever ratio its recorded
                // payments give.
                bucket.reimbursed += item.amount;
                break;
            }
            // Items of a finished report, and those with nothing left to claim, stay in the yearly
            // sums but off the list.
            if (status == ExpenseReportStatus::reimbursed || !left.isPositive())
                continue;
            const std::int64_t days = daysOutstanding(item);
            // A draft is flagged after 30 days, a submitted report only after 60, as it is already
            // waiting on someone else. An item on a partly reimbursed report is listed but not
            // flagged.
            listed.push_back({.item = item,
                              .reportTitle = report.report.title,
                              .reportStatus = status,
                              .daysOutstanding = days,
                              .isPotentiallyForgotten = (status == ExpenseReportStatus::draft && days >= 30) ||
                                                        (status == ExpenseReportStatus::submitted && days >= 60)});
        }
    }
    // Items on no report have nothing paid back, so their full amount is open, and they are
    // flagged from 30 days on like drafts.
    for (const ExpenseLineItem& item : snapshot.unassignedItems) {
        Bucket& bucket = count(item);
        bucket.unassignedOrDraft += item.amount;
        const std::int64_t days = daysOutstanding(item);
        listed.push_back({.item = item, .daysOutstanding = days, .isPotentiallyForgotten = days >= 30});
    }

    ReimbursableAuditSummary summary;
    // Walks the map backwards, so the latest year comes first.
    for (auto it = buckets.rbegin(); it != buckets.rend(); ++it) {
        const Bucket& b = it->second;
        summary.yearlyRows.push_back({.year = it->first,
                                      .totalReimbursable = b.total,
                                      .reimbursedAmount = b.reimbursed,
                                      .submittedPendingAmount = b.submittedPending,
                                      .unassignedOrDraftAmount = b.unassignedOrDraft,
                                      .itemCount = b.itemCount,
                                      .missingReceiptCount = b.missingReceipts});
        summary.grandTotalReimbursable += b.total;
        summary.grandTotalReimbursed += b.reimbursed;
        // What is unreimbursed in all is the pending and the unassigned or draft sums together,
        // added in two steps.
        summary.grandTotalUnreimbursed += b.submittedPending;
        summary.grandTotalUnreimbursed += b.unassignedOrDraft;
    }
    // Flagged items come first, then the longest waiting. Being stable, the sort keeps items that
    // tie in the order they were gathered: reports first, then unassigned ones.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const ReimbursableUnreimbursedItem& a, const ReimbursableUnreimbursedItem& b) {
                         if (a.isPotentiallyForgotten != b.isPotentiallyForgotten)
                             return a.isPotentiallyForgotten;
                         return a.daysOutstanding > b.daysOutstanding;
                     });
    for (const ReimbursableUnreimbursedItem& item : listed) {
        if (!item.isPotentiallyForgotten)
            continue;
        ++summary.forgottenCount;
        summary.forgottenUnassignedTotal += item.item.amount;
    }
    // Moved only now, because the loop above still reads the list.
    summary.unreimbursedItems = std::move(listed);
    return summary;
}

} // namespace ledra
