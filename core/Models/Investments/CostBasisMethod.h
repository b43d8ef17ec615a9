#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// Which tax lots a sale or transfer out relieves, in picker order. Stored as the case name.
enum class CostBasisMethod {
    fifo,        // oldest acquisition first
    lifo,        // newest acquisition first
    averageCost, // oldest first, the gain reported at the holding's average cost in one event
    specificId,  // the lot named by the transaction first, then the others oldest first
};

[[nodiscard]] constexpr std::array<CostBasisMethod, 4> allCostBasisMethods() {
    return {CostBasisMethod::fifo, CostBasisMethod::lifo, CostBasisMethod::averageCost, CostBasisMethod::specificId};
}

[[nodiscard]] QString caseName(CostBasisMethod value);
[[nodiscard]] std::optional<CostBasisMethod> parseCostBasisMethod(QStringView text);
[[nodiscard]] QString displayName(CostBasisMethod value);

void PrintTo(CostBasisMethod value, std::ostream* out);

} // namespace ledra
