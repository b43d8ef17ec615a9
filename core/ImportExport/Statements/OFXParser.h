#pragma once

#include "Models/Import/ParsedStatement.h"
#include "Models/Import/StatementFormat.h"
#include "Models/Values/LocalDate.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace ledra::OFXParser {

// Reads an OFX or QFX bank, card or investment-cash statement: version 1.x (SGML, leaf elements
// without closing tags) and 2.x (XML) alike, in one pass over the bytes. It is a tolerant tag
// scanner, not a validating parser: tag names match in any letter case, a leaf's value runs from
// its tag to the next "<" or line end, and everything it does not know is skipped.
//
// The character set comes from the file's header (CHARSET/ENCODING in 1.x, the XML declaration
// in 2.x): a file declared as Windows-1252 or ISO-8859-1 is read as Windows-1252; otherwise each
// value is read as UTF-8 where its bytes are valid UTF-8 and as Windows-1252 where they are not.
//
// A file may answer for several accounts, one statement aggregate each. The lines of one account
// are read: the one whose ACCTID is `accountIdentifier`, or without one the first in the file,
// and then a warning says that the others were left out. A bad transaction is left out with a
// warning. Investment activity (trades, income, reinvestment, transfers of units) and the bank's
// answers to transfer requests are no bank lines: they are counted and named in a warning, and a
// file holding nothing else is refused with that reason. A file without an <OFX> root, or without
// the account asked for, or one larger than StatementText::kMaxStatementFileBytes, also throws
// LedraError::importParsingFailed. `format` is stored in the result as given (ofx or qfx).
[[nodiscard]] ParsedStatement parse(QByteArrayView bytes, StatementFormat format,
                                    const std::optional<QString>& accountIdentifier = std::nullopt);

// The distinct account identifiers the file's statements name, in file order, so a caller can
// offer the choice; empty when no statement names one. Never throws.
[[nodiscard]] std::vector<QString> accountIdentifiers(QByteArrayView bytes);

// "20240115", "20240115120000.000[-5:EST]": the calendar date as written, never shifted by the
// zone. A day that does not exist ("20120231"), or one outside the years 1900 to 2200
// (StatementText::isStatementDate), is no date, and neither is anything else.
[[nodiscard]] std::optional<LocalDate> parseOFXDate(QStringView text);

} // namespace ledra::OFXParser
