#pragma once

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

// The user's participation in an employee stock purchase plan, a row of `espp_plans`: discount and
// lookback, offering period, contributions collected toward the next purchase, the yearly limit
// measured at fair market value and the account that receives the shares. The purchases are ESPP
// buys among the investment transactions.
struct ESPPPlan {
    static constexpr const char* kTableName = "espp_plans";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* name = "name";
        static constexpr const char* employerName = "employer_name";
        static constexpr const char* symbol = "symbol";
        static constexpr const char* securityId = "security_id";
        static constexpr const char* destinationAccountId = "destination_account_id";
        static constexpr const char* discountPct = "discount_pct";
        static constexpr const char* hasLookback = "has_lookback";
        static constexpr const char* offeringPeriodMonths = "offering_period_months";
        static constexpr const char* currentOfferingStart = "current_offering_start";
        static constexpr const char* currentOfferingFMV = "current_offering_fmv";
        static constexpr const char* nextPurchaseDate = "next_purchase_date";
        static constexpr const char* contributionPerPaycheck = "contribution_per_paycheck";
        static constexpr const char* paychecksPerYear = "paychecks_per_year";
        static constexpr const char* accumulatedCash = "accumulated_cash";
        static constexpr const char* annualFMVLimit = "annual_fmv_limit";
        static constexpr const char* isActive = "is_active";
        static constexpr const char* notes = "notes";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 20> all = {id,
                                                            name,
                                                            employerName,
                                                            symbol,
                                                            securityId,
                                                            destinationAccountId,
                                                            discountPct,
                                                            hasLookback,
                                                            offeringPeriodMonths,
                                                            currentOfferingStart,
                                                            currentOfferingFMV,
                                                            nextPurchaseDate,
                                                            contributionPerPaycheck,
                                                            paychecksPerYear,
                                                            accumulatedCash,
                                                            annualFMVLimit,
                                                            isActive,
                                                            notes,
                                                            createdAt,
                                                            updatedAt};
    };

    QString id{};
    QString name{};
    QString employerName{};
    QString symbol{};
    std::optional<QString> securityId{};
    std::optional<QString> destinationAccountId{};
    double discountPct = 15.0;
    bool hasLookback = true;
    std::int64_t offeringPeriodMonths = 6;
    LocalDate currentOfferingStart{};
    std::optional<MoneyAmount> currentOfferingFMV{};
    LocalDate nextPurchaseDate{};
    MoneyAmount contributionPerPaycheck{};
    std::int64_t paychecksPerYear = 26;
    MoneyAmount accumulatedCash{};
    MoneyAmount annualFMVLimit = MoneyAmount::fromRaw(250'000'000);
    bool isActive = true;
    std::optional<QString> notes{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // The statutory yearly purchase limit of a qualified plan, 25,000.00 at offering-date FMV.
    static constexpr MoneyAmount kIrsAnnualFMVLimit = MoneyAmount::fromRaw(250'000'000);
    // 1 - discount / 100, never below 0.01.
    [[nodiscard]] double discountFactor() const;
    // The most a year of contributions may be without its purchases exceeding the limit: the
    // limit times the discount factor, rounded half to even.
    [[nodiscard]] MoneyAmount maxSafeAnnualCashContribution() const;

    // The screens' initialiser: names trimmed, the symbol upper-cased, the discount within 0 and 50
    // percent (a non-finite one counts as 0), the offering period within 1 and 27 months, the
    // paychecks within 1 and 52, amounts made non-negative (saturating), a limit below one raw unit
    // replaced by the statutory one, blank notes as none. Without a next purchase date the
    // offering start moved by the requested period (at least one month) takes its place.
    [[nodiscard]] static ESPPPlan make(QString id, QString name, QString employerName, QString symbol,
                                       std::optional<QString> securityId, std::optional<QString> destinationAccountId,
                                       double discountPct, bool hasLookback, std::int64_t offeringPeriodMonths,
                                       LocalDate currentOfferingStart, std::optional<MoneyAmount> currentOfferingFMV,
                                       std::optional<LocalDate> nextPurchaseDate, MoneyAmount contributionPerPaycheck,
                                       std::int64_t paychecksPerYear, MoneyAmount accumulatedCash,
                                       MoneyAmount annualFMVLimit, bool isActive, std::optional<QString> notes,
                                       QDateTime createdAt, QDateTime updatedAt);

    [[nodiscard]] SqlRow toRow() const;
    // Reads every column as stored, normalising nothing. Throws DatabaseError "A stored ESPP plan could not be read."
    // for a row it cannot read.
    [[nodiscard]] static ESPPPlan fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<ESPPPlan> fromJson(const QJsonObject& object);

    bool operator==(const ESPPPlan&) const = default;
};

void PrintTo(const ESPPPlan& record, std::ostream* out);

} // namespace ledra
