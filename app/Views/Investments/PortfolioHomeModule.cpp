/*
 * Builds the dashboard card with the portfolio total, its unrealized gain and one watchlist, and
 * fills it asynchronously. load() asks the read for figures, show() puts the answer on the labels
 * and rebuilds the picker, and showWatchlist() redraws the rows from the lists kept in
 * m_watchlists. refreshQuotes() runs the injected refresher and loads again once it has reported.
 * When the vault is about to change, m_vaultGone is set and stays set, so later loads, deliveries
 * and refreshes return early.
 */
#include "Views/Investments/PortfolioHomeModule.h"

#include "App/AppState.h"
#include "App/Investments/InvestmentQuoteHooks.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Investments/PortfolioKPI.h"
#include "ViewModels/Investments/WatchlistTexts.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeModuleRegistry.h"
#include "Views/Common/WriteControls.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

// A read passed in is used as it is, and the executor is then ignored. Without one the module
// creates its own read, parented to itself, and the executor goes to that.
PortfolioHomeModule::PortfolioHomeModule(AppState& state, QWidget* parent, BackgroundTasks::Executor executor,
                                         PortfolioHomeRead* read)
    : QWidget(parent), m_state(state), m_read(read ? read : new PortfolioHomeRead(state, this, std::move(executor))) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const HomeModuleCard card = HomeModuleCard::make(HomeModuleKey::portfolioTicker);
    // The module answers to the card's name; the frame inside is only its border.
    setObjectName(card.frame->objectName());
    card.frame->setObjectName(QStringLiteral("portfolioTickerCard"));
    outer->addWidget(card.frame);
    m_value = HomeModuleCard::plainLabel(QStringLiteral("Calculating portfolio\u2026"), card.frame);
    m_value->setObjectName(QStringLiteral("portfolioHomeValue"));
    m_gain = HomeModuleCard::plainLabel(QString(), card.frame);
    card.body->addWidget(m_value);
    card.body->addWidget(m_gain);
    auto* row = new QHBoxLayout;
    m_picker = new QComboBox(card.frame);
    m_picker->setObjectName(QStringLiteral("portfolioHomeWatchlist"));
    row->addWidget(m_picker, 1);
    m_refreshButton = new QPushButton(QStringLiteral("Update Quotes"), card.frame);
    m_refreshButton->setObjectName(QStringLiteral("updateQuotesButton"));
    row->addWidget(m_refreshButton);
    card.body->addLayout(row);
    m_rows = new QVBoxLayout;
    card.body->addLayout(m_rows);
    // activated is emitted for a choice by the user, not for the clear() and addItem() calls in
    // show(), which therefore calls showWatchlist() itself.
    connect(m_picker, &QComboBox::activated, this, [this] { showWatchlist(); });
    connect(m_refreshButton, &QPushButton::clicked, this, &PortfolioHomeModule::refreshQuotes);
    // The quotes it fetches are stored.
    markWritesVault(m_state, m_refreshButton);
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] { m_vaultGone = true; });
    load();
}

QString PortfolioHomeModule::valueText() const { return m_value->text(); }

void PortfolioHomeModule::load() {
    if (!m_state.vault() || m_vaultGone)
        return;
    HomeModuleCard::setPending(*this, true);
    m_read->request(*this, [this](const BackgroundResult<PortfolioHomeRead::Figures>& result) { show(result); });
}

void PortfolioHomeModule::show(const BackgroundResult<PortfolioHomeRead::Figures>& result) {
    if (m_vaultGone)
        return;
    m_loaded = true;
    HomeModuleCard::setPending(*this, false);
    // A failed read still ends the pending state and counts as loaded; here only the value label
    // is blanked.
    if (!result.value) {
        m_value->setText(QString());
        return;
    }
    const auto& snapshot = result.value->snapshot;
    m_value->setText(snapshot.totalPortfolioValue.formatted(QStringLiteral("USD")));
    m_gain->setText(snapshot.totalUnrealizedGain.formatted(QStringLiteral("USD"), true) + QStringLiteral(" (") +
                    signedPercentText(snapshot.totalUnrealizedGainPercent) + u')');
    HomeModuleCard::paintNegative(*m_gain, snapshot.totalUnrealizedGain.isNegative());
    // The chosen list's id is taken before clear() empties the picker, so the same list can be
    // selected again below. If that list is gone, the combo box stays on the first item, which it
    // selects itself when an item is added to an empty box.
    const QString shown = m_picker->currentData().toString();
    m_watchlists = result.value->watchlists;
    m_picker->clear();
    for (const auto& list : m_watchlists) {
        m_picker->addItem(list.watchlist.name, list.watchlist.id);
        if (list.watchlist.id == shown)
            m_picker->setCurrentIndex(m_picker->count() - 1);
    }
    showWatchlist();
}

void PortfolioHomeModule::showWatchlist() {
    // takeAt() gives up the layout item but does not delete the label it holds, so both are
    // deleted, the widget first because it is reached through the item.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Picker items and m_watchlists were filled in the same order, so one index serves both. It is
    // -1 when there are no watchlists, and the rows then stay empty.
    const int index = m_picker->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_watchlists.size()))
        return;
    for (const auto& entry : m_watchlists[static_cast<size_t>(index)].entries) {
        QString line = entry.security.symbol + QStringLiteral("  ") + WatchlistTexts::priceText(entry);
        if (const auto change = WatchlistTexts::changeLine(entry))
            line += QStringLiteral("  ") + *change;
        m_rows->addWidget(HomeModuleCard::plainLabel(line, this));
    }
}

void PortfolioHomeModule::refreshQuotes() {
    ledra::LedraVault* vault = m_state.vault();
    if (m_refreshing || !vault || m_vaultGone)
        return;
    m_refreshing = true;
    m_refreshButton->setEnabled(false);
    // The refresh belongs to the application state: the dashboard may be rebuilt while it runs,
    // and its outcome is still told in the window.
    QPointer<PortfolioHomeModule> self(this);
    AppState* state = &m_state;
    // This can run after the module has been destroyed: self is then null, and the outcome is told
    // through the state alone. If the module still exists but its vault is gone, nothing is told
    // and nothing is loaded.
    auto done = [self, state](const QuoteRefreshOutcome& outcome) {
        if (self) {
            self->m_refreshing = false;
            self->m_refreshButton->setEnabled(true);
            if (self->m_vaultGone)
                return;
        }
        if (outcome.errorMessage)
            state->setErrorMessage(*outcome.errorMessage);
        else
            state->showToast(outcome.toastText(), false);
        if (self)
            self->load();
    };
    if (!m_refresher) {
        // The empty outcome is queued, so done() runs from the event loop after this method has
        // returned.
        QMetaObject::invokeMethod(
            this, [done] { done(QuoteRefreshOutcome{}); }, Qt::QueuedConnection);
        return;
    }
    m_refresher(*vault, state, done);
}

void registerInvestmentsHomeModules(HomeModuleRegistry& registry) {
    registry.add(HomeModuleKey::portfolioTicker, [](const HomeModuleContext& context) -> QWidget* {
        if (!context.state.vault())
            return nullptr;
        // The module takes the read kept with the dashboard, so a module built again later finds
        // the figures of its predecessor. It has no parent yet; the caller receives the bare
        // pointer.
        auto* module = new PortfolioHomeModule(context.state, nullptr, {},
                                               &PortfolioHomeRead::of(context.dashboard, context.state));
        module->setQuoteRefresher(InvestmentQuoteHooks::online(context.state).refreshQuotes);
        return module;
    });
}

} // namespace quillfen
