#pragma once

#include <QString>

#include <array>
#include <iosfwd>
#include <optional>

namespace ledra {

// Where a staged statement line stands in review. Stored as the case name; only pending lines
// are listed, counted and re-matched.
enum class ImportQueueStatus { pending, accepted, merged, excluded };

// Declaration order, the order pickers list them in.
inline constexpr std::array kAllImportQueueStatuses{ImportQueueStatus::pending, ImportQueueStatus::accepted,
                                                    ImportQueueStatus::merged, ImportQueueStatus::excluded};

[[nodiscard]] QString caseName(ImportQueueStatus value);
// Exact, case-sensitive match of the case name; any other text is no value.
[[nodiscard]] std::optional<ImportQueueStatus> parseImportQueueStatus(QStringView text);

void PrintTo(ImportQueueStatus value, std::ostream* os);

} // namespace ledra
