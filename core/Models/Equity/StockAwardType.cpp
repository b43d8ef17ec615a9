/*
 * Keeps the text forms and the strike-price flag of each award type in one table, which the
 * lookups, the parser and the printer all read, so a new enum value needs a row here.
 */
#include "Models/Equity/StockAwardType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    StockAwardType value;
    const char* caseName;
    const char* displayName;
    const char* shortLabel;
    bool usesStrikePrice;
};

// The second column is what gets stored and parsed back, so changing one of those strings orphans
// saved rows; the last two text columns are for display only.
constexpr Case kCases[] = {
    {StockAwardType::rsu, "rsu", "RSU (Restricted Stock Units)", "RSU", false},
    {StockAwardType::restrictedStock, "restrictedStock", "RSA (Restricted Stock Award)", "RSA", false},
    {StockAwardType::iso, "iso", "ISO (Incentive Stock Options)", "ISO", true},
    {StockAwardType::nso, "nso", "NSO (Non-Qualified Options)", "NSO", true},
    {StockAwardType::espp, "espp", "ESPP / Performance Shares", "ESPP", false},
};

} // namespace

QString caseName(StockAwardType value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<StockAwardType> parseStockAwardType(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(StockAwardType value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

QString shortLabel(StockAwardType value) { return QString::fromLatin1(rowOf(kCases, value).shortLabel); }

bool usesStrikePrice(StockAwardType value) { return rowOf(kCases, value).usesStrikePrice; }

void PrintTo(StockAwardType value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
