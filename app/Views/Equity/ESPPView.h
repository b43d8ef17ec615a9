#pragma once

#include "Models/Equity/ESPPPortfolioSummary.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/LocalDate.h"
#include "Services/Common/BackgroundTasks.h"
#include "Services/Investments/QuoteRefreshOutcome.h"
#include "Views/Common/ConfirmationPrompt.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class SummaryTile;

// The dashboard of the employee stock purchase plans, a page of the portfolio's "Grants & ESPP"
// tab: four portfolio tiles, the annual-limit warning, one card per plan with its projection,
// offering progress and limit use, the open ESPP lots and the realised ESPP sales. It observes
// nothing: each time it is shown, and after each of its own writes and sheets, it loads the ESPP
// summary off the GUI thread; a load that a newer one replaced, or that ends after the page was
// left or the vault went, is dropped. A load that fails shows its sentence in place of the plans.
class ESPPView : public QWidget {
    Q_OBJECT

public:
    // The open investment, retirement and education accounts the sheets offer, asked for each time
    // a sheet opens.
    using AccountsSource = std::function<std::vector<ledra::AccountSummary>()>;
    using Today = std::function<ledra::LocalDate()>;

    ESPPView(AppState& state, ledra::LedraVault& vault, AccountsSource accounts, QuoteRefresher refresher = {},
             QWidget* parent = nullptr, BackgroundTasks::Executor executor = {});
    ~ESPPView() override;

    // A refresher that runs whatever `held` holds when it is called: a host that is given its
    // refresher after building the page still hands it on.
    [[nodiscard]] static QuoteRefresher forwardingTo(const QuoteRefresher& held);

    void setConfirmHandler(ConfirmHandler handler) { m_confirm = std::move(handler); }
    void setToday(Today today) { m_today = std::move(today); }

    [[nodiscard]] const ledra::ESPPPortfolioSummary& summary() const { return m_summary; }
    [[nodiscard]] const std::optional<QString>& loadError() const { return m_loadError; }
    // How many loads have been applied, for tests waiting on one.
    [[nodiscard]] int appliedLoads() const { return m_appliedLoads; }

    void reload();
    // The plan card's actions. Deleting asks first; a failure goes to "Notice".
    void logPaycheck(const QString& planId);
    void requestDeletePlan(const QString& planId);
    void presentNewPlan();
    void presentPlanEditor(const QString& planId);
    void presentPurchase(const QString& planId);
    [[nodiscard]] QDialog* presentedSheet() const { return m_sheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stopWork();
    void applySummary(ledra::ESPPPortfolioSummary summary);
    void rebuildBody();
    void refreshTiles();
    [[nodiscard]] QWidget* buildPlanCard(const ledra::ESPPPlanSummary& summary);
    [[nodiscard]] QWidget* buildLotsSection() const;
    [[nodiscard]] QWidget* buildSalesSection() const;
    [[nodiscard]] QWidget* buildEmptyState();
    [[nodiscard]] QWidget* buildLoadError() const;
    [[nodiscard]] const ledra::ESPPPlanSummary* planSummary(const QString& planId) const;
    void presentSheet(QDialog* sheet);
    void sheetSucceeded(const QString& confirmation);
    [[nodiscard]] bool isVaultUsable() const { return !m_vaultGone; }

    AppState& m_state;
    ledra::LedraVault& m_vault;
    AccountsSource m_accounts;
    QuoteRefresher m_refresher;
    BackgroundTasks m_tasks;
    ConfirmHandler m_confirm;
    Today m_today;
    bool m_vaultGone = false;
    bool m_visible = false;

    ledra::ESPPPortfolioSummary m_summary;
    std::optional<QString> m_loadError;
    int m_appliedLoads = 0;
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    QPointer<QDialog> m_sheet;

    std::vector<SummaryTile*> m_tiles;
    QWidget* m_tileRow = nullptr;
    QWidget* m_capWarning = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace quillfen
