#pragma once

#include "Views/Common/SheetFrame.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace quillfen {

class AppState;

// Restore from Backup…: the open vault's rolling backups, newest first with the time each was
// taken and its size, and a button to pick another backup file. It says which vault file will be
// replaced and that a backup of it is made first, asks once more before it starts, and then hands
// the restore to AppState, showing that it runs until the restored vault replaces this one (which
// closes the sheet) or the restore fails (said in the Notice, the open vault kept).
class RestoreBackupSheet : public SheetFrame {
    Q_OBJECT

public:
    static constexpr QSize kSize{640, 460};
    // Asks for a backup file to restore: its path, or none when the user cancelled.
    using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;

    explicit RestoreBackupSheet(AppState& state, QWidget* parent = nullptr);

    // The desktop's open panel unless replaced (tests answer it themselves).
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Picks another file, as its button does: it joins the top of the list, selected.
    void chooseFile();
    // Asks, then starts the restore of the selected backup.
    void restoreSelected();

private:
    void fillList();
    void addFile(const QString& path, bool select);
    void updateState();
    [[nodiscard]] std::optional<QString> selectedPath() const;

    AppState& m_state;
    QString m_vaultPath;
    FileChooser m_chooseFile;
    QTreeWidget* m_list = nullptr;
    QLabel* m_emptyLabel = nullptr;
    QLabel* m_errorLabel = nullptr;
    QProgressBar* m_busy = nullptr;
    QLabel* m_busyLabel = nullptr;
    QPushButton* m_chooseButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
};

} // namespace quillfen
