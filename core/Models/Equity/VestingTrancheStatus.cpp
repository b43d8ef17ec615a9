/*
 * Converts the state of a vesting tranche to its stored name and its label, and a stored name back
 * to the state. The conversions share one constant table, so a state and its texts are changed in
 * one place.
 */
#include "Models/Equity/VestingTrancheStatus.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    VestingTrancheStatus value;
    const char* caseName;
    const char* displayName;
};

// Each enumerator needs a row here. The case name is the stored text, so renaming one orphans
// values saved under the old name.
constexpr Case kCases[] = {
    {VestingTrancheStatus::unvested, "unvested", "Unvested"},
    {VestingTrancheStatus::vested, "vested", "Vested"},
    {VestingTrancheStatus::forfeited, "forfeited", "Forfeited"},
};

} // namespace

QString caseName(VestingTrancheStatus value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<VestingTrancheStatus> parseVestingTrancheStatus(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(VestingTrancheStatus value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(VestingTrancheStatus value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
