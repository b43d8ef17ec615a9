#pragma once

#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Planners/WhatIfInputs.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The six scenarios of the lab, in the order of its list.
enum class LabScenario { savingsWithdrawal, lumpSum, emergencyRunway, extraDebt, affordability, apyUpgrade };

inline constexpr std::array<LabScenario, 6> kLabScenarios{LabScenario::savingsWithdrawal, LabScenario::lumpSum,
                                                          LabScenario::emergencyRunway,   LabScenario::extraDebt,
                                                          LabScenario::affordability,     LabScenario::apyUpgrade};

// "Savings Withdrawal", its subtitle and the name of its symbol.
[[nodiscard]] QString labTitle(LabScenario scenario);
[[nodiscard]] QString labSubtitle(LabScenario scenario);
[[nodiscard]] QString labSymbol(LabScenario scenario);
// The scenario of that title; none for any other text.
[[nodiscard]] std::optional<LabScenario> labScenario(const QString& title);

// The scenario lab: every input of its six workspaces (kept while the user switches between
// them), the defaults it seeds from the vault's balances, rates and spending, the avalanche and
// snowball payoff plans, and every text and colour of the workspaces, worked out without widgets.
// It only reads the vault; a failed read is not reported, except a debt plan that cannot be built,
// whose sentence the extra-payment workspace shows.
class WhatIfScenarioLabModel : public QObject {
    Q_OBJECT

public:
    // The inputs typed as text.
    enum class Text {
        selectedAccountId,
        withdraw,
        customAPY,
        lumpSum,
        lumpDebtAPR,
        lumpHYSA,
        monthlyEssential,
        newMonthly,
        upgradeBalance,
        currentAPY,
        targetAPY,
    };

    struct WithdrawalWorkspace {
        // The account menu: id and item text ("Rainy Day — $8,000.00 (3.50% APY)").
        std::vector<std::pair<QString, QString>> accounts;
        QString selectedAccountId;
        // "Assumed APY (%)" is offered without an account, or for one without a rate.
        bool showsAssumedAPY = true;
        std::array<WhatIfFigure, 3> tiles{};
        WhatIfBanner banner;
    };
    struct LumpSumBar {
        QString category;
        double gain = 0;
        bool isBest = false;
        QString annotation;
        bool operator==(const LumpSumBar&) const = default;
    };
    struct LumpSumWorkspace {
        QString chartTitle;
        std::vector<LumpSumBar> bars;
        std::optional<WhatIfBanner> banner;
    };
    struct RunwayWorkspace {
        QString liquidCash;
        // "Use 90-Day Avg ($2,500.00)", only with an average above zero.
        std::optional<QString> averageButton;
        std::array<WhatIfFigure, 3> tiles{};
        // 0 to 1, with its "48%".
        double progress = 0;
        QString progressText;
        bool funded = false;
    };
    struct ExtraDebtWorkspace {
        QString extraText;
        // The three tiles with both plans and debts; otherwise the banner.
        std::vector<WhatIfFigure> tiles;
        std::optional<WhatIfBanner> banner;
    };
    struct AffordabilityWorkspace {
        std::array<WhatIfFigure, 3> tiles{};
        std::optional<WhatIfBanner> banner;
    };
    struct APYWorkspace {
        // "Use All Banking Cash ($12,000.00)", only with banking cash above zero.
        std::optional<QString> cashButton;
        std::array<WhatIfFigure, 2> tiles{};
    };

    static constexpr double kMinimumExtra = 50;
    static constexpr double kMaximumExtra = 2000;
    static constexpr double kExtraStep = 25;

    // Every input at its first value; seedLiveDefaults() fills in the live ones.
    WhatIfScenarioLabModel(AppState& state, ledra::LedraVault& vault, std::optional<ledra::MoneyAmount> monthlySurplus,
                           LabScenario selected, whatif::Today today = &ledra::LocalDate::today,
                           QObject* parent = nullptr);

    // Overwrites the live inputs: the first savings (else deposit) account with its balance and
    // rate, the highest owing debt rate, the 90-day average spending; then builds both plans.
    void seedLiveDefaults();
    void refreshDebtPlans();

    [[nodiscard]] LabScenario selected() const { return m_selected; }
    void setSelected(LabScenario scenario);

    [[nodiscard]] const QString& text(Text field) const;
    void setText(Text field, const QString& text);
    [[nodiscard]] std::optional<std::int64_t> replenishMonths() const { return m_replenishMonths; }
    void setReplenishMonths(std::optional<std::int64_t> months);
    [[nodiscard]] std::int64_t lumpSumYears() const { return m_lumpSumYears; }
    void setLumpSumYears(std::int64_t years);
    [[nodiscard]] double lumpInvestReturn() const { return m_lumpInvestReturn; }
    // A value that is not finite is refused.
    void setLumpInvestReturn(double percent);
    [[nodiscard]] std::int64_t targetRunwayMonths() const { return m_targetRunwayMonths; }
    void setTargetRunwayMonths(std::int64_t months);
    [[nodiscard]] double extraDebtMonthly() const { return m_extraDebtMonthly; }
    // Held to the slider's 50 to 2,000 in steps of 25; a change rebuilds both plans.
    void setExtraDebtMonthly(double dollars);

    [[nodiscard]] ledra::MoneyAmount averageMonthlySpending() const { return m_avgMonthlySpending; }
    [[nodiscard]] double highestDebtAPR() const { return m_highestDebtAPR; }
    [[nodiscard]] const WhatIfDebtPlan& avalanchePlan() const { return m_avalanchePlan; }
    [[nodiscard]] const WhatIfDebtPlan& snowballPlan() const { return m_snowballPlan; }
    [[nodiscard]] const std::optional<ledra::MoneyAmount>& monthlySurplus() const { return m_monthlySurplus; }

    [[nodiscard]] std::vector<ledra::AccountSummary> depositAccounts() const;
    [[nodiscard]] ledra::MoneyAmount liquidCashTotal() const;
    [[nodiscard]] std::optional<ledra::AccountSummary> chosenDepositAccount() const;

    // "Use 90-Day Avg": the average into the essential costs.
    void useAverageSpending();
    // "Use All Banking Cash": the banking cash into the savings balance.
    void useAllBankingCash();

    [[nodiscard]] WithdrawalWorkspace withdrawalWorkspace() const;
    [[nodiscard]] LumpSumWorkspace lumpSumWorkspace() const;
    [[nodiscard]] RunwayWorkspace runwayWorkspace() const;
    [[nodiscard]] ExtraDebtWorkspace extraDebtWorkspace() const;
    [[nodiscard]] AffordabilityWorkspace affordabilityWorkspace() const;
    [[nodiscard]] APYWorkspace apyWorkspace() const;

Q_SIGNALS:
    // An input, a seeded value, a plan or an account changed: the workspace redraws.
    void changed();

private:
    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::optional<ledra::MoneyAmount> m_monthlySurplus;
    whatif::Today m_today;
    // Set once the vault is being replaced: the lab then reads nothing more.
    bool m_vaultGone = false;
    LabScenario m_selected;
    ledra::MoneyAmount m_avgMonthlySpending = ledra::MoneyAmount::dollars(3500);
    double m_highestDebtAPR = whatif::kDefaultCardAPR;
    std::array<QString, 11> m_texts;
    std::optional<std::int64_t> m_replenishMonths = 12;
    std::int64_t m_lumpSumYears = 5;
    double m_lumpInvestReturn = 7.0;
    std::int64_t m_targetRunwayMonths = 6;
    double m_extraDebtMonthly = 250.0;
    // Read when the lab is shown and again after any change of the accounts or their entries, so
    // that a slider step only simulates.
    std::optional<WhatIfDebts> m_debts;
    WhatIfDebtPlan m_avalanchePlan;
    WhatIfDebtPlan m_snowballPlan;
};

} // namespace quillfen
