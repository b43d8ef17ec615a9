/*
 * Maps asset classes to their stored and displayed names through one table, which every function
 * here searches by value or by case name.
 */
#include "Models/Investments/AssetClass.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    AssetClass value;
    const char* caseName;
    const char* displayName;
};

// Changing a case name makes text already stored under the old one unparseable, while a display
// name can be reworded freely. A new class needs a row here and an entry in allAssetClasses.
constexpr Case kCases[] = {
    {AssetClass::usEquity, "usEquity", "US Equities"},
    {AssetClass::intlEquity, "intlEquity", "International Equities"},
    {AssetClass::fixedIncome, "fixedIncome", "Fixed Income / Bonds"},
    {AssetClass::realEstate, "realEstate", "Real Estate (REITs)"},
    {AssetClass::commodities, "commodities", "Commodities"},
    {AssetClass::cash, "cash", "Cash & Money Market"},
    {AssetClass::other, "other", "Other"},
};

} // namespace

QString caseName(AssetClass value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<AssetClass> parseAssetClass(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(AssetClass value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(AssetClass value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
