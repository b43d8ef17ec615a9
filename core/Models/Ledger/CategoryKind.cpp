/*
 * Maps the two category kinds to their stored and shown names through one table, searched by value
 * or by case name.
 */
#include "Models/Ledger/CategoryKind.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct KindCase {
    CategoryKind value;
    const char* caseName;
    const char* displayName;
};

// The case names are the stored form, so rewording one would leave existing text unparsed; display
// names can change freely.
constexpr KindCase kCases[] = {
    {CategoryKind::income, "income", "Income"},
    {CategoryKind::expense, "expense", "Expense"},
};

} // namespace

QString caseName(CategoryKind kind) {
    return QString::fromLatin1(rowOf(kCases, kind).caseName);
}

std::optional<CategoryKind> parseCategoryKind(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(CategoryKind kind) {
    return QString::fromLatin1(rowOf(kCases, kind).displayName);
}

void PrintTo(CategoryKind kind, std::ostream* out) {
    *out << rowOf(kCases, kind).caseName;
}

} // namespace ledra
