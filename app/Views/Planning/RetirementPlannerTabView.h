#pragma once

#include <QWidget>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The planner screen's retirement tab. Until the retirement engine is part of the program it is a
// page that says so; it stores nothing.
class RetirementPlannerTabView : public QWidget {
    Q_OBJECT

public:
    RetirementPlannerTabView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);
};

} // namespace quillfen
