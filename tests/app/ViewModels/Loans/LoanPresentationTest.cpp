/*
 * Feeds hand-built loan data to the functions that turn it into chart samples, breakdown bars,
 * tiles and picker texts, and to the table model of the payment schedule. Row-based tests share
 * one builder of numbered rows; the others fill just the fields they need on default-constructed
 * records. Several tests then change a single field and ask again, so the order of statements
 * matters: each expectation describes the record as it stands at that point. Size checks use
 * ASSERT wherever indexing follows, because reading past the end would be undefined.
 */
#include "ViewModels/Loans/LoanPresentation.h"

#include "ViewModels/Loans/AmortizationScheduleModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillfen;
using ledra::MoneyAmount;

namespace {

// Numbers rows from 1 and dates them 30 days apart, so the last row's number equals the count,
// which the sampling test relies on. Every other field keeps its default, and a count of 0 gives
// an empty schedule.
std::vector<ledra::AmortizationRow> scheduleOf(int count) {
    std::vector<ledra::AmortizationRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(
            ledra::AmortizationRow{.paymentNumber = i, .date = ledra::LocalDate(2025, 1, 1).addingDays(30 * i)});
    return rows;
}

TEST(LoanPresentation, ThinsTheChartToAboutSixtyRowsKeepingTheLast) {
    struct Case {
        int rows;
        size_t kept;
        std::int64_t secondNumber;
    };
    // The expected counts fit a whole-number stride of rows / 60 plus the final row. For 360 the
    // stride is 6: 1, 7, ... 355 makes 60 rows, and 360 is added as the 61st. For 119 the stride
    // is 1, so nothing is dropped.
    for (const Case c : {Case{1, 1, 0}, Case{60, 60, 2}, Case{119, 119, 2}, Case{360, 61, 7}, Case{480, 61, 9}}) {
        SCOPED_TRACE(c.rows);
        const auto kept = sampleAmortization(scheduleOf(c.rows));
        ASSERT_EQ(kept.size(), c.kept);
        EXPECT_EQ(kept.back().paymentNumber, c.rows);
        // A single row has no second entry to read, so the 0 in the first case is not compared.
        if (kept.size() > 1) {
            EXPECT_EQ(kept[1].paymentNumber, c.secondNumber);
        }
    }
}

TEST(LoanPresentation, BreakdownKeepsPositivePartsAndUsesLumpEscrowOnlyWithoutItemisedParts) {
    ledra::LoanScheduleSummary loan;
    loan.monthlyPropertyTaxEscrow = MoneyAmount::dollars(250);
    loan.monthlyEscrow = MoneyAmount::dollars(300);
    loan.monthlyHOA = MoneyAmount::dollars(40);
    std::vector<LoanBreakdownEntry> entries = breakdownEntries(loan);
    // The itemised tax of 250 keeps the lump escrow of 300 out; otherwise there would be three
    // entries.
    ASSERT_EQ(entries.size(), 2U); // no next payment: no principal or interest
    EXPECT_EQ(entries[0].label, QStringLiteral("Property Tax"));
    EXPECT_EQ(entries[1].label, QStringLiteral("HOA"));

    // Clearing the one itemised part brings the lump escrow back, and the payment row adds
    // principal and interest, which gives four entries with HOA.
    loan.monthlyPropertyTaxEscrow = MoneyAmount::zero();
    loan.nextPaymentBreakdown = ledra::AmortizationRow{.principalPaid = MoneyAmount::dollars(400),
                                                       .interestPaid = MoneyAmount::dollars(1500),
                                                       .extraPrincipalPaid = MoneyAmount::dollars(100)};
    entries = breakdownEntries(loan);
    ASSERT_EQ(entries.size(), 4U);
    // Extra principal is folded into the principal entry: 400 + 100 = 500.
    EXPECT_EQ(entries[0].amount, MoneyAmount::dollars(500));
    EXPECT_EQ(entries[2].label, QStringLiteral("Escrow"));
    EXPECT_EQ(entries[2].amount, MoneyAmount::dollars(300));
    EXPECT_EQ(entries[2].tint, LoanTint::blue);
}

TEST(LoanPresentation, SegmentsShareTheWidthAfterGapsWithAFourPointFloor) {
    const std::vector<LoanBreakdownEntry> entries = {{QStringLiteral("a"), MoneyAmount::dollars(1000), LoanTint::green},
                                                     {QStringLiteral("b"), MoneyAmount::dollars(400), LoanTint::orange},
                                                     {QStringLiteral("c"), MoneyAmount::dollars(5), LoanTint::teal}};
    // Three segments leave two gaps, and the expected 396 of 400 puts 2 points in each. The first
    // segment gets its plain share, about 281.85. The third would get 5 / 1405 * 396, about 1.4,
    // and is raised to 4 without narrowing the first.
    const std::vector<double> widths = breakdownSegmentWidths(entries, 400);
    EXPECT_NEAR(widths[0], 1000.0 / 1405.0 * 396.0, 1e-9);
    EXPECT_EQ(widths[2], 4.0);
}

TEST(LoanPresentation, NumberTextsFollowPrintfAndShowADashWhenNotFinite) {
    EXPECT_EQ(loantext::percent(6.25, 3, QStringLiteral("% APR")), QStringLiteral("6.250% APR"));
    // The double nearest to 72.45 lies slightly above it, so one decimal rounds up to 72.5.
    EXPECT_EQ(loantext::percent(72.45, 1), QStringLiteral("72.5%"));
    EXPECT_EQ(loantext::percent(std::numeric_limits<double>::quiet_NaN(), 1), QStringLiteral("—"));
    EXPECT_EQ(loantext::percent(std::numeric_limits<double>::infinity(), 1), QStringLiteral("—"));
    EXPECT_EQ(wholeUnits(123.45), MoneyAmount::dollars(123));
    // The fraction is cut off, not rounded: 200.75 gives 200, not 201. Negative and NaN input both
    // end at zero.
    EXPECT_EQ(wholeUnits(200.75), MoneyAmount::dollars(200));
    EXPECT_EQ(wholeUnits(-3), MoneyAmount::zero());
    EXPECT_EQ(wholeUnits(std::numeric_limits<double>::quiet_NaN()), MoneyAmount::zero());
}

TEST(LoanPresentation, TilesAndPickerEntriesOfALoan) {
    ledra::LoanScheduleSummary loan;
    loan.account.name = QStringLiteral("Home Mortgage");
    loan.account.currencyCode = QStringLiteral("EUR");
    loan.terms.annualInterestRate = 6.25;
    loan.terms.originalPrincipal = MoneyAmount::dollars(300000);
    loan.currentBalance = MoneyAmount::dollars(299000);
    // Exactly one month left exercises the singular "1 payment left" below.
    loan.remainingMonths = 1;
    EXPECT_EQ(loanPickerEntry(loan), QStringLiteral("Home Mortgage (Mortgage • 6.250%)"));
    EXPECT_EQ(propertyPickerEntry(loan), QStringLiteral("Home Mortgage"));
    // The arrow and asset name come from the linked account in the equity snapshot, so the entry
    // without them has to be checked before this assignment.
    loan.equitySnapshot =
        ledra::AssetEquitySnapshot{.linkedAssetAccount = ledra::Account{.name = QStringLiteral("Lake Cottage")}};
    EXPECT_EQ(propertyPickerEntry(loan), QStringLiteral("Home Mortgage ↔ Lake Cottage"));

    std::vector<LoanKPI> tiles = loanTiles(loan);
    EXPECT_EQ(tiles[1].title, QStringLiteral("Monthly Payment"));
    EXPECT_TRUE(tiles[1].subtitle.startsWith(QStringLiteral("P&I ")));
    EXPECT_EQ(tiles[2].subtitle, QStringLiteral("1 payment left"));
    EXPECT_EQ(tiles[3].subtitle, QStringLiteral("6.250% APR"));
    // Money is written in the loan account's currency.
    EXPECT_EQ(tiles[0].value, QStringLiteral("\u20AC299,000.00"));
    // A non-zero HOA is enough to switch the second tile from the bare loan payment to the all-in
    // cost, subtitle included.
    loan.monthlyHOA = MoneyAmount::dollars(50);
    tiles = loanTiles(loan);
    EXPECT_EQ(tiles[1].title, QStringLiteral("All-In Housing Cost"));
    EXPECT_TRUE(tiles[1].subtitle.startsWith(QStringLiteral("Mortgage ")));
}

TEST(LoanPresentation, PlannerTilesCountMonthsAndNeverShowNegativeSavings) {
    ledra::DebtReductionPlan plan;
    plan.itemResults.resize(1);
    // One month apart, 41 - 40, gives the singular "1 month sooner!". Interest goes the other way:
    // 800 - 900 is -100, which the savings tile shows as $0.00 in the secondary tint.
    plan.totalMonths = 40;
    plan.baselineTotalMonths = 41;
    plan.totalInterestPaid = MoneyAmount::dollars(900);
    plan.baselineInterestPaid = MoneyAmount::dollars(800);
    std::vector<LoanKPI> tiles = plannerTiles(plan, QStringLiteral("USD"));
    EXPECT_EQ(tiles[0].subtitle, QStringLiteral("1 active debt"));
    EXPECT_EQ(tiles[1].subtitle, QStringLiteral("1 month sooner!"));
    EXPECT_EQ(tiles[2].value, QStringLiteral("$0.00"));
    EXPECT_EQ(tiles[2].tint, LoanTint::secondary);
    // With no months gained the tile falls back to a neutral text rather than "0 months sooner".
    plan.baselineTotalMonths = 40;
    EXPECT_EQ(plannerTiles(plan, QStringLiteral("USD"))[1].subtitle, QStringLiteral("Baseline timeline"));
    // A budget past the range of money reads "—" instead of failing.
    plan.totalMinimumPayments = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    // The minimum payments already hold the largest raw value, so adding any positive extra leaves
    // the 64-bit range.
    plan.extraMonthlyPayment = MoneyAmount::dollars(200);
    EXPECT_EQ(plannerTiles(plan, QStringLiteral("USD"))[3].value, QStringLiteral("—"));
}

TEST(AmortizationScheduleModel, ShowsSixtyRowsAndTheOptionalColumnsOnlyWhenTheyApply) {
    AmortizationScheduleModel model;
    // The tester follows the model's signals through both setLoan calls. In Warning mode it logs a
    // broken model contract instead of aborting, so such a problem shows up in the output and not
    // as a failed expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    std::vector<ledra::AmortizationRow> rows = scheduleOf(480);
    // 80.0 and 80.1 sit on either side of the LTV limit: exactly 80 is already green, while 80.1
    // stays secondary. The third row gets no LTV and must show a dash.
    rows[0].ltvPercent = 80.0;
    rows[1].ltvPercent = 80.1;
    rows[1].pmiPaid = MoneyAmount::dollars(85);
    // Seven base columns plus the two optional ones make nine. PMI and LTV take indexes 6 and 7,
    // starting where Balance sits when both are off, so code that addresses columns by number has
    // to allow for the shift.
    model.setLoan(rows, ScheduleColumns{.pmi = true, .ltv = true}, QStringLiteral("USD"));
    ASSERT_EQ(model.rowCount(), 60);
    ASSERT_EQ(model.columnCount(), 9);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("PMI"));
    // The first row pays no PMI and reads "Dropped" even though the second row still pays 85.
    EXPECT_EQ(model.data(model.index(0, 6), Qt::DisplayRole).toString(), QStringLiteral("Dropped"));
    EXPECT_EQ(model.data(model.index(0, 6), AmortizationScheduleModel::kTintRole).toInt(),
              static_cast<int>(LoanTint::green));
    EXPECT_EQ(model.data(model.index(0, 7), Qt::DisplayRole).toString(), QStringLiteral("80.0%"));
    EXPECT_EQ(model.data(model.index(0, 7), AmortizationScheduleModel::kTintRole).toInt(),
              static_cast<int>(LoanTint::green));
    EXPECT_EQ(model.data(model.index(1, 7), AmortizationScheduleModel::kTintRole).toInt(),
              static_cast<int>(LoanTint::secondary));
    EXPECT_EQ(model.data(model.index(2, 7), Qt::DisplayRole).toString(), QStringLiteral("—"));
    // Calling setLoan again on the same model must take the optional columns away. Indexes are
    // created afresh for each check, since those from before a reload may no longer be valid.
    model.setLoan(rows, ScheduleColumns{}, QStringLiteral("USD"));
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Balance"));
}

} // namespace
