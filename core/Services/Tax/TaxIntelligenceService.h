#pragma once

#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Tax/TaxFormRecord.h"
#include "Models/Tax/TaxHubModels.h"
#include "Models/Tax/TaxTableUpdatePackage.h"
#include "Models/Tax/TaxYearProfile.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/ObservationToken.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QObject;

namespace ledra {

class Connection;
class DbWriter;

// The tax hub's service: the only writer of the three tax tables (year profiles, form records,
// custom bracket schedules) and the builder of the tax hub snapshot, with the static federal
// calculations that need no vault. Each operation is one read or one write of the writer;
// database errors pass through unchanged. Amount arithmetic is checked: a sum that leaves the
// 64-bit range throws std::overflow_error with a sentence instead of wrapping. The current year
// comes from `today`, so tests can fix it.
class TaxIntelligenceService {
public:
    using TodayProvider = std::function<LocalDate()>;

    // Why a tax-table package or a custom schedule is refused. Each case builds its sentence.
    class TaxPackageError : public std::exception {
    public:
        enum class Kind {
            unsupportedSchemaVersion,
            invalidYear,
            invalidBrackets,
            emptySchedules,
            unreadable,
            duplicateSchedule
        };

        [[nodiscard]] static TaxPackageError unsupportedSchemaVersion(std::int64_t version);
        [[nodiscard]] static TaxPackageError invalidYear(std::int64_t year);
        // `problem` names the value that is wrong ("the standard deduction of -1 is below zero").
        [[nodiscard]] static TaxPackageError invalidBrackets(std::int64_t year, TaxFilingStatus status,
                                                             const QString& problem);
        // A package with two schedules for one year and filing status.
        [[nodiscard]] static TaxPackageError duplicateSchedule(std::int64_t year, TaxFilingStatus status);
        [[nodiscard]] static TaxPackageError emptySchedules();
        // A file that is not a package at all (not JSON, a wrong type, too large); the reason is a
        // complete sentence.
        [[nodiscard]] static TaxPackageError unreadable(const QString& reason);

        [[nodiscard]] Kind kind() const { return m_kind; }
        [[nodiscard]] std::int64_t number() const { return m_number; }
        [[nodiscard]] std::optional<TaxFilingStatus> status() const { return m_status; }
        [[nodiscard]] QString errorDescription() const;
        [[nodiscard]] const char* what() const noexcept override { return m_utf8.constData(); }

        friend bool operator==(const TaxPackageError& a, const TaxPackageError& b) {
            return a.m_kind == b.m_kind && a.m_number == b.m_number && a.m_status == b.m_status &&
                   a.m_reason == b.m_reason;
        }

    private:
        TaxPackageError(Kind kind, std::int64_t number, std::optional<TaxFilingStatus> status, QString reason);
        Kind m_kind;
        std::int64_t m_number;
        std::optional<TaxFilingStatus> m_status;
        QString m_reason;
        QByteArray m_utf8;
    };

    struct OrdinaryBracketResult {
        MoneyAmount totalTax{};
        std::vector<TaxBracketSlice> slices{};
        double marginalRatePct = 0.0;
        std::optional<double> nextBracketRatePct{};
        std::optional<MoneyAmount> headroom{};
    };

    // Limits a package must keep: it is read from outside and refused beyond them.
    static constexpr qsizetype kMaximumPackageBytes = 1024 * 1024;
    static constexpr std::size_t kMaximumPackageSchedules = 1000;
    static constexpr std::size_t kMaximumTiersPerList = 50;

    explicit TaxIntelligenceService(DbWriter& writer, TodayProvider today = &LocalDate::today);

    // --- Stored records ---

    // Saved under its year (update, else insert) with updatedAt now; returns it as stored.
    TaxYearProfile saveProfile(const TaxYearProfile& profile);
    // The same save inside a write the caller holds; it neither begins nor commits.
    static TaxYearProfile saveProfile(const TaxYearProfile& profile, Connection& connection);
    // The profile stored for the year, inside the caller's transaction; none when there is none.
    [[nodiscard]] static std::optional<TaxYearProfile> storedProfile(std::int64_t taxYear, Connection& connection);
    // The years of the stored schedules, oldest first, inside the caller's read.
    [[nodiscard]] static std::vector<std::int64_t> storedScheduleYears(Connection& connection);
    // A blank issuer becomes the form type's short label; saved by id with updatedAt now; a year
    // without a profile gets one copied from the latest profile, in the same write. A record that
    // would not read back (no creation time, say) is refused with a DatabaseError.
    TaxFormRecord saveFormRecord(const TaxFormRecord& record);
    void deleteFormRecord(const QString& id);
    // Stored as the custom schedule of its year and status (the id is recomputed). Refuses, with
    // TaxPackageError::invalidBrackets naming the wrong value, tier lists without exactly one open
    // tier, with a negative,
    // unordered or too large bound, a rate outside 0 to 95, or a negative deduction or cap; an
    // empty capital-gains list is allowed.
    TaxBracketSchedule saveBracketSchedule(const TaxBracketSchedule& schedule);
    // Deletes the stored schedule, so the built-in one applies again.
    void resetBracketScheduleToDefault(std::int64_t taxYear, TaxFilingStatus filingStatus);

    // --- Snapshot ---

    [[nodiscard]] TaxHubSnapshot fetchSnapshot();
    // The snapshot now and after every commit to a table it reads, delivered on `context`'s thread.
    [[nodiscard]] ObservationToken observeSnapshot(QObject* context, std::function<void(const TaxHubSnapshot&)> onValue,
                                                   std::function<void(const QString&)> onError);
    // Inside the caller's read.
    [[nodiscard]] static TaxHubSnapshot buildSnapshot(Connection& connection, LocalDate today);

    [[nodiscard]] static TaxBracketSchedule resolveSchedule(std::int64_t year, TaxFilingStatus status,
                                                            const QHash<QString, TaxBracketSchedule>& customSchedules);

    // --- Optimizer ---

    [[nodiscard]] TaxOptimizationAnalysis
    computeOptimizationAnalysis(std::int64_t year, MoneyAmount additionalPreTaxContribution,
                                std::optional<MoneyAmount> overrideCharitable, std::optional<MoneyAmount> overrideMedical,
                                std::optional<MoneyAmount> overrideOtherItemized);

    // --- Packages ---

    // Reads and validates a package file; throws TaxPackageError (unreadable for a file that is
    // not a package).
    [[nodiscard]] static TaxTableUpdatePackage decodeUpdatePackage(const QByteArray& bytes);
    // Throws the first TaxPackageError found: its sentence names the value that is wrong. A package
    // with two schedules for one year and filing status is refused whole (duplicateSchedule).
    static void validateUpdatePackage(const TaxTableUpdatePackage& package);
    // Installs every schedule as a custom schedule in one write, or none.
    TaxPackageImportResult importUpdatePackage(const TaxTableUpdatePackage& package);
    // The schedules in force for the years (stored, else built in), four per year, as package bytes.
    [[nodiscard]] QByteArray exportUpdatePackageData(const std::vector<std::int64_t>& years, const QString& title,
                                                     const std::optional<QString>& sourceReference,
                                                     const std::optional<QString>& notes);

    // --- Static calculations ---

    // The tax year whose forms arrive and whose return is prepared on `today`: the year before
    // until the filing deadline of April 15, today's year after it.
    [[nodiscard]] static std::int64_t filingSeasonYear(LocalDate today);

    // The year the tax hub works in on `today` when no year is chosen and none holds data: the
    // filing season's year, or, when that year has no table of its own, the newest year before it
    // that has one, built in or stored (`storedScheduleYears`).
    [[nodiscard]] static std::int64_t yearInForce(LocalDate today,
                                                  const std::vector<std::int64_t>& storedScheduleYears);

    // The newest year the built-in schedules and limits were published for.
    [[nodiscard]] static std::int64_t newestBuiltInTableYear();

    // The year whose built-in tables the figures of `year`, worked with `schedule`, come from when
    // the year has none of its own (the nearest covered year); none for a stored schedule (edited or
    // installed from a package) and for a year the built-in tables cover.
    [[nodiscard]] static std::optional<std::int64_t> borrowedTableYear(std::int64_t year,
                                                                       const TaxBracketSchedule& schedule);

    // The built-in federal schedule of the year (2020 to 2026; another year takes the nearest).
    [[nodiscard]] static TaxBracketSchedule builtInDefaultSchedule(std::int64_t year, TaxFilingStatus status);
    [[nodiscard]] static TaxContributionLimits contributionLimits(std::int64_t year, TaxFilingStatus filingStatus,
                                                                  bool twoEarners, bool familyHDHP, bool age50Plus);

    [[nodiscard]] static OrdinaryBracketResult evaluateOrdinaryBrackets(MoneyAmount taxableIncome,
                                                                        std::vector<TaxBracketTier> tiers);
    // The preferential income stacked on top of the ordinary taxable income.
    [[nodiscard]] static MoneyAmount evaluatePreferentialCapitalGains(MoneyAmount ordinaryTaxableIncome,
                                                                      MoneyAmount preferentialIncome,
                                                                      std::vector<TaxBracketTier> tiers);
    [[nodiscard]] static TaxYearComputedSummary
    computeYearSummary(std::int64_t taxYear, const TaxYearProfile& profile, const TaxBracketSchedule& schedule,
                       const std::vector<TaxFormRecord>& forms, MoneyAmount vaultPropertyTaxes,
                       MoneyAmount vaultMortgageInterest, bool ignoreForm1040TaxOverride,
                       MoneyAmount simulatedAdditionalPreTax);

private:
    // The rules a custom schedule keeps, whether installed from a package or saved from the editor.
    static void validateStoredSchedule(const TaxBracketSchedule& schedule);

    DbWriter& m_writer;
    TodayProvider m_today;
};

void PrintTo(const TaxIntelligenceService::TaxPackageError& error, std::ostream* out);

} // namespace ledra
