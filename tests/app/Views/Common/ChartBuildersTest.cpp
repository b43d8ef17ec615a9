#include "Views/Common/ChartBuilders.h"

#include "Views/Reports/ReportCharts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace quillfen;

TEST(ChartBuildersTest, OneNamedSeriesIsTheTitleAndSeveralGetALegend) {
    auto chart = std::make_unique<QChart>();
    auto* balance = makeLineSeries(QStringLiteral("Balance"), Qt::blue, 2, std::nullopt, chart.get());
    auto* fill = makeLineSeries(QString(), Qt::blue, 1, std::nullopt, chart.get());
    auto* rule = makeLineSeries(QStringLiteral("Warning"), Qt::red, 1, std::nullopt, chart.get());
    chart->addSeries(balance);
    chart->addSeries(fill);
    chart->addSeries(rule);
    // A rule with its own label stays out of the legend: one series is left.
    leaveOutOfLegend(chart.get(), rule);
    nameSeries(chart.get(), QStringLiteral("Projected <Balance>"));
    EXPECT_FALSE(chart->legend()->isVisible());
    EXPECT_EQ(chart->title(), QStringLiteral("Projected &lt;Balance&gt;"));
    leaveOutOfLegend(chart.get(), rule, false);
    nameSeries(chart.get(), QStringLiteral("Projected Balance"));
    EXPECT_TRUE(chart->legend()->isVisible());
    EXPECT_TRUE(chart->title().isEmpty());
}

TEST(ChartBuildersTest, AgeAxesTickAtRoundAgesFromTheFirst) {
    auto chart = std::make_unique<QChart>();
    QCategoryAxis* ages = makeCountAxis(43, 92, [](std::int64_t age) { return QString::number(age); }, chart.get());
    // Steps of five; 45 would crowd 43.
    EXPECT_EQ(ages->categoriesLabels(),
              (QStringList{"43", "50", "55", "60", "65", "70", "75", "80", "85", "90"}));
    EXPECT_EQ(ages->min(), 43);
    EXPECT_EQ(ages->max(), 92);
}

TEST(ChartBuildersTest, ABarUnderThePointerShowsItsCategorySeriesAndAmount) {
    reportviews::ChartSeries income{QStringLiteral("Income"), Qt::green, {7840, 7880}};
    reportviews::ChartSeries spending{QStringLiteral("Spending"), Qt::red, {7200, 8300.5}};
    std::unique_ptr<QChartView> view(reportviews::groupedBarChart(
        {QStringLiteral("Jan 2025"), QStringLiteral("Feb")}, {income, spending}, 230, nullptr));
    auto* bars = qobject_cast<QBarSeries*>(view->chart()->series().front());
    ASSERT_NE(bars, nullptr);
    Q_EMIT bars->hovered(true, 1, bars->barSets()[1]);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Feb: Spending $8,300.50"));
    EXPECT_TRUE(view->chart()->legend()->isVisible());
    Q_EMIT bars->hovered(false, 1, bars->barSets()[1]);
}

} // namespace
