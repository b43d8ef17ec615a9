#pragma once

#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Tax/TaxFormRecord.h"

#include <functional>

class QWidget;

namespace quillfen {

// What the tax hub's tabs ask the hub to open; the hub presents each sheet or confirmation.
struct TaxHubActions {
    std::function<void()> openWorkbench;
    std::function<void()> openNewManualForm;
    std::function<void(const ledra::TaxFormRecord&)> editForm;
    std::function<void(const ledra::TaxFormRecord&)> confirmDelete;
    std::function<void(const ledra::TaxBracketSchedule&)> editBrackets;
    // Given each control that opens one of those (each writes), as it is made.
    std::function<void(QWidget&)> writes;
};

} // namespace quillfen
