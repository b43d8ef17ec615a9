#pragma once

#include "Models/Budget/BudgetCadence.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QString>

#include <array>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One category's target inside a yearly budget: a row of `budget_items`, at most one per budget
// and category. Amounts are stored as magnitudes; the seasonal values, when twelve were given, as a
// JSON array of their raw counts, January first.
struct BudgetItem {
    static constexpr const char* kTableName = "budget_items";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* budgetId = "budget_id";
        static constexpr const char* categoryId = "category_id";
        static constexpr const char* cadence = "cadence";
        static constexpr const char* monthlyAmount = "monthly_amount";
        static constexpr const char* seasonalAmountsJson = "seasonal_amounts_json";
        static constexpr const char* rolloverEnabled = "rollover_enabled";
        static constexpr std::array<const char*, 7> all = {
            id, budgetId, categoryId, cadence, monthlyAmount, seasonalAmountsJson, rolloverEnabled};
    };

    QString id{};
    QString budgetId{};
    QString categoryId{};
    BudgetCadence cadence = BudgetCadence::monthly;
    // Monthly: every month's target. Annual: the yearly total. Seasonal: the fallback for every
    // month when the twelve values cannot be read.
    MoneyAmount monthlyAmount{};
    std::optional<QString> seasonalAmountsJson{};
    bool rolloverEnabled = false;

    // Stores the magnitudes; seasonal values are kept only when there are exactly twelve.
    [[nodiscard]] static BudgetItem make(QString id, QString budgetId, QString categoryId, BudgetCadence cadence,
                                         MoneyAmount monthlyAmount,
                                         const std::optional<std::vector<MoneyAmount>>& seasonalAmounts,
                                         bool rolloverEnabled);

    // The twelve stored values, or twelve copies of monthlyAmount when the text is missing or is not
    // a JSON array of exactly twelve integers.
    [[nodiscard]] std::array<MoneyAmount, 12> decodedSeasonalAmounts() const;
    // Monthly: monthlyAmount; annual: a twelfth of it, truncated to the raw unit; seasonal: the
    // month's value with the month held to 1...12.
    [[nodiscard]] MoneyAmount target(int month) const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored budget target could not be read.".
    [[nodiscard]] static BudgetItem fromRow(const SqlRow& row);

    bool operator==(const BudgetItem&) const = default;
};

void PrintTo(const BudgetItem& item, std::ostream* out);

} // namespace ledra
