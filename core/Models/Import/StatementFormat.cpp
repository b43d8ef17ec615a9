#include "Models/Import/StatementFormat.h"

#include "Models/Values/EnumCases.h"

#include <ostream>

namespace ledra {

namespace {

struct FormatCase {
    StatementFormat value;
    const char* caseName;
    const char* displayName;
};

constexpr FormatCase kCases[] = {
    {StatementFormat::ofx, "ofx", "OFX"},       {StatementFormat::qfx, "qfx", "QFX"},
    {StatementFormat::qif, "qif", "QIF"},       {StatementFormat::csv, "csv", "CSV"},
    {StatementFormat::pdf, "pdf", "PDF / OCR"},
};

} // namespace

QString caseName(StatementFormat format) {
    return QString::fromLatin1(rowOf(kCases, format).caseName);
}

std::optional<StatementFormat> parseStatementFormat(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(StatementFormat format) {
    return QString::fromUtf8(rowOf(kCases, format).displayName);
}

namespace {

// The text after the last full stop of the last path component. A leading full stop starts a
// hidden file's name, not an extension, so ".ofx" alone has none.
QString pathExtension(QStringView filePath) {
    const qsizetype slash = filePath.lastIndexOf(u'/');
    const QStringView name = filePath.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return QString();
    return name.mid(dot + 1).toString().toLower();
}

std::optional<StatementFormat> formatForExtension(const QString& extension) {
    if (extension == u"ofx") return StatementFormat::ofx;
    if (extension == u"qfx") return StatementFormat::qfx;
    if (extension == u"qif") return StatementFormat::qif;
    for (const char16_t* text : {u"csv", u"tsv", u"txt"})
        if (extension == text) return StatementFormat::csv;
    // Photos and scans go to the document extractor; ".tif" and ".heif" are the same formats as
    // ".tiff" and ".heic" and must not fall through to the text sniffing below.
    for (const char16_t* image : {u"pdf", u"png", u"jpg", u"jpeg", u"heic", u"heif", u"tiff", u"tif"})
        if (extension == image) return StatementFormat::pdf;
    return std::nullopt;
}

} // namespace

std::optional<StatementFormat> detectStatementFormat(QStringView filePath,
                                                     const std::optional<QString>& contents) {
    if (const auto byExtension = formatForExtension(pathExtension(filePath))) return byExtension;
    if (!contents) return std::nullopt;
    // The markers are matched with their letter case: a lower-case "<ofx>" is not taken for OFX.
    const QString trimmed = contents->trimmed();
    if (trimmed.contains(u"<OFX>") || trimmed.contains(u"OFXHEADER:")) return StatementFormat::ofx;
    if (trimmed.startsWith(u"!Type:") || trimmed.startsWith(u"!Account")) return StatementFormat::qif;
    return StatementFormat::csv;
}

void PrintTo(StatementFormat format, std::ostream* out) {
    *out << rowOf(kCases, format).caseName;
}

} // namespace ledra
