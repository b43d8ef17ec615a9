// The retirement tab without widgets: how a plan is loaded, seeded and stored, what the cards,
// charts and ledger make of its analysis, and how the form shows and reads its fields.
#include "ViewModels/Planners/RetirementLedgerTableModel.h"
#include "ViewModels/Planners/RetirementPlanSession.h"
#include "ViewModels/Planners/RetirementPlannerPresentation.h"

#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"
#include "RetirementTestSupport.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Planners/RetirementPlannerEngine.h"

#include <QAbstractItemModelTester>
#include <QLocale>

#include <gtest/gtest.h>

using namespace quillfen;
using ledra::AdvancedRetirementPlanInput;
using ledra::MoneyAmount;
using ledra::RetirementVaultSeed;

namespace {

// A fixed date keeps the expected figures stable. Its year, 2026, is the start year passed to
// every runAnalysis call below, so the session's own analysis can be compared with one the test
// computes.
const ledra::LocalDate kToday(2026, 6, 15);

// Takes whole dollars. Cases that need cents use MoneyAmount::cents or the raw units.
MoneyAmount usd(std::int64_t dollars) { return MoneyAmount::dollars(dollars); }

// Fixture for the session tests. GoogleTest builds a new fixture object for every test, so each
// starts with an empty vault. A session is given the vault by reference and reads it again on
// later calls, so it has to be destroyed before the vault is.
class RetirementPlanSessionTest : public ::testing::Test {
protected:
    // The balance is given as the account's opening amount, dated well before kToday, so it
    // already counts on the day the session works with. The tests vary just the name, type and
    // amount.
    void addAccount(const QString& name, ledra::AccountType type, std::int64_t dollars) {
        (void)m_vault->accounts().createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt,
                                                usd(dollars), ledra::LocalDate(2024, 1, 1), std::nullopt, std::nullopt,
                                                false, std::nullopt);
    }
    // Reads the plan straight from the vault, past the session, so a test can tell what was
    // written from what the session merely holds. Returns nullopt while nothing is stored.
    std::optional<AdvancedRetirementPlanInput> storedAdvanced() {
        return m_vault->planning().fetchSavedAdvancedRetirementPlanInput();
    }
    // The same check for the reduced plan, which is kept under a key of its own and can therefore
    // succeed or fail separately from the advanced one.
    std::optional<ledra::RetirementPlanInput> storedSimple() {
        return m_vault->planning().fetchSavedRetirementPlanInput();
    }

    std::unique_ptr<ledra::LedraVault> m_vault = ledra::LedraVault::makeInMemory();
};

TEST_F(RetirementPlanSessionTest, FirstLoadSeedsTheDefaultsAndStoresThemUnderBothKeys) {
    // Both accounts have the same type, investment, yet must land in different buckets: the 401k
    // in the tax-deferred one and the Roth IRA in the tax-free one. The type alone cannot decide
    // the bucket.
    addAccount(QStringLiteral("Company 401k"), ledra::AccountType::investment, 200'000);
    addAccount(QStringLiteral("Roth IRA"), ledra::AccountType::investment, 50'000);
    RetirementPlanSession session(*m_vault, kToday);
    EXPECT_FALSE(session.hasLoaded());
    // Until load() runs, the session shows the built-in defaults and has taken nothing from the
    // vault, even though accounts exist.
    EXPECT_EQ(session.input(), defaultAdvancedRetirementPlan());
    session.load();
    EXPECT_TRUE(session.hasLoaded());
    EXPECT_EQ(session.input().taxDeferredBalance, usd(200'000));
    EXPECT_EQ(session.input().rothTaxFreeBalance, usd(50'000));
    // A zero bucket is copied with the others.
    EXPECT_EQ(session.input().taxableBrokerageBalance, MoneyAmount::zero());
    EXPECT_EQ(storedAdvanced(), session.input());
    ASSERT_TRUE(storedSimple());
    // The simple plan has one portfolio figure, the sum of the three buckets: 200,000 + 50,000 + 0
    // = 250,000.
    EXPECT_EQ(storedSimple()->currentPortfolio, usd(250'000));
    EXPECT_EQ(storedSimple()->annualContribution, usd(22'500));
    // The advanced plan holds a monthly benefit and the simple one a yearly benefit: 2,500 * 12 =
    // 30,000.
    EXPECT_EQ(storedSimple()->annualSocialSecurityTodayDollars, usd(30'000));
    EXPECT_EQ(session.errorMessage(), std::nullopt);
    // Comparing whole analyses works only if the engine gives the same result for the same plan,
    // year and trial count, Monte Carlo part included.
    EXPECT_EQ(session.analysis(), ledra::RetirementPlannerEngine::runAnalysis(
                                      session.input(), 2026, RetirementPlanSession::kMonteCarloTrials));
}

// Covers which source wins on load: a stored advanced plan with balances, a stored one without
// them, the simple plan alone, or nothing at all. Each case also says whether an advanced plan is
// in the vault afterwards.
TEST_F(RetirementPlanSessionTest, LoadScenarios) {
    AdvancedRetirementPlanInput withBalances = defaultAdvancedRetirementPlan();
    withBalances.currentAge = 50;
    // One dollar in a bucket is enough for the plan to count as having balances, so the live
    // 80,000 must not replace it.
    withBalances.taxDeferredBalance = usd(1);
    // Single and 3 % differ from what the live figures yield (married filing jointly, 4.95 %), so
    // the cases show whether the tax profile was kept or replaced.
    withBalances.filingStatus = ledra::TaxFilingStatus::single;
    withBalances.effectiveStateTaxRatePct = 3;
    AdvancedRetirementPlanInput withoutBalances = withBalances;
    // All three buckets have to be zero for the plan to take live figures; a balance left in one
    // would make this the previous scenario.
    withoutBalances.taxDeferredBalance = MoneyAmount::zero();
    withoutBalances.rothTaxFreeBalance = MoneyAmount::zero();
    withoutBalances.taxableBrokerageBalance = MoneyAmount::zero();
    ledra::RetirementPlanInput simple;
    simple.currentAge = 40;
    simple.retirementAge = 60;
    simple.lifeExpectancy = 88;
    // The portfolio and the contribution are odd figures on purpose: the simple plan cannot say
    // which bucket they belong to, and the expected plan below keeps the default balances and
    // contributions, so a leak would show.
    simple.currentPortfolio = usd(999'999);
    simple.annualContribution = usd(77'777);
    simple.annualRetirementSpendingTodayDollars = usd(60'000);
    simple.annualSocialSecurityTodayDollars = usd(30'000);
    simple.preRetirementReturn = 7;
    simple.postRetirementReturn = 4;
    simple.inflationRate = 3;

    struct Case {
        const char* name;
        bool liveBalances;
        std::optional<AdvancedRetirementPlanInput> advanced;
        std::optional<ledra::RetirementPlanInput> simple;
        // Edits a default plan into the expected one, or replaces it entirely. The lambdas that
        // capture by reference use plans declared above, which outlive the vector.
        std::function<void(AdvancedRetirementPlanInput&)> expected;
        // Whether an advanced plan is stored after the load. False demands that the key is still
        // absent, which is stricter than not checking it.
        bool stores;
    };
    const std::vector<Case> cases = {
        {"no plan, no balances: the defaults stay and equal the plan shown", false, std::nullopt, std::nullopt,
         [](AdvancedRetirementPlanInput&) {}, false},
        {"a plan with a balance is shown as stored", true, withBalances, std::nullopt,
         [&](AdvancedRetirementPlanInput& plan) { plan = withBalances; }, true},
        {"a plan without balances takes the live figures", true, withoutBalances, std::nullopt,
         [&](AdvancedRetirementPlanInput& plan) {
             // The person's own choices, such as the age of 50, survive; only the balances and the
             // detected tax profile come from the vault.
             plan = withoutBalances;
             plan.taxableBrokerageBalance = usd(80'000);
             plan.filingStatus = ledra::TaxFilingStatus::marriedFilingJointly;
             plan.effectiveStateTaxRatePct = 4.95;
         },
         true},
        {"only the simple plan: its ages, spending, benefit and rates", false, std::nullopt, simple,
         [](AdvancedRetirementPlanInput& plan) {
             plan.currentAge = 40;
             plan.retirementAge = 60;
             plan.lifeExpectancy = 88;
             plan.annualRetirementSpendingTodayDollars = usd(60'000);
             // The yearly benefit is turned back into a monthly one: 30,000 / 12 = 2,500.
             plan.socialSecurityFRAMonthly = usd(2'500);
             plan.preRetirementReturnPct = 7;
             plan.postRetirementReturnPct = 4;
             plan.inflationPct = 3;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new vault for each case, since a plan stored by one case would otherwise be loaded by
        // the next. The previous session was local to the loop body, so it is already gone when
        // its vault is replaced.
        m_vault = ledra::LedraVault::makeInMemory();
        if (c.liveBalances)
            addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, 80'000);
        // Plans are saved through the service before the session exists, as if an earlier run had
        // left them.
        if (c.advanced)
            m_vault->planning().saveAdvancedRetirementPlanInput(*c.advanced);
        if (c.simple)
            m_vault->planning().saveRetirementPlanInput(*c.simple);
        RetirementPlanSession session(*m_vault, kToday);
        session.load();
        // Starts from the defaults, so a case names just the fields that should differ and any
        // other changed field fails the comparison.
        AdvancedRetirementPlanInput expected = defaultAdvancedRetirementPlan();
        c.expected(expected);
        EXPECT_EQ(session.input(), expected);
        if (c.stores)
            EXPECT_EQ(storedAdvanced(), expected);
        else
            EXPECT_EQ(storedAdvanced(), std::nullopt);
    }
}

// setInput reports whether the plan changed, and writes to the vault only after a successful load.
// Without that second rule an early edit could replace a stored plan that had not been read yet.
TEST_F(RetirementPlanSessionTest, EveryChangeIsStoredOnceLoaded) {
    RetirementPlanSession session(*m_vault, kToday);
    AdvancedRetirementPlanInput plan = session.input();
    plan.spouseSocialSecurityFRAMonthly = usd(1'200);
    // Before the load nothing is written.
    EXPECT_TRUE(session.setInput(plan));
    EXPECT_EQ(storedAdvanced(), std::nullopt);
    session.load();
    plan.currentAge = 44;
    EXPECT_TRUE(session.setInput(plan));
    // The same plan again is no change, so the call returns false.
    EXPECT_FALSE(session.setInput(plan));
    EXPECT_EQ(storedAdvanced(), plan);
    ASSERT_TRUE(storedSimple());
    // The simple plan has no separate spouse benefit, so both are added before the conversion to a
    // year: (2,500 + 1,200) * 12 = 44,400.
    EXPECT_EQ(storedSimple()->annualSocialSecurityTodayDollars, usd(44'400));
    EXPECT_EQ(storedSimple()->currentAge, 44);
}

// A failed read must not be taken for an empty vault. The session stays unloaded, and while it is
// unloaded neither an edit nor a sync may write, because either would put defaults over a plan
// that still exists.
TEST_F(RetirementPlanSessionTest, AFailedReadNeverOverwritesTheStoredPlan) {
    AdvancedRetirementPlanInput saved = defaultAdvancedRetirementPlan();
    saved.currentAge = 55;
    m_vault->planning().saveAdvancedRetirementPlanInput(saved);
    // Both keys are filled, so the test can prove that neither was touched.
    m_vault->planning().saveRetirementPlanInput(simplePlanOf(saved));
    // A live balance gives the sync below something to change, so it would alter the stored plan
    // if it did write.
    addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, 80'000);
    quillfen::testing::breakRetirementPlanReads(*m_vault);

    RetirementPlanSession session(*m_vault, kToday);
    session.load();
    EXPECT_FALSE(session.hasLoaded());
    ASSERT_TRUE(session.errorMessage());
    EXPECT_TRUE(session.errorMessage()->startsWith(QStringLiteral("Could not read the saved retirement plan: ")));
    AdvancedRetirementPlanInput edited = session.input();
    edited.retirementAge = 70;
    EXPECT_TRUE(session.setInput(edited));
    // The sync itself succeeds and says so, since only the plan reads are broken; it updates the
    // plan on screen and leaves the vault alone.
    EXPECT_EQ(session.syncFromVault(), QStringLiteral("Synced balances, tax profile & mortgage payoff from vault"));

    // The reads have to work again before the stored plans can be checked, as the two helpers use
    // those same reads.
    quillfen::testing::repairRetirementPlanReads(*m_vault);
    EXPECT_EQ(storedAdvanced(), saved);
    EXPECT_EQ(storedSimple(), simplePlanOf(saved));
    // The next load reads the plan and carries on from it.
    session.reloadAfterInterview();
    EXPECT_TRUE(session.hasLoaded());
    // The edit to 70 made while unloaded is dropped in favour of the stored plan. The live 80,000
    // is not taken over either, because the stored plan has balances.
    EXPECT_EQ(session.input(), saved);
    EXPECT_EQ(session.errorMessage(), std::nullopt);
}

// The two plans are stored independently: an error on the advanced one is reported but does not
// stop the simple one.
TEST_F(RetirementPlanSessionTest, AFailedStoreIsSaidAndTheSimplePlanIsStoredAnyway) {
    RetirementPlanSession session(*m_vault, kToday);
    session.load();
    // The trigger refuses just the row with the advanced plan's key, so the simple plan can still
    // be written to the same table. It is installed after load() so that the load runs
    // undisturbed.
    m_vault->dbWriter().write([](ledra::Connection& connection) {
        connection.exec("CREATE TRIGGER refuse_advanced BEFORE INSERT ON vault_metadata WHEN NEW.key = "
                        "'advanced_retirement_plan_input' BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    AdvancedRetirementPlanInput plan = session.input();
    plan.retirementAge = 62;
    EXPECT_TRUE(session.setInput(plan));
    ASSERT_TRUE(session.errorMessage());
    EXPECT_TRUE(session.errorMessage()->startsWith(QStringLiteral("Could not save the retirement plan: ")))
        << session.errorMessage()->toStdString();
    ASSERT_TRUE(storedSimple());
    // 62 comes from the edit whose advanced half failed, which proves the simple plan was written
    // in that same call.
    EXPECT_EQ(storedSimple()->retirementAge, 62);
    // The next store that works clears the sentence.
    m_vault->dbWriter().write([](ledra::Connection& connection) { connection.exec("DROP TRIGGER refuse_advanced"); });
    // The age has to differ from 62: setInput with an unchanged plan returns false, as shown
    // above, and this step expects a change.
    plan.retirementAge = 63;
    EXPECT_TRUE(session.setInput(plan));
    EXPECT_EQ(session.errorMessage(), std::nullopt);
    EXPECT_EQ(storedAdvanced(), plan);
}

// A sync reads the vault anew and returns the sentence to show. If that read fails, the sentence
// carries the reason and the plan stays exactly as it was.
TEST_F(RetirementPlanSessionTest, SyncRebuildsTheSeedAndNamesAFailure) {
    RetirementPlanSession session(*m_vault, kToday);
    session.load();
    // Added after the load, so the balance can reach the plan only if the sync rebuilds the seed
    // and does not reuse the one from the load.
    addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, 80'000);
    EXPECT_EQ(session.syncFromVault(), QStringLiteral("Synced balances, tax profile & mortgage payoff from vault"));
    EXPECT_EQ(session.input().taxableBrokerageBalance, usd(80'000));
    EXPECT_EQ(storedAdvanced(), session.input());

    quillfen::testing::breakRetirementSeed(*m_vault);
    const AdvancedRetirementPlanInput before = session.input();
    const QString toast = session.syncFromVault();
    EXPECT_TRUE(toast.startsWith(QStringLiteral("Could not read balances from the vault: "))) << toast.toStdString();
    // Longer than the prefix means that an actual reason follows the colon.
    EXPECT_GT(toast.size(), QStringLiteral("Could not read balances from the vault: ").size());
    EXPECT_EQ(session.input(), before);
    // A load whose seed fails leaves the plan unseeded and the banner without live figures.
    session.reloadAfterInterview();
    // The seed from the earlier successful sync is discarded as well, so the banner cannot present
    // old figures as live.
    EXPECT_EQ(session.vaultSeed(), std::nullopt);
    EXPECT_EQ(session.input(), before);
}

// Works on one seed and one plan that are changed step by step, so the order of the blocks
// matters.
TEST(RetirementSeedTest, ApplyingTheSeed) {
    RetirementVaultSeed seed;
    seed.detectedFilingStatus = ledra::TaxFilingStatus::headOfHousehold;
    // A detected rate of zero is a real value and must replace the plan's rate; it does not mean
    // that nothing was found.
    seed.detectedStateTaxRatePct = 0;
    seed.detectedPreTaxContribution = usd(23'000);
    seed.mortgageRemainingMonths = 121;
    seed.annualMortgagePIExpense = usd(24'000);
    AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
    applyVaultSeed(plan, seed);
    // No balances: the plan's stay.
    EXPECT_EQ(plan.taxDeferredBalance, usd(150'000));
    EXPECT_EQ(plan.filingStatus, ledra::TaxFilingStatus::headOfHousehold);
    EXPECT_EQ(plan.effectiveStateTaxRatePct, 0);
    EXPECT_EQ(plan.annualTaxDeferredContribution, usd(23'000));
    // Months are rounded up to whole years: 121 months is 10 years and 1 month, so 11 years, and
    // 43 + 11 = 54. Rounding down would end the payments a year too early.
    EXPECT_EQ(plan.mortgagePayoffAge, 54);
    EXPECT_EQ(plan.annualMortgagePIExpense, usd(24'000));
    // Without a payment the payoff age stays as it was.
    seed.annualMortgagePIExpense = MoneyAmount::zero();
    // 60 differs from the 54 that the seed would give, so an unwanted overwrite would be noticed.
    plan.mortgagePayoffAge = 60;
    applyVaultSeed(plan, seed);
    EXPECT_EQ(plan.mortgagePayoffAge, 60);
    EXPECT_EQ(vaultBannerCaption(seed, plan).contains(QStringLiteral("Mortgage")), false);
    seed.mortgageAccountName = QStringLiteral("Home");
    seed.annualMortgagePIExpense = usd(24'000);
    // The plan's payoff age is still 60 here, yet the caption says 54: it works the age out from
    // the seed's months and the plan's current age.
    EXPECT_EQ(
        vaultBannerCaption(seed, plan),
        QStringLiteral("Live vault: Tax-Deferred $0.00 \u00b7 Roth/HSA $0.00 \u00b7 Taxable $0.00 \u00b7 Mortgage "
                       "(Home) drops $24,000.00/yr P&I around age 54"));
    // With no seed there are no live figures to quote, so the caption falls back to a general
    // sentence.
    EXPECT_TRUE(vaultBannerCaption(std::nullopt, plan).startsWith(QStringLiteral("Persisted automatically")));
}

// Green starts at 85 and orange at 70, both inclusive. NaN fails every comparison and so ends up
// red.
TEST(RetirementPresentationTest, SuccessRateTints) {
    const std::vector<std::pair<double, SemanticColor>> cases = {
        {85, SemanticColor::green}, {84.6, SemanticColor::orange}, {70, SemanticColor::orange},
        {69.9, SemanticColor::red}, {100, SemanticColor::green},   {std::nan(""), SemanticColor::red}};
    for (const auto& [rate, tint] : cases) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(successRateTint(rate), tint);
    }
    ledra::AdvancedRetirementAnalysis analysis;
    analysis.monteCarlo.successRatePct = 84.6;
    analysis.monteCarlo.trialCount = 1000;
    const auto cards = retirementCards(defaultAdvancedRetirementPlan(), analysis);
    // The text is rounded but the tint is not: 84.6 reads as 85% and is still orange, because the
    // tint is chosen from the exact rate.
    EXPECT_EQ(cards[1].value, QStringLiteral("85%"));
    EXPECT_EQ(cards[1].tint, SemanticColor::orange);
    EXPECT_EQ(cards[1].subtitle, QStringLiteral("1000 trials \u00b7 10th %ile: $0.00"));
    // A figure held at the money range's end has no amount to show.
    analysis.nestEggAtRetirementReal = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(retirementCards(defaultAdvancedRetirementPlan(), analysis)[0].value, QStringLiteral("\u2014"));
}

// The typed ages may contradict each other, here retiring at 65 while already 70. Titles and chart
// labels must use the ages the engine simulated, otherwise they would name years missing from the
// data.
TEST(RetirementPresentationTest, LabelsUseTheSimulatedAges) {
    AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
    plan.currentAge = 70;
    plan.retirementAge = 65;
    plan.lifeExpectancy = 71;
    const auto analysis = ledra::RetirementPlannerEngine::runAnalysis(plan, 2026, 100);
    const EffectiveAges ages = effectiveAges(plan, analysis);
    // At least one working and one retired year: the engine works through 71 and lives to 72.
    EXPECT_EQ(ages, (EffectiveAges{70, 71, 72}));
    const auto cards = retirementCards(plan, analysis);
    EXPECT_EQ(cards[0].title, QStringLiteral("Nest Egg at Age 71"));
    const auto buckets = taxBucketChartData(plan, analysis);
    ASSERT_FALSE(buckets.rules.empty());
    EXPECT_EQ(buckets.rules.front().label, QStringLiteral("Retire 71"));
    // The comparison runs on to 75 at least, and its heading says so.
    EXPECT_EQ(socialSecurityChartData(plan, analysis).lastHeading, QStringLiteral("By Age 75"));
    // With a life expectancy of 88 the floor of 75 no longer matters, and the heading follows the
    // plan.
    plan.currentAge = 43;
    plan.lifeExpectancy = 88;
    EXPECT_EQ(socialSecurityChartData(plan, ledra::RetirementPlannerEngine::runAnalysis(plan, 2026, 100)).lastHeading,
              QStringLiteral("By Age 88"));
}

// Lists which vertical rules the bucket chart draws. The mortgage rule needs a payment and a
// payoff age strictly between the current and the last age; the RMD rule needs RMDs switched on
// and a start before the last age.
TEST(RetirementPresentationTest, BucketChartRules) {
    struct Case {
        const char* name;
        std::function<void(AdvancedRetirementPlanInput&)> change;
        // Order counts in the comparison. It is fixed and not sorted by age: the mortgage at 60
        // comes after retirement at 65.
        std::vector<QString> labels;
    };
    const std::vector<Case> cases = {
        {"defaults", [](AdvancedRetirementPlanInput&) {}, {QStringLiteral("Retire 65"), QStringLiteral("RMDs 75")}},
        {"mortgage paid at 60",
         [](AdvancedRetirementPlanInput& plan) {
             plan.mortgagePayoffAge = 60;
             plan.annualMortgagePIExpense = usd(24'000);
         },
         {QStringLiteral("Retire 65"), QStringLiteral("Mortgage Paid (60)"), QStringLiteral("RMDs 75")}},
        {"no payment",
         [](AdvancedRetirementPlanInput& plan) { plan.mortgagePayoffAge = 60; },
         {QStringLiteral("Retire 65"), QStringLiteral("RMDs 75")}},
        {"payoff at the current age",
         [](AdvancedRetirementPlanInput& plan) {
             plan.mortgagePayoffAge = 43;
             plan.annualMortgagePIExpense = usd(24'000);
         },
         {QStringLiteral("Retire 65"), QStringLiteral("RMDs 75")}},
        {"payoff at the last age",
         [](AdvancedRetirementPlanInput& plan) {
             plan.mortgagePayoffAge = 92;
             plan.annualMortgagePIExpense = usd(24'000);
         },
         {QStringLiteral("Retire 65"), QStringLiteral("RMDs 75")}},
        {"RMDs off", [](AdvancedRetirementPlanInput& plan) { plan.enableRMDs = false; }, {QStringLiteral("Retire 65")}},
        {"RMDs past the last age",
         [](AdvancedRetirementPlanInput& plan) { plan.lifeExpectancy = 75; },
         {QStringLiteral("Retire 65")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
        c.change(plan);
        const auto data = taxBucketChartData(plan, ledra::RetirementPlannerEngine::runAnalysis(plan, 2026, 100));
        std::vector<QString> labels;
        for (const auto& rule : data.rules)
            labels.push_back(rule.label);
        EXPECT_EQ(labels, c.labels);
        // Only the mortgage label sits below the others, which keeps it from colliding with a
        // neighbouring label.
        for (const auto& rule : data.rules)
            EXPECT_EQ(rule.labelBelow, rule.kind == ChartRule::Kind::mortgagePaid);
        // The areas stack: each top is at least the one below.
        for (std::size_t index = 0; index < data.ages.size(); ++index) {
            EXPECT_LE(data.stackedTops[0][index], data.stackedTops[1][index]);
            EXPECT_LE(data.stackedTops[1][index], data.stackedTops[2][index]);
        }
        // None of these plans produces a converted amount, so the chart has no text for one.
        EXPECT_FALSE(data.rothConvertedText);
    }
}

TEST(RetirementPresentationTest, ClaimingTableAndPills) {
    AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
    // No row of the table stands for a claim at 65, so none may be marked active. The later change
    // to 67 matches the middle row.
    plan.socialSecurityClaimAge = 65;
    auto analysis = ledra::RetirementPlannerEngine::runAnalysis(plan, 2026, 100);
    auto data = socialSecurityChartData(plan, analysis);
    ASSERT_EQ(data.rows.size(), 3u);
    EXPECT_EQ(data.lines.size(), 3u);
    for (const auto& row : data.rows)
        EXPECT_FALSE(row.active);
    EXPECT_EQ(data.rows[0].factor, QStringLiteral("70%"));
    // The middle row claims at full retirement age and shows the default benefit of 2,500 without
    // reduction.
    EXPECT_EQ(data.rows[1].monthly, QStringLiteral("$2,500.00"));
    EXPECT_EQ(data.lines[0].color, SemanticColor::orange);
    EXPECT_EQ(data.lines[1].color, SemanticColor::blue);
    EXPECT_EQ(data.lines[2].color, SemanticColor::green);
    plan.socialSecurityClaimAge = 67;
    // The analysis is reused as it is, so the active mark comes from the plan's claim age and
    // needs no new simulation.
    data = socialSecurityChartData(plan, analysis);
    EXPECT_TRUE(data.rows[1].active);

    // The first pill is the 10th percentile. Exactly zero means the money ran out in the bad
    // markets and is red; a single cent left is already orange.
    analysis.monteCarlo.p10EndingReal = MoneyAmount::zero();
    EXPECT_EQ(monteCarloChartData(analysis).pills[0].tint, SemanticColor::red);
    analysis.monteCarlo.p10EndingReal = MoneyAmount::cents(1);
    EXPECT_EQ(monteCarloChartData(analysis).pills[0].tint, SemanticColor::orange);
}

// Tab names are matched exactly, so different case or a leading space gives nullopt. The subtitles
// are built from the plan and its analysis.
TEST(RetirementPresentationTest, ChartTabsAndSubtitles) {
    EXPECT_EQ(retirementChartTabFromRawValue(QStringLiteral("Monte Carlo (1,000)")), RetirementChartTab::monteCarlo);
    EXPECT_EQ(retirementChartTabFromRawValue(QStringLiteral("monte carlo (1,000)")), std::nullopt);
    EXPECT_EQ(retirementChartTabFromRawValue(QStringLiteral(" Tax Buckets")), std::nullopt);
    const AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
    const auto analysis = ledra::RetirementPlannerEngine::runAnalysis(plan, 2026, 100);
    EXPECT_EQ(
        chartSubtitle(RetirementChartTab::buckets, plan, analysis),
        QStringLiteral("Sequenced withdrawals (Taxable \u2192 Tax-Deferred \u2192 Roth) with RMDs starting at age "
                       "75 and IRS Married Filing Jointly tax brackets."));
    EXPECT_EQ(chartSubtitle(RetirementChartTab::monteCarlo, plan, analysis),
              QStringLiteral("Simulated with 13.5% annual market volatility. 10th percentile (tough markets) vs. 50th "
                             "median vs. 90th upside."));
    AdvancedRetirementPlanInput noBenefit = plan;
    noBenefit.socialSecurityFRAMonthly = MoneyAmount::zero();
    EXPECT_EQ(chartSubtitle(RetirementChartTab::socialSecurity, noBenefit,
                            ledra::RetirementPlannerEngine::runAnalysis(noBenefit, 2026, 100)),
              QStringLiteral("Enter FRA monthly benefit below"));
    // Only the start is compared, because the age at which the later claim overtakes the earlier
    // one is computed from the analysis.
    EXPECT_TRUE(chartSubtitle(RetirementChartTab::socialSecurity, plan, analysis)
                    .startsWith(QStringLiteral("Age 67 beats 62 at age ")));
}

// Lower bounds follow the other ages but have a floor. Retirement starts at the later of 40 and
// current age + 1: 50 gives 51, 30 gives 40. Life expectancy starts at the later of 70 and
// retirement age + 1: 65 gives 70, 80 gives 81.
TEST(RetirementFormTest, StepperRangesFollowTheAges) {
    struct Case {
        PlanStepperField field;
        std::int64_t currentAge;
        std::int64_t retirementAge;
        StepperRange range;
    };
    const std::vector<Case> cases = {
        {PlanStepperField::currentAge, 43, 65, {20, 85}},
        {PlanStepperField::retirementAge, 50, 65, {51, 90}},
        {PlanStepperField::retirementAge, 30, 65, {40, 90}},
        {PlanStepperField::lifeExpectancy, 43, 65, {70, 105}},
        {PlanStepperField::lifeExpectancy, 43, 80, {81, 105}},
        {PlanStepperField::mortgagePayoffAge, 43, 65, {44, 95}},
        {PlanStepperField::socialSecurityClaimAge, 43, 65, {62, 70}},
    };
    for (const Case& c : cases) {
        AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
        plan.currentAge = c.currentAge;
        plan.retirementAge = c.retirementAge;
        EXPECT_EQ(stepperRange(c.field, plan), c.range) << static_cast<int>(c.field) << " at " << c.currentAge;
    }
    // Raising the current age leaves the retirement age as typed.
    AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
    // The retirement age of 65 now lies below its own stepper range, which would start at 71. The
    // typed value is kept, and effectiveAges settles the conflict for display.
    setStepperValue(PlanStepperField::currentAge, plan, 70);
    EXPECT_EQ(plan.retirementAge, 65);
    EXPECT_EQ(stepperLabel(PlanStepperField::currentAge, plan), QStringLiteral("Current Age: 70"));
}

// Switching the drop on picks a payoff age, from the seed's remaining months if there are any and
// otherwise current age + 15, at most 85.
TEST(RetirementFormTest, MortgageDropAndPayoffStepper) {
    RetirementVaultSeed months121;
    months121.mortgageRemainingMonths = 121;
    RetirementVaultSeed months0;
    months0.mortgageRemainingMonths = 0;
    struct Case {
        std::int64_t currentAge;
        std::optional<RetirementVaultSeed> seed;
        std::int64_t payoff;
    };
    // By case: 43 + 15 = 58; 75 + 15 = 90, capped at 85; 121 months round up to 11 years, giving
    // 54; 0 months is a known value and gives 43, not the + 15 fallback.
    for (const Case& c :
         std::vector<Case>{{43, std::nullopt, 58}, {75, std::nullopt, 85}, {43, months121, 54}, {43, months0, 43}}) {
        AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
        plan.currentAge = c.currentAge;
        plan.annualMortgagePIExpense = usd(12'000);
        setMortgageDrop(plan, true, c.seed);
        EXPECT_EQ(plan.mortgagePayoffAge, c.payoff) << c.currentAge;
        setMortgageDrop(plan, false, c.seed);
        EXPECT_EQ(plan.mortgagePayoffAge, std::nullopt);
        // Switching off clears the age but keeps the payment, so switching on again does not lose
        // the typed amount.
        EXPECT_EQ(plan.annualMortgagePIExpense, usd(12'000));
        EXPECT_EQ(stepperLabel(PlanStepperField::mortgagePayoffAge, plan), QStringLiteral("Mortgage Payoff Age: None"));
    }
    // While the drop is off the stepper stands on current age + 15, and a step turns it on.
    AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
    EXPECT_EQ(stepperValue(PlanStepperField::mortgagePayoffAge, plan), 58);
    setStepperValue(PlanStepperField::mortgagePayoffAge, plan, 59);
    EXPECT_EQ(plan.mortgagePayoffAge, 59);
    // The start age depends on the year of birth. Someone aged 43 in 2026 was born around 1983 and
    // starts at 75; someone aged 70 was born around 1956 and starts at 73.
    EXPECT_EQ(rmdToggleLabel(ledra::RetirementPlannerEngine::runAnalysis(plan, 2026, 100)),
              QStringLiteral("Enforce IRS RMDs (Age 75+)"));
    plan.currentAge = 70;
    EXPECT_EQ(rmdToggleLabel(ledra::RetirementPlannerEngine::runAnalysis(plan, 2026, 100)),
              QStringLiteral("Enforce IRS RMDs (Age 73+)"));
}

// A raw unit is a hundredth of a cent, 10,000 to the dollar, so amounts can be finer than the
// field shows. Both directions round to cents: raw 100,050 is 10.005 and shows 10.01, and
// 1,234.567 is read as 123,457 cents.
TEST(RetirementFormTest, MoneyFieldsShowAndReadWholeCents) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Every amount shows the dollar's two fraction digits, in the locale's signs.
    EXPECT_EQ(moneyFieldText(usd(150'000), us), QStringLiteral("150,000.00"));
    EXPECT_EQ(moneyFieldText(MoneyAmount::fromRaw(12'345'000), us), QStringLiteral("1,234.50"));
    EXPECT_EQ(moneyFieldText(MoneyAmount::fromRaw(227'544'000), us), QStringLiteral("22,754.40"));
    EXPECT_EQ(moneyFieldText(MoneyAmount::fromRaw(100'050), us), QStringLiteral("10.01"));
    EXPECT_EQ(moneyFieldText(MoneyAmount::fromRaw(227'544'000), german), QStringLiteral("22.754,40"));
    EXPECT_EQ(moneyFieldText(MoneyAmount::fromRaw(4'501'000), german), QStringLiteral("450,10"));
    struct Case {
        const char* text;
        std::optional<MoneyAmount> amount;
    };
    // The last entries are forms that a general floating-point parser may accept. They are refused
    // here, as is 1e30, which is far beyond what a 64-bit raw amount can hold.
    for (const Case& c : std::vector<Case>{{"1,234.567", MoneyAmount::cents(123457)},
                                           {"-500", usd(-500)},
                                           {"99.99", MoneyAmount::cents(9999)},
                                           {"letters", std::nullopt},
                                           {"", std::nullopt},
                                           {"nan", std::nullopt},
                                           {"inf", std::nullopt},
                                           {"0x10", std::nullopt},
                                           {"1e30", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readMoneyField(QString::fromLatin1(c.text), us), c.amount);
    }
}

TEST(RetirementLedgerTest, RowsMarkTheRetirementAgeAndDashEmptyFigures) {
    const AdvancedRetirementPlanInput plan = defaultAdvancedRetirementPlan();
    const auto analysis = ledra::RetirementPlannerEngine::runAnalysis(plan, 2026, 100);
    RetirementLedgerTableModel model;
    // Attached before the first reset so that it checks the model's signals during both resets. In
    // Fatal mode a broken model contract aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.reset(analysis.points, effectiveAges(plan, analysis).retirement);
    // Ages 43 to 92, both included: 92 - 43 + 1 = 50 rows.
    ASSERT_EQ(model.rowCount(), 50);
    EXPECT_EQ(model.text(0, RetirementLedgerTableModel::ageColumn), QStringLiteral("43"));
    EXPECT_EQ(model.text(0, RetirementLedgerTableModel::yearColumn), QStringLiteral("2026"));
    EXPECT_EQ(model.text(0, RetirementLedgerTableModel::rmdColumn), QStringLiteral("\u2014"));
    EXPECT_EQ(model.tint(0, RetirementLedgerTableModel::rmdColumn), SemanticColor::secondary);
    EXPECT_EQ(model.text(0, RetirementLedgerTableModel::incomeColumn), QStringLiteral("\u2014"));
    EXPECT_EQ(model.tint(0, RetirementLedgerTableModel::rothColumn), SemanticColor::green);
    EXPECT_FALSE(model.isRetirementRow(0));
    // Rows start at the current age, so the row of an age is that age minus 43; 65 is row 22.
    EXPECT_TRUE(model.isRetirementRow(65 - 43));
    EXPECT_EQ(model.headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Est. Tax"));
    // The loop checks only rows with a withdrawal and would pass without testing anything if there
    // were none. The flag makes sure at least one was seen.
    bool sawRmd = false;
    for (std::size_t row = 0; row < analysis.points.size(); ++row)
        if (analysis.points[row].rmdReal.isPositive()) {
            sawRmd = true;
            EXPECT_EQ(model.tint(row, RetirementLedgerTableModel::rmdColumn), SemanticColor::orange);
        }
    EXPECT_TRUE(sawRmd);
    // A retirement age outside the simulated ages marks no row.
    model.reset(analysis.points, 200);
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_FALSE(model.isRetirementRow(static_cast<std::size_t>(row)));
}

} // namespace
