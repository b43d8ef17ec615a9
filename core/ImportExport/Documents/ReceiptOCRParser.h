#pragma once

#include "Models/Import/ParsedReceipt.h"

#include <QString>

namespace ledra::ReceiptOCRParser {

// Picks the merchant's name, the total paid and the purchase date out of the text of a shop or
// restaurant receipt, typically recognised from a photo. Never fails: a fact it cannot find
// stays empty.
[[nodiscard]] ParsedReceipt parse(const QString& text);

} // namespace ledra::ReceiptOCRParser
