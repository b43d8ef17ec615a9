#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// Whether a category gathers income or expenses. Stored and encoded as the case name.
enum class CategoryKind { income, expense };

[[nodiscard]] constexpr std::array<CategoryKind, 2> allCategoryKinds() {
    return {CategoryKind::income, CategoryKind::expense};
}

[[nodiscard]] QString caseName(CategoryKind kind);
// Exact, case-sensitive match: "Income" is no kind.
[[nodiscard]] std::optional<CategoryKind> parseCategoryKind(QStringView text);
// "Income", "Expense".
[[nodiscard]] QString displayName(CategoryKind kind);

void PrintTo(CategoryKind kind, std::ostream* out);

} // namespace ledra
