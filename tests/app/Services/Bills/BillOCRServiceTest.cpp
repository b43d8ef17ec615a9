/*
 * Runs PDFs and pictures through BillOCRService and checks the text, the recognition flag, the
 * kept bytes, the preview and the warnings. Documents are written to a temporary folder and passed
 * as URLs, while a pasted picture goes in directly. Embedded PDF text is compared exactly;
 * recognised names and amounts are read out with the parsers. Failures are compared by the message
 * of the exception. The last test needs no document, since it only puts positioned pieces of text
 * in order.
 */
#include "Services/Bills/BillOCRService.h"

#include "DocumentFixtures.h"
#include "HeifFixture.h"
#include "ImportExport/Documents/BillDocumentParser.h"
#include "ImportExport/Documents/ReceiptOCRParser.h"
#include "Services/Bills/BillOCRError.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using fixtures::PlacedText;
using quillfen::BillOCRService;
using quillfen::ExtractedBillSource;
using quillfen::ExtractionControl;
using quillfen::PositionedFragment;

namespace {

class BillOCRServiceTest : public testing::Test {
protected:
    // Recognised text is judged by what the parsers take from it, not by its exact spelling,
    // which another Tesseract release may space or split otherwise without reading anything else.
    static ledra::ParsedBillDocument parsedBill(const ExtractedBillSource& source) {
        return ledra::BillDocumentParser::parse(source.extractedText, source.originalFileName, {}, {}, {});
    }

    QUrl file(const QString& name, const QByteArray& bytes) {
        return QUrl::fromLocalFile(fixtures::writeFile(m_dir.filePath(name), bytes));
    }

    // Turns the outcome of a call into a string, so that messages can be compared with EXPECT_EQ.
    // A call that throws nothing gives "no error", which matches no expected sentence and so fails
    // the test. Exceptions not derived from std::exception pass through.
    template <typename Extract> static QString failureOf(Extract extract) {
        try {
            (void)extract();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("no error");
    }

    // A PDF with one line of text per page, in the given point size.
    static QByteArray pdfOfPages(const std::vector<QString>& pages, int size = 10) {
        return fixtures::makePdf(int(pages.size()), [&](QPainter& painter, int page) {
            fixtures::drawTexts(painter, {{50, 100, pages[std::size_t(page)]}}, size);
        });
    }

    QTemporaryDir m_dir;
};

TEST_F(BillOCRServiceTest, EmbeddedTextOfThirtyCharactersIsUsed) {
    struct Case {
        const char* name;
        std::vector<QString> pages;
        QString text;
    };
    // The line feed between two pages counts: 14 + 1 + 15 characters.
    const std::vector<Case> cases = {
        {"OnePage", {"Electric bill due 03/15 $45.00"}, "Electric bill due 03/15 $45.00"},
        {"TwoPages", {"Water bill due", "on 04/01 $12.50"}, "Water bill due\non 04/01 $12.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray pdf = pdfOfPages(c.pages);
        // The upper-case suffix must be taken as PDF too, and the name is handed back with its
        // spelling unchanged.
        const ExtractedBillSource source = BillOCRService::extractSource(file("Bill.PDF", pdf));
        EXPECT_EQ(source.extractedText, c.text);
        EXPECT_FALSE(source.usedVisionOCR);
        EXPECT_EQ(source.originalFileName, QStringLiteral("Bill.PDF"));
        EXPECT_EQ(source.fileData, pdf);
        ASSERT_TRUE(source.previewImage.has_value());
        EXPECT_EQ(source.previewImage->size(), QSize(900, 1160));
        EXPECT_TRUE(source.warnings.empty());
    }
}

// At 29 characters the text is one short of the thirty accepted above, so the embedded text is
// dropped and the page is read as a picture.
TEST_F(BillOCRServiceTest, ShortEmbeddedTextIsReplacedByRecognition) {
    // 29 characters, large enough to be read back from the picture of the page.
    const ExtractedBillSource source =
        BillOCRService::extractSource(file("bill.pdf", pdfOfPages({"Electric bill due 03/15 $4.00"}, 24)));

    EXPECT_EQ(parsedBill(source).amountDue, ledra::MoneyAmount::cents(400)) << source.extractedText.toStdString();
    EXPECT_TRUE(source.extractedText.contains(QStringLiteral("Electric"))) << source.extractedText.toStdString();
    EXPECT_TRUE(source.usedVisionOCR);
}

// Only pages 1 and 2 are recognised; the text on page 4 is not read, and the result says so.
TEST_F(BillOCRServiceTest, PagesPastTheRecognitionLimitAreNamedInAWarning) {
    const ExtractedBillSource source =
        BillOCRService::extractSource(file("bill.pdf", pdfOfPages({"", "", "", "Amount due $45.00", ""})));

    // Both recognised pages are blank, so the text is empty although recognition ran; the 3 in the
    // warning is 5 pages less the 2 read.
    EXPECT_EQ(source.extractedText, QString());
    EXPECT_TRUE(source.usedVisionOCR);
    EXPECT_EQ(source.warnings, std::vector<QString>{"Only the first 2 of 5 pages were read; 3 pages were left out."});
}

// A picture without a file needs a name and bytes of its own: the name is built from the paste
// time, and the bytes are a PNG whatever format the picture had before.
TEST_F(BillOCRServiceTest, PastedPictureIsKeptAsPngAndReadPieceByPiece) {
    // Pasted as a JPEG; stored as the PNG made from it.
    const QImage pasted = QImage::fromData(fixtures::encoded(fixtures::receiptImage(), "JPEG"));
    // Fixed so that the name can be foretold: 7 March 2024 at 14:30:05 becomes 20240307-143005.
    const QDateTime pastedAt(QDate(2024, 3, 7), QTime(14, 30, 5));

    const ExtractedBillSource source = BillOCRService::extractFromClipboardImage(pasted, pastedAt);

    EXPECT_EQ(source.originalFileName, QStringLiteral("ScannedBill-20240307-143005.png"));
    EXPECT_TRUE(source.fileData.startsWith("\x89PNG"));
    const ledra::ParsedReceipt receipt = ledra::ReceiptOCRParser::parse(source.extractedText);
    EXPECT_EQ(receipt.merchantName, QStringLiteral("CORNER GROCERY")) << source.extractedText.toStdString();
    EXPECT_EQ(receipt.totalAmount, ledra::MoneyAmount::cents(648));
    EXPECT_TRUE(source.usedVisionOCR);
    ASSERT_TRUE(source.previewImage.has_value());
    EXPECT_EQ(source.previewImage->size(), QSize(900, 520));
}

TEST_F(BillOCRServiceTest, HeicPhotoIsReadAsAPicture) {
    // Label and amount are drawn as two pieces at one height with a gap between them, and the
    // parser must still pair them to find $45.00.
    const QImage photo = fixtures::imageOfText(QSize(640, 200), {{40, 120, "Amount due"}, {420, 120, "$45.00"}}, 44);
    const QByteArray heic = fixtures::heicOf(photo);
    // Encoding HEIC depends on the codecs libheif has; an empty result skips the test rather than
    // failing it.
    if (heic.isEmpty()) GTEST_SKIP() << "libheif has no HEVC encoder here to make the photo";

    const ExtractedBillSource source = BillOCRService::extractSource(file("bill.HEIC", heic));

    EXPECT_EQ(parsedBill(source).amountDue, ledra::MoneyAmount::cents(4500)) << source.extractedText.toStdString();
    EXPECT_TRUE(source.usedVisionOCR);
    EXPECT_EQ(source.fileData, heic);
}

TEST_F(BillOCRServiceTest, UnusableInputFailsWithItsSentence) {
    const QString unreadable = QStringLiteral("Could not read this PDF or image file.");
    EXPECT_EQ(failureOf([&] { return BillOCRService::extractSource(file("bill.pdf", "no PDF here")); }), unreadable);
    EXPECT_EQ(failureOf([&] { return BillOCRService::extractSource(file("bill.jpg", "no picture")); }), unreadable);
    EXPECT_EQ(failureOf([] { return BillOCRService::extractFromClipboardImage(QImage()); }),
              QStringLiteral("No image or PDF data was found."));

    // An empty folder serves as the language data path; the picture itself is valid, so that the
    // failure comes from starting Tesseract.
    QTemporaryDir noLanguageData;
    ExtractionControl control;
    control.tessDataPath = noLanguageData.path();
    const QByteArray png = fixtures::encoded(fixtures::receiptImage(), "PNG");
    EXPECT_EQ(failureOf([&] { return BillOCRService::extractSource(file("bill.png", png), control); }),
              QStringLiteral("Tesseract OCR could not start because its English language data (eng.traineddata) "
                             "was not found."));
}

TEST(BillOCRServiceText, PiecesReadTopDownThenLeftToRight) {
    struct Case {
        const char* name;
        std::vector<PositionedFragment> pieces;
        QString text;
    };
    // The last number is a height that grows upward. Heights 0.50 and 0.51 count as one line, so
    // the piece starting at 0.1 goes before the one at 0.6. Heights 0.52 and 0.50 are two lines,
    // so the higher piece goes first even though it lies to the right. In both cases a line feed
    // separates the pieces.
    const std::vector<Case> cases = {
        {"SameLineLeftFirst", {{"right", 0.6, 0.7, 0.50}, {"left", 0.1, 0.2, 0.51}}, "left\nright"},
        {"UpperFirst", {{"right", 0.6, 0.7, 0.52}, {"left", 0.1, 0.2, 0.50}}, "right\nleft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BillOCRService::textOfPieces(c.pieces), c.text);
    }
}

} // namespace
