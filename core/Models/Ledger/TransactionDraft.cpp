/*
 * Builds a transaction draft from a full set of values and prints it as readable text. The
 * constructor moves the values into the fields and then applies one rule that ties the
 * reimbursable flag to the expense report. Nothing else is checked or cleaned here, so the printer
 * shows the values just as the draft holds them.
 */
#include "Models/Ledger/TransactionDraft.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

TransactionDraft::TransactionDraft(std::optional<QString> id, QString accountId, LocalDate date,
                                   std::optional<QString> number, QString payeeName,
                                   std::optional<QString> categoryId, std::optional<QString> classificationId,
                                   std::optional<QString> memo, MoneyAmount amount, TransactionKind kind,
                                   TransactionStatus status, std::optional<QString> transferAccountId,
                                   std::vector<TransactionSplitDraft> splits, std::optional<QString> fitid,
                                   bool isReimbursable, std::optional<QString> expenseReportId)
    : id(std::move(id)), accountId(std::move(accountId)), date(date), number(std::move(number)),
      payeeName(std::move(payeeName)), categoryId(std::move(categoryId)),
      classificationId(std::move(classificationId)), memo(std::move(memo)), amount(amount), kind(kind),
      status(status), transferAccountId(std::move(transferAccountId)), splits(std::move(splits)),
      fitid(std::move(fitid)), isReimbursable(isReimbursable), expenseReportId(std::move(expenseReportId)) {
    // A report forces the flag: false passed with a report id is stored as true, while without a
    // report the passed flag stands. The parameters hide the fields of the same name, so without
    // this-> the assignment would change only the parameter. Fields assigned after construction do
    // not pass through this rule.
    if (this->expenseReportId) this->isReimbursable = true;
}

void PrintTo(const TransactionDraft& d, std::ostream* out) {
    RecordPrinter(out, "TransactionDraft")
        .field("id", d.id)
        .field("accountId", d.accountId)
        .field("date", d.date)
        .field("number", d.number)
        .field("payeeName", d.payeeName)
        .field("categoryId", d.categoryId)
        .field("classificationId", d.classificationId)
        .field("memo", d.memo)
        .field("amount", d.amount)
        .custom("kind", [&](std::ostream* o) { PrintTo(d.kind, o); })
        .custom("status", [&](std::ostream* o) { PrintTo(d.status, o); })
        .field("transferAccountId", d.transferAccountId)
        .list("splits", d.splits)
        .field("fitid", d.fitid)
        .field("isReimbursable", d.isReimbursable)
        .field("expenseReportId", d.expenseReportId);
}

} // namespace ledra
