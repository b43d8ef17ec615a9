#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>

namespace ledra {

// Lookups in an enumeration's table of cases: a constant array of rows whose members include the
// case `value` and its stored text `caseName`, beside whatever else the enumeration keeps for each
// case (its label, its flags). Keeping every per-case fact in one row means a new case cannot be
// given a stored name and forgotten in a label.

// The row of `value`. Every case has a row; a value outside the enumeration (a cast integer) is a
// programmer mistake, asserted in debug builds and answered with the first row otherwise, so it
// never reads past the table.
template <typename Row, std::size_t N>
[[nodiscard]] const Row& rowOf(const Row (&rows)[N], decltype(Row::value) value) {
    for (const Row& row : rows)
        if (row.value == value)
            return row;
    Q_ASSERT_X(false, "rowOf", "not a case of the enumeration");
    return rows[0];
}

// The case whose stored name is exactly `text`, letter case included; none for any other text.
template <typename Row, std::size_t N>
[[nodiscard]] std::optional<decltype(Row::value)> parseCaseName(const Row (&rows)[N], QStringView text) {
    // The first letters tell most cases apart before a name's length is even counted.
    if (text.isEmpty()) {
        for (const Row& row : rows)
            if (row.caseName[0] == '\0')
                return row.value;
        return std::nullopt;
    }
    const char16_t first = text.front().unicode();
    for (const Row& row : rows)
        if (static_cast<unsigned char>(row.caseName[0]) == first && text == QLatin1String(row.caseName))
            return row.value;
    return std::nullopt;
}

} // namespace ledra
