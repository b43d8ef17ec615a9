#pragma once

#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// Starting figures found in the vault, with which the retirement planners prefill a plan. Built by
// PlanningService::buildRetirementVaultSeed; never stored, and the engine never reads it.
struct RetirementVaultSeed {
    MoneyAmount taxDeferredBalance{};
    MoneyAmount rothTaxFreeBalance{};
    MoneyAmount taxableBrokerageBalance{};
    MoneyAmount detectedPreTaxContribution{};
    TaxFilingStatus detectedFilingStatus = TaxFilingStatus::single;
    double detectedStateTaxRatePct = 0;
    double detectedMarginalRatePct = 0;
    std::optional<QString> mortgageAccountName{};
    std::optional<std::int64_t> mortgageRemainingMonths{};
    // Per year.
    MoneyAmount annualMortgagePIExpense{};

    friend bool operator==(const RetirementVaultSeed&, const RetirementVaultSeed&) = default;
};

} // namespace ledra
