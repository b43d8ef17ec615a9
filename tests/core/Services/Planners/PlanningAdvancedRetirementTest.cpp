/*
 * Covers how a retirement plan is stored and how its starting values are gathered from the vault.
 * The first two tests save and read back a plan, then put raw text under its key to see what
 * happens when that text cannot be decoded. The other two fill the vault with accounts, loans and
 * tax records and compare the seed built from them. The services share the fixture's one writer,
 * so what one saves the others can read.
 */
#include "Services/Planners/PlanningService.h"

#include "LedgerFixture.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Loans/LoanService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <limits>
#include <tuple>

using namespace ledra;
using namespace ledra::testing;

namespace {

// A plan that the save accepts; the tests change one member at a time. Members not set here keep
// the defaults of the type.
AdvancedRetirementPlanInput advancedPlan() {
    AdvancedRetirementPlanInput p;
    p.currentAge = 50;
    p.retirementAge = 65;
    p.lifeExpectancy = 92;
    p.filingStatus = TaxFilingStatus::headOfHousehold;
    p.effectiveStateTaxRatePct = 3.07;
    p.taxDeferredBalance = cents(45000000);
    p.annualRetirementSpendingTodayDollars = cents(8000000);
    p.mortgagePayoffAge = 58;
    p.socialSecurityClaimAge = 67;
    p.spouseClaimAge = 67;
    p.preRetirementReturnPct = 6;
    p.postRetirementReturnPct = 4.5;
    p.inflationPct = 2.5;
    p.annualVolatilityPct = 12;
    p.enableRMDs = true;
    p.rothConversionCeilingBracketPct = 22;
    return p;
}

class PlanningAdvancedRetirementTest : public LedgerFixture {
protected:
    // Reads the text as stored, past the plan's decoding, so a test can compare it character by
    // character. No row gives nullopt, which differs from a row with empty text.
    std::optional<QString> stored(const char* key) {
        return m_writer->read([&](Connection& c) -> std::optional<QString> {
            if (const auto row =
                    c.fetchOne("SELECT value FROM vault_metadata WHERE key = ?1", {QString::fromLatin1(key)}))
                return row->text(u"value");
            return std::nullopt;
        });
    }

    // Balances are in cents and carry a sign: the loans below are opened with negative amounts,
    // because they are owed.
    Account account(const char* name, AccountType type, std::int64_t balanceCents) {
        return m_accounts.createAccount(QString::fromLatin1(name), type, QStringLiteral("USD"), std::nullopt,
                                        std::nullopt, cents(balanceCents), LocalDate(2024, 1, 1), std::nullopt,
                                        std::nullopt, false, std::nullopt);
    }

    // The principal is in whole dollars and is separate from the account's balance, so a loan can
    // be partly paid off. Rate, term and start are the same for each loan, which leaves name, type
    // and balance to decide which one is picked.
    void addLoan(const Account& loanAccount, LoanType type, std::int64_t principalDollars) {
        const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
        (void)m_loans.saveLoanTerms(LoanTerms{.id = newRecordId(),
                                              .accountId = loanAccount.id,
                                              .loanType = type,
                                              .originalPrincipal = MoneyAmount::dollars(principalDollars),
                                              .annualInterestRate = 6.0,
                                              .termMonths = 360,
                                              .startDate = LocalDate(2024, 1, 1),
                                              .createdAt = moment,
                                              .updatedAt = moment});
    }

    // These initialisers run once the base fixture is constructed, so m_writer must be set by
    // then; a SetUp() would come too late.
    PlanningService m_planning{*m_writer};
    InvestmentService m_investments{*m_writer};
    TaxIntelligenceService m_taxHub{*m_writer};
    LoanService m_loans{*m_writer};
};

} // namespace

TEST_F(PlanningAdvancedRetirementTest, InputRoundTripsAndUnreadableTextIsNoInput) {
    EXPECT_EQ(m_planning.fetchSavedAdvancedRetirementPlanInput(), std::nullopt);
    m_planning.saveAdvancedRetirementPlanInput(advancedPlan());
    AdvancedRetirementPlanInput second = advancedPlan();
    // Clearing an optional member shows that the second save replaces the first as a whole: a
    // merge would bring back the payoff age of 58.
    second.mortgagePayoffAge.reset();
    m_planning.saveAdvancedRetirementPlanInput(second);
    EXPECT_EQ(m_planning.fetchSavedAdvancedRetirementPlanInput(), second);
    // The pattern also matches longer keys with this beginning, so replacing a readable plan must
    // not leave a second row under one of them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vault_metadata WHERE key LIKE 'advanced_retirement_plan_input%'"), 1);

    AdvancedRetirementPlanInput bad = advancedPlan();
    // The plan is refused before anything is written, so the one saved earlier is still read back
    // below.
    bad.annualVolatilityPct = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(m_planning.saveAdvancedRetirementPlanInput(bad), std::invalid_argument);
    EXPECT_EQ(m_planning.fetchSavedAdvancedRetirementPlanInput(), second);

    // An empty object, text that is not JSON, and an object with a single member. The last shows
    // that missing members are not filled with defaults; the whole text counts as no input.
    for (const char* text : {"{}", "not json", "{\"currentAge\": 50}"}) {
        // The saves above left a row under this key, hence the OR REPLACE.
        craft("INSERT OR REPLACE INTO vault_metadata (key, value) VALUES ('advanced_retirement_plan_input', ?1)",
              {QString::fromLatin1(text)});
        EXPECT_EQ(m_planning.fetchSavedAdvancedRetirementPlanInput(), std::nullopt) << text;
    }
}

TEST_F(PlanningAdvancedRetirementTest, ASaveKeepsAStoredTextThatNoLongerDecodes) {
    // Written by a later version, perhaps, with a member this one reads differently.
    const QString unreadable = QStringLiteral("{\"currentAge\": 50, \"filingStatus\": \"widowed\"}");
    craft("INSERT INTO vault_metadata (key, value) VALUES ('advanced_retirement_plan_input', ?1)", {unreadable});
    m_planning.saveAdvancedRetirementPlanInput(advancedPlan());
    EXPECT_EQ(m_planning.fetchSavedAdvancedRetirementPlanInput(), advancedPlan());
    // The old text is copied unchanged to a second key before the new plan takes its place, so
    // saving loses nothing.
    EXPECT_EQ(stored(PlanningService::kUnreadableAdvancedRetirementPlanInputKey), unreadable);

    // A readable stored input is simply replaced; the kept copy stays as it was.
    AdvancedRetirementPlanInput next = advancedPlan();
    // One changed member is enough to tell the new plan from the one saved before it.
    next.currentAge = 51;
    m_planning.saveAdvancedRetirementPlanInput(next);
    EXPECT_EQ(m_planning.fetchSavedAdvancedRetirementPlanInput(), next);
    // Had the readable plan been copied as well, it would have overwritten the only copy of the
    // older text.
    EXPECT_EQ(stored(PlanningService::kUnreadableAdvancedRetirementPlanInputKey), unreadable);
}

TEST_F(PlanningAdvancedRetirementTest, SeedSortsBalancesIntoBucketsAndFindsTheFirstMortgage) {
    (void)account("Roth IRA", AccountType::investment, 1000000);
    (void)account("Rollover IRA", AccountType::investment, 2000000);
    (void)account("Company 401(k)", AccountType::investment, 400050); // 4,000.50
    (void)account("Brokerage", AccountType::investment, 300000);
    (void)account("Pension", AccountType::retirement, 50000);
    (void)account("HSA Tax-Free", AccountType::retirement, 7000);
    (void)account("Checking", AccountType::checking, 9900000);
    (void)account("Empty Roth", AccountType::investment, 0);
    (void)account("Overdrawn IRA", AccountType::investment, -5000);
    const Account closed = account("Closed IRA", AccountType::investment, 800000);
    // Closed with 8,000.00 still on it, so counting it would show in the tax-deferred sum.
    m_accounts.setClosed(closed.id, true);

    // The order matters: the paid-off mortgage and the car loan come before the one expected, so
    // taking the first loan, or the first mortgage whatever its balance, would fail.
    const Account paidOff = account("Old Mortgage", AccountType::loan, 0);
    const Account car = account("Car", AccountType::loan, -1500000);
    const Account home = account("Home Mortgage", AccountType::loan, -20000000);
    addLoan(paidOff, LoanType::mortgage, 100000); // zero balance: passed over
    addLoan(car, LoanType::autoLoan, 20000);      // neither a mortgage nor so named
    addLoan(home, LoanType::autoLoan, 250000);    // named a mortgage

    const RetirementVaultSeed seed = m_planning.buildRetirementVaultSeed(m_investments, m_taxHub);
    // 10,000.00 + 70.00. The name "Roth IRA" holds both words, so Roth has to win over IRA. The
    // health account is of the retirement type and gets here by the "Tax-Free" in its name.
    EXPECT_EQ(seed.rothTaxFreeBalance, cents(1000000 + 7000));
    // 20,000.00 + 4,000.50 + 500.00. The pension's name holds no such word, so a retirement
    // account falls into this bucket by default. The overdrawn IRA adds nothing and must not take
    // its 50.00 off the sum either.
    EXPECT_EQ(seed.taxDeferredBalance, cents(2000000 + 400050 + 50000));
    // An investment account whose name matches nothing counts as taxable; the much larger checking
    // balance stays out of the three buckets.
    EXPECT_EQ(seed.taxableBrokerageBalance, cents(300000));
    // No tax data: the defaults.
    EXPECT_EQ(seed.detectedFilingStatus, TaxFilingStatus::marriedFilingJointly);
    EXPECT_EQ(seed.detectedStateTaxRatePct, 4.95);
    EXPECT_EQ(seed.detectedMarginalRatePct, 24.0);
    EXPECT_EQ(seed.detectedPreTaxContribution, MoneyAmount::zero());

    EXPECT_EQ(seed.mortgageAccountName, QStringLiteral("Home Mortgage"));
    const auto terms = m_loans.fetchLoanTerms(home.id);
    ASSERT_TRUE(terms);
    // The schedule starts from the 200,000 still owed, not the 250,000 borrowed. Its length
    // depends on the current date, as the seed's does, so it is worked out here and not written as
    // a number.
    EXPECT_EQ(seed.mortgageRemainingMonths,
              std::int64_t(LoanAndDebtEngine::buildAmortizationSchedule(
                               cents(20000000), *terms, LoanAndDebtEngine::nextScheduledPayment(*terms, LocalDate::today()),
                               std::nullopt)
                               .size()));
    // The yearly cost, by contrast, uses the original principal and the full term, because the
    // level payment does not fall as the balance does.
    const MoneyAmount monthly = LoanAndDebtEngine::monthlyPrincipalAndInterest(MoneyAmount::dollars(250000), 6.0, 360);
    EXPECT_EQ(seed.annualMortgagePIExpense, MoneyAmount::fromRaw(monthly.rawValue() * 12));
}

// The calculators read the rates alone: the same rates as the whole seed's, from the newest tax
// year on file, without the balances or the mortgage.
TEST_F(PlanningAdvancedRetirementTest, TaxSeedGivesTheWholeSeedsRatesAndNothingElse) {
    (void)account("Rollover IRA", AccountType::investment, 2000000);
    // This account and its loan would show up in a whole seed, so they reveal any balance or
    // mortgage that slips into the rates.
    const Account home = account("Home Mortgage", AccountType::loan, -20000000);
    addLoan(home, LoanType::mortgage, 250000);
    // Without a tax year: the defaults.
    RetirementVaultSeed defaults;
    defaults.detectedFilingStatus = TaxFilingStatus::marriedFilingJointly;
    defaults.detectedStateTaxRatePct = 4.95;
    defaults.detectedMarginalRatePct = 24.0;
    // Compares the complete seed, so a filled-in member beyond the three set above fails the test.
    // The call goes through the class and needs no planning object, just the tax service.
    EXPECT_EQ(PlanningService::buildRetirementTaxSeed(m_taxHub), defaults);

    // The profile supplies the filing status and the state rate; the wages in the form below
    // supply the income that decides the bracket. The values differ from the defaults, so falling
    // back would be noticed.
    TaxYearProfile profile;
    profile.taxYear = 2024;
    profile.filingStatus = TaxFilingStatus::single;
    profile.effectiveStateRatePct = 5.75;
    (void)m_taxHub.saveProfile(profile);
    const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
    (void)m_taxHub.saveFormRecord(TaxFormRecord{.id = QStringLiteral("W-2024"),
                                                .taxYear = 2024,
                                                .formType = TaxFormType::w2,
                                                .issuerName = QStringLiteral("Employer"),
                                                .grossIncome = MoneyAmount::dollars(100000),
                                                .createdAt = moment,
                                                .updatedAt = moment});
    const RetirementVaultSeed rates = PlanningService::buildRetirementTaxSeed(m_taxHub);
    EXPECT_EQ(rates.detectedFilingStatus, TaxFilingStatus::single);
    EXPECT_EQ(rates.detectedStateTaxRatePct, 5.75);
    // $100,000 of wages, less at most the standard deduction, is in the single filer's 22 % bracket
    // ($47,151 to $100,525 of taxable income in 2024).
    EXPECT_EQ(rates.detectedMarginalRatePct, 22.0);
    // The form states gross income but no pre-tax contribution, so none may be derived from the
    // wages.
    EXPECT_EQ(rates.detectedPreTaxContribution, MoneyAmount::zero());
    EXPECT_EQ(rates.taxDeferredBalance, MoneyAmount::zero());
    EXPECT_EQ(rates.mortgageAccountName, std::nullopt);

    const RetirementVaultSeed whole = m_planning.buildRetirementVaultSeed(m_investments, m_taxHub);
    EXPECT_EQ(whole.taxDeferredBalance, cents(2000000));
    EXPECT_EQ(whole.mortgageAccountName, QStringLiteral("Home Mortgage"));
    // The members that differ on purpose are left out of the comparison. The extra parentheses are
    // needed because the preprocessor does not group by braces, and the commas would split the
    // macro's arguments.
    EXPECT_EQ((std::tuple{whole.detectedFilingStatus, whole.detectedStateTaxRatePct, whole.detectedMarginalRatePct,
                          whole.detectedPreTaxContribution}),
              (std::tuple{rates.detectedFilingStatus, rates.detectedStateTaxRatePct, rates.detectedMarginalRatePct,
                          rates.detectedPreTaxContribution}));
}
