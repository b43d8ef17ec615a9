#include "ViewModels/Common/ValueAxisTicks.h"

#include "Models/Values/Decimal.h"
#include "Models/Values/LocaleFormat.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace quillfen {

namespace {

constexpr double kHeadroom = 0.02;      // of the data's range, beyond each end
constexpr double kSlack = 1e-9;         // relative: a bound a hair past a tick counts as on it

// A tick's value, exactly: count x mantissa x 10^exponent.
ledra::Decimal tickValue(std::int64_t count, int mantissa, int exponent) {
    const ledra::Decimal::Mantissa units = static_cast<ledra::Decimal::Mantissa>(count) * mantissa;
    if (exponent >= 0) {
        ledra::Decimal::Mantissa scaled = units;
        for (int i = 0; i < exponent; ++i)
            scaled *= 10;
        return ledra::Decimal::fromParts(scaled, 0);
    }
    return ledra::Decimal::fromParts(units, -exponent);
}

QString fallbackText(const ledra::Decimal& value) { return value.normalized().toString(); }

constexpr int kCompactPlaces = 2;     // at most, in the short form ("$1.25M") where they suffice
constexpr int kMostCompactPlaces = 6; // at most, where two would repeat a neighbour's label

// `places` fraction digits; in the short compact form, at most `places` of the form's unit.
QString labelFor(const ledra::Decimal& value, int places, const AxisLabelStyle& style, bool compact) {
    std::optional<QString> text;
    switch (style.unit) {
    case AxisUnit::money:
        text = compact
                   ? ledra::LocaleFormat::formatCompactCurrency(value, style.currencyCode, places, style.localeName)
                   : ledra::LocaleFormat::formatCurrency(value, style.currencyCode, places, places, style.localeName);
        break;
    case AxisUnit::percent:
        text = ledra::LocaleFormat::formatPercent(value.divided(ledra::Decimal(100), value.scale() + 2,
                                                                ledra::RoundingMode::halfEven),
                                                  places, places, style.localeName);
        break;
    case AxisUnit::number:
        text = ledra::LocaleFormat::formatDecimal(value, places, places, style.localeName);
        break;
    }
    return text.value_or(fallbackText(value));
}

} // namespace

ValueAxisTicks chooseValueTicks(double low, double high, const AxisLabelStyle& style, int maxTicks) {
    const int maxIntervals = std::max(maxTicks, 3) - 1;
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 0;
    }
    if (low > high)
        std::swap(low, high);
    if (low == high) {
        if (low > 0)
            low = 0;
        else if (high < 0)
            high = 0;
        else
            high = 1;
    }
    const double span = high - low;
    double from = low - span * kHeadroom;
    double to = high + span * kHeadroom;
    if (low >= 0)
        from = std::max(0.0, from);
    if (high <= 0)
        to = std::min(0.0, to);

    constexpr std::array<int, 3> kMantissas{1, 2, 5};
    int exponent = static_cast<int>(std::floor(std::log10(span / maxIntervals))) - 1;
    int mantissa = 1;
    std::int64_t first = 0;
    std::int64_t last = 1;
    for (bool found = false; !found; ++exponent) {
        for (int m : kMantissas) {
            const double step = m * std::pow(10.0, exponent);
            const auto a = static_cast<std::int64_t>(std::floor(from / step + kSlack));
            const auto b = static_cast<std::int64_t>(std::ceil(to / step - kSlack));
            if (b - a <= maxIntervals) {
                mantissa = m;
                first = a;
                last = std::max(b, a + 1);
                found = true;
                break;
            }
        }
        if (found)
            break;
    }

    // As many fraction digits as the step has, so that no two ticks read alike; money shows cents
    // or none.
    const int places =
        style.unit == AxisUnit::money ? (exponent < 0 ? std::max(2, -exponent) : 0) : std::max(0, -exponent);
    std::vector<ledra::Decimal> values;
    for (std::int64_t count = first; count <= last; ++count)
        values.push_back(tickValue(count, mantissa, exponent));

    bool compact = false;
    if (style.unit == AxisUnit::money) {
        for (const ledra::Decimal& value : values)
            compact = compact || labelFor(value, places, style, false).size() > style.maxLabelLength;
    }
    const auto labelsWith = [&](int digits) {
        QStringList labels;
        for (const ledra::Decimal& value : values)
            labels << labelFor(value, digits, style, compact);
        return labels;
    };
    // The short form counts in thousands, millions or more: a step finer than a hundredth of its
    // unit ("$12.315M" beside "$12.32M") takes a digit more until every label is its tick's own.
    int digits = compact ? kCompactPlaces : places;
    QStringList labels = labelsWith(digits);
    const auto repeats = [](QStringList texts) { return texts.removeDuplicates() > 0; };
    while (compact && digits < kMostCompactPlaces && repeats(labels))
        labels = labelsWith(++digits);
    ValueAxisTicks result;
    for (std::size_t i = 0; i < values.size(); ++i)
        result.ticks.push_back({values[i].toDouble(), labels[static_cast<qsizetype>(i)]});
    result.lower = result.ticks.front().position;
    result.upper = result.ticks.back().position;
    return result;
}

QString axisValueText(double value, const AxisLabelStyle& style) {
    const int places = style.unit == AxisUnit::money ? 2 : style.unit == AxisUnit::percent ? 1 : 0;
    const std::optional<ledra::Decimal> exact =
        ledra::Decimal::fromDouble(value, places, ledra::RoundingMode::halfAwayFromZero);
    if (!exact)
        return QString();
    return labelFor(*exact, places, style, false);
}

} // namespace quillfen
