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
        for (const FetchedQuotePoint& point : points) {
            try {
                recordPrice(security.id, point.date, point.closePrice, provider.providerName());
            } catch (const std::exception&) {
                allStored = false;
                break;
            }
            ++summary.totalPricePointsStored;
        }
        (allStored ? summary.updatedSymbols : summary.failedSymbols).push_back(security.symbol);
    }
    return summary;
}

int InvestmentService::refreshQuotes(const Security& security, QuoteProvider& provider, const QString& range) {
    const std::vector<FetchedQuotePoint> points = provider.fetchHistory(security.symbol, range);
    for (const FetchedQuotePoint& point : points)
        recordPrice(security.id, point.date, point.closePrice, provider.providerName());
    return static_cast<int>(points.size());
}

} // namespace ledra
