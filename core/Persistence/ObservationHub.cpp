#include "Persistence/ObservationHub.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ValueObservation.h"

#include <algorithm>

namespace ledra {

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
    m_pool.start([this, observation = std::move(observation)] { refresh(observation); });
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
            region = m_writer.readObserving(
                [&](Connection& connection, Connection* second) { observation->fetch(connection, second); },
                observation->usesSecondReader());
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
