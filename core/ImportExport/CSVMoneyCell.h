#pragma once

#include "Models/Import/CSVImportTemplate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The money cells of a statement: amounts, debits, credits, fees and balances, and the letters
// that give an unsigned amount its sign.
namespace ledra::CSVParser {

// Apostrophes ("11'373.94", also typed as a closing quote) and spaces, plain, no-break, narrow
// or thin ("1 234,56"), that group the digits of an amount.
[[nodiscard]] bool isGroupingMark(QChar c);

// How the file writes its amounts, decided once for all its rows.
struct NumberStyle {
    bool decimalComma = false;
    // Apostrophes or spaces between the digits of some amount.
    bool groupingMarks = false;
};

// An amount cell in the form the amount reader takes: "1.234,56" and "1 234,56" of a
// decimal-comma file become "1234.56", "11'373.94" of a decimal-point one "11373.94".
[[nodiscard]] QString decimalPointForm(QStringView text, bool decimalComma);

// A money cell of a file written in `style`.
[[nodiscard]] std::optional<MoneyAmount> readAmount(const QString& text, NumberStyle style);

// The signed amount of a row: its amount column, or else credit (money in) less debit (money
// out) by magnitude, whatever signs the file gave them. A zero debit with a zero or missing credit
// is no amount, so empty rows of a two-column file are reported rather than imported as zero.
[[nodiscard]] std::optional<MoneyAmount> rowAmount(const QStringList& row, const CSVImportTemplate& t,
                                                   NumberStyle style);

enum class Indicator { none, debit, credit };

// A debit or credit letter or word ("DR", "C", "Soll", "Bij"); `isWord` is set when it is more than
// one letter.
[[nodiscard]] Indicator indicatorOf(QStringView text, bool* isWord = nullptr);

// Whether an amount, debit or credit cell groups its digits with apostrophes or spaces.
[[nodiscard]] bool usesGroupingMarks(const std::vector<QStringList>& rows, const CSVImportTemplate& t);
// The style of the template's amount, debit and credit cells (see usesDecimalComma).
[[nodiscard]] NumberStyle numberStyleOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t);

// A line's amount less the fee charged on it, whatever sign the file writes the fee with; none
// when the difference leaves the range of amounts.
[[nodiscard]] std::optional<MoneyAmount> lessFee(MoneyAmount amount, std::optional<MoneyAmount> fee);

} // namespace ledra::CSVParser
