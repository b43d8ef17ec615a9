#pragma once

#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// The tax holding period of shares or of a gain. Only a text form (the case name); not stored.
enum class HoldingTerm {
    shortTerm,
    longTerm,
};

[[nodiscard]] QString caseName(HoldingTerm value);
[[nodiscard]] std::optional<HoldingTerm> parseHoldingTerm(QStringView text);
// "Short-Term", "Long-Term".
[[nodiscard]] QString displayName(HoldingTerm value);

void PrintTo(HoldingTerm value, std::ostream* out);

} // namespace ledra
