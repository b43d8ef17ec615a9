#include "Views/Common/ChartBuilders.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QLinearGradient>
#include <QValueAxis>

#include <algorithm>

namespace quillfen {

QLineSeries* makeLineSeries(const QString& name, const QColor& colour, qreal width,
                            std::optional<std::pair<qreal, qreal>> dash, QObject* parent) {
    auto* series = new QLineSeries(parent);
    series->setName(name);
    QPen pen(colour, width);
    if (dash)
        pen.setDashPattern({dash->first / width, dash->second / width});
    series->setPen(pen);
    return series;
}

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QAreaSeries* makeGradientArea(QLineSeries* upper, const QColor& colour, double topOpacity, double bottomOpacity,
                              QObject* parent) {
    auto* area = new QAreaSeries(upper, nullptr);
    area->setParent(parent);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, 1));
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, withOpacity(colour, topOpacity));
    gradient.setColorAt(1, withOpacity(colour, bottomOpacity));
    area->setBrush(gradient);
    area->setPen(Qt::NoPen);
    return area;
}

QValueAxis* makeValueAxis(double lower, double upper, QObject* parent) {
    auto* axis = new QValueAxis(parent);
    axis->setRange(lower, std::max(upper, lower + 1.0));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->applyNiceNumbers();
    return axis;
}

QValueAxis* addSeriesOnAxes(QChart* chart, const std::vector<QAbstractSeries*>& series, QAbstractAxis* xAxis,
                            double maxY) {
    QValueAxis* yAxis = makeValueAxis(0, maxY, chart);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QAbstractSeries* s : series) {
        chart->addSeries(s);
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    }
    return yAxis;
}

QChartView* makeChartView(QChart* chart, int height, QWidget* parent) {
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundVisible(false);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(height);
    return view;
}

} // namespace quillfen
