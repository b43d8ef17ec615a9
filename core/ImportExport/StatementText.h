#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace ledra::StatementText {

// Text rules shared by the statement readers and the register writers.

// Bank files name no character set (CSV, QIF) or name it unreliably, so the bytes decide: a
// UTF-8 byte-order mark or bytes that form valid UTF-8 are read as UTF-8, a UTF-16 byte-order
// mark as UTF-16 of that byte order, anything else as Windows-1252, the code page of the
// banking software that writes such files. Every byte sequence decodes; nothing is dropped.
[[nodiscard]] QString decode(QByteArrayView bytes);
// Windows-1252, which is also how ISO-8859-1 files are read in practice: the five bytes the code
// page leaves undefined keep their Latin-1 meaning.
[[nodiscard]] QString decodeWindows1252(QByteArrayView bytes);

// Every U+FEFF removed (a byte-order mark, also one left in the middle by joined files) and
// every CR LF and lone CR turned into LF.
[[nodiscard]] QString normalized(QStringView text);

// LF, VT, FF, CR, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR: what a reader may take as the end
// of a line.
[[nodiscard]] constexpr bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}
// The text with each line break (a CR LF pair counting as one) replaced by a space, so a field
// written on one line of a line-oriented file stays on that line.
[[nodiscard]] QString singleLine(QStringView text);

// A date part: ASCII digits, optionally after a "+"; no value for anything else or for a number
// beyond 64 bits.
[[nodiscard]] std::optional<std::int64_t> parseDatePart(QStringView text);
// A year written with two digits or fewer: below 70 is 20xx, 70 to 99 is 19xx; larger years stay.
[[nodiscard]] constexpr std::int64_t expandedYear(std::int64_t year) {
    if (year > 99)
        return year;
    return year < 70 ? 2000 + year : 1900 + year;
}

} // namespace ledra::StatementText
