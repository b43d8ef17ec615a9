#pragma once

#include "Models/Investments/FetchedQuotePoint.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <stop_token>
#include <variant>
#include <vector>

class QObject;

namespace quillfen {

// Where the calculators' time machine gets a symbol's price history, oldest first.
class HistoricalQuoteSource {
public:
    // The points, or the failure's sentence.
    using Outcome = std::variant<std::vector<ledra::FetchedQuotePoint>, QString>;

    virtual ~HistoricalQuoteSource() = default;
    // Starts one fetch for a range such as "1y" or "10y". `done` runs once on the context's thread;
    // when the context is destroyed first the request is abandoned and `done` never runs.
    virtual void fetchHistory(const QString& symbol, const QString& range, QObject* context,
                              std::function<void(Outcome)> done) = 0;
};

// A source whose every fetch fails, saying so: for screens shown without a quote download.
[[nodiscard]] std::shared_ptr<HistoricalQuoteSource> makeUnavailableQuoteSource();

// The quote provider's price history from the chart endpoint, fetched on a worker thread (the
// provider's own 15-second history time-out applies); its error's sentence on failure. Once `stop`
// is requested a fetch in flight is abandoned, so it never holds the application's exit.
[[nodiscard]] std::shared_ptr<HistoricalQuoteSource> makeProviderQuoteSource(const QUrl& chartEndpoint,
                                                                            std::stop_token stop = {});

} // namespace quillfen
