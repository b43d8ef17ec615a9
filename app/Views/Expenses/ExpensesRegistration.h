#pragma once

namespace quillfen {

class ScreenRegistry;

// Expense Reports.
void registerExpensesScreens(ScreenRegistry& registry);

} // namespace quillfen
