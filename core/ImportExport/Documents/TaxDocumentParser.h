#pragma once

#include "ImportExport/Documents/ParsedTaxDocument.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <optional>

namespace ledra::TaxDocumentParser {

// Reads the text of one tax form (W-2, the 1099 family, 1098, 1040), already extracted from its
// PDF or photo: the form type, tax year, issuer, the last four digits of an identifying number and
// the amounts of that form's boxes. Pure and never failing: what is not found stays zero or none,
// and the document's warnings tell the user to check. Every pattern runs in time about linear in
// the text, so a hostile document cannot stall the reader.
//
// The current year (for the accepted range of tax years, the fallback year and a Form 1098
// without a year) is today's.
[[nodiscard]] ParsedTaxDocument parse(const QString& text, const std::optional<QString>& fileName);
// The same with the current date given.
[[nodiscard]] ParsedTaxDocument parse(const QString& text, const std::optional<QString>& fileName, LocalDate today);

} // namespace ledra::TaxDocumentParser
