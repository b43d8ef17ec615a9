#pragma once

#include "Models/Loans/AssetEquitySnapshot.h"
#include "Models/Loans/EscrowIntelligenceSummary.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Loans/PropertyCostRecord.h"
#include "ViewModels/Loans/LoanPresentation.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillfen {

// The escrow figures the property tab shows for a loan: its own analysis, else that of no records
// against the loan's monthly escrow.
[[nodiscard]] ledra::EscrowIntelligenceSummary escrowSummaryOf(const ledra::LoanScheduleSummary& loan);

// printf's "%+.1f" followed by `suffix`, or "—" when the value is not finite.
[[nodiscard]] QString signedPercentText(double value, const QString& suffix);

// What the escrow health banner says and offers.
struct EscrowBanner {
    enum class State { setUp, shortage, onTrack };
    State state = State::setUp;
    QString headline;
    QString detail;
    // The banner is drawn in orange: a shortfall of 5.00 a month or more.
    bool warning = false;
    // "Sync to Exact Required" in the on-track state.
    bool offersExactSync = false;
};
// `syncChangesTerms` says whether syncing the loan's escrow to its records would store anything
// new; the on-track banner offers its sync only then.
[[nodiscard]] EscrowBanner escrowBanner(const ledra::EscrowIntelligenceSummary& summary, const QString& currencyCode,
                                        bool syncChangesTerms);

// Whether syncing the loan's escrow to what its records require would change its terms.
[[nodiscard]] bool escrowSyncChangesTerms(const ledra::LoanScheduleSummary& loan);

// "2024 • +4.2% YoY • 3.9% CAGR"; "No records yet" without a trend.
[[nodiscard]] QString trendSubtitle(const std::optional<ledra::PropertyCostInflationTrend>& trend,
                                    const QString& currencyCode);
// "2021–2024 compound rate", or "Log 2+ years to measure inflation".
[[nodiscard]] QString escrowYearSpan(const std::vector<ledra::CombinedEscrowYearPoint>& years);
// The four tiles above the annual cost chart.
[[nodiscard]] std::vector<LoanKPI> escrowTiles(const ledra::EscrowIntelligenceSummary& summary,
                                               const QString& currencyCode);

// The second line of a cost record's provider cell ("PIN: 12-345 • Assessed: $250,000.00"); empty
// when the record has nothing for it.
[[nodiscard]] QString costRecordDetail(const ledra::PropertyCostRecord& record, const QString& currencyCode);
struct EscrowBadge {
    QString text;
    // Plain text, not a badge.
    bool plain = false;
    LoanTint tint = LoanTint::secondary;
};
[[nodiscard]] EscrowBadge escrowBadge(const ledra::PropertyCostRecord& record);

// "Lake Cottage — Valuation & Equity History".
[[nodiscard]] QString valuationHistoryTitle(const ledra::Account& asset);
// "Current Value $450,000.00 • Equity $150,000.00 (33.3%) • LTV 66.7%".
[[nodiscard]] QString valuationHistorySubtitle(const ledra::AssetEquitySnapshot& equity, const QString& currencyCode);

} // namespace quillfen
