/*
 * Seeds a vault from first-run answers, and drafts and then saves a budget. The onboarding side
 * keeps its completed flag and the household name as rows of vault_metadata, and creates accounts,
 * a linked home and mortgage and the year's tax profile inside a single write call, passing the
 * same connection to each service. The budget side has two steps: a read-only proposal that
 * matches expense categories to fixed templates and sizes them from recent spending or a share of
 * income, then a save that takes the proposal back, edited or not.
 */
#include "Services/GuidedWizardService.h"

#include "Models/BudgetItem.h"
#include "Models/CategoryDisplayItem.h"
#include "Models/LoanTerms.h"
#include "Models/RecordSupport.h"
#include "Models/TaxYearProfile.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/AccountService.h"
#include "Services/BudgetService.h"
#include "Services/CategoryService.h"
#include "Services/LoanService.h"
#include "Services/PlanningMoney.h"
#include "Services/TaxIntelligenceService.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <span>

namespace ledra {

namespace {

constexpr const char* kReadMetadata = "SELECT value FROM vault_metadata WHERE key = ?1";
constexpr const char* kWriteMetadata = "INSERT OR REPLACE INTO vault_metadata (key, value) VALUES (?1, ?2)";
constexpr const char* kDeleteMetadata = "DELETE FROM vault_metadata WHERE key = ?1";
constexpr const char* kAccountCount = "SELECT COUNT(*) FROM accounts";
// Both dates are inclusive. Transfers are left out because money moved between the user's own
// accounts would otherwise count as income on one side and spending on the other.
constexpr const char* kWindowTransactions =
    "SELECT category_id, amount, is_reimbursable, expense_report_id FROM transactions "
    "WHERE status != 'void' AND kind != 'transfer' AND date >= ?1 AND date <= ?2";

// A detected monthly income below this gives way to the caller's default.
const MoneyAmount kIncomeFloor = MoneyAmount::dollars(500);
// A category average below this is too thin to base a suggestion on, so the income share is used
// instead.
const MoneyAmount kHistoryFloor = MoneyAmount::dollars(25);
// Lower bound for suggestions taken from the income share; those taken from history are not held
// to it.
const MoneyAmount kSuggestionFloor = MoneyAmount::dollars(50);

struct CategoryTemplate {
    // Must be lower case, since they are compared with lower-cased names. Their order is a
    // priority: a later keyword is tried only when the earlier ones find nothing.
    std::initializer_list<const char*> keywords;
    BudgetBucketGroup bucket;
    // A fraction of monthly net income, not a percentage: 0.25 is a quarter. The table's shares
    // add up to 0.82.
    double fallbackPct;
    bool rollover;
};

// Row order matters, since a category goes to the first template that claims it. With "Auto
// Insurance" as the sole insurance category, the insurance row takes it before the "auto" keyword
// further down is tried.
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
    connection.execute(kWriteMetadata, {QString::fromLatin1(key), value});
}

std::optional<QString> readMetadata(Connection& connection, const char* key) {
    if (const std::optional<SqlRow> row = connection.fetchOne(kReadMetadata, {QString::fromLatin1(key)}))
        return row->text(u"value");
    return std::nullopt;
}

// A three-month total as a monthly figure: to the raw unit half to even, then to whole cents.
MoneyAmount monthlyAverage(MoneyAmount total) {
    // The divisor belongs to the 90-day look-back in buildBudgetProposal, so the two must change
    // together. A total of 100.00 becomes 33.3333, then 33.33.
    return MoneyAmount::decimal(total.decimalValue().divided(Decimal(3), 4, RoundingMode::halfEven)).roundedToCents();
}

// Whole multiples of `step` currency units, halves away from zero.
MoneyAmount roundedToStep(MoneyAmount amount, std::int64_t step) {
    const std::int64_t stepRaw = step * MoneyAmount::kScale;
    const std::int64_t raw = amount.rawValue();
    // Integer division cuts toward zero, so half a step is added first, and negative amounts are
    // mirrored to round the same way. With a step of 10, 344.99 gives 340, 345 gives 350 and -345
    // gives -350.
    const std::int64_t steps = raw >= 0 ? (raw + stepRaw / 2) / stepRaw : -((-raw + stepRaw / 2) / stepRaw);
    return MoneyAmount::fromRaw(steps * stepRaw);
}

// Ranks a category for one keyword: its own name equal to the keyword first, then own names that
// start with it (the shorter first), then any other full name that holds it, in display order.
int matchRank(const CategoryDisplayItem& item, const QString& keyword) {
    // The caller has already checked that the full name holds the keyword; rank 2 relies on that
    // and tests nothing itself.
    const QString own = item.category.name.toLower();
    if (own == keyword)
        return 0;
    if (own.startsWith(keyword))
        return 1;
    return 2;
}

// The template's category: for each keyword in order, the best-ranked expense category whose
// lower-cased full name holds it and that no earlier template took.
std::optional<std::size_t> matchTemplate(const CategoryTemplate& entry, const std::vector<CategoryDisplayItem>& items,
                                         const QSet<QString>& taken) {
    // Keyword order outranks match quality: for "fuel", "gas", "auto", a category that merely
    // contains "fuel" beats one named exactly "Gas".
    for (const char* keywordText : entry.keywords) {
        const QString keyword = QString::fromUtf8(keywordText);
        std::optional<std::size_t> best;
        for (std::size_t index = 0; index < items.size(); ++index) {
            const CategoryDisplayItem& item = items[index];
            if (item.category.kind != CategoryKind::expense || taken.contains(item.id()) ||
                !item.fullName().toLower().contains(keyword))
                continue;
            if (!best)
                best = index;
            else {
                const int rank = matchRank(item, keyword);
                const int bestRank = matchRank(items[*best], keyword);
                // Ties keep the item found first, except between two names starting with the
                // keyword, where the shorter wins: "Gas & Fuel" replaces an earlier "Gas Station".
                if (rank < bestRank ||
                    (rank == 1 && bestRank == 1 && item.category.name.size() < items[*best].category.name.size()))
                    best = index;
            }
        }
        if (best)
            return best;
    }
    return std::nullopt;
}

// Blank text becomes no value, which lets callers fall back with value_or and keeps empty strings
// out of the records.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A rate typed as text that is not a number is never stored.
double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// Unlike finiteOrZero, an unusable rate becomes absent here, so it can't be mistaken for a real
// rate of 0.
std::optional<double> finiteRate(std::optional<double> rate) {
    return rate && std::isfinite(*rate) ? rate : std::nullopt;
}

// Works on the caller's connection, so the account belongs to the write already under way. The
// balance is stored with the sign it is given; making debts negative is up to the caller.
Account createSeedAccount(Connection& connection, const QString& name, AccountType type,
                          const std::optional<QString>& institution, MoneyAmount openingBalance,
                          const LocalDate& openingDate, std::optional<double> interestRate, bool isFavorite) {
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

// Prompts only when the flag isn't set and there are no accounts, so a vault that already has
// accounts is left alone even if the wizard was never finished.
bool GuidedWizardService::shouldPromptOnboarding() {
    return m_writer.read([](Connection& connection) {
        // A missing row compares unequal to "true", as does any other stored text, so both go on
        // to the account count.
        if (readMetadata(connection, kOnboardingCompletedKey) == QStringLiteral("true"))
            return false;
        return connection.fetchInt(kAccountCount).value_or(0) == 0;
    });
}

void GuidedWizardService::markOnboardingCompleted(const std::optional<QString>& householdName) {
    m_writer.write([&](Connection& connection) {
        writeMetadata(connection, kOnboardingCompletedKey, QStringLiteral("true"));
        const QString trimmed = householdName.value_or(QString()).trimmed();
        // A blank name leaves the stored one in place; saveDisplayName is the method that clears
        // it.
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
        // Clearing deletes the row rather than storing empty text, so fetchHouseholdName then
        // reports no name at all.
        if (trimmed.isEmpty())
            connection.execute(kDeleteMetadata, {QString::fromLatin1(kHouseholdNameKey)});
        else
            writeMetadata(connection, kHouseholdNameKey, trimmed);
    });
}

// The order of steps matters: the home and mortgage accounts must exist before the loan terms can
// refer to their ids, and the completed flag is written only after accounts and tax profile, so a
// step that throws never reaches it.
OnboardingApplyResult GuidedWizardService::applyOnboardingPlan(const OnboardingWizardPlan& plan,
                                                               const LocalDate& openingDate) {
    return m_writer.write([&](Connection& connection) {
        OnboardingApplyResult result;
        for (const OnboardingAccountSeed& seed : plan.bankingAndCreditAccounts) {
            if (!seed.include || seed.name.trimmed().isEmpty())
                continue;
            // The sign comes from the account type, not from what was typed: for a debt type, 1200
            // and -1200 are both stored as -1200.
            const MoneyAmount magnitude = seed.balance.magnitude().roundedToCents();
            (void)createSeedAccount(connection, seed.name.trimmed(), seed.type, trimmedOrNone(seed.institution),
                                    isOnboardingDebtType(seed.type) ? -magnitude : magnitude, openingDate,
                                    finiteRate(seed.interestRate), seed.isFavorite);
            ++result.accountsCreated;
        }

        if (plan.includeHomeAndMortgage) {
            const MoneyAmount homeValue = plan.homeEstimatedValue.magnitude().roundedToCents();
            const Account home = createSeedAccount(
                connection, trimmedOrNone(plan.homeName).value_or(QStringLiteral("Primary Residence")),
                AccountType::asset, std::nullopt, homeValue, openingDate, std::nullopt, true);
            ++result.accountsCreated;
            // Without a positive balance the home is still created, but no loan account or terms,
            // and linkedMortgageCreated is not set.
            if (plan.mortgageCurrentBalance.isPositive()) {
                const double apr = finiteOrZero(plan.mortgageAPR);
                const Account mortgage = createSeedAccount(
                    connection, trimmedOrNone(plan.mortgageName).value_or(QStringLiteral("Home Mortgage")),
                    AccountType::loan, trimmedOrNone(plan.mortgageLender),
                    -plan.mortgageCurrentBalance.roundedToCents(), openingDate, apr, true);
                ++result.accountsCreated;

                const MoneyAmount taxEscrow = plan.mortgageMonthlyTaxEscrow.magnitude().roundedToCents();
                const MoneyAmount insuranceEscrow = plan.mortgageMonthlyInsuranceEscrow.magnitude().roundedToCents();
                // Adding the rounded parts keeps the total equal to what is stored beside it:
                // 10.004 and 20.004 give 30.00, where rounding the sum would give 30.01.
                MoneyAmount escrow = taxEscrow + insuranceEscrow;
                // When both parts round away to nothing, their unrounded sum may still reach a
                // cent: 0.004 and 0.004 give 0.01.
                if (escrow.isZero())
                    escrow = (plan.mortgageMonthlyTaxEscrow + plan.mortgageMonthlyInsuranceEscrow)
                                 .magnitude()
                                 .roundedToCents();
                // Read once, so the created and updated times of the new terms are identical.
                const QDateTime now = currentTimestamp();
                LoanTerms terms;
                terms.id = newRecordId();
                terms.accountId = mortgage.id;
                terms.loanType = LoanType::mortgage;
                // The original loan can't be smaller than what is still owed: a principal left at
                // 0 with a balance of 280,000 is stored as 280,000.
                terms.originalPrincipal =
                    std::max(plan.mortgageOriginalPrincipal.magnitude(), plan.mortgageCurrentBalance).roundedToCents();
                // The rate has to be made finite before this point, because std::max(NaN, 0.0)
                // returns NaN.
                terms.annualInterestRate = std::max(apr, 0.0);
                // At least one year: 0 becomes 12, while 360 stays as it is.
                terms.termMonths = std::max(plan.mortgageTermMonths, 12);
                terms.startDate = openingDate;
                terms.monthlyPropertyTaxEscrow = taxEscrow;
                terms.monthlyInsuranceEscrow = insuranceEscrow;
                terms.monthlyEscrow = escrow;
                terms.monthlyHOA = plan.mortgageMonthlyHOA.magnitude().roundedToCents();
                terms.purchasePrice = homeValue;
                // Ties the loan to the home account created above, whose estimated value also
                // serves as the purchase price.
                terms.linkedAssetAccountId = home.id;
                terms.createdAt = now;
                terms.updatedAt = now;
                (void)LoanService::saveLoanTerms(terms, connection);
                result.linkedMortgageCreated = true;
            }
        }

        // No debt check here: investment balances are stored as positive amounts whatever sign was
        // typed.
        for (const OnboardingAccountSeed& seed : plan.investmentAccounts) {
            if (!seed.include || seed.name.trimmed().isEmpty())
                continue;
            (void)createSeedAccount(connection, seed.name.trimmed(), seed.type, trimmedOrNone(seed.institution),
                                    seed.balance.magnitude().roundedToCents(), openingDate,
                                    finiteRate(seed.interestRate), seed.isFavorite);
            ++result.accountsCreated;
        }

        // A profile the vault already holds for the year keeps everything but the two answers.
        const double stateRate = std::max(finiteOrZero(plan.stateTaxRatePct), 0.0);
        TaxYearProfile profile;
        if (std::optional<TaxYearProfile> stored =
                TaxIntelligenceService::storedProfile(openingDate.year, connection)) {
            profile = std::move(*stored);
        } else {
            // A year without a profile starts with no dependents and no state name, as the plan's
            // answers used here cover only filing status and state rate.
            profile.taxYear = openingDate.year;
            profile.dependentsCount = 0;
            profile.stateName = std::nullopt;
        }
        profile.filingStatus = plan.filingStatus;
        profile.effectiveStateRatePct = stateRate;
        (void)TaxIntelligenceService::saveProfile(profile, connection);

        writeMetadata(connection, kOnboardingCompletedKey, QStringLiteral("true"));
        if (const std::optional<QString> name = trimmedOrNone(plan.householdName))
            writeMetadata(connection, kHouseholdNameKey, *name);

        // Worked out from the plan's answers, not read back from the accounts just created.
        result.startingNetWorth = plan.projectedStartingNetWorth();
        return result;
    });
}

// Saves nothing. Templates that match no category are dropped, so the proposal can hold fewer rows
// than the table.
BudgetWizardProposal GuidedWizardService::buildBudgetProposal(MoneyAmount defaultMonthlyIncome, const LocalDate& asOf) {
    return m_writer.read([&](Connection& connection) {
        const std::vector<CategoryDisplayItem> items = CategoryService::buildDisplayItems(connection, false);
        // With both ends counted, the window spans 91 days.
        const LocalDate from = asOf.addingDays(-90);

        QHash<QString, MoneyAmount> spending;
        MoneyAmount income;
        for (const SqlRow& row : connection.fetchAll(kWindowTransactions, {from.isoString(), asOf.isoString()})) {
            // Costs to be paid back, or already on an expense report, are not the household's own
            // spending, and skipping the whole row also keeps such positive amounts out of income.
            if (row.integer(u"is_reimbursable").value_or(0) != 0 || row.text(u"expense_report_id"))
                continue;
            const MoneyAmount amount = MoneyAmount::fromRaw(row.integer(u"amount").value_or(0));
            const std::optional<QString> categoryId = row.text(u"category_id");
            // Spending needs a category to be counted, whereas any positive amount adds to income,
            // with or without one.
            if (amount.isNegative() && categoryId)
                spending[*categoryId] += amount.magnitude();
            else if (amount.isPositive())
                income += amount;
        }

        BudgetWizardProposal proposal;
        proposal.detectedHistoricalMonthlyIncome = monthlyAverage(income);
        // An income total of 9,000 averages 3,000 and is used; 1,200 averages 400, under the
        // floor, so the default applies. The detected figure is reported either way.
        proposal.monthlyNetIncome = proposal.detectedHistoricalMonthlyIncome >= kIncomeFloor
                                        ? proposal.detectedHistoricalMonthlyIncome
                                        : defaultMonthlyIncome;
        // True once any categorised spending is found, even if some rows still fall back to their
        // income share.
        proposal.usedHistoryBaseline = !spending.isEmpty();

        QSet<QString> taken;
        // All matches are collected before any amount is worked out, because a parent's total
        // depends on which subcategories were taken, including by later templates.
        std::vector<std::pair<const CategoryTemplate*, std::size_t>> matches;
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
            // Leaving out taken children avoids budgeting the same spending twice. A parent with
            // 300 and an untaken child with 60 totals 360, or 120 a month.
            if (!item.isSubcategory())
                for (const CategoryDisplayItem& child : items)
                    if (child.category.parentId == item.id() && !taken.contains(child.id()))
                        total += spending.value(child.id());
            const MoneyAmount average = total.isZero() ? MoneyAmount() : monthlyAverage(total);

            // Rounded to the nearest 25: an income of 4,000 at 0.11 is 440, or 17.6 steps, which
            // becomes 18 steps and 450.
            const double share = PlanningMoney::units(proposal.monthlyNetIncome) * entry->fallbackPct / 25.0;
            const MoneyAmount shareAmount = PlanningMoney::fromUnits(std::round(share) * 25.0);
            // An average of 347.50 suggests 350. Below the history floor the average is still
            // reported in the row, but the amount comes from the share: 1,000 at 0.03 rounds to 25
            // and is raised to 50.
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

// Returns how many budget items were saved, the income line included.
int GuidedWizardService::applyBudgetProposal(const BudgetWizardProposal& proposal, std::int64_t year) {
    return m_writer.write([&](Connection& connection) {
        const Budget budget = BudgetService::ensureActiveBudget(year, connection);
        const std::vector<CategoryDisplayItem> items = CategoryService::buildDisplayItems(connection, false);
        int written = 0;
        // Needs the budget's id, so the active budget must be ensured first.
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
        if (proposal.monthlyNetIncome.isPositive()) {
            // The whole income goes on one line: the first income category whose full name holds
            // "net pay", otherwise the first income category. With neither, the expense rows are
            // still saved. The pointer stays valid because items is not changed afterwards.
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
        // Rows switched off or set to zero or less are skipped, so they do not count towards the
        // result.
        for (const BudgetWizardCategoryRow& row : proposal.rows)
            if (row.include && row.suggestedMonthlyAmount.isPositive())
                save(row.categoryId, row.suggestedMonthlyAmount, row.rolloverEnabled);
        return written;
    });
}

} // namespace ledra
