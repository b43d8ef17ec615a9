/*
 * Keeps the lab's inputs and the data seeded from the vault, and tells the view when to redraw.
 * The setters ignore a value equal to the stored one and otherwise store it and emit changed().
 * Seeding writes the live defaults straight into the fields, then builds both debt plans, whose
 * refresh emits the one signal for the whole pass. Debts read from the vault are cached between
 * plan builds, and a change of the account summaries drops that cache. Once the vault is about to
 * change, neither seeding nor a plan refresh reads it again.
 */
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/FixedDecimalText.h"

#include <algorithm>
#include <cmath>

namespace quillfen {

using ledra::AccountSummary;
using ledra::AccountType;
using ledra::MoneyAmount;

// The titles double as lookup keys for labScenario(), so they must stay distinct from one another.
QString labTitle(LabScenario scenario) {
    switch (scenario) {
    case LabScenario::savingsWithdrawal:
        return QStringLiteral("Savings Withdrawal");
    case LabScenario::lumpSum:
        return QStringLiteral("Lump-Sum Windfall");
    case LabScenario::emergencyRunway:
        return QStringLiteral("Emergency Fund Runway");
    case LabScenario::extraDebt:
        return QStringLiteral("Extra Debt Payment");
    case LabScenario::affordability:
        return QStringLiteral("New Monthly Payment");
    case LabScenario::apyUpgrade:
        return QStringLiteral("APY Rate Shopper");
    }
    return {};
}

QString labSubtitle(LabScenario scenario) {
    switch (scenario) {
    case LabScenario::savingsWithdrawal:
        return QStringLiteral("Forgone APY interest & replenishment plan");
    case LabScenario::lumpSum:
        return QStringLiteral("Pay debt vs. HYSA vs. investing");
    case LabScenario::emergencyRunway:
        return QStringLiteral("How long your cash covers real spending");
    case LabScenario::extraDebt:
        return QStringLiteral("Avalanche vs. Snowball payoff impact");
    case LabScenario::affordability:
        return QStringLiteral("Monthly surplus & 5\u201310 yr opportunity cost");
    case LabScenario::apyUpgrade:
        return QStringLiteral("Extra yield from switching savings APY");
    }
    return {};
}

QString labSymbol(LabScenario scenario) {
    switch (scenario) {
    case LabScenario::savingsWithdrawal:
        return QStringLiteral("banknote");
    case LabScenario::lumpSum:
        return QStringLiteral("gift");
    case LabScenario::emergencyRunway:
        return QStringLiteral("shield.checkered");
    case LabScenario::extraDebt:
        return QStringLiteral("flame");
    case LabScenario::affordability:
        return QStringLiteral("calendar.badge.plus");
    case LabScenario::apyUpgrade:
        return QStringLiteral("percent");
    }
    return {};
}

// The match is exact, case included: "Lump-Sum Windfall" finds lumpSum, "lump-sum windfall" finds
// nothing. Only scenarios listed in kLabScenarios can be found.
std::optional<LabScenario> labScenario(const QString& title) {
    for (LabScenario scenario : kLabScenarios)
        if (labTitle(scenario) == title)
            return scenario;
    return std::nullopt;
}

// Reads nothing from the vault. Both references are kept, so the state and the vault must outlive
// every use the model makes of them.
WhatIfScenarioLabModel::WhatIfScenarioLabModel(AppState& state, ledra::LedraVault& vault,
                                               std::optional<MoneyAmount> monthlySurplus, LabScenario selected,
                                               whatif::Today today, QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault), m_monthlySurplus(monthlySurplus), m_today(std::move(today)),
      m_selected(selected) {
    // Rates start in the display locale's form, so that they read as typed ones do.
    m_texts[static_cast<std::size_t>(Text::withdraw)] = QStringLiteral("10000");
    m_texts[static_cast<std::size_t>(Text::customAPY)] = numberFieldText(QStringLiteral("4.25"));
    m_texts[static_cast<std::size_t>(Text::lumpSum)] = QStringLiteral("5000");
    m_texts[static_cast<std::size_t>(Text::lumpDebtAPR)] = numberFieldText(QStringLiteral("19.99"));
    m_texts[static_cast<std::size_t>(Text::lumpHYSA)] = numberFieldText(QStringLiteral("4.25"));
    m_texts[static_cast<std::size_t>(Text::monthlyEssential)] = QStringLiteral("3500");
    m_texts[static_cast<std::size_t>(Text::newMonthly)] = QStringLiteral("350");
    m_texts[static_cast<std::size_t>(Text::upgradeBalance)] = QStringLiteral("19000");
    m_texts[static_cast<std::size_t>(Text::currentAPY)] = numberFieldText(QStringLiteral("0.50"));
    m_texts[static_cast<std::size_t>(Text::targetAPY)] = numberFieldText(QStringLiteral("4.50"));
    // The flag is never cleared, so a model serves one vault only.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { m_vaultGone = true; });
    // The derived deposit figures follow the live balances.
    connect(&m_state, &AppState::accountSummariesChanged, this, [this] {
        // Only the cache goes here. The plans keep their last result until refreshDebtPlans()
        // runs, which then reads the debts again.
        m_debts.reset();
        Q_EMIT changed();
    });
}

// Each part that finds nothing usable leaves its fields as they were, so the constructor's values
// survive an empty or unreadable vault.
void WhatIfScenarioLabModel::seedLiveDefaults() {
    if (m_vaultGone)
        return;
    // The stored selection is not passed on, so seeding replaces the user's pick with the first
    // savings account, or else the first deposit account.
    const std::optional<AccountSummary> account = whatif::chosenAccount(depositAccounts(), QString());
    if (account) {
        m_texts[static_cast<std::size_t>(Text::selectedAccountId)] = account->account.id;
        // An overdrawn balance is seeded by its size: -200 goes in as 200.
        m_texts[static_cast<std::size_t>(Text::upgradeBalance)] = fieldText(account->currentBalance.magnitude());
        const std::optional<double> rate = account->account.interestRate;
        // A missing, zero, negative or non-finite rate leaves all three rate fields alone.
        if (rate && std::isfinite(*rate) && *rate > 0) {
            const QString rateText = shownDecimal(*rate, 2);
            m_texts[static_cast<std::size_t>(Text::customAPY)] = rateText;
            m_texts[static_cast<std::size_t>(Text::lumpHYSA)] = rateText;
            m_texts[static_cast<std::size_t>(Text::currentAPY)] = rateText;
        }
    }

    // Lines of credit are left out here, as the lump-sum comparison names cards and loans.
    std::optional<double> highest;
    for (const AccountSummary& summary : m_state.accountSummaries()) {
        const AccountType type = summary.account.type;
        // Owing means a negative balance, so a card that is paid off or in credit does not count,
        // however high its rate.
        if ((type != AccountType::creditCard && type != AccountType::liability && type != AccountType::loan) ||
            !summary.currentBalance.isNegative())
            continue;
        const std::optional<double> rate = summary.account.interestRate;
        if (rate && std::isfinite(*rate) && *rate > 0)
            highest = std::max(highest.value_or(*rate), *rate);
    }
    // The number is kept besides the text because lumpSumWorkspace() falls back on it when the
    // field is blank. With cards at 24.99 and 19.99 and a loan at 6.5, both become 24.99.
    if (highest) {
        m_highestDebtAPR = *highest;
        m_texts[static_cast<std::size_t>(Text::lumpDebtAPR)] = shownDecimal(*highest, 2);
    }

    if (const auto rows = whatif::recentCashFlow(m_vault, m_today()))
        if (const auto average = whatif::averageMonthlySpending(*rows)) {
            m_avgMonthlySpending = *average;
            m_texts[static_cast<std::size_t>(Text::monthlyEssential)] = fieldText(*average);
        }

    // Must come before the refresh, which would otherwise plan with debts cached earlier.
    m_debts.reset();
    refreshDebtPlans();
}

// Builds both plans together, from the same debts, extra payment and date, so that their
// difference comes from the strategy alone.
void WhatIfScenarioLabModel::refreshDebtPlans() {
    if (m_vaultGone)
        return;
    const ledra::LocalDate today = m_today();
    // A failed read is cached too, with its sentence, and is not tried again until the cache is
    // dropped.
    if (!m_debts)
        m_debts = whatif::readDebts(m_vault);
    m_avalanchePlan = whatif::debtPlan(*m_debts, ledra::DebtPayoffStrategy::avalanche, m_extraDebtMonthly, today);
    m_snowballPlan = whatif::debtPlan(*m_debts, ledra::DebtPayoffStrategy::snowball, m_extraDebtMonthly, today);
    Q_EMIT changed();
}

void WhatIfScenarioLabModel::setSelected(LabScenario scenario) {
    if (scenario == m_selected)
        return;
    m_selected = scenario;
    Q_EMIT changed();
}

// The enumerator is the index into m_texts, so a new Text entry needs a larger array.
const QString& WhatIfScenarioLabModel::text(Text field) const { return m_texts[static_cast<std::size_t>(field)]; }

// The text is stored as typed, even when it reads as no amount or rate; the workspaces judge it
// when they are drawn.
void WhatIfScenarioLabModel::setText(Text field, const QString& text) {
    QString& stored = m_texts[static_cast<std::size_t>(field)];
    if (stored == text)
        return;
    stored = text;
    Q_EMIT changed();
}

void WhatIfScenarioLabModel::setReplenishMonths(std::optional<std::int64_t> months) {
    if (months == m_replenishMonths)
        return;
    m_replenishMonths = months;
    Q_EMIT changed();
}

void WhatIfScenarioLabModel::setLumpSumYears(std::int64_t years) {
    if (years == m_lumpSumYears)
        return;
    m_lumpSumYears = years;
    Q_EMIT changed();
}

// NaN differs even from itself, so without the finite check it would be stored and each repeat
// would signal a change.
void WhatIfScenarioLabModel::setLumpInvestReturn(double percent) {
    if (!std::isfinite(percent) || percent == m_lumpInvestReturn)
        return;
    m_lumpInvestReturn = percent;
    Q_EMIT changed();
}

void WhatIfScenarioLabModel::setTargetRunwayMonths(std::int64_t months) {
    if (months == m_targetRunwayMonths)
        return;
    m_targetRunwayMonths = months;
    Q_EMIT changed();
}

// Compares after snapping, so a drag within one step costs no simulation: 260 snaps to 250 and
// changes nothing at the default, while 1,240 becomes 1,250 and rebuilds. The refresh emits
// changed().
void WhatIfScenarioLabModel::setExtraDebtMonthly(double dollars) {
    if (!std::isfinite(dollars))
        return;
    const double stepped = whatif::sliderValue(dollars, kMinimumExtra, kMaximumExtra, kExtraStep);
    if (stepped == m_extraDebtMonthly)
        return;
    m_extraDebtMonthly = stepped;
    refreshDebtPlans();
}

std::vector<AccountSummary> WhatIfScenarioLabModel::depositAccounts() const {
    return whatif::depositAccounts(m_state.accountSummaries());
}

MoneyAmount WhatIfScenarioLabModel::liquidCashTotal() const { return whatif::liquidCash(depositAccounts()); }

// Looked up on each call, so an id that has left the list falls back to another account.
std::optional<AccountSummary> WhatIfScenarioLabModel::chosenDepositAccount() const {
    return whatif::chosenAccount(depositAccounts(), text(Text::selectedAccountId));
}

void WhatIfScenarioLabModel::useAverageSpending() {
    setText(Text::monthlyEssential, fieldText(m_avgMonthlySpending));
}

void WhatIfScenarioLabModel::useAllBankingCash() { setText(Text::upgradeBalance, fieldText(liquidCashTotal())); }

} // namespace quillfen
