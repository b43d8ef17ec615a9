#pragma once

#include "Models/Bills/RecurrenceFrequency.h"
#include "Models/Bills/WeekendAdjustment.h"
#include "Models/Ledger/TransactionKind.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// One recurring bill, deposit or transfer: a row of table `recurring_series`, read and written
// whole. The amount is signed like a register line (negative takes money out). Scheduling rules
// (next due dates, automatic entry) belong to the bills service.
struct RecurringSeries {
    static constexpr const char* kTableName = "recurring_series";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* accountId = "account_id";
        static constexpr const char* name = "name";
        static constexpr const char* payeeName = "payee_name";
        static constexpr const char* categoryId = "category_id";
        static constexpr const char* classificationId = "classification_id";
        static constexpr const char* transferAccountId = "transfer_account_id";
        static constexpr const char* memo = "memo";
        static constexpr const char* amount = "amount";
        static constexpr const char* kind = "kind";
        static constexpr const char* frequency = "frequency";
        static constexpr const char* interval = "interval";
        static constexpr const char* weekendAdjustment = "weekend_adjustment";
        static constexpr const char* startDate = "start_date";
        static constexpr const char* nextDueDate = "next_due_date";
        static constexpr const char* endDate = "end_date";
        static constexpr const char* remainingOccurrences = "remaining_occurrences";
        static constexpr const char* autoEnter = "auto_enter";
        static constexpr const char* autoEnterDaysAhead = "auto_enter_days_ahead";
        static constexpr const char* isActive = "is_active";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 22> all = {id,
                                                            accountId,
                                                            name,
                                                            payeeName,
                                                            categoryId,
                                                            classificationId,
                                                            transferAccountId,
                                                            memo,
                                                            amount,
                                                            kind,
                                                            frequency,
                                                            interval,
                                                            weekendAdjustment,
                                                            startDate,
                                                            nextDueDate,
                                                            endDate,
                                                            remainingOccurrences,
                                                            autoEnter,
                                                            autoEnterDaysAhead,
                                                            isActive,
                                                            createdAt,
                                                            updatedAt};
    };

    QString id{};
    QString accountId{};
    QString name{};
    QString payeeName{};
    std::optional<QString> categoryId{};
    std::optional<QString> classificationId{};
    std::optional<QString> transferAccountId{};
    std::optional<QString> memo{};
    MoneyAmount amount{};
    TransactionKind kind = TransactionKind::withdrawal;
    RecurrenceFrequency frequency = RecurrenceFrequency::monthly;
    // Periods between occurrences: 1 is every period.
    std::int64_t interval = 1;
    WeekendAdjustment weekendAdjustment = WeekendAdjustment::none;
    LocalDate startDate{};
    LocalDate nextDueDate{};
    std::optional<LocalDate> endDate{};
    std::optional<std::int64_t> remainingOccurrences{};
    bool autoEnter = false;
    // How many days before the due date an automatic entry is made.
    std::int64_t autoEnterDaysAhead = 0;
    bool isActive = true;
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // Every field in declaration order, normalised as a new series is: an interval below 1 becomes
    // 1, no next due date means the start date, and a negative days-ahead count becomes 0. Nothing
    // is trimmed or checked here. Reading a stored row or JSON applies none of this, so a stored
    // interval of 0 reads back as 0 (the recurrence engine steps it as 1).
    [[nodiscard]] static RecurringSeries make(QString id, QString accountId, QString name, QString payeeName,
                                              std::optional<QString> categoryId,
                                              std::optional<QString> classificationId,
                                              std::optional<QString> transferAccountId, std::optional<QString> memo,
                                              MoneyAmount amount, TransactionKind kind, RecurrenceFrequency frequency,
                                              std::int64_t interval, WeekendAdjustment weekendAdjustment,
                                              LocalDate startDate, std::optional<LocalDate> nextDueDate,
                                              std::optional<LocalDate> endDate,
                                              std::optional<std::int64_t> remainingOccurrences, bool autoEnter,
                                              std::int64_t autoEnterDaysAhead, bool isActive, QDateTime createdAt,
                                              QDateTime updatedAt);

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored recurring series could not be read." for a row it cannot read.
    [[nodiscard]] static RecurringSeries fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<RecurringSeries> fromJson(const QJsonObject& object);

    bool operator==(const RecurringSeries&) const = default;
};

void PrintTo(const RecurringSeries& series, std::ostream* out);

} // namespace ledra
