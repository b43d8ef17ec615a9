#pragma once

#include "Models/Import/ImportedSplit.h"
#include "Models/Ledger/TransactionKind.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One statement line as a reader yields it, before staging. The amount is signed from the
// account's side: positive into the account, negative out. JSON keys are the field names.
struct ImportedTransaction {
    LocalDate date;
    std::optional<QString> number;
    QString payee;
    std::optional<QString> memo;
    MoneyAmount amount;
    TransactionKind kind = TransactionKind::withdrawal;
    // The institution's identifier of the line, by which a line imported before is recognised.
    std::optional<QString> fitid;
    std::optional<QString> categoryName;
    std::optional<QString> transferAccountName;
    bool isCleared = false;
    std::vector<ImportedSplit> splits;

    // Builds a line from all eleven fields; without a kind it is derived by defaultKind. A kind that
    // is given stays, even when it disagrees with the sign of the amount.
    [[nodiscard]] static ImportedTransaction
    make(LocalDate date, std::optional<QString> number, QString payee, std::optional<QString> memo,
         MoneyAmount amount, std::optional<TransactionKind> kind, std::optional<QString> fitid,
         std::optional<QString> categoryName, std::optional<QString> transferAccountName, bool isCleared,
         std::vector<ImportedSplit> splits);

    // transfer when the line names another account, whatever the amount; else deposit for a
    // positive amount and withdrawal otherwise, so a zero amount is a withdrawal.
    [[nodiscard]] static TransactionKind defaultKind(MoneyAmount amount,
                                                     const std::optional<QString>& transferAccountName);

    [[nodiscard]] QJsonObject toJson() const;
    // No value when a required key (date, payee, amount, kind, isCleared, splits) is missing or
    // malformed, when kind names none of the kinds, or when any split line cannot be read.
    [[nodiscard]] static std::optional<ImportedTransaction> fromJson(const QJsonObject& object);

    bool operator==(const ImportedTransaction&) const = default;
};

void PrintTo(const ImportedTransaction& transaction, std::ostream* out);

} // namespace ledra
