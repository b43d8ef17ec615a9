#pragma once

// Waiting for the PDF workbench's file reads to be over, so that a test can say what a cancelled
// or replaced read did not do once it could no longer do it.

#include "Services/Import/DocumentExtractionJob.h"
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"

#include <QPointer>
#include <QTest>

#include <initializer_list>

namespace quillfen::testing {

// The job reading the current file of the model's run, if one reads. A cancel or a new batch cuts
// it loose: it is no longer the model's, and deletes itself once its worker has stopped.
[[nodiscard]] inline QPointer<DocumentExtractionJob> currentExtractionJob(const PDFStatementWorkbenchModel& model) {
    return model.findChild<DocumentExtractionJob*>();
}

// Every job cut loose has stopped and gone, and the model reads nothing any more: whatever a late
// job could have published has been published by then.
[[nodiscard]] inline bool waitUntilReadsStopped(const PDFStatementWorkbenchModel& model,
                                                std::initializer_list<QPointer<DocumentExtractionJob>> cutLoose) {
    return QTest::qWaitFor(
        [&] {
            for (const QPointer<DocumentExtractionJob>& job : cutLoose)
                if (!job.isNull())
                    return false;
            return !model.isExtracting() && currentExtractionJob(model).isNull();
        },
        120000);
}

} // namespace quillfen::testing
