#pragma once

#include <QStringView>

// What a cell is, whatever column it stands in: the kinds of text that are no amount and no payee.
namespace ledra::CSVParser {

[[nodiscard]] bool hasDigit(QStringView text);

// An IBAN or another long run of letters and digits (spaces aside): an account, never a cheque number.
// Letters must be fewer than the digits, so a merchant's name with its store number is none.
[[nodiscard]] bool looksLikeAccountNumber(QStringView text);

// A cell of marks alone, no letter or digit ("*", "********", "---"): a rule drawn across the table
// or a flag, never a name or an amount.
[[nodiscard]] bool isMarks(QStringView text);

} // namespace ledra::CSVParser
