/*
 * Builds reimbursement links and carries them to and from database rows. The sign of the applied
 * amount is dropped only in make; toRow writes the amount the object holds and fromRow returns the
 * amount the row holds. Code that fills the fields directly must therefore supply a magnitude
 * itself.
 */
#include "Models/Expenses/ExpenseReportReimbursement.h"

#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

using C = ExpenseReportReimbursement::Columns;

// An applied amount of -40 is kept as 40. The ids are moved in unchanged, with no check that the
// report or the transaction exists.
ExpenseReportReimbursement ExpenseReportReimbursement::make(QString id, QString expenseReportId, QString transactionId,
                                                            MoneyAmount appliedAmount, QDateTime createdAt) {
    return ExpenseReportReimbursement{.id = std::move(id),
                                      .expenseReportId = std::move(expenseReportId),
                                      .transactionId = std::move(transactionId),
                                      .appliedAmount = appliedAmount.magnitude(),
                                      .createdAt = std::move(createdAt)};
}

SqlRow ExpenseReportReimbursement::toRow() const {
    RecordRowWriter out;
    out.put(C::id, id);
    out.put(C::expenseReportId, expenseReportId);
    out.put(C::transactionId, transactionId);
    out.put(C::appliedAmount, appliedAmount);
    out.put(C::createdAt, createdAt);
    return out.row();
}

// No magnitude is taken here, so a row holding -40 reads back as -40 and still compares equal to
// what was stored.
ExpenseReportReimbursement ExpenseReportReimbursement::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored reimbursement could not be read.");
    return ExpenseReportReimbursement{
        .id = in.text(C::id),
        .expenseReportId = in.text(C::expenseReportId),
        .transactionId = in.text(C::transactionId),
        .appliedAmount = in.money(C::appliedAmount),
        .createdAt = in.timestamp(C::createdAt),
    };
}

void PrintTo(const ExpenseReportReimbursement& r, std::ostream* out) {
    RecordPrinter(out, "ExpenseReportReimbursement")
        .field("id", r.id)
        .field("expenseReportId", r.expenseReportId)
        .field("transactionId", r.transactionId)
        .field("appliedAmount", r.appliedAmount)
        .field("createdAt", r.createdAt);
}

} // namespace ledra
