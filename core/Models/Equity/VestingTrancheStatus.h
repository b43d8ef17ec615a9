/*
 * Declares the tranche states and their conversions to and from text.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// The state of one vesting tranche. Stored as the case name.
enum class VestingTrancheStatus {
    unvested,
    vested,
    forfeited,
};

// The size must grow with the enum: a fourth entry does not fit in 3, while size 4 with three
// entries compiles and pads with unvested, the zero value.
[[nodiscard]] constexpr std::array<VestingTrancheStatus, 3> allVestingTrancheStatuss() {
    return {VestingTrancheStatus::unvested, VestingTrancheStatus::vested, VestingTrancheStatus::forfeited};
}

[[nodiscard]] QString caseName(VestingTrancheStatus value);
[[nodiscard]] std::optional<VestingTrancheStatus> parseVestingTrancheStatus(QStringView text);
[[nodiscard]] QString displayName(VestingTrancheStatus value);

void PrintTo(VestingTrancheStatus value, std::ostream* out);

} // namespace ledra
