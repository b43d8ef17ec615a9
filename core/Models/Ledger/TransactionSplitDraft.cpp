/*
 * Builds one split line of a draft from its values and prints it, with the reimbursable flag tied
 * to the expense report on construction.
 */
#include "Models/Ledger/TransactionSplitDraft.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

TransactionSplitDraft::TransactionSplitDraft(QString id, std::optional<QString> categoryId,
                                             std::optional<QString> classificationId,
                                             std::optional<QString> memo, MoneyAmount amount, bool taxRelated,
                                             bool isReimbursable, std::optional<QString> expenseReportId)
    : id(std::move(id)), categoryId(std::move(categoryId)), classificationId(std::move(classificationId)),
      memo(std::move(memo)), amount(amount), taxRelated(taxRelated), isReimbursable(isReimbursable),
      expenseReportId(std::move(expenseReportId)) {
    // With a report id present, a passed false becomes true; without one the passed value is kept.
    // The rule covers this line alone: a reimbursable split does not set the flag of the
    // TransactionDraft that holds it, which looks only at its own report.
    if (this->expenseReportId) this->isReimbursable = true;
}

void PrintTo(const TransactionSplitDraft& d, std::ostream* out) {
    RecordPrinter(out, "TransactionSplitDraft")
        .field("id", d.id)
        .field("categoryId", d.categoryId)
        .field("classificationId", d.classificationId)
        .field("memo", d.memo)
        .field("amount", d.amount)
        .field("taxRelated", d.taxRelated)
        .field("isReimbursable", d.isReimbursable)
        .field("expenseReportId", d.expenseReportId);
}

} // namespace ledra
