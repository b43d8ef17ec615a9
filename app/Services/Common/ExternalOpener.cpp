#include "Services/Common/ExternalOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace quillfen {

namespace {

// Documents by extension. The list is closed on purpose: the desktop's default handler for an
// unknown type may well be an interpreter or an installer. SVG and HTML are left out because
// their usual viewer is a browser that runs the scripts they may carry.
constexpr std::array kDocumentExtensions = {
    "pdf",                                                                      // PDF
    "png", "jpg",  "jpeg", "gif", "bmp", "tif", "tiff", "webp", "heic", "heif", // images
    "txt", "text",                                                              // text
    "csv", "tsv",                                                               // CSV
    "xls", "xlsx", "ods",                                                       // spreadsheets
};

bool hasDocumentExtension(const QFileInfo& info) {
    const QString suffix = info.suffix().toLower();
    return std::any_of(kDocumentExtensions.begin(), kDocumentExtensions.end(),
                       [&](const char* extension) { return suffix == QLatin1String(extension); });
}

bool isMarkedExecutable(const QFileInfo& info) {
    return (info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup |
                                  QFileDevice::ExeOther)) != 0;
}

// A document whose bytes are a program is refused whatever its name says, because desktop
// launchers may pick the handler by content: ELF, Mach-O and Windows executables, and scripts
// with an interpreter line.
bool startsLikeProgram(const QByteArray& head) {
    if (head.startsWith("\x7f"
                        "ELF") ||
        head.startsWith("#!"))
        return true;
    static constexpr std::array<const char*, 5> kMachOMagics = {
        "\xfe\xed\xfa\xce", "\xfe\xed\xfa\xcf", "\xce\xfa\xed\xfe", "\xcf\xfa\xed\xfe", "\xca\xfe\xba\xbe"};
    for (const char* magic : kMachOMagics)
        if (head.startsWith(QByteArray(magic, 4))) return true;
    // "MZ" alone also begins ordinary text ("MZ Bank ..."); an executable's header holds zero
    // bytes, which text never does.
    return head.startsWith("MZ") && head.contains('\0');
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString notFound(const QFileInfo& info) {
    return QStringLiteral("The file %1 could not be found.").arg(quoted(info.fileName()));
}

} // namespace

ExternalOpener::ExternalOpener()
    : m_launcher([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

ExternalOpener::ExternalOpener(Launcher launcher) : m_launcher(std::move(launcher)) {}

std::optional<QString> ExternalOpener::webAddressRefusal(const QUrl& address) {
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        address.host().isEmpty())
        return QStringLiteral(
            "Only web addresses beginning with http or https can be opened in the browser.");
    return std::nullopt;
}

std::optional<QString> ExternalOpener::documentRefusal(const QString& path) {
    const QFileInfo given(path);
    if (path.isEmpty() || !given.exists()) return notFound(given);
    // Judge what would really be opened: a link named like a document may point at a program.
    const QFileInfo target(given.canonicalFilePath());
    const QString name = quoted(given.fileName());
    if (!target.isFile())
        return QStringLiteral("%1 is not a document, so Quillfen will not open it.").arg(name);
    if (isMarkedExecutable(target))
        return QStringLiteral("%1 is marked as a program, so Quillfen will not open it.").arg(name);
    if (!hasDocumentExtension(target))
        return QStringLiteral("Quillfen opens only documents (PDF, images, text, CSV and spreadsheets), "
                              "so %1 was not opened.")
            .arg(name);
    QFile file(target.filePath());
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("The file %1 could not be read.").arg(name);
    if (startsLikeProgram(file.read(64)))
        return QStringLiteral("%1 is a program or script, so Quillfen will not open it.").arg(name);
    return std::nullopt;
}

std::optional<QString> ExternalOpener::openWebAddress(const QUrl& address) const {
    if (auto refusal = webAddressRefusal(address)) return refusal;
    if (!m_launcher(address)) return QStringLiteral("The web address could not be opened in the browser.");
    return std::nullopt;
}

std::optional<QString> ExternalOpener::openDocument(const QString& path) const {
    if (auto refusal = documentRefusal(path)) return refusal;
    const QFileInfo target(QFileInfo(path).canonicalFilePath());
    if (!m_launcher(QUrl::fromLocalFile(target.filePath())))
        return QStringLiteral("Quillfen could not open %1 with the default viewer.")
            .arg(quoted(QFileInfo(path).fileName()));
    return std::nullopt;
}

std::optional<QString> ExternalOpener::revealInFolder(const QString& path) const {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return notFound(info);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) return notFound(info);
    if (!m_launcher(QUrl::fromLocalFile(folder.absoluteFilePath())))
        return QStringLiteral("Quillfen could not show the folder %1 in Files.")
            .arg(quoted(folder.fileName()));
    return std::nullopt;
}

} // namespace quillfen
