#pragma once

#include "App/Investments/InvestmentQuoteHooks.h"
#include "Models/Investments/PortfolioHistoryPoint.h"
#include "Models/Investments/PortfolioSnapshot.h"
#include "Models/Investments/Security.h"
#include "Models/Investments/WatchlistWithEntries.h"
#include "Models/Ledger/AccountSummary.h"
#include "Persistence/ObservationToken.h"
#include "Services/Common/BackgroundTasks.h"
#include "ViewModels/Investments/ChartTimeRange.h"
#include "ViewModels/Investments/PortfolioActivityItem.h"
#include "ViewModels/Investments/PortfolioActivityTableModel.h"
#include "ViewModels/Investments/PortfolioKPI.h"
#include "Views/Common/ConfirmationPrompt.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QStackedWidget;
class QTabBar;
class QTableView;
class QTableWidget;
class QPushButton;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class EmptyStateView;
class TaxLotTableModel;
class TimeSeriesChartView;

// The investments screen: every open investment, retirement and education account together, or the
// one it is narrowed to. It shows the live portfolio snapshot (summary cards, holdings with the value
// history, tax lots, allocation), the merged trade and cash activity and the watchlists, and opens
// the sheets that record trades and edit securities. It keeps no data of its own: the snapshot
// comes from the engine's observation and the lists from background loads, each numbered so that
// a late result is dropped. When the vault is about to be replaced, its sheets close and every load
// in flight is dropped.
class PortfolioView : public QWidget {
    Q_OBJECT

public:
    enum class Tab { holdings, transactions, taxLots, watchlist, stockGrants, allocation };
    [[nodiscard]] static const std::array<Tab, 6>& allTabs();
    [[nodiscard]] static QString label(Tab tab);
    // Exact labels only.
    [[nodiscard]] static std::optional<Tab> tabFromLabel(const QString& text);

    PortfolioView(AppState& state, ledra::LedraVault& vault, std::optional<QString> initialAccountId,
                  QWidget* parent = nullptr, BackgroundTasks::Executor executor = {});
    ~PortfolioView() override;

    // The online quote work: the refresh, and the look-up and download handed to the sheets.
    void setQuoteHooks(InvestmentQuoteHooks hooks) { m_quoteHooks = std::move(hooks); }
    void setQuoteRefresher(QuoteRefresher refresher) { m_quoteHooks.refreshQuotes = std::move(refresher); }
    void setConfirmHandler(ConfirmHandler handler) { m_confirm = std::move(handler); }
    void setTickerLookup(TickerLookup lookup) { m_quoteHooks.lookUpTicker = std::move(lookup); }

    // The open investment, retirement and education accounts, in the order of the summaries.
    [[nodiscard]] std::vector<ledra::AccountSummary> investmentAccounts() const;
    // Every open account but the one the screen is narrowed to.
    [[nodiscard]] std::vector<ledra::AccountSummary> otherOpenAccountsForMove() const;
    [[nodiscard]] QString headerTitle() const;

    void startObservation();
    void reloadAuxiliary();
    void reloadHistory();
    void refreshOnlineQuotes();

    [[nodiscard]] Tab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(Tab tab);
    [[nodiscard]] const std::optional<QString>& filterAccountId() const { return m_filterAccountId; }
    void setFilterAccountId(const std::optional<QString>& accountId);
    [[nodiscard]] ChartTimeRange chartRange() const { return m_chartRange; }
    void setChartRange(ChartTimeRange range);

    [[nodiscard]] const std::optional<ledra::PortfolioSnapshot>& snapshot() const { return m_snapshot; }
    [[nodiscard]] const std::vector<PortfolioActivityItem>& activityItems() const { return m_activityItems; }
    [[nodiscard]] const std::vector<ledra::PortfolioHistoryPoint>& portfolioHistory() const {
        return m_portfolioHistory;
    }
    [[nodiscard]] const std::vector<ledra::WatchlistWithEntries>& watchlists() const { return m_watchlists; }
    [[nodiscard]] const QSet<QString>& selectedActivityIds() const { return m_selectedActivityIds; }
    void setSelectedActivityIds(const QSet<QString>& ids);
    [[nodiscard]] bool isUpdatingQuotes() const { return m_isUpdatingQuotes; }
    // The cards shown for the current snapshot (empty before the first one).
    [[nodiscard]] std::vector<PortfolioKPI> shownKPIs() const;
    // How many auxiliary loads have been applied, for tests waiting on one.
    [[nodiscard]] int appliedAuxiliaryLoads() const { return m_appliedAuxiliaryLoads; }

    // The activity tab's commands.
    void requestDeleteActivities(const QSet<QString>& ids);
    void deleteSelectedActivities(const QSet<QString>& ids);
    void moveCashActivities(const QSet<QString>& cashTransactionIds, const ledra::AccountSummary& account);
    void editActivity(const QString& itemId);
    // The holdings tab's watchlist menu.
    void addToWatchlist(const ledra::Security& security, const ledra::Watchlist& watchlist);

    // The watchlist tab's commands. Delete asks first; every failure goes to "Notice".
    using OpenFilePanel = std::function<QString(QWidget* parent)>;
    void setOpenFilePanel(OpenFilePanel panel) { m_openFilePanel = std::move(panel); }
    [[nodiscard]] const QString& selectedWatchlistId() const { return m_selectedWatchlistId; }
    void setSelectedWatchlistId(const QString& id);
    void createWatchlist(const QString& name);
    void renameWatchlist(const ledra::Watchlist& watchlist, const QString& name);
    void deleteWatchlist(const ledra::Watchlist& watchlist);
    void addToShownWatchlist(const ledra::Security& security);
    void removeFromWatchlist(const ledra::Security& security, const ledra::Watchlist& watchlist);
    void importQuotesCSVPanel();
    void importQuotesCSVFile(const QString& path);

    // The sheets the screen presents, open at most one at a time.
    void presentNewTrade(const std::optional<QString>& accountId = std::nullopt,
                         const std::optional<QString>& securityId = std::nullopt);
    void presentTradeEditor(const ledra::InvestmentTransaction& transaction);
    void presentCashEntryEditor(const ledra::RegisterEntry& entry);
    void presentSecurityEditor(const std::optional<ledra::Security>& security);
    void presentPriceChart(const ledra::Security& security, const std::optional<ledra::HoldingPosition>& holding);
    [[nodiscard]] QDialog* presentedSheet() const { return m_sheet; }
    // The page the "Grants & ESPP" tab shows now: made afresh each time the tab or its equity
    // sub-tab is shown, and gone when it is left; null while another tab is shown.
    [[nodiscard]] QWidget* equityPage() const { return m_equityView; }
    [[nodiscard]] int equitySubTab() const { return m_equitySubTab; }
    void setEquitySubTab(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct AuxiliaryResult;
    struct HistoryResult {
        std::vector<ledra::PortfolioHistoryPoint> points;
        std::optional<QString> accountId;
        ChartTimeRange range = ChartTimeRange::threeMonths;
    };

    void buildHeader();
    void buildActions();
    QWidget* buildEquityRegion();
    void refreshEquityPage();
    [[nodiscard]] QWidget* makeEquityPage(int subTab);
    QWidget* buildHoldingsTab();
    QWidget* buildTransactionsTab();
    QWidget* buildTaxLotsTab();
    QWidget* buildWatchlistTab();
    QWidget* buildAllocationTab();

    void stopWork();
    void handleVaultAboutToChange();
    void applyAuxiliary(AuxiliaryResult result);
    void applyHistory(HistoryResult result);
    void presentSheet(QDialog* sheet);
    void afterWrite(const QString& toast);
    [[nodiscard]] bool isVaultUsable() const { return !m_vaultGone; }

    void refreshAll();
    void refreshHeader();
    void refreshContent();
    void refreshKPIs();
    void refreshHoldings();
    void refreshHistoryChart();
    void refreshTransactions();
    void refreshSelectionBar();
    void refreshTaxLots();
    void refreshWatchlist();
    void refreshAllocation();
    void showActivityMenu(const QPoint& position);
    void showHoldingMenu(const QPoint& position);
    void showWatchlistMenu(const QPoint& position);
    [[nodiscard]] const ledra::WatchlistWithEntries* shownWatchlist() const;
    [[nodiscard]] std::vector<ledra::WatchlistEntry> shownWatchlistEntries() const;

    AppState& m_state;
    ledra::LedraVault& m_vault;
    BackgroundTasks m_tasks;
    InvestmentQuoteHooks m_quoteHooks;
    ConfirmHandler m_confirm;
    bool m_vaultGone = false;
    bool m_visible = false;
    // The chart's points were asked for when the observation began, beside its first snapshot: that
    // snapshot's own load need not ask again.
    bool m_historyAskedWithObservation = false;

    Tab m_selectedTab = Tab::holdings;
    int m_equitySubTab = 0;
    std::optional<QString> m_filterAccountId;
    std::optional<ledra::PortfolioSnapshot> m_snapshot;
    std::vector<PortfolioActivityItem> m_activityItems;
    QHash<QString, ledra::Security> m_securitiesById;
    std::vector<ledra::WatchlistWithEntries> m_watchlists;
    QString m_selectedWatchlistId = QStringLiteral("watchlist_default");
    bool m_isUpdatingQuotes = false;
    ChartTimeRange m_chartRange = ChartTimeRange::threeMonths;
    std::vector<ledra::PortfolioHistoryPoint> m_portfolioHistory;
    bool m_showPortfolioChart = true;
    QSet<QString> m_selectedActivityIds;
    int m_appliedAuxiliaryLoads = 0;
    // The tabs filled only while shown: a snapshot arrived since they were last filled.
    bool m_taxLotsStale = false;
    bool m_allocationStale = false;

    ledra::ObservationToken m_snapshotObservation;
    // The load of each kind that may still apply; a newer request or a stop moves it on.
    std::shared_ptr<std::atomic<quint64>> m_auxiliaryGeneration = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::atomic<quint64>> m_historyGeneration = std::make_shared<std::atomic<quint64>>(0);
    quint64 m_observationGeneration = 0;
    quint64 m_quoteGeneration = 0;
    QPointer<QDialog> m_sheet;

    // Header, toolbar and regions.
    QLabel* m_title = nullptr;
    QComboBox* m_accountPicker = nullptr;
    QTabBar* m_tabBar = nullptr;
    QAction* m_updateQuotesAction = nullptr;
    QAction* m_securitiesAction = nullptr;
    QAction* m_importHoldingsAction = nullptr;
    QAction* m_recordTradeAction = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_calculatingPage = nullptr;
    QWidget* m_equityPage = nullptr;
    QTabBar* m_equitySegments = nullptr;
    QWidget* m_equityHost = nullptr;
    QPointer<QWidget> m_equityView;
    QWidget* m_snapshotPage = nullptr;
    std::array<QLabel*, 4> m_kpiTitles{};
    std::array<QLabel*, 4> m_kpiValues{};
    std::array<QLabel*, 4> m_kpiSubtitles{};
    QStackedWidget* m_tabStack = nullptr;

    // Holdings.
    QStackedWidget* m_holdingsStack = nullptr;
    EmptyStateView* m_holdingsEmpty = nullptr;
    QPushButton* m_holdingsEmptyButton = nullptr;
    QWidget* m_chartCard = nullptr;
    QLabel* m_chartReadout = nullptr;
    QTabBar* m_rangeBar = nullptr;
    QStackedWidget* m_chartStack = nullptr;
    TimeSeriesChartView* m_chart = nullptr;
    QPushButton* m_chartToggle = nullptr;
    QTableWidget* m_holdingsTable = nullptr;

    // Transactions.
    QStackedWidget* m_activityStack = nullptr;
    QTableView* m_activityTable = nullptr;
    PortfolioActivityTableModel* m_activityModel = nullptr;
    QLabel* m_activityCount = nullptr;
    QPushButton* m_selectAllButton = nullptr;
    QPushButton* m_selectCashButton = nullptr;
    QLabel* m_selectionHint = nullptr;
    QLabel* m_selectedCount = nullptr;
    QPushButton* m_moveButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    bool m_syncingSelection = false;

    // Tax lots, watchlist, allocation.
    QTableView* m_lotsTable = nullptr;
    QTableView* m_gainsTable = nullptr;
    TaxLotTableModel* m_lotsModel = nullptr;
    TaxLotTableModel* m_gainsModel = nullptr;
    QLabel* m_lotsSummary = nullptr;
    QComboBox* m_watchlistPicker = nullptr;
    QPushButton* m_manageWatchlistButton = nullptr;
    QPushButton* m_addExistingButton = nullptr;
    QStackedWidget* m_watchlistStack = nullptr;
    EmptyStateView* m_watchlistEmpty = nullptr;
    QTableWidget* m_watchlistTable = nullptr;
    OpenFilePanel m_openFilePanel;
    QWidget* m_allocationChartHolder = nullptr;
    QTableWidget* m_allocationTable = nullptr;
};

} // namespace quillfen
