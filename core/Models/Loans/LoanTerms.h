#pragma once

#include "Models/Loans/LoanType.h"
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

// The amortisation terms of one loan account (at most one row per account): a row of table
// `loan_terms`. Monthly amounts are per payment; the escrow parts (property tax, insurance,
// mortgage insurance, HOA) are kept beside the single monthly escrow figure that older terms carry.
// `normalized()` applies the rules a new set of terms is built with; a row read back is taken as
// stored.
struct LoanTerms {
    static constexpr const char* kTableName = "loan_terms";

    // The column names, which are also the JSON keys, in field order.
    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* accountId = "account_id";
        static constexpr const char* loanType = "loan_type";
        static constexpr const char* originalPrincipal = "original_principal";
        static constexpr const char* annualInterestRate = "annual_interest_rate";
        static constexpr const char* termMonths = "term_months";
        static constexpr const char* startDate = "start_date";
        static constexpr const char* monthlyEscrow = "monthly_escrow";
        static constexpr const char* extraMonthlyPrincipal = "extra_monthly_principal";
        static constexpr const char* interestCategoryId = "interest_category_id";
        static constexpr const char* escrowCategoryId = "escrow_category_id";
        static constexpr const char* paymentAccountId = "payment_account_id";
        static constexpr const char* linkedAssetAccountId = "linked_asset_account_id";
        static constexpr const char* purchasePrice = "purchase_price";
        static constexpr const char* monthlyPropertyTaxEscrow = "monthly_property_tax_escrow";
        static constexpr const char* monthlyInsuranceEscrow = "monthly_insurance_escrow";
        static constexpr const char* monthlyPMI = "monthly_pmi";
        static constexpr const char* monthlyHOA = "monthly_hoa";
        static constexpr const char* propertyTaxCategoryId = "property_tax_category_id";
        static constexpr const char* insuranceCategoryId = "insurance_category_id";
        static constexpr const char* pmiCategoryId = "pmi_category_id";
        static constexpr const char* hoaCategoryId = "hoa_category_id";
        static constexpr const char* escrowBalance = "escrow_balance";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 25> all = {
            id,                    accountId,           loanType,           originalPrincipal,
            annualInterestRate,    termMonths,          startDate,          monthlyEscrow,
            extraMonthlyPrincipal, interestCategoryId,  escrowCategoryId,   paymentAccountId,
            linkedAssetAccountId,  purchasePrice,       monthlyPropertyTaxEscrow,
            monthlyInsuranceEscrow, monthlyPMI,         monthlyHOA,         propertyTaxCategoryId,
            insuranceCategoryId,   pmiCategoryId,       hoaCategoryId,      escrowBalance,
            createdAt,             updatedAt};
    };

    QString id{};
    QString accountId{};
    LoanType loanType = LoanType::mortgage;
    // Positive: the amount first borrowed.
    MoneyAmount originalPrincipal{};
    // Percent a year: 6.5 means 6.5 %.
    double annualInterestRate = 0;
    std::int64_t termMonths = 360;
    LocalDate startDate{};
    MoneyAmount monthlyEscrow{};
    MoneyAmount extraMonthlyPrincipal{};
    std::optional<QString> interestCategoryId{};
    std::optional<QString> escrowCategoryId{};
    // The account the payments come from.
    std::optional<QString> paymentAccountId{};
    // The asset account of the property the loan paid for.
    std::optional<QString> linkedAssetAccountId{};
    std::optional<MoneyAmount> purchasePrice{};
    MoneyAmount monthlyPropertyTaxEscrow{};
    MoneyAmount monthlyInsuranceEscrow{};
    MoneyAmount monthlyPMI{};
    MoneyAmount monthlyHOA{};
    std::optional<QString> propertyTaxCategoryId{};
    std::optional<QString> insuranceCategoryId{};
    std::optional<QString> pmiCategoryId{};
    std::optional<QString> hoaCategoryId{};
    MoneyAmount escrowBalance{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // Money fields as magnitudes (the most negative amount gives the largest positive one), a
    // negative or non-numeric rate as 0, a term below one month as 1, and the single monthly escrow
    // as the sum of the tax and insurance parts whenever they add up to more than zero. The escrow
    // balance (signed), ids and dates are kept as they are.
    [[nodiscard]] LoanTerms normalized() const;
    // Whether the escrow is kept as its property-tax and insurance parts.
    [[nodiscard]] bool usesItemizedEscrow() const;
    // The escrow of one payment: the two parts when they are used, else the single amount.
    [[nodiscard]] MoneyAmount effectiveMonthlyEscrow() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "Stored loan terms could not be read." for a row it cannot read.
    [[nodiscard]] static LoanTerms fromRow(const SqlRow& row);
    // Absent optionals write no key and read as absent when missing.
    [[nodiscard]] QJsonObject toJson() const;
    [[nodiscard]] static std::optional<LoanTerms> fromJson(const QJsonObject& object);

    bool operator==(const LoanTerms&) const = default;
};

void PrintTo(const LoanTerms& terms, std::ostream* out);

} // namespace ledra
