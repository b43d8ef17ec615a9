#pragma once

namespace quillfen {

class SheetRegistry;

// The update check, global search and bulk replace, vault health and maintenance, and
// auto-categorisation.
void registerToolsSheets(SheetRegistry& registry);

} // namespace quillfen
