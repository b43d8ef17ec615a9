#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Ledger/RegisterEntry.h"

#include <QHash>
#include <QString>

#include <vector>

namespace ledra::QIFExporter {

// One account's register as QIF under the section of its account type, oldest first, void
// entries left out: date, amount, number, payee, memo, cleared flag, and a category, a transfer
// account ("L[Savings]") or split lines whose categories come from `categoryLabels` (category id
// to full name). Line breaks inside a field become spaces, so no text can end a line early or
// start a field of its own. Every line ends with LF.
[[nodiscard]] QString exportRegister(const Account& account, const std::vector<RegisterEntry>& entries,
                                     const QHash<QString, QString>& categoryLabels);

} // namespace ledra::QIFExporter
