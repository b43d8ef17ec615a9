#pragma once

#include "Models/Wizards/BudgetWizardProposal.h"

#include "Views/Common/SheetFrame.h"
#include <QSize>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class SummaryPill;
class WizardFrame;

// The smart budget builder: confirms the monthly take-home income, fine-tunes a proposed monthly
// target per expense category and reviews the totals, then writes the targets into the current
// year's budget in one write. The proposal is built from the vault's last 90 days when the sheet
// opens; nothing is written before "Apply Budget Targets", and closing discards every edit.
class BudgetBuilderWizardSheet : public SheetFrame {
    Q_OBJECT
public:
    static constexpr QSize kSize{820, 600};
    enum class Step { income = 0, categories, review };
    static constexpr int kStepCount = 3;

    BudgetBuilderWizardSheet(AppState& state, ledra::LedraVault& vault, std::function<void()> onApplied,
                             QWidget* parent = nullptr);

    [[nodiscard]] Step step() const { return m_step; }
    void setStep(Step step);
    [[nodiscard]] const std::optional<ledra::BudgetWizardProposal>& proposal() const { return m_proposal; }
    [[nodiscard]] WizardFrame* frame() const { return m_frame; }

    [[nodiscard]] ledra::MoneyAmount plannedIncome() const;
    [[nodiscard]] ledra::MoneyAmount plannedExpenses() const;
    [[nodiscard]] ledra::MoneyAmount monthlySurplus() const;
    [[nodiscard]] double savingsRatePct() const;

    // Rescales the included targets so they come to about 80 % of the income, each a multiple of
    // 25.00 and at least 25.00; does nothing without income or planned spending.
    void apply503020Scaling();

private:
    void loadProposal();
    void rebuildStep();
    void rebuildFooter();
    void updateRibbon();
    void commitBudget();

    [[nodiscard]] QWidget* buildIncomeStep();
    [[nodiscard]] QWidget* buildCategoriesStep();
    [[nodiscard]] QWidget* buildReviewStep();
    [[nodiscard]] QWidget* buildLoadingState();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::function<void()> m_onApplied;

    Step m_step = Step::income;
    std::optional<ledra::BudgetWizardProposal> m_proposal;
    // The sentence of a proposal that could not be built; offered again with "Try Again".
    std::optional<QString> m_loadError;

    WizardFrame* m_frame = nullptr;
    SummaryPill* m_income = nullptr;
    SummaryPill* m_spending = nullptr;
    SummaryPill* m_surplus = nullptr;
    SummaryPill* m_rate = nullptr;
};

} // namespace quillfen
