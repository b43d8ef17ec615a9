#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The kind of an equity award, in picker order. Stored as the case name.
enum class StockAwardType {
    rsu,
    restrictedStock,
    iso,
    nso,
    espp,
};

[[nodiscard]] constexpr std::array<StockAwardType, 5> allStockAwardTypes() {
    return {StockAwardType::rsu, StockAwardType::restrictedStock, StockAwardType::iso, StockAwardType::nso,
            StockAwardType::espp};
}

[[nodiscard]] QString caseName(StockAwardType value);
[[nodiscard]] std::optional<StockAwardType> parseStockAwardType(QStringView text);
[[nodiscard]] QString displayName(StockAwardType value);
// "RSU", "RSA", "ISO", "NSO", "ESPP".
[[nodiscard]] QString shortLabel(StockAwardType value);
// The option kinds: a share is worth its price less the strike price to the holder.
[[nodiscard]] bool usesStrikePrice(StockAwardType value);

void PrintTo(StockAwardType value, std::ostream* out);

} // namespace ledra
