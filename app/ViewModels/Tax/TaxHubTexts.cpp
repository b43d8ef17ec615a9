/*
 * Turns computed tax summaries, bracket slices and form records into the short lines, labels and
 * fill fractions shown on screen. Amounts pass through usd and computed rates through percent, so
 * a change of format there reaches the sentences and labels built on them. Nothing is kept between
 * calls: each result depends on the arguments, plus the year lookup in TaxIntelligenceService for
 * the two texts about borrowed tables. An empty optional means there is no line to show.
 */
#include "ViewModels/Tax/TaxHubTexts.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/FixedDecimalText.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <cmath>

namespace quillfen::taxtexts {

using ledra::MoneyAmount;
using ledra::TaxFormType;

QString usd(MoneyAmount amount, bool showPlusSign) {
    return amount.formatted(QStringLiteral("USD"), showPlusSign, false);
}

// The value is already in percentage points and is not scaled here: 22.0 is a rate of 22%, while
// 0.22 would show as a fraction of one percent.
QString percent(double value, int fractionDigits) { return shownDecimal(value, fractionDigits) + u'%'; }

QString year(std::int64_t value) { return QString::number(value); }

std::optional<QString> borrowedTablesLine(std::int64_t taxYear, const ledra::TaxBracketSchedule& schedule) {
    const std::optional<std::int64_t> table = ledra::TaxIntelligenceService::borrowedTableYear(taxYear, schedule);
    if (!table)
        return std::nullopt;
    // A table later than the asked year means the year lies before the built-in range, so the
    // oldest table stands in. If 2019 borrows from 2024, the text reads "2019 uses the 2024
    // tables, the oldest built in". Otherwise the table is called the newest.
    const QString which = *table > taxYear ? QStringLiteral(" tables, the oldest built in; ")
                                           : QStringLiteral(" tables, the newest built in; ");
    return year(taxYear) + QStringLiteral(" uses the ") + year(*table) + which +
           QStringLiteral("install a tax-table package for ") + year(taxYear);
}

std::optional<QString> stateRateLine(const ledra::TaxYearComputedSummary& summary) {
    if (summary.profile.hasValidStateRate())
        return std::nullopt;
    return year(summary.taxYear) +
           QStringLiteral("'s stored state tax rate is not a rate from 0% to 100%, so the hub estimates no state "
                          "tax from it; enter the rate again in the Optimizer");
}

QString switchYearText(std::int64_t taxYear, const ledra::TaxBracketSchedule& schedule) {
    QString text = QStringLiteral("Switch to ") + year(taxYear);
    if (const std::optional<std::int64_t> table = ledra::TaxIntelligenceService::borrowedTableYear(taxYear, schedule))
        text += QStringLiteral(" (") + year(*table) + QStringLiteral(" tables)");
    return text;
}

// The plural is formed by adding "s" and nothing else, so callers must pass a singular noun for
// which that works.
QString counted(std::int64_t count, const QString& noun) {
    return QString::number(count) + u' ' + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

// Headroom and next rate are separate optionals, and both must be present before either is
// dereferenced. If one is missing, the slice is described as the top bracket.
QString headroomSubtitle(const ledra::TaxYearComputedSummary& summary) {
    if (summary.headroomInMarginalBracket && summary.nextBracketRatePct)
        return usd(*summary.headroomInMarginalBracket) + QStringLiteral(" left before ") +
               percent(*summary.nextBracketRatePct, 0);
    return QStringLiteral("Top federal bracket");
}

// Zero taxable income is tested first, because a summary without income could also carry a bracket
// and headroom, and the prompt to add forms would then never show. The top-bracket case comes next
// and guards the two dereferences in the last sentence.
QString headroomBannerText(const ledra::TaxYearComputedSummary& summary) {
    if (summary.taxableIncome.isZero())
        return QStringLiteral("Add W-2, 1099, or 1040 income for ") + year(summary.taxYear) +
               QStringLiteral(" to see how your taxable income fills each bracket.");
    if (!summary.headroomInMarginalBracket || !summary.nextBracketRatePct)
        return QStringLiteral("Your ordinary taxable income is in the top ") +
               percent(summary.marginalBracketRatePct, 0) + QStringLiteral(" federal bracket.");
    return QStringLiteral("You have ") + usd(*summary.headroomInMarginalBracket) +
           QStringLiteral(" of ordinary taxable income headroom left in the ") +
           percent(summary.marginalBracketRatePct, 0) + QStringLiteral(" bracket before hitting ") +
           percent(*summary.nextBracketRatePct, 0) + u'.';
}

QString bracketRangeLabel(const ledra::TaxBracketSlice& slice) {
    if (!slice.upperBound)
        return usd(slice.lowerBound) + u'+';
    return usd(slice.lowerBound) + QStringLiteral(" – ") + usd(*slice.upperBound);
}

namespace {

// Raw amounts count ten-thousandths of a dollar, so a raw value of 119,250,000 becomes 11,925.0.
double units(MoneyAmount amount) { return static_cast<double>(amount.rawValue()) / 10000.0; }

} // namespace

// An open top bracket has no width to divide by, so it counts as full once any income falls in it
// and as empty otherwise. For a bracket from 0 to 23,850 holding 11,925, the width is 23,850 and
// the result is 0.5.
double bracketFillFraction(const ledra::TaxBracketSlice& slice) {
    if (!slice.upperBound)
        return slice.incomeInBracket.isPositive() ? 1.0 : 0.0;
    // Raw counts are subtracted in floating point so that extreme bounds cannot overflow.
    const double width = std::max(1.0, units(*slice.upperBound) - units(slice.lowerBound));
    const double fraction = units(slice.incomeInBracket) / width;
    // Negative income gives an empty bar. The width is at least 1.0, so a bracket with equal
    // bounds cannot cause a division by zero, and the last line caps income beyond the width at 1.
    if (!std::isfinite(fraction) || fraction < 0.0)
        return 0.0;
    return std::min(fraction, 1.0);
}

QString primaryFigureLabel(const ledra::TaxFormRecord& form) {
    switch (form.formType) {
    case TaxFormType::form1099B: {
        // A sum past the range shows as the largest amount rather than failing the row.
        std::int64_t raw = 0;
        // Two amounts can only overflow when they have the same sign, so the sign of the
        // short-term gains alone tells which end of the range to use. On overflow the builtin
        // leaves a wrapped value in raw, which must be replaced before use.
        if (__builtin_add_overflow(form.shortTermGains.rawValue(), form.longTermGains.rawValue(), &raw))
            raw = form.shortTermGains.isNegative() ? INT64_MIN : INT64_MAX;
        const MoneyAmount net = MoneyAmount::fromRaw(raw);
        // Only a gain gets an explicit plus sign; zero does not.
        return QStringLiteral("Net ") + usd(net, net.isPositive());
    }
    case TaxFormType::form1040:
        if (form.agi)
            return QStringLiteral("AGI ") + usd(*form.agi);
        return QStringLiteral("Income ") + usd(form.grossIncome);
    case TaxFormType::form1098:
        return QStringLiteral("Int ") + usd(form.mortgageInterest);
    default:
        return usd(form.grossIncome);
    }
}

// Sale forms always get the split behind the net figure of primaryFigureLabel, even when both
// parts are zero. For a 1040 the test is whether the total tax is present, so a stored zero is
// shown, while property tax and withholding appear only when above zero.
std::optional<QString> secondaryFigureLabel(const ledra::TaxFormRecord& form) {
    switch (form.formType) {
    case TaxFormType::form1099B:
        return QStringLiteral("ST ") + usd(form.shortTermGains) + QStringLiteral(" • LT ") + usd(form.longTermGains);
    case TaxFormType::form1040:
        if (form.totalFederalTax)
            return QStringLiteral("Fed Tax ") + usd(*form.totalFederalTax);
        return std::nullopt;
    case TaxFormType::form1098:
        if (form.propertyTaxes.isPositive())
            return QStringLiteral("Prop Tax ") + usd(form.propertyTaxes);
        return std::nullopt;
    default:
        if (form.federalTaxWithheld.isPositive())
            return QStringLiteral("Fed Withheld ") + usd(form.federalTaxWithheld);
        return std::nullopt;
    }
}

} // namespace quillfen::taxtexts
