/*
 * Turns a loan's escrow analysis, cost records and equity figures into the texts, tints and badges
 * shown to the user. The functions keep no state and change nothing: each builds its result from
 * its arguments. escrowSummaryOf() yields the summary that escrowBanner() and escrowTiles() take,
 * and escrowSyncChangesTerms() answers the question behind the banner's last parameter. Missing
 * values become a dash or a hint instead of a zero.
 */
#include "ViewModels/Loans/PropertyEscrowPresentation.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Loans/PropertyCostType.h"
#include "Models/Values/FixedDecimalText.h"
#include "Services/Loans/LoanAndDebtEngine.h"

#include <QStringList>

#include <cmath>

namespace quillfen {

using ledra::MoneyAmount;

namespace {

// Both limits are compared with the raw value of monthlyEscrowDelta, in which 10'000 is 1.00. A
// negative delta means that less is collected than the bills require.
constexpr std::int64_t kShortageThreshold = -50'000; // 5.00 a month short
constexpr std::int64_t kExactSyncThreshold = 10'000; // 1.00 either way

} // namespace

ledra::EscrowIntelligenceSummary escrowSummaryOf(const ledra::LoanScheduleSummary& loan) {
    if (loan.escrowIntelligence)
        return *loan.escrowIntelligence;
    // A loan without a stored analysis gets one made from its monthly escrow alone, so callers
    // always have a summary to show.
    return ledra::LoanAndDebtEngine::analyzeEscrowAndPropertyCosts({}, loan.monthlyEscrow, ledra::LocalDate::today());
}

// The sign is taken from the formatted text, not from the number, so it always agrees with the
// digits shown. A value of 3.2 with the suffix "% YoY" becomes "+3.2% YoY"; infinity and NaN
// become a dash without a suffix.
QString signedPercentText(double value, const QString& suffix) {
    if (!std::isfinite(value))
        return QStringLiteral("—");
    const QString digits = shownDecimal(value, 1);
    return (digits.startsWith(QLatin1Char('-')) ? digits : QLatin1Char('+') + digits) + suffix;
}

EscrowBanner escrowBanner(const ledra::EscrowIntelligenceSummary& summary, const QString& currencyCode,
                          bool syncChangesTerms) {
    auto money = [&](MoneyAmount amount) { return loantext::money(amount, currencyCode); };
    EscrowBanner banner;
    // The limit itself counts as a shortage: a delta of -5.00 is -50'000 and warns, while -4.99 is
    // -49'900 and doesn't.
    banner.warning = summary.monthlyEscrowDelta.rawValue() <= kShortageThreshold;
    // Tested first, because without a required amount there is nothing to compare the collected
    // escrow with, and neither of the other two states would mean anything.
    if (summary.requiredMonthlyEscrow.isZero()) {
        banner.state = EscrowBanner::State::setUp;
        banner.headline = QStringLiteral("Track Annual Property Taxes & Homeowners Insurance");
        banner.detail = QStringLiteral("Add this year's and prior years' bills (or scan a county tax PDF/photo) to "
                                       "calculate required monthly escrow, measure multi-year inflation, and spot "
                                       "escrow shortages early.");
        return banner;
    }
    if (banner.warning) {
        banner.state = EscrowBanner::State::shortage;
        banner.headline = QStringLiteral("Projected Escrow Shortage: ") + money(summary.projectedAnnualShortage) +
                          QStringLiteral("/year");
        banner.detail = QStringLiteral("Current escrow collects ") + money(summary.currentMonthlyEscrow) +
                        QStringLiteral("/mo, but latest bills require ") + money(summary.requiredMonthlyEscrow) +
                        QStringLiteral("/mo (") + money(summary.monthlyEscrowDelta.negated()) +
                        QStringLiteral("/mo short). Servicers typically raise payments by ~") +
                        money(summary.estimatedMonthlyPaymentJump) +
                        QStringLiteral("/mo at annual escrow analysis (base increase + 12-month shortage recovery).");
        return banner;
    }
    banner.state = EscrowBanner::State::onTrack;
    banner.headline = QStringLiteral("Escrow On Track");
    banner.detail = QStringLiteral("Collecting ") + money(summary.currentMonthlyEscrow) + QStringLiteral("/mo • ");
    // Only a real surplus is called a cushion. A delta of zero and a shortfall of less than 5.00
    // both take the other wording.
    if (summary.monthlyEscrowDelta.isPositive())
        banner.detail += QLatin1Char('+') + money(summary.monthlyEscrowDelta) +
                         QStringLiteral("/mo cushion above required ") + money(summary.requiredMonthlyEscrow) +
                         QStringLiteral("/mo.");
    else
        banner.detail += QStringLiteral("Matches required ") + money(summary.requiredMonthlyEscrow) +
                         QStringLiteral("/mo from your latest property tax & insurance bills.");
    // Offered when the delta is more than 1.00 either way and a sync would change the terms. A
    // delta of exactly 1.00 is 10'000 and is not enough; 1.01 is 10'100 and is. Larger shortages
    // have already returned above, so on the negative side this covers deltas between -5.00 and
    // -1.00.
    const std::int64_t delta = summary.monthlyEscrowDelta.rawValue();
    banner.offersExactSync = syncChangesTerms && (delta > kExactSyncThreshold || delta < -kExactSyncThreshold);
    return banner;
}

// Works out the synced terms as a trial and compares the three escrow amounts with the present
// ones; the loan itself is not altered. Without an analysis there is nothing to sync to.
bool escrowSyncChangesTerms(const ledra::LoanScheduleSummary& loan) {
    if (!loan.escrowIntelligence)
        return false;
    const ledra::LoanTerms synced = ledra::LoanAndDebtEngine::escrowSyncedTerms(loan.terms, *loan.escrowIntelligence);
    return synced.monthlyPropertyTaxEscrow != loan.terms.monthlyPropertyTaxEscrow ||
           synced.monthlyInsuranceEscrow != loan.terms.monthlyInsuranceEscrow ||
           synced.monthlyEscrow != loan.terms.monthlyEscrow;
}

QString trendSubtitle(const std::optional<ledra::PropertyCostInflationTrend>& trend, const QString& currencyCode) {
    if (!trend)
        return QStringLiteral("No records yet");
    QStringList pieces;
    if (trend->latestYear)
        pieces << QString::number(*trend->latestYear);
    if (trend->latestYoYPercent)
        pieces << signedPercentText(*trend->latestYoYPercent, QStringLiteral("% YoY"));
    // Needs at least three points. Over two consecutive years the compound rate equals the
    // year-over-year rate and would only repeat it.
    if (trend->cagrPercent && trend->points.size() > 2)
        pieces << loantext::percent(*trend->cagrPercent, 1, QStringLiteral("% CAGR"));
    if (!pieces.isEmpty())
        return pieces.join(QStringLiteral(" • "));
    // Reached when the trend has no year and no rate to show, so the monthly amount stands in for
    // them.
    return loantext::money(trend->latestMonthlyEquivalent, currencyCode) + QStringLiteral("/mo");
}

// The points must come in ascending order of year, since the first and last entries are used as
// the ends of the span.
QString escrowYearSpan(const std::vector<ledra::CombinedEscrowYearPoint>& years) {
    std::vector<std::int64_t> span;
    // Years with both bills are preferred, because a total that lacks one of them isn't
    // comparable. If 2021 has only a tax bill and 2022 to 2024 have both, the result is "2022–2024
    // compound rate".
    for (const ledra::CombinedEscrowYearPoint& point : years)
        if (point.propertyTaxAnnual.isPositive() && point.insuranceAnnual.isPositive())
            span.push_back(point.taxYear);
    if (span.size() < 2) {
        // Fewer than two complete years, so every year counts. The clearing matters: a lone
        // complete year 2024 would otherwise be listed twice, pass the next size test and read
        // "2024–2024".
        span.clear();
        for (const ledra::CombinedEscrowYearPoint& point : years)
            span.push_back(point.taxYear);
    }
    if (span.size() < 2)
        return QStringLiteral("Log 2+ years to measure inflation");
    return QString::number(span.front()) + QStringLiteral("–") + QString::number(span.back()) +
           QStringLiteral(" compound rate");
}

std::vector<LoanKPI> escrowTiles(const ledra::EscrowIntelligenceSummary& summary, const QString& currencyCode) {
    auto money = [&](MoneyAmount amount) { return loantext::money(amount, currencyCode); };
    auto trendValue = [&](const std::optional<ledra::PropertyCostInflationTrend>& trend) {
        return trend ? money(trend->latestAnnualAmount) + QStringLiteral("/yr") : QStringLiteral("—");
    };
    // Orange needs a rise strictly above the limit, so exactly 5.0 keeps the primary tint, as does
    // a trend without a yearly rate.
    auto hotTrend = [](const std::optional<ledra::PropertyCostInflationTrend>& trend, double threshold) {
        return trend && trend->latestYoYPercent && *trend->latestYoYPercent > threshold ? LoanTint::orange
                                                                                        : LoanTint::primary;
    };
    std::vector<LoanKPI> tiles;
    const bool required = summary.requiredMonthlyEscrow.isPositive();
    tiles.push_back({QStringLiteral("Required Monthly Escrow"),
                     required ? money(summary.requiredMonthlyEscrow) : QStringLiteral("—"),
                     required ? QStringLiteral("Tax ") + money(summary.requiredMonthlyTaxEscrow) +
                                    QStringLiteral(" • Ins ") + money(summary.requiredMonthlyInsuranceEscrow)
                              : QStringLiteral("Add property tax or insurance bills"),
                     LoanTint::primary});
    // Insurance below is given a higher limit than tax: a rise of 6.5 percent turns this tile
    // orange but not that one.
    tiles.push_back({QStringLiteral("Property Tax Trend"), trendValue(summary.propertyTaxTrend),
                     trendSubtitle(summary.propertyTaxTrend, currencyCode), hotTrend(summary.propertyTaxTrend, 5.0)});
    tiles.push_back({QStringLiteral("Homeowners Insurance"), trendValue(summary.insuranceTrend),
                     trendSubtitle(summary.insuranceTrend, currencyCode), hotTrend(summary.insuranceTrend, 8.0)});
    const std::optional<double>& cagr = summary.combinedCAGRPercent;
    // Guards the value and the tint below. When the rate is missing or not finite the tile shows a
    // dash in green, and the optional is not dereferenced.
    const bool cagrShown = cagr && std::isfinite(*cagr);
    tiles.push_back({QStringLiteral("Escrow Inflation (CAGR)"),
                     cagrShown ? signedPercentText(*cagr, QStringLiteral("%/yr")) : QStringLiteral("—"),
                     escrowYearSpan(summary.combinedEscrowYears),
                     cagrShown && *cagr > 5.0 ? LoanTint::orange : LoanTint::green});
    return tiles;
}

QString costRecordDetail(const ledra::PropertyCostRecord& record, const QString& currencyCode) {
    // The type only chooses the labels; every type other than property tax gets the insurance
    // wording. Absent fields are left out, and a record with none of them gives an empty string.
    const bool tax = record.costType == ledra::PropertyCostType::propertyTax;
    QStringList parts;
    if (record.policyOrParcelNumber)
        parts << (tax ? QStringLiteral("PIN: ") : QStringLiteral("Policy: ")) + *record.policyOrParcelNumber;
    if (record.assessedValue)
        parts << (tax ? QStringLiteral("Assessed: ") : QStringLiteral("Coverage: ")) +
                     loantext::money(*record.assessedValue, currencyCode);
    if (record.notes)
        parts << *record.notes;
    return parts.join(QStringLiteral(" • "));
}

EscrowBadge escrowBadge(const ledra::PropertyCostRecord& record) {
    // Tested before paidViaEscrow, so a shortage record is marked "Catch-Up" whichever way it was
    // paid.
    if (record.costType == ledra::PropertyCostType::escrowShortage)
        return {QStringLiteral("Catch-Up"), false, LoanTint::orange};
    if (record.paidViaEscrow)
        return {QStringLiteral("Yes"), false, LoanTint::blue};
    return {QStringLiteral("Direct"), true, LoanTint::secondary};
}

QString valuationHistoryTitle(const ledra::Account& asset) {
    return asset.name + QStringLiteral(" — Valuation & Equity History");
}

// The percentages come ready from the snapshot and are only formatted here, so they are not
// checked against the amounts beside them.
QString valuationHistorySubtitle(const ledra::AssetEquitySnapshot& equity, const QString& currencyCode) {
    auto money = [&](MoneyAmount amount) { return loantext::money(amount, currencyCode); };
    return QStringLiteral("Current Value ") + money(equity.currentPropertyValue) + QStringLiteral(" • Equity ") +
           money(equity.equityAmount) + QStringLiteral(" (") + loantext::percent(equity.equityPercent, 1) +
           QStringLiteral(") • LTV ") + loantext::percent(equity.currentLTVPercent, 1);
}

} // namespace quillfen
