#pragma once

namespace quillfen {

class ScreenRegistry;

// Categories & Tags.
void registerCategoriesScreens(ScreenRegistry& registry);

} // namespace quillfen
