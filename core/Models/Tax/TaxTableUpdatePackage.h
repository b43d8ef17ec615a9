#pragma once

#include "Models/Tax/TaxFilingStatus.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// A tax-table update package (a `.ledratax` JSON file): federal schedules for one or more years
// and statuses, amounts in plain currency units as JSON numbers.
struct TaxTablePackageTier {
    double ratePct = 0.0;
    // Currency units; none for the open top bracket.
    std::optional<double> upperBound{};

    bool operator==(const TaxTablePackageTier&) const = default;
};

struct TaxTablePackageSchedule {
    std::int64_t taxYear = 0;
    TaxFilingStatus filingStatus = TaxFilingStatus::single;
    double standardDeduction = 0.0;
    double saltCap = 0.0;
    std::vector<TaxTablePackageTier> ordinaryBrackets{};
    std::vector<TaxTablePackageTier> capitalGainsBrackets{};

    bool operator==(const TaxTablePackageSchedule&) const = default;
};

struct TaxTableUpdatePackage {
    static constexpr std::int64_t currentSchemaVersion = 1;

    std::int64_t schemaVersion = currentSchemaVersion;
    QString title{};
    // "YYYY-MM-DD"; not interpreted.
    QString publishedDate{};
    std::optional<QString> sourceReference{};
    std::optional<QString> notes{};
    std::vector<TaxTablePackageSchedule> schedules{};

    // The distinct years of the schedules, ascending.
    [[nodiscard]] std::vector<std::int64_t> coveredYears() const;

    // Pretty-printed JSON, keys sorted, absent optionals left out.
    [[nodiscard]] QByteArray toJson() const;
    // Strict reading of a file from outside: a missing required key, a value of the wrong type, a
    // whole number written with a fraction or an unknown filing status fails the whole file, with
    // the reason in `error`; unknown keys are ignored. Nothing in the file is followed or run.
    [[nodiscard]] static std::optional<TaxTableUpdatePackage> fromJson(const QByteArray& bytes, QString* error);

    bool operator==(const TaxTableUpdatePackage&) const = default;
};

// What installing a package reports.
struct TaxPackageImportResult {
    QString packageTitle{};
    std::int64_t installedScheduleCount = 0;
    std::vector<std::int64_t> coveredYears{};

    bool operator==(const TaxPackageImportResult&) const = default;
};

void PrintTo(const TaxTablePackageTier& tier, std::ostream* out);
void PrintTo(const TaxTablePackageSchedule& schedule, std::ostream* out);
void PrintTo(const TaxTableUpdatePackage& package, std::ostream* out);
void PrintTo(const TaxPackageImportResult& result, std::ostream* out);

} // namespace ledra
