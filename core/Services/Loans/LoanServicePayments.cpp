/*
 * Works out what the next payment on a loan consists of and books it on both sides. Inside one
 * write the loan's current schedule row is looked up, its parts are topped up or capped, and each
 * positive part becomes a negative split line of a withdrawal from the payment account. The
 * principal part is then booked a second time as a deposit on the loan account, through the same
 * connection. A refusal at any step is thrown out of the write.
 */
#include "Services/Loans/LoanService.h"

#include "Models/Loans/LoanArithmetic.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Services/Ledger/LedgerService.h"

#include <vector>

// A loan's scheduled payment posted as one split withdrawal and its principal deposit.

namespace ledra {

namespace {

// Takes a positive amount and negates it, so the line has the same sign as the withdrawal it
// belongs to.
TransactionSplitDraft splitLine(MoneyAmount amount, std::optional<QString> categoryId, const QString& memo,
                                bool taxRelated) {
    return TransactionSplitDraft(newRecordId(), std::move(categoryId), std::nullopt, memo, amount.negated(),
                                 taxRelated, false, std::nullopt);
}

// The fallback may be empty too; the split line then carries no category.
std::optional<QString> firstOf(const std::optional<QString>& preferred, const std::optional<QString>& fallback) {
    return preferred ? preferred : fallback;
}

} // namespace

Transaction LoanService::recordSplitLoanPayment(const QString& loanAccountId, LocalDate paymentDate,
                                                MoneyAmount extraPrincipal, bool includeHOA,
                                                MoneyAmount escrowShortageAmount) {
    // The schedule row depends on today, not on paymentDate, which only dates the two
    // transactions.
    const LocalDate today = m_today();
    // One write: the withdrawal and the principal deposit are stored together or not at all, so a
    // retry after a failure never books the payment twice.
    return m_writer.write([&](Connection& connection) {
        std::optional<LoanScheduleSummary> loan;
        // The summaries are built inside the write, so the balance and the breakdown come from the
        // same connection that stores the payment.
        for (LoanScheduleSummary& summary : buildLoanSummaries(connection, today))
            if (summary.account.id == loanAccountId)
                loan = std::move(summary);
        if (!loan)
            throw LedraError::accountNotFound(loanAccountId);
        // terms and the row below are references into loan, so loan must stay unchanged until the
        // drafts are built.
        const LoanTerms& terms = loan->terms;
        if (!terms.paymentAccountId)
            throw LedraError::invalidTransferDestination();
        if (!loan->nextPaymentBreakdown)
            throw LedraError::invalidInvestmentTransaction(QStringLiteral("Loan is already paid off."));
        const AmortizationRow& row = *loan->nextPaymentBreakdown;
        const bool isMortgage = terms.loanType == LoanType::mortgage;

        // Typed extra principal may be any amount: the sum is held at the range's end and then
        // capped at what is owed.
        MoneyAmount principal = LoanArithmetic::saturatingSum(row.principalPaid + row.extraPrincipalPaid,
                                                              extraPrincipal.magnitude());
        // With 500 scheduled, 2,000 extra and 1,200 owed, the principal becomes 1,200. A negative
        // extra amount counts by its magnitude.
        principal = std::min(principal, loan->currentBalance);
        // Tax and insurance shown separately replace the combined escrow figure. With 300 tax, 100
        // insurance and 400 escrow, 400 is booked; adding both would charge 800.
        const bool itemizedEscrow = (row.propertyTaxPaid + row.insurancePaid) >= MoneyAmount::fromRaw(1);
        const MoneyAmount combinedEscrow = itemizedEscrow ? MoneyAmount::zero() : row.escrowPaid;
        const MoneyAmount dues = includeHOA ? terms.monthlyHOA : MoneyAmount::zero();
        const MoneyAmount shortage = escrowShortageAmount.magnitude();
        // Checked: a sum past the range of money refuses the payment with its sentence.
        const MoneyAmount total = MoneyAmount::sum(
            {row.interestPaid, principal, row.propertyTaxPaid, row.insurancePaid, combinedEscrow, row.pmiPaid, dues,
             shortage});

        std::vector<TransactionSplitDraft> lines;
        // A zero part gets no line and adds nothing to the total, so the lines add up to the
        // withdrawal as long as no part is negative.
        const auto add = [&](MoneyAmount amount, std::optional<QString> category, const QString& memo, bool tax) {
            if (amount.isPositive())
                lines.push_back(splitLine(amount, std::move(category), memo, tax));
        };
        // Principal has no category: it pays down the loan through the deposit below.
        add(principal, std::nullopt, QStringLiteral("Loan Principal (") + loan->account.name + QLatin1Char(')'), false);
        add(row.interestPaid, terms.interestCategoryId,
            isMortgage ? QStringLiteral("Mortgage Interest") : QStringLiteral("Loan Interest"), isMortgage);
        add(row.propertyTaxPaid, firstOf(terms.propertyTaxCategoryId, terms.escrowCategoryId),
            QStringLiteral("Property Tax Escrow"), true);
        add(row.insurancePaid, firstOf(terms.insuranceCategoryId, terms.escrowCategoryId),
            QStringLiteral("Homeowners Insurance Escrow"), false);
        add(combinedEscrow, terms.escrowCategoryId, QStringLiteral("Escrow (Tax & Insurance)"), false);
        // The preference is reversed here: the escrow category comes first and property tax is the
        // fallback.
        add(shortage, firstOf(terms.escrowCategoryId, terms.propertyTaxCategoryId),
            QStringLiteral("Escrow Shortage Repayment"), false);
        add(row.pmiPaid, terms.pmiCategoryId, QStringLiteral("Private Mortgage Insurance (PMI)"), false);
        add(dues, terms.hoaCategoryId, QStringLiteral("HOA / Condo Dues"), false);

        TransactionDraft payment;
        payment.accountId = *terms.paymentAccountId;
        payment.date = paymentDate;
        payment.payeeName = loan->account.name + QStringLiteral(" Payment");
        payment.memo = isMortgage ? QStringLiteral("PITI + Escrow mortgage split payment")
                                  : QStringLiteral("P&I + Escrow split payment");
        payment.amount = total.negated();
        payment.kind = TransactionKind::withdrawal;
        payment.splits = std::move(lines);
        Transaction stored = LedgerService::saveTransactionInDB(payment, connection);

        // A payment that covers no principal leaves the loan account without a deposit.
        if (principal.isPositive()) {
            TransactionDraft deposit;
            deposit.accountId = loanAccountId;
            deposit.date = paymentDate;
            deposit.payeeName = QStringLiteral("Principal Payment");
            deposit.memo = QStringLiteral("Principal applied from ") + loan->account.name + QStringLiteral(" payment");
            // This must equal the principal split line, or the loan would fall by a different
            // amount than was paid towards it.
            deposit.amount = principal;
            deposit.kind = TransactionKind::deposit;
            deposit.status = TransactionStatus::cleared;
            (void)LedgerService::saveTransactionInDB(deposit, connection);
        }
        // The caller gets the withdrawal; the deposit is not returned.
        return stored;
    });
}

} // namespace ledra
