/*
 * Runs PDF files made on the spot through the import sheet: picked files are queued, read in the
 * background one after another, turned into editable items and then stored as tax forms with their
 * files attached. The sheet's model holds the queue, the items and the error text, while the
 * fixture replaces the file dialog with a fixed list and records the years handed to the sheet's
 * callback. Reading must have ended before items are checked or imported, so the tests wait on the
 * model after picking files. Failures are forced with a temporary database trigger.
 */
#include "Views/Tax/TaxFormWorkbenchSheet.h"

#include "DocumentFixtures.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "TaxScreensTestSupport.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Tax/TaxHubView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>

#include "TabWalkTestSupport.h"

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::taxtest;
using ledra::MoneyAmount;
using ledra::TaxFormType;

namespace {

// Places the text of a W-2 as captions with their amounts on the line below, two boxes to a line.
// The parser has to pair them by order: 85,000.00 belongs to box 1 and 12,400.50 to box 2.
std::vector<fixtures::PlacedText> w2Lines(const QString& year, const QString& employer) {
    return {{50, 80, QStringLiteral("Form W-2 Wage and Tax Statement ") + year},
            {50, 110, QStringLiteral("Employer: ") + employer},
            {50, 140, QStringLiteral("1 Wages, tips, other compensation 2 Federal income tax withheld")},
            {50, 170, QStringLiteral("85,000.00 12,400.50")},
            {50, 200, QStringLiteral("3 Social security wages 4 Social security tax withheld")},
            {50, 230, QStringLiteral("85,000.00 5,270.00")}};
}

class TaxFormWorkbenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
    }

    QString write(const QString& name, const QByteArray& bytes) {
        return fixtures::writeFile(m_dir.filePath(name), bytes);
    }
    // Draws the lines as text, so the words can be taken from the PDF itself. The year is captured
    // by copy because the painting function is handed on to another call.
    QString textPdf(const QString& name, const QString& year = QStringLiteral("2024")) {
        return write(name, fixtures::makePdf(1, [year](QPainter& painter, int) {
                         fixtures::drawTexts(painter, w2Lines(year, QStringLiteral("Acme Corp")));
                     }));
    }
    // Draws the same kind of form as a scanned page, which has to go through text recognition. Its
    // year and employer differ from those of the text PDF, which keeps the two apart.
    QString scannedPdf(const QString& name) {
        return write(name, fixtures::makePdf(1, [](QPainter& painter, int) {
                         fixtures::drawScannedPage(painter, w2Lines(QStringLiteral("2023"), QStringLiteral("Scan Co")));
                     }));
    }

    // The last argument stands in for the file dialog and returns the same list on every call, so
    // picking twice queues the same files twice. The callback writes into the fixture, so
    // m_imported shows both whether an import was reported and with which years.
    std::unique_ptr<TaxFormWorkbenchSheet> open(QStringList picks) {
        auto sheet = std::make_unique<TaxFormWorkbenchSheet>(
            app.state(), app.vault(), 2024,
            [this](const std::vector<std::int64_t>& years) { m_imported.push_back(years); }, nullptr,
            [picks](QWidget*) { return picks; });
        sheet->show();
        return sheet;
    }
    // Extraction ends when the whole queue is done, not after a single file, so one wait covers
    // several picked files.
    static bool waitUntilRead(TaxFormWorkbenchSheet& sheet) {
        return quillfen::testing::AppStateFixture::waitFor([&] { return !sheet.model().isExtracting(); });
    }
    std::vector<ledra::TaxFormRecord> stored() { return app.vault().taxHub().fetchSnapshot().allForms; }

    TaxFixture app;
    QTemporaryDir m_dir;
    std::vector<std::vector<std::int64_t>> m_imported;
};

TEST_F(TaxFormWorkbenchTest, ReadsTextScannedAndUnreadableFilesInTurn) {
    auto sheet = open({textPdf(QStringLiteral("w2.pdf")), write(QStringLiteral("broken.pdf"), "not a pdf"),
                       scannedPdf(QStringLiteral("scan.pdf"))});
    sheet->pickFiles();
    // Picking returns while the files are still being read. The import button has to be off during
    // that time, or a part of the list could be imported.
    EXPECT_TRUE(sheet->model().isExtracting());
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("importButton"))->isEnabled());
    ASSERT_TRUE(waitUntilRead(*sheet));

    const auto& items = sheet->model().items();
    // The broken file stands in the middle: it yields no item, yet the file after it is still
    // read.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].fileName, QStringLiteral("w2.pdf"));
    EXPECT_EQ(items[1].fileName, QStringLiteral("scan.pdf"));
    EXPECT_EQ(sheet->model().selectedIndex(), 0u);
    EXPECT_EQ(items[0].parsed.formType, TaxFormType::w2);
    EXPECT_EQ(items[0].taxYearText, QStringLiteral("2024"));
    // The box holds text ready for editing, without the thousands separator: "85,000.00" on the
    // page becomes "85000.00".
    EXPECT_EQ(items[0].boxes[TaxFormBoxTexts::Box::grossIncome], QStringLiteral("85000.00"));
    EXPECT_TRUE(items[1].usedVisionOCR);
    // Only the start is compared, as the reason after the colon comes from the reading of the
    // file.
    EXPECT_TRUE(sheet->model().errorMessage()->startsWith(QStringLiteral("Could not read broken.pdf: ")));
    EXPECT_EQ(sheet->findChild<QPushButton*>(QStringLiteral("importButton"))->text(), QStringLiteral("Import 2 Forms"));
    EXPECT_TRUE(saveScreenshot(*sheet, QStringLiteral("tax-workbench.png")));
    sheet->findChild<QCheckBox*>(QStringLiteral("rawTextToggle"))->setChecked(true);
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("rawTextView"))->text().contains(QStringLiteral("W-2")));
    EXPECT_TRUE(saveScreenshot(*sheet, QStringLiteral("tax-workbench-raw-text.png")));
}

// The form's editor: its header row, the issuer, then the boxes two to a row, Tab taking them row
// by row.
TEST_F(TaxFormWorkbenchTest, TabTakesTheFormsFieldsRowByRow) {
    auto sheet = open({textPdf(QStringLiteral("w2.pdf"))});
    sheet->pickFiles();
    ASSERT_TRUE(waitUntilRead(*sheet));
    ASSERT_TRUE(quillfen::testing::showForKeys(*sheet));
    QCoreApplication::processEvents();
    ASSERT_TRUE(quillfen::testing::focusField(*sheet, QStringLiteral("Form Type")));
    // The walk lists the focused field first, so the ten names are the starting field and the nine
    // that Tab reaches after it.
    EXPECT_EQ(quillfen::testing::tabWalk(10),
              (QStringList{"Form Type", "Tax Year", "EIN / Acct Last 4", "Issuer / Employer / Lender",
                           "Box 1: Wages, Tips, Other ($)", "Federal Tax Withheld ($)", "State Tax Withheld ($)",
                           "Box 4: Social Security Tax ($)", "Box 6: Medicare Tax ($)",
                           "Box 12: Pre-Tax 401(k)/HSA ($)"}));
}

// The form's fields show once the files are read: the caret goes from the header's button to the
// first of them.
TEST_F(TaxFormWorkbenchTest, TheCaretGoesToTheFormOnceItIsRead) {
    auto sheet = open({textPdf(QStringLiteral("w2.pdf"))});
    auto* pick = sheet->findChild<QPushButton*>(QStringLiteral("pickFilesButton"));
    // The caret is placed on the button explicitly, so that its later position in the editor
    // proves a move.
    pick->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(sheet->focusWidget(), pick);
    sheet->pickFiles();
    ASSERT_TRUE(waitUntilRead(*sheet));
    const auto* editor = sheet->findChild<QWidget*>(QStringLiteral("itemEditor"));
    ASSERT_NE(editor, nullptr);
    // Waits for the focus rather than checking it at once, as the move may follow the end of
    // reading. The target must lie inside the item editor and accept typing, so a button or a
    // plain label does not count.
    EXPECT_TRUE(quillfen::testing::AppStateFixture::waitFor([&] {
        const QWidget* focus = sheet->focusWidget();
        return focus && editor->isAncestorOf(focus) && takesTyping(focus);
    }));
}

TEST_F(TaxFormWorkbenchTest, ImportsTheIncludedFormsWithTheirFiles) {
    auto sheet = open({textPdf(QStringLiteral("a.pdf")), textPdf(QStringLiteral("b.pdf"), QStringLiteral("2023"))});
    sheet->pickFiles();
    ASSERT_TRUE(waitUntilRead(*sheet));
    TaxFormWorkbenchModel& model = sheet->model();
    ASSERT_EQ(model.items().size(), 2u);
    // Items are addressed by id and not by their place in the list. The excluded form is the one
    // of 2023, so its year must be missing from the report below.
    model.setIncluded(model.items()[1].id, false);
    EXPECT_EQ(model.importButtonLabel(), QStringLiteral("Import 1 Form"));
    // A blank issuer does not block the import: the stored form takes the name of its type, "W-2".
    model.setIssuerName(model.items()[0].id, QStringLiteral("  "));
    // The parentheses make this -1,250.00, and a withheld tax is stored without its sign, so 1250
    // is expected.
    model.setBoxText(model.items()[0].id, TaxFormBoxTexts::Box::federalWithheld, QStringLiteral("(1,250.00)"));
    sheet->commitImport();

    ASSERT_EQ(m_imported.size(), 1u);
    EXPECT_EQ(m_imported[0], (std::vector<std::int64_t>{2024}));
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Imported 1 tax form into Tax Hub"));
    const auto forms = stored();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].issuerName, QStringLiteral("W-2"));
    EXPECT_EQ(forms[0].federalTaxWithheld, MoneyAmount::dollars(1250));
    EXPECT_EQ(forms[0].sourceFileName, QStringLiteral("a.pdf"));
    // The ASSERT guards the dereference in the next line, which then checks that the id leads to
    // an attachment that exists.
    ASSERT_TRUE(forms[0].attachmentId);
    EXPECT_TRUE(app.vault().attachments().fetchAttachment(*forms[0].attachmentId).has_value());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(TaxFormWorkbenchTest, EveryYearIsCheckedBeforeAnythingIsStored) {
    auto sheet = open({textPdf(QStringLiteral("a.pdf")), textPdf(QStringLiteral("b.pdf"))});
    sheet->pickFiles();
    ASSERT_TRUE(waitUntilRead(*sheet));
    TaxFormWorkbenchModel& model = sheet->model();
    // A leading plus and outer blanks are accepted. The first item is valid on purpose: if years
    // were checked one item at a time while storing, this form would already be in the database
    // when b.pdf is refused.
    model.setTaxYearText(model.items()[0].id, QStringLiteral(" +2024\t"));
    for (const QString& bad : {QStringLiteral("2009"), QStringLiteral("2024.5"), QStringLiteral("20x4"), QString()}) {
        model.setTaxYearText(model.items()[1].id, bad);
        EXPECT_FALSE(model.commitImport());
        EXPECT_EQ(model.errorMessage(), QStringLiteral("b.pdf: Please enter a valid 4-digit tax year."));
        EXPECT_TRUE(stored().empty());
        EXPECT_TRUE(m_imported.empty());
    }
    model.setTaxYearText(model.items()[1].id, QStringLiteral("2100"));
    EXPECT_TRUE(model.commitImport());
    // Both years are reported in one call, after the four refused attempts reported nothing.
    EXPECT_EQ(m_imported.back(), (std::vector<std::int64_t>{2024, 2100}));
}

TEST_F(TaxFormWorkbenchTest, AFailedImportNeverStoresAFormTwice) {
    auto sheet =
        open({textPdf(QStringLiteral("a.pdf")), textPdf(QStringLiteral("b.pdf")), textPdf(QStringLiteral("c.pdf"))});
    sheet->pickFiles();
    ASSERT_TRUE(waitUntilRead(*sheet));
    TaxFormWorkbenchModel& model = sheet->model();
    // The trigger looks at the file name, so a.pdf is stored, b.pdf fails and c.pdf is still
    // waiting: a failure in the middle of the list.
    app.vault().dbWriter().write([](ledra::Connection& c) {
        c.execute("CREATE TEMP TRIGGER refuse_b BEFORE INSERT ON tax_form_records WHEN NEW.source_file_name = 'b.pdf' "
                  "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    EXPECT_FALSE(model.commitImport());
    EXPECT_TRUE(model.errorMessage()->contains(QStringLiteral("disk is full")));
    ASSERT_EQ(model.items().size(), 3u);
    // The stored item is marked and unticked, which is what keeps the second attempt from storing
    // it again.
    EXPECT_TRUE(model.items()[0].imported);
    EXPECT_FALSE(model.items()[0].include);
    EXPECT_FALSE(model.items()[1].imported);
    EXPECT_EQ(stored().size(), 1u);
    // b.pdf's file went with its failed save: only a.pdf's attachment is left.
    const int attachments = app.vault().dbWriter().write([](ledra::Connection& c) {
        // The fallback of -1 cannot equal the expected count, so a query without a result fails
        // the check.
        return static_cast<int>(c.fetchInt("SELECT COUNT(*) FROM document_attachments", {}).value_or(-1));
    });
    EXPECT_EQ(attachments, 1);
    // A partly finished import reports neither years nor a toast, even though one form is already
    // stored.
    EXPECT_TRUE(m_imported.empty());
    EXPECT_FALSE(app.state().toastMessage().has_value());

    // A stored item cannot be ticked again; importing again stores the other two once.
    model.setIncluded(model.items()[0].id, true);
    EXPECT_FALSE(model.items()[0].include);
    app.vault().dbWriter().write([](ledra::Connection& c) { c.execute("DROP TRIGGER temp.refuse_b"); });
    EXPECT_TRUE(model.commitImport());
    EXPECT_EQ(stored().size(), 3u);
    // The toast counts all three forms, including the one stored by the first attempt, and not
    // just the two of this run.
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Imported 3 tax forms into Tax Hub"));
}

TEST_F(TaxFormWorkbenchTest, FilesPickedWhileReadingJoinTheQueueAndClosingDropsTheResult) {
    auto sheet = open({textPdf(QStringLiteral("a.pdf"))});
    sheet->pickFiles();
    // The second pick comes while the first file is still being read. It names the same file, and
    // duplicates are not merged: two files in the queue and two items in the end.
    sheet->pickFiles();
    EXPECT_EQ(sheet->model().filesTotal(), 2);
    EXPECT_FALSE(sheet->model().canImport());
    ASSERT_TRUE(waitUntilRead(*sheet));
    EXPECT_EQ(sheet->model().items().size(), 2u);

    auto closing = open({scannedPdf(QStringLiteral("scan.pdf"))});
    closing->pickFiles();
    // A QPointer turns null when its object is destroyed, so it can follow the job past the
    // closing of the sheet without dangling.
    QPointer<quillfen::DocumentExtractionJob> reading =
        closing->model().findChild<quillfen::DocumentExtractionJob*>();
    ASSERT_TRUE(reading);
    closing->reject();
    // The model stops counting as busy at once, though the worker may still be running.
    EXPECT_FALSE(closing->model().isExtracting());
    // The abandoned read goes once its worker has ended: only then is there a result to drop.
    ASSERT_TRUE(quillfen::testing::AppStateFixture::waitFor([&] { return reading.isNull(); }));
    // Lets events still queued be handled, so that a late result would show up as an item before
    // the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(closing->model().items().empty());
}

TEST_F(TaxFormWorkbenchTest, AReturnWithItsFilingStatusSetsTheYearsProfile) {
    const QString path = write(
        QStringLiteral("1040.pdf"), fixtures::makePdf(1, [](QPainter& painter, int) {
            fixtures::drawTexts(painter, {{50, 80, QStringLiteral("Form 1040 U.S. Individual Income Tax Return 2024")},
                                          {50, 110, QStringLiteral("Filing status: Head of household")},
                                          {50, 140, QStringLiteral("9 This is your total income 101,000")},
                                          {50, 170, QStringLiteral("11 Adjusted gross income 98,500")},
                                          {50, 200, QStringLiteral("24 This is your total tax 13,500")}});
        }));
    auto sheet = open({path});
    sheet->pickFiles();
    ASSERT_TRUE(waitUntilRead(*sheet));
    ASSERT_EQ(sheet->model().items().size(), 1u);
    const auto& item = sheet->model().items()[0];
    // The parsed type and status are asserted before the import, so that a misread page is not
    // taken for a profile that failed to update.
    ASSERT_EQ(item.parsed.formType, ledra::TaxFormType::form1040);
    ASSERT_EQ(item.parsed.detectedFilingStatus, ledra::TaxFilingStatus::headOfHousehold);
    EXPECT_TRUE(sheet->model().commitImport());
    const auto snapshot = app.vault().taxHub().fetchSnapshot();
    // The status found on the return has to end up in the profile of the form's own year, read
    // here from a new snapshot.
    EXPECT_EQ(snapshot.summariesByYear.at(2024).profile.filingStatus, ledra::TaxFilingStatus::headOfHousehold);
}

TEST_F(TaxFormWorkbenchTest, TheHubSelectsTheNewestImportedYear) {
    TaxHubView view(app.state(), app.vault());
    // The hub gets its replacement for the file dialog before the button opens the sheet, and the
    // sheet's pickFiles then receives this list.
    view.setChooseFiles(
        [this](QWidget*) { return QStringList{textPdf(QStringLiteral("w2.pdf"), QStringLiteral("2022"))}; });
    view.show();
    view.findChild<QPushButton*>(QStringLiteral("importFormsButton"))->click();
    auto* sheet = qobject_cast<TaxFormWorkbenchSheet*>(view.openSheet());
    ASSERT_NE(sheet, nullptr);
    sheet->pickFiles();
    ASSERT_TRUE(waitUntilRead(*sheet));
    sheet->commitImport();
    // The file is dated 2022, so the hub's selection has to follow the form that was read. The
    // year is set by the time the import returns, while the list of forms is waited for.
    EXPECT_EQ(view.model().selectedYear(), 2022);
    EXPECT_TRUE(app.waitForForms(1));
}

} // namespace
