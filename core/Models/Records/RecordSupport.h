#pragma once

#include <QDateTime>
#include <QString>

#include "Models/Values/MoneyAmount.h"

#include <optional>

namespace ledra {

// Conventions shared by every stored record: ids are upper-case UUID text, instants are stored
// as "yyyy-MM-dd HH:mm:ss.SSS" in UTC, Booleans as 0 or 1.

// A fresh record id, e.g. "1B4E28BA-2FA1-11D2-883F-0016D3CCA427".
[[nodiscard]] QString newRecordId();

[[nodiscard]] QString formatTimestamp(const QDateTime& instant);
// Reads the stored form (also accepting ISO-8601 with "T"); none for anything else.
[[nodiscard]] std::optional<QDateTime> parseTimestamp(QStringView text);
// The current instant with millisecond precision, so a value survives a round trip unchanged.
[[nodiscard]] QDateTime currentTimestamp();
// The creation time for a record saved now: the current instant, or one millisecond after the last
// creation time this process gave out, whichever is later. Lines saved one after another, many in
// one write among them, so get strictly increasing times, and lines of one day stand in the
// register in the order they were saved, on every run.
[[nodiscard]] QDateTime nextCreationTimestamp();

// Text trimmed of spaces and tabs at its ends only: line breaks and other white space stay.
[[nodiscard]] QString trimmedOfSpacesAndTabs(const QString& text);
// Text trimmed of white space and line breaks, or no value when nothing remains.
[[nodiscard]] std::optional<QString> nilIfBlank(const QString& text);
[[nodiscard]] std::optional<QString> nilIfBlank(const std::optional<QString>& text);

// What the records' initialisers make of screen input: an amount's saturating magnitude, and a
// percent held within its bounds (a non-finite one counts as its nearer bound, never stored).
[[nodiscard]] std::optional<MoneyAmount> magnitudeOf(const std::optional<MoneyAmount>& amount);
[[nodiscard]] double clampedPercent(double value, double low, double high);
// A share of a whole in percent as the readers take it: a number from 0 to 100.
[[nodiscard]] constexpr bool isWholePercent(double value) { return value >= 0 && value <= 100; }

} // namespace ledra
