/*
 * Builds the watchlist tab of the portfolio view and carries out what the user does there. The
 * selected watchlist id is the shared state: the shown list is looked up from it in the loaded
 * lists, and picker, menus and table are rebuilt from that lookup. Edits go to the vault's
 * investments service, a failure becomes an error message in the app state, and a success ends in
 * a reload or a toast. The tab has to be built before a refresh can fill it, and table rows are
 * matched to entries by index alone.
 */
#include "App/AppState.h"
#include "Models/Investments/SecurityType.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Investments/QuotesCSVFile.h"
#include "ViewModels/Investments/WatchlistTexts.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/TableColumnFit.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/Common/WriteControls.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quillfen {

namespace {

// Leaving out the editable flag makes each cell read-only in itself, besides the table's own edit
// triggers being off. The item has no parent here; the table takes ownership when it is passed to
// setItem.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

QString quoted(const QString& text) { return u'"' + text + u'"'; }

} // namespace

// Creates the widgets that refreshWatchlist fills, and leaves them without lists or rows until
// that runs. The page has no parent when returned, so the caller has to place it in a widget that
// will own it.
QWidget* PortfolioView::buildWatchlistTab() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(18, 12, 18, 12);
    auto* toolbar = new QHBoxLayout;
    m_watchlistPicker = new QComboBox;
    m_watchlistPicker->setObjectName(QStringLiteral("watchlistPicker"));
    toolbar->addWidget(m_watchlistPicker);
    auto* newList = new QPushButton(QStringLiteral("New List"));
    newList->setObjectName(QStringLiteral("newWatchlistButton"));
    toolbar->addWidget(newList);
    m_manageWatchlistButton = new QPushButton(QStringLiteral("\u2026"));
    m_manageWatchlistButton->setToolTip(QStringLiteral("Manage Watchlist"));
    m_manageWatchlistButton->setFixedWidth(32);
    toolbar->addWidget(m_manageWatchlistButton);
    m_addExistingButton = new QPushButton(QStringLiteral("Add Existing"));
    m_addExistingButton->setObjectName(QStringLiteral("addExistingButton"));
    toolbar->addWidget(m_addExistingButton);
    toolbar->addStretch();
    auto* importButton = new QPushButton(QStringLiteral("Import Quotes CSV\u2026"));
    importButton->setObjectName(QStringLiteral("importQuotesButton"));
    toolbar->addWidget(importButton);
    auto* newSymbol = new QPushButton(QStringLiteral("New Symbol\u2026"));
    toolbar->addWidget(newSymbol);
    // Each makes or changes a list or a security (imported quotes are stored).
    for (QPushButton* button : {newList, m_manageWatchlistButton, m_addExistingButton, importButton, newSymbol})
        markWritesVault(m_state, button);
    column->addLayout(toolbar);

    m_watchlistStack = new QStackedWidget;
    m_watchlistEmpty = new EmptyStateView;
    m_watchlistEmpty->setObjectName(QStringLiteral("watchlistEmptyState"));
    m_watchlistTable = new QTableWidget(0, 4);
    m_watchlistTable->setObjectName(QStringLiteral("watchlistTable"));
    m_watchlistTable->setHorizontalHeaderLabels(
        {QStringLiteral("Symbol"), QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Price")});
    m_watchlistTable->verticalHeader()->hide();
    m_watchlistTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_watchlistTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_watchlistTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_watchlistTable->setAlternatingRowColors(true);
    // The price with its day's change is a figure: it keeps its width, and the name gives way.
    ColumnFit fit;
    // Column 1 is the name, matching the header order Symbol, Name, Type, Price; it must follow if
    // the columns are reordered.
    fit.nameColumns = {1};
    fitColumnsToTexts(m_watchlistTable, std::move(fit));
    m_watchlistTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // The order of these two calls fixes the page numbers that refreshWatchlist switches between:
    // 0 is the empty state, 1 is the table.
    m_watchlistStack->addWidget(m_watchlistEmpty);
    m_watchlistStack->addWidget(m_watchlistTable);
    column->addWidget(m_watchlistStack, 1);

    // The activated signal comes from a user's pick and not from setCurrentIndex, so the refresh
    // started here can set the picker's index without calling itself again. The list id travels as
    // item data, because names need not be unique.
    connect(m_watchlistPicker, &QComboBox::activated, this,
            [this](int index) { setSelectedWatchlistId(m_watchlistPicker->itemData(index).toString()); });
    connect(newList, &QPushButton::clicked, this, [this] {
        // The flag tells a cancelled dialog from a confirmed empty text: cancelling does nothing,
        // while an empty name still goes on to createWatchlist.
        bool accepted = false;
        const QString name =
            QInputDialog::getText(this, QStringLiteral("New Watchlist"),
                                  QStringLiteral("Organize tracked symbols into separate named watchlists."),
                                  QLineEdit::Normal, QString(), &accepted);
        if (accepted)
            createWatchlist(name);
    });
    connect(importButton, &QPushButton::clicked, this, &PortfolioView::importQuotesCSVPanel);
    // No security means a new one; the row menu opens the same editor with an existing security.
    connect(newSymbol, &QPushButton::clicked, this, [this] { presentSecurityEditor(std::nullopt); });
    connect(m_watchlistTable, &QWidget::customContextMenuRequested, this, &PortfolioView::showWatchlistMenu);
    connect(m_watchlistTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The entries are fetched afresh, since the signal carries just a row number. The row is
        // checked against them because the table is only as current as its last refresh.
        const auto entries = shownWatchlistEntries();
        if (row < 0 || row >= static_cast<int>(entries.size()))
            return;
        const auto& security = entries[static_cast<size_t>(row)].security;
        // Stays empty when there is no snapshot or the security is not held, and the chart is then
        // opened without a position.
        std::optional<ledra::HoldingPosition> holding;
        if (m_snapshot)
            for (const auto& position : m_snapshot->holdings)
                if (position.security.id == security.id) {
                    holding = position;
                    break;
                }
        presentPriceChart(security, holding);
    });
    return page;
}

// Returns null when no loaded list has the selected id. The pointer leads into m_watchlists, so it
// must not be kept across anything that reloads or changes that vector.
const ledra::WatchlistWithEntries* PortfolioView::shownWatchlist() const {
    const auto found = std::find_if(m_watchlists.begin(), m_watchlists.end(),
                                    [&](const auto& list) { return list.watchlist.id == m_selectedWatchlistId; });
    return found == m_watchlists.end() ? nullptr : &*found;
}

// Returns a copy, so callers may keep the entries while the lists change. Their order is the
// table's row order, which the double click and the row menu both depend on.
std::vector<ledra::WatchlistEntry> PortfolioView::shownWatchlistEntries() const {
    // Before the first load, the snapshot's own watchlist entries stand in.
    if (const auto* list = shownWatchlist())
        return list->entries;
    if (m_watchlists.empty() && m_snapshot)
        return m_snapshot->watchlist;
    // Lists are loaded but none is selected, or there is nothing loaded at all: the snapshot's
    // entries are not used in the first case, as they might belong to another list.
    return {};
}

void PortfolioView::setSelectedWatchlistId(const QString& id) {
    m_selectedWatchlistId = id;
    refreshWatchlist();
}

// Rebuilds everything on the tab from the current members without reading the vault, so changed
// lists must be loaded beforehand. The picker and both button menus are renewed even when the
// shown list is empty, since the early return comes after them.
void PortfolioView::refreshWatchlist() {
    if (!m_watchlistPicker)
        return;
    const auto* shown = shownWatchlist();
    {
        // Clearing and refilling changes the current index several times; the blocker keeps those
        // steps from being signalled and ends with this scope.
        QSignalBlocker blocker(m_watchlistPicker);
        m_watchlistPicker->clear();
        for (const auto& list : m_watchlists) {
            // The label carries the entry count, so a list named Tech with three entries reads
            // "Tech  (3)". The id is stored beside it for the pick handler.
            m_watchlistPicker->addItem(list.watchlist.name + QStringLiteral("  (") +
                                           QString::number(list.entries.size()) + u')',
                                       list.watchlist.id);
            if (list.watchlist.id == m_selectedWatchlistId)
                m_watchlistPicker->setCurrentIndex(m_watchlistPicker->count() - 1);
        }
        m_watchlistPicker->setVisible(!m_watchlists.empty());
    }
    // The manage menu: rename, and delete while another list would remain.
    m_manageWatchlistButton->setVisible(shown != nullptr);
    auto* manage = new QMenu(m_manageWatchlistButton);
    if (shown) {
        // The actions capture a copy, not the pointer: they run later, when m_watchlists may have
        // been replaced.
        const ledra::Watchlist list = shown->watchlist;
        manage->addAction(plainMenuText(QStringLiteral("Rename ") + quoted(list.name) + QStringLiteral("\u2026")), this,
                          [this, list] {
                              bool accepted = false;
                              const QString name =
                                  QInputDialog::getText(this, QStringLiteral("Rename Watchlist"), QString(),
                                                        QLineEdit::Normal, list.name, &accepted);
                              if (accepted)
                                  renameWatchlist(list, name);
                          });
        if (m_watchlists.size() >= 2) {
            manage->addSeparator();
            manage->addAction(plainMenuText(QStringLiteral("Delete ") + quoted(list.name)), this,
                              [this, list] { deleteWatchlist(list); });
        }
    }
    // The refresh can be running from an action of this very menu, as deleteWatchlist does, so the
    // old menu must outlive the call. deleteLater frees it once control is back in the event loop.
    if (QMenu* old = m_manageWatchlistButton->menu())
        old->deleteLater();
    m_manageWatchlistButton->setMenu(manage);

    // Stored securities not on the shown list.
    auto* add = new QMenu(m_addExistingButton);
    if (shown) {
        std::vector<ledra::Security> addable;
        for (const auto& security : m_securitiesById)
            if (std::none_of(shown->entries.begin(), shown->entries.end(),
                             [&](const auto& entry) { return entry.security.id == security.id; }))
                addable.push_back(security);
        // Sorting makes the menu order independent of how the container iterates. The comparison
        // is case-sensitive, so "Z" comes before "a".
        std::sort(addable.begin(), addable.end(), [](const auto& a, const auto& b) { return a.symbol < b.symbol; });
        for (const auto& security : addable)
            add->addAction(plainMenuText(security.symbol + QStringLiteral(" \u2014 ") + security.name), this,
                           [this, security] { addToShownWatchlist(security); });
    }
    // Hidden when there is nothing to offer, either because no list is shown or because every
    // stored security is already on it.
    m_addExistingButton->setVisible(!add->isEmpty());
    if (QMenu* old = m_addExistingButton->menu())
        old->deleteLater();
    m_addExistingButton->setMenu(add);

    const auto entries = shownWatchlistEntries();
    if (entries.empty()) {
        m_watchlistEmpty->setContent(
            WatchlistTexts::emptyTitle(shown ? std::optional<QString>(shown->watchlist.name) : std::nullopt),
            QStringLiteral("star"),
            QStringLiteral("Add existing securities from the menu above or create a new ticker to track live quotes "
                           "in this watchlist."));
        // The table keeps its former rows behind the empty page; handlers check rows against the
        // entries, so those leftovers are not acted on.
        m_watchlistStack->setCurrentIndex(0);
        return;
    }
    m_watchlistStack->setCurrentIndex(1);
    m_watchlistTable->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const auto& entry = entries[static_cast<size_t>(row)];
        m_watchlistTable->setItem(row, 0, cell(entry.security.symbol));
        m_watchlistTable->setItem(row, 1, cell(entry.security.name));
        m_watchlistTable->setItem(row, 2, cell(displayName(entry.security.securityType)));
        QString price = WatchlistTexts::priceText(entry);
        if (const auto change = WatchlistTexts::changeLine(entry))
            price += u'\n' + *change;
        auto* priceCell = cell(price, Qt::AlignRight | Qt::AlignVCenter);
        // Coloured only when there is both a percentage and a previous price to compare with. A
        // change of -1.5 turns red, 2.0 green, and exactly 0 also green, because only values below
        // zero count as a fall.
        if (const auto percent = entry.changePercent(); percent && entry.previousPrice)
            priceCell->setForeground(*percent < 0 ? QColor(0xd9, 0x3a, 0x32) : QColor(0x2e, 0x9d, 0x48));
        m_watchlistTable->setItem(row, 3, priceCell);
    }
    // Needed after the cells are set, because a price with its change line takes two lines of
    // text.
    m_watchlistTable->resizeRowsToContents();
}

void PortfolioView::showWatchlistMenu(const QPoint& position) {
    const auto entries = shownWatchlistEntries();
    // The position is in viewport coordinates, which is what rowAt expects and why the menu is
    // later placed through the viewport. A click below the last row gives -1, and no menu opens.
    const int row = m_watchlistTable->rowAt(position.y());
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return;
    const ledra::Security security = entries[static_cast<size_t>(row)].security;
    QMenu menu(this);
    // Emitting the table's own double-click signal sends both ways of opening the chart through
    // one handler, including its search for a holding. The action is kept because it is the one
    // entry here that changes nothing, and is named to the marking call below.
    const QAction* chart = menu.addAction(QStringLiteral("View Price Chart\u2026"), this,
                                          [this, row] { Q_EMIT m_watchlistTable->cellDoubleClicked(row, 0); });
    menu.addAction(QStringLiteral("Edit Security / Update Price\u2026"), this,
                   [this, security] { presentSecurityEditor(security); });
    const auto* shown = shownWatchlist();
    if (m_watchlists.size() >= 2) {
        QMenu* copy = menu.addMenu(QStringLiteral("Copy to Watchlist"));
        for (const auto& list : m_watchlists) {
            // The shown list is left out, as the security is already on it: with lists A, B and C
            // and B shown, the submenu offers A and C.
            if (shown && list.watchlist.id == shown->watchlist.id)
                continue;
            const ledra::Watchlist target = list.watchlist;
            copy->addAction(plainMenuText(target.name), this,
                            [this, security, target] { addToWatchlist(security, target); });
        }
    }
    if (shown) {
        const ledra::Watchlist list = shown->watchlist;
        menu.addSeparator();
        menu.addAction(plainMenuText(QStringLiteral("Remove from ") + list.name), this,
                       [this, security, list] { removeFromWatchlist(security, list); });
    }
    markMenuWritesVault(m_state, menu, {chart});
    // exec blocks until the menu closes, so the menu can live on the stack.
    menu.exec(m_watchlistTable->viewport()->mapToGlobal(position));
}

// On failure the selection stays as it was. On success the new list becomes the shown one, using
// the id from the returned record, and this is set before afterWrite so the follow-up already
// works with it.
void PortfolioView::createWatchlist(const QString& name) {
    if (!isVaultUsable())
        return;
    ledra::Watchlist created;
    try {
        created = m_vault.investments().createWatchlist(name, std::nullopt);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_selectedWatchlistId = created.id;
    afterWrite(QStringLiteral("Created watchlist ") + quoted(created.name.trimmed()));
}

// The list is addressed by id and the selection is left alone, so the renamed list stays the shown
// one. The toast text uses the name the service returned, not the one typed.
void PortfolioView::renameWatchlist(const ledra::Watchlist& watchlist, const QString& name) {
    if (!isVaultUsable())
        return;
    ledra::Watchlist renamed;
    try {
        renamed = m_vault.investments().renameWatchlist(watchlist.id, name, std::nullopt);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    afterWrite(QStringLiteral("Renamed watchlist to ") + quoted(renamed.name.trimmed()));
}

void PortfolioView::deleteWatchlist(const ledra::Watchlist& watchlist) {
    if (!isVaultUsable())
        return;
    const ConfirmationRequest request{QStringLiteral("Delete Watchlist?"),
                                      QStringLiteral("The watchlist ") + quoted(watchlist.name) +
                                          QStringLiteral(" will be deleted. Its securities and prices are kept."),
                                      QStringLiteral("Delete")};
    // Asked before anything is written; declining leaves the vault and the selection untouched.
    if (!m_confirm(this, request))
        return;
    try {
        m_vault.investments().deleteWatchlist(watchlist.id);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    // The reload has to come before the selection is chosen, since front() should come from the
    // lists as they are after the delete. With A, B and C, deleting A selects B, and deleting C
    // selects A. The fixed id is used when no list remains.
    reloadAuxiliary();
    m_selectedWatchlistId =
        m_watchlists.empty() ? QStringLiteral("watchlist_default") : m_watchlists.front().watchlist.id;
    refreshWatchlist();
    m_state.showToast(QStringLiteral("Deleted watchlist ") + quoted(watchlist.name), false);
}

// Does nothing when no list is shown.
void PortfolioView::addToShownWatchlist(const ledra::Security& security) {
    if (const auto* shown = shownWatchlist())
        addToWatchlist(security, shown->watchlist);
}

// The target list is passed in and not looked up again, so the removal hits the list the menu was
// opened on even if the selection has changed since.
void PortfolioView::removeFromWatchlist(const ledra::Security& security, const ledra::Watchlist& watchlist) {
    if (!isVaultUsable())
        return;
    try {
        m_vault.investments().removeSecurity(security.id, watchlist.id);
    } catch (const std::exception& error) {
        // A failed removal is shown, never passed over.
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    afterWrite(QStringLiteral("Removed ") + security.symbol + QStringLiteral(" from ") + watchlist.name);
}

void PortfolioView::importQuotesCSVPanel() {
    // A panel function set on the view takes the place of the system file dialog. Either way an
    // empty path means the user cancelled, and nothing is reported.
    const QString path =
        m_openFilePanel
            ? m_openFilePanel(this)
            : QFileDialog::getOpenFileName(this, QStringLiteral("Import Stock Quotes CSV (Symbol,Date,Price)"),
                                           QString(), QStringLiteral("CSV or text (*.csv *.txt)"));
    if (path.isEmpty())
        return;
    importQuotesCSVFile(path);
}

void PortfolioView::importQuotesCSVFile(const QString& path) {
    if (!isVaultUsable())
        return;
    const auto read = QuotesCSVFile::read(path);
    // The result holds either the file's content at index 0 or a message at index 1. The message
    // case must return here, because taking the content from it below would throw.
    if (read.index() == 1) {
        m_state.setErrorMessage(std::get<1>(read));
        return;
    }
    int count = 0;
    try {
        count = m_vault.investments().importQuotesCSV(std::get<0>(read), std::nullopt);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    // The stored prices wake the snapshot observation, which reloads the lists.
    m_state.showToast(WatchlistTexts::importedToast(count), false);
}

} // namespace quillfen
