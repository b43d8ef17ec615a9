#pragma once

#include <QString>

class QWidget;

namespace quillfen {

class AppState;

// The open and save panels for vault files, shared by the menus, the settings window and the
// empty state, so every way to switch vaults behaves the same.
namespace VaultFilePanels {

// Asks for an existing vault file and opens it; cancelling changes nothing.
void chooseAndOpenVault(AppState& state, QWidget* parent);
// Asks where a new vault goes and creates it there; cancelling changes nothing. Choosing an
// existing vault file opens it as it is: nothing is ever overwritten.
void chooseAndCreateVault(AppState& state, QWidget* parent);

// The path with the vault extension added when it has none.
[[nodiscard]] QString withVaultExtension(const QString& path);

} // namespace VaultFilePanels

} // namespace quillfen
