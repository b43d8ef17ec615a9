#pragma once

#include "Models/Values/MoneyAmount.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <iosfwd>
#include <optional>

namespace ledra {

// The failures the core detects itself: a record that is not there, a ledger rule an edit breaks, a
// backup or import that cannot be done. Each case carries its payload and one sentence that the
// screens show unchanged. Database and file-system failures keep their own error types.
class LedraError : public std::exception {
public:
    // In the order the cases were declared; the order is part of the interface.
    enum class Kind {
        AccountNotFound,
        TransactionNotFound,
        CategoryNotFound,
        SplitTotalMismatch,
        ReconciliationUnbalanced,
        VaultBackupFailed,
        ImportParsingFailed,
        ImportItemNotFound,
        RecurringSeriesNotFound,
        SecurityNotFound,
        InvalidInvestmentTransaction,
        InvalidAccountName,
        InvalidTransferDestination,
        SelfTransferNotAllowed,
        TransferCannotHaveSplits,
        CannotModifyReconciledWithoutConfirmation,
        ReimbursementExceedsDeposit,
    };

    [[nodiscard]] static LedraError accountNotFound(const QString& id);
    [[nodiscard]] static LedraError transactionNotFound(const QString& id);
    [[nodiscard]] static LedraError categoryNotFound(const QString& id);
    [[nodiscard]] static LedraError splitTotalMismatch(MoneyAmount expected, MoneyAmount actual);
    [[nodiscard]] static LedraError reconciliationUnbalanced(MoneyAmount difference);
    // The reasons are complete sentences supplied by the raiser.
    [[nodiscard]] static LedraError vaultBackupFailed(const QString& reason);
    [[nodiscard]] static LedraError importParsingFailed(const QString& reason);
    [[nodiscard]] static LedraError importItemNotFound(const QString& id);
    [[nodiscard]] static LedraError recurringSeriesNotFound(const QString& id);
    [[nodiscard]] static LedraError securityNotFound(const QString& id);
    [[nodiscard]] static LedraError invalidInvestmentTransaction(const QString& reason);
    [[nodiscard]] static LedraError invalidAccountName();
    [[nodiscard]] static LedraError invalidTransferDestination();
    [[nodiscard]] static LedraError selfTransferNotAllowed();
    [[nodiscard]] static LedraError transferCannotHaveSplits();
    [[nodiscard]] static LedraError cannotModifyReconciledWithoutConfirmation();
    // A reimbursement asks more of a deposit than its links to other reports have left over.
    [[nodiscard]] static LedraError reimbursementExceedsDeposit(MoneyAmount remaining);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The payload of the cases that carry one; none for the other cases.
    [[nodiscard]] std::optional<QString> id() const;
    [[nodiscard]] std::optional<QString> reason() const;
    [[nodiscard]] std::optional<MoneyAmount> expected() const;
    [[nodiscard]] std::optional<MoneyAmount> actual() const;
    [[nodiscard]] std::optional<MoneyAmount> difference() const;

    // The user-facing sentence, built from the payload each time it is asked for. Amounts are
    // written as US-dollar currency text rounded to whole cents.
    [[nodiscard]] QString message() const;
    // The same sentence in UTF-8.
    [[nodiscard]] const char* what() const noexcept override { return m_utf8.constData(); }

    // The same case with equal payloads: texts compared exactly, amounts by raw value.
    friend bool operator==(const LedraError& a, const LedraError& b) {
        return a.m_kind == b.m_kind && a.m_text == b.m_text && a.m_first == b.m_first && a.m_second == b.m_second;
    }

private:
    LedraError(Kind kind, QString text, MoneyAmount first = {}, MoneyAmount second = {});
    [[nodiscard]] bool carriesId() const;
    [[nodiscard]] bool carriesReason() const;

    Kind m_kind;
    QString m_text;       // the id or the reason
    MoneyAmount m_first;  // expected, the reconciliation difference, or what a deposit has left
    MoneyAmount m_second; // actual
    QByteArray m_utf8;    // what() must hand out storage that lives as long as the error
};

void PrintTo(const LedraError& error, std::ostream* os);

} // namespace ledra
