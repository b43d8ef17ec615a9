#pragma once

#include "Models/Investments/SecurityType.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>

namespace ledra {

// What the quote service says about one symbol.
struct SecurityLookupResult {
    // Upper case.
    QString symbol{};
    QString name{};
    SecurityType securityType = SecurityType::stock;
    std::optional<MoneyAmount> currentPrice{};
    QString currencyCode{};

    friend bool operator==(const SecurityLookupResult&, const SecurityLookupResult&) = default;
};

} // namespace ledra
