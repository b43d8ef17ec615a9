/*
 * Finds the loans whose payments a forecast misses and writes at most one sentence for each. A
 * loan passes three filters in turn: it still has a balance and a payment, its Pay From account is
 * chosen or absent, and no series already carries its payment. carriesPayment decides the last
 * one, and accountName supplies the name for the sentence.
 */
#include "ViewModels/Bills/ForecastLoanLines.h"

#include <algorithm>

namespace quillfen {

namespace {

bool carriesPayment(const ledra::RecurringSeries& series, const ledra::LoanScheduleSummary& loan,
                    const QSet<QString>& chosen) {
    if (!series.isActive)
        return false;
    const QString& loanId = loan.account.id;
    const std::optional<QString>& other = series.transferAccountId;
    // A series kept in the loan's own account is settled here, as the chosen account can then only
    // be its other side. Without a transfer account it does not count, even if its name and amount
    // match.
    if (series.accountId == loanId)
        return other && chosen.contains(*other);
    if (!chosen.contains(series.accountId))
        return false;
    if (other && *other == loanId)
        return true;
    // Reached also by a series that transfers to some account other than the loan's. Amount and
    // name must both match: "Car Loan payment" fits a loan named "car loan" when the magnitudes
    // are equal. The empty name is ruled out because every text contains the empty text, which
    // would leave the amount to decide alone.
    const QString name = loan.account.name.trimmed();
    return series.amount.magnitude() == loan.totalMonthlyPayment.magnitude() && !name.isEmpty() &&
           series.name.contains(name, Qt::CaseInsensitive);
}

QString accountName(const std::vector<ledra::AccountSummary>& accounts, const QString& id) {
    const auto found = std::find_if(accounts.begin(), accounts.end(),
                                    [&](const ledra::AccountSummary& summary) { return summary.id() == id; });
    // An id that is not among the accounts still gives a readable sentence, with "Account" in
    // place of the name.
    return found == accounts.end() ? QStringLiteral("Account") : found->account.name;
}

} // namespace

QStringList forecastLoanLines(const std::vector<ledra::LoanScheduleSummary>& loans,
                              const std::vector<ledra::RecurringSeries>& series, const QSet<QString>& chosenAccountIds,
                              const std::vector<ledra::AccountSummary>& accounts) {
    QStringList lines;
    for (const ledra::LoanScheduleSummary& loan : loans) {
        if (!loan.currentBalance.isPositive() || !loan.totalMonthlyPayment.isPositive())
            continue;
        // A loan without a Pay From account passes this filter and gets the second of the two
        // sentences below.
        const std::optional<QString>& payFrom = loan.terms.paymentAccountId;
        if (payFrom && !chosenAccountIds.contains(*payFrom))
            continue;
        if (std::any_of(series.begin(), series.end(),
                        [&](const ledra::RecurringSeries& one) { return carriesPayment(one, loan, chosenAccountIds); }))
            continue;
        const QString payment = loan.totalMonthlyPayment.formatted(loan.account.currencyCode, false, false);
        if (payFrom)
            lines << loan.account.name + QStringLiteral("'s payments of ") + payment +
                         QStringLiteral(" a month from ") + accountName(accounts, *payFrom) +
                         QStringLiteral(
                             " are not in this forecast: schedule them in Bills & Deposits to include them.");
        else
            lines << loan.account.name + QStringLiteral(" has no Pay From account, so its payments of ") + payment +
                         QStringLiteral(" a month are not in this forecast.");
    }
    return lines;
}

} // namespace quillfen
