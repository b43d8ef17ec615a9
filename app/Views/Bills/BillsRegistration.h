#pragma once

namespace quillfen {

class HomeModuleRegistry;
class ScreenRegistry;
class SheetRegistry;

// Bills & Deposits and the cash-flow forecast.
void registerBillsScreens(ScreenRegistry& registry);
// The bill scan and import sheet.
void registerBillsSheets(SheetRegistry& registry);
// "Bills & Deposits Due": the next 30 days' occurrences.
void registerBillsHomeModules(HomeModuleRegistry& registry);

} // namespace quillfen
