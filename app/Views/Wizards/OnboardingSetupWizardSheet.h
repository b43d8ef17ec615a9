#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Wizards/OnboardingWizardPlan.h"

#include "Views/Common/SheetFrame.h"
#include <QSize>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class WizardFrame;

// The welcome and set-up wizard of a new vault, in five steps: household and tax profile, banking
// and cards, home and mortgage, investments and a summary. It edits one plan in memory and writes
// nothing until "Create My Vault Baseline", which applies the whole plan in one write. From the
// first step it can also be skipped, or an empty vault filled with the sample data.
class OnboardingSetupWizardSheet : public SheetFrame {
    Q_OBJECT
public:
    static constexpr QSize kSize{860, 620};
    enum class Step { welcome = 0, banking, homeMortgage, investments, summary };
    static constexpr int kStepCount = 5;

    // onCompleted gets whether the budget builder should open next; it is called only after a
    // successful commit, once the sheet has closed.
    // `today` is the opening date of what the sheet creates and dates the tax year it names.
    OnboardingSetupWizardSheet(AppState& state, ledra::LedraVault& vault, bool isEmptyVault,
                               std::function<void(bool launchBudgetNext)> onCompleted, QWidget* parent = nullptr,
                               std::function<ledra::LocalDate()> today = &ledra::LocalDate::today);

    // The plan a new sheet opens with.
    [[nodiscard]] static ledra::OnboardingWizardPlan initialPlan();

    [[nodiscard]] Step step() const { return m_step; }
    void setStep(Step step);
    [[nodiscard]] const ledra::OnboardingWizardPlan& plan() const { return m_plan; }
    [[nodiscard]] WizardFrame* frame() const { return m_frame; }

private:
    void rebuildStep();
    void rebuildFooter();
    void skip();
    void loadDemoData();
    void commitSetup();
    void showError(const QString& message);

    [[nodiscard]] QWidget* buildWelcomeStep();
    [[nodiscard]] QWidget* buildBankingStep();
    [[nodiscard]] QWidget* buildHomeMortgageStep();
    [[nodiscard]] QWidget* buildInvestmentsStep();
    [[nodiscard]] QWidget* buildSummaryStep();

    [[nodiscard]] QLineEdit* moneyField(ledra::MoneyAmount& amount, QWidget* parent);
    [[nodiscard]] QLineEdit* optionalRateField(std::optional<double>& rate, QWidget* parent);
    [[nodiscard]] QWidget* labeledMoneyField(const QString& caption, ledra::MoneyAmount& amount, QWidget* parent);
    // Redraws the running totals of the step on screen.
    void updateFigures();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    const bool m_isEmptyVault;
    std::function<void(bool)> m_onCompleted;
    std::function<ledra::LocalDate()> m_today;

    Step m_step = Step::welcome;
    ledra::OnboardingWizardPlan m_plan;
    bool m_launchBudgetNext = false;
    std::optional<QString> m_errorMessage;

    WizardFrame* m_frame = nullptr;
    // The figures of the step on screen, redrawn on every edit.
    std::function<void()> m_refreshFigures;
};

} // namespace quillfen
