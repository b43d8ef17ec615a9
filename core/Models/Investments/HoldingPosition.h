#pragma once

#include "Models/Investments/OpenTaxLot.h"
#include "Models/Investments/Security.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One security held in one account, with its open lots in acquisition order; not stored.
struct HoldingPosition {
    QString accountId{};
    QString accountName{};
    Security security{};
    ShareQuantity totalShares{};
    // The latest stored price, or the average cost per share without one (then no date).
    MoneyAmount latestPrice{};
    std::optional<LocalDate> latestPriceDate{};
    // totalShares at latestPrice, computed on the total.
    MoneyAmount marketValue{};
    MoneyAmount costBasis{};
    MoneyAmount unrealizedGain{};
    double unrealizedGainPercent = 0; // zero without a basis
    MoneyAmount incomeReceived{};
    std::vector<OpenTaxLot> openLots{};

    // "<account id>_<security id>".
    [[nodiscard]] QString id() const { return accountId + u'_' + security.id; }
    [[nodiscard]] MoneyAmount averageCostPerShare() const { return amountPerShare(costBasis, totalShares); }

    bool operator==(const HoldingPosition&) const = default;
};

void PrintTo(const HoldingPosition& position, std::ostream* out);

} // namespace ledra
