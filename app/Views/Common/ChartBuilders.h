#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QAreaSeries;
class QChart;
class QChartView;
class QLineSeries;
class QObject;
class QValueAxis;
class QWidget;

namespace quillfen {

// What the planning screens' charts are built from, so that their lines, fills and views agree.

// A named line; `dash` is the pattern in points on and off (Qt's pattern counts in pen widths).
[[nodiscard]] QLineSeries* makeLineSeries(const QString& name, const QColor& colour, qreal width,
                                          std::optional<std::pair<qreal, qreal>> dash, QObject* parent);
// The area under `upper` filled from the colour at `topOpacity` at the top to `bottomOpacity` at
// the foot, without an outline.
[[nodiscard]] QAreaSeries* makeGradientArea(QLineSeries* upper, const QColor& colour, double topOpacity,
                                            double bottomOpacity, QObject* parent);
// The colour at an opacity.
[[nodiscard]] QColor withOpacity(QColor colour, double opacity);
// A value axis from `lower` to at least `upper` (at least 1 above `lower`) with rounded marks and
// whole-number labels.
[[nodiscard]] QValueAxis* makeValueAxis(double lower, double upper, QObject* parent);
// Adds `series` to the chart, each on `xAxis` at the foot and on a value axis from 0 to at least
// `maxY` on the left (see makeValueAxis), which is returned.
QValueAxis* addSeriesOnAxes(QChart* chart, const std::vector<QAbstractSeries*>& series, QAbstractAxis* xAxis,
                            double maxY);
// A view of the chart without margins or background, antialiased, of a fixed height.
[[nodiscard]] QChartView* makeChartView(QChart* chart, int height, QWidget* parent);

} // namespace quillfen
