/*
 * Builds the reports page: a catalogue list on the left, and a toolbar of filters over a scrolling
 * report on the right. The view model holds the state. Clicks and filter changes go to it, and its
 * signals make the view redraw from it, so the widgets hold no report state of their own. Toolbar,
 * catalogue and report have one refresh method apiece; the last two throw away what they showed
 * and build it afresh. Exports ask for a path first and leave the writing to the model.
 */
#include "Views/Reports/ReportsCenterView.h"

#include "App/AppState.h"
#include "App/ExportFilePanel.h"
#include "Models/Ledger/AccountSummary.h"
#include "Persistence/LedraVault.h"
#include "ViewModels/Common/SemanticColor.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SheetFrame.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Reports/AdvancedMultiYearReportsView.h"
#include "Views/Reports/LedgerReportViews.h"
#include "Views/Reports/ReportWidgets.h"
#include "Views/Common/WriteControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

using ledra::ReportType;

// What a catalogue row stands for, stored in the row under kKindRole. Clicks and the context menu
// decide by this, not by the row's position, which shifts with the number of reports and
// favourites.
enum class CatalogKind { header, report, favorite };
constexpr int kKindRole = Qt::UserRole + 1;
// Its meaning depends on the kind: for a report row the ReportType as an int, for a favourite row
// its index in the model's savedReports(). Header rows store none.
constexpr int kValueRole = Qt::UserRole + 2;

// The filters each report uses.
struct Controls {
    // controlsOf fills these by position, so their order must match its braces: {false, true,
    // true, true, false} means no range, then account, reconciled and reimbursable, and no tax
    // year.
    bool range = false;
    bool account = false;
    bool reconciled = false;
    bool excludeReimbursable = false;
    bool taxYear = false;
};

// syncToolbar shows or hides the filter widgets by this. A new report type needs a case here and
// one in makeReport; without them it falls through to no filters and an empty page.
Controls controlsOf(ReportType type) {
    switch (type) {
    case ReportType::taxPrepPacket:
        return {false, false, false, false, true};
    case ReportType::netWorthOverTime:
    case ReportType::incomeToTaxTrend:
    case ReportType::reimbursableAudit:
        return {};
    case ReportType::taxSummary:
        return {true, true, true, false, false};
    case ReportType::categoryInflation:
        return {false, true, true, true, false};
    case ReportType::spendingByCategory:
    case ReportType::spendingByPayee:
    case ReportType::incomeVsSpending:
        return {true, true, true, true, false};
    }
    return {};
}

// Builds a section heading for the catalogue. The item has no owner until the caller adds it to
// the list.
QListWidgetItem* headerItem(const QString& title) {
    auto* item = new QListWidgetItem(title);
    item->setData(kKindRole, static_cast<int>(CatalogKind::header));
    // Enabled but not selectable. A click on it can still arrive at activateCatalogRow, which
    // ignores the header kind.
    item->setFlags(Qt::ItemIsEnabled);
    QFont font = item->font();
    font.setBold(true);
    // Relative to the default size, so a 10 point font gives an 8.5 point heading.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    item->setFont(font);
    return item;
}

} // namespace

// The order matters: the environment is completed before the model is made from it, the model
// exists before the toolbar whose handlers call it, and the widgets exist before the signals that
// refresh them are connected.
ReportsCenterView::ReportsCenterView(AppState& state, ledra::LedraVault& vault, Environment environment,
                                     QWidget* parent)
    : QWidget(parent), m_state(state), m_env(std::move(environment)) {
    setObjectName(QStringLiteral("reportsCenterView"));
    // Both exports call savePanel without checking it, so it must be filled here when the caller
    // supplies none.
    if (!m_env.savePanel)
        m_env.savePanel = [](QWidget* parent, const QString& title, const QString& proposed) {
            return ExportFilePanel::chooseLocation(parent, title, proposed);
        };
    // Parented to the view, so the model is destroyed with it.
    m_model = new ReportsCenterViewModel(state, vault, m_env.executor, m_env.today, this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_catalog = new QListWidget(this);
    m_catalog->setObjectName(QStringLiteral("reportCatalog"));
    m_catalog->setFixedWidth(225);
    // The list keeps no selection of its own. Rows act through itemClicked, and rebuildCatalog
    // marks the shown report from the model, so the mark also follows when a favourite changes the
    // report.
    m_catalog->setSelectionMode(QAbstractItemView::NoSelection);
    m_catalog->setFocusPolicy(Qt::NoFocus);
    m_catalog->setContextMenuPolicy(Qt::CustomContextMenu);
    m_catalog->setWordWrap(true);
    m_catalog->setIconSize(QSize(16, 16));
    connect(m_catalog, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { activateCatalogRow(m_catalog->row(item)); });
    connect(m_catalog, &QListWidget::customContextMenuRequested, this, &ReportsCenterView::showCatalogMenu);
    layout->addWidget(m_catalog);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto* reportColumn = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(reportColumn);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    auto* bar = new QWidget(reportColumn);
    bar->setObjectName(QStringLiteral("reportToolbar"));
    buildToolbar(bar);
    columnLayout->addWidget(bar);
    columnLayout->addWidget(makeDivider(reportColumn));
    m_scroll = new QScrollArea(reportColumn);
    m_scroll->setObjectName(QStringLiteral("reportScrollArea"));
    // Lets the report take the width of the viewport and reflow with it, instead of staying at its
    // size hint.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    columnLayout->addWidget(m_scroll, 1);
    layout->addWidget(reportColumn, 1);

    // The catalogue marks the selected report, so a filter change redraws it as well; a new result
    // redraws just the toolbar and the report.
    connect(m_model, &ReportsCenterViewModel::filterChanged, this, [this] {
        syncToolbar();
        rebuildCatalog();
        rebuildReport();
    });
    connect(m_model, &ReportsCenterViewModel::resultChanged, this, [this] {
        syncToolbar();
        rebuildReport();
    });
    connect(m_model, &ReportsCenterViewModel::isLoadingChanged, this,
            [this] { m_busy->setVisible(m_model->isLoading()); });
    connect(m_model, &ReportsCenterViewModel::savedReportsChanged, this, &ReportsCenterView::rebuildCatalog);
    // The account picker lists these summaries, so it is refilled when they change.
    connect(&m_state, &AppState::accountSummariesChanged, this, &ReportsCenterView::syncToolbar);

    rebuildCatalog();
    syncToolbar();
    rebuildReport();
    // Last, so that whatever the model signals from here on finds its handlers connected and its
    // widgets built.
    m_model->start();
}

// Creates the controls and wires them to the model, but sets no current values: title, account and
// tax year entries, check marks and visibility all come from syncToolbar. Every filter handler
// returns without effect while m_syncing is set.
void ReportsCenterView::buildToolbar(QWidget* bar) {
    // The title with the favourite and export buttons, and under it the filters, which wrap onto a
    // further row where the column is too narrow for them side by side.
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(16, 10, 16, 10);
    rows->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    rows->addLayout(row);
    auto* filters = new FlowLayout(nullptr, 10, 6);
    rows->addLayout(filters);
    m_titleIcon = new QLabel(bar);
    row->addWidget(m_titleIcon);
    m_title = reportviews::text({}, QStringLiteral("reportTitle"), bar, SemanticColor::primary, reportviews::kTitle3,
                                QFont::DemiBold);
    row->addWidget(m_title);
    row->addSpacing(8);
    row->addStretch(1);
    m_busy = new QProgressBar(bar);
    m_busy->setObjectName(QStringLiteral("reportBusyIndicator"));
    // An empty range turns the bar into a moving busy indicator without a percentage. It stays
    // hidden until isLoadingChanged shows it.
    m_busy->setRange(0, 0);
    m_busy->setFixedWidth(80);
    m_busy->setTextVisible(false);
    m_busy->hide();
    row->addWidget(m_busy);

    m_range = new QComboBox(bar);
    m_range->setObjectName(QStringLiteral("rangePicker"));
    m_range->setAccessibleName(QStringLiteral("Range"));
    m_range->setFixedWidth(150);
    for (ledra::ReportDatePreset preset : ledra::allReportDatePresets())
        m_range->addItem(ledra::displayName(preset), static_cast<int>(preset));
    // Connected after the presets are added, because adding the first entry to an empty box
    // already changes its index and would send that preset to the model.
    connect(m_range, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_syncing && index >= 0)
            m_model->setDatePreset(static_cast<ledra::ReportDatePreset>(m_range->itemData(index).toInt()));
    });
    filters->addWidget(m_range);

    m_account = new QComboBox(bar);
    m_account->setObjectName(QStringLiteral("accountPicker"));
    m_account->setAccessibleName(QStringLiteral("Account"));
    m_account->setFixedWidth(160);
    connect(m_account, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_syncing || index < 0)
            return;
        // The "All Accounts" entry carries a null value, which becomes nullopt, meaning no account
        // filter; the other entries carry the account's id.
        const QVariant id = m_account->itemData(index);
        m_model->setSelectedAccountId(id.isNull() ? std::nullopt : std::optional<QString>(id.toString()));
    });
    filters->addWidget(m_account);

    m_taxYear = new QComboBox(bar);
    m_taxYear->setObjectName(QStringLiteral("taxYearPicker"));
    m_taxYear->setAccessibleName(QStringLiteral("Tax Year"));
    m_taxYear->setFixedWidth(130);
    // An index of -1 means the box was cleared or no entry matches. It carries no year, and
    // converting its missing data would give 0, so it is not passed on.
    connect(m_taxYear, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_syncing && index >= 0)
            m_model->setSelectedTaxPrepYear(m_taxYear->itemData(index).toLongLong());
    });
    filters->addWidget(m_taxYear);

    m_reconciled = new QCheckBox(QStringLiteral("Reconciled Only"), bar);
    m_reconciled->setObjectName(QStringLiteral("reconciledOnlyToggle"));
    connect(m_reconciled, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_model->setOnlyReconciled(on);
    });
    filters->addWidget(m_reconciled);

    m_excludeReimbursable = new QCheckBox(QStringLiteral("Exclude Reimbursable"), bar);
    m_excludeReimbursable->setObjectName(QStringLiteral("excludeReimbursableToggle"));
    m_excludeReimbursable->setToolTip(QStringLiteral("Exclude reimbursable work expenses, reimbursable split lines, "
                                                     "and linked employer reimbursement deposits"));
    connect(m_excludeReimbursable, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_model->setExcludeReimbursable(on);
    });
    filters->addWidget(m_excludeReimbursable);

    m_favorite = new QToolButton(bar);
    m_favorite->setObjectName(QStringLiteral("saveFavoriteButton"));
    m_favorite->setText(QStringLiteral("\u2606"));
    m_favorite->setToolTip(QStringLiteral("Save as Favorite Report"));
    connect(m_favorite, &QToolButton::clicked, this, &ReportsCenterView::openSavePrompt);
    markWritesVault(m_state, m_favorite);
    row->addWidget(m_favorite);

    m_export = new QPushButton(QStringLiteral("Export CSV"), bar);
    m_export->setObjectName(QStringLiteral("exportCSVButton"));
    m_export->setIcon(themedIcon(QStringLiteral("document-export"), QStyle::SP_DialogSaveButton, *style()));
    connect(m_export, &QPushButton::clicked, this, &ReportsCenterView::exportCurrentCSV);
    row->addWidget(m_export);
}

// Copies the model's state into the toolbar, the opposite way to the handlers in buildToolbar. It
// can run at any time after the toolbar is built and leaves the model's filters as they are.
void ReportsCenterView::syncToolbar() {
    // Clearing, filling and setting the controls below emits the same signals as a user's choice.
    // Without this flag they would overwrite the filters being shown, and the model's
    // filterChanged would lead back into this method. A return added before the flag is reset
    // would leave the toolbar deaf to the user.
    m_syncing = true;
    const ReportType type = m_model->selectedType();
    m_title->setText(ledra::displayName(type));
    m_titleIcon->setPixmap(symbolIcon(ledra::systemImage(type), *style()).pixmap(18, 18));

    m_range->setCurrentIndex(m_range->findData(static_cast<int>(m_model->datePreset())));

    // Refilled from scratch, so added, renamed and removed accounts show. "All Accounts" must stay
    // first: with no account chosen, index 0 is selected below.
    m_account->clear();
    m_account->addItem(QStringLiteral("All Accounts"), QVariant());
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        m_account->addItem(plainMenuText(summary.account.name), summary.id());
    const std::optional<QString>& chosen = m_model->selectedAccountId();
    // An account that is gone (a favourite's) matches no entry: the picker then shows none.
    m_account->setCurrentIndex(chosen ? m_account->findData(*chosen) : 0);

    m_taxYear->clear();
    std::vector<std::int64_t> years = m_model->taxYearChoices();
    for (std::int64_t year : years)
        m_taxYear->addItem(QString::number(year) + QStringLiteral(" Tax Year"), QVariant::fromValue<qint64>(year));
    // The entries are stored as qint64, and the year is looked up as the same type so that the two
    // compare equal. A year that is not among the choices gives -1 and leaves the picker blank.
    m_taxYear->setCurrentIndex(m_taxYear->findData(QVariant::fromValue<qint64>(m_model->selectedTaxPrepYear())));

    m_reconciled->setChecked(m_model->onlyReconciled());
    m_excludeReimbursable->setChecked(m_model->excludeReimbursable());

    // Hidden filters still get their values above, so they are right as soon as another report
    // shows them.
    const Controls shown = controlsOf(type);
    m_range->setVisible(shown.range);
    m_account->setVisible(shown.account);
    m_reconciled->setVisible(shown.reconciled);
    m_excludeReimbursable->setVisible(shown.excludeReimbursable);
    m_taxYear->setVisible(shown.taxYear);
    m_syncing = false;
}

// Clearing deletes the items along with the widgets set on the favourite rows, so no item pointer
// may be kept across a call.
void ReportsCenterView::rebuildCatalog() {
    m_catalog->clear();
    const QPalette palette = m_catalog->palette();
    // Called once for either value of multiYear over the same list of types, so a report lands in
    // exactly one of the two sections, in the order of allReportTypes().
    const auto addSection = [&](const QString& title, bool multiYear) {
        m_catalog->addItem(headerItem(title));
        for (ReportType type : ledra::allReportTypes()) {
            if (ledra::isAdvancedMultiYear(type) != multiYear)
                continue;
            auto* item = new QListWidgetItem(symbolIcon(ledra::systemImage(type), *style()), ledra::displayName(type));
            item->setData(kKindRole, static_cast<int>(CatalogKind::report));
            item->setData(kValueRole, static_cast<int>(type));
            item->setSizeHint(QSize(0, 28));
            // Weight and colour alone mark the shown report.
            const bool selected = type == m_model->selectedType();
            QFont font = item->font();
            font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
            item->setFont(font);
            item->setForeground(selected ? colorOf(SemanticColor::accent, *m_catalog)
                                         : palette.color(QPalette::WindowText));
            // Weight and colour say nothing to a screen reader, and the list has no selection to
            // announce, so the mark is also given in words.
            item->setData(Qt::AccessibleDescriptionRole, selected ? QStringLiteral("selected") : QString());
            m_catalog->addItem(item);
        }
    };
    addSection(QStringLiteral("Deluxe Reports"), false);
    addSection(QStringLiteral("Multi-Year & Audit Reports"), true);
    const std::vector<ledra::SavedReport>& favorites = m_model->savedReports();
    // Without favourites their heading is left out too.
    if (favorites.empty())
        return;
    m_catalog->addItem(headerItem(QStringLiteral("Saved Favorites")));
    for (std::size_t index = 0; index < favorites.size(); ++index) {
        const ledra::SavedReport& favorite = favorites[index];
        auto* item = new QListWidgetItem;
        item->setData(kKindRole, static_cast<int>(CatalogKind::favorite));
        // The index holds only as long as the model's list is unchanged; savedReportsChanged
        // rebuilds the catalogue and numbers the rows anew.
        item->setData(kValueRole, static_cast<int>(index));
        m_catalog->addItem(item);
        auto* label = new QWidget(m_catalog);
        label->setObjectName(QStringLiteral("favoriteRow"));
        // The widget covers its row. Letting the mouse through leaves clicks and the context menu
        // to the list beneath, as on the plain rows.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A favourite carries its report's icon, as every other row of the list does.
        auto* row = new QHBoxLayout(label);
        row->setContentsMargins(3, 3, 6, 3);
        row->setSpacing(6);
        auto* icon = new QLabel(label);
        icon->setObjectName(QStringLiteral("favoriteIcon"));
        icon->setPixmap(symbolIcon(ledra::systemImage(favorite.reportType), *style()).pixmap(m_catalog->iconSize()));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(1);
        row->addLayout(lines, 1);
        lines->addWidget(reportviews::text(favorite.name, QStringLiteral("favoriteName"), label, SemanticColor::primary,
                                           reportviews::kCallout, QFont::Medium));
        lines->addWidget(reportviews::text(ledra::displayName(favorite.reportType) + QStringLiteral(" \u2022 ") +
                                               ledra::displayName(favorite.datePreset),
                                           QStringLiteral("favoriteDetail"), label, SemanticColor::secondary,
                                           reportviews::kCaption2));
        // The list does not size a row by its widget, so the height is taken from the finished
        // label, after its lines are in the layout. The item must already be in the list for
        // setItemWidget to work.
        item->setSizeHint(label->sizeHint());
        m_catalog->setItemWidget(item, label);
    }
}

// Opens the report or applies the favourite in this row. A row outside the list yields no item and
// does nothing, and so does a header.
void ReportsCenterView::activateCatalogRow(int row) {
    QListWidgetItem* item = m_catalog->item(row);
    if (!item)
        return;
    // Kind and value are read out before the model is called, since its signals can rebuild the
    // catalogue and delete this item.
    const auto kind = static_cast<CatalogKind>(item->data(kKindRole).toInt());
    const int value = item->data(kValueRole).toInt();
    if (kind == CatalogKind::report) {
        m_model->setSelectedType(static_cast<ReportType>(value));
    } else if (kind == CatalogKind::favorite) {
        // A copy, so the favourite passed on stays valid even if the model's own list changes
        // during the call.
        const std::vector<ledra::SavedReport> favorites = m_model->savedReports();
        if (value >= 0 && static_cast<std::size_t>(value) < favorites.size())
            m_model->applySavedReport(favorites[static_cast<std::size_t>(value)]);
    }
}

void ReportsCenterView::deleteFavoriteAtRow(int row) {
    QListWidgetItem* item = m_catalog->item(row);
    if (!item || static_cast<CatalogKind>(item->data(kKindRole).toInt()) != CatalogKind::favorite)
        return;
    // Being unsigned, the index needs only the one comparison below: a negative value would turn
    // into a huge one and fail it.
    const std::size_t index = static_cast<std::size_t>(item->data(kValueRole).toInt());
    if (index < m_model->savedReports().size())
        m_model->deleteFavorite(m_model->savedReports()[index].id);
}

// Offers deletion on favourite rows; headers, reports and the empty space below the rows get no
// menu.
void ReportsCenterView::showCatalogMenu(const QPoint& position) {
    QListWidgetItem* item = m_catalog->itemAt(position);
    if (!item || static_cast<CatalogKind>(item->data(kKindRole).toInt()) != CatalogKind::favorite)
        return;
    const int row = m_catalog->row(item);
    QMenu menu(this);
    QAction* remove = menu.addAction(QStringLiteral("Delete Saved Report"));
    markWritesVault(m_state, remove);
    // The position is relative to the viewport, not to the list's frame, and is mapped from there.
    // exec waits for the choice and returns null when the menu is dismissed, so nothing is deleted
    // then.
    if (menu.exec(m_catalog->viewport()->mapToGlobal(position)) == remove)
        deleteFavoriteAtRow(row);
}

void ReportsCenterView::openSavePrompt() {
    // One prompt at a time: another click on the star does nothing while one is open.
    if (m_savePrompt)
        return;
    auto* prompt = new SheetFrame(this);
    m_savePrompt = prompt;
    prompt->setObjectName(QStringLiteral("saveFavoritePrompt"));
    prompt->setWindowTitle(QStringLiteral("Save Favorite Report"));
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(prompt);
    layout->addWidget(reportviews::text(QStringLiteral("Save Favorite Report"), QStringLiteral("promptTitle"), prompt,
                                        SemanticColor::primary, 1.1, QFont::DemiBold));
    layout->addWidget(reportviews::text(QStringLiteral("Save the current report type and filters for quick access."),
                                        QStringLiteral("promptMessage"), prompt, SemanticColor::secondary));
    auto* name = new QLineEdit(m_model->proposedFavoriteName(), prompt);
    name->setObjectName(QStringLiteral("favoriteNameField"));
    name->setPlaceholderText(QStringLiteral("Report Name"));
    layout->addWidget(name);
    auto* buttons = new QDialogButtonBox(prompt);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveButton"));
    // Enter in the name field saves.
    save->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, prompt, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, prompt, [this, prompt, name] {
        // The name is taken first, because accept() closes the prompt, and with WA_DeleteOnClose
        // that disposes of the field as well.
        const QString typed = name->text();
        prompt->accept();
        m_model->saveFavorite(typed);
    });
    // Returns at once, unlike exec(), so the outcome is handled in the connections above. The
    // proposed name is then selected, and typing replaces it.
    prompt->open();
    name->selectAll();
    name->setFocus();
}

void ReportsCenterView::exportCurrentCSV() {
    const std::optional<QString> path =
        m_env.savePanel(this, ReportsCenterViewModel::csvPanelTitle(), m_model->proposedCSVFileName());
    // No path and an empty path both count as a cancelled panel, and nothing is exported.
    if (!path || path->isEmpty())
        return;
    m_model->exportCSV(*path);
}

// Title, file name and content all follow the packet passed in, not the year currently set in the
// picker.
void ReportsCenterView::exportTaxPrepPDF(const ledra::TaxPrepPacketSummary& packet) {
    const std::optional<QString> path = m_env.savePanel(this, ReportsCenterViewModel::pdfPanelTitle(packet.taxYear),
                                                        ReportsCenterViewModel::proposedPDFFileName(packet.taxYear));
    if (!path || path->isEmpty())
        return;
    m_model->exportPDF(packet, *path);
}

// Builds a new page and swaps it in. It holds either the failure or the report, or stays blank
// when makeReport returns null because the model has no result for the selected type.
void ReportsCenterView::rebuildReport() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("reportContent"));
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(20);
    QWidget* report = nullptr;
    // An error from the model takes precedence: no view is built then.
    std::optional<QString> failure = m_model->reportError();
    if (!failure) {
        try {
            report = makeReport(content);
        } catch (const std::overflow_error& error) {
            // A total beyond the range of money fails the report rather than showing a wrong figure.
            failure = QStringLiteral("Could not run report: ") + QString::fromUtf8(error.what());
        }
    }
    if (failure) {
        QLabel* label = reportviews::text(*failure, QStringLiteral("reportFailure"), content, SemanticColor::red);
        label->setWordWrap(true);
        stack->addWidget(label);
    } else if (report) {
        stack->addWidget(report);
    }
    // Takes up the spare height, so a short report stays at the top instead of being spread over
    // the page.
    stack->addStretch(1);
    // Comes last because the scroll area needs the page's layout in place to show it. It takes
    // ownership of the new page and deletes the previous one, so pointers into an old report end
    // here.
    m_scroll->setWidget(content);
}

// Picks the view for the selected type. Reports made of rows are built even when the list is
// empty; those with a single optional result return null until the model has it. A
// std::overflow_error thrown while building is left to rebuildReport.
QWidget* ReportsCenterView::makeReport(QWidget* parent) {
    using namespace reportviews;
    const ReportsCenterViewModel& m = *m_model;
    switch (m.selectedType()) {
    case ReportType::spendingByCategory:
        return makeSpendingByCategoryView(m.categoryRows(), parent);
    case ReportType::spendingByPayee:
        return makeSpendingByPayeeView(m.payeeRows(), parent);
    case ReportType::incomeVsSpending:
        return makeIncomeVsSpendingView(m.monthlyRows(), parent);
    case ReportType::netWorthOverTime:
        return makeNetWorthOverTimeView(m.netWorthRows(), parent);
    case ReportType::taxSummary:
        // Unlike the other views, this one is handed the model itself along with its data.
        return m.taxSummary() ? new TaxSummaryReportView(*m.taxSummary(), *m_model, parent) : nullptr;
    case ReportType::incomeToTaxTrend:
        if (!m.incomeToTaxSummary())
            return nullptr;
        return makeIncomeToTaxTrendView(
            *m.incomeToTaxSummary(), [this] { m_model->openTaxHub(); }, parent);
    case ReportType::reimbursableAudit:
        if (!m.reimbursableAudit())
            return nullptr;
        return makeReimbursableAuditView(
            *m.reimbursableAudit(), [this] { m_model->openExpenseReports(); }, parent);
    case ReportType::categoryInflation:
        if (!m.categoryInflation())
            return nullptr;
        // Uses the clock from the environment, the same one given to the model, and the real date
        // when none was supplied.
        return makeCategoryInflationView(*m.categoryInflation(),
                                         m_env.today ? m_env.today() : ledra::LocalDate::today(), parent);
    case ReportType::taxPrepPacket:
        if (!m.taxPrepPacket())
            return nullptr;
        return makeTaxPrepPacketView(
            *m.taxPrepPacket(),
            [this] {
                // The packet is asked for again at the click, not captured when the view is built,
                // so the export uses what the model holds then and does nothing if it holds none.
                if (m_model->taxPrepPacket())
                    exportTaxPrepPDF(*m_model->taxPrepPacket());
            },
            [this] { m_model->openTaxHub(); }, parent, m.packetLedgerLimit());
    }
    return nullptr;
}

} // namespace quillfen
