#pragma once

#include "Models/Expenses/ExpenseLineItem.h"
#include "Models/Expenses/ExpenseReimbursementLink.h"
#include "Models/Expenses/ExpenseReport.h"
#include "Models/Values/MoneyAmount.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace ledra {

// One expense report with its items, the deposits that paid it and its totals, as the expense
// dashboard computes them. Reimbursements from void deposits are not among them and count for
// nothing. Not stored.
struct ExpenseReportSummary {
    ExpenseReport report{};
    // Newest first; items of one day with the larger amount first.
    std::vector<ExpenseLineItem> items{};
    std::vector<ExpenseReimbursementLink> reimbursements{};
    MoneyAmount totalExpenses{};
    MoneyAmount totalReimbursed{};
    // What is still owed: expenses less reimbursements, never below zero.
    MoneyAmount outstandingAmount{};
    // Items with at least one attachment, and the others.
    std::int64_t receiptCount = 0;
    std::int64_t missingReceiptCount = 0;

    [[nodiscard]] std::int64_t itemCount() const { return static_cast<std::int64_t>(items.size()); }

    bool operator==(const ExpenseReportSummary&) const = default;
};

void PrintTo(const ExpenseReportSummary& summary, std::ostream* out);

} // namespace ledra
