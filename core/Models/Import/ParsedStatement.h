#pragma once

#include "Models/Import/ImportedTransaction.h"
#include "Models/Import/StatementFormat.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// What every statement reader hands to import: the statement's header facts and its lines. Never
// stored. Each warning is one whole sentence from the reader (about a line it skipped, say), kept
// as plain text.
struct ParsedStatement {
    StatementFormat format = StatementFormat::csv;
    std::optional<QString> accountIdentifier;
    std::optional<QString> currencyCode;
    std::optional<MoneyAmount> statementBalance;
    std::optional<LocalDate> statementAsOfDate;
    std::vector<ImportedTransaction> transactions;
    std::vector<QString> warnings;

    bool operator==(const ParsedStatement&) const = default;
};

void PrintTo(const ParsedStatement& statement, std::ostream* out);

} // namespace ledra
