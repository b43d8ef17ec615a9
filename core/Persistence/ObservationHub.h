#pragma once

#include "Persistence/ObservationToken.h"
#include "Persistence/TableSet.h"

#include <QThreadPool>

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
// queued call, so every context sees the deliveries in commit order. Nothing runs inside SQLite's
// hooks: the writer calls notifyCommitted() after COMMIT has returned.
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

    DbWriter& m_writer;
    std::mutex m_mutex;
    bool m_closed = false;
    std::vector<std::weak_ptr<ValueObservationBase>> m_observations;
    QThreadPool m_pool;
};

} // namespace ledra
