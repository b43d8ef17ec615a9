#pragma once

#include "Models/Loans/CombinedEscrowYearPoint.h"
#include "Models/Loans/PropertyCostInflationTrend.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Models/Values/MoneyAmount.h"

#include <optional>
#include <vector>

namespace ledra {

// The escrow health and the property-cost trends of one loan: what the latest escrowed bills
// require each month against what the loan collects now.
struct EscrowIntelligenceSummary {
    // Newest tax year first, then by the cost type's case name.
    std::vector<PropertyCostRecord> records{};
    std::optional<PropertyCostInflationTrend> propertyTaxTrend{};
    // Homeowners insurance only; flood insurance has no trend of its own.
    std::optional<PropertyCostInflationTrend> insuranceTrend{};
    std::optional<PropertyCostInflationTrend> hoaTrend{};
    std::optional<PropertyCostInflationTrend> shortageTrend{};
    // Oldest year first.
    std::vector<CombinedEscrowYearPoint> combinedEscrowYears{};
    MoneyAmount activeMonthlyShortageRepayment{};
    MoneyAmount requiredMonthlyTaxEscrow{};
    MoneyAmount requiredMonthlyInsuranceEscrow{};
    MoneyAmount requiredMonthlyEscrow{};
    MoneyAmount currentMonthlyEscrow{};
    // Current minus required: negative when too little is collected.
    MoneyAmount monthlyEscrowDelta{};
    MoneyAmount projectedAnnualShortage{};
    MoneyAmount estimatedMonthlyPaymentJump{};
    std::optional<double> combinedCAGRPercent{};

    // A shortfall of 5.00 a month or more.
    [[nodiscard]] bool hasEscrowShortageWarning() const {
        return monthlyEscrowDelta <= MoneyAmount::fromRaw(-50000);
    }

    bool operator==(const EscrowIntelligenceSummary&) const = default;
};

} // namespace ledra
