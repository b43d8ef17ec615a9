/*
 * Spreads pages over workers that draw page numbers from one shared counter, so a slow page holds
 * up only the worker that has it. Each result goes into the slot of its page, which keeps page
 * order whatever order they finish in. The caller works alongside the helpers, waits for them all,
 * and only then throws or returns.
 */
#include "Services/Import/PageRecognitionPool.h"

#include "Services/Import/ExtractionCancelled.h"
#include "Services/Import/TextRecognizer.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace quillfen {

std::vector<std::vector<PositionedFragment>> PageRecognitionPool::recognizeAll(int count, const ImageSource& source,
                                                                               const ExtractionControl& control,
                                                                               const std::function<void()>& pageDone) {
    if (count <= 0) return {};
    const int threads = control.maxThreads > 0 ? control.maxThreads : QThread::idealThreadCount();
    // Eight threads for three pages make three workers; one is the minimum.
    const int workers = std::clamp(threads, 1, count);

    std::vector<std::vector<PositionedFragment>> results(static_cast<std::size_t>(count));
    std::atomic<int> nextPage{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::exception_ptr firstFailure;

    auto work = [&] {
        try {
            if (stop.load() || control.isCancelled()) return;
            TextRecognizer recognizer(control.tessDataPath);
            for (int page = nextPage.fetch_add(1); page < count; page = nextPage.fetch_add(1)) {
                if (stop.load() || control.isCancelled()) return;
                const QImage image = source(page);
                // No lock is needed to store a result, as the counter hands out each page number
                // once.
                if (!image.isNull())
                    results[static_cast<std::size_t>(page)] = recognizer.recognize(image, control.cancelRequested);
                if (pageDone) {
                    const std::lock_guard lock(mutex);
                    pageDone();
                }
            }
        } catch (...) {
            // Catching here keeps the exception's own type, which Qt would wrap if it left a
            // helper. If pageDone threw, its lock is already released by now.
            const std::lock_guard lock(mutex);
            if (!firstFailure) firstFailure = std::current_exception();
            stop = true;
        }
    };

    QThreadPool pool;
    // With one worker this is 0 and no helper is queued.
    pool.setMaxThreadCount(workers - 1);
    std::vector<QFuture<void>> helpers;
    for (int i = 1; i < workers; ++i)
        helpers.push_back(QtConcurrent::run(&pool, work));
    work();
    for (auto& helper : helpers)
        helper.waitForFinished();

    // Checked first, so a cancel request wins over a failure and over finished results.
    if (control.isCancelled()) throw ExtractionCancelled();
    if (firstFailure) std::rethrow_exception(firstFailure);
    return results;
}

} // namespace quillfen
