#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

class QChartView;
class QWidget;

// The bar and line charts of the report views and the tax hub's trends.
namespace quillfen::reportviews {

// One series of a bar or line chart: its name in the legend, its colour and one value per category.
struct ChartSeries {
    QString name;
    QColor colour;
    std::vector<double> values;
    // Lines only.
    double lineWidth = 2;
    bool dashed = false;
    bool squareMarkers = false;
};

// Bars side by side within each category, one per series that has a figure other than zero, on an
// axis of US dollars; a legend names the series when there are several (or others were left out
// for showing nothing), `whatItShows` titles a chart of one.
[[nodiscard]] QChartView* groupedBarChart(const QStringList& categories, const std::vector<ChartSeries>& series,
                                          int height, QWidget* parent, const QString& whatItShows = QString());
// One horizontal bar per category, the first at the top, in one colour, on an axis of US dollars.
[[nodiscard]] QChartView* horizontalBarChart(const QStringList& categories, const std::vector<double>& values,
                                             const QColor& colour, int height, QWidget* parent);
// Lines through one value per category, each point marked by a circle (or a square), on an axis
// of percents; legend and title as for the bars.
[[nodiscard]] QChartView* lineChart(const QStringList& categories, const std::vector<ChartSeries>& series, int height,
                                    QWidget* parent, const QString& whatItShows = QString());

} // namespace quillfen::reportviews
