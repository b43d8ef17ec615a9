#pragma once

#include "Models/Import/PayeeCleanupRule.h"
#include "Models/Ledger/Transaction.h"
#include "Persistence/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ledra {

class Connection;

// The storage steps that the import service's rule, bulk-categorisation and vendor-memory
// operations share, each run inside the caller's open read or write.
namespace ImportRuleStore {

// The values of a record's row in the order of its column list, for statements whose numbered
// parameters follow that list.
template <std::size_t N>
[[nodiscard]] std::vector<SqlValue> arguments(const SqlRow& row, const std::array<const char*, N>& columns) {
    std::vector<SqlValue> values;
    values.reserve(N);
    for (const char* column : columns)
        values.push_back(row.value(QString::fromLatin1(column)));
    return values;
}

// By sort order, then pattern (byte-wise), then id, so equal sort orders always come back alike.
[[nodiscard]] std::vector<PayeeCleanupRule> fetchRules(Connection& connection, bool enabledOnly);
[[nodiscard]] bool ruleExists(Connection& connection, const QString& id);
void insertRule(Connection& connection, const PayeeCleanupRule& rule);
void updateRule(Connection& connection, const PayeeCleanupRule& rule);

// The largest stored sort order, 0 for an empty table.
[[nodiscard]] std::int64_t largestSortOrder(Connection& connection);
// The sort order 10 past `largest`. A vault whose sort orders reach the 64-bit limit cannot place a
// rule after them: std::overflow_error rather than a wrapped order that would put it first.
[[nodiscard]] std::int64_t sortOrderAfter(std::int64_t largest);

// Makes `categoryId` the default category of the memorised payee named `name` (trimmed, not
// blank), creating the payee when its key is new, and marks it used `now`. A stored default
// amount is kept: remembering a category says nothing about the amount.
void rememberPayeeCategory(Connection& connection, const QString& name, const QString& categoryId,
                           const QDateTime& now);

// Transactions bulk categorisation may file: not void, not a transfer, not split, of the account
// when one is given, without a category or (when there is one) in the catch-all category. By date,
// then creation time, then id, so that which line opens a vendor group never varies.
[[nodiscard]] std::vector<Transaction> uncategorizedTransactions(Connection& connection,
                                                                 const std::optional<QString>& accountId,
                                                                 const std::optional<QString>& catchAllCategoryId);

} // namespace ImportRuleStore

} // namespace ledra
