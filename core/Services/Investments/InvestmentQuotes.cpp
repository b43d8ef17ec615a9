/*
 * Downloads price histories through a QuoteProvider and stores them as daily prices, for the whole
 * list of securities or for one. The bulk refresh reads the securities, lets a small pool of
 * workers fetch and store them, and builds its summary once the pool is idle. The workers draw
 * work from an atomic index and write into result vectors sized before they start. Both refreshes
 * end in storePriceHistory; the bulk one turns a worker's exceptions into failed symbols, the
 * single one lets them reach the caller.
 */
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
    // Failed is the starting value, so a request that throws, a write that throws or an empty
    // history needs no assignment of its own.
    std::vector<Fetched> outcomes(securities.size(), Fetched::failed);
    std::vector<int> stored(securities.size(), 0);
    std::vector<int> refusedPrices(securities.size(), 0);
    std::vector<int> impossibleTimes(securities.size(), 0);
    std::atomic<std::size_t> next{0};
    const QString source = provider.providerName();
    // Each worker takes the next security until none is left; every security's slots are written by
    // the one worker that took it.
    const auto work = [&] {
        for (std::size_t i = next++; i < securities.size(); i = next++) {
            const Security& security = securities[i];
            std::vector<FetchedQuotePoint> points;
            try {
                // Runs on several pool threads at once with the same provider object, so a
                // provider must allow concurrent calls.
                points = provider.fetchHistory(security.symbol, range);
            } catch (const QuoteProvider::ServiceError& error) {
                outcomes[i] = error.timedOut() ? Fetched::slow : Fetched::failed;
                continue;
            } catch (const std::exception&) {
                continue;
            }
            // Refusals are counted before the write, so they reach the summary even when storing
            // fails.
            for (const FetchedQuotePoint& point : points) {
                if (point.refusal == FetchedQuotePoint::Refusal::price)
                    ++refusedPrices[i];
                else if (point.refusal == FetchedQuotePoint::Refusal::time)
                    ++impossibleTimes[i];
            }
            try {
                stored[i] = storePriceHistory(security.id, points, source);
                // A history of refused bars only yielded nothing.
                if (stored[i] > 0)
                    outcomes[i] = Fetched::updated;
            } catch (const std::exception&) {
                stored[i] = 0;
            }
        }
    };
    const int workers = std::min<int>(kConcurrentRequests, static_cast<int>(securities.size()));
    if (workers > 0) {
        QThreadPool pool;
        pool.setMaxThreadCount(workers);
        for (int worker = 0; worker < workers; ++worker)
            pool.start(work);
        // The workers hold references to this function's locals, so they must finish before the
        // slots are read or the function returns.
        pool.waitForDone();
    }

    QuoteFetchSummary summary;
    for (std::size_t i = 0; i < securities.size(); ++i) {
        const QString& symbol = securities[i].symbol;
        summary.refusedPrices += refusedPrices[i];
        summary.barsWithImpossibleTimes += impossibleTimes[i];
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
    // Counting first means a history without usable points opens no write. The count is of points,
    // not days: two points of the same day count as 2, though the later one replaces the earlier
    // one's price.
    int stored = 0;
    for (const FetchedQuotePoint& point : points)
        stored += point.refusal == FetchedQuotePoint::Refusal::none ? 1 : 0;
    if (stored == 0)
        return 0;
    m_writer.write([&](Connection& c) {
        for (const FetchedQuotePoint& point : points) {
            if (point.refusal == FetchedQuotePoint::Refusal::none)
                (void)upsertPrice(c, securityId, point.date, point.closePrice, source);
        }
    });
    return stored;
}

} // namespace ledra
