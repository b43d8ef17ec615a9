/*
 * Tests one cell's text by its characters alone, without state or regard to its column.
 */
#include "ImportExport/Statements/Csv/CSVCellKinds.h"

#include <algorithm>

namespace ledra::CSVParser {

// ASCII digits only; isMarks() goes by Unicode's letters and numbers.
bool hasDigit(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool looksLikeAccountNumber(QStringView text) {
    // Spaces count here but not in `length`: 15 characters with one space among them pass here,
    // then fail below with 14.
    if (text.size() < 15 || text.size() > 42)
        return false;
    qsizetype length = 0;
    qsizetype letters = 0;
    qsizetype digits = 0;
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            ++letters;
        else
            return false;
        ++length;
    }
    // More digits than letters: "SHELL OIL 57444 SAN JOSE CA" is a merchant with its store number.
    return length >= 15 && letters > 0 && digits > letters;
}

bool isMarks(QStringView text) {
    // Blank text needs its own test, since none_of holds for an empty range.
    return !text.trimmed().isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}
} // namespace ledra::CSVParser
