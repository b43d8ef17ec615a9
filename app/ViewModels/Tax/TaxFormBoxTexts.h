#pragma once

#include "Models/Tax/TaxFormRecord.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace ledra {
struct ParsedTaxDocument;
}

namespace quillfen {

// A tax form's amount boxes as the text of their edit fields. Filled from a record or a parsed
// document (a zero plain amount shows empty, a present optional one even when zero), and read back
// only on saving: withholding, payroll taxes and deductions as magnitudes, income and gains with
// their sign, the figures of a return as absent when blank. A shown box whose text does not read
// is refused before saving (refusal); a hidden one keeps the figure it had. Neither is stored as
// zero.
struct TaxFormBoxTexts {
    enum class Box {
        grossIncome,
        federalWithheld,
        stateWithheld,
        socialSecurity,
        medicare,
        qualifiedDividends,
        shortTermGains,
        longTermGains,
        mortgageInterest,
        propertyTaxes,
        preTax,
        agi,
        taxableIncome,
        totalFederalTax,
        totalStateTax,
        refundOrOwed,
    };
    static constexpr std::size_t kBoxCount = 16;

    std::array<QString, kBoxCount> texts{};

    [[nodiscard]] const QString& operator[](Box box) const { return texts[static_cast<std::size_t>(box)]; }
    [[nodiscard]] QString& operator[](Box box) { return texts[static_cast<std::size_t>(box)]; }

    [[nodiscard]] static TaxFormBoxTexts fromRecord(const ledra::TaxFormRecord& record);
    [[nodiscard]] static TaxFormBoxTexts fromParsed(const ledra::ParsedTaxDocument& parsed);
    // Writes every box into the record's amounts, shown or not; a blank box is zero (none for the
    // figures of a return), and a box whose text does not read leaves the record's figure as it
    // was, never zero.
    void applyTo(ledra::TaxFormRecord& record) const;
    // The sentence refusing a box labelled `label` ("Federal Tax Withheld ($)") whose text is no
    // amount in the display locale; empty when it reads or is blank.
    [[nodiscard]] static QString refusal(const QString& label, const QString& text);

    bool operator==(const TaxFormBoxTexts&) const = default;
};

} // namespace quillfen
