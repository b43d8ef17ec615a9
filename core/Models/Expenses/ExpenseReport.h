#pragma once

#include "Models/Expenses/ExpenseReportStatus.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// A bundle of work expenses that one employer or client is asked to pay back: a row of table
// `expense_reports`. The items and reimbursements point at the report, not the other way round;
// the status and its dates are kept by the expense report service.
struct ExpenseReport {
    static constexpr const char* kTableName = "expense_reports";

    // The column names in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* title = "title";
        static constexpr const char* employerOrClient = "employer_or_client";
        static constexpr const char* status = "status";
        static constexpr const char* submittedDate = "submitted_date";
        static constexpr const char* reimbursedDate = "reimbursed_date";
        static constexpr const char* notes = "notes";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 9> all = {
            id, title, employerOrClient, status, submittedDate, reimbursedDate, notes, createdAt, updatedAt};
    };

    QString id{};
    QString title{};
    std::optional<QString> employerOrClient{};
    ExpenseReportStatus status = ExpenseReportStatus::draft;
    std::optional<LocalDate> submittedDate{};
    std::optional<LocalDate> reimbursedDate{};
    std::optional<QString> notes{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // Every field in declaration order, cleaned up as a new report is: the title trimmed (a blank
    // one becomes empty, not absent), the employer and the notes trimmed or absent when blank.
    // Reading a stored row applies none of this.
    [[nodiscard]] static ExpenseReport
    make(QString id, const QString& title, const std::optional<QString>& employerOrClient, ExpenseReportStatus status,
         std::optional<LocalDate> submittedDate, std::optional<LocalDate> reimbursedDate,
         const std::optional<QString>& notes, QDateTime createdAt, QDateTime updatedAt);

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored expense report could not be read." for a row it cannot read.
    [[nodiscard]] static ExpenseReport fromRow(const SqlRow& row);

    bool operator==(const ExpenseReport&) const = default;
};

void PrintTo(const ExpenseReport& report, std::ostream* out);

} // namespace ledra
