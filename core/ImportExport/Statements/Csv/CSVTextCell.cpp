/*
 * Judges a text by its first character alone, so "a=1" passes through unchanged.
 */
#include "ImportExport/Statements/Csv/CSVTextCell.h"

namespace ledra::CSVTextCell {

bool looksLikeFormula(const QString& text) {
    // front() requires a non-empty string.
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    default:
        return false;
    }
}

// Guarding twice adds nothing more: "'=1" starts with an apostrophe.
QString guarded(const QString& text) { return looksLikeFormula(text) ? u'\'' + text : text; }

} // namespace ledra::CSVTextCell
