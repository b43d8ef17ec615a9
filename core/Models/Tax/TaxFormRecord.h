#pragma once

#include "Models/Tax/TaxFormType.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// One tax form, read from a document or typed in: a row of `tax_form_records`. Amounts the form
// does not carry are zero; the optional figures are those of a filed return (Form 1040).
struct TaxFormRecord {
    static constexpr const char* kTableName = "tax_form_records";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* taxYear = "tax_year";
        static constexpr const char* formType = "form_type";
        static constexpr const char* issuerName = "issuer_name";
        static constexpr const char* accountOrEINLast4 = "account_or_ein_last4";
        static constexpr const char* grossIncome = "gross_income";
        static constexpr const char* federalTaxWithheld = "federal_tax_withheld";
        static constexpr const char* stateTaxWithheld = "state_tax_withheld";
        static constexpr const char* socialSecurityTax = "social_security_tax";
        static constexpr const char* medicareTax = "medicare_tax";
        static constexpr const char* qualifiedDividends = "qualified_dividends";
        static constexpr const char* shortTermGains = "short_term_gains";
        static constexpr const char* longTermGains = "long_term_gains";
        static constexpr const char* mortgageInterest = "mortgage_interest";
        static constexpr const char* propertyTaxes = "property_taxes";
        static constexpr const char* preTaxContributions = "pre_tax_contributions";
        static constexpr const char* agi = "agi";
        static constexpr const char* taxableIncome = "taxable_income";
        static constexpr const char* totalFederalTax = "total_federal_tax";
        static constexpr const char* totalStateTax = "total_state_tax";
        static constexpr const char* refundOrOwed = "refund_or_owed";
        static constexpr const char* sourceFileName = "source_file_name";
        static constexpr const char* attachmentId = "attachment_id";
        static constexpr const char* notes = "notes";
        static constexpr const char* createdAt = "created_at";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 26> all = {
            id, taxYear, formType, issuerName, accountOrEINLast4, grossIncome, federalTaxWithheld,
            stateTaxWithheld, socialSecurityTax, medicareTax, qualifiedDividends, shortTermGains, longTermGains,
            mortgageInterest, propertyTaxes, preTaxContributions, agi, taxableIncome, totalFederalTax,
            totalStateTax, refundOrOwed, sourceFileName, attachmentId, notes, createdAt, updatedAt};
    };

    QString id{};
    std::int64_t taxYear = 0;
    TaxFormType formType = TaxFormType::other;
    // Employer, payer or lender; may be empty.
    QString issuerName{};
    std::optional<QString> accountOrEINLast4{};
    // Signed.
    MoneyAmount grossIncome{};
    MoneyAmount federalTaxWithheld{};
    MoneyAmount stateTaxWithheld{};
    MoneyAmount socialSecurityTax{};
    MoneyAmount medicareTax{};
    MoneyAmount qualifiedDividends{};
    // Signed: a loss is negative.
    MoneyAmount shortTermGains{};
    // Signed; capital-gain distributions on a 1099-DIV.
    MoneyAmount longTermGains{};
    MoneyAmount mortgageInterest{};
    MoneyAmount propertyTaxes{};
    MoneyAmount preTaxContributions{};
    std::optional<MoneyAmount> agi{};
    std::optional<MoneyAmount> taxableIncome{};
    std::optional<MoneyAmount> totalFederalTax{};
    std::optional<MoneyAmount> totalStateTax{};
    // Refund positive, amount owed negative.
    std::optional<MoneyAmount> refundOrOwed{};
    std::optional<QString> sourceFileName{};
    std::optional<QString> attachmentId{};
    std::optional<QString> notes{};
    QDateTime createdAt{};
    QDateTime updatedAt{};

    // How a record built in code is kept: the issuer trimmed (maybe empty); last four, file name
    // and notes trimmed, none when blank; withholding, payroll taxes, qualified dividends, mortgage
    // interest, property taxes and pre-tax contributions as magnitudes; income and gains keep
    // their sign. Rows read back are taken as stored.
    [[nodiscard]] TaxFormRecord normalized() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored tax form could not be read." for a row it cannot read.
    [[nodiscard]] static TaxFormRecord fromRow(const SqlRow& row);

    bool operator==(const TaxFormRecord&) const = default;
};

void PrintTo(const TaxFormRecord& record, std::ostream* out);

} // namespace ledra
