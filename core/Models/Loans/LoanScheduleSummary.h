#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Loans/AmortizationRow.h"
#include "Models/Loans/AssetEquitySnapshot.h"
#include "Models/Loans/CurtailmentImpactSummary.h"
#include "Models/Loans/EscrowIntelligenceSummary.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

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
