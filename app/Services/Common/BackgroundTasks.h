#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quillfen {

// What one background job came to: its value, or the sentence of the failure it threw.
template <typename T> struct BackgroundResult {
    std::optional<T> value;
    QString errorMessage;

    [[nodiscard]] bool succeeded() const { return value.has_value(); }
};

// Runs a screen's vault work away from the GUI thread (the vault's writer may be called from any
// thread; each service call opens its own read or write) and hands each result to a callback on
// the receiver's thread. The screen tells late results from current ones itself, by the
// generation number it gave the request.
//
// The work refers to a vault the screen does not own, so shutdown() waits for the work that is
// running and refuses to start any more; work queued but not yet started is dropped. Screens call
// it before their vault goes (AppState::vaultAboutToChange) and it runs on destruction. Results
// on their way to a receiver that is gone are dropped by Qt with the receiver's posted events.
class BackgroundTasks {
public:
    // Runs the job once, on any thread. Tests pass one that keeps jobs until they say.
    using Executor = std::function<void(std::function<void()> job)>;

    // Without an executor, jobs go to Qt's global thread pool through QtConcurrent.
    explicit BackgroundTasks(QObject& receiver, Executor executor = {});
    BackgroundTasks(const BackgroundTasks&) = delete;
    BackgroundTasks& operator=(const BackgroundTasks&) = delete;
    ~BackgroundTasks();

    // After shutdown() the work is never started and deliver is never called. `deliverTo` replaces
    // the receiver for this one result: a write's outcome goes to an object that outlives the
    // screen, so it is reported even when the screen closed while the write ran.
    template <typename T>
    void run(std::function<T()> work, std::function<void(BackgroundResult<T>)> deliver, QObject* deliverTo = nullptr) {
        QObject* receiver = deliverTo ? deliverTo : &m_receiver;
        start([work = std::move(work), deliver = std::move(deliver), receiver]() mutable {
            auto result = std::make_shared<BackgroundResult<T>>();
            try {
                result->value = work();
            } catch (const std::exception& error) {
                result->errorMessage = describeFailure(error);
            }
            QMetaObject::invokeMethod(
                receiver, [deliver = std::move(deliver), result] { deliver(std::move(*result)); },
                Qt::QueuedConnection);
        });
    }

    // Waits for the running work and starts none after it. Safe to call more than once.
    void shutdown();
    [[nodiscard]] bool isShutDown() const;

    // The sentence a failure shows: the core's own sentence, the database's or file system's
    // description, or what a standard exception says.
    [[nodiscard]] static QString describeFailure(const std::exception& error);

private:
    struct Shared;
    void start(std::function<void()> job);

    QObject& m_receiver;
    Executor m_executor;
    std::shared_ptr<Shared> m_shared;
};

} // namespace quillfen
