#pragma once

#include <QLatin1StringView>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ledra::DocumentText {

// Small text steps shared by the readers of statements, bills and receipts, so that each reads
// line breaks, numbers and month names the same way.

// Carriage return plus line feed, then every lone carriage return, made a line feed.
[[nodiscard]] QString normalizedLineBreaks(QString text);
// The pieces between line feeds, trimmed of white space, without the empty ones.
[[nodiscard]] std::vector<QString> trimmedLines(QStringView text);
// Tabs and every run of white space made one space, the ends trimmed.
[[nodiscard]] QString collapsedWhiteSpace(QStringView text);

// A month by the first three letters of its name in English, in any letter case: "Sept" and
// "September" are 9. Anything else is no month.
[[nodiscard]] std::optional<int> monthNumber(QStringView word);
// ASCII digits only, no sign or white space, at most 18 of them; anything else is no number.
[[nodiscard]] std::optional<std::int64_t> parseDigits(QStringView text);

// Unicode letters, counted by code point.
[[nodiscard]] int letterCount(QStringView text);
[[nodiscard]] bool containsAny(QStringView text, std::span<const QLatin1StringView> phrases);
[[nodiscard]] bool startsWithAny(QStringView text, std::span<const QLatin1StringView> phrases);

// True when the text holds a run of digits and commas longer than any amount can be. The amount
// patterns may start a match after every comma of such a run and scan to its end each time, so a
// long run costs time in the square of its length; callers find no amounts in such text instead,
// which keeps a hostile document from stalling the reader.
[[nodiscard]] bool hasOverlongNumberRun(QStringView text);

} // namespace ledra::DocumentText
