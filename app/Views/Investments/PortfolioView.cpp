/*
 * Runs the investments screen: a header with account picker and tabs, above a stack showing a
 * calculating page, the equity region or the snapshot tabs. While the view is visible,
 * startObservation() watches the portfolio snapshot; an accepted snapshot redraws the screen and
 * starts reloadAuxiliary(), which reads activity, securities and watchlists in the background,
 * while chart points come from reloadHistory() or, for the full range, from that same load.
 * Generation counters tie answers to their requests, so raising a counter discards what is still
 * in flight. Hiding the view, destroying it or replacing the vault stops the work this way.
 */
#include "Views/Investments/PortfolioView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NamePicker.h"

#include "App/AppState.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Investments/InvestmentAccounts.h"
#include "ViewModels/Investments/PortfolioActivitySelection.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Equity/ESPPView.h"
#include "Views/Equity/StockGrantsView.h"
#include "Views/Investments/ImportHoldingsWorkbenchSheet.h"
#include "Views/Investments/InvestmentWidgets.h"
#include "Views/Shell/MainMenus.h"
#include "Views/Common/WriteControls.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quillfen {

namespace {

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// QLabel guesses the format by default and would render a text such as "<b>Savings</b>" as markup.
// Plain text shows it literally, which matters for names typed by the user.
QLabel* plainLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The primary tint returns an empty style, which also clears an earlier colour: a card that goes
// from red to primary gets the normal text colour back.
QString tintStyle(GainTint tint) {
    switch (tint) {
    case GainTint::green:
        return QStringLiteral("color: #2e9d48;");
    case GainTint::red:
        return QStringLiteral("color: #d93a32;");
    case GainTint::primary:
        break;
    }
    return {};
}

} // namespace

// Carries the outcome of one background pass of reloadAuxiliary() to the GUI thread. A read that
// throws leaves its part empty, so an empty vector can mean either that there are no rows or that
// they could not be read.
struct PortfolioView::AuxiliaryResult {
    std::vector<PortfolioActivityItem> items;
    std::vector<ledra::Security> securities;
    std::vector<ledra::WatchlistWithEntries> watchlists;
    // Only for "ALL", whose first day is the activity's earliest; the other ranges' points are read
    // beside this load, not after it.
    std::optional<HistoryResult> history;
};

// This order is shared by the tab bar and by the pages of m_tabStack, and an index is found by
// looking the tab up here: watchlist is 3 in all three places. A tab added or moved here needs its
// page added or moved to the same position in the constructor.
const std::array<PortfolioView::Tab, 6>& PortfolioView::allTabs() {
    static const std::array<Tab, 6> tabs{Tab::holdings,  Tab::transactions, Tab::taxLots,
                                         Tab::watchlist, Tab::stockGrants,  Tab::allocation};
    return tabs;
}

QString PortfolioView::label(Tab tab) {
    switch (tab) {
    case Tab::holdings:
        return QStringLiteral("Holdings");
    case Tab::transactions:
        return QStringLiteral("Transactions");
    case Tab::taxLots:
        return QStringLiteral("Tax Lots & Gains");
    case Tab::watchlist:
        return QStringLiteral("Watchlist");
    case Tab::stockGrants:
        return QStringLiteral("Grants & ESPP");
    case Tab::allocation:
        return QStringLiteral("Allocation");
    }
    return {};
}

// Reverses label() by comparing whole texts, case included. Rewording a label therefore also
// changes which text is recognised here.
std::optional<PortfolioView::Tab> PortfolioView::tabFromLabel(const QString& text) {
    for (Tab tab : allTabs())
        if (label(tab) == text)
            return tab;
    return std::nullopt;
}

// The order of the steps matters. buildHeader() and the code after it add to the layout made here,
// and the closing refreshAll() touches widgets that the build methods create. No vault read starts
// yet: the observation begins with the first showEvent().
PortfolioView::PortfolioView(AppState& state, ledra::LedraVault& vault, std::optional<QString> initialAccountId,
                             QWidget* parent, BackgroundTasks::Executor executor)
    : QWidget(parent), m_state(state), m_vault(vault), m_tasks(*this, std::move(executor)),
      m_confirm(&confirmInMessageBox), m_filterAccountId(std::move(initialAccountId)) {
    setObjectName(QStringLiteral("portfolioView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHeader();
    buildActions();
    layout->addWidget(divider());

    m_content = new QStackedWidget;
    m_calculatingPage = new QWidget;
    {
        auto* column = new QVBoxLayout(m_calculatingPage);
        column->addStretch();
        auto* busy = new QProgressBar;
        // Equal minimum and maximum turn the bar into a busy indicator without a percentage.
        busy->setRange(0, 0);
        busy->setMaximumWidth(160);
        column->addWidget(busy, 0, Qt::AlignHCenter);
        auto* text = plainLabel(QStringLiteral("Calculating portfolio\u2026"));
        text->setObjectName(QStringLiteral("calculatingLabel"));
        column->addWidget(text, 0, Qt::AlignHCenter);
        column->addStretch();
    }
    m_equityPage = buildEquityRegion();

    m_snapshotPage = new QWidget;
    {
        auto* column = new QVBoxLayout(m_snapshotPage);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* strip = new QWidget;
        strip->setObjectName(QStringLiteral("kpiStrip"));
        auto* grid = new QHBoxLayout(strip);
        grid->setContentsMargins(18, 12, 18, 12);
        grid->setSpacing(14);
        // refreshKPIs() fills these four cards by the same index. Their labels stay empty until
        // the first snapshot, while the stack shows another page.
        for (size_t index = 0; index < 4; ++index) {
            auto* card = new QFrame;
            card->setObjectName(QStringLiteral("kpiCard"));
            card->setStyleSheet(QStringLiteral("#kpiCard { border: 1px solid rgba(128,128,128,0.6); "
                                               "border-radius: 10px; }"));
            auto* lines = new QVBoxLayout(card);
            lines->setContentsMargins(12, 12, 12, 12);
            lines->setSpacing(4);
            m_kpiTitles[index] = plainLabel();
            m_kpiValues[index] = plainLabel();
            QFont valueFont = m_kpiValues[index]->font();
            valueFont.setBold(true);
            valueFont.setPointSizeF(valueFont.pointSizeF() * 1.3);
            m_kpiValues[index]->setFont(valueFont);
            m_kpiSubtitles[index] = plainLabel();
            // On a narrow window the caption and the note wrap; the figure keeps one line.
            m_kpiTitles[index]->setWordWrap(true);
            m_kpiSubtitles[index]->setWordWrap(true);
            lines->addWidget(m_kpiTitles[index]);
            lines->addWidget(m_kpiValues[index]);
            lines->addWidget(m_kpiSubtitles[index]);
            grid->addWidget(card, 1);
        }
        column->addWidget(strip);
        column->addWidget(divider());
        m_tabStack = new QStackedWidget;
        m_tabStack->addWidget(buildHoldingsTab());
        m_tabStack->addWidget(buildTransactionsTab());
        auto* lotsScroll = new QScrollArea;
        lotsScroll->setWidgetResizable(true);
        lotsScroll->setWidget(buildTaxLotsTab());
        m_tabStack->addWidget(lotsScroll);
        m_tabStack->addWidget(buildWatchlistTab());
        // The empty page holds index 4, so that allocation keeps index 5 as in allTabs().
        // refreshContent() never shows it, because it switches to the equity page before setting
        // the tab index.
        m_tabStack->addWidget(new QWidget); // the equity region stands outside the snapshot page
        auto* allocationScroll = new QScrollArea;
        allocationScroll->setWidgetResizable(true);
        allocationScroll->setWidget(buildAllocationTab());
        m_tabStack->addWidget(allocationScroll);
        column->addWidget(m_tabStack, 1);
    }
    m_content->addWidget(m_calculatingPage);
    m_content->addWidget(m_equityPage);
    m_content->addWidget(m_snapshotPage);
    layout->addWidget(m_content, 1);

    connect(&m_state, &AppState::accountSummariesChanged, this, [this] { refreshHeader(); });
    connect(&m_state, &AppState::vaultAboutToChange, this, &PortfolioView::handleVaultAboutToChange);
    // A hidden view ignores the request, and so does one without an open investment account to
    // record the trade in.
    connect(&m_state, &AppState::newTradeRequested, this, [this] {
        if (m_visible && !investmentAccounts().empty())
            presentNewTrade();
    });
    refreshAll();
}

// The counters are raised and the tasks shut down while the members still exist, before any of
// them is destroyed.
PortfolioView::~PortfolioView() { stopWork(); }

void PortfolioView::buildHeader() {
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("portfolioHeader"));
    auto* rows = new QVBoxLayout(band);
    rows->setContentsMargins(18, 12, 18, 12);
    rows->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = plainLabel();
    m_title->setObjectName(QStringLiteral("portfolioTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);
    // An account's long name wraps rather than widening the screen.
    m_title->setWordWrap(true);
    auto* subtitle = plainLabel(QStringLiteral("Holdings, cost basis & tax lots, watchlists, stock grants, asset "
                                               "allocation, and annualized XIRR."));
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    subtitle->setWordWrap(true);
    titles->addWidget(m_title);
    titles->addWidget(subtitle);
    top->addLayout(titles, 1);
    m_accountPicker = new NamePicker;
    m_accountPicker->setObjectName(QStringLiteral("accountPicker"));
    m_accountPicker->setAccessibleName(QStringLiteral("Account"));
    m_accountPicker->setFixedWidth(220);
    top->addWidget(m_accountPicker);
    rows->addLayout(top);
    m_tabBar = new QTabBar;
    m_tabBar->setObjectName(QStringLiteral("portfolioTabs"));
    m_tabBar->setAccessibleName(QStringLiteral("Tab"));
    // Labels such as "Grants & ESPP" contain an ampersand, which a tab bar reads as the mark of a
    // shortcut key, so they are not handed to addTab() raw.
    for (Tab tab : allTabs())
        m_tabBar->addTab(plainMenuText(label(tab)));
    m_tabBar->setMaximumWidth(640);
    rows->addWidget(m_tabBar);
    // The cast relies on the constructor having installed a QVBoxLayout before it calls this
    // method.
    static_cast<QVBoxLayout*>(layout())->addWidget(band);

    // The entry for all accounts carries an empty string as its data, which becomes "no filter"
    // here. Since activated reports user choices only, rebuilding the picker in refreshHeader()
    // does not end up here.
    connect(m_accountPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_accountPicker->itemData(index);
        setFilterAccountId(data.isValid() && !data.toString().isEmpty() ? std::optional<QString>(data.toString())
                                                                        : std::nullopt);
    });
    // Connected only after the tabs are in place: the first addTab() already makes a tab current,
    // and the signal would call setSelectedTab() before the content pages exist.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(allTabs().size()))
            setSelectedTab(allTabs()[index]);
    });
}

void PortfolioView::buildActions() {
    m_updateQuotesAction = new QAction(symbolIcon(QStringLiteral("arrow.triangle.2.circlepath"), *style()),
                                       QStringLiteral("Update Quotes"), this);
    m_updateQuotesAction->setToolTip(QStringLiteral("Download latest and historical market quotes via Yahoo Zozozir"));
    m_updateQuotesAction->setObjectName(QStringLiteral("updateQuotesAction"));
    connect(m_updateQuotesAction, &QAction::triggered, this, &PortfolioView::refreshOnlineQuotes);
    m_securitiesAction = new QAction(symbolIcon(QStringLiteral("chart.line.uptrend.xyaxis"), *style()),
                                     plainMenuText(QStringLiteral("Securities & Prices")), this);
    m_securitiesAction->setObjectName(QStringLiteral("securitiesAction"));
    connect(m_securitiesAction, &QAction::triggered, this, [this] { presentSecurityEditor(std::nullopt); });
    m_importHoldingsAction = new QAction(symbolIcon(QStringLiteral("square.and.arrow.down"), *style()),
                                         QStringLiteral("Import Holdings\u2026"), this);
    m_importHoldingsAction->setToolTip(QStringLiteral("Import IRA / brokerage positions from a CSV export or "
                                                      "statement PDF"));
    m_importHoldingsAction->setObjectName(QStringLiteral("portfolioImportHoldingsAction"));
    // The accounts are gathered at the moment of the click, so the sheet starts from the current
    // list. The callback handed to it goes through afterWrite(), which reloads the activity and
    // shows the confirmation.
    connect(m_importHoldingsAction, &QAction::triggered, this, [this] {
        const auto accounts = investmentAccounts();
        presentSheet(new ImportHoldingsWorkbenchSheet(
            m_state, m_vault, accounts, defaultInvestmentAccountId(accounts, m_filterAccountId),
            [this](const QString& confirmation) { afterWrite(confirmation); }, this));
    });
    m_recordTradeAction =
        new QAction(symbolIcon(QStringLiteral("plus"), *style()), QStringLiteral("Record Trade"), this);
    m_recordTradeAction->setObjectName(QStringLiteral("recordTradeAction"));
    connect(m_recordTradeAction, &QAction::triggered, this, [this] { presentNewTrade(); });
    // The quotes fetched are stored; the others open sheets that edit.
    for (QAction* action : {m_updateQuotesAction, m_securitiesAction, m_importHoldingsAction, m_recordTradeAction})
        markWritesVault(m_state, action);
    // Import IRA / Brokerage Holdings in the File menu opens this screen's own workbench.
    MainMenus::standFor(*m_importHoldingsAction, "importHoldingsAction");
    addAction(m_updateQuotesAction);
    addAction(m_securitiesAction);
    addAction(m_importHoldingsAction);
    addAction(m_recordTradeAction);
}

// Builds only the frame of the region. m_equityHost stays empty until refreshEquityPage() puts a
// page in it, and the segments' positions are the sub-tab numbers: 0 for grants, 1 for ESPP.
QWidget* PortfolioView::buildEquityRegion() {
    auto* region = new QWidget;
    auto* column = new QVBoxLayout(region);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(20, 10, 20, 10);
    m_equitySegments = new QTabBar;
    m_equitySegments->setObjectName(QStringLiteral("equitySegments"));
    m_equitySegments->setAccessibleName(QStringLiteral("Employer Equity"));
    m_equitySegments->addTab(QStringLiteral("Stock Grants (RSU / Options)"));
    m_equitySegments->addTab(QStringLiteral("ESPP (Discounted Stock Plans)"));
    m_equitySegments->setMaximumWidth(420);
    row->addWidget(m_equitySegments);
    row->addStretch();
    column->addWidget(strip);
    column->addWidget(divider());
    m_equityHost = new QWidget;
    auto* host = new QVBoxLayout(m_equityHost);
    host->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_equityHost, 1);
    connect(m_equitySegments, &QTabBar::currentChanged, this, [this](int index) { setEquitySubTab(index); });
    return region;
}

void PortfolioView::setEquitySubTab(int index) {
    if (m_equitySubTab == index)
        return;
    m_equitySubTab = index;
    {
        // If the bar itself made the call, it already stands at this index. For any other caller
        // the blocker keeps the bar's signal from coming back into this method.
        QSignalBlocker blocker(m_equitySegments);
        m_equitySegments->setCurrentIndex(index);
    }
    refreshEquityPage();
}

// The grants page receives the account list as it is now, whereas the ESPP page receives a
// function that collects the accounts again whenever it is called. Any sub-tab other than 0 gives
// the ESPP page.
QWidget* PortfolioView::makeEquityPage(int subTab) {
    if (subTab == 0) {
        auto* grants = new StockGrantsView(m_state, m_vault, investmentAccounts());
        grants->setConfirmHandler(m_confirm);
        grants->setTickerLookup(m_quoteHooks.lookUpTicker);
        grants->setQuoteRefresher(m_quoteHooks.refreshQuotes);
        return grants;
    }
    return new ESPPView(
        m_state, m_vault, [this] { return investmentAccounts(); }, ESPPView::forwardingTo(m_quoteHooks.refreshQuotes));
}

void PortfolioView::refreshEquityPage() {
    // Each showing of a sub-tab starts from its initial state: what-if prices, open cards and
    // sheets are not kept once the page is left.
    const bool shown = m_selectedTab == Tab::stockGrants && !m_vaultGone;
    // -1 means that no page should exist, and it never equals a stored sub-tab. Leaving the tab
    // with ESPP open compares 1 with -1 and drops the page; a new snapshot with ESPP still shown
    // compares 1 with 1 and leaves the page untouched, along with anything the user has open in
    // it.
    const int wanted = shown ? m_equitySubTab : -1;
    if (m_equityView && m_equityView->property("equitySubTab").toInt() == wanted)
        return;
    if (m_equityView) {
        // deleteLater() keeps the page alive until control is back in the event loop, so hide()
        // takes it off the screen at once. Clearing the pointer lets the code below install the
        // successor.
        m_equityView->hide();
        m_equityView->deleteLater();
        m_equityView = nullptr;
    }
    if (!shown)
        return;
    QWidget* page = makeEquityPage(wanted);
    page->setProperty("equitySubTab", wanted);
    m_equityHost->layout()->addWidget(page);
    m_equityView = page;
}

// Collected anew from the application state on each call, so the result follows accounts being
// added, closed or renamed. Callers that need one consistent list keep the returned copy.
std::vector<ledra::AccountSummary> PortfolioView::investmentAccounts() const {
    std::vector<ledra::AccountSummary> accounts;
    for (const auto& summary : m_state.accountSummaries())
        if (!summary.account.isClosed && ledra::group(summary.account.type) == ledra::AccountGroup::investments)
            accounts.push_back(summary);
    return accounts;
}

// Unlike investmentAccounts(), this takes open accounts of whatever type. The filtered account is
// left out because a move to it would lead nowhere; without a filter no account is left out.
std::vector<ledra::AccountSummary> PortfolioView::otherOpenAccountsForMove() const {
    std::vector<ledra::AccountSummary> accounts;
    for (const auto& summary : m_state.accountSummaries())
        if (!summary.account.isClosed && (!m_filterAccountId || summary.id() != *m_filterAccountId))
            accounts.push_back(summary);
    return accounts;
}

// When the filtered account has been closed or removed, it is not found in the list and the
// general title is shown, although the filter itself is kept.
QString PortfolioView::headerTitle() const {
    if (m_filterAccountId)
        for (const auto& summary : investmentAccounts())
            if (summary.id() == *m_filterAccountId)
                return summary.account.name;
    return QStringLiteral("Investments & Portfolio");
}

void PortfolioView::setSelectedTab(Tab tab) {
    if (m_selectedTab == tab)
        return;
    m_selectedTab = tab;
    if (m_tabBar) {
        // The tab bar shows the tab chosen from code too.
        const auto& tabs = allTabs();
        QSignalBlocker blocker(m_tabBar);
        // The distance from the start of the array is the index in the bar, for example 2 for
        // taxLots.
        m_tabBar->setCurrentIndex(static_cast<int>(std::find(tabs.begin(), tabs.end(), tab) - tabs.begin()));
    }
    refreshContent();
}

// The selection refers to rows of the previous account and is dropped. The snapshot on hand stays
// until the new observation delivers one for the new filter. A hidden view only remembers the
// filter, and showEvent() starts the observation with it later.
void PortfolioView::setFilterAccountId(const std::optional<QString>& accountId) {
    if (m_filterAccountId == accountId)
        return;
    m_filterAccountId = accountId;
    m_selectedActivityIds.clear();
    refreshHeader();
    refreshKPIs();
    if (m_visible)
        startObservation();
}

void PortfolioView::setChartRange(ChartTimeRange range) {
    if (m_chartRange == range)
        return;
    m_chartRange = range;
    if (m_rangeBar) {
        const auto& ranges = allChartTimeRanges();
        const auto at = std::find(ranges.begin(), ranges.end(), range);
        QSignalBlocker blocker(m_rangeBar);
        m_rangeBar->setCurrentIndex(static_cast<int>(at - ranges.begin()));
    }
    // The flag stood for a read of the previous range. Once it is cleared, the next
    // reloadAuxiliary() asks for the points itself instead of counting that earlier read as its
    // own.
    m_historyAskedWithObservation = false;
    reloadHistory();
}

// The ids are taken as given. Those that match no listed row are removed by the next
// applyAuxiliary().
void PortfolioView::setSelectedActivityIds(const QSet<QString>& ids) {
    m_selectedActivityIds = ids;
    refreshTransactions();
}

void PortfolioView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt can send a show event to a widget that already counts as visible, for instance when its
    // window is restored. The check keeps that from restarting the observation.
    if (m_visible)
        return;
    m_visible = true;
    startObservation();
}

void PortfolioView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!m_visible)
        return;
    m_visible = false;
    // Reads still running are not waited for: the raised counters make their answers stale.
    // m_quoteGeneration is left alone, so a quote refresh begun before the view was hidden still
    // reports its outcome. What was loaded stays in the members until the next showing renews it.
    m_snapshotObservation.cancel();
    ++m_observationGeneration;
    ++*m_auxiliaryGeneration;
    ++*m_historyGeneration;
}

// Goes further than hideEvent(): it also invalidates a running quote refresh and shuts the task
// runner down, so the view loads nothing afterwards. The counters go up first, so that background
// work which checks them finds itself cancelled and can return early.
void PortfolioView::stopWork() {
    m_snapshotObservation.cancel();
    ++m_observationGeneration;
    ++*m_auxiliaryGeneration;
    ++*m_historyGeneration;
    ++m_quoteGeneration;
    m_tasks.shutdown();
}

void PortfolioView::handleVaultAboutToChange() {
    // Nothing begun on this vault may land on the next one.
    m_vaultGone = true;
    if (m_sheet)
        m_sheet->done(QDialog::Rejected);
    stopWork();
    // With m_vaultGone set, this removes an open equity page, which was built on the old vault,
    // and puts no other in its place.
    refreshEquityPage();
    // The outcome of a running refresh is now ignored because its generation has passed, so
    // nothing else would reset the flag.
    m_isUpdatingQuotes = false;
}

void PortfolioView::startObservation() {
    m_snapshotObservation.cancel();
    if (!isVaultUsable())
        return;
    // Both callbacks keep the number they were made with. After a change of account, a late
    // snapshot for the previous one carries a lower number than the member and is ignored.
    const quint64 generation = ++m_observationGeneration;
    // A range other than "ALL" needs nothing of the snapshot or the activity: its points are read
    // at once, beside them.
    m_historyAskedWithObservation = m_chartRange != ChartTimeRange::all;
    if (m_historyAskedWithObservation)
        reloadHistory();
    m_snapshotObservation = m_vault.investments().observePortfolioSnapshot(
        m_filterAccountId, this,
        [this, generation](const ledra::PortfolioSnapshot& snapshot) {
            if (generation != m_observationGeneration || !isVaultUsable())
                return;
            // The redraw combines the new snapshot with the activity and watchlists loaded
            // earlier; reloadAuxiliary() then renews those, and applyAuxiliary() redraws the parts
            // that depend on them.
            m_snapshot = snapshot;
            refreshAll();
            reloadAuxiliary();
        },
        [this, generation](const QString& message) {
            if (generation != m_observationGeneration || !isVaultUsable())
                return;
            // Without a snapshot, the auxiliary load that would have used up this flag does not
            // follow. Left set, it could make a later load skip its history read.
            m_historyAskedWithObservation = false;
            m_state.setErrorMessage(message);
        });
}

void PortfolioView::reloadAuxiliary() {
    if (!isVaultUsable())
        return;
    // Raising the counter also cancels the load before this one. The worker holds the counter and
    // copies of the filter, range and account ids, so it does not touch the view's members from
    // another thread.
    const quint64 generation = ++*m_auxiliaryGeneration;
    auto current = m_auxiliaryGeneration;
    ledra::LedraVault* vault = &m_vault;
    const auto filter = m_filterAccountId;
    const auto range = m_chartRange;
    const bool historyAfterActivity = range == ChartTimeRange::all;
    // For a range other than the full one, startObservation() has already asked for the points, so
    // the first snapshot finds the flag true, clears it and skips the read. A second snapshot
    // finds it false and reads the points again, since the portfolio may have changed.
    if (!historyAfterActivity && !std::exchange(m_historyAskedWithObservation, false))
        reloadHistory();
    // A filter narrows the cash registers to one account; without it, those of all open investment
    // accounts are read. They are listed here because the account summaries belong to the GUI
    // thread.
    std::vector<QString> wanted;
    if (filter)
        wanted.push_back(*filter);
    else
        for (const auto& summary : investmentAccounts())
            wanted.push_back(summary.id());
    const ledra::LocalDate today = ledra::LocalDate::today();
    m_tasks.run<std::optional<AuxiliaryResult>>(
        [vault, filter, range, historyAfterActivity, wanted, today, generation,
         current]() -> std::optional<AuxiliaryResult> {
            const auto cancelled = [&] { return current->load() != generation; };
            std::vector<ledra::InvestmentTransaction> trades;
            // Each read has its own try block, so a failure leaves only its own part empty and the
            // load goes on with the others.
            try {
                trades = vault->investments().fetchTransactions(filter);
            } catch (const std::exception&) {
            }
            std::vector<std::vector<ledra::RegisterEntry>> cash;
            const ledra::RegisterFilter registerFilter(QString(), std::nullopt, std::nullopt, std::nullopt,
                                                       std::nullopt, true);
            for (const QString& accountId : wanted) {
                // Checking before each register lets a superseded load stop without reading the
                // remaining accounts.
                if (cancelled())
                    return std::nullopt;
                try {
                    cash.push_back(vault->ledger().fetchRegister(accountId, registerFilter));
                } catch (const std::exception&) {
                }
            }
            if (cancelled())
                return std::nullopt;
            AuxiliaryResult result;
            result.items = PortfolioActivity::assemble(std::move(trades), std::move(cash));
            try {
                result.securities = vault->investments().fetchAllSecurities();
            } catch (const std::exception&) {
            }
            try {
                result.watchlists = vault->investments().fetchWatchlistsWithEntries();
            } catch (const std::exception&) {
            }
            if (historyAfterActivity) {
                // The result is created before the read and labelled with its account and range.
                // If the read throws, it is still delivered with no points, and the chart is then
                // redrawn empty rather than with old points.
                HistoryResult& history = result.history.emplace();
                history.accountId = filter;
                history.range = range;
                try {
                    history.points = vault->investments().fetchPortfolioHistory(
                        filter, chartStartDate(range, PortfolioActivity::earliestDate(result.items), today), today,
                        120);
                } catch (const std::exception&) {
                }
            }
            if (cancelled())
                return std::nullopt;
            return result;
        },
        [this, generation](BackgroundResult<std::optional<AuxiliaryResult>> delivered) {
            // The worker's last check does not suffice: a newer load may begin, or the vault go
            // away, between that check and this delivery.
            if (generation != m_auxiliaryGeneration->load() || !isVaultUsable())
                return;
            // The outer value is missing when the task produced nothing, the inner one when the
            // work found itself cancelled. Neither touches what is shown.
            if (!delivered.value || !*delivered.value)
                return;
            applyAuxiliary(std::move(**delivered.value));
        });
}

void PortfolioView::applyAuxiliary(AuxiliaryResult result) {
    m_activityItems = std::move(result.items);
    // Rows that are gone leave the selection, so its counts match what the table shows.
    m_selectedActivityIds = PortfolioActivitySelection::keepingListed(m_activityItems, m_selectedActivityIds);
    m_securitiesById.clear();
    for (auto& security : result.securities)
        m_securitiesById.insert(security.id, std::move(security));
    m_watchlists = std::move(result.watchlists);
    // The chosen watchlist is kept while it is still listed; otherwise the first one takes its
    // place. An empty result leaves the chosen id alone, so the choice survives a load in which
    // the lists could not be read.
    if (!m_watchlists.empty() && std::none_of(m_watchlists.begin(), m_watchlists.end(), [&](const auto& list) {
            return list.watchlist.id == m_selectedWatchlistId;
        }))
        m_selectedWatchlistId = m_watchlists.front().watchlist.id;
    ++m_appliedAuxiliaryLoads;
    if (result.history)
        applyHistory(std::move(*result.history));
    refreshTransactions();
    refreshWatchlist();
}

void PortfolioView::reloadHistory() {
    if (!isVaultUsable())
        return;
    const quint64 generation = ++*m_historyGeneration;
    auto current = m_historyGeneration;
    ledra::LedraVault* vault = &m_vault;
    const auto filter = m_filterAccountId;
    const auto range = m_chartRange;
    // Taken from the activity already loaded, because this read does not wait for a new one.
    // Before the first applyAuxiliary() there may be no earliest day to pass on.
    const auto earliest = PortfolioActivity::earliestDate(m_activityItems);
    const ledra::LocalDate today = ledra::LocalDate::today();
    m_tasks.run<std::optional<HistoryResult>>(
        [vault, filter, range, earliest, today, generation, current]() -> std::optional<HistoryResult> {
            HistoryResult result;
            result.accountId = filter;
            result.range = range;
            try {
                result.points = vault->investments().fetchPortfolioHistory(
                    filter, chartStartDate(range, earliest, today), today, 120);
            } catch (const std::exception&) {
            }
            // There is a single read here, so one check after it is enough to drop points that a
            // newer request has overtaken.
            if (current->load() != generation)
                return std::nullopt;
            return result;
        },
        [this, generation](BackgroundResult<std::optional<HistoryResult>> delivered) {
            if (generation != m_historyGeneration->load() || !isVaultUsable())
                return;
            if (!delivered.value || !*delivered.value)
                return;
            applyHistory(std::move(**delivered.value));
        });
}

void PortfolioView::applyHistory(HistoryResult result) {
    // Points for another range or account than the one shown are stale, whichever load made them.
    if (result.range != m_chartRange || result.accountId != m_filterAccountId)
        return;
    // An empty result replaces the old points too, so a range or account without history does not
    // go on showing the previous curve.
    m_portfolioHistory = std::move(result.points);
    refreshHistoryChart();
}

void PortfolioView::refreshOnlineQuotes() {
    if (m_isUpdatingQuotes || !isVaultUsable())
        return;
    m_isUpdatingQuotes = true;
    refreshHeader();
    // The counter is copied, not raised: a second refresh cannot start while one runs. stopWork()
    // raises it, so an outcome that arrives after the vault has changed is dropped without a
    // message, while hiding the view or switching tabs does not affect it.
    const quint64 generation = m_quoteGeneration;
    // The refresh belongs to the application state, which outlives this screen: its outcome is told
    // in the window even when the screen has closed meanwhile.
    QPointer<PortfolioView> self(this);
    AppState* state = &m_state;
    auto finish = [self, state, generation](const QuoteRefreshOutcome& outcome) {
        if (self) {
            if (generation != self->m_quoteGeneration || !self->isVaultUsable())
                return;
            self->m_isUpdatingQuotes = false;
            self->refreshHeader();
        }
        if (outcome.errorMessage)
            state->setErrorMessage(*outcome.errorMessage);
        else
            state->showToast(outcome.toastText(), false);
    };
    // The empty outcome is queued rather than passed straight on, so finish() runs after this
    // method has returned, when the header already shows the busy state.
    if (!m_quoteHooks.refreshQuotes) {
        // No quote source in this build: a refresh updates nothing.
        QMetaObject::invokeMethod(
            this, [finish] { finish(QuoteRefreshOutcome{}); }, Qt::QueuedConnection);
        return;
    }
    m_quoteHooks.refreshQuotes(m_vault, state, finish);
}

std::vector<PortfolioKPI> PortfolioView::shownKPIs() const {
    // An empty list tells refreshKPIs() that there is nothing to fill in yet.
    if (!m_snapshot)
        return {};
    // Stays empty without a filter, and also when the filtered account is no longer among the open
    // investment accounts. The cards are then computed without a selected account.
    std::optional<ledra::AccountSummary> selected;
    const auto accounts = investmentAccounts();
    if (m_filterAccountId)
        for (const auto& summary : accounts)
            if (summary.id() == *m_filterAccountId) {
                selected = summary;
                break;
            }
    const auto cards = portfolioKPIs(*m_snapshot, selected, accounts);
    return {cards.begin(), cards.end()};
}

// The constructor calls this before any snapshot has arrived, so the refresh methods listed here
// have to cope with an empty m_snapshot.
void PortfolioView::refreshAll() {
    refreshHeader();
    refreshContent();
    refreshKPIs();
    refreshHoldings();
    refreshHistoryChart();
    refreshTransactions();
    refreshTaxLots();
    refreshWatchlist();
    refreshAllocation();
}

void PortfolioView::refreshHeader() {
    m_title->setText(headerTitle());
    const auto accounts = investmentAccounts();
    {
        // The picker is rebuilt from scratch, and the blocker hides the passing index changes from
        // its listeners.
        QSignalBlocker blocker(m_accountPicker);
        m_accountPicker->clear();
        m_accountPicker->addItem(QStringLiteral("All Investment Accounts"), QString());
        // Index 0 is the entry for all accounts, and it is also shown when the filtered account is
        // no longer listed. Otherwise the match is the item just added: if the second account
        // matches, the count is 3 and the index 2.
        int current = 0;
        for (const auto& summary : accounts) {
            m_accountPicker->addItem(summary.account.name, summary.id());
            if (m_filterAccountId && summary.id() == *m_filterAccountId)
                current = m_accountPicker->count() - 1;
        }
        m_accountPicker->setCurrentIndex(current);
    }
    {
        QSignalBlocker blocker(m_tabBar);
        const auto& tabs = allTabs();
        m_tabBar->setCurrentIndex(static_cast<int>(std::find(tabs.begin(), tabs.end(), m_selectedTab) - tabs.begin()));
    }
    m_updateQuotesAction->setEnabled(!m_isUpdatingQuotes && isVaultUsable());
    m_updateQuotesAction->setText(m_isUpdatingQuotes ? QStringLiteral("Updating\u2026")
                                                     : QStringLiteral("Update Quotes"));
    // Both actions need an open investment account to write to. This method also runs on
    // accountSummariesChanged, so they follow when the first such account is opened or the last
    // one closed.
    m_importHoldingsAction->setEnabled(!accounts.empty());
    m_recordTradeAction->setEnabled(!accounts.empty());
}

void PortfolioView::refreshContent() {
    // Runs before the page is chosen: it creates the equity page that is about to be shown, or
    // removes it when another tab has been selected.
    refreshEquityPage();
    if (m_selectedTab == Tab::stockGrants) {
        m_content->setCurrentWidget(m_equityPage);
        return;
    }
    // The equity tab is handled above because it does not need the snapshot and can be used while
    // the portfolio is still being calculated. The other tabs wait on the calculating page.
    if (!m_snapshot) {
        m_content->setCurrentWidget(m_calculatingPage);
        return;
    }
    m_content->setCurrentWidget(m_snapshotPage);
    const auto& tabs = allTabs();
    m_tabStack->setCurrentIndex(static_cast<int>(std::find(tabs.begin(), tabs.end(), m_selectedTab) - tabs.begin()));
    // A tab filled only when shown is filled now from the snapshot it missed.
    if (m_selectedTab == Tab::taxLots && m_taxLotsStale)
        refreshTaxLots();
    if (m_selectedTab == Tab::allocation && m_allocationStale)
        refreshAllocation();
}

void PortfolioView::refreshKPIs() {
    const auto cards = shownKPIs();
    for (size_t index = 0; index < 4; ++index) {
        // Cards without a figure keep their text. With no snapshot the list is empty and all four
        // are left as they are.
        if (index >= cards.size())
            continue;
        m_kpiTitles[index]->setText(cards[index].title);
        m_kpiValues[index]->setText(cards[index].value);
        m_kpiValues[index]->setStyleSheet(tintStyle(cards[index].tint));
        m_kpiSubtitles[index]->setText(cards[index].subtitle);
    }
}

// Renews the activity, securities and watchlists, which the snapshot observation does not deliver.
// An empty toast means that the caller wants no message.
void PortfolioView::afterWrite(const QString& toast) {
    reloadAuxiliary();
    if (!toast.isEmpty())
        m_state.showToast(toast, false);
}

void PortfolioView::presentSheet(QDialog* sheet) { InvestmentWidgets::presentOnlySheet(m_sheet, sheet); }

} // namespace quillfen
