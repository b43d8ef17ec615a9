#pragma once

#include "Services/Import/ExtractionControl.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <vector>

namespace quillfen {

// The whole file behind a local file URL. Throws std::runtime_error with a sentence naming the file
// and the system's reason when it cannot be read.
[[nodiscard]] QByteArray readDocumentFile(const QUrl& fileURL);

// The file name of the URL, extension included.
[[nodiscard]] QString documentFileName(const QUrl& fileURL);

// True when the file name's extension, in any letter case, is "pdf"; every other file is a picture.
[[nodiscard]] bool hasPdfExtension(const QString& fileName);

// The warning for a document of pageCount pages of which only the first readPages were read.
[[nodiscard]] QString pageLimitWarning(int readPages, int pageCount);

// The number of user-perceived characters in all the lines together (line breaks not counted).
[[nodiscard]] qsizetype characterCount(const std::vector<QString>& lines);

// Counts finished pages and hands each new count to the control's progress callback.
class ProgressCounter {
public:
    ProgressCounter(const ExtractionControl& control, int total);
    // One more page is done. Not synchronised: callers call it one at a time.
    void pageDone();

private:
    const ExtractionControl& m_control;
    int m_done = 0;
    int m_total = 0;
};

} // namespace quillfen
