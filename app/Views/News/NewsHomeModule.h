#pragma once

namespace quillfen {

class HomeModuleRegistry;

// The "Market & Finance News (RSS)" module: the latest headlines of the enabled feeds, each opening
// the article reader, and "Manage Feeds" for the customise sheet.
void registerNewsHomeModules(HomeModuleRegistry& registry);

} // namespace quillfen
