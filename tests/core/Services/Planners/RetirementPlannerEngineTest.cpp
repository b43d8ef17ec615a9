#include "Services/Planners/RetirementPlannerEngine.h"

#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Values/DoubleMoney.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace ledra;
namespace engine = ledra::RetirementPlannerEngine;

namespace {

MoneyAmount dollars(std::int64_t value) { return MoneyAmount::dollars(value); }
double f(MoneyAmount amount) { return DoubleMoney::units(amount); }
MoneyAmount m(double units) { return DoubleMoney::toCents(units); }

AdvancedRetirementPlanInput basePlan() {
    AdvancedRetirementPlanInput p;
    p.currentAge = 60;
    p.retirementAge = 64;
    p.lifeExpectancy = 95;
    p.filingStatus = TaxFilingStatus::marriedFilingJointly;
    p.effectiveStateTaxRatePct = 5;
    p.taxDeferredBalance = dollars(900000);
    p.rothTaxFreeBalance = dollars(150000);
    p.taxableBrokerageBalance = dollars(200000);
    p.annualTaxDeferredContribution = dollars(23000);
    p.annualRothContribution = dollars(7000);
    p.annualTaxableContribution = dollars(10000);
    p.annualEmployerMatch = dollars(8000);
    p.annualRetirementSpendingTodayDollars = dollars(95000);
    p.mortgagePayoffAge = 70;
    p.annualMortgagePIExpense = dollars(20000);
    p.socialSecurityFRAMonthly = dollars(2900);
    p.socialSecurityClaimAge = 67;
    p.spouseSocialSecurityFRAMonthly = dollars(1300);
    p.spouseClaimAge = 66;
    p.annualPensionTodayDollars = dollars(6000);
    p.preRetirementReturnPct = 6.5;
    p.postRetirementReturnPct = 5;
    p.inflationPct = 2.5;
    p.annualVolatilityPct = 12;
    p.enableRMDs = true;
    p.enableRothConversions = true;
    p.rothConversionCeilingBracketPct = 22;
    return p;
}

// ---- A reference written from the plain description of the plan, in the simplest form. ----

struct RefTier {
    double pct;
    double top;
};

std::vector<RefTier> refTiers(int year, TaxFilingStatus status) {
    std::vector<RefTier> out;
    for (const TaxBracketTier& t :
         TaxIntelligenceService::builtInDefaultSchedule(std::clamp(year, 2020, 2026), status).decodedBrackets())
        out.push_back({t.ratePct, t.upperBound ? f(*t.upperBound) : std::numeric_limits<double>::max()});
    return out;
}

double refBracketTax(double t, const std::vector<RefTier>& tiers) {
    double tax = 0, lo = 0;
    for (const RefTier& tier : tiers) {
        if (t > lo)
            tax += tier.pct / 100 * (std::min(t, tier.top) - lo);
        lo = tier.top;
    }
    return tax;
}

double refFactor(int age) {
    const double table[] = {0.70, 0.75, 0.80, 13.0 / 15.0, 14.0 / 15.0, 1.0, 1.08, 1.16, 1.24};
    return table[std::clamp(age, 62, 70) - 62];
}

double refDivisor(int age) {
    const double t[] = {26.5, 25.5, 24.6, 23.7, 22.9, 22.0, 21.1, 20.2, 19.4, 18.5, 17.7,
                        16.8, 16.0, 15.2, 14.4, 13.7, 12.9, 12.2, 11.5, 10.8, 10.1, 9.5,
                        8.9,  8.4,  7.8,  7.3,  6.8,  6.4,  6.0,  5.6,  5.2,  4.9,  4.6};
    return t[std::min(age, 105) - 73];
}

struct RefYear {
    int age;
    double td, ro, tx, target, income, rmd, conversion, tax;
    bool retired;
};

struct RefResult {
    std::vector<RefYear> years;
    double nestEgg = 0, lifetimeTax = 0, converted = 0, peakRmd = 0;
    int fundsLast = 0;
    bool ranShort = false;
};

RefResult referenceProjection(const AdvancedRetirementPlanInput& p, int startYear) {
    const int a0 = std::clamp(int(p.currentAge), 18, 90);
    const int R = std::max(std::min(int(p.retirementAge), 95), a0 + 1);
    const int E = std::max(std::min(int(p.lifeExpectancy), 105), R + 1);
    const int rmdAge = startYear - a0 < 1960 ? 73 : 75;
    const auto schedule =
        TaxIntelligenceService::builtInDefaultSchedule(std::clamp(startYear, 2020, 2026), p.filingStatus);
    const double sd = f(schedule.standardDeduction);
    const std::vector<RefTier> tiers = refTiers(startYear, p.filingStatus);
    const double s = std::max(p.effectiveStateTaxRatePct, 0.0) / 100;
    const double i = std::max(p.inflationPct, 0.0) / 100;
    const double rPre = (1 + p.preRetirementReturnPct / 100) / (1 + i) - 1;
    const double rPost = (1 + p.postRetirementReturnPct / 100) / (1 + i) - 1;
    double TD = f(p.taxDeferredBalance), RO = f(p.rothTaxFreeBalance), TX = f(p.taxableBrokerageBalance);
    const double B1 = f(p.socialSecurityFRAMonthly) * 12 * refFactor(int(p.socialSecurityClaimAge));
    const double B2 = f(p.spouseSocialSecurityFRAMonthly) * 12 * refFactor(int(p.spouseClaimAge));
    const double q = 1 - (s + 0.15) / 2;
    double ceiling = 90000;
    for (const RefTier& t : tiers)
        if (t.pct <= p.rothConversionCeilingBracketPct + 0.01 && t.top < std::numeric_limits<double>::max())
            ceiling = t.top;

    RefResult out;
    out.fundsLast = E;
    for (int X = a0 + 1; X <= E; ++X) {
        RefYear y{X, 0, 0, 0, 0, 0, 0, 0, 0, X > R};
        const bool paid = p.mortgagePayoffAge && X >= *p.mortgagePayoffAge;
        const double spend = f(p.annualRetirementSpendingTodayDollars);
        y.target = paid ? std::max(spend - f(p.annualMortgagePIExpense), 0.0) : std::max(spend, 0.0);
        if (!y.retired) {
            TD = TD * (1 + rPre) + f(p.annualTaxDeferredContribution + p.annualEmployerMatch);
            RO = RO * (1 + rPre) + f(p.annualRothContribution);
            TX = TX * (1 + rPre) + f(p.annualTaxableContribution);
            if (X == R)
                out.nestEgg = std::max(TD + RO + TX, 0.0);
            y.target = 0;
        } else {
            TD *= 1 + rPost;
            RO *= 1 + rPost;
            TX *= 1 + rPost;
            double ss = 0;
            if (X >= p.socialSecurityClaimAge)
                ss += B1;
            if (B2 > 0 && X >= p.spouseClaimAge)
                ss += B2;
            const double P = f(p.annualPensionTodayDollars);
            y.income = P + ss;
            if (p.enableRMDs && X >= rmdAge && TD > 0) {
                y.rmd = std::min(TD / refDivisor(X), TD);
                TD -= y.rmd;
                out.peakRmd = std::max(out.peakRmd, y.rmd);
            }
            double o = y.rmd + P + 0.85 * ss;
            const double t0 = std::max(o - sd, 0.0);
            double need = y.target + (s * t0 + refBracketTax(t0, tiers)) - (y.rmd + y.income);
            if (need < 0) {
                TX -= need;
                need = 0;
            }
            double g = 0;
            if (need > 0 && TX > 0) {
                const double w = std::min(q >= 0.5 ? need / q : 2 * need, TX);
                TX -= w;
                g = w / 2;
                need = std::max(need - q * w, 0.0);
            }
            double wTD = 0;
            if (need > 0 && TD > 0) {
                double mr = tiers.empty() ? 0.24 : tiers.back().pct / 100;
                for (const RefTier& t : tiers)
                    if (t.top >= t0) {
                        mr = t.pct / 100;
                        break;
                    }
                const double r = std::min(mr + s, 0.45);
                wTD = std::min(need / (1 - r), TD);
                TD -= wTD;
                o += wTD;
                need = std::max(need - wTD * (1 - r), 0.0);
            }
            if (need > 0 && RO > 0) {
                const double w = std::min(need, RO);
                RO -= w;
                need -= w;
            }
            if (p.enableRothConversions && X < rmdAge && TD > 0) {
                double t = o - sd;
                double c = 0;
                if (t >= 0 && ceiling - t > 1000)
                    c = std::min(ceiling - t, TD);
                if (t < 0 && ceiling > 1000) {
                    c = std::min(ceiling, TD);
                    t = 0;
                }
                if (c > 0) {
                    const double tc = std::max(o + c - sd, 0.0);
                    const double withC = s * std::max(g + tc, 0.0) + refBracketTax(tc, tiers) + 0.15 * std::max(g, 0.0);
                    const double without = 0.15 * std::max(g, 0.0) + refBracketTax(t, tiers) + s * std::max(g + t, 0.0);
                    const double delta = withC - without;
                    o += c;
                    if (delta >= 0 && delta <= TX) {
                        TX -= delta;
                        RO += c;
                    } else if (delta > TX) {
                        RO += std::max(c - delta, 0.0);
                    } else {
                        RO += c;
                    }
                    TD -= c;
                    out.converted += c;
                    y.conversion = c;
                }
            }
            const double t = std::max(o - sd, 0.0);
            y.tax = s * std::max(t + g, 0.0) + refBracketTax(t, tiers) + 0.15 * std::max(g, 0.0);
            out.lifetimeTax += y.tax;
            if (!out.ranShort && (need > 50 || std::max(TD + RO + TX, 0.0) <= 0)) {
                out.ranShort = true;
                out.fundsLast = X - 1;
            }
        }
        y.td = TD;
        y.ro = RO;
        y.tx = TX;
        out.years.push_back(y);
    }
    return out;
}

AdvancedRetirementAnalysis expectMatchesReference(const AdvancedRetirementPlanInput& plan, int startYear) {
    const AdvancedRetirementAnalysis a = engine::runAnalysis(plan, startYear, 1000);
    const RefResult ref = referenceProjection(plan, startYear);
    EXPECT_EQ(a.points.size(), ref.years.size() + 1);
    if (a.points.size() != ref.years.size() + 1)
        return a;
    for (std::size_t k = 0; k < ref.years.size(); ++k) {
        const RefYear& y = ref.years[k];
        const AdvancedRetirementYearPoint& pt = a.points[k + 1];
        SCOPED_TRACE(y.age);
        EXPECT_EQ(pt.age, y.age);
        EXPECT_EQ(pt.year, startYear + (y.age - a.points[0].age));
        EXPECT_EQ(pt.isRetired, y.retired);
        EXPECT_EQ(pt.taxDeferredReal, m(std::max(y.td, 0.0)));
        EXPECT_EQ(pt.rothReal, m(std::max(y.ro, 0.0)));
        EXPECT_EQ(pt.taxableReal, m(std::max(y.tx, 0.0)));
        EXPECT_EQ(pt.totalReal, m(std::max(y.td + y.ro + y.tx, 0.0)));
        EXPECT_EQ(pt.targetSpendingReal, m(y.target));
        EXPECT_EQ(pt.socialSecurityAndPensionReal, m(y.income));
        EXPECT_EQ(pt.rmdReal, m(y.rmd));
        EXPECT_EQ(pt.rothConversionReal, m(y.conversion));
        EXPECT_EQ(pt.estimatedTaxReal, m(y.tax));
    }
    EXPECT_EQ(a.nestEggAtRetirementReal, m(ref.nestEgg));
    EXPECT_EQ(a.lifetimeTaxesPaidReal, m(ref.lifetimeTax));
    EXPECT_EQ(a.lifetimeRothConvertedReal, m(ref.converted));
    EXPECT_EQ(a.peakRMDReal, m(ref.peakRmd));
    EXPECT_EQ(a.fundsLastThroughAge, ref.fundsLast);
    EXPECT_EQ(a.isOnTrack, !ref.ranShort);
    return a;
}

} // namespace

TEST(RetirementPlannerEngineTest, ClaimingFactorStartAgeAndDivisors) {
    const struct {
        int age;
        double factor;
    } factors[] = {{50, 0.70}, {62, 0.70}, {63, 0.75}, {64, 0.80}, {65, 13.0 / 15}, {66, 14.0 / 15},
                   {67, 1.00}, {68, 1.08}, {69, 1.16}, {70, 1.24}, {80, 1.24}};
    for (const auto& c : factors)
        EXPECT_NEAR(engine::socialSecurityFactor(c.age), c.factor, 1e-12) << c.age;

    EXPECT_EQ(engine::rmdStartAge(67, 2026), 73); // born 1959
    EXPECT_EQ(engine::rmdStartAge(66, 2026), 75); // born 1960
    EXPECT_EQ(engine::rmdStartAge(std::numeric_limits<std::int64_t>::max(), 2026), 73);
    EXPECT_EQ(engine::rmdStartAge(std::numeric_limits<std::int64_t>::min(), 2026), 75);
    const struct {
        int age;
        double divisor;
    } divisors[] = {{73, 26.5}, {74, 25.5}, {75, 24.6}, {80, 20.2}, {85, 16.0},
                    {90, 12.2}, {95, 8.9},  {100, 6.4}, {105, 4.6}, {111, 4.6}};
    for (const auto& c : divisors)
        EXPECT_EQ(engine::rmdDivisor(c.age), c.divisor) << c.age;
    for (int age = 74; age <= 105; ++age)
        EXPECT_LT(engine::rmdDivisor(age), engine::rmdDivisor(age - 1)) << age;
}

TEST(RetirementPlannerEngineTest, ProjectionMatchesTheReference) {
    AdvancedRetirementPlanInput plan = basePlan();
    // Born 1966: RMDs from 75, conversions before.
    AdvancedRetirementAnalysis a = expectMatchesReference(plan, 2026);
    EXPECT_EQ(a.rmdStartAge, 75);
    EXPECT_GT(a.lifetimeRothConvertedReal, MoneyAmount::zero());
    EXPECT_TRUE(a.isOnTrack);
    plan.currentAge = 67;
    plan.retirementAge = 68;
    a = expectMatchesReference(plan, 2026); // born 1959: RMDs from 73
    EXPECT_EQ(a.rmdStartAge, 73);
    EXPECT_FALSE(a.points[7].rmdReal.isZero()); // age 74
    EXPECT_GT(a.peakRMDReal, MoneyAmount::zero());
    plan = basePlan();
    plan.enableRMDs = false;
    plan.filingStatus = TaxFilingStatus::single;
    plan.annualRetirementSpendingTodayDollars = dollars(160000);
    a = expectMatchesReference(plan, 2031); // runs short; the 2026 schedule
    EXPECT_FALSE(a.isOnTrack);
    EXPECT_LT(a.fundsLastThroughAge, 95);
    EXPECT_TRUE(a.peakRMDReal.isZero());
    plan = basePlan();
    plan.annualRetirementSpendingTodayDollars = dollars(20000); // income covers the need: surplus saved
    plan.enableRothConversions = false;
    a = expectMatchesReference(plan, 2015);
    EXPECT_GT(a.points[6].taxableReal, a.points[5].taxableReal);
}

TEST(RetirementPlannerEngineTest, ProjectionEdges) {
    AdvancedRetirementPlanInput plan = basePlan();
    const struct {
        int current, retire, life;
        int first, last, retireAt;
    } ages[] = {{10, 65, 90, 18, 90, 65},
                {95, 96, 100, 90, 100, 95},
                {50, 40, 90, 50, 90, 51},
                {50, 65, 60, 50, 66, 65},
                {50, 65, 120, 50, 105, 65}};
    for (const auto& c : ages) {
        plan.currentAge = c.current;
        plan.retirementAge = c.retire;
        plan.lifeExpectancy = c.life;
        const AdvancedRetirementAnalysis a = engine::runAnalysis(plan, 2026, 100);
        SCOPED_TRACE(c.current);
        EXPECT_EQ(a.points.front().age, c.first);
        EXPECT_EQ(a.points.back().age, c.last);
        EXPECT_EQ(a.points.size(), std::size_t(c.last - c.first + 1));
        const auto firstRetired = std::find_if(a.points.begin(), a.points.end(), [](auto& p) { return p.isRetired; });
        ASSERT_NE(firstRetired, a.points.end());
        EXPECT_EQ(firstRetired->age, c.retireAt + 1);
        EXPECT_EQ(a.monteCarlo.fanPoints.size(), a.points.size());
    }

    plan = basePlan();
    plan.currentAge = 50;
    plan.retirementAge = 65;
    const AdvancedRetirementAnalysis a = engine::runAnalysis(plan, 2026, 0);
    for (const AdvancedRetirementYearPoint& p : a.points) {
        EXPECT_EQ(p.mortgagePaidOffThisYear, p.age == 70) << p.age;
        const MoneyAmount target = !p.isRetired ? MoneyAmount::zero() : p.age < 70 ? dollars(95000) : dollars(75000);
        EXPECT_EQ(p.targetSpendingReal, target) << p.age;
        EXPECT_EQ(p.socialSecurityAndPensionReal.isZero(), !p.isRetired) << p.age;
    }
    EXPECT_EQ(a.monteCarlo.trialCount, 100);
    // The FIRE need keeps a mortgage paid off only after retirement.
    const double benefits = 2900 * 12 * 1.0 + 1300 * 12 * (14.0 / 15.0) + 6000;
    EXPECT_EQ(a.fireTargetNumberReal, m(25 * (95000 - benefits)));
    plan.mortgagePayoffAge = 40; // before today: never flagged, no mortgage in any retired year
    const AdvancedRetirementAnalysis early = engine::runAnalysis(plan, 2026, 100);
    for (const AdvancedRetirementYearPoint& p : early.points) {
        EXPECT_FALSE(p.mortgagePaidOffThisYear);
        EXPECT_EQ(p.targetSpendingReal, p.isRetired ? dollars(75000) : MoneyAmount::zero());
    }
    EXPECT_EQ(early.fireTargetNumberReal, m(25 * (75000 - benefits)));
}

// Two simulated years of 100 trials, worked through from the generator's rule (SplitMix64 from its
// fixed seed, two draws a year, Box-Muller): age 64 to 65 is a working year at 5 % with a spread
// of 10 %, 65 to 66 a retired one at 4 % with 8 %, which must pay 110,000 from the 100,000 saved
// and its growth. Percentiles of 100 values sit at positions 10, 25, 50, 74 and 89.
TEST(RetirementPlannerEngineTest, MonteCarloFollowsTheSeededDraws) {
    AdvancedRetirementPlanInput plan;
    plan.currentAge = 64;
    plan.retirementAge = 65;
    plan.lifeExpectancy = 66;
    plan.taxableBrokerageBalance = dollars(100000);
    plan.annualRetirementSpendingTodayDollars = dollars(110000);
    plan.preRetirementReturnPct = 5;
    plan.postRetirementReturnPct = 4;
    plan.inflationPct = 0;
    plan.annualVolatilityPct = 10;
    plan.effectiveStateTaxRatePct = 0;
    const MonteCarloSummary run = engine::runAnalysis(plan, 2026, 100).monteCarlo;
    EXPECT_EQ(run.trialCount, 100);
    EXPECT_DOUBLE_EQ(run.successRatePct, 47.0);
    struct Fan {
        std::int64_t age;
        const char* p10;
        const char* p25;
        const char* p50;
        const char* p75;
        const char* p90;
    };
    const Fan fan[] = {{64, "100000", "100000", "100000", "100000", "100000"},
                       {65, "92168.61", "99220.27", "106087.75", "111545.01", "119080.63"},
                       {66, "0", "0", "0", "8025.34", "16144.25"}};
    ASSERT_EQ(run.fanPoints.size(), std::size(fan));
    for (std::size_t k = 0; k < std::size(fan); ++k) {
        SCOPED_TRACE(fan[k].age);
        const MonteCarloFanPoint& point = run.fanPoints[k];
        EXPECT_EQ(point.age, fan[k].age);
        EXPECT_EQ(point.p10Real, *MoneyAmount::parsing(QString::fromLatin1(fan[k].p10)));
        EXPECT_EQ(point.p25Real, *MoneyAmount::parsing(QString::fromLatin1(fan[k].p25)));
        EXPECT_EQ(point.p50Real, *MoneyAmount::parsing(QString::fromLatin1(fan[k].p50)));
        EXPECT_EQ(point.p75Real, *MoneyAmount::parsing(QString::fromLatin1(fan[k].p75)));
        EXPECT_EQ(point.p90Real, *MoneyAmount::parsing(QString::fromLatin1(fan[k].p90)));
    }
    EXPECT_EQ(run.p10EndingReal, MoneyAmount::zero());
    EXPECT_EQ(run.medianEndingReal, MoneyAmount::zero());
    EXPECT_EQ(run.p90EndingReal, MoneyAmount::cents(1614425));

    // The generator starts from its seed at every call.
    const AdvancedRetirementPlanInput full = basePlan();
    EXPECT_EQ(engine::runAnalysis(full, 2026, 1000), engine::runAnalysis(full, 2026, 1000));
}

TEST(RetirementPlannerEngineTest, MonteCarloEdges) {
    AdvancedRetirementPlanInput plan = basePlan();
    plan.annualVolatilityPct = 0; // still spread
    const MonteCarloSummary calm = engine::runAnalysis(plan, 2026, 100).monteCarlo;
    EXPECT_LT(calm.p10EndingReal, calm.p90EndingReal);

    plan.taxDeferredBalance = plan.rothTaxFreeBalance = plan.taxableBrokerageBalance = MoneyAmount::zero();
    plan.annualTaxDeferredContribution = plan.annualRothContribution = plan.annualTaxableContribution =
        plan.annualEmployerMatch = MoneyAmount::zero();
    plan.annualPensionTodayDollars = dollars(500000); // income covers spending, yet nothing is left
    EXPECT_EQ(engine::runAnalysis(plan, 2026, 100).monteCarlo.successRatePct, 0);

    const struct { std::int64_t asked, run; } trials[] = {{0, 100}, {50, 100}, {1000, 1000}, {5'000'000, 100'000}};
    plan = basePlan();
    plan.lifeExpectancy = 62;
    for (const auto& c : trials)
        EXPECT_EQ(engine::runAnalysis(plan, 2026, c.asked).monteCarlo.trialCount, c.run) << c.asked;
}

TEST(RetirementPlannerEngineTest, NonFiniteAndHugeInputsNeverCrash) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    AdvancedRetirementPlanInput zeroRates = basePlan();
    zeroRates.effectiveStateTaxRatePct = zeroRates.preRetirementReturnPct = zeroRates.postRetirementReturnPct =
        zeroRates.inflationPct = zeroRates.annualVolatilityPct = zeroRates.rothConversionCeilingBracketPct = 0;
    AdvancedRetirementPlanInput odd = zeroRates;
    odd.effectiveStateTaxRatePct = nan;
    odd.preRetirementReturnPct = inf;
    odd.postRetirementReturnPct = -inf;
    odd.inflationPct = nan;
    odd.annualVolatilityPct = inf;
    odd.rothConversionCeilingBracketPct = nan;
    EXPECT_EQ(engine::runAnalysis(odd, 2026, 100), engine::runAnalysis(zeroRates, 2026, 100));

    AdvancedRetirementPlanInput huge = basePlan();
    huge.preRetirementReturnPct = 1e300;
    huge.postRetirementReturnPct = 1e300;
    huge.annualVolatilityPct = 1e300;
    huge.taxDeferredBalance = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    huge.annualEmployerMatch = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    const AdvancedRetirementAnalysis a =
        engine::runAnalysis(huge, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(a.monteCarlo.trialCount, engine::kMaximumTrials);
    for (const AdvancedRetirementYearPoint& p : a.points)
        EXPECT_EQ(p.totalReal.rawValue() % 100, 0);
}

TEST(RetirementPlannerEngineTest, SocialSecurityComparison) {
    const SocialSecurityComparison c = engine::buildSocialSecurityComparison(1500, 500, 90);
    ASSERT_EQ(c.options.size(), 3u);
    const struct {
        int age;
        const char* label;
        double pct;
        std::int64_t monthly, at80, at85, atEnd;
    } expected[] = {{62, "Early (Age 62)", 70, 1400, 319200, 403200, 487200},
                    {67, "Full (Age 67)", 100, 2000, 336000, 456000, 576000},
                    {70, "Delayed (Age 70)", 124, 2480, 327360, 476160, 624960}};
    for (std::size_t k = 0; k < 3; ++k) {
        const SocialSecurityClaimOption& o = c.options[k];
        EXPECT_EQ(o.claimAge, expected[k].age);
        EXPECT_EQ(o.label, expected[k].label);
        EXPECT_NEAR(o.adjustmentPercent, expected[k].pct, 1e-9);
        EXPECT_EQ(o.monthlyBenefitTodayDollars, dollars(expected[k].monthly));
        EXPECT_EQ(o.annualBenefitTodayDollars, dollars(expected[k].monthly * 12));
        EXPECT_EQ(o.cumulativeAtAge80, dollars(expected[k].at80));
        EXPECT_EQ(o.cumulativeAtAge85, dollars(expected[k].at85));
        EXPECT_EQ(o.cumulativeAtLifeExpectancy, dollars(expected[k].atEnd));
    }
    EXPECT_EQ(c.breakEven67Vs62Age, 78);
    EXPECT_EQ(c.breakEven70Vs67Age, 82);
    ASSERT_EQ(c.cumulativePoints.size(), 3u * (90 - 61));
    EXPECT_EQ(c.cumulativePoints.front().id(), "62_62");
    EXPECT_EQ(c.cumulativePoints.back().id(), "70_90");
    EXPECT_EQ(c.cumulativePoints[29].cumulativeReal, MoneyAmount::zero()); // 67 option at 62

    const SocialSecurityComparison small = engine::buildSocialSecurityComparison(10, 0, 90);
    EXPECT_EQ(small.breakEven67Vs62Age, 78); // independent of the amount
    const SocialSecurityComparison short78 = engine::buildSocialSecurityComparison(2000, 0, 78);
    EXPECT_FALSE(short78.breakEven70Vs67Age);
    EXPECT_EQ(short78.options[1].cumulativeAtAge80, short78.options[1].cumulativeAtLifeExpectancy);
    EXPECT_EQ(engine::buildSocialSecurityComparison(2000, 0, 60).cumulativePoints.size(), 3u * (75 - 61));
    const SocialSecurityComparison none = engine::buildSocialSecurityComparison(0, 0, 90);
    EXPECT_FALSE(none.breakEven67Vs62Age);
    EXPECT_FALSE(none.breakEven70Vs67Age);
    EXPECT_EQ(none.options[2].cumulativeAtLifeExpectancy, MoneyAmount::zero());
}
