#include "Views/Common/TimeSeriesChartView.h"

#include <QAreaSeries>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QTimeZone>
#include <QValueAxis>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quillfen {

TimeSeriesChartView::TimeSeriesChartView(QWidget* parent) : QChartView(parent) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    m_upper = new QLineSeries(this);
    m_lower = new QLineSeries(this);
    m_area = new QAreaSeries(m_upper, m_lower);
    m_basis = new QLineSeries;
    m_rule = new QLineSeries;
    m_dot = new QScatterSeries;
    m_dot->setMarkerSize(8);
    chart->addSeries(m_area);
    chart->addSeries(m_basis);
    chart->addSeries(m_rule);
    chart->addSeries(m_dot);
    m_xAxis = new QDateTimeAxis;
    m_xAxis->setFormat(QStringLiteral("MMM d"));
    m_xAxis->setTickCount(5);
    m_yAxis = new QValueAxis;
    m_yAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_xAxis, Qt::AlignBottom);
    chart->addAxis(m_yAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
    }
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
}

void TimeSeriesChartView::setPoints(std::vector<Point> points, const QColor& tint) {
    m_points = std::move(points);
    m_noons.clear();
    m_hovered.reset();
    QList<QPointF> upper;
    QList<QPointF> lower;
    QList<QPointF> basis;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const Point& point : m_points) {
        qint64 noon = 0;
        try {
            noon = point.date.toDate(zone).toMSecsSinceEpoch();
        } catch (const std::exception&) {
            noon = 0;
        }
        m_noons.push_back(noon);
        upper.append(QPointF(static_cast<double>(noon), point.value));
        low = std::min(low, point.value);
        high = std::max(high, point.value);
        if (point.basis) {
            basis.append(QPointF(static_cast<double>(noon), *point.basis));
            low = std::min(low, *point.basis);
            high = std::max(high, *point.basis);
        }
    }
    if (m_points.empty()) {
        low = 0;
        high = 1;
    }
    const double pad = std::max((high - low) * 0.08, 1.0);
    double floor = low >= 0 ? std::max(0.0, low - pad) : low - pad;
    double ceiling = high + pad;
    if (m_valueRange) {
        floor = m_valueRange->first;
        ceiling = m_valueRange->second;
    }
    for (const QPointF& point : upper)
        lower.append(QPointF(point.x(), floor));
    m_upper->replace(upper);
    m_lower->replace(lower);
    m_basis->replace(basis);
    QPen line(tint, m_lineWidth);
    m_area->setPen(line);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, 1));
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor top = tint;
    top.setAlphaF(static_cast<float>(m_topOpacity));
    QColor bottom = tint;
    bottom.setAlphaF(0.02);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    m_area->setBrush(gradient);
    QPen dashed(QColor(128, 128, 128), 1.5, Qt::DashLine);
    m_basis->setPen(dashed);
    m_rule->setPen(QPen(QColor(128, 128, 128, 140), 1));
    m_dot->setColor(tint);
    m_dot->setBorderColor(Qt::white);
    if (!m_noons.empty()) {
        const qint64 first = m_noons.front();
        const qint64 last = std::max(m_noons.back(), first + 1);
        m_xAxis->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    }
    m_yAxis->setRange(floor, ceiling);
    updateMarker();
}

void TimeSeriesChartView::setValueRange(double lower, double upper) { m_valueRange = std::make_pair(lower, upper); }

void TimeSeriesChartView::setAreaStyle(double topOpacity, double lineWidth) {
    m_topOpacity = topOpacity;
    m_lineWidth = lineWidth;
}

void TimeSeriesChartView::setMarkers(const std::vector<Marker>& markers) {
    for (QScatterSeries* series : m_markerSeries) {
        chart()->removeSeries(series);
        delete series;
    }
    m_markerSeries.clear();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const Marker& marker : markers) {
        auto found = std::find_if(m_markerSeries.begin(), m_markerSeries.end(),
                                  [&](QScatterSeries* series) { return series->color() == marker.colour; });
        QScatterSeries* series = nullptr;
        if (found == m_markerSeries.end()) {
            series = new QScatterSeries;
            series->setColor(marker.colour);
            series->setBorderColor(Qt::white);
            series->setMarkerSize(9);
            chart()->addSeries(series);
            series->attachAxis(m_xAxis);
            series->attachAxis(m_yAxis);
            m_markerSeries.push_back(series);
        } else {
            series = *found;
        }
        try {
            series->append(static_cast<double>(marker.date.toDate(zone).toMSecsSinceEpoch()), marker.value);
        } catch (const std::exception&) {
        }
    }
}

std::optional<size_t> TimeSeriesChartView::nearestPointIndex(const std::vector<qint64>& noonMSecs,
                                                             qint64 instantMSecs) {
    std::optional<size_t> best;
    qint64 bestDistance = 0;
    for (size_t index = 0; index < noonMSecs.size(); ++index) {
        // Whole seconds, as the read-out compares them.
        const qint64 distance = std::llabs(noonMSecs[index] / 1000 - instantMSecs / 1000);
        if (!best || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

void TimeSeriesChartView::hoverInstant(std::optional<qint64> instantMSecs) {
    const std::optional<size_t> next = instantMSecs ? nearestPointIndex(m_noons, *instantMSecs) : std::nullopt;
    if (next == m_hovered)
        return;
    m_hovered = next;
    updateMarker();
    Q_EMIT hoveredIndexChanged();
}

void TimeSeriesChartView::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    if (m_points.empty())
        return;
    const QPointF scene = mapToScene(event->position().toPoint());
    const QPointF inChart = chart()->mapFromScene(scene);
    if (!chart()->plotArea().contains(inChart)) {
        hoverInstant(std::nullopt);
        return;
    }
    const QPointF value = chart()->mapToValue(inChart, m_area);
    hoverInstant(static_cast<qint64>(value.x()));
}

void TimeSeriesChartView::leaveEvent(QEvent* event) {
    QChartView::leaveEvent(event);
    hoverInstant(std::nullopt);
}

void TimeSeriesChartView::updateMarker() {
    if (!m_hovered || *m_hovered >= m_points.size()) {
        m_rule->clear();
        m_dot->clear();
        return;
    }
    const double x = static_cast<double>(m_noons[*m_hovered]);
    m_rule->replace(QList<QPointF>{QPointF(x, m_yAxis->min()), QPointF(x, m_yAxis->max())});
    m_dot->replace(QList<QPointF>{QPointF(x, m_points[*m_hovered].value)});
}

} // namespace quillfen
