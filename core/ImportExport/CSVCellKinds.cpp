/*
 * Judges a cell by its characters alone, taking only ASCII digits and letters for what they are.
 */
#include "ImportExport/CSVCellKinds.h"

#include <algorithm>

namespace ledra::CSVParser {

bool hasDigit(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool looksLikeAccountNumber(QStringView text) {
    if (text.size() < 15 || text.size() > 42)
        return false;
    // Counted again without spaces, since the size check includes them: 14 characters and three
    // spaces pass that check at 17 but fail here.
    qsizetype length = 0;
    bool letter = false;
    bool digit = false;
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            letter = true;
        else
            return false;
        ++length;
    }
    return length >= 15 && letter && digit;
}
} // namespace ledra::CSVParser
