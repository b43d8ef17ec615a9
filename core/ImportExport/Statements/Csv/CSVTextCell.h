#pragma once

#include <QString>

namespace ledra {

// A text cell of a CSV file that a spreadsheet opens. A cell that begins with "=", "+", "-", "@", a
// tab or a carriage return is taken by spreadsheets for a formula and run; such a text cell is
// written with a leading apostrophe, which they read as "this is text" and do not show. Numbers
// and amounts are never passed through here: they stay numbers.
namespace CSVTextCell {

[[nodiscard]] bool looksLikeFormula(const QString& text);

// The text, with an apostrophe in front when it looks like a formula.
[[nodiscard]] QString guarded(const QString& text);

} // namespace CSVTextCell

} // namespace ledra
