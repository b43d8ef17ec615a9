#pragma once

#include "Models/Planners/SavingsGoalType.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// A savings goal: a row of `savings_goals`. Rates are percent per year (6.0 is 6 %). A linked
// account's current balance stands in for `currentSaved` in projections.
struct SavingsGoal {
    static constexpr const char* kTableName = "savings_goals";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* goalType = "goal_type";
        static constexpr const char* targetAmount = "target_amount";
        static constexpr const char* currentSaved = "current_saved";
        static constexpr const char* monthlyContribution = "monthly_contribution";
        static constexpr const char* expectedAnnualReturn = "expected_annual_return";
        static constexpr const char* inflationRate = "inflation_rate";
        static constexpr const char* targetDate = "target_date";
        static constexpr const char* linkedAccountId = "linked_account_id";
        static constexpr const char* notes = "notes";
        static constexpr const char* createdAt = "created_at";
        static constexpr std::array<const char*, 12> all = {id,
                                                            name,
                                                            goalType,
                                                            targetAmount,
                                                            currentSaved,
                                                            monthlyContribution,
                                                            expectedAnnualReturn,
                                                            inflationRate,
                                                            targetDate,
                                                            linkedAccountId,
                                                            notes,
                                                            createdAt};
    };

    QString id{};
    QString name{};
    SavingsGoalType goalType = SavingsGoalType::custom;
    MoneyAmount targetAmount{};
    MoneyAmount currentSaved{};
    // Added at the end of every month.
    MoneyAmount monthlyContribution{};
    double expectedAnnualReturn = 6.0;
    double inflationRate = 2.5;
    LocalDate targetDate{};
    std::optional<QString> linkedAccountId{};
    std::optional<QString> notes{};
    QDateTime createdAt{};

    // Every field in order; the three amounts are stored as magnitudes and an inflation rate below
    // zero or not a number as 0. The return is kept as given, a negative one included.
    [[nodiscard]] static SavingsGoal make(QString id, QString name, SavingsGoalType goalType, MoneyAmount targetAmount,
                                          MoneyAmount currentSaved, MoneyAmount monthlyContribution,
                                          double expectedAnnualReturn, double inflationRate, LocalDate targetDate,
                                          std::optional<QString> linkedAccountId, std::optional<QString> notes,
                                          QDateTime createdAt);

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored savings goal could not be read.".
    [[nodiscard]] static SavingsGoal fromRow(const SqlRow& row);

    bool operator==(const SavingsGoal&) const = default;
};

void PrintTo(const SavingsGoal& goal, std::ostream* out);

} // namespace ledra
