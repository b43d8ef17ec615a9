#pragma once

#include "Persistence/TableSet.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>

namespace ledra {

class Connection;

// The type-independent part of a value observation: its cancellation, the tables its last fetch read,
// the bookkeeping that keeps one fetch at a time, and the queued delivery to the context's thread.
// The observation hub drives it; nothing else calls the fetch side.
class ValueObservationBase : public std::enable_shared_from_this<ValueObservationBase> {
public:
    ValueObservationBase(QObject* context, std::function<void(const QString&)> onError);
    ValueObservationBase(const ValueObservationBase&) = delete;
    ValueObservationBase& operator=(const ValueObservationBase&) = delete;
    virtual ~ValueObservationBase();

    // Any thread. After it returns on the context's thread nothing more is delivered.
    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }

    // Hub side. Watches for the context's destruction; call once the observation is owned by a
    // shared pointer.
    void attachContext();
    // Marks the first fetch as running.
    void beginFirstFetch();
    // A commit changed `changed`: true when the caller must start a fetch. While a fetch runs the
    // change is remembered and decided against the tables that fetch reports when it finishes.
    [[nodiscard]] bool requestRefresh(const TableSet& changed);
    // Records the tables the finished fetch read (every table when it failed, since a failed fetch
    // cannot say what it would have read): true when a change seen meanwhile calls for another fetch.
    [[nodiscard]] bool finishFetch(const TableSet& region);
    void abandonFetch();

    // Whether the fetch takes a second reader on its snapshot (DbWriter::readWithSecondReader).
    [[nodiscard]] virtual bool usesSecondReader() const = 0;
    // Whether the fetch gives way to every other observation's (DbWriter::observeGivingWay). Set
    // before the observation starts.
    void setGivesWay() { m_givesWay = true; }
    [[nodiscard]] bool givesWay() const { return m_givesWay; }
    // Runs inside a read transaction on the hub's thread; `secondReader` is null unless the fetch
    // uses one and one was to be had.
    virtual void fetch(Connection& connection, Connection* secondReader) = 0;
    // After the read committed: queues the value just fetched unless it equals the last one.
    virtual void postValue() = 0;
    // Queues the error sentence; the next value is then delivered even if it equals the last one.
    void postError(const QString& message);

protected:
    // Queues `delivery` on the context's thread; it runs only if by then the observation is still
    // active and the context still exists.
    void post(std::function<void()> delivery);
    virtual void forgetValue() = 0;

private:
    std::atomic<bool> m_cancelled{false};
    bool m_givesWay = false;
    std::function<void(const QString&)> m_onError;

    std::mutex m_stateMutex;
    bool m_running = false;
    TableSet m_region = TableSet::everyTable();
    TableSet m_changedWhileRunning;

    // The raw pointer is cleared (under the mutex) when the context is destroyed, so a post from the
    // hub's thread never reaches a deleted object.
    std::mutex m_contextMutex;
    QObject* m_context = nullptr;
    QPointer<QObject> m_contextGuard;
    QMetaObject::Connection m_destroyedConnection;
};

// An observation of a value of type T computed by `fetch`. When T has operator==, a value equal to
// the last one delivered is not delivered again.
template <class T> class ValueObservation final : public ValueObservationBase {
public:
    ValueObservation(std::function<T(Connection&)> fetch, QObject* context, std::function<void(const T&)> onValue,
                     std::function<void(const QString&)> onError)
        : ValueObservation(
              [fetch = std::move(fetch)](Connection& connection, Connection*) { return fetch(connection); }, false,
              context, std::move(onValue), std::move(onError)) {}
    // A fetch that is handed a second reader on its snapshot when `usesSecondReader`.
    ValueObservation(std::function<T(Connection&, Connection*)> fetch, bool usesSecondReader, QObject* context,
                     std::function<void(const T&)> onValue, std::function<void(const QString&)> onError)
        : ValueObservationBase(context, std::move(onError)), m_fetch(std::move(fetch)),
          m_usesSecondReader(usesSecondReader), m_onValue(std::move(onValue)) {}

    [[nodiscard]] bool usesSecondReader() const override { return m_usesSecondReader; }

    void fetch(Connection& connection, Connection* secondReader) override {
        m_fetched = std::make_shared<const T>(m_fetch(connection, secondReader));
    }

    void postValue() override {
        std::shared_ptr<const T> value = std::exchange(m_fetched, nullptr);
        if constexpr (std::equality_comparable<T>) {
            if (m_lastPosted && *m_lastPosted == *value)
                return;
            m_lastPosted = value;
        }
        post([this, value] { m_onValue(*value); });
    }

protected:
    void forgetValue() override {
        m_fetched.reset();
        m_lastPosted.reset();
    }

private:
    std::function<T(Connection&, Connection*)> m_fetch;
    bool m_usesSecondReader = false;
    std::function<void(const T&)> m_onValue;
    // Touched only by the hub's refresh thread, one fetch at a time.
    std::shared_ptr<const T> m_fetched;
    std::shared_ptr<const T> m_lastPosted;
};

} // namespace ledra
