#pragma once

#include "Models/Expenses/ExpenseLineItem.h"
#include "Models/Expenses/ExpenseReportSummary.h"
#include "Models/Values/MoneyAmount.h"

#include <ostream>
#include <vector>

namespace ledra {

// The whole picture of work expenses at one moment: every report with its summary, the
// reimbursable items on no report yet, and the four figures of the expense screens. Not stored.
struct ExpenseDashboardSnapshot {
    // In the order of the report list: most recently changed first.
    std::vector<ExpenseReportSummary> reports{};
    std::vector<ExpenseLineItem> unassignedItems{};
    // Unassigned items plus what is outstanding on every report not yet reimbursed.
    MoneyAmount totalPendingReimbursement{};
    MoneyAmount totalUnassignedAmount{};
    // Outstanding on submitted and partially reimbursed reports.
    MoneyAmount totalSubmittedAwaitingPayment{};
    // Applied amounts of reimbursements whose deposit is dated this calendar year.
    MoneyAmount totalReimbursedYTD{};

    // No reports, no items and four zero totals: what the screens show before a first snapshot.
    [[nodiscard]] static ExpenseDashboardSnapshot empty() { return {}; }

    bool operator==(const ExpenseDashboardSnapshot&) const = default;
};

void PrintTo(const ExpenseDashboardSnapshot& snapshot, std::ostream* out);

} // namespace ledra
