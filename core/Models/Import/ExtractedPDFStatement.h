#pragma once

#include "Models/Import/ExtractedStatementRow.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Import/StatementAccountStyle.h"
#include "Models/Import/StatementBalanceCheck.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// A PDF or photographed statement as the statement parser read it, while the user reviews it:
// the statement's facts, its candidate rows and the parser's warnings. Not stored; only the
// ParsedStatement made from it goes on to staging.
//
// Balances keep the sign printed on the statement. A card statement prints the balance owed as a
// plain number and a credit balance with a minus sign or "CR" (which the parser keeps as a minus),
// so the register's sign of a card balance is the printed one negated.
struct ExtractedPDFStatement {
    std::optional<QString> detectedInstitution;
    std::optional<QString> accountLast4;
    // The style the rows were signed for; never automatic once parsed.
    StatementAccountStyle detectedStyle = StatementAccountStyle::checkingOrSavings;
    std::optional<LocalDate> periodStart;
    std::optional<LocalDate> periodEnd;
    std::optional<MoneyAmount> openingBalance;
    std::optional<MoneyAmount> endingBalance;
    std::optional<MoneyAmount> interestAmount;
    std::optional<MoneyAmount> feesAmount;
    std::vector<ExtractedStatementRow> rows;
    std::vector<QString> warnings;

    // The sum of the included rows' amounts, zero without any; absent when the sum leaves the
    // range of MoneyAmount.
    [[nodiscard]] std::optional<MoneyAmount> includedNetActivity() const;

    // Opening balance plus the included rows against the ending balance, each balance taken from
    // its override when one is given (the balances the user typed). No check without an opening
    // and an ending balance.
    [[nodiscard]] std::optional<StatementBalanceCheck>
    balanceCheck(bool isCreditCard, std::optional<MoneyAmount> overrideOpening = std::nullopt,
                 std::optional<MoneyAmount> overrideEnding = std::nullopt) const;

    // The included rows as a statement for staging. Each row's transaction identifier is "pdf_"
    // and 20 hexadecimal digits derived from its date, amount, payee (letter case and spacing
    // aside) and how many included rows before it share those, so reading the same statement
    // again gives the same identifiers and staging recognises rows imported before.
    [[nodiscard]] ParsedStatement toParsedStatement(bool isCreditCard) const;

    bool operator==(const ExtractedPDFStatement&) const = default;
};

void PrintTo(const ExtractedPDFStatement& statement, std::ostream* out);

} // namespace ledra
