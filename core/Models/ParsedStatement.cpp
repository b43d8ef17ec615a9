/*
 * Builds a readable dump of a parsed statement on the given stream: header fields first, then the
 * transactions through their own PrintTo, then the quoted warnings. An absent optional field shows
 * as "-".
 */
#include "Models/ParsedStatement.h"

#include <ostream>

namespace ledra {

// The balance appears as its raw integer, not as a formatted amount.
void PrintTo(const ParsedStatement& statement, std::ostream* os) {
    *os << "{format: " << caseName(statement.format).toStdString()
        << ", account: " << statement.accountIdentifier.value_or(QStringLiteral("-")).toStdString()
        << ", currency: " << statement.currencyCode.value_or(QStringLiteral("-")).toStdString()
        << ", balance: "
        << (statement.statementBalance ? std::to_string(statement.statementBalance->rawValue())
                                       : std::string("-"))
        << ", as of: "
        << (statement.statementAsOfDate ? statement.statementAsOfDate->isoString().toStdString()
                                        : std::string("-"))
        << ", transactions: [";
    for (const ImportedTransaction& line : statement.transactions) {
        PrintTo(line, os);
        *os << ' ';
    }
    *os << "], warnings: [";
    // Each item brings its own trailing space, so warnings a and b come out as ["a" "b" ].
    for (const QString& warning : statement.warnings)
        *os << '"' << warning.toStdString() << "\" ";
    *os << "]}";
}

} // namespace ledra
