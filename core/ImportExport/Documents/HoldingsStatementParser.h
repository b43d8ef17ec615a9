#pragma once

#include "Models/Investments/AssetClass.h"
#include "Models/Investments/ParsedHoldingsStatement.h"
#include "Models/Investments/SecurityType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace ledra::HoldingsStatementParser {

// Reads what brokerages give their customers about positions: a positions or trade-history CSV
// file, or the text of a statement (from a PDF or a photo). Pure functions that never fail: what
// cannot be read is left out, and a result without rows carries a warning sentence. Which number
// of a statement line is the share count, the price, the value and the cost is decided by
// arithmetic (shares x price = value), not by column position.

[[nodiscard]] ParsedHoldingsStatement parseCSV(const QString& text);
[[nodiscard]] ParsedHoldingsStatement parsePDFText(const QString& text);

// The rules both readers share.

// One number found in a line: "$1,234.50" reads 1234.5 with a dollar sign, "2.5%" 2.5 as a percent.
struct NumericToken {
    QString raw;
    double value = 0;
    bool hasDollar = false;
    bool isPercent = false;
};

// One to five capital letters, optionally a point and one more ("BRK.B"), at most six characters,
// and not a word of the strict (statement text) or lenient (CSV cells) list.
[[nodiscard]] bool isPlausibleTicker(const QString& text, bool strictWordFilter);
// Symbols of cash held at the broker (sweep and money-market funds).
[[nodiscard]] bool isCashSweepSymbol(const QString& symbol);
// Left to right; whole numbers from 2000 to 2040 without "$" or "." are taken for years and left out.
[[nodiscard]] std::vector<NumericToken> extractNumbersWithCurrencyFlag(const QString& line);
[[nodiscard]] std::vector<double> extractAllNumbers(const QString& line);
[[nodiscard]] std::pair<SecurityType, AssetClass> inferTypeAndClass(const QString& symbol, const QString& name);
// Runs of white space made one space, ends trimmed of white space, "-", ":" and "•", at most 72 characters.
[[nodiscard]] QString cleanSecurityName(const QString& text);
// "as of 12/31/2024", "Statement date: December 31, 2024" and the like; the first match of each form counts.
[[nodiscard]] std::optional<LocalDate> detectStatementDate(const QString& text);
// A token's value at its shortest decimal text, rounded half to even; none when out of range.
[[nodiscard]] std::optional<MoneyAmount> amountFromNumber(double value);
[[nodiscard]] std::optional<ShareQuantity> sharesFromNumber(double value);

} // namespace ledra::HoldingsStatementParser
