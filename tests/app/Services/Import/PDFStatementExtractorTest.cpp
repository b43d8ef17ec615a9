/*
 * Runs whole PDFs and pictures through the extractor and checks the lines, page numbers, counts,
 * warnings and errors that come out. PDF pages with enough text of their own are compared line by
 * line, with tabs between columns. Recognised pages are instead passed on to the statement or
 * receipt parser, and the values it finds are compared. The control object passed to an extraction
 * sets its progress callback, cancel flag, thread limit and language data folder, and what it
 * points to must outlive the call.
 */
#include "Services/Import/PDFStatementExtractor.h"

#include "DocumentFixtures.h"
#include "ImportExport/Statements/Pdf/PDFStatementParser.h"
#include "ImportExport/Documents/ReceiptOCRParser.h"
#include "Services/Import/ExtractionCancelled.h"
#include "Services/Import/PDFStatementExtractorError.h"
#include "Services/Import/TextRecognitionError.h"
#include "StatementPdfFixtures.h"

#include <QDir>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <tuple>

using fixtures::PlacedText;
using ledra::StatementDocumentPage;
using quillfen::ExtractedPDFDocument;
using quillfen::ExtractionControl;
using quillfen::PDFStatementExtractor;

namespace {

class PDFStatementExtractorTest : public testing::Test {
protected:
    QUrl file(const QString& name, const QByteArray& bytes) {
        return QUrl::fromLocalFile(fixtures::writeFile(m_dir.filePath(name), bytes));
    }

    // The sentence of whatever the extraction throws, or "no error".
    QString failureOf(const QUrl& url, const ExtractionControl& control = {}) {
        try {
            (void)PDFStatementExtractor::extract(url, control);
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("no error");
    }

    // Each test gets its own fixture and so its own directory, which is why several tests can
    // reuse a name such as scan.pdf.
    QTemporaryDir m_dir;
};

// Two statement rows at heights 300 and 400, each with a date, a payee and an amount at the same
// three x positions, so that recognition has real columns to find.
const std::vector<PlacedText> kScannedRows = {
    {150, 300, QStringLiteral("01/05")},  {450, 300, QStringLiteral("COFFEE SHOP")},
    {1400, 300, QStringLiteral("-4.50")}, {150, 400, QStringLiteral("01/06")},
    {450, 400, QStringLiteral("PAYROLL")}, {1400, 400, QStringLiteral("1,250.00")},
};

QByteArray scannedPdf(int pages) {
    return fixtures::makePdf(pages, [](QPainter& painter, int) { fixtures::drawScannedPage(painter, kScannedRows); });
}

// The indices are compared apart from the text, since a page left out shows up as a gap in them.
std::vector<std::int64_t> pageIndices(const ExtractedPDFDocument& document) {
    std::vector<std::int64_t> indices;
    for (const StatementDocumentPage& page : document.pages)
        indices.push_back(page.pageIndex);
    return indices;
}

// Recognised text is judged by what the statement parser takes from it (page, date, payee and
// amount of each row), not by its exact spelling, which another Tesseract release may space or
// split otherwise without reading anything else.
ledra::ExtractedPDFStatement parsed(const ExtractedPDFDocument& document) {
    // The rows print no year. With 15 June 2024 passed here, 01/05 is expected to come out as 5
    // January 2024.
    return ledra::PDFStatementParser::parse(document.pages, std::nullopt, ledra::AccountType::checking,
                                            ledra::LocalDate(2024, 6, 15));
}
using ParsedRow = std::tuple<std::int64_t, ledra::LocalDate, QString, ledra::MoneyAmount>;
std::vector<ParsedRow> rowsOf(const ledra::ExtractedPDFStatement& statement) {
    std::vector<ParsedRow> rows;
    for (const ledra::ExtractedStatementRow& row : statement.rows)
        rows.emplace_back(row.pageIndex, row.date, row.payee, row.amount);
    return rows;
}

// The lines of all pages, as a receipt's text.
QString joinedLines(const ExtractedPDFDocument& document) {
    // No page headings are added, unlike in fullExtractedText, so the receipt parser sees nothing
    // but the text of the document.
    QStringList lines;
    for (const StatementDocumentPage& page : document.pages)
        for (const QString& line : page.lines)
            lines << line;
    return lines.join(u'\n');
}

TEST_F(PDFStatementExtractorTest, TextPagesKeepReadingOrderAndColumns) {
    const QByteArray pdf = fixtures::makePdf(2, [](QPainter& painter, int page) {
        if (page == 0) {
            // The amounts are written before the dates: reading order comes from the places.
            fixtures::drawTexts(painter, {{420, 120, "-4.50"},
                                          {420, 140, "1,250.00"},
                                          {50, 60, "First Bank Statement"},
                                          {50, 120, "01/05"},
                                          {110, 120, "COFFEE SHOP"},
                                          {50, 140, "01/06"},
                                          {110, 140, "PAYROLL DEPOSIT"}});
        } else {
            fixtures::drawTexts(painter, {{50, 100, "Closing balance on 01/31"}, {420, 100, "1,245.50"}});
        }
    });
    // The capital extension checks that a PDF is known by its name whatever the case, and that the
    // name is reported back unchanged.
    const QUrl url = file(QStringLiteral("STATEMENT.PDF"), pdf);

    const ExtractedPDFDocument document = PDFStatementExtractor::extract(url);

    const std::vector<StatementDocumentPage> expected = {
        {0, {"First Bank Statement", "01/05\tCOFFEE SHOP\t-4.50", "01/06\tPAYROLL DEPOSIT\t1,250.00"}},
        {1, {"Closing balance on 01/31\t1,245.50"}},
    };
    // Gaps between columns become tabs, while the gap between words of one column, as in COFFEE
    // SHOP, stays a space.
    EXPECT_EQ(document.pages, expected);
    EXPECT_FALSE(document.usedVisionOCR);
    EXPECT_EQ(document.ocrPageCount, 0);
    EXPECT_EQ(document.fileURL, url);
    EXPECT_EQ(document.fileName, QStringLiteral("STATEMENT.PDF"));
    EXPECT_EQ(document.fileData, pdf);
    ASSERT_NE(document.pdfDocument, nullptr);
    EXPECT_EQ(document.pdfDocument->pageCount(), 2);
    EXPECT_FALSE(document.previewImage.has_value());
    EXPECT_TRUE(document.warnings.empty());
    // The headings count pages from 1 although pageIndex counts from 0, and an empty line
    // separates one page from the next.
    EXPECT_EQ(document.fullExtractedText(),
              QStringLiteral("--- Page 1 ---\nFirst Bank Statement\n01/05\tCOFFEE SHOP\t-4.50\n01/06\tPAYROLL "
                             "DEPOSIT\t1,250.00\n\n--- Page 2 ---\nClosing balance on 01/31\t1,245.50"));
}

// On some pages Qt PDF reads the glyphs that Qt's own writer places one by one as one line each;
// every page of a long statement still reads as whole words in their columns.
TEST_F(PDFStatementExtractorTest, EveryPageOfALongStatementReadsAsWholeWords) {
    fixtures::StatementDocument statement;
    // The day runs from 01 to 28 and then starts again, so row 28 is dated 01/01 like row 0. The
    // store number and the amount, one cent more each time, still make every row different.
    for (int i = 0; i < 40; ++i)
        statement.activity.push_back({QStringLiteral("01/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("STORE NUMBER %1").arg(i), -1000 - i});
    const ExtractedPDFDocument document =
        PDFStatementExtractor::extract(file(QStringLiteral("long.pdf"), fixtures::statementPdf(statement)));

    ASSERT_EQ(document.pages.size(), 3U);
    std::vector<QString> lines;
    for (const StatementDocumentPage& page : document.pages) {
        // The first page has five lines above its column headings, while later pages begin with
        // them. Finding the headings whole on each page shows that its words were not split into
        // single letters.
        EXPECT_EQ(page.lines.at(page.pageIndex == 0 ? 5 : 0), QStringLiteral("Date\tDescription\tAmount\tBalance"));
        lines.insert(lines.end(), page.lines.begin(), page.lines.end());
    }
    std::int64_t balance = statement.openingCents;
    for (const fixtures::StatementActivity& line : statement.activity) {
        // Cents are signed, so a payment lowers the running balance, but the amount column prints
        // the sign reversed. Row 5 holds -1005 cents: the balance falls by 10.05 and the amount is
        // printed from +1005.
        balance += line.cents;
        const QString expected = line.date + u'\t' + line.description + u'\t' + fixtures::moneyText(-line.cents) +
                                 u'\t' + fixtures::moneyText(balance);
        // The row may stand on any of the pages, so it is looked for among all their lines.
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected.toStdString();
    }
}

// Most statement generators show a string at a time; one box then covers several words, and each
// word needs its own box.
TEST_F(PDFStatementExtractorTest, TextShownAsWholeStringsKeepsItsColumns) {
    // The heading is written last but stands highest on the page, so it must come out first.
    // Parentheses also delimit strings in PDF syntax, so this payee checks that they reach the
    // text intact.
    const QByteArray pdf = fixtures::handWrittenPdf({{50, 120, "01/05"},
                                                     {110, 120, "COFFEE SHOP (MAIN ST)"},
                                                     {420, 120, "-4.50"},
                                                     {50, 60, "Statement of account"}});

    const ExtractedPDFDocument document = PDFStatementExtractor::extract(file("bank.pdf", pdf));

    const std::vector<StatementDocumentPage> expected = {
        {0, {"Statement of account", "01/05\tCOFFEE SHOP (MAIN ST)\t-4.50"}}};
    EXPECT_EQ(document.pages, expected);
    EXPECT_FALSE(document.usedVisionOCR);
}

TEST_F(PDFStatementExtractorTest, PagesPastTheLimitAreNamedInAWarning) {
    // One page more than the limit of 40, which also checks the singular wording of the warning.
    const QByteArray pdf = fixtures::makePdf(41, [](QPainter& painter, int page) {
        fixtures::drawTexts(painter, {{50, 100, QStringLiteral("Statement text of page %1").arg(page + 1)}});
    });
    std::vector<std::pair<int, int>> reports;
    ExtractionControl control;
    // The vector is filled without a lock, so the test relies on progress calls that never
    // overlap.
    control.progress = [&](int done, int total) { reports.emplace_back(done, total); };

    const ExtractedPDFDocument document = PDFStatementExtractor::extract(file("long.pdf", pdf), control);

    ASSERT_EQ(document.pages.size(), 40u);
    for (std::size_t i = 0; i < document.pages.size(); ++i)
        EXPECT_EQ(document.pages[i],
                  (StatementDocumentPage{std::int64_t(i), {QStringLiteral("Statement text of page %1").arg(i + 1)}}));
    EXPECT_EQ(document.warnings, std::vector<QString>{"Only the first 40 of 41 pages were read; 1 page was left out."});
    // One report comes before any page is done and one after each of the 40 pages read, which
    // makes 41. The total in each is 40, the pages to be read, not the 41 in the file.
    ASSERT_EQ(reports.size(), 41u);
    for (int i = 0; i <= 40; ++i)
        EXPECT_EQ(reports[std::size_t(i)], std::make_pair(i, 40));
}

// Page 0 has exactly enough text of its own; page 1 is a scan; page 2 is blank, so recognition finds
// nothing and it is left out; page 3 has one character too few of its own and is recognised.
TEST_F(PDFStatementExtractorTest, ScannedAndShortPagesAreRecognised) {
    // Counting spaces, the text of page 0 has 24 characters and that of page 3 has 23, so the two
    // pages sit on either side of the limit for recognition.
    const QByteArray pdf = fixtures::makePdf(4, [](QPainter& painter, int page) {
        if (page == 0) fixtures::drawTexts(painter, {{50, 100, "Statement period January"}});
        if (page == 1) fixtures::drawScannedPage(painter, kScannedRows);
        if (page == 3) fixtures::drawTexts(painter, {{50, 100, "Closing balance 1245.50"}}, 20);
    });

    const ExtractedPDFDocument document = PDFStatementExtractor::extract(file("scan.pdf", pdf));

    // Pages keep their place in the file: with page 2 left out, the last one is still 3 and does
    // not move up to 2.
    EXPECT_EQ(pageIndices(document), (std::vector<std::int64_t>{0, 1, 3}));
    EXPECT_EQ(document.pages.at(0), (StatementDocumentPage{0, {"Statement period January"}}));
    const ledra::ExtractedPDFStatement statement = parsed(document);
    EXPECT_EQ(rowsOf(statement),
              (std::vector<ParsedRow>{{1, ledra::LocalDate(2024, 1, 5), "COFFEE SHOP", ledra::MoneyAmount::cents(-450)},
                                      {1, ledra::LocalDate(2024, 1, 6), "PAYROLL", ledra::MoneyAmount::cents(125000)}}))
        << joinedLines(document).toStdString();
    EXPECT_EQ(statement.endingBalance, ledra::MoneyAmount::cents(124550)) << "from the recognised last page";
    EXPECT_TRUE(document.usedVisionOCR);
    // Pages 1 and 3 count. The blank page was recognised as well, but it gave no text and is not
    // included.
    EXPECT_EQ(document.ocrPageCount, 2);
    EXPECT_NE(document.pdfDocument, nullptr);
}

TEST_F(PDFStatementExtractorTest, PhotoIsRecognisedAsOnePage) {
    const QByteArray png = fixtures::encoded(fixtures::receiptImage(), "PNG");

    const ExtractedPDFDocument document = PDFStatementExtractor::extract(file("receipt.png", png));

    // A picture has no pages of its own, so its text is filed under page 0.
    EXPECT_EQ(pageIndices(document), std::vector<std::int64_t>{0});
    const ledra::ParsedReceipt receipt = ledra::ReceiptOCRParser::parse(joinedLines(document));
    EXPECT_EQ(receipt.merchantName, QStringLiteral("CORNER GROCERY")) << joinedLines(document).toStdString();
    EXPECT_EQ(receipt.totalAmount, ledra::MoneyAmount::cents(648));
    EXPECT_TRUE(document.usedVisionOCR);
    EXPECT_EQ(document.ocrPageCount, 1);
    // A picture comes back with a preview image and no PDF document, the reverse of what a PDF
    // gives.
    EXPECT_EQ(document.pdfDocument, nullptr);
    ASSERT_TRUE(document.previewImage.has_value());
    EXPECT_EQ(document.previewImage->size(), QSize(900, 520));
    EXPECT_EQ(document.fileData, png);
}

TEST_F(PDFStatementExtractorTest, UnusableFilesFailWithTheirSentence) {
    const QString unreadable = QStringLiteral("Could not open this PDF or image statement.");
    const QString empty = QStringLiteral("No readable pages were found in this document.");
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString sentence;
    };
    // The first two files cannot be opened as what their names suggest. The two blank ones open
    // properly but leave no page with text, and so get the other sentence.
    const std::vector<Case> cases = {
        {"fake.pdf", "This is not a PDF.", unreadable},
        // Not "pdf", so taken for a picture, and it is none.
        {"notes.txt", "Opening balance 100.00\n", unreadable},
        {"blank.png", fixtures::encoded(blank, "PNG"), empty},
        {"blank.pdf", fixtures::makePdf(1, [](QPainter&, int) {}), empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf(file(c.name, c.bytes)), c.sentence);
    }
    // A file that cannot be read at all gets the system's reason, not the sentence for a file that
    // was read but could not be opened as a document.
    EXPECT_EQ(failureOf(QUrl::fromLocalFile(m_dir.filePath("missing.pdf"))),
              QStringLiteral("Could not read \"missing.pdf\": No such file or directory."));
}

TEST_F(PDFStatementExtractorTest, TesseractThatCannotStartIsAnErrorNotEmptyText) {
    const QByteArray pdf = scannedPdf(1);
    // An empty directory stands in for the language data, so the test gives the same result
    // whether or not the machine has Tesseract data installed.
    QTemporaryDir noLanguageData;
    ExtractionControl control;
    control.tessDataPath = noLanguageData.path();

    // A scan whose recognition cannot start must not pass for a blank page, which would be
    // reported as having no readable pages.
    EXPECT_EQ(failureOf(file("scan.pdf", pdf), control),
              QStringLiteral("Tesseract OCR could not start because its English language data (eng.traineddata) "
                             "was not found."));
}

TEST_F(PDFStatementExtractorTest, CancelStopsBeforeTheRemainingPages) {
    const QByteArray pdf = scannedPdf(3);
    // Atomic because the extraction may read the flag on another thread while the callback sets
    // it.
    std::atomic<bool> cancel{false};
    int lastDone = -1;
    ExtractionControl control;
    // With one thread the pages are read one after another, so no second page can be finishing
    // while the first one sets the flag.
    control.maxThreads = 1;
    control.cancelRequested = &cancel;
    control.progress = [&](int done, int) {
        lastDone = done;
        if (done == 1) cancel = true;
    };

    EXPECT_THROW((void)PDFStatementExtractor::extract(file("scan.pdf", pdf), control), quillfen::ExtractionCancelled);
    // The last report is still 1, so neither of the two remaining pages was finished after the
    // cancel.
    EXPECT_EQ(lastDone, 1);

    // A flag that is already set before the call must end the extraction too, even with no
    // progress callback.
    cancel = true;
    control.progress = {};
    EXPECT_THROW((void)PDFStatementExtractor::extract(file("scan.pdf", pdf), control), quillfen::ExtractionCancelled);
}

TEST(PDFStatementExtractorRenderSize, FollowsThePageProportions) {
    struct Case {
        QSizeF page;
        QSize expected;
    };
    // The width is always 1800 and the height follows the page: 1800 * 792 / 612 is 2329.4, giving
    // 2329. For 600 by 200 that would be 600, which is raised to 1200, and for 100 by 14400 it
    // would be 259200, which is cut to 7200. A page of zero width has no proportions to follow, so
    // its height is 1.29 times the width, or 2322, and nothing is divided by zero.
    for (const auto& c : std::vector<Case>{{{612, 792}, {1800, 2329}},
                                           {{600, 200}, {1800, 1200}},
                                           {{0, 792}, {1800, 2322}},
                                           {{100, 14400}, {1800, 7200}}}) {
        SCOPED_TRACE(c.page.width());
        EXPECT_EQ(PDFStatementExtractor::recognitionRenderSize(c.page), c.expected);
    }
}

} // namespace
