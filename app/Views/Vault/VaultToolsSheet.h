#pragma once

#include "Views/Common/SheetFrame.h"
#include <QSize>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class VaultToolsViewModel;

// The vault health sheet: where the vault lives and what it holds, the integrity check with its
// repair, a backup on demand, and the main keyboard shortcuts. Reads its figures when shown; the
// check and the repair run off the GUI thread while the sheet shows that it is busy. The repair
// asks first in a message box naming what it will delete. Closes when its vault is about to be
// replaced.
class VaultToolsSheet : public SheetFrame {
    Q_OBJECT

public:
    static constexpr QSize kSize{580, 540};

    VaultToolsSheet(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);

    [[nodiscard]] VaultToolsViewModel* viewModel() const { return m_viewModel; }

private:
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QGroupBox* buildStorageBox();
    [[nodiscard]] QGroupBox* buildIntegrityBox();
    [[nodiscard]] QGroupBox* buildShortcutsBox();
    void updateStorage();
    void updateIntegrity();

    AppState& m_state;
    VaultToolsViewModel* m_viewModel = nullptr;
    QGroupBox* m_storageBox = nullptr;
    std::vector<QLabel*> m_storageValues;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_summaryRow = nullptr;
    QLabel* m_summaryIcon = nullptr;
    QLabel* m_headline = nullptr;
    QLabel* m_statusLine = nullptr;
    QLabel* m_checkedLabel = nullptr;
    QVBoxLayout* m_issueLayout = nullptr;
    QProgressBar* m_busy = nullptr;
    QLabel* m_busyLabel = nullptr;
    QPushButton* m_checkButton = nullptr;
    QPushButton* m_repairButton = nullptr;
    QPushButton* m_backupButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
};

} // namespace quillfen
