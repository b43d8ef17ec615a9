// What the expense screen's buttons and menus do: status changes, unlinking, the exports and the
// item actions. Each is one service call; the snapshot brings the result back to the screen.
#include "Views/Expenses/ExpenseReportsView.h"

#include "App/AppState.h"
#include "Models/Ledger/AttachmentOwner.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/Utf8FileWriter.h"
#include "Services/Expenses/ExpenseReportPDFExporter.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Ledger/AttachmentService.h"
#include "ViewModels/Common/ErrorDescription.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QtConcurrent>

namespace quillfen {

namespace {

// The title becomes a file name here, and a slash in it would read as a folder separator: "Trip
// 3/4" with ".csv" gives "Trip 3-4.csv".
QString proposedName(const QString& title, const QString& extension) {
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name + extension;
}

// What the worker hands back: an outcome when the PDF was written, or no outcome and the reason in
// the error text. Success is judged by the outcome alone.
struct PDFResult {
    std::optional<ExpenseReportPDFExporter::Outcome> outcome;
    QString error;
};

} // namespace

// Only the id comes in, so the toast takes the title from the report the service returns. If the
// update throws, the error message is set and no toast appears.
void ExpenseReportsView::updateReportStatus(const QString& reportId, ledra::ExpenseReportStatus status) {
    try {
        const ledra::ExpenseReport stored =
            m_vault.expenses().updateStatus(reportId, status, ledra::LocalDate::today());
        m_state.showToast(QStringLiteral("Marked ") + expenses::quoted(stored.title) + QStringLiteral(" as ") +
                              expenses::statusText(status),
                          false);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
}

void ExpenseReportsView::unlinkReimbursement(const ledra::ExpenseReimbursementLink& link) {
    try {
        m_vault.expenses().unlinkReimbursement(link.reimbursement.id);
        m_state.showToast(QStringLiteral("Unlinked reimbursement deposit"), false);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
}

// The whole text is built in memory before the file is written. A dismissed panel ends the export
// without a message.
void ExpenseReportsView::exportCSV(const ledra::ExpenseReportSummary& summary) {
    const std::optional<QString> path = m_env.savePanel(this, QStringLiteral("Export Expense Report as CSV"),
                                                        proposedName(summary.report.title, QStringLiteral(".csv")));
    if (!path)
        return;
    const QByteArray text = ledra::ExpenseReportService::exportCSV(summary).toUtf8();
    // A value here is the failure's text; an empty optional means the file was written.
    if (const std::optional<QString> failure = writeWholeFile(*path, text)) {
        m_state.setErrorMessage(*failure);
        return;
    }
    m_state.showToast(QStringLiteral("Exported ") + QFileInfo(*path).fileName(), false);
}

// Runs in three steps: everything from the vault is read here, a worker writes the file from those
// plain values, and the watcher's finished handler reports back. The function returns while the
// worker may still be running, so neither later step may rely on this screen being alive.
void ExpenseReportsView::exportPDFPacket(const ledra::ExpenseReportSummary& summary, bool includeReceipts) {
    const std::optional<QString> path =
        m_env.savePanel(this,
                        includeReceipts ? QStringLiteral("Export Expense Report PDF Packet")
                                        : QStringLiteral("Export Expense Report Summary PDF"),
                        proposedName(summary.report.title, QStringLiteral(".pdf")));
    if (!path)
        return;

    // The worker gets plain values: the currencies of the accounts involved and the receipts'
    // paths, all read here, on the vault's thread.
    QHash<QString, QString> currencies;
    // Several items may share an account; inserting it again just replaces the same entry.
    for (const ledra::ExpenseLineItem& item : summary.items)
        currencies.insert(item.accountId, m_currencies.currencyOf(item.accountId));
    for (const ledra::ExpenseReimbursementLink& link : summary.reimbursements)
        currencies.insert(link.transaction.accountId, m_currencies.currencyOf(link.transaction.accountId));
    // A null attachment service stands for the summary without receipts. The lookup holds its own
    // copy of the currencies and answers USD for an account that is not among them.
    ExpenseReportPDFExporter::Job job = ExpenseReportPDFExporter::prepare(
        summary, includeReceipts ? &m_vault.attachments() : nullptr,
        [currencies](const QString& accountId) { return currencies.value(accountId, QStringLiteral("USD")); },
        ledra::LocalDate::today());

    // The watcher belongs to the application state, so the export ends properly even when the
    // user leaves this screen meanwhile; a result for a vault that has since been replaced is
    // dropped.
    auto stale = std::make_shared<bool>(false);
    auto* watcher = new QFutureWatcher<PDFResult>(&m_state);
    // The watcher is the context, so this connection goes when the watcher does. The flag is
    // shared with the finished handler; the worker never touches it.
    connect(&m_state, &AppState::vaultAboutToChange, watcher, [stale] { *stale = true; });
    QPointer<QProgressBar> progressBar = m_exportProgress;
    QPointer<ExpenseReportsView> screen = this;
    // Exports can overlap and share one bar. With two running, the first to end takes the count
    // from 2 to 1 and the bar stays; the second takes it to 0 and hides it.
    ++m_runningExports;
    // Three receipts give a range of 0 to 4. The extra step also keeps a job without receipts at 0
    // to 1, since Qt shows a range of 0 to 0 as a busy indicator.
    m_exportProgress->setRange(0, static_cast<int>(job.receipts.size()) + 1);
    m_exportProgress->setValue(0);
    m_exportProgress->show();

    // Called on the worker, where widgets must not be touched: the queued call moves the update to
    // the watcher's thread, and only there is the bar's pointer checked.
    const auto reportProgress = [watcher, progressBar](int done, int total) {
        QMetaObject::invokeMethod(
            watcher,
            [progressBar, done, total] {
                if (!progressBar)
                    return;
                progressBar->setRange(0, total);
                progressBar->setValue(done);
            },
            Qt::QueuedConnection);
    };
    // Copies for the finished handler, which must work without reaching through a screen that may
    // be gone.
    const QString target = *path;
    const auto openDocument = m_env.openDocument;
    AppState* state = &m_state;
    connect(watcher, &QFutureWatcher<PDFResult>::finished, watcher,
            [watcher, stale, state, screen, target, openDocument] {
                const PDFResult result = watcher->result();
                // Deferred, because this code runs inside the watcher's own signal.
                watcher->deleteLater();
                if (screen) {
                    if (--screen->m_runningExports == 0)
                        screen->m_exportProgress->hide();
                }
                // Only the messages and the opening of the document are dropped for a replaced
                // vault; the count above and the signal below still happen.
                if (!*stale) {
                    if (!result.outcome) {
                        state->setErrorMessage(QStringLiteral("PDF export failed: ") + result.error);
                    } else {
                        // Receipts that could not be added do not fail the export; they are
                        // counted in the toast, as in "(1 receipt could not be added)".
                        const int missing = result.outcome->receiptsNotAdded;
                        QString text = QStringLiteral("Exported ") + QFileInfo(target).fileName();
                        if (missing > 0)
                            text += QStringLiteral(" (") + QString::number(missing) +
                                    (missing == 1 ? QStringLiteral(" receipt") : QStringLiteral(" receipts")) +
                                    QStringLiteral(" could not be added)");
                        state->showToast(text, false);
                        if (const std::optional<QString> refusal = openDocument(target))
                            state->setErrorMessage(*refusal);
                    }
                }
                // Checked again, since the calls in between may have led to the screen's
                // destruction.
                if (screen)
                    Q_EMIT screen->pdfExportFinished();
            });
    // The future is set after the connections, so a quick job cannot finish unheard. Exceptions
    // become a result inside the worker, which lets the handler read the result without a throw.
    watcher->setFuture(QtConcurrent::run([job = std::move(job), target, reportProgress]() -> PDFResult {
        try {
            return {ExpenseReportPDFExporter::write(job, target, reportProgress), {}};
        } catch (const std::exception& error) {
            return {std::nullopt, errorDescription(error)};
        }
    }));
}

void ExpenseReportsView::attachReceiptToItem(const ledra::ExpenseLineItem& item) {
    const std::optional<QString> path = m_env.openPanel(this, QStringLiteral("Attach Receipt for ") + item.payeeName);
    if (!path)
        return;
    // The file goes to the item's transaction, not to its split, so split lines of one transaction
    // share their receipts.
    try {
        (void)m_vault.attachments().attachFile(*path, item.transactionId, std::nullopt, std::nullopt, std::nullopt);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(QStringLiteral("Attached receipt ") + expenses::quoted(QFileInfo(*path).fileName()), false);
}

// No target report means the item goes back to the unassigned ones, still reimbursable; the
// callers then pass "Unassigned" as the name. The name serves the toast alone.
void ExpenseReportsView::assignItem(const ledra::ExpenseLineItem& item, const std::optional<QString>& toReportId,
                                    const QString& reportName) {
    try {
        m_vault.expenses().assignItem(item.transactionId, item.splitId, toReportId);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(QStringLiteral("Moved ") + expenses::quoted(item.payeeName) + QStringLiteral(" to ") + reportName,
                      false);
}

// Goes further than assigning to no report: the reimbursable flag itself is removed from the
// transaction or split.
void ExpenseReportsView::unmarkItem(const ledra::ExpenseLineItem& item) {
    try {
        m_vault.expenses().unmarkReimbursable(item.transactionId, item.splitId);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(QStringLiteral("Removed reimbursable flag from ") + expenses::quoted(item.payeeName), false);
}

} // namespace quillfen
