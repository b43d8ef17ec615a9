#pragma once

#include <QStringView>

// What a cell is, whatever column it stands in: the kinds of text that are no amount and no payee.
namespace ledra::CSVParser {

[[nodiscard]] bool hasDigit(QStringView text);

// An IBAN or another long run of letters and digits (spaces aside): an account, never a cheque number.
[[nodiscard]] bool looksLikeAccountNumber(QStringView text);

} // namespace ledra::CSVParser
