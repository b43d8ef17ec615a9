/*
 * Maps each chart window to its label and back, and works out the day on which a window starts.
 */
#include "ViewModels/Investments/ChartTimeRange.h"

namespace quillfen {

const std::array<ChartTimeRange, 5>& allChartTimeRanges() {
    // Label lookup walks this list, so a range left out of it could not be found by its label.
    static const std::array<ChartTimeRange, 5> ranges{ChartTimeRange::oneMonth, ChartTimeRange::threeMonths,
                                                      ChartTimeRange::sixMonths, ChartTimeRange::oneYear,
                                                      ChartTimeRange::all};
    return ranges;
}

QString rawValue(ChartTimeRange range) {
    switch (range) {
    case ChartTimeRange::oneMonth:
        return QStringLiteral("1M");
    case ChartTimeRange::threeMonths:
        return QStringLiteral("3M");
    case ChartTimeRange::sixMonths:
        return QStringLiteral("6M");
    case ChartTimeRange::oneYear:
        return QStringLiteral("1Y");
    case ChartTimeRange::all:
        return QStringLiteral("ALL");
    }
    return {};
}

// Compares against rawValue(), so both directions share one set of labels. "1m" or an empty text
// answers nothing.
std::optional<ChartTimeRange> chartTimeRangeFromRawValue(const QString& text) {
    for (ChartTimeRange range : allChartTimeRanges())
        if (rawValue(range) == text)
            return range;
    return std::nullopt;
}

ledra::LocalDate chartStartDate(ChartTimeRange range, const std::optional<ledra::LocalDate>& earliestDate,
                                const ledra::LocalDate& today) {
    switch (range) {
    case ChartTimeRange::oneMonth:
        return today.addingDays(-30);
    case ChartTimeRange::threeMonths:
        return today.addingDays(-90);
    case ChartTimeRange::sixMonths:
        return today.addingDays(-180);
    case ChartTimeRange::oneYear:
        return today.addingDays(-365);
    case ChartTimeRange::all:
        // With today at 31 March the limit is 24 March: an earliest point on 20 March starts the
        // chart on 17 March, while one on 24 March itself, or none, gives the 90-day window.
        if (earliestDate && *earliestDate < today.addingDays(-7))
            return earliestDate->addingDays(-3);
        return today.addingDays(-90);
    }
    return today.addingDays(-90);
}

} // namespace quillfen
