#pragma once

#include "Models/Import/TransactionRestoreSnapshot.h"

#include <QString>

#include <ostream>
#include <vector>

namespace ledra {

// Everything one bulk categorisation changed, as the application's undo stack keeps it: the earlier
// state of each transaction it really changed (each transaction once, in the order changed) and the
// payee clean-up rules it created. Not stored; identified by id.
struct AutoCategorizationUndoBatch {
    QString id{};
    // Shown to the user ("Categorized 3 transactions").
    QString summary{};
    std::vector<TransactionRestoreSnapshot> snapshots{};
    // In creation order.
    std::vector<QString> createdRuleIds{};

    bool operator==(const AutoCategorizationUndoBatch&) const = default;
};

[[nodiscard]] std::size_t qHash(const AutoCategorizationUndoBatch& batch, std::size_t seed = 0) noexcept;

void PrintTo(const AutoCategorizationUndoBatch& batch, std::ostream* out);

} // namespace ledra
