#pragma once

#include "Models/Shell/HomeModuleKey.h"

#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace quillfen {

using ledra::HomeModuleKey;

class AppState;
class HomeDashboardViewModel;

// What a home module is built from: the central state and the dashboard's own figures.
struct HomeModuleContext {
    AppState& state;
    HomeDashboardViewModel& dashboard;
};

// How the home dashboard builds each module of its stored layout, keyed by the module's
// home_modules key. The dashboard asks again whenever its figures change, and places what it gets
// in the module's column; a module without an entry, or whose entry returns null (nothing to show
// yet), takes no room.
//
// A feature joins it with a function next to its views in `app/Views/<Domain>/`,
// `void register<Feature>HomeModules(HomeModuleRegistry&)`, that adds one entry per module it
// shows (built with HomeModuleCard, so it looks like the others), and with one line calling that
// function in HomeModuleRegistry::application().
class HomeModuleRegistry {
public:
    using Factory = std::function<QWidget*(const HomeModuleContext& context)>;

    // The table of the application's home modules.
    [[nodiscard]] static HomeModuleRegistry application();

    // One entry per module: a second one for the same key replaces the first.
    void add(HomeModuleKey key, Factory make);
    // Null for a module without an entry.
    [[nodiscard]] const Factory* find(HomeModuleKey key) const;

private:
    std::vector<std::pair<HomeModuleKey, Factory>> m_entries;
};

} // namespace quillfen
