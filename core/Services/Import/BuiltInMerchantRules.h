#pragma once

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One row of the merchant table the auto-categorisation engine falls back on when neither a user
// rule nor a memorised payee decides a statement line.
struct BuiltInRule {
    // Lower-case substrings of the lower-cased statement text, tried in order. A trailing space
    // holds a short keyword to a word end ("bp ", "rx ").
    std::vector<QString> keywords{};
    // The tidy merchant name given to matched payees; absent for rows of generic words.
    std::optional<QString> canonicalVendor{};
    // The category's parent and own name joined by " : ".
    QString categoryFullName{};
    // true: only amounts above zero; false: only amounts below zero; absent: either sign.
    std::optional<bool> requiresPositive{};
    // The merchant sells across many categories, so one category may not fit every purchase.
    bool isMixedRetailer = false;

    bool operator==(const BuiltInRule&) const = default;
};

void PrintTo(const BuiltInRule& rule, std::ostream* out);

// The fixed table, the same in every vault: 131 rows in priority order, where the first row with a
// matching keyword wins (sign permitting). Named merchants stand before the catch-all words of
// their category. Built once, on first use, and never changed.
[[nodiscard]] const std::vector<BuiltInRule>& builtInRules();

} // namespace ledra
