#pragma once

#include "Models/MoneyAmount.h"
#include "Models/SecurityType.h"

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
