/*
 * Keeps a year's budget with its targets per category and sets them against the activity of the
 * ledger. A month report takes the year's active budget, sums the ledger once through activity,
 * assigns each category's sum to a target and derives carry-over and totals in buildMonthReport.
 * The same sums, through actualTotalsByCategory, feed the targets that autoPopulateFromHistory
 * proposes from past months. fetchMonthReport may first create the budget, which needs a write;
 * the observed and read-only reports go through budgetedMonthReport, which only reads. Functions
 * that take a Connection run inside the caller's read or write, and the others open their own
 * through m_writer.
 */
#include "Services/Budget/BudgetService.h"

#include "Models/Ledger/Category.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/NameOrder.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Persistence/RecordStatements.h"
#include "Services/Bills/RecurrenceEngine.h"
#include "Services/Ledger/CategoryService.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace ledra {

namespace {

constexpr const char* kOutOfRange = "The amount is too large to calculate with.";

// The oldest budget comes first and the id settles equal timestamps, so repeated lookups choose
// the same one.
constexpr const char* kActiveBudgetOfYear =
    "SELECT * FROM budgets WHERE year = ?1 AND is_active = 1 ORDER BY created_at ASC, id ASC";
constexpr const char* kInsertBudget =
    "INSERT INTO budgets (id, name, year, is_active, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
// The fixed row order matters to the report: its stable sorts leave lines that compare equal in
// this order.
constexpr const char* kItemsOfBudget = "SELECT * FROM budget_items WHERE budget_id = ?1 ORDER BY rowid";
constexpr const char* kItemById = "SELECT * FROM budget_items WHERE id = ?1";
constexpr const char* kItemOfCategory = "SELECT * FROM budget_items WHERE budget_id = ?1 AND category_id = ?2";
constexpr const char* kInsertItem =
    "INSERT INTO budget_items (id, budget_id, category_id, cadence, monthly_amount, seasonal_amounts_json, "
    "rollover_enabled) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
// The numbers match kInsertItem, so the same columnValues list binds to both statements; that is
// why the id is ?1 although it stands last here.
constexpr const char* kUpdateItem =
    "UPDATE budget_items SET budget_id = ?2, category_id = ?3, cadence = ?4, monthly_amount = ?5, "
    "seasonal_amounts_json = ?6, rollover_enabled = ?7 WHERE id = ?1";
// Run before an item is updated, because the update may move it to a category that already has a
// target in that budget.
constexpr const char* kDeleteOtherTargetOfCategory =
    "DELETE FROM budget_items WHERE budget_id = ?1 AND category_id = ?2 AND id <> ?3";
constexpr const char* kDeleteItem = "DELETE FROM budget_items WHERE id = ?1";
constexpr const char* kAllCategories = "SELECT * FROM categories";

// Activity of one range, and in the same pass the part of it from ?2 on: a month and its year to
// date cost one scan of the ledger instead of three. The split lines are reached from the range's
// transactions through the split index (CROSS JOIN keeps that order), not by visiting every split
// line of the vault; only split transactions have lines (the ledger removes them when a
// transaction stops being split), so only those are looked up.
constexpr const char* kUnsplitActivity =
    "SELECT category_id, SUM(CASE WHEN date >= ?2 THEN ABS(amount) ELSE 0 END), SUM(ABS(amount)) "
    "FROM transactions WHERE date >= ?1 AND date <= ?3 AND status <> 'void' AND kind <> 'transfer' "
    "AND is_split = 0 AND category_id IS NOT NULL AND typeof(amount) = 'integer' GROUP BY category_id";
// Amount and category come from the split line, while date, status and kind come from its
// transaction, so one split transaction can add to several categories.
constexpr const char* kSplitActivity =
    "SELECT s.category_id, SUM(CASE WHEN t.date >= ?2 THEN ABS(s.amount) ELSE 0 END), SUM(ABS(s.amount)) "
    "FROM transactions t CROSS JOIN transaction_splits s ON s.transaction_id = t.id "
    "WHERE t.date >= ?1 AND t.date <= ?3 AND t.is_split = 1 AND t.status <> 'void' AND t.kind <> 'transfer' "
    "AND s.category_id IS NOT NULL AND typeof(s.amount) = 'integer' GROUP BY s.category_id";

// The first sum is contained in the second, so whole minus recent is what came before the split
// date: 500 for the year to date with 120 in the month leaves 380 for the earlier months.
struct Activity {
    MoneyAmount recent; // from the split date on
    MoneyAmount whole;  // the whole range
};

// Activity per category over [from, through], with the part from `splitFrom` on.
QHash<QString, Activity> activity(const LocalDate& from, const LocalDate& splitFrom, const LocalDate& through,
                                  Connection& connection) {
    QHash<QString, Activity> totals;
    // One query takes transactions with is_split = 0 and the other those with is_split = 1, so no
    // transaction is counted twice when both add to the same totals.
    for (const char* sql : {kUnsplitActivity, kSplitActivity}) {
        Statement statement = connection.prepare(sql);
        statement.bindAll({from.toSqlValue(), splitFrom.toSqlValue(), through.toSqlValue()});
        try {
            while (statement.step()) {
                if (statement.columnIsNull(0) || statement.columnIsNull(1) || statement.columnIsNull(2))
                    continue;
                Activity& entry = totals[statement.columnText(0)];
                entry.recent += MoneyAmount::fromRaw(statement.columnInt64(1));
                entry.whole += MoneyAmount::fromRaw(statement.columnInt64(2));
            }
        } catch (const DatabaseError& error) {
            // SQLite's SUM() and ABS() refuse to wrap: they fail the statement with this message.
            if (error.description() == QLatin1String("integer overflow"))
                throw std::overflow_error(kOutOfRange);
            throw;
        }
    }
    return totals;
}

// The year's first active budget that can be read: a damaged row is left out, as every list
// leaves it out (the vault check counts it).
std::optional<Budget> activeBudget(std::int64_t year, Connection& connection) {
    // The loop returns at its first record, which by the query's order is the oldest readable
    // budget; its body is not reached when there is none.
    for (Budget& budget : readableRecords<Budget>(connection.fetchAll(kActiveBudgetOfYear, {year})))
        return std::move(budget);
    return std::nullopt;
}

std::optional<BudgetItem> itemOf(const char* sql, std::initializer_list<SqlValue> args, Connection& connection) {
    if (const std::optional<SqlRow> row = connection.fetchOne(sql, args))
        return BudgetItem::fromRow(*row);
    return std::nullopt;
}

// The nearest ancestor of `categoryId` that has a target; a damaged tree with a cycle ends the
// walk instead of looping.
std::optional<QString> budgetedAncestor(const QString& categoryId, const QHash<QString, Category>& categories,
                                        const QSet<QString>& budgeted) {
    // Starting with the category itself also catches one that is its own parent. If A's parent is
    // B and B's parent is A, the walk from A visits B, finds A already seen and stops.
    QSet<QString> seen{categoryId};
    auto current = categories.constFind(categoryId);
    while (current != categories.constEnd() && current->parentId && !seen.contains(*current->parentId)) {
        const QString parent = *current->parentId;
        // Tested before climbing further, so the closest target wins: with targets on both Food
        // and its child Groceries, a subcategory of Groceries counts under Groceries.
        if (budgeted.contains(parent))
            return parent;
        seen.insert(parent);
        current = categories.constFind(parent);
    }
    return std::nullopt;
}

BudgetMonthReport buildMonthReport(const Budget& budget, std::int64_t year, int month, Connection& connection) {
    // A month outside 1 to 12 is pulled to the nearest end, so 0 reports January and 13 reports
    // December; the report carries the clamped number.
    const int m = std::clamp(month, 1, 12);
    const LocalDate monthStart(year, m, 1);
    const LocalDate monthEnd(year, m, RecurrenceEngine::daysInMonth(year, m));

    std::vector<BudgetItem> items;
    for (BudgetItem& record : readableRecords<BudgetItem>(connection.fetchAll(kItemsOfBudget, {budget.id})))
        items.push_back(std::move(record));
    QHash<QString, Category> categories;
    for (Category category : readableRecords<Category>(connection.fetchAll(kAllCategories))) {
        categories.insert(category.id, std::move(category));
    }
    const QHash<QString, QString> labels = CategoryService::categoryLabelMap(connection);

    // A target whose category cannot be read is left out here because the loop over the items
    // skips it too. Otherwise activity could be assigned to a line that does not appear in the
    // report.
    QSet<QString> budgeted;
    for (const BudgetItem& item : items)
        if (categories.contains(item.categoryId))
            budgeted.insert(item.categoryId);

    // Month and year-to-date activity per budgeted category, a subcategory without a target of its
    // own counted under its nearest budgeted ancestor; what no target covers is unbudgeted.
    BudgetMonthReport report{.budget = budget, .year = year, .month = m};
    QHash<QString, Activity> covered;
    // For March 2024 the range runs from 1 January to 31 March and is split at 1 March: recent is
    // March alone and whole is the year to date.
    const QHash<QString, Activity> raw = activity(LocalDate(year, 1, 1), monthStart, monthEnd, connection);
    for (auto it = raw.constBegin(); it != raw.constEnd(); ++it) {
        std::optional<QString> owner;
        if (budgeted.contains(it.key()))
            owner = it.key();
        else
            owner = budgetedAncestor(it.key(), categories, budgeted);
        if (owner) {
            // Added rather than assigned, since a category and several of its subcategories can
            // share one owner.
            Activity& entry = covered[*owner];
            entry.recent += it->recent;
            entry.whole += it->whole;
        } else if (const auto category = categories.constFind(it.key());
                   category != categories.constEnd() && category->kind == CategoryKind::expense) {
            // Only the month's part is taken, and only for expense categories; uncovered income
            // and activity of an unknown category appear nowhere in the report.
            report.unbudgetedSpending += it->recent;
        }
    }

    for (const BudgetItem& item : items) {
        const auto category = categories.constFind(item.categoryId);
        if (category == categories.constEnd())
            continue;
        const Activity spent = covered.value(item.categoryId);
        MoneyAmount priorBudgeted;
        // Sums the targets before this month, so March takes January and February, and January
        // leaves it at zero.
        for (int earlier = 1; earlier < m; ++earlier)
            priorBudgeted += item.target(earlier);
        BudgetCategoryProgress line{.item = item,
                                    .categoryName = labels.value(item.categoryId, category->name),
                                    .kind = category->kind,
                                    .baseTarget = item.target(m),
                                    .actualAmount = spent.recent,
                                    .ytdActual = spent.whole};
        line.ytdBudgeted = priorBudgeted + line.baseTarget;
        // What earlier months left over, or overspent as a negative amount. With a target of 100 a
        // month and 150 spent in January and February together, March carries in 200 - 150 = 50.
        // January has no earlier month in the year, so nothing crosses from the year before.
        if (item.rolloverEnabled && m > 1 && category->kind == CategoryKind::expense)
            line.rolloverCarryIn = priorBudgeted - (spent.whole - spent.recent);
        // Overspending can use up the month's target but not push it below zero: a base of 100
        // with a carry-in of -60 leaves 40, and with -150 leaves 0.
        line.effectiveTarget = std::max(line.baseTarget + line.rolloverCarryIn, MoneyAmount::zero());
        (line.kind == CategoryKind::expense ? report.expenseItems : report.incomeItems).push_back(std::move(line));
    }

    {
        const NameOrder names;
        std::stable_sort(report.incomeItems.begin(), report.incomeItems.end(),
                         [&](const BudgetCategoryProgress& a, const BudgetCategoryProgress& b) {
                             return names.less(a.categoryName, b.categoryName);
                         });
    }
    // The largest spending of the month comes first; equal amounts keep the order in which the
    // items were read.
    std::stable_sort(report.expenseItems.begin(), report.expenseItems.end(),
                     [](const BudgetCategoryProgress& a, const BudgetCategoryProgress& b) {
                         return a.actualAmount > b.actualAmount;
                     });
    for (const BudgetCategoryProgress& line : report.incomeItems) {
        report.plannedIncome += line.effectiveTarget;
        report.actualIncome += line.actualAmount;
    }
    for (const BudgetCategoryProgress& line : report.expenseItems) {
        // Planned amounts include the carry-over, unlike ytdBudgeted, which adds up plain targets.
        // Spending without a target stays in unbudgetedSpending and is not part of actualExpenses.
        report.plannedExpenses += line.effectiveTarget;
        report.actualExpenses += line.actualAmount;
    }
    return report;
}

// None while the year has no active budget.
std::optional<BudgetMonthReport> budgetedMonthReport(std::int64_t year, int month, Connection& connection) {
    // Looked up on the same connection as the rest of the report, and not created when absent, so
    // this can run inside a plain read.
    const std::optional<Budget> budget = activeBudget(year, connection);
    if (!budget)
        return std::nullopt;
    return buildMonthReport(*budget, year, month, connection);
}

} // namespace

BudgetService::BudgetService(DbWriter& writer) : m_writer(writer) {}

// Tries a read first, so that the usual case of an existing budget takes no write.
Budget BudgetService::ensureActiveBudget(std::int64_t year) {
    if (std::optional<Budget> existing =
            m_writer.read([&](Connection& connection) { return activeBudget(year, connection); }))
        return std::move(*existing);
    // Looked up again inside the write: another writer may have made it meanwhile.
    return m_writer.write([&](Connection& connection) { return ensureActiveBudget(year, connection); });
}

// Does its own lookup, so a caller already inside a write can use it directly and gets the
// existing budget or a new one. A year whose active rows are all unreadable counts as having none
// and reaches the insert.
Budget BudgetService::ensureActiveBudget(std::int64_t year, Connection& connection) {
    if (std::optional<Budget> existing = activeBudget(year, connection))
        return std::move(*existing);
    const QDateTime now = currentTimestamp();
    const Budget budget{.id = newRecordId(),
                        .name = QString::number(year) + QStringLiteral(" Household Budget"),
                        .year = year,
                        .isActive = true,
                        .createdAt = now,
                        .updatedAt = now};
    connection.execute(kInsertBudget, columnValues(budget));
    return budget;
}

BudgetItem BudgetService::saveBudgetItem(const BudgetItem& item) {
    return m_writer.write([&](Connection& connection) { return saveBudgetItem(item, connection); });
}

// Keeps one target per category in a budget. A known id is updated in place after any other target
// of that category is removed; an unknown id takes over the category's existing row if there is
// one, and is inserted otherwise. The delete and the update belong in one write, since a failure
// between them would lose the other target.
BudgetItem BudgetService::saveBudgetItem(const BudgetItem& item, Connection& connection) {
    if (itemOf(kItemById, {item.id}, connection)) {
        connection.execute(kDeleteOtherTargetOfCategory, {item.budgetId, item.categoryId, item.id});
        connection.execute(kUpdateItem, columnValues(item));
        return item;
    }
    if (const std::optional<BudgetItem> existing =
            itemOf(kItemOfCategory, {item.budgetId, item.categoryId}, connection)) {
        BudgetItem stored = item;
        // The stored row keeps its id, so the returned item can carry a different id from the one
        // passed in; callers should go on with the returned one.
        stored.id = existing->id;
        connection.execute(kUpdateItem, columnValues(stored));
        return stored;
    }
    connection.execute(kInsertItem, columnValues(item));
    return item;
}

void BudgetService::deleteBudgetItem(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteItem, {id}); });
}

// Sets a monthly target for each category with activity in the period, income categories included,
// and returns how many were written, updates and inserts alike. Sums stay with the category they
// were booked on and are not moved up to a parent. Reading the history and writing the targets
// share one write.
int BudgetService::autoPopulateFromHistory(const QString& budgetId, int lookbackMonths, const LocalDate& asOf) {
    const std::int64_t months = std::max(lookbackMonths, 1);
    return m_writer.write([&](Connection& connection) {
        // A month counts as 30 days here: three months back from 31 March 2024 start on 1 January
        // 2024.
        const QHash<QString, MoneyAmount> totals =
            actualTotalsByCategory(asOf.addingDays(-30 * months), asOf, connection);
        int written = 0;
        for (auto it = totals.constBegin(); it != totals.constEnd(); ++it) {
            if (!it->isPositive())
                continue;
            // The monthly average to the nearest whole unit, a half going up, at least one unit.
            const std::int64_t average = it->rawValue() / months;
            // A total of 500 over three months averages 166.67 and becomes 167, while 166.49
            // becomes 166. The wider type is needed because adding half a unit to an average near
            // the top of the 64-bit range would overflow.
            const __int128 rounded =
                (static_cast<__int128>(average) + MoneyAmount::kScale / 2) / MoneyAmount::kScale * MoneyAmount::kScale;
            // The upper bound brings the value back into 64 bits, and the lower one turns an
            // average of 0.20 into a target of 1 instead of 0.
            const MoneyAmount target = MoneyAmount::fromRaw(
                static_cast<std::int64_t>(std::max<__int128>(std::min<__int128>(rounded, INT64_MAX), MoneyAmount::kScale)));
            if (std::optional<BudgetItem> existing = itemOf(kItemOfCategory, {budgetId, it.key()}, connection)) {
                // Only the cadence and the monthly amount are replaced; the item's id, its
                // rollover choice and its other fields stay as stored.
                existing->cadence = BudgetCadence::monthly;
                existing->monthlyAmount = target;
                connection.execute(kUpdateItem, columnValues(*existing));
            } else {
                const BudgetItem item{.id = newRecordId(),
                                      .budgetId = budgetId,
                                      .categoryId = it.key(),
                                      .cadence = BudgetCadence::monthly,
                                      .monthlyAmount = target,
                                      .rolloverEnabled = false};
                connection.execute(kInsertItem, columnValues(item));
            }
            ++written;
        }
        return written;
    });
}

BudgetMonthReport BudgetService::fetchMonthReport(std::int64_t year, int month) {
    // Done before the read is opened, because a year without a budget needs a write to get one.
    const Budget budget = ensureActiveBudget(year);
    return m_writer.read([&](Connection& connection) { return buildMonthReport(budget, year, month, connection); });
}

std::optional<BudgetMonthReport> BudgetService::fetchMonthReportToShow(std::int64_t year, int month) {
    // A read-only writer cannot create the missing budget, so there the result is none instead of
    // a report on a new, empty budget.
    if (!m_writer.isReadOnly())
        return fetchMonthReport(year, month);
    return m_writer.read([&](Connection& connection) { return budgetedMonthReport(year, month, connection); });
}

ObservationToken
BudgetService::observeMonthReport(std::int64_t year, int month, QObject* context,
                                  std::function<void(const std::optional<BudgetMonthReport>&)> onValue,
                                  std::function<void(const QString&)> onError) {
    // The year and month are captured by value because the fetch runs again after this function
    // has returned. It uses the report that creates nothing, so observing a year does not add a
    // budget to it.
    return m_writer.observe<std::optional<BudgetMonthReport>>(
        [year, month](Connection& connection) { return budgetedMonthReport(year, month, connection); },
        context, std::move(onValue), std::move(onError));
}

QHash<QString, MoneyAmount> BudgetService::actualTotalsByCategory(const LocalDate& from, const LocalDate& through,
                                                                  Connection& connection) {
    QHash<QString, MoneyAmount> totals;
    // With the split date equal to the start, both sums cover the full range, and whole is the one
    // passed on.
    const QHash<QString, Activity> range = activity(from, from, through, connection);
    for (auto it = range.constBegin(); it != range.constEnd(); ++it)
        totals.insert(it.key(), it->whole);
    return totals;
}

} // namespace ledra
