#include "Services/Planners/PlanningService.h"

#include "LedgerFixture.h"

#include <cmath>
#include <limits>

using namespace ledra;
using namespace ledra::testing;

namespace {

using PS = PlanningService;

SavingsGoal goal(MoneyAmount target, MoneyAmount saved, MoneyAmount monthly, double ret, double inflation,
                 LocalDate targetDate) {
    return SavingsGoal::make(newRecordId(), QStringLiteral("Goal"), SavingsGoalType::custom, target, saved, monthly,
                             ret, inflation, targetDate, std::nullopt, std::nullopt, currentTimestamp());
}

RetirementPlanInput plan() {
    return RetirementPlanInput{.currentAge = 60,
                               .retirementAge = 65,
                               .lifeExpectancy = 70,
                               .currentPortfolio = cents(10000000),
                               .annualContribution = cents(1000000),
                               .annualRetirementSpendingTodayDollars = cents(4000000),
                               .annualSocialSecurityTodayDollars = cents(2000000),
                               .preRetirementReturn = 6,
                               .postRetirementReturn = 4,
                               .inflationRate = 2.5};
}

class PlanningServiceTest : public LedgerFixture {
protected:
    PlanningService m_planning{*m_writer};
};

TEST_F(PlanningServiceTest, RetirementInputRoundTripsAndUnreadableTextIsNoInput) {
    EXPECT_EQ(m_planning.fetchSavedRetirementPlanInput(), std::nullopt);
    m_planning.saveRetirementPlanInput(plan());
    RetirementPlanInput second = plan();
    second.currentAge = 45;
    m_planning.saveRetirementPlanInput(second);
    EXPECT_EQ(m_planning.fetchSavedRetirementPlanInput(), second);
    EXPECT_EQ(count("SELECT COUNT(*) FROM vault_metadata WHERE key = 'retirement_plan_input'"), 1);

    for (const char* text : {"{}", "not json", "[1]"}) {
        craft("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('retirement_plan_input', ?1)",
              {QString::fromLatin1(text)});
        EXPECT_EQ(m_planning.fetchSavedRetirementPlanInput(), std::nullopt) << text;
    }
}

TEST_F(PlanningServiceTest, ANonFiniteRateIsRefusedAndNothingIsStored) {
    m_planning.saveRetirementPlanInput(plan());
    RetirementPlanInput bad = plan();
    bad.inflationRate = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(m_planning.saveRetirementPlanInput(bad), std::invalid_argument);
    bad = plan();
    bad.preRetirementReturn = std::numeric_limits<double>::infinity();
    EXPECT_THROW(m_planning.saveRetirementPlanInput(bad), std::invalid_argument);
    EXPECT_EQ(m_planning.fetchSavedRetirementPlanInput(), plan());

    SavingsGoal g = goal(cents(1000), {}, {}, std::numeric_limits<double>::quiet_NaN(), 2, LocalDate(2030, 1, 1));
    EXPECT_THROW((void)m_planning.saveGoal(g), std::invalid_argument);
    EXPECT_EQ(count("SELECT COUNT(*) FROM savings_goals"), 0);
}

TEST_F(PlanningServiceTest, GoalsAreStoredTrimmedAndProjectedFromTheirLinkedOpenAccount) {
    SavingsGoal later = goal(cents(100000), cents(5000), {}, 0, 0, LocalDate(2031, 1, 1));
    later.name = QStringLiteral("  Car \n");
    later.notes = QStringLiteral("   ");
    const SavingsGoal stored = m_planning.saveGoal(later);
    EXPECT_EQ(stored.name, QStringLiteral("Car"));
    EXPECT_EQ(stored.notes, std::nullopt);
    later.name = QStringLiteral("Car again");
    (void)m_planning.saveGoal(later);

    const Account linked = makeAccount(QStringLiteral("Fund"), cents(40000));
    const Account closed = makeAccount(QStringLiteral("Closed"), cents(90000));
    m_accounts.setClosed(closed.id, true);
    SavingsGoal sooner = goal(cents(100000), cents(1000), {}, 0, 0, LocalDate(2030, 1, 1));
    sooner.linkedAccountId = linked.id;
    (void)m_planning.saveGoal(sooner);
    SavingsGoal onClosed = goal(cents(100000), cents(2000), {}, 0, 0, LocalDate(2032, 1, 1));
    onClosed.linkedAccountId = closed.id;
    (void)m_planning.saveGoal(onClosed);

    const std::vector<GoalProjectionSummary> projections = m_planning.fetchGoalProjections(LocalDate(2026, 1, 1));
    ASSERT_EQ(projections.size(), 3u);
    EXPECT_EQ(projections[0].goal.id, sooner.id);
    EXPECT_EQ(projections[0].effectiveCurrentSaved, cents(40000));
    EXPECT_EQ(projections[1].goal.name, QStringLiteral("Car again"));
    EXPECT_EQ(projections[2].effectiveCurrentSaved, cents(2000));

    m_planning.deleteGoal(QStringLiteral("none"));
    m_accounts.deleteAccount(linked.id);
    EXPECT_EQ(m_planning.fetchGoalProjections(LocalDate(2026, 1, 1))[0].effectiveCurrentSaved, cents(1000));
}

TEST(PlanningProjections, GoalPointsAndFigures) {
    const LocalDate asOf(2026, 3, 30);
    // Two years away: the start, one year later on day 28 at most, and the target date.
    const GoalProjectionSummary two =
        PS::projectGoal(goal(cents(1000000), cents(100000), cents(10000), 6, 2.5, LocalDate(2028, 3, 30)), {}, asOf);
    ASSERT_EQ(two.points.size(), 3u);
    EXPECT_EQ(two.points[1].date, LocalDate(2027, 3, 28));
    EXPECT_EQ(two.points[1].yearIndex, 1);
    EXPECT_EQ(two.points[2].date, LocalDate(2028, 3, 30));
    // The future value of a present sum and a monthly annuity paid at each month's end.
    const double g = 0.06 / 12;
    const double nominal = 1000 * std::pow(1 + g, 24) + 100 * (std::pow(1 + g, 24) - 1) / g;
    EXPECT_NEAR(static_cast<double>(two.projectedNominalAtTarget.rawValue()) / 10000, nominal, 0.0001);
    const double real = nominal / std::pow(1 + 0.025 / 12, 24);
    EXPECT_NEAR(static_cast<double>(two.projectedRealAtTarget.rawValue()) / 10000, real, 0.0001);
    EXPECT_EQ(two.surplusOrShortfallReal, two.projectedRealAtTarget - cents(1000000));
    EXPECT_FALSE(two.isOnTrack());
    EXPECT_DOUBLE_EQ(two.progressPercent, 10.0);

    // A target already past projects one month.
    const GoalProjectionSummary past =
        PS::projectGoal(goal(cents(10000), {}, {}, 5, 2, LocalDate(2020, 1, 1)), {}, asOf);
    ASSERT_EQ(past.points.size(), 2u);
    EXPECT_EQ(past.points[1].date, LocalDate(2020, 1, 1));
    EXPECT_EQ(past.points[1].yearIndex, 1);

    const GoalProjectionSummary flat =
        PS::projectGoal(goal(cents(12000), {}, {}, 0, 0, LocalDate(2027, 3, 30)), {}, asOf);
    EXPECT_EQ(flat.requiredMonthlyContribution, cents(1000));
    EXPECT_DOUBLE_EQ(flat.progressPercent, 0);
    const GoalProjectionSummary met =
        PS::projectGoal(goal(cents(12000), cents(20000), {}, 3, 1, LocalDate(2027, 3, 30)), cents(-5000), asOf);
    EXPECT_EQ(met.effectiveCurrentSaved, cents(0));
    const GoalProjectionSummary enough =
        PS::projectGoal(goal(cents(12000), cents(20000), {}, 3, 1, LocalDate(2027, 3, 30)), {}, asOf);
    EXPECT_EQ(enough.requiredMonthlyContribution, cents(0));
    EXPECT_DOUBLE_EQ(enough.progressPercent, 100);
    EXPECT_TRUE(enough.isOnTrack());
    EXPECT_DOUBLE_EQ(PS::projectGoal(goal({}, {}, {}, 3, 1, LocalDate(2027, 3, 30)), {}, asOf).progressPercent, 100);

    // What is saved grows too: 5,000 at 6 % a year (0.5 % a month) is 5,308.39 after twelve months,
    // leaving 4,691.61 for twelve month-end payments worth 12.3356 times one payment: 380.33 a month.
    const GoalProjectionSummary halfway =
        PS::projectGoal(goal(cents(1000000), cents(500000), {}, 6, 0, LocalDate(2027, 3, 30)), {}, asOf);
    EXPECT_EQ(halfway.requiredMonthlyContribution, cents(38033));

    // With growth the required contribution is the level payment that reaches the target in real terms.
    const GoalProjectionSummary growing =
        PS::projectGoal(goal(cents(1000000), {}, {}, 6, 0, LocalDate(2036, 3, 30)), {}, asOf);
    const double q = 0.005;
    const double payment = q * 10000 / (std::pow(1 + q, 120) - 1);
    EXPECT_EQ(growing.requiredMonthlyContribution, MoneyAmount::cents(std::llround(payment * 100)));
}

TEST(PlanningProjections, RetirementAgesAreClampedAndTheMoneyRunsOutOnlyOnAnUncoveredNeed) {
    RetirementPlanInput odd = plan();
    odd.currentAge = 10;
    odd.retirementAge = 5;
    odd.lifeExpectancy = 200;
    const RetirementProjectionSummary clamped = PS::projectRetirement(odd, 2026);
    EXPECT_EQ(clamped.points.front().age, 18);
    EXPECT_EQ(clamped.points.back().age, 110);
    EXPECT_EQ(clamped.points.size(), 93u);
    EXPECT_FALSE(clamped.points[1].isRetired);
    EXPECT_TRUE(clamped.points[2].isRetired);

    RetirementPlanInput poor = plan();
    poor.currentPortfolio = cents(100);
    poor.annualContribution = {};
    const RetirementProjectionSummary broke = PS::projectRetirement(poor, 2026);
    EXPECT_EQ(broke.fundsLastThroughAge, 65);
    EXPECT_FALSE(broke.isOnTrack);
    for (const RetirementProjectionPoint& p : broke.points) {
        if (p.age >= 66) {
            EXPECT_EQ(p.nominalBalance, cents(0));
        }
    }

    // Nothing saved, but benefits cover the spending: on track.
    RetirementPlanInput covered = poor;
    covered.currentPortfolio = {};
    covered.annualSocialSecurityTodayDollars = covered.annualRetirementSpendingTodayDollars;
    const RetirementProjectionSummary fine = PS::projectRetirement(covered, 2026);
    EXPECT_TRUE(fine.isOnTrack);
    EXPECT_EQ(fine.fundsLastThroughAge, 70);

    const RetirementProjectionSummary normal = PS::projectRetirement(plan(), 2026);
    double p = 100000;
    for (int k = 1; k <= 5; ++k)
        p = 10000 + 1.06 * p;
    EXPECT_NEAR(static_cast<double>(normal.nestEggAtRetirementNominal.rawValue()) / 10000, p, 0.0001);
    EXPECT_NEAR(static_cast<double>(normal.nestEggAtRetirementReal.rawValue()) / 10000, p / std::pow(1.025, 5), 0.0001);
    EXPECT_EQ(normal.points[0].year, 2026);
    EXPECT_EQ(normal.points.back().year, 2036);
    EXPECT_EQ(normal.endingBalanceReal, normal.points.back().realBalance);
}

TEST(PlanningCalculators, CompoundInterestMatchesTheFutureValueFormula) {
    const auto flat = PS::compoundInterest(cents(10000), cents(1000), 0, 1);
    EXPECT_EQ(flat, (PS::CompoundInterestResult{cents(22000), cents(22000), cents(0)}));
    EXPECT_EQ(PS::compoundInterest(cents(10000), cents(1000), 0, 0),
              (PS::CompoundInterestResult{cents(11000), cents(11000), cents(0)}));

    const auto grown = PS::compoundInterest(cents(500000), cents(20000), 5, 10);
    const double r = 0.05 / 12;
    const double fv = 5000 * std::pow(1 + r, 120) + 200 * (std::pow(1 + r, 120) - 1) / r;
    EXPECT_EQ(grown.futureValue, MoneyAmount::cents(std::llround(fv * 100)));
    EXPECT_EQ(grown.totalContributions, cents(500000 + 20000 * 120));
    EXPECT_EQ(grown.interestEarned, grown.futureValue - grown.totalContributions);

    const auto negative = PS::compoundInterest(cents(100000), cents(1000), -5, 2);
    EXPECT_EQ(negative.interestEarned, cents(0));
    EXPECT_LT(negative.futureValue, negative.totalContributions);

    // Absurd inputs saturate rather than wrap or abort.
    const auto huge = PS::compoundInterest(MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()),
                                           MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()), 900, 100000);
    EXPECT_EQ(huge.futureValue.rawValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(huge.totalContributions.rawValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(PS::compoundInterest(cents(100), {}, std::numeric_limits<double>::quiet_NaN(), 1).futureValue, cents(0));
}

TEST(PlanningCalculators, RefinancingUsesTheLevelPaymentFormula) {
    const auto result = PS::refinanceBreakEven(cents(20000000), 7, 6, 360, cents(300000));
    const auto level = [](double p, double apr, int n) {
        const double r = apr / 100 / 12;
        return MoneyAmount::cents(std::llround(p * r * std::pow(1 + r, n) / (std::pow(1 + r, n) - 1) * 100));
    };
    EXPECT_EQ(result.currentMonthly, level(200000, 7, 360));
    EXPECT_EQ(result.newMonthly, level(200000, 6, 360));
    EXPECT_EQ(result.monthlySavings, result.currentMonthly - result.newMonthly);
    EXPECT_EQ(result.breakEvenMonths,
              static_cast<std::int64_t>(std::ceil(3000.0 / (static_cast<double>(result.monthlySavings.rawValue()) / 10000))));

    EXPECT_EQ(PS::refinanceBreakEven(cents(20000000), 6, 6, 360, cents(100)).breakEvenMonths, std::nullopt);
    EXPECT_EQ(PS::refinanceBreakEven(cents(20000000), 6, 7, 360, cents(100)).breakEvenMonths, std::nullopt);
    EXPECT_EQ(PS::refinanceBreakEven(cents(20000000), 7, 6, 360, cents(0)).breakEvenMonths, 0);
    // A zero rate repays the principal evenly.
    EXPECT_EQ(PS::refinanceBreakEven(cents(120000), 0, 0, 12, {}).currentMonthly, cents(10000));
    EXPECT_EQ(PS::refinanceBreakEven(cents(120000), 5, 4, 0, {}).currentMonthly, cents(0));
    // A payment beyond the range of money is held at its top, so the cheaper loan still pays off.
    const auto absurd = PS::refinanceBreakEven(MoneyAmount::dollars(900'000'000'000'000), 2400, 6, 360, cents(100));
    EXPECT_EQ(absurd.currentMonthly.rawValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(absurd.breakEvenMonths, 1);
}

TEST(PlanningCalculators, WithdrawalLumpSumRunwayAndUpgrade) {
    const auto lost = PS::savingsWithdrawalImpact(cents(-50000), 4.8, std::nullopt);
    EXPECT_EQ(lost.oneYearForgoneInterest, MoneyAmount::cents(std::llround(500 * (std::pow(1.004, 12) - 1) * 100)));
    EXPECT_EQ(lost.fiveYearOpportunityCost, MoneyAmount::cents(std::llround(500 * (std::pow(1.004, 60) - 1) * 100)));
    EXPECT_EQ(lost.monthlyReplenishAmount, std::nullopt);
    const auto negative = PS::savingsWithdrawalImpact(cents(50000), -2, 10);
    EXPECT_EQ(negative.oneYearForgoneInterest, cents(0));
    EXPECT_EQ(negative.fiveYearOpportunityCost, cents(0));
    EXPECT_EQ(negative.monthlyReplenishAmount, cents(5000));
    // Repaid over 4 months: lost shares 4/4, 3/4, 2/4, 1/4 of a month's interest.
    const auto repaid = PS::savingsWithdrawalImpact(cents(120000), 12, 4);
    EXPECT_EQ(repaid.oneYearForgoneInterest, cents(3000));
    EXPECT_EQ(repaid.fiveYearOpportunityCost,
              MoneyAmount::cents(std::llround(30 * std::pow(1.12, 5 - 4 / 12.0) * 100)));
    EXPECT_EQ(PS::savingsWithdrawalImpact(cents(120000), 12, 72).fiveYearOpportunityCost,
              MoneyAmount::cents(std::llround(0.01 * 1200 * 73 / 2.0 * 100)));

    const auto options = PS::compareLumpSumAllocation(cents(100000), 0, 4, 7, 0);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].id, QStringLiteral("hysa"));
    EXPECT_EQ(options[1].label, QStringLiteral("Index Investing"));
    EXPECT_EQ(options[0].endingValue, PS::compoundInterest(cents(100000), {}, 4, 1).futureValue);
    const auto withDebt = PS::compareLumpSumAllocation(cents(-100000), 22, -1, 7, 3);
    ASSERT_EQ(withDebt.size(), 3u);
    EXPECT_EQ(withDebt[0].id, QStringLiteral("debt"));
    EXPECT_EQ(withDebt[1].projectedGain, cents(0));
    EXPECT_DOUBLE_EQ(withDebt[1].ratePercent, -1);

    const auto runway = PS::emergencyFundRunway(cents(9000), cents(3000), 6);
    EXPECT_DOUBLE_EQ(runway.monthsCovered, 3.0);
    EXPECT_EQ(runway.targetAmount, cents(18000));
    EXPECT_EQ(runway.surplusOrGap, cents(-9000));
    EXPECT_DOUBLE_EQ(PS::emergencyFundRunway(cents(1), {}, 6).monthsCovered, 99);
    EXPECT_DOUBLE_EQ(PS::emergencyFundRunway({}, {}, 6).monthsCovered, 0);

    const auto down = PS::apyUpgradeImpact(cents(1000000), 4, 2);
    EXPECT_LT(down.oneYearExtraInterest, cents(0));
    EXPECT_LT(down.fiveYearExtraInterest, down.oneYearExtraInterest);
    EXPECT_EQ(PS::apyUpgradeImpact(cents(-100), 1, 5), (PS::APYUpgradeResult{cents(0), cents(0)}));
}

} // namespace
