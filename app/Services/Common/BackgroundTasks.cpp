#include "Services/Common/BackgroundTasks.h"

#include "Persistence/DatabaseError.h"
#include "Persistence/LedraError.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>
#include <QtConcurrent>

namespace quillfen {

// Outlives the owner: a job queued in the pool may start after the owner is gone, and must then
// find the gate closed rather than freed memory.
struct BackgroundTasks::Shared {
    QMutex mutex;
    QWaitCondition idle;
    int running = 0;
    bool closed = false;
};

BackgroundTasks::BackgroundTasks(QObject& receiver, Executor executor)
    : m_receiver(receiver), m_executor(std::move(executor)), m_shared(std::make_shared<Shared>()) {
    if (!m_executor) {
        m_executor = [](std::function<void()> job) { (void)QtConcurrent::run(std::move(job)); };
    }
}

BackgroundTasks::~BackgroundTasks() { shutdown(); }

void BackgroundTasks::start(std::function<void()> job) {
    if (isShutDown())
        return;
    m_executor([shared = m_shared, job = std::move(job)] {
        {
            QMutexLocker lock(&shared->mutex);
            if (shared->closed)
                return;
            ++shared->running;
        }
        // Leaves the count on every way out, so shutdown() can never wait for work that is over.
        struct Leave {
            Shared& shared;
            ~Leave() {
                QMutexLocker lock(&shared.mutex);
                if (--shared.running == 0)
                    shared.idle.wakeAll();
            }
        } leave{*shared};
        job();
    });
}

void BackgroundTasks::shutdown() {
    QMutexLocker lock(&m_shared->mutex);
    m_shared->closed = true;
    while (m_shared->running > 0)
        m_shared->idle.wait(&m_shared->mutex);
}

bool BackgroundTasks::isShutDown() const {
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->closed;
}

QString BackgroundTasks::describeFailure(const std::exception& error) {
    if (const auto* ledraError = dynamic_cast<const ledra::LedraError*>(&error))
        return ledraError->message();
    if (const auto* databaseError = dynamic_cast<const ledra::DatabaseError*>(&error))
        return databaseError->description();
    return QString::fromUtf8(error.what());
}

} // namespace quillfen
