#include "Views/Reports/ReportCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace quillfen::reportviews {

namespace {

// Qt Charts draws axis labels and legend entries as rich text: names from the vault (payees,
// categories) are escaped so they always show as typed.
QStringList escaped(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        out << text.toHtmlEscaped();
    return out;
}

QChart* makeChart(bool legend) {
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    if (legend)
        chart->legend()->setAlignment(Qt::AlignBottom);
    else
        chart->legend()->hide();
    return chart;
}

// A value axis from zero (or the lowest value below it) to a little above the highest.
QValueAxis* valueAxis(double low, double high, const QString& format) {
    auto* axis = new QValueAxis;
    axis->setLabelFormat(format);
    low = std::min(low, 0.0);
    if (!(high > low))
        high = low + 1;
    axis->setRange(low < 0 ? low * 1.1 : 0, high * 1.1);
    axis->applyNiceNumbers();
    return axis;
}

QChartView* viewOf(QChart* chart, int height, QWidget* parent) {
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    return view;
}

void extremes(const std::vector<double>& values, double& low, double& high) {
    for (double value : values) {
        if (!std::isfinite(value))
            continue;
        low = std::min(low, value);
        high = std::max(high, value);
    }
}

} // namespace

QChartView* groupedBarChart(const QStringList& categories, const std::vector<ChartSeries>& series, int height,
                            QWidget* parent, bool legend) {
    QChart* chart = makeChart(legend);
    auto* bars = new QBarSeries;
    double low = 0;
    double high = 0;
    for (const ChartSeries& entry : series) {
        auto* set = new QBarSet(entry.name.toHtmlEscaped());
        set->setColor(entry.colour);
        set->setBorderColor(entry.colour);
        for (double value : entry.values)
            set->append(value);
        extremes(entry.values, low, high);
        bars->append(set);
    }
    chart->addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->append(escaped(categories));
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    QValueAxis* y = valueAxis(low, high, QStringLiteral("%.0f"));
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    return viewOf(chart, height, parent);
}

QChartView* horizontalBarChart(const QStringList& categories, const std::vector<double>& values, const QColor& colour,
                               int height, QWidget* parent) {
    QChart* chart = makeChart(false);
    auto* bars = new QHorizontalBarSeries;
    auto* set = new QBarSet(QStringLiteral("Amount"));
    set->setColor(colour);
    set->setBorderColor(colour);
    // The axis counts up from the bottom: reversed, the first payee is at the top.
    QStringList labels;
    for (qsizetype index = categories.size() - 1; index >= 0; --index) {
        labels << categories[index].toHtmlEscaped();
        set->append(static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)] : 0);
    }
    bars->append(set);
    chart->addSeries(bars);
    auto* y = new QBarCategoryAxis;
    y->append(labels);
    // Left to itself the axis cuts every name to an ellipsis long before the bars need the room.
    y->setTruncateLabels(false);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    double low = 0;
    double high = 0;
    extremes(values, low, high);
    QValueAxis* x = valueAxis(low, high, QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    return viewOf(chart, height, parent);
}

QChartView* lineChart(const QStringList& categories, const std::vector<ChartSeries>& series, int height,
                      QWidget* parent, bool legend) {
    QChart* chart = makeChart(legend);
    auto* x = new QBarCategoryAxis;
    x->append(escaped(categories));
    chart->addAxis(x, Qt::AlignBottom);
    double low = 0;
    double high = 0;
    for (const ChartSeries& entry : series)
        extremes(entry.values, low, high);
    QValueAxis* y = valueAxis(low, high, QStringLiteral("%.0f%%"));
    chart->addAxis(y, Qt::AlignLeft);
    for (const ChartSeries& entry : series) {
        auto* line = new QLineSeries;
        line->setName(entry.name.toHtmlEscaped());
        QPen pen(entry.colour);
        pen.setWidthF(entry.lineWidth);
        if (entry.dashed)
            pen.setDashPattern({4.0 / entry.lineWidth, 3.0 / entry.lineWidth});
        line->setPen(pen);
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
        for (QXYSeries* shown : {static_cast<QXYSeries*>(line), static_cast<QXYSeries*>(markers)}) {
            chart->addSeries(shown);
            shown->attachAxis(x);
            shown->attachAxis(y);
        }
        // One legend entry per series: the line's.
        for (QLegendMarker* marker : chart->legend()->markers(markers))
            marker->setVisible(false);
    }
    return viewOf(chart, height, parent);
}

} // namespace quillfen::reportviews
