#pragma once

#include "Models/Ledger/Reconciliation.h"
#include "Models/Ledger/ReconciliationSession.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <set>
#include <vector>

namespace ledra {

class DbWriter;

// Reconciles an account against a statement. A reconciliation in progress lives only in the
// caller's ReconciliationState; the service keeps nothing between calls. Each operation is one
// transaction of the writer, so it is stored completely or not at all.
//
// Money rules: a reconciliation starts from the account's reconciled balance; statement interest
// and a service charge are booked when it begins, as cleared lines on the statement date; finishing
// needs the ticked lines to bring the starting balance to the statement's ending balance (or books
// the rest as one reconciled adjustment), reconciles them, and turns cleared lines that were not
// ticked back to unreconciled, so the reconciled balance afterwards equals the ending balance.
class ReconciliationService {
public:
    explicit ReconciliationService(DbWriter& writer) : m_writer(writer) {}

    // Posts interest above zero as a cleared deposit and a non-zero service charge, whatever its
    // sign as typed, as a cleared withdrawal of its magnitude; offers the account's unreconciled and
    // cleared lines with the cleared ones ticked. Throws LedraError accountNotFound.
    [[nodiscard]] ReconciliationSession beginSession(const QString& accountId, const LocalDate& statementDate,
                                                     MoneyAmount endingBalance, MoneyAmount interestEarned,
                                                     MoneyAmount serviceCharge);

    // Undoes a session that is abandoned: deletes the interest and service-charge lines its
    // beginning posted, and nothing else. A line that has been reconciled since (the session was
    // finished after all) is kept, since removing it would change a finished reconciliation.
    // Returns the number of lines removed.
    int cancelSession(const ReconciliationSession& session);

    // Keeps the ticks for later: ticked unreconciled and cleared lines become cleared, the others
    // unreconciled. Nothing else is stored. An unknown account changes nothing.
    void postpone(const QString& accountId, const std::set<QString>& selectedTransactionIds);

    // Reconciles the ticked lines of the account that are neither reconciled nor void (other ids
    // are ignored) and records the statement. A remaining difference is booked as an adjustment
    // when allowed, else refused with LedraError reconciliationUnbalanced and nothing written.
    // Throws LedraError accountNotFound, and std::overflow_error when the sums do not fit.
    Reconciliation finish(const QString& accountId, const LocalDate& statementDate, MoneyAmount endingBalance,
                          MoneyAmount interestEarned, MoneyAmount serviceCharge,
                          const std::set<QString>& selectedTransactionIds, bool createAdjustmentIfNeeded);

    // The account's reconciliations, newest statement first; empty for an unknown account.
    [[nodiscard]] std::vector<Reconciliation> fetchHistory(const QString& accountId);

private:
    DbWriter& m_writer;
};

} // namespace ledra
