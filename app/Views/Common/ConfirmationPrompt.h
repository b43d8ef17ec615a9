#pragma once

#include "ViewModels/Common/ConfirmationRequest.h"

#include <functional>

class QWidget;

namespace quillfen {

// Asks the user to confirm; true when the user chose the confirming button. Screens hold one of
// these so that tests can answer in place of the user.
using ConfirmHandler = std::function<bool(QWidget* parent, const ConfirmationRequest& request)>;

// The handler screens use unless given another: a modal warning box (object name
// "confirmationAlert") whose texts are plain text, with the confirming button (destructive role)
// and "Cancel", Cancel being the default so that Return does not delete.
[[nodiscard]] bool confirmInMessageBox(QWidget* parent, const ConfirmationRequest& request);

} // namespace quillfen
