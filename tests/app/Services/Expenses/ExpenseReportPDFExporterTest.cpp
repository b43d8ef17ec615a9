// The expense report PDF read back with Qt PDF: page size and count, the rows each page holds, the
// footers, and the receipts appended after the report pages, hostile ones included.
#include "ExpenseTestSupport.h"

#include "Services/Expenses/ExpenseReportPDFExporter.h"
#include "Services/Ledger/AttachmentService.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::testing;
using ledra::LocalDate;
namespace pdf = quillfen::ExpenseReportPDFExporter;

namespace {

// At 72 dots per inch one painter unit is one point, so the page and the text positions use the
// same measure. The writer starts with a page of its own, which is why newPage runs only from the
// second one on.
QByteArray pdfOfPages(int pages, QSizeF size = QSizeF(300, 400)) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.drawText(QPointF(20, 40), QStringLiteral("Receipt page %1").arg(i + 1));
    }
    // Ending the painter finishes the PDF; before that the bytes lack their closing part and could
    // not be loaded.
    painter.end();
    return bytes;
}

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Needed because a new QImage holds undefined pixels.
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// QPdfDocument can be neither copied nor moved, so it is held by pointer to let readBack return
// the struct. Page numbers here start at 0, while the printed ones start at 1.
struct ReadBack {
    std::unique_ptr<QPdfDocument> document = std::make_unique<QPdfDocument>();
    int pages() const { return document->pageCount(); }
    QString text(int page) const { return document->getAllText(page).text(); }
    QSizeF size(int page) const { return document->pagePointSize(page); }
};

// A failed load is recorded but does not end the test, so callers check the page count before they
// look at a page.
ReadBack readBack(const QString& path) {
    ReadBack out;
    EXPECT_EQ(out.document->load(path), QPdfDocument::Error::None);
    return out;
}

// Builds a report in memory, with nothing stored in the vault. Items fall on consecutive days from
// 1 March 2024, and the first vendor is Vendor10: with two digits no name is part of another, as
// Vendor1 would be of Vendor10. This holds for up to 90 items.
ledra::ExpenseReportSummary summaryWithItems(int count, bool withNotes) {
    ledra::ExpenseReportSummary summary;
    summary.report.id = QStringLiteral("R");
    summary.report.title = QStringLiteral("Spring Trip");
    if (withNotes) summary.report.notes = QStringLiteral("Cost center 42");
    for (int i = 0; i < count; ++i) {
        ledra::ExpenseLineItem item;
        item.id = item.transactionId = QStringLiteral("T%1").arg(i);
        item.accountId = QStringLiteral("A");
        item.accountName = QStringLiteral("Checking");
        item.date = LocalDate(2024, 3, 1).addingDays(i);
        item.payeeName = QStringLiteral("Vendor%1").arg(i + 10);
        item.categoryLabel = QStringLiteral("Travel");
        item.amount = usd("10");
        summary.items.push_back(item);
    }
    return summary;
}

// Counts the rows on a page by searching for vendor names, so count has to be the number given to
// summaryWithItems.
int vendorsOn(const ReadBack& back, int page, int count) {
    int found = 0;
    const QString text = back.text(page);
    for (int i = 0; i < count; ++i)
        found += text.contains(QStringLiteral("Vendor%1").arg(i + 10)) ? 1 : 0;
    return found;
}

class ExpensePDFTest : public ::testing::Test {
protected:
    QString target(const char* name) { return m_fixture.folder(QString::fromLatin1(name)); }
    pdf::Outcome write(const ledra::ExpenseReportSummary& summary, const QString& path, bool receipts) {
        // A null attachment service leaves the receipts out. Currency and date are fixed, so the
        // report does not vary with the day of the run.
        const pdf::Job job = pdf::prepare(summary, receipts ? &m_fixture.vault().attachments() : nullptr,
                                          [](const QString&) { return QStringLiteral("USD"); }, LocalDate(2024, 5, 1));
        return pdf::write(job, path);
    }
    // Fetches the dashboard anew on each call, so that expenses added before the call are
    // included. An unknown id fails the test and gives an empty summary.
    ledra::ExpenseReportSummary summaryOf(const QString& reportId) {
        for (const auto& summary : m_fixture.expenses().fetchDashboardSnapshot().reports)
            if (summary.report.id == reportId) return summary;
        ADD_FAILURE() << "no such report";
        return {};
    }
    void attach(const QString& transactionId, const QByteArray& bytes, const QString& name) {
        (void)m_fixture.vault().attachments().attachFileData(bytes, name, transactionId, std::nullopt, std::nullopt,
                                                             std::nullopt, false);
    }

    ExpenseScreenFixture m_fixture;
};

TEST_F(ExpensePDFTest, AnEmptyReportIsOneLetterPageWithItsFooter) {
    ledra::ExpenseReportSummary summary = summaryWithItems(0, false);
    (void)write(summary, target("empty.pdf"), false);
    const ReadBack back = readBack(target("empty.pdf"));
    ASSERT_EQ(back.pages(), 1);
    // US Letter in points: 8.5 x 11 inches at 72 points each.
    EXPECT_EQ(back.size(0), QSizeF(612, 792));
    const QString text = back.text(0);
    for (const char* part : {"Spring Trip", "Status: Draft", "Total Expenses", "0 / 0", "Itemized Expenses",
                             "Category / Account", "Expense Report: Spring Trip"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Matched Employer Reimbursements")));
    // Drawn where they belong in any face: the totals' labels inside their box (42, 90, 528 x 48),
    // the footer below the last row's room (738) and on the page.
    const auto placeOf = [&](const QString& part) {
        // The position in the page text doubles as the character index for the selection, whose
        // rectangle is where the words were drawn. The first match is the one measured.
        const qsizetype at = text.indexOf(part);
        EXPECT_GE(at, 0) << part.toStdString();
        return back.document->getSelectionAtIndex(0, int(at), int(part.size())).boundingRectangle();
    };
    for (const char* label : {"Total Expenses", "Reimbursed", "Outstanding", "Receipts"}) {
        const QRectF place = placeOf(QString::fromUtf8(label));
        EXPECT_TRUE(QRectF(42, 90, 528, 48).contains(place)) << label;
    }
    const QRectF footer = placeOf(QStringLiteral("Expense Report: Spring Trip"));
    // Distances run down from the top of the page, so the footer has to lie in the last 54 points,
    // from 738 to 792.
    EXPECT_GE(footer.top(), 738);
    EXPECT_TRUE(QRectF(0, 0, 612, 792).contains(footer));
    // The page is also left as a picture beside the test program, at one pixel per point.
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    const QImage page = back.document->render(0, QSize(612, 792));
    EXPECT_TRUE(page.save(artifacts.filePath(QStringLiteral("expense-report-empty.png"))));
}

TEST_F(ExpensePDFTest, PagesHoldFifteenRowsThenEighteenAndNotesCostTheFirstPageOne) {
    struct Case {
        int items;
        bool notes;
        std::vector<int> rowsPerPage;
    };
    // 15 rows fill the first page without opening an empty second one, and a 16th goes over. With
    // notes, 15 rows split into 14 and 1. 34 is one more than 15 + 18, so a third page starts.
    for (const Case& c : {Case{15, false, {15}}, Case{16, false, {15, 1}}, Case{15, true, {14, 1}},
                          Case{34, false, {15, 18, 1}}}) {
        SCOPED_TRACE(std::to_string(c.items) + (c.notes ? " with notes" : ""));
        (void)write(summaryWithItems(c.items, c.notes), target("rows.pdf"), false);
        const ReadBack back = readBack(target("rows.pdf"));
        // Stops here on a mismatch, as the loop indexes rowsPerPage by page.
        ASSERT_EQ(back.pages(), static_cast<int>(c.rowsPerPage.size()));
        for (int page = 0; page < back.pages(); ++page) {
            EXPECT_EQ(vendorsOn(back, page, c.items), c.rowsPerPage[static_cast<size_t>(page)]) << "page " << page + 1;
            EXPECT_TRUE(back.text(page).contains(QStringLiteral("Page %1").arg(page + 1)));
            // Each page repeats the table header.
            EXPECT_TRUE(back.text(page).contains(QStringLiteral("Vendor & Notes")));
        }
    }
}

TEST_F(ExpensePDFTest, ReceiptsFollowTheReportPagesEachFileOnce) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    const QString hotel = m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, trip.id);
    attach(hotel, pdfOfPages(3), QStringLiteral("folio.pdf"));
    // One transaction with two report lines, so its receipt could be reached twice but must be
    // added once.
    const QString order = m_fixture.splitOrder(QStringLiteral("Market"), "10", "20", LocalDate(2024, 3, 2), trip.id);
    attach(order, png(800, 1000), QStringLiteral("photo.png"));
    const QString taxi = m_fixture.withdrawal(QStringLiteral("Taxi"), "15", LocalDate(2024, 3, 3), true, trip.id);
    attach(taxi, png(200, 100), QStringLiteral("ticket.png"));
    const QString scan = m_fixture.withdrawal(QStringLiteral("Museum"), "9", LocalDate(2024, 3, 4), true, trip.id);
    // The upper-case suffix must still be recognised as a PDF.
    attach(scan, pdfOfPages(1), QStringLiteral("SCAN.PDF"));

    const pdf::Outcome outcome = write(summaryOf(trip.id), target("packet.pdf"), true);
    EXPECT_EQ(outcome.receiptsNotAdded, 0);
    const ReadBack back = readBack(target("packet.pdf"));
    // One report page, three folio pages, the photo once for both split lines, the ticket, the scan.
    ASSERT_EQ(back.pages(), 1 + 3 + 1 + 1 + 1);
    EXPECT_TRUE(back.text(1).contains(QStringLiteral("Receipt page 1")));
    EXPECT_TRUE(back.text(3).contains(QStringLiteral("Receipt page 3")));
    // A photo larger than Letter is scaled down to fit; a small image keeps its own size.
    EXPECT_NEAR(back.size(4).width(), 612, 1);
    // The scale is the smaller of 612 / 800 = 0.765 and 792 / 1000 = 0.792, so the height is 1000
    // x 0.765 = 765.
    EXPECT_NEAR(back.size(4).height(), 765, 1);
    // One pixel becomes one point, with no enlargement to fill the page.
    EXPECT_NEAR(back.size(5).width(), 200, 1);
    EXPECT_NEAR(back.size(5).height(), 100, 1);

    (void)write(summaryOf(trip.id), target("summary.pdf"), false);
    EXPECT_EQ(readBack(target("summary.pdf")).pages(), 1);
}

TEST_F(ExpensePDFTest, ABrokenReceiptIsSkippedAndCountedNeverFailingTheExport) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    const QString hotel = m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, trip.id);
    // It starts like a PDF, but the page tree its catalog points to is not there, so the header
    // alone proves nothing.
    attach(hotel, QByteArray("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\ntrailer garbage"),
           QStringLiteral("broken.pdf"));
    attach(hotel, QByteArray(4096, '\x7f'), QStringLiteral("noise.jpg"));
    // Its two pages must still be appended, although the other two files on the same transaction
    // are broken.
    attach(hotel, pdfOfPages(2), QStringLiteral("good.pdf"));

    const pdf::Outcome outcome = write(summaryOf(trip.id), target("packet.pdf"), true);
    EXPECT_EQ(outcome.receiptsNotAdded, 2);
    EXPECT_EQ(readBack(target("packet.pdf")).pages(), 1 + 2);
}

TEST_F(ExpensePDFTest, TheScreenExportsOffTheMainThreadAndSaysWhatWasLeftOut) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    const QString hotel = m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, trip.id);
    attach(hotel, QByteArray("not a pdf"), QStringLiteral("bad.pdf"));
    m_fixture.settle();
    ExpenseReportsView view(m_fixture.state(), m_fixture.vault(), m_fixture.environment());
    // Set up before the export begins, so the signal cannot be missed.
    QSignalSpy finished(&view, &ExpenseReportsView::pdfExportFinished);

    m_fixture.savePath = target("Trip.pdf");
    view.exportPDFPacket(summaryOf(trip.id), true);
    EXPECT_EQ(m_fixture.savePanelTitle, QStringLiteral("Export Expense Report PDF Packet"));
    EXPECT_EQ(m_fixture.proposedName, QStringLiteral("Trip.pdf"));
    // exportPDFPacket returns while the export is still in progress; waiting for the signal then
    // runs the event loop that delivers the result.
    EXPECT_TRUE(view.isExportingPDF());
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Exported Trip.pdf (1 receipt could not be added)"));
    EXPECT_EQ(m_fixture.openedDocuments, std::vector<QString>{target("Trip.pdf")});

    // The folder does not exist, so the file cannot be written; the failure goes to the error
    // message and no document is opened.
    m_fixture.savePath = target("no/such/folder/Trip.pdf");
    view.exportPDFPacket(summaryOf(trip.id), false);
    EXPECT_EQ(m_fixture.savePanelTitle, QStringLiteral("Export Expense Report Summary PDF"));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(m_fixture.state().errorMessage(), QStringLiteral("PDF export failed: Failed to write PDF file to disk."));
    // Still the one document from the first export.
    EXPECT_EQ(m_fixture.openedDocuments.size(), 1u);
}

TEST_F(ExpensePDFTest, AResultForAReplacedVaultIsDropped) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    m_fixture.withdrawal(QStringLiteral("Hotel"), "100", LocalDate(2024, 3, 1), true, trip.id);
    m_fixture.settle();
    {
        // The view is destroyed without waiting for the export it started, so the work can outlive
        // it.
        ExpenseReportsView view(m_fixture.state(), m_fixture.vault(), m_fixture.environment());
        m_fixture.savePath = target("Late.pdf");
        view.exportPDFPacket(summaryOf(trip.id), false);
    }
    m_fixture.replaceVault();
    // The export's watchers are looked for under the application state, which outlasts the view.
    // Waiting until none is left shows that the export has ended; checking at once could find no
    // toast just because it was still running.
    EXPECT_TRUE(AppStateFixture::waitFor(
        [&] { return m_fixture.state().findChildren<QFutureWatcherBase*>().isEmpty(); }));
    EXPECT_EQ(m_fixture.toast(), std::nullopt);
    EXPECT_EQ(m_fixture.state().errorMessage(), std::nullopt);
    EXPECT_TRUE(m_fixture.openedDocuments.empty());
}

} // namespace
