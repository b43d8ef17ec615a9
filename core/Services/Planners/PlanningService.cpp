/*
 * Keeps retirement inputs and savings goals in the vault and projects both forward. Stored data is
 * reached through m_writer, which hands each lambda a Connection; the static overloads that take a
 * Connection do the work, so a caller can run them inside its own write. The projections touch no
 * storage: they turn money into doubles once, step a running balance by month or by year, and
 * round only the figures they report, so rounding errors do not build up from step to step. Goals
 * meet the vault's accounts in fetchGoalProjections, which looks up linked balances and passes
 * them to projectGoal.
 */
#include "Services/Planners/PlanningService.h"

#include "Models/Ledger/AccountSummary.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Planners/PlanningMoney.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ledra {

namespace {

using namespace PlanningMoney;

constexpr const char* kReadMetadata = "SELECT value FROM vault_metadata WHERE key = ?1";
constexpr const char* kWriteMetadata = "INSERT OR REPLACE INTO vault_metadata (key, value) VALUES (?1, ?2)";
constexpr const char* kGoalExists = "SELECT COUNT(*) FROM savings_goals WHERE id = ?1";
// Goals that share a target date fall back to creation time and then id, so their order does not
// shift between reads.
constexpr const char* kGoalsByTargetDate =
    "SELECT * FROM savings_goals ORDER BY target_date ASC, created_at ASC, id ASC";
constexpr const char* kInsertGoal =
    "INSERT INTO savings_goals (id, name, goal_type, target_amount, current_saved, monthly_contribution, "
    "expected_annual_return, inflation_rate, target_date, linked_account_id, notes, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";
// The placeholders carry the same numbers as in kInsertGoal, with ?1 as the id, so one list from
// columnValues binds to either statement. A new column has to take the same position in both.
constexpr const char* kUpdateGoal =
    "UPDATE savings_goals SET name = ?2, goal_type = ?3, target_amount = ?4, current_saved = ?5, "
    "monthly_contribution = ?6, expected_annual_return = ?7, inflation_rate = ?8, target_date = ?9, "
    "linked_account_id = ?10, notes = ?11, created_at = ?12 WHERE id = ?1";
constexpr const char* kDeleteGoal = "DELETE FROM savings_goals WHERE id = ?1";

// Whole months from `from` to `to`, counted as a calendar counts them: a month is complete once
// its day of the month is reached. None for dates beyond four-digit years.
std::optional<std::int64_t> wholeMonths(const LocalDate& from, const LocalDate& to) {
    // The bound also limits the work in projectGoal, which loops once per month: the widest span
    // allowed is under 240,000 months.
    if (from.year < -9999 || from.year > 9999 || to.year < -9999 || to.year > 9999)
        return std::nullopt;
    std::int64_t months = (to.year - from.year) * 12 + (to.month - from.month);
    // The difference in months is pulled one step towards zero when the last month is incomplete.
    // From 31 January to 28 February the count starts at 1 and drops to 0; from 15 March back to
    // 20 February it starts at -1 and rises to 0.
    if (months > 0 && to.day < from.day)
        --months;
    else if (months < 0 && to.day > from.day)
        ++months;
    return months;
}

// The static projections can be given inputs that did not pass a save's check, and a single NaN or
// infinite rate would spread through the whole running balance.
double rateOrZero(double percent) { return std::isfinite(percent) ? percent : 0.0; }

} // namespace

PlanningService::PlanningService(DbWriter& writer) : m_writer(writer) {}

std::optional<RetirementPlanInput> PlanningService::fetchSavedRetirementPlanInput() {
    const std::optional<QString> text = m_writer.read([](Connection& connection) -> std::optional<QString> {
        if (const std::optional<SqlRow> row =
                connection.fetchOne(kReadMetadata, {QString::fromLatin1(kRetirementPlanInputKey)}))
            return row->text(u"value");
        return std::nullopt;
    });
    // A missing row and a row without text both arrive here as none; text that is present but does
    // not decode becomes none in fromJson.
    if (!text)
        return std::nullopt;
    return RetirementPlanInput::fromJson(text->toUtf8());
}

void PlanningService::saveRetirementPlanInput(const RetirementPlanInput& input) {
    m_writer.write([&](Connection& connection) { saveRetirementPlanInput(input, connection); });
}

void PlanningService::saveRetirementPlanInput(const RetirementPlanInput& input, Connection& connection) {
    // JSON has no form for them: stored, they would read back as no input at all.
    if (!input.hasFiniteRates())
        throw std::invalid_argument("The retirement plan's rates must be numbers.");
    connection.execute(kWriteMetadata,
                       {QString::fromLatin1(kRetirementPlanInputKey), QString::fromUtf8(input.toJson())});
}

std::optional<AdvancedRetirementPlanInput> PlanningService::fetchSavedAdvancedRetirementPlanInput() {
    return m_writer.read([](Connection& connection) { return storedAdvancedRetirementPlanInput(connection); });
}

std::optional<AdvancedRetirementPlanInput> PlanningService::storedAdvancedRetirementPlanInput(Connection& connection) {
    const std::optional<SqlRow> row =
        connection.fetchOne(kReadMetadata, {QString::fromLatin1(kAdvancedRetirementPlanInputKey)});
    if (!row)
        return std::nullopt;
    const std::optional<QString> text = row->text(u"value");
    if (!text)
        return std::nullopt;
    return AdvancedRetirementPlanInput::fromJson(text->toUtf8());
}

void PlanningService::saveAdvancedRetirementPlanInput(const AdvancedRetirementPlanInput& input) {
    m_writer.write([&](Connection& connection) { saveAdvancedRetirementPlanInput(input, connection); });
}

void PlanningService::saveAdvancedRetirementPlanInput(const AdvancedRetirementPlanInput& input,
                                                      Connection& connection) {
    // JSON has no form for them: stored, they would read back as no input at all.
    const double rates[] = {input.effectiveStateTaxRatePct, input.preRetirementReturnPct,
                            input.postRetirementReturnPct,  input.inflationPct,
                            input.annualVolatilityPct,      input.rothConversionCeilingBracketPct};
    // The rates are listed by hand, so a new floating-point field in the input is checked only
    // once it is added to the array above.
    if (!std::all_of(std::begin(rates), std::end(rates), [](double rate) { return std::isfinite(rate); }))
        throw std::invalid_argument("The retirement plan's rates must be numbers.");
    const QString key = QString::fromLatin1(kAdvancedRetirementPlanInputKey);
    // The old text has to be read before the final write, which replaces it. Text that still
    // decodes is simply overwritten. The copy uses the same replacing statement, so the second key
    // holds only the latest unreadable text.
    if (const std::optional<SqlRow> row = connection.fetchOne(kReadMetadata, {key})) {
        const std::optional<QString> stored = row->text(u"value");
        if (stored && !AdvancedRetirementPlanInput::fromJson(stored->toUtf8()))
            connection.execute(kWriteMetadata,
                               {QString::fromLatin1(kUnreadableAdvancedRetirementPlanInputKey), *stored});
    }
    connection.execute(kWriteMetadata, {key, QString::fromUtf8(input.toJson())});
}

SavingsGoal PlanningService::saveGoal(const SavingsGoal& goal) {
    if (!std::isfinite(goal.expectedAnnualReturn) || !std::isfinite(goal.inflationRate))
        throw std::invalid_argument("The goal's return and inflation rates must be numbers.");
    // The caller's goal is left untouched; the lambda below finishes this copy and returns it, so
    // the caller sees the trimmed texts and the creation time as written.
    SavingsGoal stored = goal;
    stored.name = goal.name.trimmed();
    stored.notes = nilIfBlank(goal.notes);
    return m_writer.write([&](Connection& connection) {
        // Both statements write created_at, an update included, so the value must be settled
        // before the columns are bound.
        stored.createdAt = creationTimeToStore(connection, stored);
        // The lookup runs in the same write as the statement it chooses. An existing goal is
        // updated in place rather than deleted and inserted again.
        const bool exists = connection.fetchInt(kGoalExists, {stored.id}).value_or(0) > 0;
        connection.execute(exists ? kUpdateGoal : kInsertGoal, columnValues(stored));
        return stored;
    });
}

void PlanningService::deleteGoal(const QString& id) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteGoal, {id}); });
}

std::vector<GoalProjectionSummary> PlanningService::fetchGoalProjections(const LocalDate& asOf) {
    return m_writer.read([&](Connection& connection) {
        std::vector<SavingsGoal> goals;
        for (SavingsGoal& record : readableRecords<SavingsGoal>(connection.fetchAll(kGoalsByTargetDate)))
            goals.push_back(std::move(record));
        QHash<QString, MoneyAmount> balances;
        // Account balances are needed only for linked goals, so a vault without goals skips the
        // summaries altogether.
        if (!goals.empty())
            for (const AccountSummary& summary : AccountService::fetchSummaries(connection, false))
                balances.insert(summary.account.id, summary.currentBalance);
        std::vector<GoalProjectionSummary> projections;
        projections.reserve(goals.size());
        for (const SavingsGoal& goal : goals) {
            // Stays empty for a goal without a link and for a link whose account is not among the
            // summaries; projectGoal then starts from the goal's own saved amount.
            std::optional<MoneyAmount> linked;
            if (goal.linkedAccountId)
                if (const auto balance = balances.constFind(*goal.linkedAccountId); balance != balances.constEnd())
                    linked = *balance;
            projections.push_back(projectGoal(goal, linked, asOf));
        }
        return projections;
    });
}

GoalProjectionSummary PlanningService::projectGoal(const SavingsGoal& goal,
                                                   const std::optional<MoneyAmount>& linkedAccountBalance,
                                                   const LocalDate& asOf) {
    GoalProjectionSummary summary{.goal = goal};
    // A linked balance wins even when it is zero: with 0 in the account and 500 entered as saved,
    // the projection starts from 0. An overdrawn account also counts as zero.
    summary.effectiveCurrentSaved = std::max(linkedAccountBalance.value_or(goal.currentSaved), MoneyAmount::zero());
    // A target date that is past or less than a month away gives one month, and a date wholeMonths
    // cannot count gives twelve. At least one month is needed for the division by n below and for
    // the final point.
    const std::int64_t n = std::max<std::int64_t>(wholeMonths(asOf, goal.targetDate).value_or(12), 1);
    // The yearly percentage is split evenly over twelve months, not by a twelfth root: 6 percent
    // becomes 0.005 a month. Negative returns are kept, while negative inflation is held at zero.
    const double g = rateOrZero(goal.expectedAnnualReturn) / 100.0 / 12.0;
    const double i = std::max(rateOrZero(goal.inflationRate), 0.0) / 100.0 / 12.0;
    const double c = units(goal.monthlyContribution);
    double balance = units(summary.effectiveCurrentSaved);

    summary.points.push_back(GoalProjectionPoint{.yearIndex = 0,
                                                 .date = asOf,
                                                 .nominalBalance = summary.effectiveCurrentSaved,
                                                 .inflationAdjustedBalance = summary.effectiveCurrentSaved});
    for (std::int64_t m = 1; m <= n; ++m) {
        // The contribution goes in at the end of the month, after growth. With 1000 saved, 100 a
        // month and 0.005 growth, the first month ends at 1105.
        balance = c + (1 + g) * balance;
        // Points are kept for each full year and for the last month, which may close a partial
        // year. For n = 30 they fall at months 12, 24 and 30, and rounding up numbers them 1, 2
        // and 3.
        if (m % 12 != 0 && m != n)
            continue;
        const std::int64_t yearIndex = (m + 11) / 12;
        // The day is capped at 28 so that the date exists in any month and year; a start on 29
        // February would otherwise have no match in a common year.
        const LocalDate date = m == n
                                   ? goal.targetDate
                                   : LocalDate(asOf.year + yearIndex, asOf.month, std::min<std::int64_t>(asOf.day, 28));
        summary.points.push_back(GoalProjectionPoint{.yearIndex = yearIndex,
                                                     .date = date,
                                                     .nominalBalance = fromUnits(balance),
                                                     .inflationAdjustedBalance =
                                                         fromUnits(balance / std::pow(1 + i, static_cast<double>(m)))});
    }
    summary.projectedNominalAtTarget = fromUnits(balance);
    summary.projectedRealAtTarget = fromUnits(balance / std::pow(1 + i, static_cast<double>(n)));
    // The target is taken to be in today's money, so it is compared with the deflated balance and
    // not the nominal one.
    summary.surplusOrShortfallReal = saturatingSubtract(summary.projectedRealAtTarget, goal.targetAmount);

    // Monthly growth net of inflation. The required contribution is solved with this rate, so it
    // too is an amount in today's money.
    const double q = (1 + g) / (1 + i) - 1;
    const double saved = units(summary.effectiveCurrentSaved);
    const double target = units(goal.targetAmount);
    double required = 0;
    // Near zero, growth - 1 would vanish as a divisor, so the gap is spread evenly: 12000 missing
    // over 12 months asks for 1000 a month.
    if (std::abs(q) < 1e-9) {
        required = std::max((target - saved) / static_cast<double>(n), 0.0);
    } else {
        const double growth = std::pow(1 + q, static_cast<double>(n));
        // Level month-end payments that grow to the part of the target the savings will not reach
        // by themselves. With q = 0.01, 12 months, nothing saved and a target of 10000, growth is
        // about 1.1268 and the payment about 788.49. A negative q makes growth - 1 negative too,
        // so the result keeps its sign.
        required = q * std::max(target - saved * growth, 0.0) / (growth - 1);
    }
    summary.requiredMonthlyContribution = centsFromUnits(required);

    // A target of zero or less counts as reached, which also avoids dividing by zero. Otherwise
    // progress compares today's savings, not the projected balance, with the target; the scale of
    // the raw values cancels out.
    if (!goal.targetAmount.isPositive())
        summary.progressPercent = 100;
    else
        summary.progressPercent = std::min(static_cast<double>(summary.effectiveCurrentSaved.rawValue()) /
                                               static_cast<double>(goal.targetAmount.rawValue()) * 100.0,
                                           100.0);
    return summary;
}

RetirementProjectionSummary PlanningService::projectRetirement(const RetirementPlanInput& input,
                                                               std::int64_t startYear) {
    // Each age is bounded by the one before it, so the order matters. Ages 70, 65 and 60 become
    // 70, 71 and 72. The loop therefore covers at least one working year and one retired year, and
    // passes through retirementAge exactly once.
    const std::int64_t currentAge = std::clamp<std::int64_t>(input.currentAge, 18, 95);
    const std::int64_t retirementAge = input.retirementAge > 100 ? 100 : std::max(input.retirementAge, currentAge + 1);
    const std::int64_t finalAge = std::max(retirementAge + 1, std::min<std::int64_t>(input.lifeExpectancy, 110));

    double portfolio = units(input.currentPortfolio);
    const double contribution = units(input.annualContribution);
    const double spending = units(input.annualRetirementSpendingTodayDollars);
    const double benefits = units(input.annualSocialSecurityTodayDollars);
    const double inflation = 1 + std::max(rateOrZero(input.inflationRate) / 100.0, 0.0);
    const double preReturn = rateOrZero(input.preRetirementReturn) / 100.0;
    const double postReturn = rateOrZero(input.postRetirementReturn) / 100.0;

    RetirementProjectionSummary summary;
    summary.points.push_back(RetirementProjectionPoint{.age = currentAge,
                                                       .year = startYear,
                                                       .nominalBalance = input.currentPortfolio,
                                                       .realBalance = input.currentPortfolio,
                                                       .isRetired = false});
    std::optional<std::int64_t> ranOutAfter;
    for (std::int64_t k = 1; k <= finalAge - currentAge; ++k) {
        const std::int64_t age = currentAge + k;
        const double cumulativeInflation = std::pow(inflation, static_cast<double>(k));
        // The year that ends at the retirement age still receives a contribution, and its closing
        // balance is the nest egg. Withdrawals begin the year after: retiring at 65 means the
        // first is taken at 66.
        const bool retired = age > retirementAge;
        if (retired) {
            // Spending and benefits are both in today's dollars, so they are netted first and then
            // inflated together. Benefits beyond the spending are not added to the portfolio.
            const double need = std::max(spending - benefits, 0.0) * cumulativeInflation;
            // The need is taken after the year's growth: 100000 at 5 percent with a need of 40000
            // leaves 65000.
            portfolio = (1 + postReturn) * portfolio - need;
            // A balance of exactly zero has met its need. If it is emptied that way at 80 and the
            // need at 81 goes unmet, the funds lasted through 80. Only the first such year is
            // recorded, and resetting to zero keeps a shortfall from growing as debt.
            if (!(portfolio > 0)) {
                // Only a need the money could not meet ends it: with nothing to spend beyond the
                // benefits an empty portfolio has not run out.
                if (need > 0 && portfolio < 0 && !ranOutAfter)
                    ranOutAfter = age - 1;
                portfolio = 0;
            }
        } else {
            // The contribution stays the same in nominal terms each year; unlike the spending, it
            // is not raised with inflation.
            portfolio = contribution + (1 + preReturn) * portfolio;
        }
        // A negative starting portfolio can stay below zero during the working years. These
        // figures then show zero while the running balance carries the negative amount forward.
        const MoneyAmount nominal = fromUnits(std::max(portfolio, 0.0));
        const MoneyAmount real = fromUnits(std::max(portfolio / cumulativeInflation, 0.0));
        if (age == retirementAge) {
            summary.nestEggAtRetirementNominal = nominal;
            summary.nestEggAtRetirementReal = real;
        }
        summary.points.push_back(RetirementProjectionPoint{
            .age = age, .year = startYear + k, .nominalBalance = nominal, .realBalance = real, .isRetired = retired});
    }
    summary.endingBalanceReal = summary.points.back().realBalance;
    // Without a shortfall the answer is the last age simulated, so it says nothing about the years
    // beyond it.
    summary.fundsLastThroughAge = ranOutAfter.value_or(finalAge);
    summary.isOnTrack = !ranOutAfter;
    return summary;
}

} // namespace ledra
