/*
 * Builds bar and line charts from category labels and plain numbers. The three builders share one
 * path: take a bare chart, fill Qt series from the values, widen a range that starts at zero, make
 * the value axis from it, attach the axes, then set up legend and tool tips and wrap the chart in
 * a view. Bars are measured in dollars and lines in percents, with the same style for axis and
 * tool tips. Qt attaches an axis only to a series when both are already in the chart, so they are
 * added first throughout.
 */
#include "Views/Reports/ReportCharts.h"

#include "Views/Common/ChartBuilders.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>

#include <algorithm>
#include <cmath>

namespace quillfen::reportviews {

namespace {

// The reports are worked in US dollars.
AxisLabelStyle dollars() { return moneyAxisStyle(QStringLiteral("USD")); }

QChart* makeChart() {
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    return chart;
}

// Only ever widens the range it is given. Callers start both ends at 0, so zero stays on the axis:
// 120, -30 and 45 give -30 to 120, while 5 and 8 give 0 to 8.
void extremes(const std::vector<double>& values, double& low, double& high) {
    for (double value : values) {
        // An infinity would become an end of the range and leave the axis without a usable scale.
        if (!std::isfinite(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
    }
}

} // namespace

QChartView* groupedBarChart(const QStringList& categories, const std::vector<ChartSeries>& series, int height,
                            QWidget* parent, const QString& whatItShows) {
    QChart* chart = makeChart();
    auto* bars = new QBarSeries;
    double low = 0;
    double high = 0;
    for (const ChartSeries& entry : series) {
        // Qt Charts renders legend labels as HTML; escaping shows a name holding & or < as it was
        // typed.
        auto* set = new QBarSet(entry.name.toHtmlEscaped());
        set->setColor(entry.colour);
        set->setBorderColor(entry.colour);
        for (double value : entry.values)
            set->append(value);
        // Bars stand side by side, not stacked, so the range follows the largest single value and
        // not a sum.
        extremes(entry.values, low, high);
        bars->append(set);
    }
    // A series with nothing to show keeps no slot beside the others; the one left still names itself.
    const bool leftOut = leaveOutEmptyBarSets(bars);
    chart->addSeries(bars);
    QBarCategoryAxis* x = makeCategoryAxis(categories, chart);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    QCategoryAxis* y = makeValueAxis(low, high, dollars(), chart);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    nameSeries(chart, whatItShows, LegendPlace::foot, leftOut ? LoneSeries::named : LoneSeries::titled);
    showValueToolTips(chart, dollars(), {});
    return makeChartView(chart, height, parent);
}

QChartView* horizontalBarChart(const QStringList& categories, const std::vector<double>& values, const QColor& colour,
                               int height, QWidget* parent) {
    QChart* chart = makeChart();
    auto* bars = new QHorizontalBarSeries;
    auto* set = new QBarSet(QString());
    set->setColor(colour);
    set->setBorderColor(colour);
    // The axis counts up from the bottom: reversed, the first payee is at the top.
    QStringList labels;
    // The index is signed so that the countdown can end below zero; with no categories it starts
    // at -1 and the loop is skipped. Categories A, B, C with values 5, 3, 1 become C, B, A with 1,
    // 3, 5.
    for (qsizetype index = categories.size() - 1; index >= 0; --index) {
        labels << categories[index];
        // A category without a value gets 0, which keeps the later bars level with their labels.
        set->append(static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)] : 0);
    }
    bars->append(set);
    chart->addSeries(bars);
    QBarCategoryAxis* y = makeCategoryAxis(labels, chart);
    // Left to itself the axis cuts every name to an ellipsis long before the bars need the room.
    y->setTruncateLabels(false);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    double low = 0;
    double high = 0;
    extremes(values, low, high);
    QCategoryAxis* x = makeValueAxis(low, high, dollars(), chart);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    // The payee names on the axis say what each bar is; the card's heading says what they measure.
    chart->legend()->setVisible(false);
    showValueToolTips(chart, dollars(), {});
    return makeChartView(chart, height, parent);
}

QChartView* lineChart(const QStringList& categories, const std::vector<ChartSeries>& series, int height,
                      QWidget* parent, const QString& whatItShows) {
    QChart* chart = makeChart();
    QBarCategoryAxis* x = makeCategoryAxis(categories, chart);
    chart->addAxis(x, Qt::AlignBottom);
    double low = 0;
    double high = 0;
    for (const ChartSeries& entry : series)
        extremes(entry.values, low, high);
    QCategoryAxis* y = makeValueAxis(low, high, percentAxisStyle(), chart);
    chart->addAxis(y, Qt::AlignLeft);
    for (const ChartSeries& entry : series) {
        auto* line = new QLineSeries;
        line->setName(entry.name.toHtmlEscaped());
        QPen pen(entry.colour);
        pen.setWidthF(entry.lineWidth);
        // Qt counts dashes in pen widths, so dividing by the width keeps them 4 long with gaps of
        // 3 at any thickness: a width of 2 gives 2 and 1.5.
        if (entry.dashed)
            pen.setDashPattern({4.0 / entry.lineWidth, 3.0 / entry.lineWidth});
        line->setPen(pen);
        // A line through a single value draws nothing; its marker still shows the point.
        auto* markers = new QScatterSeries;
        markers->setName(entry.name.toHtmlEscaped());
        markers->setMarkerShape(entry.squareMarkers ? QScatterSeries::MarkerShapeRectangle
                                                    : QScatterSeries::MarkerShapeCircle);
        markers->setMarkerSize(8);
        markers->setColor(entry.colour);
        markers->setBorderColor(entry.colour);
        // Categories sit at 0, 1, 2, ... on a category axis.
        for (std::size_t index = 0; index < entry.values.size(); ++index) {
            line->append(static_cast<double>(index), entry.values[index]);
            markers->append(static_cast<double>(index), entry.values[index]);
        }
        // The line goes in before its markers, and both share the two axes so that they coincide.
        for (QXYSeries* shown : {static_cast<QXYSeries*>(line), static_cast<QXYSeries*>(markers)}) {
            chart->addSeries(shown);
            shown->attachAxis(x);
            shown->attachAxis(y);
        }
        // One legend entry per series: the line's.
        leaveOutOfLegend(chart, markers);
    }
    nameSeries(chart, whatItShows);
    // The labels are captured by copy because the tool tips ask for them after this call has
    // returned.
    showValueToolTips(chart, percentAxisStyle(), [categories](qreal index) {
        // A position of 1.98 rounds to 2, the third category; one outside the list yields an empty
        // label.
        const auto at = static_cast<qsizetype>(std::llround(index));
        return at >= 0 && at < categories.size() ? categories[at] : QString();
    });
    return makeChartView(chart, height, parent);
}

} // namespace quillfen::reportviews
