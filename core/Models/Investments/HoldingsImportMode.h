#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// How imported positions enter an account: as opening lots that move no cash, or as purchases
// paid from the account's cash.
enum class HoldingsImportMode {
    addShares,
    buy,
};

[[nodiscard]] constexpr std::array<HoldingsImportMode, 2> allHoldingsImportModes() {
    return {HoldingsImportMode::addShares, HoldingsImportMode::buy};
}

[[nodiscard]] QString caseName(HoldingsImportMode value);
[[nodiscard]] std::optional<HoldingsImportMode> parseHoldingsImportMode(QStringView text);
[[nodiscard]] QString displayName(HoldingsImportMode value);

void PrintTo(HoldingsImportMode value, std::ostream* out);

} // namespace ledra
