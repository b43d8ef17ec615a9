#pragma once

#include "Models/Equity/StockAwardType.h"
#include "Models/Equity/VestingSchedulePreset.h"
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

// One equity award from an employer, a row of `stock_grants`: its shares, grant date, vesting length,
// cliff and schedule preset, strike price (options), where its share value comes from (a ticker,
// or a private company's hand-entered price), the share of each vest withheld for tax and the
// account that receives the vested shares. Its tranches are VestingTranche rows.
struct StockGrant {
    static constexpr const char* kTableName = "stock_grants";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* employerName = "employer_name";
        static constexpr const char* awardType = "award_type";
        static constexpr const char* symbol = "symbol";
        static constexpr const char* securityId = "security_id";
        static constexpr const char* isPrivateCompany = "is_private_company";
        static constexpr const char* manualSharePrice = "manual_share_price";
        static constexpr const char* manualPriceDate = "manual_price_date";
        static constexpr const char* strikePrice = "strike_price";
        static constexpr const char* grantDate = "grant_date";
        static constexpr const char* totalShares = "total_shares";
        static constexpr const char* vestingMonths = "vesting_months";
        static constexpr const char* cliffMonths = "cliff_months";
        static constexpr const char* schedulePreset = "schedule_preset";
        static constexpr const char* defaultWithholdingPct = "default_withholding_pct";
        static constexpr const char* filed83bElection = "filed_83b_election";
        static constexpr const char* destinationAccountId = "destination_account_id";
        static constexpr const char* notes = "notes";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 21> all = {id,
                                                            name,
                                                            employerName,
                                                            awardType,
                                                            symbol,
                                                            securityId,
                                                            isPrivateCompany,
                                                            manualSharePrice,
                                                            manualPriceDate,
                                                            strikePrice,
                                                            grantDate,
                                                            totalShares,
                                                            vestingMonths,
                                                            cliffMonths,
                                                            schedulePreset,
                                                            defaultWithholdingPct,
                                                            filed83bElection,
                                                            destinationAccountId,
                                                            notes,
                                                            createdAt,
                                                            updatedAt};
    };

    QString id{};
    QString name{};
    QString employerName{};
    StockAwardType awardType = StockAwardType::rsu;
    QString symbol{};
    std::optional<QString> securityId{};
    bool isPrivateCompany = false;
    std::optional<MoneyAmount> manualSharePrice{};
    std::optional<LocalDate> manualPriceDate{};
    MoneyAmount strikePrice{};
    LocalDate grantDate{};
    ShareQuantity totalShares{};
    std::int64_t vestingMonths = 36;
    std::int64_t cliffMonths = 0;
    VestingSchedulePreset schedulePreset = VestingSchedulePreset::quarterly;
    double defaultWithholdingPct = 22.0;
    bool filed83bElection = false;
    std::optional<QString> destinationAccountId{};
    std::optional<QString> notes{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // The screens' initialiser: names trimmed, the symbol trimmed and upper-cased, prices and the
    // share count made non-negative (saturating), vesting months at least 1, the cliff within 0 and
    // the vesting months, the withholding within 0 and 60 percent (a non-finite one counts as 0),
    // blank notes as none; ids, dates, flags, preset and timestamps as given.
    [[nodiscard]] static StockGrant make(QString id, QString name, QString employerName, StockAwardType awardType,
                                         QString symbol, std::optional<QString> securityId, bool isPrivateCompany,
                                         std::optional<MoneyAmount> manualSharePrice,
                                         std::optional<LocalDate> manualPriceDate, MoneyAmount strikePrice,
                                         LocalDate grantDate, ShareQuantity totalShares, std::int64_t vestingMonths,
                                         std::int64_t cliffMonths, VestingSchedulePreset schedulePreset,
                                         double defaultWithholdingPct, bool filed83bElection,
                                         std::optional<QString> destinationAccountId, std::optional<QString> notes,
                                         QDateTime createdAt, QDateTime updatedAt);

    [[nodiscard]] SqlRow toRow() const;
    // Reads every column as stored, normalising nothing. Throws DatabaseError "A stored stock grant could not be read."
    // for a row it cannot read, a withholding outside 0 to 100 percent among them (no tax can be
    // taken at it).
    [[nodiscard]] static StockGrant fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<StockGrant> fromJson(const QJsonObject& object);

    bool operator==(const StockGrant&) const = default;
};

void PrintTo(const StockGrant& record, std::ostream* out);

} // namespace ledra
