#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// Where a category suggestion for a statement line came from, strongest first. The case name is
// its stored and encoded text.
enum class AutoCategorySource { userRule, memorizedPayee, builtInMerchant, none };

// Declaration order.
[[nodiscard]] constexpr std::array<AutoCategorySource, 4> allAutoCategorySources() {
    return {AutoCategorySource::userRule, AutoCategorySource::memorizedPayee, AutoCategorySource::builtInMerchant,
            AutoCategorySource::none};
}

[[nodiscard]] QString caseName(AutoCategorySource source);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<AutoCategorySource> parseAutoCategorySource(QStringView text);
// "Vendor Rule", "Memorized", "Smart Match", "Needs Category".
[[nodiscard]] QString displayName(AutoCategorySource source);

void PrintTo(AutoCategorySource source, std::ostream* out);

} // namespace ledra
