#pragma once

#include "Models/Ledger/AccountType.h"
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

// One place where money is kept or owed: a row of table `accounts`. The opening balance is a field
// of the account and is never booked as a transaction. The record carries no rules; trimming,
// validation and balances belong to the account service.
struct Account {
    static constexpr const char* kTableName = "accounts";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* type = "type";
        static constexpr const char* currencyCode = "currency_code";
        static constexpr const char* institutionName = "institution_name";
        static constexpr const char* accountNumberLast4 = "account_number_last4";
        static constexpr const char* openingBalance = "opening_balance";
        static constexpr const char* openingDate = "opening_date";
        static constexpr const char* creditLimit = "credit_limit";
        static constexpr const char* interestRate = "interest_rate";
        static constexpr const char* isFavorite = "is_favorite";
        static constexpr const char* isClosed = "is_closed";
        static constexpr const char* notes = "notes";
        static constexpr const char* sortOrder = "sort_order";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 16> all = {id,
                                                            name,
                                                            type,
                                                            currencyCode,
                                                            institutionName,
                                                            accountNumberLast4,
                                                            openingBalance,
                                                            openingDate,
                                                            creditLimit,
                                                            interestRate,
                                                            isFavorite,
                                                            isClosed,
                                                            notes,
                                                            sortOrder,
                                                            createdAt,
                                                            updatedAt};
    };

    QString id{};
    QString name{};
    AccountType type = AccountType::checking;
    QString currencyCode{};
    std::optional<QString> institutionName{};
    // As the user typed them; the length is not enforced.
    std::optional<QString> accountNumberLast4{};
    MoneyAmount openingBalance{};
    LocalDate openingDate{};
    std::optional<MoneyAmount> creditLimit{};
    // Annual rate in percent: 4.5 means 4.5 %.
    std::optional<double> interestRate{};
    bool isFavorite = false;
    bool isClosed = false;
    std::optional<QString> notes{};
    // Lists sort by this, then by name.
    std::int64_t sortOrder = 0;
    QDateTime createdAt{};
    QDateTime updatedAt{};

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored account could not be read." for a row it cannot read.
    [[nodiscard]] static Account fromRow(const SqlRow& row);
    // Absent optionals write no key and read as absent when missing.
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<Account> fromJson(const QJsonObject& object);

    bool operator==(const Account&) const = default;
};

void PrintTo(const Account& account, std::ostream* out);

} // namespace ledra
