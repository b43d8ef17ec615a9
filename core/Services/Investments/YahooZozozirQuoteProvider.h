#pragma once

#include "Models/Investments/SecurityLookupResult.h"
#include "Services/Investments/QuoteProvider.h"

#include <QByteArray>
#include <QDateTime>
#include <QUrl>

#include <optional>
#include <stop_token>

namespace ledra {

// The Yahoo Finance chart service: a look-up of one symbol and daily or weekly closing prices.
// Holds only the service's base address, its time limit and a stop; every call is one GET (see
// HttpGet) that blocks the calling thread, so callers run it on a worker thread, and several may
// run at once.
class YahooZozozirQuoteProvider final : public QuoteProvider {
public:
    static constexpr const char* kProviderName = "yahoo";
    static constexpr const char* kDefaultHost = "query1.finance.yahoo.com";
    static constexpr const char* kDefaultPath = "/v8/finance/chart/";
    static constexpr int kLookupTimeoutMs = 12 * 1000;
    // A history request ends after this long, however slowly its answer still arrives.
    static constexpr int kHistoryTimeoutMs = 15 * 1000;
    static constexpr qint64 kMaxReplyBytes = 2 * 1024 * 1024;

    // A transfer that failed, ran out of time, or a reply that is not the chart JSON.
    using ServiceError = QuoteProvider::ServiceError;

    // The chart endpoint of the given host and path over https.
    [[nodiscard]] static QUrl chartAddress(const QString& host, const QString& path);

    // Against the default host and path.
    YahooZozozirQuoteProvider();
    // Against a chart endpoint ending in "/", the symbol following it. A history request ends after
    // historyLimitMs; once `stop` is requested a request in flight is abandoned (a ServiceError).
    explicit YahooZozozirQuoteProvider(QUrl chartEndpoint, int historyLimitMs = kHistoryTimeoutMs,
                                       std::stop_token stop = {});

    [[nodiscard]] QString providerName() const override { return QString::fromLatin1(kProviderName); }

    // Name, kind, latest price and currency of the symbol as typed (trimmed, upper-cased).
    // Throws LedraError::securityNotFound or ServiceError.
    [[nodiscard]] SecurityLookupResult lookup(const QString& symbol) const;
    // Weekly bars for "5y", "10y" and "max", daily ones otherwise.
    [[nodiscard]] std::vector<FetchedQuotePoint> fetchHistory(const QString& symbol, const QString& range) override;
    [[nodiscard]] std::vector<FetchedQuotePoint> fetchHistory(const QString& symbol, const QString& range,
                                                              const QString& interval) const;

    // The bar interval a range asks for.
    [[nodiscard]] static QString intervalForRange(const QString& range);
    // The request address for a symbol, or none when the symbol cannot be one path segment.
    [[nodiscard]] std::optional<QUrl> requestAddress(const QString& symbol, const QString& query) const;

    // Pure readers of the chart JSON. A member of another JSON type than expected fails the whole
    // reply (ServiceError); null counts as absent. A bar whose close the vault cannot hold or whose
    // time names no day comes back as a refused point (FetchedQuotePoint::refusal).
    [[nodiscard]] static SecurityLookupResult parseLookupJSON(const QByteArray& body, const QString& fallbackSymbol);
    [[nodiscard]] static std::vector<FetchedQuotePoint> parseChartJSON(const QByteArray& body);
    // The same with the clock's instant given: a bar dated after the exchange's next day from `now`
    // is refused like one outside years 1 to 9999 (Refusal::time).
    [[nodiscard]] static std::vector<FetchedQuotePoint> parseChartJSON(const QByteArray& body, const QDateTime& now);

private:
    // `limitMs` bounds the wait for data and, when given, the whole request.
    [[nodiscard]] QByteArray request(const QUrl& address, int timeoutMs, const QString& notFoundSymbol,
                                     std::optional<int> limitMs = std::nullopt) const;

    QUrl m_chartEndpoint;
    int m_historyLimitMs = kHistoryTimeoutMs;
    std::stop_token m_stop;
};

} // namespace ledra
