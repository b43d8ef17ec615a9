/*
 * Moves two indexes inward over the blanks and copies what lies between; they meet on wholly blank
 * text, giving an empty string.
 */
#include "ViewModels/Common/TextTrimming.h"

namespace quillfen {

QString trimmedOfSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace quillfen
