#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// One candidate transaction read from a PDF or photographed statement, which the user may edit,
// leave out or add by hand before the statement is staged. The amount is signed from the
// account's side: money into a bank account positive, a card charge negative and a card payment
// or credit positive.
struct ExtractedStatementRow {
    // A fresh UUID, for telling rows apart in lists; never stored and never part of the
    // transaction identifier.
    QString id;
    // Zero-based page the row was read from.
    std::int64_t pageIndex = 0;
    LocalDate date;
    QString payee;
    // Wrapped description lines found under the row, joined by " • ".
    std::optional<QString> memo;
    MoneyAmount amount;
    // The balance printed on the row's line, sign as printed.
    std::optional<MoneyAmount> runningBalance;
    // Title of the statement section the row was found under.
    std::optional<QString> sectionHint;
    // Only included rows count in the net activity, the balance check and the conversion.
    bool isIncluded = true;
    // The trimmed statement line the row came from.
    QString rawLine;

    bool operator==(const ExtractedStatementRow&) const = default;
};

void PrintTo(const ExtractedStatementRow& row, std::ostream* out);

} // namespace ledra
