// The advanced retirement planner's starting figures, gathered from the vault.

#include "Models/Ledger/AccountSummary.h"
#include "Models/Loans/LoanArithmetic.h"
#include "Models/Loans/LoanTerms.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <algorithm>
#include <functional>

namespace ledra {

namespace {

constexpr const char* kAllLoanTerms = "SELECT * FROM loan_terms";

// Account types other than investment and retirement get none, so their balances enter no total.
enum class Bucket { none, taxDeferred, roth, taxable };

bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return text.contains(QLatin1String(word)); });
}

// Substring matching on the lower-cased name, where order matters: "Roth IRA" contains both "roth"
// and "ira" and lands in roth because that test runs first. With no matching word the account type
// decides: an investment account falls to taxable, a retirement account to taxDeferred.
Bucket bucketOf(const Account& account) {
    const QString name = account.name.toLower();
    if (account.type == AccountType::investment) {
        if (containsAny(name, {"roth", "hsa"}))
            return Bucket::roth;
        if (containsAny(name, {"401k", "401(k)", "403b", "ira"}))
            return Bucket::taxDeferred;
        return Bucket::taxable;
    }
    if (account.type == AccountType::retirement)
        return containsAny(name, {"roth", "hsa", "tax-free"}) ? Bucket::roth : Bucket::taxDeferred;
    return Bucket::none;
}

// The newest year with income or forms on file.
const TaxYearComputedSummary* chosenTaxYear(const TaxHubSnapshot& snapshot) {
    // The list is copied so that it can be sorted newest first. The pointer returned below leads
    // into the snapshot, so the caller must keep the snapshot alive while using it.
    std::vector<std::int64_t> years = snapshot.availableYears;
    std::sort(years.begin(), years.end(), std::greater<>());
    for (const std::int64_t year : years) {
        const auto found = snapshot.summariesByYear.find(year);
        // A listed year with no summary, or with neither income nor forms, is passed over. If 2025
        // is still blank and 2024 has income, 2024 is chosen.
        if (found != snapshot.summariesByYear.end() &&
            (found->second.grossIncome.isPositive() || !found->second.forms.empty()))
            return &found->second;
    }
    return nullptr;
}

} // namespace

// Fills only the four detected tax fields. Balances and mortgage fields keep the struct's
// defaults, so a caller must not assign the result over a seed it has already filled.
RetirementVaultSeed PlanningService::buildRetirementTaxSeed(TaxIntelligenceService& taxHub) {
    TaxHubSnapshot snapshot;
    try {
        snapshot = taxHub.fetchSnapshot();
    } catch (const std::exception&) {
        // The planner prefills with the defaults instead.
        snapshot = TaxHubSnapshot::empty();
    }
    RetirementVaultSeed seed;
    // These figures stand when no year qualifies, which includes a failed fetch. Rates are in
    // percent, so 24.0 means 24%.
    seed.detectedFilingStatus = TaxFilingStatus::marriedFilingJointly;
    seed.detectedStateTaxRatePct = 4.95;
    seed.detectedMarginalRatePct = 24.0;
    if (const TaxYearComputedSummary* year = chosenTaxYear(snapshot)) {
        seed.detectedPreTaxContribution = year->preTaxDeductions.roundedToCents();
        seed.detectedFilingStatus = year->profile.filingStatus;
        seed.detectedStateTaxRatePct = year->profile.usableStateRatePct();
        seed.detectedMarginalRatePct = year->marginalBracketRatePct;
    }
    return seed;
}

RetirementVaultSeed PlanningService::buildRetirementVaultSeed(InvestmentService& /*investments*/,
                                                              TaxIntelligenceService& taxHub) {
    using LoanArithmetic::saturatingSum;
    // Read once and used twice: to total the buckets, and further down to match each loan to its
    // account. An exception from this read is not caught here, unlike one from the tax snapshot.
    const std::vector<AccountSummary> summaries =
        m_writer.read([](Connection& connection) { return AccountService::fetchSummaries(connection, false); });

    RetirementVaultSeed seed;
    for (const AccountSummary& summary : summaries) {
        // Rounding comes before the test, so a balance that rounds to zero is skipped. Negative
        // balances are skipped too and never reduce a bucket.
        const MoneyAmount balance = summary.currentBalance.roundedToCents();
        if (!balance.isPositive())
            continue;
        switch (bucketOf(summary.account)) {
        case Bucket::taxDeferred:
            seed.taxDeferredBalance = saturatingSum(seed.taxDeferredBalance, balance);
            break;
        case Bucket::roth:
            seed.rothTaxFreeBalance = saturatingSum(seed.rothTaxFreeBalance, balance);
            break;
        case Bucket::taxable:
            seed.taxableBrokerageBalance = saturatingSum(seed.taxableBrokerageBalance, balance);
            break;
        case Bucket::none:
            break;
        }
    }

    // Copied field by field, because assigning the whole struct would wipe the bucket totals
    // gathered above.
    const RetirementVaultSeed tax = buildRetirementTaxSeed(taxHub);
    seed.detectedPreTaxContribution = tax.detectedPreTaxContribution;
    seed.detectedFilingStatus = tax.detectedFilingStatus;
    seed.detectedStateTaxRatePct = tax.detectedStateTaxRatePct;
    seed.detectedMarginalRatePct = tax.detectedMarginalRatePct;

    const std::vector<LoanTerms> loans = m_writer.read([](Connection& connection) {
        std::vector<LoanTerms> terms;
        for (LoanTerms& record : readableRecords<LoanTerms>(connection.fetchAll(kAllLoanTerms)))
            terms.push_back(std::move(record));
        return terms;
    });
    // The first mortgage that passes the checks fills the fields and ends the loop. Further
    // mortgages are not added to it.
    for (const LoanTerms& terms : loans) {
        const auto account = std::find_if(summaries.begin(), summaries.end(),
                                          [&](const AccountSummary& s) { return s.account.id == terms.accountId; });
        if (account == summaries.end())
            continue;
        // Either sign is enough: the loan type, or "mortgage" anywhere in the account's name. A
        // zero balance then rules the loan out, so a paid-off mortgage does not hide one still
        // owed.
        const bool mortgage =
            terms.loanType == LoanType::mortgage || account->account.name.toLower().contains(QLatin1String("mortgage"));
        if (!mortgage || account->currentBalance.isZero())
            continue;
        seed.mortgageAccountName = account->account.name;
        // The count of remaining months is the number of rows in a schedule run from the current
        // balance. The magnitude is taken so that the sign of the stored balance does not matter.
        seed.mortgageRemainingMonths =
            static_cast<std::int64_t>(LoanAndDebtEngine::buildAmortizationSchedule(
                                          account->currentBalance.magnitude(), terms,
                                          LoanAndDebtEngine::nextScheduledPayment(terms, LocalDate::today()),
                                          std::nullopt)
                                          .size());
        // The payment comes from the original principal, rate and term, not from today's balance,
        // so it does not shrink as the loan is paid down.
        const MoneyAmount monthly = LoanAndDebtEngine::monthlyPrincipalAndInterest(
            terms.originalPrincipal, terms.annualInterestRate, terms.termMonths);
        seed.annualMortgagePIExpense = LoanArithmetic::saturatingTimes(monthly, 12).roundedToCents();
        break;
    }
    return seed;
}

} // namespace ledra
