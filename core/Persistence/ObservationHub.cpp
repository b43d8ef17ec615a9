#include "Persistence/ObservationHub.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ValueObservation.h"

#include <sqlite3.h>

#include <algorithm>

namespace ledra {

namespace {

// Queued work of the refresh thread: the observations that do not give way go first, in the order
// they were scheduled. (The pool queues work it hands straight to its idle thread at the default
// priority, so that is the ordinary one.)
constexpr int kOrdinaryPriority = 0;
constexpr int kGivingWayPriority = -1;
// How many of SQLite's steps a statement of a fetch that gives way runs between two looks at the
// fetches waiting: a few microseconds.
constexpr int kStepsBetweenLooks = 1000;

// Interrupts the statements of one fetch on `connection` once another fetch is waiting.
class GiveWayWatch {
public:
    GiveWayWatch(Connection& connection, const std::atomic<int>& waiting)
        : m_db(connection.handle()), m_waiting(waiting) {
        sqlite3_progress_handler(m_db, kStepsBetweenLooks, &GiveWayWatch::look, this);
    }
    GiveWayWatch(const GiveWayWatch&) = delete;
    GiveWayWatch& operator=(const GiveWayWatch&) = delete;
    ~GiveWayWatch() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }

    [[nodiscard]] bool stopped() const { return m_stopped; }

private:
    static int look(void* self) {
        auto* watch = static_cast<GiveWayWatch*>(self);
        watch->m_stopped = watch->m_stopped || watch->m_waiting.load(std::memory_order_acquire) > 0;
        return watch->m_stopped ? 1 : 0;
    }

    sqlite3* m_db;
    const std::atomic<int>& m_waiting;
    bool m_stopped = false;
};

} // namespace

ObservationHub::ObservationHub(DbWriter& writer) : m_writer(writer) {
    // One refresh thread keeps fetches in commit order and bounds the readers they hold to one.
    m_pool.setMaxThreadCount(1);
}

ObservationHub::~ObservationHub() { shutdown(); }

ObservationToken ObservationHub::start(std::shared_ptr<ValueObservationBase> observation) {
    observation->attachContext();
    {
        std::lock_guard lock(m_mutex);
        Q_ASSERT_X(!m_closed, "ObservationHub", "observation started on a writer that is closing");
        if (!m_closed && !observation->isCancelled()) {
            std::erase_if(m_observations, [](const auto& weak) { return weak.expired(); });
            m_observations.push_back(observation);
            observation->beginFirstFetch();
            schedule(observation);
        }
    }
    return ObservationToken(std::move(observation));
}

void ObservationHub::notifyCommitted(const TableSet& changed) noexcept {
    if (changed.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return;
    std::erase_if(m_observations, [&](const std::weak_ptr<ValueObservationBase>& weak) {
        auto observation = weak.lock();
        if (!observation || observation->isCancelled())
            return true;
        if (observation->requestRefresh(changed))
            schedule(std::move(observation));
        return false;
    });
}

void ObservationHub::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_observations.clear();
    }
    m_pool.clear();
    m_pool.waitForDone();
}

void ObservationHub::schedule(std::shared_ptr<ValueObservationBase> observation) {
    if (observation->givesWay()) {
        m_pool.start([this, observation = std::move(observation)] { refresh(observation); }, kGivingWayPriority);
        return;
    }
    m_waiting.fetch_add(1, std::memory_order_acq_rel);
    m_pool.start(
        [this, observation = std::move(observation)] {
            m_waiting.fetch_sub(1, std::memory_order_acq_rel);
            refresh(observation);
        },
        kOrdinaryPriority);
}

bool ObservationHub::fetchGivingWay(ValueObservationBase& observation, TableSet& region) {
    if (m_waiting.load(std::memory_order_acquire) > 0)
        return false;
    bool stopped = false;
    try {
        region = m_writer.readObserving(
            [&](Connection& connection, Connection*) {
                const GiveWayWatch watch(connection, m_waiting);
                try {
                    observation.fetch(connection, nullptr);
                } catch (...) {
                    stopped = watch.stopped();
                    if (!stopped)
                        throw;
                }
                // A fetch that went on past an interrupted statement has no value to trust either.
                stopped = stopped || watch.stopped();
            },
            false);
    } catch (...) {
        if (!stopped)
            throw;
    }
    return !stopped;
}

void ObservationHub::refresh(const std::shared_ptr<ValueObservationBase>& observation) {
    for (bool again = true; again;) {
        if (observation->isCancelled()) {
            observation->abandonFetch();
            return;
        }
        TableSet region;
        std::optional<QString> error;
        try {
            if (observation->givesWay()) {
                if (!fetchGivingWay(*observation, region)) {
                    // Still running as far as commits are concerned: those made meanwhile are
                    // weighed when the fetch that runs again finishes.
                    std::lock_guard lock(m_mutex);
                    if (!m_closed)
                        schedule(observation);
                    else
                        observation->abandonFetch();
                    return;
                }
            } else {
                region = m_writer.readObserving(
                    [&](Connection& connection, Connection* second) { observation->fetch(connection, second); },
                    observation->usesSecondReader());
            }
        } catch (const LedraError& e) {
            error = e.message();
        } catch (const DatabaseError& e) {
            error = e.description();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        again = observation->finishFetch(error ? TableSet::everyTable() : region);
        // Posting after finishFetch cannot reorder deliveries: the next fetch of any observation runs
        // on this same thread, after this post.
        if (error)
            observation->postError(*error);
        else
            observation->postValue();
    }
}

} // namespace ledra
