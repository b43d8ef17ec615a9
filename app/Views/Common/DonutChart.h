#pragma once

#include <QString>

#include <vector>

class QChartView;
class QWidget;

namespace quillfen {

struct DonutSlice {
    QString label;
    double value = 0;
};

// A ring chart of the slices in the chart's palette, with its legend below: the portfolio's
// allocation and the spending report's categories. `holeSize` is the inner radius as a share of
// the outer one; `gap` draws that many points of the background between slices.
[[nodiscard]] QChartView* makeDonutChart(const std::vector<DonutSlice>& slices, double holeSize, QWidget* parent,
                                         double gap = 0);

} // namespace quillfen
