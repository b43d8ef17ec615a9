#pragma once

#include "ImportExport/Documents/ParsedStockGrantDocument.h"
#include "Models/Import/StatementDocumentPage.h"
#include "Models/Investments/Security.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledra::StockGrantDocumentParser {

// Reads the text of an equity award agreement (restricted stock units, options, restricted stock,
// purchase-plan awards) and proposes a grant: award type, employer, plan, recipient, dates, grant
// identifier, share count, prices, ticker (printed, or matched against the vault's securities) and
// the vesting schedule row by row, with warnings for the reviewer. Pure and never failing: a field
// it cannot find stays empty. Patterns are compiled once and run in time about linear in the text.
//
// Pages are joined in page order with a page-break marker line between them.
[[nodiscard]] ParsedStockGrantDocument parse(const std::vector<StatementDocumentPage>& pages, const QString& fileName,
                                             const std::vector<Security>& knownSecurities);
[[nodiscard]] ParsedStockGrantDocument parse(const QString& text, const QString& fileName,
                                             const std::vector<Security>& knownSecurities);

// The first date the text holds: month name, day, year; then day, month name, year; then
// year-month-day; then month/day/year. The date is as written (no test against the month's length).
[[nodiscard]] std::optional<LocalDate> parseAnyDate(const QString& text);

} // namespace ledra::StockGrantDocumentParser
