#include "Views/Common/TimeSeriesChartView.h"

#include "Views/Common/ChartBuilders.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QCoreApplication>
#include <QLegend>
#include <QMouseEvent>
#include <QPalette>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using ledra::LocalDate;
using quillfen::TimeSeriesChartView;

QStringList labelsOf(QAbstractAxis* axis) { return qobject_cast<QCategoryAxis*>(axis)->categoriesLabels(); }

TEST(TimeSeriesChartViewTest, AxesAreRoundAndTheLegendNamesBothLines) {
    TimeSeriesChartView view;
    view.setSeriesNames(QStringLiteral("Market Value"), QStringLiteral("Cost Basis"));
    view.setPoints({{LocalDate(2026, 11, 1), 23830, 20000.0},
                    {LocalDate(2026, 12, 1), 31000, 20000.0},
                    {LocalDate(2027, 1, 15), 43959, 20000.0}},
                   Qt::darkGreen);
    view.resize(900, 400);
    view.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QChart* chart = view.chart();
    // $20,000 to $43,959 with a little room: steps of $5,000 from $15,000 to $45,000, each
    // labelled. "Nov 2026" is centred on the plot's corner, so the axis reaches a little below its
    // lowest tick: the lowest label stands at least half a line above the foot, clear of it.
    auto* values = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Vertical).front());
    EXPECT_LT(values->min(), 15000);
    EXPECT_EQ(values->max(), 45000);
    EXPECT_EQ(labelsOf(values),
              (QStringList{"$15,000", "$20,000", "$25,000", "$30,000", "$35,000", "$40,000", "$45,000"}));
    const auto* days = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).front());
    const qreal lowestTick = chart->mapToPosition(QPointF(days->min(), 15000)).y();
    EXPECT_LE(lowestTick, chart->plotArea().bottom() - QFontMetricsF(values->labelsFont()).height() / 2);
    EXPECT_EQ(labelsOf(chart->axes(Qt::Horizontal).front()), (QStringList{"Nov 2026", "Dec", "Jan 2027"}));
    EXPECT_TRUE(chart->legend()->isVisible());
    EXPECT_TRUE(chart->title().isEmpty());

    // Without a basis the one line's name is the title.
    view.setSeriesNames(QStringLiteral("Net Worth"), QString());
    view.setPoints({{LocalDate(2026, 11, 1), 100, std::nullopt}, {LocalDate(2026, 12, 1), 200, std::nullopt}},
                   Qt::darkGreen);
    EXPECT_FALSE(chart->legend()->isVisible());
    EXPECT_EQ(chart->title(), QStringLiteral("Net Worth"));
}

TEST(TimeSeriesChartViewTest, ThePointerShowsTheDayAndAmountInTheCurrency) {
    TimeSeriesChartView view;
    view.setPoints({{LocalDate(2027, 1, 1), 1000, std::nullopt}, {LocalDate(2027, 1, 31), 1234.5, std::nullopt}},
                   Qt::darkGreen);
    view.resize(900, 400);
    view.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QRectF plot = view.chart()->plotArea();
    // Near the right edge: the second point.
    const QPoint at = view.mapFromScene(view.chart()->mapToScene(QPointF(plot.right() - 5, plot.center().y())));
    QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    ASSERT_EQ(view.hoveredIndex(), std::optional<size_t>(1));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("1/31/2027: $1,234.50"));
}

TEST(TimeSeriesChartViewTest, AxisTextFollowsADarkPalette) {
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(dark);
    TimeSeriesChartView view;
    view.setPoints({{LocalDate(2027, 1, 1), 1, std::nullopt}, {LocalDate(2027, 2, 1), 2, std::nullopt}}, Qt::green);
    for (QAbstractAxis* axis : view.chart()->axes())
        EXPECT_EQ(axis->labelsColor(), QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(before);
}

// The labels the chart shows, as the chart layer reports them: the texts of both axes, each
// inside the view and none over another, also where the first month's tick is the plot's corner.
TEST(TimeSeriesChartViewTest, AxisLabelsStayInsideTheViewAndClearOfEachOther) {
    const auto shownTexts = [](const TimeSeriesChartView& view) {
        QStringList texts;
        for (const quillfen::ShownAxisLabel& label : quillfen::shownAxisLabels(view))
            texts << label.text;
        texts.sort();
        return texts;
    };
    const auto expectClear = [](const TimeSeriesChartView& view) {
        const std::vector<quillfen::ShownAxisLabel> labels = quillfen::shownAxisLabels(view);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(QRectF(view.rect()).contains(labels[i].rect)) << labels[i].text.toStdString();
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].rect.adjusted(1, 1, -1, -1).intersects(labels[j].rect.adjusted(1, 1, -1, -1)))
                    << labels[i].text.toStdString() << " and " << labels[j].text.toStdString();
        }
    };
    TimeSeriesChartView view;
    view.setSeriesNames(QStringLiteral("Net Worth"), QString());
    std::vector<TimeSeriesChartView::Point> months;
    for (int month = 1; month <= 12; ++month)
        months.push_back({LocalDate(2026, month, 1), 40000.0 + month * 1000, std::nullopt});
    view.setPoints(months, Qt::darkGreen);
    view.resize(420, 240);
    view.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // $41,000 to $52,000 in 240 pixels: steps of $5,000 from $40,000, the lowest labelled too;
    // months every quarter.
    EXPECT_EQ(shownTexts(view),
              (QStringList{"$40,000", "$45,000", "$50,000", "$55,000", "Apr", "Jan 2026", "Jul", "Oct"}));
    expectClear(view);

    // From the middle of a month the first tick stands clear of the corner, and the foot keeps its label.
    months.front().date = LocalDate(2026, 1, 16);
    view.setPoints(months, Qt::darkGreen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownTexts(view).contains(QStringLiteral("$40,000")));
    EXPECT_FALSE(shownTexts(view).contains(QStringLiteral("Jan 2026")));
    expectClear(view);
}

} // namespace
