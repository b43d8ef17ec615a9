#pragma once

#include "Models/Bills/ParsedBillDocument.h"
#include "Models/Bills/RecurringSeries.h"
#include "Models/Ledger/CategoryDisplayItem.h"
#include "Models/Ledger/Payee.h"
#include "Models/Values/LocalDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace ledra::BillDocumentParser {

// Reads the text of one bill (utility, phone, internet, insurance, a card statement) and proposes
// what the user would type to record it: biller, amount due, due date, a reference for the memo,
// a category and the recurring series it belongs to. Amounts and dates are scored by the words
// on their line and the line above; the user's memorised payees, categories and active series
// (inactive ones are passed over) come first where they apply. Never fails.
[[nodiscard]] ParsedBillDocument parse(const QString& text, const std::optional<QString>& fileName,
                                       const std::vector<Payee>& existingPayees,
                                       const std::vector<CategoryDisplayItem>& existingCategories,
                                       const std::vector<RecurringSeries>& existingSeries);

// Every date written as "January 5th, 2025" or "Jan. 5 2025", as "2025-01-05", or as "1/5/25" or
// "01-05-2025", in that order of forms and in text order within each; duplicates stay. The day is
// not checked against the month's length.
[[nodiscard]] std::vector<LocalDate> findDates(const QString& text);

} // namespace ledra::BillDocumentParser
