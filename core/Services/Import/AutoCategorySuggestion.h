#pragma once

#include "Services/Import/AutoCategorySource.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <ostream>

namespace ledra {

// What the auto-categorisation engine proposes for one raw payee: the name to show and store, and
// the category with the evidence that decided it. A suggestion from `none` carries neither a
// category nor a keyword.
struct AutoCategorySuggestion {
    QString cleanedPayee{};
    std::optional<QString> categoryId{};
    AutoCategorySource source = AutoCategorySource::none;
    // The user rule's pattern, the memorised payee's name or the built-in merchant keyword.
    std::optional<QString> matchedKeyword{};

    bool operator==(const AutoCategorySuggestion&) const = default;
};

[[nodiscard]] std::size_t qHash(const AutoCategorySuggestion& suggestion, std::size_t seed = 0) noexcept;

void PrintTo(const AutoCategorySuggestion& suggestion, std::ostream* out);

} // namespace ledra
