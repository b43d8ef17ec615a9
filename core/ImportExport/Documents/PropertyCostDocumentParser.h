#pragma once

#include "ImportExport/Documents/ParsedPropertyCostDocument.h"

#include <QString>

#include <cstdint>

namespace ledra::PropertyCostDocumentParser {

// Reads a property-cost document's text (and its file name, which may be empty) into the fields
// of a cost record. Pure and never failing: what is not found stays empty; `referenceYear` is the
// year when the document names none. Identifiers must hold a digit, and a day the month lacks is
// no due date.
[[nodiscard]] ParsedPropertyCostDocument parse(const QString& text, const QString& fileName, std::int64_t referenceYear);

} // namespace ledra::PropertyCostDocumentParser
