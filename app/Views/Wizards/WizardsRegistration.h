#pragma once

namespace quillfen {

class SheetRegistry;

// The set-up wizards: onboarding and the budget builder.
void registerWizardsSheets(SheetRegistry& registry);

} // namespace quillfen
