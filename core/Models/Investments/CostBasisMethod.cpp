/*
 * Holds the names of the cost basis methods in one table, used for writing, parsing, display and
 * printing alike.
 */
#include "Models/Investments/CostBasisMethod.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    CostBasisMethod value;
    const char* caseName;
    const char* displayName;
};

// The case name is the stored form and has to stay stable; the display name is only for showing
// and is not accepted by the parser, so "fifo" parses but "Average Cost" does not.
constexpr Case kCases[] = {
    {CostBasisMethod::fifo, "fifo", "FIFO (First In, First Out)"},
    {CostBasisMethod::lifo, "lifo", "LIFO (Last In, First Out)"},
    {CostBasisMethod::averageCost, "averageCost", "Average Cost"},
    {CostBasisMethod::specificId, "specificId", "Specific Identification"},
};

} // namespace

QString caseName(CostBasisMethod value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<CostBasisMethod> parseCostBasisMethod(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(CostBasisMethod value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

void PrintTo(CostBasisMethod value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
