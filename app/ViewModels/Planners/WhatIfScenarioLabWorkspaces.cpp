/*
 * Turns the stored inputs into the finished texts, tints and chart values of each workspace. Most
 * of the methods parse the typed fields, pass the numbers to PlanningService and format what comes
 * back. Where a field can be refused, the figures are first worked out with a stand-by number and
 * then overwritten, so the check on the text has to stay last. The runway instead falls back to
 * the average spending, and the extra-payment workspace only shows plans built earlier by
 * refreshDebtPlans(). None of the methods changes the model.
 */
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/FixedDecimalText.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Planners/PlanningMoney.h"
#include "Services/Planners/PlanningService.h"
#include "ViewModels/Loans/LoanPresentation.h"

#include <algorithm>
#include <cmath>

// The texts and colours of the lab's six workspaces, worked out afresh from the inputs on every
// redraw.

namespace quillfen {

using ledra::AccountSummary;
using ledra::MoneyAmount;
using ledra::PlanningService;
namespace PlanningMoney = ledra::PlanningMoney;

namespace {

// The banner that stands for a workspace's sentence while its amount field holds no amount.
WhatIfBanner unreadableBanner(const QString& problem) {
    return WhatIfBanner{QStringLiteral("exclamationmark.triangle.fill"), SemanticColor::red, problem};
}

// A rate field's rate: `blank` (the field's placeholder) when nothing is typed, none when the text
// reads as no rate.
std::optional<double> labRate(const QString& text, double blank) {
    // Callers pass the same number as `blank` and to value_or(), so blank and unreadable text both
    // give the arithmetic something to run on. Only rateProblem() tells the two apart afterwards.
    // The trimming serves the blank test alone; the reader gets the text with its spaces.
    if (text.trimmed().isEmpty())
        return blank;
    return readTypedRate(text);
}

// Why a rate field's text gives no rate, naming the field; empty when it gives one or is blank.
QString rateProblem(const QString& label, const QString& text) {
    // An empty problem is returned without the label, because callers take an empty string to mean
    // that the rate is fine.
    const QString problem = typedRateProblem(text);
    return problem.isEmpty() ? problem : label + QStringLiteral(": ") + problem;
}

} // namespace

// Prices the withdrawal twice, once with the chosen replenishment and once without any, because
// the second tile and the banner compare the two.
WhatIfScenarioLabModel::WithdrawalWorkspace WhatIfScenarioLabModel::withdrawalWorkspace() const {
    WithdrawalWorkspace workspace;
    for (const AccountSummary& summary : depositAccounts()) {
        QString item = summary.account.name + QStringLiteral(" \u2014 ") + whatif::usd(summary.currentBalance);
        // A rate of zero is still a rate and is shown; only an account without one gets no
        // bracket.
        if (summary.account.interestRate)
            item +=
                QStringLiteral(" (") + shownDecimal(*summary.account.interestRate, 2) + QStringLiteral("% APY)");
        workspace.accounts.emplace_back(summary.account.id, item);
    }
    workspace.selectedAccountId = text(Text::selectedAccountId);
    const std::optional<AccountSummary> chosen = chosenDepositAccount();

    const MoneyAmount withdrawal = whatif::typedAmount(text(Text::withdraw));
    // The account's own rate stands whatever it is, zero and below included; the calculation
    // counts a negative one as zero, the texts show it as it is.
    const std::optional<double> ownRate = chosen ? chosen->account.interestRate : std::nullopt;
    workspace.showsAssumedAPY = !ownRate.has_value();
    // The order is the account's own rate, then the typed one, then 4.25. An account at 3.50
    // ignores a typed 5; without a rate of its own, 5 is used, and a blank or unreadable field
    // gives 4.25.
    const double apy =
        ownRate && std::isfinite(*ownRate) ? *ownRate : labRate(text(Text::customAPY), 4.25).value_or(4.25);

    const PlanningService::SavingsWithdrawalResult plan =
        PlanningService::savingsWithdrawalImpact(withdrawal, apy, m_replenishMonths);
    // The baseline with no replenishment, at the same amount and rate.
    const PlanningService::SavingsWithdrawalResult never =
        PlanningService::savingsWithdrawalImpact(withdrawal, apy, std::nullopt);
    // No account counts as a zero balance. Taking 10,000 from 8,000 leaves -2,000, which is shown
    // in red rather than stopped at zero.
    const MoneyAmount after =
        PlanningMoney::saturatingSubtract(chosen ? chosen->currentBalance : MoneyAmount::zero(), withdrawal);
    workspace.tiles = {
        WhatIfFigure{QStringLiteral("1-Yr Forgone Interest"), whatif::usd(plan.oneYearForgoneInterest),
                     QStringLiteral("at ") + shownDecimal(apy, 2) + QStringLiteral("% APY"), SemanticColor::orange},
        WhatIfFigure{QStringLiteral("5-Yr Opportunity Cost"), whatif::usd(plan.fiveYearOpportunityCost),
                     QStringLiteral("vs. ") + whatif::usd(never.fiveYearOpportunityCost) +
                         QStringLiteral(" if never replaced"),
                     SemanticColor::orange},
        WhatIfFigure{QStringLiteral("Balance After"), whatif::usd(after),
                     chosen ? chosen->account.name : QStringLiteral("Account"),
                     after.isNegative() ? SemanticColor::red : SemanticColor::primary},
    };
    // The second test protects the dereference in the other branch: months may be chosen and the
    // service still return no monthly amount.
    if (!m_replenishMonths || !plan.monthlyReplenishAmount) {
        workspace.banner = {QStringLiteral("info.circle.fill"), SemanticColor::orange,
                            QStringLiteral("Without replenishing, withdrawing ") + whatif::usd(withdrawal) +
                                QStringLiteral(" from a ") + shownDecimal(apy, 2) +
                                QStringLiteral("% account forfeits ") + whatif::usd(plan.fiveYearOpportunityCost) +
                                QStringLiteral(" in compounded interest over 5 years.")};
    } else {
        // What replenishing saves over five years. If the baseline costs 2,500 and the plan 300,
        // the banner says 2,200; should the plan ever cost more, zero is shown instead of a
        // negative saving.
        const MoneyAmount saving =
            std::max(PlanningMoney::saturatingSubtract(never.fiveYearOpportunityCost, plan.fiveYearOpportunityCost),
                     MoneyAmount::zero());
        workspace.banner = {QStringLiteral("lightbulb.fill"), SemanticColor::green,
                            QStringLiteral("Setting aside ~") + whatif::usd(*plan.monthlyReplenishAmount) +
                                QStringLiteral("/mo restores ") + whatif::usd(withdrawal) + QStringLiteral(" in ") +
                                countedNoun(*m_replenishMonths, QStringLiteral("month")) +
                                QStringLiteral(" and preserves ") + whatif::usd(saving) +
                                QStringLiteral(" in 5-year compounded interest compared to leaving it unreplenished.")};
    }
    // Text that is no amount, or no rate while the assumed rate is the one in use, is refused: no
    // figure is worked out from it.
    QString problem = whatif::amountProblem(text(Text::withdraw));
    // The banner holds one sentence, so the amount's problem goes first. The assumed rate is
    // checked only when the account has none, since otherwise its field is not offered.
    if (problem.isEmpty() && !ownRate)
        problem = rateProblem(QStringLiteral("Assumed APY"), text(Text::customAPY));
    if (!problem.isEmpty()) {
        // Needs the reference: each tile is replaced in place by its refused form.
        for (WhatIfFigure& tile : workspace.tiles)
            tile = whatif::refusedFigure(tile);
        workspace.banner = unreadableBanner(problem);
    }
    return workspace;
}

// Compares the uses of one sum over the chosen years, as a bar for each option and a sentence
// about the best.
WhatIfScenarioLabModel::LumpSumWorkspace WhatIfScenarioLabModel::lumpSumWorkspace() const {
    LumpSumWorkspace workspace;
    const QString years = QString::number(m_lumpSumYears);
    workspace.chartTitle =
        QStringLiteral("Projected ") + years + QStringLiteral("-Year Net Interest Earned or Avoided");
    const MoneyAmount amount = whatif::typedAmount(text(Text::lumpSum));
    // The stand-by rate is the highest debt rate found when seeding, or kDefaultCardAPR if none
    // was found.
    const double debtAPR = labRate(text(Text::lumpDebtAPR), m_highestDebtAPR).value_or(m_highestDebtAPR);
    const double savingsAPY = labRate(text(Text::lumpHYSA), 4.25).value_or(4.25);
    const std::vector<PlanningService::LumpSumOptionResult> options =
        PlanningService::compareLumpSumAllocation(amount, debtAPR, savingsAPY, m_lumpInvestReturn, m_lumpSumYears);
    // The first of equal gains is the best.
    const auto best = std::max_element(options.begin(), options.end(),
                                       [](const auto& a, const auto& b) { return a.projectedGain < b.projectedGain; });
    // A balance that grew beyond the range of money has no honest gain to show.
    const auto gainText = [](const PlanningService::LumpSumOptionResult& option) {
        // Tests the ending value rather than the gain, and the bars below use the same test, so a
        // dash goes with a bar of zero height.
        return whatif::isBeyondRange(option.endingValue) ? QStringLiteral("\u2014")
                                                         : QStringLiteral("+") + whatif::usd(option.projectedGain);
    };
    // The best bar is recognised by its position, not its gain, so a tie still marks just one bar.
    for (auto option = options.begin(); option != options.end(); ++option)
        workspace.bars.push_back(
            {option->label + QStringLiteral(" (") + shownDecimal(option->ratePercent, 1) + QStringLiteral("%)"),
             whatif::isBeyondRange(option->endingValue) ? 0.0 : chartUnits(option->projectedGain), option == best,
             gainText(*option)});
    // The end iterator comes back only for an empty list; dereferencing it would be undefined, so
    // there is then no banner.
    if (best != options.end())
        workspace.banner = WhatIfBanner{
            QStringLiteral("checkmark.seal.fill"), SemanticColor::green,
            QStringLiteral("Mathematically, \u201C") + best->label + QStringLiteral("\u201D at ") +
                shownDecimal(best->ratePercent, 2) + QStringLiteral("% delivers the largest ") + years +
                QStringLiteral("-year benefit: ") + gainText(*best) + QStringLiteral(" on ") + whatif::usd(amount) +
                QStringLiteral(". (Debt payoff is also a guaranteed, tax-free return!)")};
    // The first problem found wins, in the order amount, debt rate, savings rate; each later check
    // is skipped once one is set.
    QString problem = whatif::amountProblem(text(Text::lumpSum));
    if (problem.isEmpty())
        problem = rateProblem(QStringLiteral("Highest Debt APR"), text(Text::lumpDebtAPR));
    if (problem.isEmpty())
        problem = rateProblem(QStringLiteral("HYSA APY"), text(Text::lumpHYSA));
    if (!problem.isEmpty()) {
        // The bars keep their categories and lose only height and figure, so the chart does not
        // change shape while the user is typing.
        for (auto& bar : workspace.bars) {
            bar.gain = 0.0;
            bar.annotation = QStringLiteral("\u2014");
        }
        workspace.banner = unreadableBanner(problem);
    }
    return workspace;
}

// Measures the banking cash against the target number of months of essential spending. Unlike the
// other typed amounts, this one is never refused with a banner.
WhatIfScenarioLabModel::RunwayWorkspace WhatIfScenarioLabModel::runwayWorkspace() const {
    RunwayWorkspace workspace;
    const std::vector<AccountSummary> deposits = depositAccounts();
    const MoneyAmount liquid = whatif::liquidCash(deposits);
    workspace.liquidCash =
        whatif::usd(liquid) + QStringLiteral(" across ") +
        countedNoun(static_cast<qint64>(deposits.size()), QStringLiteral("checking/savings account"));
    if (m_avgMonthlySpending.isPositive())
        workspace.averageButton =
            QStringLiteral("Use 90-Day Avg (") + whatif::usd(m_avgMonthlySpending) + QStringLiteral(")");

    // Text that gives no amount falls back to the average spending. A typed zero is an amount and
    // stays zero, and a negative entry counts by its size.
    const std::optional<MoneyAmount> typed = readTypedAmount(text(Text::monthlyEssential));
    const MoneyAmount essential = typed ? typed->magnitude() : m_avgMonthlySpending;
    const PlanningService::EmergencyRunwayResult result =
        PlanningService::emergencyFundRunway(liquid, essential, m_targetRunwayMonths);
    // Hitting the target exactly, with neither surplus nor gap, counts as funded.
    workspace.funded = !result.surplusOrGap.isNegative();
    // Guards the division. Both raw values have the same scale, so their quotient is the plain
    // share: 12,000 of a 25,000 target is 0.48. The clamp keeps overdrawn cash at 0 and cash above
    // the target at 1.
    if (result.targetAmount.isPositive()) {
        const double share =
            static_cast<double>(liquid.rawValue()) / static_cast<double>(result.targetAmount.rawValue());
        workspace.progress = std::clamp(share, 0.0, 1.0);
    } else {
        // With no target above zero there is nothing left to save for, so the bar is full.
        workspace.progress = 1.0;
    }
    workspace.progressText = shownDecimal(workspace.progress * 100, 0) + QStringLiteral("%");

    const QString months = QString::number(m_targetRunwayMonths);
    const SemanticColor fundedTint = workspace.funded ? SemanticColor::green : SemanticColor::orange;
    // The third tile drops the sign, because its title already says which side of the target the
    // cash is on: 12,000 against 25,000 reads as a gap of 13,000.
    workspace.tiles = {
        WhatIfFigure{QStringLiteral("Current Runway"),
                     shownDecimal(result.monthsCovered, 1) + QStringLiteral(" months"),
                     QStringLiteral("of essential spending"), fundedTint},
        WhatIfFigure{months + QStringLiteral("-Month Target"), whatif::usd(result.targetAmount),
                     QStringLiteral("recommended cushion"), SemanticColor::primary},
        workspace.funded
            ? WhatIfFigure{QStringLiteral("Surplus Above Target"), whatif::usd(result.surplusOrGap.magnitude()),
                           QStringLiteral("Fully funded!"), SemanticColor::green}
            : WhatIfFigure{QStringLiteral("Gap to Target"), whatif::usd(result.surplusOrGap.magnitude()),
                           QStringLiteral("Needed to hit ") +
                               countedNoun(m_targetRunwayMonths, QStringLiteral("month")),
                           SemanticColor::orange},
    };
    return workspace;
}

// Calls no planning service, so a redraw stays cheap. The plans must have been built before this
// is drawn: two plans with neither result nor error lead to the debt-free banner at the end.
WhatIfScenarioLabModel::ExtraDebtWorkspace WhatIfScenarioLabModel::extraDebtWorkspace() const {
    ExtraDebtWorkspace workspace;
    workspace.extraText = QStringLiteral("+") + whatif::usd(wholeUnits(m_extraDebtMonthly)) + QStringLiteral("/mo");
    // Asking one plan for debts is enough, as refreshDebtPlans() builds both from the same list.
    if (m_avalanchePlan.plan && m_snowballPlan.plan && m_avalanchePlan.hasDebts()) {
        const ledra::DebtReductionPlan& avalanche = *m_avalanchePlan.plan;
        const ledra::DebtReductionPlan& snowball = *m_snowballPlan.plan;
        // Reads like "14 months sooner • 36 mo total".
        const auto caption = [](const ledra::DebtReductionPlan& plan) {
            return countedNoun(plan.monthsSaved(), QStringLiteral("month")) + QStringLiteral(" sooner \u2022 ") +
                   QString::number(plan.totalMonths) + QStringLiteral(" mo total");
        };
        // Positive when avalanche saves more: 1,800 against 1,650 gives 150. A negative edge is
        // shown without its sign, and the note names snowball as the winner; a tie keeps the
        // avalanche wording with a zero amount.
        const MoneyAmount edge = PlanningMoney::saturatingSubtract(avalanche.interestSaved(), snowball.interestSaved());
        workspace.tiles = {
            {QStringLiteral("Avalanche Interest Saved"), whatif::usd(avalanche.interestSaved()), caption(avalanche),
             SemanticColor::green},
            {QStringLiteral("Snowball Interest Saved"), whatif::usd(snowball.interestSaved()), caption(snowball),
             SemanticColor::accent},
            {QStringLiteral("Avalanche Edge"), whatif::usd(edge.magnitude()),
             edge.isNegative() ? QStringLiteral("Snowball wins here") : QStringLiteral("extra saved vs. Snowball"),
             SemanticColor::primary},
        };
        return workspace;
    }
    // If both plans failed, only the avalanche sentence is shown. Both operands are members of the
    // same type, so the reference binds to one of them without a copy.
    const std::optional<QString>& failure = m_avalanchePlan.error ? m_avalanchePlan.error : m_snowballPlan.error;
    if (failure)
        workspace.banner = WhatIfBanner{QStringLiteral("exclamationmark.triangle.fill"), SemanticColor::red,
                                        whatif::debtPlanFailureText(*failure)};
    else
        workspace.banner = WhatIfBanner{
            QStringLiteral("checkmark.circle.fill"), SemanticColor::green,
            QStringLiteral("You currently have no active loans or credit card balances owed \u2014 zero debt drag!")};
    return workspace;
}

// Shows what a new monthly payment takes in a year, what the same money could grow to, and whether
// the recent surplus covers it.
WhatIfScenarioLabModel::AffordabilityWorkspace WhatIfScenarioLabModel::affordabilityWorkspace() const {
    AffordabilityWorkspace workspace;
    const MoneyAmount cost = whatif::typedAmount(text(Text::newMonthly));
    // Starts from nothing and adds the cost each month. The 7.0 is fixed and independent of the
    // lump-sum return setting; the tile titles spell out 7%, so the two must change together.
    const auto invested = [&](std::int64_t years) {
        return PlanningService::compoundInterest(MoneyAmount::zero(), cost, 7.0, years).futureValue;
    };
    workspace.tiles = {
        WhatIfFigure{QStringLiteral("Annual Outflow"), whatif::usd(PlanningMoney::saturatingTimes(cost, 12)),
                     QStringLiteral("every 12 months"), SemanticColor::primary},
        WhatIfFigure{QStringLiteral("5-Yr If Invested (7%)"), whatif::usd(invested(5)),
                     QStringLiteral("compounded opportunity cost"), SemanticColor::accent},
        WhatIfFigure{QStringLiteral("10-Yr If Invested (7%)"), whatif::usd(invested(10)),
                     QStringLiteral("long-term wealth trade-off"), SemanticColor::orange},
    };
    // Without a known surplus there is nothing to compare with, and the workspace has no banner
    // unless the amount is refused.
    if (m_monthlySurplus) {
        // A surplus of 600 and a cost of 350 leave 250, which fits; a cost of 800 gives -200 and
        // reads as exceeding by 200. Leaving exactly zero still fits.
        const MoneyAmount buffer = PlanningMoney::saturatingSubtract(*m_monthlySurplus, cost);
        if (buffer.isNegative())
            workspace.banner = WhatIfBanner{QStringLiteral("exclamationmark.triangle.fill"), SemanticColor::orange,
                                            QStringLiteral("Exceeds your recent monthly cash surplus (") +
                                                whatif::usd(*m_monthlySurplus) + QStringLiteral(") by ") +
                                                whatif::usd(buffer.magnitude()) + QStringLiteral("/mo.")};
        else
            workspace.banner = WhatIfBanner{QStringLiteral("checkmark.circle.fill"), SemanticColor::green,
                                            QStringLiteral("Fits within your recent monthly cash surplus (") +
                                                whatif::usd(*m_monthlySurplus) + QStringLiteral("), leaving ") +
                                                whatif::usd(buffer) + QStringLiteral("/mo in buffer.")};
    }
    // Has to follow the surplus banner and replace it: unreadable text counts as a zero cost,
    // which would otherwise be reported as fitting any surplus that is not negative.
    if (const QString problem = whatif::amountProblem(text(Text::newMonthly)); !problem.isEmpty()) {
        for (WhatIfFigure& tile : workspace.tiles)
            tile = whatif::refusedFigure(tile);
        workspace.banner = unreadableBanner(problem);
    }
    return workspace;
}

// Compares the interest on one balance at two yields over one and five years. It has no banner, so
// a refusal is written into the tiles themselves.
WhatIfScenarioLabModel::APYWorkspace WhatIfScenarioLabModel::apyWorkspace() const {
    APYWorkspace workspace;
    const MoneyAmount liquid = liquidCashTotal();
    if (liquid.isPositive())
        workspace.cashButton = QStringLiteral("Use All Banking Cash (") + whatif::usd(liquid) + QStringLiteral(")");
    const MoneyAmount balance = whatif::typedAmount(text(Text::upgradeBalance));
    const double current = labRate(text(Text::currentAPY), 0.5).value_or(0.5);
    const double target = labRate(text(Text::targetAPY), 4.5).value_or(4.5);
    const PlanningService::APYUpgradeResult result = PlanningService::apyUpgradeImpact(balance, current, target);
    // Either yield's five-year balance beyond the range of money leaves no honest difference.
    const auto beyond = [&](double yield) {
        // Checks the balance itself, because a difference between two figures held at the limit
        // could pass for an ordinary amount. A yield below zero is taken as zero here.
        return whatif::isBeyondRange(
            PlanningService::compoundInterest(balance, MoneyAmount::zero(), std::max(yield, 0.0), 5).futureValue);
    };
    // One flag serves both tiles, so the one-year figure is dashed as well when only the five-year
    // balance runs out of range.
    const bool unshowable = beyond(current) || beyond(target);
    // Asks for the plus sign, so that a gain and a loss are told apart by more than the tint.
    const auto shown = [&](MoneyAmount amount) {
        return unshowable ? QStringLiteral("\u2014") : whatif::usd(amount, true);
    };
    // Orange marks a switch that would earn less; no difference at all stays green.
    const auto tint = [](MoneyAmount amount) {
        return amount.isNegative() ? SemanticColor::orange : SemanticColor::green;
    };
    workspace.tiles = {
        WhatIfFigure{QStringLiteral("Extra Interest (1 Yr)"), shown(result.oneYearExtraInterest),
                     shownDecimal(current, 2) + QStringLiteral("% \u2192 ") + shownDecimal(target, 2) +
                         QStringLiteral("% APY"),
                     tint(result.oneYearExtraInterest)},
        WhatIfFigure{QStringLiteral("Extra Interest (5 Yrs)"), shown(result.fiveYearExtraInterest),
                     QStringLiteral("compounded monthly"), tint(result.fiveYearExtraInterest)},
    };
    // The amount is checked first, then the current rate, then the target, and only the first
    // problem is reported.
    QString problem = whatif::amountProblem(text(Text::upgradeBalance));
    if (problem.isEmpty())
        problem = rateProblem(QStringLiteral("Current APY"), text(Text::currentAPY));
    if (problem.isEmpty())
        problem = rateProblem(QStringLiteral("Target APY"), text(Text::targetAPY));
    if (!problem.isEmpty())
        for (WhatIfFigure& tile : workspace.tiles) {
            tile = whatif::refusedFigure(tile);
            // Set after refusedFigure(), so the sentence is what the note ends up holding, in both
            // tiles.
            tile.note = problem;
        }
    return workspace;
}

} // namespace quillfen
