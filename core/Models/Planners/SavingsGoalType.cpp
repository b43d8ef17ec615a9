/*
 * Turns savings goal kinds into their stored name, on-screen title and symbol name, and reads a
 * stored name back. Writing and parsing share one table, so the two directions cannot drift apart.
 */
#include "Models/Planners/SavingsGoalType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    SavingsGoalType value;
    const char* caseName;
    const char* displayName;
    const char* systemImage;
};

// Saved goals hold the caseName text, so changing one leaves existing rows unreadable, while
// displayName may change freely.
constexpr Case kCases[] = {
    {SavingsGoalType::retirement, "retirement", "Retirement", "leaf.fill"},
    {SavingsGoalType::college, "college", "College / 529", "graduationcap.fill"},
    {SavingsGoalType::home, "home", "Home Down Payment", "house.fill"},
    {SavingsGoalType::emergency, "emergency", "Emergency Fund", "cross.case.fill"},
    {SavingsGoalType::travel, "travel", "Travel & Major Purchase", "airplane"},
    {SavingsGoalType::custom, "custom", "Custom Goal", "target"},
};

} // namespace

QString caseName(SavingsGoalType value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<SavingsGoalType> parseSavingsGoalType(QStringView text) { return parseCaseName(kCases, text); }

// Read as UTF-8, so a title may hold characters outside ASCII; the other two columns are read as
// Latin-1, one character per byte.
QString displayName(SavingsGoalType value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

QString systemImage(SavingsGoalType value) { return QString::fromLatin1(rowOf(kCases, value).systemImage); }

void PrintTo(SavingsGoalType value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
