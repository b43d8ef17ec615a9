#pragma once

#include "Models/Planners/GoalProjection.h"
#include "Models/Values/LocalDate.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QScrollArea;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The "Planners & Calculators" screen: savings goals as projection cards, the retirement planner
// and the calculators hub, one tab at a time. The goal list belongs to the screen and is loaded by
// hand (when the screen is built and after each stored edit); the other two tabs are built when
// chosen and dropped when left, so they start from their defaults each time.
class LifetimePlannerView : public QWidget {
    Q_OBJECT

public:
    enum class Tab { goals, retirement, calculators };

    LifetimePlannerView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr,
                        ledra::LocalDate today = ledra::LocalDate::today());

    [[nodiscard]] Tab selectedTab() const { return m_selectedTab; }
    void selectTab(Tab tab);
    void reloadGoals();
    [[nodiscard]] const std::vector<ledra::GoalProjectionSummary>& goalProjections() const { return m_goals; }

    void newGoal();
    void editGoal(const ledra::SavingsGoal& goal);

private:
    void rebuildGoals();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::LocalDate m_today;
    Tab m_selectedTab = Tab::goals;
    std::vector<ledra::GoalProjectionSummary> m_goals;

    QButtonGroup* m_tabButtons = nullptr;
    QAction* m_newGoalAction = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QScrollArea* m_goalsPage = nullptr;
    // The retirement tab or the hub while one of them is chosen.
    QWidget* m_tabPage = nullptr;
};

// "Savings Goals", "Retirement Planner", "Calculators"; also the segment labels.
[[nodiscard]] QString rawValue(LifetimePlannerView::Tab tab);
// Exact match of a raw value.
[[nodiscard]] std::optional<LifetimePlannerView::Tab> plannerTabFromRawValue(const QString& text);

} // namespace quillfen
