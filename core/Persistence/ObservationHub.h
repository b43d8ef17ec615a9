#pragma once

#include "Persistence/ObservationToken.h"
#include "Persistence/TableSet.h"

#include <QThreadPool>

#include <atomic>

#include <memory>
#include <mutex>
#include <vector>

namespace ledra {

class DbWriter;
class ValueObservationBase;

// Re-runs the observations of one writer after the commits that touch what they read.
//
// All fetches run on the hub's single refresh thread, one at a time, in the order the commits were
// made, each inside a read of the writer; values then reach each observation's context thread by a
// queued call, so every context sees the deliveries in commit order. Observations that give way are
// the exception: their fetches run only when no other is waiting, and one under way is stopped (its
// statement interrupted) as soon as another is scheduled, to run again after it. Nothing runs inside
// SQLite's hooks: the writer calls notifyCommitted() after COMMIT has returned.
class ObservationHub {
public:
    explicit ObservationHub(DbWriter& writer);
    ObservationHub(const ObservationHub&) = delete;
    ObservationHub& operator=(const ObservationHub&) = delete;
    ~ObservationHub();

    // Schedules the first fetch; the first value is always delivered later, by a queued call.
    [[nodiscard]] ObservationToken start(std::shared_ptr<ValueObservationBase> observation);
    // Any thread.
    void notifyCommitted(const TableSet& changed) noexcept;
    // Stops scheduling and waits for a fetch in progress; the writer calls it before it closes its
    // connections.
    void shutdown();

private:
    void schedule(std::shared_ptr<ValueObservationBase> observation);
    void refresh(const std::shared_ptr<ValueObservationBase>& observation);
    // A fetch of an observation that gives way, run until another is waiting. False when it was
    // stopped for that (or not begun), and is to run again.
    [[nodiscard]] bool fetchGivingWay(ValueObservationBase& observation, TableSet& region);

    DbWriter& m_writer;
    std::mutex m_mutex;
    bool m_closed = false;
    std::vector<std::weak_ptr<ValueObservationBase>> m_observations;
    QThreadPool m_pool;
    // Fetches of observations that do not give way, scheduled and not yet begun.
    std::atomic<int> m_waiting{0};
};

} // namespace ledra
