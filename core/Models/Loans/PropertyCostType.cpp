/*
 * Keeps the stored name, the label and the escrow rule of each property cost type in one table,
 * from which all the functions here read. The case name serves writing, parsing and printing, so
 * it must stay stable for stored records to remain readable, while the label is free to differ
 * from it.
 */
#include "Models/Loans/PropertyCostType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct PropertyCostTypeCase {
    PropertyCostType value;
    const char* caseName;
    const char* displayName;
    bool escrowEligible;
};

// A new cost type needs a row here, including a decision on the last column: homeownersInsurance
// is true, hoa is false.
constexpr PropertyCostTypeCase kCases[] = {
    {PropertyCostType::propertyTax, "propertyTax", "Property Tax", true},
    {PropertyCostType::homeownersInsurance, "homeownersInsurance", "Homeowners Insurance", true},
    {PropertyCostType::floodInsurance, "floodInsurance", "Flood / Hazard Insurance", true},
    {PropertyCostType::hoa, "hoa", "HOA / Condo Dues", false},
    {PropertyCostType::escrowShortage, "escrowShortage", "Escrow Shortage", false},
    {PropertyCostType::specialAssessment, "specialAssessment", "Special Assessment", false},
};

} // namespace

QString caseName(PropertyCostType type) {
    return QString::fromLatin1(rowOf(kCases, type).caseName);
}

std::optional<PropertyCostType> parsePropertyCostType(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(PropertyCostType type) {
    return QString::fromLatin1(rowOf(kCases, type).displayName);
}

bool isEscrowEligible(PropertyCostType type) {
    return rowOf(kCases, type).escrowEligible;
}

void PrintTo(PropertyCostType type, std::ostream* out) {
    *out << rowOf(kCases, type).caseName;
}

} // namespace ledra
