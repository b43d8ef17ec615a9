#pragma once

#include "Models/Budget/BudgetMonthReport.h"
#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Planners/WhatIfInputs.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
enum class LabScenario;

// The home dashboard's what-if card: four quick scenarios on the live balances, one at a time.
// It keeps what the user typed for as long as the dashboard is on screen, and works out every
// text and colour of the four bodies from it without widgets. It only reads the vault.
class HomeWhatIfCardModel : public QObject {
    Q_OBJECT

public:
    enum class Scenario { savingsWithdrawal, extraDebtPay, newMonthlyBill, emergencyRunway };
    enum class ReplenishHorizon { sixMonths, twelveMonths, twentyFourMonths, never };

    static constexpr std::array<Scenario, 4> kScenarios{Scenario::savingsWithdrawal, Scenario::extraDebtPay,
                                                        Scenario::newMonthlyBill, Scenario::emergencyRunway};
    static constexpr std::array<ReplenishHorizon, 4> kHorizons{
        ReplenishHorizon::sixMonths, ReplenishHorizon::twelveMonths, ReplenishHorizon::twentyFourMonths,
        ReplenishHorizon::never};

    // "Savings Withdrawal" and its pill "Withdrawal", and so on.
    [[nodiscard]] static QString title(Scenario scenario);
    [[nodiscard]] static QString pillTitle(Scenario scenario);
    // The lab's scenario the card opens it on.
    [[nodiscard]] static LabScenario labScenario(Scenario scenario);
    // "6 months" ... "When I'm able"; the months to put the money back, none for never.
    [[nodiscard]] static QString label(ReplenishHorizon horizon);
    [[nodiscard]] static std::optional<std::int64_t> months(ReplenishHorizon horizon);

    // The month's surplus the card judges a new bill against: income less spending and unbudgeted
    // spending of today's month. None when the month has no income line (there is then nothing
    // to judge against but minus the spending), or when the figure is beyond the range of money.
    [[nodiscard]] static std::optional<ledra::MoneyAmount> monthlySurplus(const ledra::BudgetMonthReport& report);

    struct WithdrawalBody {
        // The account picker: one entry per checking or savings account, none without any.
        std::vector<std::pair<QString, QString>> accounts; // id, name
        QString currentAccountId;
        // "4.25% APY" when the chosen account has a rate of its own (zero too); none offers the
        // fallback field instead.
        std::optional<QString> rateLabel;
        WhatIfFigure oneYear;
        WhatIfFigure fiveYear;
        // Only with a chosen account, in its own currency.
        std::optional<WhatIfFigure> balanceAfter;
        QString sentence;
    };
    struct ExtraDebtBody {
        // "+$200.00/mo"
        QString extraText;
        // Both with a plan that holds debts.
        std::optional<WhatIfFigure> interestSaved;
        std::optional<WhatIfFigure> timeSaved;
        // The no-debt sentence, or why the plan could not be built; empty with figures.
        QString message;
        SemanticColor messageTint = SemanticColor::green;
    };
    struct AffordabilityBody {
        WhatIfFigure annualCost;
        WhatIfFigure fiveYearValue;
        // Only with a surplus from the host.
        std::optional<QString> verdict;
        SemanticColor verdictTint = SemanticColor::green;
    };
    struct RunwayBody {
        WhatIfFigure runway;
        WhatIfFigure target;
        WhatIfFigure liquidCash;
        QString sentence;
    };

    // Nothing is loaded until appear().
    HomeWhatIfCardModel(AppState& state, ledra::LedraVault& vault, std::optional<ledra::MoneyAmount> monthlySurplus,
                        whatif::Today today = &ledra::LocalDate::today, QObject* parent = nullptr);

    // Whether the model reads this vault; no longer once the vault it was made on is being
    // replaced, after which it reads nothing.
    [[nodiscard]] bool isFor(const ledra::LedraVault* vault) const { return !m_vaultGone && vault == &m_vault; }
    [[nodiscard]] AppState& state() const { return m_state; }
    [[nodiscard]] ledra::LedraVault& vault() const { return m_vault; }
    [[nodiscard]] const whatif::Today& today() const { return m_today; }

    // The card came on screen: the savings account is checked, and what the scenario on show
    // needs is loaded. The debt preview and the spending average are shown by their own scenarios
    // only, and choosing either loads it afresh, so nothing is read for them before then.
    void appear();

    [[nodiscard]] Scenario scenario() const { return m_scenario; }
    void setScenario(Scenario scenario);
    [[nodiscard]] const std::optional<ledra::MoneyAmount>& surplus() const { return m_monthlySurplus; }
    void setMonthlySurplus(std::optional<ledra::MoneyAmount> surplus);

    [[nodiscard]] const std::optional<QString>& selectedSavingsAccountId() const { return m_selectedSavingsAccountId; }
    // The picker's text binding: an empty text clears the choice.
    void setActiveAccountId(const QString& id);
    [[nodiscard]] QString activeAccountId() const;
    [[nodiscard]] const QString& withdrawalAmountText() const { return m_withdrawalAmountText; }
    void setWithdrawalAmountText(const QString& text);
    [[nodiscard]] const QString& fallbackAPYText() const { return m_fallbackAPYText; }
    void setFallbackAPYText(const QString& text);
    // The rate the fallback field's text gives: a number in the display locale, blanks around it
    // and a percent sign after it allowed; the default of 4.25 when the text is blank, none when it
    // reads as no number.
    [[nodiscard]] static std::optional<double> fallbackAPY(const QString& text);
    // Why the fallback field's text gives no rate; empty when it gives one.
    [[nodiscard]] static QString fallbackAPYProblem(const QString& text);
    [[nodiscard]] ReplenishHorizon replenishHorizon() const { return m_replenishHorizon; }
    void setReplenishHorizon(ReplenishHorizon horizon);
    [[nodiscard]] double extraDebtDollars() const { return m_extraDebtDollars; }
    // Held to the slider's 50 to 1,000 in steps of 25; rebuilds the preview.
    void setExtraDebtDollars(double dollars);
    [[nodiscard]] const WhatIfDebtPlan& debtPlanPreview() const { return m_debtPlanPreview; }
    [[nodiscard]] const QString& newMonthlyCostText() const { return m_newMonthlyCostText; }
    void setNewMonthlyCostText(const QString& text);
    [[nodiscard]] ledra::MoneyAmount averageMonthlySpend() const { return m_avgMonthlySpend; }

    [[nodiscard]] std::vector<ledra::AccountSummary> depositAccounts() const;
    [[nodiscard]] std::optional<ledra::AccountSummary> chosenAccount() const;

    [[nodiscard]] WithdrawalBody withdrawalBody() const;
    [[nodiscard]] ExtraDebtBody extraDebtBody() const;
    [[nodiscard]] AffordabilityBody affordabilityBody() const;
    [[nodiscard]] RunwayBody runwayBody() const;

    // "Open Planner": the loans and debt screen.
    void openPlanner();

    void syncDefaultSavingsAccount();
    void recomputeDebtPreview();
    void loadAverageSpending();

Q_SIGNALS:
    // Any input, loaded figure or account changed: the face redraws.
    void changed();

private:
    void accountsChanged();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::optional<ledra::MoneyAmount> m_monthlySurplus;
    whatif::Today m_today;
    bool m_vaultGone = false;
    Scenario m_scenario = Scenario::savingsWithdrawal;
    std::optional<QString> m_selectedSavingsAccountId;
    QString m_withdrawalAmountText = QStringLiteral("10000");
    QString m_fallbackAPYText; // 4.25 in the display locale's form
    ReplenishHorizon m_replenishHorizon = ReplenishHorizon::twelveMonths;
    double m_extraDebtDollars = 200;
    // Read again after any change of the accounts or their entries; none until needed.
    std::optional<WhatIfDebts> m_debts;
    WhatIfDebtPlan m_debtPlanPreview;
    QString m_newMonthlyCostText = QStringLiteral("350");
    ledra::MoneyAmount m_avgMonthlySpend = ledra::MoneyAmount::dollars(3500);
    std::vector<QString> m_depositIds;
};

} // namespace quillfen
