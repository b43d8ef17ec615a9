// The window with accounts and payees written right to left beside the sample household's, an
// 80-character payee and a Chinese one without spaces, at the least size and at 1600 x 1000.

#include "HouseholdWindowTestSupport.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Shell/SidebarModel.h"
#include "Views/Common/NameDirection.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Shell/SidebarView.h"

#include <QApplication>
#include <QTableView>

using quillfen::SidebarDestination;
using namespace ledra::literals;

namespace {

using RightToLeftWindowTest = quillfen::testing::HouseholdWindowTest;

// Reached from the sidebar by the keyboard, the Hebrew account's register shows every figure and
// label whole and never scrolls sideways, whatever its names; the sidebar and the title name it.
TEST_F(RightToLeftWindowTest, AnAccountWrittenRightToLeftOpensFromTheKeyboardAndFitsItsRegister) {
    showHousehold();
    const QString hebrew = QStringLiteral("חשבון עו״ש משפחתי בבנק הפועלים סניף רמת גן");
    const QString arabic = QStringLiteral("حساب التوفير العائلي في البنك الأهلي التجاري");
    const QString account = m_fixture.addAccount(hebrew, ledra::AccountType::checking, 18'250_dollars);
    (void)m_fixture.addAccount(arabic, ledra::AccountType::savings, 1'250'000_dollars);
    const QStringList payees{
        QStringLiteral("שופרסל דיל רמת גן – קניות שבועיות למשפחה"),
        QStringLiteral("حساب Quillfen للعائلة – تحويل شهري"),
        QStringLiteral("Oakridge Properties Residential Leasing Management and Maintenance Services LLC."),
        QStringLiteral("北京朝阳区建国门外大街国际贸易中心地下一层美食广场连锁餐饮管理有限公司")};
    ASSERT_EQ(payees[2].size(), 80);
    int day = 1;
    for (const QString& payee : payees)
        m_fixture.addTransaction(account, ledra::MoneyAmount::cents(-1234567), payee, ledra::LocalDate(2026, 3, day++));
    ASSERT_TRUE(m_fixture.waitFor([&] { return m_fixture.state().accountSummaries().size() >= 10; }));

    for (const QSize size : {quillfen::MainWindow::kMinimumSize, QSize(1600, 1000)}) {
        SCOPED_TRACE(where(size).toStdString());
        visit(SidebarDestination::home(), size);
        auto* sidebar = m_window.findChild<quillfen::SidebarView*>(QStringLiteral("sidebar"));
        ASSERT_NE(sidebar, nullptr);
        QApplication::setActiveWindow(&m_window);
        sidebar->setFocus(Qt::TabFocusReason);
        for (int step = 0; step < 30 && m_fixture.state().selection() != SidebarDestination::account(account); ++step)
            QTest::keyClick(sidebar, Qt::Key_Down);
        settle();
        ASSERT_EQ(m_fixture.state().selection(), SidebarDestination::account(account));
        EXPECT_EQ(quillfen::withoutIsolates(m_window.windowTitle()).section(QStringLiteral(" \u2014 "), 0, 0), hebrew);

        auto* page = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
        ASSERT_NE(page, nullptr);
        auto* table = page->findChild<QTableView*>(QStringLiteral("registerTable"));
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(m_fixture.waitFor([&] { return table->model()->rowCount() == payees.size(); }));
        settle();
        quillfen::testing::expectNoSidewaysScroll(m_window);
        quillfen::testing::expectFiguresFitTheirCells(m_window);
        quillfen::testing::expectLabelsAndButtonsWhole(*page, "register");
        saveScreenshot(QStringLiteral("right-to-left-register"));
    }
}

} // namespace
