#include "Services/Investments/InvestmentService.h"

#include "Persistence/DbWriter.h"
#include "Services/Investments/QuoteProvider.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace ledra {

namespace {

// Requests in flight at once: enough that one slow server does not hold up the others, few enough
// not to crowd the quote service.
constexpr int kConcurrentRequests = 4;

enum class Fetched { updated, failed, slow };

} // namespace

QuoteFetchSummary InvestmentService::refreshQuotes(QuoteProvider& provider, const QString& range) {
    const std::vector<Security> securities = fetchAllSecurities();
    std::vector<Fetched> outcomes(securities.size(), Fetched::failed);
    std::vector<int> stored(securities.size(), 0);
    std::atomic<std::size_t> next{0};
    const QString source = provider.providerName();
    // Each worker takes the next security until none is left; every security's slot is written by
    // the one worker that took it.
    const auto work = [&] {
        for (std::size_t i = next++; i < securities.size(); i = next++) {
            const Security& security = securities[i];
            std::vector<FetchedQuotePoint> points;
            try {
                points = provider.fetchHistory(security.symbol, range);
            } catch (const QuoteProvider::ServiceError& error) {
                outcomes[i] = error.timedOut() ? Fetched::slow : Fetched::failed;
                continue;
            } catch (const std::exception&) {
                continue;
            }
            if (points.empty())
                continue;
            try {
                stored[i] = storePriceHistory(security.id, points, source);
                outcomes[i] = Fetched::updated;
            } catch (const std::exception&) {
            }
        }
    };
    const int workers = std::min<int>(kConcurrentRequests, static_cast<int>(securities.size()));
    if (workers > 0) {
        QThreadPool pool;
        pool.setMaxThreadCount(workers);
        for (int worker = 0; worker < workers; ++worker)
            pool.start(work);
        pool.waitForDone();
    }

    QuoteFetchSummary summary;
    for (std::size_t i = 0; i < securities.size(); ++i) {
        const QString& symbol = securities[i].symbol;
        if (outcomes[i] == Fetched::updated) {
            summary.updatedSymbols.push_back(symbol);
            summary.totalPricePointsStored += stored[i];
            continue;
        }
        summary.failedSymbols.push_back(symbol);
        if (outcomes[i] == Fetched::slow)
            summary.slowSymbols.push_back(symbol);
    }
    return summary;
}

int InvestmentService::refreshQuotes(const Security& security, QuoteProvider& provider, const QString& range) {
    const std::vector<FetchedQuotePoint> points = provider.fetchHistory(security.symbol, range);
    return storePriceHistory(security.id, points, provider.providerName());
}

int InvestmentService::storePriceHistory(const QString& securityId, const std::vector<FetchedQuotePoint>& points,
                                         const QString& source) {
    if (points.empty())
        return 0;
    m_writer.write([&](Connection& c) {
        for (const FetchedQuotePoint& point : points)
            (void)upsertPrice(c, securityId, point.date, point.closePrice, source);
    });
    return static_cast<int>(points.size());
}

} // namespace ledra
