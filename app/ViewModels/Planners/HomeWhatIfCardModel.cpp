/*
 * Backs a small what-if calculator with four scenarios: taking money out of savings, paying extra
 * on debt, adding a monthly bill, and how long cash lasts. Setters store the input, return early
 * when nothing differs, and otherwise emit changed(); the four body methods then derive texts and
 * tints on demand from that stored state and the current account summaries. Debt plans and average
 * spending need vault reads, so they are loaded by separate steps and kept in members that the
 * bodies merely display. Those steps emit nothing themselves, so callers run them first and signal
 * afterwards. Once the vault is about to change, they stop reading and the last loaded figures
 * stay.
 */
#include "ViewModels/Planners/HomeWhatIfCardModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "App/SidebarDestination.h"
#include "Models/Values/FixedDecimalText.h"
#include "Services/Planners/PlanningMoney.h"
#include "Services/Planners/PlanningService.h"
#include "ViewModels/Loans/LoanPresentation.h"
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillfen {

using ledra::MoneyAmount;
using ledra::PlanningService;
namespace PlanningMoney = ledra::PlanningMoney;

namespace {

// Stands in both for a blank rate field and, in withdrawalBody(), for text that gives no rate.
// Keep it equal to the "4.25" the constructor puts in the field, or clearing the field would give
// a different rate from the one first shown.
constexpr double kDefaultFallbackAPY = 4.25;

const QString kUsd = QStringLiteral("USD");

// The card's slider: 50 to 1,000 in steps of 25.
constexpr double kMinimumExtra = 50;
constexpr double kMaximumExtra = 1000;
constexpr double kExtraStep = 25;

} // namespace

QString HomeWhatIfCardModel::title(Scenario scenario) {
    switch (scenario) {
    case Scenario::savingsWithdrawal:
        return QStringLiteral("Savings Withdrawal");
    case Scenario::extraDebtPay:
        return QStringLiteral("Extra Debt Payment");
    case Scenario::newMonthlyBill:
        return QStringLiteral("New Monthly Cost");
    case Scenario::emergencyRunway:
        return QStringLiteral("Emergency Runway");
    }
    // Reached only by a value outside the enumerators; it gives an empty text. With no default
    // case in the switch, compilers can warn when a new scenario is left out.
    return {};
}

QString HomeWhatIfCardModel::pillTitle(Scenario scenario) {
    switch (scenario) {
    case Scenario::savingsWithdrawal:
        return QStringLiteral("Withdrawal");
    case Scenario::extraDebtPay:
        return QStringLiteral("Extra Debt");
    case Scenario::newMonthlyBill:
        return QStringLiteral("New Bill");
    case Scenario::emergencyRunway:
        return QStringLiteral("Runway");
    }
    return {};
}

// The two enums name some scenarios differently: newMonthlyBill opens affordability, and
// extraDebtPay opens extraDebt. Map by meaning, not by position or spelling.
LabScenario HomeWhatIfCardModel::labScenario(Scenario scenario) {
    switch (scenario) {
    case Scenario::savingsWithdrawal:
        return LabScenario::savingsWithdrawal;
    case Scenario::extraDebtPay:
        return LabScenario::extraDebt;
    case Scenario::newMonthlyBill:
        return LabScenario::affordability;
    case Scenario::emergencyRunway:
        return LabScenario::emergencyRunway;
    }
    return LabScenario::savingsWithdrawal;
}

QString HomeWhatIfCardModel::label(ReplenishHorizon horizon) {
    switch (horizon) {
    case ReplenishHorizon::sixMonths:
        return QStringLiteral("6 months");
    case ReplenishHorizon::twelveMonths:
        return QStringLiteral("12 months");
    case ReplenishHorizon::twentyFourMonths:
        return QStringLiteral("24 months");
    case ReplenishHorizon::never:
        return QStringLiteral("When I'm able");
    }
    return {};
}

// The number goes straight into the withdrawal calculation, while label() supplies the words for
// the same horizon, so the two switches must be changed together.
std::optional<std::int64_t> HomeWhatIfCardModel::months(ReplenishHorizon horizon) {
    switch (horizon) {
    case ReplenishHorizon::sixMonths:
        return 6;
    case ReplenishHorizon::twelveMonths:
        return 12;
    case ReplenishHorizon::twentyFourMonths:
        return 24;
    case ReplenishHorizon::never:
        return std::nullopt;
    }
    return std::nullopt;
}

// With income 4,000, expenses 3,000 and unbudgeted spending 200 the surplus is 800. It may be
// negative; only a missing income line or an overflow gives none, and affordabilityBody() then
// gives no verdict on whether the cost fits.
std::optional<MoneyAmount> HomeWhatIfCardModel::monthlySurplus(const ledra::BudgetMonthReport& report) {
    if (report.incomeItems.empty())
        return std::nullopt;
    try {
        return report.actualIncome - report.actualExpenses - report.unbudgetedSpending;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

HomeWhatIfCardModel::HomeWhatIfCardModel(AppState& state, ledra::LedraVault& vault,
                                         std::optional<MoneyAmount> monthlySurplus, whatif::Today today,
                                         QObject* parent)
    : QObject(parent), m_state(state), m_vault(vault), m_monthlySurplus(monthlySurplus), m_today(std::move(today)),
      m_fallbackAPYText(numberFieldText(QStringLiteral("4.25"))) {
    // Both connections name this object as receiver or context, so Qt drops them when the model is
    // destroyed and the lambda can't run on a dead object.
    connect(&m_state, &AppState::accountSummariesChanged, this, &HomeWhatIfCardModel::accountsChanged);
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { m_vaultGone = true; });
    // Records the starting list so that accountsChanged() has something to compare with. No
    // account is selected here; appear() does that through syncDefaultSavingsAccount().
    for (const ledra::AccountSummary& summary : depositAccounts())
        m_depositIds.push_back(summary.account.id);
}

void HomeWhatIfCardModel::appear() {
    syncDefaultSavingsAccount();
    if (m_scenario == Scenario::extraDebtPay)
        recomputeDebtPreview();
    else if (m_scenario == Scenario::emergencyRunway)
        loadAverageSpending();
    // Emitted even if nothing differs, and last, so that listeners read the synced account and the
    // freshly loaded figures.
    Q_EMIT changed();
}

void HomeWhatIfCardModel::accountsChanged() {
    // Every write to the accounts or their entries changes the summaries; the debts follow it.
    m_debts.reset();
    std::vector<QString> ids;
    for (const ledra::AccountSummary& summary : depositAccounts())
        ids.push_back(summary.account.id);
    // The ids are compared in order, so a reordered list counts as a change too. Syncing then is
    // harmless, because a selection still in the list is kept.
    if (ids != m_depositIds) {
        m_depositIds = std::move(ids);
        syncDefaultSavingsAccount();
    }
    // Balances show live even when the list of accounts stays the same.
    Q_EMIT changed();
}

void HomeWhatIfCardModel::setScenario(Scenario scenario) {
    if (scenario == m_scenario)
        return;
    // The scenario is set and its data loaded before changed() goes out, so a redraw doesn't show
    // figures left from an earlier visit. The other two scenarios need no load, as their bodies
    // work from inputs and live accounts.
    m_scenario = scenario;
    if (scenario == Scenario::emergencyRunway)
        loadAverageSpending();
    else if (scenario == Scenario::extraDebtPay)
        recomputeDebtPreview();
    Q_EMIT changed();
}

// Nothing has to be recomputed here, because affordabilityBody() reads the surplus anew each time
// it is called.
void HomeWhatIfCardModel::setMonthlySurplus(std::optional<MoneyAmount> surplus) {
    if (surplus == m_monthlySurplus)
        return;
    m_monthlySurplus = surplus;
    Q_EMIT changed();
}

void HomeWhatIfCardModel::setActiveAccountId(const QString& id) {
    // Empty text becomes nullopt, so "no choice" has a single form and the comparison below works.
    // The id isn't checked against the deposit accounts here; syncDefaultSavingsAccount() replaces
    // an unknown one when it next runs.
    std::optional<QString> selected = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    if (selected == m_selectedSavingsAccountId)
        return;
    m_selectedSavingsAccountId = std::move(selected);
    Q_EMIT changed();
}

// An explicit selection wins. Without one, the id is that of the account chosenAccount() falls
// back to, so the picker and the figures name the same account.
QString HomeWhatIfCardModel::activeAccountId() const {
    if (m_selectedSavingsAccountId)
        return *m_selectedSavingsAccountId;
    if (const auto chosen = chosenAccount())
        return chosen->account.id;
    return {};
}

// The text is kept exactly as typed, even when it is no amount, so the field isn't rewritten under
// the user. withdrawalBody() parses it and reports any problem.
void HomeWhatIfCardModel::setWithdrawalAmountText(const QString& text) {
    if (text == m_withdrawalAmountText)
        return;
    m_withdrawalAmountText = text;
    Q_EMIT changed();
}

std::optional<double> HomeWhatIfCardModel::fallbackAPY(const QString& text) {
    QString number = text.trimmed();
    // One trailing percent sign is removed, then the blanks before it: "4.5 %" becomes "4.5". A
    // lone "%" ends up empty and so gives the default rate.
    if (number.endsWith(QLatin1Char('%')))
        number = number.chopped(1).trimmed();
    if (number.isEmpty())
        return kDefaultFallbackAPY;
    return whatif::typedRate(number);
}

QString HomeWhatIfCardModel::fallbackAPYProblem(const QString& text) {
    // The rate parser decides first, so text it accepts, such as "4.5%", is never reported as a
    // problem. The general number check only supplies wording for text already rejected, with the
    // quoted message as the last resort.
    if (fallbackAPY(text))
        return {};
    if (QString problem = typedNumberProblem(text); !problem.isEmpty())
        return problem;
    return QStringLiteral("\u201C%1\u201D is not a rate.").arg(text.trimmed());
}

void HomeWhatIfCardModel::setFallbackAPYText(const QString& text) {
    if (text == m_fallbackAPYText)
        return;
    m_fallbackAPYText = text;
    Q_EMIT changed();
}

void HomeWhatIfCardModel::setReplenishHorizon(ReplenishHorizon horizon) {
    if (horizon == m_replenishHorizon)
        return;
    m_replenishHorizon = horizon;
    Q_EMIT changed();
}

void HomeWhatIfCardModel::setExtraDebtDollars(double dollars) {
    // NaN and infinities are dropped before the value is fitted to the slider, so they can't reach
    // the stored amount or the debt plan.
    if (!std::isfinite(dollars))
        return;
    const double stepped = whatif::sliderValue(dollars, kMinimumExtra, kMaximumExtra, kExtraStep);
    // Comparing after the fit means that movement within one step doesn't rebuild the plan. Exact
    // comparison of doubles works because multiples of 25 in this range are represented exactly.
    if (stepped == m_extraDebtDollars)
        return;
    m_extraDebtDollars = stepped;
    recomputeDebtPreview();
    Q_EMIT changed();
}

void HomeWhatIfCardModel::setNewMonthlyCostText(const QString& text) {
    if (text == m_newMonthlyCostText)
        return;
    m_newMonthlyCostText = text;
    Q_EMIT changed();
}

// Filtered from the state's summaries on each call and not cached, so balances in the bodies are
// current. m_depositIds holds ids only, to detect changes in the list.
std::vector<ledra::AccountSummary> HomeWhatIfCardModel::depositAccounts() const {
    return whatif::depositAccounts(m_state.accountSummaries());
}

std::optional<ledra::AccountSummary> HomeWhatIfCardModel::chosenAccount() const {
    return whatif::chosenAccount(depositAccounts(), m_selectedSavingsAccountId.value_or(QString()));
}

void HomeWhatIfCardModel::syncDefaultSavingsAccount() {
    const std::vector<ledra::AccountSummary> deposits = depositAccounts();
    // A selection that is still a deposit account is left alone, so the user's pick survives
    // balance updates and added accounts.
    if (m_selectedSavingsAccountId &&
        std::any_of(deposits.begin(), deposits.end(),
                    [&](const ledra::AccountSummary& s) { return s.account.id == *m_selectedSavingsAccountId; }))
        return;
    // An empty id asks the shared helper for its default account. If it has none to offer, the
    // selection is cleared rather than left pointing at an account that is gone.
    if (const auto first = whatif::chosenAccount(deposits, QString()))
        m_selectedSavingsAccountId = first->account.id;
    else
        m_selectedSavingsAccountId.reset();
}

void HomeWhatIfCardModel::recomputeDebtPreview() {
    if (m_vaultGone)
        return;
    // The debts are read once and reused while the slider moves; only the plan is rebuilt for each
    // new extra amount.
    if (!m_debts)
        m_debts = whatif::readDebts(m_vault);
    // Avalanche puts the extra money on the debt with the highest interest rate first.
    m_debtPlanPreview = whatif::debtPlan(*m_debts, ledra::DebtPayoffStrategy::avalanche, m_extraDebtDollars, m_today());
}

void HomeWhatIfCardModel::loadAverageSpending() {
    if (m_vaultGone)
        return;
    const auto rows = whatif::recentCashFlow(m_vault, m_today());
    // Without rows, or without an average from them, the former figure stays. Until a load
    // succeeds that is the starting 3,500 dollars, so runwayBody() has a figure to work with.
    if (!rows)
        return;
    if (const auto average = whatif::averageMonthlySpending(*rows))
        m_avgMonthlySpend = *average;
}

void HomeWhatIfCardModel::openPlanner() {
    m_state.setSelection(SidebarDestination(SidebarDestination::Kind::loansAndDebt));
}

HomeWhatIfCardModel::WithdrawalBody HomeWhatIfCardModel::withdrawalBody() const {
    WithdrawalBody body;
    const std::vector<ledra::AccountSummary> deposits = depositAccounts();
    for (const ledra::AccountSummary& summary : deposits)
        body.accounts.emplace_back(summary.account.id, summary.account.name);
    body.currentAccountId = activeAccountId();
    const std::optional<ledra::AccountSummary> chosen = chosenAccount();

    const MoneyAmount withdrawal = whatif::typedAmount(m_withdrawalAmountText);
    const std::optional<double> typedFallback = fallbackAPY(m_fallbackAPYText);
    const double fallback = typedFallback.value_or(kDefaultFallbackAPY);
    const std::optional<double> ownRate = chosen ? chosen->account.interestRate : std::nullopt;
    // The account's own rate is used only if it is finite and above zero; otherwise the fallback
    // applies, and a negative result is raised to 0. With an own rate of 0 and a fallback of 4.25,
    // apy is 4.25, and the label below shows "4.25% APY" because the account does have a rate.
    const double apy = std::max(ownRate && std::isfinite(*ownRate) && *ownRate > 0 ? *ownRate : fallback, 0.0);
    if (ownRate)
        body.rateLabel = shownDecimal(apy, 2) + QStringLiteral("% APY");

    const PlanningService::SavingsWithdrawalResult result =
        PlanningService::savingsWithdrawalImpact(withdrawal, apy, months(m_replenishHorizon));
    body.oneYear = {
        QStringLiteral("1-Yr Forgone Interest"), whatif::usd(result.oneYearForgoneInterest), {}, SemanticColor::orange};
    body.fiveYear = {QStringLiteral("5-Yr Opportunity Cost"),
                     whatif::usd(result.fiveYearOpportunityCost),
                     {},
                     SemanticColor::orange};
    if (chosen) {
        // Saturating arithmetic stops at the limit of the money range instead of throwing, so a
        // huge typed amount can't break the redraw. 8,000 less 10,000 gives -2,000, shown in red.
        const MoneyAmount after = PlanningMoney::saturatingSubtract(chosen->currentBalance, withdrawal);
        body.balanceAfter = WhatIfFigure{QStringLiteral("Balance After"),
                                         whatif::money(after, chosen->account.currencyCode),
                                         {},
                                         after.isNegative() ? SemanticColor::red : SemanticColor::primary};
    }
    // The wording follows the result, not the horizon, so the dereference in the other branch is
    // reached only when a monthly amount exists.
    if (!result.monthlyReplenishAmount)
        body.sentence = QStringLiteral("Without replenishing, keeping ") + whatif::usd(withdrawal) +
                        QStringLiteral(" out of a ") + shownDecimal(apy, 2) +
                        QStringLiteral("% account forfeits ") + whatif::usd(result.fiveYearOpportunityCost) +
                        QStringLiteral(" in compounded interest over 5 years.");
    else
        body.sentence = QStringLiteral("Replacing ") + whatif::usd(withdrawal) + QStringLiteral(" over ") +
                        label(m_replenishHorizon) + QStringLiteral(" takes ~") +
                        whatif::usd(*result.monthlyReplenishAmount) +
                        QStringLiteral("/mo and cuts your 5-year lost interest dramatically.");
    // Text that is no amount, or no rate while the fallback rate is the one in use, is refused: no
    // figure is worked out from it.
    QString problem = whatif::amountProblem(m_withdrawalAmountText);
    // A problem with the amount takes precedence. The rate field is checked only when the account
    // has no rate of its own, since the field isn't offered otherwise.
    if (problem.isEmpty() && !ownRate)
        problem = fallbackAPYProblem(m_fallbackAPYText);
    if (!problem.isEmpty()) {
        // The figures were worked out from substitute values, so they are replaced as a group and
        // the sentence gives the reason instead.
        body.oneYear = whatif::refusedFigure(body.oneYear);
        body.fiveYear = whatif::refusedFigure(body.fiveYear);
        if (body.balanceAfter)
            body.balanceAfter = whatif::refusedFigure(*body.balanceAfter);
        body.sentence = problem;
    }
    return body;
}

HomeWhatIfCardModel::ExtraDebtBody HomeWhatIfCardModel::extraDebtBody() const {
    ExtraDebtBody body;
    body.extraText = QStringLiteral("+") + whatif::usd(wholeUnits(m_extraDebtDollars)) + QStringLiteral("/mo");
    // Three outcomes in order: a plan with debts fills both figures, an error gives a red message,
    // and neither means nothing is owed. The plan is dereferenced only under hasDebts().
    if (m_debtPlanPreview.hasDebts()) {
        const ledra::DebtReductionPlan& plan = *m_debtPlanPreview.plan;
        body.interestSaved =
            WhatIfFigure{QStringLiteral("Interest Saved"), whatif::usd(plan.interestSaved()), {}, SemanticColor::green};
        body.timeSaved = WhatIfFigure{QStringLiteral("Time Saved"),
                                      QString::number(plan.monthsSaved()) + QStringLiteral(" mo sooner"),
                                      {},
                                      SemanticColor::green};
    } else if (m_debtPlanPreview.error) {
        body.message = whatif::debtPlanFailureText(*m_debtPlanPreview.error);
        body.messageTint = SemanticColor::red;
    } else {
        body.message =
            QStringLiteral("You currently have no active loans or credit card balances owed \u2014 great position!");
    }
    return body;
}

HomeWhatIfCardModel::AffordabilityBody HomeWhatIfCardModel::affordabilityBody() const {
    AffordabilityBody body;
    const MoneyAmount cost = whatif::typedAmount(m_newMonthlyCostText);
    // A cost of 350 gives 4,200 a year; the product stops at the limit of the money range instead
    // of overflowing.
    body.annualCost = {QStringLiteral("Annual Cost"),
                       whatif::usd(PlanningMoney::saturatingTimes(cost, 12)),
                       {},
                       SemanticColor::primary};
    // Starts from zero and treats the cost as the regular contribution, at 7 percent for 5 years.
    body.fiveYearValue = {QStringLiteral("5-Yr If Invested (7%)"),
                          whatif::usd(PlanningService::compoundInterest(MoneyAmount::zero(), cost, 7, 5).futureValue),
                          {},
                          SemanticColor::accent};
    if (m_monthlySurplus) {
        const MoneyAmount difference = PlanningMoney::saturatingSubtract(*m_monthlySurplus, cost);
        // A difference of exactly zero still fits. With a surplus of 800, a cost of 350 leaves
        // 450; with a surplus of 300 it exceeds by 50, where magnitude() drops the minus sign that
        // "by" already expresses.
        if (!difference.isNegative()) {
            body.verdict = QStringLiteral("Fits within your current monthly cash surplus (") +
                           whatif::usd(*m_monthlySurplus) + QStringLiteral("), leaving ") + whatif::usd(difference) +
                           QStringLiteral("/mo buffer.");
            body.verdictTint = SemanticColor::green;
        } else {
            body.verdict = QStringLiteral("Exceeds your recent monthly cash surplus (") +
                           whatif::usd(*m_monthlySurplus) + QStringLiteral(") by ") +
                           whatif::usd(difference.magnitude()) + QStringLiteral("/mo.");
            body.verdictTint = SemanticColor::orange;
        }
    }
    // Runs last so that it overrides the verdict above. It also sets one when there is no surplus,
    // so a typing problem is shown in either case.
    if (const QString problem = whatif::amountProblem(m_newMonthlyCostText); !problem.isEmpty()) {
        body.annualCost = whatif::refusedFigure(body.annualCost);
        body.fiveYearValue = whatif::refusedFigure(body.fiveYearValue);
        body.verdict = problem;
        body.verdictTint = SemanticColor::red;
    }
    return body;
}

HomeWhatIfCardModel::RunwayBody HomeWhatIfCardModel::runwayBody() const {
    RunwayBody body;
    const MoneyAmount liquid = whatif::liquidCash(depositAccounts());
    const PlanningService::EmergencyRunwayResult result =
        PlanningService::emergencyFundRunway(liquid, m_avgMonthlySpend, 6);
    // The tint follows the sign of the gap to the six-month target, not the displayed months, so
    // meeting the target exactly counts as funded.
    const bool funded = !result.surplusOrGap.isNegative();
    body.runway = {QStringLiteral("Cash Runway"),
                   shownDecimal(result.monthsCovered, 1) + QStringLiteral(" mo"),
                   {},
                   funded ? SemanticColor::green : SemanticColor::orange};
    body.target = {QStringLiteral("6-Mo Target"), whatif::usd(result.targetAmount), {}, SemanticColor::primary};
    body.liquidCash = {QStringLiteral("Liquid Cash"), whatif::usd(liquid), {}, SemanticColor::primary};
    // Names the average used, which may still be the starting figure if no spending could be
    // loaded.
    body.sentence = QStringLiteral("Based on ") + whatif::usd(m_avgMonthlySpend) +
                    QStringLiteral("/mo average spending. Open More Scenarios to customize targets.");
    return body;
}

} // namespace quillfen
