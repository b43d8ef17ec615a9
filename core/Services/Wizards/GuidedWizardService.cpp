/*
 * Backs three guided flows over the vault: first-time onboarding, a starter budget, and a tax and
 * retirement interview. For the budget and the interview a build method gathers defaults from
 * stored data without writing, and an apply method takes the edited result and stores it;
 * onboarding takes a filled-in plan and applies it directly. Each apply method does its work
 * inside one DbWriter write callback and hands that callback's connection to the static service
 * methods it calls. The flows share the tax profile and the advanced retirement plan, so a later
 * one starts from what an earlier one saved and overwrites just the answers it asked for. The
 * helpers at the top do the category matching, rounding and mortgage dating that those methods
 * rely on.
 */
#include "Services/Wizards/GuidedWizardService.h"

#include "Models/Budget/BudgetItem.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Loans/LoanArithmetic.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Tax/TaxHubModels.h"
#include "Models/Tax/TaxYearProfile.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Loans/LoanService.h"
#include "Services/Planners/PlanningMoney.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>

namespace ledra {

namespace {

constexpr const char* kReadMetadata = "SELECT value FROM vault_metadata WHERE key = ?1";
constexpr const char* kWriteMetadata = "INSERT OR REPLACE INTO vault_metadata (key, value) VALUES (?1, ?2)";
constexpr const char* kDeleteMetadata = "DELETE FROM vault_metadata WHERE key = ?1";
constexpr const char* kAccountCount = "SELECT COUNT(*) FROM accounts";
// Transfers are left out because moving money between accounts is neither income nor spending. The
// two dates are bound as ISO strings and both ends of the range count.
constexpr const char* kWindowTransactions =
    "SELECT category_id, amount, is_reimbursable, expense_report_id FROM transactions "
    "WHERE status != 'void' AND kind != 'transfer' AND date >= ?1 AND date <= ?2";

// A detected monthly income below this is taken as too little history, and the caller's default
// income is used instead.
const MoneyAmount kIncomeFloor = MoneyAmount::dollars(500);
// A monthly category average below this does not drive the suggestion; the income share does.
const MoneyAmount kHistoryFloor = MoneyAmount::dollars(25);
// Lower limit for suggestions taken from the income share only. A suggestion from history can be
// smaller: an average of 25 is rounded to 30 and stays there.
const MoneyAmount kSuggestionFloor = MoneyAmount::dollars(50);

// One starter budget line: how to find its category, and what to suggest when the category has
// little history. The keyword list only refers to its strings and does not own them, so entries
// belong in a static table like the one below.
struct CategoryTemplate {
    // Tried in order. Any match on an earlier keyword beats a better match on a later one, so the
    // most telling word goes first.
    std::initializer_list<const char*> keywords;
    BudgetBucketGroup bucket;
    // A fraction of monthly net income, not a percentage figure: 0.25 is a quarter of it.
    double fallbackPct;
    bool rollover;
};

// Order matters, because a category taken by one entry is closed to the entries after it. Keywords
// must be lower case, since they are compared with lower-cased names. The fractions add up to
// 0.82, so a budget built purely from income shares leaves about 18% of income unassigned before
// rounding and the minimum suggestion.
const CategoryTemplate kTemplates[] = {
    {{"mortgage", "rent", "housing"}, BudgetBucketGroup::fixedNeeds, 0.25, false},
    {{"utilities", "electric", "internet"}, BudgetBucketGroup::fixedNeeds, 0.06, false},
    {{"insurance"}, BudgetBucketGroup::fixedNeeds, 0.05, true},
    {{"groceries", "food : groceries"}, BudgetBucketGroup::everydayLiving, 0.11, false},
    {{"fuel", "gas", "auto"}, BudgetBucketGroup::everydayLiving, 0.05, false},
    {{"healthcare", "medical"}, BudgetBucketGroup::everydayLiving, 0.04, true},
    {{"dining", "restaurants"}, BudgetBucketGroup::lifestyleWants, 0.07, false},
    {{"subscriptions", "software"}, BudgetBucketGroup::lifestyleWants, 0.03, false},
    {{"entertainment", "recreation", "hobbies"}, BudgetBucketGroup::lifestyleWants, 0.05, true},
    {{"shopping", "clothing", "household"}, BudgetBucketGroup::lifestyleWants, 0.06, true},
    {{"travel", "vacation"}, BudgetBucketGroup::lifestyleWants, 0.05, true},
};

void writeMetadata(Connection& connection, const char* key, const QString& value) {
    // The key is converted as Latin-1, so metadata keys must stay within that character set. An
    // existing value for the key is replaced.
    connection.execute(kWriteMetadata, {QString::fromLatin1(key), value});
}

std::optional<QString> readMetadata(Connection& connection, const char* key) {
    // No row for the key gives no value, which callers can tell apart from a stored text.
    if (const std::optional<SqlRow> row = connection.fetchOne(kReadMetadata, {QString::fromLatin1(key)}))
        return row->text(u"value");
    return std::nullopt;
}

// A three-month total as a monthly figure: to the raw unit half to even, then to whole cents.
MoneyAmount monthlyAverage(MoneyAmount total) {
    // For example, 100.00 over three months is 33.3333 at four places and then 33.33.
    return MoneyAmount::decimal(total.decimalValue().divided(Decimal(3), 4, RoundingMode::halfEven)).roundedToCents();
}

// Whole multiples of `step` currency units, halves away from zero.
MoneyAmount roundedToStep(MoneyAmount amount, std::int64_t step) {
    // The step is scaled to raw units so that the rounding below is pure integer arithmetic.
    const std::int64_t stepRaw = step * MoneyAmount::kScale;
    const std::int64_t raw = amount.rawValue();
    // Integer division drops the fraction towards zero, so half a step is added first, and a
    // negative amount is mirrored to round the same way. With a step of 10, 44 gives (44 + 5) / 10
    // = 4 steps, or 40, while 45 gives 5 steps, or 50, and -45 gives -50.
    const std::int64_t steps = raw >= 0 ? (raw + stepRaw / 2) / stepRaw : -((-raw + stepRaw / 2) / stepRaw);
    return MoneyAmount::fromRaw(steps * stepRaw);
}

// Ranks a category for one keyword: its own name equal to the keyword first, then own names that
// start with it (the shorter first), then any other it names, in display order.
int matchRank(const CategoryDisplayItem& item, const QString& keyword) {
    // Expects an item that namesCategory has accepted, because the last rank is given without
    // looking for the keyword. For "gas", a category called "Gas" ranks 0, "Gas & Oil" ranks 1 and
    // "Natural Gas" ranks 2.
    const QString own = item.category.name.toLower();
    if (own == keyword)
        return 0;
    if (own.startsWith(keyword))
        return 1;
    return 2;
}

// Whether the keyword names the category itself: it is found in the lower-cased full name at a
// place that reaches into the category's own name. A subcategory is never matched by its parent's
// name alone ("entertainment" is not "Dining & Entertainment : Books & Media"); a keyword that
// spans both names ("food : groceries") still matches.
bool namesCategory(const CategoryDisplayItem& item, const QString& keyword) {
    const QString full = item.fullName().toLower();
    // Relies on the full name ending with the category's own name. The own name is measured after
    // lower-casing, because changing case can change a string's length and both sizes must come
    // from the same form.
    const qsizetype ownStart = full.size() - item.category.name.toLower().size();
    // The last occurrence is enough to test, as it reaches furthest right. In "dining &
    // entertainment : books & media" the word "entertainment" ends at position 22 and the own name
    // starts at 25, so it is refused. "food : groceries" starts at 0 but ends at 16, past the own
    // name's start at 7, so it is accepted.
    const qsizetype last = full.lastIndexOf(keyword);
    return last >= 0 && last + keyword.size() > ownStart;
}

// The template's category: for each keyword in order, the best-ranked expense category the
// keyword names and that no earlier template took.
std::optional<std::size_t> matchTemplate(const CategoryTemplate& entry, const std::vector<CategoryDisplayItem>& items,
                                         const QSet<QString>& taken) {
    // The result is an index into the given items, so the caller must go on using the same
    // unchanged vector.
    for (const char* keywordText : entry.keywords) {
        const QString keyword = QString::fromUtf8(keywordText);
        std::optional<std::size_t> best;
        for (std::size_t index = 0; index < items.size(); ++index) {
            const CategoryDisplayItem& item = items[index];
            // Income categories are skipped so that a spending line is never attached to one, and
            // taken categories are skipped so that no category gets two lines.
            if (item.category.kind != CategoryKind::expense || taken.contains(item.id()) ||
                !namesCategory(item, keyword))
                continue;
            if (!best)
                best = index;
            else {
                const int rank = matchRank(item, keyword);
                const int bestRank = matchRank(items[*best], keyword);
                // Both tests are strict, so equal candidates leave the earlier one in display
                // order in place. Among names that start with the keyword the shorter wins: for
                // "auto", "Auto Care" beats "Auto & Transport".
                if (rank < bestRank ||
                    (rank == 1 && bestRank == 1 && item.category.name.size() < items[*best].category.name.size()))
                    best = index;
            }
        }
        // Stops at the first keyword that found anything, even if only at the weakest rank.
        if (best)
            return best;
    }
    return std::nullopt;
}

std::optional<QString> trimmedOrNone(const QString& text) {
    // Blank input becomes no value, so an optional field is stored as absent rather than as an
    // empty or space-filled text.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A rate typed as text that is not a number is never stored.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

std::optional<double> finiteRate(std::optional<double> rate) {
    // Unlike finiteOrZero, this turns an unusable rate into a missing one, so the account shows no
    // rate instead of a rate of zero.
    return rate && std::isfinite(*rate) ? rate : std::nullopt;
}

// Ages and counts stored as 64-bit numbers, held to what the wizards' fields can show.
int heldInt(std::int64_t value) {
    // The clamp has to come before the cast, since narrowing an out-of-range value would give an
    // unrelated number.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The start of a mortgage entered part-way through its term. The loan's original schedule (its
// principal over the whole term) is walked to the month whose balance is nearest the current one
// (the earlier of two as near), and the loan starts that many months and one before the opening
// date: the payment after that month falls due on the opening date on the loan's own calendar, so
// its schedule from the current balance is the rest of the original one, ending in the term's last
// month. A start whose day the calendar clamps moves to the first of the month after, keeping the
// count of payments left. A balance above the principal entered (which the terms then take as
// their principal) starts on the opening date.
LocalDate partWayStartDate(const LoanTerms& terms, MoneyAmount enteredPrincipal, MoneyAmount currentBalance,
                           LocalDate openingDate) {
    // The sign is dropped so that a balance given as a debt compares with the schedule's positive
    // balances.
    const MoneyAmount balance = currentBalance.magnitude();
    if (balance > enteredPrincipal.magnitude())
        return openingDate;
    // A copy is walked because the real start date is what is being worked out. Only balances and
    // payment numbers are read from this schedule, so the opening date merely stands in as its
    // start.
    LoanTerms original = terms;
    original.startDate = openingDate;
    const std::vector<AmortizationRow> schedule =
        LoanAndDebtEngine::buildAmortizationSchedule(terms.originalPrincipal, original, std::nullopt, std::nullopt);
    const auto distance = [&](MoneyAmount owed) { return (owed - balance).magnitude(); };
    // Starts from the case of no payments made, measured against the full principal, so a new loan
    // keeps zero.
    std::int64_t paid = 0;
    MoneyAmount nearest = distance(terms.originalPrincipal);
    for (const AmortizationRow& row : schedule) {
        // The final payment is never counted as made. In a 360-month term at most 359 payments are
        // treated as paid, which leaves at least one to come.
        if (row.paymentNumber >= terms.termMonths)
            break;
        // The strict comparison keeps the earlier month when two are equally near.
        if (const MoneyAmount gap = distance(row.remainingBalance); gap < nearest) {
            nearest = gap;
            paid = row.paymentNumber;
        }
    }
    // With 24 payments made the start is 25 months before the opening date, so payment 25 is the
    // one due on that date.
    const LocalDate start = LoanAndDebtEngine::addingMonths(openingDate, -(paid + 1));
    // For example, an opening on 31 March with nothing paid steps back to the end of February,
    // where the day no longer matches, and so the loan starts on 1 March instead.
    if (start.day != openingDate.day)
        return LoanAndDebtEngine::addingMonths(LocalDate(start.year, start.month, 1), 1);
    return start;
}

// Whole years for a number of remaining monthly payments, a part year counting as one.
std::int64_t yearsOfPayments(std::int64_t months) { return months / 12 + (months % 12 > 0 ? 1 : 0); }

// Which tax bucket an onboarding investment account's balance starts in: retirement accounts and
// names of IRAs, 401(k)s and HSAs are tax-deferred unless the name says Roth or HSA; everything
// else is taxable.
enum class OnboardingBucket { taxDeferred, taxFree, taxable };

OnboardingBucket onboardingBucket(const OnboardingAccountSeed& seed) {
    // Lower-casing here lets the word tests below be written in lower case only.
    const QString name = seed.name.trimmed().toLower();
    const auto has = [&](const char* word) { return name.contains(QLatin1String(word)); };
    // "Roth" is looked at only after the type or name has marked the account as a retirement or
    // health account. A retirement account with no telling name is tax-deferred, "Roth IRA" and
    // "HSA" are tax-free, and an account of another type called "Roth Savings" stays taxable.
    if (seed.type == AccountType::retirement || has("ira") || has("401") || has("hsa"))
        return has("roth") || has("hsa") ? OnboardingBucket::taxFree : OnboardingBucket::taxDeferred;
    return OnboardingBucket::taxable;
}

Account createSeedAccount(Connection& connection, const QString& name, AccountType type,
                          const std::optional<QString>& institution, MoneyAmount openingBalance,
                          const LocalDate& openingDate, std::optional<double> interestRate, bool isFavorite) {
    // Onboarding accounts are opened in US dollars, and the details the wizard does not collect
    // are passed as absent.
    return AccountService::createAccount(connection, name, type, QStringLiteral("USD"), institution, std::nullopt,
                                         openingBalance, openingDate, std::nullopt, interestRate, isFavorite,
                                         std::nullopt);
}

} // namespace

GuidedWizardService::GuidedWizardService(DbWriter& writer, AccountService& accounts, LoanService& loans,
                                         BudgetService& budgets, InvestmentService& investments,
                                         PlanningService& planning, TaxIntelligenceService& taxHub)
    : m_writer(writer), m_accounts(accounts), m_loans(loans), m_budgets(budgets), m_investments(investments),
      m_planning(planning), m_taxHub(taxHub) {}

bool GuidedWizardService::shouldPromptOnboarding() {
    // Either sign is enough to stay quiet: the stored flag, or any account at all. A vault that
    // already has accounts is therefore not prompted even if the flag was never written. A flag
    // with any value other than "true" counts as not completed.
    return m_writer.read([](Connection& connection) {
        if (readMetadata(connection, kOnboardingCompletedKey) == QStringLiteral("true"))
            return false;
        return connection.fetchInt(kAccountCount).value_or(0) == 0;
    });
}

void GuidedWizardService::markOnboardingCompleted(const std::optional<QString>& householdName) {
    // Records completion without creating anything else, for use when no plan is applied.
    m_writer.write([&](Connection& connection) {
        writeMetadata(connection, kOnboardingCompletedKey, QStringLiteral("true"));
        const QString trimmed = householdName.value_or(QString()).trimmed();
        // A blank name leaves a stored one alone, whereas saveDisplayName takes a blank as a
        // request to remove it.
        if (!trimmed.isEmpty())
            writeMetadata(connection, kHouseholdNameKey, trimmed);
    });
}

std::optional<QString> GuidedWizardService::fetchHouseholdName() {
    return m_writer.read([](Connection& connection) { return readMetadata(connection, kHouseholdNameKey); });
}

void GuidedWizardService::saveDisplayName(const std::optional<QString>& name) {
    const QString trimmed = name.value_or(QString()).trimmed();
    m_writer.write([&](Connection& connection) {
        // Clearing the field deletes the row, so fetchHouseholdName then reports no name instead
        // of an empty one.
        if (trimmed.isEmpty())
            connection.execute(kDeleteMetadata, {QString::fromLatin1(kHouseholdNameKey)});
        else
            writeMetadata(connection, kHouseholdNameKey, trimmed);
    });
}

std::int64_t GuidedWizardService::onboardingTaxYear(const LocalDate& openingDate) {
    // Uses the same calculation as applyOnboardingPlan, so the year shown to the user is the year
    // whose profile is written, as long as the opening date and the stored schedules do not change
    // in between.
    return m_writer.read([&](Connection& connection) {
        return TaxIntelligenceService::yearInForce(openingDate,
                                                   TaxIntelligenceService::storedScheduleYears(connection));
    });
}

OnboardingApplyResult GuidedWizardService::applyOnboardingPlan(const OnboardingWizardPlan& plan,
                                                               const LocalDate& openingDate) {
    // Accounts come first because later steps depend on them: the mortgage terms need the ids of
    // the new accounts, and the retirement plan needs the bucket totals and payoff age gathered on
    // the way. This method does not look for accounts from an earlier run, so applying the same
    // plan twice asks for them to be created twice.
    return m_writer.write([&](Connection& connection) {
        using LoanArithmetic::saturatingSum;
        OnboardingApplyResult result;
        // Stays empty unless a mortgage is set up below.
        std::optional<std::int64_t> payoffAge;
        MoneyAmount annualPrincipalAndInterest;
        MoneyAmount taxDeferred, taxFree, taxable;
        for (const OnboardingAccountSeed& seed : plan.bankingAndCreditAccounts) {
            // Rows the user switched off or left unnamed are skipped and do not count towards the
            // total created.
            if (!seed.include || seed.name.trimmed().isEmpty())
                continue;
            (void)createSeedAccount(connection, seed.name.trimmed(), seed.type, trimmedOrNone(seed.institution),
                                    onboardingOpeningBalance(seed.type, seed.balance), openingDate,
                                    finiteRate(seed.interestRate), seed.isFavorite);
            ++result.accountsCreated;
        }

        if (plan.includeHomeAndMortgage) {
            // A negative entry is read as its size, because a home is an asset with a positive
            // opening value.
            const MoneyAmount homeValue = plan.homeEstimatedValue.magnitude().roundedToCents();
            const Account home = createSeedAccount(
                connection, trimmedOrNone(plan.homeName).value_or(QStringLiteral("Primary Residence")),
                AccountType::asset, std::nullopt, homeValue, openingDate, std::nullopt, true);
            ++result.accountsCreated;
            // A zero or negative balance means the home is owned outright: the asset account
            // stands alone, with no loan account, no terms and no payoff age.
            if (plan.mortgageCurrentBalance.isPositive()) {
                const double apr = finiteOrZero(plan.mortgageAPR);
                const Account mortgage = createSeedAccount(
                    connection, trimmedOrNone(plan.mortgageName).value_or(QStringLiteral("Home Mortgage")),
                    AccountType::loan, trimmedOrNone(plan.mortgageLender),
                    -plan.mortgageCurrentBalance.roundedToCents(), openingDate, apr, true);
                ++result.accountsCreated;

                const MoneyAmount taxEscrow = plan.mortgageMonthlyTaxEscrow.magnitude().roundedToCents();
                const MoneyAmount insuranceEscrow = plan.mortgageMonthlyInsuranceEscrow.magnitude().roundedToCents();
                // Built from the two rounded parts, so that the combined figure normally equals
                // the sum of the tax and insurance lines stored beside it.
                MoneyAmount escrow = taxEscrow + insuranceEscrow;
                // Covers parts that each round away to nothing. Two escrows of 0.004 are both
                // stored as 0.00, yet together they make 0.008, which is kept as 0.01.
                if (escrow.isZero())
                    escrow = (plan.mortgageMonthlyTaxEscrow + plan.mortgageMonthlyInsuranceEscrow)
                                 .magnitude()
                                 .roundedToCents();
                // Taken once so that the created and updated times are identical.
                const QDateTime now = currentTimestamp();
                LoanTerms terms;
                terms.id = newRecordId();
                terms.accountId = mortgage.id;
                terms.loanType = LoanType::mortgage;
                // The principal is never below what is still owed. If the original amount was left
                // at zero and 240,000 is owed, the terms take 240,000 as their principal.
                terms.originalPrincipal =
                    std::max(plan.mortgageOriginalPrincipal.magnitude(), plan.mortgageCurrentBalance).roundedToCents();
                terms.annualInterestRate = std::max(apr, 0.0);
                // Terms shorter than a year, including a zero or negative entry, are raised to 12
                // months.
                terms.termMonths = std::max(plan.mortgageTermMonths, 12);
                // Must follow the principal, rate and term above, because the schedule is built
                // from them. The principal as entered is passed separately, since the one in the
                // terms has already been raised to the balance and could no longer show that the
                // balance was higher.
                terms.startDate =
                    partWayStartDate(terms, plan.mortgageOriginalPrincipal, plan.mortgageCurrentBalance, openingDate);
                terms.monthlyPropertyTaxEscrow = taxEscrow;
                terms.monthlyInsuranceEscrow = insuranceEscrow;
                terms.monthlyEscrow = escrow;
                terms.monthlyHOA = plan.mortgageMonthlyHOA.magnitude().roundedToCents();
                // The estimated value doubles as the purchase price, as it is the only home value
                // the wizard has.
                terms.purchasePrice = homeValue;
                terms.linkedAssetAccountId = home.id;
                terms.createdAt = now;
                terms.updatedAt = now;
                (void)LoanService::saveLoanTerms(terms, connection);
                result.linkedMortgageCreated = true;

                // Worked from the original principal over the whole term, not from the current
                // balance, because the instalment was fixed when the loan began.
                const MoneyAmount monthly = LoanAndDebtEngine::monthlyPrincipalAndInterest(
                    std::max(plan.mortgageOriginalPrincipal.magnitude(), plan.mortgageCurrentBalance), apr,
                    terms.termMonths);
                // Principal and interest only: escrow and association dues are left out of the
                // retirement plan's mortgage expense.
                annualPrincipalAndInterest = LoanArithmetic::saturatingTimes(monthly, 12);
                // The loan's own schedule from its next payment, as the loans screen draws it: the
                // payment rounding's last cents fall in the term's final month, not a month beyond it.
                const std::size_t rows = LoanAndDebtEngine::buildAmortizationSchedule(
                                             plan.mortgageCurrentBalance, terms,
                                             LoanAndDebtEngine::nextScheduledPayment(terms, openingDate), std::nullopt)
                                             .size();
                // Each schedule row is one remaining month. At age 40 with 301 rows, 25 full years
                // and one month count as 26, giving a payoff age of 66. An empty schedule is held
                // to one row, so the payoff falls a year ahead at the earliest.
                payoffAge =
                    plan.currentAge + yearsOfPayments(std::max<std::int64_t>(static_cast<std::int64_t>(rows), 1));
            }
        }

        for (const OnboardingAccountSeed& seed : plan.investmentAccounts) {
            if (!seed.include || seed.name.trimmed().isEmpty())
                continue;
            // The same rounded figure goes into the account and into its bucket, so the plan's
            // balances agree with the accounts created.
            const MoneyAmount balance = seed.balance.magnitude().roundedToCents();
            (void)createSeedAccount(connection, seed.name.trimmed(), seed.type, trimmedOrNone(seed.institution),
                                    balance, openingDate, finiteRate(seed.interestRate), seed.isFavorite);
            ++result.accountsCreated;
            const OnboardingBucket kind = onboardingBucket(seed);
            // A reference to one of the three running totals, so the sum below lands in the chosen
            // one. The saturating sum holds at the limit where a plain addition could overflow.
            MoneyAmount& bucket = kind == OnboardingBucket::taxFree       ? taxFree
                                  : kind == OnboardingBucket::taxDeferred ? taxDeferred
                                                                          : taxable;
            bucket = saturatingSum(bucket, balance);
        }

        // A profile the vault already holds for the year keeps everything but the two answers.
        const double stateRate = std::max(finiteOrZero(plan.stateTaxRatePct), 0.0);
        TaxYearProfile profile;
        const std::int64_t taxYear =
            TaxIntelligenceService::yearInForce(openingDate, TaxIntelligenceService::storedScheduleYears(connection));
        // Looked up on this connection so the profile is updated in place; replacing it with a
        // fresh one would lose deductions and other figures entered earlier.
        if (std::optional<TaxYearProfile> stored = TaxIntelligenceService::storedProfile(taxYear, connection)) {
            profile = std::move(*stored);
        } else {
            profile.taxYear = taxYear;
            profile.dependentsCount = 0;
            profile.stateName = std::nullopt;
        }
        profile.filingStatus = plan.filingStatus;
        profile.effectiveStateRatePct = stateRate;
        (void)TaxIntelligenceService::saveProfile(profile, connection);

        // A plan saved before keeps what onboarding does not ask: contributions, spending, Social
        // Security, returns and the planner's switches.
        const std::optional<AdvancedRetirementPlanInput> saved =
            PlanningService::storedAdvancedRetirementPlanInput(connection);
        // The standard input also supplies the fields that neither the list below nor the
        // onboarding answers set.
        AdvancedRetirementPlanInput input = saved.value_or(standardAdvancedRetirementInput());
        // Starting assumptions for a first plan only. Applying them to a saved plan would undo
        // figures the user has already changed.
        if (!saved) {
            input.lifeExpectancy = 92;
            input.annualTaxDeferredContribution = MoneyAmount::dollars(15000);
            input.annualRothContribution = MoneyAmount::dollars(3000);
            input.annualEmployerMatch = MoneyAmount::dollars(4500);
            input.annualRetirementSpendingTodayDollars = MoneyAmount::dollars(75000);
            input.socialSecurityFRAMonthly = MoneyAmount::dollars(2500);
            input.socialSecurityClaimAge = 67;
            input.spouseSocialSecurityFRAMonthly = MoneyAmount::zero();
            input.spouseClaimAge = 67;
            input.enableRothConversions = false;
        }
        input.currentAge = plan.currentAge;
        // Retirement is kept at least one year ahead. Someone aged 67 with a target of 65 is
        // stored as retiring at 68.
        input.retirementAge = std::max(plan.targetRetirementAge, plan.currentAge + 1);
        input.filingStatus = plan.filingStatus;
        input.effectiveStateTaxRatePct = finiteOrZero(plan.stateTaxRatePct);
        // These replace the saved balances even when a bucket is zero, so the plan reflects the
        // investment accounts entered in this run.
        input.taxDeferredBalance = taxDeferred.roundedToCents();
        input.rothTaxFreeBalance = taxFree.roundedToCents();
        input.taxableBrokerageBalance = taxable.roundedToCents();
        // Assigned even when empty, so a plan saved with a mortgage loses its payoff age, and the
        // expense below goes to zero, when onboarding is applied without one.
        input.mortgagePayoffAge = payoffAge;
        input.annualMortgagePIExpense = annualPrincipalAndInterest;
        PlanningService::saveAdvancedRetirementPlanInput(input, connection);

        // Written after the accounts and plans, so the flag is set only once the steps before it
        // have run through.
        writeMetadata(connection, kOnboardingCompletedKey, QStringLiteral("true"));
        if (const std::optional<QString> name = trimmedOrNone(plan.householdName))
            writeMetadata(connection, kHouseholdNameKey, *name);

        // Worked out from the plan's own figures, not read back from the accounts just created.
        result.startingNetWorth = plan.projectedStartingNetWorth();
        return result;
    });
}

BudgetWizardProposal GuidedWizardService::buildBudgetProposal(MoneyAmount defaultMonthlyIncome, const LocalDate& asOf) {
    // Only reads. The proposal is handed back for the user to edit, and nothing is stored until
    // applyBudgetProposal is called.
    return m_writer.read([&](Connection& connection) {
        const std::vector<CategoryDisplayItem> items = CategoryService::buildDisplayItems(connection, false);
        // Ninety days back, treated as three months by monthlyAverage.
        const LocalDate from = asOf.addingDays(-90);

        // Spending per category id, held as positive amounts.
        QHash<QString, MoneyAmount> spending;
        MoneyAmount income;
        for (const SqlRow& row : connection.fetchAll(kWindowTransactions, {from.isoString(), asOf.isoString()})) {
            // Money that will be paid back is not the household's own, so these rows count neither
            // as spending nor as income.
            if (row.integer(u"is_reimbursable").value_or(0) != 0 || row.text(u"expense_report_id"))
                continue;
            const MoneyAmount amount = MoneyAmount::fromRaw(row.integer(u"amount").value_or(0));
            const std::optional<QString> categoryId = row.text(u"category_id");
            // An outflow needs a category to be useful here and is dropped without one, while an
            // inflow counts as income either way. A zero amount falls through both tests.
            if (amount.isNegative() && categoryId)
                spending[*categoryId] += amount.magnitude();
            else if (amount.isPositive())
                income += amount;
        }

        BudgetWizardProposal proposal;
        proposal.detectedHistoricalMonthlyIncome = monthlyAverage(income);
        // With a floor of 500, a detected 480 a month gives way to the default, and exactly 500 is
        // used as found. The detected figure is still reported in its own field.
        proposal.monthlyNetIncome = proposal.detectedHistoricalMonthlyIncome >= kIncomeFloor
                                        ? proposal.detectedHistoricalMonthlyIncome
                                        : defaultMonthlyIncome;
        // True as soon as any categorised spending is found in the window, even if none of it
        // belongs to a category that gets a row.
        proposal.usedHistoryBaseline = !spending.isEmpty();

        QSet<QString> taken;
        std::vector<std::pair<const CategoryTemplate*, std::size_t>> matches;
        // Matching is finished for the whole table before any totals are made, because the roll-up
        // below must know which subcategories have rows of their own. Templates that find no
        // category simply produce no row.
        for (const CategoryTemplate& entry : kTemplates)
            if (const std::optional<std::size_t> match = matchTemplate(entry, items, taken)) {
                taken.insert(items[*match].id());
                matches.emplace_back(&entry, *match);
            }

        for (const auto& [entry, index] : matches) {
            const CategoryDisplayItem& item = items[index];
            // A top-level category's history takes in the spending of its subcategories that have
            // no row of their own.
            MoneyAmount total = spending.value(item.id());
            // Untaken children are added to their parent. A child claimed by any template is left
            // out, as its spending would otherwise be budgeted twice.
            if (!item.isSubcategory())
                for (const CategoryDisplayItem& child : items)
                    if (child.category.parentId == item.id() && !taken.contains(child.id()))
                        total += spending.value(child.id());
            const MoneyAmount average = total.isZero() ? MoneyAmount() : monthlyAverage(total);

            // The share is counted in steps of 25 so that the suggestion is a round figure. For
            // groceries at 0.11 of 5,200, 572 / 25 is 22.88, which rounds to 23 steps, or 575.
            const double share = PlanningMoney::units(proposal.monthlyNetIncome) * entry->fallbackPct / 25.0;
            const MoneyAmount shareAmount = PlanningMoney::fromUnits(std::round(share) * 25.0);
            // Real history wins once it reaches the floor and is rounded to the nearest 10, so
            // 47.50 becomes 50. Otherwise the income share is used but never below 50: at an
            // income of 1,000, a 0.03 share rounds to 25 and is raised to 50.
            const MoneyAmount suggested =
                average >= kHistoryFloor ? roundedToStep(average, 10) : std::max(shareAmount, kSuggestionFloor);
            proposal.rows.push_back(BudgetWizardCategoryRow{.categoryId = item.id(),
                                                            .categoryName = item.fullName(),
                                                            .bucket = entry->bucket,
                                                            .include = true,
                                                            .suggestedMonthlyAmount = suggested,
                                                            .historicalMonthlyAverage = average,
                                                            .rolloverEnabled = entry->rollover});
        }
        return proposal;
    });
}

int GuidedWizardService::applyBudgetProposal(const BudgetWizardProposal& proposal, std::int64_t year) {
    // Returns how many budget lines were saved, with the income line counted among them.
    return m_writer.write([&](Connection& connection) {
        const Budget budget = BudgetService::ensureActiveBudget(year, connection);
        const std::vector<CategoryDisplayItem> items = CategoryService::buildDisplayItems(connection, false);
        int written = 0;
        // Shared by the income line and the spending rows, so both are stored as plain monthly
        // amounts in whole cents, each under a new id, and both are counted.
        const auto save = [&](const QString& categoryId, MoneyAmount amount, bool rollover) {
            (void)BudgetService::saveBudgetItem(BudgetItem{.id = newRecordId(),
                                                           .budgetId = budget.id,
                                                           .categoryId = categoryId,
                                                           .cadence = BudgetCadence::monthly,
                                                           .monthlyAmount = amount.roundedToCents(),
                                                           .seasonalAmountsJson = std::nullopt,
                                                           .rolloverEnabled = rollover},
                                                connection);
            ++written;
        };
        // The income goes on one line only: the first income category whose full name contains
        // "net pay", or failing that the first income category in display order. With no income
        // category at all, the income is left out and the spending rows are still saved.
        if (proposal.monthlyNetIncome.isPositive()) {
            // Points into the items vector above, which stays unchanged while the pointer is in
            // use.
            const CategoryDisplayItem* incomeLine = nullptr;
            for (const CategoryDisplayItem& item : items)
                if (item.category.kind == CategoryKind::income &&
                    item.fullName().toLower().contains(QStringLiteral("net pay"))) {
                    incomeLine = &item;
                    break;
                }
            if (!incomeLine)
                for (const CategoryDisplayItem& item : items)
                    if (item.category.kind == CategoryKind::income) {
                        incomeLine = &item;
                        break;
                    }
            if (incomeLine)
                save(incomeLine->id(), proposal.monthlyNetIncome, false);
        }
        // A row the user unticked, or whose amount is zero or negative, writes nothing.
        for (const BudgetWizardCategoryRow& row : proposal.rows)
            if (row.include && row.suggestedMonthlyAmount.isPositive())
                save(row.categoryId, row.suggestedMonthlyAmount, row.rolloverEnabled);
        return written;
    });
}

TaxRetirementInterviewDraft GuidedWizardService::buildTaxRetirementInterviewDraft(std::int64_t taxYear) {
    // Each answer is taken from the best source at hand: for most, a saved advanced plan, then
    // figures found in the vault or the simple plan, then a fixed starting value. Balances are the
    // exception, since the vault's current figure comes before the saved one.
    const RetirementVaultSeed seed = m_planning.buildRetirementVaultSeed(m_investments, m_taxHub);
    const std::optional<AdvancedRetirementPlanInput> advanced = m_planning.fetchSavedAdvancedRetirementPlanInput();
    const std::optional<RetirementPlanInput> simple = m_planning.fetchSavedRetirementPlanInput();
    TaxHubSnapshot snapshot;
    // The tax figures only improve the defaults, so a failure to load them must not stop the
    // interview. With the empty snapshot the draft falls back on the other sources.
    try {
        snapshot = m_taxHub.fetchSnapshot();
    } catch (const std::exception&) {
        snapshot = TaxHubSnapshot::empty();
    }

    // The asked year's summary, else the newest year's with income.
    const TaxYearComputedSummary* reference = nullptr;
    // The asked year is used even if it has no income, because its profile still holds the user's
    // answers. The pointer refers into the snapshot, which therefore has to outlive it.
    if (const auto found = snapshot.summariesByYear.find(taxYear); found != snapshot.summariesByYear.end()) {
        reference = &found->second;
    } else {
        // Sorted as a copy, newest first, so the search does not depend on the order in which the
        // snapshot lists its years.
        std::vector<std::int64_t> years = snapshot.availableYears;
        std::sort(years.begin(), years.end(), std::greater<>());
        for (const std::int64_t year : years) {
            const auto summary = snapshot.summariesByYear.find(year);
            if (summary != snapshot.summariesByYear.end() && summary->second.grossIncome.isPositive()) {
                reference = &summary->second;
                break;
            }
        }
    }
    // Null exactly when no summary was chosen, so the tests on it below also cover that case.
    const TaxYearProfile* profile = reference ? &reference->profile : nullptr;
    // Zero or less from the vault means nothing was found there, and the fallback is used instead.
    const auto seeded = [](MoneyAmount fromSeed, MoneyAmount otherwise) {
        return fromSeed.isPositive() ? fromSeed : otherwise;
    };

    TaxRetirementInterviewDraft draft;
    draft.taxYear = taxYear;
    draft.savedAdvancedInput = advanced;
    draft.dependentsCount = profile ? heldInt(profile->dependentsCount) : 0;
    // The fixed figure also applies when the asked year was found but shows no income.
    draft.estimatedAnnualGrossIncome =
        reference && reference->grossIncome.isPositive() ? reference->grossIncome : MoneyAmount::dollars(140000);
    // Has to be set before the Roth figure below, which is worked out by subtracting it. With
    // 7,000 saved as Roth and 3,000 as HSA, the draft shows 4,000; if the HSA figure were 8,000,
    // the result is held at zero.
    draft.annualHSAContribution = profile ? profile->preTaxHSA : MoneyAmount::zero();
    if (advanced) {
        draft.currentAge = heldInt(advanced->currentAge);
        draft.retirementAge = heldInt(advanced->retirementAge);
        draft.lifeExpectancy = heldInt(advanced->lifeExpectancy);
        draft.filingStatus = advanced->filingStatus;
        draft.stateTaxRatePct = advanced->effectiveStateTaxRatePct;
        draft.annual401kContribution = advanced->annualTaxDeferredContribution;
        draft.annualEmployerMatch = advanced->annualEmployerMatch;
        // The saved Roth contribution holds the HSA contribution too; the year's profile gives
        // that apart, so saving again never counts it twice.
        draft.annualRothIRAContribution = std::max(
            LoanArithmetic::saturatingDifference(advanced->annualRothContribution, draft.annualHSAContribution),
            MoneyAmount::zero());
        // The vault's balances come first because accounts move on after a plan is saved; the
        // plan's figure fills in when the vault shows nothing positive.
        draft.taxDeferredBalance = seeded(seed.taxDeferredBalance, advanced->taxDeferredBalance);
        draft.rothTaxFreeBalance = seeded(seed.rothTaxFreeBalance, advanced->rothTaxFreeBalance);
        draft.taxableBrokerageBalance = seeded(seed.taxableBrokerageBalance, advanced->taxableBrokerageBalance);
        // The interview asks for monthly spending while the plan stores it by the year.
        draft.monthlyRetirementSpendingTodayDollars = twelfthInCents(advanced->annualRetirementSpendingTodayDollars);
        draft.primarySocialSecurityMonthlyAt67 = advanced->socialSecurityFRAMonthly;
        draft.primaryClaimAge = heldInt(advanced->socialSecurityClaimAge);
        draft.spouseSocialSecurityMonthlyAt67 = advanced->spouseSocialSecurityFRAMonthly;
        draft.spouseClaimAge = heldInt(advanced->spouseClaimAge);
        if (advanced->mortgagePayoffAge)
            draft.mortgagePayoffAge = heldInt(*advanced->mortgagePayoffAge);
        draft.annualMortgagePIExpense = advanced->annualMortgagePIExpense;
        draft.enableRothConversions = advanced->enableRothConversions;
    } else {
        // The simple plan holds just the ages and the spending, so only those are drawn from it
        // here.
        draft.currentAge = simple ? heldInt(simple->currentAge) : 40;
        draft.retirementAge = simple ? heldInt(simple->retirementAge) : 65;
        draft.lifeExpectancy = simple ? heldInt(simple->lifeExpectancy) : 92;
        // A tax profile is preferred to the status detected with the vault seed, because it holds
        // the year's own answers.
        draft.filingStatus = profile ? profile->filingStatus : seed.detectedFilingStatus;
        draft.stateTaxRatePct = profile ? profile->usableStateRatePct() : seed.detectedStateTaxRatePct;
        draft.annual401kContribution = seeded(seed.detectedPreTaxContribution, MoneyAmount::dollars(15000));
        draft.annualEmployerMatch = MoneyAmount::dollars(4500);
        draft.annualRothIRAContribution = MoneyAmount::dollars(3500);
        draft.taxDeferredBalance = seeded(seed.taxDeferredBalance, MoneyAmount::dollars(150000));
        draft.rothTaxFreeBalance = seeded(seed.rothTaxFreeBalance, MoneyAmount::dollars(25000));
        draft.taxableBrokerageBalance = seeded(seed.taxableBrokerageBalance, MoneyAmount::dollars(10000));
        draft.monthlyRetirementSpendingTodayDollars =
            twelfthInCents(simple ? simple->annualRetirementSpendingTodayDollars : MoneyAmount::dollars(75000));
        draft.primarySocialSecurityMonthlyAt67 = MoneyAmount::dollars(2600);
        draft.primaryClaimAge = 67;
        draft.spouseSocialSecurityMonthlyAt67 = MoneyAmount::zero();
        draft.spouseClaimAge = 67;
        draft.annualMortgagePIExpense = seed.annualMortgagePIExpense;
        draft.enableRothConversions = false;
    }
    // Runs for both branches, so a saved plan without a payoff age also gets one from the vault's
    // loans. It needs the current age set above: at 52 with 100 months left, 8 years and 4 months
    // count as 9, giving 61. With no months left the age stays empty.
    if (!draft.mortgagePayoffAge && seed.mortgageRemainingMonths && *seed.mortgageRemainingMonths > 0)
        draft.mortgagePayoffAge = heldInt(draft.currentAge + yearsOfPayments(*seed.mortgageRemainingMonths));
    return draft;
}

void GuidedWizardService::applyTaxRetirementInterview(const TaxRetirementInterviewDraft& draft) {
    m_writer.write([&](Connection& connection) {
        // Judged from the stored profiles: the tax hub's snapshot shows a year without one with a
        // default profile, whose figures the interview was never asked about.
        TaxYearProfile profile;
        // An existing profile is loaded first so that figures the interview does not cover survive
        // the save.
        if (std::optional<TaxYearProfile> stored = TaxIntelligenceService::storedProfile(draft.taxYear, connection)) {
            profile = std::move(*stored);
        } else {
            profile.taxYear = draft.taxYear;
            profile.stateName = std::nullopt;
        }
        profile.filingStatus = draft.filingStatus;
        // A negative count is stored as none.
        profile.dependentsCount = std::max(draft.dependentsCount, 0);
        // The finite check must come first, since std::max with NaN as its first argument returns
        // the NaN.
        profile.effectiveStateRatePct = std::max(finiteOrZero(draft.stateTaxRatePct), 0.0);
        // The interview's contributions also feed the year's pre-tax deductions, as positive
        // whole-cent amounts.
        profile.preTaxRetirement401k = draft.annual401kContribution.magnitude().roundedToCents();
        profile.preTaxHSA = draft.annualHSAContribution.magnitude().roundedToCents();
        (void)TaxIntelligenceService::saveProfile(profile, connection);

        // Laid over the plan as stored at this moment, not over the copy the draft was built with,
        // so the base is current when the answers are saved.
        const AdvancedRetirementPlanInput input =
            draft.appliedOver(PlanningService::storedAdvancedRetirementPlanInput(connection));
        PlanningService::saveAdvancedRetirementPlanInput(input, connection);
        // Derived from the advanced input just saved, so the simple and advanced planners start
        // from the same answers.
        PlanningService::saveRetirementPlanInput(simpleRetirementInput(input), connection);
    });
}

} // namespace ledra
