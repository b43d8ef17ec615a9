#pragma once

#include <QString>

namespace ledra {

// The one way the searches compare letters without regard to case: the text searched and the
// search are both case folded, every letter of every script alike ("Å" and "å", "Ö" and "ö", "Σ",
// "σ" and the final "ς"). The folding is Unicode's simple one, the same in every locale: the
// Turkish dotted capital "İ" folds to itself, not to "i", as it does everywhere but in Turkish.
namespace SearchFolding {

// The text case folded; a search is folded once and compared with folded texts.
[[nodiscard]] QString folded(const QString& text);
// Whether the folded text holds `foldedSearch` (a search already folded).
[[nodiscard]] bool contains(const QString& text, const QString& foldedSearch);

} // namespace SearchFolding

} // namespace ledra
