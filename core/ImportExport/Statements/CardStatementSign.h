#pragma once

#include "Models/Import/CSVImportTemplate.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/MoneyAmount.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace ledra::CardStatementSign {

// Card issuers export a card's lines from their own side: a charge is money the card holder owes
// them, written positive, and a payment, credit or return negative. A card account's register reads
// from the holder's side, so such a file's amounts must be inverted.

// Whether the statement lines, as the file writes them, are in the issuer's sign and must be
// inverted for an account of type `target`. Never for an account that is no credit card. With a
// running balance beside the lines (one per line, as runningBalances() gives it; empty for none)
// the arithmetic settles it: the balance a card file states is what the holder owes, positive, so
// the lines are in the issuer's sign when the balance moves with their amounts and stands mostly
// above zero, or moves against them and stands mostly below; a balance that settles nothing decides
// nothing. Without one, the words do: every negative line, one at least, is a payment, credit or
// return by its payee, memo or category ("PAYMENT - THANK YOU", "AUTOPAY", "Refund",
// "Merchandise Return", "Gutschrift", "Remboursement"…), while the rest are positive and none of
// those is.
[[nodiscard]] bool isInIssuerSign(AccountType target, const std::vector<ImportedTransaction>& lines,
                                  const std::vector<MoneyAmount>& runningBalances = {});

// The running balance beside each of a CSV file's lines (`lines`, read from `bytes` under `mapping`,
// not inverted, for `accountCurrency`): the values of the first column mapped to no field, not
// headed as available credit, that the same reading gives for every line alike and that move by the
// lines' amounts from one line to the next (either way, oldest or newest line first). Empty when no
// column does.
[[nodiscard]] std::vector<MoneyAmount> runningBalances(QByteArrayView bytes, const CSVImportTemplate& mapping,
                                                       const std::vector<QStringList>& grid,
                                                       const std::vector<ImportedTransaction>& lines,
                                                       const QString& accountCurrency = QString());

} // namespace ledra::CardStatementSign
