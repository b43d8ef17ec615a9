#pragma once

#include "Models/Equity/VestingTrancheStatus.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// One dated slice of a grant's shares, a row of `vesting_tranches`, with its status and, once
// vested, the fair market value at vest, the shares withheld for tax, the net shares deposited and
// the investment transaction written for the deposit.
struct VestingTranche {
    static constexpr const char* kTableName = "vesting_tranches";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* grantId = "grant_id";
        static constexpr const char* trancheNumber = "tranche_number";
        static constexpr const char* vestDate = "vest_date";
        static constexpr const char* shares = "shares";
        static constexpr const char* status = "status";
        static constexpr const char* vestFMVPrice = "vest_fmv_price";
        static constexpr const char* sharesWithheldForTax = "shares_withheld_for_tax";
        static constexpr const char* netSharesDeposited = "net_shares_deposited";
        static constexpr const char* depositedTransactionId = "deposited_transaction_id";
        static constexpr const char* notes = "notes";
        static constexpr std::array<const char*, 11> all = {
            id,     grantId,      trancheNumber,        vestDate,           shares,
            status, vestFMVPrice, sharesWithheldForTax, netSharesDeposited, depositedTransactionId,
            notes};
    };

    QString id{};
    QString grantId{};
    std::int64_t trancheNumber = 1;
    LocalDate vestDate{};
    ShareQuantity shares{};
    VestingTrancheStatus status = VestingTrancheStatus::unvested;
    std::optional<MoneyAmount> vestFMVPrice{};
    ShareQuantity sharesWithheldForTax{};
    ShareQuantity netSharesDeposited{};
    std::optional<QString> depositedTransactionId{};
    std::optional<QString> notes{};

    // The screens' initialiser: the number at least 1, share counts and the vest price made
    // non-negative (saturating), blank notes as none; the rest as given.
    [[nodiscard]] static VestingTranche
    make(QString id, QString grantId, std::int64_t trancheNumber, LocalDate vestDate, ShareQuantity shares,
         VestingTrancheStatus status, std::optional<MoneyAmount> vestFMVPrice, ShareQuantity sharesWithheldForTax,
         ShareQuantity netSharesDeposited, std::optional<QString> depositedTransactionId, std::optional<QString> notes);

    [[nodiscard]] SqlRow toRow() const;
    // Reads every column as stored, normalising nothing. Throws DatabaseError "A stored vesting tranche could not be
    // read." for a row it cannot read.
    [[nodiscard]] static VestingTranche fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<VestingTranche> fromJson(const QJsonObject& object);

    bool operator==(const VestingTranche&) const = default;
};

void PrintTo(const VestingTranche& record, std::ostream* out);

} // namespace ledra
