#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class ScreenRegistry;
class SheetRegistry;

// The investments screen of every investment account, or of the one given, with the online quote
// work of the application: the one way the window builds it.
[[nodiscard]] QWidget* makePortfolioView(AppState& state, ledra::LedraVault& vault,
                                         std::optional<QString> initialAccountId);

// The "Investments" destination: the portfolio of every investment account.
void registerInvestmentsScreens(ScreenRegistry& registry);
// The holdings import workbench.
void registerInvestmentsSheets(SheetRegistry& registry);

} // namespace quillfen
