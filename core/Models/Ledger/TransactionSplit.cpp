/*
 * Converts a split line to and from a database row and a JSON object, and prints it. Both outputs
 * go through writeColumns and both inputs through readFields, so a row and a JSON object carry the
 * same values under the same names. The two inputs differ in how they fail: an unreadable row ends
 * in an exception, an unreadable object in an empty result.
 */
#include "Models/Ledger/TransactionSplit.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = TransactionSplit::Columns;

// Field by field, not through the constructor, so the stored reimbursable flag is kept as it is.
template <typename Reader> TransactionSplit readFields(Reader& in) {
    // A line stored with a report id but the flag false comes back as false; the constructor would
    // turn it into true, and the result would no longer match the stored row.
    TransactionSplit s;
    s.id = in.text(C::id);
    s.transactionId = in.text(C::transactionId);
    s.sortOrder = in.integer(C::sortOrder);
    s.categoryId = in.optionalText(C::categoryId);
    s.classificationId = in.optionalText(C::classificationId);
    s.memo = in.optionalText(C::memo);
    s.amount = in.money(C::amount);
    s.taxRelated = in.boolean(C::taxRelated);
    s.isReimbursable = in.boolean(C::isReimbursable);
    s.expenseReportId = in.optionalText(C::expenseReportId);
    return s;
}

} // namespace

TransactionSplit::TransactionSplit(QString id, QString transactionId, std::int64_t sortOrder,
                                   std::optional<QString> categoryId, std::optional<QString> classificationId,
                                   std::optional<QString> memo, MoneyAmount amount, bool taxRelated,
                                   bool isReimbursable, std::optional<QString> expenseReportId)
    : id(std::move(id)), transactionId(std::move(transactionId)), sortOrder(sortOrder),
      categoryId(std::move(categoryId)), classificationId(std::move(classificationId)), memo(std::move(memo)),
      amount(amount), taxRelated(taxRelated), isReimbursable(isReimbursable),
      expenseReportId(std::move(expenseReportId)) {
    // Applies to splits built from values in code; the default constructor and the readers bypass
    // it.
    if (this->expenseReportId) this->isReimbursable = true;
}

SqlRow TransactionSplit::toRow() const {
    RecordRowWriter out;
    // A new column has to go into both writeColumns and readFields, or it would be saved and never
    // read back.
    writeColumns(out);
    return out.row();
}

TransactionSplit TransactionSplit::fromRow(const SqlRow& row) {
    const RecordRowReader in(row, "A stored split line could not be read.");
    return readFields(in);
}

QJsonObject TransactionSplit::toJson() const {
    RecordJsonWriter out;
    writeColumns(out);
    return out.object();
}

std::optional<TransactionSplit> TransactionSplit::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    TransactionSplit split = readFields(in);
    // readFields returns a split even if a value was unusable, so the check has to follow the
    // reads and come before the split is handed out.
    if (!in.ok()) return std::nullopt;
    return split;
}

void PrintTo(const TransactionSplit& s, std::ostream* out) {
    RecordPrinter(out, "TransactionSplit")
        .field("id", s.id)
        .field("transactionId", s.transactionId)
        .field("sortOrder", s.sortOrder)
        .field("categoryId", s.categoryId)
        .field("classificationId", s.classificationId)
        .field("memo", s.memo)
        .field("amount", s.amount)
        .field("taxRelated", s.taxRelated)
        .field("isReimbursable", s.isReimbursable)
        .field("expenseReportId", s.expenseReportId);
}

} // namespace ledra
