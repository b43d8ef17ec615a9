#pragma once

namespace quillfen {

class SheetRegistry;

// The reconciliation wizard for the account on screen.
void registerReconciliationSheets(SheetRegistry& registry);

} // namespace quillfen
