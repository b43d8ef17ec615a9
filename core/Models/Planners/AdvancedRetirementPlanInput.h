#pragma once

#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Values/MoneyAmount.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// Everything a household states about its retirement plan, as the advanced planner edits it and
// RetirementPlannerEngine projects it. Amounts are in today's money (per year unless the name says
// monthly); rates are percents (24 means 24 %). Values are kept as given; the engine clamps what
// it must.
struct AdvancedRetirementPlanInput {
    std::int64_t currentAge = 0;
    // The last working age: contributions are made through the year of this age.
    std::int64_t retirementAge = 0;
    // The last age simulated.
    std::int64_t lifeExpectancy = 0;
    TaxFilingStatus filingStatus = TaxFilingStatus::single;
    double effectiveStateTaxRatePct = 0;
    MoneyAmount taxDeferredBalance{};
    MoneyAmount rothTaxFreeBalance{};
    MoneyAmount taxableBrokerageBalance{};
    MoneyAmount annualTaxDeferredContribution{};
    MoneyAmount annualRothContribution{};
    MoneyAmount annualTaxableContribution{};
    MoneyAmount annualEmployerMatch{};
    // The need in retirement, the mortgage payment included while it runs.
    MoneyAmount annualRetirementSpendingTodayDollars{};
    // From this age on the mortgage payment leaves the need; none: it never does.
    std::optional<std::int64_t> mortgagePayoffAge{};
    MoneyAmount annualMortgagePIExpense{};
    // The benefit if claimed at full retirement age (67).
    MoneyAmount socialSecurityFRAMonthly{};
    std::int64_t socialSecurityClaimAge = 0;
    // Zero when there is no spouse.
    MoneyAmount spouseSocialSecurityFRAMonthly{};
    // On the person's age scale.
    std::int64_t spouseClaimAge = 0;
    MoneyAmount annualPensionTodayDollars{};
    // Nominal returns.
    double preRetirementReturnPct = 0;
    double postRetirementReturnPct = 0;
    double inflationPct = 0;
    // Used only by the Monte Carlo run.
    double annualVolatilityPct = 0;
    bool enableRMDs = false;
    bool enableRothConversions = false;
    // Conversions fill taxable income up to the upper bound of the bracket with this rate.
    double rothConversionCeilingBracketPct = 0;

    // The three balances added, then rounded once to whole cents half away from zero; held at
    // the range's ends instead of overflowing.
    [[nodiscard]] MoneyAmount totalStartingPortfolio() const;
    // The four yearly contributions, the employer match included, summed likewise.
    [[nodiscard]] MoneyAmount totalAnnualContribution() const;

    // One JSON object with a member per field, named as the field; money as {"rawValue": n}; the
    // filing status as its case name; no "mortgagePayoffAge" member when there is none.
    [[nodiscard]] QByteArray toJson() const;
    // Strict: every member but "mortgagePayoffAge" (which may be missing or null) is required and
    // of its kind, else none. Unknown members are ignored.
    [[nodiscard]] static std::optional<AdvancedRetirementPlanInput> fromJson(const QByteArray& json);

    bool operator==(const AdvancedRetirementPlanInput&) const = default;
};

void PrintTo(const AdvancedRetirementPlanInput& input, std::ostream* out);

} // namespace ledra
