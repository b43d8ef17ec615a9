/*
 * Turns raw document text into lines, numbers and month names, and answers yes-or-no questions
 * about a piece of text. The functions keep no state and none calls another, so the order of steps
 * is the caller's. Line breaks have to be normalized before the text is split, because the
 * splitter does not end a line at a lone carriage return. The readers of numbers and months return
 * an empty optional when the input does not fit.
 */
#include "ImportExport/Documents/DocumentText.h"

namespace ledra::DocumentText {

namespace {

// The largest amount, 922,337,203,685,477.58, takes 25 characters with its commas.
constexpr qsizetype kLongestNumberRun = 40;

} // namespace

QString normalizedLineBreaks(QString text) {
    // The pair goes first; the other way round, "\r\n" would become two line feeds and leave an
    // empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

std::vector<QString> trimmedLines(QStringView text) {
    std::vector<QString> lines;
    for (QStringView piece : text.tokenize(u'\n')) {
        const QStringView trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            lines.push_back(trimmed.toString());
    }
    return lines;
}

QString collapsedWhiteSpace(QStringView text) { return text.toString().simplified(); }

std::optional<int> monthNumber(QStringView word) {
    static constexpr QLatin1StringView kMonths[] = {
        QLatin1StringView("jan"), QLatin1StringView("feb"), QLatin1StringView("mar"), QLatin1StringView("apr"),
        QLatin1StringView("may"), QLatin1StringView("jun"), QLatin1StringView("jul"), QLatin1StringView("aug"),
        QLatin1StringView("sep"), QLatin1StringView("oct"), QLatin1StringView("nov"), QLatin1StringView("dec")};
    if (word.size() < 3)
        return std::nullopt;
    const QStringView prefix = word.first(3);
    for (int i = 0; i < 12; ++i)
        if (prefix.compare(kMonths[i], Qt::CaseInsensitive) == 0)
            return i + 1;
    return std::nullopt;
}

std::optional<std::int64_t> parseDigits(QStringView text) {
    // Eighteen digits reach at most 999,999,999,999,999,999, below the 64-bit limit, so the
    // multiply-and-add below cannot overflow.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

int letterCount(QStringView text) {
    int count = 0;
    for (char32_t codePoint : text.toUcs4())
        if (QChar::isLetter(codePoint))
            ++count;
    return count;
}

bool containsAny(QStringView text, std::span<const QLatin1StringView> phrases) {
    for (QLatin1StringView phrase : phrases)
        if (text.contains(phrase))
            return true;
    return false;
}

bool startsWithAny(QStringView text, std::span<const QLatin1StringView> phrases) {
    for (QLatin1StringView phrase : phrases)
        if (text.startsWith(phrase))
            return true;
    return false;
}

bool hasOverlongNumberRun(QStringView text) {
    qsizetype run = 0;
    for (QChar c : text) {
        // A full stop or a space ends the run, so it takes 41 digits or commas in a row to make
        // the answer true.
        run = ((c >= u'0' && c <= u'9') || c == u',') ? run + 1 : 0;
        if (run > kLongestNumberRun)
            return true;
    }
    return false;
}

} // namespace ledra::DocumentText
