#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Loans/AmortizationRow.h"
#include "Models/Loans/AssetEquitySnapshot.h"
#include "Models/Loans/AssetValuation.h"
#include "Models/Loans/CurtailmentImpactSummary.h"
#include "Models/Loans/DebtAccountInput.h"
#include "Models/Loans/DebtPayoffStrategy.h"
#include "Models/Loans/DebtReductionPlan.h"
#include "Models/Loans/EscrowIntelligenceSummary.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ledra::LoanAndDebtEngine {

// The pure loan calculations: level payment, amortisation schedule, extra principal, equity and
// mortgage insurance, escrow against property costs, and the debt payoff plan. Nothing here
// throws: a rate or amount that cannot be worked with (not finite, outside the range of money)
// gives a zero payment, an empty schedule or no result. Interest and payments are worked in
// double precision in the lender's order and rounded half away from zero to whole cents; this
// file is built without floating-point contraction so every compiler gives the same cents.

// The level monthly principal-and-interest payment. A zero rate (at most 1e-9 a month) divides
// the principal evenly and keeps sub-cents (100,000.00 over 360 months is 277.7778).
[[nodiscard]] MoneyAmount monthlyPrincipalAndInterest(MoneyAmount principal, double annualInterestRate,
                                                      std::int64_t termMonths);

// The remaining payments from the amount owed (its magnitude), with escrow, mortgage insurance
// while the balance is above 78 % of the baseline value, and the terms' extra principal. Without
// a first payment date the first payment falls in the month after the loan's start; every row
// keeps the first row's day of the month, clamped to each month's length. At most
// min(term + 120, 600) rows. What the rounding of the level payment leaves owed after the term's
// last month (the row dated in that month, or the term's count of rows, whichever comes first) is
// taken by that payment, so the schedule ends on its term as a lender's does; a larger shortfall
// runs on in further rows.
[[nodiscard]] std::vector<AmortizationRow> buildAmortizationSchedule(MoneyAmount startingBalance,
                                                                     const LoanTerms& terms,
                                                                     std::optional<LocalDate> firstPaymentDate,
                                                                     std::optional<MoneyAmount> pmiBaselineValue);

// The next payment on the loan's own calendar: the first of the dates a whole number of months
// after its start (the start's day clamped to each month) that falls on or after `today`; for a
// loan that has not started yet, or started today, the month after its start.
[[nodiscard]] LocalDate nextScheduledPayment(const LoanTerms& terms, LocalDate today);

// How many of the term's payments fall on or after `nextPayment`, the last being due in the month
// that is the term's months after the start; zero once the term has run out.
[[nodiscard]] std::int64_t termPaymentsFrom(const LoanTerms& terms, LocalDate nextPayment);

// What paying `extraMonthlyPrincipal` (its magnitude, in place of the terms' own extra) every
// month saves. None for a balance or extra of zero, or when either schedule is empty.
[[nodiscard]] std::optional<CurtailmentImpactSummary>
analyzeCurtailmentImpact(MoneyAmount startingBalance, const LoanTerms& terms, MoneyAmount extraMonthlyPrincipal,
                         std::optional<LocalDate> firstPaymentDate, std::optional<MoneyAmount> pmiBaselineValue);

// Equity and loan-to-value of the property: its value is the current value, else the purchase
// price; none without either or for a value of zero or less. `schedule` gives the dates at which
// the balance reaches 80 % and 78 % of the original value.
[[nodiscard]] std::optional<AssetEquitySnapshot>
analyzeEquityAndPMI(const std::optional<Account>& linkedAssetAccount, std::optional<MoneyAmount> currentPropertyValue,
                    std::optional<MoneyAmount> purchasePrice, MoneyAmount loanBalance, const LoanTerms& terms,
                    const std::vector<AmortizationRow>& schedule, const std::vector<AssetValuation>& valuations);

// Cost trends, the yearly escrow table and the monthly escrow the latest escrowed bills require,
// against `currentMonthlyEscrow`. Only the active shortage repayment depends on the date: a
// shortage recorded for the year before `today`'s or later is still being repaid.
[[nodiscard]] EscrowIntelligenceSummary analyzeEscrowAndPropertyCosts(const std::vector<PropertyCostRecord>& records,
                                                                      MoneyAmount currentMonthlyEscrow,
                                                                      LocalDate today);

// The terms with their monthly tax and insurance escrow set to what `analysis` requires (a part
// that requires nothing keeps its amount) and, when the parts are used, the single escrow set to
// their sum. The terms are unchanged when the analysis requires nothing new.
[[nodiscard]] LoanTerms escrowSyncedTerms(const LoanTerms& terms, const EscrowIntelligenceSummary& analysis);

// Every debt's minimum plus `extraMonthlyPayment`, the extra and each freed minimum sent to one
// debt at a time in the strategy's order, against minimums only. A debt with scheduled payments
// left (a loan) has what the rounding of its payment leaves taken by its last scheduled payment,
// as its schedule does. Each run stops at 480 months; a
// balance that only grows stops accruing at a ceiling far above any real debt, so no figure
// overflows.
[[nodiscard]] DebtReductionPlan simulateDebtReduction(const std::vector<DebtAccountInput>& debts,
                                                      DebtPayoffStrategy strategy, MoneyAmount extraMonthlyPayment,
                                                      LocalDate startDate);

// `start` moved by whole calendar months, its day clamped to the length of the month reached
// (31 January plus one month is 28 or 29 February).
[[nodiscard]] LocalDate addingMonths(LocalDate start, std::int64_t months);

} // namespace ledra::LoanAndDebtEngine
