#pragma once

#include "Models/Ledger/Account.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace ledra::StatementAccountMatch {

// How a statement finds the vault account it belongs to: by the last four digits of the account
// number it names, the way the account records keep them (accountNumberLast4).

// The last four digits of an account number as a statement writes it ("123456789", "XXXX-1234",
// "****1234"); none when it holds fewer than four digits.
[[nodiscard]] std::optional<QString> lastFourDigits(QStringView accountNumber);

// The first of `accounts` whose number ends in `lastFour`; none when no account does.
[[nodiscard]] std::optional<QString> accountIdEndingIn(const std::vector<Account>& accounts, QStringView lastFour);

// A file name's runs of four or more digits, each as its last four digits, in name order:
// "Chase1234_Activity_20240115.CSV" gives "1234" and "0115". The extension is left out.
[[nodiscard]] std::vector<QString> digitRunsInFileName(QStringView fileName);

// The account a file name points at: the first digit run (see above) that exactly one account
// ends in. `matchedDigits` receives that run, or else the first run of the name.
[[nodiscard]] std::optional<QString> accountIdForFileName(const std::vector<Account>& accounts, QStringView fileName,
                                                          std::optional<QString>* matchedDigits = nullptr);

} // namespace ledra::StatementAccountMatch
