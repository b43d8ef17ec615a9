/*
 * Stores tax profiles, forms and custom bracket schedules, and builds from them the snapshot that
 * holds a computed summary for each relevant year. Saves stamp the update time, then insert or
 * update depending on whether the key exists, and return the record as written. buildSnapshot does
 * the reading side in one pass over a single connection: it loads the records, gathers the years
 * they mention, computes each year with its profile and schedule, and adds up the trend years. It
 * serves both the one-off fetch and the observation, so the two can't differ in their rules.
 */
#include "Services/Tax/TaxIntelligenceService.h"

#include "Models/Loans/PropertyCostRecord.h"
#include "Models/Records/RecordRowReader.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Tax/TaxArithmetic.h"
#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Persistence/RecordStatements.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

namespace ledra {

namespace {

// The existence checks decide between the insert and the update statement, and run on the
// connection that then writes.
constexpr const char* kProfileExists = "SELECT COUNT(*) FROM tax_year_profiles WHERE tax_year = ?1";
// The insert and the update number their parameters alike, ?1 being the key, so one columnValues
// list binds to either. A new column has to take the same number in both statements and the same
// place in that list.
constexpr const char* kInsertProfile =
    "INSERT INTO tax_year_profiles (tax_year, filing_status, dependents_count, state_name, effective_state_rate_pct, "
    "override_agi, override_taxable_income, override_total_federal_tax, charitable_contributions, medical_expenses, "
    "other_itemized_deductions, pre_tax_retirement_401k, pre_tax_hsa, traditional_ira, notes, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
constexpr const char* kUpdateProfile =
    "UPDATE tax_year_profiles SET filing_status = ?2, dependents_count = ?3, state_name = ?4, "
    "effective_state_rate_pct = ?5, override_agi = ?6, override_taxable_income = ?7, override_total_federal_tax = ?8, "
    "charitable_contributions = ?9, medical_expenses = ?10, other_itemized_deductions = ?11, "
    "pre_tax_retirement_401k = ?12, pre_tax_hsa = ?13, traditional_ira = ?14, notes = ?15, updated_at = ?16 "
    "WHERE tax_year = ?1";
constexpr const char* kProfileOfYear = "SELECT * FROM tax_year_profiles WHERE tax_year = ?1";
// Latest means the greatest tax year, not the last one edited.
constexpr const char* kLatestProfile = "SELECT * FROM tax_year_profiles ORDER BY tax_year DESC LIMIT 1";
constexpr const char* kAllProfiles = "SELECT * FROM tax_year_profiles";

constexpr const char* kFormExists = "SELECT COUNT(*) FROM tax_form_records WHERE id = ?1";
constexpr const char* kInsertForm =
    "INSERT INTO tax_form_records (id, tax_year, form_type, issuer_name, account_or_ein_last4, gross_income, "
    "federal_tax_withheld, state_tax_withheld, social_security_tax, medicare_tax, qualified_dividends, "
    "short_term_gains, long_term_gains, mortgage_interest, property_taxes, pre_tax_contributions, agi, "
    "taxable_income, total_federal_tax, total_state_tax, refund_or_owed, source_file_name, attachment_id, notes, "
    "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
    "?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26)";
// The creation time is overwritten too, so a caller updating a form must pass the original one
// along.
constexpr const char* kUpdateForm =
    "UPDATE tax_form_records SET tax_year = ?2, form_type = ?3, issuer_name = ?4, account_or_ein_last4 = ?5, "
    "gross_income = ?6, federal_tax_withheld = ?7, state_tax_withheld = ?8, social_security_tax = ?9, "
    "medicare_tax = ?10, qualified_dividends = ?11, short_term_gains = ?12, long_term_gains = ?13, "
    "mortgage_interest = ?14, property_taxes = ?15, pre_tax_contributions = ?16, agi = ?17, taxable_income = ?18, "
    "total_federal_tax = ?19, total_state_tax = ?20, refund_or_owed = ?21, source_file_name = ?22, "
    "attachment_id = ?23, notes = ?24, created_at = ?25, updated_at = ?26 WHERE id = ?1";
constexpr const char* kDeleteForm = "DELETE FROM tax_form_records WHERE id = ?1";
// Byte-wise order of the stored texts, whatever collation a column might carry.
constexpr const char* kAllForms =
    "SELECT * FROM tax_form_records ORDER BY tax_year DESC, form_type COLLATE BINARY ASC, "
    "issuer_name COLLATE BINARY ASC, id ASC";

constexpr const char* kScheduleExists = "SELECT COUNT(*) FROM tax_bracket_schedules WHERE id = ?1";
constexpr const char* kInsertSchedule =
    "INSERT INTO tax_bracket_schedules (id, tax_year, filing_status, standard_deduction, salt_cap, brackets_json, "
    "capital_gains_brackets_json, is_custom, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
constexpr const char* kUpdateSchedule =
    "UPDATE tax_bracket_schedules SET tax_year = ?2, filing_status = ?3, standard_deduction = ?4, salt_cap = ?5, "
    "brackets_json = ?6, capital_gains_brackets_json = ?7, is_custom = ?8, updated_at = ?9 WHERE id = ?1";
constexpr const char* kDeleteSchedule = "DELETE FROM tax_bracket_schedules WHERE id = ?1";
constexpr const char* kAllSchedules = "SELECT * FROM tax_bracket_schedules";
// A schedule whose year is damaged is left out here as the snapshot leaves it out.
constexpr const char* kScheduleYears = "SELECT DISTINCT tax_year FROM tax_bracket_schedules "
                                       "WHERE typeof(tax_year) = 'integer' ORDER BY tax_year";

// Asked before the cost records are read, because a query on a table that does not exist fails and
// would take the whole snapshot with it.
constexpr const char* kCostTableExists =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'property_cost_records'";
constexpr const char* kPropertyTaxRecords =
    "SELECT * FROM property_cost_records WHERE cost_type = 'propertyTax'";

// The snapshot's stand-in for a year without a stored profile, following the latest profile.
TaxYearProfile defaultProfile(std::int64_t year, const std::optional<TaxYearProfile>& latest, bool keepDependents) {
    TaxYearProfile profile{.taxYear = year, .updatedAt = currentTimestamp()};
    // Without a latest profile the defaults of TaxYearProfile stand.
    if (latest) {
        profile.filingStatus = latest->filingStatus;
        profile.stateName = nilIfBlank(latest->stateName);
        // A damaged rate is no rate to follow: such a year keeps the rate of a vault without one.
        if (latest->hasValidStateRate())
            profile.effectiveStateRatePct = latest->effectiveStateRatePct;
        if (keepDependents)
            profile.dependentsCount = std::max<std::int64_t>(latest->dependentsCount, 0);
    }
    return profile;
}

// Finds the mortgage interest written into a cost record's notes: "Box 1 interest: $12,345.67"
// captures "12,345.67". Letter case and spacing are free, but the two decimals are required, so
// "Box 1 interest: 12345" does not match. The pattern is built once and shared.
const QRegularExpression& form1098InterestPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"((?i)box\s*1\s*interest\s*:\s*\$?([\d,]+\.\d{2}))"));
    return pattern;
}

// 2021 and 2024 give "2021–2024" with an en dash; a single year gives just "2021".
QString yearRangeLabel(std::int64_t first, std::int64_t last) {
    if (first == last)
        return QString::number(first);
    return QString::number(first) + QChar(0x2013) + QString::number(last);
}

} // namespace

TaxIntelligenceService::TaxIntelligenceService(DbWriter& writer, TodayProvider today)
    : m_writer(writer), m_today(std::move(today)) {}

// Opens a write of its own and hands over to the overload below, which a caller already holding a
// connection can use directly to save as part of its own write.
TaxYearProfile TaxIntelligenceService::saveProfile(const TaxYearProfile& profile) {
    return m_writer.write([&](Connection& connection) { return saveProfile(profile, connection); });
}

TaxYearProfile TaxIntelligenceService::saveProfile(const TaxYearProfile& profile, Connection& connection) {
    TaxYearProfile stored = profile;
    // The caller's update time is ignored. The returned copy is what was stored, so it should
    // replace the caller's record.
    stored.updatedAt = currentTimestamp();
    // The tax year is the key: saving a second profile for a year replaces the first.
    const bool exists = connection.fetchInt(kProfileExists, {stored.taxYear}).value_or(0) > 0;
    connection.execute(exists ? kUpdateProfile : kInsertProfile, columnValues(stored));
    return stored;
}

std::optional<TaxYearProfile> TaxIntelligenceService::storedProfile(std::int64_t taxYear, Connection& connection) {
    if (const std::optional<SqlRow> row = connection.fetchOne(kProfileOfYear, {taxYear}))
        return TaxYearProfile::fromRow(*row);
    return std::nullopt;
}

// Besides the form itself, this makes sure its tax year has a stored profile. The label and time
// are filled in before the readability check, so the check sees exactly what will be written, and
// a refused form leaves the database untouched.
TaxFormRecord TaxIntelligenceService::saveFormRecord(const TaxFormRecord& record) {
    TaxFormRecord stored = record;
    stored.updatedAt = currentTimestamp();
    if (stored.issuerName.trimmed().isEmpty())
        stored.issuerName = shortLabel(stored.formType);
    // A form its own reader would refuse (no creation time, say) would be left out of every list.
    if (!readsBack(stored))
        throw DatabaseError(SQLITE_CONSTRAINT, QStringLiteral("This tax form cannot be saved: its creation time or "
                                                              "another of its values is missing or not valid."));
    m_writer.write([&](Connection& connection) {
        const bool exists = connection.fetchInt(kFormExists, {stored.id}).value_or(0) > 0;
        connection.execute(exists ? kUpdateForm : kInsertForm, columnValues(stored));
        // An existing profile is left as it is. The return leaves only the lambda, and the stored
        // form is still handed back below.
        if (connection.fetchInt(kProfileExists, {stored.taxYear}).value_or(0) > 0)
            return;
        // The profile followed may belong to a later year than the form: a first form for 2022 in
        // a vault with profiles for 2020 and 2024 follows 2024.
        std::optional<TaxYearProfile> latest;
        if (const std::optional<SqlRow> row = connection.fetchOne(kLatestProfile))
            latest = TaxYearProfile::fromRow(*row);
        connection.execute(kInsertProfile, columnValues(defaultProfile(stored.taxYear, latest, true)));
    });
    return stored;
}

// An unknown id deletes nothing. A profile created when the form was saved stays.
void TaxIntelligenceService::deleteFormRecord(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteForm, {id}); });
}

// The id is derived from year and status and the caller's id is dropped, so there is one custom
// schedule per pair and saving again replaces it. Validation runs on the finished copy before the
// write begins.
TaxBracketSchedule TaxIntelligenceService::saveBracketSchedule(const TaxBracketSchedule& schedule) {
    TaxBracketSchedule stored = schedule;
    stored.id = TaxBracketSchedule::scheduleId(schedule.taxYear, schedule.filingStatus);
    stored.isCustom = true;
    stored.updatedAt = currentTimestamp();
    validateStoredSchedule(stored);
    m_writer.write([&](Connection& connection) {
        const bool exists = connection.fetchInt(kScheduleExists, {stored.id}).value_or(0) > 0;
        connection.execute(exists ? kUpdateSchedule : kInsertSchedule, columnValues(stored));
    });
    return stored;
}

// Deleting the row is the whole reset: resolveSchedule falls back to the built-in figures once no
// stored schedule has this id. With no such row nothing changes.
void TaxIntelligenceService::resetBracketScheduleToDefault(std::int64_t taxYear, TaxFilingStatus filingStatus) {
    m_writer.write([&](Connection& connection) {
        connection.execute(kDeleteSchedule, {TaxBracketSchedule::scheduleId(taxYear, filingStatus)});
    });
}

TaxHubSnapshot TaxIntelligenceService::fetchSnapshot() {
    // The day is taken once, so the whole snapshot is built for the same date.
    const LocalDate today = m_today();
    return m_writer.read([&](Connection& connection) { return buildSnapshot(connection, today); });
}

ObservationToken TaxIntelligenceService::observeSnapshot(QObject* context,
                                                         std::function<void(const TaxHubSnapshot&)> onValue,
                                                         std::function<void(const QString&)> onError) {
    // The lambda holds its own copy of the day provider and does not capture the service. It asks
    // for the day on each run, so a snapshot rebuilt after New Year uses the new year.
    return m_writer.observe<TaxHubSnapshot>(
        [today = m_today](Connection& connection) { return buildSnapshot(connection, today()); }, context,
        std::move(onValue), std::move(onError));
}

// Ascending and without repeats, although a year may have a schedule for several filing statuses.
// This is the kind of list yearInForce takes.
std::vector<std::int64_t> TaxIntelligenceService::storedScheduleYears(Connection& connection) {
    std::vector<std::int64_t> years;
    for (const SqlRow& row : connection.fetchAll(kScheduleYears))
        years.push_back(RecordRowReader(row, "A stored tax bracket schedule could not be read.").integer("tax_year"));
    return years;
}

// A stored schedule wins over the built-in one only when both year and status match; a custom
// schedule for another status of the same year has no effect.
TaxBracketSchedule TaxIntelligenceService::resolveSchedule(std::int64_t year, TaxFilingStatus status,
                                                           const QHash<QString, TaxBracketSchedule>& customSchedules) {
    const auto found = customSchedules.constFind(TaxBracketSchedule::scheduleId(year, status));
    if (found != customSchedules.constEnd())
        return *found;
    return builtInDefaultSchedule(year, status);
}

// Years are collected from each source before any is computed, because the loop over them also
// needs the latest profile and the sums per year. Rows that can't be read are left out rather than
// failing the snapshot.
TaxHubSnapshot TaxIntelligenceService::buildSnapshot(Connection& connection, LocalDate today) {
    // Ordered by year, which is what lets the last entry serve as the latest profile further down.
    std::map<std::int64_t, TaxYearProfile> profiles;
    for (TaxYearProfile profile : readableRecords<TaxYearProfile>(connection.fetchAll(kAllProfiles))) {
        profiles.insert_or_assign(profile.taxYear, std::move(profile));
    }

    TaxHubSnapshot snapshot;
    for (TaxFormRecord& record : readableRecords<TaxFormRecord>(connection.fetchAll(kAllForms)))
        snapshot.allForms.push_back(std::move(record));

    QHash<QString, TaxBracketSchedule> customSchedules;
    for (TaxBracketSchedule schedule : readableRecords<TaxBracketSchedule>(connection.fetchAll(kAllSchedules))) {
        // The key must be the id that scheduleId gives, since resolveSchedule looks schedules up
        // by it.
        customSchedules.insert(schedule.id, schedule);
        snapshot.schedules.push_back(std::move(schedule));
    }

    // The current and the previous year are present even in an empty vault; the set drops repeats
    // from the sources added below.
    std::set<std::int64_t> years = {today.year, today.year - 1};
    std::map<std::int64_t, MoneyAmount> vaultPropertyTaxes;
    std::map<std::int64_t, MoneyAmount> vaultMortgageInterest;
    if (connection.fetchInt(kCostTableExists).value_or(0) > 0) {
        // A record that cannot be read is left out, as every list leaves it out.
        for (const PropertyCostRecord& record :
             readableRecords<PropertyCostRecord>(connection.fetchAll(kPropertyTaxRecords))) {
            const std::int64_t year = record.taxYear;
            years.insert(year);
            // Amounts count by size whatever their sign, and several records of a year add up:
            // 1,200 and -800 give 2,000.
            vaultPropertyTaxes[year] += record.annualAmount.magnitude();
            const std::optional<QString>& notes = record.notes;
            // Skips only the interest; the record's property tax is already counted.
            if (!notes)
                continue;
            // Only the first match in a record's notes counts. If its text does not parse as
            // money, no interest is added.
            const QRegularExpressionMatch match = form1098InterestPattern().match(*notes);
            if (!match.hasMatch())
                continue;
            if (const std::optional<MoneyAmount> interest = MoneyAmount::parsing(match.capturedView(1)))
                vaultMortgageInterest[year] += interest->magnitude();
        }
    }
    for (const auto& [year, profile] : profiles)
        years.insert(year);
    std::map<std::int64_t, std::vector<TaxFormRecord>> formsByYear;
    for (const TaxFormRecord& form : snapshot.allForms) {
        years.insert(form.taxYear);
        formsByYear[form.taxYear].push_back(form);
    }
    for (const TaxBracketSchedule& schedule : snapshot.schedules)
        years.insert(schedule.taxYear);

    std::optional<TaxYearProfile> latest;
    if (!profiles.empty())
        latest = profiles.rbegin()->second;

    // Looks up with find rather than operator[], so a year without records reads as zero and the
    // map gains no entry.
    const auto amountOf = [](const std::map<std::int64_t, MoneyAmount>& byYear, std::int64_t year) {
        const auto found = byYear.find(year);
        return found == byYear.end() ? MoneyAmount::zero() : found->second;
    };
    // Lives outside the loop so that `forms` can refer to it for years without forms, with no copy
    // made.
    const std::vector<TaxFormRecord> noForms;
    // Backwards through the ordered set, so availableYears runs newest first.
    for (auto it = years.rbegin(); it != years.rend(); ++it) {
        const std::int64_t year = *it;
        snapshot.availableYears.push_back(year);
        const auto stored = profiles.find(year);
        const TaxYearProfile profile = stored != profiles.end() ? stored->second : defaultProfile(year, latest, false);
        const auto group = formsByYear.find(year);
        const std::vector<TaxFormRecord>& forms = group != formsByYear.end() ? group->second : noForms;
        // The profile has to be settled first, since its filing status selects the schedule.
        const TaxBracketSchedule schedule = resolveSchedule(year, profile.filingStatus, customSchedules);
        TaxYearComputedSummary summary =
            computeYearSummary(year, profile, schedule, forms, amountOf(vaultPropertyTaxes, year),
                               amountOf(vaultMortgageInterest, year), false, MoneyAmount::zero());
        // A year enters the trend when it has income or at least one form. One listed merely
        // because it is current, or has a schedule, still gets its summary but no trend point.
        // This has to happen before the summary is moved into the map.
        if (summary.grossIncome.isPositive() || !forms.empty()) {
            snapshot.multiYearTrends.push_back(MultiYearTaxTrendPoint{
                .taxYear = year,
                .grossIncome = summary.grossIncome,
                .totalFederalTax = summary.totalFederalTax,
                .totalCombinedTax = summary.totalCombinedTax,
                .federalEffectiveRatePct = summary.federalEffectiveRatePct,
                .incomeToTaxRatioPct = summary.incomeToTaxRatioPct,
                .marginalRatePct = summary.marginalBracketRatePct,
                .formCount = static_cast<std::int64_t>(forms.size()),
            });
        }
        snapshot.summariesByYear.emplace(year, std::move(summary));
    }
    // The points were gathered newest first. Turned round, front and back are the first and last
    // year of the range label.
    std::reverse(snapshot.multiYearTrends.begin(), snapshot.multiYearTrends.end());

    AllYearsTaxSummary& totals = snapshot.allYearsSummary;
    if (!snapshot.multiYearTrends.empty()) {
        // Counts the trend years, not the span of the label: points for 2021 and 2024 alone give 2
        // beside "2021–2024".
        totals.yearCount = static_cast<std::int64_t>(snapshot.multiYearTrends.size());
        totals.yearRangeLabel =
            yearRangeLabel(snapshot.multiYearTrends.front().taxYear, snapshot.multiYearTrends.back().taxYear);
        for (const MultiYearTaxTrendPoint& point : snapshot.multiYearTrends) {
            // The lookup can't miss, because each trend point's year was also given a summary in
            // the loop above.
            const TaxYearComputedSummary& s = snapshot.summariesByYear.at(point.taxYear);
            totals.totalGrossIncome += s.grossIncome;
            totals.totalFederalTax += s.totalFederalTax;
            totals.totalStateTax += s.estimatedStateTax;
            totals.totalFICATax += s.ficaTaxes;
            totals.totalCombinedTax += s.totalCombinedTax;
            totals.totalFederalWithheld += s.federalWithheld;
            totals.totalPreTaxTracked += s.preTaxDeductions;
        }
        // Rates come from the summed amounts, not from averaging yearly rates. Tax of 20,000 on
        // 100,000 and 2,000 on 50,000 gives 22,000 / 150,000, about 14.67 %, where the mean of 20
        // % and 4 % would be 12 %.
        totals.lifetimeFederalEffectiveRatePct =
            TaxArithmetic::percentage(totals.totalFederalTax, totals.totalGrossIncome);
        totals.lifetimeIncomeToTaxRatioPct =
            TaxArithmetic::percentage(totals.totalCombinedTax, totals.totalGrossIncome);
    }
    // Set outside the condition, so the form count is filled in even when there are no trend
    // years.
    totals.totalFormCount = static_cast<std::int64_t>(snapshot.allForms.size());
    return snapshot;
}

} // namespace ledra
