/*
 * Opens the sheets that record and edit trades, cash entries and securities, and the one that
 * charts a price. Each method does nothing once the vault is gone; otherwise it makes a sheet with
 * the view as its parent, gives it the handlers it uses and passes it to presentSheet as the last
 * step. The trade, cash and security sheets report back through callbacks that call afterWrite on
 * the view, so a sheet must not outlive the view, which the parent link sees to.
 */
#include "App/AppState.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Persistence/LedraError.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Investments/InvestmentTransactionSheet.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/Investments/SecurityChartSheet.h"
#include "Views/Investments/SecurityEditorSheet.h"
#include "Views/Ledger/TransactionEditorSheet.h"

#include <QDialog>

namespace quillfen {

void PortfolioView::presentNewTrade(const std::optional<QString>& accountId, const std::optional<QString>& securityId) {
    if (!isVaultUsable())
        return;
    // The account asked for comes first, then the one the screen is narrowed to, then the first of
    // investmentAccounts. With accounts A and B open and no narrowing, a trade started without an
    // account begins on A; with no such account at all the sheet is given none.
    std::optional<QString> defaultAccount = accountId ? accountId : m_filterAccountId;
    if (!defaultAccount) {
        const auto accounts = investmentAccounts();
        if (!accounts.empty())
            defaultAccount = accounts.front().id();
    }
    auto* sheet = new InvestmentTransactionSheet(
        m_state, m_vault, defaultAccount, std::nullopt,
        m_snapshot ? m_snapshot->openLots : std::vector<ledra::OpenTaxLot>{},
        [this](const QString& text) { afterWrite(text); }, this);
    sheet->setConfirmHandler(m_confirm);
    sheet->setTickerLookup(m_quoteHooks.lookUpTicker);
    if (securityId)
        sheet->preselectSecurity(*securityId);
    presentSheet(sheet);
}

void PortfolioView::presentTradeEditor(const ledra::InvestmentTransaction& transaction) {
    if (!isVaultUsable())
        return;
    auto* sheet = new InvestmentTransactionSheet(
        m_state, m_vault, std::nullopt, transaction,
        m_snapshot ? m_snapshot->openLots : std::vector<ledra::OpenTaxLot>{},
        [this](const QString& text) { afterWrite(text); }, this);
    sheet->setConfirmHandler(m_confirm);
    sheet->setTickerLookup(m_quoteHooks.lookUpTicker);
    presentSheet(sheet);
}

void PortfolioView::presentCashEntryEditor(const ledra::RegisterEntry& entry) {
    if (!isVaultUsable())
        return;
    const auto& summaries = m_state.accountSummaries();
    const auto listed = std::find_if(summaries.begin(), summaries.end(), [&](const ledra::AccountSummary& summary) {
        return summary.id() == entry.transaction.accountId;
    });
    if (listed == summaries.end()) {
        // An account the window does not list (closed and hidden, or gone) has no editor to offer.
        m_state.setErrorMessage(errorDescription(ledra::LedraError::accountNotFound(entry.transaction.accountId)));
        return;
    }
    ledra::LedraVault* vault = &m_vault;
    // The returned value tells the sheet whether the draft was stored. A failure has already put
    // its message in the app state when false comes back, and afterWrite runs only once
    // saveTransaction has returned without throwing.
    auto* sheet = new TransactionEditorSheet(
        m_state, listed->account, entry,
        [this, vault](const ledra::TransactionDraft& draft) {
            try {
                (void)vault->ledger().saveTransaction(draft);
            } catch (const std::exception& error) {
                m_state.setErrorMessage(errorDescription(error));
                return false;
            }
            afterWrite(QStringLiteral("Updated transaction"));
            return true;
        },
        this);
    presentSheet(sheet);
}

void PortfolioView::presentSecurityEditor(const std::optional<ledra::Security>& security) {
    if (!isVaultUsable())
        return;
    // Noted before the sheet is made because the callback receives just the stored security, which
    // does not say whether it was new or edited.
    const bool isNew = !security.has_value();
    auto* sheet = new SecurityEditorSheet(
        m_state, m_vault, security,
        [this, isNew](const ledra::Security& stored) {
            afterWrite((isNew ? QStringLiteral("Saved ") : QStringLiteral("Updated ")) + stored.symbol);
        },
        this);
    sheet->setTickerLookup(m_quoteHooks.lookUpTicker);
    presentSheet(sheet);
}

void PortfolioView::presentPriceChart(const ledra::Security& security,
                                      const std::optional<ledra::HoldingPosition>& holding) {
    if (!isVaultUsable())
        return;
    auto* sheet = new SecurityChartSheet(m_state, m_vault, security, holding, this);
    sheet->setHistoryDownload(m_quoteHooks.downloadHistory);
    presentSheet(sheet);
}

} // namespace quillfen
