/*
 * Runs the whole import sheet against generated statements: text PDFs, scans, a photo and a broken
 * file go through the real extraction, and the tests then click, type and read the widgets by
 * object name. The fixture replaces the file dialog, the opener, the confirmation, the date and
 * the staging executor, so a test decides what is chosen and when staging work runs. Extraction
 * and photo decoding stay asynchronous: a test opens a sheet, waits for the batch, and only then
 * looks at rows, balances or previews. Changes made in the widgets are checked in the model as
 * well, and the other way round.
 */
#include "Views/Import/PDFStatementWorkbenchSheet.h"

#include "AppTestSupport.h"
#include "ExtractionTestSupport.h"
#include "StatementPdfFixtures.h"
#include "ViewModels/Import/BatchSidebarListModel.h"
#include "ViewModels/Import/StatementRowsTableModel.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Import/BatchSidebarPane.h"
#include "Views/Import/DocumentPreviewPane.h"
#include "Views/Import/NativePDFViewer.h"
#include "Views/Import/SaveProfilePopover.h"
#include "Views/Import/StatementPane.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

using namespace quillfen;
using namespace quillfen::testing;

namespace {

// Reading a scanned page runs Tesseract OCR, which takes a few seconds on a busy machine.
constexpr int kExtractionWait = 120000;

// Owns what a sheet works on: the app state and vault, the folder of input files and the records
// the replaced collaborators write to. The option lambdas capture this fixture, so a sheet must
// not outlive it; the tests hold theirs in a local variable.
class PDFStatementWorkbenchSheetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString write(const QString& name, const QByteArray& bytes) {
        return fixtures::writeFile(m_dir.filePath(name), bytes);
    }

    QString addChecking(const QString& name = QStringLiteral("Everyday Checking"),
                        const QString& last4 = QStringLiteral("4321")) {
        const QString id = m_fixture.vault()
                               .accounts()
                               .createAccount(name, ledra::AccountType::checking, QStringLiteral("USD"), std::nullopt,
                                              last4, ledra::MoneyAmount(), ledra::LocalDate(2024, 1, 1), std::nullopt,
                                              std::nullopt, false, std::nullopt)
                               .id;
        // The new account has to reach the app state before a sheet opens, since the sheet is
        // given that state and matches accounts from it.
        EXPECT_TRUE(m_fixture.waitForAccounts(++m_accounts));
        return id;
    }

    // Staging jobs wait here until the test runs them.
    PDFStatementWorkbenchSheet::Options options() {
        PDFStatementWorkbenchSheet::Options options;
        options.environment.stagingExecutor = [this](std::function<void()> job) { m_jobs.push_back(std::move(job)); };
        // A fixed day keeps results independent of the date on which the tests run.
        options.environment.today = [] { return ledra::LocalDate(2024, 3, 15); };
        // The exchange hands the prepared paths over once and leaves the list empty, so a second
        // click without a new m_chosen gets no files.
        options.chooseFiles = [this](QWidget*) { return std::exchange(m_chosen, {}); };
        // Records the address in place of starting another program, and reports success.
        options.opener.emplace([this](const QUrl& url) {
            m_opened.push_back(url);
            return true;
        });
        options.confirm = [](QWidget*, const ConfirmationRequest&) { return true; };
        return options;
    }

    std::unique_ptr<PDFStatementWorkbenchSheet> openSheet(const QStringList& paths,
                                                          std::optional<QString> accountId = std::nullopt) {
        // Reading is under way when this returns; tests that assert isExtracting straight
        // afterwards depend on it. Without an account id the sheet has to find the account by
        // itself.
        auto sheet = std::make_unique<PDFStatementWorkbenchSheet>(m_fixture.state(), m_fixture.vault(), paths,
                                                                  std::move(accountId), nullptr, options());
        sheet->show();
        return sheet;
    }

    // Asks for the entry count too, because a run that was cancelled has also stopped extracting
    // but holds no entries. Returns false on a timeout, so callers assert on it before touching
    // rows.
    static bool waitForBatch(PDFStatementWorkbenchSheet& sheet, size_t count) {
        return QTest::qWaitFor([&] { return !sheet.model().isExtracting() && sheet.model().entries().size() == count; },
                               kExtractionWait);
    }

    // Searches the whole tree below root and returns null when no child has both the type and the
    // name.
    template <typename T> static T* find(QWidget& root, const char* name) {
        return root.findChild<T*>(QString::fromLatin1(name));
    }

    static QWidget* shownContent(QWidget& sheet) {
        return find<QStackedWidget>(sheet, "workbenchContent")->currentWidget();
    }

    static QString text(QWidget& root, const char* name) {
        auto* label = find<QLabel>(root, name);
        // A missing label yields a marker with its name, so the comparison fails with a readable
        // text where a null pointer would end the run.
        return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
    }

    static bool shows(QWidget& root, const char* name) {
        auto* widget = find<QWidget>(root, name);
        // Visibility is judged relative to root, so a widget counts as shown when nothing between
        // it and root hides it, whether or not root itself is on screen. A missing widget counts
        // as not shown.
        return widget && widget->isVisibleTo(&root);
    }

    static void clickSidebarRow(PDFStatementWorkbenchSheet& sheet, int row) {
        // The row is a position in the list as currently filtered, not a fixed number of a
        // statement.
        QListView* list = find<QListView>(sheet, "batchList");
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // Right of the checkbox, on the file name.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 30, rect.center().y()));
    }

    static void retype(QLineEdit* field, const QString& text) {
        // Real key events are needed here: QLineEdit emits textEdited for typing but not for
        // setText, so setting the text could leave a handler for user edits untouched.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // The PDF view draws its pages on a worker thread and says nothing when they are done; until a
    // page is drawn the view shows it blank. The picture is taken once every view on show with a
    // document shows a page's print.
    static bool showsPrint(const QImage& image) {
        // The search ends at the first dark pixel. On the grey scale of 0 to 255 a value of 63
        // counts as print and 64 does not, so a light, still empty page is not taken for a drawn
        // one.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 64)
                    return true;
        return false;
    }
    void saveScreenshot(QWidget& widget, const QString& name) {
        for (QPdfView* view : widget.findChildren<QPdfView*>()) {
            // Hidden views and views without pages would never show print, and waiting for them
            // would use up the full ten seconds and fail.
            if (!view->isVisibleTo(&widget) || !view->document() || view->document()->pageCount() == 0)
                continue;
            EXPECT_TRUE(QTest::qWaitFor([&] { return showsPrint(view->viewport()->grab().toImage()); }, 10000))
                << name.toStdString();
        }
        // The pictures go into a folder beside the test program; mkpath also succeeds when that
        // folder is already there.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name));
    }

    AppStateFixture m_fixture;
    QTemporaryDir m_dir;
    // Running total of accounts created, which waitForAccounts is given. A test that creates an
    // account without addChecking has to raise it too.
    size_t m_accounts = 0;
    // Jobs in the order the sheet handed them over. Nothing runs them but the test, which is what
    // lets it look at the sheet in the middle of staging.
    std::deque<std::function<void()>> m_jobs;
    // The answer of the next file dialog, used up by it.
    QStringList m_chosen;
    std::vector<QUrl> m_opened;
};

// Takes one batch with a balanced, an unreadable and an unbalanced statement through the whole
// sheet. The steps share one state: the third statement is corrected before staging, so the counts
// at the end rest on the edits made on the way.
TEST_F(PDFStatementWorkbenchSheetTest, ReadsTextAndScannedStatementsChecksEachBalanceAndStagesTheIncludedOnes) {
    const QString checking = addChecking();
    // Other lines than the balanced statement's, so that staging does not take them for
    // duplicates; printed 50.00 short of what the lines add up to (1,400.00).
    fixtures::StatementDocument offBalance = fixtures::checkingStatement();
    // Amounts are in cents: 60000 - 20000 adds 40000 to an opening of 100000, which makes 140000.
    // Against the printed 135000 that leaves 5000, the +$50.00 expected further down.
    offBalance.activity = {{QStringLiteral("02/06"), QStringLiteral("ACME BONUS"), 60000},
                           {QStringLiteral("02/12"), QStringLiteral("HARDWARE STORE"), -20000}};
    offBalance.endingCents = 135000;
    // Handed over as 10, 2, 7, which is neither the order expected nor plain text order, where 10
    // would come before 2. The sidebar's 2, 7, 10 can therefore only come from sorting by number.
    const QStringList paths{
        write(QStringLiteral("Statement 10.pdf"), fixtures::scannedStatementPdf(offBalance)),
        write(QStringLiteral("Statement 2.pdf"), fixtures::statementPdf(fixtures::checkingStatement())),
        write(QStringLiteral("Statement 7.pdf"), QByteArrayLiteral("%PDF-1.4 this is not a statement")),
    };
    auto sheet = openSheet(paths, checking);
    ASSERT_TRUE(waitForBatch(*sheet, 3));
    QCoreApplication::processEvents();
    PDFStatementWorkbenchModel& model = sheet->model();
    auto* sidebar = find<BatchSidebarPane>(*sheet, "batchSidebarPane");
    auto* statementPane = find<StatementPane>(*sheet, "statementPane");
    ASSERT_NE(sidebar, nullptr);
    ASSERT_NE(statementPane, nullptr);
    // Both testers watch every later change to their model, through filtering, edits and checkbox
    // clicks, and abort on the first broken model rule. They are declared after the sheet and so
    // go before it.
    QAbstractItemModelTester sidebarTester(&sidebar->listModel(),
                                           QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester rowsTester(&statementPane->rowsModel(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Three files in name order, numbers by value, with the sidebar of a batch.
    EXPECT_EQ(shownContent(*sheet)->objectName(), QStringLiteral("loadedBatchView"));
    EXPECT_TRUE(sidebar->isVisibleTo(sheet.get()));
    EXPECT_GE(sheet->minimumWidth(), PDFStatementWorkbenchSheet::kBatchMinimumSize.width());
    const BatchSidebarListModel& rows = sidebar->listModel();
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.index(0).data().toString(), QStringLiteral("Statement 2.pdf"));
    EXPECT_EQ(rows.index(1).data().toString(), QStringLiteral("Statement 7.pdf"));
    EXPECT_EQ(rows.index(2).data().toString(), QStringLiteral("Statement 10.pdf"));
    EXPECT_EQ(text(*sheet, "statementCountBadge"), QStringLiteral("3 Statements"));

    // The text statement balances: the bar says so and its rows are in the table.
    EXPECT_EQ(text(*sheet, "workbenchSubtitle"), QStringLiteral("Statement 2.pdf"));
    EXPECT_TRUE(shows(*sheet, "balancedBadge"));
    EXPECT_FALSE(shows(*sheet, "offBalanceBox"));
    EXPECT_EQ(text(*sheet, "balancedBadge"), QStringLiteral("Balanced ($0.00 diff)"));
    EXPECT_EQ(find<QLineEdit>(*sheet, "openingBalanceField")->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(find<QLineEdit>(*sheet, "endingBalanceField")->text(), QStringLiteral("1300.00"));
    // The net agrees with the two fields above: 1300.00 - 1000.00 = 300.00, which is why the
    // difference is zero.
    EXPECT_EQ(text(*sheet, "netActivityValue"), QStringLiteral("+$300.00"));
    EXPECT_EQ(statementPane->rowsModel().rowCount(), 2);
    EXPECT_EQ(find<QStackedWidget>(*sheet, "rowsStack")->currentWidget()->objectName(),
              QStringLiteral("statementRows"));
    EXPECT_FALSE(shows(*sheet, "ocrBadge"));

    // The broken file: excluded, "Error" in the sidebar, the extractor's sentence in the pane and
    // no preview.
    EXPECT_EQ(rows.index(1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(rows.index(1).data(BatchSidebarListModel::StatusTextRole).toString(), QStringLiteral("Error"));
    clickSidebarRow(*sheet, 1);
    EXPECT_EQ(text(*sheet, "workbenchSubtitle"), QStringLiteral("Statement 7.pdf"));
    auto* unreadable = find<EmptyStateView>(*sheet, "unreadableStatement");
    EXPECT_EQ(find<QStackedWidget>(*sheet, "rowsStack")->currentWidget(), unreadable);
    EXPECT_EQ(unreadable->title(), QStringLiteral("Could Not Read PDF"));
    // Only the presence of a reason is checked, not its wording.
    EXPECT_FALSE(unreadable->description().isEmpty());
    EXPECT_EQ(find<QStackedWidget>(*sheet, "previewStack")->currentWidget()->objectName(),
              QStringLiteral("previewUnavailable"));
    // A file that could not be read still gets a page label, counted as a single page.
    EXPECT_EQ(text(*sheet, "pageLabel"), QStringLiteral("Page 1 of 1"));

    // The scanned statement was read by OCR and does not balance: 50.00 off, flagged.
    clickSidebarRow(*sheet, 2);
    EXPECT_EQ(text(*sheet, "workbenchSubtitle"), QStringLiteral("Statement 10.pdf"));
    auto* pane = find<DocumentPreviewPane>(*sheet, "documentPreviewPane");
    ASSERT_NE(pane->document(), nullptr);
    // A scan has pictures of text but no text layer, so empty text tells this document from the
    // text PDF shown first.
    EXPECT_TRUE(pane->document()->getAllText(0).text().isEmpty()) << "the scanned file is shown";
    EXPECT_TRUE(shows(*sheet, "ocrBadge"));
    EXPECT_TRUE(shows(*sheet, "offBalanceBox"));
    EXPECT_FALSE(shows(*sheet, "balancedBadge"));
    EXPECT_EQ(text(*sheet, "balanceDiffLabel"), QStringLiteral("Diff: +$50.00"));
    EXPECT_EQ(text(*sheet, "balanceHintLabel"), QStringLiteral("Check signs or add missing row"));
    // The sidebar shows the same difference in short form, a capital delta and the amount without
    // its sign.
    EXPECT_EQ(rows.index(2).data(BatchSidebarListModel::StatusTextRole).toString(), QStringLiteral("\u0394 $50.00"));
    // The unreadable statement counts as flagged along with the unbalanced one, so one balanced
    // and two flagged make up the three.
    EXPECT_EQ(text(*sheet, "balancedCount"), QStringLiteral("1 Balanced"));
    EXPECT_EQ(text(*sheet, "flaggedCount"), QStringLiteral("2 Flagged"));
    saveScreenshot(*sheet, QStringLiteral("pdf-workbench.png"));
    // A box narrower than its size hint would cut off its labels.
    EXPECT_GE(find<QWidget>(*sheet, "offBalanceBox")->width(),
              find<QWidget>(*sheet, "offBalanceBox")->sizeHint().width());

    // "Flagged Only" leaves the two flagged statements; the include checkbox of a filtered row
    // reaches its own statement.
    find<QCheckBox>(*sheet, "flaggedOnlyToggle")->click();
    ASSERT_EQ(rows.rowCount(), 2);
    // Filtering renumbers the rows: Statement 10 moves from row 2 to row 1, so a row number is
    // good only until the filter changes.
    EXPECT_EQ(rows.index(1).data().toString(), QStringLiteral("Statement 10.pdf"));
    find<QCheckBox>(*sheet, "flaggedOnlyToggle")->click();
    ASSERT_EQ(rows.rowCount(), 3);

    // A row's checkbox leaves its statement out without making it the active one.
    const auto clickSidebarCheck = [&](int row) {
        // The place of the checkbox depends on the platform's style, so the style is asked for it.
        // The option needs the row's rectangle and the check indicator feature, or the style would
        // have no indicator to place.
        QListView* list = find<QListView>(*sheet, "batchList");
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualRect(list->model()->index(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect check = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, check.center());
    };
    clickSidebarCheck(0);
    EXPECT_EQ(rows.index(0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Statement 10 was active before the click on row 0 and has to remain so.
    EXPECT_EQ(text(*sheet, "workbenchSubtitle"), QStringLiteral("Statement 10.pdf"));
    // With Statement 2 left out, Statement 10's two rows remain; the unreadable file is excluded
    // and adds none. Checking the row again brings the total back to 2 + 2 = 4.
    EXPECT_EQ(text(*sheet, "includedTransactionTotal"), QStringLiteral("2 tx"));
    clickSidebarCheck(0);
    EXPECT_EQ(rows.index(0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(text(*sheet, "includedTransactionTotal"), QStringLiteral("4 tx"));

    // Typing the ending balance the lines give makes it balance, at once.
    retype(find<QLineEdit>(*sheet, "endingBalanceField"), QStringLiteral("1,400.00"));
    // The opening 1,000.00 and the net 400.00 now meet the typed 1,400.00, so the difference is
    // zero. The thousands comma is accepted, and neither Return nor a change of focus is needed.
    EXPECT_TRUE(shows(*sheet, "balancedBadge"));
    EXPECT_FALSE(shows(*sheet, "offBalanceBox"));
    EXPECT_EQ(text(*sheet, "balancedCount"), QStringLiteral("2 Balanced"));
    EXPECT_EQ(rows.index(2).data(BatchSidebarListModel::StatusKindRole).toInt(),
              static_cast<int>(PDFStatementWorkbenchModel::SidebarStatusKind::balanced));

    // Leaving a row out changes the net, the count and the status together; the stage button
    // counts what is left.
    auto* table = find<QTableView>(*sheet, "statementRows");
    const QModelIndex firstInclude =
        table->model()->index(0, static_cast<int>(StatementRowsTableModel::Column::include));
    // Goes through the model's check state role, so the sheet has to react to the model's change
    // and not to a mouse click.
    ASSERT_TRUE(table->model()->setData(firstInclude, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(text(*sheet, "netActivityLabel"), QStringLiteral("Extracted Net (1)"));
    EXPECT_TRUE(shows(*sheet, "offBalanceBox"));
    // One row is left in Statement 10 and two in Statement 2, hence 3. The statement itself is
    // still included although it no longer balances, so the number in brackets stays at 2.
    EXPECT_EQ(find<QPushButton>(*sheet, "stageButton")->text(), QStringLiteral("Stage 3 Transactions (2 Statements)"));
    ASSERT_TRUE(table->model()->setData(firstInclude, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(find<QPushButton>(*sheet, "stageButton")->text(), QStringLiteral("Stage 4 Transactions (2 Statements)"));
    EXPECT_EQ(find<QCheckBox>(*sheet, "archiveToggle")->text(),
              QStringLiteral("Archive all 2 PDFs in Vault Attachments"));

    // Staging runs off the main thread; the button waits for it and the sheet closes after.
    QSignalSpy staged(sheet.get(), &PDFStatementWorkbenchSheet::staged);
    find<QCheckBox>(*sheet, "archiveToggle")->setChecked(false);
    auto* stage = find<QPushButton>(*sheet, "stageButton");
    ASSERT_TRUE(stage->isEnabled());
    stage->click();
    // The executor has only queued the job, so the sheet is held in its staging state and its
    // locked controls can be checked without a race.
    EXPECT_TRUE(model.isStaging());
    EXPECT_FALSE(stage->isEnabled());
    EXPECT_TRUE(shows(*sheet, "stagingSpinner"));
    EXPECT_FALSE(find<QPushButton>(*sheet, "chooseFilesButton")->isEnabled()) << "no new batch over the one written";
    ASSERT_FALSE(m_jobs.empty());
    // A job, or the events processed after it, may queue further work, so the loop goes on until
    // the queue is found empty. Each job is moved out and removed before it runs, so anything it
    // adds does not meet a half-handled front entry.
    while (!m_jobs.empty()) {
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        job();
        QCoreApplication::processEvents();
    }
    // The outcome may need further turns of the event loop, so both the signal and the closing are
    // waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return staged.count() == 1; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }, 10000));
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    ASSERT_TRUE(m_fixture.state().toastMessage().has_value());
    // Two items from each of the two included statements make 4. Only the start of the message is
    // fixed, and the full text is printed on a failure.
    EXPECT_TRUE(m_fixture.state().toastMessage()->startsWith(QStringLiteral("Staged 4 items from 2 statements")))
        << m_fixture.state().toastMessage()->toStdString();
}

// Follows one sheet through reading, cancelling, choosing again and closing, so each part starts
// from what the one before left behind.
TEST_F(PDFStatementWorkbenchSheetTest, ShowsProgressWhileReadingAndCancelLeavesTheEmptyState) {
    // Scanned pages keep the extraction busy long enough to watch it.
    const QStringList paths{
        write(QStringLiteral("January.pdf"), fixtures::scannedStatementPdf(fixtures::checkingStatement())),
        write(QStringLiteral("February.pdf"), fixtures::scannedStatementPdf(fixtures::checkingStatement())),
    };
    auto sheet = openSheet(paths);
    ASSERT_TRUE(sheet->model().isExtracting());
    QCoreApplication::processEvents();
    EXPECT_EQ(shownContent(*sheet)->objectName(), QStringLiteral("extractionProgressView"));
    // Two files give a countable total, so the bar is shown and the spinner is not.
    EXPECT_TRUE(shows(*sheet, "extractionProgressBar"));
    EXPECT_FALSE(shows(*sheet, "extractionSpinner"));
    EXPECT_EQ(text(*sheet, "extractionProgressText"), QStringLiteral("Extracting statement 1 of 2\u2026"));
    // February comes first although January was passed first, since the batch is read in name
    // order.
    EXPECT_EQ(text(*sheet, "extractionCurrentFile"), QStringLiteral("February.pdf"));
    // The header's file button stays usable while the run goes on.
    EXPECT_TRUE(find<QPushButton>(*sheet, "chooseFilesButton")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(*sheet, "stageButton")->isEnabled());

    // The guarded pointer turns null when the job is deleted, so it can be held while the model
    // lets go of the job. It has to be taken before the click, as cancelling ends the run.
    const QPointer<DocumentExtractionJob> reading = currentExtractionJob(sheet->model());
    ASSERT_FALSE(reading.isNull());
    find<QPushButton>(*sheet, "cancelExtractionButton")->click();
    EXPECT_FALSE(sheet->model().isExtracting());
    EXPECT_EQ(shownContent(*sheet)->objectName(), QStringLiteral("emptyPickerState"));
    // The file being read finishes in the background and publishes nothing.
    ASSERT_TRUE(waitUntilReadsStopped(sheet->model(), {reading}));
    // Checked only after the read has stopped; any earlier, an empty list would not show that a
    // late result is dropped.
    EXPECT_TRUE(sheet->model().entries().empty());
    EXPECT_EQ(shownContent(*sheet)->objectName(), QStringLiteral("emptyPickerState"));
    saveScreenshot(*sheet, QStringLiteral("pdf-workbench-empty.png"));

    // A single file shows the spinner without counts; choosing again replaces the batch.
    m_chosen = {write(QStringLiteral("Only.pdf"), fixtures::statementPdf(fixtures::checkingStatement()))};
    // The click reaches chooseFiles, which takes the path set above and empties m_chosen.
    find<QPushButton>(*sheet, "emptyChooseFilesButton")->click();
    EXPECT_TRUE(shows(*sheet, "extractionSpinner"));
    EXPECT_FALSE(shows(*sheet, "extractionProgressBar"));
    ASSERT_TRUE(waitForBatch(*sheet, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownContent(*sheet)->objectName(), QStringLiteral("loadedBatchView"));
    // The sidebar and the count badge belong to a batch of several files and stay hidden for one.
    EXPECT_FALSE(shows(*sheet, "batchSidebarPane"));
    EXPECT_FALSE(shows(*sheet, "statementCountBadge"));
    // For a single statement the label leaves out the number of statements that a batch shows in
    // brackets.
    EXPECT_EQ(find<QPushButton>(*sheet, "stageButton")->text(),
              QStringLiteral("Stage 2 Transactions to Statements to Read"));

    // Cancel closes without staging.
    QSignalSpy staged(sheet.get(), &PDFStatementWorkbenchSheet::staged);
    find<QPushButton>(*sheet, "cancelButton")->click();
    // The sheet is hidden but still owned by the test, so its result can be read afterwards.
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(staged.count(), 0);
}

// The statement's fields show only once its document is read; the caret then goes to the first of
// them from the header's button, where opening the sheet put it while nothing took typing yet.
TEST_F(PDFStatementWorkbenchSheetTest, TheCaretGoesToTheFirstFieldOnceTheStatementIsRead) {
    const QString path = write(QStringLiteral("January.pdf"), fixtures::statementPdf(fixtures::checkingStatement()));
    auto sheet = openSheet({path});
    ASSERT_TRUE(sheet->model().isExtracting());
    auto* choose = find<QPushButton>(*sheet, "chooseFilesButton");
    // Set by hand, so that the starting point does not depend on which widget the platform focuses
    // when a window opens.
    choose->setFocus(Qt::TabFocusReason);
    // focusWidget names the child that has or would get the focus within the sheet, so this holds
    // even when the test window is not the active one.
    ASSERT_EQ(sheet->focusWidget(), choose);
    ASSERT_TRUE(waitForBatch(*sheet, 1));
    QWidget* first = sheet->focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(takesTyping(first)) << first->metaObject()->className() << " " << first->objectName().toStdString();
    // The field has to lie in the loaded content, not in the header around it.
    EXPECT_TRUE(shownContent(*sheet)->isAncestorOf(first));
}

// Uses a PDF and a photo side by side, because the preview pane switches between two kinds of
// view, and leaves the photo for last, after the page and zoom checks that need a PDF.
TEST_F(PDFStatementWorkbenchSheetTest, DocumentPaneFollowsPagesZoomAndPhotosAndRawTextShowsThePages) {
    fixtures::StatementDocument longStatement = fixtures::checkingStatement();
    // One activity line per page spreads the three lines, the usual two and the one added next,
    // over the three pages expected below.
    longStatement.activityLinesPerPage = 1;
    longStatement.activity.push_back({QStringLiteral("01/20"), QStringLiteral("CITY WATER"), -4500});
    const QStringList paths{
        write(QStringLiteral("a-long.PDF"), fixtures::statementPdf(longStatement)),
        write(QStringLiteral("b-photo.png"), fixtures::statementPhoto(fixtures::checkingStatement())),
    };
    auto sheet = openSheet(paths);
    ASSERT_TRUE(waitForBatch(*sheet, 2));
    QCoreApplication::processEvents();
    PDFStatementWorkbenchModel& model = sheet->model();
    auto* pane = find<DocumentPreviewPane>(*sheet, "documentPreviewPane");
    ASSERT_NE(pane, nullptr);

    // A PDF of three pages (the extension in capitals): arrows, page label, zoom buttons.
    ASSERT_NE(pane->document(), nullptr);
    EXPECT_EQ(pane->document()->pageCount(), 3);
    EXPECT_EQ(text(*sheet, "pageLabel"), QStringLiteral("Page 1 of 3"));
    auto* previous = find<QToolButton>(*sheet, "previousPageButton");
    auto* next = find<QToolButton>(*sheet, "nextPageButton");
    EXPECT_TRUE(previous->isVisibleTo(sheet.get()));
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(shows(*sheet, "zoomInButton"));
    next->click();
    next->click();
    // The model counts pages from zero and the label from one, so two clicks from the first page
    // give index 2 and "Page 3 of 3".
    EXPECT_EQ(model.currentPageIndex(), 2);
    EXPECT_EQ(text(*sheet, "pageLabel"), QStringLiteral("Page 3 of 3"));
    EXPECT_FALSE(next->isEnabled());
    // The viewer follows the model's page, which the buttons change.
    EXPECT_EQ(pane->viewer()->pageIndex(), 2);

    // A zoom button steps the viewer once.
    ASSERT_TRUE(pane->viewer()->isFitted());
    find<QToolButton>(*sheet, "zoomInButton")->click();
    EXPECT_FALSE(pane->viewer()->isFitted());
    find<QToolButton>(*sheet, "zoomFitButton")->click();
    EXPECT_TRUE(pane->viewer()->isFitted());

    // A row's page button moves the viewer to the row's page.
    auto* table = find<QTableView>(*sheet, "statementRows");
    ASSERT_GE(table->model()->rowCount(), 1);
    const QModelIndex pageCell = table->model()->index(0, static_cast<int>(StatementRowsTableModel::Column::page));
    // The cell shows the page counted from one; the jump below ends at index 0.
    EXPECT_EQ(pageCell.data().toString(), QStringLiteral("p.1"));
    EXPECT_EQ(pageCell.data(Qt::ToolTipRole).toString(), QStringLiteral("Jump PDF viewer to page 1"));
    // Cells are not widgets, so the click goes to the viewport, whose coordinates visualRect uses.
    // The viewer is on index 2 at this point, so arriving at 0 proves that it moved.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(pageCell).center());
    EXPECT_EQ(model.currentPageIndex(), 0);
    EXPECT_EQ(pane->viewer()->pageIndex(), 0);

    // The raw text sheet shows the page texts and goes with "Done".
    find<QPushButton>(*sheet, "rawTextButton")->click();
    // The click returns while the dialog is open, so the test can look it up among the sheet's
    // children and press its button.
    auto* raw = sheet->findChild<QDialog*>(QStringLiteral("rawExtractedTextSheet"));
    ASSERT_NE(raw, nullptr);
    EXPECT_TRUE(raw->isVisible());
    EXPECT_EQ(text(*raw, "rawTextTitle"), QStringLiteral("Spatially Extracted Text \u2014 a-long.PDF"));
    EXPECT_TRUE(raw->findChild<QPlainTextEdit*>(QStringLiteral("rawTextBody"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("--- Page 1 ---\n")));
    find<QPushButton>(*raw, "rawTextDoneButton")->click();
    EXPECT_FALSE(raw->isVisible());
    // The model's flag has to fall with the dialog, or the two would disagree about whether it is
    // open.
    EXPECT_FALSE(model.showingRawTextSheet());

    // A photo decodes away from the GUI thread; one left for another statement before it arrives
    // is never shown over that statement's PDF.
    clickSidebarRow(*sheet, 1);
    // The loading state is set within the click itself, before the decoded picture can arrive.
    EXPECT_TRUE(pane->isLoadingImage());
    clickSidebarRow(*sheet, 0);
    // The decode runs in Qt's pool; its result is in the event queue once the pool is idle.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    // Delivers the late picture now. Without this step the next check could pass merely because
    // the result was still waiting in the queue.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(pane->showsImage());
    EXPECT_EQ(find<QStackedWidget>(*sheet, "previewStack")->currentWidget()->objectName(),
              QStringLiteral("nativePDFViewer"));

    // The photo: an image, "Page 1 of 1", no zoom, and the open button hands over its file.
    clickSidebarRow(*sheet, 1);
    // Choosing the photo again has to load it anew, as the first result was dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->showsImage(); }, 10000));
    EXPECT_EQ(find<QStackedWidget>(*sheet, "previewStack")->currentWidget()->objectName(),
              QStringLiteral("imagePreview"));
    EXPECT_EQ(text(*sheet, "pageLabel"), QStringLiteral("Page 1 of 1"));
    EXPECT_FALSE(shows(*sheet, "zoomInButton"));
    EXPECT_FALSE(previous->isVisibleTo(sheet.get()));
    find<QToolButton>(*sheet, "openOriginalButton")->click();
    // Asserted before front is read, which needs a non-empty list; it also shows that one click
    // opens the file once.
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened.front().toLocalFile(), paths[1]);
}

// Works through the statement pane from top to bottom: account and style, row edits, selection,
// saved profile. Row 0 carries its edits along, so the expected amounts and dates depend on the
// steps before.
TEST_F(PDFStatementWorkbenchSheetTest, StatementPaneSettingsRowsAndProfilesDriveTheBatch) {
    (void)addChecking();
    // Created directly because addChecking makes checking accounts only; the count is raised by
    // hand below to match.
    const QString card =
        m_fixture.vault()
            .accounts()
            .createAccount(QStringLiteral("Platinum Card"), ledra::AccountType::creditCard, QStringLiteral("USD"),
                           std::nullopt, QStringLiteral("9876"), ledra::MoneyAmount(), ledra::LocalDate(2024, 1, 1),
                           std::nullopt, std::nullopt, false, std::nullopt)
            .id;
    ASSERT_TRUE(m_fixture.waitForAccounts(++m_accounts));
    // No account is passed, so the selection checked next has to come from the statement.
    auto sheet = openSheet({write(QStringLiteral("card.pdf"), fixtures::statementPdf(fixtures::cardStatement()))});
    ASSERT_TRUE(waitForBatch(*sheet, 1));
    QCoreApplication::processEvents();
    PDFStatementWorkbenchModel& model = sheet->model();

    // The card's last four digits chose the card account and the card style.
    auto* accountPicker = find<QComboBox>(*sheet, "accountPicker");
    EXPECT_EQ(model.selectedAccountId(), card);
    // The picker shows the name, four bullets and the last four digits.
    EXPECT_EQ(accountPicker->currentText(), QStringLiteral("Platinum Card \u2022\u2022\u2022\u20229876"));
    // Entry 0 is a prompt and not an account, so the accounts start at entry 1.
    EXPECT_EQ(accountPicker->itemText(0), QStringLiteral("Select Account\u2026"));
    EXPECT_TRUE(find<QPushButton>(*sheet, "cardStyleButton")->isChecked());
    EXPECT_FALSE(find<QPushButton>(*sheet, "bankStyleButton")->isChecked());
    EXPECT_FALSE(shows(*sheet, "runningBalanceToggle"));
    EXPECT_EQ(text(*sheet, "openingBalanceLabel"), QStringLiteral("Prev Balance (Owed)"));
    EXPECT_EQ(text(*sheet, "endingBalanceLabel"), QStringLiteral("New Balance (Owed)"));
    EXPECT_TRUE(shows(*sheet, "balancedBadge"));
    EXPECT_FALSE(shows(*sheet, "profilePicker")) << "no profile is stored yet";

    // The bank segment re-reads the batch as a bank statement.
    find<QPushButton>(*sheet, "bankStyleButton")->click();
    EXPECT_EQ(model.accountStyle(), ledra::StatementAccountStyle::checkingOrSavings);
    EXPECT_TRUE(shows(*sheet, "runningBalanceToggle"));
    EXPECT_EQ(text(*sheet, "openingBalanceLabel"), QStringLiteral("Opening Balance"));
    // Back to the card style, so that the rows are edited under the style the statement was first
    // read with.
    find<QPushButton>(*sheet, "cardStyleButton")->click();
    EXPECT_EQ(model.accountStyle(), ledra::StatementAccountStyle::creditCard);

    // Row edits go through the table's fields and buttons.
    auto* table = find<QTableView>(*sheet, "statementRows");
    QAbstractItemModel* rows = table->model();
    const int rowCount = rows->rowCount();
    ASSERT_EQ(rowCount, 3);
    // Builds a new index at each call. Adding and removing rows below shifts positions, and an
    // index kept from before would not be valid for certain.
    const auto cell = [&](int row, StatementRowsTableModel::Column column) {
        return rows->index(row, static_cast<int>(column));
    };
    using Column = StatementRowsTableModel::Column;
    // Opening the editor creates the line edit, which is then found by name below the table.
    table->edit(cell(0, Column::amount));
    auto* amountField = table->findChild<QLineEdit*>(QStringLiteral("rowAmountField"));
    ASSERT_NE(amountField, nullptr);
    amountField->setText(QStringLiteral("(12.50)"));
    QTest::keyClick(amountField, Qt::Key_Return);
    // The delegate commits a Return on the next turn of the event loop.
    QCoreApplication::processEvents();
    // Parentheses mark a negative amount, so "(12.50)" is stored as -12.50.
    EXPECT_EQ(cell(0, Column::amount).data().toString(), QStringLiteral("-12.50"));
    // A text with two decimal points is refused: setData returns false and the cell keeps its
    // former amount.
    EXPECT_FALSE(rows->setData(cell(0, Column::amount), QStringLiteral("12.5.0")));
    EXPECT_EQ(cell(0, Column::amount).data().toString(), QStringLiteral("-12.50"));
    // Dates show and read as in every other date field.
    EXPECT_TRUE(rows->setData(cell(0, Column::date), QStringLiteral("2024-02-3")));
    // The year-first form is read with a one-digit day and shown month first, so "2024-02-3"
    // becomes 2/3/2024.
    EXPECT_EQ(cell(0, Column::date).data().toString(), QStringLiteral("2/3/2024"));
    // There is no month 13, so the date is refused and the former one stays.
    EXPECT_FALSE(rows->setData(cell(0, Column::date), QStringLiteral("2024-13-01")));
    EXPECT_EQ(cell(0, Column::date).data().toString(), QStringLiteral("2/3/2024"));
    EXPECT_TRUE(rows->setData(cell(0, Column::date), QStringLiteral("2/5/24")));
    // A two-digit year is taken into this century: 24 becomes 2024.
    EXPECT_EQ(cell(0, Column::date).data().toString(), QStringLiteral("2/5/2024"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell(0, Column::flip)).center());
    // Flipping changes the sign alone, from -12.50 to 12.50, and the role that marks positive
    // amounts follows.
    EXPECT_EQ(cell(0, Column::amount).data().toString(), QStringLiteral("12.50"));
    EXPECT_TRUE(cell(0, Column::amount).data(StatementRowsTableModel::IsPositiveRole).toBool());

    find<QPushButton>(*sheet, "addRowButton")->click();
    ASSERT_EQ(rows->rowCount(), rowCount + 1);
    // The new row goes in at the top with a preset payee and amount, which pushes the edited row
    // down to row 1.
    EXPECT_EQ(cell(0, Column::payee).data().toString(), QStringLiteral("New Transaction"));
    EXPECT_EQ(cell(0, Column::amount).data().toString(), QStringLiteral("-10.00"));
    // Removes row 0, the one just added, so the count falls from 4 back to 3.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell(0, Column::remove)).center());
    EXPECT_EQ(rows->rowCount(), rowCount);
    find<QPushButton>(*sheet, "selectNoRowsButton")->click();
    EXPECT_EQ(text(*sheet, "netActivityLabel"), QStringLiteral("Extracted Net (0)"));
    // With no row selected there is nothing to stage, so the button is disabled.
    EXPECT_FALSE(find<QPushButton>(*sheet, "stageButton")->isEnabled());
    find<QPushButton>(*sheet, "selectAllRowsButton")->click();
    EXPECT_EQ(text(*sheet, "netActivityLabel"), QStringLiteral("Extracted Net (3)"));

    // "Save Profile" proposes a name, stores the settings and selects the stored profile.
    find<QPushButton>(*sheet, "saveProfileOpenButton")->click();
    auto* popover = find<SaveProfilePopover>(*sheet, "saveProfilePopover");
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    // The proposed name must not be empty; its wording is left open.
    EXPECT_FALSE(popover->nameField()->text().isEmpty());
    retype(popover->nameField(), QStringLiteral("  "));
    // Two spaces are a text but not a name, so saving stays disabled.
    EXPECT_FALSE(popover->saveButton()->isEnabled());
    retype(popover->nameField(), QStringLiteral("Capital One Card"));
    ASSERT_TRUE(popover->saveButton()->isEnabled());
    popover->saveButton()->click();
    EXPECT_FALSE(popover->isVisible());
    // The popover and the model's flag close together, which the second opening further down
    // relies on.
    EXPECT_FALSE(model.showingSaveProfilePopover());
    ASSERT_EQ(model.savedProfiles().size(), 1u);
    EXPECT_TRUE(shows(*sheet, "profilePicker"));
    EXPECT_EQ(find<QComboBox>(*sheet, "profilePicker")->currentText(), QStringLiteral("Capital One Card"));
    // The message sets the name in curly quotation marks, written here as escapes.
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Saved PDF profile \u201CCapital One Card\u201D"));

    // The sheet can go while the popover shows.
    find<QPushButton>(*sheet, "saveProfileOpenButton")->click();
    ASSERT_TRUE(popover->isVisible());
    // The popover is a child in the sheet's object tree and is destroyed with it, so the pointer
    // must not be used from here on. Processing events afterwards lets anything still queued run
    // with the sheet gone.
    sheet.reset();
    QCoreApplication::processEvents();
}

// Closes first and destroys afterwards, so the run has to stop on closing and the job has to cope
// with losing its sheet while a scan is still being read.
TEST_F(PDFStatementWorkbenchSheetTest, ClosingTheSheetWhileReadingStopsTheRun) {
    auto sheet =
        openSheet({write(QStringLiteral("scan.pdf"), fixtures::scannedStatementPdf(fixtures::checkingStatement())),
                   write(QStringLiteral("scan 2.pdf"), fixtures::scannedStatementPdf(fixtures::checkingStatement()))});
    ASSERT_TRUE(sheet->model().isExtracting());
    // Taken while the run is going on, since the model that leads to the job is destroyed below.
    const QPointer<DocumentExtractionJob> reading = currentExtractionJob(sheet->model());
    ASSERT_FALSE(reading.isNull());
    sheet->close();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    // Closing alone ends the run, before the sheet is destroyed.
    EXPECT_FALSE(sheet->model().isExtracting());
    sheet.reset();
    // The file that was being read finishes with nobody left to tell, and its job goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reading.isNull(); }, kExtractionWait));
}

} // namespace
