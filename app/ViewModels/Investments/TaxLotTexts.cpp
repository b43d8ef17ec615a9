/*
 * Words the headings, badges and basis lines for open tax lots and realised gains. Each function
 * depends only on its arguments, and the optional ones return none when there is nothing to show.
 * Amounts are formatted as US dollars throughout.
 */
#include "ViewModels/Investments/TaxLotTexts.h"

namespace quillfen::TaxLotTexts {

namespace {

const QString kUSD = QStringLiteral("USD");

} // namespace

QString openLotsHeading(int count) { return QStringLiteral("Open Tax Lots (") + QString::number(count) + u')'; }

QString realizedHeading(int count) {
    return QStringLiteral("Realized Capital Gains \u2014 Schedule D Summary (") + QString::number(count) + u')';
}

Badge termBadge(ledra::HoldingTerm term) {
    if (term == ledra::HoldingTerm::longTerm)
        return {QStringLiteral("Long-Term"), BadgeColour::green};
    // Any term other than longTerm gets the short-term badge.
    return {QStringLiteral("Short-Term"), BadgeColour::orange};
}

std::optional<Badge> lotESPPBadge(const ledra::OpenTaxLot& lot) {
    if (!lot.isESPP)
        return std::nullopt;
    // The order of the tests matters: a lot that already qualifies shows the tick even if it
    // carries a qualifying date. Otherwise the date is shown when known, and the bare label when
    // not.
    if (lot.esppIsQualifying)
        return Badge{QStringLiteral("ESPP \u2713 Qual"), BadgeColour::teal};
    if (lot.esppQualifyingDate)
        return Badge{QStringLiteral("ESPP \u2022 Qual ") + lot.esppQualifyingDate->formattedShort(),
                     BadgeColour::purple};
    return Badge{QStringLiteral("ESPP"), BadgeColour::purple};
}

std::optional<Badge> saleESPPBadge(const ledra::RealizedGainEvent& sale) {
    if (!sale.isESPP)
        return std::nullopt;
    // Both outcomes share one colour, so only the text tells them apart.
    return Badge{sale.esppIsQualifyingDisposition ? QStringLiteral("ESPP Qualifying")
                                                  : QStringLiteral("ESPP Disqualifying"),
                 BadgeColour::purple};
}

std::optional<QString> lotSavingsLine(const ledra::OpenTaxLot& lot) {
    if (!lot.isESPP || !(lot.esppDiscountSavings > ledra::MoneyAmount::zero()))
        return std::nullopt;
    return QStringLiteral("Saved ") + lot.esppDiscountSavings.formatted(kUSD);
}

QString saleBasisLine(const ledra::RealizedGainEvent& sale) {
    // An ESPP sale whose adjustment is zero or less takes the plain basis line.
    if (sale.isESPP && sale.esppForm8949BasisAdjustment > ledra::MoneyAmount::zero()) {
        return QStringLiteral("Adj Basis ") + sale.adjustedTaxCostBasis().formatted(kUSD) + QStringLiteral(" (+") +
               sale.esppForm8949BasisAdjustment.formatted(kUSD) + QStringLiteral(" W-2)");
    }
    return QStringLiteral("Basis ") + sale.costBasis.formatted(kUSD);
}

// Returns the adjusted gain for every sale, ESPP or not.
ledra::MoneyAmount displayedGain(const ledra::RealizedGainEvent& sale) { return sale.adjustedCapitalGain(); }

} // namespace quillfen::TaxLotTexts
