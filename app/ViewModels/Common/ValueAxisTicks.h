#pragma once

#include <QString>

#include <vector>

namespace quillfen {

// What the figures on a value axis count.
enum class AxisUnit {
    money,   // amounts of the style's currency
    percent, // percentage points: 3.5 is "3.5%"
    number,  // plain counts and ages
};

// How an axis labels its ticks: in the currency and locale the chart's figures are shown in.
struct AxisLabelStyle {
    AxisUnit unit = AxisUnit::money;
    QString currencyCode = QStringLiteral("USD");
    QString localeName = QStringLiteral("en_US");
    // Money labels wider than this many characters take the short compact form ("$1.2M").
    int maxLabelLength = 9;

    bool operator==(const AxisLabelStyle&) const = default;
};

struct AxisTick {
    double position = 0; // where Qt Charts plots it
    QString label;

    bool operator==(const AxisTick&) const = default;
};

// A value axis's range and its labelled ticks; the range runs from the first tick to the last.
struct ValueAxisTicks {
    double lower = 0;
    double upper = 1;
    std::vector<AxisTick> ticks;

    bool operator==(const ValueAxisTicks&) const = default;
};

// Ticks at one round step (1, 2 or 5 times a power of ten) covering `low` to `high` with a little
// room (2% of the range) beyond the data, in at most `maxTicks` ticks (at least three), as fine a
// step as that allows. Each label is its tick's own: it has as many fraction digits as the step
// ("0.001", "$0.005"), and a short money form ("$12.325M") as many as it takes.
// The axis goes below zero only when the data does (and above zero only when the data does);
// a single value, or values all equal, are shown against zero. Bars start from zero anyway.
[[nodiscard]] ValueAxisTicks chooseValueTicks(double low, double high, const AxisLabelStyle& style, int maxTicks = 8);

// A plotted figure in the style's full form, for a tool tip: money with cents ("$1,234.50"),
// percent with one decimal place, numbers whole.
[[nodiscard]] QString axisValueText(double value, const AxisLabelStyle& style);

} // namespace quillfen
