#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/RegisterEntry.h"

#include <QString>

#include <vector>

namespace ledra::CSVExporter {

// One account's register as a spreadsheet-friendly table with running balances: a header line,
// then one line per entry, oldest first (entries of one day keep the caller's order), void
// entries included with the status "Void". A field holding a comma, a double quote or any line
// break is quoted with its quotes doubled, so no text can split a row. Every line ends with LF.
// The account is not used by this format.
[[nodiscard]] QString exportRegister(const Account& account, const std::vector<RegisterEntry>& entries);

} // namespace ledra::CSVExporter
