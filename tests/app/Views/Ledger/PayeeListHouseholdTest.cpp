// The transaction editor opened by keys alone over the sample household, at the window's least
// size, on a laptop and on a large screen, in US English and German: the payee suggestions drop
// over the form without moving a field, and Tab leaves them for Amount. The household's home shows
// a house in its register's header.

#include "HouseholdWindowTestSupport.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Ledger/TransactionEditorSheet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

using quillfen::SidebarDestination;
using quillfen::TransactionEditorSheet;

namespace {

using PayeeListHouseholdTest = quillfen::testing::HouseholdWindowTest;

std::optional<QString> accountNamed(const quillfen::AppState& state, const QString& name) {
    for (const auto& summary : state.accountSummaries())
        if (summary.account.name == name)
            return summary.account.id;
    return std::nullopt;
}

TEST_F(PayeeListHouseholdTest, TheSuggestionsDropOverTheFormAndTabLeavesThemForAmount) {
    showHousehold();
    const auto checking = accountNamed(m_fixture.state(), QStringLiteral("Primary Checking"));
    const auto cottage = accountNamed(m_fixture.state(), QStringLiteral("Lake Cottage"));
    ASSERT_TRUE(checking && cottage);
    atEverySize([&](QSize size) {
        visit(SidebarDestination::account(*checking), size);
        // The register has read its lines before the keys go to it.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            auto* reg = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
            return reg && !reg->viewModel().entries().empty();
        }));
        // The screens left behind are gone, as the event loop would have let them go.
        quillfen::testing::settleClosedSheets();
        QApplication::setActiveWindow(&m_window);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &m_window, Qt::Key_N, Qt::ControlModifier);
        TransactionEditorSheet* editor = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (auto* sheet : m_window.findChildren<TransactionEditorSheet*>())
                if (sheet->isVisible())
                    editor = sheet;
            return editor != nullptr;
        }));
        QApplication::setActiveWindow(editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        auto* payee = editor->findChild<QLineEdit*>(QStringLiteral("payeeField"));
        auto* amount = editor->findChild<QLineEdit*>(QStringLiteral("amountField"));
        ASSERT_EQ(QApplication::focusWidget(), payee);
        const QRect amountAt(amount->mapTo(editor, QPoint(0, 0)), amount->size());

        QTest::keyClicks(payee, QStringLiteral("Oak"));
        ASSERT_EQ(editor->shownSuggestions().size(), 1u);
        EXPECT_EQ(editor->shownSuggestions().front().name, QStringLiteral("Oakridge Properties"));
        EXPECT_EQ(QRect(amount->mapTo(editor, QPoint(0, 0)), amount->size()), amountAt);
        const auto* list = editor->findChild<QWidget*>(QStringLiteral("payeeSuggestions"));
        EXPECT_TRUE(QRect(list->mapTo(editor, QPoint(0, 0)), list->size()).contains(amountAt.center()));
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        const QString picture = QStringLiteral("transaction-editor-payee-list-%1-%2x%3.png")
                                    .arg(QLocale().name())
                                    .arg(size.width())
                                    .arg(size.height());
        EXPECT_TRUE(editor->grab().save(artifacts.filePath(picture)));

        QTest::keyClick(payee, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), amount);
        EXPECT_TRUE(editor->shownSuggestions().empty());
        EXPECT_EQ(payee->text(), QStringLiteral("Oak"));
        EXPECT_EQ(amount->text(), QString());

        // Nothing kept: Escape closes the sheet without asking.
        payee->clear();
        QTest::keyClick(amount, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.findChildren<TransactionEditorSheet*>().isEmpty(); }));
        quillfen::testing::settleClosedSheets();
        QApplication::setActiveWindow(&m_window);
    });
    atEverySize([&](QSize size) {
        visit(SidebarDestination::account(*cottage), size);
        const QLabel* icon = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (const QLabel* shown : m_window.findChildren<QLabel*>(QStringLiteral("accountTypeIcon")))
                if (shown->isVisible() && !shown->pixmap().isNull())
                    icon = shown;
            return icon != nullptr;
        }));
        EXPECT_EQ(icon->pixmap().toImage(),
                  quillfen::symbolIcon(QStringLiteral("house.fill"), *QApplication::style()).pixmap(20, 20).toImage());
        saveScreenshot(QStringLiteral("register-home-asset"));
    });
}

} // namespace
