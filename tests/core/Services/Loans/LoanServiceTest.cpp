/*
 * Checks how loan terms are stored against a loan account, with LoanService and AccountService
 * working on one shared writer. A test creates an account, saves terms under its id and reads back
 * both the terms and the interest rate that saving copies to the account. The account has to exist
 * first, since terms for an unknown id are refused. The setup test instead hands over new
 * accounts, a valuation and terms together, and expects them stored as a whole or not at all.
 */
#include "Services/Loans/LoanService.h"

#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/AccountService.h"
#include "TestVault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace ledra;

namespace {

class LoanServiceTest : public ::testing::Test {
protected:
    // The balance opens at minus 250,000 because a debt is held as a negative amount. The rate is
    // the account's own, which lets a test see whether saving terms replaces it or leaves it
    // alone.
    Account createLoan(std::optional<double> rate = std::nullopt) {
        return m_accounts.createAccount(QStringLiteral("Mortgage"), AccountType::loan, QStringLiteral("USD"),
                                        std::nullopt, std::nullopt, MoneyAmount::dollars(-250000),
                                        LocalDate(2024, 3, 1), std::nullopt, rate, false, std::nullopt);
    }

    // Builds unsaved terms with fixed times, so a second call with the same arguments gives equal
    // values to compare against. The rate of 6.5 differs from the rates the tests give the
    // account.
    static LoanTerms termsFor(const QString& accountId, const QString& id = QStringLiteral("LT-NEW")) {
        const QDateTime moment(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC);
        return LoanTerms{.id = id,
                         .accountId = accountId,
                         .loanType = LoanType::mortgage,
                         .originalPrincipal = MoneyAmount::dollars(250000),
                         .annualInterestRate = 6.5,
                         .termMonths = 360,
                         .startDate = LocalDate(2024, 3, 1),
                         .monthlyEscrow = MoneyAmount::dollars(400),
                         .monthlyPropertyTaxEscrow = MoneyAmount::dollars(300),
                         .createdAt = moment,
                         .updatedAt = moment};
    }

    // Must stay ahead of the services built on it: members are constructed in this order and
    // destroyed in reverse, so the writer outlives both.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    AccountService m_accounts{*m_writer};
    LoanService m_loans{*m_writer};
};

TEST_F(LoanServiceTest, SaveInsertsThenReplacesKeepingTheRowIdentityAndCopiesTheRate) {
    const Account loan = createLoan(4.0);
    const LoanTerms first = m_loans.saveLoanTerms(termsFor(loan.id));
    EXPECT_EQ(first.id, QStringLiteral("LT-NEW"));
    // The service sets the update time itself. The one passed in is from January 2024, so the
    // stored one has to be later.
    EXPECT_GT(first.updatedAt, termsFor(loan.id).updatedAt);
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id), first);
    // The account was created with 4.0; saving the terms has overwritten that with their 6.5.
    EXPECT_EQ(m_accounts.fetchAccount(loan.id)->interestRate, 6.5);

    LoanTerms edited = termsFor(loan.id, QStringLiteral("LT-OTHER"));
    edited.annualInterestRate = 5.875;
    edited.termMonths = 180;
    // Both times move to 2025, so a creation time wrongly taken from the edit would differ from
    // the first one.
    edited.createdAt = edited.updatedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
    const LoanTerms second = m_loans.saveLoanTerms(edited);
    // Still the one row of the account, under its first id and creation time.
    EXPECT_EQ(second.id, first.id);
    EXPECT_EQ(second.createdAt, first.createdAt);
    EXPECT_EQ(second.termMonths, 180);
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id), second);
    EXPECT_EQ(m_accounts.fetchAccount(loan.id)->interestRate, 5.875);
}

TEST_F(LoanServiceTest, TermsOfAClosedAccountAreStillFound) {
    const Account loan = createLoan();
    const LoanTerms stored = m_loans.saveLoanTerms(termsFor(loan.id));
    m_accounts.setClosed(loan.id, true);
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id), stored);
    // An account without terms, or an unknown one, reads as an empty optional and not as an error.
    EXPECT_EQ(m_loans.fetchLoanTerms(QStringLiteral("no-such-account")), std::nullopt);
}

TEST_F(LoanServiceTest, RefusesAnUnknownAccountAndARateThatIsNotANumber) {
    // Caught by hand because the error's value, including the account id, is compared and not just
    // its type.
    try {
        (void)m_loans.saveLoanTerms(termsFor(QStringLiteral("ACC-GONE")));
        ADD_FAILURE() << "saved terms of an unknown account";
    } catch (const LedraError& error) {
        EXPECT_EQ(error, LedraError::accountNotFound(QStringLiteral("ACC-GONE")));
    }

    const Account loan = createLoan(3.0);
    for (double rate : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        LoanTerms terms = termsFor(loan.id);
        terms.annualInterestRate = rate;
        EXPECT_THROW((void)m_loans.saveLoanTerms(terms), std::invalid_argument);
    }
    // The rate is refused before anything is kept: no terms row exists and the account still has
    // its 3.0.
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id), std::nullopt);
    EXPECT_EQ(m_accounts.fetchAccount(loan.id)->interestRate, 3.0);
}

TEST_F(LoanServiceTest, TermsGoWithTheirAccount) {
    const Account loan = createLoan();
    (void)m_loans.saveLoanTerms(termsFor(loan.id));
    m_accounts.deleteAccount(loan.id);
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id), std::nullopt);
}

} // namespace

namespace {

TEST_F(LoanServiceTest, SetupStoresAssetValuationLoanAndTermsInOneWriteOrNothing) {
    LoanService::LoanSetup setup;
    setup.newAsset = LoanService::LoanSetup::NewAccount{.name = QStringLiteral("Primary Residence"),
                                                        .currencyCode = QStringLiteral("USD"),
                                                        .openingBalance = MoneyAmount::dollars(450000),
                                                        .openingDate = LocalDate(2024, 3, 1)};
    // Has no account id, as the asset it belongs to does not exist yet; the save links the two.
    setup.firstValuation = AssetValuation{.id = QStringLiteral("AV-1"),
                                          .valuationDate = LocalDate(2024, 3, 1),
                                          .marketValue = MoneyAmount::dollars(400000),
                                          .source = QStringLiteral("Purchase Price"),
                                          .createdAt = QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC)};
    setup.newLoanAccount = LoanService::LoanSetup::NewAccount{.name = QStringLiteral("Home Loan"),
                                                              .currencyCode = QStringLiteral("USD"),
                                                              .openingBalance = MoneyAmount::dollars(-350000),
                                                              .openingDate = LocalDate(2024, 3, 1),
                                                              .interestRate = 6.25};
    // The account id is left empty on purpose. The save fills it in with the id of the loan
    // account it creates.
    setup.terms = termsFor(QString());

    // A terms save that fails (a rate that cannot be stored) takes the new accounts with it.
    LoanService::LoanSetup failing = setup;
    failing.terms.annualInterestRate = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW((void)m_loans.saveLoanSetup(failing), std::invalid_argument);
    EXPECT_TRUE(m_accounts.fetchAllAccounts(true).empty());

    // An account whose currency is unknown fails on its key: nothing of the setup stays.
    LoanService::LoanSetup badLoan = setup;
    badLoan.newLoanAccount->currencyCode = QStringLiteral("ZZZ");
    EXPECT_ANY_THROW((void)m_loans.saveLoanSetup(badLoan));
    EXPECT_TRUE(m_accounts.fetchAllAccounts(true).empty());

    // The failed attempts worked on copies, so this is the first save of the unchanged setup.
    const LoanTerms stored = m_loans.saveLoanSetup(setup);
    const std::vector<Account> accounts = m_accounts.fetchAllAccounts(true);
    ASSERT_EQ(accounts.size(), 2U);
    // Picks the accounts by type so that the test does not depend on the order in which they are
    // listed.
    const Account& asset = accounts[0].type == AccountType::asset ? accounts[0] : accounts[1];
    const Account& loan = accounts[0].type == AccountType::loan ? accounts[0] : accounts[1];
    EXPECT_EQ(asset.name, QStringLiteral("Primary Residence"));
    // The setup does not ask for this; the new asset becomes a favourite through the save.
    EXPECT_TRUE(asset.isFavorite);
    EXPECT_EQ(loan.openingBalance, MoneyAmount::dollars(-350000));
    EXPECT_EQ(stored.accountId, loan.id);
    EXPECT_EQ(stored.linkedAssetAccountId, asset.id);
    const std::vector<AssetValuation> valuations = m_loans.fetchAssetValuations(asset.id);
    ASSERT_EQ(valuations.size(), 1U);
    // 400,000 is the valuation's figure, kept apart from the asset's opening balance of 450,000.
    EXPECT_EQ(valuations[0].marketValue, MoneyAmount::dollars(400000));
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id), stored);
}

} // namespace
