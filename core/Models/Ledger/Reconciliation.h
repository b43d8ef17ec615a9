#pragma once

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

// One finished reconciliation of an account against a statement: a row of table
// `reconciliations`. The transactions it settled point to it through their reconciliationId.
struct Reconciliation {
    static constexpr const char* kTableName = "reconciliations";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* accountId = "account_id";
        static constexpr const char* statementDate = "statement_date";
        static constexpr const char* startingBalance = "starting_balance";
        static constexpr const char* endingBalance = "ending_balance";
        static constexpr const char* interestEarned = "interest_earned";
        static constexpr const char* serviceCharge = "service_charge";
        static constexpr const char* completedAt = "completed_at";
        static constexpr std::array<const char*, 8> all = {id,
                                                           accountId,
                                                           statementDate,
                                                           startingBalance,
                                                           endingBalance,
                                                           interestEarned,
                                                           serviceCharge,
                                                           completedAt};
    };

    QString id{};
    QString accountId{};
    // The statement's closing date.
    LocalDate statementDate{};
    // The account's reconciled balance when the reconciliation was finished, before it took effect.
    MoneyAmount startingBalance{};
    // The statement's ending balance.
    MoneyAmount endingBalance{};
    // Statement interest and service charge, as entered.
    MoneyAmount interestEarned{};
    MoneyAmount serviceCharge{};
    QDateTime completedAt{};

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored reconciliation could not be read." for a row it cannot read.
    [[nodiscard]] static Reconciliation fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<Reconciliation> fromJson(const QJsonObject& object);

    bool operator==(const Reconciliation&) const = default;
};

void PrintTo(const Reconciliation& reconciliation, std::ostream* out);

} // namespace ledra
