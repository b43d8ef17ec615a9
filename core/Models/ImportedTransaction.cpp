/*
 * Builds parsed statement lines and converts them to and from JSON. make fills in a transaction
 * kind when the caller has none, while fromJson requires the kind in the object and does not
 * derive it. Splits are nested objects converted by ImportedSplit, and one unreadable split
 * rejects the whole line.
 */
#include "Models/ImportedTransaction.h"

#include "Models/RecordJsonReader.h"
#include "Models/RecordJsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <ostream>

namespace ledra {

ImportedTransaction ImportedTransaction::make(LocalDate date, std::optional<QString> number, QString payee,
                                              std::optional<QString> memo, MoneyAmount amount,
                                              std::optional<TransactionKind> kind,
                                              std::optional<QString> fitid,
                                              std::optional<QString> categoryName,
                                              std::optional<QString> transferAccountName, bool isCleared,
                                              std::vector<ImportedSplit> splits) {
    // A kind given by the caller wins. The default is worked out either way, since value_or
    // evaluates its argument first, and it must be done before transferAccountName is moved from
    // below.
    const TransactionKind resolvedKind = kind.value_or(defaultKind(amount, transferAccountName));
    // Aggregate initialisation goes by position, so the order must match the member declarations;
    // several neighbours share a type, and the compiler would not notice a swap.
    return ImportedTransaction{date,
                               std::move(number),
                               std::move(payee),
                               std::move(memo),
                               amount,
                               resolvedKind,
                               std::move(fitid),
                               std::move(categoryName),
                               std::move(transferAccountName),
                               isCleared,
                               std::move(splits)};
}

TransactionKind ImportedTransaction::defaultKind(MoneyAmount amount,
                                                 const std::optional<QString>& transferAccountName) {
    // Presence alone decides, before the sign is looked at: even an empty account name makes the
    // line a transfer.
    if (transferAccountName) return TransactionKind::transfer;
    // Without a transfer account, 25.00 becomes a deposit, while -25.00 and zero become
    // withdrawals.
    return amount.isPositive() ? TransactionKind::deposit : TransactionKind::withdrawal;
}

QJsonObject ImportedTransaction::toJson() const {
    // The splits are converted up front because the writer takes them as one finished array; a
    // line without splits writes an empty array.
    QJsonArray splitArray;
    for (const ImportedSplit& split : splits)
        splitArray.append(split.toJson());
    RecordJsonWriter w;
    w.date("date", date);
    w.text("number", number);
    w.text("payee", payee);
    w.text("memo", memo);
    w.money("amount", amount);
    w.text("kind", caseName(kind));
    w.text("fitid", fitid);
    w.text("categoryName", categoryName);
    w.text("transferAccountName", transferAccountName);
    w.boolean("isCleared", isCleared);
    w.array("splits", splitArray);
    return std::move(w).object();
}

std::optional<ImportedTransaction> ImportedTransaction::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    // Braced initialisers run from left to right, so the fields are read in this order. The splits
    // start empty and are added below.
    ImportedTransaction line{r.date("date"),
                             r.optionalText("number"),
                             r.text("payee"),
                             r.optionalText("memo"),
                             r.money("amount"),
                             r.enumeration("kind", &parseTransactionKind),
                             r.optionalText("fitid"),
                             r.optionalText("categoryName"),
                             r.optionalText("transferAccountName"),
                             r.boolean("isCleared"),
                             {}};
    for (const QJsonValue& element : r.array("splits")) {
        // An element that is not an object counts as a failed split and is not skipped.
        const auto split = element.isObject() ? ImportedSplit::fromJson(element.toObject()) : std::nullopt;
        if (!split) {
            // Marking the reader failed joins split errors with field errors in the one check
            // below. With three splits and a bad second one, the first is appended, the loop stops
            // and the caller gets no value.
            r.markFailed();
            break;
        }
        line.splits.push_back(*split);
    }
    if (!r.ok()) return std::nullopt;
    return line;
}

void PrintTo(const ImportedTransaction& transaction, std::ostream* os) {
    *os << QJsonDocument(transaction.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace ledra
