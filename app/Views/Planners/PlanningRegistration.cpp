/*
 * Supplies the shell with factories for two planning screens and one home card. The two register
 * functions hand over capture-free lambdas or a function pointer, so no view or card is built
 * until a factory is called with its state. The card reads the vault's report for the current
 * month and ends in one of four ways: no widget, an error text, a no-budget text or a grid of
 * three amounts.
 */
#include "Views/Planners/PlanningRegistration.h"

#include "App/AppState.h"
#include "Models/Budget/BudgetMonthReport.h"
#include "Persistence/LedraVault.h"
#include "Services/Budget/BudgetService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeModuleRegistry.h"

#include "Views/Budget/BudgetView.h"
#include "Views/Planners/LifetimePlannerView.h"
#include "Views/Shell/ScreenRegistry.h"
#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace quillfen {

void registerPlanningScreens(ScreenRegistry& registry) {
    registry.add(SidebarDestination::Kind::budgets,
                 [](AppState& state, ledra::LedraVault& vault) { return new BudgetView(state, vault); });
    registry.add(SidebarDestination::Kind::lifetimePlanner,
                 [](AppState& state, ledra::LedraVault& vault) { return new LifetimePlannerView(state, vault); });
}

namespace {

// Today's month of the budget: spending against plan and what no target covers.
QWidget* makeBudgetPulse(const HomeModuleContext& context) {
    // Without a vault there is nothing to report, and the null return tells the caller that no
    // card was made.
    ledra::LedraVault* vault = context.state.vault();
    if (!vault)
        return nullptr;
    const HomeModuleCard card = HomeModuleCard::make(HomeModuleKey::budgetPulse);
    QFrame* box = card.frame;
    // The date is read once, so the month fetched and the year named in the no-budget text agree
    // even when the call runs across midnight.
    const ledra::LocalDate today = ledra::LocalDate::today();
    std::optional<ledra::BudgetMonthReport> shown;
    // A failed fetch becomes a text inside the card, so a std::exception does not escape the
    // factory.
    try {
        shown = vault->budgets().fetchMonthReportToShow(today.year, static_cast<int>(today.month));
    } catch (const std::exception& error) {
        QLabel* failure = HomeModuleCard::plainLabel(errorDescription(error), box);
        failure->setObjectName(QStringLiteral("budgetPulseError"));
        card.body->addWidget(failure);
        return box;
    }
    if (!shown) {
        // A read-only vault whose year has no budget: none can be made there.
        QLabel* none = HomeModuleCard::plainLabel(BudgetView::noBudgetText(today.year), box);
        none->setObjectName(QStringLiteral("budgetPulseNoBudget"));
        card.body->addWidget(none);
        return box;
    }
    const ledra::BudgetMonthReport& report = *shown;
    const QString usd = QStringLiteral("USD");
    auto* grid = new QGridLayout;
    card.body->addLayout(grid);
    // The tints compare strictly: 500 spent of 500 planned keeps the primary colour, while 501
    // turns red, and unbudgeted spending turns orange only above zero.
    const struct {
        const char* name;
        QString label;
        QString value;
        SemanticColor tint;
    } rows[] = {
        {"budgetPulseSpending", QStringLiteral("Budgeted Spending"),
         report.actualExpenses.formatted(usd, false, false) + QStringLiteral(" of ") +
             report.plannedExpenses.formatted(usd, false, false),
         report.actualExpenses > report.plannedExpenses ? SemanticColor::red : SemanticColor::primary},
        {"budgetPulseIncome", QStringLiteral("Income"),
         report.actualIncome.formatted(usd, false, false) + QStringLiteral(" of ") +
             report.plannedIncome.formatted(usd, false, false),
         SemanticColor::green},
        {"budgetPulseUnbudgeted", QStringLiteral("Unbudgeted Spending"),
         report.unbudgetedSpending.formatted(usd, false, false),
         report.unbudgetedSpending.rawValue() > 0 ? SemanticColor::orange : SemanticColor::secondary},
    };
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(HomeModuleCard::plainLabel(row.label, box), r, 0);
        QLabel* value = plainText(row.value, QString::fromLatin1(row.name), box);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paintText(*value, row.tint);
        grid->addWidget(value, r, 1);
        ++r;
    }
    // The label column takes the spare width, which keeps the amounts at the right edge.
    grid->setColumnStretch(0, 1);
    return box;
}

} // namespace

void registerPlanningHomeModules(HomeModuleRegistry& registry) {
    registry.add(HomeModuleKey::budgetPulse, &makeBudgetPulse);
}

} // namespace quillfen
