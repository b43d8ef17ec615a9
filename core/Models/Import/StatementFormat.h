#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The five statement import formats. Stored with every import batch as the case name, which is
// also its JSON form. pdf covers PDF documents and photographed or scanned statements alike.
enum class StatementFormat { ofx, qfx, qif, csv, pdf };

// Declaration order, the order pickers list them in.
[[nodiscard]] constexpr std::array<StatementFormat, 5> allStatementFormats() {
    return {StatementFormat::ofx, StatementFormat::qfx, StatementFormat::qif, StatementFormat::csv,
            StatementFormat::pdf};
}

[[nodiscard]] QString caseName(StatementFormat format);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<StatementFormat> parseStatementFormat(QStringView text);
[[nodiscard]] QString displayName(StatementFormat format);

// Guesses the format of a chosen file. A known extension decides on its own, whatever the text
// says; otherwise the text, when given, is sniffed for OFX or QIF markers and anything else is
// CSV. An unknown extension without text gives no value. Text never yields qfx or pdf.
[[nodiscard]] std::optional<StatementFormat> detectStatementFormat(QStringView filePath,
                                                                   const std::optional<QString>& contents);

void PrintTo(StatementFormat format, std::ostream* out);

} // namespace ledra
