#pragma once

#include "Models/Equity/StockGrantPortfolioSummary.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Common/BackgroundTasks.h"
#include "Services/Investments/QuoteRefreshOutcome.h"
#include "Services/Investments/TickerLookup.h"
#include "Views/Common/ConfirmationPrompt.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The stock grants half of the portfolio's "Grants & ESPP" tab: the four metric tiles, the
// withholding-gap warning, the vesting payout chart and one card per grant with its what-if price
// slider and tranche table. It owns the screen's state (the last summary, the what-if prices,
// which cards are open) and presents the grant sheets. It observes nothing: the summary is loaded
// in the background when the screen is shown, after each of its writes and after each what-if
// change, each load numbered so that only the latest one lands. Failures are shown: a failed
// load in place of the grants, a failed dashboard action as "Notice", a failed sheet write on the
// sheet's own red line.
class StockGrantsView : public QWidget {
    Q_OBJECT

public:
    // Opens files for the grant import (PDFs, several at once); empty when the user cancels.
    using OpenFilesPanel = std::function<QStringList(QWidget* parent)>;

    StockGrantsView(AppState& state, ledra::LedraVault& vault, std::vector<ledra::AccountSummary> investmentAccounts,
                    QWidget* parent = nullptr, BackgroundTasks::Executor executor = {});
    ~StockGrantsView() override;

    void setConfirmHandler(ConfirmHandler handler) { m_confirm = std::move(handler); }
    void setTickerLookup(TickerLookup lookup) { m_tickerLookup = std::move(lookup); }
    void setQuoteRefresher(QuoteRefresher refresher) { m_quoteRefresher = std::move(refresher); }
    void setOpenFilesPanel(OpenFilesPanel panel) { m_openFiles = std::move(panel); }

    [[nodiscard]] const ledra::StockGrantPortfolioSummary& summary() const { return m_summary; }
    // The sentence of the last load when it failed; none once a load succeeds.
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    [[nodiscard]] int appliedLoads() const { return m_appliedLoads; }
    [[nodiscard]] const QHash<QString, ledra::MoneyAmount>& whatIfPrices() const { return m_whatIfPrices; }
    [[nodiscard]] const QSet<QString>& expandedGrantIds() const { return m_expandedGrantIds; }
    [[nodiscard]] int timelineGranularity() const { return m_timelineGranularity; }
    void setTimelineGranularity(int granularity);

    void reload(bool includeTaxCheck);

    // The cards' controls.
    void setWhatIfPrice(const QString& grantId, double dollars);
    void resetWhatIfPrice(const QString& grantId);
    void resetAllWhatIfPrices();
    void toggleExpanded(const QString& grantId);

    // The sheets, at most one at a time.
    void presentNewGrant();
    void presentImport();
    void presentEditor(const QString& grantId);
    void presentVestRecorder(const QString& grantId, const QString& trancheId);
    void presentManualPrice(const QString& grantId);
    // Marks a grant card's control whose action writes (see markWritesVault).
    void markWrites(QWidget& control) const;
    void presentTrancheEditor(const QString& grantId, const QString& trancheId);
    void presentCustomTranche(const QString& grantId);
    [[nodiscard]] QDialog* presentedSheet() const { return m_sheet; }

    // The tranche table's writes; each failure goes to "Notice" and toasts nothing.
    void undoVest(const QString& grantId, const QString& trancheId);
    // Asks first.
    void requestDeleteGrant(const QString& grantId);
    // The price and tranche sheets' writes: the failure's sentence, or none once stored.
    std::optional<QString> saveManualPrice(const QString& grantId, ledra::MoneyAmount price,
                                           const ledra::LocalDate& date);
    std::optional<QString> saveTranche(const ledra::VestingTranche& tranche);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class GrantCard;

    [[nodiscard]] const ledra::StockGrantSummary* grantSummary(const QString& grantId) const;
    void applySummary(ledra::StockGrantPortfolioSummary summary);
    void afterSheetMessage(const QString& message);
    void presentSheet(QDialog* sheet);
    void refresh();
    void refreshTiles();
    void refreshTimeline();
    void refreshCards();
    void stopWork();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::vector<ledra::AccountSummary> m_accounts;
    BackgroundTasks m_tasks;
    ConfirmHandler m_confirm;
    TickerLookup m_tickerLookup;
    QuoteRefresher m_quoteRefresher;
    OpenFilesPanel m_openFiles;
    bool m_visible = false;
    bool m_vaultGone = false;

    ledra::StockGrantPortfolioSummary m_summary = ledra::StockGrantPortfolioSummary::empty();
    std::optional<QString> m_loadError;
    int m_timelineGranularity = 0;
    QHash<QString, ledra::MoneyAmount> m_whatIfPrices;
    QSet<QString> m_expandedGrantIds;
    quint64 m_loadGeneration = 0;
    int m_appliedLoads = 0;
    QPointer<QDialog> m_sheet;

    QPushButton* m_resetWhatIf = nullptr;
    std::vector<QLabel*> m_tileValues;
    std::vector<QLabel*> m_tileSubtitles;
    QFrame* m_warning = nullptr;
    QLabel* m_warningText = nullptr;
    QFrame* m_errorCard = nullptr;
    QLabel* m_errorText = nullptr;
    QFrame* m_emptyCard = nullptr;
    QFrame* m_timelineCard = nullptr;
    QLabel* m_timelineCaption = nullptr;
    QTabBar* m_granularity = nullptr;
    QWidget* m_chartHolder = nullptr;
    QWidget* m_cardsHolder = nullptr;
    QVBoxLayout* m_cardsLayout = nullptr;
    QHash<QString, GrantCard*> m_cards;
};

} // namespace quillfen
