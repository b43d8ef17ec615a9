#include "Models/Tax/TaxFormType.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct TaxFormTypeCase {
    TaxFormType value;
    const char* caseName;
    const char* displayName;
    const char* shortLabel;
    const char* systemImage;
};

constexpr TaxFormTypeCase kCases[] = {
    {TaxFormType::w2, "w2", "Form W-2 (Wages)", "W-2", "briefcase.fill"},
    {TaxFormType::form1099INT, "form1099INT", "Form 1099-INT (Interest)", "1099-INT", "banknote"},
    {TaxFormType::form1099DIV, "form1099DIV", "Form 1099-DIV (Dividends)", "1099-DIV", "chart.line.uptrend.xyaxis"},
    {TaxFormType::form1099B, "form1099B", "Form 1099-B (Brokerage)", "1099-B", "chart.bar.xaxis"},
    {TaxFormType::form1099NEC, "form1099NEC", "Form 1099-NEC / MISC", "1099-NEC", "person.text.rectangle"},
    {TaxFormType::form1099R, "form1099R", "Form 1099-R (Retirement)", "1099-R", "clock.arrow.circlepath"},
    {TaxFormType::form1098, "form1098", "Form 1098 (Mortgage)", "1098", "house.fill"},
    {TaxFormType::form1040, "form1040", "Form 1040 (Federal Return)", "1040", "doc.text.fill"},
    {TaxFormType::other, "other", "Other Tax Document", "Other", "doc.append"},
};

} // namespace

QString caseName(TaxFormType type) {
    return QString::fromLatin1(rowOf(kCases, type).caseName);
}

std::optional<TaxFormType> parseTaxFormType(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(TaxFormType type) {
    return QString::fromLatin1(rowOf(kCases, type).displayName);
}

QString shortLabel(TaxFormType type) {
    return QString::fromLatin1(rowOf(kCases, type).shortLabel);
}

QString systemImage(TaxFormType type) {
    return QString::fromLatin1(rowOf(kCases, type).systemImage);
}

void PrintTo(TaxFormType type, std::ostream* out) {
    *out << rowOf(kCases, type).caseName;
}

} // namespace ledra
