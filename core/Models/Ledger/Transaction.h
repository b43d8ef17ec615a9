#pragma once

#include "Models/Ledger/TransactionKind.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// One line of an account's register: a row of table `transactions`. The amount is signed from the
// holding account's side (negative takes money out) and the kind is stored as given. Balances add
// effectiveAmount(), so a void line keeps its amount but counts for nothing. Pairing, splits and
// status rules are the ledger service's.
struct Transaction {
    static constexpr const char* kTableName = "transactions";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* accountId = "account_id";
        static constexpr const char* date = "date";
        static constexpr const char* number = "number";
        static constexpr const char* payeeId = "payee_id";
        static constexpr const char* payeeName = "payee_name";
        static constexpr const char* categoryId = "category_id";
        static constexpr const char* classificationId = "classification_id";
        static constexpr const char* memo = "memo";
        static constexpr const char* amount = "amount";
        static constexpr const char* kind = "kind";
        static constexpr const char* status = "status";
        static constexpr const char* transferAccountId = "transfer_account_id";
        static constexpr const char* transferTransactionId = "transfer_transaction_id";
        static constexpr const char* reconciliationId = "reconciliation_id";
        static constexpr const char* fitid = "fitid";
        static constexpr const char* isSplit = "is_split";
        static constexpr const char* isReimbursable = "is_reimbursable";
        static constexpr const char* expenseReportId = "expense_report_id";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 21> all = {id,
                                                            accountId,
                                                            date,
                                                            number,
                                                            payeeId,
                                                            payeeName,
                                                            categoryId,
                                                            classificationId,
                                                            memo,
                                                            amount,
                                                            kind,
                                                            status,
                                                            transferAccountId,
                                                            transferTransactionId,
                                                            reconciliationId,
                                                            fitid,
                                                            isSplit,
                                                            isReimbursable,
                                                            expenseReportId,
                                                            createdAt,
                                                            updatedAt};
    };

    QString id{};
    QString accountId{};
    LocalDate date{};
    std::optional<QString> number{};
    std::optional<QString> payeeId{};
    QString payeeName{};
    std::optional<QString> categoryId{};
    std::optional<QString> classificationId{};
    std::optional<QString> memo{};
    MoneyAmount amount{};
    TransactionKind kind = TransactionKind::withdrawal;
    TransactionStatus status = TransactionStatus::unreconciled;
    std::optional<QString> transferAccountId{};
    // The paired line of a transfer; no foreign key, so a pair can be written in either order.
    std::optional<QString> transferTransactionId{};
    std::optional<QString> reconciliationId{};
    // The statement's own identifier for the line, used to recognise it on a later import.
    std::optional<QString> fitid{};
    bool isSplit = false;
    bool isReimbursable = false;
    std::optional<QString> expenseReportId{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    Transaction() = default;
    // Every field in declaration order. A line that belongs to an expense report is always
    // reimbursable, so `isReimbursable` is stored as true whenever `expenseReportId` is present.
    Transaction(QString id, QString accountId, LocalDate date, std::optional<QString> number,
                std::optional<QString> payeeId, QString payeeName, std::optional<QString> categoryId,
                std::optional<QString> classificationId, std::optional<QString> memo, MoneyAmount amount,
                TransactionKind kind, TransactionStatus status, std::optional<QString> transferAccountId,
                std::optional<QString> transferTransactionId, std::optional<QString> reconciliationId,
                std::optional<QString> fitid, bool isSplit, bool isReimbursable,
                std::optional<QString> expenseReportId, QDateTime createdAt, QDateTime updatedAt);

    // The amount, or zero for a void line.
    [[nodiscard]] MoneyAmount effectiveAmount() const;

    // Hands each column's value to out.put(column, value), in column order: the one mapping of
    // toRow, toJson and the ledger's statement binder.
    template <typename Writer> void writeColumns(Writer& out) const;
    [[nodiscard]] SqlRow toRow() const;
    // Takes the stored flags unchanged. Throws DatabaseError "A stored transaction could not be
    // read." for a row it cannot read.
    [[nodiscard]] static Transaction fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    // Optional keys may be missing; every other key is required.
    [[nodiscard]] static std::optional<Transaction> fromJson(const QJsonObject& object);

    bool operator==(const Transaction&) const = default;
};

template <typename Writer> void Transaction::writeColumns(Writer& out) const {
    out.put(Columns::id, id);
    out.put(Columns::accountId, accountId);
    out.put(Columns::date, date);
    out.put(Columns::number, number);
    out.put(Columns::payeeId, payeeId);
    out.put(Columns::payeeName, payeeName);
    out.put(Columns::categoryId, categoryId);
    out.put(Columns::classificationId, classificationId);
    out.put(Columns::memo, memo);
    out.put(Columns::amount, amount);
    out.put(Columns::kind, caseName(kind));
    out.put(Columns::status, caseName(status));
    out.put(Columns::transferAccountId, transferAccountId);
    out.put(Columns::transferTransactionId, transferTransactionId);
    out.put(Columns::reconciliationId, reconciliationId);
    out.put(Columns::fitid, fitid);
    out.put(Columns::isSplit, isSplit);
    out.put(Columns::isReimbursable, isReimbursable);
    out.put(Columns::expenseReportId, expenseReportId);
    out.put(Columns::createdAt, createdAt);
    out.put(Columns::updatedAt, updatedAt);
}

void PrintTo(const Transaction& transaction, std::ostream* out);

} // namespace ledra
