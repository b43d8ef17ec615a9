#include "Models/StatementFormat.h"

#include <ostream>

namespace ledra {

QString caseName(StatementFormat value) {
    switch (value) {
    case StatementFormat::ofx:
        return QStringLiteral("ofx");
    case StatementFormat::qfx:
        return QStringLiteral("qfx");
    case StatementFormat::qif:
        return QStringLiteral("qif");
    case StatementFormat::csv:
        return QStringLiteral("csv");
    case StatementFormat::pdf:
        return QStringLiteral("pdf");
    }
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
}

std::optional<StatementFormat> parseStatementFormat(QStringView text) {
    for (const StatementFormat value : kAllStatementFormats)
        if (caseName(value) == text) return value;
    return std::nullopt;
}

QString displayName(StatementFormat value) {
    switch (value) {
    case StatementFormat::ofx:
        return QStringLiteral("OFX");
    case StatementFormat::qfx:
        return QStringLiteral("QFX");
    case StatementFormat::qif:
        return QStringLiteral("QIF");
    case StatementFormat::csv:
        return QStringLiteral("CSV");
    case StatementFormat::pdf:
        return QStringLiteral("PDF / OCR");
    }
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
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
    for (const char16_t* image : {u"pdf", u"png", u"jpg", u"jpeg", u"heic", u"tiff"})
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

void PrintTo(StatementFormat value, std::ostream* os) {
    *os << caseName(value).toStdString();
}

} // namespace ledra
