/*
 * Carries the steps around text recognition that do not depend on it: getting the bytes of a file,
 * telling its kind from its name, measuring how much text a page holds, and telling the user about
 * limits and progress. Read failures leave as std::runtime_error with a finished sentence. A
 * progress counter keeps a reference to the caller's control, so the control must outlive it.
 */
#include "Services/Import/ExtractionSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <stdexcept>

namespace quillfen {

QByteArray readDocumentFile(const QUrl& fileURL) {
    QFile file(fileURL.toLocalFile());
    // Only a regular file: opening a pipe or a device would wait for a writer that may never come.
    if (fileURL.isLocalFile() && QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isFile())
        throw std::runtime_error(QStringLiteral("Could not read \"%1\": it is not a regular file.")
                                     .arg(documentFileName(fileURL))
                                     .toStdString());
    // A URL that is not local never reaches open(), so its sentence uses fixed wording instead of
    // the file object's error.
    if (!fileURL.isLocalFile() || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Could not read \"%1\": %2.")
                                     .arg(documentFileName(fileURL),
                                          fileURL.isLocalFile() ? file.errorString()
                                                                : QStringLiteral("it is not a file on this computer"))
                                     .toStdString());
    QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own; without this check, a read that broke off would
    // pass for the whole file.
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("Could not read \"%1\": %2.")
                                     .arg(documentFileName(fileURL), file.errorString())
                                     .toStdString());
    return bytes;
}

QString documentFileName(const QUrl& fileURL) {
    return fileURL.fileName();
}

bool hasPdfExtension(const QString& fileName) {
    // Only what follows the last dot counts: "scan.PDF" is a PDF, "scan.pdf.png" is a picture.
    return QFileInfo(fileName).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0;
}

QString pageLimitWarning(int readPages, int pageCount) {
    // With 40 of 41 pages read this is 1 and the sentence ends "1 page was left out."; with 43
    // pages, "3 pages were left out."
    const int leftOut = pageCount - readPages;
    return QStringLiteral("Only the first %1 of %2 pages were read; %3 %4 left out.")
        .arg(readPages)
        .arg(pageCount)
        .arg(leftOut)
        .arg(leftOut == 1 ? QStringLiteral("page was") : QStringLiteral("pages were"));
}

qsizetype characterCount(const std::vector<QString>& lines) {
    qsizetype count = 0;
    for (const QString& line : lines) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
        // The finder returns -1 past the end, so an empty line adds nothing. A letter with a
        // combining accent counts once; spaces count too.
        while (graphemes.toNextBoundary() > 0)
            ++count;
    }
    return count;
}

ProgressCounter::ProgressCounter(const ExtractionControl& control, int total) : m_control(control), m_total(total) {
    // Reporting zero at once gives the caller the total before the first page is finished.
    if (m_control.progress) m_control.progress(0, m_total);
}

void ProgressCounter::pageDone() {
    ++m_done;
    if (m_control.progress) m_control.progress(m_done, m_total);
}

} // namespace quillfen
