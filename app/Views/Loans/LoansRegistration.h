#pragma once

namespace quillfen {

class ScreenRegistry;
class SheetRegistry;

// Loans & Debt.
void registerLoansScreens(ScreenRegistry& registry);
// The mortgage document workbench, asked for by the Loans tab and the File menu.
void registerLoansSheets(SheetRegistry& registry);

} // namespace quillfen
