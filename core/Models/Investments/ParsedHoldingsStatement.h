#pragma once

#include "Models/Investments/ParsedHoldingRow.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// What the holdings parsers read from one file or statement text.
struct ParsedHoldingsStatement {
    QString sourceFormat{}; // "CSV", "Trades CSV" or "PDF"
    std::optional<LocalDate> asOfDate{};
    std::optional<MoneyAmount> detectedCashBalance{}; // present only when positive
    std::vector<ParsedHoldingRow> holdings{};
    QStringList warnings{}; // sentences for the user

    bool operator==(const ParsedHoldingsStatement&) const = default;
};

void PrintTo(const ParsedHoldingsStatement& statement, std::ostream* out);

} // namespace ledra
