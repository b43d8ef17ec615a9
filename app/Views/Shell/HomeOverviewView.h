#pragma once

#include "Models/Shell/HomeModuleKey.h"
#include "Views/Shell/HomeModuleRegistry.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quillfen {

class AppState;
class HomeDashboardViewModel;

// The home dashboard: a greeting with the search entry, then the enabled modules in their stored
// order, the balances strip across the top and the others in the left or right column, each built
// through the home module registry. A module whose content this version cannot show yet takes no
// room.
class HomeOverviewView : public QWidget {
    Q_OBJECT

public:
    explicit HomeOverviewView(AppState& state, QWidget* parent = nullptr);

    [[nodiscard]] HomeDashboardViewModel* viewModel() const { return m_viewModel; }

    // "Customize": the customise sheet on its module list; on "Done" the dashboard reloads and the
    // headlines are fetched again.
    void openCustomizeSheet();

private:
    void rebuildModules();
    // None for a module without content in this version.
    [[nodiscard]] QWidget* makeModule(ledra::HomeModuleKey key);

    AppState& m_state;
    HomeModuleRegistry m_modules;
    HomeDashboardViewModel* m_viewModel = nullptr;
    QLabel* m_greeting = nullptr;
    QVBoxLayout* m_stripColumn = nullptr;
    QVBoxLayout* m_leftColumn = nullptr;
    QVBoxLayout* m_rightColumn = nullptr;
};

} // namespace quillfen
