#pragma once

#include "Models/Investments/FetchedQuotePoint.h"

#include <QString>

#include <vector>

namespace ledra {

// A source of closing prices. Calls block while the request runs, so they belong on a worker thread.
class QuoteProvider {
public:
    virtual ~QuoteProvider() = default;

    // The source recorded with every price this provider delivers.
    [[nodiscard]] virtual QString providerName() const = 0;
    // The closing prices of the symbol over the range word ("1mo", "5y", ...), in the service's
    // order; bars the vault cannot keep come as refused points. Throws the provider's error.
    [[nodiscard]] virtual std::vector<FetchedQuotePoint> fetchHistory(const QString& symbol, const QString& range) = 0;
};

} // namespace ledra
