/*
 * Turns a loaded portfolio or grant summary, together with the caller's "today", into finished
 * strings, tints and chart numbers. No function keeps state or stores anything: customTranche only
 * returns a proposal. Amounts stay MoneyAmount until they are formatted, or become doubles for the
 * chart and the what-if price. displayedPrice gives the price to show, whatIfUpperBound sizes the
 * range around it, and whatIfPrice turns a chosen double back into whole cents. nextVest and
 * trancheRow use the same date test for "due", so a card and its table agree about a tranche dated
 * today.
 */
#include "ViewModels/Equity/StockGrantPresentation.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Equity/StockAwardType.h"
#include "Models/Equity/VestingSchedulePreset.h"
#include "Models/Values/Decimal.h"
#include "Models/Values/FixedDecimalText.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Equity/StockGrantService.h"

#include <algorithm>
#include <cmath>

namespace quillfen::StockGrantPresentation {

namespace {

const QString kUSD = QStringLiteral("USD");

// Set subCents for per-share prices, which can carry fractions of a cent; totals leave it off.
QString dollars(ledra::MoneyAmount amount, bool subCents = false) { return amount.formatted(kUSD, false, subCents); }

double toDollars(ledra::MoneyAmount amount) { return amount.decimalValue().toDouble(); }

} // namespace

// The last tile's subtitle and tint are chosen separately. With 50 shares upcoming and 2 vests
// past due, the subtitle names the 50 shares, yet the tile is orange because the tint looks at the
// past-due count alone.
std::array<MetricTile, 4> metricTiles(const ledra::StockGrantPortfolioSummary& summary) {
    QString upcoming;
    if (summary.upcoming90DayShares.isPositive())
        upcoming = summary.upcoming90DayShares.formattedWithUnit() + QStringLiteral(" upcoming");
    else if (summary.pastDueUnrecordedCount >= 1)
        upcoming = QString::number(summary.pastDueUnrecordedCount) + QStringLiteral(" ready to record");
    else
        upcoming = QStringLiteral("None within 90d");
    return {
        MetricTile{QStringLiteral("Unvested Future Value"), dollars(summary.totalUnvestedValue),
                   QStringLiteral("Excluded from liquid Net Worth"), SemanticColor::blue},
        MetricTile{QStringLiteral("Est. After-Tax Unvested"), dollars(summary.totalEstimatedAfterTaxUnvested),
                   QStringLiteral("After ~") + dollars(summary.totalEstimatedTaxOnUnvested) +
                       QStringLiteral(" est. tax"),
                   SemanticColor::green},
        MetricTile{QStringLiteral("Vested Gross Value"), dollars(summary.totalVestedValue),
                   QStringLiteral("Across ") +
                       countedNoun(static_cast<qint64>(summary.grants.size()), QStringLiteral("grant")),
                   SemanticColor::primary},
        MetricTile{QStringLiteral("Vesting Next 90 Days"), dollars(summary.upcoming90DayValue), upcoming,
                   summary.pastDueUnrecordedCount >= 1 ? SemanticColor::orange : SemanticColor::purple},
    };
}

std::optional<QString> withholdingGapText(const ledra::StockGrantPortfolioSummary& summary) {
    // The second test also guards the dereference below: the flag can be set while no rate is
    // present.
    if (!summary.hasWithholdingGapWarning || !summary.detectedMarginalRatePct)
        return std::nullopt;
    return QStringLiteral("One or more RSU grants default to supplemental withholding below your Tax Hub marginal "
                          "bracket (") +
           shownDecimal(*summary.detectedMarginalRatePct, 0) +
           QStringLiteral("%). Consider setting aside extra cash or adjusting estimated tax payments on vest dates.");
}

QString compactDollar(double amount) {
    // The sign is taken off first so that the thresholds compare sizes, and it goes back in front
    // of the dollar sign: -13,000 becomes 13,000, then 13, then "-$13K".
    const double magnitude = std::fabs(amount);
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    if (magnitude >= 1'000'000)
        return sign + QStringLiteral("$") + shownDecimal(magnitude / 1'000'000, 1) + QStringLiteral("M");
    if (magnitude >= 1'000)
        return sign + QStringLiteral("$") + shownDecimal(magnitude / 1'000, 0) + QStringLiteral("K");
    return sign + QStringLiteral("$") + shownDecimal(magnitude, 0);
}

std::vector<TimelineBar> timelineBars(const std::vector<ledra::VestingTimelineBucket>& buckets) {
    std::vector<TimelineBar> bars;
    for (const auto& bucket : buckets) {
        // Negative values are raised to zero, so a segment never reaches below the axis. A bucket
        // of -5 vested and 200 unvested gives a bar of 0 and 200; one of -5 and 0 is dropped. The
        // remaining bars keep the order of the buckets.
        const double vested = std::max(toDollars(bucket.vestedValue), 0.0);
        const double unvested = std::max(toDollars(bucket.unvestedValue), 0.0);
        if (vested > 0 || unvested > 0)
            bars.push_back(TimelineBar{bucket.label, vested, unvested});
    }
    return bars;
}

QString timelineCaption(bool byQuarter) {
    return QStringLiteral("Projected gross value vesting by ") +
           (byQuarter ? QStringLiteral("quarter") : QStringLiteral("calendar year")) +
           QStringLiteral(" across all active grants");
}

double displayedPrice(const ledra::StockGrantSummary& summary, const std::optional<ledra::MoneyAmount>& whatIf) {
    // The test is whether a what-if price is set, not whether it is positive, so a what-if of zero
    // is shown as zero and does not fall back to the summary's price.
    return toDollars(whatIf ? *whatIf : summary.currentSharePrice);
}

double whatIfUpperBound(const ledra::StockGrantSummary& summary, double displayed) {
    const double base =
        toDollars(summary.grant.manualSharePrice ? *summary.grant.manualSharePrice : summary.currentSharePrice);
    // With base 20 and displayed 20 the candidates are 80, 30 and 50, giving 80; with displayed
    // 100 they are 80, 150 and 50, giving 150. The 1.5 factor keeps a high displayed price inside
    // the range, and the floor of 50 keeps penny prices from giving a tiny one. A base of 500,000
    // would give 2,000,000 and is cut to the limit.
    const double bound = std::max({4 * std::max(base, 1.0), 1.5 * displayed, 50.0});
    return std::min(bound, kWhatIfPriceLimit);
}

ledra::MoneyAmount whatIfPrice(double dollarsValue) {
    // Written as a negated comparison so that NaN lands here too, along with zero and negative
    // values.
    if (!(dollarsValue > 0))
        return ledra::MoneyAmount::zero();
    const double bounded = std::min(dollarsValue, kWhatIfPriceLimit);
    // Rounding to four places first removes the binary error of the double. 1.005 is held as
    // slightly less than 1.005, so rounding it straight to cents would give 1.00; here it becomes
    // 1.0050 and then 1.01.
    const auto exact = ledra::Decimal::fromDouble(bounded, 4, ledra::RoundingMode::halfEven);
    if (!exact)
        return ledra::MoneyAmount::zero();
    return ledra::MoneyAmount::decimal(*exact).roundedToCents();
}

QString whatIfLabel(const ledra::StockGrant& grant) {
    return grant.isPrivateCompany ? QStringLiteral("What-If IPO / Exit Price:")
                                  : QStringLiteral("What-If Share Price:");
}

QString priceButtonLabel(const ledra::StockGrant& grant) {
    return grant.isPrivateCompany ? QStringLiteral("Update 409A Price\u2026")
                                  : QStringLiteral("Set Manual Price\u2026");
}

QString priceText(const ledra::StockGrantSummary& summary) {
    return summary.currentSharePrice.isPositive() ? dollars(summary.currentSharePrice, true)
                                                  : QStringLiteral("No Price");
}

// The bullets are part of the pieces themselves, so whoever joins the list needs only spaces
// between them. The grant date and the duration are present for any grant; the employer and the
// deposit account are left out when there is none.
QStringList identityDetails(const ledra::StockGrantSummary& summary) {
    const ledra::StockGrant& grant = summary.grant;
    QStringList parts;
    if (!grant.employerName.isEmpty())
        parts << grant.employerName;
    parts << QStringLiteral("Granted ") + grant.grantDate.formattedShort();
    parts << QStringLiteral("\u2022 ") + QString::number(grant.vestingMonths) + QStringLiteral(" mo (") +
                 ledra::displayName(grant.schedulePreset) + QStringLiteral(")");
    if (summary.destinationAccountName)
        parts << QStringLiteral("\u2022 Deposits to ") + *summary.destinationAccountName;
    return parts;
}

std::optional<QString> strikeLine(const ledra::StockGrantSummary& summary) {
    if (!ledra::usesStrikePrice(summary.grant.awardType))
        return std::nullopt;
    // The spread is the summary's effective value per share, taken as it stands; it is not worked
    // out here from the strike price.
    return QStringLiteral("Strike ") + dollars(summary.grant.strikePrice, true) + QStringLiteral(" \u2192 Spread ") +
           dollars(summary.effectiveValuePerShare, true) + QStringLiteral("/sh");
}

QString valueLine(const ledra::StockGrantSummary& summary) {
    return QStringLiteral("Unvested: ") + dollars(summary.unvestedGrossValue) + QStringLiteral("  \u2022  Est. Net: ") +
           dollars(summary.estimatedUnvestedAfterTaxValue);
}

QString priceSourceText(const ledra::StockGrantSummary& summary, const ledra::LocalDate& today) {
    // This is an exact match on the label's text, so the wording must stay the same as what the
    // summary carries. Any other label, or a quote without a date, is returned unchanged.
    if (summary.priceSourceLabel != QStringLiteral("Live Quote") || !summary.currentPriceDate)
        return summary.priceSourceLabel;
    const std::int64_t age = summary.currentPriceDate->daysUntil(today);
    // A quote dated after today gives a negative age and also reads "today".
    const QString ageText =
        age <= 0 ? QStringLiteral("today") : countedNoun(age, QStringLiteral("day")) + QStringLiteral(" old");
    return QStringLiteral("Stored quote of ") + summary.currentPriceDate->formattedShort() + QStringLiteral(", ") +
           ageText;
}

QString progressPercentText(double percent) { return shownDecimal(percent, 1) + QStringLiteral("% vested"); }

double progressFraction(double percent) {
    // The negated test sends NaN to zero as well. Otherwise 12.5 gives 0.125, and 130 is held at
    // 1.
    if (!(percent > 0))
        return 0;
    return std::min(percent / 100.0, 1.0);
}

QString progressDetails(const ledra::StockGrantSummary& summary) {
    return QStringLiteral("\u2022 Vested: ") + summary.vestedShares.formattedWithUnit() + QStringLiteral(" (") +
           dollars(summary.vestedGrossValue) + QStringLiteral(")  \u2022 Unvested: ") +
           summary.unvestedShares.formattedWithUnit();
}

std::optional<NextVest> nextVest(const ledra::StockGrantSummary& summary, const ledra::LocalDate& today) {
    if (!summary.nextVestingTranche)
        return std::nullopt;
    const ledra::VestingTranche& next = *summary.nextVestingTranche;
    return NextVest{QStringLiteral("Next vest: ") + next.vestDate.formattedShort() + QStringLiteral(" (") +
                        next.shares.formattedWithUnit() + QStringLiteral(")"),
                    !(today < next.vestDate)};
}

QString scheduleButtonLabel(const ledra::StockGrantSummary& summary, bool expanded) {
    if (expanded)
        return QStringLiteral("Hide Schedule");
    // The count covers every tranche of the grant, vested and forfeited ones included.
    return QStringLiteral("Vesting Schedule (") + QString::number(summary.tranches.size()) + QStringLiteral(")");
}

TrancheRow trancheRow(const ledra::VestingTranche& tranche, const ledra::StockGrantSummary& summary,
                      const ledra::LocalDate& today) {
    TrancheRow row;
    const bool vested = tranche.status == ledra::VestingTrancheStatus::vested;
    // A vested tranche with a recorded price keeps that price, so its value does not move with the
    // market: 10 shares vested at $30 show $300 even when the effective value is now $45. A vested
    // tranche without one falls back to the effective value, while its status text shows a dash
    // for the price.
    const ledra::MoneyAmount price =
        vested && tranche.vestFMVPrice ? *tranche.vestFMVPrice : summary.effectiveValuePerShare;
    // Only unvested tranches can be due; a forfeited one with a past date is not marked.
    const bool due = tranche.status == ledra::VestingTrancheStatus::unvested && !(today < tranche.vestDate);
    row.number = QString::number(tranche.trancheNumber);
    row.vestDate = tranche.vestDate.formattedShort();
    row.dateIsDue = due;
    row.shares = tranche.shares.formattedWithUnit();
    row.value = dollars(tranche.shares.marketValue(price).roundedToCents());
    // There is no default case, so a new status needs its own case here or its row would have an
    // empty status text.
    switch (tranche.status) {
    case ledra::VestingTrancheStatus::vested:
        row.statusText = QStringLiteral("Vested @ ") +
                         (tranche.vestFMVPrice ? dollars(*tranche.vestFMVPrice, true) : QStringLiteral("\u2014")) +
                         QStringLiteral(" \u2022 ") + tranche.netSharesDeposited.formattedWithUnit() +
                         QStringLiteral(" net");
        row.statusTint = SemanticColor::green;
        row.showsVestedIcon = true;
        row.canUndo = true;
        break;
    case ledra::VestingTrancheStatus::unvested:
        row.statusText = due ? QStringLiteral("Ready to Record Vest") : QStringLiteral("Unvested");
        row.statusTint = due ? SemanticColor::orange : SemanticColor::secondary;
        row.showsDueIcon = due;
        // Recording is offered before the vest date too; being due changes just the text, the tint
        // and the icon.
        row.canRecord = true;
        break;
    case ledra::VestingTrancheStatus::forfeited:
        // The tint, icons and actions keep TrancheRow's defaults: secondary, no icon, and neither
        // record nor undo.
        row.statusText = QStringLiteral("Forfeited");
        break;
    }
    return row;
}

ledra::VestingTranche customTranche(const ledra::StockGrantSummary& summary, const ledra::LocalDate& today,
                                    const QString& newId) {
    std::int64_t number = 1;
    ledra::LocalDate date = today;
    if (!summary.tranches.empty()) {
        // The next number follows the highest one in use, not the count, so gaps cannot cause a
        // duplicate: tranches 1, 2 and 5 give 6, where counting would give 4.
        std::int64_t highest = 0;
        for (const auto& tranche : summary.tranches)
            highest = std::max(highest, tranche.trancheNumber);
        number = highest + 1;
        // The date builds on the last element of the vector, so it depends on the order in which
        // the summary holds its tranches.
        date = ledra::StockGrantService::addMonths(3, summary.tranches.back().vestDate);
    }
    return ledra::VestingTranche::make(newId, summary.grant.id, number, date, ledra::ShareQuantity::wholeShares(10),
                                       ledra::VestingTrancheStatus::unvested, std::nullopt,
                                       ledra::ShareQuantity::zero(), ledra::ShareQuantity::zero(), std::nullopt,
                                       std::nullopt);
}

QString manualPriceToast(const ledra::StockGrant& grant, ledra::MoneyAmount price) {
    return QStringLiteral("Updated ") + grant.symbol + QStringLiteral(" price to ") + dollars(price, true);
}

QString trancheSavedToast(const ledra::VestingTranche& tranche) {
    return QStringLiteral("Updated Tranche #") + QString::number(tranche.trancheNumber);
}

QString vestUndoneToast(const ledra::VestingTranche& tranche) {
    return QStringLiteral("Reverted Tranche #") + QString::number(tranche.trancheNumber) +
           QStringLiteral(" to Unvested");
}

// The name comes from the grant passed in, so the caller must still hold its copy after the
// deletion.
QString grantDeletedToast(const ledra::StockGrant& grant) { return QStringLiteral("Deleted grant ") + grant.name; }

} // namespace quillfen::StockGrantPresentation
