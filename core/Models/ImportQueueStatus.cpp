/*
 * Turns the review status into its stored text and back. Parsing searches with caseName itself, so
 * the two directions cannot disagree.
 */
#include "Models/ImportQueueStatus.h"

#include <ostream>

namespace ledra {

QString caseName(ImportQueueStatus value) {
    switch (value) {
    case ImportQueueStatus::pending:
        return QStringLiteral("pending");
    case ImportQueueStatus::accepted:
        return QStringLiteral("accepted");
    case ImportQueueStatus::merged:
        return QStringLiteral("merged");
    case ImportQueueStatus::excluded:
        return QStringLiteral("excluded");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; without
    // assertions the result is a null string.
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
}

std::optional<ImportQueueStatus> parseImportQueueStatus(QStringView text) {
    // A status left out of this array would still be written but never parsed.
    for (const ImportQueueStatus value : kAllImportQueueStatuses)
        if (caseName(value) == text) return value;
    return std::nullopt;
}

void PrintTo(ImportQueueStatus value, std::ostream* os) {
    *os << caseName(value).toStdString();
}

} // namespace ledra
