/*
 * Translates a mortgage document kind to its exchanged case name or display text, and a case name
 * back to its kind, all from one shared table.
 */
#include "ImportExport/Documents/MortgageDocumentKind.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct KindCase {
    MortgageDocumentKind value;
    const char* caseName;
    const char* displayName;
};

// Each enumerator needs a row here, since both name functions look theirs up in it.
constexpr KindCase kCases[] = {
    {MortgageDocumentKind::monthlyStatement, "monthlyStatement", "Monthly Mortgage Statement"},
    {MortgageDocumentKind::form1098, "form1098", "Form 1098 (Year-End Tax)"},
};

} // namespace

QString caseName(MortgageDocumentKind kind) {
    return QString::fromLatin1(rowOf(kCases, kind).caseName);
}

std::optional<MortgageDocumentKind> parseMortgageDocumentKind(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(MortgageDocumentKind kind) {
    return QString::fromLatin1(rowOf(kCases, kind).displayName);
}

} // namespace ledra
