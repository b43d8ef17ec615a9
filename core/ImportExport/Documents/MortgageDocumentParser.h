#pragma once

#include "ImportExport/Documents/MortgageDocumentKind.h"
#include "ImportExport/Documents/ParsedForm1098.h"
#include "ImportExport/Documents/ParsedMortgageStatement.h"
#include "Models/Values/LocalDate.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace ledra::MortgageDocumentParser {

// Reads the text of mortgage statements and Forms 1098 (already extracted from the PDF or
// photo). Pure and never failing: what is not found stays empty or zero and is named in the
// record's warnings. Dates printed without a year take the document's year, or the year before
// when that would put them more than two months after the document's own date; a day the month
// lacks is no date. Every pattern runs in time linear in the text, so a hostile document cannot
// stall the reader.

// A Form 1098 when the text or file name says so, else a monthly statement.
[[nodiscard]] MortgageDocumentKind detectDocumentKind(QStringView text, QStringView fileName);

// `today` stands in for the document's date when the statement has none.
[[nodiscard]] ParsedMortgageStatement parseMonthlyStatement(const QString& text, const QString& fileName,
                                                            LocalDate today);

// `referenceYear` is the tax year when neither the text nor the file name names one.
[[nodiscard]] ParsedForm1098 parseForm1098(const QString& text, const QString& fileName, std::int64_t referenceYear);

// Each statement's unpaid principal against its predecessor's (by effective payment date) less the
// principal it paid: the ids of the statements that differ by more than 0.25, with the warning.
[[nodiscard]] QHash<QString, QString> validateBatchContinuity(const std::vector<ParsedMortgageStatement>& statements,
                                                              LocalDate today);

} // namespace ledra::MortgageDocumentParser
