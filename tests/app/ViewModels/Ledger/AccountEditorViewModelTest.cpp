/*
 * Checks the account form from typed text to stored rows, against an in-memory vault. A test opens
 * the form through editor(), sets fields the way a user would, calls save(), and then compares the
 * account the saved signal carries with what the vault and the loan service hold. Loans get the
 * most attention because one save writes two records, the account and its loan terms, and the
 * second can fail after the first is stored. The remaining tests cover the parts that need no
 * save: reading and formatting rates, which fields a type shows, and the warnings. Expected texts
 * are US English unless a test switches the default locale, and then it restores it.
 */
#include "ViewModels/Ledger/AccountEditorViewModel.h"

#include "AccountScreensTestSupport.h"
#include "Models/Ledger/AccountSummary.h"
#include "Persistence/LedraVault.h"
#include "Services/Loans/LoanService.h"

#include <QSignalSpy>

#include <QLocale>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillfen;
using namespace quillfen::screentest;
using ledra::AccountType;
using ledra::LoanType;
using ledra::MoneyAmount;

namespace {

MoneyAmount dollars(std::int64_t units) { return MoneyAmount::dollars(units); }

// GoogleTest builds a new fixture for each test, so each one starts with an empty vault and
// accounts never carry over.
class AccountEditorViewModelTest : public ::testing::Test {
protected:
    // Without an account the form creates one; with an account it edits it. populate() loads the
    // form's contents, including the stored loan terms, so it has to run before a test reads or
    // changes a field.
    std::unique_ptr<AccountEditorViewModel> editor(std::optional<ledra::Account> account = std::nullopt) {
        auto vm = std::make_unique<AccountEditorViewModel>(*m_vault, std::move(account));
        vm->populate();
        return vm;
    }

    // Saves and answers the account handed to onSaved, failing the test when the save fails.
    ledra::Account saved(AccountEditorViewModel& vm) {
        // The spy has to be in place before save(), which emits the signal while it runs.
        QSignalSpy spy(&vm, &AccountEditorViewModel::saved);
        EXPECT_TRUE(vm.save()) << vm.errorMessage().value_or(QString()).toStdString();
        EXPECT_EQ(spy.count(), 1);
        // When the save failed there is no signal to read, so an empty account is returned and the
        // test goes on to report its own mismatches.
        return spy.isEmpty() ? ledra::Account{} : spy.front().front().value<ledra::Account>();
    }

    // Gives the loan terms with values in fields the account form does not show, so that a save
    // which drops one is noticed. The itemised escrow, 300 tax plus 100 insurance, differs from
    // the monthly figure of 380 on purpose: it shows whether a save recomputes the total. The
    // payment account is a second account in the vault, which matters to a test that counts
    // accounts.
    ledra::LoanTerms storeTerms(const ledra::Account& loan) {
        ledra::LoanTerms terms{.id = ledra::newRecordId(),
                               .accountId = loan.id,
                               .loanType = LoanType::student,
                               .originalPrincipal = dollars(300000),
                               .annualInterestRate = 6.375,
                               .termMonths = 240,
                               .startDate = ledra::LocalDate(2019, 8, 1),
                               .monthlyEscrow = dollars(380),
                               .extraMonthlyPrincipal = dollars(25),
                               .paymentAccountId = createAccount(*m_vault, {.name = QStringLiteral("Pay From")}).id,
                               .purchasePrice = dollars(350000),
                               .monthlyPropertyTaxEscrow = dollars(300),
                               .monthlyInsuranceEscrow = dollars(100),
                               .monthlyPMI = dollars(45),
                               .monthlyHOA = dollars(60),
                               .escrowBalance = dollars(1200),
                               .createdAt = QDateTime(QDate(2019, 8, 1), QTime(9, 0), Qt::UTC),
                               .updatedAt = QDateTime(QDate(2019, 8, 1), QTime(9, 0), Qt::UTC)};
        return m_loans.saveLoanTerms(terms);
    }

    // A debt is stored as a negative balance. There is no rate by default, so a test can tell the
    // account's own rate from the one in the terms.
    ledra::Account loanAccount(MoneyAmount opening = dollars(-280000), std::optional<double> rate = std::nullopt) {
        return createAccount(*m_vault, {.name = QStringLiteral("Home Loan"),
                                        .type = AccountType::loan,
                                        .openingBalance = opening,
                                        .interestRate = rate});
    }

    // Declared before the loan service, which is built from the vault's writer and must be
    // destroyed before it.
    std::unique_ptr<ledra::LedraVault> m_vault = ledra::LedraVault::makeInMemory();
    ledra::LoanService m_loans{m_vault->dbWriter()};
};

// Everything but the time of the save stays as stored.
void expectSameTerms(ledra::LoanTerms actual, const ledra::LoanTerms& expected) {
    // Not strictly greater, because both saves can fall on the same clock reading.
    EXPECT_GE(actual.updatedAt, expected.updatedAt);
    // Copying the one field that may differ lets the next line compare the whole record, including
    // fields added later.
    actual.updatedAt = expected.updatedAt;
    EXPECT_EQ(actual, expected);
}

// Goes round the full circle: typed, stored, shown again, edited, stored again.
TEST_F(AccountEditorViewModelTest, CreateStoresEveryFieldAndEditingShowsThemAgain) {
    auto create = editor();
    create->setName(QStringLiteral("  Travel Card "));
    create->setType(AccountType::creditCard);
    create->setInstitutionName(QStringLiteral("Harbor Bank"));
    create->setAccountNumberLast4(QStringLiteral("4821"));
    // The texts carry a currency sign, a thousands separator, a percent sign and outer spaces, all
    // of which have to be read away before storing.
    create->setOpeningBalanceText(QStringLiteral("500"));
    create->setOpeningDate(ledra::LocalDate(2023, 11, 5));
    create->setCreditLimitText(QStringLiteral("$12,000"));
    create->setInterestRateText(QStringLiteral("21.99%"));
    create->setFavorite(false);
    create->setNotes(QStringLiteral("Annual fee in March"));
    const ledra::Account account = saved(*create);

    // The warning is advice only: a card's positive balance is stored as typed.
    EXPECT_EQ(m_vault->accounts().fetchAccount(account.id), account);
    EXPECT_EQ(account.name, QStringLiteral("Travel Card"));
    EXPECT_EQ(account.type, AccountType::creditCard);
    EXPECT_EQ(account.currencyCode, QStringLiteral("USD"));
    EXPECT_EQ(account.institutionName, QStringLiteral("Harbor Bank"));
    EXPECT_EQ(account.accountNumberLast4, QStringLiteral("4821"));
    EXPECT_EQ(account.openingBalance, dollars(500));
    EXPECT_EQ(account.openingDate, ledra::LocalDate(2023, 11, 5));
    EXPECT_EQ(account.creditLimit, dollars(12000));
    EXPECT_EQ(account.interestRate, 21.99);
    EXPECT_FALSE(account.isFavorite);
    EXPECT_FALSE(account.isClosed);
    EXPECT_EQ(account.notes, QStringLiteral("Annual fee in March"));
    // Loan terms belong to loans; a card must not get any.
    EXPECT_EQ(m_loans.fetchLoanTerms(account.id), std::nullopt);

    auto edit = editor(account);
    EXPECT_EQ(edit->title(), QStringLiteral("Edit Account"));
    EXPECT_EQ(edit->saveButtonTitle(), QStringLiteral("Save Changes"));
    EXPECT_EQ(edit->name(), QStringLiteral("Travel Card"));
    EXPECT_EQ(edit->type(), AccountType::creditCard);
    EXPECT_EQ(edit->institutionName(), QStringLiteral("Harbor Bank"));
    EXPECT_EQ(edit->accountNumberLast4(), QStringLiteral("4821"));
    // The form shows the amount in its own format, with two decimals and no separators, not the
    // text typed at creation.
    EXPECT_EQ(edit->openingBalanceText(), QStringLiteral("500.00"));
    EXPECT_EQ(edit->openingDate(), ledra::LocalDate(2023, 11, 5));
    EXPECT_EQ(edit->creditLimitText(), QStringLiteral("12000.00"));
    EXPECT_EQ(edit->interestRateText(), QStringLiteral("21.99"));
    EXPECT_FALSE(edit->isFavorite());
    EXPECT_EQ(edit->notes(), QStringLiteral("Annual fee in March"));

    // Closing, the favourite flag and the texts travel in the one update; id, currency, sort order
    // and creation time stay.
    edit->setClosed(true);
    edit->setFavorite(true);
    // A text of spaces is stored as no institution at all, not as an empty name.
    edit->setInstitutionName(QStringLiteral("  "));
    edit->setType(AccountType::checking);
    const ledra::Account updated = saved(*edit);
    EXPECT_EQ(updated.id, account.id);
    EXPECT_EQ(updated.sortOrder, account.sortOrder);
    EXPECT_EQ(updated.createdAt, account.createdAt);
    EXPECT_TRUE(updated.isClosed);
    EXPECT_TRUE(updated.isFavorite);
    EXPECT_EQ(updated.institutionName, std::nullopt);
    // Typed while the field showed, kept after the type lost it.
    EXPECT_EQ(updated.creditLimit, dollars(12000));
    // Passing true includes closed accounts, so the account just closed is counted. A size of 1
    // proves that the edit updated the row and did not add one.
    EXPECT_EQ(m_vault->accounts().fetchAllAccounts(true).size(), 1u);
}

// A loan's escrow is read in the display locale; text that is none refuses the save with the
// sentence naming it, and nothing is stored, never an escrow of zero.
TEST_F(AccountEditorViewModelTest, ALoanEscrowThatDoesNotReadIsRefused) {
    // Taken before the default changes, so that it still holds the locale to go back to.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // In German the comma is the decimal sign and the dot separates thousands, so "12.50" is not a
    // number while "12,50" is. The refused texts come first: their checks need an empty vault, and
    // the accepted one then finds exactly one account.
    const struct {
        const char* typed;
        std::optional<MoneyAmount> stored; // none: refused
    } cases[] = {{"12.50", std::nullopt}, {"abc", std::nullopt}, {"12,50", MoneyAmount::cents(1250)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Created after the switch, because the default texts are written in the current locale:
        // "0,00", not "0.00".
        auto create = editor();
        EXPECT_EQ(create->loanMonthlyEscrowText(), QStringLiteral("0,00"));
        EXPECT_EQ(create->openingBalanceText(), QStringLiteral("0,00"));
        create->setName(QStringLiteral("Car Loan"));
        create->setType(AccountType::loan);
        create->setOpeningBalanceText(QStringLiteral("1.000,00"));
        create->setLoanMonthlyEscrowText(QString::fromUtf8(c.typed));
        const bool stored = create->save();
        EXPECT_EQ(stored, c.stored.has_value());
        if (!c.stored) {
            EXPECT_EQ(create->errorMessage(), QStringLiteral("Please enter a valid monthly escrow amount."));
            EXPECT_TRUE(m_vault->accounts().fetchAllAccounts(true).empty());
            continue;
        }
        const auto accounts = m_vault->accounts().fetchAllAccounts(true);
        ASSERT_EQ(accounts.size(), 1u);
        const auto terms = m_loans.fetchLoanTerms(accounts[0].id);
        ASSERT_TRUE(terms.has_value());
        EXPECT_EQ(terms->monthlyEscrow, *c.stored);
    }
    QLocale::setDefault(previous);
}

// The loan is typed as a positive amount and stored as a debt: the account gets -250,000 and the
// terms a principal of 250,000. The opening date becomes the start date, and the rate goes to both
// records.
TEST_F(AccountEditorViewModelTest, NewLoanStoresANegativeBalanceAndTermsFromTheForm) {
    auto create = editor();
    create->setName(QStringLiteral("Home Loan"));
    create->setType(AccountType::loan);
    create->setOpeningBalanceText(QStringLiteral("250,000"));
    create->setInterestRateText(QStringLiteral("6.5"));
    create->setOpeningDate(ledra::LocalDate(2024, 3, 1));
    create->setLoanType(LoanType::autoLoan);
    // One step is a year, so the default of 360 months becomes 348.
    create->stepLoanTermDown();
    // The sign is dropped: an escrow of -412.50 is stored as 412.50.
    create->setLoanMonthlyEscrowText(QStringLiteral("-412.50"));
    const ledra::Account loan = saved(*create);
    EXPECT_EQ(loan.openingBalance, dollars(-250000));
    EXPECT_EQ(loan.interestRate, 6.5);

    const auto terms = m_loans.fetchLoanTerms(loan.id);
    ASSERT_TRUE(terms.has_value());
    EXPECT_FALSE(terms->id.isEmpty());
    EXPECT_EQ(terms->loanType, LoanType::autoLoan);
    EXPECT_EQ(terms->originalPrincipal, dollars(250000));
    EXPECT_EQ(terms->annualInterestRate, 6.5);
    EXPECT_EQ(terms->termMonths, 348);
    EXPECT_EQ(terms->startDate, ledra::LocalDate(2024, 3, 1));
    EXPECT_EQ(terms->monthlyEscrow, MoneyAmount::cents(41250));
    EXPECT_EQ(terms->paymentAccountId, std::nullopt);
    EXPECT_EQ(terms->escrowBalance, MoneyAmount());

    // The edit form shows the stored balance with its minus sign, although the amount was typed
    // without one.
    auto edit = editor(m_vault->accounts().fetchAccount(loan.id));
    EXPECT_EQ(edit->existingLoanTerms(), terms);
    EXPECT_EQ(edit->loanType(), LoanType::autoLoan);
    EXPECT_EQ(edit->loanTermMonths(), 348);
    EXPECT_EQ(edit->loanMonthlyEscrowText(), QStringLiteral("412.50"));
    EXPECT_EQ(edit->interestRateText(), QStringLiteral("6.50"));
    EXPECT_EQ(edit->openingBalanceText(), QStringLiteral("-250000.00"));
}

// Covers the sign of the stored balance and the condition for writing terms: a principal other
// than zero, or a rate.
TEST_F(AccountEditorViewModelTest, NewLoanSignAndWhenTermsAreWritten) {
    struct Case {
        const char* name;
        const char* balance;
        const char* rate;
        std::int64_t storedBalance;
        bool writesTerms;
    };
    // An amount of -100 stays -100, since making it a debt must not turn it positive. With a
    // balance of 0 and no rate there is nothing to describe, but a rate of 4 alone is enough for
    // terms. The last case leaves the balance empty, which reads as zero.
    const Case cases[] = {
        {"a negative principal is not negated twice", "-100", "", -100, true},
        {"zero without a rate writes no terms", "0", "", 0, false},
        {"zero with a rate writes terms", "", "4", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto create = editor();
        create->setName(QStringLiteral("Loan"));
        create->setType(AccountType::loan);
        create->setOpeningBalanceText(QString::fromLatin1(c.balance));
        create->setInterestRateText(QString::fromLatin1(c.rate));
        const ledra::Account loan = saved(*create);
        EXPECT_EQ(loan.openingBalance, dollars(c.storedBalance));
        EXPECT_EQ(m_loans.fetchLoanTerms(loan.id).has_value(), c.writesTerms);
    }
}

// The terms are read, changed in the few fields the form owns and written back, so purchase price,
// extra principal, itemised amounts and the like have to survive the edit.
TEST_F(AccountEditorViewModelTest, EditingALoanKeepsWhatTheFormDoesNotShow) {
    const ledra::Account loan = loanAccount();
    const ledra::LoanTerms stored = storeTerms(loan);
    // The rate is cleared directly in the vault, after the terms were stored, so that the terms
    // are the one place it can still come from.
    ledra::Account withoutRate = *m_vault->accounts().fetchAccount(loan.id);
    withoutRate.interestRate.reset();
    (void)m_vault->accounts().updateAccount(withoutRate);
    auto edit = editor(m_vault->accounts().fetchAccount(loan.id));
    // No account rate: the terms' rate fills the field.
    EXPECT_EQ(edit->interestRateText(), QStringLiteral("6.375"));
    // The balance may change, but the original principal in the terms stays at 300,000. The new
    // opening date likewise leaves the terms' start date alone.
    edit->setOpeningBalanceText(QStringLiteral("-275000"));
    edit->setOpeningDate(ledra::LocalDate(2024, 1, 1));
    edit->setLoanMonthlyEscrowText(QStringLiteral("999"));
    // Clearing the field does not clear the rate of the terms.
    edit->setInterestRateText(QString());
    edit->stepLoanTermUp();
    (void)saved(*edit);

    ledra::LoanTerms expected = stored;
    // One step up from the stored 240 months.
    expected.termMonths = 252;
    // Itemised escrow wins over the typed figure.
    expected.monthlyEscrow = dollars(400);
    expectSameTerms(*m_loans.fetchLoanTerms(loan.id), expected);
    // Saved without a rate, then given the terms' rate back by the loan service.
    EXPECT_EQ(m_vault->accounts().fetchAccount(loan.id)->interestRate, 6.375);
    EXPECT_EQ(m_vault->accounts().fetchAccount(loan.id)->openingBalance, dollars(-275000));

    // A loan turned into a checking account writes no terms; the stored ones stay.
    auto asChecking = editor(m_vault->accounts().fetchAccount(loan.id));
    asChecking->setType(AccountType::checking);
    asChecking->setInterestRateText(QString());
    (void)saved(*asChecking);
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id)->termMonths, 252);
}

// Closing a loan must not hide its terms from the form. If they were not loaded, saving a note
// would replace them with the form's defaults, such as a mortgage of 360 months.
TEST_F(AccountEditorViewModelTest, AClosedLoanIsSavedWithItsStoredTerms) {
    const ledra::Account loan = loanAccount(dollars(-280000), 6.375);
    const ledra::LoanTerms stored = storeTerms(loan);
    m_vault->accounts().setClosed(loan.id, true);

    auto edit = editor(m_vault->accounts().fetchAccount(loan.id));
    EXPECT_EQ(edit->existingLoanTerms(), stored);
    EXPECT_EQ(edit->loanType(), LoanType::student);
    EXPECT_EQ(edit->loanTermMonths(), 240);
    edit->setNotes(QStringLiteral("Paid off"));
    (void)saved(*edit);

    ledra::LoanTerms expected = stored;
    expected.monthlyEscrow = dollars(400); // the sum of its itemised escrow
    expectSameTerms(*m_loans.fetchLoanTerms(loan.id), expected);
}

// The stepper works from 6 to 480 months, but terms can be stored with other lengths. Opening and
// saving the form must not pull them into that range.
TEST_F(AccountEditorViewModelTest, ALoanTermOutsideTheStepperRangeIsShownAndKeptAsStored) {
    QString lastLoanId;
    // A one-month term reads "1 month", not "1 months".
    const std::pair<std::int64_t, const char*> storedTerms[] = {
        {600, "Term: 600 months (50.0 yrs)"}, {1, "Term: 1 month (0.1 yrs)"}, {3, "Term: 3 months (0.2 yrs)"}};
    for (const auto& [storedMonths, label] : storedTerms) {
        SCOPED_TRACE(storedMonths);
        const ledra::Account loan = loanAccount();
        lastLoanId = loan.id;
        ledra::LoanTerms terms = storeTerms(loan);
        terms.termMonths = storedMonths;
        (void)m_loans.saveLoanTerms(terms);

        auto edit = editor(m_vault->accounts().fetchAccount(loan.id));
        EXPECT_EQ(edit->loanTermMonths(), storedMonths);
        EXPECT_EQ(edit->loanTermLabel(), QString::fromLatin1(label));
        (void)saved(*edit);
        // Nothing was changed in the form, so the length has to come back exactly as stored.
        EXPECT_EQ(m_loans.fetchLoanTerms(loan.id)->termMonths, storedMonths);
    }
    auto edit = editor(m_vault->accounts().fetchAccount(lastLoanId));
    // The last loan of the loop has 3 months, already below the lower limit, which is why stepping
    // down is off.
    ASSERT_EQ(edit->loanTermMonths(), 3);
    EXPECT_EQ(edit->loanTermLabel(), QStringLiteral("Term: 3 months (0.2 yrs)"));
    EXPECT_FALSE(edit->canStepLoanTermDown());
    // Stepping up adds 12 to the stored value as it is: 3 + 12 = 15. The value is not first raised
    // to the minimum of 6.
    edit->stepLoanTermUp();
    EXPECT_EQ(edit->loanTermMonths(), 15);
}

// Steps that would pass a limit stop at it, and the limit then becomes the starting point for the
// next steps.
TEST_F(AccountEditorViewModelTest, TheStepperMovesByAYearWithinSixToFourHundredEighty) {
    auto create = editor();
    EXPECT_EQ(create->loanTermLabel(), QStringLiteral("Term: 360 months (30.0 yrs)"));
    // Ten steps reach 480 from 360; the last two must change nothing.
    for (int i = 0; i < 12; ++i)
        create->stepLoanTermUp();
    EXPECT_EQ(create->loanTermMonths(), 480);
    EXPECT_FALSE(create->canStepLoanTermUp());
    // 39 steps lead from 480 down to 12, and the next one would reach 0 and stops at 6. The rest
    // check that it stays there.
    for (int i = 0; i < 50; ++i)
        create->stepLoanTermDown();
    EXPECT_EQ(create->loanTermMonths(), 6);
    // Counting goes on from 6, not from a whole year: 6 + 5 × 12 = 66 months, or 5.5 years.
    create->stepLoanTermUp();
    create->stepLoanTermUp();
    create->stepLoanTermUp();
    create->stepLoanTermUp();
    create->stepLoanTermUp();
    EXPECT_EQ(create->loanTermLabel(), QStringLiteral("Term: 66 months (5.5 yrs)"));
}

// The account and its terms are written in two steps. After a failure in the second the form has
// to remember the account it made, or a second try would leave two.
TEST_F(AccountEditorViewModelTest, ARetriedCreateUpdatesTheAccountItAlreadyMade) {
    // The terms write fails once, after the account row was committed.
    m_vault->dbWriter().write([](ledra::Connection& c) {
        // A temporary trigger exists only on the connection that creates it, so it is set through
        // the writer that also stores the terms. RAISE(ABORT) undoes the insert and passes its
        // text on as the error.
        c.execute("CREATE TEMP TRIGGER refuse_terms BEFORE INSERT ON loan_terms "
                  "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    auto create = editor();
    create->setName(QStringLiteral("Car Loan"));
    create->setType(AccountType::loan);
    create->setOpeningBalanceText(QStringLiteral("18000"));
    QSignalSpy savedSpy(create.get(), &AccountEditorViewModel::saved);
    EXPECT_FALSE(create->save());
    ASSERT_TRUE(create->errorMessage().has_value());
    EXPECT_TRUE(create->errorMessage()->contains(QStringLiteral("The disk is full.")));
    // No signal yet, even though the account row exists: the save counts as done only once both
    // records are stored.
    EXPECT_EQ(savedSpy.count(), 0);
    // Shows that the first step was committed, which is the state the retry has to cope with.
    ASSERT_EQ(m_vault->accounts().fetchAllAccounts(true).size(), 1u);

    m_vault->dbWriter().write([](ledra::Connection& c) { c.execute("DROP TRIGGER temp.refuse_terms"); });
    // The new name shows that the retry writes the form's current contents to the existing row.
    create->setName(QStringLiteral("Car Loan 2024"));
    // The same form object has to be used again, since the knowledge of the account already made
    // lives in it.
    const ledra::Account loan = saved(*create);
    const auto accounts = m_vault->accounts().fetchAllAccounts(true);
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts.front().id, loan.id);
    EXPECT_EQ(loan.name, QStringLiteral("Car Loan 2024"));
    EXPECT_EQ(loan.openingBalance, dollars(-18000));
    EXPECT_EQ(m_loans.fetchLoanTerms(loan.id)->originalPrincipal, dollars(18000));
    // The form still presents itself as creating an account, although the retry was an update
    // underneath.
    EXPECT_EQ(create->title(), QStringLiteral("New Account"));
}

// Each case has one bad field, so the message can come from that field alone. A refused save
// stores nothing and leaves the typed text in place for correcting.
TEST_F(AccountEditorViewModelTest, FailedSavesSayWhyAndKeepTheForm) {
    struct Case {
        const char* name;
        const char* accountName;
        const char* balance;
        const char* creditLimit;
        const char* rate;
        const char* message;
    };
    // A balance of spaces is an error, unlike an empty one, which reads as zero further down. The
    // name of a line break passes canSave(), so save() has to catch it with its own check.
    const Case cases[] = {
        {"spaces are not an empty balance", "A", "   ", "", "", "Please enter a valid opening balance."},
        {"letters", "A", "abc", "", "", "Please enter a valid opening balance."},
        {"credit limit", "A", "0", "12.3.4", "", "Please enter a valid credit limit."},
        {"rate above 100", "A", "0", "", "100.01", "Please enter a valid interest rate between 0 and 100%."},
        {"rate of letters", "A", "0", "", "abc", "Please enter a valid interest rate between 0 and 100%."},
        {"a name of a line break", "\n", "0", "", "", "Account name cannot be empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto create = editor();
        create->setName(QString::fromLatin1(c.accountName));
        // A card shows both the credit limit and the rate, so both texts are read and can fail.
        create->setType(AccountType::creditCard);
        create->setOpeningBalanceText(QString::fromLatin1(c.balance));
        create->setCreditLimitText(QString::fromLatin1(c.creditLimit));
        create->setInterestRateText(QString::fromLatin1(c.rate));
        EXPECT_FALSE(create->save());
        EXPECT_EQ(create->errorMessage(), QString::fromLatin1(c.message));
        EXPECT_EQ(create->openingBalanceText(), QString::fromLatin1(c.balance));
    }
    // Checked after the loop, so one look covers each refused save.
    EXPECT_TRUE(m_vault->accounts().fetchAllAccounts(true).empty());

    auto empty = editor();
    empty->setName(QStringLiteral("Wallet"));
    empty->setType(AccountType::cash);
    empty->setOpeningBalanceText(QString());
    // A type without a rate field ignores the leftover text; otherwise the user would be stopped
    // by an error in a field that is not on screen.
    empty->setInterestRateText(QStringLiteral("abc")); // a cash account has no rate field
    const ledra::Account wallet = saved(*empty);
    EXPECT_EQ(wallet.openingBalance, MoneyAmount());
    EXPECT_EQ(wallet.interestRate, std::nullopt);
}

// The result has three outcomes: a rate, an error, or neither when the text is empty. Neither is
// allowed, because the rate is optional.
TEST(AccountEditorRateText, ReadsPercentsFromZeroToOneHundred) {
    const QString message = QStringLiteral("Please enter a valid interest rate between 0 and 100%.");
    struct Case {
        const char* text;
        std::optional<double> rate;
        bool fails;
    };
    // Spaces and a lone percent sign count as empty. Both limits, 0 and 100, are accepted. Words
    // that number parsers often take, such as "nan" and "inf", are refused, as are hexadecimal, a
    // doubled sign and "1e400", which is too large for a double; "1e1" is an ordinary 10.
    const Case cases[] = {
        {"", std::nullopt, false},     {"   ", std::nullopt, false}, {"%", std::nullopt, false},
        {"12%", 12.0, false},          {" 5 ", 5.0, false},          {"4.35%", 4.35, false},
        {"1e1", 10.0, false},          {"100", 100.0, false},        {"0", 0.0, false},
        {"-0", 0.0, false},            {"100.01", std::nullopt, true}, {"-1", std::nullopt, true},
        {"abc", std::nullopt, true},   {"4,35", std::nullopt, true}, {"nan", std::nullopt, true},
        {"inf", std::nullopt, true},   {"0x10", std::nullopt, true}, {"1e400", std::nullopt, true},
        {"++5", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const InterestRateReading reading =
            AccountEditorViewModel::parseInterestRate(QString::fromLatin1(c.text), AccountType::savings);
        EXPECT_EQ(reading.rate, c.rate);
        EXPECT_EQ(reading.error, c.fails ? std::optional<QString>(message) : std::nullopt);
        // Comparing -0.0 with 0.0 gives equal, so the sign needs a check of its own: "-0" has to
        // be stored as plain zero.
        if (reading.rate) {
            EXPECT_FALSE(std::signbit(*reading.rate));
        }
    }
    // These types have no rate field, so even unreadable text gives neither a rate nor an error.
    for (AccountType noRate : {AccountType::cash, AccountType::asset})
        EXPECT_EQ(AccountEditorViewModel::parseInterestRate(QStringLiteral("abc"), noRate), InterestRateReading{});
}

// Two decimals are the minimum and three the maximum: 4.1 is padded to "4.10", 4.125 keeps its
// third decimal, and 4.12345 is cut to "4.123".
TEST(AccountEditorRateText, FormatsWholeRatesWithTwoDecimalsAndOthersWithUpToThree) {
    const std::pair<double, const char*> cases[] = {
        {5, "5.00"}, {4.35, "4.35"}, {4.1, "4.10"}, {4.125, "4.125"}, {4.12345, "4.123"}, {0, "0.00"}, {6.375, "6.375"},
    };
    for (const auto& [rate, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AccountEditorViewModel::formatRate(rate), QString::fromLatin1(text));
    }
}

// Each type decides which fields appear, how they are labelled and how tall the sheet is; the loan
// section accounts for the larger height of 640.
TEST_F(AccountEditorViewModelTest, TheFormFollowsTheType) {
    struct Case {
        AccountType type;
        bool rateField;
        const char* rateLabel;
        const char* placeholder;
        bool cashNote;
        bool creditLimit;
        bool loanSection;
        int height;
    };
    // Cash and asset accounts hide the rate field but still answer with the general label and
    // placeholder. The credit limit belongs to cards and lines of credit, not to the other debts.
    const Case cases[] = {
        {AccountType::checking, true, "Interest Rate (APY %)", "e.g. 0.50 (Optional)", false, false, false, 550},
        {AccountType::savings, true, "Interest Rate (APY %)", "e.g. 4.35 (Optional)", false, false, false, 550},
        {AccountType::cash, false, "Interest Rate (APY %)", "Optional", false, false, false, 550},
        {AccountType::creditCard, true, "Interest Rate (APR %)", "e.g. 21.99 (Optional)", false, true, false, 550},
        {AccountType::lineOfCredit, true, "Interest Rate (APR %)", "e.g. 21.99 (Optional)", false, true, false, 550},
        {AccountType::investment, true, "Cash Interest Rate (APY %)", "e.g. 4.10 (uninvested cash APY)", true, false,
         false, 550},
        {AccountType::asset, false, "Interest Rate (APY %)", "Optional", false, false, false, 550},
        {AccountType::liability, true, "Interest Rate (APR %)", "e.g. 6.25", false, false, false, 550},
        {AccountType::loan, true, "Interest Rate (APR %)", "e.g. 6.25", false, false, true, 640},
    };
    // One form is switched through the types in turn, as a user would do, so anything left over
    // from the previous type would show up here.
    auto vm = editor();
    for (const Case& c : cases) {
        SCOPED_TRACE(ledra::caseName(c.type).toStdString());
        vm->setType(c.type);
        EXPECT_EQ(vm->showsInterestRateField(), c.rateField);
        EXPECT_EQ(vm->interestRateFieldLabel(), QString::fromLatin1(c.rateLabel));
        EXPECT_EQ(vm->ratePlaceholder(), QString::fromLatin1(c.placeholder));
        EXPECT_EQ(vm->showsInvestmentCashNote(), c.cashNote);
        EXPECT_EQ(vm->showsCreditLimitField(), c.creditLimit);
        EXPECT_EQ(vm->showsLoanSection(), c.loanSection);
        EXPECT_EQ(vm->sheetHeight(), c.height);
    }
    // The example rate is written as the display locale types it; the words stay.
    const QLocale previous;
    // Runs when the test is left by any path, so the German default cannot leak into later tests.
    // The locale is captured by copy.
    const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    vm->setType(AccountType::checking);
    EXPECT_EQ(vm->ratePlaceholder(), QStringLiteral("e.g. 0,50 (Optional)"));
    vm->setType(AccountType::loan);
    EXPECT_EQ(vm->ratePlaceholder(), QStringLiteral("e.g. 6,25"));
}

// Debts are kept as negative balances, so a positive one on a debt type is probably a mistake.
// Zero and negative amounts are quiet, as are types that are not debts.
TEST_F(AccountEditorViewModelTest, PositiveLiabilityBalancesAreWarnedAbout) {
    struct Case {
        const char* name;
        bool editMode;
        AccountType type;
        const char* balance;
        std::optional<QString> warning;
    };
    // The example in the warning is the typed amount with a minus sign and the usual formatting:
    // "1,500" gives -$1,500.00. A new loan gets no warning because saving turns its balance
    // negative anyway; an edited loan is stored as typed and so does get one.
    const Case cases[] = {
        {"card at zero", false, AccountType::creditCard, "0.00", std::nullopt},
        {"card owed", false, AccountType::creditCard, "-250", std::nullopt},
        {"card positive", false, AccountType::creditCard, "250",
         QStringLiteral("Balances owed on credit cards are normally negative (e.g. -$250.00).")},
        {"line of credit", false, AccountType::lineOfCredit, "1,500",
         QStringLiteral("Balances owed on line of credits are normally negative (e.g. -$1,500.00).")},
        {"liability", false, AccountType::liability, "10", 
         QStringLiteral("Balances owed on liabilitys are normally negative (e.g. -$10.00).")},
        {"new loan shows its note instead", false, AccountType::loan, "2500", std::nullopt},
        {"edited loan", true, AccountType::loan, "2500",
         QStringLiteral("Balances owed on loans are normally negative (e.g. -$2,500.00).")},
        {"savings never", false, AccountType::savings, "2500", std::nullopt},
    };
    const ledra::Account existing = createAccount(*m_vault);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is used without populate(): passing an account is enough for edit mode, and the
        // type and balance are set right below.
        AccountEditorViewModel vm(*m_vault, c.editMode ? std::optional(existing) : std::nullopt);
        vm.setType(c.type);
        vm.setOpeningBalanceText(QString::fromLatin1(c.balance));
        EXPECT_EQ(vm.negativeBalanceWarning(), c.warning);
        // The note takes the place of the warning, so it appears for new loans alone.
        EXPECT_EQ(vm.showsLoanNote(), !c.editMode && c.type == AccountType::loan);
    }

    AccountEditorViewModel vm(*m_vault, std::nullopt);
    vm.setType(AccountType::creditCard);
    vm.setOpeningBalanceText(QStringLiteral("1,250.5"));
    // Rewrites the text itself, so the amount also comes back in the form's format: "1,250.5"
    // becomes "-1250.50", and the warning goes away with it.
    vm.makeNegative();
    EXPECT_EQ(vm.openingBalanceText(), QStringLiteral("-1250.50"));
    EXPECT_EQ(vm.negativeBalanceWarning(), std::nullopt);
}

// Also fixes the contents of an untouched form: a favourite, zero amounts and a mortgage as the
// loan type.
TEST_F(AccountEditorViewModelTest, SaveNeedsANameBeyondSpacesAndTabs) {
    auto vm = editor();
    EXPECT_EQ(vm->title(), QStringLiteral("New Account"));
    EXPECT_EQ(vm->saveButtonTitle(), QStringLiteral("Create Account"));
    EXPECT_TRUE(vm->isFavorite());
    EXPECT_EQ(vm->openingBalanceText(), QStringLiteral("0.00"));
    EXPECT_EQ(vm->loanMonthlyEscrowText(), QStringLiteral("0.00"));
    EXPECT_EQ(vm->loanType(), LoanType::mortgage);
    // The button looks past spaces and tabs only. A line break therefore enables it, and the
    // refusal comes from save().
    for (const auto& [name, enabled] : {std::pair{" \t ", false}, {"", false}, {"\n", true}, {" a ", true}}) {
        SCOPED_TRACE(name);
        vm->setName(QString::fromLatin1(name));
        EXPECT_EQ(vm->canSave(), enabled);
    }
}

// The question has to say what else is lost, so it counts the account's own transactions at the
// time of asking.
TEST_F(AccountEditorViewModelTest, DeletingNamesTheAccountAndWhatGoesWithIt) {
    const ledra::Account account = createAccount(*m_vault, {.name = QStringLiteral("Old Savings")});
    insertLine(*m_vault, account.id, {.amount = dollars(10)});
    insertLine(*m_vault, account.id, {.amount = dollars(-4)});

    // The form keeps its copy of the account, which lets the same object be asked again after the
    // deletion.
    auto vm = editor(account);
    const auto request = vm->deleteConfirmation();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->title, QStringLiteral("Delete \"Old Savings\"?"));
    EXPECT_TRUE(request->message.startsWith(QStringLiteral("Deleting it also deletes its 2 transactions and its "
                                                           "reconciliations")))
        << request->message.toStdString();
    EXPECT_TRUE(request->message.contains(QStringLiteral("This cannot be undone.")));
    EXPECT_EQ(request->confirmLabel, QStringLiteral("Delete Account"));
    // A form for a new account has nothing to delete and so nothing to ask.
    EXPECT_EQ(editor()->deleteConfirmation(), std::nullopt);

    QSignalSpy deleted(vm.get(), &AccountEditorViewModel::deleted);
    EXPECT_TRUE(vm->deleteAccount());
    ASSERT_EQ(deleted.count(), 1);
    // The signal carries the id, since the account itself can no longer be fetched.
    EXPECT_EQ(deleted.front().front().toString(), account.id);
    EXPECT_EQ(m_vault->accounts().fetchAccount(account.id), std::nullopt);

    // Asking again about an account that is gone says so instead of asking.
    EXPECT_EQ(vm->deleteConfirmation(), std::nullopt);
    EXPECT_EQ(vm->errorMessage(), QStringLiteral("Account not found (") + account.id + QStringLiteral(")."));
}

} // namespace
