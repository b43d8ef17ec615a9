// Edit Transaction opened from the register over the window at its least size, on a laptop and on
// a large screen: it opens centred on the window, at the height it takes for its form.

#include "HouseholdWindowTestSupport.h"
#include "Services/Ledger/LedgerService.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Ledger/TransactionEditorSheet.h"

#include <QScreen>

using quillfen::SidebarDestination;

namespace {

using TransactionEditorPlacementTest = quillfen::testing::HouseholdWindowTest;

TEST_F(TransactionEditorPlacementTest, EditTransactionOpensCentredOnTheWindowAtEverySize) {
    showHousehold();
    QString checking;
    for (const auto& summary : m_fixture.state().accountSummaries())
        if (summary.account.name == QStringLiteral("Primary Checking"))
            checking = summary.id();
    ASSERT_FALSE(checking.isEmpty());
    const QRect screen = m_window.screen()->availableGeometry();
    for (const QSize size : {quillfen::MainWindow::kMinimumSize, QSize(1366, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(where(size).toStdString());
        visit(SidebarDestination::account(checking), size);
        // The test screen is smaller than the window: the window stands over its middle, so that a
        // sheet centred on the window is wholly on the screen.
        m_window.move(screen.center() - QPoint(size.width() / 2, size.height() / 2));
        settle();
        auto* view = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
        ASSERT_NE(view, nullptr);
        const std::vector<ledra::RegisterEntry> lines = m_fixture.vault().ledger().fetchRegister(checking, {});
        ASSERT_FALSE(lines.empty());
        view->editEntry(lines.front());
        settle();
        auto* sheet = m_window.findChild<quillfen::TransactionEditorSheet*>();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->isVisible());
        settle();
        const QRect window = m_window.geometry();
        const QRect placed = sheet->geometry();
        EXPECT_LE(std::abs(placed.center().x() - window.center().x()), 1) << placed.x() << " over " << window.x();
        EXPECT_LE(std::abs(placed.center().y() - window.center().y()), 1) << placed.y() << " over " << window.y();
        sheet->done(QDialog::Rejected);
        quillfen::testing::settleClosedSheets();
    }
}

} // namespace
