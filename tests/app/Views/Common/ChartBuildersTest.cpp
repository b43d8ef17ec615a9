#include "Views/Common/ChartBuilders.h"

#include "ScreenFitChecks.h"
#include "Views/Common/DonutChart.h"
#include "Views/Reports/ReportCharts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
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

// Bars side by side keep no slot for a set with nothing to show; the sets left still name
// themselves in the legend, also one alone. Sets that are all empty all stay.
TEST(ChartBuildersTest, EmptyBarSetsKeepNoSlotAndTheOthersStillNameThemselves) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> values;
        QStringList shown;
        bool legend;
    };
    const Case cases[] = {
        {"one of three has figures", {{0, 0}, {120, 0}, {0, 0}}, {"B"}, true},
        {"two of three", {{40, 0}, {0, 0}, {0, 15}}, {"A", "C"}, true},
        {"none is empty", {{1}, {2}, {3}}, {"A", "B", "C"}, true},
        {"every one is empty", {{0}, {0}, {0}}, {"A", "B", "C"}, true},
        {"a negative figure is one", {{0, -5}, {0, 0}}, {"A"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<reportviews::ChartSeries> series;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            series.push_back({QString(QChar(u'A' + static_cast<char16_t>(i))), Qt::blue, c.values[i]});
        QStringList years;
        for (std::size_t i = 0; i < c.values.front().size(); ++i)
            years << QString::number(2024 + static_cast<int>(i));
        std::unique_ptr<QChartView> view(reportviews::groupedBarChart(years, series, 200, nullptr));
        auto* bars = qobject_cast<QBarSeries*>(view->chart()->series().front());
        ASSERT_NE(bars, nullptr);
        QStringList shown;
        for (const QBarSet* set : bars->barSets())
            shown << set->label();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(view->chart()->legend()->isVisible(), c.legend);
        EXPECT_TRUE(view->chart()->title().isEmpty());
    }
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

namespace {

using namespace quillfen;

TEST(ChartBuildersTest, AWrappingLegendNamesEachEntryWholeAsTyped) {
    std::unique_ptr<QChartView> view(makeDonutChart(
        {{QStringLiteral("Cash & Money Market"), 5}, {QStringLiteral("International <Equities>"), 3},
         {QStringLiteral("Fixed Income / Bonds"), 2}},
        0.58, nullptr));
    std::unique_ptr<QWidget> legend(makeWrappingLegend(view->chart(), nullptr));
    EXPECT_FALSE(view->chart()->legend()->isVisible());
    QStringList names;
    for (const QLabel* name : legend->findChildren<QLabel*>(QStringLiteral("chartLegendName"))) {
        names << name->text();
        EXPECT_EQ(name->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Cash & Money Market"), QStringLiteral("International <Equities>"),
                                  QStringLiteral("Fixed Income / Bonds")}));
    // In a narrow panel the entries go onto rows of their own rather than shortening.
    const int oneRow = legend->heightForWidth(2000);
    EXPECT_GE(legend->heightForWidth(legend->minimumSizeHint().width()), 3 * oneRow);
    legend->resize(legend->minimumSizeHint().width(), legend->heightForWidth(legend->minimumSizeHint().width()));
    legend->show();
    quillfen::testing::expectLegendWhole(*legend, names);
}

// The names of a ring's categories one a line under it in a narrow column: a name wider than the
// column wraps at its spaces, whole and as typed.
TEST(ChartBuildersTest, AListLegendWrapsALongNameWithinItsColumn) {
    const QString longName = QStringLiteral("Home & Housing : Rent, Homeowners Association Dues & Special Assessments");
    std::unique_ptr<QChartView> view(
        makeDonutChart({{longName, 1850}, {QStringLiteral("Food : <Groceries>"), 179}}, 0.55, nullptr));
    QWidget column;
    auto* stack = new QVBoxLayout(&column);
    stack->addWidget(makeListLegend(view->chart(), &column));
    column.setFixedWidth(280);
    column.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->chart()->legend()->isVisible());
    QStringList names;
    for (const QLabel* name : column.findChildren<QLabel*>(QStringLiteral("chartLegendName"))) {
        names << name->text();
        EXPECT_TRUE(name->wordWrap());
        EXPECT_EQ(name->textFormat(), Qt::PlainText);
        EXPECT_LE(name->geometry().right(), column.width());
        EXPECT_GE(name->height(), name->heightForWidth(name->width())) << name->text().toStdString();
    }
    EXPECT_EQ(names, (QStringList{longName, QStringLiteral("Food : <Groceries>")}));
    const QLabel* first = column.findChild<QLabel*>(QStringLiteral("chartLegendName"));
    EXPECT_GT(first->height(), 2 * first->fontMetrics().height() - 2) << "on one line, cut";
}

// A horizontal bar chart's names at its side wrap within their share of the chart, so none runs
// past the chart's edge and loses its start, in a narrow card and a wide one; a name written
// without spaces breaks between its characters.
TEST(ChartBuildersTest, TheNamesBesideHorizontalBarsKeepTheirStart) {
    const QStringList payees{QStringLiteral("Oakridge Properties Residential Leasing Management LLC"),
                             QStringLiteral("Trader Joe's"),
                             QStringLiteral("Blue Bottle Coffee Roasters & Espresso Bar (Downtown)"),
                             QStringLiteral("北京朝阳区国贸商城星巴克咖啡旗舰店有限公司")};
    for (const int width : {430, 800}) {
        SCOPED_TRACE(width);
        QWidget card;
        auto* stack = new QVBoxLayout(&card);
        QChartView* view = reportviews::horizontalBarChart(payees, {1850, 207.05, 14.9, 45.67}, Qt::blue, 180, &card);
        stack->addWidget(view);
        card.resize(width, 400);
        card.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
        quillfen::testing::expectAxisLabelsClear(card);
        QStringList shown;
        for (const ShownAxisLabel& label : shownAxisLabels(*view))
            if (!label.text.contains(u'$')) {
                // Lines broken at a space, and lines broken between characters.
                shown << QString(label.text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
                shown << QString(label.text).remove(QLatin1Char('\n'));
            }
        for (const QString& payee : payees)
            EXPECT_TRUE(shown.contains(payee)) << payee.toStdString() << " among " << shown.join(u'|').toStdString();
    }
}

TEST(ChartBuildersTest, AWrappingLegendLeavesOutWhatTheChartLeavesOut) {
    auto* chart = new QChart;
    auto* balance = makeLineSeries(QStringLiteral("Balance"), Qt::blue, 2, std::nullopt, chart);
    auto* basis = makeLineSeries(QStringLiteral("Basis"), Qt::gray, 1, std::nullopt, chart);
    auto* rule = makeLineSeries(QStringLiteral("Today"), Qt::red, 1, std::nullopt, chart);
    for (QLineSeries* series : {balance, basis, rule})
        chart->addSeries(series);
    leaveOutOfLegend(chart, rule);
    std::unique_ptr<QChartView> view(makeChartView(chart, 120, nullptr));
    std::unique_ptr<QWidget> legend(makeWrappingLegend(chart, nullptr));
    QStringList names;
    for (const QLabel* name : legend->findChildren<QLabel*>(QStringLiteral("chartLegendName")))
        names << name->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Balance"), QStringLiteral("Basis")}));
}

// A view kept at its least height holds the plot's room beside the date labels and the legend,
// with the legend at the chart's foot and beside its plot; beside, the legend takes none of the
// height, so the least view is shorter by the legend's row.
TEST(ChartBuildersTest, AViewKeepsRoomForItsPlotBesideTheDateLabelsAndLegend) {
    std::map<LegendPlace, int> least;
    for (const LegendPlace place : {LegendPlace::foot, LegendPlace::beside}) {
        SCOPED_TRACE(place == LegendPlace::foot ? "foot" : "beside");
        auto* chart = new QChart;
        auto* value = makeLineSeries(QStringLiteral("Market Value"), Qt::blue, 2, std::nullopt, chart);
        auto* basis = makeLineSeries(QStringLiteral("Cost Basis"), Qt::gray, 1, std::nullopt, chart);
        const ledra::LocalDate first(2026, 10, 1);
        const ledra::LocalDate last(2027, 1, 1);
        value->append(plottedInstant(first), 120000);
        value->append(plottedInstant(last), 96000);
        basis->append(plottedInstant(first), 100000);
        basis->append(plottedInstant(last), 100000);
        (void)addSeriesOnAxes(chart, {value, basis}, makeDateAxis(first, last, chart), 96000, 120000,
                              moneyAxisStyle(QStringLiteral("USD")));
        nameSeries(chart, QStringLiteral("Holdings"), place);
        QWidget screen;
        auto* column = new QVBoxLayout(&screen);
        QChartView* view = makeChartView(chart, 40, &screen);
        column->addWidget(view);
        reservePlotHeight(view, 64);
        EXPECT_EQ(view->minimumHeight(), leastViewHeight(chart, 64));
        EXPECT_GT(view->minimumHeight(), 64);
        least[place] = view->minimumHeight();
        // At the least height the screen can give it, the plot keeps its room and the labels under
        // it and the legend show whole.
        screen.resize(700, 0);
        screen.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(view->height(), view->minimumHeight());
        EXPECT_GE(chart->plotArea().height(), 56);
        quillfen::testing::expectChartWhole(*view);
    }
    // A row of legend is at least a line of its text high.
    EXPECT_GE(least[LegendPlace::foot] - least[LegendPlace::beside], QFontMetrics(QFont()).height());
}

} // namespace
