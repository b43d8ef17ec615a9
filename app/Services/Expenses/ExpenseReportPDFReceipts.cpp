// Appending the receipts to the report pages, and writing the packet to its place.
#include "Services/Expenses/ExpenseReportPDFExporter.h"

#include "Models/Ledger/AttachmentOwner.h"
#include "Models/Ledger/DocumentAttachment.h"
#include "Services/Import/DocumentImageDecoder.h"
#include "Services/Ledger/AttachmentService.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

// We use no PointerHolder of qpdf's; this tells its headers so (level 4: std::shared_ptr only).
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <memory>

namespace quillfen::ExpenseReportPDFExporter {

namespace {

// A receipt larger than this is not read at all: no receipt needs it, and a file that size would
// only exhaust memory.
constexpr qint64 kMaxReceiptBytes = 100LL * 1024 * 1024;
constexpr qreal kLetterWidth = 612;
constexpr qreal kLetterHeight = 792;

// qpdf reads a document kept in memory from the caller's bytes, lazily, up to the moment the
// output is written: the bytes live as long as the document.
struct OpenedPDF {
    QByteArray bytes;
    std::unique_ptr<QPDF> pdf;
};

OpenedPDF openPDF(const QByteArray& bytes, const char* description) {
    OpenedPDF opened{bytes, std::make_unique<QPDF>()};
    opened.pdf->setSuppressWarnings(true);
    opened.pdf->processMemoryFile(description, opened.bytes.constData(), static_cast<size_t>(opened.bytes.size()));
    return opened;
}

// Copies the receipt's pages into a document of their own and writes it out, so that everything
// the pages refer to is read here, inside the receipt's own try, and a damaged stream shows up now
// rather than when the packet is written.
QByteArray cleanCopyOfPages(const QByteArray& bytes) {
    const OpenedPDF source = openPDF(bytes, "receipt");
    QPDFPageDocumentHelper sourcePages(*source.pdf);
    // Resources and boxes a page inherits from its page tree would be lost in the copy otherwise.
    sourcePages.pushInheritedAttributesToPage();
    std::vector<QPDFPageObjectHelper> pages = sourcePages.getAllPages();
    if (pages.empty()) return {};
    QPDF copy;
    copy.setSuppressWarnings(true);
    copy.emptyPDF();
    QPDFPageDocumentHelper copyPages(copy);
    for (QPDFPageObjectHelper& page : pages)
        copyPages.addPage(page, false);
    QPDFWriter writer(copy);
    writer.setOutputMemory();
    writer.setDecodeLevel(qpdf_dl_generalized);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
}

// One page the image's pixel size in points, scaled down to fit a Letter page when larger: a phone
// photo would otherwise make a page several feet across.
QByteArray imagePage(const QImage& image) {
    QSizeF size(image.width(), image.height());
    if (size.width() > kLetterWidth || size.height() > kLetterHeight)
        size = size.scaled(kLetterWidth, kLetterHeight, Qt::KeepAspectRatio);
    size = size.expandedTo(QSizeF(1, 1));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) return {};
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), size), image);
        painter.end();
    }
    return bytes;
}

std::optional<QByteArray> readReceipt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxReceiptBytes) return std::nullopt;
    return file.readAll();
}

// The receipt's pages as a clean PDF, or nothing when the file is not a readable PDF or image.
QByteArray receiptPages(const Receipt& receipt) {
    if (!receipt.path) return {};
    const std::optional<QByteArray> bytes = readReceipt(*receipt.path);
    if (!bytes) return {};
    if (receipt.isPdf) {
        try {
            const QByteArray pages = cleanCopyOfPages(*bytes);
            if (!pages.isEmpty()) return pages;
        } catch (const QPDFExc&) {
            // Not a PDF qpdf can read: it may still be an image with the wrong extension.
        } catch (const std::exception&) {
        }
    }
    // Decoded under the decoder's allocation limit, so a crafted image cannot take all memory.
    const std::optional<QImage> image = DocumentImageDecoder::decode(*bytes);
    if (!image || image->isNull()) return {};
    return imagePage(*image);
}

void writeAtomically(const QByteArray& bytes, const QString& target) {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ExpenseReportPDFError(ExpenseReportPDFError::Code::couldNotWrite);
}

} // namespace

Job prepare(const ledra::ExpenseReportSummary& summary, ledra::AttachmentService* attachments,
            std::function<QString(const QString&)> currencyOf, const ledra::LocalDate& today) {
    Job job{summary, {}, 0, std::move(currencyOf), today};
    if (!attachments) return job;
    QSet<QString> added;
    for (const ledra::ExpenseLineItem& item : itemsInPrintOrder(summary)) {
        if (!item.hasReceipt()) continue;
        std::vector<ledra::DocumentAttachment> files;
        try {
            files = attachments->fetchAttachments(ledra::AttachmentOwner::transaction(item.transactionId));
        } catch (const std::exception&) {
            // Counted once per transaction, however many of its split lines are on the report.
            if (!added.contains(QStringLiteral("transaction:") + item.transactionId))
                job.unlistedReceipts += static_cast<int>(item.attachmentCount);
            added.insert(QStringLiteral("transaction:") + item.transactionId);
            continue;
        }
        for (const ledra::DocumentAttachment& attachment : files) {
            if (added.contains(attachment.id)) continue;
            added.insert(attachment.id);
            job.receipts.push_back({attachments->fileURL(attachment),
                                    attachment.fileExtension.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0});
        }
    }
    return job;
}

Outcome write(const Job& job, const QString& target, const std::function<void(int, int)>& progress) {
    const int total = static_cast<int>(job.receipts.size()) + 1;
    const QByteArray reportPages = renderReportPages(job);
    if (progress) progress(1, total);
    Outcome outcome;
    outcome.receiptsNotAdded = job.unlistedReceipts;

    OpenedPDF packet;
    try {
        packet = openPDF(reportPages, "report");
    } catch (const std::exception&) {
        // The report pages go out as they are, and every receipt is said to be missing.
        writeAtomically(reportPages, target);
        outcome.receiptsNotAdded += static_cast<int>(job.receipts.size());
        return outcome;
    }

    // The receipts' documents must outlive the packet's writing, which reads their pages.
    std::vector<OpenedPDF> sources;
    QPDFPageDocumentHelper packetPages(*packet.pdf);
    int done = 1;
    for (const Receipt& receipt : job.receipts) {
        bool added = false;
        const QByteArray pages = receiptPages(receipt);
        if (!pages.isEmpty()) {
            try {
                OpenedPDF source = openPDF(pages, "receipt");
                QPDFPageDocumentHelper sourcePages(*source.pdf);
                sourcePages.pushInheritedAttributesToPage();
                for (QPDFPageObjectHelper& page : sourcePages.getAllPages()) {
                    packetPages.addPage(page, false);
                    added = true;
                }
                sources.push_back(std::move(source));
            } catch (const std::exception&) {
                added = false;
            }
        }
        if (!added) ++outcome.receiptsNotAdded;
        if (progress) progress(++done, total);
    }

    // Written beside the target and renamed onto it, so a failed write leaves the old file whole.
    const QFileInfo targetInfo(target);
    QTemporaryFile temporary(targetInfo.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(targetInfo.fileName())));
    if (!temporary.open()) throw ExpenseReportPDFError(ExpenseReportPDFError::Code::couldNotWrite);
    temporary.close();
    try {
        // The writer keeps the name's pointer until it writes: the name must outlive it.
        const QByteArray fileName = QFile::encodeName(temporary.fileName());
        QPDFWriter writer(*packet.pdf, fileName.constData());
        writer.write();
    } catch (const std::exception&) {
        throw ExpenseReportPDFError(ExpenseReportPDFError::Code::couldNotWrite);
    }
    QFile::setPermissions(temporary.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw ExpenseReportPDFError(ExpenseReportPDFError::Code::couldNotWrite);
    temporary.setAutoRemove(false);
    return outcome;
}

} // namespace quillfen::ExpenseReportPDFExporter
