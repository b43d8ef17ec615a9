#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The allocation bucket a security counts in, in declaration order. Stored as the case name.
enum class AssetClass {
    usEquity,
    intlEquity,
    fixedIncome,
    realEstate,
    commodities,
    cash,
    other,
};

[[nodiscard]] constexpr std::array<AssetClass, 7> allAssetClasses() {
    return {AssetClass::usEquity,    AssetClass::intlEquity, AssetClass::fixedIncome, AssetClass::realEstate,
            AssetClass::commodities, AssetClass::cash,       AssetClass::other};
}

[[nodiscard]] QString caseName(AssetClass value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<AssetClass> parseAssetClass(QStringView text);
[[nodiscard]] QString displayName(AssetClass value);

void PrintTo(AssetClass value, std::ostream* out);

} // namespace ledra
