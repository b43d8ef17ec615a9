/*
 * Maps each override action to the case name kept in the database and back, with one table serving
 * writing, parsing and printing.
 */
#include "Models/Bills/RecurringOverrideAction.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct Case {
    RecurringOverrideAction value;
    const char* caseName;
};

// These names are stored in override rows, so renaming one cuts off rows already saved under the
// old name.
constexpr Case kCases[] = {
    {RecurringOverrideAction::modified, "modified"},
    {RecurringOverrideAction::skipped, "skipped"},
    {RecurringOverrideAction::entered, "entered"},
};

} // namespace

QString caseName(RecurringOverrideAction value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<RecurringOverrideAction> parseRecurringOverrideAction(QStringView text) { return parseCaseName(kCases, text); }

void PrintTo(RecurringOverrideAction value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
