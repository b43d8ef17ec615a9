/*
 * Maps each review status to its stored name and back through one table, so writing, parsing and
 * printing agree.
 */
#include "Models/Import/ImportQueueStatus.h"

#include "Models/Values/EnumCases.h"

#include <ostream>

namespace ledra {

namespace {

struct StatusCase {
    ImportQueueStatus value;
    const char* caseName;
};

// A new status needs a row here. Changing a name would leave values stored under the old one
// unparseable.
constexpr StatusCase kCases[] = {
    {ImportQueueStatus::pending, "pending"},
    {ImportQueueStatus::accepted, "accepted"},
    {ImportQueueStatus::merged, "merged"},
    {ImportQueueStatus::excluded, "excluded"},
};

} // namespace

QString caseName(ImportQueueStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).caseName);
}

std::optional<ImportQueueStatus> parseImportQueueStatus(QStringView text) {
    return parseCaseName(kCases, text);
}

void PrintTo(ImportQueueStatus status, std::ostream* out) {
    *out << rowOf(kCases, status).caseName;
}

} // namespace ledra
