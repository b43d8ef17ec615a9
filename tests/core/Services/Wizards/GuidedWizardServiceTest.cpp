/*
 * Exercises the guided wizards against in-memory vaults: the onboarding prompt and household name,
 * the budget proposal and its application, and the onboarding plan that opens accounts, a
 * mortgage, a tax profile and a retirement plan. Tests usually call the service through the
 * fixture's vault, then check the returned struct and what other services or plain SQL read back
 * from that vault. Triggers make an apply fail midway, to show that nothing partial stays behind.
 * Amounts written in SQL are raw units, 10,000 to a currency unit and so 100 to a cent, while most
 * amounts in C++ are written in cents.
 */
#include "Services/Wizards/GuidedWizardService.h"

#include "Persistence/Connection.h"
#include "Persistence/LedraVault.h"
#include "Services/Loans/LoanService.h"
#include "Services/Planners/PlanningService.h"

#include <gtest/gtest.h>

#include <map>

using namespace ledra;

namespace {

inline MoneyAmount cents(std::int64_t count) { return MoneyAmount::cents(count); }

// Fixed so that window edges, the tax year and ages don't move with the clock. The window test
// counts 90 days back from here, and the onboarding tests expect a 2024 tax profile from it.
const LocalDate kToday(2024, 6, 30);

// Gtest builds a new fixture for each test, so the vault created by the member initializer starts
// fresh each time and rows, triggers or flags left by one test can't reach the next.
class GuidedWizardServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<LedraVault> m_vault = LedraVault::makeInMemory();
    GuidedWizardService& wizards() { return m_vault->wizards(); }

    // Returns the first integer of the query, or -1 when there is no value to read, so a missing
    // row can't pass for a count or an amount of zero.
    std::int64_t count(const char* sql) {
        return m_vault->dbWriter().read([&](Connection& c) { return c.fetchInt(sql).value_or(-1); });
    }
    // Runs SQL directly on the vault, going round the services, to set up states they wouldn't
    // produce themselves: odd flag values, refusing triggers, an emptied category tree. Arguments
    // bind to ?1, ?2 and so on.
    void craft(const char* sql, std::initializer_list<SqlValue> args = {}) {
        m_vault->dbWriter().write([&](Connection& c) { c.execute(sql, args); });
    }
    // Tells a key that isn't stored, which gives nullopt, from one stored with an empty value,
    // which gives a string. The test of household name removal relies on that difference.
    std::optional<QString> metadata(const char* key) {
        return m_vault->dbWriter().read([&](Connection& c) -> std::optional<QString> {
            if (const auto row =
                    c.fetchOne("SELECT value FROM vault_metadata WHERE key = ?1", {QString::fromLatin1(key)}))
                return row->text(u"value");
            return std::nullopt;
        });
    }
    Account makeAccount(const QString& name = QStringLiteral("Checking")) {
        return m_vault->accounts().createAccount(name, AccountType::checking, QStringLiteral("USD"), std::nullopt,
                                                 std::nullopt, {}, kToday, std::nullopt, std::nullopt, false,
                                                 std::nullopt);
    }
    // Looks a category up by its display name, "Parent : Child" for a subcategory. An unknown name
    // records a failure without stopping the test, which goes on with an empty id, so later
    // failures in the same test may only follow from this one.
    QString categoryId(const QString& fullName) {
        for (const CategoryDisplayItem& item : m_vault->categories().fetchCategoryDisplayItems(true))
            if (item.fullName() == fullName)
                return item.id();
        ADD_FAILURE() << "no category " << fullName.toStdString();
        return {};
    }
    // Saves one transaction whose kind comes from the sign: above zero is a deposit, anything else
    // a withdrawal. A nullopt category leaves it uncategorized.
    void book(const Account& account, const LocalDate& date, std::int64_t amountCents,
              const std::optional<QString>& category) {
        TransactionDraft draft;
        draft.accountId = account.id;
        draft.date = date;
        draft.payeeName = QStringLiteral("Shop");
        draft.amount = cents(amountCents);
        draft.kind = amountCents > 0 ? TransactionKind::deposit : TransactionKind::withdrawal;
        draft.categoryId = category;
        (void)m_vault->ledger().saveTransaction(draft);
    }
    // Maps category name to the suggested amount in whole currency units. The division drops any
    // fraction, so 25.99 would read as 25, and two rows of the same name would collapse into one;
    // tests that care about either check the rows themselves.
    std::map<QString, std::int64_t> suggestions(const BudgetWizardProposal& proposal) {
        std::map<QString, std::int64_t> result;
        for (const BudgetWizardCategoryRow& row : proposal.rows)
            result[row.categoryName] = row.suggestedMonthlyAmount.rawValue() / 10000;
        return result;
    }
};

TEST_F(GuidedWizardServiceTest, PromptsOnlyANewVaultWithoutTheExactCompletedFlag) {
    EXPECT_TRUE(wizards().shouldPromptOnboarding());
    // Near misses of the stored flag: wrong case, a number, and surrounding spaces. The comparison
    // is exact, so none of them counts as completed.
    for (const char* flag : {"TRUE", "1", " true "}) {
        craft("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('onboarding_wizard_completed', ?1)",
              {QString::fromLatin1(flag)});
        EXPECT_TRUE(wizards().shouldPromptOnboarding()) << flag;
    }
    wizards().markOnboardingCompleted(std::nullopt);
    EXPECT_FALSE(wizards().shouldPromptOnboarding());

    auto other = LedraVault::makeInMemory();
    const Account account = other->accounts().createAccount(QStringLiteral("Old"), AccountType::savings,
                                                            QStringLiteral("USD"), std::nullopt, std::nullopt, {},
                                                            kToday, std::nullopt, std::nullopt, false, std::nullopt);
    // Having an account is enough to stop the prompt, even with no flag stored, and a closed
    // account still counts.
    other->accounts().setClosed(account.id, true);
    EXPECT_FALSE(other->wizards().shouldPromptOnboarding());
}

TEST_F(GuidedWizardServiceTest, HouseholdNameIsStoredTrimmedAndRemovedWhenBlank) {
    EXPECT_EQ(wizards().fetchHouseholdName(), std::nullopt);
    wizards().saveDisplayName(QStringLiteral("  The Rivera Family\n"));
    EXPECT_EQ(wizards().fetchHouseholdName(), QStringLiteral("The Rivera Family"));

    // A blank name means different things to the two calls: completing the wizard with one keeps
    // the stored name, while saving one through saveDisplayName removes it.
    wizards().markOnboardingCompleted(QStringLiteral("   "));
    EXPECT_EQ(wizards().fetchHouseholdName(), QStringLiteral("The Rivera Family"));
    EXPECT_EQ(metadata(GuidedWizardService::kOnboardingCompletedKey), QStringLiteral("true"));
    wizards().markOnboardingCompleted(QStringLiteral(" Lee Household "));
    EXPECT_EQ(wizards().fetchHouseholdName(), QStringLiteral("Lee Household"));

    wizards().saveDisplayName(QString());
    EXPECT_EQ(wizards().fetchHouseholdName(), std::nullopt);
    wizards().saveDisplayName(QStringLiteral("A"));
    wizards().saveDisplayName(std::nullopt);
    // Reads the table itself to show that the row is gone, not just that the getter hides an empty
    // value.
    EXPECT_EQ(metadata(GuidedWizardService::kHouseholdNameKey), std::nullopt);
}

TEST_F(GuidedWizardServiceTest, ProposalWithoutHistoryMatchesTheDefaultTreeAtItsShares) {
    const BudgetWizardProposal proposal = wizards().buildBudgetProposal(cents(500000), kToday);
    EXPECT_FALSE(proposal.usedHistoryBaseline);
    EXPECT_EQ(proposal.detectedHistoricalMonthlyIncome, MoneyAmount());
    EXPECT_EQ(proposal.monthlyNetIncome, cents(500000));
    // Shares of the 5,000.00 income: the mortgage gets 25 % or 1,250, groceries 11 % or 550,
    // subscriptions 3 % or 150. Together they come to 4,100, or 82 %, so the proposal doesn't hand
    // out the whole income.
    const std::map<QString, std::int64_t> expected = {
        {"Home & Housing : Mortgage Payment", 1250},
        {"Bills & Utilities", 300},
        {"Insurance", 250},
        {"Food : Groceries", 550},
        {"Automobile : Fuel & Charging", 250},
        {"Healthcare", 200},
        {"Dining & Entertainment", 350},
        {"Subscriptions & Software", 150},
        {"Dining & Entertainment : Hobbies & Games", 250},
        {"Shopping", 300},
        {"Travel & Vacation", 250},
    };
    EXPECT_EQ(suggestions(proposal), expected);
    // The map comparison above can't see two rows sharing a name; the size check can, and it also
    // guards the indexed reads below. Rows keep a fixed order, with Insurance at index 2.
    ASSERT_EQ(proposal.rows.size(), 11u);
    EXPECT_EQ(proposal.rows[2].bucket, BudgetBucketGroup::fixedNeeds);
    EXPECT_TRUE(proposal.rows[2].rolloverEnabled);
    EXPECT_EQ(proposal.rows[6].bucket, BudgetBucketGroup::lifestyleWants);

    // An income that doesn't divide evenly: 11 % of 4,321.00 is 475.31 and 3 % is 129.63, yet the
    // suggestions are 475 and 125, so a share ends on a coarser step than the cent.
    const BudgetWizardProposal odd = wizards().buildBudgetProposal(cents(432100), kToday);
    EXPECT_EQ(suggestions(odd)["Food : Groceries"], 475);
    EXPECT_EQ(suggestions(odd)["Subscriptions & Software"], 125);
}

TEST_F(GuidedWizardServiceTest, ProposalReadsTheWindowIncomeAndHistory) {
    const Account account = makeAccount();
    const QString groceries = categoryId(QStringLiteral("Food : Groceries"));
    const QString electricity = categoryId(QStringLiteral("Bills & Utilities : Electricity"));
    const QString water = categoryId(QStringLiteral("Bills & Utilities : Water & Sewer"));
    const QString coffee = categoryId(QStringLiteral("Dining & Entertainment : Coffee Shops"));
    // The window runs from 90 days back through today, both ends included. The two deposits of
    // 9,000.00, at 91 days back and tomorrow, sit just outside; counting either would push the
    // detected income far above 500.00.
    book(account, kToday.addingDays(-90), 149999, std::nullopt);
    book(account, kToday.addingDays(-91), 900000, std::nullopt);
    book(account, kToday.addingDays(1), 900000, std::nullopt);
    // The purchase at 90 days counts and the 500.00 one at 91 days doesn't. With both, groceries
    // would average about 192 a month instead of 25.
    book(account, kToday.addingDays(-90), -7499, groceries);
    book(account, kToday.addingDays(-91), -50000, groceries);
    book(account, kToday, -20000, electricity);
    book(account, kToday, -17035, water);
    book(account, kToday, -37500, coffee);
    // Spending without a category belongs to no row, so it must not show up in any average checked
    // below.
    book(account, kToday, -5000, std::nullopt);

    const BudgetWizardProposal proposal = wizards().buildBudgetProposal(cents(500000), kToday);
    EXPECT_TRUE(proposal.usedHistoryBaseline);
    // 1,499.99 over three months is 499.9967, which rounds to 500.00. That is enough for the
    // detected income to replace the 5,000.00 passed in, which the proposal then no longer uses.
    EXPECT_EQ(proposal.detectedHistoricalMonthlyIncome, cents(50000));
    EXPECT_EQ(proposal.monthlyNetIncome, cents(50000));
    // The average is rounded to the cent before it is rounded to the ten: groceries come to
    // 24.9967, then 25.00, then 30. Going straight to the nearest ten would give 20.
    const std::map<QString, std::int64_t> got = suggestions(proposal);
    // 74.99 over three months: 25.00, to the nearest ten.
    EXPECT_EQ(got.at("Food : Groceries"), 30);
    // The parent takes in its subcategories: (200.00 + 170.35) / 3 = 123.45.
    EXPECT_EQ(got.at("Bills & Utilities"), 120);
    EXPECT_EQ(proposal.rows[1].historicalMonthlyAverage, cents(12345));
    // 375.00 spent on coffee is 125.00 a month for the parent, and a half rounds up to 130.
    EXPECT_EQ(got.at("Dining & Entertainment"), 130);

    // Lowers the one counted deposit by two cents, from 1,499.99 to 1,499.97. A third of that is
    // 499.99, just under 500.00, so the income passed in is used again.
    craft("UPDATE transactions SET amount = 14999700 WHERE amount = 14999900");
    const BudgetWizardProposal below = wizards().buildBudgetProposal(cents(500000), kToday);
    EXPECT_EQ(below.monthlyNetIncome, cents(500000));
}

TEST_F(GuidedWizardServiceTest, ProposalSkipsTakenCategoriesAndIncomeOnes) {
    // Clears the default expense tree, so that the categories created here are the only ones a row
    // can match.
    craft("DELETE FROM categories WHERE kind = 'expense'");
    const Category autoInsurance = m_vault->categories().createCategory(QStringLiteral("Auto Insurance"), std::nullopt,
                                                                        CategoryKind::expense, false, std::nullopt);
    (void)m_vault->categories().createCategory(QStringLiteral("Gas Money"), std::nullopt, CategoryKind::income, false,
                                               std::nullopt);
    const BudgetWizardProposal proposal = wizards().buildBudgetProposal(cents(500000), kToday);
    // One category yields one row, even though its name could suit both a car row and an insurance
    // row. "Gas Money" is left out because it is an income category, whatever its name says.
    ASSERT_EQ(proposal.rows.size(), 1u);
    EXPECT_EQ(proposal.rows[0].categoryId, autoInsurance.id);
    EXPECT_EQ(proposal.rows[0].bucket, BudgetBucketGroup::fixedNeeds);
}

TEST_F(GuidedWizardServiceTest, AKeywordInAParentsNameTakesTheParentOrTheChildOfThatName) {
    craft("DELETE FROM categories WHERE kind = 'expense'");
    // Creates an expense category and returns its id, which serves as the parent argument for the
    // children created after it.
    auto create = [&](const char* name, const std::optional<QString>& parent = std::nullopt) {
        return m_vault->categories()
            .createCategory(QString::fromUtf8(name), parent, CategoryKind::expense, false, std::nullopt)
            .id;
    };
    // The parent is free: the row is the parent, not its first child.
    const QString fun = create("Fun & Entertainment");
    create("Arcade", fun);
    create("Books", fun);
    // The parent's only row would be its children: a child whose own name is the keyword.
    const QString leisure = create("Leisure Travel");
    create("Travel", leisure);
    create("Airfare", leisure);
    // The utilities row takes the parent; the fuel row ("gas") then finds the parent taken, and a
    // child matched only through its parent's name is never the row.
    const QString gas = create("Gas & Utilities Co-op");
    create("Fees", gas);
    // A child whose own name is the keyword goes before one whose name starts with it.
    const QString food = create("Food");
    create("Groceries Delivered", food);
    create("Groceries", food);

    // Keyed by name, so the names come out sorted and can be compared with the list below whatever
    // order the proposal returns.
    std::map<QString, QString> rows;
    for (const BudgetWizardCategoryRow& row : wizards().buildBudgetProposal(cents(500000), kToday).rows)
        rows[row.categoryName] = row.categoryId;
    const std::vector<QString> expected = {QStringLiteral("Food : Groceries"), QStringLiteral("Fun & Entertainment"),
                                           QStringLiteral("Gas & Utilities Co-op"),
                                           QStringLiteral("Leisure Travel : Travel")};
    std::vector<QString> names;
    for (const auto& [name, id] : rows)
        names.push_back(name);
    EXPECT_EQ(names, expected);
    // Checks the id as well as the name: the row must point at the parent itself, not at Arcade or
    // Books under it.
    EXPECT_EQ(rows[QStringLiteral("Fun & Entertainment")], fun);
}

TEST_F(GuidedWizardServiceTest, ApplyWritesIncomeAndRowsOnceAndIsWholeOnFailure) {
    BudgetWizardProposal proposal = wizards().buildBudgetProposal(cents(500000), kToday);
    // Of the 11 rows, one is switched off and one has no amount, and neither is written. The 9
    // left plus one income item make the 10 expected below.
    proposal.rows[0].include = false;
    proposal.rows[1].suggestedMonthlyAmount = MoneyAmount();
    // Raw 2500050 is 250.005, half a cent over. It is stored as 2500100, or 250.01, so amounts are
    // rounded to the cent on the way in.
    proposal.rows[2].suggestedMonthlyAmount = MoneyAmount::fromRaw(2500050);

    // Lets three items in and refuses the fourth, so the apply fails after it has already written
    // rows. Both tables must then be empty, the budget row included, which takes a single
    // transaction around the whole apply.
    craft("CREATE TRIGGER refuse_items BEFORE INSERT ON budget_items "
          "WHEN (SELECT COUNT(*) FROM budget_items) >= 3 BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_ANY_THROW((void)wizards().applyBudgetProposal(proposal, 2024));
    EXPECT_EQ(count("SELECT COUNT(*) FROM budgets"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM budget_items"), 0);
    craft("DROP TRIGGER refuse_items");

    EXPECT_EQ(wizards().applyBudgetProposal(proposal, 2024), 10);
    // Applying the same proposal again for the same year returns the same count but adds nothing:
    // there is still one budget and 10 items.
    EXPECT_EQ(wizards().applyBudgetProposal(proposal, 2024), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM budgets WHERE name = '2024 Household Budget'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM budget_items"), 10);
    // The monthly income goes to the "Net Pay" category; raw 50000000 is 5,000.00.
    EXPECT_EQ(count("SELECT COUNT(*) FROM budget_items b JOIN categories c ON c.id = b.category_id "
                    "WHERE c.name = 'Net Pay' AND b.monthly_amount = 50000000"),
              1);
    EXPECT_EQ(count("SELECT monthly_amount FROM budget_items b JOIN categories c ON c.id = b.category_id "
                    "WHERE c.name = 'Insurance'"),
              2500100);

    // With no income there is no income item, so only the 9 expense rows are written. The new year
    // gives the call a budget of its own.
    proposal.monthlyNetIncome = MoneyAmount();
    EXPECT_EQ(wizards().applyBudgetProposal(proposal, 2025), 9);
}

// Builds one account entry as a user might leave it. The institution is blank on purpose, so the
// apply test can check that blanks are stored as NULL and not as spaces.
OnboardingAccountSeed seed(const char* name, AccountType type, std::int64_t balanceCents, bool include = true) {
    OnboardingAccountSeed s;
    s.id = QString::fromLatin1(name);
    s.include = include;
    s.name = QString::fromUtf8(name);
    s.institution = QStringLiteral("  ");
    s.type = type;
    s.balance = cents(balanceCents);
    return s;
}

TEST_F(GuidedWizardServiceTest, OnboardingTotalsReadIncludedSeedsByType) {
    OnboardingWizardPlan plan;
    // Cash is 2,500.00 less 300.00, so 2,200.00. The entry with a blank name still counts, the one
    // not included doesn't, and the investment entry in the banking list adds to neither cash nor
    // the investment total.
    plan.bankingAndCreditAccounts = {
        seed("Checking", AccountType::checking, 250000), seed("  ", AccountType::savings, -30000),
        seed("Card", AccountType::creditCard, -125000), seed("Skipped", AccountType::cash, 99900, false),
        seed("Odd", AccountType::investment, 100000)};
    plan.investmentAccounts = {seed("Roth IRA", AccountType::retirement, 1000000)};
    plan.includeHomeAndMortgage = true;
    plan.homeEstimatedValue = cents(30000000);
    plan.mortgageCurrentBalance = cents(32000000);
    // An overdrawn savings account lowers the cash; the card's debt counts whichever sign was typed.
    EXPECT_EQ(plan.projectedCashTotal(), cents(220000));
    EXPECT_EQ(plan.projectedCreditDebtTotal(), cents(125000));
    EXPECT_EQ(plan.projectedInvestmentTotal(), cents(1000000));
    // A mortgage above the home's value gives negative equity, -20,000.00 here, and that lowers
    // the net worth instead of stopping at zero.
    EXPECT_EQ(plan.projectedHomeEquity(), cents(-2000000));
    EXPECT_EQ(plan.projectedStartingNetWorth(), cents(220000 - 125000 + 1000000 - 2000000));
}

TEST_F(GuidedWizardServiceTest, OnboardingApplyWritesAccountsMortgageProfileAndFlag) {
    OnboardingWizardPlan plan;
    plan.householdName = QStringLiteral("  The Lees ");
    plan.filingStatus = TaxFilingStatus::marriedFilingJointly;
    // This plan holds values outside the usable range, to show what is stored in their place: the
    // negative tax rate and APR become 0, and the term of 6 months becomes 12.
    plan.stateTaxRatePct = -2;
    plan.bankingAndCreditAccounts = {seed(" Everyday ", AccountType::checking, -30000),
                                     seed("Card", AccountType::creditCard, 125000),
                                     seed("   ", AccountType::savings, 500000)};
    plan.investmentAccounts = {seed("Brokerage", AccountType::investment, 1234567)};
    plan.includeHomeAndMortgage = true;
    plan.homeEstimatedValue = cents(45000000);
    plan.mortgageLender = QStringLiteral(" Big Bank ");
    // Lower than the 300,000.00 still owed, so the loan is stored with the balance as its original
    // principal, raw 3000000000.
    plan.mortgageOriginalPrincipal = cents(10000000);
    plan.mortgageCurrentBalance = cents(30000000);
    plan.mortgageAPR = -1;
    plan.mortgageTermMonths = 6;
    // The two escrow parts are added before rounding: 40 and 40 raw make 80, which rounds to one
    // cent, raw 100. Rounded one by one, both would vanish.
    plan.mortgageMonthlyTaxEscrow = MoneyAmount::fromRaw(40);
    plan.mortgageMonthlyInsuranceEscrow = MoneyAmount::fromRaw(40);

    const OnboardingApplyResult result = wizards().applyOnboardingPlan(plan, kToday);
    // Two banking accounts, one investment account, the home and its mortgage.
    EXPECT_EQ(result.accountsCreated, 5);
    EXPECT_TRUE(result.linkedMortgageCreated);
    EXPECT_EQ(result.startingNetWorth, plan.projectedStartingNetWorth());

    std::map<QString, MoneyAmount> opened;
    for (const Account& account : m_vault->accounts().fetchAllAccounts(true))
        opened[account.name] = account.openingBalance;
    // Debts are stored as negative opening balances: the card typed as 1,250.00 becomes -1,250.00.
    // The overdrawn checking account keeps its sign, and names are stored trimmed.
    EXPECT_EQ(opened, (std::map<QString, MoneyAmount>{{"Everyday", cents(-30000)},
                                                      {"Card", cents(-125000)},
                                                      {"Primary Residence", cents(45000000)},
                                                      {"Home Mortgage", cents(-30000000)},
                                                      {"Brokerage", cents(1234567)}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE name = 'Home Mortgage' AND institution_name = 'Big Bank'"), 1);
    // Only the mortgage has an institution, taken from the trimmed lender; the blank ones are
    // stored as NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts WHERE institution_name IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT term_months FROM loan_terms"), 12);
    EXPECT_EQ(count("SELECT original_principal FROM loan_terms"), 3000000000);
    EXPECT_EQ(count("SELECT monthly_escrow FROM loan_terms"), 100);
    EXPECT_EQ(count("SELECT COUNT(*) FROM loan_terms WHERE annual_interest_rate = 0 AND linked_asset_account_id = "
                    "(SELECT id FROM accounts WHERE name = 'Primary Residence')"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tax_year_profiles WHERE tax_year = 2024 AND "
                    "filing_status = 'marriedFilingJointly' AND effective_state_rate_pct = 0"),
              1);
    EXPECT_FALSE(wizards().shouldPromptOnboarding());
    EXPECT_EQ(wizards().fetchHouseholdName(), QStringLiteral("The Lees"));
}

TEST_F(GuidedWizardServiceTest, OnboardingSavesTheRetirementPlanByTaxBucket) {
    OnboardingWizardPlan plan;
    plan.currentAge = 38;
    // Below the current age, so the saved plan uses the year after it, 39.
    plan.targetRetirementAge = 30;
    plan.filingStatus = TaxFilingStatus::headOfHousehold;
    plan.stateTaxRatePct = -1.5;
    // The names decide the tax bucket. Roth and HSA go to the tax-free balance, and Roth wins over
    // the IRA in the same name. "401k" and "ira" go to tax-deferred, the latter even inside
    // "Miramar". An account of the retirement type, such as Pension, is deferred whatever its
    // name, and the plain Brokerage is taxable.
    plan.investmentAccounts = {seed("Roth IRA", AccountType::investment, 100000),
                               seed("Family HSA", AccountType::investment, 20000),
                               seed("401k Plan", AccountType::investment, 300000),
                               seed("Rollover IRA", AccountType::investment, 40000),
                               seed("Miramar Brokerage", AccountType::investment, 5000),
                               seed("Pension", AccountType::retirement, 7000),
                               seed("Brokerage", AccountType::investment, 60000),
                               seed("Left Out IRA", AccountType::investment, 99999, false)};
    plan.includeHomeAndMortgage = true;
    plan.homeEstimatedValue = cents(50000000);
    plan.mortgageOriginalPrincipal = cents(30000000);
    plan.mortgageCurrentBalance = cents(30000000);
    plan.mortgageAPR = 6;
    plan.mortgageTermMonths = 360;
    (void)wizards().applyOnboardingPlan(plan, kToday);

    const std::optional<AdvancedRetirementPlanInput> saved =
        m_vault->planning().fetchSavedAdvancedRetirementPlanInput();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentAge, 38);
    EXPECT_EQ(saved->retirementAge, 39);
    EXPECT_EQ(saved->lifeExpectancy, 92);
    EXPECT_EQ(saved->filingStatus, TaxFilingStatus::headOfHousehold);
    // The retirement plan keeps the negative rate as typed, whereas the tax profile stores a
    // negative rate as 0.
    EXPECT_EQ(saved->effectiveStateTaxRatePct, -1.5);
    EXPECT_EQ(saved->rothTaxFreeBalance, cents(120000));
    EXPECT_EQ(saved->taxDeferredBalance, cents(300000 + 40000 + 5000 + 7000));
    EXPECT_EQ(saved->taxableBrokerageBalance, cents(60000));
    // 300,000.00 over 30 years at 6 % is 1,798.65 a month; the 360 payments end at 38 + 30.
    EXPECT_EQ(saved->annualMortgagePIExpense, cents(179865 * 12));
    EXPECT_EQ(saved->mortgagePayoffAge, 68);
    // No plan was saved before, so what the wizard doesn't ask about gets starting values:
    // 15,000.00 deferred and 3,000.00 Roth contributions a year, a 4,500.00 employer match, and so
    // on through the rates below.
    EXPECT_EQ(saved->annualTaxDeferredContribution, cents(1500000));
    EXPECT_EQ(saved->annualRothContribution, cents(300000));
    EXPECT_EQ(saved->annualEmployerMatch, cents(450000));
    EXPECT_EQ(saved->annualRetirementSpendingTodayDollars, cents(7500000));
    EXPECT_EQ(saved->socialSecurityFRAMonthly, cents(250000));
    EXPECT_EQ((std::tuple{saved->socialSecurityClaimAge, saved->spouseClaimAge}), (std::tuple{67, 67}));
    EXPECT_EQ((std::tuple{saved->preRetirementReturnPct, saved->postRetirementReturnPct, saved->inflationPct,
                          saved->annualVolatilityPct, saved->rothConversionCeilingBracketPct}),
              (std::tuple{7.0, 5.5, 2.5, 13.5, 22.0}));
    EXPECT_TRUE(saved->enableRMDs);
    EXPECT_FALSE(saved->enableRothConversions);
    // Only the advanced plan is written; the simpler saved plan stays absent.
    EXPECT_EQ(m_vault->planning().fetchSavedRetirementPlanInput(), std::nullopt);
}

TEST_F(GuidedWizardServiceTest, OnboardingOverASavedPlanChangesOnlyWhatItAsks) {
    // These values differ from the ones a first plan receives, such as 99 against 92 for life
    // expectancy or 70 against 67 for the claim age, so a field reset to its starting value would
    // show up.
    AdvancedRetirementPlanInput before;
    before.currentAge = 50;
    before.retirementAge = 60;
    before.lifeExpectancy = 99;
    before.taxDeferredBalance = cents(123);
    before.annualTaxDeferredContribution = cents(2000000);
    before.annualRothContribution = cents(700000);
    before.annualTaxableContribution = cents(500000);
    before.annualEmployerMatch = cents(100);
    before.annualRetirementSpendingTodayDollars = cents(9000000);
    before.mortgagePayoffAge = 70;
    before.annualMortgagePIExpense = cents(1200000);
    before.socialSecurityFRAMonthly = cents(310000);
    before.socialSecurityClaimAge = 70;
    before.annualPensionTodayDollars = cents(1200000);
    before.preRetirementReturnPct = 6;
    before.postRetirementReturnPct = 4;
    before.inflationPct = 3;
    before.annualVolatilityPct = 11;
    before.enableRMDs = false;
    before.enableRothConversions = true;
    before.rothConversionCeilingBracketPct = 24;
    m_vault->planning().saveAdvancedRetirementPlanInput(before);

    OnboardingWizardPlan plan;
    plan.currentAge = 44;
    plan.targetRetirementAge = 64;
    plan.filingStatus = TaxFilingStatus::single;
    plan.stateTaxRatePct = 5;
    plan.investmentAccounts = {seed("Brokerage", AccountType::investment, 60000)};
    (void)wizards().applyOnboardingPlan(plan, kToday);

    // Starts from the saved plan and changes only what onboarding decides: ages, filing status,
    // state rate, balances and the mortgage. The old tax-deferred balance drops to zero because
    // balances are replaced, not added to, and without a mortgage the payoff age is cleared along
    // with its yearly cost.
    AdvancedRetirementPlanInput expected = before;
    expected.currentAge = 44;
    expected.retirementAge = 64;
    expected.filingStatus = TaxFilingStatus::single;
    expected.effectiveStateTaxRatePct = 5;
    expected.taxDeferredBalance = MoneyAmount();
    expected.taxableBrokerageBalance = cents(60000);
    expected.mortgagePayoffAge = std::nullopt;
    expected.annualMortgagePIExpense = MoneyAmount();
    EXPECT_EQ(m_vault->planning().fetchSavedAdvancedRetirementPlanInput(), expected);
}

TEST_F(GuidedWizardServiceTest, OnboardingKeepsAStoredProfileAndIsWholeOnFailure) {
    // Dependents and donations aren't part of the onboarding plan, so they must survive when the
    // wizard changes the filing status of the same year's profile.
    TaxYearProfile stored;
    stored.taxYear = 2024;
    stored.dependentsCount = 3;
    stored.charitableContributions = cents(120000);
    (void)m_vault->taxHub().saveProfile(stored);

    OnboardingWizardPlan plan;
    plan.filingStatus = TaxFilingStatus::headOfHousehold;
    plan.stateTaxRatePct = 3.5;
    plan.bankingAndCreditAccounts = {seed("Checking", AccountType::checking, 100)};
    plan.includeHomeAndMortgage = true;
    plan.mortgageCurrentBalance = cents(100);
    // Refuses the loan terms, so the apply fails while setting up the mortgage. No account,
    // retirement plan or completed flag may remain; the prompt check covers both accounts and
    // flag, since either one would silence it.
    craft("CREATE TRIGGER refuse_terms BEFORE INSERT ON loan_terms BEGIN SELECT RAISE(ABORT, 'full'); END");
    EXPECT_ANY_THROW((void)wizards().applyOnboardingPlan(plan, kToday));
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 0);
    EXPECT_EQ(m_vault->planning().fetchSavedAdvancedRetirementPlanInput(), std::nullopt);
    EXPECT_TRUE(wizards().shouldPromptOnboarding());
    craft("DROP TRIGGER refuse_terms");

    // The same plan succeeds once the trigger is gone, so the failed run left nothing in the way.
    // The three accounts are Checking, the home and the mortgage.
    EXPECT_EQ(wizards().applyOnboardingPlan(plan, kToday).accountsCreated, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tax_year_profiles WHERE dependents_count = 3 AND "
                    "charitable_contributions = 12000000 AND filing_status = 'headOfHousehold'"),
              1);
}

} // namespace

// A 300,000.00 mortgage at 6.5 % over 360 months pays 1,896.20 a month; the lender's schedule
// (interest rounded to the cent each month) owes 280,833.26 after 60 payments, 280,458.24 after 61
// and 1,890.67 after 359, and its last payment of 1,900.91 takes the 4.71 the rounded payment
// leaves. Entered part-way, the loan keeps the rest of that schedule: its next payment is due on
// the opening date and its last in the term's final month.
TEST_F(GuidedWizardServiceTest, OnboardingMortgagePartWayThroughItsTermKeepsTheLendersSchedule) {
    // One mortgage entered on a given day with a given balance, and the loan expected from it. The
    // payoff age is 40 plus the payments left in years, rounded up: 300 payments give 65, and a
    // single one still gives 41.
    struct Case {
        const char* label;
        LocalDate today;
        std::int64_t balanceCents;
        LocalDate start;
        std::int64_t paymentsLeft;
        LocalDate payoff;
        std::int64_t lastPaymentCents;
        std::int64_t payoffAge;
    };
    // The last payment is the final balance plus a month's interest: 1,890.67 plus 10.24 is
    // 1,900.91. In the "between months" case the 133.26 less owed grows about fivefold over 300
    // months at 6.5 %, which takes 673.97 off, leaving 1,226.94. One cent above the principal
    // grows to six cents over 360 months.
    const Case cases[] = {
        {"none made", {2027, 1, 1}, 30000000, {2026, 12, 1}, 360, {2056, 12, 1}, 190091, 70},
        {"60 made", {2027, 1, 1}, 28083326, {2021, 12, 1}, 300, {2051, 12, 1}, 190091, 65},
        {"359 made", {2027, 1, 1}, 189067, {1997, 1, 1}, 1, {2027, 1, 1}, 190091, 41},
        // Nearer the 60th month's balance than the 61st's: 133.26 less owed makes a smaller last payment.
        {"between months", {2027, 1, 1}, 28070000, {2021, 12, 1}, 300, {2051, 12, 1}, 122694, 65},
        // 60 months before 31 March is 28 February: the loan starts on 1 March and pays on the 1st.
        {"60 made on the 31st", {2027, 3, 31}, 28083326, {2022, 3, 1}, 300, {2052, 3, 1}, 190091, 65},
        // Above the original principal: the loan starts on the opening date, as a new one.
        {"above the principal", {2027, 1, 1}, 30000001, {2027, 1, 1}, 360, {2057, 1, 1}, 190097, 70},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message. The ASSERT checks below leave the whole test, so
        // once one fails the later cases don't run.
        SCOPED_TRACE(c.label);
        // A vault of its own for each case, since the checks expect exactly one loan and one tax
        // profile.
        auto vault = LedraVault::makeInMemory();
        OnboardingWizardPlan plan;
        plan.currentAge = 40;
        plan.targetRetirementAge = 65;
        plan.includeHomeAndMortgage = true;
        plan.homeEstimatedValue = cents(45000000);
        plan.mortgageOriginalPrincipal = cents(30000000);
        plan.mortgageCurrentBalance = cents(c.balanceCents);
        plan.mortgageAPR = 6.5;
        plan.mortgageTermMonths = 360;
        plan.mortgageMonthlyTaxEscrow = MoneyAmount();
        plan.mortgageMonthlyInsuranceEscrow = MoneyAmount();
        (void)vault->wizards().applyOnboardingPlan(plan, c.today);

        // Builds the schedule from the stored rows as of the same day, so the start date and terms
        // are checked through the payments they produce and not only as saved values.
        const std::vector<LoanScheduleSummary> loans = vault->dbWriter().read(
            [&](Connection& connection) { return LoanService::buildLoanSummaries(connection, c.today); });
        ASSERT_EQ(loans.size(), 1u);
        const LoanScheduleSummary& loan = loans.front();
        EXPECT_EQ(loan.terms.startDate, c.start);
        // The term stays at the full 360 months even when payments were already made; the earlier
        // start date, not a shorter term, accounts for them.
        EXPECT_EQ(loan.terms.termMonths, 360);
        EXPECT_EQ(loan.remainingMonths, c.paymentsLeft);
        EXPECT_EQ(loan.payoffDate, c.payoff);
        ASSERT_FALSE(loan.schedule.empty());
        EXPECT_EQ(loan.schedule.back().principalPaid + loan.schedule.back().interestPaid, cents(c.lastPaymentCents));
        const std::optional<AdvancedRetirementPlanInput> saved =
            vault->planning().fetchSavedAdvancedRetirementPlanInput();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->mortgagePayoffAge, c.payoffAge);
        // The yearly cost is 12 times the regular 1,896.20 in every case, even with a single
        // payment left.
        EXPECT_EQ(saved->annualMortgagePIExpense, cents(189620 * 12));
        // Before the filing deadline the tax hub shows the year before: the profile is that year's.
        EXPECT_EQ(vault->dbWriter().read([](Connection& connection) {
            return connection.fetchInt("SELECT tax_year FROM tax_year_profiles").value_or(0);
        }),
                  2026);
    }
}
