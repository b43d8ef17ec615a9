#pragma once

namespace quillfen {

class ScreenRegistry;

// The "Investments" destination: the portfolio of every investment account.
void registerInvestmentsScreens(ScreenRegistry& registry);

} // namespace quillfen
