#pragma once

#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// What the receipt reader found in the text of a shop or restaurant receipt. A fact it could not
// find stays empty.
struct ParsedReceipt {
    // The line taken for the merchant's name; empty only when the text has no line at all.
    QString merchantName;
    // Never negative.
    std::optional<MoneyAmount> totalAmount;
    std::optional<LocalDate> date;
    // The text read, with every line break made a line feed.
    QString rawText;

    bool operator==(const ParsedReceipt&) const = default;
};

void PrintTo(const ParsedReceipt& receipt, std::ostream* out);

} // namespace ledra
