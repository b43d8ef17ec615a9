/*
 * Prints a receipt field by field under its type name, including the two optional facts that may
 * be absent.
 */
#include "Models/Import/ParsedReceipt.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ParsedReceipt& receipt, std::ostream* out) {
    RecordPrinter(out, "ParsedReceipt")
        .field("merchantName", receipt.merchantName)
        .field("totalAmount", receipt.totalAmount)
        .field("date", receipt.date)
        .field("rawText", receipt.rawText);
}

} // namespace ledra
