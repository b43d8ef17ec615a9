/*
 * Answers every text question about a TransactionStatus from one table, kCases, which the names,
 * the short code and the parser all search, so a status is described in a single row.
 */
#include "Models/TransactionStatus.h"

namespace ledra {

namespace {

struct StatusCase {
    TransactionStatus status;
    const char* caseName;
    const char* displayName;
    const char* shortCode;
};

// The case name of voided is "void", a C++ keyword that cannot serve as an enumerator;
// unreconciled has an empty short code.
constexpr StatusCase kCases[] = {
    {TransactionStatus::unreconciled, "unreconciled", "Unreconciled", ""},
    {TransactionStatus::cleared, "cleared", "Cleared", "C"},
    {TransactionStatus::reconciled, "reconciled", "Reconciled", "R"},
    {TransactionStatus::voided, "void", "Void", "V"},
};

const StatusCase& caseOf(TransactionStatus status) {
    for (const StatusCase& c : kCases)
        if (c.status == status) return c;
    // Each enumerator needs a row in kCases, since reaching this point is undefined behaviour, not
    // a reported error.
    Q_UNREACHABLE();
}

} // namespace

QString caseName(TransactionStatus status) {
    return QString::fromLatin1(caseOf(status).caseName);
}

std::optional<TransactionStatus> parseTransactionStatus(QStringView text) {
    for (const StatusCase& c : kCases)
        if (text == QLatin1String(c.caseName)) return c.status;
    return std::nullopt;
}

QString displayName(TransactionStatus status) {
    return QString::fromLatin1(caseOf(status).displayName);
}

QString shortCode(TransactionStatus status) {
    return QString::fromLatin1(caseOf(status).shortCode);
}

void PrintTo(TransactionStatus status, std::ostream* out) {
    *out << caseOf(status).caseName;
}

} // namespace ledra
