/*
 * Draws dated values as a filled area with an optional dashed basis line, and marks the point
 * nearest the mouse with a vertical rule and a dot. The setters for range, axis style, names and
 * area style just store their values, which setPoints applies, so they belong before it. setPoints
 * also keeps the plotted instants in step with the points, index for index. Mouse moves are turned
 * into an instant, then into the nearest index, which drives the rule, the dot, the tooltip and
 * the change signal.
 */
#include "Views/Common/TimeSeriesChartView.h"

#include "Models/Values/LocaleFormat.h"
#include "Views/Common/ChartBuilders.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QToolTip>
#include <QLineSeries>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QScatterSeries>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quillfen {

TimeSeriesChartView::TimeSeriesChartView(QWidget* parent)
    : QChartView(parent), m_style(moneyAxisStyle(QStringLiteral("USD"))) {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    // Room at the right for the last tick's label, which is centred on the plot's edge.
    chart->setMargins(QMargins(0, 0, 28, 0));
    // The two edges of the area are not added to the chart themselves, so the view is their
    // parent.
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
    const ledra::LocalDate today = ledra::LocalDate::today();
    m_xAxis = makeDateAxis(today, today, chart);
    m_yAxis = makeValueAxis(0, 1, m_style, chart);
    chart->addAxis(m_xAxis, Qt::AlignBottom);
    chart->addAxis(m_yAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
    }
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(m_rule), static_cast<QAbstractSeries*>(m_dot)})
        leaveOutOfLegend(chart, series);
    // Ticks chosen again for the plot's room can move the axis's foot: the fill follows it.
    connect(m_yAxis, &QValueAxis::minChanged, this, [this](qreal floor) {
        // The lower edge is rebuilt from the upper edge's x values, which keeps both edges at the
        // same instants.
        QList<QPointF> lower;
        for (const QPointF& point : m_upper->points())
            lower.append(QPointF(point.x(), floor));
        m_lower->replace(lower);
        // The hover rule runs from the axis's foot to its top, so it has to be redrawn too.
        updateMarker();
    });
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, Qt sends move events only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setMinimumHeight(200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    applyPalette(chart, *this);
    followPlotArea(chart);
}

// Expects the points in date order, as the date axis runs from the first one's date to the last
// one's.
void TimeSeriesChartView::setPoints(std::vector<Point> points, const QColor& tint) {
    m_points = std::move(points);
    m_noons.clear();
    // Reset before the axis changes: a moved foot calls updateMarker in the middle of this method,
    // and an index into the old points must not be used on the new ones.
    m_hovered.reset();
    QList<QPointF> upper;
    QList<QPointF> lower;
    QList<QPointF> basis;
    // Starting from the opposite extremes lets the first value set both ends; with no points they
    // would stay inverted, hence the 0 to 1 below.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    for (const Point& point : m_points) {
        const auto noon = static_cast<qint64>(plottedInstant(point.date));
        m_noons.push_back(noon);
        upper.append(QPointF(static_cast<double>(noon), point.value));
        low = std::min(low, point.value);
        high = std::max(high, point.value);
        // A point without a basis adds nothing to the dashed line, which then runs straight
        // between its neighbours.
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
    // A range set by the caller replaces the one found from the points, even when there are none.
    if (m_valueRange) {
        low = m_valueRange->first;
        high = m_valueRange->second;
    }
    setValueAxisRange(m_yAxis, low, high, m_style);
    // Read back once the range is set: the fill must reach the axis's foot, which need not be the
    // lowest value.
    const double floor = m_yAxis->min();
    for (const QPointF& point : upper)
        lower.append(QPointF(point.x(), floor));
    m_upper->replace(upper);
    m_lower->replace(lower);
    m_basis->replace(basis);
    QPen line(tint, m_lineWidth);
    m_area->setPen(line);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, 1));
    // Coordinates from 0 to 1 refer to the filled shape, so the fade spans its height at whatever
    // size the chart is drawn.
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
    // Without points there are no dates to take, and the date axis keeps its earlier range.
    if (!m_points.empty())
        setDateAxisRange(m_xAxis, m_points.front().date, m_points.back().date);
    m_area->setName(m_valueName);
    m_basis->setName(basis.isEmpty() ? QString() : m_basisName);
    // A basis without points gets no legend entry; the flag is passed on each call, so the entry
    // can return with later data.
    leaveOutOfLegend(chart(), m_basis, basis.isEmpty());
    // A strip of a chart: its legend stands beside the plot rather than take a row of its height.
    nameSeries(chart(), m_valueName, LegendPlace::beside);
    applyPalette(chart(), *this);
    fitTicksToPlot(chart());
    if (m_plotHeights)
        reservePlotHeight(this, m_plotHeights->first);
    // With the hover reset above, this clears the rule and dot left from the old points.
    updateMarker();
}

// Takes effect at the next setPoints and holds for those after it.
void TimeSeriesChartView::setValueRange(double lower, double upper) { m_valueRange = std::make_pair(lower, upper); }

void TimeSeriesChartView::setAxisStyle(const AxisLabelStyle& style) { m_style = style; }

void TimeSeriesChartView::setSeriesNames(const QString& valueName, const QString& basisName) {
    m_valueName = valueName;
    m_basisName = basisName;
}

void TimeSeriesChartView::setAreaStyle(double topOpacity, double lineWidth) {
    m_topOpacity = topOpacity;
    m_lineWidth = lineWidth;
}

// The least height is reserved at once, while the preferred one acts through sizeHint;
// updateGeometry makes the layout ask for that again.
void TimeSeriesChartView::setPlotHeights(int least, int preferred) {
    m_plotHeights = std::make_pair(least, preferred);
    reservePlotHeight(this, least);
    updateGeometry();
}

QSize TimeSeriesChartView::sizeHint() const {
    QSize hint = QChartView::sizeHint();
    if (m_plotHeights)
        hint.setHeight(leastViewHeight(chart(), m_plotHeights->second));
    return hint;
}

// Replaces all earlier markers and makes one series per colour, since a scatter series has a
// single colour: red, green, red gives two series, the red one with two points. Markers do not
// widen the value axis, whose range setPoints takes from the points or the set range.
void TimeSeriesChartView::setMarkers(const std::vector<Marker>& markers) {
    for (QScatterSeries* series : m_markerSeries) {
        // Removing a series hands its ownership back from the chart, so it must be deleted here.
        chart()->removeSeries(series);
        delete series;
    }
    m_markerSeries.clear();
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
            leaveOutOfLegend(chart(), series);
            series->attachAxis(m_xAxis);
            series->attachAxis(m_yAxis);
            m_markerSeries.push_back(series);
        } else {
            series = *found;
        }
        series->append(plottedInstant(marker.date), marker.value);
    }
}

// Looks through all the instants and needs no order. No instants give no index, and on a tie the
// earlier index stays because the comparison is strict: noons at 0 and 86400000 with an instant of
// 43200000 are both 43200 seconds away, so index 0 wins.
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
    // Moving the mouse within reach of the same point redraws nothing and sends no signal.
    if (next == m_hovered)
        return;
    m_hovered = next;
    // The rule and dot are moved before the signal, so a listener finds the view already up to
    // date.
    updateMarker();
    Q_EMIT hoveredIndexChanged();
}

void TimeSeriesChartView::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    if (m_points.empty())
        return;
    // The position goes from view to scene to chart coordinates, as both plotArea and mapToValue
    // work in the chart's own.
    const QPointF scene = mapToScene(event->position().toPoint());
    const QPointF inChart = chart()->mapFromScene(scene);
    if (!chart()->plotArea().contains(inChart)) {
        hoverInstant(std::nullopt);
        return;
    }
    // The area's axes do the conversion, so x comes back in the milliseconds the points are
    // plotted in.
    const QPointF value = chart()->mapToValue(inChart, m_area);
    hoverInstant(static_cast<qint64>(value.x()));
    if (m_hovered && *m_hovered < m_points.size()) {
        const Point& point = m_points[*m_hovered];
        QToolTip::showText(event->globalPosition().toPoint(),
                           point.date.formattedShort(ledra::LocaleFormat::userLocaleName()) + QStringLiteral(": ") +
                               axisValueText(point.value, m_style),
                           this);
    }
}

void TimeSeriesChartView::leaveEvent(QEvent* event) {
    QChartView::leaveEvent(event);
    hoverInstant(std::nullopt);
    QToolTip::hideText();
}

// Redraws the rule and dot from the hovered index alone, so it can be called after any change of
// points, axis or hover; no index, or one past the end, clears both.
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
