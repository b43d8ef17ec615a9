#include "Models/Tax/TaxFilingStatus.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct TaxFilingStatusCase {
    TaxFilingStatus value;
    const char* caseName;
    const char* displayName;
    const char* shortName;
};

constexpr TaxFilingStatusCase kCases[] = {
    {TaxFilingStatus::single, "single", "Single", "Single"},
    {TaxFilingStatus::marriedFilingJointly, "marriedFilingJointly", "Married Filing Jointly", "MFJ"},
    {TaxFilingStatus::marriedFilingSeparately, "marriedFilingSeparately", "Married Filing Separately", "MFS"},
    {TaxFilingStatus::headOfHousehold, "headOfHousehold", "Head of Household", "HOH"},
};

} // namespace

QString caseName(TaxFilingStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).caseName);
}

std::optional<TaxFilingStatus> parseTaxFilingStatus(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(TaxFilingStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).displayName);
}

QString shortName(TaxFilingStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).shortName);
}

void PrintTo(TaxFilingStatus status, std::ostream* out) {
    *out << rowOf(kCases, status).caseName;
}

} // namespace ledra
