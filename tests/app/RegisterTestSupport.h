/*
 * Turns short test descriptions into real accounts and transactions: a Line is copied into a
 * draft, its kind is worked out, and the ledger service saves it. The account must exist first,
 * because the line refers to it by id. waitFor then lets a test hold its checks until the
 * resulting updates have arrived.
 */
#pragma once

// What the register and transaction editor tests share: an in-memory vault with accounts, lines
// saved through the ledger the way the editor saves them, and waiting for deliveries.

#include "Models/Ledger/Account.h"
#include "Models/Ledger/Transaction.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/LedgerService.h"

#include <QTest>

#include <functional>
#include <memory>

namespace quillfen::registertest {

inline ledra::Account addAccount(ledra::LedraVault& vault, const QString& name,
                                 ledra::AccountType type = ledra::AccountType::checking,
                                 ledra::MoneyAmount opening = ledra::MoneyAmount::dollars(100)) {
    return vault.accounts().createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, opening,
                                          ledra::LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false,
                                          std::nullopt);
}

struct Line {
    ledra::MoneyAmount amount{};
    QString payee = QStringLiteral("Payee");
    // Falls after the 2024-01-01 opening date that addAccount uses, so a default line comes later
    // than the opening balance.
    ledra::LocalDate date = ledra::LocalDate(2024, 3, 1);
    ledra::TransactionStatus status = ledra::TransactionStatus::unreconciled;
    std::optional<QString> memo{};
    std::optional<QString> transferAccountId{};
};

inline ledra::Transaction saveLine(ledra::LedraVault& vault, const QString& accountId, const Line& line) {
    ledra::TransactionDraft draft;
    draft.accountId = accountId;
    draft.date = line.date;
    draft.payeeName = line.payee;
    draft.memo = line.memo;
    draft.amount = line.amount;
    // A transfer account outranks the sign: -50 with one set is a transfer, and without one a
    // withdrawal. Zero is not negative, so it becomes a deposit.
    draft.kind = line.transferAccountId ? ledra::TransactionKind::transfer
                 : line.amount.isNegative() ? ledra::TransactionKind::withdrawal
                                            : ledra::TransactionKind::deposit;
    draft.transferAccountId = line.transferAccountId;
    draft.status = line.status;
    return vault.ledger().saveTransaction(draft);
}

// Events are processed between checks, so queued deliveries can make the condition true. After ten
// seconds without success it returns false, which the caller has to assert on.
[[nodiscard]] inline bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

} // namespace quillfen::registertest
