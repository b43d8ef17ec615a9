#pragma once

#include "Models/Vault/IntegrityIssue.h"

#include <QDateTime>

#include <ostream>
#include <vector>

namespace ledra {

// The result of one vault check: SQLite's own verdicts on the file and its foreign keys, and the
// ledger's findings in the order they were checked. Not stored.
struct IntegrityReport {
    QDateTime checkedAt{};
    bool sqliteIntegrityOK = false;
    bool foreignKeysOK = false;
    std::vector<IntegrityIssue> issues{};

    [[nodiscard]] bool isHealthy() const { return sqliteIntegrityOK && foreignKeysOK && issues.empty(); }

    bool operator==(const IntegrityReport&) const = default;
};

void PrintTo(const IntegrityReport& report, std::ostream* out);

} // namespace ledra
