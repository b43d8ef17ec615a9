#pragma once

namespace quillfen {

class ScreenRegistry;

// The home dashboard.
void registerHomeScreens(ScreenRegistry& registry);

} // namespace quillfen
