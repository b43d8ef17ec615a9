/*
 * Drives the search sheet through its widgets against a seeded vault, once per mode: typed text
 * becomes hits and a chosen hit moves the app state's selection, while bulk replace previews its
 * matches and then rewrites them. The expected counts, order and balance all rest on the one
 * account and three lines that the fixture adds before each test. Searching, finding and applying
 * finish after the call that starts them, so the tests wait on the view models or the list's rows
 * before they read a result. Widgets are found by object name, so a name changed in the sheet must
 * be changed here too.
 */
#include "Views/Vault/GlobalSearchSheet.h"

#include "AppTestSupport.h"
#include "ToolsTestSupport.h"
#include "ViewModels/Vault/BulkReplacePreviewModel.h"
#include "ViewModels/Vault/BulkReplaceViewModel.h"
#include "ViewModels/Vault/GlobalSearchHitModel.h"
#include "ViewModels/Vault/GlobalSearchViewModel.h"
#include "Views/Common/EmptyStateView.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using quillfen::GlobalSearchSheet;
using quillfen::SidebarDestination;
using quillfen::testing::insertTransaction;
using Mode = GlobalSearchSheet::Mode;
using namespace ledra::literals;

namespace {

// Built anew for each test, so the payees that one test replaces are back under their old names
// for the next.
class GlobalSearchSheetTest : public testing::Test {
protected:
    void SetUp() override {
        // The account comes first: add() files each line under the id kept here.
        m_checking =
            m_fixture.addAccount(QStringLiteral("Everyday Checking"), ledra::AccountType::checking, 2450_dollars);
        add(QStringLiteral("Blue Bottle Coffee"), -(5_dollars), ledra::LocalDate(2024, 3, 3), QStringLiteral("Latte"));
        add(QStringLiteral("Coffee Beans Co"), -(12_dollars), ledra::LocalDate(2024, 3, 2));
        add(QStringLiteral("Payroll"), 2100_dollars, ledra::LocalDate(2024, 3, 1));
    }
    // The sign alone picks the kind: -5 dollars becomes a withdrawal and 2,100 a deposit. A zero
    // amount would count as a deposit too, as it is not negative.
    void add(const QString& payee, ledra::MoneyAmount amount, ledra::LocalDate date,
             std::optional<QString> memo = std::nullopt) {
        insertTransaction(m_fixture.vault(), {.accountId = m_checking,
                                              .payee = payee,
                                              .amount = amount,
                                              .date = date,
                                              .memo = std::move(memo),
                                              .kind = amount.isNegative() ? ledra::TransactionKind::withdrawal
                                                                          : ledra::TransactionKind::deposit});
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. A missing
    // widget is therefore reported by name, and the caller still gets the null pointer.
    template <typename T> T* child(GlobalSearchSheet& sheet, const char* name) {
        T* widget = sheet.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString emptyStateTitle(GlobalSearchSheet& sheet, const char* name) {
        return child<quillfen::EmptyStateView>(sheet, name)->title();
    }

    quillfen::testing::AppStateFixture m_fixture;
    QString m_checking;
};

TEST_F(GlobalSearchSheetTest, HitsFollowTheTextAndChoosingOneOpensItsAccount) {
    GlobalSearchSheet sheet(m_fixture.state(), m_fixture.vault(), Mode::search);
    sheet.show();
    EXPECT_EQ(sheet.size(), GlobalSearchSheet::kSize);
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Global Search"));
    EXPECT_EQ(emptyStateTitle(sheet, "searchEmptyState"), QStringLiteral("Search Your Entire Vault"));
    auto* field = child<QLineEdit>(sheet, "searchField");
    auto* clear = child<QToolButton>(sheet, "clearSearchButton");
    // isVisible() is also false for a child of a hidden window, so this check and the next one
    // mean something only because the sheet was shown first.
    EXPECT_FALSE(clear->isVisible());

    // Three spaces are enough to bring up the clear button, but they are not searched for: the
    // opening title stays instead of the one for no matches.
    QTest::keyClicks(field, QStringLiteral("   "));
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(emptyStateTitle(sheet, "searchEmptyState"), QStringLiteral("Search Your Entire Vault"));

    field->setText(QStringLiteral("zzz"));
    // The wait ends at once if no search is running, so the title check below relies on setText()
    // having started one before it returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.searchViewModel()->isSearching(); }));
    EXPECT_EQ(emptyStateTitle(sheet, "searchEmptyState"), QStringLiteral("No Matches Found"));

    // keyClicks() types at the cursor, so the old text has to go first. The capitals show that
    // case is ignored: the payees are spelled "Coffee".
    field->clear();
    QTest::keyClicks(field, QStringLiteral("COFFEE"));
    auto* list = child<QListView>(sheet, "searchResults");
    // Keeps checking the model's structure and signals for the rest of the test, through the mode
    // switches below.
    QAbstractItemModelTester tester(list->model());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && list->model()->rowCount() == 2; }));
    const QModelIndex first = list->model()->index(0, 0);
    EXPECT_EQ(first.data().toString(), QStringLiteral("Blue Bottle Coffee"));
    // The account's name and the memo are joined by a bullet. This is the one seeded line that has
    // a memo, and it is expected ahead of the other coffee line, which is a day older.
    EXPECT_EQ(first.data(quillfen::GlobalSearchHitModel::SubtitleRole).toString(),
              QStringLiteral("Everyday Checking \u2022 Latte"));
    EXPECT_EQ(first.data(quillfen::GlobalSearchHitModel::BadgeRole).toString(), QStringLiteral("Transaction"));
    EXPECT_EQ(first.data(quillfen::GlobalSearchHitModel::AmountTextRole).toString(), QStringLiteral("-$5.00"));

    // Switching modes only swaps the content.
    child<QPushButton>(sheet, "bulkModeButton")->click();
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Bulk Find & Replace"));
    child<QPushButton>(sheet, "searchModeButton")->click();
    EXPECT_EQ(field->text(), QStringLiteral("COFFEE"));
    EXPECT_EQ(list->model()->rowCount(), 2);

    // The index was taken before the mode switches. A plain QModelIndex holds only while the model
    // is left unchanged, so the click also depends on the rows having stayed put. visualRect() is
    // in viewport coordinates, which is why the viewport gets the click and not the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    EXPECT_EQ(m_fixture.state().selection(), SidebarDestination::account(m_checking));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(GlobalSearchSheetTest, TheKeyboardWalksTheResultsAndReturnOpensTheLineInItsRegister) {
    GlobalSearchSheet sheet(m_fixture.state(), m_fixture.vault(), Mode::search);
    sheet.show();
    auto* field = child<QLineEdit>(sheet, "searchField");
    // focusWidget() gives the child that has or would get the focus within the sheet, so the check
    // doesn't need the window to be active.
    EXPECT_EQ(sheet.focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("coffee"));
    auto* list = child<QListView>(sheet, "searchResults");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && list->model()->rowCount() == 2; }));
    // Each key goes straight to the widget named in the call, wherever the focus is. Moves of the
    // focus are therefore checked on their own.
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1);
    // The first Up goes from row 1 to row 0, the second leaves the list at its top.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(sheet.focusWidget(), field) << "Up from the first result goes back to the field";
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    // Read before Return closes the sheet. Comparing this text with the payee of the revealed line
    // holds for whichever row the second walk ended on.
    const QString chosen = list->currentIndex().data().toString();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(m_fixture.state().selection(), SidebarDestination::account(m_checking));
    // The register that opens for the account selects the chosen line.
    ASSERT_TRUE(m_fixture.state().revealedTransactionId().has_value());
    const auto line = m_fixture.vault().ledger().fetchTransaction(*m_fixture.state().revealedTransactionId());
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->transaction.payeeName, chosen);
}

TEST_F(GlobalSearchSheetTest, AnAccountHitShowsItsBalanceAsAPositiveDollarAmount) {
    GlobalSearchSheet sheet(m_fixture.state(), m_fixture.vault(), Mode::search);
    sheet.findChild<QLineEdit*>(QStringLiteral("searchField"))->setText(QStringLiteral("everyday"));
    auto* list = child<QListView>(sheet, "searchResults");
    // The sheet is never shown here, so the wait looks at the rows alone; a condition on
    // isVisible() would never come true.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() >= 1; }));
    const QModelIndex account = list->model()->index(0, 0);
    EXPECT_EQ(account.data(quillfen::GlobalSearchHitModel::BadgeRole).toString(), QStringLiteral("Account"));
    // The balance is the opening 2,450 less 5 and 12, plus 2,100 of pay: 4,533. Changing a seeded
    // amount changes this text.
    EXPECT_EQ(account.data(quillfen::GlobalSearchHitModel::AmountTextRole).toString(), QStringLiteral("+$4,533.00"));
    EXPECT_TRUE(account.data(quillfen::GlobalSearchHitModel::AmountIsPositiveRole).toBool());
}

TEST_F(GlobalSearchSheetTest, BulkModePreviewsThenReplacesAndFindsAgain) {
    GlobalSearchSheet sheet(m_fixture.state(), m_fixture.vault(), Mode::bulkReplace);
    sheet.show();
    EXPECT_EQ(child<QLabel>(sheet, "sheetTitle")->text(), QStringLiteral("Bulk Find & Replace"));
    EXPECT_EQ(emptyStateTitle(sheet, "previewEmptyState"), QStringLiteral("Preview Matching Transactions"));
    auto* findPicker = child<QComboBox>(sheet, "findCategoryPicker");
    EXPECT_EQ(findPicker->itemText(0), QStringLiteral("Any Category"));
    // One entry more than there are categories, for the "Any Category" row at the top.
    EXPECT_EQ(findPicker->count(), static_cast<int>(m_fixture.state().categories().size()) + 1);
    EXPECT_EQ(child<QComboBox>(sheet, "replaceCategoryPicker")->itemText(0), QStringLiteral("Keep Category"));

    QTest::keyClicks(child<QLineEdit>(sheet, "findField"), QStringLiteral("coffee"));
    QTest::keyClicks(child<QLineEdit>(sheet, "replacePayeeField"), QStringLiteral("Cafe"));
    auto* apply = child<QPushButton>(sheet, "applyButton");
    child<QPushButton>(sheet, "findButton")->click();
    // Read before the event loop runs again: the click only starts the find, and Apply stays off
    // until the matches are in.
    EXPECT_FALSE(apply->isEnabled()) << "the preview is still loading";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.bulkViewModel()->isFinding(); }));
    EXPECT_EQ(child<QLabel>(sheet, "matchCountLabel")->text(), QStringLiteral("2 matching non-transfer transactions"));
    EXPECT_EQ(apply->text(), QStringLiteral("Apply Replace to All 2"));
    auto* table = child<QTableView>(sheet, "previewTable");
    QAbstractItemModelTester tester(table->model());
    // Row 0 is the line with the memo and row 1 the 12-dollar one, the same order as in the search
    // results.
    EXPECT_EQ(table->model()->index(0, quillfen::BulkReplacePreviewModel::MemoColumn).data().toString(),
              QStringLiteral("\u2014 Latte"));
    EXPECT_EQ(table->model()->index(1, quillfen::BulkReplacePreviewModel::AmountColumn).data().toString(),
              QStringLiteral("-$12.00"));
    ASSERT_TRUE(apply->isEnabled());

    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_fixture.state().toastMessage().has_value(); }));
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Updated 2 transactions"));
    // Applying is followed by another find, which may still be running when the toast appears.
    // Both flags must be down before the preview is read.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !sheet.bulkViewModel()->isFinding() && !sheet.bulkViewModel()->isApplying(); }));
    // Found again with the same text: the new payee no longer matches it.
    EXPECT_EQ(emptyStateTitle(sheet, "previewEmptyState"), QStringLiteral("Preview Matching Transactions"));
    // Applying keeps the form filled in and the sheet open, whereas choosing a search hit closes
    // it.
    EXPECT_EQ(child<QLineEdit>(sheet, "replacePayeeField")->text(), QStringLiteral("Cafe"));
    EXPECT_TRUE(sheet.isVisible());
}

// Saves a picture of each mode with its results in place, in an artifacts folder beside the test
// program.
TEST_F(GlobalSearchSheetTest, Screenshot) {
    GlobalSearchSheet sheet(m_fixture.state(), m_fixture.vault(), Mode::search);
    sheet.show();
    sheet.findChild<QLineEdit*>(QStringLiteral("searchField"))->setText(QStringLiteral("e"));
    auto* list = child<QListView>(sheet, "searchResults");
    // The account's name and both coffee payees contain an "e" and "Payroll" does not, which makes
    // at least three hits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && list->model()->rowCount() >= 3; }));
    QCoreApplication::processEvents();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // mkpath() also succeeds when the folder is already there, so a second run passes. save()
    // would not create the folder itself.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/global-search-sheet.png")));

    sheet.setMode(Mode::bulkReplace);
    sheet.findChild<QLineEdit*>(QStringLiteral("findField"))->setText(QStringLiteral("coffee"));
    sheet.findChild<QLineEdit*>(QStringLiteral("replacePayeeField"))->setText(QStringLiteral("Cafe"));
    sheet.findChild<QPushButton*>(QStringLiteral("findButton"))->click();
    // Without this wait the picture could be taken while the preview is still loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.bulkViewModel()->isFinding(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/bulk-replace-sheet.png")));
}

} // namespace
