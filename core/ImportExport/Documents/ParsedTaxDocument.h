#pragma once

#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Tax/TaxFormType.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace ledra {

// One tax form as read from the text of its document, for the user to check before it is stored as
// a TaxFormRecord; the amount fields mean what the record's fields of the same name mean. Amounts
// that were not found are zero, a return's figures none.
struct ParsedTaxDocument {
    TaxFormType formType = TaxFormType::other;
    std::int64_t taxYear = 0;
    QString issuerName{};
    std::optional<QString> accountOrEINLast4{};
    MoneyAmount grossIncome{};
    MoneyAmount federalTaxWithheld{};
    MoneyAmount stateTaxWithheld{};
    MoneyAmount socialSecurityTax{};
    MoneyAmount medicareTax{};
    MoneyAmount qualifiedDividends{};
    MoneyAmount shortTermGains{};
    MoneyAmount longTermGains{};
    MoneyAmount mortgageInterest{};
    MoneyAmount propertyTaxes{};
    MoneyAmount preTaxContributions{};
    std::optional<MoneyAmount> agi{};
    std::optional<MoneyAmount> taxableIncome{};
    std::optional<MoneyAmount> totalFederalTax{};
    std::optional<MoneyAmount> totalStateTax{};
    std::optional<MoneyAmount> refundOrOwed{};
    std::optional<TaxFilingStatus> detectedFilingStatus{};
    std::optional<QString> sourceFileName{};
    // The text that was read, with line-feed line endings only.
    QString rawText{};
    // Sentences for the user: what could not be read.
    QStringList warnings{};

    bool operator==(const ParsedTaxDocument&) const = default;
};

} // namespace ledra
