#pragma once

#include "Models/Ledger/Transaction.h"

#include <QString>

#include <ostream>

namespace ledra {

// A register transaction offered for ticking in a reconciliation, with the text of its category
// column; not stored.
struct ReconciliationCandidate {
    Transaction transaction{};
    QString categoryLabel{};

    // Candidates are keyed by their transaction.
    [[nodiscard]] const QString& id() const { return transaction.id; }

    bool operator==(const ReconciliationCandidate&) const = default;
};

void PrintTo(const ReconciliationCandidate& candidate, std::ostream* out);

} // namespace ledra
