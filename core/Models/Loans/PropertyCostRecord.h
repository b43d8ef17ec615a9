#pragma once

#include "Models/Loans/PropertyCostType.h"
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

// One cost of one kind for one tax year (a tax bill, an insurance premium, dues), tied to a loan,
// to the property it paid for, or to both: a row of `property_cost_records`.
struct PropertyCostRecord {
    static constexpr const char* kTableName = "property_cost_records";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* loanAccountId = "loan_account_id";
        static constexpr const char* assetAccountId = "asset_account_id";
        static constexpr const char* costType = "cost_type";
        static constexpr const char* taxYear = "tax_year";
        static constexpr const char* annualAmount = "annual_amount";
        static constexpr const char* assessedValue = "assessed_value";
        static constexpr const char* providerName = "provider_name";
        static constexpr const char* policyOrParcelNumber = "policy_or_parcel_number";
        static constexpr const char* paidViaEscrow = "paid_via_escrow";
        static constexpr const char* dueDate = "due_date";
        static constexpr const char* notes = "notes";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 14> all = {
            id,           loanAccountId,        assetAccountId, costType, taxYear, annualAmount, assessedValue,
            providerName, policyOrParcelNumber, paidViaEscrow,  dueDate,  notes,   createdAt,    updatedAt};
    };

    QString id{};
    std::optional<QString> loanAccountId{};
    std::optional<QString> assetAccountId{};
    PropertyCostType costType = PropertyCostType::propertyTax;
    std::int64_t taxYear = 0;
    // The whole year's amount, positive.
    MoneyAmount annualAmount{};
    std::optional<MoneyAmount> assessedValue{};
    std::optional<QString> providerName{};
    std::optional<QString> policyOrParcelNumber{};
    // The lender pays this cost out of escrow.
    bool paidViaEscrow = true;
    std::optional<LocalDate> dueDate{};
    std::optional<QString> notes{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // Amounts as magnitudes; a blank provider, policy or note becomes none; the year as given.
    [[nodiscard]] PropertyCostRecord normalized() const;
    // The annual amount divided by 12 in whole cents, half away from zero (1,000.02 gives 83.34).
    [[nodiscard]] MoneyAmount monthlyEquivalent() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored property cost record could not be read." for a row it cannot
    // read, an unknown cost type included.
    [[nodiscard]] static PropertyCostRecord fromRow(const SqlRow& row);
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<PropertyCostRecord> fromJson(const QJsonObject& object);

    bool operator==(const PropertyCostRecord&) const = default;
};

void PrintTo(const PropertyCostRecord& record, std::ostream* out);

} // namespace ledra
