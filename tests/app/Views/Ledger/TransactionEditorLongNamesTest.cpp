// The transaction editor's pickers with names longer than they have room for: each gives way at
// its end with an ellipsis, its whole name its tool tip, also right after the user picked it.

#include "Views/Ledger/TransactionEditorSheet.h"

#include "AccountScreensTestSupport.h"
#include "App/AppState.h"
#include "RegisterTestSupport.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "SheetScreenshotSupport.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Ledger/SplitEditorView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::MoneyAmount;

// Handling one event can post others, such as the layout requests and repaints that follow a
// resize, so a single pass may stop halfway. Four passes carry such chains through. The count is
// fixed and no time is spent waiting, so work that finishes later needs waitFor instead.
void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The picker shows the start of `name` and an ellipsis, the whole name its tool tip.
void expectShortened(const QComboBox& picker, const QString& name) {
    // Shortening concerns what is drawn: the picker's own text stays the whole name, so lookups
    // and saving by text are unaffected.
    EXPECT_EQ(picker.currentText(), name);
    const QString shown = picker.property("shownName").toString();
    // The ellipsis is a single QChar, so chopped(1) takes off exactly that and the rest must be a
    // prefix of the name: "Food : Groc…" becomes "Food : Groc". A name shown whole fails here,
    // since it has no ellipsis at its end.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_GT(shown.size(), 8) << "too few letters: " << shown.toStdString();
    EXPECT_EQ(picker.toolTip(), plainToolTip(name));
}

// Gives both tests a vault with one account, one long category and one long report title, and a
// 1020x680 window as the sheet's parent.
class TransactionEditorLongNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.waitForAccounts(1));
        const ledra::Category food = harness.vault().categories().createCategory(
            QStringLiteral("Food"), std::nullopt, ledra::CategoryKind::expense, false, std::nullopt);
        (void)harness.vault().categories().createCategory(QStringLiteral("Groceries, Household Supplies and Cleaning"),
                                                          food.id, ledra::CategoryKind::expense, false, std::nullopt);
        // The category is written to the vault but the sheet fills its pickers from the app state,
        // which learns of it later. Without this wait the picker could open without the long name.
        ASSERT_TRUE(harness.waitFor([&] {
            for (const auto& item : harness.state().categories())
                if (item.fullName() == kCategory)
                    return true;
            return false;
        }));
        ledra::ExpenseReport report;
        report.id = ledra::newRecordId();
        report.title = kReport;
        // The id comes from the saved record, because the draft of the second test refers to the
        // report by it.
        m_report = harness.vault().expenses().saveReport(report).id;
        m_window.resize(1020, 680);
        m_window.show();
    }

    // The save callback accepts whatever it is given and stores nothing, as these tests look at
    // the pickers alone. The sheet is made the active window because the focus checks need one.
    std::unique_ptr<TransactionEditorSheet> showSheet(std::optional<ledra::RegisterEntry> entry) {
        auto sheet = std::make_unique<TransactionEditorSheet>(
            harness.state(), checking, std::move(entry), [](const ledra::TransactionDraft&) { return true; },
            &m_window);
        sheet->show();
        QApplication::setActiveWindow(sheet.get());
        settle();
        return sheet;
    }

    // Must match the two names created in SetUp joined as "parent : child"; if they drift apart,
    // the wait in SetUp runs out.
    const QString kCategory = QStringLiteral("Food : Groceries, Household Supplies and Cleaning");
    const QString kReport = QStringLiteral("Northeast Regional Sales Conference and Client Onsite Visits, Q3 2026");
    // Declared before `checking`, whose initialiser already writes to the harness's vault; members
    // are built in the order they are declared.
    screentest::AppStateHarness harness;
    ledra::Account checking = registertest::addAccount(harness.vault(), QStringLiteral("Checking"));
    QWidget m_window;
    QString m_report;
};

// A split line's category picked by typing and the list, the caret still in the picker; then the
// split line's expense report picker.
TEST_F(TransactionEditorLongNamesTest, ASplitLinesPickedCategoryAndItsExpenseReportGiveWay) {
    auto sheet = showSheet(std::nullopt);
    sheet->findChild<QLineEdit*>(QStringLiteral("amountField"))->setText(QStringLiteral("100.00"));
    sheet->findChild<QCheckBox*>(QStringLiteral("splitToggle"))->setChecked(true);
    settle();
    auto* category = sheet->findChild<QComboBox*>(QStringLiteral("splitCategoryPicker"));
    ASSERT_NE(category, nullptr);
    category->setFocus(Qt::TabFocusReason);
    // The typed text begins in the middle of "Food : Groceries, …", so the match is made inside
    // the full name. Down then highlights the first offer and Return takes it.
    QTest::keyClicks(category->lineEdit(), QStringLiteral("Groceries, H"));
    QAbstractItemView* found = category->completer()->popup();
    ASSERT_TRUE(found->isVisible());
    QTest::keyClick(found, Qt::Key_Down);
    QTest::keyClick(found, Qt::Key_Return);
    settle();
    // The point of the case is a picker that still has the focus: the name must be shortened right
    // after the pick, without waiting for the user to leave the field.
    ASSERT_TRUE(category->hasFocus());
    expectShortened(*category, kCategory);
    quillfen::sheetshots::saveScreenshot(*sheet, QStringLiteral("split-line-long-category-picked.png"));
    // A key that moves the caret shows the whole name to edit.
    QTest::keyClick(category->lineEdit(), Qt::Key_End);
    EXPECT_FALSE(category->lineEdit()->findChild<QWidget*>(QStringLiteral("shortenedName"))->isVisible());
    EXPECT_EQ(category->property("shownName").toString(), kCategory);

    sheet->findChild<QToolButton*>(QStringLiteral("splitReimbursableButton"))->click();
    settle();
    auto* report = sheet->findChild<QComboBox*>(QStringLiteral("splitExpenseReportPicker"));
    ASSERT_NE(report, nullptr);
    report->setCurrentIndex(report->findText(kReport));
    settle();
    expectShortened(*report, kReport);
    // The category picker is looked up again instead of reusing `category`, since the pointer may
    // not outlive the change to its line.
    expectShortened(*sheet->findChild<QComboBox*>(QStringLiteral("splitCategoryPicker")), kCategory);
    // The names must give way inside the pickers; a picker that asked for its full text width
    // would push the sheet past 580.
    EXPECT_EQ(sheet->width(), 580);
    sheet->done(QDialog::Rejected);
}

// Edit Transaction of a reimbursable line assigned to a report of a long title.
TEST_F(TransactionEditorLongNamesTest, EditTransactionsExpenseReportGivesWay) {
    ledra::TransactionDraft draft;
    draft.accountId = checking.id;
    draft.date = ledra::LocalDate(2024, 3, 1);
    draft.payeeName = QStringLiteral("Hotel");
    draft.amount = MoneyAmount::dollars(-320);
    draft.kind = ledra::TransactionKind::withdrawal;
    draft.isReimbursable = true;
    draft.expenseReportId = m_report;
    const ledra::Transaction saved = harness.vault().ledger().saveTransaction(draft);
    RegisterViewModel model(harness.vault(), checking.id);
    // The register model loads its entries after construction, so entry 0 exists only once this
    // wait has succeeded.
    ASSERT_TRUE(registertest::waitFor([&] { return model.entries().size() == 1; }));
    ASSERT_EQ(model.entries()[0].id(), saved.id);

    auto sheet = showSheet(model.entries()[0]);
    auto* report = sheet->findChild<QComboBox*>(QStringLiteral("expenseReportPicker"));
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->isVisible());
    expectShortened(*report, kReport);
    EXPECT_EQ(sheet->width(), 580);
    quillfen::sheetshots::saveScreenshot(*sheet, QStringLiteral("edit-transaction-long-expense-report.png"));
    sheet->done(QDialog::Rejected);
}

} // namespace
} // namespace quillfen
