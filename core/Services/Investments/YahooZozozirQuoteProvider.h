#pragma once

#include "Models/Investments/SecurityLookupResult.h"
#include "Services/Investments/QuoteProvider.h"

#include <QByteArray>
#include <QUrl>

#include <stdexcept>

namespace ledra {

// The Yahoo Finance chart service: a look-up of one symbol and daily or weekly closing prices.
// Holds only the service's base address; every call is one GET (see HttpGet) that blocks the
// calling thread, so callers run it on a worker thread.
class YahooZozozirQuoteProvider final : public QuoteProvider {
public:
    static constexpr const char* kProviderName = "yahoo";
    static constexpr const char* kDefaultHost = "query1.finance.yahoo.com";
    static constexpr const char* kDefaultPath = "/v8/finance/chart/";
    static constexpr int kLookupTimeoutMs = 12 * 1000;
    static constexpr int kHistoryTimeoutMs = 15 * 1000;
    static constexpr qint64 kMaxReplyBytes = 2 * 1024 * 1024;

    // A transfer that failed or a reply that is not the chart JSON; carries its sentence.
    class ServiceError : public std::runtime_error {
    public:
        explicit ServiceError(const QString& sentence) : std::runtime_error(sentence.toStdString()) {}
        [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
    };

    // The chart endpoint of the given host and path over https.
    [[nodiscard]] static QUrl chartAddress(const QString& host, const QString& path);

    // Against the default host and path.
    YahooZozozirQuoteProvider();
    // Against a chart endpoint ending in "/", the symbol following it.
    explicit YahooZozozirQuoteProvider(QUrl chartEndpoint);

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

private:
    [[nodiscard]] QByteArray request(const QUrl& address, int timeoutMs, const QString& notFoundSymbol) const;

    QUrl m_chartEndpoint;
};

} // namespace ledra
