/*
 * Turns the presentation's prepared numbers into three Qt Charts views. Each builder makes its
 * series as children of the chart, passes them to `attachAxes` with the ages and the highest
 * value, then names the series and wraps the chart in a view. The tax chart has a further stage,
 * since its vertical rules and their labels depend on the finished axes and plot area. The parent
 * must not be null: it is dereferenced to look up colours.
 */
#include "Views/Planners/RetirementPlannerCharts.h"

#include "Views/Common/ChartBuilders.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QCategoryAxis>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace quillfen {

namespace {

// Stops at the shorter list, so three ages with two values give two points. The points go in with
// a single replace, which avoids a signal for each one.
QLineSeries* pointsLine(const std::vector<double>& xs, const std::vector<double>& ys, QObject* parent) {
    auto* line = new QLineSeries(parent);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(xs.size()));
    for (std::size_t index = 0; index < xs.size() && index < ys.size(); ++index)
        points.append(QPointF(xs[index], ys[index]));
    line->replace(points);
    return line;
}

// max_element on an empty list returns the end, which must not be dereferenced, so no data counts
// as 0.
double highest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// The plans are worked in US dollars.
AxisLabelStyle dollars() { return moneyAxisStyle(QStringLiteral("USD")); }

// Rounds to a whole age, so a position of 66.6 reads "Age 67".
QString ageText(qreal age) { return QStringLiteral("Age ") + QString::number(std::llround(age)); }

// Both axes, the first and last age of the data, every series attached to both; tool tips name
// the age and the amount.
QValueAxis* attachAxes(QChart* chart, const std::vector<QAbstractSeries*>& series, const std::vector<double>& xs,
                       double maxY) {
    // The ages must be in ascending order, as the first and last entries are taken as the axis
    // ends. With no ages the axis runs from 0 to 1, so it still has a width.
    const auto firstX = static_cast<std::int64_t>(std::llround(xs.empty() ? 0.0 : xs.front()));
    const auto lastX = static_cast<std::int64_t>(std::llround(xs.empty() ? 1.0 : xs.back()));
    QCategoryAxis* xAxis =
        makeCountAxis(firstX, lastX, [](std::int64_t age) { return QString::number(age); }, chart);
    QValueAxis* yAxis = addSeriesOnAxes(chart, series, xAxis, 0, maxY, dollars());
    showValueToolTips(chart, dollars(), ageText);
    return yAxis;
}

void hideFromLegend(QChart* chart, QAbstractSeries* series) {
    leaveOutOfLegend(chart, series);
}

} // namespace

QWidget* makeTaxBucketsChart(const TaxBucketChartData& data, QWidget* parent) {
    auto* chart = new QChart;
    const std::array<SemanticColor, 3> colours = {SemanticColor::blue, SemanticColor::green, SemanticColor::purple};
    const std::array<double, 3> opacities = {0.70, 0.75, 0.70};
    const std::array<QString, 3> names = bucketSeriesNames();
    std::vector<QAbstractSeries*> series;
    // Each bucket fills from the top of the one below it, so the top edge is the total.
    QLineSeries* below = nullptr;
    for (std::size_t bucket = 0; bucket < 3; ++bucket) {
        QLineSeries* upper = pointsLine(data.ages, data.stackedTops[bucket], chart);
        // Each area gets a lower line of its own, a copy of the edge below; `below` only tells
        // whether there is one. For the first bucket the null lower line makes QAreaSeries fill
        // down to the bottom. With tops of 100, 150 and 180 at one age, the second area covers 100
        // to 150.
        QLineSeries* lower = below ? pointsLine(data.ages, data.stackedTops[bucket - 1], chart) : nullptr;
        auto* area = new QAreaSeries(upper, lower);
        area->setParent(chart);
        area->setName(names[bucket]);
        const QColor colour = withOpacity(colorOf(colours[bucket], *parent), opacities[bucket]);
        area->setBrush(colour);
        area->setPen(QPen(colour, 1));
        series.push_back(area);
        below = upper;
    }
    // The third edge is the total, so it alone sets the height, which holds as long as no bucket
    // is negative.
    const double maxY = highest(data.stackedTops[2]);
    std::vector<QLineSeries*> rules;
    for (const ChartRule& rule : data.rules) {
        const bool retire = rule.kind == ChartRule::Kind::retirement;
        const bool mortgage = rule.kind == ChartRule::Kind::mortgagePaid;
        const qreal width = retire ? 1.4 : mortgage ? 1.2 : 1.1;
        const std::pair<qreal, qreal> dash = retire ? std::pair<qreal, qreal>{5, 4} : std::pair<qreal, qreal>{3, 3};
        const double opacity = retire ? 1.0 : mortgage ? 0.85 : 0.80;
        // The line stays empty for now: its ends are those of the y axis, which exists only after
        // `attachAxes`, and that call needs the line in its list.
        QLineSeries* line =
            makeLineSeries(rule.label, withOpacity(colorOf(rule.color, *parent), opacity), width, dash, chart);
        line->setObjectName(QStringLiteral("chartRule"));
        rules.push_back(line);
        series.push_back(line);
    }
    QValueAxis* yAxis = attachAxes(chart, series, data.ages, maxY);
    // One line was pushed for each rule in the same order, so the index fits both lists. Two
    // points at the same age, one at each end of the axis, draw a vertical line across the full
    // height.
    for (std::size_t index = 0; index < rules.size(); ++index) {
        const auto x = static_cast<double>(data.rules[index].age);
        rules[index]->append(x, yAxis->min());
        rules[index]->append(x, yAxis->max());
        hideFromLegend(chart, rules[index]);
    }
    nameSeries(chart, QStringLiteral("Savings by Tax Treatment"));
    // The rules' labels sit over the plot's top edge and follow it on resize; one the presentation
    // keeps apart from the others (its rule may stand near theirs) takes a second row above the
    // first, clear of the axis's ticks.
    std::vector<QGraphicsSimpleTextItem*> labels;
    for (const ChartRule& rule : data.rules) {
        auto* label = new QGraphicsSimpleTextItem(rule.label, chart);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.75);
        font.setWeight(rule.kind == ChartRule::Kind::retirement     ? QFont::DemiBold
                       : rule.kind == ChartRule::Kind::mortgagePaid ? QFont::Medium
                                                                    : QFont::Normal);
        label->setFont(font);
        label->setBrush(colorOf(rule.color, *parent));
        // A QGraphicsSimpleTextItem is no QObject and has no object name, so the tag sits in data
        // slot 0.
        label->setData(0, QStringLiteral("chartRuleLabel"));
        labels.push_back(label);
    }
    // The handler runs on later resizes, when the caller's `data` may be gone, so it keeps its own
    // copy of the rules.
    const std::vector<ChartRule> ruleData = data.rules;
    // Nothing else positions the labels, so the connection is made before the view and margins
    // that lead to a layout. With the chart as context it ends together with the labels, which are
    // the chart's child items.
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [chart, labels, ruleData](const QRectF& plot) {
        for (std::size_t index = 0; index < labels.size(); ++index) {
            QGraphicsSimpleTextItem* label = labels[index];
            const qreal x = chart->mapToPosition(QPointF(static_cast<double>(ruleData[index].age), 0)).x();
            const QRectF box = label->boundingRect();
            // With the plot's top at 60 and a label 12 high, the first row starts at 47 and the
            // second at 35. `labelBelow` selects the second, higher row.
            const qreal y = plot.top() - box.height() * (ruleData[index].labelBelow ? 2 : 1) - 1;
            label->setPos(x - box.width() / 2, y);
        }
    });
    QChartView* view = makeChartView(chart, 255, parent);
    view->setObjectName(QStringLiteral("taxBucketsChart"));
    // Room above the plot for the two rows of labels.
    chart->setMargins(QMargins(0, 28, 28, 0));
    return view;
}

// The 10th percentile is used twice, as the lower edge of the wide band and as the dashed stress
// line. The bands have no outline, so that edge is drawn by the stress line alone. The height
// comes from the 90th percentile, the top of the wide band.
QWidget* makeMonteCarloChart(const MonteCarloChartData& data, QWidget* parent) {
    auto* chart = new QChart;
    const QColor accent = colorOf(SemanticColor::accent, *parent);
    auto* outer = new QAreaSeries(pointsLine(data.ages, data.p90, chart), pointsLine(data.ages, data.p10, chart));
    outer->setParent(chart);
    outer->setName(QStringLiteral("10th\u201390th"));
    outer->setBrush(withOpacity(accent, 0.14));
    outer->setPen(Qt::NoPen);
    auto* inner = new QAreaSeries(pointsLine(data.ages, data.p75, chart), pointsLine(data.ages, data.p25, chart));
    inner->setParent(chart);
    inner->setName(QStringLiteral("25th\u201375th"));
    inner->setBrush(withOpacity(accent, 0.24));
    inner->setPen(Qt::NoPen);
    QLineSeries* median = makeLineSeries(QStringLiteral("Median (50th)"), accent, 2.3, std::nullopt, chart);
    QLineSeries* stress = makeLineSeries(QStringLiteral("Stress Case (10th)"), colorOf(SemanticColor::orange, *parent),
                                         1.5, std::pair<qreal, qreal>{4, 3}, chart);
    QList<QPointF> medianPoints;
    QList<QPointF> stressPoints;
    // Unlike `pointsLine`, this loop doesn't check lengths: `p50` and `p10` need at least one
    // value for each age.
    for (std::size_t index = 0; index < data.ages.size(); ++index) {
        medianPoints.append(QPointF(data.ages[index], data.p50[index]));
        stressPoints.append(QPointF(data.ages[index], data.p10[index]));
    }
    median->replace(medianPoints);
    stress->replace(stressPoints);
    attachAxes(chart, {outer, inner, median, stress}, data.ages, highest(data.p90));
    nameSeries(chart, QStringLiteral("Projected Savings"));
    QChartView* view = makeChartView(chart, 245, parent);
    view->setObjectName(QStringLiteral("monteCarloChart"));
    return view;
}

QWidget* makeSocialSecurityChart(const SocialSecurityChartData& data, QWidget* parent) {
    auto* chart = new QChart;
    std::vector<QAbstractSeries*> series;
    double maxY = 0;
    std::vector<double> ages;
    for (const ClaimingLine& claiming : data.lines) {
        QLineSeries* line = makeLineSeries(claiming.label, colorOf(claiming.color, *parent), 2.2, std::nullopt, chart);
        QList<QPointF> points;
        for (std::size_t index = 0; index < claiming.ages.size(); ++index)
            points.append(QPointF(claiming.ages[index], claiming.cumulative[index]));
        line->replace(points);
        maxY = std::max(maxY, highest(claiming.cumulative));
        // The x axis takes the ages of the line that ends last, and on a tie the earlier line
        // stays. If lines start at 62, 67 and 70 and all end at 95, the first is kept and the axis
        // starts at 62; with >= it would start at 70 and cut off the others' early years.
        if (!claiming.ages.empty() && (ages.empty() || claiming.ages.back() > ages.back()))
            ages = claiming.ages;
        series.push_back(line);
    }
    attachAxes(chart, series, ages, maxY);
    nameSeries(chart, QStringLiteral("Cumulative Benefits"));
    QChartView* view = makeChartView(chart, 210, parent);
    view->setObjectName(QStringLiteral("socialSecurityChart"));
    return view;
}

} // namespace quillfen
