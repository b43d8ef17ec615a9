#include "Models/Import/VendorTransactionItem.h"

#include "Models/Records/RecordPrinter.h"

#include <QHash>

namespace ledra {

std::size_t qHash(const VendorTransactionItem& item, std::size_t seed) noexcept {
    // The presence flag keeps an absent memo apart from an empty one, as == does.
    return qHashMulti(seed, item.id, item.date, item.payeeName, item.memo.has_value(), item.memo.value_or(QString()),
                      item.amount);
}

void PrintTo(const VendorTransactionItem& item, std::ostream* out) {
    RecordPrinter(out, "VendorTransactionItem")
        .field("id", item.id)
        .field("date", item.date)
        .field("payeeName", item.payeeName)
        .field("memo", item.memo)
        .field("amount", item.amount);
}

} // namespace ledra
