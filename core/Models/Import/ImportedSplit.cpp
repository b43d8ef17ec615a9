/*
 * Converts a split line to and from its JSON object, using the same four keys in both directions,
 * and prints it.
 */
#include "Models/Import/ImportedSplit.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"

namespace ledra {

QJsonObject ImportedSplit::toJson() const {
    RecordJsonWriter w;
    w.put("categoryName", categoryName);
    w.put("memo", memo);
    w.put("amount", amount);
    w.put("transferAccountName", transferAccountName);
    return w.object();
}

std::optional<ImportedSplit> ImportedSplit::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    // Values go to members by position, so the three optional texts must stay in declaration
    // order. Failures are gathered by the reader and checked once below, before the split is
    // handed out.
    ImportedSplit split{r.optionalText("categoryName"), r.optionalText("memo"), r.money("amount"),
                        r.optionalText("transferAccountName")};
    if (!r.ok()) return std::nullopt;
    return split;
}

void PrintTo(const ImportedSplit& split, std::ostream* out) {
    RecordPrinter(out, "ImportedSplit")
        .field("categoryName", split.categoryName)
        .field("memo", split.memo)
        .field("amount", split.amount)
        .field("transferAccountName", split.transferAccountName);
}

} // namespace ledra
