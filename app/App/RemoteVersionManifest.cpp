/*
 * Decodes the update manifest from JSON, filters the addresses it names and prints it for
 * diagnostics. fromJson() first requires a parsable JSON object, then reads each field through one
 * Decoder, which remembers the first failure while the remaining reads go on. The error is checked
 * once after the last field, so a partly filled manifest never reaches the caller. Decoding does
 * not check addresses; openableAddress() does that when one is asked for.
 */
#include "App/RemoteVersionManifest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <ostream>

namespace quillfen {

namespace {

// Sentences in the manner of a JSON decoder's own, so the failed check reads naturally.
QString notInCorrectFormat() {
    return QStringLiteral("The update information could not be read because it isn't in the correct format.");
}

QString missingKey(const QString& key) {
    return QStringLiteral("The update information could not be read because \"%1\" is missing.").arg(key);
}

QString keyInWrongFormat(const QString& key) {
    return QStringLiteral(
               "The update information could not be read because \"%1\" isn't in the correct format.")
        .arg(key);
}

// Reads typed fields from one JSON object and holds the first error. It refers to the object
// instead of copying it, so the object must outlive the decoder.
struct Decoder {
    const QJsonObject& object;
    QString error;

    QString requiredText(const QString& key) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            fail(missingKey(key));
        else if (!value.isString())
            fail(keyInWrongFormat(key));
        // For a missing or mistyped value this is an empty string, which fromJson() discards
        // because an error was recorded above. A text that is present but empty passes.
        return value.toString();
    }

    std::optional<QString> optionalText(const QString& key) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull()) return std::nullopt;
        if (!value.isString()) {
            fail(keyInWrongFormat(key));
            return std::nullopt;
        }
        return value.toString();
    }

    // A JSON number that is a whole number in int range; 12.5 or "12" are refused, as a strict
    // decoder would.
    std::optional<int> optionalInt(const QString& key) {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull()) return std::nullopt;
        // Anything that is not a number becomes NaN and is refused below. 12.0 gives 12, 12.5
        // fails because truncation changes it, and 2147483648 fails the range test. That test must
        // come before the cast, since casting a double that does not fit an int is undefined.
        const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number ||
            number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            fail(keyInWrongFormat(key));
            return std::nullopt;
        }
        return static_cast<int>(number);
    }

    void fail(const QString& sentence) {
        // The first failure wins: when "version" and "downloadURL" are both missing, the sentence
        // names "version", which is read first.
        if (error.isEmpty()) error = sentence;
    }
};

} // namespace

std::optional<RemoteVersionManifest> RemoteVersionManifest::fromJson(const QByteArray& bytes,
                                                                     QString* errorDescription) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (errorDescription) *errorDescription = notInCorrectFormat();
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    Decoder decoder{object, {}};
    RemoteVersionManifest manifest;
    manifest.version = decoder.requiredText(QStringLiteral("version"));
    manifest.build = decoder.optionalInt(QStringLiteral("build"));
    manifest.releaseDate = decoder.optionalText(QStringLiteral("releaseDate"));
    manifest.downloadURL = decoder.requiredText(QStringLiteral("downloadURL"));
    manifest.releaseNotes = decoder.optionalText(QStringLiteral("releaseNotes"));
    manifest.sha256 = decoder.optionalText(QStringLiteral("sha256"));
    manifest.latestTaxTableYear = decoder.optionalInt(QStringLiteral("latestTaxTableYear"));
    manifest.taxTableURL = decoder.optionalText(QStringLiteral("taxTableURL"));
    if (!decoder.error.isEmpty()) {
        if (errorDescription) *errorDescription = decoder.error;
        return std::nullopt;
    }
    return manifest;
}

std::optional<QUrl> RemoteVersionManifest::openableAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // QUrl keeps the scheme in lower case, so one typed in capitals passes too. A text such as
    // "https:page" has the right scheme but no host, and is refused.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return std::nullopt;
    return url;
}

namespace {

void printOptional(std::ostream* os, const char* name, const std::optional<QString>& value) {
    *os << ", " << name << ": ";
    // Quotes mark a present text, so the text "none" can be told from an absent value.
    if (value)
        *os << '"' << value->toStdString() << '"';
    else
        *os << "none";
}

void printOptional(std::ostream* os, const char* name, const std::optional<int>& value) {
    *os << ", " << name << ": ";
    if (value)
        *os << *value;
    else
        *os << "none";
}

} // namespace

void PrintTo(const RemoteVersionManifest& manifest, std::ostream* os) {
    *os << "RemoteVersionManifest{version: \"" << manifest.version.toStdString() << '"';
    printOptional(os, "build", manifest.build);
    printOptional(os, "releaseDate", manifest.releaseDate);
    *os << ", downloadURL: \"" << manifest.downloadURL.toStdString() << '"';
    printOptional(os, "releaseNotes", manifest.releaseNotes);
    printOptional(os, "sha256", manifest.sha256);
    printOptional(os, "latestTaxTableYear", manifest.latestTaxTableYear);
    printOptional(os, "taxTableURL", manifest.taxTableURL);
    *os << '}';
}

} // namespace quillfen
