/*
 * Drives the vault tools sheet through its real widgets, found by object name, against an
 * in-memory vault that starts with one account and one transaction. Showing the sheet starts an
 * integrity check and a storage count that finish later, so each test waits on settled() before it
 * reads those results. One test covers a healthy vault and the refused backup, one the repair of
 * two seeded problems, and the last saves a picture and checks that the sheet fits its window. The
 * outcome of a backup or repair is read from the shared app state, as an error or a toast.
 */
#include "Views/Vault/VaultToolsSheet.h"

#include "AppTestSupport.h"
#include "Services/Ledger/AttachmentService.h"
#include "SheetScreenshotSupport.h"
#include "ToolsTestSupport.h"
#include "ViewModels/Vault/VaultToolsViewModel.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using quillfen::VaultToolsSheet;
using quillfen::VaultToolsViewModel;
using quillfen::testing::insertTransaction;
using namespace ledra::literals;

namespace {

class VaultToolsSheetTest : public testing::Test {
protected:
    void SetUp() override {
        m_account = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 100_dollars);
        insertTransaction(m_fixture.vault(),
                          {.accountId = m_account, .payee = QStringLiteral("Rent"), .amount = -(900_dollars)});
    }
    // Seeds two separate integrity problems: a transfer whose counterpart id matches no
    // transaction, and an attachment whose record stays while its file is deleted. It must run
    // before the sheet is shown, so that the first check already sees both. The ASSERT returns
    // from this helper alone, not from the test that called it.
    void addProblems() {
        insertTransaction(m_fixture.vault(), {.accountId = m_account,
                                              .payee = QStringLiteral("To savings"),
                                              .amount = -(20_dollars),
                                              .kind = ledra::TransactionKind::transfer,
                                              .transferTransactionId = QStringLiteral("gone")});
        const ledra::DocumentAttachment lost = m_fixture.vault().attachments().attachFileData(
            "%PDF-1.4", QStringLiteral("Receipt.pdf"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
        ASSERT_TRUE(QFile::remove(QDir(m_fixture.vault().attachmentsDirectory()).filePath(lost.relativePath)));
    }
    // True once both results exist and no work is running. The flags alone would not do, since
    // they may also be false before anything has started; the results alone would still be there
    // from an earlier run while a repair is going on.
    static bool settled(VaultToolsSheet& sheet) {
        const VaultToolsViewModel& vm = *sheet.viewModel();
        return vm.integrityReport() && vm.storage() && !vm.isChecking() && !vm.isRepairing() && !vm.isLoadingStorage();
    }
    // A missing widget is recorded as a failure by name, but null is still returned, so a caller
    // that uses the result directly needs the widget to exist.
    template <typename T> T* child(QWidget& sheet, const char* name) {
        T* widget = sheet.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QStringList issueLines(QWidget& sheet) {
        QStringList lines;
        for (QLabel* label : sheet.findChildren<QLabel*>(QStringLiteral("issueLine")))
            lines << label->text();
        return lines;
    }

    quillfen::testing::AppStateFixture m_fixture;
    QString m_account;
};

TEST_F(VaultToolsSheetTest, AHealthyInMemoryVaultShowsItsFiguresAndCannotBeBackedUp) {
    VaultToolsSheet sheet(m_fixture.state(), m_fixture.vault());
    sheet.show();
    EXPECT_EQ(sheet.size(), VaultToolsSheet::kSize);
    EXPECT_EQ(child<QLabel>(sheet, "vaultLocationLabel")->text(), QStringLiteral("In-Memory Vault"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(sheet); }));
    EXPECT_TRUE(child<QGroupBox>(sheet, "storageBox")->isVisible());
    // Eight characters cover "0 files " with its trailing space, so the count is pinned and
    // whatever follows it is left open.
    EXPECT_EQ(child<QLabel>(sheet, "attachmentsValue")->text().left(8), QStringLiteral("0 files "));
    EXPECT_EQ(child<QLabel>(sheet, "backupsValue")->text(), QStringLiteral("0 snapshots"));
    EXPECT_EQ(child<QLabel>(sheet, "recordsValue")->text(), QStringLiteral("1 account \u2022 1 transaction"));
    EXPECT_EQ(child<QLabel>(sheet, "integrityHeadline")->text(), QStringLiteral("Vault Passed All Integrity Checks"));
    EXPECT_EQ(child<QLabel>(sheet, "integrityStatusLine")->text(),
              QStringLiteral("SQLite Integrity: OK \u2022 Foreign Keys: OK"));
    // The button exists even on a healthy vault and is merely hidden, which is why it can be
    // looked up here.
    EXPECT_FALSE(child<QPushButton>(sheet, "autoRepairButton")->isVisible());
    EXPECT_EQ(child<QGroupBox>(sheet, "shortcutsBox")->findChildren<QLabel*>().size(), 16);
    // Shortcut texts are the platform's own, as in the menus; never the other platform's glyphs.
    QStringList shortcutTexts;
    for (const QLabel* label : child<QGroupBox>(sheet, "shortcutsBox")->findChildren<QLabel*>())
        shortcutTexts << label->text();
    EXPECT_TRUE(shortcutTexts.contains(QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText)));
    // The line above would hold on any platform; this literal holds where Ctrl is written out, so
    // the test expects a platform other than macOS.
    EXPECT_TRUE(shortcutTexts.contains(QStringLiteral("Ctrl+N")));
    EXPECT_FALSE(shortcutTexts.join(QString()).contains(QChar(0x2318)));
    // The check says when it ran; running it again says so even with the same result.
    auto* checked = child<QLabel>(sheet, "integrityCheckedLabel");
    EXPECT_TRUE(checked->text().startsWith(QStringLiteral("Checked at ")));
    // Emptied first, so that text appearing again can only come from the second run, even if it
    // shows the same time as before.
    checked->clear();
    child<QPushButton>(sheet, "runIntegrityCheckButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !checked->text().isEmpty(); }));
    EXPECT_TRUE(checked->text().startsWith(QStringLiteral("Checked at ")));

    child<QPushButton>(sheet, "createBackupButton")->click();
    // The wait ends at once if no backup is running, so it relies on the click having raised the
    // flag before it returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_fixture.state().isBackingUp(); }));
    EXPECT_EQ(m_fixture.state().errorMessage(),
              QStringLiteral("Vault backup failed: In-memory vaults cannot be backed up to disk."));
    EXPECT_EQ(m_fixture.state().toastMessage(), std::nullopt);
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(VaultToolsSheetTest, FindsTheSeededProblemsAndRepairsThemAfterConfirmation) {
    addProblems();
    VaultToolsSheet sheet(m_fixture.state(), m_fixture.vault());
    QStringList asked;
    // Answers the confirmation in place of a dialog, which would otherwise wait for a user, and
    // keeps each message so the questions can be counted.
    sheet.viewModel()->setConfirmation([&](const quillfen::ConfirmationRequest& request) {
        asked << request.message;
        return true;
    });
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(sheet); }));
    EXPECT_EQ(child<QLabel>(sheet, "integrityHeadline")->text(), QStringLiteral("2 Issues Detected"));
    EXPECT_EQ(issueLines(sheet),
              (QStringList{QStringLiteral("\u2022 [WARNING] 1 transfer references a missing counterpart transaction."),
                           QStringLiteral("\u2022 [WARNING] 1 attachment record points to missing files on disk.")}));
    auto* repair = child<QPushButton>(sheet, "autoRepairButton");
    ASSERT_TRUE(repair->isVisible() && repair->isEnabled());

    repair->click();
    // One question covers both issues, and it has been asked and answered by the time click()
    // returns, while the repair itself is still running.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(repair->isEnabled()) << "repairing";
    // settled() comes first because it proves that a report exists before the report is
    // dereferenced. Asking for a healthy one as well keeps the wait from ending on the report that
    // listed the two issues.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(sheet) && sheet.viewModel()->integrityReport()->isHealthy(); }));
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Repaired 2 issues"));
    EXPECT_EQ(child<QLabel>(sheet, "integrityHeadline")->text(), QStringLiteral("Vault Passed All Integrity Checks"));
    EXPECT_TRUE(issueLines(sheet).isEmpty());
    EXPECT_FALSE(repair->isVisible());
}

TEST_F(VaultToolsSheetTest, Screenshot) {
    addProblems();
    insertTransaction(m_fixture.vault(), {.accountId = m_account,
                                          .payee = QStringLiteral("Groceries"),
                                          .amount = -(80_dollars),
                                          .date = ledra::LocalDate(2024, 3, 9)});
    QWidget window;
    window.resize(1600, 1000);
    window.show();
    // The window is the sheet's parent and is declared before it, so the sheet is destroyed first
    // and takes itself off the window's child list; the other order would delete a local object.
    VaultToolsSheet sheet(m_fixture.state(), m_fixture.vault(), &window);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(sheet); }));
    // Handles the layout and paint events still queued, so the picture shows the settled sheet.
    QCoreApplication::processEvents();
    // The picture is of the problems found, with the repair offered.
    EXPECT_EQ(child<QLabel>(sheet, "integrityHeadline")->text(), QStringLiteral("2 Issues Detected"));
    // Rent from SetUp, the broken transfer and the groceries make three.
    EXPECT_EQ(child<QLabel>(sheet, "recordsValue")->text(), QStringLiteral("1 account \u2022 3 transactions"));
    EXPECT_TRUE(child<QPushButton>(sheet, "autoRepairButton")->isVisible());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("/vault-tools-sheet.png")));
    // With the issues listed, the whole sheet still shows unscrolled over a 1600x1000 window.
    quillfen::sheetshots::expectWholeAt1600AndUncutAtLeast(sheet, QStringLiteral("vault-tools-sheet"));
}

} // namespace
