#pragma once

#include "Models/Import/ExtractedPDFStatement.h"
#include "Models/Import/PDFStatementProfile.h"
#include "Models/Import/StatementDocumentPage.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Values/LocalDate.h"

#include <optional>
#include <vector>

namespace ledra::PDFStatementParser {

// Reads the text lines of a bank or card statement (from a PDF's text layer or from text
// recognition) into its facts (institution, last four digits of the account, period, style,
// opening and ending balances, interest and fees) and one row per dated transaction line with a
// signed amount. Heuristic and forgiving: it never fails, a fact it cannot find stays empty, and
// a statement without rows carries one warning.
//
// The profile, when given, fixes the account style, turns every row's sign round, says whether
// bank lines end in a running balance, and names lines to skip. The account-type hint (the type
// of the account the statement is imported into) decides the style when the profile does not.
// `today` gives dates printed without a year their year when the statement names no period, and
// keeps them from falling after it.
[[nodiscard]] ExtractedPDFStatement parse(const std::vector<StatementDocumentPage>& pages,
                                          const std::optional<PDFStatementProfile>& profile,
                                          std::optional<AccountType> hintAccountType, LocalDate today);

} // namespace ledra::PDFStatementParser
