#pragma once

#include <QString>

#include <array>
#include <optional>
#include <ostream>

namespace ledra {

// How a grant's shares are spread over its vesting period when tranches are generated. Stored as the case name.
enum class VestingSchedulePreset {
    quarterly,
    monthly,
    annual,
    cliff1YrThenQuarterly,
    cliff1YrThenMonthly,
    custom,
};

[[nodiscard]] constexpr std::array<VestingSchedulePreset, 6> allVestingSchedulePresets() {
    return {VestingSchedulePreset::quarterly,
            VestingSchedulePreset::monthly,
            VestingSchedulePreset::annual,
            VestingSchedulePreset::cliff1YrThenQuarterly,
            VestingSchedulePreset::cliff1YrThenMonthly,
            VestingSchedulePreset::custom};
}

[[nodiscard]] QString caseName(VestingSchedulePreset value);
[[nodiscard]] std::optional<VestingSchedulePreset> parseVestingSchedulePreset(QStringView text);
[[nodiscard]] QString displayName(VestingSchedulePreset value);

void PrintTo(VestingSchedulePreset value, std::ostream* out);

} // namespace ledra
