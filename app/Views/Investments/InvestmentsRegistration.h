#pragma once

namespace quillfen {

class ScreenRegistry;
class SheetRegistry;

// The "Investments" destination: the portfolio of every investment account.
void registerInvestmentsScreens(ScreenRegistry& registry);
// The holdings import workbench.
void registerInvestmentsSheets(SheetRegistry& registry);

} // namespace quillfen
