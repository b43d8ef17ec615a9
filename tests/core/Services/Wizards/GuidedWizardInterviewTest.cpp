/*
 * Tests how the wizard service builds a tax and retirement interview draft from the vault, turns
 * its answers into plan inputs and writes them back. A draft takes its figures from saved plans,
 * tax profiles, forms and accounts, with starting figures for what is missing. Applying it stores
 * the year's tax profile, the advanced plan and a simple plan derived from the advanced one, all
 * in one write. The HSA amount links these steps: the advanced plan holds it inside the Roth
 * contribution, so building a draft must subtract what mapping adds.
 */
#include "Services/Wizards/GuidedWizardService.h"

#include "Models/Tax/TaxFormRecord.h"
#include "Models/Tax/TaxYearProfile.h"
#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <gtest/gtest.h>

using namespace ledra;

namespace {

MoneyAmount usd(std::int64_t units) { return MoneyAmount::dollars(units); }
// Needed for sums that are not whole dollars, such as a monthly figure got by dividing a yearly
// one by 12.
MoneyAmount cents(std::int64_t count) { return MoneyAmount::cents(count); }

// Years far from today's, so that the tax hub's own current and previous years never answer for
// them.
constexpr std::int64_t kFarYear = 2041;

// A complete advanced plan whose answers differ from the starting figures, for example ages 52, 60
// and 95 against 40, 65 and 92. A check can then tell whether a value came from the saved plan or
// from a default.
AdvancedRetirementPlanInput savedPlan() {
    AdvancedRetirementPlanInput input;
    input.currentAge = 52;
    input.retirementAge = 60;
    input.lifeExpectancy = 95;
    input.filingStatus = TaxFilingStatus::headOfHousehold;
    input.effectiveStateTaxRatePct = 3.25;
    input.taxDeferredBalance = usd(300000);
    input.rothTaxFreeBalance = usd(40000);
    input.taxableBrokerageBalance = usd(20000);
    input.annualTaxDeferredContribution = usd(20000);
    // Equals 7000 of Roth IRA plus 4150 of HSA, the split that the draft tests expect once a
    // profile gives an HSA of 4150.
    input.annualRothContribution = usd(11150);
    input.annualTaxableContribution = usd(6000);
    input.annualEmployerMatch = usd(5000);
    input.annualRetirementSpendingTodayDollars = usd(90000);
    input.mortgagePayoffAge = 70;
    input.annualMortgagePIExpense = usd(18000);
    input.socialSecurityFRAMonthly = usd(3100);
    input.socialSecurityClaimAge = 68;
    input.spouseSocialSecurityFRAMonthly = usd(1200);
    input.spouseClaimAge = 66;
    input.annualPensionTodayDollars = usd(12000);
    input.preRetirementReturnPct = 6.0;
    input.postRetirementReturnPct = 4.0;
    input.inflationPct = 3.0;
    input.annualVolatilityPct = 11.0;
    // Set against the standard assumption, which is true, so that the mapping test notices if the
    // saved choice is lost.
    input.enableRMDs = false;
    input.enableRothConversions = true;
    input.rothConversionCeilingBracketPct = 24.0;
    return input;
}

// GoogleTest constructs a new fixture for each test, so each one starts with its own in-memory
// vault and no rows left by another.
class GuidedWizardInterviewTest : public ::testing::Test {
protected:
    std::unique_ptr<LedraVault> m_vault = LedraVault::makeInMemory();
    GuidedWizardService& wizards() { return m_vault->wizards(); }

    // Falls back to -1 when the query gives no value. No COUNT can equal that, so a missing result
    // cannot pass for an expected 0.
    std::int64_t count(const char* sql) {
        return m_vault->dbWriter().read([&](Connection& c) { return c.fetchInt(sql).value_or(-1); });
    }
    // Runs raw SQL past the services, to reach states they are not asked to produce here: a plan
    // row removed, or a write that the database refuses.
    void craft(const char* sql) {
        m_vault->dbWriter().write([&](Connection& c) { c.execute(sql); });
    }
    void account(const char* name, AccountType type, std::int64_t units) {
        (void)m_vault->accounts().createAccount(QString::fromLatin1(name), type, QStringLiteral("USD"), std::nullopt,
                                                std::nullopt, usd(units), LocalDate(2024, 1, 2), std::nullopt,
                                                std::nullopt, false, std::nullopt);
    }
    // Stores a profile for one year from the fields the tests vary. The 401k amount is left unset,
    // so a value found there later came from applying a draft.
    void profile(std::int64_t year, std::int64_t dependents, MoneyAmount hsa, TaxFilingStatus status, double stateRate,
                 const std::optional<QString>& stateName = std::nullopt) {
        TaxYearProfile stored;
        stored.taxYear = year;
        stored.filingStatus = status;
        stored.dependentsCount = dependents;
        stored.effectiveStateRatePct = stateRate;
        stored.stateName = stateName;
        stored.preTaxHSA = hsa;
        // A fixed amount that the interview does not ask for. It shows whether applying a draft
        // keeps the rest of a stored profile, or copies figures over from another year.
        stored.charitableContributions = usd(900);
        (void)m_vault->taxHub().saveProfile(stored);
    }
    // Adds one W-2 form as the year's income. The id is built from the year, as in W-2023, so
    // forms for different years do not share an id.
    void wages(std::int64_t year, std::int64_t units) {
        const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
        (void)m_vault->taxHub().saveFormRecord(TaxFormRecord{.id = QStringLiteral("W-%1").arg(year),
                                                             .taxYear = year,
                                                             .formType = TaxFormType::w2,
                                                             .issuerName = QStringLiteral("Employer"),
                                                             .grossIncome = usd(units),
                                                             .createdAt = moment,
                                                             .updatedAt = moment});
    }
};

TEST_F(GuidedWizardInterviewTest, AnEmptyVaultGivesTheStartingFigures) {
    // Filing status and state rate are compared with what planning detects on the same vault, so
    // this test does not fix those two defaults itself.
    const RetirementVaultSeed seed =
        m_vault->planning().buildRetirementVaultSeed(m_vault->investments(), m_vault->taxHub());
    const TaxRetirementInterviewDraft draft = wizards().buildTaxRetirementInterviewDraft(kFarYear);
    EXPECT_EQ(draft.taxYear, kFarYear);
    EXPECT_EQ((std::tuple{draft.currentAge, draft.retirementAge, draft.lifeExpectancy}), (std::tuple{40, 65, 92}));
    EXPECT_EQ(draft.filingStatus, seed.detectedFilingStatus);
    EXPECT_EQ(draft.stateTaxRatePct, seed.detectedStateTaxRatePct);
    EXPECT_EQ(draft.dependentsCount, 0);
    EXPECT_EQ(draft.estimatedAnnualGrossIncome, usd(140000));
    EXPECT_EQ(draft.annual401kContribution, usd(15000));
    EXPECT_EQ(draft.annualEmployerMatch, usd(4500));
    EXPECT_EQ(draft.annualHSAContribution, usd(0));
    EXPECT_EQ(draft.annualRothIRAContribution, usd(3500));
    EXPECT_EQ(draft.taxDeferredBalance, usd(150000));
    EXPECT_EQ(draft.rothTaxFreeBalance, usd(25000));
    EXPECT_EQ(draft.taxableBrokerageBalance, usd(10000));
    EXPECT_EQ(draft.monthlyRetirementSpendingTodayDollars, usd(6250));
    EXPECT_EQ(draft.primarySocialSecurityMonthlyAt67, usd(2600));
    EXPECT_EQ((std::tuple{draft.primaryClaimAge, draft.spouseClaimAge}), (std::tuple{67, 67}));
    EXPECT_EQ(draft.spouseSocialSecurityMonthlyAt67, usd(0));
    EXPECT_EQ(draft.mortgagePayoffAge, std::nullopt);
    EXPECT_FALSE(draft.enableRothConversions);
    EXPECT_EQ(draft.savedAdvancedInput, std::nullopt);

    // The current year always has a summary in the tax hub, without income on an empty vault: the
    // gross income still starts from the default.
    EXPECT_EQ(wizards().buildTaxRetirementInterviewDraft(LocalDate::today().year).estimatedAnnualGrossIncome,
              usd(140000));
}

TEST_F(GuidedWizardInterviewTest, DraftFillsFromTheVaultAndTheSavedPlans) {
    // The newest year with income answers for a year the hub does not show.
    profile(2022, 1, usd(900), TaxFilingStatus::single, 2.0);
    wages(2022, 70000);
    profile(2023, 2, usd(4150), TaxFilingStatus::marriedFilingSeparately, 5.75);
    wages(2023, 98000);
    RetirementPlanInput simple;
    simple.currentAge = 45;
    simple.retirementAge = 62;
    simple.lifeExpectancy = 88;
    simple.annualRetirementSpendingTodayDollars = usd(50000);
    m_vault->planning().saveRetirementPlanInput(simple);
    // An investment account with this name counts as tax-deferred: its 82000 replaces the starting
    // 150000. No account here counts as Roth, so that balance stays at the starting 25000.
    account("Rollover IRA", AccountType::investment, 82000);

    TaxRetirementInterviewDraft draft = wizards().buildTaxRetirementInterviewDraft(kFarYear);
    EXPECT_EQ((std::tuple{draft.currentAge, draft.retirementAge, draft.lifeExpectancy}), (std::tuple{45, 62, 88}));
    // 50000 a year divided by 12 is 4166.666..., rounded to the nearest cent as 4166.67.
    EXPECT_EQ(draft.monthlyRetirementSpendingTodayDollars, cents(416667));
    EXPECT_EQ(draft.estimatedAnnualGrossIncome, usd(98000));
    EXPECT_EQ(draft.dependentsCount, 2);
    EXPECT_EQ(draft.annualHSAContribution, usd(4150));
    EXPECT_EQ(draft.filingStatus, TaxFilingStatus::marriedFilingSeparately);
    EXPECT_EQ(draft.stateTaxRatePct, 5.75);
    EXPECT_EQ(draft.taxDeferredBalance, usd(82000));
    EXPECT_EQ(draft.rothTaxFreeBalance, usd(25000));

    // With a saved advanced plan its answers lead, except the balances the vault holds; its Roth
    // contribution holds the HSA, which the year's profile gives apart.
    m_vault->planning().saveAdvancedRetirementPlanInput(savedPlan());
    draft = wizards().buildTaxRetirementInterviewDraft(kFarYear);
    EXPECT_EQ(draft.savedAdvancedInput, savedPlan());
    EXPECT_EQ((std::tuple{draft.currentAge, draft.retirementAge, draft.lifeExpectancy}), (std::tuple{52, 60, 95}));
    EXPECT_EQ(draft.filingStatus, TaxFilingStatus::headOfHousehold);
    EXPECT_EQ(draft.stateTaxRatePct, 3.25);
    EXPECT_EQ(draft.annual401kContribution, usd(20000));
    EXPECT_EQ(draft.annualEmployerMatch, usd(5000));
    EXPECT_EQ(draft.annualHSAContribution, usd(4150));
    // The saved 11150 less the 4150 of HSA from the 2023 profile.
    EXPECT_EQ(draft.annualRothIRAContribution, usd(7000));
    // The plan says 300000, but the vault holds a tax-deferred account, so its 82000 wins. The
    // Roth and brokerage balances below have no such account and come from the plan.
    EXPECT_EQ(draft.taxDeferredBalance, usd(82000));
    EXPECT_EQ(draft.rothTaxFreeBalance, usd(40000));
    EXPECT_EQ(draft.taxableBrokerageBalance, usd(20000));
    EXPECT_EQ(draft.monthlyRetirementSpendingTodayDollars, usd(7500));
    EXPECT_EQ(draft.primarySocialSecurityMonthlyAt67, usd(3100));
    EXPECT_EQ((std::tuple{draft.primaryClaimAge, draft.spouseClaimAge}), (std::tuple{68, 66}));
    EXPECT_EQ(draft.mortgagePayoffAge, 70);
    EXPECT_EQ(draft.annualMortgagePIExpense, usd(18000));
    EXPECT_TRUE(draft.enableRothConversions);

    // An HSA larger than the saved Roth contribution leaves no Roth IRA contribution, not a negative one.
    profile(2023, 2, usd(20000), TaxFilingStatus::marriedFilingSeparately, 5.75);
    EXPECT_EQ(wizards().buildTaxRetirementInterviewDraft(kFarYear).annualRothIRAContribution, usd(0));
}

TEST_F(GuidedWizardInterviewTest, WithoutASavedPlanTheMortgageComesFromTheVault) {
    OnboardingWizardPlan plan;
    plan.includeHomeAndMortgage = true;
    plan.homeEstimatedValue = usd(400000);
    plan.mortgageOriginalPrincipal = usd(250000);
    plan.mortgageCurrentBalance = usd(200000);
    plan.mortgageAPR = 6.5;
    plan.mortgageTermMonths = 360;
    (void)wizards().applyOnboardingPlan(plan, LocalDate(2024, 3, 1));
    // Removes the saved advanced plan if there is one. Its mortgage answers would otherwise lead,
    // and the draft would not have to use the mortgage held in the vault.
    craft("DELETE FROM vault_metadata WHERE key = 'advanced_retirement_plan_input'");

    const RetirementVaultSeed seed =
        m_vault->planning().buildRetirementVaultSeed(m_vault->investments(), m_vault->taxHub());
    // Must stop the test on failure, because the value is dereferenced on the next line.
    ASSERT_TRUE(seed.mortgageRemainingMonths);
    const std::int64_t months = *seed.mortgageRemainingMonths;
    const TaxRetirementInterviewDraft draft = wizards().buildTaxRetirementInterviewDraft(kFarYear);
    // Counts from the starting age of 40 and rounds a part year up. With 325 months left, 325 / 12
    // is 27 with 1 over, which gives 40 + 27 + 1 = 68.
    EXPECT_EQ(draft.mortgagePayoffAge, 40 + months / 12 + (months % 12 ? 1 : 0));
    EXPECT_EQ(draft.annualMortgagePIExpense, seed.annualMortgagePIExpense);
    // Rules out the equality above holding merely because both amounts are zero.
    EXPECT_TRUE(draft.annualMortgagePIExpense.isPositive());
}

TEST_F(GuidedWizardInterviewTest, MappingLaysTheAnswersOverTheSavedPlanOrTheStandardAssumptions) {
    // Filled by hand, since the mapping reads only the draft and needs no vault. The balances 1, 2
    // and 3 differ so that a swap between them would show.
    TaxRetirementInterviewDraft draft;
    draft.currentAge = 41;
    draft.retirementAge = 63;
    draft.lifeExpectancy = 90;
    draft.filingStatus = TaxFilingStatus::marriedFilingJointly;
    draft.stateTaxRatePct = 4.95;
    draft.annual401kContribution = usd(23000);
    draft.annualEmployerMatch = usd(4000);
    draft.annualHSAContribution = usd(4150);
    draft.annualRothIRAContribution = usd(7000);
    draft.taxDeferredBalance = usd(1);
    draft.rothTaxFreeBalance = usd(2);
    draft.taxableBrokerageBalance = usd(3);
    draft.monthlyRetirementSpendingTodayDollars = cents(416667);
    draft.primarySocialSecurityMonthlyAt67 = usd(2600);
    draft.primaryClaimAge = 69;
    draft.spouseSocialSecurityMonthlyAt67 = usd(900);
    draft.spouseClaimAge = 64;
    draft.annualMortgagePIExpense = usd(12000);

    const AdvancedRetirementPlanInput standard = draft.toAdvancedRetirementInput();
    EXPECT_EQ(standard.annualRothContribution, usd(11150));
    // Twelve times the rounded 4166.67 gives 50000.04, so the cents gained by rounding to a month
    // stay in the yearly figure.
    EXPECT_EQ(standard.annualRetirementSpendingTodayDollars, cents(5000004));
    EXPECT_EQ(standard.mortgagePayoffAge, std::nullopt);
    EXPECT_EQ((std::tuple{standard.preRetirementReturnPct, standard.postRetirementReturnPct, standard.inflationPct,
                          standard.annualVolatilityPct, standard.rothConversionCeilingBracketPct}),
              (std::tuple{7.0, 5.5, 2.5, 13.5, 22.0}));
    EXPECT_TRUE(standard.enableRMDs);
    EXPECT_EQ(standard.annualTaxableContribution, usd(0));
    EXPECT_EQ(standard.annualPensionTodayDollars, usd(0));

    // Over a saved plan: the same answers, and what the interview never asks stays as saved.
    draft.savedAdvancedInput = savedPlan();
    // Starts from the saved plan and overwrites just what the interview answers. The taxable
    // contribution, pension, returns, inflation, volatility, required distributions and conversion
    // ceiling must therefore come through unchanged.
    AdvancedRetirementPlanInput expected = savedPlan();
    expected.currentAge = 41;
    expected.retirementAge = 63;
    expected.lifeExpectancy = 90;
    expected.filingStatus = TaxFilingStatus::marriedFilingJointly;
    expected.effectiveStateTaxRatePct = 4.95;
    expected.taxDeferredBalance = usd(1);
    expected.rothTaxFreeBalance = usd(2);
    expected.taxableBrokerageBalance = usd(3);
    expected.annualTaxDeferredContribution = usd(23000);
    expected.annualRothContribution = usd(11150);
    expected.annualEmployerMatch = usd(4000);
    expected.annualRetirementSpendingTodayDollars = cents(5000004);
    // The draft has no payoff age, and that too is an answer: it clears the saved 70 instead of
    // leaving it. The conversion switch below works alike, going from the saved true to false.
    expected.mortgagePayoffAge = std::nullopt;
    expected.annualMortgagePIExpense = usd(12000);
    expected.socialSecurityFRAMonthly = usd(2600);
    expected.socialSecurityClaimAge = 69;
    expected.spouseSocialSecurityFRAMonthly = usd(900);
    expected.spouseClaimAge = 64;
    expected.enableRothConversions = false;
    EXPECT_EQ(draft.toAdvancedRetirementInput(), expected);

    const RetirementPlanInput simple = simpleRetirementInput(expected);
    // The simple plan has one portfolio figure, the sum of the three balances: 1 + 2 + 3.
    EXPECT_EQ(simple.currentPortfolio, usd(6));
    // All four yearly contributions count, the employer match included. The 6000 is the taxable
    // contribution kept from the saved plan, and the sum is 44150.
    EXPECT_EQ(simple.annualContribution, usd(23000 + 11150 + 6000 + 4000));
    // Both spouses' monthly benefits are added and taken for a year: 3500 times 12 is 42000.
    EXPECT_EQ(simple.annualSocialSecurityTodayDollars, usd((2600 + 900) * 12));
    EXPECT_EQ((std::tuple{simple.preRetirementReturn, simple.postRetirementReturn, simple.inflationRate}),
              (std::tuple{6.0, 4.0, 3.0}));
}

TEST_F(GuidedWizardInterviewTest, ApplyWritesTheFiveAnswersAndBothPlansInOneWrite) {
    // A profile of the year before carries a state name the hub would copy into a default.
    profile(kFarYear - 1, 3, usd(100), TaxFilingStatus::single, 6.0, QStringLiteral("Oregon"));
    m_vault->planning().saveAdvancedRetirementPlanInput(savedPlan());
    TaxRetirementInterviewDraft draft = wizards().buildTaxRetirementInterviewDraft(kFarYear);
    draft.filingStatus = TaxFilingStatus::marriedFilingJointly;
    // These three answers are out of range on purpose. The stored profile is expected to hold 0
    // dependents, a rate of 0.0 and, for the 401k, the amount without its sign: 12345.67.
    draft.dependentsCount = -2;
    draft.stateTaxRatePct = -1;
    draft.annual401kContribution = cents(-1234567);
    draft.annualHSAContribution = usd(4150);
    draft.annualRothIRAContribution = usd(7000);

    // Refused at the last of the three writes: nothing of the first two stays.
    craft("CREATE TRIGGER refuse_plan BEFORE INSERT ON vault_metadata WHEN NEW.key = 'retirement_plan_input' "
          "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_ANY_THROW(wizards().applyTaxRetirementInterview(draft));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tax_year_profiles WHERE tax_year = 2041"), 0);
    EXPECT_EQ(m_vault->planning().fetchSavedAdvancedRetirementPlanInput(), savedPlan());
    // Has to go before the next calls, which insert under the same key and would be refused as
    // well.
    craft("DROP TRIGGER refuse_plan");

    wizards().applyTaxRetirementInterview(draft);
    // Applying the same draft twice must replace the year's profile, not add a second row, which
    // the count of 1 checks.
    wizards().applyTaxRetirementInterview(draft);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tax_year_profiles WHERE tax_year = 2041"), 1);
    const std::optional<TaxYearProfile> stored =
        m_vault->dbWriter().read([](Connection& c) { return TaxIntelligenceService::storedProfile(kFarYear, c); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->filingStatus, TaxFilingStatus::marriedFilingJointly);
    EXPECT_EQ(stored->dependentsCount, 0);
    EXPECT_EQ(stored->effectiveStateRatePct, 0.0);
    EXPECT_EQ(stored->preTaxRetirement401k, cents(1234567));
    EXPECT_EQ(stored->preTaxHSA, usd(4150));
    // The year before has a state name and 900 of charitable contributions. Neither may reach the
    // new year's profile, which holds the interview's answers over empty values.
    EXPECT_EQ(stored->stateName, std::nullopt);
    EXPECT_EQ(stored->charitableContributions, usd(0));
    EXPECT_EQ(stored->traditionalIRA, usd(0));

    const std::optional<AdvancedRetirementPlanInput> plan = m_vault->planning().fetchSavedAdvancedRetirementPlanInput();
    ASSERT_TRUE(plan);
    EXPECT_EQ(*plan, draft.toAdvancedRetirementInput());
    // The pension and the volatility are not asked in the interview, so they must still be those
    // of the plan saved at the start.
    EXPECT_EQ(plan->annualPensionTodayDollars, usd(12000));
    EXPECT_EQ(plan->annualVolatilityPct, 11.0);
    EXPECT_EQ(m_vault->planning().fetchSavedRetirementPlanInput(), simpleRetirementInput(*plan));

    // Built again, the draft splits the HSA back out of the saved Roth contribution.
    const TaxRetirementInterviewDraft again = wizards().buildTaxRetirementInterviewDraft(kFarYear);
    EXPECT_EQ(again.annualRothIRAContribution, usd(7000));
    EXPECT_EQ(again.annualHSAContribution, usd(4150));
    // A full round trip must not change the plan. If building did not take the HSA out again, this
    // second pass would store 11150 + 4150 = 15300.
    wizards().applyTaxRetirementInterview(again);
    EXPECT_EQ(m_vault->planning().fetchSavedAdvancedRetirementPlanInput()->annualRothContribution, usd(11150));
}

TEST_F(GuidedWizardInterviewTest, ApplyKeepsAStoredProfileButTheFiveAnswers) {
    // Here the year already has its own row, unlike in the test above, so the state name and the
    // charitable amount must survive the apply.
    profile(kFarYear, 1, usd(100), TaxFilingStatus::single, 6.0, QStringLiteral("Oregon"));
    TaxRetirementInterviewDraft draft = wizards().buildTaxRetirementInterviewDraft(kFarYear);
    draft.stateTaxRatePct = 4.4;
    draft.dependentsCount = 2;
    wizards().applyTaxRetirementInterview(draft);
    const std::optional<TaxYearProfile> stored =
        m_vault->dbWriter().read([](Connection& c) { return TaxIntelligenceService::storedProfile(kFarYear, c); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->stateName, QStringLiteral("Oregon"));
    EXPECT_EQ(stored->charitableContributions, usd(900));
    EXPECT_EQ(stored->dependentsCount, 2);
    EXPECT_EQ(stored->effectiveStateRatePct, 4.4);
    // Neither the profile nor a saved plan gives a 401k amount here, so the draft's starting 15000
    // is what gets stored.
    EXPECT_EQ(stored->preTaxRetirement401k, usd(15000));
}

} // namespace
