#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ledra {

// One Form 1098 (or a servicer's year-end summary) as read from its text; every field is open to
// the user's correction. `normalized()` holds the present amounts as magnitudes.
struct ParsedForm1098 {
    QString id{};
    QString fileName{};
    std::int64_t taxYear = 0;
    std::optional<QString> lenderName{};
    std::optional<QString> loanNumberLast4{};
    std::optional<MoneyAmount> box1MortgageInterest{};
    std::optional<MoneyAmount> box2OutstandingPrincipal{};
    std::optional<LocalDate> box3OriginationDate{};
    std::optional<MoneyAmount> box5MortgageInsurancePMI{};
    std::optional<MoneyAmount> box6PointsPaid{};
    std::optional<MoneyAmount> propertyTaxesPaid{};
    std::optional<MoneyAmount> homeownersInsurancePaid{};
    std::optional<MoneyAmount> endingEscrowBalance{};
    QStringList warnings{};
    QString extractedText{};

    [[nodiscard]] ParsedForm1098 normalized() const;

    bool operator==(const ParsedForm1098&) const = default;
};

} // namespace ledra
