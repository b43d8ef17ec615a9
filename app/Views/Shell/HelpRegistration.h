#pragma once

namespace quillfen {

class SheetRegistry;

// The agreement the user decides on at the first start.
void registerHelpSheets(SheetRegistry& registry);

} // namespace quillfen
