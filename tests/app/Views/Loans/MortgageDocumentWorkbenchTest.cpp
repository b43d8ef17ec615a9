/*
 * Drives the mortgage document sheet and its model with made-up text in place of real PDFs. A test
 * opens the sheet on the fixture's state and vault, loads file names that the fake extractor turns
 * into page lines, then checks the model's lists, the widgets and the toast that reports an
 * import. Loading and importing finish later on the event loop, so the tests wait for the loading
 * flag to clear or for a toast to appear. The toast lives in the app state and outlasts a sheet,
 * so a test that imports more than once has to clear it in between.
 */
#include "Views/Loans/MortgageDocumentWorkbenchSheet.h"

#include "LoanScreensTestSupport.h"
#include "Services/Ledger/LedgerService.h"
#include "Views/Shell/MainWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using ledra::MoneyAmount;
using ledra::MortgageDocumentKind;
using quillfen::ExtractedPDFDocument;
using quillfen::MortgageDocumentWorkbenchModel;
using quillfen::loantest::AppStateFixture;

namespace {

// The parts add up to the default total: 410.22 + 1,100.10 + 520.00 = 2,030.32. The checking
// withdrawal of -203032 cents in the first test depends on that sum, so the amounts have to change
// together.
QString statementText(const char* date, const char* total = "$2,030.32") {
    return QStringLiteral("Statement Date %1\nPaid Last Month\nPrincipal $410.22\nInterest $1,100.10\nEscrow "
                          "$520.00\nTotal %2\nUnpaid Principal Balance $245,000.00\n")
        .arg(QString::fromLatin1(date), QString::fromLatin1(total));
}

// One form for 2024 with a tax total and an insurance total, so importing it yields two property
// cost records.
const QString kForm = QStringLiteral("Form 1098 (Rev. January 2022)\nFor calendar year 2024\nMr. Cooper\n"
                                     "1 Mortgage interest received from payer(s)/borrower(s)\n$8,123.45\n"
                                     "Real Estate Taxes Paid $4,210.00\nHazard Insurance Paid $1,380.00\n");

// Reads "files" from a table of texts, later on the event loop as the real reader does; a name
// it lacks fails with the reader's sentence.
class FakeExtractor {
public:
    void add(const QString& name, const QString& text) { m_texts.insert(name, text); }
    int reads = 0;

    MortgageDocumentWorkbenchModel::Extractor function() {
        // The returned function holds this object by pointer, so the extractor has to outlive the
        // sheet that gets it and any read still queued.
        return [this](const QString& path, std::function<void(const ExtractedPDFDocument&)> done,
                      std::function<void(const QString&)> failed) {
            ++reads;
            // The lookup goes by the last part of the path: "/documents/march.pdf" finds
            // "march.pdf", and no such file has to exist on disk.
            const QString name = QFileInfo(path).fileName();
            // The name and both callbacks are copied, because the outer function has returned by
            // the time the timer fires. Even with a delay of zero, the caller gets control back
            // before either callback runs.
            QTimer::singleShot(0, [this, name, done, failed] {
                if (!m_texts.contains(name)) {
                    failed(QStringLiteral("No readable pages were found in this document."));
                    // Without this return a missing name would report a failure and then an empty
                    // document as well.
                    return;
                }
                ExtractedPDFDocument document;
                document.fileName = name;
                // The bytes are the text itself, so two names with equal text also carry equal
                // file data.
                document.fileData = m_texts.value(name).toUtf8();
                ledra::StatementDocumentPage page;
                // Empty parts are dropped, so the newline that ends each text adds no blank line
                // to the page.
                for (const QString& line : m_texts.value(name).split(u'\n', Qt::SkipEmptyParts))
                    page.lines.push_back(line);
                document.pages.push_back(page);
                done(document);
            });
        };
    }

private:
    QHash<QString, QString> m_texts;
};

class MortgageDocumentWorkbenchTest : public ::testing::Test {
protected:
    MortgageDocumentWorkbenchTest() {
        m_ids = quillfen::loantest::addMortgage(m_fixture);
        m_files.add(QStringLiteral("march.pdf"), statementText("03/15/2024"));
        m_files.add(QStringLiteral("january.pdf"), statementText("01/15/2024"));
        m_files.add(QStringLiteral("february.pdf"), statementText("02/15/2024"));
        // Has no date line and so serves as the undated statement. Its parts still add up: $400.00
        // + $1,000.00 = $1,400.00.
        m_files.add(QStringLiteral("scan.pdf"),
                    QStringLiteral("Paid Last Month\nPrincipal $400.00\nInterest $1,000.00\nTotal $1,400.00\n"));
        m_files.add(QStringLiteral("tax-form.pdf"), kForm);
        // The same text under another name, which makes a second form for the same year.
        m_files.add(QStringLiteral("tax-form-copy.pdf"), kForm);
    }
    // The caller owns the sheet and may destroy it while an import is running. It is shown here
    // because a test later checks that it is still visible after a refused close.
    std::unique_ptr<quillfen::MortgageDocumentWorkbenchSheet> open(std::optional<QString> preselected,
                                                                   MortgageDocumentKind mode) {
        auto sheet = std::make_unique<quillfen::MortgageDocumentWorkbenchSheet>(
            m_fixture.state(), m_fixture.vault(), std::move(preselected), mode, m_files.function());
        sheet->show();
        return sheet;
    }
    // Gives false when the wait runs out. A file that cannot be read counts as finished too, so a
    // list with a missing name still loads.
    static bool load(MortgageDocumentWorkbenchModel& model, const QStringList& names) {
        QStringList paths;
        for (const QString& name : names)
            paths << QStringLiteral("/documents/") + name;
        model.loadFiles(paths);
        return AppStateFixture::waitFor([&] { return !model.isLoadingFiles(); });
    }
    static QStringList fileOrder(const MortgageDocumentWorkbenchModel& model) {
        QStringList names;
        for (const auto& item : model.statements())
            names << item.extracted.fileName;
        return names;
    }
    // No toast and an empty toast both read as an empty string, so showing an empty one resets the
    // condition that the waits look for.
    QString toast() { return m_fixture.state().toastMessage().value_or(QString()); }

    // Declared ahead of the other members, so it is ready when the constructor adds the mortgage
    // and is destroyed after them.
    AppStateFixture m_fixture;
    quillfen::loantest::LoanIds m_ids;
    FakeExtractor m_files;
};

TEST_F(MortgageDocumentWorkbenchTest, StatementsAreOrderedCheckedAndUndatedOnesWait) {
    // A checking withdrawal of January's payment on its date is the payment that statement stands for.
    m_fixture.addTransaction(m_ids.checking, MoneyAmount::cents(-203032), QStringLiteral("Mortgage Servicer"),
                             ledra::LocalDate(2024, 1, 15));
    auto sheet = open(m_ids.mortgage, MortgageDocumentKind::monthlyStatement);
    MortgageDocumentWorkbenchModel& model = sheet->model();
    ASSERT_TRUE(load(model, {QStringLiteral("march.pdf"), QStringLiteral("missing.pdf"), QStringLiteral("january.pdf"),
                             QStringLiteral("february.pdf"), QStringLiteral("scan.pdf")}));
    // Loaded as March, missing, January, February, undated. The unreadable file leaves no row, the
    // dated ones are sorted, and the undated one goes last.
    EXPECT_EQ(fileOrder(model), (QStringList{QStringLiteral("january.pdf"), QStringLiteral("february.pdf"),
                                             QStringLiteral("march.pdf"), QStringLiteral("scan.pdf")}));
    // The selection follows the sorted order: January is selected, although March was loaded
    // first.
    EXPECT_EQ(model.selectedStatementId(), model.statements().front().id());
    EXPECT_EQ(model.errorMessage(),
              QStringLiteral("Could not read missing.pdf: No readable pages were found in this document."));
    // January agrees with the withdrawal in amount and date. February has the same total but falls
    // a month later, so amount alone makes no match.
    EXPECT_TRUE(model.checkingMatches().contains(model.statements()[0].id()));
    EXPECT_FALSE(model.checkingMatches().contains(model.statements()[1].id()));

    const auto& undated = model.statements().back();
    EXPECT_FALSE(undated.isIncluded);
    EXPECT_TRUE(undated.document.warnings.contains(
        QStringLiteral("No statement, due or posted date found — set Payment Date before importing.")));
    // Four rows are listed, but the title counts the included ones, and the undated statement
    // starts out excluded.
    EXPECT_EQ(model.importButtonTitle(), QStringLiteral("Import 3 Statements"));
    auto* list = sheet->findChild<QListWidget*>(QStringLiteral("documentList"));
    ASSERT_EQ(list->count(), 4);
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("Matches Checking")));
    EXPECT_EQ(quillfen::loantest::labelText(*sheet, QStringLiteral("matchBadge")),
              QStringLiteral("1 Checking match"));
    EXPECT_TRUE(quillfen::loantest::labelText(*sheet, QStringLiteral("editorNotes"))
                    .contains(QStringLiteral("Matched existing Checking withdrawal on ")));
    // A negative figure is stored as its magnitude.
    auto* interest = sheet->findChild<QLineEdit*>(QStringLiteral("Interest Paid"));
    ASSERT_NE(interest, nullptr);
    interest->setText(QStringLiteral("-1100.10"));
    // setText() does not emit editingFinished(), so the test sends it to make the editor pass the
    // value on. The editor shows the selected statement, January.
    Q_EMIT interest->editingFinished();
    EXPECT_EQ(model.statements().front().document.interestPaid, MoneyAmount::cents(110010));

    // Included without a date, it stops the import and is named.
    model.setStatementIncluded(undated.id(), true);
    // This commit ends at the date check, before any writing starts, which is why the flag is
    // already down on the next line.
    model.commit();
    EXPECT_FALSE(model.isCommitting());
    ASSERT_TRUE(model.errorMessage().has_value());
    EXPECT_TRUE(model.errorMessage()->contains(QStringLiteral("scan.pdf")));
    // Taking the undated statement out again brings the count back to three and lets the next
    // commit through.
    model.setStatementIncluded(model.statements().back().id(), false);
    quillfen::loantest::saveArtifact(*sheet, QStringLiteral("mortgage-workbench.png"));

    model.commit();
    // The work goes on after commit() returns; the toast awaited below marks its end.
    EXPECT_TRUE(model.isCommitting());
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !toast().isEmpty(); }));
    EXPECT_TRUE(toast().startsWith(QStringLiteral("Imported 3 mortgage statements"))) << toast().toStdString();
    EXPECT_TRUE(toast().contains(QStringLiteral("3 PDFs archived"))) << toast().toStdString();
}

TEST_F(MortgageDocumentWorkbenchTest, AReImportSkipsDuplicatesAndAFormSwitchesTheMode) {
    // Both rounds use one vault. Round 0 stores two statements; round 1 loads them into a new
    // sheet, finds both stored already, and reports 0 imported and 2 skipped.
    for (int round = 0; round < 2; ++round) {
        auto sheet = open(m_ids.mortgage, MortgageDocumentKind::monthlyStatement);
        ASSERT_TRUE(load(sheet->model(), {QStringLiteral("january.pdf"), QStringLiteral("february.pdf")}));
        // With archiving off the toast has no PDF piece, so its whole text can be compared.
        sheet->model().setArchivePDFs(false);
        // Clears the toast of the round before; otherwise the wait below would end at once on the
        // old text.
        m_fixture.state().showToast(QString());
        sheet->model().commit();
        ASSERT_TRUE(AppStateFixture::waitFor([&] { return !toast().isEmpty(); }));
        EXPECT_EQ(toast(), round == 0 ? QStringLiteral("Imported 2 mortgage statements")
                                      : QStringLiteral("Imported 0 mortgage statements • 2 duplicates skipped"));
    }

    auto sheet = open(m_ids.mortgage, MortgageDocumentKind::monthlyStatement);
    ASSERT_TRUE(load(sheet->model(), {QStringLiteral("tax-form.pdf"), QStringLiteral("march.pdf")}));
    // One form among the files is enough to turn a sheet opened for statements to form mode. The
    // March statement stays in its own list, and the button then speaks of the form alone.
    EXPECT_EQ(sheet->model().mode(), MortgageDocumentKind::form1098);
    EXPECT_EQ(sheet->model().forms().size(), 1U);
    EXPECT_EQ(sheet->model().statements().size(), 1U);
    EXPECT_EQ(sheet->model().importButtonTitle(), QStringLiteral("Backfill 1 Form 1098 Year"));
    m_fixture.state().showToast(QString());
    sheet->model().commit();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !toast().isEmpty(); }));
    EXPECT_TRUE(toast().startsWith(QStringLiteral("Saved 1 Property Tax year • 1 Insurance year")))
        << toast().toStdString();
    // One record for tax and one for insurance. The statements imported earlier in this test add
    // none.
    EXPECT_EQ(m_fixture.vault().loans().fetchPropertyCostRecords(m_ids.mortgage, std::nullopt).size(), 2U);
}

TEST_F(MortgageDocumentWorkbenchTest, TheImportReportsEvenWhenTheSheetIsGoneAndCancelWaitsForIt) {
    auto sheet = open(m_ids.mortgage, MortgageDocumentKind::monthlyStatement);
    ASSERT_TRUE(load(sheet->model(), {QStringLiteral("january.pdf")}));
    sheet->model().commit();
    ASSERT_TRUE(sheet->model().isCommitting());
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"))->isEnabled());
    sheet->reject();
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays while its import writes";
    // Destroys the sheet and its model while the import is pending. The wait that follows
    // therefore looks at the fixture's state and no longer touches the sheet.
    sheet.reset();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !toast().isEmpty(); }));
    EXPECT_TRUE(toast().startsWith(QStringLiteral("Imported 1 mortgage statement"))) << toast().toStdString();
}

TEST_F(MortgageDocumentWorkbenchTest, TwoIncludedFormsOfOneYearAreMarkedAsDuplicates) {
    auto sheet = open(m_ids.mortgage, MortgageDocumentKind::form1098);
    MortgageDocumentWorkbenchModel& model = sheet->model();
    ASSERT_TRUE(load(model, {QStringLiteral("tax-form.pdf"), QStringLiteral("tax-form-copy.pdf")}));
    ASSERT_EQ(model.forms().size(), 2U);
    // The mark falls on both forms of the year, not just on the later one. Excluding either clears
    // it from both, since it takes two included forms to make a duplicate.
    EXPECT_TRUE(model.isDuplicateYear(model.forms()[0]));
    EXPECT_TRUE(model.isDuplicateYear(model.forms()[1]));
    const auto* list = sheet->findChild<QListWidget*>(QStringLiteral("documentList"));
    EXPECT_TRUE(list->item(1)->text().contains(QStringLiteral("Duplicate Year")));
    model.setFormIncluded(model.forms()[1].id(), false);
    EXPECT_FALSE(model.isDuplicateYear(model.forms()[0]));
    EXPECT_FALSE(model.isDuplicateYear(model.forms()[1]));
}

TEST_F(MortgageDocumentWorkbenchTest, TheFileMenuOpensTheWorkbenchForTheLoanOnScreen) {
    quillfen::MainWindow window(m_fixture.state(), m_fixture.preferences());
    ASSERT_TRUE(m_fixture.waitForAccounts(3));
    auto* action = window.findChild<QAction*>(QStringLiteral("importMortgageDocumentsAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Import Mortgage Statements / Form 1098 (PDF)…"));
    // Checking is no loan, so the sheet falls back to the mortgage; with the mortgage on screen it
    // is the loan itself. Both passes must end on the same target.
    for (const QString& shown : {m_ids.checking, m_ids.mortgage}) {
        m_fixture.state().setSelection(quillfen::SidebarDestination::account(shown));
        action->trigger();
        auto* sheet = qobject_cast<quillfen::MortgageDocumentWorkbenchSheet*>(
            window.presentedSheet(quillfen::AppSheet::mortgageDocumentWorkbench));
        // The cast gives null for a null pointer as well as for a sheet of another type, so this
        // covers both.
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->model().mode(), MortgageDocumentKind::monthlyStatement);
        EXPECT_EQ(sheet->model().selectedLoanAccountId(), m_ids.mortgage);
        sheet->reject();
        // Lets the closed sheet go before the next pass asks for the same kind, so that pass does
        // not find the old one.
        quillfen::testing::settleClosedSheets();
    }
}

TEST_F(MortgageDocumentWorkbenchTest, OnlyAListedLoanIsPreselected) {
    auto sheet = open(m_ids.checking, MortgageDocumentKind::form1098);
    EXPECT_EQ(sheet->model().mode(), MortgageDocumentKind::form1098);
    // The checking account is no loan: the picker's first loan is the target, never the account.
    EXPECT_EQ(sheet->model().selectedLoanAccountId(), m_ids.mortgage);
    // An explicit choice of an account that is not listed clears the target instead of falling
    // back to the first loan, and without a target nothing can be imported.
    sheet->model().selectLoan(m_ids.checking);
    EXPECT_EQ(sheet->model().selectedLoanAccountId(), std::nullopt);
    EXPECT_FALSE(sheet->model().canImport());
}

} // namespace

namespace {

TEST(MortgageDocumentWorkbenchToast, PiecesSayWhatWasAndWasNotStored) {
    ledra::MortgageBatchImportResult statements;
    statements.importedCount = 1;
    EXPECT_EQ(MortgageDocumentWorkbenchModel::statementToast(statements, 1),
              QStringLiteral("Imported 1 mortgage statement"));
    // The second argument below is the number of statements handed in: 14 - 12 imported - 1
    // duplicate = 1 with nothing to book. The matched one is among the imported and is not
    // subtracted again.
    statements = {.importedCount = 12,
                  .matchedCheckingCount = 1,
                  .skippedDuplicateCount = 1,
                  .archivedPDFCount = 12,
                  .failedArchiveCount = 1};
    EXPECT_EQ(MortgageDocumentWorkbenchModel::statementToast(statements, 14),
              QStringLiteral("Imported 12 mortgage statements • 1 matched Checking split • 1 duplicate skipped • 1 "
                             "statement had nothing to book • 12 PDFs archived • 1 PDF could not be archived"));

    EXPECT_EQ(MortgageDocumentWorkbenchModel::formToast({}),
              QStringLiteral("No tax or insurance totals found to save"));
    // Attached PDFs are worth a message even when no totals were saved, so the sentence for an
    // empty result does not appear.
    EXPECT_EQ(MortgageDocumentWorkbenchModel::formToast({.archivedPDFCount = 2}),
              QStringLiteral("2 Form 1098 PDFs attached"));
    EXPECT_EQ(MortgageDocumentWorkbenchModel::formToast({.propertyTaxRecordsSaved = 3, .insuranceRecordsSaved = 3}),
              QStringLiteral("Saved 3 Property Tax years • 3 Insurance years"));
}

} // namespace
