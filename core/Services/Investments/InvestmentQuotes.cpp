#include "Services/Investments/InvestmentService.h"

#include "Services/Investments/QuoteProvider.h"

namespace ledra {

QuoteFetchSummary InvestmentService::refreshQuotes(QuoteProvider& provider, const QString& range) {
    const std::vector<Security> securities = fetchAllSecurities();
    QuoteFetchSummary summary;
    for (const Security& security : securities) {
        std::vector<FetchedQuotePoint> points;
        try {
            points = provider.fetchHistory(security.symbol, range);
        } catch (const std::exception&) {
            summary.failedSymbols.push_back(security.symbol);
            continue;
        }
        if (points.empty()) {
            summary.failedSymbols.push_back(security.symbol);
            continue;
        }
        bool allStored = true;
        int stored = 0;
        for (const FetchedQuotePoint& point : points) {
            if (point.refusal == FetchedQuotePoint::Refusal::price) {
                ++summary.refusedPrices;
                continue;
            }
            if (point.refusal == FetchedQuotePoint::Refusal::time) {
                ++summary.barsWithImpossibleTimes;
                continue;
            }
            try {
                recordPrice(security.id, point.date, point.closePrice, provider.providerName());
            } catch (const std::exception&) {
                allStored = false;
                break;
            }
            ++summary.totalPricePointsStored;
            ++stored;
        }
        // A history of refused bars only yielded nothing.
        (allStored && stored > 0 ? summary.updatedSymbols : summary.failedSymbols).push_back(security.symbol);
    }
    return summary;
}

int InvestmentService::refreshQuotes(const Security& security, QuoteProvider& provider, const QString& range) {
    int stored = 0;
    for (const FetchedQuotePoint& point : provider.fetchHistory(security.symbol, range)) {
        if (point.refusal != FetchedQuotePoint::Refusal::none)
            continue;
        recordPrice(security.id, point.date, point.closePrice, provider.providerName());
        ++stored;
    }
    return stored;
}

} // namespace ledra
