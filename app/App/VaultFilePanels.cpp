/*
 * Shows the file dialogs for opening and creating vaults and passes the chosen path to the state,
 * which does the actual work. Both dialogs share the same file filter and starting folder.
 */
#include "App/VaultFilePanels.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace quillfen::VaultFilePanels {

namespace {

QString vaultFilter() {
    return QStringLiteral("Quillfen Vaults (*.%1)").arg(QString::fromLatin1(ledra::LedraVault::kFileExtension));
}

// Where the panels start: the open vault's folder, else the home folder.
QString startFolder(const AppState& state) {
    if (const auto path = state.vaultPath()) return QFileInfo(*path).absolutePath();
    return QDir::homePath();
}

} // namespace

void chooseAndOpenVault(AppState& state, QWidget* parent) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Open Vault"), startFolder(state), vaultFilter());
    // Qt returns an empty path when the dialog is cancelled.
    if (path.isEmpty()) return;
    state.openVault(path);
}

void chooseAndCreateVault(AppState& state, QWidget* parent) {
    const QString start = QDir(startFolder(state)).filePath(QStringLiteral("New Vault.ledramac"));
    // No overwrite question: an existing vault is opened, never replaced.
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("New Vault"), start, vaultFilter(),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return;
    // The typed name may lack the extension, so it is completed before the state sees it.
    state.createVault(withVaultExtension(path));
}

QString withVaultExtension(const QString& path) {
    const QString extension = QString::fromLatin1(ledra::LedraVault::kFileExtension);
    // Only the part after the last dot counts, in either letter case: "Home.2024" has the suffix
    // "2024" and still gets the vault extension appended.
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0) return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace quillfen::VaultFilePanels
