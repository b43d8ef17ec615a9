/*
 * Prints a page as its zero-based index followed by the list of its lines.
 */
#include "Models/Import/StatementDocumentPage.h"

#include "Models/Records/RecordPrinter.h"

namespace ledra {

void PrintTo(const StatementDocumentPage& page, std::ostream* out) {
    RecordPrinter(out, "StatementDocumentPage").field("pageIndex", page.pageIndex).list("lines", page.lines);
}

} // namespace ledra
