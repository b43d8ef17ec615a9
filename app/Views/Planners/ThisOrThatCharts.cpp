/*
 * Turns the calculator's curve points into two kinds of chart card. Each public function makes the
 * card, pairs every point it plots with an x position (a year number or a date), builds an x axis
 * from the first position to the last, and hands both to curveChart. That helper copies the
 * amounts into line series, so the pairs, which only point at the caller's points, are not needed
 * once the card is built.
 */
#include "Views/Planners/ThisOrThatCharts.h"

#include "ViewModels/Loans/LoanPresentation.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/PlanningWidgets.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCategoryAxis>
#include <QFrame>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillfen {

using ledra::FinancialCalculatorsEngine::ThisOrThatCurvePoint;

namespace {

// Hands back two things: the card, and through column its layout with the title already in the
// first row. The caller adds its chart below. column is written without a check, so it must point
// at a real variable.
QFrame* chartCard(const QString& title, const QString& objectName, QWidget* parent, QVBoxLayout** column) {
    QFrame* card = makeCard(objectName, 12, parent);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(14, 14, 14, 14);
    (*column)->setSpacing(8);
    (*column)->addWidget(plainText(title, QStringLiteral("chartCardTitle"), card, 1.05, QFont::DemiBold));
    return card;
}

// The invested value as a line over its gradient and the spent money dashed, on shared axes.
QChartView* curveChart(const std::vector<std::pair<qreal, const ThisOrThatCurvePoint*>>& points,
                       const QString& investedName, const QString& spentName, const QColor& tint, double topOpacity,
                       qreal lineWidth, qreal spentWidth, QAbstractAxis* xAxis,
                       const std::function<QString(qreal)>& placeText, int height, QWidget* parent) {
    auto* chart = new QChart;
    // The gradient needs a boundary series of its own. It gets the same points as the invested
    // line, which is drawn separately with its own name and width.
    auto* edge = new QLineSeries(chart);
    QLineSeries* invested = makeLineSeries(investedName, tint, lineWidth, std::nullopt, chart);
    QLineSeries* spent = makeLineSeries(spentName, colorOf(SemanticColor::secondary, *parent), spentWidth,
                                        std::pair<qreal, qreal>{4, 4}, chart);
    // Starting at 0 and taking in both curves gives one top for the shared y axis: with 1,200
    // invested and 1,000 spent as the highest values, it is 1,200.
    double maxY = 0;
    for (const auto& [x, point] : points) {
        const double value = chartUnits(point->investedValue);
        const double baseline = chartUnits(point->totalSpentBaseline);
        edge->append(x, value);
        invested->append(x, value);
        spent->append(x, baseline);
        maxY = std::max({maxY, value, baseline});
    }
    QAreaSeries* area = makeGradientArea(edge, tint, topOpacity, 0.0, chart);
    // The callers create the axis with no parent, because the chart does not exist yet. From here
    // the chart owns it.
    xAxis->setParent(chart);
    // The calculators work in US dollars.
    const AxisLabelStyle dollars = moneyAxisStyle(QStringLiteral("USD"));
    addSeriesOnAxes(chart, {area, invested, spent}, xAxis, 0, maxY, dollars);
    leaveOutOfLegend(chart, area);
    nameSeries(chart, investedName);
    showValueToolTips(chart, dollars, placeText);
    return makeChartView(chart, height, parent);
}

} // namespace

// parent must not be null, since the curve's colour is looked up from it.
QWidget* makeGrowthCurveCard(const QString& title, const std::vector<ThisOrThatCurvePoint>& points, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QFrame* card = chartCard(title, QStringLiteral("growthChartCard"), parent, &column);
    std::vector<std::pair<qreal, const ThisOrThatCurvePoint*>> plotted;
    for (const auto& point : points)
        plotted.emplace_back(static_cast<qreal>(point.yearIndex), &point);
    // The axis ends come from the first and last points, so the points must be in year order. With
    // no points the axis runs from 0 to 1 and still has a length.
    const auto first = plotted.empty() ? 0 : static_cast<std::int64_t>(std::llround(plotted.front().first));
    const auto last = plotted.empty() ? 1 : static_cast<std::int64_t>(std::llround(plotted.back().first));
    // Whole years only.
    QCategoryAxis* xAxis = makeCountAxis(first, last, [](std::int64_t year) { return QString::number(year); }, nullptr);
    const auto yearText = [](qreal year) { return QStringLiteral("Year ") + QString::number(std::llround(year)); };
    QChartView* view = curveChart(plotted, QStringLiteral("Invested"), QStringLiteral("Cash Spent"),
                                  colorOf(SemanticColor::green, *parent), 0.24, 2.2, 1.5, xAxis, yearText, 215, card);
    view->setObjectName(QStringLiteral("growthChart"));
    column->addWidget(view);
    return card;
}

QWidget* makePriceCurveCard(const QString& title,
                            const ledra::FinancialCalculatorsEngine::ThisOrThatHistoricalResult& result,
                            QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QFrame* card = chartCard(title, QStringLiteral("priceChartCard"), parent, &column);
    std::vector<std::pair<qreal, const ThisOrThatCurvePoint*>> plotted;
    for (const auto& point : result.curvePoints)
        if (point.date)
            plotted.emplace_back(plottedInstant(*point.date), &point);
    const ledra::LocalDate today = ledra::LocalDate::today();
    // The ends are the first and last dated points, which relies on date order. When no point has
    // a date, both ends are today.
    QCategoryAxis* xAxis = makeDateAxis(plotted.empty() ? today : plottedDay(plotted.front().first),
                                        plotted.empty() ? today : plottedDay(plotted.back().first), nullptr);
    // Only a negative gain is red, so breaking even counts as green.
    const SemanticColor outcome = result.opportunityGain.isNegative() ? SemanticColor::red : SemanticColor::green;
    QChartView* view = curveChart(plotted, result.symbol, QStringLiteral("Original Purchase"),
                                  colorOf(outcome, *parent), 0.22, 2.1, 1.4, xAxis, dayPlaceText(), 220, card);
    view->setObjectName(QStringLiteral("priceChart"));
    // Keeps the outcome's name on the view, so it can be read without comparing colours.
    view->setProperty("tint", caseName(outcome));
    column->addWidget(view);
    return card;
}

} // namespace quillfen
