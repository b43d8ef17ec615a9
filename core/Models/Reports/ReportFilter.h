#pragma once

#include "Models/Reports/ReportDatePreset.h"

#include <QSet>
#include <QString>

#include <optional>

namespace ledra {

// The filter of one report run; never stored.
struct ReportFilter {
    ReportDatePreset preset = ReportDatePreset::ytd;
    // None or empty: every account.
    std::optional<QSet<QString>> accountIds{};
    // Only reconciled transactions count.
    bool onlyReconciled = false;
    // Entries marked reimbursable, or on an expense report, are left out.
    bool excludeReimbursable = false;

    bool operator==(const ReportFilter&) const = default;
};

} // namespace ledra
