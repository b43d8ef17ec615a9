/*
 * Checks the loan-related records: that property costs and asset valuations survive rows, JSON and
 * a real table, and that typed values are normalised before use. The mapping test pairs a record
 * with all its columns filled with one that has just the required values, and lets the helpers in
 * recordchecks compare both. The remaining tests call normalized() and the derived getters
 * directly, with values chosen at the edge of each rule. The enumeration test fixes the texts and
 * order that stored values and lists rely on.
 */
#include "Models/Loans/AssetEquitySnapshot.h"
#include "Models/Loans/AssetValuation.h"
#include "Models/Loans/DebtAccountInput.h"
#include "Models/Loans/DebtPayoffStrategy.h"
#include "Models/Loans/DebtReductionPlan.h"
#include "Models/Loans/EscrowIntelligenceSummary.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Loans/MortgageStatementImportMode.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Models/Loans/PropertyCostYearPoint.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ledra;

namespace {

// Amounts are held as whole ten-thousandths, so 1234.56 becomes 12,345,600. Rounding is needed
// because the product of a decimal fraction held in a double can fall just below the whole number,
// and a plain cast would then lose one unit.
MoneyAmount usd(double units) {
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(std::llround(units * 10000)));
}

// The stamps carry 7 and 9 milliseconds, so a mapping that drops the fraction or loses its leading
// zeros does not give the same time back.
const QDateTime kCreated(QDate(2024, 2, 1), QTime(12, 0, 0, 7), Qt::UTC);
const QDateTime kUpdated(QDate(2024, 2, 2), QTime(8, 30, 0, 9), Qt::UTC);

// Storing through a real table brings SQLite's column affinities into play: BOOLEAN and DATETIME
// both count as NUMERIC there, while the amounts are INTEGER. The column names must match those
// the record writes.
constexpr const char* kCostTable = R"(
CREATE TABLE property_cost_records (
    id TEXT PRIMARY KEY, loan_account_id TEXT, asset_account_id TEXT, cost_type TEXT NOT NULL,
    tax_year INTEGER NOT NULL, annual_amount INTEGER NOT NULL, assessed_value INTEGER, provider_name TEXT,
    policy_or_parcel_number TEXT, paid_via_escrow BOOLEAN NOT NULL DEFAULT 1, due_date TEXT, notes TEXT,
    created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL))";

constexpr const char* kValuationTable = R"(
CREATE TABLE asset_valuations (
    id TEXT PRIMARY KEY, account_id TEXT NOT NULL, valuation_date TEXT NOT NULL, market_value INTEGER NOT NULL,
    source TEXT, notes TEXT, created_at DATETIME NOT NULL))";

// Fills each column of the table. paidViaEscrow is false against the column's default of 1, so a
// mapping that left the column out would read back the wrong value.
PropertyCostRecord fullCost() {
    return PropertyCostRecord{.id = QStringLiteral("PC-1"),
                              .loanAccountId = QStringLiteral("LOAN"),
                              .assetAccountId = QStringLiteral("HOME"),
                              .costType = PropertyCostType::floodInsurance,
                              .taxYear = 2024,
                              .annualAmount = usd(1234.56),
                              .assessedValue = usd(410000),
                              .providerName = QStringLiteral("River Mutual"),
                              .policyOrParcelNumber = QStringLiteral("FL-99"),
                              .paidViaEscrow = false,
                              .dueDate = LocalDate(2024, 9, 30),
                              .notes = QStringLiteral("renewed"),
                              .createdAt = kCreated,
                              .updatedAt = kUpdated};
}

// The list of required columns is derived from this record, so setting an optional field here
// would also change what the mapping checks treat as required.
PropertyCostRecord minimalCost() {
    return PropertyCostRecord{.id = QStringLiteral("PC-2"),
                              .costType = PropertyCostType::hoa,
                              .taxYear = 2023,
                              .annualAmount = usd(600),
                              .createdAt = kCreated,
                              .updatedAt = kUpdated};
}

// Fills the optional source and notes too, which the minimal valuation below leaves empty.
AssetValuation fullValuation() {
    return AssetValuation{.id = QStringLiteral("AV-1"),
                          .accountId = QStringLiteral("HOME"),
                          .valuationDate = LocalDate(2024, 5, 1),
                          .marketValue = usd(455000),
                          .source = QStringLiteral("Appraisal"),
                          .notes = QStringLiteral("refinance"),
                          .createdAt = kCreated};
}

// Like minimalCost(), this record decides which columns count as required, so it holds no optional
// value.
AssetValuation minimalValuation() {
    return AssetValuation{.id = QStringLiteral("AV-2"),
                          .accountId = QStringLiteral("HOME"),
                          .valuationDate = LocalDate(2023, 5, 1),
                          .marketValue = usd(430000),
                          .createdAt = kCreated};
}

} // namespace

TEST(LoanRecords, RowAndJsonMapping) {
    // The required columns are read off the minimal record instead of being listed by hand, and
    // serve the row check and the JSON check alike.
    const auto costRequired = recordchecks::filledColumns(minimalCost());
    recordchecks::expectRowMapping(fullCost(), minimalCost(), costRequired,
                                   "A stored property cost record could not be read.");
    recordchecks::expectJsonMapping(fullCost(), minimalCost(), costRequired);
    for (const PropertyCostRecord& r : {fullCost(), minimalCost()})
        EXPECT_EQ(recordchecks::storedAndReadBack(r, kCostTable), r);
    SqlRow row = fullCost().toRow();
    // The stored name is "propertyTax". A different capital makes the whole row unreadable, with
    // the same message as other bad columns, instead of falling back to some cost type.
    row.set(QStringLiteral("cost_type"), QStringLiteral("PropertyTax"));
    recordchecks::expectRowRefused<PropertyCostRecord>(row, "A stored property cost record could not be read.");

    const auto valuationRequired = recordchecks::filledColumns(minimalValuation());
    recordchecks::expectRowMapping(fullValuation(), minimalValuation(), valuationRequired,
                                   "A stored asset valuation could not be read.");
    recordchecks::expectJsonMapping(fullValuation(), minimalValuation(), valuationRequired);
    for (const AssetValuation& v : {fullValuation(), minimalValuation()})
        EXPECT_EQ(recordchecks::storedAndReadBack(v, kValuationTable), v);
}

// Amounts lose their sign, a negative rate becomes 0 and a term is at least one month. The lowest
// raw value has no positive counterpart in 64 bits, so monthlyPMI becomes the highest value
// instead of overflowing. Tax and insurance escrow lose their signs before they are added: 300 +
// 100 = 400 replaces the typed 123. The huge monthlyPMI does not enter that sum.
TEST(LoanRecords, TermsNormaliseLikeANewLoan) {
    LoanTerms typed{.originalPrincipal = usd(-250000),
                    .annualInterestRate = -1,
                    .termMonths = 0,
                    .monthlyEscrow = usd(123),
                    .extraMonthlyPrincipal = usd(-50),
                    .purchasePrice = usd(-310000),
                    .monthlyPropertyTaxEscrow = usd(-300),
                    .monthlyInsuranceEscrow = usd(-100),
                    .monthlyPMI = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()),
                    .escrowBalance = usd(-120)};
    const LoanTerms t = typed.normalized();
    EXPECT_EQ(t.originalPrincipal, usd(250000));
    EXPECT_EQ(t.annualInterestRate, 0);
    EXPECT_EQ(t.termMonths, 1);
    EXPECT_EQ(t.monthlyPropertyTaxEscrow, usd(300));
    EXPECT_EQ(t.monthlyInsuranceEscrow, usd(100));
    EXPECT_EQ(t.monthlyEscrow, usd(400)) << "the parts win over the single figure";
    EXPECT_EQ(t.extraMonthlyPrincipal, usd(50));
    EXPECT_EQ(t.purchasePrice, usd(310000));
    EXPECT_EQ(t.monthlyPMI, MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(t.escrowBalance, usd(-120)) << "the escrow balance is signed";
    EXPECT_TRUE(t.usesItemizedEscrow());

    // With both parts at zero the single figure counts again, and only its sign is dropped: -450
    // becomes 450. monthlyPMI is still set here, so it alone does not make the escrow itemized.
    typed.monthlyPropertyTaxEscrow = MoneyAmount::zero();
    typed.monthlyInsuranceEscrow = MoneyAmount::zero();
    typed.monthlyEscrow = usd(-450);
    // NaN compares false with everything, so a plain test for a negative rate would let it
    // through.
    typed.annualInterestRate = std::nan("");
    const LoanTerms single = typed.normalized();
    EXPECT_EQ(single.monthlyEscrow, usd(450));
    EXPECT_FALSE(single.usesItemizedEscrow());
    EXPECT_EQ(single.effectiveMonthlyEscrow(), usd(450));
    EXPECT_EQ(single.annualInterestRate, 0) << "a rate that is no number is no rate";
}

// Optional texts that are null or only white space become absent, so later code has one form of
// "no value" to handle. Amounts drop their sign, also inside an optional, and a text with content
// such as "FL-99" stays.
TEST(LoanRecords, ValuationAndCostNormalise) {
    AssetValuation valuation = minimalValuation();
    valuation.marketValue = usd(-455000);
    valuation.source = QStringLiteral("   ");
    valuation.notes = QString();
    const AssetValuation v = valuation.normalized();
    EXPECT_EQ(v.marketValue, usd(455000));
    EXPECT_EQ(v.source, std::nullopt);
    EXPECT_EQ(v.notes, std::nullopt);

    PropertyCostRecord cost = fullCost();
    cost.annualAmount = usd(-1200);
    cost.assessedValue = usd(-5);
    cost.providerName = QStringLiteral(" \n");
    const PropertyCostRecord c = cost.normalized();
    EXPECT_EQ(c.annualAmount, usd(1200));
    EXPECT_EQ(c.assessedValue, usd(5));
    EXPECT_EQ(c.providerName, std::nullopt);
    EXPECT_EQ(c.policyOrParcelNumber, QStringLiteral("FL-99"));
}

TEST(LoanRecords, MonthlyEquivalentRoundsHalfAwayToCents) {
    // An exact half cent goes away from zero in either direction: 1000.02 / 12 = 83.335 gives
    // 83.34, and -0.06 / 12 = -0.005 gives -0.01. Below the half it falls to the nearer cent, so
    // 0.05 / 12, about 0.0042, gives 0.
    const struct {
        double annual;
        double monthly;
    } cases[] = {{1000, 83.33}, {1000.02, 83.34}, {0.05, 0}, {0.06, 0.01}, {4800, 400}, {-0.06, -0.01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.annual);
        PropertyCostRecord record = minimalCost();
        record.annualAmount = usd(c.annual);
        EXPECT_EQ(record.monthlyEquivalent(), usd(c.monthly));
    }
}

TEST(LoanRecords, DerivedFlagsAtTheirThresholds) {
    EscrowIntelligenceSummary escrow;
    // The limit is a delta of -50,000 raw, which is -5.00, and it is included. At -49,999, one raw
    // unit less of a drop, there is no warning yet, and a positive delta does not warn.
    const struct {
        std::int64_t deltaRaw;
        bool warns;
    } deltas[] = {{-49'900, false}, {-49'999, false}, {-50'000, true}, {-90'000, true}, {10'000, false}};
    for (const auto& d : deltas) {
        escrow.monthlyEscrowDelta = MoneyAmount::fromRaw(d.deltaRaw);
        EXPECT_EQ(escrow.hasEscrowShortageWarning(), d.warns) << d.deltaRaw;
    }

    AssetEquitySnapshot equity;
    // Exactly 80 percent still counts as under the limit, despite the word in the name.
    equity.currentLTVPercent = 80.0;
    EXPECT_TRUE(equity.isUnder80LTV());
    equity.currentLTVPercent = 80.01;
    EXPECT_FALSE(equity.isUnder80LTV());

    // This plan is worse than its baseline by 10 months and 100 of interest. Both savings stop at
    // zero, so a caller cannot read a loss from them.
    DebtReductionPlan worse{.totalMonths = 30, .baselineTotalMonths = 20};
    worse.totalInterestPaid = usd(500);
    worse.baselineInterestPaid = usd(400);
    EXPECT_EQ(worse.interestSaved(), MoneyAmount::zero());
    EXPECT_EQ(worse.monthsSaved(), 0);

    // make() cleans its input as it builds the record: balance and payment lose their sign and a
    // negative rate becomes 0.
    const DebtAccountInput debt = DebtAccountInput::make(QStringLiteral("CARD"), QStringLiteral("Visa"), usd(-1250),
                                                         -3, usd(-35));
    EXPECT_EQ(debt.currentBalance, usd(1250));
    EXPECT_EQ(debt.annualInterestRate, 0);
    EXPECT_EQ(debt.minimumMonthlyPayment, usd(35));

    // The id joins the cost type's case name and the year, so two kinds of cost in one year stay
    // apart.
    const PropertyCostYearPoint tax{.taxYear = 2024, .costType = PropertyCostType::propertyTax};
    const PropertyCostYearPoint hoa{.taxYear = 2024, .costType = PropertyCostType::hoa};
    EXPECT_EQ(tax.id(), QStringLiteral("propertyTax-2024"));
    EXPECT_EQ(hoa.id(), QStringLiteral("hoa-2024"));
}

TEST(LoanRecords, EnumerationsNameTheirCases) {
    EXPECT_EQ(displayName(LoanType::autoLoan), QStringLiteral("Auto Loan"));
    EXPECT_EQ(displayName(LoanType::other), QStringLiteral("Other Loan"));
    // Each pair holds a case name and whether the cost may be paid through escrow, in the order of
    // allPropertyCostTypes(). Of the six, only the tax and the two insurances are eligible.
    const std::vector<std::pair<std::string, bool>> costs = {
        {"propertyTax", true}, {"homeownersInsurance", true}, {"floodInsurance", true},
        {"hoa", false},        {"escrowShortage", false},     {"specialAssessment", false}};
    // The loop below indexes the enumeration by the size of the expected list, so differing sizes
    // must end the test first.
    ASSERT_EQ(allPropertyCostTypes().size(), costs.size());
    for (std::size_t i = 0; i < costs.size(); ++i) {
        const PropertyCostType type = allPropertyCostTypes()[i];
        EXPECT_EQ(caseName(type).toStdString(), costs[i].first);
        EXPECT_EQ(parsePropertyCostType(caseName(type)), type);
        EXPECT_EQ(isEscrowEligible(type), costs[i].second) << costs[i].first;
    }
    EXPECT_EQ(displayName(PropertyCostType::floodInsurance), QStringLiteral("Flood / Hazard Insurance"));
    EXPECT_EQ(displayName(PropertyCostType::hoa), QStringLiteral("HOA / Condo Dues"));
    // Parsing takes case names only, with exact capitals, so neither this spelling nor a display
    // name such as "HOA / Condo Dues" can stand for one.
    EXPECT_EQ(parsePropertyCostType(u"PropertyTax"), std::nullopt);
    EXPECT_EQ(displayName(DebtPayoffStrategy::snowball), QStringLiteral("Snowball (Smallest Balance First)"));
    EXPECT_EQ(displayName(MortgageStatementImportMode::mortgagePrincipalOnly),
              QStringLiteral("Mortgage Principal Only (Leave Checking Unchanged)"));
}
