/*
 * Keeps the stored name and the on-screen label of each category source in one table, which the
 * two name functions, the parser and the printer all read, so the text caseName gives is the text
 * parseAutoCategorySource looks up.
 */
#include "Services/Import/AutoCategorySource.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct SourceCase {
    AutoCategorySource value;
    const char* caseName;
    const char* displayName;
};

// Changing a case name here stops text stored under the old one from parsing; the display name is
// never parsed.
constexpr SourceCase kCases[] = {
    {AutoCategorySource::userRule, "userRule", "Vendor Rule"},
    {AutoCategorySource::memorizedPayee, "memorizedPayee", "Memorized"},
    {AutoCategorySource::builtInMerchant, "builtInMerchant", "Smart Match"},
    {AutoCategorySource::none, "none", "Needs Category"},
};

} // namespace

QString caseName(AutoCategorySource source) { return QString::fromLatin1(rowOf(kCases, source).caseName); }

std::optional<AutoCategorySource> parseAutoCategorySource(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(AutoCategorySource source) { return QString::fromLatin1(rowOf(kCases, source).displayName); }

void PrintTo(AutoCategorySource source, std::ostream* out) { *out << rowOf(kCases, source).caseName; }

} // namespace ledra
