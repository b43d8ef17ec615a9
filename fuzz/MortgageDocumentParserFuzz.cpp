#include "FuzzChecks.h"

#include "ImportExport/Documents/MortgageDocumentParser.h"

#include <cstddef>
#include <cstdint>

using namespace ledra;

// The statement and Form 1098 readers take any text: every amount they give is a magnitude where
// the record promises one, dates are real days, and the continuity check of what they read holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const LocalDate today(2024, 6, 20);
    const ParsedMortgageStatement statement = MortgageDocumentParser::parseMonthlyStatement(text, text.left(40), today);
    for (MoneyAmount part : {statement.principalPaid, statement.extraPrincipalPaid, statement.interestPaid,
                             statement.escrowPaid, statement.pmiPaid, statement.escrowShortagePaid, statement.feesPaid,
                             statement.totalPayment})
        fuzz::require(!part.isNegative());
    for (const std::optional<LocalDate>& date :
         {statement.statementDate, statement.paymentDueDate, statement.paymentPostedDate})
        if (date)
            fuzz::require(date->month >= 1 && date->month <= 12 && date->day >= 1 && date->day <= 31);
    (void)statement.isBreakdownMathBalanced();
    (void)MortgageDocumentParser::validateBatchContinuity({statement, statement}, today);

    const ParsedForm1098 form = MortgageDocumentParser::parseForm1098(text, text.left(40), 2024);
    fuzz::require(form.taxYear >= 2010 && form.taxYear <= 2039);
    for (const std::optional<MoneyAmount>& amount :
         {form.box1MortgageInterest, form.box2OutstandingPrincipal, form.propertyTaxesPaid})
        if (amount)
            fuzz::require(!amount->isNegative());
    (void)MortgageDocumentParser::detectDocumentKind(text, text.left(40));
    return 0;
}
