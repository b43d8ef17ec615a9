#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <cstdint>
#include <ostream>

namespace ledra {

// An account with the balances the account service computes for it; not stored.
struct AccountSummary {
    Account account{};
    // Every non-void transaction.
    MoneyAmount currentBalance{};
    // Cleared and reconciled transactions only.
    MoneyAmount clearedBalance{};
    // Reconciled transactions only.
    MoneyAmount reconciledBalance{};
    // Register transactions, plus investment transactions for an investment-group account.
    std::int64_t transactionCount = 0;

    // Summaries are keyed like their accounts.
    [[nodiscard]] const QString& id() const { return account.id; }

    bool operator==(const AccountSummary&) const = default;
};

void PrintTo(const AccountSummary& summary, std::ostream* out);

} // namespace ledra
