#pragma once

#include "Models/Bills/CashFlowForecast.h"
#include "Models/Bills/RecurringOverride.h"
#include "Models/Bills/RecurringSeries.h"
#include "Models/Bills/ScheduledOccurrence.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/ObservationToken.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

class Connection;
class DbWriter;

// Recurring bills, deposits and transfers: the series with their per-occurrence overrides, the
// pending occurrences built from them, entering, skipping and moving one occurrence, automatic
// entry of due occurrences and the cash-flow forecast.
//
// Every changing operation is one write of the writer. Entering an occurrence saves the
// transaction, records the `entered` override and advances the series in that one write, so a
// failure leaves nothing behind and a later run never books the same occurrence twice. The
// transaction goes through the ledger's own save, run inside that write, so every ledger rule
// applies to it.
class BillsService {
public:
    explicit BillsService(DbWriter& writer);

    // Checks the account (LedraError::accountNotFound) and a transfer's target
    // (invalidTransferDestination, selfTransferNotAllowed), trims the name and payee (a blank name
    // takes the payee, then "Scheduled Bill"; a blank payee takes the name), stores a blank memo as
    // none, raises the interval to 1 and the days ahead to 0, stamps updatedAt (and createdAt when
    // unset, keeping a stored one); then updates the row with that id or inserts one. Returns what
    // was stored.
    RecurringSeries saveSeries(const RecurringSeries& series);
    // The same inside the caller's write, for a save that stores more in that one transaction.
    static RecurringSeries saveSeries(const RecurringSeries& series, Connection& connection);
    // Its overrides and attachment rows go with it; transactions entered from it stay.
    void deleteSeries(const QString& id);
    // By next due date, then name, then id.
    [[nodiscard]] std::vector<RecurringSeries> fetchAllSeries(bool includeInactive);
    [[nodiscard]] ObservationToken observeAllSeries(bool includeInactive, QObject* context,
                                                    std::function<void(const std::vector<RecurringSeries>&)> onValue,
                                                    std::function<void(const QString&)> onError);

    // The pending occurrences of every active series through `through`, in occurrence order (due
    // date, then series name as the user's locale sorts it regardless of case).
    [[nodiscard]] std::vector<ScheduledOccurrence> fetchUpcomingOccurrences(const LocalDate& through);
    // The same through today plus `daysAhead`, today taken afresh at every fetch.
    [[nodiscard]] ObservationToken
    observeUpcomingOccurrences(int daysAhead, QObject* context,
                               std::function<void(const std::vector<ScheduledOccurrence>&)> onValue,
                               std::function<void(const QString&)> onError);

    // Keeps the occurrence pending with a new date, amount and memo (a blank memo is none). The
    // series itself is not changed. LedraError::recurringSeriesNotFound for an unknown series.
    RecurringOverride modifySingleOccurrence(const QString& seriesId, const LocalDate& originalDueDate,
                                             const LocalDate& newDate, MoneyAmount newAmount,
                                             const std::optional<QString>& newMemo);
    // The same inside the caller's write.
    static RecurringOverride modifySingleOccurrence(const QString& seriesId, const LocalDate& originalDueDate,
                                                    const LocalDate& newDate, MoneyAmount newAmount,
                                                    const std::optional<QString>& newMemo, Connection& connection);
    // Records the skip and advances the series.
    void skipOccurrence(const QString& seriesId, const LocalDate& originalDueDate);
    // Saves the occurrence as a register transaction (the given values first, then the override's,
    // then the series'; the date falls back to the weekend-adjusted original date), records the
    // `entered` override and advances the series, all in one write. A transfer series whose target
    // account is gone fails with invalidTransferDestination and writes nothing.
    Transaction enterOccurrence(const QString& seriesId, const LocalDate& originalDueDate,
                                const std::optional<LocalDate>& actualDate,
                                const std::optional<MoneyAmount>& actualAmount,
                                const std::optional<QString>& actualMemo, const std::optional<QString>& number);

    // Enters every occurrence of an active automatic-entry series whose due date is on or before
    // `asOf` plus the series' days ahead; series by next due date, name and id, occurrences oldest
    // first, at most 400 per series in one run. Each entry is kept or undone whole, as by
    // enterOccurrence; the first failure ends the run, keeps the entries before it and is thrown.
    // Returns how many were entered.
    int processAutoEnterBills(const LocalDate& asOf);

    // The day-by-day projection of the chosen accounts' combined balance from `startDate` over
    // `horizonDays` (at least 1) days, in one read: pending occurrences, a monthly allowance spread
    // weekly (none when zero or less) and, when asked, estimated month-end interest on checking and
    // savings accounts with a rate. The threshold is passed through. Sums are checked: a projection
    // beyond the range of money throws std::overflow_error with its sentence.
    [[nodiscard]] CashFlowForecast buildCashFlowForecast(const QSet<QString>& accountIds, const LocalDate& startDate,
                                                         int horizonDays, MoneyAmount warningThreshold,
                                                         MoneyAmount optionalMonthlyAllowance,
                                                         bool includeProjectedAPYInterest);

    // The occurrences of the listed series through `through` inside the caller's read or write,
    // in occurrence order; a fixed number of reads whatever the number of series.
    [[nodiscard]] static std::vector<ScheduledOccurrence>
    buildOccurrences(const std::vector<RecurringSeries>& series, const LocalDate& through, Connection& connection);
    [[nodiscard]] static std::vector<ScheduledOccurrence> buildOccurrences(const LocalDate& through,
                                                                           Connection& connection);

private:
    // A pending occurrence before the series and its labels are copied into it: the series' place
    // in the list it was built from, and its dates, amount and memo with the override applied.
    struct PendingOccurrence {
        std::size_t seriesIndex = 0;
        LocalDate originalDueDate{};
        LocalDate dueDate{};
        MoneyAmount amount{};
        std::optional<QString> memo{};
        bool isModified = false;
    };
    // Every active series, in the order the lists show them.
    [[nodiscard]] static std::vector<RecurringSeries> activeSeries(Connection& connection);
    // The pending occurrences of the listed series in occurrence order; one read of overrides.
    [[nodiscard]] static std::vector<PendingOccurrence>
    pendingOccurrences(const std::vector<RecurringSeries>& series, const LocalDate& through, Connection& connection);

    DbWriter& m_writer;
};

} // namespace ledra
