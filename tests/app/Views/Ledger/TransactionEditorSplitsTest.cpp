/*
 * Drives the transaction editor sheet through its own widgets and checks how split lines are
 * validated, saved and read back, how much room they get on screen, and when files can be
 * attached. The fixture ties a sheet to a ledger: the sheet hands its draft to the register
 * model's save, and the tests read that model's entries to see what was stored. New entries reach
 * the model with a delay, so a test waits for the expected count before it indexes them. A refused
 * save is judged by the sentence the sheet gives.
 */
#include "Views/Ledger/TransactionEditorSheet.h"

#include "AccountScreensTestSupport.h"
#include "App/AppState.h"
#include "RegisterTestSupport.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "Views/Ledger/AttachmentsSectionView.h"
#include "Views/Ledger/SplitEditorView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::MoneyAmount;

class TransactionEditorSplitsTest : public ::testing::Test {
protected:
    screentest::AppStateHarness harness;
    // Members are built from top to bottom: the harness has to exist before an account goes into
    // its vault, and the account before the model can take its id.
    ledra::Account checking = registertest::addAccount(harness.vault(), QStringLiteral("Checking"));
    RegisterViewModel model{harness.vault(), checking.id};

    // Without an entry the sheet edits a new transaction. The save callback captures the fixture,
    // so a sheet must not outlive the test that made it.
    std::unique_ptr<TransactionEditorSheet> makeSheet(std::optional<ledra::RegisterEntry> entry = std::nullopt) {
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(harness.waitForAccounts(1));
        return std::make_unique<TransactionEditorSheet>(
            harness.state(), checking, std::move(entry),
            [this](const ledra::TransactionDraft& draft) { return model.save(draft); });
    }
    // Works on a copy of the rows and hands the whole set back in one change. The row count
    // follows the texts: going from three texts to two drops the last row. Rows that already have
    // an id keep it, along with their other fields.
    static void setSplitAmounts(TransactionEditorSheet& sheet, std::vector<QString> texts) {
        auto* editor = sheet.findChild<SplitEditorView*>("splitEditor");
        auto rows = editor->rows();
        rows.resize(texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // A row without an id, such as one just added by resize, is replaced by a proper blank
            // row before it gets its text.
            if (rows[i].id.isEmpty()) rows[i] = EditableSplitRow::blank();
            rows[i].amountText = texts[i];
        }
        editor->changeRows(std::move(rows));
    }
};

TEST_F(TransactionEditorSplitsTest, SplitLinesSaveThroughTheLedgerAndComeBackInTheEditor) {
    auto sheet = makeSheet();
    sheet->findChild<QLineEdit*>("amountField")->setText(QStringLiteral("100.00"));
    sheet->findChild<QLineEdit*>("payeeField")->setText(QStringLiteral("Market"));
    sheet->findChild<QCheckBox*>("splitToggle")->setChecked(true);
    auto* editor = sheet->findChild<SplitEditorView*>("splitEditor");
    ASSERT_EQ(editor->rows().size(), 2u);
    // The amount was typed before the split was turned on, so the first of the two starting rows
    // already carries the whole 100.00.
    EXPECT_EQ(editor->rows()[0].amountText, QStringLiteral("100.00"));
    // The typed sign of a line is ignored, and a blank line is dropped.
    setSplitAmounts(*sheet, {QStringLiteral("60"), QStringLiteral("-40"), QString()});
    sheet->submit();
    EXPECT_FALSE(sheet->validationError());
    // submit returns before the model has the new entry, so indexing it without this wait could
    // read an empty list.
    ASSERT_TRUE(registertest::waitFor([&] { return model.entries().size() == 1; }));
    const ledra::RegisterEntry entry = model.entries()[0];
    EXPECT_TRUE(entry.transaction.isSplit);
    EXPECT_EQ(entry.transaction.amount, MoneyAmount::dollars(-100));
    ASSERT_EQ(entry.splits.size(), 2u);
    // The lines take their direction from the transaction: 60 and -40 both become money going out,
    // -60 and -40, which together give the total of -100.
    EXPECT_EQ(entry.splits[0].amount, MoneyAmount::dollars(-60));
    EXPECT_EQ(entry.splits[1].amount, MoneyAmount::dollars(-40));
    // A stored split takes the id of its editor row, so an id must stay with its row while the row
    // is edited.
    EXPECT_EQ(entry.splits[0].id, editor->rows()[0].id);

    auto again = makeSheet(entry);
    EXPECT_TRUE(again->findChild<QCheckBox*>("splitToggle")->isChecked());
    const auto& rows = again->findChild<SplitEditorView*>("splitEditor")->rows();
    ASSERT_EQ(rows.size(), 2u);
    // The editor shows amounts without a sign and with two decimals, so a stored -60 comes back as
    // 60.00.
    EXPECT_EQ(rows[0].amountText, QStringLiteral("60.00"));
    EXPECT_EQ(rows[1].amountText, QStringLiteral("40.00"));
}

TEST_F(TransactionEditorSplitsTest, LinesThatDoNotAddUpAreRefusedWithTheSentence) {
    auto sheet = makeSheet();
    sheet->findChild<QLineEdit*>("amountField")->setText(QStringLiteral("100.00"));
    sheet->findChild<QCheckBox*>("splitToggle")->setChecked(true);
    struct Case {
        std::vector<QString> lines;
        QString message;
    };
    // An empty text and a lone space both count as blank, so the first case has no line left and
    // gets its own sentence, not a sum of zero. In the last case 60 + 39.999 = 99.999, which is
    // 0.001 short but rounds to $100.00.
    const std::vector<Case> cases{
        {{QStringLiteral(""), QStringLiteral(" ")},
         QStringLiteral("Add at least one split item or turn off Split Transaction.")},
        {{QStringLiteral("60"), QStringLiteral("30")},
         QStringLiteral("Split items sum to $90.00, which doesn't match $100.00.")},
        // Exact to the ten-thousandth, though both figures show the same.
        {{QStringLiteral("60"), QStringLiteral("39.999")},
         QStringLiteral("Split items sum to $100.00, which doesn't match $100.00.")},
    };
    // One sheet serves all the cases: a refusal must leave it usable, and each submit must replace
    // the sentence of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        setSplitAmounts(*sheet, c.lines);
        sheet->submit();
        EXPECT_EQ(sheet->validationError(), c.message);
    }
    EXPECT_TRUE(model.entries().empty());
}

// The refusal shown at a save follows the lines: it names the new sums while they still differ and
// goes once Assign Remainder balances the split, so no red line contradicts the green "Balanced".
TEST_F(TransactionEditorSplitsTest, TheRefusalGoesOnceAssignRemainderBalancesTheSplit) {
    auto sheet = makeSheet();
    sheet->findChild<QLineEdit*>("amountField")->setText(QStringLiteral("100.00"));
    sheet->findChild<QCheckBox*>("splitToggle")->setChecked(true);
    // isVisible is true only when the parents are shown too, so without this the visibility checks
    // below would fail.
    sheet->show();
    setSplitAmounts(*sheet, {QStringLiteral("60"), QStringLiteral("30")});
    sheet->submit();
    // This pointer is used again after the rows change, so the label has to be updated in place
    // and not rebuilt.
    auto* error = sheet->findChild<QLabel*>("validationError");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("Split items sum to $90.00, which doesn't match $100.00."));
    // There is no second submit here: changing the rows alone has to refresh the sentence.
    setSplitAmounts(*sheet, {QStringLiteral("60"), QStringLiteral("20")});
    EXPECT_EQ(error->text(), QStringLiteral("Split items sum to $80.00, which doesn't match $100.00."));
    // The blank third line is there to receive the remainder: 100 - (60 + 20) = 20.00.
    setSplitAmounts(*sheet, {QStringLiteral("60"), QStringLiteral("20"), QString()});
    sheet->findChild<QPushButton*>("assignRemainderButton")->click();
    EXPECT_EQ(sheet->findChild<SplitEditorView*>("splitEditor")->rows()[2].amountText, QStringLiteral("20.00"));
    EXPECT_FALSE(sheet->validationError());
    EXPECT_FALSE(error->isVisible());
    EXPECT_TRUE(sheet->findChild<QLabel*>("balancedLabel")->isVisible());
    EXPECT_TRUE(model.entries().empty());
}

// With a long category name among the choices, each split line's memo keeps room to be read, in an
// editor on a large window and on the smallest one (the screenshots show both).
TEST_F(TransactionEditorSplitsTest, EachLinesMemoKeepsItsRoomBesideALongCategoryName) {
    const ledra::Category business = harness.vault().categories().createCategory(
        QStringLiteral("Business & Work Expenses"), std::nullopt, ledra::CategoryKind::expense, false, std::nullopt);
    (void)harness.vault().categories().createCategory(QStringLiteral("Professional Development & Continuing Education"),
                                                       business.id, ledra::CategoryKind::expense, false, std::nullopt);
    // The state learns of new categories with a delay; a sheet opened too early would not offer
    // the long name.
    ASSERT_TRUE(harness.waitFor([&] {
        for (const auto& item : harness.state().categories())
            if (item.category.name.startsWith(QStringLiteral("Professional")))
                return true;
        return false;
    }));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QSize size : {QSize(1600, 1000), QSize(1020, 680)}) {
        QWidget window;
        window.resize(size);
        window.show();
        // Built here and not by makeSheet because it needs the window as its parent. It is
        // declared after the window and so destroyed first; in the other order the window would
        // delete its child and the unique_ptr would delete it again.
        auto sheet = std::make_unique<TransactionEditorSheet>(
            harness.state(), checking, std::nullopt,
            [this](const ledra::TransactionDraft& draft) { return model.save(draft); }, &window);
        sheet->findChild<QLineEdit*>("amountField")->setText(QStringLiteral("100.00"));
        sheet->findChild<QCheckBox*>("splitToggle")->setChecked(true);
        sheet->show();
        auto* line = sheet->findChild<QComboBox*>("splitCategoryPicker");
        ASSERT_TRUE(line);
        line->setCurrentIndex(line->findText(QStringLiteral("Business & Work Expenses : Professional Development & "
                                                            "Continuing Education")));
        // findText gives -1 for a missing name, so an index above 0 proves that the long name was
        // found and chosen.
        ASSERT_GT(line->currentIndex(), 0);
        // Lets the pending layout work run, so that the widths measured next are the final ones.
        QCoreApplication::processEvents();
        for (QLineEdit* memo : sheet->findChildren<QLineEdit*>("splitMemoField"))
            EXPECT_GE(memo->width(), 150) << size.width();
        EXPECT_TRUE(sheet->grab().save(
            folder + QStringLiteral("/transaction-editor-split-%1x%2.png").arg(size.width()).arg(size.height())));
        sheet->done(QDialog::Rejected);
    }
}

TEST_F(TransactionEditorSplitsTest, FilesAttachOnlyToASavedTransaction) {
    // A new transaction has nothing to own a file: no section, and a section without an owner
    // offers no attach control and stores nothing.
    auto fresh = makeSheet();
    EXPECT_FALSE(fresh->findChild<AttachmentsSectionView*>());
    AttachmentsSectionView orphan(harness.state(), harness.vault(), std::nullopt, std::nullopt);
    // isHidden tells whether the button itself was hidden. This section is never shown, so
    // isVisible would be false in any case and prove nothing.
    EXPECT_TRUE(orphan.findChild<QPushButton*>("attachFileButton")->isHidden());
    EXPECT_FALSE(orphan.acceptDrops());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    {
        // The inner scope closes the file, which flushes its bytes to disk before anything tries
        // to attach it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 receipt");
    }
    EXPECT_FALSE(orphan.attachFile(path));

    // Written straight to the vault and not through an editor; the model still picks it up, which
    // gives the next sheet a saved transaction to own files.
    const auto line = registertest::saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-12)});
    ASSERT_TRUE(registertest::waitFor([&] { return model.entries().size() == 1; }));
    auto sheet = makeSheet(model.entries()[0]);
    auto* section = sheet->findChild<AttachmentsSectionView*>();
    ASSERT_TRUE(section);
    EXPECT_TRUE(section->findChild<QLabel*>("noAttachmentsLabel"));
    auto* attach = section->findChild<QPushButton*>("attachFileButton");
    EXPECT_FALSE(attach->isHidden());
    EXPECT_EQ(attach->text(), QStringLiteral("Attach File…"));
    // The chooser answers with the path at once, so the click runs to its end without a panel
    // waiting for a user.
    section->setFileChooser([&](QWidget*) { return path; });
    attach->click();
    ASSERT_EQ(section->attachments().size(), 1u);
    EXPECT_EQ(section->attachments()[0].originalFileName, QStringLiteral("receipt.pdf"));
    EXPECT_EQ(harness.state().toastMessage(), QStringLiteral("Attached receipt.pdf"));
    // Asks the vault as well as the section, so the file is known to be stored under this
    // transaction and not merely listed on screen.
    EXPECT_EQ(harness.vault().attachments().fetchAttachments(ledra::AttachmentOwner::transaction(line.id)).size(),
              1u);
    // Cancelling the panel changes nothing; removing the only file brings back the empty row.
    section->setFileChooser([](QWidget*) { return QString(); });
    section->addAttachmentFromPanel();
    EXPECT_EQ(section->attachments().size(), 1u);
    section->findChild<QToolButton*>("removeAttachmentButton")->click();
    EXPECT_TRUE(section->attachments().empty());
}

} // namespace
} // namespace quillfen
