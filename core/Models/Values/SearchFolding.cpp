/*
 * Folds the text on each call, so a search passed unfolded can miss matches.
 */
#include "Models/Values/SearchFolding.h"

namespace ledra {

QString SearchFolding::folded(const QString& text) { return text.toCaseFolded(); }

bool SearchFolding::contains(const QString& text, const QString& foldedSearch) {
    return folded(text).contains(foldedSearch);
}

} // namespace ledra
