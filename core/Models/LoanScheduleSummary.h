#pragma once

#include "Models/Account.h"
#include "Models/AmortizationRow.h"
#include "Models/AssetEquitySnapshot.h"
#include "Models/CurtailmentImpactSummary.h"
#include "Models/EscrowIntelligenceSummary.h"
#include "Models/LoanTerms.h"
#include "Models/LocalDate.h"
#include "Models/MoneyAmount.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

// The whole picture of one loan: what is owed, the payment and its parts, the remaining schedule
// from the next payment on, and the equity, extra-principal and escrow analyses. Keyed like its
// account.
struct LoanScheduleSummary {
    Account account{};
    LoanTerms terms{};
    // Owed, as a positive amount; zero once paid off.
    MoneyAmount currentBalance{};
    MoneyAmount monthlyPrincipalAndInterest{};
    MoneyAmount monthlyPropertyTaxEscrow{};
    MoneyAmount monthlyInsuranceEscrow{};
    MoneyAmount monthlyEscrow{};
    // Charged with the next payment; zero when none applies.
    MoneyAmount monthlyPMI{};
    MoneyAmount monthlyHOA{};
    // Principal and interest, escrow, mortgage insurance and the planned extra principal.
    MoneyAmount totalMonthlyPayment{};
    MoneyAmount totalMonthlyHousingCost{};
    LocalDate payoffDate{};
    std::int64_t remainingMonths = 0;
    MoneyAmount totalRemainingInterest{};
    std::optional<AmortizationRow> nextPaymentBreakdown{};
    std::vector<AmortizationRow> schedule{};
    std::optional<AssetEquitySnapshot> equitySnapshot{};
    std::optional<CurtailmentImpactSummary> curtailmentImpact{};
    std::optional<EscrowIntelligenceSummary> escrowIntelligence{};

    [[nodiscard]] const QString& id() const { return account.id; }

    bool operator==(const LoanScheduleSummary&) const = default;
};

} // namespace ledra
