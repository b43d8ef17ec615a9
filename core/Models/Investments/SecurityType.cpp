/*
 * Maps each security type to its stored name and its screen label through a single table, which
 * all the functions here use.
 */
#include "Models/Investments/SecurityType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    SecurityType value;
    const char* caseName;
    const char* displayName;
};

// Each enumerator needs its row here. The first text is what records hold, so after a change to it
// older ones no longer parse; the second is only for display, as "Money Market" for cashEquivalent
// shows.
constexpr Case kCases[] = {
    {SecurityType::stock, "stock", "Stock"},
    {SecurityType::etf, "etf", "ETF"},
    {SecurityType::mutualFund, "mutualFund", "Mutual Fund"},
    {SecurityType::bond, "bond", "Bond"},
    {SecurityType::index, "index", "Market Index"},
    {SecurityType::cashEquivalent, "cashEquivalent", "Money Market"},
    {SecurityType::other, "other", "Other"},
};

} // namespace

QString caseName(SecurityType value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<SecurityType> parseSecurityType(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(SecurityType value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(SecurityType value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
