#pragma once

#include "Models/Budget/Budget.h"
#include "Models/Budget/BudgetItem.h"
#include "Models/Budget/BudgetMonthReport.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/ObservationToken.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace ledra {

class Connection;
class DbWriter;

// The yearly budgets of a vault and how each budgeted category stands in a month.
//
// Activity of a category is the sum of the magnitudes of the non-void, non-transfer amounts booked
// to it (unsplit transactions by their category, split ones by their lines), both ends of the
// range included; so a refund raises activity and income counts as a positive amount. A target on
// a parent category also covers the activity of its subcategories that have no target of their
// own. Each operation is one read or one write; sums are checked, and a total beyond the range of
// money throws std::overflow_error with its sentence.
class BudgetService {
public:
    explicit BudgetService(DbWriter& writer);

    // The year's active budget, created as "<year> Household Budget" when there is none. A year
    // that has one is only read, so this works in a read-only vault too.
    Budget ensureActiveBudget(std::int64_t year);
    // One target per budget and category. An item whose id is stored is updated in place, and a
    // target its (new) category already had in the budget is removed in the same write; otherwise
    // the category's existing target takes the values (keeping its id), or the item is inserted.
    // Returns what was stored.
    BudgetItem saveBudgetItem(const BudgetItem& item);
    // The same two operations inside a write the caller holds; they neither begin nor commit.
    static Budget ensureActiveBudget(std::int64_t year, Connection& connection);
    static BudgetItem saveBudgetItem(const BudgetItem& item, Connection& connection);
    // An unknown id deletes nothing.
    void deleteBudgetItem(const QString& id);
    // Monthly targets from the average activity of the 30-day months before `asOf` (at least one),
    // rounded to whole currency units (halves up) and at least 1.00, for every category with
    // activity: an existing target becomes monthly with the new amount, keeping its id, seasonal
    // values and rollover. All written or none. Returns how many targets were written.
    int autoPopulateFromHistory(const QString& budgetId, int lookbackMonths, const LocalDate& asOf);
    // The month (held to 1...12) of the year's active budget, created first when missing.
    BudgetMonthReport fetchMonthReport(std::int64_t year, int month);
    // The report a screen shows without being asked to change anything: fetchMonthReport, except
    // in a read-only vault, where no budget can be created: there it only reads, and is none while
    // the year has no active budget.
    std::optional<BudgetMonthReport> fetchMonthReportToShow(std::int64_t year, int month);
    // The same report, delivered now and after every commit to the tables it reads; none while the
    // year has no active budget (the observation never creates one).
    [[nodiscard]] ObservationToken
    observeMonthReport(std::int64_t year, int month, QObject* context,
                       std::function<void(const std::optional<BudgetMonthReport>&)> onValue,
                       std::function<void(const QString&)> onError);

    // Activity per category from `from` through `through`, inside the caller's transaction.
    // Categories without activity are absent.
    [[nodiscard]] static QHash<QString, MoneyAmount> actualTotalsByCategory(const LocalDate& from,
                                                                            const LocalDate& through,
                                                                            Connection& connection);

private:
    DbWriter& m_writer;
};

} // namespace ledra
