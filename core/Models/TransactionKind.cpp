/*
 * Maps each TransactionKind to its case name and its display name, and reads a case name back by
 * comparing the text with what caseName returns, so writing and reading cannot disagree.
 */
#include "Models/TransactionKind.h"

#include <ostream>

namespace ledra {

QString caseName(TransactionKind value) {
    switch (value) {
    case TransactionKind::withdrawal:
        return QStringLiteral("withdrawal");
    case TransactionKind::deposit:
        return QStringLiteral("deposit");
    case TransactionKind::transfer:
        return QStringLiteral("transfer");
    }
    // Only a value cast in from outside the enumeration gets here; with assertions off, the caller
    // receives a null QString.
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
}

std::optional<TransactionKind> parseTransactionKind(QStringView text) {
    // A new kind must also join kAllTransactionKinds, or its case name is written but not read
    // back.
    for (const TransactionKind value : kAllTransactionKinds)
        if (caseName(value) == text) return value;
    return std::nullopt;
}

QString displayName(TransactionKind value) {
    switch (value) {
    case TransactionKind::withdrawal:
        return QStringLiteral("Withdrawal");
    case TransactionKind::deposit:
        return QStringLiteral("Deposit");
    case TransactionKind::transfer:
        return QStringLiteral("Transfer");
    }
    Q_ASSERT_X(false, Q_FUNC_INFO, "not a case of the enumeration");
    return QString();
}

void PrintTo(TransactionKind value, std::ostream* os) {
    *os << caseName(value).toStdString();
}

} // namespace ledra
