/*
 * Moves tax tables between package files and the stored schedules. Coming in, bytes are
 * size-checked, parsed and validated by decodeUpdatePackage, and importUpdatePackage then turns
 * the package's doubles into exact amounts and inserts or updates one row per year and filing
 * status. Going out, exportUpdatePackageData resolves the schedule in force for each year and
 * status and converts it back. One tier check, parameterised by bound type, serves both packages
 * and stored schedules, so the two keep the same rules. A broken rule surfaces as a
 * TaxPackageError that carries its finished sentence.
 */
#include "Services/Tax/TaxIntelligenceService.h"

#include "Models/Records/RecordSupport.h"
#include "Models/Values/Decimal.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <type_traits>

// Tax-table update packages: strict reading of a file from outside, validation, installation as
// custom schedules in one write, and export of the schedules in force.

namespace ledra {

namespace {

using TaxPackageError = TaxIntelligenceService::TaxPackageError;

// The largest amount a package or a schedule may carry: far above any real table, and far inside
// the range of a MoneyAmount, so every converted figure can be added up safely.
constexpr double kMaximumAmount = 999'999'999'999.99;
// The same limit in the ten-thousandths that rawValue() counts: 999,999,999,999.99 times 10,000.
// Change it together with kMaximumAmount and kLargestAmountText, or packages and edited schedules
// would be held to different limits.
constexpr std::int64_t kMaximumRawAmount = 9'999'999'999'999'900;
constexpr double kMaximumRatePct = 95.0;

QString numberText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString amountText(MoneyAmount amount) { return amount.plainEditString(); }

const QString kLargestAmountText = QStringLiteral("999,999,999,999.99");

// What is wrong with a package amount, or none.
std::optional<QString> amountProblem(const QString& what, double value) {
    // This test comes first because NaN compares false with everything and would pass both range
    // checks below.
    if (!std::isfinite(value))
        return what + QStringLiteral(" is not a number");
    if (value < 0.0)
        return what + QStringLiteral(" is ") + numberText(value) + QStringLiteral(", below zero");
    if (value > kMaximumAmount)
        return what + QStringLiteral(" is ") + numberText(value) + QStringLiteral(", above ") + kLargestAmountText;
    return std::nullopt;
}

// The counterpart of amountProblem for amounts already in fixed point. The limit is compared in
// whole raw units, so no double rounding takes part at the edge.
std::optional<QString> storedAmountProblem(const QString& what, MoneyAmount amount) {
    if (amount.isNegative())
        return what + QStringLiteral(" is ") + amountText(amount) + QStringLiteral(", below zero");
    if (amount.rawValue() > kMaximumRawAmount)
        return what + QStringLiteral(" is ") + amountText(amount) + QStringLiteral(", above ") + kLargestAmountText;
    return std::nullopt;
}

// Exactly one open tier, rates from 0 to 95 %, bounds not negative, within range and strictly
// rising (an open tier may stand anywhere: the evaluation sorts it last). Says what is wrong
// first, or none. `boundProblem` checks one bound; `boundText` writes one.
template <typename Tier, typename BoundOf, typename BoundProblem, typename BoundText>
std::optional<QString> tiersProblem(const std::vector<Tier>& tiers, const QString& list, bool allowEmpty,
                                    BoundOf boundOf, BoundProblem boundProblem, BoundText boundText) {
    if (tiers.empty())
        return allowEmpty ? std::nullopt : std::optional<QString>(QStringLiteral("the ") + list + QStringLiteral(" have no tiers"));
    if (tiers.size() > TaxIntelligenceService::kMaximumTiersPerList)
        return QStringLiteral("the ") + list + QStringLiteral(" have ") + QString::number(tiers.size()) +
               QStringLiteral(" tiers, more than the ") + QString::number(TaxIntelligenceService::kMaximumTiersPerList) +
               QStringLiteral(" allowed");
    int openTiers = 0;
    // The bound type without its optional: double for package tiers, MoneyAmount for stored ones.
    std::optional<std::remove_cvref_t<decltype(*boundOf(tiers.front()))>> previous;
    int number = 0;
    for (const Tier& tier : tiers) {
        const QString tierName = QStringLiteral("tier ") + QString::number(++number) + QStringLiteral(" of the ") + list;
        if (!std::isfinite(tier.ratePct))
            return QStringLiteral("the rate of ") + tierName + QStringLiteral(" is not a number");
        if (tier.ratePct < 0.0 || tier.ratePct > kMaximumRatePct)
            return QStringLiteral("the rate of ") + tierName + QStringLiteral(" is ") + numberText(tier.ratePct) +
                   QStringLiteral(" %, outside 0 to 95 %");
        const auto bound = boundOf(tier);
        // An open tier is counted and skipped, and leaves previous as it was. Bounds of 10,000,
        // open, 5,000 are therefore still refused, because 5,000 is compared with 10,000.
        if (!bound) {
            ++openTiers;
            continue;
        }
        const QString boundName = QStringLiteral("the upper bound of ") + tierName;
        if (std::optional<QString> problem = boundProblem(boundName, *bound))
            return problem;
        // An equal bound is refused as well: 10,000 after 10,000 would make a tier with no width.
        if (previous && !(*bound > *previous))
            return boundName + QStringLiteral(" is ") + boundText(*bound) +
                   QStringLiteral(", which does not rise above the ") + boundText(*previous) +
                   QStringLiteral(" of the tier before it");
        previous = *bound;
    }
    // Judged only after the loop, so a bad rate or bound is reported before a missing or surplus
    // open tier.
    if (openTiers == 0)
        return QStringLiteral("the ") + list + QStringLiteral(" have no open top tier");
    if (openTiers > 1)
        return QStringLiteral("the ") + list + QStringLiteral(" have ") + QString::number(openTiers) +
               QStringLiteral(" open top tiers; exactly one is needed");
    return std::nullopt;
}

std::optional<QString> packageTiersProblem(const std::vector<TaxTablePackageTier>& tiers, const QString& list,
                                           bool allowEmpty) {
    return tiersProblem(
        tiers, list, allowEmpty, [](const TaxTablePackageTier& t) { return t.upperBound; }, &amountProblem,
        &numberText);
}

std::optional<QString> storedTiersProblem(const std::vector<TaxBracketTier>& tiers, const QString& list,
                                          bool allowEmpty) {
    return tiersProblem(
        tiers, list, allowEmpty, [](const TaxBracketTier& t) { return t.upperBound; }, &storedAmountProblem,
        &amountText);
}

// The list names go without an article because tiersProblem puts "the" in front; the two amount
// names carry theirs, since the amount checks print them as given.
const QString kOrdinary = QStringLiteral("ordinary brackets");
const QString kCapitalGains = QStringLiteral("capital gains brackets");
const QString kDeduction = QStringLiteral("the standard deduction");
const QString kSaltCap = QStringLiteral("the SALT cap");

// Runs the checks from left to right and stops calling them once one has found a problem, so the
// order of the arguments decides which problem the user reads. They are passed as callables for
// this; passing finished results would mean running every check first.
template <typename... Checks> std::optional<QString> firstProblem(Checks&&... checks) {
    std::optional<QString> found;
    ((found ? void() : void(found = checks())), ...);
    return found;
}

// Package to stored: the double's shortest round-trip text read as an exact decimal, rounded half
// to even to ten-thousandths (no rounding to cents).
MoneyAmount toStored(double units) {
    // 48,475.12345 becomes 48,475.1234, since the tie goes to the even digit. The import validates
    // its ranges first; the throw covers a value for which no decimal can be made.
    const std::optional<Decimal> value = Decimal::fromDouble(units, 4, RoundingMode::halfEven);
    if (!value)
        throw std::overflow_error("The amount is too large to calculate with.");
    return MoneyAmount::decimal(*value);
}

// Goes through the exact decimal text, so 12.34 becomes the double nearest to 12.34, which
// toStored reads back as 12.34.
double toPackage(MoneyAmount amount) {
    return amount.decimalValue().toString().toDouble();
}

std::vector<TaxBracketTier> toStoredTiers(const std::vector<TaxTablePackageTier>& tiers) {
    std::vector<TaxBracketTier> stored;
    for (const TaxTablePackageTier& tier : tiers) {
        TaxBracketTier converted{.ratePct = tier.ratePct};
        // A missing bound stays missing; putting a number in its place would lose the open top
        // tier.
        if (tier.upperBound)
            converted.upperBound = toStored(*tier.upperBound);
        stored.push_back(converted);
    }
    return stored;
}

std::vector<TaxTablePackageTier> toPackageTiers(const std::vector<TaxBracketTier>& tiers) {
    std::vector<TaxTablePackageTier> converted;
    for (const TaxBracketTier& tier : tiers) {
        TaxTablePackageTier out{.ratePct = tier.ratePct};
        if (tier.upperBound)
            out.upperBound = toPackage(*tier.upperBound);
        converted.push_back(out);
    }
    return converted;
}

// The insert and the update number their parameters alike, ?1 for the id through ?9 for
// updated_at, so one list of values serves either. TaxBracketSchedule::Columns::all has to give
// the columns in this same order.
constexpr const char* kScheduleExists = "SELECT COUNT(*) FROM tax_bracket_schedules WHERE id = ?1";
constexpr const char* kInsertSchedule =
    "INSERT INTO tax_bracket_schedules (id, tax_year, filing_status, standard_deduction, salt_cap, brackets_json, "
    "capital_gains_brackets_json, is_custom, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
constexpr const char* kUpdateSchedule =
    "UPDATE tax_bracket_schedules SET tax_year = ?2, filing_status = ?3, standard_deduction = ?4, salt_cap = ?5, "
    "brackets_json = ?6, capital_gains_brackets_json = ?7, is_custom = ?8, updated_at = ?9 WHERE id = ?1";

} // namespace

// errorDescription() reads the four members set before it, so m_utf8 must stay the last one
// declared in the class. Keeping the bytes as a member lets what() return a pointer that stays
// valid after the call.
TaxPackageError::TaxPackageError(Kind kind, std::int64_t number, std::optional<TaxFilingStatus> status,
                                 QString reason)
    : m_kind(kind), m_number(number), m_status(status), m_reason(std::move(reason)),
      m_utf8(errorDescription().toUtf8()) {}

TaxPackageError TaxPackageError::unsupportedSchemaVersion(std::int64_t version) {
    return {Kind::unsupportedSchemaVersion, version, std::nullopt, {}};
}

TaxPackageError TaxPackageError::invalidYear(std::int64_t year) {
    return {Kind::invalidYear, year, std::nullopt, {}};
}

// The problem is given without a final full stop, which errorDescription() adds.
TaxPackageError TaxPackageError::invalidBrackets(std::int64_t year, TaxFilingStatus status, const QString& problem) {
    return {Kind::invalidBrackets, year, status, problem};
}

TaxPackageError TaxPackageError::duplicateSchedule(std::int64_t year, TaxFilingStatus status) {
    return {Kind::duplicateSchedule, year, status, {}};
}

TaxPackageError TaxPackageError::emptySchedules() {
    return {Kind::emptySchedules, 0, std::nullopt, {}};
}

TaxPackageError TaxPackageError::unreadable(const QString& reason) {
    return {Kind::unreadable, 0, std::nullopt, reason};
}

QString TaxPackageError::errorDescription() const {
    switch (m_kind) {
    case Kind::unsupportedSchemaVersion:
        return QStringLiteral("This tax update package uses schema version ") + QString::number(m_number) +
               QStringLiteral(", which is newer than this version of Quillfen supports.");
    case Kind::invalidYear:
        return QStringLiteral("Tax update package contains an invalid tax year (") + QString::number(m_number) +
               QStringLiteral(").");
    // For 2026 and a deduction of -1 this writes "Invalid bracket structure for 2026", the status
    // name, and then ": the standard deduction is -1, below zero." An empty reason drops the colon
    // as well.
    case Kind::invalidBrackets:
        return QStringLiteral("Invalid bracket structure for ") + QString::number(m_number) + QLatin1Char(' ') +
               displayName(m_status.value_or(TaxFilingStatus::single)) +
               (m_reason.isEmpty() ? QString() : QStringLiteral(": ") + m_reason) + QLatin1Char('.');
    case Kind::duplicateSchedule:
        return QStringLiteral("This tax update package holds more than one schedule for ") + QString::number(m_number) +
               QLatin1Char(' ') + displayName(m_status.value_or(TaxFilingStatus::single)) +
               QStringLiteral(", so it is not clear which one to install. Nothing was installed.");
    case Kind::emptySchedules:
        return QStringLiteral("This tax update package contains no tax bracket schedules.");
    case Kind::unreadable:
        return m_reason;
    }
    return m_reason;
}

void PrintTo(const TaxPackageError& error, std::ostream* out) {
    *out << "TaxPackageError(\"" << error.what() << "\")";
}

TaxTableUpdatePackage TaxIntelligenceService::decodeUpdatePackage(const QByteArray& bytes) {
    // Tested before parsing, so an oversized file costs no JSON work. A file of exactly 1,048,576
    // bytes still passes.
    if (bytes.size() > kMaximumPackageBytes)
        throw TaxPackageError::unreadable(QStringLiteral("This tax update package is larger than 1 MB."));
    QString reason;
    std::optional<TaxTableUpdatePackage> package = TaxTableUpdatePackage::fromJson(bytes, &reason);
    if (!package)
        throw TaxPackageError::unreadable(reason);
    validateUpdatePackage(*package);
    // Moving the optional hands its value out without a copy; a plain *package would copy each
    // schedule.
    return *std::move(package);
}

void TaxIntelligenceService::validateUpdatePackage(const TaxTableUpdatePackage& package) {
    if (package.schemaVersion != TaxTableUpdatePackage::currentSchemaVersion)
        throw TaxPackageError::unsupportedSchemaVersion(package.schemaVersion);
    if (package.schedules.empty())
        throw TaxPackageError::emptySchedules();
    if (package.schedules.size() > kMaximumPackageSchedules)
        throw TaxPackageError::unreadable(QStringLiteral("This tax update package holds more than 1,000 schedules."));
    QSet<QString> seen;
    for (const TaxTablePackageSchedule& schedule : package.schedules) {
        if (schedule.taxYear < 2010 || schedule.taxYear > 2100)
            throw TaxPackageError::invalidYear(schedule.taxYear);
        // Amounts are checked before tier lists. Ordinary brackets must be present, while an empty
        // capital gains list passes and importUpdatePackage fills it in.
        if (const std::optional<QString> problem = firstProblem(
                [&] { return amountProblem(kDeduction, schedule.standardDeduction); },
                [&] { return amountProblem(kSaltCap, schedule.saltCap); },
                [&] { return packageTiersProblem(schedule.ordinaryBrackets, kOrdinary, false); },
                [&] { return packageTiersProblem(schedule.capitalGainsBrackets, kCapitalGains, true); }))
            throw TaxPackageError::invalidBrackets(schedule.taxYear, schedule.filingStatus, *problem);
        // Two schedules of one year and status: whichever came last would silently win.
        const QString id = TaxBracketSchedule::scheduleId(schedule.taxYear, schedule.filingStatus);
        if (seen.contains(id))
            throw TaxPackageError::duplicateSchedule(schedule.taxYear, schedule.filingStatus);
        seen.insert(id);
    }
}

// Same order and limits as for a package, but on exact amounts and on the tiers decoded from the
// schedule.
void TaxIntelligenceService::validateStoredSchedule(const TaxBracketSchedule& schedule) {
    if (const std::optional<QString> problem = firstProblem(
            [&] { return storedAmountProblem(kDeduction, schedule.standardDeduction); },
            [&] { return storedAmountProblem(kSaltCap, schedule.saltCap); },
            [&] { return storedTiersProblem(schedule.decodedBrackets(), kOrdinary, false); },
            [&] { return storedTiersProblem(schedule.decodedCapitalGainsBrackets(), kCapitalGains, true); }))
        throw TaxPackageError::invalidBrackets(schedule.taxYear, schedule.filingStatus, *problem);
}

TaxPackageImportResult TaxIntelligenceService::importUpdatePackage(const TaxTableUpdatePackage& package) {
    // Validated here too, because a caller may pass a package that never went through
    // decodeUpdatePackage. Doing it before the write means a refused package begins none.
    validateUpdatePackage(package);
    m_writer.write([&](Connection& connection) {
        // One time for the whole import, so its rows share the same updated_at.
        const QDateTime now = currentTimestamp();
        for (const TaxTablePackageSchedule& s : package.schedules) {
            // An empty gains list is replaced by the built-in one, and that copy is stored. A 2030
            // package, for example, gets the list of 2026, the nearest built-in year, and its row
            // keeps those figures until the schedule is replaced or reset.
            const std::vector<TaxBracketTier> gains =
                s.capitalGainsBrackets.empty()
                    ? builtInDefaultSchedule(s.taxYear, s.filingStatus).decodedCapitalGainsBrackets()
                    : toStoredTiers(s.capitalGainsBrackets);
            const TaxBracketSchedule stored =
                TaxBracketSchedule::make(std::nullopt, s.taxYear, s.filingStatus, toStored(s.standardDeduction),
                                         toStored(s.saltCap), toStoredTiers(s.ordinaryBrackets), gains, true, now);
            const SqlRow row = stored.toRow();
            std::vector<SqlValue> values;
            for (const char* column : TaxBracketSchedule::Columns::all)
                values.push_back(row.value(QString::fromLatin1(column)));
            // Installing a 2026 schedule twice updates the same row the second time. A custom
            // schedule saved earlier for that year and status is overwritten in the same way.
            const bool exists = connection.fetchInt(kScheduleExists, {stored.id}).value_or(0) > 0;
            connection.execute(exists ? kUpdateSchedule : kInsertSchedule, values);
        }
    });
    // The count covers replaced schedules as well as new ones.
    return TaxPackageImportResult{
        .packageTitle = package.title,
        .installedScheduleCount = static_cast<std::int64_t>(package.schedules.size()),
        .coveredYears = package.coveredYears(),
    };
}

QByteArray TaxIntelligenceService::exportUpdatePackageData(const std::vector<std::int64_t>& years, const QString& title,
                                                           const std::optional<QString>& sourceReference,
                                                           const std::optional<QString>& notes) {
    // One snapshot supplies the stored schedules for the whole export, so a change made during the
    // loop cannot mix old and new tables.
    const TaxHubSnapshot snapshot = fetchSnapshot();
    QHash<QString, TaxBracketSchedule> stored;
    for (const TaxBracketSchedule& schedule : snapshot.schedules)
        stored.insert(schedule.id, schedule);
    std::vector<std::int64_t> sorted = years;
    std::sort(sorted.begin(), sorted.end());
    const LocalDate today = m_today();
    // The published date is padded to a fixed width: month 3 is written 03, day 5 is written 05,
    // and the year fills four digits.
    TaxTableUpdatePackage package{
        .schemaVersion = TaxTableUpdatePackage::currentSchemaVersion,
        .title = title,
        .publishedDate = QStringLiteral("%1-%2-%3")
                             .arg(today.year, 4, 10, QLatin1Char('0'))
                             .arg(today.month, 2, 10, QLatin1Char('0'))
                             .arg(today.day, 2, 10, QLatin1Char('0')),
        .sourceReference = sourceReference,
        .notes = notes,
    };
    for (const std::int64_t year : sorted) {
        for (const TaxFilingStatus status : allTaxFilingStatuses()) {
            // Takes the built-in schedule when none is stored, so 2025 and 2026 give eight
            // schedules even with no custom ones. Importing such a file installs the built-in
            // figures as custom schedules.
            const TaxBracketSchedule schedule = resolveSchedule(year, status, stored);
            package.schedules.push_back(TaxTablePackageSchedule{
                .taxYear = year,
                .filingStatus = status,
                .standardDeduction = toPackage(schedule.standardDeduction),
                .saltCap = toPackage(schedule.saltCap),
                .ordinaryBrackets = toPackageTiers(schedule.decodedBrackets()),
                .capitalGainsBrackets = toPackageTiers(schedule.decodedCapitalGainsBrackets()),
            });
        }
    }
    return package.toJson();
}

} // namespace ledra
