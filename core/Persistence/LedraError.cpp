/*
 * Creates the core's own errors and turns each into its user-facing sentence. Named factories pass
 * a case and its payload to one private constructor, which stores the payload in shared text and
 * amount fields and renders the sentence once as UTF-8 for what(). Because the fields are shared
 * between cases, the accessors check the case first and return nothing when the payload does not
 * belong to it.
 */
#include "Persistence/LedraError.h"

#include <ostream>

namespace ledra {

// message() runs here while the object is still being built and reads the case, the text and both
// amounts. Members are initialised in declaration order, so m_utf8 must stay declared last in the
// class; moved ahead of the others, it would be rendered from uninitialised fields.
LedraError::LedraError(Kind kind, QString text, MoneyAmount first, MoneyAmount second)
    : m_kind(kind), m_text(std::move(text)), m_first(first), m_second(second), m_utf8(message().toUtf8()) {}

// The braced return works because the private constructor is not explicit. The text is held by
// value, so the error does not depend on the caller's string staying alive.
LedraError LedraError::accountNotFound(const QString& id) { return {Kind::AccountNotFound, id}; }
LedraError LedraError::transactionNotFound(const QString& id) { return {Kind::TransactionNotFound, id}; }
LedraError LedraError::categoryNotFound(const QString& id) { return {Kind::CategoryNotFound, id}; }
// Argument order decides the meaning: expected is the transaction total and actual the sum of the
// splits. For a total of 100 with splits of 90, expected() gives 100 and actual() gives 90.
LedraError LedraError::splitTotalMismatch(MoneyAmount expected, MoneyAmount actual) {
    return {Kind::SplitTotalMismatch, QString(), expected, actual};
}
LedraError LedraError::reconciliationUnbalanced(MoneyAmount difference) {
    return {Kind::ReconciliationUnbalanced, QString(), difference};
}
LedraError LedraError::vaultBackupFailed(const QString& reason) { return {Kind::VaultBackupFailed, reason}; }
LedraError LedraError::importParsingFailed(const QString& reason) { return {Kind::ImportParsingFailed, reason}; }
LedraError LedraError::importItemNotFound(const QString& id) { return {Kind::ImportItemNotFound, id}; }
LedraError LedraError::recurringSeriesNotFound(const QString& id) { return {Kind::RecurringSeriesNotFound, id}; }
LedraError LedraError::securityNotFound(const QString& id) { return {Kind::SecurityNotFound, id}; }
LedraError LedraError::invalidInvestmentTransaction(const QString& reason) {
    return {Kind::InvalidInvestmentTransaction, reason};
}
LedraError LedraError::invalidAccountName() { return {Kind::InvalidAccountName, QString()}; }
LedraError LedraError::invalidTransferDestination() { return {Kind::InvalidTransferDestination, QString()}; }
LedraError LedraError::selfTransferNotAllowed() { return {Kind::SelfTransferNotAllowed, QString()}; }
LedraError LedraError::transferCannotHaveSplits() { return {Kind::TransferCannotHaveSplits, QString()}; }
LedraError LedraError::cannotModifyReconciledWithoutConfirmation() {
    return {Kind::CannotModifyReconciledWithoutConfirmation, QString()};
}

// The amount sits in m_first, but difference() and expected() answer for other cases only, so
// callers see it through the sentence.
LedraError LedraError::reimbursementExceedsDeposit(MoneyAmount remaining) {
    return {Kind::ReimbursementExceedsDeposit, QString(), remaining};
}

// A new case that carries an id must be listed here as well. The default branch would otherwise
// make id() return nothing even though the text is stored.
bool LedraError::carriesId() const {
    switch (m_kind) {
    case Kind::AccountNotFound:
    case Kind::TransactionNotFound:
    case Kind::CategoryNotFound:
    case Kind::ImportItemNotFound:
    case Kind::RecurringSeriesNotFound:
    case Kind::SecurityNotFound:
        return true;
    default:
        return false;
    }
}

bool LedraError::carriesReason() const {
    return m_kind == Kind::VaultBackupFailed || m_kind == Kind::ImportParsingFailed ||
           m_kind == Kind::InvalidInvestmentTransaction;
}

// The test is on the case, not on the text, so an empty id still comes back as a present, empty
// string.
std::optional<QString> LedraError::id() const { return carriesId() ? std::optional<QString>(m_text) : std::nullopt; }

std::optional<QString> LedraError::reason() const {
    return carriesReason() ? std::optional<QString>(m_text) : std::nullopt;
}

// A zero total is likewise returned as a present value; nothing is returned only when the error is
// a different case.
std::optional<MoneyAmount> LedraError::expected() const {
    return m_kind == Kind::SplitTotalMismatch ? std::optional<MoneyAmount>(m_first) : std::nullopt;
}

std::optional<MoneyAmount> LedraError::actual() const {
    return m_kind == Kind::SplitTotalMismatch ? std::optional<MoneyAmount>(m_second) : std::nullopt;
}

std::optional<MoneyAmount> LedraError::difference() const {
    return m_kind == Kind::ReconciliationUnbalanced ? std::optional<MoneyAmount>(m_first) : std::nullopt;
}

// The switch has no default, which lets compilers warn when a new case has no sentence. The
// constructor calls this function, so it may read only the members initialised before m_utf8.
QString LedraError::message() const {
    // Payload texts go in exactly as given: no trimming, no quoting.
    switch (m_kind) {
    case Kind::AccountNotFound:
        return QStringLiteral("Account not found (") + m_text + QStringLiteral(").");
    case Kind::TransactionNotFound:
        return QStringLiteral("Transaction not found (") + m_text + QStringLiteral(").");
    case Kind::CategoryNotFound:
        return QStringLiteral("Category not found (") + m_text + QStringLiteral(").");
    case Kind::SplitTotalMismatch:
        // The split lines' sum comes first, the transaction total second.
        return QStringLiteral("Split items sum to ") + m_second.description() +
               QStringLiteral(", which does not match the transaction total of ") + m_first.description() +
               QStringLiteral(".");
    case Kind::ReconciliationUnbalanced:
        return QStringLiteral("Reconciliation is off by ") + m_first.description() +
               QStringLiteral(". Resolve the difference or post an adjustment to finish.");
    case Kind::VaultBackupFailed:
        return QStringLiteral("Vault backup failed: ") + m_text;
    case Kind::ImportParsingFailed:
        return QStringLiteral("Import failed: ") + m_text;
    case Kind::ImportItemNotFound:
        return QStringLiteral("Queued import item not found (") + m_text + QStringLiteral(").");
    case Kind::RecurringSeriesNotFound:
        return QStringLiteral("Recurring bill or deposit series not found (") + m_text + QStringLiteral(").");
    case Kind::SecurityNotFound:
        return QStringLiteral("Security not found (") + m_text + QStringLiteral(").");
    case Kind::InvalidInvestmentTransaction:
        return QStringLiteral("Invalid investment transaction: ") + m_text;
    case Kind::InvalidAccountName:
        return QStringLiteral("Account name cannot be empty.");
    case Kind::InvalidTransferDestination:
        return QStringLiteral("Please choose a destination account for this transfer.");
    case Kind::SelfTransferNotAllowed:
        return QStringLiteral("Cannot transfer between the same account.");
    case Kind::TransferCannotHaveSplits:
        return QStringLiteral("Linked transfers cannot contain split categories.");
    case Kind::CannotModifyReconciledWithoutConfirmation:
        return QStringLiteral("Cannot modify a reconciled transaction without confirmation.");
    case Kind::ReimbursementExceedsDeposit:
        return QStringLiteral("Only ") + m_first.description() + QStringLiteral(" of this deposit is left to apply.");
    }
    // Reached only if m_kind holds a value outside the enumeration. Every listed case returns
    // above, and getting here is undefined behaviour rather than an empty message.
    Q_UNREACHABLE();
}

// The case prints as its position in the enumeration, counted from 0: AccountNotFound shows as 0
// and SplitTotalMismatch as 3. Reordering the cases changes this output.
void PrintTo(const LedraError& error, std::ostream* os) {
    *os << "LedraError(" << static_cast<int>(error.kind()) << ", \"" << error.what() << "\")";
}

} // namespace ledra
