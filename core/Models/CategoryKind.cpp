/*
 * Keeps the stored and the displayed name of each category kind in one table, which all the
 * conversions here search.
 */
#include "Models/CategoryKind.h"

namespace ledra {

namespace {

struct KindCase {
    CategoryKind kind;
    const char* caseName;
    const char* displayName;
};

constexpr KindCase kCases[] = {
    {CategoryKind::income, "income", "Income"},
    {CategoryKind::expense, "expense", "Expense"},
};

const KindCase& caseOf(CategoryKind kind) {
    for (const KindCase& c : kCases)
        if (c.kind == kind) return c;
    // Promises the compiler that the loop always finds a match. A kind without a row in kCases
    // would be undefined behaviour, so each new enumerator needs one.
    Q_UNREACHABLE();
}

} // namespace

QString caseName(CategoryKind kind) {
    return QString::fromLatin1(caseOf(kind).caseName);
}

std::optional<CategoryKind> parseCategoryKind(QStringView text) {
    // Exact comparison: "income" matches, "Income" does not.
    for (const KindCase& c : kCases)
        if (text == QLatin1String(c.caseName)) return c.kind;
    return std::nullopt;
}

QString displayName(CategoryKind kind) {
    return QString::fromLatin1(caseOf(kind).displayName);
}

void PrintTo(CategoryKind kind, std::ostream* out) {
    *out << caseOf(kind).caseName;
}

} // namespace ledra
