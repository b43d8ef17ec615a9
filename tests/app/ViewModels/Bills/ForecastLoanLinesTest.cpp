/*
 * Runs one table of cases through forecastLoanLines and compares the complete list of sentences it
 * returns, so wording, count and order all matter. Small builders make the account, loan and
 * series records, setting just the fields the cases depend on and leaving the rest at their
 * defaults. Each case supplies its own loans and series, while the chosen accounts and the account
 * list are shared by the whole table.
 */
#include "ViewModels/Bills/ForecastLoanLines.h"

#include <gtest/gtest.h>

using quillfen::forecastLoanLines;

namespace {

ledra::AccountSummary account(const char* id, const char* name) {
    ledra::AccountSummary summary;
    summary.account.id = QString::fromLatin1(id);
    summary.account.name = QString::fromUtf8(name);
    return summary;
}

// Amounts are in cents, with the debt given as a positive number: 1500000 is $15,000.00 owed. A
// null `payFrom` leaves the payment account unset, which is how a case describes a loan without a
// Pay From account.
ledra::LoanScheduleSummary loan(const char* id, const char* name, const char* payFrom, std::int64_t owedCents,
                                std::int64_t paymentCents) {
    ledra::LoanScheduleSummary summary;
    summary.account.id = QString::fromLatin1(id);
    summary.account.name = QString::fromUtf8(name);
    summary.account.currencyCode = QStringLiteral("USD");
    if (payFrom)
        summary.terms.paymentAccountId = QString::fromLatin1(payFrom);
    summary.currentBalance = ledra::MoneyAmount::cents(owedCents);
    summary.totalMonthlyPayment = ledra::MoneyAmount::cents(paymentCents);
    return summary;
}

// The sign of `cents` is seen from `accountId`: -38573 takes $385.73 out of it, 38573 brings the
// same sum in. Without `transferTo` the kind and the other account keep their defaults, which the
// cases use for bills.
ledra::RecurringSeries series(const char* accountId, const char* name, std::int64_t cents,
                              const char* transferTo = nullptr, bool active = true) {
    ledra::RecurringSeries one;
    one.accountId = QString::fromLatin1(accountId);
    one.name = QString::fromUtf8(name);
    one.amount = ledra::MoneyAmount::cents(cents);
    if (transferTo) {
        one.kind = ledra::TransactionKind::transfer;
        one.transferAccountId = QString::fromLatin1(transferTo);
    }
    one.isActive = active;
    return one;
}

// Names the paying account by its name in the account list, not by its id "checking"; 38573 cents
// print as $385.73.
const QString kCarLine = QStringLiteral("Car Loan's payments of $385.73 a month from Everyday Checking are not in "
                                        "this forecast: schedule them in Bills & Deposits to include them.");

} // namespace

// The forecast moves money only as the series say: a loan still being paid whose payment no active
// series carries into the chosen accounts is named, from its Pay From account or for having none.
TEST(ForecastLoanLinesTest, NamesTheLoansWhosePaymentsNoSeriesCarries) {
    const std::vector<ledra::AccountSummary> accounts{account("checking", "Everyday Checking"),
                                                      account("savings", "Rainy Day"), account("car", "Car Loan")};
    // The loan's own account is not chosen, so a series written on the loan's side can count only
    // through its other account.
    const QSet<QString> chosen{QStringLiteral("checking"), QStringLiteral("savings")};
    const ledra::LoanScheduleSummary car = loan("car", "Car Loan", "checking", 1500000, 38573);
    struct Case {
        const char* what;
        std::vector<ledra::LoanScheduleSummary> loans;
        std::vector<ledra::RecurringSeries> series;
        QStringList lines;
    };
    // A transfer into the loan counts even at another amount (-40000 against a payment of 38573).
    // A bill must match in both name and amount: "car loan payment" passes for "Car Loan" despite
    // its case and extra word, but -38500 misses by 73 cents. Loan names appear as plain text, so
    // the `<b>` tags come back unchanged.
    const std::vector<Case> cases{
        {"paid from a chosen account, no series", {car}, {}, {kCarLine}},
        {"a transfer from checking into the loan", {car}, {series("checking", "Auto", -38573, "car")}, {}},
        {"the transfer written on the loan's side", {car}, {series("car", "Auto", 38573, "checking")}, {}},
        {"a transfer into the loan from another chosen account",
         {car},
         {series("savings", "Auto", -40000, "car")},
         {}},
        {"a bill of the payment's amount named after the loan",
         {car},
         {series("checking", "car loan payment", -38573)},
         {}},
        {"a bill of another amount named after the loan", {car}, {series("checking", "Car Loan", -38500)}, {kCarLine}},
        {"a bill of the amount under another name", {car}, {series("checking", "Gym", -38573)}, {kCarLine}},
        {"the carrying series paused", {car}, {series("checking", "Auto", -38573, "car", false)}, {kCarLine}},
        // A series of an account the forecast leaves out moves nothing in it.
        {"a transfer into the loan from an account not chosen",
         {car},
         {series("brokerage", "Auto", -38573, "car")},
         {kCarLine}},
        {"the transfer written on the loan's side, from an account not chosen",
         {car},
         {series("car", "Auto", 38573, "brokerage")},
         {kCarLine}},
        {"a bill named after the loan in an account not chosen",
         {car},
         {series("brokerage", "Car Loan payment", -38573)},
         {kCarLine}},
        {"paid from an account not chosen", {loan("car", "Car Loan", "brokerage", 1500000, 38573)}, {}, {}},
        {"paid off", {loan("car", "Car Loan", "checking", 0, 38573)}, {}, {}},
        {"no payment", {loan("car", "Car Loan", "checking", 1500000, 0)}, {}, {}},
        {"without Pay From, in the loans' order",
         {loan("home", "Home Mortgage", nullptr, 41000000, 249620), car,
          loan("paid", "Paid Off", nullptr, 0, 45000), loan("student", "Student <b>Loan</b>", nullptr, 900000, 31234)},
         {},
         {QStringLiteral("Home Mortgage has no Pay From account, so its payments of $2,496.20 a month are not in this "
                         "forecast."),
          kCarLine,
          QStringLiteral("Student <b>Loan</b> has no Pay From account, so its payments of $312.34 a month are not in "
                         "this forecast.")}},
        {"without Pay From, paid by a series from a chosen account",
         {loan("home", "Home Mortgage", nullptr, 41000000, 249620)},
         {series("checking", "Home Mortgage", -249620)},
         {}},
    };
    for (const Case& c : cases) {
        // A failed EXPECT_EQ does not stop the loop, so the trace tells which case each failure
        // belongs to.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(forecastLoanLines(c.loans, c.series, chosen, accounts), c.lines);
    }
}
