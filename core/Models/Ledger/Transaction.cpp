/*
 * Builds transactions and converts them to and from database rows and JSON objects. Writing goes
 * through writeColumns() in the header and reading through readFields() here, each shared by both
 * formats, so a change to the columns has to be made in both. Only the full constructor ties the
 * reimbursable flag to the expense report; reading and direct assignment to fields leave the flag
 * as given.
 */
#include "Models/Ledger/Transaction.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordRowWriter.h"

namespace ledra {

namespace {

using C = Transaction::Columns;

// Field by field, not through the constructor, so the stored reimbursable flag is kept as it is.
template <typename Reader> Transaction readFields(Reader& in) {
    // Starts from the defaults and overwrites each field. A new field forgotten here would
    // silently keep its default after loading, although writeColumns() had stored it.
    Transaction t;
    t.id = in.text(C::id);
    t.accountId = in.text(C::accountId);
    t.date = in.date(C::date);
    t.number = in.optionalText(C::number);
    t.payeeId = in.optionalText(C::payeeId);
    t.payeeName = in.text(C::payeeName);
    t.categoryId = in.optionalText(C::categoryId);
    t.classificationId = in.optionalText(C::classificationId);
    t.memo = in.optionalText(C::memo);
    t.amount = in.money(C::amount);
    // writeColumns() stores the kind and the status as their caseName() texts, so these parsers
    // must accept exactly those names; renaming a case affects records already stored.
    t.kind = in.enumeration(C::kind, &parseTransactionKind);
    t.status = in.enumeration(C::status, &parseTransactionStatus);
    t.transferAccountId = in.optionalText(C::transferAccountId);
    t.transferTransactionId = in.optionalText(C::transferTransactionId);
    t.reconciliationId = in.optionalText(C::reconciliationId);
    t.fitid = in.optionalText(C::fitid);
    t.isSplit = in.boolean(C::isSplit);
    t.isReimbursable = in.boolean(C::isReimbursable);
    t.expenseReportId = in.optionalText(C::expenseReportId);
    t.createdAt = in.timestamp(C::createdAt);
    t.updatedAt = in.timestamp(C::updatedAt);
    return t;
}

} // namespace

// The parameters bear the names of the members, so each initialiser moves or copies the parameter
// into the member of the same name.
Transaction::Transaction(QString id, QString accountId, LocalDate date, std::optional<QString> number,
                         std::optional<QString> payeeId, QString payeeName, std::optional<QString> categoryId,
                         std::optional<QString> classificationId, std::optional<QString> memo,
                         MoneyAmount amount, TransactionKind kind, TransactionStatus status,
                         std::optional<QString> transferAccountId,
                         std::optional<QString> transferTransactionId,
                         std::optional<QString> reconciliationId, std::optional<QString> fitid, bool isSplit,
                         bool isReimbursable, std::optional<QString> expenseReportId, QDateTime createdAt,
                         QDateTime updatedAt)
    : id(std::move(id)), accountId(std::move(accountId)), date(date), number(std::move(number)),
      payeeId(std::move(payeeId)), payeeName(std::move(payeeName)), categoryId(std::move(categoryId)),
      classificationId(std::move(classificationId)), memo(std::move(memo)), amount(amount), kind(kind),
      status(status), transferAccountId(std::move(transferAccountId)),
      transferTransactionId(std::move(transferTransactionId)), reconciliationId(std::move(reconciliationId)),
      fitid(std::move(fitid)), isSplit(isSplit), isReimbursable(isReimbursable),
      expenseReportId(std::move(expenseReportId)), createdAt(std::move(createdAt)),
      updatedAt(std::move(updatedAt)) {
    // `this->` is needed here: the plain names mean the parameters, and setting that flag would
    // leave the member unchanged. A line passed as not reimbursable but with a report ends up
    // true; without a report the flag stays as passed, true or false.
    if (this->expenseReportId) this->isReimbursable = true;
}

MoneyAmount Transaction::effectiveAmount() const {
    // A void line of -25 counts as 0 here while `amount` still holds -25, so code that adds up
    // balances must call this instead of reading the field.
    return status == TransactionStatus::voided ? MoneyAmount() : amount;
}

// Writes `amount` itself and not effectiveAmount(), so a void line keeps its figure in storage.
SqlRow Transaction::toRow() const {
    RecordRowWriter out;
    writeColumns(out);
    return out.row();
}

Transaction Transaction::fromRow(const SqlRow& row) {
    // The text is the message for a row that cannot be read. No check follows the reading, unlike
    // in fromJson(), because failure leaves this function as an exception.
    const RecordRowReader in(row, "A stored transaction could not be read.");
    return readFields(in);
}

QJsonObject Transaction::toJson() const {
    RecordJsonWriter out;
    writeColumns(out);
    return out.object();
}

std::optional<Transaction> Transaction::fromJson(const QJsonObject& object) {
    RecordJsonReader in(object);
    Transaction transaction = readFields(in);
    // Comes after readFields() because the reader can report on the whole object only once every
    // field has been asked for; on failure the half-filled transaction is discarded.
    if (!in.ok()) return std::nullopt;
    return transaction;
}

// The kind and the status go through their own PrintTo(), unlike the plain fields. The order
// follows the declaration, which makes two printed transactions easy to compare line by line.
void PrintTo(const Transaction& t, std::ostream* out) {
    RecordPrinter(out, "Transaction")
        .field("id", t.id)
        .field("accountId", t.accountId)
        .field("date", t.date)
        .field("number", t.number)
        .field("payeeId", t.payeeId)
        .field("payeeName", t.payeeName)
        .field("categoryId", t.categoryId)
        .field("classificationId", t.classificationId)
        .field("memo", t.memo)
        .field("amount", t.amount)
        .custom("kind", [&](std::ostream* o) { PrintTo(t.kind, o); })
        .custom("status", [&](std::ostream* o) { PrintTo(t.status, o); })
        .field("transferAccountId", t.transferAccountId)
        .field("transferTransactionId", t.transferTransactionId)
        .field("reconciliationId", t.reconciliationId)
        .field("fitid", t.fitid)
        .field("isSplit", t.isSplit)
        .field("isReimbursable", t.isReimbursable)
        .field("expenseReportId", t.expenseReportId)
        .field("createdAt", t.createdAt)
        .field("updatedAt", t.updatedAt);
}

} // namespace ledra
