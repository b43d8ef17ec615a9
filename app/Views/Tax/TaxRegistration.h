#pragma once

namespace quillfen {

class ScreenRegistry;
class SheetRegistry;

void registerTaxScreens(ScreenRegistry& registry);
void registerTaxSheets(SheetRegistry& registry);

} // namespace quillfen
