#pragma once

namespace quillfen {

class HomeModuleRegistry;
class ScreenRegistry;
class SheetRegistry;

// The budget screen.
void registerPlanningScreens(ScreenRegistry& registry);
// The budget builder wizard's request, answered with a Notice until the wizard exists.
void registerPlanningSheets(SheetRegistry& registry);
// "Spending & Budget Snapshot": the current month's budget report.
void registerPlanningHomeModules(HomeModuleRegistry& registry);

} // namespace quillfen
