/*
 * Holds the loan editor's typed fields, previews the monthly cost and turns the fields into one
 * stored loan setup. populate fills the fields either with defaults for a new loan or from the
 * terms being edited, and m_existing decides between the two throughout. The previews and save
 * read the same text through the same helpers, but the previews treat unreadable text as zero
 * while save refuses it. save checks everything first and writes to the vault only in its last
 * step, so a refused form leaves nothing half stored. Failures reach the user through fail, and
 * the caller sees an empty result or false.
 */
#include "ViewModels/Loans/LoanEditorViewModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Ledger/CategoryKind.h"
#include "Models/Loans/AssetValuation.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/FixedDecimalText.h"
#include "Persistence/LedraVault.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Loans/LoanPresentation.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <exception>
#include <stdexcept>

namespace quillfen {

using ledra::MoneyAmount;

namespace {

const QString kTooLarge = QStringLiteral("Amounts above 999,999,999,999.99 cannot be stored.");

// Matches the whole "Parent : Child" name exactly and returns the first hit. A category that was
// renamed or deleted gives none, which leaves the field without a default.
std::optional<QString> categoryNamed(const std::vector<ledra::CategoryDisplayItem>& categories,
                                     const QString& fullName) {
    for (const ledra::CategoryDisplayItem& item : categories)
        if (item.fullName() == fullName)
            return item.id();
    return std::nullopt;
}

QString editText(std::optional<MoneyAmount> amount) { return amount ? fieldText(*amount) : QString(); }

// Magnitude of a monthly field; an amount above the limit fails the save.
MoneyAmount monthly(const QString& text) {
    const std::optional<MoneyAmount> amount = readAmountMagnitude(text);
    if (!amount)
        throw std::range_error(kTooLarge.toStdString());
    return *amount;
}

} // namespace

std::optional<double> readAPRText(const QString& text) { return readDecimalNumber(text); }

// Two outcomes must be kept apart: text that does not read gives zero, while none means only that
// the amount is over the limit. The sign is dropped, so -250 reads as 250. Callers that must
// refuse unreadable text have to check it before calling this, as save does.
std::optional<MoneyAmount> readAmountMagnitude(const QString& text) {
    const std::optional<MoneyAmount> parsed = readTypedAmount(text);
    if (!parsed)
        return MoneyAmount::zero();
    const MoneyAmount magnitude = parsed->magnitude();
    if (magnitude > largestLoanAmount())
        return std::nullopt;
    return magnitude;
}

LoanEditorViewModel::LoanEditorViewModel(AppState& state, ledra::LedraVault& vault,
                                         std::optional<ledra::LoanScheduleSummary> existing, QObject* parent,
                                         ledra::LocalDate today)
    : QObject(parent), m_state(state), m_vault(vault), m_existing(std::move(existing)) {
    m_fields.startDate = today;
    // The starting numbers in the display locale's form, so that they read as typed ones do.
    for (QString* text : {&m_fields.principalText, &m_fields.aprText, &m_fields.newAssetCurrentValueText,
                          &m_fields.propertyTaxEscrowText, &m_fields.insuranceEscrowText, &m_fields.legacyEscrowText,
                          &m_fields.pmiText, &m_fields.hoaText, &m_fields.escrowBalanceText,
                          &m_fields.extraPrincipalText})
        *text = numberFieldText(*text);
}

// Tells an edit from a new loan by m_existing alone, whatever the fields hold.
QString LoanEditorViewModel::title() const {
    return m_existing ? QStringLiteral("Edit ") + m_existing->account.name
                      : QStringLiteral("Add Loan & Mortgage Terms");
}

// Open liability and loan accounts, in the order of the summaries. That order matters, because
// populate preselects the first one.
std::vector<ledra::Account> LoanEditorViewModel::loanAccounts() const {
    std::vector<ledra::Account> accounts;
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        if (!summary.account.isClosed &&
            (summary.account.type == ledra::AccountType::liability || summary.account.type == ledra::AccountType::loan))
            accounts.push_back(summary.account);
    return accounts;
}

std::vector<ledra::Account> LoanEditorViewModel::assetAccounts() const {
    std::vector<ledra::Account> accounts;
    for (const ledra::AccountSummary& summary : m_state.accountSummaries())
        if (!summary.account.isClosed && summary.account.type == ledra::AccountType::asset)
            accounts.push_back(summary.account);
    return accounts;
}

// Open checking, savings and cash accounts. The first becomes the default payment account of a new
// loan.
std::vector<ledra::Account> LoanEditorViewModel::fundingAccounts() const {
    std::vector<ledra::Account> accounts;
    for (const ledra::AccountSummary& summary : m_state.accountSummaries()) {
        const ledra::AccountType type = summary.account.type;
        if (!summary.account.isClosed && (type == ledra::AccountType::checking || type == ledra::AccountType::savings ||
                                          type == ledra::AccountType::cash))
            accounts.push_back(summary.account);
    }
    return accounts;
}

std::vector<ledra::CategoryDisplayItem> LoanEditorViewModel::expenseCategories() const {
    std::vector<ledra::CategoryDisplayItem> items;
    for (const ledra::CategoryDisplayItem& item : m_state.categories())
        if (item.category.kind == ledra::CategoryKind::expense)
            items.push_back(item);
    return items;
}

// With no eligible account to pick, a new loan creates one even when createNewAccount is off.
// save, currencyCode and replaceTermsQuestion ask this method and not the flag, so that they agree
// on which account is meant.
bool LoanEditorViewModel::createsLoanAccount() const {
    return !m_existing && (m_fields.createNewAccount || loanAccounts().empty());
}

// Category defaults are looked up by name first because both paths use them: a new loan takes them
// directly, an edited one only where its terms store no category. Fields the new-loan path does
// not touch keep the values the constructor gave them.
void LoanEditorViewModel::populate() {
    const std::vector<ledra::CategoryDisplayItem>& categories = m_state.categories();
    const auto interest = categoryNamed(categories, QStringLiteral("Home & Housing : Mortgage Interest"));
    const auto tax = categoryNamed(categories, QStringLiteral("Taxes : Property Tax"));
    const auto insurance = categoryNamed(categories, QStringLiteral("Insurance : Homeowners / Renters"));
    const auto pmi = categoryNamed(categories, QStringLiteral("Home & Housing : Mortgage Insurance (PMI)"));
    const auto hoa = categoryNamed(categories, QStringLiteral("Home & Housing : HOA & Condo Fees"));
    Fields& f = m_fields;
    if (!m_existing) {
        f.createNewAccount = true;
        const std::vector<ledra::Account> loans = loanAccounts();
        // Preselected although creating an account is the default, so that turning that off
        // already has an account chosen.
        f.selectedAccountId = loans.empty() ? QString() : loans.front().id;
        const std::vector<ledra::Account> funding = fundingAccounts();
        f.paymentAccountId = funding.empty() ? std::nullopt : std::optional<QString>(funding.front().id);
        f.interestCategoryId = interest;
        f.propertyTaxCategoryId = tax;
        f.insuranceCategoryId = insurance;
        f.pmiCategoryId = pmi;
        f.hoaCategoryId = hoa;
        // The combined escrow payment has no default category of its own and shares the property
        // tax one.
        f.escrowCategoryId = tax;
        return;
    }
    const ledra::LoanTerms& terms = m_existing->terms;
    f.createNewAccount = false;
    f.selectedAccountId = m_existing->account.id;
    f.loanType = terms.loanType;
    f.termMonths = terms.termMonths;
    f.principalText = fieldText(terms.originalPrincipal);
    f.aprText = shownDecimal(terms.annualInterestRate, 3);
    f.startDate = terms.startDate;
    f.linkedAssetAccountId = terms.linkedAssetAccountId;
    f.createLinkedAsset = false;
    // A loan without a purchase price gets an empty field and not a zero, which would read as a
    // price.
    f.purchasePriceText = editText(terms.purchasePrice);
    // Escrow is stored either itemized as tax and insurance or as one combined amount, and only
    // one form is shown. Tax 300 and insurance 100 fill their own fields and leave the combined
    // field at zero; with both at zero, a stored monthlyEscrow of 450 goes into the combined
    // field. Showing both would present the same money twice, since save also writes the itemized
    // sum to monthlyEscrow.
    bool itemized = false;
    try {
        itemized = (terms.monthlyPropertyTaxEscrow + terms.monthlyInsuranceEscrow).isPositive();
    } catch (const std::overflow_error&) {
        // A sum too large to represent still means the parts are there, so they are shown
        // itemized.
        itemized = true;
    }
    if (!itemized) {
        f.propertyTaxEscrowText = fieldText(MoneyAmount::zero());
        f.insuranceEscrowText = fieldText(MoneyAmount::zero());
        f.legacyEscrowText = fieldText(terms.monthlyEscrow);
    } else {
        f.propertyTaxEscrowText = fieldText(terms.monthlyPropertyTaxEscrow);
        f.insuranceEscrowText = fieldText(terms.monthlyInsuranceEscrow);
        f.legacyEscrowText = fieldText(MoneyAmount::zero());
    }
    f.pmiText = fieldText(terms.monthlyPMI);
    f.hoaText = fieldText(terms.monthlyHOA);
    f.escrowBalanceText = fieldText(terms.escrowBalance);
    f.extraPrincipalText = fieldText(terms.extraMonthlyPrincipal);
    f.paymentAccountId = terms.paymentAccountId;
    f.interestCategoryId = terms.interestCategoryId ? terms.interestCategoryId : interest;
    f.propertyTaxCategoryId = terms.propertyTaxCategoryId ? terms.propertyTaxCategoryId : tax;
    f.insuranceCategoryId = terms.insuranceCategoryId ? terms.insuranceCategoryId : insurance;
    f.pmiCategoryId = terms.pmiCategoryId ? terms.pmiCategoryId : pmi;
    f.hoaCategoryId = terms.hoaCategoryId ? terms.hoaCategoryId : hoa;
    f.escrowCategoryId = terms.escrowCategoryId ? terms.escrowCategoryId : tax;
}

// Creating an asset and linking an existing one exclude each other, so the earlier choice is
// cleared. The suggested name follows the loan type but never replaces a name already entered.
void LoanEditorViewModel::createLinkedAssetTurnedOn() {
    m_fields.linkedAssetAccountId.reset();
    if (m_fields.newAssetName.isEmpty())
        m_fields.newAssetName = m_fields.loanType == ledra::LoanType::mortgage ? QStringLiteral("Primary Residence")
                                                                               : QStringLiteral("Financed Asset");
}

// An edited loan uses its own account's currency, and a new loan on an existing account uses that
// account's. A loan account still to be created has none yet and gets USD, as does a selected id
// that is not among the open loan accounts.
QString LoanEditorViewModel::currencyCode() const {
    if (m_existing)
        return m_existing->account.currencyCode;
    if (!createsLoanAccount())
        for (const ledra::Account& account : loanAccounts())
            if (account.id == m_fields.selectedAccountId)
                return account.currencyCode;
    return QStringLiteral("USD");
}

// None only when the principal is over the limit. An unreadable principal counts as zero and an
// unreadable APR as 0 percent, so the preview keeps working while the user is still typing.
std::optional<MoneyAmount> LoanEditorViewModel::previewMonthlyPI() const {
    const std::optional<MoneyAmount> principal = readAmountMagnitude(m_fields.principalText);
    if (!principal)
        return std::nullopt;
    return ledra::LoanAndDebtEngine::monthlyPrincipalAndInterest(*principal, readAPRText(m_fields.aprText).value_or(0),
                                                                 m_fields.termMonths);
}

// Adds principal and interest, escrow, PMI, HOA and extra principal. Tax and insurance, when their
// sum is positive, replace the combined escrow: 1,200 + (300 + 100) + 50 PMI + 100 extra gives
// 1,750 even if the combined field says 450. With tax and insurance at zero the 450 counts
// instead, giving 1,800. This must stay the same choice that save makes for monthlyEscrow.
std::optional<MoneyAmount> LoanEditorViewModel::previewTotalMonthly() const {
    try {
        const std::optional<MoneyAmount> pi = previewMonthlyPI();
        if (!pi)
            return std::nullopt;
        const MoneyAmount tax = monthly(m_fields.propertyTaxEscrowText);
        const MoneyAmount insurance = monthly(m_fields.insuranceEscrowText);
        const MoneyAmount itemized = tax + insurance;
        const MoneyAmount escrow = itemized.isPositive() ? itemized : monthly(m_fields.legacyEscrowText);
        return *pi + escrow + monthly(m_fields.pmiText) + monthly(m_fields.hoaText) +
               monthly(m_fields.extraPrincipalText);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Asked only when a new loan is put on an existing account, the one case where save could
// overwrite terms the user has not opened here. It reads the vault but changes nothing; asking the
// user is up to the caller, as save does not check again.
std::optional<QString> LoanEditorViewModel::replaceTermsQuestion() const {
    if (m_existing || createsLoanAccount() || m_fields.selectedAccountId.isEmpty())
        return std::nullopt;
    if (!m_vault.loans().fetchLoanTerms(m_fields.selectedAccountId))
        return std::nullopt;
    // The id stands in for the name when the account is not among the open loan accounts.
    QString name = m_fields.selectedAccountId;
    for (const ledra::Account& account : loanAccounts())
        if (account.id == m_fields.selectedAccountId)
            name = account.name;
    return name + QStringLiteral(" already has loan terms. Saving replaces them with these terms.");
}

// Emits even when the message is the same as before, so a second failed attempt is announced too.
void LoanEditorViewModel::fail(const QString& message) {
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

// Returns the id of the account that holds the stored terms, or none after fail has set a message.
// The checks stop at the first problem, so the user sees one message at a time, in the order of
// the steps below.
std::optional<QString> LoanEditorViewModel::save() {
    const Fields& f = m_fields;
    // 1. Principal.
    const std::optional<MoneyAmount> parsedPrincipal = readTypedAmount(f.principalText);
    // Zero and unreadable text are both refused here, unlike in the preview. A typed minus is
    // accepted and dropped, so -250,000 is a principal of 250,000.
    if (!parsedPrincipal || !parsedPrincipal->magnitude().isPositive() ||
        parsedPrincipal->magnitude() > largestLoanAmount()) {
        fail(QStringLiteral("Please enter a valid principal amount."));
        return std::nullopt;
    }
    const MoneyAmount principal = parsedPrincipal->magnitude();
    // 2. APR, a percent a year from 0 to 100.
    const std::optional<double> apr = readAPRText(f.aprText);
    if (!apr || *apr < 0 || *apr > 100) {
        fail(QStringLiteral("Please enter a valid APR percentage."));
        return std::nullopt;
    }
    // 3. The other amounts: text that does not read is refused, never taken as zero.
    const struct {
        const QString& text;
        const char* what;
    } typedAmounts[] = {{f.propertyTaxEscrowText, "property tax escrow"},
                        {f.insuranceEscrowText, "homeowners insurance escrow"},
                        {f.legacyEscrowText, "monthly escrow"},
                        {f.pmiText, "PMI amount"},
                        {f.hoaText, "HOA amount"},
                        {f.extraPrincipalText, "extra monthly principal"},
                        {f.escrowBalanceText, "escrow account balance"},
                        {f.purchasePriceText, "purchase price"}};
    // Has to run before the amounts are read below, because monthly turns unreadable text into
    // zero and the mistake would be stored without notice.
    for (const auto& typed : typedAmounts)
        if (!typedNumberProblem(typed.text).isEmpty()) {
            fail(QStringLiteral("Please enter a valid %1.").arg(QLatin1String(typed.what)));
            return std::nullopt;
        }
    ledra::LoanTerms terms;
    std::optional<MoneyAmount> purchasePrice;
    MoneyAmount escrowBalance;
    // Over-limit amounts and overflow in the sums both surface as exceptions, and all of them end
    // in the one message about the limit.
    try {
        terms.monthlyPropertyTaxEscrow = monthly(f.propertyTaxEscrowText);
        terms.monthlyInsuranceEscrow = monthly(f.insuranceEscrowText);
        const MoneyAmount itemized = terms.monthlyPropertyTaxEscrow + terms.monthlyInsuranceEscrow;
        // Itemized escrow wins over the combined field, and its sum is what gets stored: 300 and
        // 100 store 400. The combined field counts only when both parts are zero.
        terms.monthlyEscrow = itemized.isPositive() ? itemized : monthly(f.legacyEscrowText);
        terms.monthlyPMI = monthly(f.pmiText);
        terms.monthlyHOA = monthly(f.hoaText);
        terms.extraMonthlyPrincipal = monthly(f.extraPrincipalText);
        // The one amount here that keeps its sign, so an overdrawn escrow account of -150 stays
        // -150. That is why it bypasses monthly and tests its magnitude against the limit itself.
        escrowBalance = readTypedAmount(f.escrowBalanceText).value_or(MoneyAmount::zero());
        if (escrowBalance.magnitude() > largestLoanAmount())
            throw std::range_error(kTooLarge.toStdString());
        // Text that yields no amount leaves the price unset instead of zero, and the asset step
        // below depends on telling these apart.
        if (const std::optional<MoneyAmount> parsed = readTypedAmount(f.purchasePriceText)) {
            purchasePrice = parsed->magnitude();
            if (*purchasePrice > largestLoanAmount())
                throw std::range_error(kTooLarge.toStdString());
        }
    } catch (const std::exception&) {
        fail(kTooLarge);
        return std::nullopt;
    }

    ledra::LoanService::LoanSetup setup;
    // Taken once so that a new asset account and a new loan account get the same currency.
    const QString currency = currencyCode();
    // 4. Linked asset.
    if (f.createLinkedAsset) {
        const QString name = f.newAssetName.trimmed();
        if (name.isEmpty()) {
            fail(QStringLiteral("Please enter a name for the new linked Asset account."));
            return std::nullopt;
        }
        const std::optional<MoneyAmount> value = readTypedAmount(f.newAssetCurrentValueText);
        if (!value || !value->magnitude().isPositive() || value->magnitude() > largestLoanAmount()) {
            fail(QStringLiteral("Please enter a valid current market value for the linked Asset account."));
            return std::nullopt;
        }
        setup.newAsset = ledra::LoanService::LoanSetup::NewAccount{.name = name,
                                                                   .currencyCode = currency,
                                                                   .institutionName = std::nullopt,
                                                                   .openingBalance = value->magnitude(),
                                                                   .openingDate = f.startDate,
                                                                   .interestRate = std::nullopt};
        // A purchase price takes precedence over the current value for the first valuation. With a
        // price of 400,000 and a value of 450,000 the account opens at 450,000 but the valuation
        // records 400,000; without a price both are 450,000.
        setup.firstValuation = ledra::AssetValuation{.id = ledra::newRecordId(),
                                                     .valuationDate = f.startDate,
                                                     .marketValue = purchasePrice.value_or(value->magnitude()),
                                                     .source = purchasePrice ? QStringLiteral("Purchase Price")
                                                                             : QStringLiteral("Initial Valuation"),
                                                     .createdAt = QDateTime::currentDateTimeUtc()};
        // Without a typed price, the current value becomes the purchase price stored in the terms.
        purchasePrice = setup.firstValuation->marketValue;
    } else {
        terms.linkedAssetAccountId = f.linkedAssetAccountId;
    }
    // 5. Loan account.
    if (m_existing) {
        // The account of an edited loan is fixed, so selectedAccountId is not consulted.
        terms.accountId = m_existing->account.id;
    } else if (createsLoanAccount()) {
        const QString name = f.newAccountName.trimmed();
        if (name.isEmpty()) {
            fail(QStringLiteral("Please enter a name for the loan account."));
            return std::nullopt;
        }
        // A debt is a negative balance: a principal of 250,000 opens the account at -250,000.
        // terms.accountId stays unset on this path, as the account does not exist yet.
        setup.newLoanAccount = ledra::LoanService::LoanSetup::NewAccount{.name = name,
                                                                         .currencyCode = currency,
                                                                         .institutionName = f.institutionName,
                                                                         .openingBalance = principal.negated(),
                                                                         .openingDate = f.startDate,
                                                                         .interestRate = *apr};
    } else {
        terms.accountId = f.selectedAccountId;
    }
    // 6. The terms, stored with the accounts in one write.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // An edit keeps the id of the terms it started from; a new loan gets a fresh one.
    terms.id = m_existing ? m_existing->terms.id : ledra::newRecordId();
    terms.loanType = f.loanType;
    terms.originalPrincipal = principal;
    terms.annualInterestRate = *apr;
    terms.termMonths = f.termMonths;
    terms.startDate = f.startDate;
    terms.interestCategoryId = f.interestCategoryId;
    // With no escrow category chosen, the combined escrow falls back to the property tax category,
    // the same pairing populate uses.
    terms.escrowCategoryId = f.escrowCategoryId ? f.escrowCategoryId : f.propertyTaxCategoryId;
    terms.paymentAccountId = f.paymentAccountId;
    terms.purchasePrice = purchasePrice;
    terms.propertyTaxCategoryId = f.propertyTaxCategoryId;
    terms.insuranceCategoryId = f.insuranceCategoryId;
    terms.pmiCategoryId = f.pmiCategoryId;
    terms.hoaCategoryId = f.hoaCategoryId;
    terms.escrowBalance = escrowBalance;
    terms.createdAt = now;
    terms.updatedAt = now;
    setup.terms = terms;
    try {
        const ledra::LoanTerms stored = m_vault.loans().saveLoanSetup(setup);
        // Read from the stored terms and not the local ones, which carry no account id when the
        // account was just created.
        return stored.accountId;
    } catch (const std::exception& error) {
        fail(errorDescription(error));
        return std::nullopt;
    }
}

// Deletes by account id, and this method asks for no confirmation. False comes without a message
// when there are no saved terms to remove, and with one when the delete throws. m_existing stays
// set after a success, so the editor still describes the removed loan and should be closed by the
// caller.
bool LoanEditorViewModel::removeTerms() {
    if (!m_existing)
        return false;
    try {
        m_vault.loans().deleteLoanTerms(m_existing->account.id);
        return true;
    } catch (const std::exception& error) {
        fail(errorDescription(error));
        return false;
    }
}

} // namespace quillfen
