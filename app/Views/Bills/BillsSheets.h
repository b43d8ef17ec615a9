#pragma once

#include "Models/Bills/RecurringSeries.h"
#include "Models/Bills/ScheduledOccurrence.h"
#include "Views/Bills/OccurrenceActionSheet.h"
#include "Views/Bills/RecurringSeriesEditorSheet.h"
#include "Views/Common/ConfirmationPrompt.h"

class QDialog;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// Shows a screen's own sheet above it: window-modal, deleted once closed.
void presentSheet(QDialog* sheet);
// The occurrence sheet, whose result text becomes the toast.
void presentOccurrenceSheet(AppState& state, ledra::LedraVault& vault, const ledra::ScheduledOccurrence& occurrence,
                            OccurrenceActionSheet::Mode mode, QWidget* parent);
// Deletes the series; when bill documents are attached to it (they go with it) the user is asked
// first. A failure, or a failed look-up of the documents, is shown in the Notice. True once deleted.
bool deleteSeriesAsking(AppState& state, ledra::LedraVault& vault, const ledra::RecurringSeries& series,
                        QWidget* parent, const ConfirmHandler& confirm, QString* failure = nullptr);

} // namespace quillfen
