/*
 * Fills the retirement tab from edge to edge with one placeholder page; the state and vault
 * parameters are left unnamed because nothing here reads them.
 */
#include "Views/Planning/RetirementPlannerTabView.h"

#include "Views/PlaceholderView.h"

#include <QVBoxLayout>

namespace quillfen {

RetirementPlannerTabView::RetirementPlannerTabView(AppState&, ledra::LedraVault&, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("retirementPlannerTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new PlaceholderView(QStringLiteral("Retirement Planner"),
                            PlaceholderView::notAvailableMessage(QStringLiteral("The Retirement Planner")), this));
}

} // namespace quillfen
