#pragma once

namespace quillfen {

class ScreenRegistry;

// The "Reports" destination: the reports center.
void registerReportsScreens(ScreenRegistry& registry);

} // namespace quillfen
