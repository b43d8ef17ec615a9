#pragma once

#include "Models/Investments/FetchedQuotePoint.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Eight everyday money questions, each a pure function of its arguments: no database, no state,
// no errors. Money arguments count by their magnitude; rates are percents (24 means 24 %). Inputs
// outside a calculator's range are pulled back into it, and figures are worked in double-precision
// currency units and turned into whole cents at the edge (DoubleMoney::toCents), held at the ends
// of the range of money rather than overflowing.
namespace ledra::FinancialCalculatorsEngine {

struct LoanPaymentResult {
    MoneyAmount monthlyPayment{};
    MoneyAmount totalPayments{};
    MoneyAmount totalInterest{};
    double interestToPrincipalRatioPct = 0;

    friend bool operator==(const LoanPaymentResult&, const LoanPaymentResult&) = default;
};

struct AutoBuyVsLeaseResult {
    MoneyAmount buyMonthlyPayment{};
    MoneyAmount buyTotalCashOutflow{};
    // May be negative: more owed at the horizon than the vehicle is worth.
    MoneyAmount buyEstimatedEquityAtEnd{};
    MoneyAmount buyNetCost{};
    MoneyAmount leaseTotalCashOutflow{};
    MoneyAmount leaseNetCost{};
    // Positive when buying costs less.
    MoneyAmount netSavingsBuying{};

    friend bool operator==(const AutoBuyVsLeaseResult&, const AutoBuyVsLeaseResult&) = default;
};

struct InflationPowerResult {
    MoneyAmount futureEquivalentCost{};
    MoneyAmount futurePurchasingPower{};
    MoneyAmount pastEquivalentCost{};
    double cumulativeInflationPct = 0;
    double purchasingPowerLostPct = 0;

    friend bool operator==(const InflationPowerResult&, const InflationPowerResult&) = default;
};

struct TaxEquivalentYieldResult {
    double combinedMarginalTaxPct = 0;
    double taxEquivalentYieldPct = 0;
    double taxableAfterTaxYieldPct = 0;
    double treasuryStateExemptEquivPct = 0;
    MoneyAmount afterTaxAnnualIncomeTaxable{};
    MoneyAmount afterTaxAnnualIncomeTaxFree{};

    friend bool operator==(const TaxEquivalentYieldResult&, const TaxEquivalentYieldResult&) = default;
};

struct PaycheckBreakdownResult {
    MoneyAmount grossAnnual{};
    MoneyAmount hourlyEquivalent{};
    MoneyAmount preTaxDeductionsAnnual{};
    MoneyAmount estimatedFederalAnnual{};
    MoneyAmount estimatedStateAnnual{};
    MoneyAmount estimatedFICAAnnual{};
    MoneyAmount estimatedNetAnnual{};
    MoneyAmount netMonthly{};
    MoneyAmount netBiweekly{};
    MoneyAmount netWeekly{};
    double effectiveTakeHomePct = 0;

    friend bool operator==(const PaycheckBreakdownResult&, const PaycheckBreakdownResult&) = default;
};

struct ThisOrThatCurvePoint {
    QString label{};
    std::optional<LocalDate> date{};
    std::int64_t yearIndex = 0;
    MoneyAmount investedValue{};
    MoneyAmount totalSpentBaseline{};

    [[nodiscard]] const QString& id() const { return label; }
    friend bool operator==(const ThisOrThatCurvePoint&, const ThisOrThatCurvePoint&) = default;
};

struct ThisOrThatForwardResult {
    QString itemName{};
    MoneyAmount totalCashSpent{};
    MoneyAmount projectedInvestedNominal{};
    MoneyAmount projectedInvestedReal{};
    MoneyAmount opportunityGainNominal{};
    // invested / spent; 1 means no growth.
    double growthMultiple = 1;
    std::vector<ThisOrThatCurvePoint> curvePoints{};

    friend bool operator==(const ThisOrThatForwardResult&, const ThisOrThatForwardResult&) = default;
};

struct ThisOrThatHistoricalResult {
    QString symbol{};
    MoneyAmount purchaseAmount{};
    LocalDate startDate{};
    LocalDate endDate{};
    MoneyAmount startPrice{};
    MoneyAmount endPrice{};
    ShareQuantity sharesBought{};
    MoneyAmount endingValueToday{};
    MoneyAmount opportunityGain{};
    double totalReturnPct = 0;
    double annualizedCAGR = 0;
    std::vector<ThisOrThatCurvePoint> curvePoints{};

    friend bool operator==(const ThisOrThatHistoricalResult&, const ThisOrThatHistoricalResult&) = default;
};

// The level monthly payment of a fixed-rate loan and what it costs in all. A term below one month
// counts as one; a negative or non-numeric rate as 0 %.
[[nodiscard]] LoanPaymentResult loanPayment(MoneyAmount principal, double annualAPRPercent, std::int64_t termMonths);

// The largest principal a monthly budget repays over the term.
[[nodiscard]] MoneyAmount maxAffordableLoan(MoneyAmount monthlyPaymentBudget, double annualAPRPercent,
                                            std::int64_t termMonths);

// Buying a vehicle on a loan against leasing it, over a horizon of months. `today` starts the
// loan's schedule when the horizon ends before the loan does.
[[nodiscard]] AutoBuyVsLeaseResult
compareAutoBuyVsLease(MoneyAmount vehiclePrice, MoneyAmount buyDownPayment, double buyAPRPercent,
                      std::int64_t buyLoanMonths, std::int64_t horizonMonths, MoneyAmount estimatedResaleValueAtHorizon,
                      MoneyAmount leaseDownPayment, MoneyAmount leaseMonthlyPayment, MoneyAmount leaseDispositionFee,
                      const LocalDate& today = LocalDate::today());

// What an amount is worth after `years` of constant inflation, and what it was worth before.
[[nodiscard]] InflationPowerResult inflationPurchasingPower(MoneyAmount amountToday, double annualInflationPct,
                                                            std::int64_t years);

// The taxable yield a tax-free one matches after federal and state tax.
[[nodiscard]] TaxEquivalentYieldResult taxEquivalentYield(MoneyAmount investmentAmount, double taxableYieldPct,
                                                          double taxFreeYieldPct, double federalMarginalPct,
                                                          double stateTaxPct);

// A salary's yearly take-home after a pre-tax retirement share, flat federal and state rates and
// FICA, with its per-period and hourly equivalents.
[[nodiscard]] PaycheckBreakdownResult paycheckBreakdown(MoneyAmount annualGrossSalary, double hoursPerWeek,
                                                        double weeksPerYear, double preTaxRetirementPct,
                                                        double effectiveFederalPct, double stateTaxPct);

// The money of a purchase (once, or every month) invested instead at an expected return, year by
// year from `today`.
[[nodiscard]] ThisOrThatForwardResult thisOrThatForward(const QString& itemName, MoneyAmount purchaseAmount,
                                                        bool isRecurringMonthly, double expectedAnnualReturnPct,
                                                        double inflationPct, std::int64_t years,
                                                        const LocalDate& today = LocalDate::today());

// The money of a purchase put into a security on the first day of its price history instead;
// none without a history or when its first or last close is not positive.
[[nodiscard]] std::optional<ThisOrThatHistoricalResult>
thisOrThatHistorical(const QString& symbol, MoneyAmount purchaseAmount, std::vector<FetchedQuotePoint> priceHistory);

} // namespace ledra::FinancialCalculatorsEngine
