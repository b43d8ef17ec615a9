/*
 * Builds a statement line from loose values and turns it into JSON, back from JSON, and into
 * printed text. make settles the kind once, through defaultKind where none was given; after that
 * the kind is written and read as it stands, so fromJson does not derive it again. toJson and
 * fromJson each spell out the keys, so a key renamed in one must be renamed in the other.
 */
#include "Models/Import/ImportedTransaction.h"

#include "Models/Records/RecordJsonReader.h"
#include "Models/Records/RecordJsonWriter.h"
#include "Models/Records/RecordPrinter.h"

#include <QJsonArray>
namespace ledra {

ImportedTransaction ImportedTransaction::make(LocalDate date, std::optional<QString> number, QString payee,
                                              std::optional<QString> memo, MoneyAmount amount,
                                              std::optional<TransactionKind> kind,
                                              std::optional<QString> fitid,
                                              std::optional<QString> categoryName,
                                              std::optional<QString> transferAccountName, bool isCleared,
                                              std::vector<ImportedSplit> splits) {
    // value_or evaluates its argument even when a kind was given, so defaultKind runs on each
    // call, and it has to run before transferAccountName is moved from below. With no account and
    // no kind, 25.00 gives deposit and -25.00 gives withdrawal.
    const TransactionKind resolvedKind = kind.value_or(defaultKind(amount, transferAccountName));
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
    // Tests presence, not content: an optional that holds an empty string still makes a transfer.
    if (transferAccountName) return TransactionKind::transfer;
    return amount.isPositive() ? TransactionKind::deposit : TransactionKind::withdrawal;
}

QJsonObject ImportedTransaction::toJson() const {
    QJsonArray splitArray;
    for (const ImportedSplit& split : splits)
        splitArray.append(split.toJson());
    RecordJsonWriter w;
    w.put("date", date);
    w.put("number", number);
    w.put("payee", payee);
    w.put("memo", memo);
    w.put("amount", amount);
    // Written as the case name because fromJson hands this text to parseTransactionKind.
    w.put("kind", caseName(kind));
    w.put("fitid", fitid);
    w.put("categoryName", categoryName);
    w.put("transferAccountName", transferAccountName);
    w.put("isCleared", isCleared);
    w.put("splits", splitArray);
    return w.object();
}

std::optional<ImportedTransaction> ImportedTransaction::fromJson(const QJsonObject& object) {
    RecordJsonReader r(object);
    // The values fill the struct by position, so their order must follow the field declarations;
    // two swapped optional texts would still compile.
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
                             r.list("splits", &ImportedSplit::fromJson)};
    // Asked once, after the last read, so a single failed field or split discards the whole line.
    if (!r.ok()) return std::nullopt;
    return line;
}

void PrintTo(const ImportedTransaction& t, std::ostream* out) {
    RecordPrinter(out, "ImportedTransaction")
        .field("date", t.date)
        .field("number", t.number)
        .field("payee", t.payee)
        .field("memo", t.memo)
        .field("amount", t.amount)
        .custom("kind", [&](std::ostream* o) { PrintTo(t.kind, o); })
        .field("fitid", t.fitid)
        .field("categoryName", t.categoryName)
        .field("transferAccountName", t.transferAccountName)
        .field("isCleared", t.isCleared)
        .list("splits", t.splits);
}

} // namespace ledra
