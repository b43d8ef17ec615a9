#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The kind of instrument a security is, in declaration order. Stored as the case name.
enum class SecurityType {
    stock,
    etf,
    mutualFund,
    bond,
    index,
    cashEquivalent,
    other,
};

[[nodiscard]] constexpr std::array<SecurityType, 7> allSecurityTypes() {
    return {SecurityType::stock, SecurityType::etf,   SecurityType::mutualFund,
            SecurityType::bond,  SecurityType::index, SecurityType::cashEquivalent,
            SecurityType::other};
}

[[nodiscard]] QString caseName(SecurityType value);
// Exact, case-sensitive match of the case name.
[[nodiscard]] std::optional<SecurityType> parseSecurityType(QStringView text);
[[nodiscard]] QString displayName(SecurityType value);

void PrintTo(SecurityType value, std::ostream* out);

} // namespace ledra
