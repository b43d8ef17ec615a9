#pragma once

#include "Services/Bills/RecurrenceEngine.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ledra::StatementText {

// Text rules shared by the statement readers and the register writers.

// Bank files name no character set (CSV, QIF) or name it unreliably, so the bytes decide: a
// UTF-8 byte-order mark or bytes that form valid UTF-8 are read as UTF-8, a UTF-16 byte-order
// mark as UTF-16 of that byte order; a multi-byte code page ICU's charset detector is sure of (a
// Korean or Japanese export, say) as that, text that pairs as GB18030 as that; anything else in the
// single-byte code page of offeredEncodings() whose reading gives the words the letters of one
// language best (CodePageLetters::score), when it scores strictly higher than Windows-1252, the
// code page of the banking software that writes most such files: "ALIŞVERİŞ" is Windows-1254,
// "Wypłata" Windows-1250, "SZŐLŐSKERT" ISO-8859-2 or Windows-1250, "Caffè Più Città" stays
// Windows-1252, a Greek file is Windows-1253 or ISO-8859-7 rather than Cyrillic, a Thai one
// Windows-874 (which reads TIS-620). Every byte sequence decodes; nothing is dropped.
[[nodiscard]] QString decode(QByteArrayView bytes);
// The encoding decode() reads the bytes in: "UTF-8", "UTF-16LE", "UTF-16BE", one of
// offeredEncodings() or the name ICU gives. Only the first 64 KiB are looked at when the bytes are not UTF-8.
[[nodiscard]] QString detectEncoding(QByteArrayView bytes);
// The bytes in the named encoding (a byte-order mark of that encoding is dropped); no value for a
// name ICU does not know. Windows-1252 is read as decodeWindows1252 does.
[[nodiscard]] std::optional<QString> decode(QByteArrayView bytes, const QString& encoding);
// The encodings the import screens offer, in menu order; the detected one is added by the caller
// when it is not among them.
[[nodiscard]] QStringList offeredEncodings();
// Windows-1252, which is also how ISO-8859-1 files are read in practice: the five bytes the code
// page leaves undefined keep their Latin-1 meaning.
[[nodiscard]] QString decodeWindows1252(QByteArrayView bytes);

// Said by the readers when a file holds investment activity (trades, income, reinvestment,
// transfers of units), which has no place in a bank or card register: "3 investment transactions
// in this file are not imported into a bank or card account."
[[nodiscard]] QString investmentActivityNotImported(std::int64_t count);
// The refusal of a file that holds nothing but such activity, so it never shows as an empty statement.
[[nodiscard]] QString onlyInvestmentActivity(std::int64_t count);

// The largest statement file the readers take, 64 MiB: a bank's export of many years holds a few
// megabytes, so a larger file is no statement and is refused whole, before it is decoded, with
// fileTooLarge(), rather than held in memory many times over.
inline constexpr qint64 kMaxStatementFileBytes = qint64{64} * 1024 * 1024;
// "This file is larger than 64 MB, more than any statement holds, and is not read.", or with the
// file's name in place of "This file" ("\"May.csv\" is larger than…").
[[nodiscard]] QString fileTooLarge(const QString& fileName = QString());
// Throws LedraError::importParsingFailed with fileTooLarge() when the bytes are more than
// kMaxStatementFileBytes.
void refuseOversizedFile(QByteArrayView bytes);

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
// A day that exists in the proleptic Gregorian calendar: month 1 to 12 and the day within that
// month's length, so "31 February" is no date rather than one rolled into March.
[[nodiscard]] inline bool isCalendarDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= RecurrenceEngine::daysInMonth(year, month);
}
// The years a statement line may be dated in: no bank file holds a line before 1900 or after 2200,
// so a year outside them (0, 99999) is a slip like a 13th month and the line is refused with the
// reader's warning, never stored.
inline constexpr std::int64_t kFirstStatementYear = 1900;
inline constexpr std::int64_t kLastStatementYear = 2200;
// A calendar date within those years: the test every statement reader applies to a line's date.
[[nodiscard]] inline bool isStatementDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    return year >= kFirstStatementYear && year <= kLastStatementYear && isCalendarDate(year, month, day);
}
// A year written with two digits or fewer: below 70 is 20xx, 70 to 99 is 19xx; larger years stay.
[[nodiscard]] constexpr std::int64_t expandedYear(std::int64_t year) {
    if (year > 99)
        return year;
    return year < 70 ? 2000 + year : 1900 + year;
}

} // namespace ledra::StatementText
