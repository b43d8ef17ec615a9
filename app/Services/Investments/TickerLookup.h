#pragma once

#include "Models/Investments/SecurityType.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace quillfen {

// What an online look-up found for a ticker.
struct TickerLookupResult {
    QString symbol;
    QString name;
    ledra::SecurityType securityType = ledra::SecurityType::stock;
    std::optional<ledra::MoneyAmount> currentPrice;
};

// Looks a ticker up online and reports once on `context`'s thread, unless the context is destroyed
// first; none when it was not found or could not be asked.
// The sheets are given one by the application; without one a look-up finds nothing.
using TickerLookup = std::function<void(const QString& symbol, QObject* context,
                                        std::function<void(std::optional<TickerLookupResult>)> done)>;

} // namespace quillfen
