#pragma once

#include "Models/Expenses/ExpenseReportReimbursement.h"
#include "Models/Ledger/Transaction.h"

#include <QString>

#include <ostream>

namespace ledra {

// A stored reimbursement together with its deposit and the name of the deposit's account, as a
// report's detail shows it. Not stored.
struct ExpenseReimbursementLink {
    ExpenseReportReimbursement reimbursement{};
    Transaction transaction{};
    QString accountName{};

    bool operator==(const ExpenseReimbursementLink&) const = default;
};

void PrintTo(const ExpenseReimbursementLink& link, std::ostream* out);

} // namespace ledra
