#pragma once

#include <QString>

#include <ostream>

namespace ledra {

// One finding of the vault check. `id` is unique within a report; `severity` is "error" or
// "warning"; `autoFixable` says whether the repair handles it. Not stored.
struct IntegrityIssue {
    QString id{};
    QString severity{};
    QString description{};
    bool autoFixable = false;

    bool operator==(const IntegrityIssue&) const = default;
};

void PrintTo(const IntegrityIssue& issue, std::ostream* out);

} // namespace ledra
