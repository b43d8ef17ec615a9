/*
 * Adds the tax screens to a registry that is only forward-declared here.
 */
#pragma once

namespace quillfen {

class ScreenRegistry;

void registerTaxScreens(ScreenRegistry& registry);

} // namespace quillfen
