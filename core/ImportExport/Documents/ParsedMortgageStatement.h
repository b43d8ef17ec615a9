#pragma once

#include "ImportExport/Documents/MortgageEscrowDisbursement.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ledra {

// One monthly mortgage statement as read from its text; the user corrects it before it is
// booked, so every field is open. `normalized()` holds the eight payment amounts as magnitudes.
struct ParsedMortgageStatement {
    QString id{};
    QString fileName{};
    std::optional<QString> servicerName{};
    std::optional<QString> loanNumberLast4{};
    std::optional<LocalDate> statementDate{};
    std::optional<LocalDate> paymentDueDate{};
    std::optional<LocalDate> paymentPostedDate{};
    std::optional<MoneyAmount> unpaidPrincipalBalance{};
    // May be negative (a deficit).
    std::optional<MoneyAmount> escrowBalance{};
    // Percent a year.
    std::optional<double> interestRate{};
    MoneyAmount principalPaid{};
    MoneyAmount extraPrincipalPaid{};
    MoneyAmount interestPaid{};
    MoneyAmount escrowPaid{};
    MoneyAmount pmiPaid{};
    MoneyAmount escrowShortagePaid{};
    MoneyAmount feesPaid{};
    MoneyAmount totalPayment{};
    std::vector<MortgageEscrowDisbursement> escrowDisbursements{};
    // The parts came from a table of the payment received rather than the amount now due.
    bool usedPastPaymentsBreakdown = false;
    QStringList warnings{};
    QString extractedText{};

    [[nodiscard]] ParsedMortgageStatement normalized() const;

    // Posted, else statement, else due date, else `today`.
    [[nodiscard]] LocalDate effectivePaymentDate(LocalDate today) const;
    // The sums below are of amounts the user may type: they are held at the ends of the range of
    // money rather than wrapping, and such a figure never passes the balance check.
    [[nodiscard]] MoneyAmount totalPrincipalReduction() const;
    [[nodiscard]] MoneyAmount componentSum() const;
    // The total and the seven parts agree within five cents.
    [[nodiscard]] bool isBreakdownMathBalanced() const;

    bool operator==(const ParsedMortgageStatement&) const = default;
};

} // namespace ledra
