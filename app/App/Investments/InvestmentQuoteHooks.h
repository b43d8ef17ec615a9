#pragma once

#include "Services/Investments/PriceHistoryDownload.h"
#include "Services/Investments/QuoteRefreshOutcome.h"
#include "Services/Investments/TickerLookup.h"

#include <QUrl>

#include <optional>

namespace quillfen {

class AppState;

// The online quote work of the investments screens and the home module: the refresh of every
// stored security, a ticker look-up and one security's history download. A part left empty does
// nothing online.
struct InvestmentQuoteHooks {
    QuoteRefresher refreshQuotes;
    TickerLookup lookUpTicker;
    PriceHistoryDownload downloadHistory;

    // Against the quote provider at `chartEndpoint`, or without one at the state's chart address as
    // it stands at each call. The refresh and
    // the download store their prices through the vault's investment service on a worker thread,
    // as jobs of the state rather than of a screen, so they finish and report after the screen that
    // started them has closed. When the vault is about to be replaced they ask the network nothing
    // more, the state waits for a write in progress, and their results are dropped. The look-up
    // touches no vault. A history request ends after historyLimitMs (the provider's own limit when
    // none is given), so that one slow server holds up only its own security.
    [[nodiscard]] static InvestmentQuoteHooks online(AppState& state, std::optional<QUrl> chartEndpoint = std::nullopt,
                                                     std::optional<int> historyLimitMs = std::nullopt);
};

} // namespace quillfen
