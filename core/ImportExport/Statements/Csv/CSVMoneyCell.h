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
};

// A money cell: a figure with its currency before or after it, as a symbol, a word or a three-letter
// code ("-18.500,00 TL", "Kč 350", "R 1 234.56", "₹1,25,000.00", "12.00 EUR"); its sign written
// before it, after it ("100.00-"), by parentheses ("(12.50)", "($1,412.77)") or by the letters of a side after it
// ("412.87 Dr" is money out, and so is a balance "645.57 Dr", overdrawn; "24 850.00 Cr" money in).
// A minus is a hyphen-minus, the minus sign U+2212 or an en dash ("−4 250,00", "–12,50").
// Digits are grouped by spaces, no-break spaces, apostrophes, or the separator the decimal one is
// not, in threes or in the Indian way (twos before the last three); with a decimal comma the point
// groups ("1.234,56"), else the comma ("1,234.56"). A date, a time of day, an IBAN, digits grouped
// any other way, or a reference number (digits only with a leading zero, or more than twelve of
// them) is no money.
[[nodiscard]] std::optional<MoneyAmount> readAmount(QStringView text, NumberStyle style);

// Whether the cell is a money cell in the one style or the other.
[[nodiscard]] bool isMoneyCell(QStringView text);

// The signed amount of a row: its amount column, or else credit (money in) less debit (money
// out) by magnitude, whatever signs the file gave them. A zero debit with a zero or missing credit
// is no amount, so empty rows of a two-column file are reported rather than imported as zero.
[[nodiscard]] std::optional<MoneyAmount> rowAmount(const QStringList& row, const CSVImportTemplate& t,
                                                   NumberStyle style);

enum class Indicator { none, debit, credit };

// A debit or credit letter or word ("DR", "C", "K", "Soll", "Bij"); `isWord` is set when it is more
// than one letter.
[[nodiscard]] Indicator indicatorOf(QStringView text, bool* isWord = nullptr);

// The style of the template's amount, debit and credit cells (see usesDecimalComma).
[[nodiscard]] NumberStyle numberStyleOf(const std::vector<QStringList>& rows, const CSVImportTemplate& t);

// A line's amount less the fee charged on it, whatever sign the file writes the fee with; none
// when the difference leaves the range of amounts.
[[nodiscard]] std::optional<MoneyAmount> lessFee(MoneyAmount amount, std::optional<MoneyAmount> fee);

} // namespace ledra::CSVParser
