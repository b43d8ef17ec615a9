// The loan's amortisation schedule at the window's least size, on a laptop and on a large screen,
// in US English and German, with the sample household and a mortgage of a long name: every column
// is as wide as its figures, so none is cut, and the table never scrolls sideways.

#include "HouseholdWindowTestSupport.h"
#include "Views/Loans/LoansAndDebtView.h"

#include <QScrollArea>
#include <QScrollBar>

using quillfen::SidebarDestination;
using quillfen::testing::expectFiguresWhole;

namespace {

using ScheduleFitTest = quillfen::testing::HouseholdWindowTest;

TEST_F(ScheduleFitTest, EveryColumnShowsItsFiguresWhole) {
    showHousehold();
    atEverySize([&](QSize size) {
        visit(SidebarDestination(SidebarDestination::Kind::loansAndDebt), size);
        QTableView* schedule = nullptr;
        ASSERT_TRUE(m_fixture.waitFor([&] {
            schedule = m_window.findChild<QTableView*>(QStringLiteral("scheduleTable"));
            return schedule && schedule->isVisible() && schedule->model()->rowCount() > 0;
        }));
        settle();
        const QAbstractItemModel* model = schedule->model();
        std::vector<int> columns;
        for (int column = 0; column < model->columnCount(); ++column)
            columns.push_back(column);
        ASSERT_GE(columns.size(), 8U);
        expectFiguresWhole(*schedule, columns);
        // The payment number takes the room of its digits and no more than a few of them.
        const QFontMetrics metrics(schedule->font());
        EXPECT_LE(schedule->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("0000")) + 24);
        // The picture shows the schedule's head, as the user scrolls down to it.
        for (QWidget* p = schedule->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                scroll->verticalScrollBar()->setValue(schedule->mapTo(scroll->widget(), QPoint(0, 0)).y() - 40);
                break;
            }
        settle();
        saveScreenshot(QStringLiteral("loan-schedule"));
    });
}

} // namespace
