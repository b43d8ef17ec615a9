#pragma once

#include "Models/Tax/TaxBracketTier.h"
#include "Models/Tax/TaxFilingStatus.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// The federal schedule of one tax year and filing status: a row of `tax_bracket_schedules` when
// the user edited or installed it, or a built-in table made in memory. The tier lists are kept as
// JSON text, ascending, the open top tier last.
struct TaxBracketSchedule {
    static constexpr const char* kTableName = "tax_bracket_schedules";

    struct Columns {
        static constexpr const char* id = "id";
        static constexpr const char* taxYear = "tax_year";
        static constexpr const char* filingStatus = "filing_status";
        static constexpr const char* standardDeduction = "standard_deduction";
        static constexpr const char* saltCap = "salt_cap";
        static constexpr const char* bracketsJSON = "brackets_json";
        static constexpr const char* capitalGainsBracketsJSON = "capital_gains_brackets_json";
        static constexpr const char* isCustom = "is_custom";
        static constexpr const char* updatedAt = "updated_at";
        static constexpr std::array<const char*, 9> all = {
            id, taxYear, filingStatus, standardDeduction, saltCap, bracketsJSON, capitalGainsBracketsJSON,
            isCustom, updatedAt};
    };

    QString id{};
    std::int64_t taxYear = 0;
    TaxFilingStatus filingStatus = TaxFilingStatus::single;
    MoneyAmount standardDeduction{};
    MoneyAmount saltCap{};
    QString bracketsJSON = QStringLiteral("[]");
    QString capitalGainsBracketsJSON = QStringLiteral("[]");
    bool isCustom = false;
    QDateTime updatedAt{};

    // The id defaults to scheduleId(taxYear, filingStatus); the tiers are encoded as given.
    [[nodiscard]] static TaxBracketSchedule make(const std::optional<QString>& id, std::int64_t taxYear,
                                                 TaxFilingStatus filingStatus, MoneyAmount standardDeduction,
                                                 MoneyAmount saltCap, const std::vector<TaxBracketTier>& brackets,
                                                 const std::vector<TaxBracketTier>& capitalGainsBrackets,
                                                 bool isCustom, const QDateTime& updatedAt);

    // "2025_marriedFilingJointly".
    [[nodiscard]] static QString scheduleId(std::int64_t year, TaxFilingStatus status);
    // A compact JSON array in list order; "[]" for an empty list.
    [[nodiscard]] static QString encodeTiers(const std::vector<TaxBracketTier>& tiers);
    // The tiers in stored order; an empty list for text that is not a JSON array of tier objects.
    [[nodiscard]] static std::vector<TaxBracketTier> decodeTiers(const QString& json);

    [[nodiscard]] std::vector<TaxBracketTier> decodedBrackets() const { return decodeTiers(bracketsJSON); }
    [[nodiscard]] std::vector<TaxBracketTier> decodedCapitalGainsBrackets() const {
        return decodeTiers(capitalGainsBracketsJSON);
    }

    [[nodiscard]] SqlRow toRow() const;
    // Throws DatabaseError "A stored tax bracket schedule could not be read." for a row it cannot
    // read, an unknown filing status included.
    [[nodiscard]] static TaxBracketSchedule fromRow(const SqlRow& row);

    bool operator==(const TaxBracketSchedule&) const = default;
};

void PrintTo(const TaxBracketSchedule& schedule, std::ostream* out);

} // namespace ledra
