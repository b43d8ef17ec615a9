/*
 * Opens the bills dialogs and runs the guarded deletion of a series. Dialogs are shown without
 * blocking and free themselves, while the deletion runs to its end and returns whether it
 * succeeded.
 */
#include "Views/Bills/BillsSheets.h"

#include "App/AppState.h"
#include "Models/Ledger/AttachmentOwner.h"
#include "Persistence/LedraVault.h"
#include "Services/Bills/BillsService.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Ledger/AttachmentService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/PlanningWidgets.h"

#include <QDialog>

namespace quillfen {

// open returns at once, so the sheet must be on the heap and is not to be deleted by the caller.
void presentSheet(QDialog* sheet) {
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void presentOccurrenceSheet(AppState& state, ledra::LedraVault& vault, const ledra::ScheduledOccurrence& occurrence,
                            OccurrenceActionSheet::Mode mode, QWidget* parent) {
    // The callback holds the state by reference, so the state must outlive the sheet.
    presentSheet(new OccurrenceActionSheet(
        state, vault, occurrence, mode, [&state](const QString& message) { state.showToast(message); }, parent));
}

bool deleteSeriesAsking(AppState& state, ledra::LedraVault& vault, const ledra::RecurringSeries& series,
                        QWidget* parent, const ConfirmHandler& confirm, QString* failure) {
    // A caller that passes a failure string gets the message there, and the state's error message
    // is then left alone.
    auto report = [&](const QString& message) {
        if (failure)
            *failure = message;
        else
            state.setErrorMessage(message);
    };
    try {
        const auto documents = vault.attachments().fetchAttachments(ledra::AttachmentOwner::recurringSeries(series.id));
        if (!documents.empty()) {
            const auto count = static_cast<qint64>(documents.size());
            const ConfirmationRequest request{
                QStringLiteral("Delete \u201C") + series.name + QStringLiteral("\u201D?"),
                countedNoun(count, QStringLiteral("attached bill document")) +
                    (count == 1 ? QStringLiteral(" is") : QStringLiteral(" are")) +
                    QStringLiteral(" deleted with this series. Transactions already entered from it stay."),
                QStringLiteral("Delete Series")};
            // Declining returns false without a report, so false alone does not mean an error.
            if (!confirm(parent, request))
                return false;
        }
        // Reached directly when no documents are attached, or after the user confirmed.
        vault.bills().deleteSeries(series.id);
    } catch (const std::exception& error) {
        report(errorDescription(error));
        return false;
    }
    return true;
}

} // namespace quillfen
