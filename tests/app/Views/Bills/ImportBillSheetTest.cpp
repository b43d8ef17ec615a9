/*
 * Takes the bill import sheet from a document to a saved bill and checks both what the sheet shows
 * and what ends up in the vault. Bills are drawn on the spot as PDF or PNG files, read by a
 * background extraction job, edited in the form and saved as a new series, a register entry or a
 * change to one occurrence. Reading is asynchronous, so a test waits for isProcessing() to turn
 * false before it looks at the form. Other tests cover what may enter by paste, drop or path, and
 * what happens when a save fails or a read is overtaken or abandoned.
 */
#include "Views/Bills/ImportBillSheet.h"

#include "BillsTestSupport.h"
#include "DocumentFixtures.h"
#include "Models/Ledger/AttachmentOwner.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Persistence/Connection.h"
#include "Services/Import/DocumentExtractionJob.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/LedgerService.h"
#include "Views/Common/FormWidgets.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quillfen;
using namespace ledra::literals;
using quillfen::testing::addSeries;
using quillfen::testing::AppStateFixture;

namespace {

// Only the biller varies; the other lines are fixed and the tests rely on them: 84.50 as the
// amount, 20 January 2027 as the due date (20 can only be the day) and 4481-2290, which returns in
// a memo. Changing one means changing those checks.
std::vector<fixtures::PlacedText> billLines(const QString& biller) {
    return {{72, 90, biller},
            {72, 130, QStringLiteral("Account Number: 4481-2290")},
            {72, 170, QStringLiteral("Amount Due: $84.50")},
            {72, 210, QStringLiteral("Due Date: 01/20/2027")}};
}

// The helpers write documents, run a read to its end and look into the vault. A sheet is built
// inside each test, so it is destroyed before the vault it works on.
class ImportBillSheetTest : public ::testing::Test {
protected:
    // The checking account must be in the state before a sheet is built. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        m_checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 900_dollars);
        ASSERT_TRUE(m_fixture.waitForAccounts(1));
    }
    // Two bills in one test need different names, or the second would be written over the first in
    // the same folder.
    QUrl pdfBill(const QString& biller, const QString& name = QStringLiteral("bill.pdf")) {
        return QUrl::fromLocalFile(
            fixtures::writeFile(m_dir.filePath(name), fixtures::handWrittenPdf(billLines(biller), 14)));
    }
    // The words exist only as pixels, so this bill has to go through text recognition, unlike the
    // PDF, whose text can be read directly.
    QUrl pngBill() {
        const QImage image = fixtures::imageOfText(QSize(1200, 700),
                                                   {{60, 120, QStringLiteral("Riverside Water Utility")},
                                                    {60, 260, QStringLiteral("Amount Due: $42.17")},
                                                    {60, 400, QStringLiteral("Due Date: 01/15/2027")}},
                                                   48);
        return QUrl::fromLocalFile(
            fixtures::writeFile(m_dir.filePath(QStringLiteral("water.png")), fixtures::encoded(image, "PNG")));
    }
    // The end of processing alone proves nothing, since a refused document ends it too; only an
    // extracted source shows that the read worked. If the wait times out, the result is false
    // without looking further.
    bool read(ImportBillSheet& sheet, const QUrl& url) {
        sheet.processURL(url);
        return AppStateFixture::waitFor([&] { return !sheet.isProcessing(); }) && sheet.extractedSource().has_value();
    }
    template <typename W> W* field(QWidget& sheet, const char* name) {
        return sheet.findChild<W*>(QString::fromLatin1(name));
    }
    // Keeps only amounts below zero, so the account's $900.00 start cannot be mistaken for an
    // imported bill.
    std::vector<ledra::Transaction> entries() {
        std::vector<ledra::Transaction> found;
        for (const auto& line : m_fixture.vault().ledger().fetchRegister(m_checking, {}))
            if (line.transaction.amount.isNegative())
                found.push_back(line.transaction);
        return found;
    }
    // Counts files on disk, not attachment records, so a copy left behind without a record would
    // show. No attachments folder counts as no files.
    std::size_t storedFiles() {
        const auto folder = m_fixture.vault().attachments().attachmentsDirectoryURL();
        return folder ? QDir(*folder).entryList(QDir::Files).size() : 0u;
    }

    AppStateFixture m_fixture;
    QString m_checking;
    // Deletes itself with its contents when the test ends, so the bill files last as long as any
    // sheet that reads them.
    QTemporaryDir m_dir;
};

TEST_F(ImportBillSheetTest, APdfBillIsScheduledWithItsCopyInOneSave) {
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    // The sheet opens small, for choosing a document, and grows to the review size once one has
    // been read.
    EXPECT_EQ(sheet.size(), QSize(620, 420));
    ASSERT_TRUE(read(sheet, pdfBill(QStringLiteral("Oakridge Power Company"))));
    EXPECT_EQ(sheet.size(), QSize(880, 620));
    EXPECT_EQ(field<QLabel>(sheet, "sourceBadge")->text(), QStringLiteral("PDF Text"));
    EXPECT_EQ(field<QLineEdit>(sheet, "amountField")->text(), QStringLiteral("84.50"));
    EXPECT_EQ(field<QLabel>(sheet, "documentKindIcon")->property("symbol").toString(), QStringLiteral("doc.richtext"));
    // The vault holds no series yet, so there is none to update and two destinations remain. A
    // match puts updateExisting in front of them, as a later test shows.
    EXPECT_EQ(sheet.availableDestinations().size(), 2u);
    EXPECT_EQ(field<QPushButton>(sheet, "saveButton")->text(), QStringLiteral("Schedule Recurring Bill"));
    // The recurring box starts ticked; clearing it changes the button's caption here and the
    // stored frequency to once below.
    field<QCheckBox>(sheet, "recurringToggle")->setChecked(false);
    EXPECT_EQ(field<QPushButton>(sheet, "saveButton")->text(), QStringLiteral("Schedule One-Time Bill"));
    // The padding must be trimmed before saving: the series and the toast both carry the bare
    // name.
    field<QLineEdit>(sheet, "billerField")->setText(QStringLiteral("  Oakridge Power  "));
    // Brackets are the bookkeeping form of a negative amount. A bill is money out either way, so
    // this must not turn into a positive amount on saving.
    field<QLineEdit>(sheet, "amountField")->setText(QStringLiteral("(84.50)"));
    EXPECT_TRUE(quillfen::testing::saveArtifact(sheet, QStringLiteral("bill-review.png")));

    sheet.saveBill();
    const auto series = m_fixture.vault().bills().fetchAllSeries(true);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].name, QStringLiteral("Oakridge Power"));
    // Raw amounts count ten-thousandths of a dollar: -84.50 × 10000 = -845000.
    EXPECT_EQ(series[0].amount, ledra::MoneyAmount::fromRaw(-845000));
    EXPECT_EQ(series[0].frequency, ledra::RecurrenceFrequency::once);
    EXPECT_EQ(series[0].nextDueDate, ledra::LocalDate(2027, 1, 20));
    // The copy is looked up under the new series' own id, which shows that it was attached to the
    // series and not merely stored.
    const auto documents =
        m_fixture.vault().attachments().fetchAttachments(ledra::AttachmentOwner::recurringSeries(series[0].id));
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].originalFileName, QStringLiteral("bill.pdf"));
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Scheduled Oakridge Power with bill attached"));
    // A scheduled bill leads to the bills screen, while one entered in the register leads to its
    // account.
    EXPECT_EQ(m_fixture.state().selection(), SidebarDestination(SidebarDestination::Kind::billsAndDeposits));
}

// The bill's fields show once its document is read: the caret goes to the first of them.
TEST_F(ImportBillSheetTest, TheCaretGoesToTheBillOnceItIsRead) {
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    // Shown first, as in use, so the fields appear and take the focus while the sheet is already
    // on screen.
    sheet.show();
    ASSERT_TRUE(read(sheet, pdfBill(QStringLiteral("Oakridge Power Company"))));
    // focusWidget() names the child that last received setFocus within the sheet, whether or not
    // the window is active, so the test does not depend on the window manager.
    QWidget* first = sheet.focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(takesTyping(first)) << first->metaObject()->className() << " " << first->objectName().toStdString();
}

TEST_F(ImportBillSheetTest, APhotographedBillIsEnteredInTheRegisterWithItsCopy) {
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    ASSERT_TRUE(read(sheet, pngBill()));
    // The badge tells which way the text was obtained, and so proves that the picture went through
    // recognition.
    EXPECT_EQ(field<QLabel>(sheet, "sourceBadge")->text(), QStringLiteral("Tesseract OCR"));
    EXPECT_EQ(field<QLabel>(sheet, "documentKindIcon")->property("symbol").toString(), QStringLiteral("photo"));
    sheet.setDestination(ImportBillSheet::SaveDestination::enterRegister);
    // isVisibleTo() asks whether the section would show if the sheet did. isVisible() would be
    // false for everything here, since the sheet is never shown.
    EXPECT_FALSE(field<QWidget>(sheet, "recurrenceSection")->isVisibleTo(&sheet));
    // Both fields are overwritten, so the saved entry does not hang on how exactly the picture was
    // recognised.
    field<QLineEdit>(sheet, "billerField")->setText(QStringLiteral("Riverside Water"));
    field<QLineEdit>(sheet, "amountField")->setText(QStringLiteral("42.17"));
    sheet.saveBill();
    const auto booked = entries();
    ASSERT_EQ(booked.size(), 1u);
    EXPECT_EQ(booked[0].amount, ledra::MoneyAmount::fromRaw(-421700));
    // Here the copy belongs to the transaction, as no series is made.
    EXPECT_EQ(
        m_fixture.vault().attachments().fetchAttachments(ledra::AttachmentOwner::transaction(booked[0].id)).size(), 1u);
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Entered Riverside Water with bill attached"));
    EXPECT_EQ(m_fixture.state().selection(), SidebarDestination::account(m_checking));
}

TEST_F(ImportBillSheetTest, AMatchedDepositSeriesKeepsItsSignAndOnlyItsNextOccurrenceChanges) {
    // The name equals the biller printed on the document, which is what brings about the match.
    // The amount is positive, unlike a bill's.
    const auto refund = addSeries(m_fixture.vault(), m_checking, QStringLiteral("Acme Insurance Refunds"), 50_dollars,
                                  ledra::LocalDate::today().addingDays(10), ledra::RecurrenceFrequency::monthly,
                                  ledra::TransactionKind::deposit);
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    ASSERT_TRUE(read(sheet, pdfBill(QStringLiteral("Acme Insurance Refunds"))));
    ASSERT_TRUE(sheet.matchedSeries().has_value());
    // A match changes the default: the sheet proposes updating the series rather than scheduling a
    // second one beside it.
    EXPECT_EQ(sheet.destination(), ImportBillSheet::SaveDestination::updateExisting);
    EXPECT_EQ(sheet.availableDestinations().front(), ImportBillSheet::SaveDestination::updateExisting);
    EXPECT_EQ(field<QPushButton>(sheet, "saveButton")->text(), QStringLiteral("Update Next Bill Occurrence"));
    EXPECT_FALSE(field<QWidget>(sheet, "accountPicker")->isVisibleTo(&sheet));
    // Without the copy, the save must change the occurrence and leave the series with no
    // attachment, as checked below.
    field<QCheckBox>(sheet, "saveCopyToggle")->setChecked(false);
    sheet.saveBill();

    const auto occurrences = m_fixture.vault().bills().fetchUpcomingOccurrences(ledra::LocalDate(2027, 12, 31));
    ASSERT_FALSE(occurrences.empty());
    // originalDueDate still says which occurrence was changed: the series' own next date, not the
    // 20 January 2027 printed on the bill.
    EXPECT_EQ(occurrences[0].originalDueDate, refund.nextDueDate);
    EXPECT_EQ(occurrences[0].amount, ledra::MoneyAmount::fromRaw(845000)); // a deposit stays positive
    EXPECT_EQ(occurrences[0].memo, QStringLiteral("Account #4481-2290"));
    // The series keeps its 50.00, so occurrences after the next one are not affected by the 84.50.
    EXPECT_EQ(m_fixture.vault().bills().fetchAllSeries(true).front().amount, 50_dollars);
    EXPECT_TRUE(
        m_fixture.vault().attachments().fetchAttachments(ledra::AttachmentOwner::recurringSeries(refund.id)).empty());
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Updated next Acme Insurance Refunds bill to $84.50"));
}

TEST_F(ImportBillSheetTest, AFailedSaveWritesNeitherTheEntryNorItsCopy) {
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    ASSERT_TRUE(read(sheet, pdfBill(QStringLiteral("Oakridge Power Company"))));
    field<QLineEdit>(sheet, "billerField")->setText(QStringLiteral("Oakridge"));
    // The account goes away under the form: the series cannot be stored, nor its copy.
    const QString other = m_fixture.addAccount(QStringLiteral("Other"), ledra::AccountType::checking, {});
    // Deleted only after the read, so the form still holds an account id that the vault no longer
    // knows. The other account keeps the vault from being left without any.
    m_fixture.vault().accounts().deleteAccount(m_checking);
    sheet.saveBill();
    EXPECT_EQ(field<QLabel>(sheet, "errorLabel")->text(),
              QStringLiteral("Account not found (") + m_checking + QStringLiteral(")."));
    // The series and the copy stand or fall together: after the failure there is neither a record
    // in the vault nor a file on disk.
    EXPECT_TRUE(m_fixture.vault().bills().fetchAllSeries(true).empty());
    EXPECT_EQ(storedFiles(), 0u);

    // Zero can be read, so the button stays usable and the refusal comes from saveBill(). The
    // account is still missing at this point, so the new message also shows that the amount is
    // checked before anything is stored.
    field<QLineEdit>(sheet, "amountField")->setText(QStringLiteral("0"));
    sheet.saveBill();
    EXPECT_EQ(field<QLabel>(sheet, "errorLabel")->text(), QStringLiteral("Please enter a valid bill amount."));

    // An amount that cannot be read offers nothing to save.
    auto* save = field<QPushButton>(sheet, "saveButton");
    // Two decimal points, no digits, and an empty field: in each case the button has to go dead
    // within setText itself, with no event loop turn.
    for (const QString& unreadable : {QStringLiteral("12.3.4"), QStringLiteral("abc"), QString()}) {
        field<QLineEdit>(sheet, "amountField")->setText(unreadable);
        EXPECT_FALSE(save->isEnabled()) << unreadable.toStdString();
    }
    field<QLineEdit>(sheet, "amountField")->setText(QStringLiteral("84.50"));
    // Depends on the amount alone; the earlier failed saves must not keep the button disabled.
    EXPECT_TRUE(save->isEnabled());
    (void)other;
}

TEST_F(ImportBillSheetTest, PasteTakesOnlyLocalFilesOrPicturesAndSaysWhenThereIsNeither) {
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    QMimeData web;
    // The link ends in .pdf, but it is not a local file and must be turned down without being
    // fetched.
    web.setUrls({QUrl(QStringLiteral("https://example.com/bill.pdf"))});
    sheet.pasteFrom(&web);
    // Refused within the call: no read is started, so there is nothing to wait for.
    EXPECT_FALSE(sheet.isProcessing());
    EXPECT_EQ(field<QLabel>(sheet, "intakeErrorLabel")->text(),
              QStringLiteral("Clipboard does not contain an image or PDF file."));
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    sheet.pasteFrom(&text);
    EXPECT_FALSE(sheet.isProcessing());

    QMimeData file;
    // The web link comes first on purpose: it has to be passed over, not end the search for a
    // local file.
    file.setUrls({QUrl(QStringLiteral("https://example.com/x")), pdfBill(QStringLiteral("Oakridge Power Company"))});
    sheet.pasteFrom(&file);
    // Processing is already on when pasteFrom() returns. Without that, the wait below could end
    // before the read had begun.
    EXPECT_TRUE(sheet.isProcessing());
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet.isProcessing(); }));
    EXPECT_EQ(sheet.extractedSource()->originalFileName, QStringLiteral("bill.pdf"));

    QMimeData picture;
    // A pasted picture has no file behind it, so the sheet makes up a name. The bill.pdf from the
    // paste before is still loaded, which means the name checks also show that it was replaced.
    picture.setImageData(fixtures::receiptImage());
    sheet.pasteFrom(&picture);
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet.isProcessing(); }));
    EXPECT_TRUE(sheet.extractedSource()->originalFileName.startsWith(QStringLiteral("ScannedBill-")));
    EXPECT_TRUE(sheet.extractedSource()->originalFileName.endsWith(QStringLiteral(".png")));
}

TEST_F(ImportBillSheetTest, OnlyTheLatestReadAppliesAndAClosedSheetShowsNothing) {
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    sheet.processURL(pngBill()); // slow: recognised by OCR
    // Taken before the second read starts, while the sheet has just one job to find. The QPointer
    // turns null when the job is deleted, which is how the test learns that it is gone.
    QPointer<DocumentExtractionJob> earlier = sheet.findChild<DocumentExtractionJob*>();
    ASSERT_TRUE(earlier);
    sheet.processURL(pdfBill(QStringLiteral("Oakridge Power Company"), QStringLiteral("latest.pdf"))); // quick
    // isProcessing() speaks for the latest read only; the earlier one may still be running at this
    // point.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet.isProcessing(); }));
    EXPECT_EQ(sheet.extractedSource()->originalFileName, QStringLiteral("latest.pdf"));
    // The earlier read goes once its worker has ended and told its outcome, which the sheet drops.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return earlier.isNull(); }));
    // Delivers whatever is still queued, so a late result from the overtaken read would have its
    // chance to replace latest.pdf.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.extractedSource()->originalFileName, QStringLiteral("latest.pdf"));

    ImportBillSheet closed(m_fixture.state(), m_fixture.vault());
    // open() returns at once, where exec() would block the test until the sheet was closed.
    closed.open();
    closed.processURL(pdfBill(QStringLiteral("Oakridge Power Company"), QStringLiteral("late.pdf")));
    auto* late = closed.findChild<DocumentExtractionJob*>();
    ASSERT_NE(late, nullptr);
    // The spy has to be connected before reject(), or the signal could be sent before anything
    // counts it.
    QSignalSpy stopped(late, &DocumentExtractionJob::cancelled);
    closed.reject();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !late->isRunning(); }));
    EXPECT_EQ(stopped.count(), 1); // the read has ended, and said so to nobody
    QCoreApplication::processEvents();
    // Checked after the queue has been emptied, so a result that arrives after closing is shown to
    // be dropped and not merely late.
    EXPECT_FALSE(closed.extractedSource().has_value());
}

TEST_F(ImportBillSheetTest, ADropReadsTheFirstLocalFileAndRefusesOthers) {
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/bill.pdf"))});
    // The events are built by hand and sent straight to the sheet, so no drag has to be made on
    // the desktop. An event only points to its mime data, which must outlive it.
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&sheet, &refused);
    // Turned down on entering, so a web link never gets as far as a drop.
    EXPECT_FALSE(refused.isAccepted());

    QMimeData files;
    files.setUrls({pdfBill(QStringLiteral("Oakridge Power Company"), QStringLiteral("first.pdf")),
                   pdfBill(QStringLiteral("Oakridge Power Company"), QStringLiteral("second.pdf"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&sheet, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The drop zone is highlighted from the moment an acceptable drag enters, before anything is
    // dropped or read.
    EXPECT_TRUE(sheet.findChild<QWidget*>(QStringLiteral("dropZone"))->property("isDropTargeted").toBool());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&sheet, &drop);
    // Waits for the source as well as the end of processing, because isProcessing() is also false
    // before a read has started.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return sheet.extractedSource().has_value() && !sheet.isProcessing(); }));
    // The second file is ignored, not queued: one sheet takes one bill.
    EXPECT_EQ(sheet.extractedSource()->originalFileName, QStringLiteral("first.pdf"));
}

TEST_F(ImportBillSheetTest, OnlyRegularFilesAreRead) {
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.pdf"));
    // Opening a pipe for reading blocks until something writes to it, and nothing does here. Its
    // name ends in .pdf, so the extension gives no hint and the kind of file has to be checked
    // before it is opened.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    ImportBillSheet sheet(m_fixture.state(), m_fixture.vault());
    sheet.processURL(QUrl::fromLocalFile(fifo));
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !sheet.isProcessing(); }));
    EXPECT_FALSE(sheet.extractedSource().has_value());
    // The message gives the bare file name without its folder, and it shows under the intake part
    // since there is no form to review.
    EXPECT_EQ(field<QLabel>(sheet, "intakeErrorLabel")->text(),
              QStringLiteral("Could not read \"pipe.pdf\": it is not a regular file."));
}

} // namespace
