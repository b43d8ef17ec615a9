#pragma once

#include "Models/Bills/RecurringSeries.h"
#include "Models/Ledger/AccountSummary.h"
#include "Models/Loans/LoanScheduleSummary.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace quillfen {

// The loans whose payments a forecast of the chosen accounts leaves out, one sentence each, in the
// loans' order. The forecast moves money only as the recurring series say, so a loan still being
// paid (a balance owed and a monthly payment) is named unless an active series already carries its
// payment: one of a chosen account that pays into the loan's account, one of the loan's account
// taking from a chosen account, or one of a chosen account for the payment's amount whose name holds
// the loan's name.
// - Paid from a chosen account: "Car Loan's payments of $385.73 a month from Everyday Checking are
//   not in this forecast: schedule them in Bills & Deposits to include them."
// - Paid from no account: "Home Mortgage has no Pay From account, so its payments of $2,496.20 a
//   month are not in this forecast."
// - Paid from an account that is not chosen: nothing, as the forecast leaves that account out.
// `accounts` gives the Pay From accounts' names.
[[nodiscard]] QStringList forecastLoanLines(const std::vector<ledra::LoanScheduleSummary>& loans,
                                            const std::vector<ledra::RecurringSeries>& series,
                                            const QSet<QString>& chosenAccountIds,
                                            const std::vector<ledra::AccountSummary>& accounts);

} // namespace quillfen
