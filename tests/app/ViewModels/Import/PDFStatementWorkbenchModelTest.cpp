/*
 * Drives the statement workbench model from PDF bytes on disk to pending review items in a vault.
 * Each test adds accounts, writes fixture documents to a temporary folder, builds a model and, in
 * the tests that read files, spins the event loop until reading ends. Reading is asynchronous,
 * while staging waits in a manual executor until the test releases it, so the state between a
 * button press and its result can be checked. Afterwards the tests look at the model, the app
 * state's toast and the vault's own tables, so a wrong label and a wrong write show up separately.
 */
#include "ViewModels/Import/PDFStatementWorkbenchModel.h"

#include "AppTestSupport.h"
#include "ExtractionTestSupport.h"
#include "StatementPdfFixtures.h"
#include "ToolsTestSupport.h"

#include "Models/Import/ImportReviewItem.h"
#include "Models/Import/PDFStatementProfile.h"
#include "Persistence/Connection.h"
#include "Services/Import/ImportService.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using ledra::AccountType;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::StatementAccountStyle;
using quillfen::BatchStatementEntry;
using quillfen::PDFStatementWorkbenchModel;
using quillfen::SidebarDestination;
using quillfen::testing::AppStateFixture;
using quillfen::testing::ManualExecutor;
using Kind = PDFStatementWorkbenchModel::SidebarStatusKind;

namespace {

// The fixture gives each test its own vault, job queue and folder. Models are locals of the test
// body, so they are destroyed before the members they were built on.
class PDFStatementWorkbenchModelTest : public ::testing::Test {
protected:
    // The files are only handed over here: nothing is read until the test calls start(), which
    // leaves room to attach signal spies first. Moving the arguments into the model leaves them
    // unusable afterwards.
    std::unique_ptr<PDFStatementWorkbenchModel> makeModel(std::optional<QString> preselected = std::nullopt,
                                                          std::vector<QUrl> files = {}) {
        PDFStatementWorkbenchModel::Environment environment;
        // Staging jobs queue up in m_jobs instead of running, so a staging call writes nothing
        // until runAll().
        environment.stagingExecutor = m_jobs.executor();
        // A fixed day keeps any result that depends on the date the same on every run.
        environment.today = [] { return LocalDate(2024, 6, 15); };
        // The callback captures the fixture, which is sound because the fixture outlives both the
        // model and a job released later in the same test.
        auto model = std::make_unique<PDFStatementWorkbenchModel>(
            m_app.state(), m_app.vault(), std::move(preselected), std::move(files), [this] { ++m_stagedCalls; },
            std::move(environment));
        return model;
    }

    // A name identifies one path within the test's folder, so statements that must exist side by
    // side need different names.
    QUrl writeStatement(const QString& name, const QByteArray& bytes) {
        return QUrl::fromLocalFile(fixtures::writeFile(m_dir.filePath(name), bytes));
    }

    // Creates the account in the vault and returns only after the app state has caught up with it.
    // The model looks accounts up in that live list, so a test that went on too early could find
    // no account to match.
    QString addAccount(const QString& name, AccountType type, std::optional<QString> last4,
                       const QString& currency = QStringLiteral("USD"),
                       std::optional<QString> institution = std::nullopt) {
        const QString id = m_app.vault()
                               .accounts()
                               .createAccount(name, type, currency, institution, last4, MoneyAmount::zero(),
                                              LocalDate(2023, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
                               .id;
        // The wait is for a total, not for this one id, so the counter must equal the number of
        // live accounts. A test that closes an account has to lower it again.
        ++m_accountCount;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void and this one returns the id.
        EXPECT_TRUE(m_app.waitForAccounts(m_accountCount));
        return id;
    }

    // Starts the model (which reads its initial files) and waits for the run to end.
    static void startAndWait(PDFStatementWorkbenchModel& model) {
        model.start();
        waitForExtraction(model);
    }
    // qWaitFor keeps processing events, which lets the results of the reading arrive, and gives up
    // after 120000 ms, or two minutes. The fatal assertion leaves only this helper: after a
    // timeout the calling test goes on and may report further failures that merely follow from the
    // first.
    static void waitForExtraction(PDFStatementWorkbenchModel& model) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isExtracting(); }, 120000));
    }

    // Reads the queue from the vault itself, so the result shows what was stored and not what the
    // model believes it staged.
    std::vector<ledra::ImportReviewItem> pending(const QString& accountId) {
        return m_app.vault().imports().fetchPendingReviewItems(accountId);
    }
    // Original file name and extracted text of every stored attachment.
    std::vector<std::pair<QString, QString>> attachments() {
        // Sorting by creation time and then by id gives a stable order, which lets tests compare
        // by position. A NULL column comes back as an empty string.
        return m_app.vault().dbWriter().read([](ledra::Connection& connection) {
            std::vector<std::pair<QString, QString>> stored;
            for (const auto& row : connection.fetchAll(
                     "SELECT original_file_name, extracted_text FROM document_attachments ORDER BY created_at, id"))
                stored.emplace_back(row.text(u"original_file_name").value_or(QString()),
                                    row.text(u"extracted_text").value_or(QString()));
            return stored;
        });
    }

    // Declared before the job queue, so it is destroyed after it: members go in reverse order.
    AppStateFixture m_app;
    ManualExecutor m_jobs;
    QTemporaryDir m_dir;
    // Number of accounts the live list is expected to show; addAccount() waits for exactly this
    // figure.
    size_t m_accountCount = 0;
    // Counts calls of the callback given to the model, to prove it runs once for a finished
    // staging run and not at all for a failed one.
    int m_stagedCalls = 0;
};

// Reduces a list to its names in list order, so one comparison checks content, length and sorting
// together.
std::vector<QString> fileNames(const std::vector<BatchStatementEntry>& entries) {
    std::vector<QString> names;
    for (const BatchStatementEntry& entry : entries)
        names.push_back(entry.fileName);
    return names;
}

// MARK: Reading a batch

TEST_F(PDFStatementWorkbenchModelTest, ReadsTextAndScannedStatementsInNameOrderAndChecksEachBalance) {
    // An account with other digits makes the match by last four digits a real choice.
    const QString other = addAccount(QStringLiteral("Savings"), AccountType::savings, QStringLiteral("1111"));
    const QString checking = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    // Opening 1000.00 plus 500.00 minus 200.00 explains 1300.00. Against a printed 1350.00 the
    // difference, explained minus printed, is -50.00.
    fixtures::StatementDocument offBalance = fixtures::checkingStatement();
    offBalance.endingCents = 135000; // the printed ending is 50.00 above what the rows explain
    // The names are given out of order, with mixed case and with numbers of different length, so
    // the sorted list asserted below cannot be the input order by chance.
    const std::vector<QUrl> files{
        writeStatement(QStringLiteral("Statement 10.pdf"), fixtures::statementPdf(fixtures::checkingStatement())),
        writeStatement(QStringLiteral("Statement 2.pdf"), fixtures::scannedStatementPdf(fixtures::checkingStatement())),
        writeStatement(QStringLiteral("statement 3.pdf"), fixtures::statementPdf(offBalance)),
        writeStatement(QStringLiteral("broken.pdf"), QByteArray("%PDF-1.4 this is not a document")),
    };
    auto model = makeModel(std::nullopt, files);
    // Attached before start(), so that no progress signal is missed.
    QSignalSpy progress(model.get(), &PDFStatementWorkbenchModel::extractionChanged);
    model->start();
    // start() returns while the reading is still under way. These checks rely on no event having
    // been processed since, so nothing may be inserted above them that spins the event loop.
    EXPECT_TRUE(model->isExtracting());
    EXPECT_TRUE(model->entries().empty()) << "the batch appears only when the run is over";
    EXPECT_EQ(model->extractTotalCount(), 4);
    EXPECT_EQ(model->extractionProgressText(), QStringLiteral("Extracting statement 1 of 4…"));
    waitForExtraction(*model);

    // A lower bound, one signal for each file; further signals are allowed.
    EXPECT_GE(progress.count(), 4);
    EXPECT_EQ(model->extractCompletedCount(), 4);
    // The text names the file being read, which is the completed count plus one, but it stops at
    // the total: four completed gives \"4 of 4\", not \"5 of 4\".
    EXPECT_EQ(model->extractionProgressText(), QStringLiteral("Extracting statement 4 of 4…"));
    // Letter case is ignored and digits compare as numbers, so 2 and 3 come before 10. Fatal on
    // mismatch, because the entries are picked by index next.
    ASSERT_EQ(fileNames(model->entries()),
              (std::vector<QString>{QStringLiteral("broken.pdf"), QStringLiteral("Statement 2.pdf"),
                                    QStringLiteral("statement 3.pdf"), QStringLiteral("Statement 10.pdf")}));
    // The names follow the sorted positions, not the order in which the files were handed over.
    const BatchStatementEntry& broken = model->entries()[0];
    const BatchStatementEntry& scanned = model->entries()[1];
    const BatchStatementEntry& off = model->entries()[2];
    const BatchStatementEntry& text = model->entries()[3];

    // The last four digits of the statement pick the account; the first entry is the active one.
    EXPECT_EQ(model->selectedAccountId(), checking);
    EXPECT_NE(model->selectedAccountId(), other);
    EXPECT_EQ(model->accountStyle(), StatementAccountStyle::checkingOrSavings);
    EXPECT_EQ(model->selectedEntryId(), broken.id);
    EXPECT_EQ(model->statementCountBadgeText(), QStringLiteral("4 Statements"));

    // A file that cannot be read stays in the list with its error text, so the user sees it, but
    // it starts out excluded from staging and does not stop the other files from being read.
    EXPECT_FALSE(broken.isIncluded);
    EXPECT_TRUE(broken.pages.empty());
    ASSERT_TRUE(broken.extractionError.has_value());
    EXPECT_FALSE(broken.extractionError->isEmpty());
    EXPECT_EQ(model->sidebarStatus(broken).kind, Kind::error);
    EXPECT_EQ(model->sidebarStatus(broken).text, QStringLiteral("Error"));

    // The scanned copy carries the same statement as an image, so its text comes from OCR. Both
    // routes must end in the same figures, which the loop below checks.
    EXPECT_TRUE(scanned.usedVisionOCR);
    EXPECT_EQ(scanned.ocrPageCount, 1);
    EXPECT_FALSE(text.usedVisionOCR);
    for (const BatchStatementEntry* read : {&scanned, &text}) {
        SCOPED_TRACE(read->fileName.toStdString());
        EXPECT_EQ(read->openingBalanceText, QStringLiteral("1000.00"));
        EXPECT_EQ(read->endingBalanceText, QStringLiteral("1300.00"));
        // Fatal, since the next two lines index the rows.
        ASSERT_EQ(read->extracted.rows.size(), 2U);
        EXPECT_EQ(read->extracted.rows[0].amount, MoneyAmount::cents(50000));
        EXPECT_EQ(read->extracted.rows[1].amount, MoneyAmount::cents(-20000));
        EXPECT_EQ(model->sidebarStatus(*read).kind, Kind::balanced);
        const auto bar = model->balanceBar(read->id);
        ASSERT_TRUE(bar.has_value());
        EXPECT_EQ(bar->status, PDFStatementWorkbenchModel::BalanceStatusKind::balanced);
        // Opening 1000.00 plus the net of +300.00 gives the ending 1300.00, which leaves a
        // difference of zero.
        EXPECT_EQ(bar->statusText, QStringLiteral("Balanced ($0.00 diff)"));
        EXPECT_EQ(bar->netLabel, QStringLiteral("Extracted Net (2)"));
        EXPECT_EQ(bar->netText, QStringLiteral("+$300.00"));
        EXPECT_TRUE(bar->netIsPositive);
    }

    // The sidebar shows the size of the difference without its sign; the balance bar below keeps
    // the sign.
    EXPECT_EQ(model->sidebarStatus(off).kind, Kind::offBalance);
    EXPECT_EQ(model->sidebarStatus(off).text, QStringLiteral("Δ $50.00"));
    const auto offBar = model->balanceBar(off.id);
    ASSERT_TRUE(offBar.has_value());
    EXPECT_EQ(offBar->statusText, QStringLiteral("Diff: -$50.00"));
    EXPECT_EQ(offBar->hintText, QStringLiteral("Check signs or add missing row"));

    // An unreadable file and an off-balance one both count as flagged, so the four entries split
    // into two and two.
    EXPECT_EQ(model->balancedStatementCount(), 2);
    EXPECT_EQ(model->flaggedStatementCount(), 2);
    EXPECT_EQ(model->balancedCountText(), QStringLiteral("2 Balanced"));
    EXPECT_EQ(model->flaggedCountText(), QStringLiteral("2 Flagged"));
    // Being off balance does not exclude a statement: three readable statements with two rows each
    // give six transactions, and only the broken file is left out.
    EXPECT_EQ(model->totalIncludedStatements(), 3);
    EXPECT_EQ(model->totalIncludedTransactions(), 6);
    EXPECT_EQ(model->stageButtonTitle(), QStringLiteral("Stage 6 Transactions (3 Statements)"));
    EXPECT_EQ(model->archiveOptionLabel(), QStringLiteral("Archive all 3 PDFs in Vault Attachments"));

    model->setShowFlaggedOnly(true);
    EXPECT_EQ(fileNames(model->displayedBatchEntries()),
              (std::vector<QString>{QStringLiteral("broken.pdf"), QStringLiteral("statement 3.pdf")}));

    // The include checkbox of a filtered list reaches its own entry.
    model->setEntryIncluded(model->displayedBatchEntries()[1].id, false);
    // Position 1 of the filtered list is \"statement 3.pdf\", while position 1 of the full list is
    // \"Statement 2.pdf\". Going by id instead of position is what makes the checkbox hit the
    // right one.
    EXPECT_FALSE(model->entry(off.id)->isIncluded);
    EXPECT_TRUE(model->entry(text.id)->isIncluded);
    // Six rows less the two of the excluded statement.
    EXPECT_EQ(model->totalIncludedTransactions(), 4);
    EXPECT_EQ(model->totalIncludedStatements(), 2);
    model->setEntryIncluded(off.id, true);

    // Typing the ending balance the rows explain settles the third statement.
    model->setEndingBalanceText(off.id, QStringLiteral("1,300.00"));
    // The thousands separator is accepted in typed text. The entry is looked up again by id, and
    // only the broken file stays flagged.
    EXPECT_EQ(model->sidebarStatus(*model->entry(off.id)).kind, Kind::balanced);
    EXPECT_EQ(model->flaggedStatementCount(), 1);

    // The scanned statement's preview and texts.
    model->setSelectedEntryId(scanned.id);
    // The figure in brackets is the number of pages that went through OCR.
    EXPECT_EQ(model->ocrBadgeText(), QStringLiteral("Tesseract OCR (1p)"));
    EXPECT_EQ(model->headerSubtitle(), QStringLiteral("Statement 2.pdf"));
    EXPECT_EQ(model->rawTextSheetTitle(), QStringLiteral("Spatially Extracted Text — Statement 2.pdf"));
    EXPECT_TRUE(model->rawText().startsWith(QStringLiteral("--- Page 1 ---\n")));
    EXPECT_TRUE(model->activeEntryIsPDF());
}

// Checks that a card statement selects the card account, switches the style with it, and treats
// the printed balances as debts.
TEST_F(PDFStatementWorkbenchModelTest, ACardStatementPicksTheCardAndIsCheckedAsBalancesOwed) {
    // A checking account with other digits is there to be passed over.
    addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    const QString card = addAccount(QStringLiteral("Platinum"), AccountType::creditCard, QStringLiteral("9876"));
    auto model = makeModel(std::nullopt, {writeStatement(QStringLiteral("card.PDF"),
                                                         fixtures::statementPdf(fixtures::cardStatement()))});
    startAndWait(*model);

    ASSERT_EQ(model->entries().size(), 1U);
    const BatchStatementEntry& statement = model->entries().front();
    EXPECT_EQ(model->selectedAccountId(), card);
    EXPECT_EQ(model->accountStyle(), StatementAccountStyle::creditCard);
    EXPECT_FALSE(model->hasRunningBalanceCol());
    // The badge is left out for a batch of one.
    EXPECT_FALSE(model->statementCountBadgeText().has_value());
    EXPECT_TRUE(model->activeEntryIsPDF()) << "the extension is read in any letter case";
    const auto bar = model->balanceBar(statement.id);
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->openingLabel, QStringLiteral("Prev Balance (Owed)"));
    EXPECT_EQ(bar->endingLabel, QStringLiteral("New Balance (Owed)"));
    EXPECT_EQ(bar->statusText, QStringLiteral("Balanced ($0.00 diff)"));
    EXPECT_EQ(bar->netLabel, QStringLiteral("Extracted Net (3)"));

    // A typed balance counts as the statement prints it: 40.00 more owed before leaves 40.00 unexplained.
    model->setOpeningBalanceText(statement.id, QStringLiteral("440.00"));
    // Owed amounts count as negative, so starting from -440.00 instead of -400.00 moves the
    // explained ending down by 40.00. That gives the minus sign in the bar, while the sidebar
    // again shows only the size.
    EXPECT_EQ(model->balanceBar(statement.id)->statusText, QStringLiteral("Diff: -$40.00"));
    EXPECT_EQ(model->sidebarStatus(*model->entry(statement.id)).text, QStringLiteral("Δ $40.00"));
    // Read as a bank statement the same figures do not balance; a change of style reads every
    // statement again, which also brings back the parsed balances.
    model->setAccountStyle(StatementAccountStyle::checkingOrSavings);
    // The typed 440.00 is gone and the parsed 400.00 is back, which proves that the statement was
    // read again and not merely relabelled.
    EXPECT_EQ(model->entries().front().openingBalanceText, QStringLiteral("400.00"));
    EXPECT_EQ(model->balanceBar(statement.id)->openingLabel, QStringLiteral("Opening Balance"));
    EXPECT_NE(model->balanceBar(statement.id)->status, PDFStatementWorkbenchModel::BalanceStatusKind::balanced);
}

// A run that is cancelled or replaced may still have a reader at work in the background. The test
// waits until that reader has really stopped before it looks at the list, since a late result
// could otherwise arrive after the check had passed.
TEST_F(PDFStatementWorkbenchModelTest, CancellingOrReplacingARunPublishesNothingOfIt) {
    const QUrl first = writeStatement(QStringLiteral("a.pdf"), fixtures::statementPdf(fixtures::checkingStatement()));
    const QUrl second =
        writeStatement(QStringLiteral("b.pdf"), fixtures::scannedStatementPdf(fixtures::checkingStatement()));
    const QUrl third = writeStatement(QStringLiteral("c.pdf"), fixtures::statementPdf(fixtures::cardStatement()));
    // No initial files, so start() begins no run that could mix with the ones below.
    auto model = makeModel();
    model->start();

    model->loadDocuments({second, first});
    EXPECT_TRUE(model->isExtracting());
    EXPECT_TRUE(model->showsExtractionCount());
    // QPointer observes the job without owning it and turns null once the job is deleted. That it
    // is set here shows there was a running job to cancel.
    const QPointer<quillfen::DocumentExtractionJob> cancelled = quillfen::testing::currentExtractionJob(*model);
    ASSERT_FALSE(cancelled.isNull());
    model->cancelExtraction();
    // The model reports the end at once and does not wait for the reader.
    EXPECT_FALSE(model->isExtracting());
    // By the time this returns, a stale result has had its chance to be published.
    ASSERT_TRUE(quillfen::testing::waitUntilReadsStopped(*model, {cancelled}));
    EXPECT_TRUE(model->entries().empty());
    EXPECT_FALSE(model->isExtracting());

    // A second run started while the first reads: only the second's file is listed.
    model->loadDocuments({second, first});
    // Taken before the next loadDocuments() call, because afterwards the current job is the new
    // run's.
    const QPointer<quillfen::DocumentExtractionJob> replaced = quillfen::testing::currentExtractionJob(*model);
    ASSERT_FALSE(replaced.isNull());
    model->loadDocuments({third});
    // A single file shows a general text instead of \"1 of 1\".
    EXPECT_FALSE(model->showsExtractionCount());
    EXPECT_EQ(model->extractionProgressText(), QStringLiteral("Extracting statement layout & transactions on-device…"));
    waitForExtraction(*model);
    // The new run being over says nothing about the old reader, so that one is waited for
    // separately.
    ASSERT_TRUE(quillfen::testing::waitUntilReadsStopped(*model, {replaced}));
    EXPECT_EQ(fileNames(model->entries()), std::vector<QString>{QStringLiteral("c.pdf")});
}

// Account, style and column settings are adjusted from what was read. With no readable file there
// is nothing to go by, so they must stay as they were before the run.
TEST_F(PDFStatementWorkbenchModelTest, ABatchOfUnreadableFilesChangesNoSetting) {
    const QString card = addAccount(QStringLiteral("Platinum"), AccountType::creditCard, std::nullopt);
    auto model = makeModel(card, {writeStatement(QStringLiteral("a.pdf"), QByteArray("not a pdf")),
                                  writeStatement(QStringLiteral("b.png"), QByteArray("not a picture"))});
    startAndWait(*model);
    ASSERT_EQ(model->entries().size(), 2U);
    EXPECT_EQ(model->selectedAccountId(), card);
    // A preselected card account does not switch the style by itself; choosing the card through
    // setSelectedAccountId() does, as the settings test shows.
    EXPECT_EQ(model->accountStyle(), StatementAccountStyle::checkingOrSavings);
    EXPECT_TRUE(model->hasRunningBalanceCol());
    EXPECT_EQ(model->flaggedStatementCount(), 2);
    // Both files failed and are therefore excluded, which alone is enough to rule out staging.
    EXPECT_EQ(model->totalIncludedStatements(), 0);
    EXPECT_FALSE(model->canStage());
    model->setSelectedEntryId(model->entries()[1].id);
    EXPECT_FALSE(model->activeEntryIsPDF());
    // Without a loaded document the label falls back to one page instead of showing \"of 0\".
    EXPECT_EQ(model->pageLabel(), QStringLiteral("Page 1 of 1"));
}

// The comparison ignores letter case and reads runs of digits as numbers. Leading zeros do not
// count, so \"a007\" equals \"a7\", and a space comes before the dot, which puts \"a 1.pdf\" ahead
// of \"a.pdf\".
TEST_F(PDFStatementWorkbenchModelTest, FileNamesSortAsAFileBrowserSortsThem) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"Statement 2.pdf", "Statement 10.pdf", -1}, {"april.pdf", "March 9.pdf", -1},
        {"March 9.pdf", "March 10.pdf", -1},         {"MARCH 9.pdf", "march 9.pdf", 0},
        {"a007.pdf", "a7.pdf", 0},                   {"a.pdf", "a 1.pdf", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(PDFStatementWorkbenchModel::compareFileNames(QString::fromUtf8(c.a), QString::fromUtf8(c.b)),
                  c.order);
        // Swapping the arguments must turn the sign round, and a tie must stay a tie. Sorting
        // needs this symmetry, or the result would depend on the order of the input.
        EXPECT_EQ(PDFStatementWorkbenchModel::compareFileNames(QString::fromUtf8(c.b), QString::fromUtf8(c.a)),
                  -c.order);
    }
}

// MARK: Rows

TEST_F(PDFStatementWorkbenchModelTest, RowDatesAreOnlyRealCalendarDaysWithAFourDigitYear) {
    struct Case {
        const char* text;
        std::optional<LocalDate> date;
    };
    // The year needs exactly four digits and may not be 0000, while month and day may have one
    // digit. 29 February passes in 2024 and fails in 2023: an impossible day is refused and not
    // rolled over into the next month. Missing parts, doubled dashes and trailing characters are
    // refused as well.
    const Case cases[] = {
        {"2024-02-03", LocalDate(2024, 2, 3)},
        {"2024-02-3", LocalDate(2024, 2, 3)},
        {"2024-2-29", LocalDate(2024, 2, 29)},
        {"2023-02-29", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-04-31", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"202-01-05", std::nullopt},
        {"20240-01-05", std::nullopt},
        {"2024-0", std::nullopt},
        {"2024-01-", std::nullopt},
        {"2024--01-05", std::nullopt},
        {"0000-01-05", std::nullopt},
        {"2024-01-05x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the input in a failure message, as all cases share one assertion.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PDFStatementWorkbenchModel::parseRowDate(QString::fromUtf8(c.text)), c.date);
    }
}

// Edits address a row by entry id and row id. The test adds and removes rows first, so an edit
// that went by a remembered position would land on the wrong row and be noticed.
TEST_F(PDFStatementWorkbenchModelTest, RowControlsReachTheRowTheyNameWhateverMovedAroundIt) {
    const QString account = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    auto model = makeModel(account, {writeStatement(QStringLiteral("a.pdf"),
                                                    fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);
    ASSERT_EQ(model->entries().size(), 1U);
    const QString entryId = model->entries().front().id;
    ASSERT_EQ(model->entries().front().extracted.rows.size(), 2U);
    // Ids are noted while the positions are still known; from here on they are the only handle on
    // these rows.
    const QString payroll = model->entries().front().extracted.rows[0].id;
    const QString grocery = model->entries().front().extracted.rows[1].id;
    // The lambda returns a copy, since a plain auto return type drops the reference. Each call is
    // therefore a snapshot, which the comparison of before and after flipping relies on.
    const auto rowsOf = [&] { return model->entries().front().extracted.rows; };

    // A row added on top and a row removed shift every position; the ids still find their rows.
    model->setCurrentPageIndex(0);
    model->addBlankRow(entryId);
    ASSERT_EQ(rowsOf().size(), 3U);
    const ledra::ExtractedStatementRow added = rowsOf().front();
    EXPECT_EQ(added.payee, QStringLiteral("New Transaction"));
    // Raw amounts count ten-thousandths, so -100000 is -10.00.
    EXPECT_EQ(added.amount, MoneyAmount::fromRaw(-100000));
    // The end of the statement's period is used and not the fixed today of 15 June 2024, so a new
    // row falls inside the statement it belongs to.
    EXPECT_EQ(added.date, LocalDate(2024, 1, 31)) << "dated the period end";
    EXPECT_TRUE(added.isIncluded);
    // The statement balanced before, so the whole difference comes from the new row.
    EXPECT_EQ(model->balanceBar(entryId)->statusText, QStringLiteral("Diff: -$10.00"));
    model->removeRow(entryId, payroll);
    ASSERT_EQ(rowsOf().size(), 2U);

    // Attached after the add and the removal, so the count below covers the field edits alone.
    QSignalSpy rowChanges(model.get(), &PDFStatementWorkbenchModel::rowChanged);
    // Brackets mean a negative amount: \"(12.50)\" becomes -1250 cents. The second text has two
    // decimal points, so it is refused and the first value stays.
    EXPECT_TRUE(model->setRowAmountText(entryId, grocery, QStringLiteral("(12.50)")));
    EXPECT_FALSE(model->setRowAmountText(entryId, grocery, QStringLiteral("12.5.0")));
    model->setRowPayee(entryId, grocery, QString());
    // The same rules as parseRowDate(): a one-digit day is accepted, day 32 is refused and leaves
    // 3 January in place.
    EXPECT_TRUE(model->commitRowDateText(entryId, grocery, QStringLiteral("2024-01-3")));
    EXPECT_FALSE(model->commitRowDateText(entryId, grocery, QStringLiteral("2024-01-32")));
    model->setRowIncluded(entryId, grocery, false);
    const auto edited = model->row(entryId, grocery);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->amount, MoneyAmount::cents(-1250));
    EXPECT_EQ(edited->payee, QString());
    EXPECT_EQ(edited->date, LocalDate(2024, 1, 3));
    EXPECT_FALSE(edited->isIncluded);
    EXPECT_EQ(model->row(entryId, added.id), added) << "the row in front of it is untouched";
    // One signal each for amount, payee, date and inclusion. The two refused texts send none.
    EXPECT_EQ(rowChanges.count(), 4);
    // The second signal argument is the id of the changed row.
    for (const QList<QVariant>& change : rowChanges)
        EXPECT_EQ(change.at(1).toString(), grocery);

    // A row that has gone, or an entry that has, takes no edit at all.
    rowChanges.clear();
    model->flipRowSign(entryId, payroll);
    model->setRowPayee(entryId, payroll, QStringLiteral("Gone"));
    EXPECT_FALSE(model->setRowAmountText(entryId, payroll, QStringLiteral("1.00")));
    model->removeRow(QStringLiteral("NO-SUCH-ENTRY"), grocery);
    model->setRowIncluded(QStringLiteral("NO-SUCH-ENTRY"), grocery, true);
    EXPECT_EQ(rowChanges.count(), 0);
    EXPECT_EQ(rowsOf().size(), 2U);

    // Flip Signs turns every row round, excluded ones too; twice gives the amounts back.
    const auto before = rowsOf();
    model->flipEntrySigns(entryId);
    // Row 1 is the grocery row, at -12.50 and excluded at this point, so +12.50 shows that the
    // flip does not look at the checkbox.
    EXPECT_EQ(rowsOf()[1].amount, MoneyAmount::cents(1250));
    model->flipEntrySigns(entryId);
    EXPECT_EQ(rowsOf(), before);

    // The page button shows the row's page.
    model->setCurrentPageIndex(3);
    model->jumpToRowPage(entryId, grocery);
    // Page indexes start at 0 and labels at 1, so index 0 is shown as \"p.1\".
    EXPECT_EQ(model->currentPageIndex(), 0);
    EXPECT_EQ(PDFStatementWorkbenchModel::pageButtonText(*edited), QStringLiteral("p.1"));
    EXPECT_EQ(PDFStatementWorkbenchModel::pageButtonHelp(*edited), QStringLiteral("Jump PDF viewer to page 1"));

    // Page navigation stays within the page count the viewer reported; zoom requests count up.
    model->setActiveDocumentPageCount(3);
    EXPECT_EQ(model->pageLabel(), QStringLiteral("Page 1 of 3"));
    EXPECT_FALSE(model->canGoToPreviousPage());
    // Two presses reach the last of three pages, index 2; the other two must have no effect.
    for (int i = 0; i < 4; ++i)
        model->goToNextPage();
    EXPECT_EQ(model->currentPageIndex(), 2);
    EXPECT_FALSE(model->canGoToNextPage());
    model->goToPreviousPage();
    EXPECT_EQ(model->pageLabel(), QStringLiteral("Page 2 of 3"));
    model->requestZoom(1);
    model->requestZoom(1);
    // The counter rises with each request while the direction stays 1. That is how a second press
    // in the same direction can still be told from the first.
    EXPECT_EQ(model->zoomTrigger(), 2);
    EXPECT_EQ(model->zoomDirection(), 1);
    // Loading a preview drops the old document's position and page count, so the index cannot
    // point past the end of a shorter document.
    model->loadPreviewForSelectedEntry();
    EXPECT_EQ(model->currentPageIndex(), 0);
    EXPECT_EQ(model->pageLabel(), QStringLiteral("Page 1 of 1"));
}

// The smallest amount a row's field reads has no positive twin: flipping it, alone or with its
// statement, leaves that row as typed instead of throwing out of the button's click.
TEST_F(PDFStatementWorkbenchModelTest, AnAmountWithoutANegationKeepsItsSignWhenFlipped) {
    const QString account = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    auto model = makeModel(account, {writeStatement(QStringLiteral("a.pdf"),
                                                    fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);
    const QString entryId = model->entries().front().id;
    const auto rowsOf = [&] { return model->entries().front().extracted.rows; };
    ASSERT_EQ(rowsOf().size(), 2U);
    const QString extreme = rowsOf()[0].id;
    // The smallest 64-bit value is -2^63. Its negation, 2^63, is one more than the largest value
    // the type holds. With four decimals it reads -922337203685477.5808, the text typed below.
    const MoneyAmount smallest = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min());
    ASSERT_TRUE(model->setRowAmountText(entryId, extreme, QStringLiteral("-922337203685477.5808")));
    ASSERT_EQ(rowsOf()[0].amount, smallest);

    // Attached after the amount was typed, so a signal seen here could only come from the flip.
    QSignalSpy rowChanges(model.get(), &PDFStatementWorkbenchModel::rowChanged);
    EXPECT_NO_THROW(model->flipRowSign(entryId, extreme));
    EXPECT_EQ(rowsOf()[0].amount, smallest);
    // Nothing changed, so nothing is announced.
    EXPECT_EQ(rowChanges.count(), 0);

    // One row that cannot be negated must not stop the others: the second row goes from -200.00 to
    // 200.00.
    EXPECT_NO_THROW(model->flipEntrySigns(entryId));
    EXPECT_EQ(rowsOf()[0].amount, smallest);
    EXPECT_EQ(rowsOf()[1].amount, MoneyAmount::cents(20000)) << "the other rows still turn round";
}

// Settings that affect how a page is parsed cause the statements to be read again, which replaces
// rows and balances and with them the user's corrections. Settings that do not affect it must
// leave the corrections alone.
TEST_F(PDFStatementWorkbenchModelTest, SettingsThatChangeTheReadingDiscardEditsAndTheOthersKeepThem) {
    const QString checking = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    const QString savings = addAccount(QStringLiteral("Rainy Day"), AccountType::savings, std::nullopt);
    const QString card = addAccount(QStringLiteral("Platinum"), AccountType::creditCard, std::nullopt);
    auto model = makeModel(checking, {writeStatement(QStringLiteral("a.pdf"),
                                                     fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);
    const QString entryId = model->entries().front().id;
    // Touches a row and a balance, because both come from the parsing. The row id is looked up on
    // each call instead of being kept across a new reading.
    const auto edit = [&] {
        model->setRowPayee(entryId, model->entries().front().extracted.rows[0].id, QStringLiteral("Edited"));
        model->setOpeningBalanceText(entryId, QStringLiteral("5.00"));
    };
    // True only while both corrections are there, so a true result proves that neither was lost.
    const auto edited = [&] {
        return model->entries().front().extracted.rows[0].payee == QStringLiteral("Edited") &&
               model->entries().front().openingBalanceText == QStringLiteral("5.00");
    };

    edit();
    model->setSelectedAccountId(savings);
    EXPECT_TRUE(edited()) << "an account of the same kind reads the same way";
    // A card account switches the style to credit card, and that forces a new reading.
    model->setSelectedAccountId(card);
    EXPECT_EQ(model->accountStyle(), StatementAccountStyle::creditCard);
    EXPECT_FALSE(edited());
    // Returning to a checking account changes the style once more, so the corrections are applied
    // afresh before the next setting is tried.
    model->setSelectedAccountId(checking);
    edit();
    model->setHasRunningBalanceCol(false);
    EXPECT_FALSE(edited());

    // A card profile whose own account is a checking account ends in the checking style; choosing
    // "Auto Profile" afterwards keeps what the profile set.
    ledra::PDFStatementProfile profile;
    // The profile contradicts itself on purpose: card style, but a savings account as its default.
    // This shows which of the two has the last word.
    profile.id = QStringLiteral("P1");
    profile.name = QStringLiteral("Mixed");
    profile.accountStyle = StatementAccountStyle::creditCard;
    profile.hasRunningBalanceColumn = true;
    profile.invertSigns = true;
    profile.defaultAccountId = savings;
    profile.createdAt = QDateTime::currentDateTimeUtc();
    (void)m_app.vault().imports().savePDFProfile(profile);
    // The profile was written straight to the vault, so the model is told to fetch its list again
    // before the id can be chosen.
    model->reloadProfiles();
    ASSERT_EQ(model->savedProfiles().size(), 1U);
    model->setSelectedProfileId(QStringLiteral("P1"));
    EXPECT_EQ(model->selectedAccountId(), savings);
    // The default account is what counts in the end, and it brings its own style with it, over the
    // one stored in the profile.
    EXPECT_EQ(model->accountStyle(), StatementAccountStyle::checkingOrSavings);
    EXPECT_TRUE(model->hasRunningBalanceCol());
    EXPECT_TRUE(model->invertAllSigns());
    // Payroll was read as 500.00 and is turned round by the profile's inverted signs.
    EXPECT_EQ(model->entries().front().extracted.rows[0].amount, MoneyAmount::cents(-50000));
    // Clearing the selection only ends the link to the profile. The settings are not rolled back,
    // and these checks would fail if they were.
    model->setSelectedProfileId(std::nullopt);
    EXPECT_TRUE(model->invertAllSigns());
    EXPECT_EQ(model->accountStyle(), StatementAccountStyle::checkingOrSavings);
}

// MARK: Staging

TEST_F(PDFStatementWorkbenchModelTest, StagesIntoTheReviewQueueInTheAccountsCurrencyAndArchivesTheFile) {
    // The euro account lets the test see that staged items take the account's currency.
    const QString account =
        addAccount(QStringLiteral("Girokonto"), AccountType::checking, QStringLiteral("4321"), QStringLiteral("EUR"));
    // No account is preselected, so the target is found through the digits 4321.
    auto model = makeModel(std::nullopt, {writeStatement(QStringLiteral("january.pdf"),
                                                         fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);
    // A single statement names the destination in the title; the batch test above shows a count of
    // statements instead.
    EXPECT_EQ(model->stageButtonTitle(), QStringLiteral("Stage 2 Transactions to Statements to Read"));
    EXPECT_EQ(model->archiveOptionLabel(), QStringLiteral("Archive PDF statement in Vault Attachments"));
    ASSERT_TRUE(model->canStage());
    // A copy, so that the archived text can be compared at the end whatever staging does to the
    // model's entry.
    const BatchStatementEntry statement = model->entries().front();
    const ledra::ParsedStatement payload =
        PDFStatementWorkbenchModel::stagingStatement(statement, false, *model->selectedAccount());
    EXPECT_EQ(payload.currencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(payload.transactions.size(), 2U);

    QSignalSpy closing(model.get(), &PDFStatementWorkbenchModel::closeRequested);
    // The job is only queued here. The model counts as staging from this moment, which is what
    // turns the second press into a no-op.
    model->stageAllIncludedStatements();
    EXPECT_TRUE(model->isStaging());
    EXPECT_FALSE(model->canStage());
    model->stageAllIncludedStatements();
    ASSERT_EQ(m_jobs.pendingCount(), 1U) << "a second press while staging starts nothing";
    m_jobs.runAll();

    // No waiting is needed: once runAll() returns, the results have been written and reported.
    EXPECT_FALSE(model->isStaging());
    EXPECT_EQ(model->stagingCompletedCount(), 1);
    const auto items = pending(account);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].currencyCode, QStringLiteral("EUR"));
    // Toast, sidebar selection, callback and close request each belong to a finished run, and the
    // last two must happen exactly once.
    EXPECT_EQ(m_app.state().toastMessage(), QStringLiteral("Staged 2 items from 1 statement"));
    EXPECT_EQ(m_app.state().selection(), SidebarDestination(SidebarDestination::Kind::statementsToRead));
    EXPECT_EQ(m_stagedCalls, 1);
    EXPECT_EQ(closing.count(), 1);
    const auto archived = attachments();
    ASSERT_EQ(archived.size(), 1U);
    EXPECT_EQ(archived[0].first, QStringLiteral("january.pdf"));
    // The text stored with the attachment is the full text that was read from the document.
    EXPECT_EQ(archived[0].second, statement.fullExtractedText());
}

// Statements are staged one after the other, and each finished one is marked as staged. After a
// failure the marks let the next run skip what is already stored, which keeps rows and attachments
// from being written twice.
TEST_F(PDFStatementWorkbenchModelTest, ARetryAfterAFailedStatementGoesOnFromItAndAttachesNothingTwice) {
    const QString account = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    // Different rows from the first statement, since repeated ones would be skipped as duplicates
    // and the counts below would not add up. They no longer explain the printed ending balance,
    // but that does not keep the statement out of staging.
    fixtures::StatementDocument february = fixtures::checkingStatement();
    february.activity = {{QStringLiteral("02/02"), QStringLiteral("RENT"), -90000},
                         {QStringLiteral("02/20"), QStringLiteral("ACME PAYROLL"), 50000}};
    auto model = makeModel(account, {writeStatement(QStringLiteral("a.pdf"),
                                                    fixtures::statementPdf(fixtures::checkingStatement())),
                                     writeStatement(QStringLiteral("b.pdf"), fixtures::statementPdf(february))});
    startAndWait(*model);
    ASSERT_EQ(model->totalIncludedStatements(), 2);

    // A temporary trigger belongs to the connection that creates it, so it is set up through the
    // vault's writer. It aborts the batch insert for b.pdf alone and lets a.pdf through.
    m_app.vault().dbWriter().write([](ledra::Connection& c) {
        c.execute("CREATE TEMP TRIGGER refuse_b BEFORE INSERT ON import_batches WHEN NEW.file_name = 'b.pdf' "
                  "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    QSignalSpy closing(model.get(), &PDFStatementWorkbenchModel::closeRequested);
    model->stageAllIncludedStatements();
    m_jobs.runAll();

    // A failure ends the run, shows the database's message and leaves the sheet open, without the
    // callback.
    EXPECT_FALSE(model->isStaging());
    ASSERT_TRUE(model->errorMessage().has_value());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("The disk is full."))) << model->errorMessage()->toStdString();
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(m_stagedCalls, 0);
    EXPECT_TRUE(model->entries()[0].isStaged);
    EXPECT_FALSE(model->entries()[1].isStaged);
    // The two rows and the one attachment of a.pdf stay stored: the failure of b.pdf does not undo
    // them.
    EXPECT_EQ(pending(account).size(), 2U);
    EXPECT_EQ(attachments().size(), 1U);
    // One included statement is still unstaged, so the button stays usable for the retry.
    EXPECT_TRUE(model->canStage());

    m_app.vault().dbWriter().write([](ledra::Connection& c) { c.execute("DROP TRIGGER temp.refuse_b"); });
    model->stageAllIncludedStatements();
    // Checked before runAll(), because the message goes when the run is started and not when it
    // succeeds.
    EXPECT_FALSE(model->errorMessage().has_value()) << "a new run clears the error line";
    m_jobs.runAll();

    // Two rows from each run. Had a.pdf been staged again, there would be a third attachment
    // below.
    EXPECT_EQ(pending(account).size(), 4U);
    const auto archived = attachments();
    ASSERT_EQ(archived.size(), 2U);
    EXPECT_EQ(archived[0].first, QStringLiteral("a.pdf"));
    EXPECT_EQ(archived[1].first, QStringLiteral("b.pdf"));
    // The toast counts what this batch staged, over both runs.
    EXPECT_EQ(m_app.state().toastMessage(), QStringLiteral("Staged 4 items from 2 statements"));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(m_stagedCalls, 1);
}

// Rows are staged from what was already read, whereas archiving needs the file itself. A file that
// has disappeared in between therefore costs its attachment but not the run.
TEST_F(PDFStatementWorkbenchModelTest, AFileThatCouldNotBeArchivedIsNamedInTheToast) {
    const QString account = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    const QUrl kept = writeStatement(QStringLiteral("a.pdf"), fixtures::statementPdf(fixtures::checkingStatement()));
    const QUrl lost = writeStatement(QStringLiteral("b.pdf"), fixtures::statementPdf(fixtures::checkingStatement()));
    auto model = makeModel(account, {kept, lost});
    startAndWait(*model);
    // Removed after reading and before staging. Any earlier, and the statement would have failed
    // to read.
    ASSERT_TRUE(QFile::remove(lost.toLocalFile()));

    model->stageAllIncludedStatements();
    m_jobs.runAll();

    // The second statement's rows are the first's again: the import service skips them.
    EXPECT_EQ(m_app.state().toastMessage(),
              QStringLiteral("Staged 2 items from 2 statements • 2 duplicates skipped • Could not archive b.pdf"));
    // Only a.pdf was archived; the missing b.pdf leaves no empty record behind.
    EXPECT_EQ(attachments().size(), 1U);
}

// The queued job must carry everything it needs, because the model that created it no longer
// exists when it runs. The user still gets the toast, the selection and the callback.
TEST_F(PDFStatementWorkbenchModelTest, AStagingRunOutlivesTheClosedSheetAndStillReports) {
    const QString account = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    auto model = makeModel(account, {writeStatement(QStringLiteral("a.pdf"),
                                                    fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);
    model->stageAllIncludedStatements();
    model.reset();
    // Destroying the model does not withdraw the job, so there is still one to run.
    ASSERT_EQ(m_jobs.pendingCount(), 1U);
    m_jobs.runAll();

    EXPECT_EQ(pending(account).size(), 2U);
    EXPECT_EQ(m_app.state().toastMessage(), QStringLiteral("Staged 2 items from 1 statement"));
    EXPECT_EQ(m_app.state().selection(), SidebarDestination(SidebarDestination::Kind::statementsToRead));
    EXPECT_EQ(m_stagedCalls, 1);
}

// The list must not be replaced while a run is writing from it, or the toast and the closing sheet
// would refer to a different batch from the one staged.
TEST_F(PDFStatementWorkbenchModelTest, NoNewBatchStartsWhileAStagingRunWrites) {
    const QString account = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    auto model = makeModel(account, {writeStatement(QStringLiteral("a.pdf"),
                                                    fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);
    QSignalSpy closing(model.get(), &PDFStatementWorkbenchModel::closeRequested);
    model->stageAllIncludedStatements();
    ASSERT_TRUE(model->isStaging());

    model->loadDocuments(
        {writeStatement(QStringLiteral("b.pdf"), fixtures::statementPdf(fixtures::cardStatement()))});
    // loadDocuments() is refused outright and not put off until later: no reading starts, and the
    // old entry is still listed.
    EXPECT_FALSE(model->isExtracting());
    EXPECT_EQ(fileNames(model->entries()), std::vector<QString>{QStringLiteral("a.pdf")});
    m_jobs.runAll();

    // The toast claims what was written, and the sheet closes over the batch it staged.
    EXPECT_EQ(pending(account).size(), 2U);
    EXPECT_EQ(m_app.state().toastMessage(), QStringLiteral("Staged 2 items from 1 statement"));
    EXPECT_EQ(closing.count(), 1);
}

// The preselected id is kept even when its account is not in the live list. Staging therefore has
// to depend on the account that was found and not on an id being set.
TEST_F(PDFStatementWorkbenchModelTest, StagingNeedsAnOpenTargetAccount) {
    const QString closed = addAccount(QStringLiteral("Old"), AccountType::checking, QStringLiteral("4321"));
    m_app.vault().accounts().setClosed(closed, true);
    // Closed accounts leave the live list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.state().accountSummaries().empty(); }, 10000));
    // No live account is left, so the count returns to 0. Otherwise the next addAccount() would
    // wait for two accounts where only one can appear.
    --m_accountCount;
    auto model = makeModel(closed, {writeStatement(QStringLiteral("a.pdf"),
                                                   fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);
    ASSERT_EQ(model->totalIncludedTransactions(), 2);
    // The id survives, but the lookup on the next line finds no account for it.
    EXPECT_EQ(model->selectedAccountId(), closed);
    EXPECT_FALSE(model->selectedAccount().has_value());
    EXPECT_FALSE(model->canStage());
    // Called directly, past the disabled button: the method checks for itself and queues nothing.
    model->stageAllIncludedStatements();
    EXPECT_EQ(m_jobs.pendingCount(), 0U);
    EXPECT_FALSE(model->isStaging());

    model->setSelectedAccountId(std::nullopt);
    EXPECT_FALSE(model->canStage());
    // Has no last four digits, so it can only become the target by being chosen.
    const QString open = addAccount(QStringLiteral("New"), AccountType::checking, std::nullopt);
    model->setSelectedAccountId(open);
    EXPECT_TRUE(model->canStage());
    // Every row left out: nothing to stage.
    model->setAllRowsIncluded(model->entries().front().id, false);
    // The account is open now, so the missing rows alone block staging.
    EXPECT_FALSE(model->canStage());
    EXPECT_EQ(model->stageButtonTitle(), QStringLiteral("Stage 0 Transactions to Statements to Read"));
}

// MARK: Profiles

TEST_F(PDFStatementWorkbenchModelTest, SavingUnderTheNameOfAnotherProfileAsksBeforeReplacingIt) {
    const QString account = addAccount(QStringLiteral("Everyday"), AccountType::checking, QStringLiteral("4321"));
    auto model = makeModel(account, {writeStatement(QStringLiteral("a.pdf"),
                                                    fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);

    model->beginSaveProfile();
    EXPECT_TRUE(model->showingSaveProfilePopover());
    EXPECT_FALSE(model->profileReplaceConfirmation().has_value());
    // The name is trimmed before it is checked, so spaces and tabs count as empty.
    model->setProfileNameToSave(QStringLiteral("  \t "));
    EXPECT_FALSE(model->canSaveProfile());
    EXPECT_FALSE(model->saveProfile());

    // A corrected payee serves as a probe: it would be lost if selecting the saved profile caused
    // a new reading.
    const QString entryId = model->entries().front().id;
    const QString rowId = model->entries().front().extracted.rows[0].id;
    model->setRowPayee(entryId, rowId, QStringLiteral("Corrected"));
    model->setProfileNameToSave(QStringLiteral(" Wells "));
    ASSERT_TRUE(model->saveProfile());
    // The saved profile holds the settings in force: choosing it keeps the corrections.
    EXPECT_EQ(model->row(entryId, rowId)->payee, QStringLiteral("Corrected"));
    EXPECT_FALSE(model->showingSaveProfilePopover());
    ASSERT_EQ(model->savedProfiles().size(), 1U);
    // A copy, because the model's list is filled again by the later saves while the id is still
    // needed.
    const ledra::PDFStatementProfile wells = model->savedProfiles().front();
    EXPECT_EQ(wells.name, QStringLiteral("Wells"));
    EXPECT_EQ(wells.defaultAccountId, account);
    EXPECT_EQ(model->selectedProfileId(), wells.id);
    EXPECT_EQ(m_app.state().toastMessage(), QStringLiteral("Saved PDF profile “Wells”"));

    // Saving the selected profile under its own name updates it without asking.
    model->setProfileNameToSave(QStringLiteral("Wells"));
    EXPECT_FALSE(model->profileReplaceConfirmation().has_value());

    // Under another profile's name it asks first, and without the answer nothing is written.
    model->setProfileNameToSave(QStringLiteral("Second"));
    ASSERT_TRUE(model->saveProfile());
    // A new name creates a second profile, although \"Wells\" was selected; the selected one is
    // not renamed.
    ASSERT_EQ(model->savedProfiles().size(), 2U);
    // Makes the current settings differ from the stored \"Wells\", so that an overwrite can be
    // told from no write.
    model->setHasRunningBalanceCol(false);
    model->setProfileNameToSave(QStringLiteral("Wells "));
    // The trailing space is trimmed before the comparison, so the name still collides.
    const auto question = model->profileReplaceConfirmation();
    ASSERT_TRUE(question.has_value());
    EXPECT_TRUE(question->message.contains(QStringLiteral("Wells")));
    model->setShowingSaveProfilePopover(true);
    // Refused without confirmation, and the popover stays open so that the question can be
    // answered.
    EXPECT_FALSE(model->saveProfile());
    EXPECT_TRUE(model->showingSaveProfilePopover());
    EXPECT_EQ(m_app.vault().imports().fetchPDFProfiles(), model->savedProfiles());
    // The list is sorted by name, which puts \"Wells\" at index 1 after \"Second\". Its old value
    // is still there, so the refused save changed nothing.
    EXPECT_TRUE(model->savedProfiles()[1].hasRunningBalanceColumn);

    // Passing true is the user's answer to the question.
    ASSERT_TRUE(model->saveProfile(true));
    const auto stored = m_app.vault().imports().fetchPDFProfiles();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[1].name, QStringLiteral("Wells"));
    // Replacing keeps the id of the existing profile, so there are still two profiles and not a
    // third with the same name.
    EXPECT_EQ(stored[1].id, wells.id);
    EXPECT_FALSE(stored[1].hasRunningBalanceColumn);
    EXPECT_EQ(model->selectedProfileId(), wells.id);

    model->deleteProfile(wells.id);
    EXPECT_EQ(model->savedProfiles().size(), 1U);
    // Deleting the selected profile also clears the selection, which would otherwise name a
    // profile that no longer exists.
    EXPECT_FALSE(model->selectedProfileId().has_value());
}

// A saved profile that matches the statement wins over the account the sheet was opened with.
TEST_F(PDFStatementWorkbenchModelTest, AMatchingProfileChoosesItsOwnAccountOverThePreselectedOne) {
    const QString preselected = addAccount(QStringLiteral("Everyday"), AccountType::checking, std::nullopt);
    const QString other = addAccount(QStringLiteral("Other"), AccountType::checking, QStringLiteral("4321"));
    ledra::PDFStatementProfile profile;
    profile.id = QStringLiteral("P1");
    profile.name = QStringLiteral("Wells");
    profile.institutionKeyword = QStringLiteral("wells");
    profile.accountStyle = StatementAccountStyle::checkingOrSavings;
    profile.defaultAccountId = other;
    profile.createdAt = QDateTime::currentDateTimeUtc();
    (void)m_app.vault().imports().savePDFProfile(profile);

    // Built after the profile was saved, so no reloadProfiles() call is needed here.
    auto model = makeModel(preselected, {writeStatement(QStringLiteral("a.pdf"),
                                                        fixtures::statementPdf(fixtures::checkingStatement()))});
    startAndWait(*model);
    // Checked as well as the account, because the digits 4321 also point to \"Other\": only the
    // profile id shows that the profile was matched.
    EXPECT_EQ(model->selectedProfileId(), QStringLiteral("P1"));
    EXPECT_EQ(model->selectedAccountId(), other);
    // Applying the profile leaves the statement with both of its rows.
    EXPECT_EQ(model->entries().front().extracted.rows.size(), 2U);
}

} // namespace
