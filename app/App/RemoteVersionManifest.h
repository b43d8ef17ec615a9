#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <iosfwd>
#include <optional>

namespace quillfen {

// The update manifest as the maker's server publishes it (JSON keys are the field names). It comes
// from the network, so it is untrusted: its texts are shown as plain text only, and its addresses
// are opened only through openableAddress(), which admits nothing but https.
struct RemoteVersionManifest {
    QString version;
    std::optional<int> build;
    std::optional<QString> releaseDate;
    QString downloadURL;
    std::optional<QString> releaseNotes;
    std::optional<QString> sha256;
    std::optional<int> latestTaxTableYear;
    std::optional<QString> taxTableURL;

    // Decodes the manifest; "version" and "downloadURL" are required texts, the rest may be
    // absent or null, and unknown keys are ignored. On failure gives none and, when asked, the
    // sentence that explains it.
    [[nodiscard]] static std::optional<RemoteVersionManifest> fromJson(const QByteArray& bytes,
                                                                       QString* errorDescription = nullptr);

    // The address a text names when it may be opened in the browser: a well-formed https address
    // with a host. Any other scheme (http, file, javascript, a custom handler) gives none.
    [[nodiscard]] static std::optional<QUrl> openableAddress(const QString& text);
    [[nodiscard]] std::optional<QUrl> downloadAddress() const { return openableAddress(downloadURL); }

    bool operator==(const RemoteVersionManifest&) const = default;
};

void PrintTo(const RemoteVersionManifest& manifest, std::ostream* os);

} // namespace quillfen
