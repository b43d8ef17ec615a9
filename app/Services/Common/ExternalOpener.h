#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quillfen {

// The one way the application hands something to the rest of the desktop. Web addresses go to
// the browser only for http and https; files go to their default application only when they are
// documents (PDF, images, text, CSV, spreadsheets), never programs, scripts, desktop entries or
// files marked executable, because a file from a statement, an attachment or the network must
// not become something that runs. Every operation gives none on success or the sentence to show.
class ExternalOpener {
public:
    // Hands an address to the desktop and says whether it took it.
    using Launcher = std::function<bool(const QUrl&)>;

    // Opens through QDesktopServices.
    ExternalOpener();
    // Opens through the given launcher (tests record instead of opening).
    explicit ExternalOpener(Launcher launcher);

    // Why the address may not go to the browser, or none when it may.
    [[nodiscard]] static std::optional<QString> webAddressRefusal(const QUrl& address);
    // Why the file may not go to its default application, or none when it may. Reads only the
    // file's metadata and first bytes; opens nothing.
    [[nodiscard]] static std::optional<QString> documentRefusal(const QString& path);

    [[nodiscard]] std::optional<QString> openWebAddress(const QUrl& address) const;
    [[nodiscard]] std::optional<QString> openDocument(const QString& path) const;
    // Opens the folder that holds the file (a file cannot be selected in the file browser
    // portably).
    [[nodiscard]] std::optional<QString> revealInFolder(const QString& path) const;

private:
    Launcher m_launcher;
};

} // namespace quillfen
