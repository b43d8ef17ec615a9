#pragma once

#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// One part of a split transaction: a row of table `transaction_splits`. It carries its parent's
// sign, and the parts of one transaction add up to the parent amount.
struct TransactionSplit {
    static constexpr const char* kTableName = "transaction_splits";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* transactionId = "transaction_id";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr const char* categoryId = "category_id";
        static constexpr const char* classificationId = "classification_id";
        static constexpr const char* memo = "memo";
        static constexpr const char* amount = "amount";
        static constexpr const char* taxRelated = "tax_related";
        static constexpr const char* isReimbursable = "is_reimbursable";
        static constexpr const char* expenseReportId = "expense_report_id";
        static constexpr std::array<const char*, 10> all = {
            id,   transactionId, sortOrder,  categoryId,     classificationId,
            memo, amount,        taxRelated, isReimbursable, expenseReportId};
    };

    // Taken from the draft line that created it.
    QString id{};
    QString transactionId{};
    // 0-based position in the parent, in the order the lines were saved.
    std::int64_t sortOrder = 0;
    std::optional<QString> categoryId{};
    std::optional<QString> classificationId{};
    std::optional<QString> memo{};
    MoneyAmount amount{};
    bool taxRelated = false;
    bool isReimbursable = false;
    std::optional<QString> expenseReportId{};

    TransactionSplit() = default;
    // Every field in declaration order; `isReimbursable` is stored as true whenever
    // `expenseReportId` is present.
    TransactionSplit(QString id, QString transactionId, std::int64_t sortOrder,
                     std::optional<QString> categoryId, std::optional<QString> classificationId,
                     std::optional<QString> memo, MoneyAmount amount, bool taxRelated, bool isReimbursable,
                     std::optional<QString> expenseReportId);

    // Hands each column's value to out.put(column, value), in column order: the one mapping of
    // toRow, toJson and the ledger's statement binder.
    template <typename Writer> void writeColumns(Writer& out) const;
    [[nodiscard]] SqlRow toRow() const;
    // Takes the stored flags unchanged. Throws DatabaseError "A stored split line could not be
    // read." for a row it cannot read.
    [[nodiscard]] static TransactionSplit fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<TransactionSplit> fromJson(const QJsonObject& object);

    bool operator==(const TransactionSplit&) const = default;
};

template <typename Writer> void TransactionSplit::writeColumns(Writer& out) const {
    out.put(Columns::id, id);
    out.put(Columns::transactionId, transactionId);
    out.put(Columns::sortOrder, sortOrder);
    out.put(Columns::categoryId, categoryId);
    out.put(Columns::classificationId, classificationId);
    out.put(Columns::memo, memo);
    out.put(Columns::amount, amount);
    out.put(Columns::taxRelated, taxRelated);
    out.put(Columns::isReimbursable, isReimbursable);
    out.put(Columns::expenseReportId, expenseReportId);
}

void PrintTo(const TransactionSplit& split, std::ostream* out);

} // namespace ledra
