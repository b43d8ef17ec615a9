#include "Persistence/ValueObservation.h"

namespace ledra {

ValueObservationBase::ValueObservationBase(QObject* context, std::function<void(const QString&)> onError)
    : m_onError(std::move(onError)), m_context(context), m_contextGuard(context) {
    Q_ASSERT_X(context, "ValueObservation", "an observation needs a context object to deliver on");
    if (!context)
        m_cancelled = true;
}

ValueObservationBase::~ValueObservationBase() { QObject::disconnect(m_destroyedConnection); }

void ValueObservationBase::attachContext() {
    std::lock_guard lock(m_contextMutex);
    if (!m_context)
        return;
    std::weak_ptr<ValueObservationBase> weak = weak_from_this();
    // Runs on the context's thread inside ~QObject, while the object's memory is still valid.
    m_destroyedConnection = QObject::connect(m_context, &QObject::destroyed, [weak] {
        if (auto self = weak.lock()) {
            self->m_cancelled.store(true, std::memory_order_release);
            std::lock_guard contextLock(self->m_contextMutex);
            self->m_context = nullptr;
        }
    });
}

void ValueObservationBase::cancel() {
    m_cancelled.store(true, std::memory_order_release);
    QMetaObject::Connection connection;
    {
        std::lock_guard lock(m_contextMutex);
        m_context = nullptr;
        connection = std::exchange(m_destroyedConnection, {});
    }
    QObject::disconnect(connection);
}

void ValueObservationBase::beginFirstFetch() {
    std::lock_guard lock(m_stateMutex);
    m_running = true;
}

bool ValueObservationBase::requestRefresh(const TableSet& changed) {
    if (isCancelled())
        return false;
    std::lock_guard lock(m_stateMutex);
    if (m_running) {
        m_changedWhileRunning.insertAll(changed);
        return false;
    }
    if (!m_region.intersects(changed))
        return false;
    m_running = true;
    return true;
}

bool ValueObservationBase::finishFetch(const TableSet& region) {
    std::lock_guard lock(m_stateMutex);
    m_region = region;
    // A commit made while the fetch ran may or may not be in the snapshot it read; it matters only if
    // it touched a table that fetch depends on.
    const bool again = !isCancelled() && m_region.intersects(m_changedWhileRunning);
    m_changedWhileRunning = {};
    m_running = again;
    return again;
}

void ValueObservationBase::abandonFetch() {
    std::lock_guard lock(m_stateMutex);
    m_running = false;
    m_changedWhileRunning = {};
}

void ValueObservationBase::postError(const QString& message) {
    forgetValue();
    post([this, message] { m_onError(message); });
}

void ValueObservationBase::post(std::function<void()> delivery) {
    std::lock_guard lock(m_contextMutex);
    if (!m_context || isCancelled())
        return;
    // Holding the mutex keeps the context from finishing its destruction until the event is posted;
    // Qt discards events still queued for an object when it is deleted.
    QMetaObject::invokeMethod(
        m_context,
        [self = shared_from_this(), delivery = std::move(delivery)] {
            if (!self->isCancelled() && self->m_contextGuard)
                delivery();
        },
        Qt::QueuedConnection);
}

} // namespace ledra
