/*
 * Loads a quotes file from disk as text, and turns each failure into a sentence. read checks the
 * size, opens the file and loads its bytes, then hands them to decode for strict UTF-8 conversion.
 * Both return the text at index 0 or the failure at index 1.
 */
#include "ViewModels/Investments/QuotesCSVFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace quillfen::QuotesCSVFile {

namespace {

// index 0: the text; index 1: the failure sentence.
std::variant<QString, QString> failure(const QString& sentence) {
    // Both alternatives are QString, so the index has to be named; a plain conversion would be
    // ambiguous.
    return std::variant<QString, QString>(std::in_place_index<1>, sentence);
}

} // namespace

std::variant<QString, QString> decode(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // The conversion runs when the result is assigned to the QString above, so the error state is
    // meaningful only from here on.
    if (decoder.hasError())
        return failure(QStringLiteral("The file is not UTF-8 text."));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return std::variant<QString, QString>(std::in_place_index<0>, text);
}

std::variant<QString, QString> read(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && info.size() > kMaxBytes)
        return failure(QStringLiteral("The file is larger than 50 MB."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("The file could not be read: ") + file.errorString());
    // Read one byte past the limit so a file that grew after the check is still refused.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    // Exactly 52,428,800 bytes pass; one more is refused.
    if (bytes.size() > kMaxBytes)
        return failure(QStringLiteral("The file is larger than 50 MB."));
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("The file could not be read: ") + file.errorString());
    return decode(bytes);
}

} // namespace quillfen::QuotesCSVFile
