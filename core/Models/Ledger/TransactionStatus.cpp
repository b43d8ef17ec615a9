/*
 * Gives each transaction status its stored name, its display name and its short register mark, and
 * parses the stored name back, all from one table.
 */
#include "Models/Ledger/TransactionStatus.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct StatusCase {
    TransactionStatus value;
    const char* caseName;
    const char* displayName;
    const char* shortCode;
};

// The text for voided is "void", so parsing "void" yields voided while "voided" matches no row. A
// new status needs a row here before any of the functions below can name it.
constexpr StatusCase kCases[] = {
    {TransactionStatus::unreconciled, "unreconciled", "Unreconciled", ""},
    {TransactionStatus::cleared, "cleared", "Cleared", "C"},
    {TransactionStatus::reconciled, "reconciled", "Reconciled", "R"},
    {TransactionStatus::voided, "void", "Void", "V"},
};

} // namespace

QString caseName(TransactionStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).caseName);
}

std::optional<TransactionStatus> parseTransactionStatus(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(TransactionStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).displayName);
}

QString shortCode(TransactionStatus status) {
    return QString::fromLatin1(rowOf(kCases, status).shortCode);
}

void PrintTo(TransactionStatus status, std::ostream* out) {
    *out << rowOf(kCases, status).caseName;
}

} // namespace ledra
