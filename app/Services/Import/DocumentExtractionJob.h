#pragma once

#include "Services/Bills/ExtractedBillSource.h"
#include "Services/Import/ExtractedPDFDocument.h"
#include "Services/Import/ExtractionControl.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quillfen {

// Runs one document extraction (a statement document or a bill) on a worker thread and reports on
// the thread the job lives on, normally the GUI thread: progress while it runs, then exactly one
// of statementExtracted or billExtracted, failed or cancelled. One extraction at a time; deleting
// the job cancels a running one and waits for its worker to stop.
class DocumentExtractionJob : public QObject {
    Q_OBJECT

public:
    explicit DocumentExtractionJob(QObject* parent = nullptr);
    ~DocumentExtractionJob() override;

    // For the next start: how many pages are recognised at once (0: one per core) and where
    // Tesseract's language data lies (none: where Tesseract looks by itself).
    void setMaxThreads(int maxThreads) { m_maxThreads = maxThreads; }
    void setTessDataPath(std::optional<QString> path) { m_tessDataPath = std::move(path); }

    // Each start needs the previous extraction to have reported its end.
    void startStatement(const QUrl& fileURL);
    void startBill(const QUrl& fileURL);
    void startBillFromClipboard(const QImage& image);

    // Asks the running extraction to stop; cancelled() follows once its worker has stopped, also if
    // the worker had just finished. Does nothing when none runs.
    void cancel();
    [[nodiscard]] bool isRunning() const { return m_run != nullptr; }

    // Lets go of the job `job` holds (none: nothing happens) and clears it: `listener` hears
    // nothing more from it, a running extraction is told to stop, and the job deletes itself once
    // it has stopped, or at once when none runs.
    static void abandon(QPointer<DocumentExtractionJob>& job, QObject* listener);

Q_SIGNALS:
    void progress(int done, int total);
    void statementExtracted(const quillfen::ExtractedPDFDocument& document);
    void billExtracted(const quillfen::ExtractedBillSource& source);
    // The sentence to show.
    void failed(const QString& message);
    void cancelled();

private:
    struct Run;
    // What the worker hands back to be emitted on the job's thread.
    using Delivery = std::function<void(DocumentExtractionJob&)>;
    using Work = std::function<Delivery(const ExtractionControl&, QThread* home)>;

    void launch(Work work);
    void finish(const std::shared_ptr<Run>& run, const Delivery& delivery, const QString& failure, bool stopped);

    int m_maxThreads = 0;
    std::optional<QString> m_tessDataPath;
    std::shared_ptr<Run> m_run;
    QFuture<void> m_worker;
};

} // namespace quillfen
