#pragma once

#include "Models/Investments/FetchedQuotePoint.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace ledra {

// A source of closing prices. Calls block while the request runs, so they belong on a worker
// thread; a refresh asks for several symbols at once, so fetchHistory may run on several threads
// at the same time.
class QuoteProvider {
public:
    // A failure of the service itself (unreachable, too slow, an answer that cannot be read), with
    // its sentence. timedOut() tells a request that ran past the provider's time limit.
    class ServiceError : public std::runtime_error {
    public:
        explicit ServiceError(const QString& sentence, bool timedOut = false)
            : std::runtime_error(sentence.toStdString()), m_timedOut(timedOut) {}
        [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
        [[nodiscard]] bool timedOut() const { return m_timedOut; }

    private:
        bool m_timedOut = false;
    };

    virtual ~QuoteProvider() = default;

    // The source recorded with every price this provider delivers.
    [[nodiscard]] virtual QString providerName() const = 0;
    // The closing prices of the symbol over the range word ("1mo", "5y", ...), in the service's
    // order; bars the vault cannot keep come as refused points. Throws the provider's error.
    [[nodiscard]] virtual std::vector<FetchedQuotePoint> fetchHistory(const QString& symbol, const QString& range) = 0;
};

} // namespace ledra
