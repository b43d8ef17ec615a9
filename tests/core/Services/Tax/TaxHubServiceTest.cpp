/*
 * Tests the tax service against a fresh test vault: records go in through the save calls, and the
 * checks read them back from a newly fetched snapshot or an optimisation analysis. Property costs
 * go in through the loan service, which writes to the same vault. The clock is fixed in June 2026,
 * which decides the years offered without any data. The first group of tests covers years,
 * profiles, form order, trends and bracket schedules. The second builds a 2024 household and
 * compares filing statuses, pre-tax contributions and trial amounts.
 */
#include "Services/Tax/TaxIntelligenceService.h"

#include "Models/Records/RecordSupport.h"
#include "Persistence/DbWriter.h"
#include "Services/Loans/LoanService.h"
#include "TestVault.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ledra;

namespace {

using Service = TaxIntelligenceService;

// Dereferences the parse result without a check, so pass only text that parses as an amount.
MoneyAmount usd(const char* text) { return *MoneyAmount::parsing(QString::fromLatin1(text)); }

class TaxHubServiceTest : public ::testing::Test {
protected:
    // The timestamps are the same for every form, so they cannot decide an order the tests check.
    TaxFormRecord formFor(std::int64_t year, TaxFormType type, const char* id, const char* gross = "0") {
        const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
        return TaxFormRecord{.id = QString::fromLatin1(id),
                             .taxYear = year,
                             .formType = type,
                             .issuerName = QStringLiteral("Issuer"),
                             .grossIncome = usd(gross),
                             .createdAt = moment,
                             .updatedAt = moment};
    }

    // Always books to 2024. The notes are read as UTF-8 because the Form 1098 notes contain bullet
    // characters.
    PropertyCostRecord costRecord(const char* id, PropertyCostType type, const char* amount, const char* notes) {
        const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
        return PropertyCostRecord{.id = QString::fromLatin1(id),
                                  .costType = type,
                                  .taxYear = 2024,
                                  .annualAmount = usd(amount),
                                  .notes = QString::fromUtf8(notes),
                                  .createdAt = moment,
                                  .updatedAt = moment};
    }

    // Declared first: members are built in this order, and both services take the writer on
    // construction. Sharing one writer is what lets a cost saved through the loan service show up
    // in the tax snapshot.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    // A fixed today keeps the expected years at 2026 and 2025 whenever the tests run.
    Service m_tax{*m_writer, [] { return LocalDate(2026, 6, 15); }};
    LoanService m_loans{*m_writer};
};

// With nothing stored, the current and the previous year still get a summary each, built from the
// default joint profile at 4.95 % and the built-in table. Built-in tables do not count as stored
// schedules, so that list stays empty.
TEST_F(TaxHubServiceTest, EmptyVaultOffersThisYearAndLastWithDefaultProfiles) {
    const TaxHubSnapshot snapshot = m_tax.fetchSnapshot();
    EXPECT_EQ(snapshot.availableYears, (std::vector<std::int64_t>{2026, 2025}));
    ASSERT_EQ(snapshot.summariesByYear.size(), 2u);
    const TaxYearComputedSummary& s = snapshot.summariesByYear.at(2025);
    EXPECT_EQ(s.profile.filingStatus, TaxFilingStatus::marriedFilingJointly);
    EXPECT_EQ(s.profile.effectiveStateRatePct, 4.95);
    EXPECT_EQ(s.schedule.standardDeduction, MoneyAmount::dollars(31500));
    EXPECT_TRUE(snapshot.multiYearTrends.empty());
    EXPECT_EQ(snapshot.allYearsSummary, AllYearsTaxSummary::empty());
    EXPECT_TRUE(snapshot.allForms.empty());
    EXPECT_TRUE(snapshot.schedules.empty());
}

TEST_F(TaxHubServiceTest, PropertyTaxRecordsAndTheirForm1098NotesFeedTheYear) {
    (void)m_loans.savePropertyCostRecord(costRecord("P1", PropertyCostType::propertyTax, "-6000",
                                                    "Form 1098 • Box 1 Interest: $12,345.67 • Box 5 PMI: $300.00"));
    (void)m_loans.savePropertyCostRecord(
        costRecord("P2", PropertyCostType::homeownersInsurance, "1800", "Form 1098 • Box 1 Interest: $999.00"));
    (void)m_loans.savePropertyCostRecord(costRecord("P3", PropertyCostType::propertyTax, "500", "Box 1 Interest: 12"));
    const TaxHubSnapshot snapshot = m_tax.fetchSnapshot();
    EXPECT_EQ(snapshot.availableYears, (std::vector<std::int64_t>{2026, 2025, 2024}));
    const TaxYearComputedSummary& s = snapshot.summariesByYear.at(2024);
    // 6,000 + 500: the negative amount counts by its size, and the 1,800 of the insurance record
    // is left out.
    EXPECT_EQ(s.vaultPropertyTaxes, usd("6500"));
    // Only the interest in P1's note counts. The 999.00 on the insurance record, the 300.00 of PMI
    // and P3's note, which lacks the Form 1098 heading, add nothing.
    EXPECT_EQ(s.vaultMortgageInterest, usd("12345.67"));
    EXPECT_EQ(s.itemizedBreakdown.mortgageInterest, usd("12345.67"));
    // A year with cost records but no income or forms makes no trend point.
    EXPECT_TRUE(snapshot.multiYearTrends.empty());
}

TEST_F(TaxHubServiceTest, FormSaveFillsTheIssuerAndCreatesTheYearsProfileOnce) {
    (void)m_tax.saveProfile(TaxYearProfile{.taxYear = 2023,
                                           .filingStatus = TaxFilingStatus::single,
                                           .dependentsCount = 2,
                                           .stateName = QStringLiteral("IL"),
                                           .effectiveStateRatePct = 5});
    TaxFormRecord dividend = formFor(2019, TaxFormType::form1099DIV, "D1", "100");
    dividend.issuerName = QStringLiteral("   ");
    // An issuer made of blanks only is replaced by the label of the form type, and the returned
    // record already carries it.
    EXPECT_EQ(m_tax.saveFormRecord(dividend).issuerName, QStringLiteral("1099-DIV"));
    TaxHubSnapshot snapshot = m_tax.fetchSnapshot();
    // 2019 lies before the only stored profile, that of 2023, and still copies it, so the source
    // need not be an earlier year.
    const TaxYearProfile created = snapshot.summariesByYear.at(2019).profile;
    EXPECT_EQ(created.filingStatus, TaxFilingStatus::single);
    EXPECT_EQ(created.dependentsCount, 2);
    EXPECT_EQ(created.stateName, QStringLiteral("IL"));
    EXPECT_EQ(created.effectiveStateRatePct, 5.0);
    EXPECT_FALSE(created.overrideAGI);

    (void)m_tax.saveFormRecord(formFor(2019, TaxFormType::w2, "W1", "1000"));
    snapshot = m_tax.fetchSnapshot();
    // The second form for 2019 finds the profile already there and must leave it as it was.
    EXPECT_EQ(snapshot.summariesByYear.at(2019).profile, created);
    // A single year gives a plain label without a dash. 2023 has a profile but no forms and does
    // not widen the range.
    EXPECT_EQ(snapshot.allYearsSummary.yearRangeLabel, QStringLiteral("2019"));
    m_tax.deleteFormRecord(QStringLiteral("D1"));
    // Deleting an unknown id changes nothing: W1 is still listed afterwards.
    m_tax.deleteFormRecord(QStringLiteral("missing"));
    EXPECT_EQ(m_tax.fetchSnapshot().allForms.size(), 1u);
}

// A year without a profile of its own follows the latest one, but not a rate outside 0 to 100 %
// (which only a file damaged outside the program holds): it keeps the rate of a vault without any.
TEST_F(TaxHubServiceTest, AYearWithoutAProfileOfItsOwnTakesNoDamagedRateFromTheYearBefore) {
    (void)m_tax.saveProfile(
        TaxYearProfile{.taxYear = 2024, .filingStatus = TaxFilingStatus::single, .effectiveStateRatePct = 150});
    // The years the snapshot stands in for.
    TaxHubSnapshot snapshot = m_tax.fetchSnapshot();
    // The profile is taken over field by field: the filing status comes from 2024, while the rate
    // of 150 is replaced by 4.95.
    for (const std::int64_t year : {2025, 2026}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(snapshot.summariesByYear.at(year).profile.filingStatus, TaxFilingStatus::single);
        EXPECT_EQ(snapshot.summariesByYear.at(year).profile.effectiveStateRatePct, 4.95);
    }
    // The profile a form's save creates for its year.
    (void)m_tax.saveFormRecord(formFor(2025, TaxFormType::w2, "W", "100000"));
    // The earlier snapshot was taken before the form was saved, so a new one is needed to see the
    // profile that the save created.
    snapshot = m_tax.fetchSnapshot();
    const TaxYearComputedSummary& created = snapshot.summariesByYear.at(2025);
    EXPECT_EQ(created.profile.filingStatus, TaxFilingStatus::single);
    EXPECT_EQ(created.profile.effectiveStateRatePct, 4.95);
    // 4.95 % of the 100,000.00 of wages.
    EXPECT_EQ(created.estimatedStateTax, usd("4950"));
}

TEST_F(TaxHubServiceTest, FormsAreListedNewestYearFirstThenByStoredTypeAndIssuer) {
    TaxFormRecord zed = formFor(2024, TaxFormType::w2, "A", "10");
    zed.issuerName = QStringLiteral("Zed");
    TaxFormRecord acme = formFor(2024, TaxFormType::w2, "B", "10");
    acme.issuerName = QStringLiteral("Acme");
    for (const TaxFormRecord& record :
         {zed, acme, formFor(2024, TaxFormType::form1040, "C"), formFor(2025, TaxFormType::w2, "D", "10")})
        (void)m_tax.saveFormRecord(record);
    QStringList ids;
    for (const TaxFormRecord& record : m_tax.fetchSnapshot().allForms)
        ids << record.id;
    // The forms were saved as A, B, C, D, so neither save order nor ascending id would pass.
    // Within 2024 the 1040 comes before both W-2s, and Acme before Zed although it was saved
    // later.
    EXPECT_EQ(ids, (QStringList{"D", "C", "B", "A"}));
}

TEST_F(TaxHubServiceTest, TrendsAndLifetimeTotals) {
    for (const auto& [year, id] : {std::pair{2021, "A"}, std::pair{2022, "B"}, std::pair{2024, "C"}})
        (void)m_tax.saveFormRecord(formFor(year, TaxFormType::w2, id, "50000"));
    (void)m_tax.saveBracketSchedule(TaxIntelligenceService::builtInDefaultSchedule(2020, TaxFilingStatus::single));
    const TaxHubSnapshot snapshot = m_tax.fetchSnapshot();
    // The stored schedule alone makes 2020 an available year, while 2023 has no data and is
    // skipped. 2020 gets no trend point, since it has no income or forms.
    EXPECT_EQ(snapshot.availableYears, (std::vector<std::int64_t>{2026, 2025, 2024, 2022, 2021, 2020}));
    ASSERT_EQ(snapshot.multiYearTrends.size(), 3u);
    EXPECT_EQ(snapshot.multiYearTrends.front().taxYear, 2021);
    EXPECT_EQ(snapshot.allYearsSummary.yearCount, 3);
    // The label runs from the first to the last year across the gap at 2023, while yearCount
    // counts just the three years with forms.
    EXPECT_EQ(snapshot.allYearsSummary.yearRangeLabel, QStringLiteral("2021") + QChar(0x2013) + QStringLiteral("2024"));
    EXPECT_EQ(snapshot.allYearsSummary.totalGrossIncome, MoneyAmount::dollars(150000));
    EXPECT_EQ(snapshot.allYearsSummary.totalFormCount, 3);
}

TEST_F(TaxHubServiceTest, CustomSchedulesWinUntilReset) {
    TaxBracketSchedule custom = TaxIntelligenceService::builtInDefaultSchedule(2025, TaxFilingStatus::single);
    // The id passed in is not kept: the stored one is derived from the year and status, so a pair
    // maps to one id whatever the caller sets.
    custom.id = QStringLiteral("whatever");
    custom.standardDeduction = MoneyAmount::dollars(20000);
    (void)m_tax.saveProfile(TaxYearProfile{.taxYear = 2025, .filingStatus = TaxFilingStatus::single});
    const TaxBracketSchedule stored = m_tax.saveBracketSchedule(custom);
    EXPECT_EQ(stored.id, QStringLiteral("2025_single"));
    EXPECT_TRUE(stored.isCustom);
    // The 2025 profile is single, so its summary uses this schedule. Under the default joint
    // status the custom 20,000 would not show.
    EXPECT_EQ(m_tax.fetchSnapshot().summariesByYear.at(2025).appliedDeduction, MoneyAmount::dollars(20000));
    m_tax.resetBracketScheduleToDefault(2025, TaxFilingStatus::single);
    EXPECT_EQ(m_tax.fetchSnapshot().summariesByYear.at(2025).appliedDeduction, MoneyAmount::dollars(15750));
}

TEST_F(TaxHubServiceTest, SavingASchedulerefusesTiersWithoutExactlyOneOpenTopOrWithANegativeBound) {
    const TaxBracketSchedule base = TaxIntelligenceService::builtInDefaultSchedule(2025, TaxFilingStatus::single);
    const QString refusal = QStringLiteral("Invalid bracket structure for 2025 Single: ");
    // Each set of tiers is paired with the sentence expected for it. A schedule needs at least one
    // tier, exactly one open top, bounds that are not negative and rise strictly (1,000 after
    // 1,000 fails), and rates from 0 to 95 %. The messages number the tiers from 1.
    const std::vector<std::pair<std::vector<TaxBracketTier>, QString>> bad = {
        {{}, "the ordinary brackets have no tiers."},
        {{{.ratePct = 10, .upperBound = usd("1000")}}, "the ordinary brackets have no open top tier."},
        {{{.ratePct = 10}, {.ratePct = 20}}, "the ordinary brackets have 2 open top tiers; exactly one is needed."},
        {{{.ratePct = 10, .upperBound = usd("-1")}, {.ratePct = 20}},
         "the upper bound of tier 1 of the ordinary brackets is -1.00, below zero."},
        {{{.ratePct = 10, .upperBound = usd("1000")}, {.ratePct = 12, .upperBound = usd("1000")}, {.ratePct = 20}},
         "the upper bound of tier 2 of the ordinary brackets is 1000.00, which does not rise above the 1000.00 of "
         "the tier before it."},
        {{{.ratePct = 96}}, "the rate of tier 1 of the ordinary brackets is 96 %, outside 0 to 95 %."},
    };
    for (const auto& [tiers, problem] : bad) {
        // Only the ordinary brackets are replaced, in a fresh copy of a valid schedule, so the
        // reported problem must come from them.
        TaxBracketSchedule schedule = base;
        schedule.bracketsJSON = TaxBracketSchedule::encodeTiers(tiers);
        try {
            (void)m_tax.saveBracketSchedule(schedule);
            ADD_FAILURE() << schedule.bracketsJSON.toStdString();
        } catch (const Service::TaxPackageError& error) {
            EXPECT_EQ(error.errorDescription(), refusal + problem);
        }
    }
    TaxBracketSchedule negative = base;
    negative.standardDeduction = usd("-5");
    try {
        (void)m_tax.saveBracketSchedule(negative);
        ADD_FAILURE() << "a negative deduction was saved";
    } catch (const Service::TaxPackageError& error) {
        EXPECT_EQ(error.errorDescription(), refusal + "the standard deduction is -5.00, below zero.");
    }
    // The capital gains tiers are checked on saving too: a single bounded tier leaves no open top.
    TaxBracketSchedule badGains = base;
    badGains.capitalGainsBracketsJSON = TaxBracketSchedule::encodeTiers({{.ratePct = 0, .upperBound = usd("10")}});
    EXPECT_THROW((void)m_tax.saveBracketSchedule(badGains), Service::TaxPackageError);
    // None of the refused saves may have left a row behind.
    EXPECT_TRUE(m_tax.fetchSnapshot().schedules.empty());
}

TEST_F(TaxHubServiceTest, ACraftedVaultFailsTheSnapshotWithASentenceRatherThanWrapping) {
    // One such amount fits a signed 64-bit integer, whose maximum is about 9.22e18, but two add up
    // to 1.8e19. The sum must throw rather than wrap round to a wrong total.
    const std::int64_t huge = 9'000'000'000'000'000'000;
    // Written with SQL directly, so the rows do not pass through saveFormRecord.
    m_writer->write([&](Connection& connection) {
        for (const char* id : {"X1", "X2"})
            connection.execute("INSERT INTO tax_form_records (id, tax_year, form_type, issuer_name, gross_income, "
                               "created_at, updated_at) VALUES (?1, 2024, 'w2', 'X', ?2, '2024-01-01 00:00:00.000', "
                               "'2024-01-01 00:00:00.000')",
                               {QString::fromLatin1(id), huge});
    });
    EXPECT_THROW((void)m_tax.fetchSnapshot(), std::overflow_error);
}

// Adds a 2024 household with one wage form and a short call for its analysis. The tests vary the
// status, dependents, wages and state rate.
class TaxOptimizerTest : public TaxHubServiceTest {
protected:
    // The profile goes in before the form, because saving a form for a year without a profile
    // would create one from other values first.
    void household(TaxFilingStatus status, std::int64_t dependents, const char* wages, double stateRate = 4.95) {
        (void)m_tax.saveProfile(TaxYearProfile{.taxYear = 2024,
                                               .filingStatus = status,
                                               .dependentsCount = dependents,
                                               .effectiveStateRatePct = stateRate});
        (void)m_tax.saveFormRecord(formFor(2024, TaxFormType::w2, "W", wages));
    }
    // Leaves the three trial amounts empty and varies only the extra pre-tax contribution.
    TaxOptimizationAnalysis analyse(const char* extra = "0") {
        return m_tax.computeOptimizationAnalysis(2024, usd(extra), std::nullopt, std::nullopt, std::nullopt);
    }
};

TEST_F(TaxOptimizerTest, MarriedHouseholdFilingJointly) {
    household(TaxFilingStatus::marriedFilingJointly, 0, "120000");
    const TaxOptimizationAnalysis a = analyse();
    // Later checks index the rows by position: 0 is single, 1 is joint and 3 is head of household.
    ASSERT_EQ(a.filingStatusComparisons.size(), 4u);
    EXPECT_EQ(a.recommendedStatus, TaxFilingStatus::marriedFilingJointly);
    EXPECT_EQ(a.maxFilingStatusSavings, MoneyAmount::zero());
    // Statuses the household cannot use are still computed and listed, but marked as not eligible.
    // No row costs less than the current joint one, so none shows savings above zero.
    for (const FilingStatusComparisonRow& row : a.filingStatusComparisons) {
        SCOPED_TRACE(caseName(row.filingStatus).toStdString());
        EXPECT_LE(row.savingsVsCurrent, MoneyAmount::zero());
        EXPECT_EQ(row.isEligible, row.filingStatus == TaxFilingStatus::marriedFilingJointly ||
                                      row.filingStatus == TaxFilingStatus::marriedFilingSeparately);
    }
    EXPECT_TRUE(a.filingStatusComparisons[1].isCurrent);
    EXPECT_TRUE(a.filingStatusComparisons[1].isOptimal);
}

TEST_F(TaxOptimizerTest, HeadOfHouseholdIsRecommendedOnlyWithADependent) {
    // With 80,000 of wages, single leaves 65,400 taxable and 9,441 of tax; head of household
    // leaves 58,100 and 6,641.
    household(TaxFilingStatus::single, 0, "80000");
    TaxOptimizationAnalysis a = analyse();
    // Head of household and joint filing would cost less, but neither is open to this household.
    EXPECT_LT(a.filingStatusComparisons[3].federalTax, a.filingStatusComparisons[0].federalTax);
    EXPECT_EQ(a.recommendedStatus, TaxFilingStatus::single);
    EXPECT_EQ(a.maxFilingStatusSavings, MoneyAmount::zero());
    EXPECT_FALSE(a.filingStatusComparisons[3].isEligible);

    (void)m_tax.saveProfile(
        TaxYearProfile{.taxYear = 2024, .filingStatus = TaxFilingStatus::single, .dependentsCount = 1});
    a = analyse();
    // One dependent opens head of household to a single filer, and the recommendation switches to
    // it. The savings offered are those of the recommended row.
    EXPECT_EQ(a.recommendedStatus, TaxFilingStatus::headOfHousehold);
    EXPECT_EQ(a.maxFilingStatusSavings, a.filingStatusComparisons[3].savingsVsCurrent);
    EXPECT_GT(a.maxFilingStatusSavings, MoneyAmount::zero());
}

TEST_F(TaxOptimizerTest, PreTaxSimulation) {
    // 63,000 of wages leave 48,400 taxable: 1,250 above the 12 % bracket.
    household(TaxFilingStatus::single, 0, "63000");
    const PreTaxContributionSimulation none = analyse().preTaxSimulation;
    EXPECT_EQ(none.baselineFederalTax, none.projectedFederalTax);
    EXPECT_EQ(none.totalTaxSavings, MoneyAmount::zero());
    EXPECT_FALSE(none.droppedBracket);

    // The minus sign is dropped: -10,000 is simulated as 10,000 more paid in, which lowers the
    // taxable income from 48,400 to 38,400.
    const PreTaxContributionSimulation drop = analyse("-10000").preTaxSimulation;
    EXPECT_EQ(drop.additionalContribution, usd("10000"));
    // 4.95 % of the full 10,000.
    EXPECT_EQ(drop.stateTaxSavings, usd("495"));
    // 1,250 at 22 % and 8,750 at 12 %.
    EXPECT_EQ(drop.federalTaxSavings, usd("1325"));
    EXPECT_EQ(drop.totalTaxSavings, usd("1820"));
    // 48,400 lies above the 47,150 bound and 38,400 below it, so the marginal rate falls by one
    // bracket.
    EXPECT_EQ(drop.baselineMarginalRatePct, 22.0);
    EXPECT_EQ(drop.projectedMarginalRatePct, 12.0);
    EXPECT_TRUE(drop.droppedBracket);
}

// A stored rate outside 0 to 100 % saves no state tax: the federal savings alone.
TEST_F(TaxOptimizerTest, PreTaxSimulationAtAStoredRateThatIsNoRate) {
    household(TaxFilingStatus::single, 0, "63000", 150.0);
    const PreTaxContributionSimulation drop = analyse("-10000").preTaxSimulation;
    EXPECT_EQ(drop.stateTaxSavings, MoneyAmount::zero());
    // 1,250 at 22 % and 8,750 at 12 %, as at a rate that reads.
    EXPECT_EQ(drop.federalTaxSavings, usd("1325"));
    EXPECT_EQ(drop.totalTaxSavings, usd("1325"));
}

TEST_F(TaxOptimizerTest, TrialAmountsAndAYearOutsideTheSnapshot) {
    household(TaxFilingStatus::single, 0, "100000", 0.0);
    // The trial gift of 20,000, its sign dropped, exceeds the standard deduction of 14,600, so
    // itemising wins. The state rate of 0 keeps state income tax out of that result.
    const TaxOptimizationAnalysis a =
        m_tax.computeOptimizationAnalysis(2024, {}, usd("-20000"), std::nullopt, std::nullopt);
    EXPECT_EQ(a.currentSummary.profile.charitableContributions, usd("20000"));
    EXPECT_TRUE(a.currentSummary.itemizedBreakdown.shouldItemize);
    // The trial amount lives in the returned analysis only; the stored profile keeps zero.
    EXPECT_EQ(m_tax.fetchSnapshot().summariesByYear.at(2024).profile.charitableContributions, MoneyAmount::zero());

    // For a year the snapshot does not offer, the analysis uses the default joint profile, not the
    // stored single one of 2024.
    const TaxOptimizationAnalysis outside = m_tax.computeOptimizationAnalysis(2010, {}, {}, {}, {});
    EXPECT_EQ(outside.currentSummary.profile.filingStatus, TaxFilingStatus::marriedFilingJointly);
    EXPECT_TRUE(outside.currentSummary.forms.empty());
}

TEST_F(TaxOptimizerTest, AFiledReturnShowsInTheCurrentSummaryButNotInTheComparison) {
    household(TaxFilingStatus::single, 0, "0");
    // Removes the wage form that household saved, which leaves the 1040 as the only form while the
    // single profile stays.
    m_tax.deleteFormRecord(QStringLiteral("W"));
    TaxFormRecord filed = formFor(2024, TaxFormType::form1040, "R", "90000");
    filed.agi = usd("88000");
    filed.taxableIncome = usd("70000");
    filed.totalFederalTax = usd("9000");
    (void)m_tax.saveFormRecord(filed);
    const TaxOptimizationAnalysis a = analyse();
    EXPECT_TRUE(a.currentSummary.hasForm1040Override);
    EXPECT_EQ(a.currentSummary.totalFederalTax, usd("9000"));
    // The comparison recomputes the tax instead of taking the filed 9,000. The filed AGI of 88,000
    // less 14,600 leaves 73,400 taxable: 1,160 + 4,266 + 5,775 (26,250 at 22 %) = 11,201.
    EXPECT_EQ(a.filingStatusComparisons[0].federalTax, usd("11201"));
    EXPECT_EQ(a.preTaxSimulation.baselineFederalTax, usd("11201"));
}

} // namespace
