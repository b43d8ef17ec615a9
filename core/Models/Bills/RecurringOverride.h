#pragma once

#include "Models/Bills/RecurringOverrideAction.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// What the user did to one occurrence of a recurring series: a row of `recurring_overrides`, at
// most one per series and original (unadjusted) due date. The override fields mean something
// only for `modified`; the transaction id only for `entered`.
struct RecurringOverride {
    static constexpr const char* kTableName = "recurring_overrides";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* seriesId = "series_id";
        static constexpr const char* originalDueDate = "original_due_date";
        static constexpr const char* action = "action";
        static constexpr const char* overrideDate = "override_date";
        static constexpr const char* overrideAmount = "override_amount";
        static constexpr const char* overrideMemo = "override_memo";
        static constexpr const char* enteredTransactionId = "entered_transaction_id";
        static constexpr std::array<const char*, 8> all = {
            id, seriesId, originalDueDate, action, overrideDate, overrideAmount, overrideMemo, enteredTransactionId};
    };

    QString id{};
    QString seriesId{};
    LocalDate originalDueDate{};
    RecurringOverrideAction action = RecurringOverrideAction::modified;
    std::optional<LocalDate> overrideDate{};
    std::optional<MoneyAmount> overrideAmount{};
    std::optional<QString> overrideMemo{};
    std::optional<QString> enteredTransactionId{};

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored change to a scheduled occurrence could not be read.".
    [[nodiscard]] static RecurringOverride fromRow(const SqlRow& row);

    bool operator==(const RecurringOverride&) const = default;
};

void PrintTo(const RecurringOverride& change, std::ostream* out);

} // namespace ledra
