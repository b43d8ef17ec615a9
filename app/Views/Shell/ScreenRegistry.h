#pragma once

#include "App/SidebarDestination.h"

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// Which screen the main window builds for each fixed sidebar destination, while a vault is open.
// The screen is built anew each time its destination is chosen and dropped when another one is, so
// it starts from its defaults every time. A destination without an entry shows the page saying it
// is not available in this version yet. Accounts are not in the table: the window picks an
// account's register (or portfolio) itself, from the account's type.
//
// A feature joins it with a function next to its views in `app/Views/<Domain>/`,
// `void register<Feature>Screens(ScreenRegistry&)`, that adds one entry per destination it shows,
// and with one line calling that function in ScreenRegistry::application().
class ScreenRegistry {
public:
    using Factory = std::function<QWidget*(AppState& state, ledra::LedraVault& vault)>;

    // The table of the application's screens.
    [[nodiscard]] static ScreenRegistry application();

    // One entry per destination: a second one for the same destination replaces the first.
    void add(SidebarDestination::Kind destination, Factory make);
    // Null for a destination without an entry.
    [[nodiscard]] const Factory* find(SidebarDestination::Kind destination) const;

private:
    std::vector<std::pair<SidebarDestination::Kind, Factory>> m_entries;
};

} // namespace quillfen
