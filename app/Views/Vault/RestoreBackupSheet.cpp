/*
 * Offers the backups of the open vault as rows, lets a file picked by hand join them, and passes
 * the path of the selected row to AppState once the user confirms. Every row carries its full path
 * as hidden item data, so the selection itself is the only record of what would be restored.
 * fillList and addFile create rows through makeItem, and selectedPath reads the path back.
 * updateState derives what is visible and enabled from the list, the selection and AppState, and
 * it runs again whenever one of these changes. The sheet does not close itself after starting a
 * restore; it waits for AppState to announce that the vault is about to change.
 */
#include "Views/Vault/RestoreBackupSheet.h"

#include "App/AppState.h"
#include "Persistence/VaultBackups.h"
#include "Persistence/VaultFiles.h"
#include "Services/Common/BackgroundTasks.h"
#include "ViewModels/Common/TypedDate.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/WidgetSync.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// The full path sits under this role in takenColumn, next to the displayed time. makeItem writes
// it and selectedPath reads it, so role and column have to change in both places together.
constexpr int kPathRole = Qt::UserRole;

// Left unscoped so the values convert to the int column numbers Qt expects. Their order has to
// match the header labels set in the constructor.
enum Column { takenColumn, sizeColumn, fileColumn };

// Qt reports a cancelled panel as an empty string. That becomes nullopt here, so chooseFile never
// adds a row for an empty path.
std::optional<QString> chooseInOpenPanel(QWidget* parent, const QString& folder) {
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Choose a Backup to Restore"), folder,
        QStringLiteral("Quillfen Backups (*.%1);;All Files (*)").arg(QLatin1String(ledra::VaultBackups::kExtension)));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// SI units count in thousands, so 1500000 bytes reads as 1.5 MB rather than 1.4 MiB, with the
// decimal sign of the user's locale.
QString sizeText(std::int64_t bytes) { return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); }

// The item comes back without an owner; the caller has to insert it into the tree, which then
// deletes it.
QTreeWidgetItem* makeItem(const ledra::VaultBackups::BackupFile& backup) {
    auto* item = new QTreeWidgetItem;
    item->setText(takenColumn, TypedDate::formatMoment(backup.takenAt));
    item->setText(sizeColumn, sizeText(backup.sizeBytes));
    item->setText(fileColumn, backup.fileName);
    item->setTextAlignment(sizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(takenColumn, kPathRole, backup.path);
    item->setToolTip(fileColumn, QDir::toNativeSeparators(backup.path));
    return item;
}

} // namespace

// The vault path is copied once, on opening, and is empty when the vault has no file. The texts
// and the backup lookup all rely on this copy, which holds because the sheet closes before the
// vault changes.
RestoreBackupSheet::RestoreBackupSheet(AppState& state, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vaultPath(state.vaultPath().value_or(QString())) {
    setObjectName(QStringLiteral("restoreBackupSheet"));
    setWindowTitle(QStringLiteral("Restore from Backup"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kSize);
    // Picking a row keeps nothing worth asking about.
    setAsksBeforeDiscarding(false);
    const QString backupsFolder = ledra::VaultBackups::defaultFolder(m_vaultPath);
    // The folder is captured by value because the lambda outlives this constructor's local
    // variable. setFileChooser can replace the function afterwards.
    m_chooseFile = [backupsFolder](QWidget* owner) { return chooseInOpenPanel(owner, backupsFolder); };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 18, 20, 12);
    body->setSpacing(10);
    column->addLayout(body, 1);

    auto* title = makePlainLabel(QStringLiteral("Restore from Backup"), QStringLiteral("sheetTitle"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    body->addWidget(title);
    auto* replaced = makePlainLabel(
        QStringLiteral("The vault file %1 will be replaced with the backup you choose, and Quillfen will open it. "
                       "A backup of the vault as it is now is made first, so it can be restored in turn.")
            .arg(QDir::toNativeSeparators(m_vaultPath)),
        QStringLiteral("replacedVaultLabel"), this);
    replaced->setWordWrap(true);
    body->addWidget(replaced);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("backupList"));
    m_list->setHeaderLabels({QStringLiteral("Taken"), QStringLiteral("Size"), QStringLiteral("File")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The time and size columns fit their contents, and the file name takes whatever width is
    // left.
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionResizeMode(takenColumn, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(sizeColumn, QHeaderView::ResizeToContents);
    body->addWidget(m_list, 1);
    m_emptyLabel = makeCaption(QStringLiteral("No backups of this vault were found in %1. Choose a backup file to "
                                              "restore.")
                                   .arg(QDir::toNativeSeparators(backupsFolder)),
                               QStringLiteral("noBackupsLabel"), this);
    m_emptyLabel->setWordWrap(true);
    body->addWidget(m_emptyLabel);

    m_chooseButton = new QPushButton(QStringLiteral("Choose Backup File\u2026"), this);
    m_chooseButton->setObjectName(QStringLiteral("chooseBackupFileButton"));
    // Keeps Enter from opening the file panel when this button has the focus.
    m_chooseButton->setAutoDefault(false);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("restoreBusyIndicator"));
    // An empty range makes the bar show endless motion, as no progress figure is available here.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(120, 6);
    m_busyLabel = makeCaption(QStringLiteral("Checking the backup and backing up the vault\u2026"),
                              QStringLiteral("restoreBusyLabel"), this);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_chooseButton);
    row->addStretch();
    row->addWidget(m_busy);
    row->addWidget(m_busyLabel);
    body->addLayout(row);
    m_errorLabel = makeErrorLine(QStringLiteral("restoreErrorLabel"), this);
    body->addWidget(m_errorLabel);

    m_restoreButton = addSheetButtons(*this, *column, QStringLiteral("Restore\u2026"), QStringLiteral("restoreButton"));

    connect(m_chooseButton, &QPushButton::clicked, this, &RestoreBackupSheet::chooseFile);
    connect(m_restoreButton, &QPushButton::clicked, this, &RestoreBackupSheet::restoreSelected);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &RestoreBackupSheet::updateState);
    connect(m_list, &QTreeWidget::itemActivated, this, &RestoreBackupSheet::restoreSelected);
    connect(&m_state, &AppState::restoringChanged, this, &RestoreBackupSheet::updateState);
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { done(QDialog::Rejected); });
    setFirstField([this] { return m_list; });
    // Has to come last: it ends in updateState, which touches the list, labels and buttons created
    // above.
    fillList();
}

// A failed listing is shown on the error line and leaves the list empty, so a file can still be
// picked by hand. Rows keep the order in which the listing returned them.
void RestoreBackupSheet::fillList() {
    std::vector<ledra::VaultBackups::BackupFile> backups;
    // A vault in memory has no file to replace and no backups beside one.
    if (!m_vaultPath.isEmpty()) try {
        backups = ledra::VaultBackups::list(ledra::VaultBackups::defaultFolder(m_vaultPath),
                                            ledra::VaultFiles::stem(m_vaultPath));
    } catch (const std::exception& error) {
        m_errorLabel->setText(BackgroundTasks::describeFailure(error));
        m_errorLabel->show();
    }
    for (const ledra::VaultBackups::BackupFile& backup : backups)
        m_list->addTopLevelItem(makeItem(backup));
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    // Selecting a row already triggers this through the selection signal, but an empty list
    // selects nothing and would otherwise keep its initial look.
    updateState();
}

// Only the file's metadata is read here; its contents are not opened. The path is made absolute,
// so the row does not depend on the working directory later.
void RestoreBackupSheet::addFile(const QString& path, bool select) {
    const QFileInfo file(path);
    // A file picked by hand has no time stamp of ours in its name: its modification time stands in.
    auto* item = makeItem({file.absoluteFilePath(), file.fileName(), file.lastModified(), file.size()});
    m_list->insertTopLevelItem(0, item);
    if (select)
        m_list->setCurrentItem(item);
    updateState();
}

void RestoreBackupSheet::chooseFile() {
    if (const std::optional<QString> path = m_chooseFile(this))
        addFile(*path, true);
}

// The current item alone is not enough: a row can be deselected with Ctrl and still be current,
// and then nothing counts as chosen.
std::optional<QString> RestoreBackupSheet::selectedPath() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->data(takenColumn, kPathRole).toString();
}

void RestoreBackupSheet::restoreSelected() {
    const std::optional<QString> path = selectedPath();
    // Double-clicking or pressing Enter on a row arrives here without passing the Restore button,
    // so its conditions are tested again.
    if (!path || !m_state.canRestoreBackup())
        return;
    const QTreeWidgetItem* item = m_list->currentItem();
    const ConfirmationRequest request{
        QStringLiteral("Restore from Backup"),
        QStringLiteral("Replace the vault %1 with the backup %2 (%3)?\n\nA backup of the vault as it is now is made "
                       "first.")
            .arg(QFileInfo(m_vaultPath).fileName(), item->text(fileColumn), item->text(takenColumn)),
        QStringLiteral("Restore")};
    if (!m_confirm(this, request))
        return;
    m_state.restoreBackup(*path);
}

// The list and the empty notice take turns in the same space, and a running restore locks both the
// list and the file button. Restore needs three things at once: no restore running, a selected
// row, and AppState's consent.
void RestoreBackupSheet::updateState() {
    const bool restoring = m_state.isRestoring();
    const bool empty = m_list->topLevelItemCount() == 0;
    m_list->setVisible(!empty);
    m_emptyLabel->setVisible(empty);
    m_busy->setVisible(restoring);
    m_busyLabel->setVisible(restoring);
    m_list->setEnabled(!restoring);
    m_chooseButton->setEnabled(!restoring);
    m_restoreButton->setEnabled(!restoring && selectedPath().has_value() && m_state.canRestoreBackup());
}

} // namespace quillfen
