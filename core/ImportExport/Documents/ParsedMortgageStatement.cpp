/*
 * Cleans up the signs of a statement's payment amounts, picks the date it counts under and checks
 * its parts against its total. The check builds on the component sum, which in turn starts from
 * the principal reduction, so a clamped figure carries through.
 */
#include "ImportExport/Documents/ParsedMortgageStatement.h"

#include "Models/Loans/LoanArithmetic.h"

#include <limits>

namespace ledra {

namespace {

// The five cents of the balance check, so one unit of money is 10,000 raw.
constexpr MoneyAmount kBalanceTolerance = MoneyAmount::fromRaw(500);
constexpr MoneyAmount kMost = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());

} // namespace

ParsedMortgageStatement ParsedMortgageStatement::normalized() const {
    ParsedMortgageStatement s = *this;
    // The escrow balance is left out because its minus sign means a deficit.
    for (MoneyAmount ParsedMortgageStatement::*field :
         {&ParsedMortgageStatement::principalPaid, &ParsedMortgageStatement::extraPrincipalPaid,
          &ParsedMortgageStatement::interestPaid, &ParsedMortgageStatement::escrowPaid,
          &ParsedMortgageStatement::pmiPaid, &ParsedMortgageStatement::escrowShortagePaid,
          &ParsedMortgageStatement::feesPaid, &ParsedMortgageStatement::totalPayment})
        s.*field = (this->*field).magnitude();
    return s;
}

LocalDate ParsedMortgageStatement::effectivePaymentDate(LocalDate today) const {
    if (paymentPostedDate)
        return *paymentPostedDate;
    if (statementDate)
        return *statementDate;
    if (paymentDueDate)
        return *paymentDueDate;
    return today;
}

MoneyAmount ParsedMortgageStatement::totalPrincipalReduction() const {
    return LoanArithmetic::saturatingSum(principalPaid, extraPrincipalPaid);
}

MoneyAmount ParsedMortgageStatement::componentSum() const {
    MoneyAmount sum = totalPrincipalReduction();
    for (MoneyAmount part : {interestPaid, escrowPaid, pmiPaid, escrowShortagePaid, feesPaid})
        sum = LoanArithmetic::saturatingSum(sum, part);
    return sum;
}

bool ParsedMortgageStatement::isBreakdownMathBalanced() const {
    const MoneyAmount sum = componentSum();
    // A sum held at the top of the range is no real figure and could equal an equally huge total.
    if (!totalPayment.isPositive() || !sum.isPositive() || sum == kMost)
        return false;
    // The limit is inclusive: parts of 1,500.05 balance a total of 1,500.00, parts of 1,500.06 do
    // not.
    return LoanArithmetic::saturatingDifference(sum, totalPayment).magnitude() <= kBalanceTolerance;
}

} // namespace ledra
