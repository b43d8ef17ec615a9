/*
 * Builds a fixed-size sheet of three boxes and keeps two of them in step with a
 * VaultToolsViewModel, which does the actual work. The build methods create the widgets once and
 * keep pointers to those that change later. After that, data flows one way: the buttons call the
 * view model, its signals arrive at updateStorage or updateIntegrity, and these repaint their
 * whole part from the view model's current values. Nothing is cached in the sheet, so either
 * update can run at any time and in any order, once the boxes exist.
 */
#include "Views/Vault/VaultToolsSheet.h"

#include "App/AppState.h"
#include "ViewModels/Vault/VaultToolsViewModel.h"
#include "Views/Common/ConfirmationPrompt.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WriteControls.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Colours of the issue lines: red for errors, orange for the rest.
const QColor kRed(0xd7, 0x26, 0x2b);
const QColor kOrange(0xd9, 0x7a, 0x00);

// Plain text is forced because QLabel otherwise guesses, and a path or issue text that looks like
// markup would be rendered as such. The label has no parent yet; the layout it is added to
// provides one.
QLabel* plainLabel(const QString& text = {}, const QString& objectName = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Changes a copy of the label's palette and sets it back, so the other colours stay as they are.
// WindowText is the role a QLabel draws its text with by default.
void setTextColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace

// The view model is a child of the sheet and goes away with it. It is created before the body runs
// because the header and the boxes already use it.
VaultToolsSheet::VaultToolsSheet(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_viewModel(new VaultToolsViewModel(state, vault, {}, this)) {
    setObjectName(QStringLiteral("vaultToolsSheet"));
    setWindowTitle(QStringLiteral("Vault Health & Maintenance"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kSize);
    // The view model asks its questions through this function, which keeps it free of widgets and
    // puts the message box over this sheet.
    m_viewModel->setConfirmation(
        [this](const ConfirmationRequest& request) { return confirmInMessageBox(this, request); });

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(20, 20, 20, 20);
    contentLayout->setSpacing(16);
    m_errorLabel = makeErrorLine(QStringLiteral("loadErrorLabel"), content);
    contentLayout->addWidget(m_errorLabel);
    contentLayout->addWidget(buildStorageBox());
    contentLayout->addWidget(buildIntegrityBox());
    contentLayout->addWidget(buildShortcutsBox());
    contentLayout->addStretch();
    auto* scroll = new QScrollArea;
    // The content's layout is already filled at this point; a scroll area given a widget whose
    // layout comes later may not show it.
    scroll->setWidget(content);
    // The content follows the width of the viewport, so long issue lines wrap. That is what allows
    // the horizontal scroll bar to be switched off below.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    QDialogButtonBox* doneBox = makeSheetButtonBox(this, {{done, QDialogButtonBox::AcceptRole}});
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 14, 14, 14);
    footer->addWidget(doneBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(divider());
    layout->addWidget(scroll, 1);
    layout->addWidget(divider());
    layout->addLayout(footer);

    // The signals are connected before load() runs, so a result that arrives during the call is
    // not missed. The two direct updates first put the sheet into a defined state: boxes without
    // data are hidden and the buttons are set.
    connect(m_viewModel, &VaultToolsViewModel::storageChanged, this, &VaultToolsSheet::updateStorage);
    // Shares updateStorage with the figures because that method paints the error line too.
    connect(m_viewModel, &VaultToolsViewModel::loadErrorChanged, this, &VaultToolsSheet::updateStorage);
    connect(m_viewModel, &VaultToolsViewModel::integrityReportChanged, this, &VaultToolsSheet::updateIntegrity);
    connect(m_viewModel, &VaultToolsViewModel::busyChanged, this, &VaultToolsSheet::updateIntegrity);
    // Whether a restore may start depends on AppState rather than on the view model, so its signal
    // has to refresh the buttons as well.
    connect(&state, &AppState::restoringChanged, this, &VaultToolsSheet::updateIntegrity);
    // Written with this-> because the local button named done hides QDialog::done here. The view
    // model was given a reference to the vault, so the sheet must not outlast it.
    connect(&state, &AppState::vaultAboutToChange, this, [this] { this->done(QDialog::Rejected); });
    updateStorage();
    updateIntegrity();
    m_viewModel->load();
}

QWidget* VaultToolsSheet::buildHeader() {
    auto* header = new QWidget;
    auto* title = plainLabel(QStringLiteral("Vault Health & Maintenance"), QStringLiteral("sheetTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    const QString location = m_viewModel->vaultLocation();
    auto* path = plainLabel({}, QStringLiteral("vaultLocationLabel"));
    QFont pathFont = path->font();
    pathFont.setPointSizeF(pathFont.pointSizeF() * 0.85);
    path->setFont(pathFont);
    path->setForegroundRole(QPalette::PlaceholderText);
    // The width left for the path is 580 - 40 = 540 pixels, the sheet less the 20 pixel margins on
    // both sides. Cutting in the middle keeps the start of the path and the file name readable,
    // and the tooltip has it in full. The sheet cannot be resized, so measuring once is enough.
    path->setText(QFontMetrics(pathFont).elidedText(location, Qt::ElideMiddle, kSize.width() - 40));
    path->setToolTip(location);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(title);
    column->addWidget(path);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addLayout(column);
    layout->addStretch();
    return header;
}

// Creates the captions and empty value labels; the figures arrive later through updateStorage.
QGroupBox* VaultToolsSheet::buildStorageBox() {
    m_storageBox = new QGroupBox(QStringLiteral("Vault Storage"));
    m_storageBox->setObjectName(QStringLiteral("storageBox"));
    auto* grid = new QGridLayout(m_storageBox);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    // Captions, object names and the view model's storage rows are matched by position alone.
    // Adding or moving an entry means doing the same in both lists and in the order of
    // storageRows().
    const QStringList labels{QStringLiteral("SQLite Database Size"), QStringLiteral("Attached Bills & Receipts"),
                             QStringLiteral("Rolling Backups"), QStringLiteral("Ledger Records")};
    const QStringList names{QStringLiteral("databaseSizeValue"), QStringLiteral("attachmentsValue"),
                            QStringLiteral("backupsValue"), QStringLiteral("recordsValue")};
    for (int row = 0; row < labels.size(); ++row) {
        auto* label = plainLabel(labels[row]);
        label->setForegroundRole(QPalette::PlaceholderText);
        auto* value = plainLabel({}, names[row]);
        QFont font = value->font();
        // Only the database size stands out with a heavier weight.
        if (row == 0)
            font.setWeight(QFont::Medium);
        value->setFont(font);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        m_storageValues.push_back(value);
    }
    grid->setColumnStretch(1, 1);
    return m_storageBox;
}

QGroupBox* VaultToolsSheet::buildIntegrityBox() {
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut in the
    // title.
    auto* box = new QGroupBox(QStringLiteral("Data Integrity Check && Repair"));
    box->setObjectName(QStringLiteral("integrityBox"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(10);

    // Icon, headline and both lines sit in one widget, so the whole summary can be hidden until
    // there is a report.
    m_summaryRow = new QWidget;
    m_summaryIcon = new QLabel;
    m_headline = plainLabel({}, QStringLiteral("integrityHeadline"));
    QFont headlineFont = m_headline->font();
    headlineFont.setBold(true);
    m_headline->setFont(headlineFont);
    m_statusLine = plainLabel({}, QStringLiteral("integrityStatusLine"));
    m_statusLine->setForegroundRole(QPalette::PlaceholderText);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_headline);
    texts->addWidget(m_statusLine);
    m_checkedLabel = plainLabel({}, QStringLiteral("integrityCheckedLabel"));
    m_checkedLabel->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(m_checkedLabel);
    auto* summaryLayout = new QHBoxLayout(m_summaryRow);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->setSpacing(8);
    summaryLayout->addWidget(m_summaryIcon);
    summaryLayout->addLayout(texts, 1);
    column->addWidget(m_summaryRow);

    // Issue lines get a layout of their own, which updateIntegrity can empty without touching the
    // summary above or the buttons below.
    m_issueLayout = new QVBoxLayout;
    m_issueLayout->setSpacing(4);
    column->addLayout(m_issueLayout);

    m_busy = new QProgressBar;
    m_busy->setObjectName(QStringLiteral("integrityBusyIndicator"));
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedSize(120, 6);
    m_busyLabel = plainLabel({}, QStringLiteral("integrityBusyLabel"));
    m_busyLabel->setForegroundRole(QPalette::PlaceholderText);
    auto* busyRow = new QHBoxLayout;
    busyRow->setSpacing(8);
    busyRow->addWidget(m_busy);
    busyRow->addWidget(m_busyLabel);
    busyRow->addStretch();
    column->addLayout(busyRow);

    m_checkButton = new QPushButton(QStringLiteral("Run Integrity Check"));
    m_checkButton->setObjectName(QStringLiteral("runIntegrityCheckButton"));
    m_repairButton = new QPushButton(QStringLiteral("Auto-Repair Issues"));
    m_repairButton->setObjectName(QStringLiteral("autoRepairButton"));
    m_backupButton = new QPushButton(QStringLiteral("Create Backup Now"));
    m_backupButton->setObjectName(QStringLiteral("createBackupButton"));
    m_restoreButton = new QPushButton(QStringLiteral("Restore from Backup\u2026"));
    m_restoreButton->setObjectName(QStringLiteral("restoreBackupButton"));
    // Push buttons in a dialog become the default when focused. Turning that off leaves Enter to
    // the Done button, instead of starting a repair or a restore.
    for (QPushButton* button : {m_checkButton, m_repairButton, m_backupButton, m_restoreButton})
        button->setAutoDefault(false);
    // The check and the backup only read the vault; a repair and a restore change it.
    markWritesVault(m_state, m_repairButton);
    markWritesVault(m_state, m_restoreButton);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(m_checkButton);
    buttons->addWidget(m_repairButton);
    buttons->addWidget(m_backupButton);
    buttons->addWidget(m_restoreButton);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(m_checkButton, &QPushButton::clicked, m_viewModel, &VaultToolsViewModel::runIntegrityCheck);
    connect(m_repairButton, &QPushButton::clicked, m_viewModel, &VaultToolsViewModel::repairIssues);
    connect(m_backupButton, &QPushButton::clicked, m_viewModel, &VaultToolsViewModel::createBackupNow);
    // Goes through AppState's sheet request instead of creating the restore sheet here, so this
    // class does not depend on it.
    connect(m_restoreButton, &QPushButton::clicked, this, [this] { m_state.requestSheet(AppSheet::restoreBackup); });
    return box;
}

// The rows come from the view model's shortcut table and do not change while the sheet is open, so
// no update method exists for them.
QGroupBox* VaultToolsSheet::buildShortcutsBox() {
    auto* box = new QGroupBox(QStringLiteral("Keyboard Shortcuts"));
    box->setObjectName(QStringLiteral("shortcutsBox"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const auto& [keys, description] : VaultToolsViewModel::shortcutRows()) {
        // Native text follows the platform, so the same sequence may read Ctrl+F on one system and
        // use the command symbol on another.
        auto* badge = plainLabel(keys.toString(QKeySequence::NativeText));
        QFont badgeFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        badgeFont.setBold(true);
        badge->setFont(badgeFont);
        badge->setContentsMargins(7, 2, 7, 2);
        // The colour is taken from the palette, so the badge follows light and dark themes.
        badge->setStyleSheet(QStringLiteral("background: palette(midlight); border-radius: 4px;"));
        grid->addWidget(badge, row, 0, Qt::AlignLeft);
        grid->addWidget(plainLabel(description), row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return box;
}

void VaultToolsSheet::updateStorage() {
    const std::vector<VaultStorageRow> rows = m_viewModel->storageRows();
    // With no rows the whole box disappears, rather than showing captions without values.
    m_storageBox->setVisible(!rows.empty());
    // Stops at the shorter of the two lists, so a differing count cannot index past the end of
    // either.
    for (size_t i = 0; i < rows.size() && i < m_storageValues.size(); ++i)
        m_storageValues[i]->setText(rows[i].value);
    const auto error = m_viewModel->loadError();
    // The error is handled apart from the rows: it can stand above figures that are still shown,
    // and it disappears once the view model no longer has one.
    m_errorLabel->setText(error.value_or(QString()));
    m_errorLabel->setVisible(error.has_value());
}

// Repaints the summary, issue lines, progress and buttons together, because a single event such as
// the end of a repair can change all of them.
void VaultToolsSheet::updateIntegrity() {
    const auto& report = m_viewModel->integrityReport();
    m_summaryRow->setVisible(report.has_value());
    if (report) {
        const bool healthy = report->isHealthy();
        m_summaryIcon->setPixmap(symbolIcon(healthy ? QStringLiteral("checkmark.shield.fill")
                                                    : QStringLiteral("exclamationmark.triangle.fill"),
                                            *style())
                                     .pixmap(24, 24));
        m_headline->setText(m_viewModel->integrityHeadline().value_or(QString()));
        m_statusLine->setText(m_viewModel->integrityStatusLine().value_or(QString()));
        m_checkedLabel->setText(m_viewModel->integrityCheckedText().value_or(QString()));
    }

    // takeAt hands over the layout item but not the widget inside it, so both are deleted. Without
    // this the old lines would stay on screen beneath the new ones. The loop ends when takeAt
    // returns null for an empty layout.
    while (QLayoutItem* item = m_issueLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const IntegrityIssueLine& line : m_viewModel->issueLines()) {
        auto* label = plainLabel(line.text, QStringLiteral("issueLine"));
        label->setWordWrap(true);
        // Attaches the issue's id to its label, so a line can be identified without comparing its
        // text.
        label->setProperty("issueId", line.id);
        QFont font = label->font();
        // Scaled from a newly created label each time, so repeated updates do not shrink the text
        // further.
        font.setPointSizeF(font.pointSizeF() * 0.9);
        label->setFont(font);
        setTextColor(*label, line.isError ? kRed : kOrange);
        m_issueLayout->addWidget(label);
    }

    const std::optional<int> backup = m_viewModel->backupProgress();
    // A backup counts as running as soon as it has a progress value, and 0 percent is one; hence
    // has_value() and not the number itself.
    const bool busy = m_viewModel->isChecking() || m_viewModel->isRepairing() || backup.has_value();
    m_busy->setVisible(busy);
    m_busyLabel->setVisible(busy);
    // Only one activity can be named. A repair takes precedence over a check, and a check over a
    // backup, so a backup at 40 percent stays unmentioned while a check runs.
    if (m_viewModel->isRepairing()) {
        m_busy->setRange(0, 0);
        m_busyLabel->setText(QStringLiteral("Repairing\u2026"));
    } else if (m_viewModel->isChecking()) {
        m_busy->setRange(0, 0);
        m_busyLabel->setText(QStringLiteral("Checking\u2026"));
    } else if (backup) {
        // The range is set back from the empty one used for endless motion. A progress of 42 then
        // fills 42 of 100 and reads "Backing up… 42%", with digits and percent sign as the locale
        // writes them.
        m_busy->setRange(0, 100);
        m_busy->setValue(*backup);
        m_busyLabel->setText(QStringLiteral("Backing up\u2026 ") + QLocale().toString(*backup) +
                             QLocale().percent());
    }
    // Each button follows its own condition instead of the common busy flag, so a running backup
    // does not by itself block the check.
    m_backupButton->setEnabled(!backup.has_value());
    m_restoreButton->setEnabled(m_state.canRestoreBackup());
    m_repairButton->setVisible(m_viewModel->showsRepairButton());
    m_repairButton->setEnabled(m_viewModel->canRepair());
    m_checkButton->setEnabled(!m_viewModel->isRepairing());
}

} // namespace quillfen
