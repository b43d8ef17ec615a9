/*
 * Turns ESPP summaries, lots and sales into texts, tints and bar fractions that are ready to draw,
 * keeping no state between calls. Dollar figures go through money or moneyWithSubCents, which fix
 * the currency and the rounding; only the signed capital gain is formatted on its own. planCard,
 * lotRow and saleRow each fill one struct from one record, and an optional field left empty means
 * there is nothing to show there. The two row builders catch the overflow a tax basis can raise,
 * so that one extreme record does not cost the reader the whole table.
 */
#include "ViewModels/Equity/ESPPDashboardTexts.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/FixedDecimalText.h"
#include "Services/Common/CountedNoun.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillfen::espptext {

namespace {

// The currency code handed to each formatted call here, so that the figures on the dashboard
// cannot differ in currency.
const QString kUSD = QStringLiteral("USD");

// Maps a percentage to the share of a bar to fill: 42 gives 0.42, 130 gives 1 and -5 gives 0.
double clampedFraction(double percent) {
    // Has to come before the clamp: comparisons with NaN are false, so std::clamp would hand NaN
    // back and it would reach the view as a width. Infinity also ends as an empty bar here, not a
    // full one.
    if (!std::isfinite(percent))
        return 0;
    return std::clamp(percent / 100.0, 0.0, 1.0);
}

// QString::number writes plain digits without group separators, which is what a year needs: 2026
// must not read as 2,026.
QString plainCount(std::int64_t value) { return QString::number(value); }

} // namespace

QString money(ledra::MoneyAmount amount) { return amount.formatted(kUSD, false, false); }

QString moneyWithSubCents(ledra::MoneyAmount amount) { return amount.formatted(kUSD, false, true); }

// The four headline tiles, in the order of the returned array. The figures are taken from the
// summary as they stand; nothing is added up here.
std::array<ESPPTile, 4> kpiTiles(const ledra::ESPPPortfolioSummary& summary) {
    // The note of the last tile depends on realised sales: with $150.00 of ordinary income it
    // reads "Code B adj. (W-2 OI: $150.00)", and with none, or a negative sum, it falls back to a
    // general sentence.
    const QString basisShield =
        summary.totalOrdinaryIncomeRealized.isPositive()
            ? QStringLiteral("Code B adj. (W-2 OI: ") + money(summary.totalOrdinaryIncomeRealized) + QStringLiteral(")")
            : QStringLiteral("Protects against double-tax on sale");
    // In the holdings tile, "Holding" labels the value of the disqualifying lots, so the two parts
    // of that note are the two sides of the qualifying test.
    return {ESPPTile{QStringLiteral("Saved via Stock Discount"), money(summary.totalLifetimeDiscountSavings),
                     QStringLiteral("Lifetime instant ESPP savings"), ESPPTint::green},
            ESPPTile{QStringLiteral("ESPP Cash Accumulated"), money(summary.totalAccumulatedCash),
                     QStringLiteral("Awaiting next purchase date"), ESPPTint::blue},
            ESPPTile{QStringLiteral("Open ESPP Holdings"), money(summary.totalOpenESPPValue),
                     QStringLiteral("Qualifying ") + money(summary.totalQualifyingLotsValue) +
                         QStringLiteral(" \u2022 Holding ") + money(summary.totalDisqualifyingLotsValue),
                     ESPPTint::primary},
            ESPPTile{QStringLiteral("Form 8949 Basis Shield"), money(summary.totalForm8949BasisAdjustment), basisShield,
                     ESPPTint::purple}};
}

// Builds a card in one pass: identity and badges, the detail line, offering progress, the five
// metric tiles and then the annual cap. The terms come from the plan, the projections ready-made
// from its summary, and today supplies only the year in the cap label.
ESPPPlanCardTexts planCard(const ledra::ESPPPlanSummary& s, const ledra::LocalDate& today) {
    const ledra::ESPPPlan& p = s.plan;
    const QString dash = QStringLiteral("\u2014");
    ESPPPlanCardTexts card;
    card.planId = p.id;
    card.name = p.name;
    card.symbol = p.symbol;
    card.discountBadge = shownDecimal(p.discountPct, 1) + QStringLiteral("% Discount");
    card.showsLookback = p.hasLookback;
    // The detail pieces are a list and not one string, so a plan without an employer or an
    // offering FMV has fewer pieces and no empty gap.
    if (!p.employerName.isEmpty())
        card.detailPieces.push_back(p.employerName);
    card.detailPieces.push_back(QStringLiteral("Offering: ") + p.currentOfferingStart.formattedShort() +
                                QStringLiteral(" \u2192 ") + p.nextPurchaseDate.formattedShort() +
                                QStringLiteral(" (") + plainCount(s.daysUntilPurchase) + QStringLiteral("d left)"));
    // A missing FMV and one of zero are treated alike: neither is a price worth showing.
    if (p.currentOfferingFMV && p.currentOfferingFMV->isPositive())
        card.detailPieces.push_back(QStringLiteral("Offering FMV: ") + moneyWithSubCents(*p.currentOfferingFMV));
    if (p.contributionPerPaycheck.isPositive())
        card.paycheckButtonText = QStringLiteral("+") + money(p.contributionPerPaycheck) + QStringLiteral(" Paycheck");

    // The words carry the percentage as the summary gives it, while the fraction is clamped: at
    // 130 the text still says 130% and the bar stops at full.
    card.progressText = shownDecimal(s.offeringProgressPct, 0) + QStringLiteral("% \u2022 Next purchase ") +
                        p.nextPurchaseDate.formattedShort();
    card.progressFraction = clampedFraction(s.offeringProgressPct);

    // The prompt stays until the projection yields shares; then the note becomes an estimate such
    // as "~10 sh (+$150.00 saved)".
    QString accumulatedNote = QStringLiteral("Log paychecks to project");
    if (s.projectedSharesAtPurchase.isPositive())
        accumulatedNote = QStringLiteral("~") + s.projectedSharesAtPurchase.formattedString() +
                          QStringLiteral(" sh (+") + money(s.projectedInstantSavings) + QStringLiteral(" saved)");
    // The tiles are positional, so their order here is their order on the card. A price or return
    // that is not above zero shows a dash, which keeps a missing quote from reading as a price of
    // $0.00. The plus sign of the return is added by hand and is right only because of the test
    // before it.
    card.metrics = {
        ESPPTile{QStringLiteral("Market Price"),
                 s.currentMarketPrice.isPositive() ? moneyWithSubCents(s.currentMarketPrice) : dash,
                 QStringLiteral("Latest stored quote"), ESPPTint::primary},
        ESPPTile{QStringLiteral("Projected Buy Price"),
                 s.projectedPurchasePrice.isPositive() ? moneyWithSubCents(s.projectedPurchasePrice) : dash,
                 shownDecimal(s.projectedEffectiveDiscountPct, 1) + QStringLiteral("% eff. discount"),
                 ESPPTint::primary},
        ESPPTile{QStringLiteral("Projected Instant Return"),
                 s.projectedInstantReturnPct > 0
                     ? QStringLiteral("+") + shownDecimal(s.projectedInstantReturnPct, 1) +
                           QStringLiteral("%")
                     : dash,
                 QStringLiteral("On purchase day"), ESPPTint::green},
        ESPPTile{QStringLiteral("Accumulated Cash"), money(p.accumulatedCash), accumulatedNote, ESPPTint::primary},
        ESPPTile{QStringLiteral("Lifetime Saved"), money(s.lifetimeDiscountSavings),
                 countedNoun(s.purchaseCount, QStringLiteral("purchase")), ESPPTint::green},
    };

    // The actual breach is tested first, so a plan that is both over the cap and projected to be
    // over it turns red, not orange.
    card.capTint = s.isExceedingAnnualCap           ? ESPPTint::red
                   : s.isProjectedToExceedAnnualCap ? ESPPTint::orange
                                                    : ESPPTint::green;
    card.capFraction = clampedFraction(s.annualCapUsagePct);
    // The symbol and the projection line below hang on the same flag, so they appear and vanish
    // together.
    card.capWarningSymbol = s.isProjectedToExceedAnnualCap;
    card.capLabel = QStringLiteral("IRS \u00a7423 Annual FMV Cap (") + plainCount(today.year) + QStringLiteral(")");
    card.capFigures = QStringLiteral("YTD FMV ") + money(s.ytdFMVUsed) + QStringLiteral(" / ") +
                      money(p.annualFMVLimit) + QStringLiteral("  \u2022  Max safe cash: ") +
                      money(p.maxSafeAnnualCashContribution()) + QStringLiteral("/yr");
    // The sentence names the two factors behind the projection, for instance $500.00 × 26
    // paychecks, but the projected amount itself is read from the summary and not multiplied out
    // here.
    if (s.isProjectedToExceedAnnualCap)
        card.capProjectionLine =
            QStringLiteral("Projected annual FMV (") + money(s.projectedAnnualFMV) + QStringLiteral(") exceeds the ") +
            money(p.annualFMVLimit) + QStringLiteral(" cap based on ") + money(p.contributionPerPaycheck) +
            QStringLiteral(" \u00d7 ") + plainCount(p.paychecksPerYear) + QStringLiteral(" paychecks/yr.");
    return card;
}

QString plansHeading(size_t count) {
    return QStringLiteral("Your ESPP Plans (") + QString::number(count) + QStringLiteral(")");
}

QString openLotsTitle(size_t count) {
    return QStringLiteral("Open ESPP Tax Lots & Qualifying Disposition Tracker (") + QString::number(count) +
           QStringLiteral(")");
}

QString salesTitle(size_t count) {
    return QStringLiteral("Realized ESPP Sales \u2014 Form 8949 Code B Double-Tax Shield (") + QString::number(count) +
           QStringLiteral(")");
}

// Describes one open lot. The purchase FMV, offering date and qualifying date are optional on a
// lot, and each missing one drops its own piece or badge without affecting the rest.
ESPPLotRowTexts lotRow(const ledra::OpenTaxLot& lot) {
    ESPPLotRowTexts row;
    row.symbol = lot.security.symbol;
    row.headline = QStringLiteral("Bought ") + lot.acquiredDate.formattedShort() + QStringLiteral(" \u2022 ") +
                   lot.remainingShares.formattedWithUnit();
    // Prices per share keep their sub-cent digits, since a cost divided by a share count is seldom
    // whole cents; totals further down are rounded to cents.
    row.detailPieces.push_back(QStringLiteral("Paid ") + moneyWithSubCents(lot.costPerShare()));
    if (lot.esppPurchaseFMV)
        row.detailPieces.push_back(QStringLiteral("Purchase FMV ") + moneyWithSubCents(*lot.esppPurchaseFMV));
    if (lot.esppOfferingDate)
        row.detailPieces.push_back(QStringLiteral("Offering ") + lot.esppOfferingDate->formattedShort());
    if (lot.esppDiscountSavings.isPositive())
        row.discountSaved = QStringLiteral("+") + money(lot.esppDiscountSavings);
    // Without a qualifying date the badge stays unset and badgeQualifying stays false. With one,
    // the lot's own flag picks the text: a tick once it qualifies, the date on which it will until
    // then.
    if (lot.esppQualifyingDate) {
        row.badgeQualifying = lot.esppIsQualifying;
        row.badge = lot.esppIsQualifying ? QStringLiteral("\u2713 Qualifying")
                                         : QStringLiteral("Qualifies ") + lot.esppQualifyingDate->formattedShort();
    }
    row.marketValue = money(lot.marketValue);
    // A basis too large to value reads as the stored one rather than stopping the table.
    ledra::MoneyAmount basis = lot.costBasis;
    // When the call throws, the assignment never happens, so basis still holds the stored cost.
    // Only overflow is handled; another exception would pass through.
    try {
        basis = lot.esppAdjustedTaxBasis();
    } catch (const std::overflow_error&) {
    }
    row.adjustedBasis = QStringLiteral("Adj. Basis ") + money(basis);
    return row;
}

// Describes one realised sale. Dates, badge and ordinary income need no arithmetic and are set
// first; the basis line and the gain depend on sums that may overflow.
ESPPSaleRowTexts saleRow(const ledra::RealizedGainEvent& sale) {
    ESPPSaleRowTexts row;
    row.symbol = sale.security.symbol;
    row.dates = sale.acquiredDate.formattedShort() + QStringLiteral(" \u2192 ") + sale.soldDate.formattedShort();
    row.qualifying = sale.esppIsQualifyingDisposition;
    row.badge = row.qualifying ? QStringLiteral("Qualifying") : QStringLiteral("Disqualifying");
    // Worked out ahead of the try block because both outcomes use it.
    const QString term =
        sale.term == ledra::HoldingTerm::longTerm ? QStringLiteral("Long-Term") : QStringLiteral("Short-Term");
    row.ordinaryIncome = QStringLiteral("W-2 OI: ") + money(sale.esppOrdinaryIncome);
    // Both sums are computed before a field is written, so an overflow in either sends the whole
    // pair to the handler and the row never mixes a real basis with a missing gain.
    try {
        const ledra::MoneyAmount adjusted = sale.adjustedTaxCostBasis();
        const ledra::MoneyAmount gain = sale.adjustedCapitalGain();
        // Spells the sum out, for example $850.00 + $150.00 = $1,000.00, so the reader can check
        // the adjusted basis against the broker's figure.
        row.basisLine = QStringLiteral("1099-B Cash Basis ") + money(sale.costBasis) +
                        QStringLiteral(" + Code B Adj. ") + money(sale.esppForm8949BasisAdjustment) +
                        QStringLiteral(" = Adjusted Basis ") + money(adjusted);
        row.capitalGain = term + QStringLiteral(" Cap Gain: ") + gain.formatted(kUSD, true, false);
        // A gain of exactly zero does not count as a loss.
        row.gainIsLoss = gain.isNegative();
    } catch (const std::overflow_error&) {
        // The two stored addends can still be shown; only their sum becomes a dash. gainIsLoss
        // keeps its default of false, as there is no sign to report.
        row.basisLine = QStringLiteral("1099-B Cash Basis ") + money(sale.costBasis) +
                        QStringLiteral(" + Code B Adj. ") + money(sale.esppForm8949BasisAdjustment) +
                        QStringLiteral(" = Adjusted Basis \u2014");
        row.capitalGain = term + QStringLiteral(" Cap Gain: \u2014");
    }
    return row;
}

QString paycheckLoggedToast(ledra::MoneyAmount contribution, ledra::MoneyAmount accumulated) {
    return QStringLiteral("Logged ") + money(contribution) + QStringLiteral(" paycheck \u2192 ") + money(accumulated) +
           QStringLiteral(" accumulated");
}

QString planDeletedToast(const QString& planName) {
    return QStringLiteral("Deleted ESPP plan \u201c") + planName + QStringLiteral("\u201d");
}

} // namespace quillfen::espptext
