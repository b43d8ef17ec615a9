#pragma once

#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace ledra {

// The household's settings for one tax year: a row of `tax_year_profiles`, identified by the year.
struct TaxYearProfile {
    static constexpr const char* kTableName = "tax_year_profiles";

    struct Columns {
        static constexpr const char* taxYear = "tax_year";
        static constexpr const char* filingStatus = "filing_status";
        static constexpr const char* dependentsCount = "dependents_count";
        static constexpr const char* stateName = "state_name";
        static constexpr const char* effectiveStateRatePct = "effective_state_rate_pct";
        static constexpr const char* overrideAGI = "override_agi";
        static constexpr const char* overrideTaxableIncome = "override_taxable_income";
        static constexpr const char* overrideTotalFederalTax = "override_total_federal_tax";
        static constexpr const char* charitableContributions = "charitable_contributions";
        static constexpr const char* medicalExpenses = "medical_expenses";
        static constexpr const char* otherItemizedDeductions = "other_itemized_deductions";
        static constexpr const char* preTaxRetirement401k = "pre_tax_retirement_401k";
        static constexpr const char* preTaxHSA = "pre_tax_hsa";
        static constexpr const char* traditionalIRA = "traditional_ira";
        static constexpr const char* notes = "notes";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 16> all = {
            taxYear, filingStatus, dependentsCount, stateName, effectiveStateRatePct, overrideAGI,
            overrideTaxableIncome, overrideTotalFederalTax, charitableContributions, medicalExpenses,
            otherItemizedDeductions, preTaxRetirement401k, preTaxHSA, traditionalIRA, notes, updatedAt};
    };

    std::int64_t taxYear = 0;
    TaxFilingStatus filingStatus = TaxFilingStatus::marriedFilingJointly;
    std::int64_t dependentsCount = 0;
    std::optional<QString> stateName{};
    // Percent: 4.95 means 4.95 %.
    double effectiveStateRatePct = 4.95;
    // Figures the user states; none means computed.
    std::optional<MoneyAmount> overrideAGI{};
    std::optional<MoneyAmount> overrideTaxableIncome{};
    std::optional<MoneyAmount> overrideTotalFederalTax{};
    MoneyAmount charitableContributions{};
    // Before the income floor.
    MoneyAmount medicalExpenses{};
    MoneyAmount otherItemizedDeductions{};
    MoneyAmount preTaxRetirement401k{};
    MoneyAmount preTaxHSA{};
    // Deductible traditional IRA contributions.
    MoneyAmount traditionalIRA{};
    std::optional<QString> notes{};
    QDateTime updatedAt{};

    // The highest state rate there is; a stored rate above it, below 0 or not a number is damage
    // (no editor writes one), not a rate.
    static constexpr double kLargestStateRatePct = 100;
    // Whether the state rate is a rate from 0 to 100 %.
    [[nodiscard]] bool hasValidStateRate() const;
    // The state rate the figures use: the stored one when it is a rate, else none (0), so a
    // damaged row costs its year the state estimate rather than stopping every figure.
    [[nodiscard]] double usableStateRatePct() const { return hasValidStateRate() ? effectiveStateRatePct : 0.0; }

    // How a profile built in code is kept: dependents at least 0; a rate below 0 or not a number
    // becomes 0; the six amounts as magnitudes; state name and notes trimmed, none when blank.
    // Rows read back are taken as stored.
    [[nodiscard]] TaxYearProfile normalized() const;

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored tax year profile could not be read." for a row it cannot read.
    [[nodiscard]] static TaxYearProfile fromRow(const SqlRow& row);

    bool operator==(const TaxYearProfile&) const = default;
};

void PrintTo(const TaxYearProfile& profile, std::ostream* out);

} // namespace ledra
