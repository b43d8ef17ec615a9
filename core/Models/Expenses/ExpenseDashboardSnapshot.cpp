/*
 * Writes a dashboard snapshot as readable text: its two lists, then its four totals. The totals
 * are printed as held, not recomputed from the lists, so a mismatch between them stays visible.
 */
#include "Models/Expenses/ExpenseDashboardSnapshot.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const ExpenseDashboardSnapshot& s, std::ostream* out) {
    RecordPrinter(out, "ExpenseDashboardSnapshot")
        .list("reports", s.reports)
        .list("unassignedItems", s.unassignedItems)
        .field("totalPendingReimbursement", s.totalPendingReimbursement)
        .field("totalUnassignedAmount", s.totalUnassignedAmount)
        .field("totalSubmittedAwaitingPayment", s.totalSubmittedAwaitingPayment)
        .field("totalReimbursedYTD", s.totalReimbursedYTD);
}

} // namespace ledra
