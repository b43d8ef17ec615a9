#pragma once

#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <ostream>

namespace ledra {

// A deposit that pays (part of) an expense report back: a row of table
// `expense_report_reimbursements`, at most one per pair of report and transaction. One deposit may
// pay several reports and one report may be paid by several deposits, each link with its share.
struct ExpenseReportReimbursement {
    static constexpr const char* kTableName = "expense_report_reimbursements";

    // The column names in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* expenseReportId = "expense_report_id";
        static constexpr const char* transactionId = "transaction_id";
        static constexpr const char* appliedAmount = "applied_amount";
        static constexpr const char* createdAt = "created_at";
        static constexpr std::array<const char*, 5> all = {id, expenseReportId, transactionId, appliedAmount,
                                                           createdAt};
    };

    QString id{};
    QString expenseReportId{};
    QString transactionId{};
    // The part of the deposit that pays this report, stored as a magnitude.
    MoneyAmount appliedAmount{};
    QDateTime createdAt{};

    // Every field in declaration order; the applied amount is kept as its magnitude (the most
    // negative amount becomes the largest one). Reading a stored row keeps what it reads.
    [[nodiscard]] static ExpenseReportReimbursement make(QString id, QString expenseReportId, QString transactionId,
                                                         MoneyAmount appliedAmount, QDateTime createdAt);

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored reimbursement could not be read." for a row it cannot read.
    [[nodiscard]] static ExpenseReportReimbursement fromRow(const SqlRow& row);

    bool operator==(const ExpenseReportReimbursement&) const = default;
};

void PrintTo(const ExpenseReportReimbursement& reimbursement, std::ostream* out);

} // namespace ledra
