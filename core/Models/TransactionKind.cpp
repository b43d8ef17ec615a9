#include "Models/TransactionKind.h"

namespace ledra {

namespace {

struct KindCase {
    TransactionKind kind;
    const char* caseName;
    const char* displayName;
};

constexpr KindCase kCases[] = {
    {TransactionKind::withdrawal, "withdrawal", "Withdrawal"},
    {TransactionKind::deposit, "deposit", "Deposit"},
    {TransactionKind::transfer, "transfer", "Transfer"},
};

const KindCase& caseOf(TransactionKind kind) {
    for (const KindCase& c : kCases)
        if (c.kind == kind) return c;
    Q_UNREACHABLE();
}

} // namespace

QString caseName(TransactionKind kind) {
    return QString::fromLatin1(caseOf(kind).caseName);
}

std::optional<TransactionKind> parseTransactionKind(QStringView text) {
    for (const KindCase& c : kCases)
        if (text == QLatin1String(c.caseName)) return c.kind;
    return std::nullopt;
}

QString displayName(TransactionKind kind) {
    return QString::fromLatin1(caseOf(kind).displayName);
}

void PrintTo(TransactionKind kind, std::ostream* out) {
    *out << caseOf(kind).caseName;
}

} // namespace ledra
