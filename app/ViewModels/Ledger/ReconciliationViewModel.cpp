/*
 * Drives the reconciliation of one account, from the statement form through ticking transactions
 * to finishing, postponing or cancelling. start() checks the typed amounts and begins a session in
 * the vault; from then on m_state holds its candidates and m_openSession marks what cancel() can
 * still undo. Changes of the selection go through setSelectedIds, which recomputes the totals
 * before it signals. Failures are kept as an error message, and the closing operations return
 * false so that the caller can stay where it is.
 */
#include "ViewModels/Ledger/ReconciliationViewModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Ledger/AccountType.h"
#include "Models/Ledger/TransactionStatus.h"
#include "Persistence/LedraVault.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Models/Values/FixedDecimalText.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace quillfen {

namespace {

using ledra::AccountType;
using ledra::MoneyAmount;

// The optional statement amounts: a blank one is zero (start() refuses one that does not read).
MoneyAmount amountOrZero(const QString& text) {
    return readTypedAmount(text).value_or(MoneyAmount());
}

} // namespace

void PrintTo(const InterestHint& hint, std::ostream* out) {
    *out << "InterestHint{amount: " << hint.amount.plainEditString().toStdString() << ", description: \""
         << hint.description.toStdString() << "\", isDepositAPY: " << hint.isDepositAPY << "}";
}

// The ending balance field is prefilled from the member m_accountSummary because the parameter has
// already been moved from. Members are initialized in the order of their declaration, so
// m_accountSummary must stay declared before m_endingBalanceText.
ReconciliationViewModel::ReconciliationViewModel(ledra::LedraVault& vault, ledra::AccountSummary accountSummary,
                                                 QObject* parent)
    : QObject(parent), m_vault(vault), m_accountSummary(std::move(accountSummary)),
      m_statementDate(ledra::LocalDate::today()), m_endingBalanceText(fieldText(m_accountSummary.clearedBalance)) {
    recomputeTotals();
}

void ReconciliationViewModel::setStatementDate(const ledra::LocalDate& date) {
    if (date == m_statementDate) return;
    m_statementDate = date;
    Q_EMIT statementChanged();
}

void ReconciliationViewModel::setEndingBalanceText(const QString& text) {
    if (text == m_endingBalanceText) return;
    m_endingBalanceText = text;
    Q_EMIT statementChanged();
}

void ReconciliationViewModel::setInterestEarnedText(const QString& text) {
    if (text == m_interestEarnedText) return;
    m_interestEarnedText = text;
    Q_EMIT statementChanged();
}

void ReconciliationViewModel::setServiceChargeText(const QString& text) {
    if (text == m_serviceChargeText) return;
    m_serviceChargeText = text;
    Q_EMIT statementChanged();
}

void ReconciliationViewModel::setFilterOnlyUnselected(bool onlyUnselected) {
    if (onlyUnselected == m_filterOnlyUnselected) return;
    // The filter shares selectionChanged with the ticks, since either one can change the rows that
    // displayedCandidates() returns.
    m_filterOnlyUnselected = onlyUnselected;
    Q_EMIT selectionChanged();
}

void ReconciliationViewModel::setErrorMessage(std::optional<QString> message) {
    if (message == m_errorMessage) return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void ReconciliationViewModel::setSelectedIds(std::set<QString> ids) {
    if (ids == m_selectedIds) return;
    m_selectedIds = std::move(ids);
    // Totals are brought up to date before the signal, so listeners read figures that match the
    // new selection.
    recomputeTotals();
    Q_EMIT selectionChanged();
}

// MARK: Derived values

void ReconciliationViewModel::recomputeTotals() {
    // Before a session begins there are no candidates: the cleared total and the difference are
    // zero, and the balance shown is the account's reconciled balance.
    try {
        const MoneyAmount total =
            m_state ? ledra::ReconciliationState::clearedTotal(m_state->candidates, m_selectedIds) : MoneyAmount();
        const MoneyAmount start = m_state ? m_state->startingBalance : m_accountSummary.reconciledBalance;
        m_liveClearedTotal = total;
        m_liveClearedBalance = start + total;
        m_difference =
            m_state ? ledra::ReconciliationState::differenceOf(m_state->endingBalance, start, total) : MoneyAmount();
    } catch (const std::overflow_error& error) {
        // If a sum overflows, all three figures are emptied together, so no total is left standing
        // beside a balance from an earlier selection. Code that reads them has to handle the empty
        // case.
        m_liveClearedTotal.reset();
        m_liveClearedBalance.reset();
        m_difference.reset();
        setErrorMessage(errorDescription(error));
    }
}

std::vector<ledra::ReconciliationCandidate> ReconciliationViewModel::displayedCandidates() const {
    if (!m_state) return {};
    if (!m_filterOnlyUnselected) return m_state->candidates;
    std::vector<ledra::ReconciliationCandidate> shown;
    for (const ledra::ReconciliationCandidate& candidate : m_state->candidates)
        if (m_selectedIds.count(candidate.id()) == 0) shown.push_back(candidate);
    return shown;
}

QString ReconciliationViewModel::selectionCountText() const {
    // The count is taken over all candidates, not the filtered ones, so the text stays the same
    // when the filter is switched; before a session it reads "0 of 0 cleared".
    const size_t candidates = m_state ? m_state->candidates.size() : 0;
    return QStringLiteral("%1 of %2 cleared").arg(m_selectedIds.size()).arg(candidates);
}

// Estimates one month of simple interest from the account's rate. It gives nothing without a
// positive rate, for a balance whose sign does not fit the account type, or for a result below one
// cent.
std::optional<InterestHint> ReconciliationViewModel::estimatedMonthlyInterestHint() const {
    const ledra::Account& account = m_accountSummary.account;
    // Written as a negated comparison so that a NaN rate is turned away along with zero and
    // negative ones.
    if (!account.interestRate || !(*account.interestRate > 0)) return std::nullopt;
    const double rate = *account.interestRate;
    // An account whose reconciled balance is zero, such as one never reconciled, falls back on its
    // current balance.
    const MoneyAmount balance = m_accountSummary.reconciledBalance.isZero() ? m_accountSummary.currentBalance
                                                                            : m_accountSummary.reconciledBalance;
    const bool deposit =
        (account.type == AccountType::checking || account.type == AccountType::savings) && balance.isPositive();
    const bool charge = (account.type == AccountType::creditCard || account.type == AccountType::liability ||
                         account.type == AccountType::loan) &&
                        balance.isNegative();
    if (!deposit && !charge) return std::nullopt;

    // A charge is worked out on a negative balance, so its magnitude is taken: the hint's amount
    // is positive in both cases, and isDepositAPY tells them apart.
    const MoneyAmount base = deposit ? balance : balance.magnitude();
    // The rate is a yearly percentage. For 12,000.00 at 4.5 the steps below give 54,000, then 540
    // a year, 45 a month, and 4,500 cents, which is 45.00.
    const double units = static_cast<double>(base.rawValue()) / static_cast<double>(MoneyAmount::kScale);
    // std::round rounds halves away from zero.
    const double cents = std::round(units * rate / 100.0 / 12.0 * 100.0);
    // The first test drops results that round to zero, such as 1.00 at 1 percent (about 0.08
    // cents), and also NaN. The second keeps the value within the range of the integer cast below.
    if (!(cents >= 1) || cents > static_cast<double>(std::numeric_limits<std::int64_t>::max() / MoneyAmount::kScale))
        return std::nullopt;
    const QString on = base.formatted(account.currencyCode);
    const QString rateText = shownDecimal(rate, 2);
    return InterestHint{.amount = MoneyAmount::cents(static_cast<std::int64_t>(cents)),
                        .description = deposit ? QStringLiteral("Est. monthly interest at ") + rateText +
                                                     QStringLiteral("% APY on ") + on
                                               : QStringLiteral("Est. monthly interest charge at ") + rateText +
                                                     QStringLiteral("% APR on ") + on,
                        .isDepositAPY = deposit};
}

ConfirmationRequest ReconciliationViewModel::adjustmentConfirmation() const {
    // The difference is empty after an overflow in recomputeTotals(); a dash then takes the place
    // of the amount.
    const QString difference = m_difference ? m_difference->formatted(m_accountSummary.account.currencyCode)
                                            : QStringLiteral("\u2014");
    return ConfirmationRequest{.title = QStringLiteral("Create Balance Adjustment?"),
                               .message = QStringLiteral("Your statement still differs by ") + difference +
                                          QStringLiteral(". Quillfen can post an automatic Balance Adjustment entry "
                                                         "to reconcile to zero."),
                               .confirmLabel = QStringLiteral("Post Adjustment & Finish")};
}

// MARK: Operations

void ReconciliationViewModel::start() {
    // A session already begun has posted its entries; beginning again would post them twice.
    if (m_state) return;
    // All three fields are checked before the vault is called, so a mistyped amount leaves nothing
    // begun. Unlike the two optional amounts, a blank ending balance is refused.
    const std::optional<MoneyAmount> endingBalance = readTypedAmount(m_endingBalanceText);
    if (!endingBalance) {
        setErrorMessage(QStringLiteral("Please enter a valid statement ending balance."));
        return;
    }
    // An interest or charge amount that does not read is refused, never taken as zero.
    if (!typedAmountProblem(m_interestEarnedText).isEmpty()) {
        setErrorMessage(QStringLiteral("Please enter a valid interest earned amount."));
        return;
    }
    if (!typedAmountProblem(m_serviceChargeText).isEmpty()) {
        setErrorMessage(QStringLiteral("Please enter a valid service charge amount."));
        return;
    }
    try {
        ledra::ReconciliationSession session = m_vault.reconciliations().beginSession(
            m_accountSummary.account.id, m_statementDate, *endingBalance, amountOrZero(m_interestEarnedText),
            amountOrZero(m_serviceChargeText));
        // The state is copied out first, because the next line moves the whole session away.
        m_state = session.state;
        m_openSession = std::move(session);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return;
    }
    // Set directly rather than through setSelectedIds, which would signal before the step and the
    // totals are in place.
    m_selectedIds = m_state->selectedTransactionIds;
    m_step = Step::clearTransactions;
    // The old message is cleared before the totals are computed; in the other order an overflow
    // reported by recomputeTotals() would be wiped at once.
    setErrorMessage(std::nullopt);
    recomputeTotals();
    Q_EMIT stepChanged();
    Q_EMIT selectionChanged();
}

void ReconciliationViewModel::toggleSelection(const QString& transactionId) {
    std::set<QString> ids = m_selectedIds;
    // erase returns 0 when the id was not ticked, and in that case it is added. The work is done
    // on a copy, since setSelectedIds compares it with the current set to see whether anything
    // changed.
    if (ids.erase(transactionId) == 0) ids.insert(transactionId);
    setSelectedIds(std::move(ids));
}

void ReconciliationViewModel::selectAllUpToStatementDate() {
    if (!m_state) return;
    std::set<QString> ids = m_selectedIds;
    // Only adds ticks: transactions dated on the statement date are included, and later ones that
    // are already ticked stay so.
    for (const ledra::ReconciliationCandidate& candidate : m_state->candidates)
        if (candidate.transaction.date <= m_state->statementDate) ids.insert(candidate.id());
    setSelectedIds(std::move(ids));
}

// The amount goes into the field that fits its kind, as text the user can still edit, and replaces
// what was typed there.
void ReconciliationViewModel::fillInterestHint() {
    const std::optional<InterestHint> hint = estimatedMonthlyInterestHint();
    if (!hint) return;
    if (hint->isDepositAPY)
        setInterestEarnedText(fieldText(hint->amount));
    else
        setServiceChargeText(fieldText(hint->amount));
}

// Uses the date and ending balance captured when the session began, so later edits of those two
// fields have no effect. After a failure the session stays open, and the caller can try again or
// cancel.
bool ReconciliationViewModel::finish(bool createAdjustmentIfNeeded) {
    if (!m_state) return false;
    try {
        (void)m_vault.reconciliations().finish(m_accountSummary.account.id, m_state->statementDate,
                                               m_state->endingBalance, amountOrZero(m_interestEarnedText),
                                               amountOrZero(m_serviceChargeText), m_selectedIds,
                                               createAdjustmentIfNeeded);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
    // Forgetting the session makes a later cancel() do nothing, so the finished work is not undone
    // when the wizard closes.
    m_openSession.reset();
    return true;
}

bool ReconciliationViewModel::postpone() {
    try {
        m_vault.reconciliations().postpone(m_accountSummary.account.id, m_selectedIds);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
    // The posted entries are part of what was postponed: they stay, cleared.
    m_openSession.reset();
    return true;
}

bool ReconciliationViewModel::cancel() {
    // With no open session there is nothing to undo, which counts as success; this covers a wizard
    // closed before start() or after finish() or postpone().
    if (!m_openSession) return true;
    try {
        (void)m_vault.reconciliations().cancelSession(*m_openSession);
    } catch (const std::exception& error) {
        setErrorMessage(errorDescription(error));
        return false;
    }
    // Only a successful cancel forgets the session, so a failed one can be repeated. m_state stays
    // set, and start() therefore does not begin a second session on this object.
    m_openSession.reset();
    return true;
}

} // namespace quillfen
