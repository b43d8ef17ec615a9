#pragma once

#include "Models/FetchedQuotePoint.h"

#include <QString>

#include <functional>
#include <memory>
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

// The source the program uses while it has no quote download: every fetch fails, saying so.
[[nodiscard]] std::shared_ptr<HistoricalQuoteSource> makeUnavailableQuoteSource();

} // namespace quillfen
