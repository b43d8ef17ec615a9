/*
 * Checks the yearly tax computation against figures worked out by hand, from whole-year summaries
 * down to the rounding of a single rate. Small builders make a profile and its forms, which go
 * with the built-in schedule into one service call; the results are compared as exact amounts, not
 * within a tolerance. The later tests call the bracket evaluation directly with tier lists that no
 * built-in year has, such as unsorted, unbounded or empty ones. Nothing is stored, so the tests
 * share no state and may run in any order.
 */
#include "Models/Tax/TaxArithmetic.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ledra;

namespace {

using Service = TaxIntelligenceService;

// The text must be a valid amount: the parsed optional is dereferenced without a check, so this is
// only for literals written in the tests.
MoneyAmount usd(const char* text) {
    return *MoneyAmount::parsing(QString::fromLatin1(text));
}

// The default state rate adds an estimated state tax to the itemised deductions. Tests that need
// exact itemised totals pass a rate of 0 to keep it out.
TaxYearProfile profileFor(std::int64_t year, TaxFilingStatus status, double stateRate = 4.95) {
    return TaxYearProfile{.taxYear = year, .filingStatus = status, .effectiveStateRatePct = stateRate};
}

// The id and the year are the same on each form, which does no harm because the forms go straight
// into the computation and are not stored.
TaxFormRecord form(TaxFormType type, const char* gross = "0") {
    return TaxFormRecord{.id = QStringLiteral("F"), .taxYear = 2024, .formType = type, .grossIncome = usd(gross)};
}

TaxFormRecord w2(const char* wages, const char* withheld = "0") {
    TaxFormRecord record = form(TaxFormType::w2, wages);
    record.federalTaxWithheld = usd(withheld);
    return record;
}

// Gains may be negative, which means a loss. Gross income stays 0, so the record acts through its
// gains alone.
TaxFormRecord brokerage(const char* shortTerm, const char* longTerm) {
    TaxFormRecord record = form(TaxFormType::form1099B);
    record.shortTermGains = usd(shortTerm);
    record.longTermGains = usd(longTerm);
    return record;
}

// The qualified amount is a part of the ordinary one and not an addition: 10,000 ordinary with
// 8,000 qualified raises AGI by 10,000. Distributions go into the long-term gains, where they net
// with brokerage results.
TaxFormRecord dividends(const char* ordinary, const char* qualified, const char* distributions = "0") {
    TaxFormRecord record = form(TaxFormType::form1099DIV, ordinary);
    record.qualifiedDividends = usd(qualified);
    record.longTermGains = usd(distributions);
    return record;
}

// The taxable income differs on purpose from what would be computed: 88,000 less the 14,600
// standard deduction is 73,400, not 70,000. A test can therefore tell whether the filed or the
// computed figure was used.
TaxFormRecord filedReturn() {
    TaxFormRecord record = form(TaxFormType::form1040, "90000");
    record.agi = usd("88000");
    record.taxableIncome = usd("70000");
    record.totalFederalTax = usd("9000");
    record.federalTaxWithheld = usd("10000");
    record.refundOrOwed = usd("1000");
    return record;
}

// Property tax and mortgage interest are fixed at zero here. The simulated amount is signed, and a
// negative one lowers AGI.
TaxYearComputedSummary summarize(const TaxYearProfile& profile, const std::vector<TaxFormRecord>& forms,
                                 bool ignoreFiled = false, const char* simulated = "0") {
    return Service::computeYearSummary(profile.taxYear, profile,
                                       Service::builtInDefaultSchedule(profile.taxYear, profile.filingStatus), forms,
                                       MoneyAmount::zero(), MoneyAmount::zero(), ignoreFiled, usd(simulated));
}

// Amounts are kept as text and parsed at the comparison, so no expected value passes through a
// double. In the refund field a positive amount is a refund and a negative one is owed.
struct SummaryCase {
    const char* name;
    TaxYearProfile profile;
    std::vector<TaxFormRecord> forms;
    bool ignoreFiled;
    const char* agi;
    const char* taxableIncome;
    const char* preferential;
    const char* investmentIncome;
    const char* totalFederalTax;
    const char* refundOrOwed;
    bool hasOverride;
};

TEST(TaxYearSummary, YearsFromTheirForms) {
    const TaxYearProfile single = profileFor(2024, TaxFilingStatus::single);
    // Only the status differs from the single profile. It halves the floor for net losses: 50,000
    // of wages less 1,500 gives the expected 48,500, where a single filer would come to 47,000.
    TaxYearProfile separate = profileFor(2024, TaxFilingStatus::marriedFilingSeparately);
    const std::vector<SummaryCase> cases = {
        // 85,400 taxable: 1,160 + 4,266 + 8,415.
        {"wages", single, {w2("100000", "15000")}, false, "100000", "85400", "0", "0", "13841", "1159", false},
        // 8,000 of qualified dividends ride on 27,400 of ordinary income, all inside the 0 % band.
        {"qualified dividends", single, {w2("40000"), dividends("10000", "8000")}, false, "50000", "35400", "8000",
         "10000", "3056", "-3056", false},
        // 1,625 of the gain fits under the 0 % threshold of 47,025; 18,375 is taxed at 15 %.
        {"gains over the 0% threshold", single, {w2("60000"), brokerage("0", "20000")}, false, "80000", "65400",
         "20000", "20000", "7972.25", "-7972.25", false},
        // Two brokers' losses net first, then the one floor of 3,000 applies.
        {"losses at two brokers", single, {w2("50000"), brokerage("-10000", "0"), brokerage("-10000", "0")}, false,
         "47000", "32400", "0", "-3000", "3656", "-3656", false},
        {"losses married filing separately", separate, {w2("50000"), brokerage("-10000", "0"), brokerage("0", "-4000")},
         false, "48500", "33900", "0", "-1500", "3836", "-3836", false},
        // A short-term loss at one broker eats the long-term gain at another: only 3,000 is preferential.
        {"long-term gain netted against a short-term loss", single,
         {w2("50000"), brokerage("0", "5000"), brokerage("-2000", "0")}, false, "53000", "38400", "3000", "3000",
         "4016", "-4016", false},
        // A capital-gain distribution nets with a brokerage loss too.
        {"distribution netted against a loss", single, {w2("50000"), dividends("1000", "800", "2000"),
                                                        brokerage("0", "-5000")},
         false, "48000", "33400", "800", "-2000", "3680", "-3680", false},
        {"a filed return alone", single, {filedReturn()}, false, "88000", "70000", "0", "0", "9000", "1000", true},
        // Recomputed from the brackets; the return's AGI still stands, having no forms to replace it.
        {"a filed return, recomputed", single, {filedReturn()}, true, "88000", "73400", "0", "0", "11201", "-1201",
         false},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TaxYearComputedSummary s = summarize(c.profile, c.forms, c.ignoreFiled);
        EXPECT_EQ(s.agi, usd(c.agi));
        EXPECT_EQ(s.taxableIncome, usd(c.taxableIncome));
        EXPECT_EQ(s.qualifiedAndLTCGIncome, usd(c.preferential));
        EXPECT_EQ(s.investmentIncome, usd(c.investmentIncome));
        EXPECT_EQ(s.totalFederalTax, usd(c.totalFederalTax));
        // The refund is the tax withheld less the total tax, for example 15,000 - 13,841 = 1,159.
        // With nothing withheld, the whole tax is owed.
        EXPECT_EQ(s.estimatedFederalRefundOrOwed, usd(c.refundOrOwed));
        // True only while the filed figures are in use; recomputing the same return must clear it.
        EXPECT_EQ(s.hasForm1040Override, c.hasOverride);
    }
}

TEST(TaxYearSummary, MarginalBracketHeadroomAndSlices) {
    // The 85,400 taxable falls in the 22 % bracket, which runs from 47,150 to 100,525. That leaves
    // 100,525 - 85,400 = 15,125 before the 24 % rate begins.
    const TaxYearComputedSummary s = summarize(profileFor(2024, TaxFilingStatus::single), {w2("100000")});
    EXPECT_EQ(s.marginalBracketRatePct, 22.0);
    EXPECT_EQ(s.nextBracketRatePct, 24.0);
    EXPECT_EQ(s.headroomInMarginalBracket, usd("15125"));
    // Brackets that the income does not reach still get a slice, with zero income in it.
    ASSERT_EQ(s.bracketSlices.size(), 7u);
    // The id joins the rate, with one decimal, and the lower bound in ten-thousandths: 47,150
    // becomes 471500000.
    EXPECT_EQ(s.bracketSlices[2].id(), QStringLiteral("22.0_471500000"));
    EXPECT_TRUE(s.bracketSlices[2].isMarginalBracket);
    // Only the part above the lower bound counts: 85,400 - 47,150 = 38,250.
    EXPECT_EQ(s.bracketSlices[2].incomeInBracket, usd("38250"));
    EXPECT_EQ(s.bracketSlices[3].incomeInBracket, MoneyAmount::zero());

    // Nothing taxable: the first bracket is marginal, with its whole width ahead.
    const TaxYearComputedSummary empty = summarize(profileFor(2024, TaxFilingStatus::single), {});
    EXPECT_TRUE(empty.bracketSlices[0].isMarginalBracket);
    EXPECT_EQ(empty.headroomInMarginalBracket, usd("11600"));
    EXPECT_EQ(empty.nextBracketRatePct, 12.0);
    EXPECT_EQ(empty.appliedDeduction, usd("14600"));
    // With no income there is nothing to divide by, and the rate is reported as 0.
    EXPECT_EQ(empty.federalEffectiveRatePct, 0.0);
}

// A tie goes to the standard deduction: 14,600 of gifts does not itemise, and one cent more does,
// with an advantage of exactly that cent.
TEST(TaxYearSummary, ItemisingOnlyWhenStrictlyAboveTheStandardDeduction) {
    for (const auto& [charity, itemize, advantage] :
         {std::tuple{"14600", false, "0"}, std::tuple{"14600.01", true, "0.01"}, std::tuple{"15000", true, "400"}}) {
        SCOPED_TRACE(charity);
        // A state rate of 0 is needed here. At the default 4.95 %, the 100,000 of wages would add
        // 4,950 to the itemised total, and each case would itemise.
        TaxYearProfile profile = profileFor(2024, TaxFilingStatus::single, 0.0);
        profile.charitableContributions = usd(charity);
        const TaxYearComputedSummary s = summarize(profile, {w2("100000")});
        EXPECT_EQ(s.itemizedBreakdown.shouldItemize, itemize);
        EXPECT_EQ(s.itemizedBreakdown.advantageAmount, usd(advantage));
        // The gap is what is still lacking to reach the standard deduction. None of the three
        // cases falls short, so it stays zero and does not turn negative.
        EXPECT_EQ(s.itemizedBreakdown.gapToItemize, MoneyAmount::zero());
        EXPECT_EQ(s.appliedDeduction, std::max(usd(charity), usd("14600")));
    }
}

// 2024 figures: the single standard deduction is 14,600 (married filing separately the same), the
// state and local tax cap 10,000 (5,000 married filing separately), medical costs count above
// 7.5 % of AGI. Every case has 100,000 of wages.
TEST(TaxYearSummary, ItemisedDeductionsTakeMedicalAboveItsFloorAndCapStateAndLocalTax) {
    // The raw figure is the state and property tax before the cap. The itemised total adds the
    // capped figure, the mortgage interest, the gifts and the deductible medical costs, as in
    // 10,000 + 6,000 = 16,000; the applied deduction is the larger of that total and the standard
    // one.
    struct Case {
        const char* name;
        TaxFilingStatus status;
        double stateRate;
        const char* propertyTax;
        const char* mortgageInterest;
        const char* charity;
        const char* medical;
        const char* rawSALT;
        const char* cappedSALT;
        const char* deductibleMedical;
        const char* totalItemized;
        const char* applied;
        const char* taxable;
    };
    using S = TaxFilingStatus;
    const Case cases[] = {
        // 12,000 - 7,500 = 4,500 of medical; with 12,000 of gifts 16,500 beats the standard deduction.
        {"medical above its floor", S::single, 0, "0", "0", "12000", "12000", "0", "0", "4500", "16500", "16500",
         "83500"},
        {"medical below its floor", S::single, 0, "0", "0", "15000", "7000", "0", "0", "0", "15000", "15000", "85000"},
        {"property tax above the cap", S::single, 0, "15000", "6000", "0", "0", "15000", "10000", "0", "16000",
         "16000", "84000"},
        // 5 % of 100,000 estimated for the state, 7,000 of property tax: 12,000 under one cap.
        {"state and property tax share the cap", S::single, 5, "7000", "6000", "0", "0", "12000", "10000", "0",
         "16000", "16000", "84000"},
        {"under the cap", S::single, 0, "4000", "11000", "0", "0", "4000", "4000", "0", "15000", "15000", "85000"},
        {"the separate filer's half cap", S::marriedFilingSeparately, 0, "8000", "0", "10000", "0", "8000", "5000",
         "0", "15000", "15000", "85000"},
        // Itemising loses: the standard deduction applies, the breakdown still shows what was found.
        {"too little to itemise", S::single, 0, "20000", "0", "0", "8000", "20000", "10000", "500", "10500", "14600",
         "85400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaxYearProfile profile = profileFor(2024, c.status, c.stateRate);
        profile.charitableContributions = usd(c.charity);
        profile.medicalExpenses = usd(c.medical);
        // Calls the service directly, because the short helper fixes property tax and mortgage
        // interest at zero.
        const TaxYearComputedSummary s =
            Service::computeYearSummary(2024, profile, Service::builtInDefaultSchedule(2024, c.status), {w2("100000")},
                                        usd(c.propertyTax), usd(c.mortgageInterest), false, MoneyAmount::zero());
        // Itemised deductions leave AGI alone, so the medical floor is 7,500 in each case.
        EXPECT_EQ(s.agi, usd("100000"));
        EXPECT_EQ(s.itemizedBreakdown.rawPropertyAndStateTax, usd(c.rawSALT));
        EXPECT_EQ(s.itemizedBreakdown.cappedSALT, usd(c.cappedSALT));
        EXPECT_EQ(s.itemizedBreakdown.deductibleMedical, usd(c.deductibleMedical));
        EXPECT_EQ(s.itemizedBreakdown.totalItemized, usd(c.totalItemized));
        EXPECT_EQ(s.appliedDeduction, usd(c.applied));
        EXPECT_EQ(s.taxableIncome, usd(c.taxable));
    }
}

// Qualified dividends and net long-term gain are taxed at 0/15/20 % stacked on top of the ordinary
// taxable income (2024 single: 0 % to 47,025, 15 % to 518,900), and never more of them than the
// taxable income itself.
TEST(TaxYearSummary, PreferentialIncomeStacksOnTheOrdinaryAndIsCappedAtTheTaxableIncome) {
    // The two taxes are listed apart, so that an amount moved from one rate table to the other
    // shows up even where the total would hide it.
    struct Case {
        const char* name;
        std::vector<TaxFormRecord> forms;
        const char* taxable;
        const char* preferential;
        const char* ordinaryTax;
        const char* preferentialTax;
    };
    // The deduction uses up ordinary income first. In the second case 14,600 covers the 10,000
    // wage and takes 4,600 off the dividends, so 15,400 of the 20,000 remains as preferential
    // income, all of it under 47,025 and taxed at 0 %.
    const Case cases[] = {
        // 100,000 of AGI, 85,400 taxable, all of it preferential: 15 % of 85,400 - 47,025.
        {"qualified dividends alone", {dividends("100000", "100000")}, "85400", "85400", "0", "5756.25"},
        {"dividends above a small wage", {w2("10000"), dividends("20000", "20000")}, "15400", "15400", "0", "0"},
        // 65,400 ordinary: 1,160 + 4,266 + 22 % of 18,250; the dividends sit wholly in the 15 % band.
        {"dividends above the 0% band", {w2("80000"), dividends("10000", "10000")}, "75400", "10000", "9441", "1500"},
        // 485,400 ordinary: 1,160 + 4,266 + 11,742.50 + 21,942 + 16,568 + 35 % of 241,675; the gain
        // fills 33,500 of the 15 % band and 166,500 above it at 20 %.
        {"gains across the 20% bound", {w2("500000"), brokerage("0", "200000")}, "685400", "200000", "140264.75",
         "38325"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TaxYearComputedSummary s = summarize(profileFor(2024, TaxFilingStatus::single, 0), c.forms);
        EXPECT_EQ(s.taxableIncome, usd(c.taxable));
        EXPECT_EQ(s.qualifiedAndLTCGIncome, usd(c.preferential));
        EXPECT_EQ(s.federalOrdinaryTax, usd(c.ordinaryTax));
        EXPECT_EQ(s.federalPreferentialCapGainsTax, usd(c.preferentialTax));
        EXPECT_EQ(s.totalFederalTax, usd(c.ordinaryTax) + usd(c.preferentialTax));
    }
}

// The estimate is taken on AGI, not on taxable income: 4.95 % of 100,000 is 4,950, while 85,400
// would give 4,227.30. With no property tax it stays under the cap of 10,000, so the raw and the
// capped figure agree.
TEST(TaxYearSummary, StateTaxEstimateEntersTheSaltDeduction) {
    const TaxYearComputedSummary s = summarize(profileFor(2024, TaxFilingStatus::single), {w2("100000")});
    EXPECT_EQ(s.estimatedStateTax, usd("4950"));
    EXPECT_EQ(s.itemizedBreakdown.rawPropertyAndStateTax, usd("4950"));
    EXPECT_EQ(s.itemizedBreakdown.cappedSALT, usd("4950"));
}

// Social Security at 6.2 % and Medicare at 1.45 % of 100,000 of wages, withheld on the W-2, are
// the year's FICA together: 6,200.00 + 1,450.00 = 7,650.00, on top of 13,841 of federal tax and
// 4,950 of state tax (4.95 %).
TEST(TaxYearSummary, PayrollTaxIsSocialSecurityAndMedicareTogether) {
    TaxFormRecord job = w2("100000", "15000");
    job.socialSecurityTax = usd("6200");
    job.medicareTax = usd("1450");
    const TaxYearComputedSummary s = summarize(profileFor(2024, TaxFilingStatus::single), {job});
    EXPECT_EQ(s.ficaTaxes, usd("7650"));
    // Payroll tax stays out of the federal total and enters only the combined one: 13,841 + 4,950
    // + 7,650 = 26,441.
    EXPECT_EQ(s.totalFederalTax, usd("13841"));
    EXPECT_EQ(s.totalCombinedTax, usd("26441"));
}

// Where AGI comes from decides whether the contribution counts: a sum of forms drops from 100,000
// to 93,000, while a filed or a stated AGI is taken as it is.
TEST(TaxYearSummary, TraditionalIRALowersOnlyAComputedAGI) {
    TaxYearProfile profile = profileFor(2024, TaxFilingStatus::single);
    profile.traditionalIRA = usd("7000");
    EXPECT_EQ(summarize(profile, {w2("100000")}).agi, usd("93000"));
    EXPECT_EQ(summarize(profile, {w2("100000")}).preTaxDeductions, usd("7000"));
    // A filed return's AGI already carries the deduction; the stated AGI is the user's figure.
    EXPECT_EQ(summarize(profile, {filedReturn()}).agi, usd("88000"));
    // The override wins over the forms and is not lowered either; subtracting the contribution
    // from it would give 88,000.
    profile.overrideAGI = usd("95000");
    EXPECT_EQ(summarize(profile, {w2("100000")}).agi, usd("95000"));
}

TEST(TaxYearSummary, SimulatedContributionLowersAGIAndSetsTheFiledFiguresAside) {
    const TaxYearProfile profile = profileFor(2024, TaxFilingStatus::single);
    // The flag for ignoring the filed return is false, so it is the simulated amount alone that
    // sets the filed tax figures aside.
    const TaxYearComputedSummary s = summarize(profile, {filedReturn(), w2("90000")}, false, "-5000");
    // The base is still the return's AGI and not the W-2: 88,000 - 5,000 = 83,000, where the wages
    // would give 85,000. Taxable income then follows from the brackets' own deduction, 83,000 -
    // 14,600 = 68,400.
    EXPECT_EQ(s.agi, usd("83000"));
    EXPECT_EQ(s.taxableIncome, usd("68400"));
    EXPECT_FALSE(s.hasForm1040Override);
}

// The product is first rounded to four decimals, half to even, and then to cents, half away from
// zero. Both steps and their order matter: 0.00495 rounded straight to cents would be 0.00, but by
// way of 0.0050 it becomes 0.01.
TEST(TaxArithmetic, RateApplicationRoundsTwiceExactly) {
    struct Case {
        const char* amount;
        double rate;
        const char* expected;
    };
    for (const Case& c : {
             Case{"12345.67", 22, "2716.05"},   // 2,716.0474
             Case{"0.0495", 10, "0.01"},        // 0.00495: half to even gives 0.0050, then half away 0.01
             Case{"11600.05", 10, "1160.01"},   // 1,160.005: a cent tie goes away from zero
             Case{"-11600.05", 10, "-1160.01"}, // and so does a negative one
             Case{"100000", 4.95, "4950"},
             Case{"100", 0.1, "0.10"},          // 0.1 / 100 is 0.001 exactly, not its binary neighbour
             Case{"1000000", 1e-300, "0"},      // a rate too small for any cent, not a failure
         }) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(TaxArithmetic::applyRate(usd(c.amount), c.rate), usd(c.expected));
    }
}

// The tiers are given out of order, and the slices come back by rising rate. The 10 % tier takes
// 1,000 and the open 20 % tier the other 2,000, so the tax is 100 + 400 = 500 and nothing is left
// for the second open tier, although it was listed first.
TEST(TaxBracketEvaluation, OnlyTheFirstOpenTierTakesTheRest) {
    const std::vector<TaxBracketTier> tiers = {
        {.ratePct = 30}, {.ratePct = 10, .upperBound = usd("1000")}, {.ratePct = 20}};
    const auto result = Service::evaluateOrdinaryBrackets(usd("3000"), tiers);
    ASSERT_EQ(result.slices.size(), 3u);
    EXPECT_EQ(result.slices[1].ratePct, 20.0);
    EXPECT_EQ(result.slices[1].incomeInBracket, usd("2000"));
    EXPECT_EQ(result.slices[2].incomeInBracket, MoneyAmount::zero());
    EXPECT_EQ(result.totalTax, usd("500"));
    EXPECT_EQ(result.marginalRatePct, 20.0);
}

// Income above the last bound must not go untaxed. The two tiers take 100 + 200 on the first
// 2,000, and the remaining 3,000 at 20 % adds 600, which makes 900.
TEST(TaxBracketEvaluation, AListWithoutAnOpenTierTaxesTheRestAtItsLastRate) {
    const std::vector<TaxBracketTier> tiers = {{.ratePct = 10, .upperBound = usd("1000")},
                                               {.ratePct = 20, .upperBound = usd("2000")}};
    const auto result = Service::evaluateOrdinaryBrackets(usd("5000"), tiers);
    EXPECT_EQ(result.totalTax, usd("900"));
    EXPECT_TRUE(result.slices[1].isMarginalBracket);
    // The gains calculation follows the same rule. With no ordinary income beneath, the 5,000
    // starts at the bottom of the tiers and comes to the same 900.
    EXPECT_EQ(Service::evaluatePreferentialCapitalGains(usd("0"), usd("5000"), tiers), usd("900"));
}

// An upper bound belongs to the bracket below it: at exactly 47,150 the marginal rate is still 12
// %, and the 22 % slice is empty.
TEST(TaxBracketEvaluation, IncomeAtABoundLeavesNoHeadroomAndNoTaxableIncomeMarksTheFirstTier) {
    const std::vector<TaxBracketTier> tiers = Service::builtInDefaultSchedule(2024, TaxFilingStatus::single).decodedBrackets();
    const auto atBound = Service::evaluateOrdinaryBrackets(usd("47150"), tiers);
    EXPECT_EQ(atBound.marginalRatePct, 12.0);
    EXPECT_EQ(atBound.headroom, MoneyAmount::zero());
    EXPECT_EQ(atBound.slices[2].incomeInBracket, MoneyAmount::zero());
    // Negative income is treated like zero. It marks the first tier and gives no tax, not a
    // negative one.
    for (const char* income : {"0", "-500"}) {
        SCOPED_TRACE(income);
        const auto none = Service::evaluateOrdinaryBrackets(usd(income), tiers);
        EXPECT_TRUE(none.slices[0].isMarginalBracket);
        EXPECT_EQ(none.totalTax, MoneyAmount::zero());
    }
    // An empty tier list gives no slices and does not fail, so code that reads the first slice has
    // to check for that.
    EXPECT_TRUE(Service::evaluateOrdinaryBrackets(usd("100"), {}).slices.empty());
}

TEST(TaxYearSummary, SumsBeyondTheAmountRangeFailWithASentence) {
    // One such wage can be held: it is 9,000,000,000,000,000,000 ten-thousandths, just inside a
    // signed 64-bit integer. Two together are not, so it is the sum that fails and not the
    // parsing.
    const TaxFormRecord huge = w2("900000000000000");
    // The sum must throw. A wrapped or clamped total would look like an ordinary income and be
    // taxed without a warning.
    EXPECT_THROW((void)summarize(profileFor(2024, TaxFilingStatus::single), {huge, huge}), std::overflow_error);
}

} // namespace
