/*
 * Carries out an extraction on a pool thread and brings its end back as a signal on the job's own
 * thread. The start methods wrap their extractor call in a Work, which launch() runs in the
 * background; the Work returns a Delivery, a closure that emits the matching signal, and a queued
 * call hands it to finish(). One Run object ties these together: its cancel flag is shared with
 * the worker, and its identity tells finish() and queued progress whether they still belong to the
 * current extraction.
 */
#include "Services/Import/DocumentExtractionJob.h"

#include "Services/Bills/BillOCRService.h"
#include "Services/Import/ExtractionCancelled.h"
#include "Services/Import/PDFStatementExtractor.h"

#include <QPdfDocument>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <exception>

namespace quillfen {

// Held jointly by the job, the worker and the progress callback, so the flag whose address goes to
// the extractor stays valid until the last of them lets go.
struct DocumentExtractionJob::Run {
    std::atomic<bool> cancel{false};
};

DocumentExtractionJob::DocumentExtractionJob(QObject* parent) : QObject(parent) {}

DocumentExtractionJob::~DocumentExtractionJob() {
    if (m_run) m_run->cancel = true;
    // The worker posts its end to this object; it must be done before the object is gone.
    m_worker.waitForFinished();
}

void DocumentExtractionJob::startStatement(const QUrl& fileURL) {
    launch([fileURL](const ExtractionControl& control, QThread* home) -> Delivery {
        ExtractedPDFDocument document = PDFStatementExtractor::extract(fileURL, control);
        // The document was opened on this worker thread; it is used on the job's thread from now.
        if (document.pdfDocument) document.pdfDocument->moveToThread(home);
        return [document = std::move(document)](DocumentExtractionJob& job) {
            Q_EMIT job.statementExtracted(document);
        };
    });
}

void DocumentExtractionJob::startBill(const QUrl& fileURL) {
    launch([fileURL](const ExtractionControl& control, QThread*) -> Delivery {
        ExtractedBillSource source = BillOCRService::extractSource(fileURL, control);
        return [source = std::move(source)](DocumentExtractionJob& job) { Q_EMIT job.billExtracted(source); };
    });
}

void DocumentExtractionJob::startBillFromClipboard(const QImage& image) {
    launch([image](const ExtractionControl& control, QThread*) -> Delivery {
        ExtractedBillSource source =
            BillOCRService::extractFromClipboardImage(image, QDateTime::currentDateTime(), control);
        return [source = std::move(source)](DocumentExtractionJob& job) { Q_EMIT job.billExtracted(source); };
    });
}

void DocumentExtractionJob::cancel() {
    if (m_run) m_run->cancel = true;
}

void DocumentExtractionJob::abandon(QPointer<DocumentExtractionJob>& held, QObject* listener) {
    DocumentExtractionJob* job = held.data();
    held.clear();
    if (!job) return;
    disconnect(job, nullptr, listener, nullptr);
    // Without a parent the job can outlive its owner; deleted along with it, a running job would
    // block in its destructor until the worker stopped.
    job->setParent(nullptr);
    if (!job->isRunning()) {
        job->deleteLater();
        return;
    }
    connect(job, &DocumentExtractionJob::cancelled, job, &QObject::deleteLater);
    connect(job, &DocumentExtractionJob::failed, job, &QObject::deleteLater);
    connect(job, &DocumentExtractionJob::statementExtracted, job, &QObject::deleteLater);
    job->cancel();
}

void DocumentExtractionJob::launch(Work work) {
    Q_ASSERT_X(!isRunning(), "DocumentExtractionJob", "one extraction at a time");
    auto run = std::make_shared<Run>();
    m_run = run;

    ExtractionControl control;
    control.cancelRequested = &run->cancel;
    control.maxThreads = m_maxThreads;
    control.tessDataPath = m_tessDataPath;
    control.progress = [this, run](int done, int total) {
        QMetaObject::invokeMethod(
            this,
            [this, run, done, total] {
                // Progress is queued, so it can arrive after cancel() or after finish() has
                // cleared m_run; such a late call is dropped.
                if (m_run == run && !run->cancel) Q_EMIT progress(done, total);
            },
            Qt::QueuedConnection);
    };

    // Taken before the worker starts, so that a statement's Work can move its PDF document to the
    // job's thread.
    QThread* home = thread();
    m_worker = QtConcurrent::run([this, run, control = std::move(control), work = std::move(work), home] {
        // A Work that throws leaves this empty, which is how finish() tells a failure from a
        // result.
        Delivery delivery;
        QString failure;
        bool stopped = false;
        try {
            delivery = work(control, home);
        } catch (const ExtractionCancelled&) {
            stopped = true;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // The worker keeps no copy of the result: a PDF document must not be destroyed here, away
        // from the thread it now belongs to.
        QMetaObject::invokeMethod(
            this,
            [this, run, delivery = std::move(delivery), failure, stopped] { finish(run, delivery, failure, stopped); },
            Qt::QueuedConnection);
    });
}

void DocumentExtractionJob::finish(const std::shared_ptr<Run>& run, const Delivery& delivery, const QString& failure,
                                   bool stopped) {
    if (m_run != run) return;
    // Cleared before a signal goes out, so isRunning() is already false in the slots and one of
    // them may start the next extraction.
    m_run.reset();
    // A result that arrives after the caller cancelled is dropped: the caller has moved on.
    if (stopped || run->cancel)
        Q_EMIT cancelled();
    else if (delivery)
        delivery(*this);
    else
        Q_EMIT failed(failure);
}

} // namespace quillfen
