#include "Views/Planners/ThisOrThatCharts.h"

#include "ViewModels/Loans/LoanPresentation.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/PlanningWidgets.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFrame>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace quillfen {

using ledra::FinancialCalculatorsEngine::ThisOrThatCurvePoint;

namespace {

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
                       qreal lineWidth, qreal spentWidth, QAbstractAxis* xAxis, int height, QWidget* parent) {
    auto* chart = new QChart;
    auto* edge = new QLineSeries(chart);
    QLineSeries* invested = makeLineSeries(investedName, tint, lineWidth, std::nullopt, chart);
    QLineSeries* spent = makeLineSeries(spentName, colorOf(SemanticColor::secondary, *parent), spentWidth,
                                        std::pair<qreal, qreal>{4, 4}, chart);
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
    xAxis->setParent(chart);
    addSeriesOnAxes(chart, {area, invested, spent}, xAxis, maxY);
    chart->legend()->setAlignment(Qt::AlignBottom);
    for (QLegendMarker* marker : chart->legend()->markers(area))
        marker->setVisible(false);
    return makeChartView(chart, height, parent);
}

} // namespace

QWidget* makeGrowthCurveCard(const QString& title, const std::vector<ThisOrThatCurvePoint>& points, QWidget* parent) {
    QVBoxLayout* column = nullptr;
    QFrame* card = chartCard(title, QStringLiteral("growthChartCard"), parent, &column);
    std::vector<std::pair<qreal, const ThisOrThatCurvePoint*>> plotted;
    for (const auto& point : points)
        plotted.emplace_back(static_cast<qreal>(point.yearIndex), &point);
    auto* xAxis = new QValueAxis;
    xAxis->setLabelFormat(QStringLiteral("%.0f"));
    if (!plotted.empty()) {
        const qreal first = plotted.front().first;
        const qreal last = std::max(plotted.back().first, first + 1);
        xAxis->setRange(first, last);
        // Whole years only, at most about ten marks.
        xAxis->setTickType(QValueAxis::TicksDynamic);
        xAxis->setTickAnchor(first);
        xAxis->setTickInterval(std::max<qreal>(1, std::ceil((last - first) / 10)));
    }
    QChartView* view = curveChart(plotted, QStringLiteral("Invested"), QStringLiteral("Cash Spent"),
                                  colorOf(SemanticColor::green, *parent), 0.24, 2.2, 1.5, xAxis, 215, card);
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
            plotted.emplace_back(
                static_cast<qreal>(point.date->toDate(QTimeZone::systemTimeZone()).toMSecsSinceEpoch()), &point);
    auto* xAxis = new QDateTimeAxis;
    xAxis->setFormat(QStringLiteral("MMM yyyy"));
    if (!plotted.empty())
        xAxis->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(plotted.front().first)),
                        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(plotted.back().first)));
    const SemanticColor outcome = result.opportunityGain.isNegative() ? SemanticColor::red : SemanticColor::green;
    QChartView* view = curveChart(plotted, result.symbol, QStringLiteral("Original Purchase"),
                                  colorOf(outcome, *parent), 0.22, 2.1, 1.4, xAxis, 220, card);
    view->setObjectName(QStringLiteral("priceChart"));
    view->setProperty("tint", caseName(outcome));
    column->addWidget(view);
    return card;
}

} // namespace quillfen
