#pragma once

namespace quillfen {

class HomeModuleRegistry;
class ScreenRegistry;

// The budget screen.
void registerPlanningScreens(ScreenRegistry& registry);
// "Spending & Budget Snapshot": the current month's budget report.
void registerPlanningHomeModules(HomeModuleRegistry& registry);

} // namespace quillfen
