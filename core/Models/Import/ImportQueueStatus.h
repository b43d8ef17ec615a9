#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// Where a staged statement line stands in review. Stored as the case name; only pending lines
// are listed, counted and re-matched.
enum class ImportQueueStatus { pending, accepted, merged, excluded };

// Declaration order, the order pickers list them in.
[[nodiscard]] constexpr std::array<ImportQueueStatus, 4> allImportQueueStatuses() {
    return {ImportQueueStatus::pending, ImportQueueStatus::accepted, ImportQueueStatus::merged,
            ImportQueueStatus::excluded};
}

[[nodiscard]] QString caseName(ImportQueueStatus status);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<ImportQueueStatus> parseImportQueueStatus(QStringView text);

void PrintTo(ImportQueueStatus status, std::ostream* out);

} // namespace ledra
