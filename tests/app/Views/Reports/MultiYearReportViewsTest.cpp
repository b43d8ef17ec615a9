/*
 * Checks where the reimbursable audit's bar chart really puts its bar, by comparing the rectangle
 * drawn in the scene with the rectangle of the year's axis label. The view is built from a
 * hand-made summary, shown, and given time to draw before anything is measured.
 */
#include "Views/Reports/AdvancedMultiYearReportsView.h"

#include "Models/Reports/MultiYearReportRows.h"
#include "Views/Common/ChartBuilders.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ledra::MoneyAmount;
using namespace quillfen;

// The bars of the colour the chart draws now (each of some width), in the view's coordinates.
std::vector<QRectF> drawnBars(const QChartView& view, const QColor& colour) {
    // Reads the scene's items because the series knows only values, not where its bars ended up.
    std::vector<QRectF> bars;
    for (QGraphicsItem* item : view.scene()->items()) {
        const auto* bar = qgraphicsitem_cast<QGraphicsRectItem*>(item);
        if (!bar || bar->rect().width() <= 0 || bar->rect().height() <= 0 || !bar->isVisible())
            continue;
        // The fill colour tells a set's bars from the chart's other rectangles, such as
        // backgrounds, so it must match exactly.
        if (bar->brush().style() == Qt::NoBrush || bar->brush().color() != colour)
            continue;
        // Goes from the item's own coordinates through the scene to the view, the space in which
        // the bar can be compared with the axis label.
        bars.push_back(view.mapFromScene(bar->mapToScene(bar->rect())).boundingRect());
    }
    return bars;
}

// A year whose expenses were all reimbursed has one bar, standing on its year's label: the two
// statuses with nothing to show keep no slot beside it, and the legend names the one shown.
TEST(MultiYearReportViewsTest, TheReimbursableAuditsOnlyBarStandsOnItsYear) {
    ledra::ReimbursableAuditSummary audit;
    audit.yearlyRows = {{2026, MoneyAmount::dollars(4100), MoneyAmount::dollars(4100), {}, {}, 3, 0}};
    audit.grandTotalReimbursable = MoneyAmount::dollars(4100);
    audit.grandTotalReimbursed = MoneyAmount::dollars(4100);
    std::unique_ptr<QWidget> view(reportviews::makeReimbursableAuditView(audit, {}, nullptr));
    view->resize(1000, view->sizeHint().height());
    view->show();
    // The chart is laid out and drawn only once its window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    auto* chart = view->findChild<QChartView*>(QStringLiteral("reimbursableBarChart"));
    ASSERT_NE(chart, nullptr);

    auto* bars = qobject_cast<QBarSeries*>(chart->chart()->series().front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    EXPECT_EQ(bars->barSets().front()->label(), QStringLiteral("Reimbursed"));
    QStringList legend;
    for (const QLabel* name : view->findChildren<QLabel*>(QStringLiteral("chartLegendName")))
        legend << name->text();
    EXPECT_EQ(legend, QStringList{QStringLiteral("Reimbursed")});

    const QColor colour = bars->barSets().front()->color();
    // Drawing may finish later than the exposure, so this polls. Having exactly one bar also makes
    // the front() below valid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawnBars(*chart, colour).size() == 1; }));
    const QRectF bar = drawnBars(*chart, colour).front();
    std::optional<QRectF> year;
    for (const ShownAxisLabel& label : shownAxisLabels(*chart))
        if (label.text == QStringLiteral("2026"))
            year = label.rect;
    ASSERT_TRUE(year);
    // Two pixels allow for rounding. Empty slots kept for the other statuses would push the bar
    // off the label's centre.
    EXPECT_NEAR(bar.center().x(), year->center().x(), 2.0) << "the bar stands on its year's label";

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(view->grab().save(folder + QStringLiteral("/reports-reimbursable-audit-one-status.png")));
}

} // namespace
