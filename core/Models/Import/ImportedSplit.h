#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// One split line of an imported statement line, signed like its parent. Its JSON form is the one
// kept in import_queue_items.raw_splits_json: "amount" always, "categoryName" and "memo" only when
// they have values; "transferAccountName" likewise, for a split line that moves money to another
// account (QIF's "S[Savings]").
struct ImportedSplit {
    std::optional<QString> categoryName;
    std::optional<QString> memo;
    MoneyAmount amount;
    std::optional<QString> transferAccountName{};

    [[nodiscard]] QJsonObject toJson() const;
    // No value when "amount" is missing or malformed, or an optional key has the wrong form.
    // Keys the record does not know are ignored.
    [[nodiscard]] static std::optional<ImportedSplit> fromJson(const QJsonObject& object);

    bool operator==(const ImportedSplit&) const = default;
};

void PrintTo(const ImportedSplit& split, std::ostream* out);

} // namespace ledra
