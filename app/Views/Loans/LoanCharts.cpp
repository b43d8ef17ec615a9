/*
 * Turns an amortization schedule or a debt plan into a line chart with one shaded area. Each
 * builder walks its points once, filling the series and tracking the highest amount, then calls
 * finish() for the axes, tool tips and view. Legend changes come after that. Both take the date
 * range from the first and last element, so the list must not be empty and should run in date
 * order.
 */
#include "Views/Loans/LoanCharts.h"

#include "ViewModels/Loans/LoanPresentation.h"
#include "Views/Common/ChartBuilders.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCategoryAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

#include <algorithm>

namespace quillfen {

namespace {

// Every x value in both charts comes from here, so points of one date line up across the series.
qreal noonOf(const ledra::LocalDate& date) { return plottedInstant(date); }

QLineSeries* makeLine(const QString& name, const QColor& colour, qreal width, bool dashed, QObject* parent) {
    return makeLineSeries(name, colour, width,
                          dashed ? std::optional<std::pair<qreal, qreal>>({5.0, 4.0}) : std::nullopt, parent);
}

// Month ticks over the schedule's dates, amounts in US dollars, and the tool tips.
QChartView* finish(QChart* chart, const std::vector<QAbstractSeries*>& series, const ledra::LocalDate& first,
                   const ledra::LocalDate& last, double maxY, int height,
                   QWidget* parent) {
    // One style serves the axis labels and the tool tips, so both write amounts alike.
    const AxisLabelStyle dollars = moneyAxisStyle(QStringLiteral("USD"));
    addSeriesOnAxes(chart, series, makeDateAxis(first, last, chart), 0, maxY, dollars);
    showValueToolTips(chart, dollars, dayPlaceText());
    return makeChartView(chart, height, parent);
}

} // namespace

// The parent must not be null: it is dereferenced for the series colours.
QWidget* makeAmortizationChart(const std::vector<ledra::AmortizationRow>& rows, QWidget* parent) {
    auto* chart = new QChart;
    const QColor accent = seriesColour(ChartSeriesRole::balance, *parent);
    // Holds the same points as the balance line, but serves only as the edge of the shaded area.
    auto* areaEdge = new QLineSeries(chart);
    auto* balance = makeLine(QStringLiteral("Remaining Principal"), accent, 2, false, chart);
    auto* interest =
        makeLine(QStringLiteral("Cumulative Interest"), seriesColour(ChartSeriesRole::interest, *parent), 1.5, true, chart);
    double maxY = 0;
    for (const ledra::AmortizationRow& row : rows) {
        const qreal x = noonOf(row.date);
        areaEdge->append(x, chartUnits(row.remainingBalance));
        balance->append(x, chartUnits(row.remainingBalance));
        interest->append(x, chartUnits(row.cumulativeInterest));
        // The axis has to fit both lines, as cumulative interest can rise above the balance. With
        // a balance of 180000 and interest of 210000 in chart units, the top becomes 210000.
        maxY = std::max({maxY, chartUnits(row.remainingBalance), chartUnits(row.cumulativeInterest)});
    }
    QAreaSeries* area = makeGradientArea(areaEdge, accent, 0.25, 0.02, chart);
    QChartView* view = finish(chart, {area, balance, interest}, rows.front().date, rows.back().date, maxY, 210, parent);
    view->setObjectName(QStringLiteral("amortizationChart"));
    // Has to follow finish(), which puts the series on the chart: a legend has markers only for
    // series the chart holds.
    leaveOutOfLegend(chart, area);
    nameSeries(chart, QStringLiteral("Remaining Principal"));
    return view;
}

QWidget* makeTrajectoryChart(const std::vector<ledra::DebtTrajectoryPoint>& points, QWidget* parent) {
    auto* chart = new QChart;
    // The same RGB values as the green and orange tints in tintColor(), written out here, so a
    // change there does not reach this chart.
    const QColor green(0x2e, 0x9e, 0x4f);
    QColor orange(0xe8, 0x82, 0x1e);
    orange.setAlphaF(0.75);
    auto* baseline = makeLine(QStringLiteral("Minimums Only"), orange, 1.5, true, chart);
    auto* areaEdge = new QLineSeries(chart);
    auto* plan = makeLine(QStringLiteral("Your Strategy"), green, 2.2, false, chart);
    double maxY = 0;
    // Both lines get a point at each date. The top of the axis is the larger debt seen: 12000
    // against 9500 gives 12000.
    for (const ledra::DebtTrajectoryPoint& point : points) {
        const qreal x = noonOf(point.date);
        baseline->append(x, chartUnits(point.baselineRemainingDebt));
        areaEdge->append(x, chartUnits(point.strategyRemainingDebt));
        plan->append(x, chartUnits(point.strategyRemainingDebt));
        maxY = std::max({maxY, chartUnits(point.baselineRemainingDebt), chartUnits(point.strategyRemainingDebt)});
    }
    QAreaSeries* area = makeGradientArea(areaEdge, green, 0.24, 0.02, chart);
    // front() and back() are undefined on an empty vector, so the caller has to pass at least one
    // point.
    QChartView* view = finish(chart, {baseline, area, plan}, points.front().date, points.back().date, maxY, 230, parent);
    view->setObjectName(QStringLiteral("trajectoryChart"));
    leaveOutOfLegend(chart, area);
    nameSeries(chart, QStringLiteral("Remaining Debt"));
    return view;
}

} // namespace quillfen
