#pragma once

#include "Models/Ledger/Transaction.h"

#include <QString>

#include <ostream>

namespace ledra {

// One line of the list of the latest transactions across all accounts, with the texts the home
// dashboard shows beside it; not stored.
struct RecentTransaction {
    Transaction transaction{};
    QString accountName{};
    QString categoryLabel{};

    bool operator==(const RecentTransaction&) const = default;
};

void PrintTo(const RecentTransaction& recent, std::ostream* out);

} // namespace ledra
