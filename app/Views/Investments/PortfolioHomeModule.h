#pragma once

#include "Models/Investments/WatchlistWithEntries.h"
#include "Services/Common/BackgroundTasks.h"
#include "Services/Investments/QuoteRefreshOutcome.h"
#include "Views/Investments/PortfolioHomeRead.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillfen {

class AppState;
class HomeModuleRegistry;

// The home dashboard's "Portfolio & Watchlist" module: the portfolio's value and gain from one
// read of the snapshot (the dashboard's, shared by the modules it builds), one watchlist at a time,
// and a quote refresh. The reads run off the GUI thread and are dropped when the vault is replaced.
class PortfolioHomeModule : public QWidget {
    Q_OBJECT

public:
    // Without `read`, the module reads for itself.
    PortfolioHomeModule(AppState& state, QWidget* parent = nullptr, BackgroundTasks::Executor executor = {},
                        PortfolioHomeRead* read = nullptr);

    void setQuoteRefresher(QuoteRefresher refresher) { m_refresher = std::move(refresher); }
    void refreshQuotes();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] QString valueText() const;

private:
    void load();
    void show(const BackgroundResult<PortfolioHomeRead::Figures>& result);
    void showWatchlist();

    AppState& m_state;
    PortfolioHomeRead* m_read = nullptr;
    QuoteRefresher m_refresher;
    bool m_loaded = false;
    bool m_refreshing = false;
    bool m_vaultGone = false;
    std::vector<ledra::WatchlistWithEntries> m_watchlists;
    QLabel* m_value = nullptr;
    QLabel* m_gain = nullptr;
    QComboBox* m_picker = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_refreshButton = nullptr;
};

void registerInvestmentsHomeModules(HomeModuleRegistry& registry);

} // namespace quillfen
