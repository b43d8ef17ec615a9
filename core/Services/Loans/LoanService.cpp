/*
 * Stores the terms of loans and turns them, with the ledger's balances, into loan summaries and a
 * debt payoff plan. Writes go through the DbWriter, and the ones that belong together share one
 * connection. Reads fetch terms, accounts, valuations and property costs, then leave the
 * arithmetic to LoanAndDebtEngine. What a loan owes is settled once, from its account's balance,
 * and that figure feeds the schedule, the equity and the payoff plan alike. The payoff plan starts
 * from the same summaries and adds the other accounts that owe money.
 */
#include "Services/Loans/LoanService.h"

#include "Models/Ledger/AccountType.h"
#include "Models/Loans/DebtAccountInput.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Loans/LoanAndDebtEngine.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ledra {

namespace {

constexpr const char* kAccountExists = "SELECT COUNT(*) FROM accounts WHERE id = ?1";
constexpr const char* kTermsOfAccount = "SELECT * FROM loan_terms WHERE account_id = ?1";
constexpr const char* kStoredIdentity = "SELECT id, created_at FROM loan_terms WHERE account_id = ?1";
// The placeholders are numbered exactly as in the update below, so one list of values serves both.
// A new column needs the same number in both statements and in that list.
constexpr const char* kInsertTerms =
    "INSERT INTO loan_terms (id, account_id, loan_type, original_principal, annual_interest_rate, term_months, "
    "start_date, monthly_escrow, extra_monthly_principal, interest_category_id, escrow_category_id, "
    "payment_account_id, linked_asset_account_id, purchase_price, monthly_property_tax_escrow, "
    "monthly_insurance_escrow, monthly_pmi, monthly_hoa, property_tax_category_id, insurance_category_id, "
    "pmi_category_id, hoa_category_id, escrow_balance, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, "
    "?23, ?24, ?25)";
constexpr const char* kUpdateTerms =
    "UPDATE loan_terms SET account_id = ?2, loan_type = ?3, original_principal = ?4, annual_interest_rate = ?5, "
    "term_months = ?6, start_date = ?7, monthly_escrow = ?8, extra_monthly_principal = ?9, "
    "interest_category_id = ?10, escrow_category_id = ?11, payment_account_id = ?12, "
    "linked_asset_account_id = ?13, purchase_price = ?14, monthly_property_tax_escrow = ?15, "
    "monthly_insurance_escrow = ?16, monthly_pmi = ?17, monthly_hoa = ?18, property_tax_category_id = ?19, "
    "insurance_category_id = ?20, pmi_category_id = ?21, hoa_category_id = ?22, escrow_balance = ?23, "
    "created_at = ?24, updated_at = ?25 WHERE id = ?1";
constexpr const char* kCopyRateToAccount = "UPDATE accounts SET interest_rate = ?1, updated_at = ?2 WHERE id = ?3";
constexpr const char* kDeleteTerms = "DELETE FROM loan_terms WHERE account_id = ?1";
// Table order (rowid) decides between loans that owe the same amount.
constexpr const char* kAllTerms = "SELECT * FROM loan_terms ORDER BY rowid";
// Oldest first, so the last record is the newest; `created_at` and then `id` settle records of the
// same day, which keeps the choice stable between reads.
constexpr const char* kValuationsOfAccount =
    "SELECT * FROM asset_valuations WHERE account_id = ?1 ORDER BY valuation_date ASC, created_at ASC, id ASC";
constexpr const char* kNonVoidEntryCount =
    "SELECT COUNT(*) FROM transactions WHERE account_id = ?1 AND status != 'void'";

constexpr MoneyAmount kMinimumCardPayment = MoneyAmount::fromRaw(35 * MoneyAmount::kScale);

// The row's values in column order, for the numbered parameters of the insert and update.
// What the loan account owes. An account that has been used (an entry that is not void, or an
// opening balance) owes its negative balance and nothing once that is paid; only an account
// with no history at all stands for the original loan.
MoneyAmount amountOwed(const LoanTerms& terms, const AccountSummary& summary, Connection& connection) {
    // A negative balance is a debt: -150,000.00 means 150,000.00 is owed, whatever the original
    // principal was.
    if (summary.currentBalance.isNegative())
        return summary.currentBalance.magnitude();
    // The opening balance is tested first, so entries are counted only when it is zero. A loan
    // paid down to zero, or overpaid, thus owes nothing and doesn't jump back to its original
    // principal.
    const bool used = !summary.account.openingBalance.isZero() ||
                      connection.fetchInt(kNonVoidEntryCount, {summary.account.id}).value_or(0) > 0;
    return used ? MoneyAmount::zero() : terms.originalPrincipal.magnitude();
}

// Works the figures in dependency order: the amount owed, the property's value, the schedule, then
// what is read off the schedule.
LoanScheduleSummary buildLoanSummary(const Account& account, const LoanTerms& terms, Connection& connection,
                                     LocalDate today) {
    const MoneyAmount balance = amountOwed(terms, AccountService::computeSummary(account, connection), connection);

    std::optional<Account> asset;
    std::vector<AssetValuation> valuations;
    // The purchase price is the fallback. The newest valuation wins when positive, else the asset
    // account's positive balance: with a price of 300,000, a newest valuation of 0 and a balance
    // of 320,000, the value is 320,000.
    std::optional<MoneyAmount> propertyValue = terms.purchasePrice;
    if (terms.linkedAssetAccountId)
        asset = AccountService::fetchAccount(*terms.linkedAssetAccountId, connection);
    if (asset) {
        for (AssetValuation& record : readableRecords<AssetValuation>(connection.fetchAll(kValuationsOfAccount, {asset->id})))
            valuations.push_back(std::move(record));
        const MoneyAmount assetBalance = AccountService::computeSummary(*asset, connection).currentBalance;
        if (!valuations.empty() && valuations.back().marketValue.isPositive())
            propertyValue = valuations.back().marketValue;
        else if (assetBalance.isPositive())
            propertyValue = assetBalance;
    }

    // The schedule starts with the next payment on the loan's own calendar, so its rows end on the
    // term's last month.
    const LocalDate firstPayment = LoanAndDebtEngine::nextScheduledPayment(terms, today);
    // Here the purchase price comes first, the reverse of the property's value above, so a later
    // valuation doesn't move the mortgage insurance threshold of a loan whose price is known.
    const std::optional<MoneyAmount> pmiBaseline = terms.purchasePrice ? terms.purchasePrice : propertyValue;
    // Based on the original principal and full term, not on the balance, so the payment stays
    // level as the loan is paid down.
    const MoneyAmount payment = LoanAndDebtEngine::monthlyPrincipalAndInterest(
        terms.originalPrincipal, terms.annualInterestRate, terms.termMonths);
    std::vector<AmortizationRow> schedule =
        LoanAndDebtEngine::buildAmortizationSchedule(balance, terms, firstPayment, pmiBaseline);

    // `payoffDate` starts as today and keeps that value when the schedule is empty, as for a loan
    // that owes nothing.
    LoanScheduleSummary summary{.account = account,
                                .terms = terms,
                                .currentBalance = balance,
                                .monthlyPrincipalAndInterest = payment,
                                .monthlyPropertyTaxEscrow = terms.monthlyPropertyTaxEscrow,
                                .monthlyInsuranceEscrow = terms.monthlyInsuranceEscrow,
                                .monthlyEscrow = terms.effectiveMonthlyEscrow(),
                                .monthlyHOA = terms.monthlyHOA,
                                .payoffDate = today};
    summary.equitySnapshot = LoanAndDebtEngine::analyzeEquityAndPMI(asset, propertyValue, terms.purchasePrice, balance,
                                                                    terms, schedule, valuations);
    // Without extra principal there is nothing to compare, so the impact stays unset.
    if (terms.extraMonthlyPrincipal.isPositive())
        summary.curtailmentImpact = LoanAndDebtEngine::analyzeCurtailmentImpact(
            balance, terms, terms.extraMonthlyPrincipal, firstPayment, pmiBaseline);
    summary.escrowIntelligence = LoanAndDebtEngine::analyzeEscrowAndPropertyCosts(
        LoanService::fetchPropertyCostRecords(connection, account.id, terms.linkedAssetAccountId),
        terms.effectiveMonthlyEscrow(), today);
    if (!schedule.empty()) {
        // Mortgage insurance is what the next payment really carries, not the amount in the terms:
        // with a baseline of 200,000 the threshold of 78 % is 156,000, so a balance of 150,000
        // shows none.
        summary.monthlyPMI = schedule.front().pmiPaid;
        summary.payoffDate = schedule.back().date;
        summary.totalRemainingInterest = schedule.back().cumulativeInterest;
        summary.nextPaymentBreakdown = schedule.front();
    }
    summary.remainingMonths = static_cast<std::int64_t>(schedule.size());
    // Stored figures a crafted vault could push past the range of money give a sentence, never a
    // wrapped payment.
    summary.totalMonthlyPayment =
        MoneyAmount::sum({payment, summary.monthlyEscrow, summary.monthlyPMI, terms.extraMonthlyPrincipal});
    // The association fee is kept out of the loan payment and added only here: 1,000 payment, 300
    // escrow, 50 insurance and 100 extra make 1,450, and a fee of 200 makes 1,650.
    summary.totalMonthlyHousingCost = summary.totalMonthlyPayment + summary.monthlyHOA;
    // Moved last, because the equity analysis and the figures above still read the local schedule.
    summary.schedule = std::move(schedule);
    return summary;
}

// The type decides as well as the balance: an overdrawn account of another type isn't treated as a
// debt.
bool owesLikeADebt(AccountType type) {
    return type == AccountType::creditCard || type == AccountType::lineOfCredit || type == AccountType::liability ||
           type == AccountType::loan;
}

// 3 % of the balance to the ten-thousandth, half to even, at least 35.00, at most the balance.
MoneyAmount cardMinimum(MoneyAmount balance) {
    // The cap at the balance must come last. 2,000.00 gives 60.00; 500.00 gives 15.00, raised to
    // 35.00; 20.00 is raised to 35.00 and then capped at 20.00.
    const MoneyAmount threePercent =
        MoneyAmount::decimal(balance.decimalValue().multiplied(*Decimal::parse(u"0.03"), 4, RoundingMode::halfEven));
    return std::min(std::max(threePercent, kMinimumCardPayment), balance);
}

} // namespace

// The date is kept as a function, not a value, so a service that lives past midnight works with
// the new day.
LoanService::LoanService(DbWriter& writer, TodayProvider today) : m_writer(writer), m_today(std::move(today)) {}

LoanTerms LoanService::saveLoanTerms(const LoanTerms& terms) {
    return m_writer.write([&](Connection& connection) { return saveLoanTerms(terms, connection); });
}

// Works on the caller's connection so that saveLoanSetup can make it part of a larger write. An
// account has one set of terms: saving again replaces the row already there. Returns the terms as
// stored, whose id and timestamps may differ from those passed in.
LoanTerms LoanService::saveLoanTerms(const LoanTerms& terms, Connection& connection) {
    // Checked before any statement runs, as the rate is written to two tables.
    if (!std::isfinite(terms.annualInterestRate))
        throw std::invalid_argument("The loan's interest rate is not a number.");
    if (connection.fetchInt(kAccountExists, {terms.accountId}).value_or(0) == 0)
        throw LedraError::accountNotFound(terms.accountId);

    LoanTerms stored = terms;
    stored.updatedAt = currentTimestamp();
    // Only the identity of the row already there is read, so terms damaged by another program
    // can still be replaced by a save.
    const std::optional<SqlRow> existing = connection.fetchOne(kStoredIdentity, {terms.accountId});
    if (existing) {
        // The stored id replaces the caller's. The update finds its row by id, so terms built
        // afresh with a new id would otherwise match nothing and be lost.
        if (const auto id = existing->text(u"id"))
            stored.id = *id;
        // The first creation time survives later saves. Text that can't be parsed leaves the
        // caller's value in place.
        if (const auto createdText = existing->text(u"created_at"))
            if (const auto created = parseTimestamp(*createdText))
                stored.createdAt = *created;
    }
    // Must follow the lookup above, so that a new timestamp is used only when neither the row nor
    // the caller gave a valid one.
    if (!stored.createdAt.isValid())
        stored.createdAt = stored.updatedAt;
    connection.execute(existing ? kUpdateTerms : kInsertTerms, columnValues(stored));
    // Keeps the account's own rate equal to the one in the terms, with the same update time.
    connection.execute(kCopyRateToAccount,
                       {stored.annualInterestRate, formatTimestamp(stored.updatedAt), stored.accountId});
    return stored;
}

// Creates the accounts a new loan needs and saves its terms in one write. The accounts come first
// because the terms refer to them by id, and saveLoanTerms refuses an account that doesn't exist.
LoanTerms LoanService::saveLoanSetup(const LoanSetup& setup) {
    return m_writer.write([&](Connection& connection) {
        LoanTerms terms = setup.terms;
        if (setup.newAsset) {
            const LoanSetup::NewAccount& spec = *setup.newAsset;
            const Account asset = AccountService::createAccount(
                connection, spec.name, AccountType::asset, spec.currencyCode, spec.institutionName, std::nullopt,
                spec.openingBalance, spec.openingDate, std::nullopt, spec.interestRate, true, std::nullopt);
            terms.linkedAssetAccountId = asset.id;
            if (setup.firstValuation) {
                AssetValuation valuation = *setup.firstValuation;
                // The caller can't know the id of an account created a moment ago, so it is filled
                // in here.
                valuation.accountId = asset.id;
                (void)addAssetValuation(valuation, false, connection);
            }
        }
        if (setup.newLoanAccount) {
            const LoanSetup::NewAccount& spec = *setup.newLoanAccount;
            // Replaces any account id the terms came with; without a new account the given id is
            // used.
            terms.accountId =
                AccountService::createAccount(connection, spec.name, AccountType::loan, spec.currencyCode,
                                              spec.institutionName, std::nullopt, spec.openingBalance, spec.openingDate,
                                              std::nullopt, spec.interestRate, true, std::nullopt)
                    .id;
        }
        return saveLoanTerms(terms, connection);
    });
}

std::optional<LoanTerms> LoanService::fetchLoanTerms(const QString& accountId) {
    return m_writer.read([&](Connection& connection) -> std::optional<LoanTerms> {
        if (const std::optional<SqlRow> row = connection.fetchOne(kTermsOfAccount, {accountId}))
            return LoanTerms::fromRow(*row);
        return std::nullopt;
    });
}

// Removes only the terms. The account stays, and while it owes money fetchDebtAccounts still lists
// it, with a card-style minimum in place of the loan payment.
void LoanService::deleteLoanTerms(const QString& accountId) {
    m_writer.write([&](Connection& connection) { connection.execute(kDeleteTerms, {accountId}); });
}

std::vector<LoanScheduleSummary> LoanService::fetchLoanSummaries() {
    // Read once, so all the summaries are worked for the same day.
    const LocalDate today = m_today();
    return m_writer.read([&](Connection& connection) { return buildLoanSummaries(connection, today); });
}

ObservationToken LoanService::observeLoanSummaries(QObject* context,
                                                   std::function<void(const std::vector<LoanScheduleSummary>&)> onValue,
                                                   std::function<void(const QString&)> onError) {
    // Captures a copy of the date function, not this service, and calls it on each run, so a later
    // refresh uses the day it happens on.
    return m_writer.observe<std::vector<LoanScheduleSummary>>(
        [today = m_today](Connection& connection) { return buildLoanSummaries(connection, today()); }, context,
        std::move(onValue), std::move(onError));
}

std::vector<LoanScheduleSummary> LoanService::buildLoanSummaries(Connection& connection, LocalDate today) {
    std::vector<LoanScheduleSummary> summaries;
    for (const LoanTerms& terms : readableRecords<LoanTerms>(connection.fetchAll(kAllTerms))) {
        const std::optional<Account> account = AccountService::fetchAccount(terms.accountId, connection);
        // Terms whose account is gone or closed give no summary.
        if (!account || account->isClosed)
            continue;
        summaries.push_back(buildLoanSummary(*account, terms, connection, today));
    }
    // Largest debt first. The stable sort keeps equal balances in the table order of the query.
    std::stable_sort(
        summaries.begin(), summaries.end(),
        [](const LoanScheduleSummary& a, const LoanScheduleSummary& b) { return a.currentBalance > b.currentBalance; });
    return summaries;
}

// `startDate` applies to the simulation only; the debts are taken as they stand on the service's
// own today.
DebtReductionPlan LoanService::buildDebtReductionPlan(DebtPayoffStrategy strategy, MoneyAmount extraMonthlyPayment,
                                                      double defaultCreditCardAPR, LocalDate startDate) {
    return LoanAndDebtEngine::simulateDebtReduction(fetchDebtAccounts(defaultCreditCardAPR), strategy,
                                                    extraMonthlyPayment, startDate);
}

std::vector<DebtAccountInput> LoanService::fetchDebtAccounts(double defaultCreditCardAPR) {
    const LocalDate today = m_today();
    return m_writer.read([&](Connection& connection) {
        std::vector<DebtAccountInput> found;
        QSet<QString> loanIds;
        for (const LoanScheduleSummary& loan : buildLoanSummaries(connection, today)) {
            // Recorded before the balance test, so the second pass skips every summarised loan and
            // none is counted twice.
            loanIds.insert(loan.account.id);
            if (!loan.currentBalance.isPositive())
                continue;
            // The minimum is principal and interest alone; escrow and mortgage insurance don't
            // reduce the debt.
            DebtAccountInput debt = DebtAccountInput::make(loan.account.id, loan.account.name, loan.currentBalance,
                                                           loan.terms.annualInterestRate,
                                                           loan.monthlyPrincipalAndInterest);
            // For a 12-month loan started in January the last payment is due the next January, so
            // with the next one in November three are left.
            debt.scheduledPaymentsLeft = LoanAndDebtEngine::termPaymentsFrom(
                loan.terms, LoanAndDebtEngine::nextScheduledPayment(loan.terms, today));
            found.push_back(debt);
        }
        for (const AccountSummary& summary : AccountService::fetchSummaries(connection, false)) {
            // A card with a zero or positive balance owes nothing and is left out.
            if (!owesLikeADebt(summary.account.type) || loanIds.contains(summary.account.id) ||
                !summary.currentBalance.isNegative())
                continue;
            const MoneyAmount owed = summary.currentBalance.magnitude();
            // The default stands in only for a missing rate; a stored rate of zero is kept, as for
            // an interest-free balance.
            const double rate = summary.account.interestRate.value_or(defaultCreditCardAPR);
            // A rate that isn't finite counts as zero, so the debt stays in the plan without
            // interest.
            found.push_back(DebtAccountInput::make(summary.account.id, summary.account.name, owed,
                                                   std::isfinite(rate) ? rate : 0.0, cardMinimum(owed)));
        }
        return found;
    });
}

} // namespace ledra
