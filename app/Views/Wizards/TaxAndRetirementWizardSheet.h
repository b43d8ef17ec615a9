#pragma once

#include "Models/Planners/AdvancedRetirementAnalysis.h"
#include "Models/Wizards/TaxRetirementInterviewDraft.h"
#include "Services/Common/BackgroundTasks.h"
#include "Views/Wizards/WizardWidgets.h"

#include "Views/Common/SheetFrame.h"
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QSpinBox;
class QTimer;
class QWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class WizardFrame;

// The tax-and-retirement baseline interview: four steps over one draft the wizard service
// prefills from the vault (household and tax profile, workplace savings, retirement lifestyle and
// Social Security, a readiness preview), saved at the end as the year's tax profile and both
// retirement plans in one write. Nothing is written before "Save Tax & Retirement Baseline";
// closing discards every edit.
//
// The preview's 500-trial projection is worked out away from the window as soon as the draft is
// read and again after each change, and kept per planner input, so stepping back and forth shows
// figures already known; a result for an input the draft has since left is kept but not shown.
class TaxAndRetirementWizardSheet : public SheetFrame {
    Q_OBJECT
public:
    static constexpr QSize kSize{840, 610};
    enum class Step { profile = 0, contributions, lifestyleAndSS, readiness };
    static constexpr int kStepCount = 4;
    static constexpr int kReadinessTrials = 500;

    // `executor` runs the preview's projections (Qt's thread pool without one); tests pass their own.
    TaxAndRetirementWizardSheet(AppState& state, ledra::LedraVault& vault, std::function<void()> onApplied,
                                QWidget* parent = nullptr, BackgroundTasks::Executor executor = {});

    [[nodiscard]] Step step() const { return m_step; }
    void setStep(Step step);
    [[nodiscard]] const std::optional<ledra::TaxRetirementInterviewDraft>& draft() const { return m_draft; }
    [[nodiscard]] WizardFrame* frame() const { return m_frame; }
    // The preview of the current draft once it is worked out; null until then.
    [[nodiscard]] const ledra::AdvancedRetirementAnalysis* readiness() const;
    // How many projections were started: one per planner input not already known.
    [[nodiscard]] int readinessRuns() const { return m_readinessRuns; }

    // The room left under the draft year's 401(k) deferral limit (the household's for a joint
    // return with two earners, with the catch-up from age 50), never below zero.
    [[nodiscard]] static ledra::MoneyAmount capRoom(const ledra::TaxRetirementInterviewDraft& draft);
    // Green from 85 %, orange from 70 %, red below.
    [[nodiscard]] static SummaryPill::Tint successTint(double successRatePct);

private:
    struct KnownReadiness {
        ledra::AdvancedRetirementPlanInput input;
        std::int64_t startYear = 0;
        ledra::AdvancedRetirementAnalysis analysis;
    };

    void loadDraft();
    void rebuildStep();
    void rebuildFooter();
    void commitInterview();
    // After an edit: the figures that follow it on this step, and a new preview soon after.
    void draftChanged();
    void requestReadiness();
    void showReadiness();

    [[nodiscard]] QWidget* buildLoadingState();
    [[nodiscard]] QWidget* buildProfileStep();
    [[nodiscard]] QWidget* buildContributionsStep();
    [[nodiscard]] QWidget* buildLifestyleStep();
    [[nodiscard]] QWidget* buildReadinessStep();
    [[nodiscard]] QWidget* moneyField(const QString& label, ledra::MoneyAmount& amount, const char* objectName,
                                      QWidget* parent);
    [[nodiscard]] SummaryPill* metric(const QString& title, const char* objectName, QWidget* parent);
    void loadProfileSteppers();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::function<void()> m_onApplied;

    Step m_step = Step::profile;
    std::optional<ledra::TaxRetirementInterviewDraft> m_draft;
    // The sentence of a draft that could not be built; offered again with "Try Again".
    std::optional<QString> m_loadError;

    std::vector<KnownReadiness> m_known;
    std::uint64_t m_readinessGeneration = 0;
    int m_readinessRuns = 0;
    QTimer* m_readinessDelay = nullptr;

    WizardFrame* m_frame = nullptr;
    // The widgets of the step on screen that follow edits; null on other steps.
    QSpinBox* m_currentAge = nullptr;
    QSpinBox* m_retirementAge = nullptr;
    QSpinBox* m_lifeExpectancy = nullptr;
    SummaryPill* m_capRoom = nullptr;
    SummaryPill* m_nestEgg = nullptr;
    SummaryPill* m_success = nullptr;
    SummaryPill* m_fundsLast = nullptr;
    SummaryPill* m_fireTarget = nullptr;
    QLabel* m_projecting = nullptr;

    // Last: its destructor waits for a running projection before the members above go.
    BackgroundTasks m_tasks;
};

} // namespace quillfen
