#pragma once

#include "Models/Loans/PropertyCostType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>

namespace ledra {

// One tax or insurance payment the servicer made from escrow, as a statement line shows it.
struct MortgageEscrowDisbursement {
    QString id{};
    std::optional<LocalDate> date{};
    // The whole statement line, trimmed.
    QString description{};
    // Never negative.
    MoneyAmount amount{};
    PropertyCostType inferredType = PropertyCostType::propertyTax;

    [[nodiscard]] static MortgageEscrowDisbursement make(QString id, std::optional<LocalDate> date, QString description,
                                                         MoneyAmount amount, PropertyCostType inferredType) {
        return {std::move(id), date, std::move(description), amount.magnitude(), inferredType};
    }

    bool operator==(const MortgageEscrowDisbursement&) const = default;
};

} // namespace ledra
