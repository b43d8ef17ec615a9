#pragma once

#include "Models/Loans/PropertyCostType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ledra {

// What a property tax bill, insurance declarations page, dues statement or escrow analysis says,
// to fill a property-cost record; `summaryNote` says in one line what was found.
struct ParsedPropertyCostDocument {
    PropertyCostType costType = PropertyCostType::propertyTax;
    std::int64_t taxYear = 0;
    std::optional<MoneyAmount> annualAmount{};
    // The assessed value of a tax bill, the dwelling coverage of a policy.
    std::optional<MoneyAmount> assessedValue{};
    // At most 64 characters.
    std::optional<QString> providerName{};
    std::optional<QString> policyOrParcelNumber{};
    std::optional<LocalDate> dueDate{};
    QString extractedText{};
    QString summaryNote{};

    bool operator==(const ParsedPropertyCostDocument&) const = default;
};

} // namespace ledra
