/*
 * Holds the state of the form that creates, edits or deletes an account, and moves it to and from
 * the vault. The setters share one helper that emits formChanged only on a real change. populate
 * copies the existing account and its loan terms into the fields and takes a snapshot of them.
 * Amounts and rates stay as text in the display locale until save reads them back; it stops at the
 * first invalid one, writes the account, then any loan terms, and emits saved when no step failed.
 */
#include "ViewModels/Ledger/AccountEditorViewModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Ledger/AccountSummary.h"
#include "Models/Values/MoneyAmount.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Models/Values/FixedDecimalText.h"
#include "ViewModels/Common/TextTrimming.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillfen {

namespace {

using ledra::AccountType;
using ledra::MoneyAmount;

const QString kOpeningBalanceMessage = QStringLiteral("Please enter a valid opening balance.");
const QString kCreditLimitMessage = QStringLiteral("Please enter a valid credit limit.");
const QString kRateMessage = QStringLiteral("Please enter a valid interest rate between 0 and 100%.");

bool isInvestmentType(AccountType type) {
    return type == AccountType::investment || type == AccountType::retirement || type == AccountType::education;
}

bool isCreditType(AccountType type) {
    return type == AccountType::creditCard || type == AccountType::lineOfCredit;
}

} // namespace

// GoogleTest looks up a function of this name and signature through the argument's namespace to
// print a value in a failed assertion, so it stays outside the anonymous namespace.
void PrintTo(const InterestRateReading& reading, std::ostream* out) {
    *out << "InterestRateReading{rate: ";
    if (reading.rate)
        *out << *reading.rate;
    else
        *out << "none";
    *out << ", error: " << (reading.error ? reading.error->toStdString() : std::string("none")) << "}";
}

// Passing an existing account does not fill the form; the fields keep their starting values until
// populate runs.
AccountEditorViewModel::AccountEditorViewModel(ledra::LedraVault& vault, std::optional<ledra::Account> existingAccount,
                                               QObject* parent)
    : QObject(parent), m_vault(vault), m_existingAccount(std::move(existingAccount)),
      m_openingDate(ledra::LocalDate::today()) {
    // The starting amounts in the display locale's form, so that they read as typed text does.
    m_openingBalanceText = fieldText(MoneyAmount::zero());
    m_loanMonthlyEscrowText = fieldText(MoneyAmount::zero());
    // Taken after the two amounts are set, so that the starting zeros belong to the snapshot.
    m_populatedFields = formFields();
}

AccountEditorViewModel::FormFields AccountEditorViewModel::formFields() const {
    // The values are matched to FormFields by position, so a new form field has to go in the same
    // place in both. The error message is not among them, and showing one therefore does not alter
    // the form's contents.
    return {m_name,           m_type,          m_institutionName,  m_accountNumberLast4,    m_openingBalanceText,
            m_openingDate,    m_creditLimitText, m_interestRateText, m_loanType,            m_loanTermMonths,
            m_loanMonthlyEscrowText, m_isFavorite, m_isClosed,       m_notes};
}

template <typename T> void AccountEditorViewModel::assign(T& field, const T& value) {
    // Writing back the value a field already has emits nothing, which keeps a view that echoes its
    // own text from setting off a loop of signals. The field is stored before the signal, so a
    // slot reads the new value.
    if (field == value) return;
    field = value;
    Q_EMIT formChanged();
}

void AccountEditorViewModel::setName(const QString& name) { assign(m_name, name); }
void AccountEditorViewModel::setType(AccountType type) { assign(m_type, type); }
void AccountEditorViewModel::setInstitutionName(const QString& text) { assign(m_institutionName, text); }
void AccountEditorViewModel::setAccountNumberLast4(const QString& text) { assign(m_accountNumberLast4, text); }
void AccountEditorViewModel::setOpeningBalanceText(const QString& text) { assign(m_openingBalanceText, text); }
void AccountEditorViewModel::setOpeningDate(const ledra::LocalDate& date) { assign(m_openingDate, date); }
void AccountEditorViewModel::setCreditLimitText(const QString& text) { assign(m_creditLimitText, text); }
void AccountEditorViewModel::setInterestRateText(const QString& text) { assign(m_interestRateText, text); }
void AccountEditorViewModel::setLoanType(ledra::LoanType type) { assign(m_loanType, type); }
void AccountEditorViewModel::setLoanMonthlyEscrowText(const QString& text) { assign(m_loanMonthlyEscrowText, text); }
void AccountEditorViewModel::setFavorite(bool favorite) { assign(m_isFavorite, favorite); }
void AccountEditorViewModel::setClosed(bool closed) { assign(m_isClosed, closed); }
void AccountEditorViewModel::setNotes(const QString& notes) { assign(m_notes, notes); }
// A new message is announced through formChanged as well; setting the same message again emits
// nothing.
void AccountEditorViewModel::setErrorMessage(std::optional<QString> message) { assign(m_errorMessage, message); }

// MARK: What the form shows

QString AccountEditorViewModel::title() const {
    return isEditMode() ? QStringLiteral("Edit Account") : QStringLiteral("New Account");
}

QString AccountEditorViewModel::saveButtonTitle() const {
    return isEditMode() ? QStringLiteral("Save Changes") : QStringLiteral("Create Account");
}

int AccountEditorViewModel::sheetHeight() const {
    return m_type == AccountType::loan ? kLoanSheetHeight : kSheetHeight;
}

QString AccountEditorViewModel::openingBalanceLabel() const {
    return m_type == AccountType::loan ? QStringLiteral("Loan Principal / Opening Balance")
                                       : QStringLiteral("Opening Balance");
}

bool AccountEditorViewModel::showsLoanNote() const {
    // Limited to a loan being created, the case in which save turns a principal typed without a
    // sign into a negative balance.
    return m_type == AccountType::loan && !isEditMode();
}

std::optional<QString> AccountEditorViewModel::negativeBalanceWarning() const {
    // A new loan gets no warning, since save negates its principal by itself.
    if (!ledra::isLiability(m_type) || showsLoanNote()) return std::nullopt;
    const std::optional<MoneyAmount> amount = readTypedAmount(m_openingBalanceText);
    // Text that does not read as an amount gives no warning here; save reports it.
    if (!amount || !amount->isPositive()) return std::nullopt;
    // The plural is only the "s" of the fixed text: "line of credits", "liabilitys".
    return QStringLiteral("Balances owed on ") + ledra::displayName(m_type).toLower() +
           QStringLiteral("s are normally negative (e.g. ") + amount->negated().formatted(QStringLiteral("USD")) +
           QStringLiteral(").");
}

bool AccountEditorViewModel::showsInterestRateField() const {
    return ledra::supportsInterestRate(m_type);
}

QString AccountEditorViewModel::interestRateFieldLabel() const {
    return ledra::interestRateFieldLabel(m_type);
}

QString AccountEditorViewModel::ratePlaceholder() const {
    // The example rate in the display locale's form ("e.g. 0,50" under de_DE), as it is typed.
    const auto example = [](const char* rate, const char* note) {
        return QStringLiteral("e.g. ") + numberFieldText(QString::fromLatin1(rate)) + QString::fromLatin1(note);
    };
    switch (m_type) {
    case AccountType::checking: return example("0.50", " (Optional)");
    case AccountType::savings: return example("4.35", " (Optional)");
    case AccountType::creditCard:
    case AccountType::lineOfCredit: return example("21.99", " (Optional)");
    case AccountType::investment:
    case AccountType::retirement:
    case AccountType::education: return example("4.10", " (uninvested cash APY)");
    case AccountType::liability:
    case AccountType::loan: return example("6.25", "");
    case AccountType::cash:
    // These two types take the plain placeholder below. With no default label, the compiler can
    // point out an account type added later.
    case AccountType::asset: break;
    }
    return QStringLiteral("Optional");
}

bool AccountEditorViewModel::showsInvestmentCashNote() const {
    return isInvestmentType(m_type);
}

bool AccountEditorViewModel::showsCreditLimitField() const {
    return isCreditType(m_type);
}

bool AccountEditorViewModel::showsLoanSection() const {
    return m_type == AccountType::loan;
}

QString AccountEditorViewModel::loanTermLabel() const {
    // Dividing by 12.0 keeps the fraction: 30 months are 2.5 years. Both texts go into one arg
    // call, so nothing in the first can be taken for the second placeholder.
    return QStringLiteral("Term: %1 (%2 yrs)")
        .arg(countedNoun(m_loanTermMonths, QStringLiteral("month")),
             shownDecimal(static_cast<double>(m_loanTermMonths) / 12.0, 1));
}

bool AccountEditorViewModel::canStepLoanTermUp() const {
    return m_loanTermMonths < kMaximumTermMonths;
}

bool AccountEditorViewModel::canStepLoanTermDown() const {
    return m_loanTermMonths > kMinimumTermMonths;
}

bool AccountEditorViewModel::canSave() const {
    // Surrounding spaces and tabs do not make a name, but a line break does.
    return !trimmedOfSpacesAndTabs(m_name).isEmpty();
}

void AccountEditorViewModel::stepLoanTermUp() {
    // A stored term above the maximum is left as it is; without this check the clamp below would
    // lower it on a step up.
    if (!canStepLoanTermUp()) return;
    // A step that would overshoot lands on the limit, so the maximum can be reached from a term
    // that is not a whole number of steps away.
    assign(m_loanTermMonths, std::clamp(m_loanTermMonths + kTermStepMonths, kMinimumTermMonths, kMaximumTermMonths));
}

void AccountEditorViewModel::stepLoanTermDown() {
    // Likewise, a stored term below the minimum is not raised by a step down.
    if (!canStepLoanTermDown()) return;
    assign(m_loanTermMonths, std::clamp(m_loanTermMonths - kTermStepMonths, kMinimumTermMonths, kMaximumTermMonths));
}

void AccountEditorViewModel::makeNegative() {
    const std::optional<MoneyAmount> amount = readTypedAmount(m_openingBalanceText);
    // Only a positive amount is changed: 25.00 becomes -25.00, and a second call leaves it alone.
    if (!amount || !amount->isPositive()) return;
    setOpeningBalanceText(fieldText(amount->negated()));
}

// MARK: Reading and writing the vault

void AccountEditorViewModel::populate() {
    // The filling is a separate method because it returns early in several cases, and the snapshot
    // has to be taken after each of them. The loaded values, not the constructor's, then count as
    // the starting state.
    populateFields();
    m_populatedFields = formFields();
}

void AccountEditorViewModel::populateFields() {
    if (!m_existingAccount) return;
    const ledra::Account& account = *m_existingAccount;
    setName(account.name);
    setType(account.type);
    setInstitutionName(account.institutionName.value_or(QString()));
    setAccountNumberLast4(account.accountNumberLast4.value_or(QString()));
    setOpeningBalanceText(fieldText(account.openingBalance));
    setOpeningDate(account.openingDate);
    setCreditLimitText(account.creditLimit ? fieldText(*account.creditLimit) : QString());
    // Without a rate on the account the text is left alone, and the loan branch at the end looks
    // for an empty text to fill it from the terms.
    if (account.interestRate) setInterestRateText(formatRate(*account.interestRate));
    setFavorite(account.isFavorite);
    setClosed(account.isClosed);
    setNotes(account.notes.value_or(QString()));

    // Read by id whatever the account's state or type, so that a closed loan, or one whose type the
    // user changes back to loan, is saved with the terms it has rather than with new ones.
    try {
        m_existingLoanTerms = m_vault.loans().fetchLoanTerms(account.id);
        m_loanTermsUnreadable = false;
    } catch (const std::exception& error) {
        m_existingLoanTerms.reset();
        // Unreadable terms are kept apart from absent ones. save writes new terms when there are
        // none, but with this flag set it writes no terms, so those in the vault are not replaced
        // by the form's defaults.
        m_loanTermsUnreadable = true;
        setErrorMessage(QStringLiteral("The loan terms could not be read: ") + errorDescription(error));
        return;
    }
    // Having no stored terms is not an error; the loan fields keep their current values.
    if (!m_existingLoanTerms) return;
    const ledra::LoanTerms& terms = *m_existingLoanTerms;
    setLoanType(terms.loanType);
    assign(m_loanTermMonths, terms.termMonths);
    setLoanMonthlyEscrowText(fieldText(terms.monthlyEscrow));
    // The account's own rate takes precedence. The rate in the terms is used only for a loan
    // account that has none.
    if (account.type == AccountType::loan && m_interestRateText.isEmpty())
        setInterestRateText(formatRate(terms.annualInterestRate));
}

bool AccountEditorViewModel::save() {
    // Only a completely empty field counts as 0; anything else, spaces included, has to be
    // accepted by readTypedAmount.
    const QString balanceText = m_openingBalanceText.isEmpty() ? QStringLiteral("0") : m_openingBalanceText;
    std::optional<MoneyAmount> openingBalance = readTypedAmount(balanceText);
    if (!openingBalance) {
        setErrorMessage(kOpeningBalanceMessage);
        return false;
    }
    // A new loan is money owed: its principal is stored as a negative balance.
    if (!isEditMode() && m_type == AccountType::loan && !openingBalance->isNegative())
        openingBalance = openingBalance->negated();

    std::optional<MoneyAmount> creditLimit;
    // A blank limit is stored as none, which differs from a limit of zero.
    if (!trimmedOfSpacesAndTabs(m_creditLimitText).isEmpty()) {
        creditLimit = readTypedAmount(m_creditLimitText);
        if (!creditLimit) {
            setErrorMessage(kCreditLimitMessage);
            return false;
        }
    }

    // For a type that bears no interest this gives neither a rate nor an error, so text left over
    // from another type does not block the save and is not stored.
    const InterestRateReading rate = parseInterestRate(m_interestRateText, m_type);
    if (rate.error) {
        setErrorMessage(rate.error);
        return false;
    }
    // A loan's escrow that does not read is refused, never stored as zero.
    if (m_type == AccountType::loan && !typedAmountProblem(m_loanMonthlyEscrowText).isEmpty()) {
        setErrorMessage(QStringLiteral("Please enter a valid monthly escrow amount."));
        return false;
    }

    // All the typed input has been checked by now. Up to this point a failure returns false with a
    // message and leaves the vault untouched.
    ledra::Account stored;
    try {
        // A new account may already be stored when writing its loan terms fails. The next save
        // then finds it in m_createdAccount and updates it, where a second create would leave a
        // duplicate.
        const std::optional<ledra::Account>& base = m_existingAccount ? m_existingAccount : m_createdAccount;
        if (base) {
            // Editing a copy of the stored record keeps the members the form does not show.
            ledra::Account edited = *base;
            edited.name = m_name;
            edited.type = m_type;
            edited.institutionName = m_institutionName;
            edited.accountNumberLast4 = m_accountNumberLast4;
            edited.openingBalance = *openingBalance;
            edited.openingDate = m_openingDate;
            edited.creditLimit = creditLimit;
            edited.interestRate = rate.rate;
            edited.isFavorite = m_isFavorite;
            edited.isClosed = m_isClosed;
            edited.notes = m_notes;
            stored = m_vault.accounts().updateAccount(edited);
        } else {
            stored = m_vault.accounts().createAccount(m_name, m_type, QStringLiteral("USD"), m_institutionName,
                                                      m_accountNumberLast4, *openingBalance, m_openingDate,
                                                      creditLimit, rate.rate, m_isFavorite, m_notes);
        }
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
    // Recorded before the terms are written, because that step can still fail with the account
    // already in the vault.
    if (!m_existingAccount) m_createdAccount = stored;

    // A loan with neither a balance nor a rate has nothing to describe, so no terms are written.
    // Either one is enough, and a typed rate of 0 counts as a rate.
    const bool writesTerms =
        stored.type == AccountType::loan && (!stored.openingBalance.isZero() || rate.rate.has_value());
    if (writesTerms && !m_loanTermsUnreadable) {
        try {
            (void)m_vault.loans().saveLoanTerms(loanTermsFor(stored, rate.rate));
        } catch (const std::exception& error) {
            // The account stays stored although false is returned and saved is not emitted.
            // Another save updates it and tries the terms again.
            setErrorMessage(errorDescription(error));
            return false;
        }
    }
    Q_EMIT saved(stored);
    return true;
}

ledra::LoanTerms AccountEditorViewModel::loanTermsFor(const ledra::Account& stored, std::optional<double> rate) const {
    const QDateTime now = ledra::currentTimestamp();
    ledra::LoanTerms terms;
    if (m_existingLoanTerms) {
        // Everything the form does not show stays as stored.
        terms = *m_existingLoanTerms;
    } else {
        terms.id = ledra::newRecordId();
        // The balance of a loan owed is negative while the principal is kept positive: -250,000
        // gives 250,000. It is set only for new terms, so later edits of the balance leave the
        // original principal alone.
        terms.originalPrincipal = stored.openingBalance.magnitude();
        terms.annualInterestRate = 0;
        terms.startDate = m_openingDate;
    }
    terms.accountId = stored.id;
    terms.loanType = m_loanType;
    terms.termMonths = m_loanTermMonths;
    // With no rate typed, existing terms keep theirs and new ones stay at 0.
    if (rate) terms.annualInterestRate = *rate;
    // Terms that itemise their escrow keep the sum of the items; only a plain figure is typed here.
    const MoneyAmount itemisedEscrow =
        m_existingLoanTerms
            ? m_existingLoanTerms->monthlyPropertyTaxEscrow + m_existingLoanTerms->monthlyInsuranceEscrow
            : MoneyAmount();
    // Stored items of 300.00 for property tax and 100.00 for insurance give an escrow of 400.00
    // whatever the field says. Without items the typed figure is used and its sign dropped, so
    // -250 is stored as 250.
    if (itemisedEscrow.isPositive())
        terms.monthlyEscrow = itemisedEscrow;
    else
        terms.monthlyEscrow = readTypedAmount(m_loanMonthlyEscrowText).value_or(MoneyAmount()).magnitude();
    terms.createdAt = now;
    terms.updatedAt = now;
    return terms;
}

std::optional<ConfirmationRequest> AccountEditorViewModel::deleteConfirmation() {
    if (!m_existingAccount) return std::nullopt;
    std::int64_t transactionCount = 0;
    try {
        // The count is read from the vault at the moment of asking. If that fails, the error is
        // shown and no confirmation is offered, so the user is not asked to agree to a deletion of
        // unknown extent.
        transactionCount = m_vault.accounts().fetchSummary(m_existingAccount->id).transactionCount;
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return std::nullopt;
    }
    // Shared by both wordings below, so that the list of what is deleted along with the account
    // reads the same with or without transactions.
    const QString goesWithIt =
        QStringLiteral("its reconciliations, scheduled bills, statement imports, investment activity and loan terms");
    QString message;
    if (transactionCount == 0)
        message = QStringLiteral("The account has no transactions. Deleting it also deletes ") + goesWithIt + u'.';
    else
        message = QStringLiteral("Deleting it also deletes its %1 %2 and %3.")
                      .arg(transactionCount)
                      .arg(transactionCount == 1 ? QStringLiteral("transaction") : QStringLiteral("transactions"))
                      .arg(goesWithIt);
    message += QStringLiteral(" Transfers with other accounts stay in those accounts. This cannot be undone.");
    return ConfirmationRequest{.title = QStringLiteral("Delete \"") + m_existingAccount->name + QStringLiteral("\"?"),
                               .message = message,
                               .confirmLabel = QStringLiteral("Delete Account")};
}

bool AccountEditorViewModel::deleteAccount() {
    // The method does not ask for confirmation; the caller has to do that first through
    // deleteConfirmation. An account created by this form is not covered, since only the one
    // passed to the constructor can be deleted.
    if (!m_existingAccount) return false;
    try {
        m_vault.accounts().deleteAccount(m_existingAccount->id);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
    // Emitted only after the vault has deleted the account, so a listener can drop the id at once.
    Q_EMIT deleted(m_existingAccount->id);
    return true;
}

// MARK: Rate text

InterestRateReading AccountEditorViewModel::parseInterestRate(const QString& text, AccountType type) {
    if (!ledra::supportsInterestRate(type)) return {};
    QString cleaned = text.trimmed();
    // Removes every percent sign, so "6.25%" reads as 6.25 and a lone "%" counts as blank, which
    // means no rate and no error.
    cleaned.remove(QLatin1Char('%'));
    if (cleaned.isEmpty()) return {};
    const std::optional<double> value = readDecimalNumber(cleaned);
    // Both ends are allowed: 0 and the largest rate itself are accepted.
    if (!value || *value < 0 || *value > ledra::kLargestInterestRatePercent) return {.rate = std::nullopt, .error = kRateMessage};
    // -0 reads as a rate of 0, not as a negative one shown "-0.00".
    return {.rate = *value + 0.0, .error = std::nullopt};
}

QString AccountEditorViewModel::formatRate(double rate) {
    // Whole rates show two decimals, 5 as "5.00". The finiteness check is needed because infinity
    // equals its own floor.
    if (std::isfinite(rate) && rate == std::floor(rate)) return shownDecimal(rate, 2);
    QString text = shownDecimal(rate, 3);
    // Three decimals are cut to two when the last is zero: 4.35 is first "4.350" and then "4.35",
    // while 4.125 keeps all three. Just one zero is removed, so two decimals remain.
    if (text.endsWith(QLatin1Char('0'))) text.chop(1);
    return text;
}

QString AccountEditorViewModel::loanTypeLabel(ledra::LoanType type) {
    switch (type) {
    case ledra::LoanType::mortgage: return QStringLiteral("Mortgage");
    case ledra::LoanType::autoLoan: return QStringLiteral("Auto Loan");
    case ledra::LoanType::student: return QStringLiteral("Student Loan");
    case ledra::LoanType::personal: return QStringLiteral("Personal Loan");
    // Shares the return below with any value outside the enumerators.
    case ledra::LoanType::other: break;
    }
    return QStringLiteral("Other Loan");
}

} // namespace quillfen
