/*
 * Turns a transaction kind into text and back through one table, so that writing and parsing use
 * the same names.
 */
#include "Models/Ledger/TransactionKind.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

struct KindCase {
    TransactionKind value;
    const char* caseName;
    const char* displayName;
};

// An enumerator added to the type needs its own row here. The case name is also the stored text,
// so changing it affects kinds already saved.
constexpr KindCase kCases[] = {
    {TransactionKind::withdrawal, "withdrawal", "Withdrawal"},
    {TransactionKind::deposit, "deposit", "Deposit"},
    {TransactionKind::transfer, "transfer", "Transfer"},
};

} // namespace

QString caseName(TransactionKind kind) {
    return QString::fromLatin1(rowOf(kCases, kind).caseName);
}

std::optional<TransactionKind> parseTransactionKind(QStringView text) {
    return parseCaseName(kCases, text);
}

QString displayName(TransactionKind kind) {
    return QString::fromLatin1(rowOf(kCases, kind).displayName);
}

void PrintTo(TransactionKind kind, std::ostream* out) {
    *out << rowOf(kCases, kind).caseName;
}

} // namespace ledra
