#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/RegisterEntry.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <vector>

namespace ledra::OFXExporter {

// One account's register as an OFX 2.2 XML statement: the credit-card form for card and
// line-of-credit accounts, the bank form for all others, oldest first, void entries left out of
// the transaction list (but not of its date range), and `currentBalance` as the ledger balance
// as of `today`, which the caller reads once from its clock. Text values are XML-escaped with
// line breaks and control characters turned into spaces, because OFX readers take a value to
// end at its line end. Every line ends with LF.
[[nodiscard]] QString exportRegister(const Account& account, const std::vector<RegisterEntry>& entries,
                                     MoneyAmount currentBalance, LocalDate today);

} // namespace ledra::OFXExporter
