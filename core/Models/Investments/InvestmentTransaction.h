#pragma once

#include "Models/Investments/CostBasisMethod.h"
#include "Models/Investments/InvestmentAction.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Values/ShareQuantity.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// One event in an investment account, a row of `investment_transactions`. The amounts are sizes
// entered as positive numbers; the action gives the direction of the cash. For a split `shares`
// holds the ratio of new shares per old share (2 for two-for-one). A buy's id is also the id of
// the tax lot it opens.
struct InvestmentTransaction {
    static constexpr const char* kTableName = "investment_transactions";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* accountId = "account_id";
        static constexpr const char* securityId = "security_id";
        static constexpr const char* date = "date";
        static constexpr const char* action = "action";
        static constexpr const char* shares = "shares";
        static constexpr const char* pricePerShare = "price_per_share";
        static constexpr const char* commission = "commission";
        static constexpr const char* totalAmount = "total_amount";
        static constexpr const char* costBasisMethod = "cost_basis_method";
        static constexpr const char* specificLotId = "specific_lot_id";
        static constexpr const char* memo = "memo";
        static constexpr const char* isESPP = "is_espp";
        static constexpr const char* esppPlanId = "espp_plan_id";
        static constexpr const char* esppOfferingDate = "espp_offering_date";
        static constexpr const char* esppOfferingFMV = "espp_offering_fmv";
        static constexpr const char* esppPurchaseFMV = "espp_purchase_fmv";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 19> all = {id,
                                                            accountId,
                                                            securityId,
                                                            date,
                                                            action,
                                                            shares,
                                                            pricePerShare,
                                                            commission,
                                                            totalAmount,
                                                            costBasisMethod,
                                                            specificLotId,
                                                            memo,
                                                            isESPP,
                                                            esppPlanId,
                                                            esppOfferingDate,
                                                            esppOfferingFMV,
                                                            esppPurchaseFMV,
                                                            createdAt,
                                                            updatedAt};
    };

    QString id{};
    QString accountId{};
    std::optional<QString> securityId{};
    LocalDate date{};
    InvestmentAction action = InvestmentAction::buy;
    ShareQuantity shares{};
    MoneyAmount pricePerShare{};
    MoneyAmount commission{};
    MoneyAmount totalAmount{};
    CostBasisMethod costBasisMethod = CostBasisMethod::fifo;
    std::optional<QString> specificLotId{};
    std::optional<QString> memo{};
    bool isESPP = false;
    std::optional<QString> esppPlanId{};
    std::optional<LocalDate> esppOfferingDate{};
    std::optional<MoneyAmount> esppOfferingFMV{};
    std::optional<MoneyAmount> esppPurchaseFMV{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // The screens' initialiser: every field as given, except that the two fair market values are
    // stored as their magnitude (a typed -12.50 becomes 12.50).
    [[nodiscard]] static InvestmentTransaction
    make(QString id, QString accountId, std::optional<QString> securityId, LocalDate date, InvestmentAction action,
         ShareQuantity shares, MoneyAmount pricePerShare, MoneyAmount commission, MoneyAmount totalAmount,
         CostBasisMethod costBasisMethod, std::optional<QString> specificLotId, std::optional<QString> memo,
         bool isESPP, std::optional<QString> esppPlanId, std::optional<LocalDate> esppOfferingDate,
         std::optional<MoneyAmount> esppOfferingFMV, std::optional<MoneyAmount> esppPurchaseFMV, QDateTime createdAt,
         QDateTime updatedAt);

    // shares x pricePerShare, rounded once half to even.
    [[nodiscard]] MoneyAmount grossValue() const;
    // What a buy, reinvestment or transfer in costs: the total when positive, else gross value plus
    // commission (a total of zero or less counts as not entered).
    [[nodiscard]] MoneyAmount derivedCost() const;
    // What a sale brings: the total when positive, else gross value less commission, never below zero.
    [[nodiscard]] MoneyAmount derivedNetProceeds() const;
    // The signed change to the account's cash: income, returns of capital and deposits add their
    // total, withdrawals and fees subtract it, a buy its derived cost, a sale its derived net
    // proceeds; reinvestments, splits and share transfers move no cash.
    [[nodiscard]] MoneyAmount cashEffect() const;
    // The discount an ESPP purchase bought: shares at the purchase-date fair market value less the
    // cost (the total when positive, else the gross value, commission left out), not below zero;
    // zero for anything but an ESPP buy of a positive count with a positive purchase FMV.
    [[nodiscard]] MoneyAmount esppDiscountSavings() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored investment transaction could not be read." for a row it
    // cannot read (an unknown action or method included).
    [[nodiscard]] static InvestmentTransaction fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<InvestmentTransaction> fromJson(const QJsonObject& object);

    bool operator==(const InvestmentTransaction&) const = default;
};

void PrintTo(const InvestmentTransaction& transaction, std::ostream* out);

} // namespace ledra
