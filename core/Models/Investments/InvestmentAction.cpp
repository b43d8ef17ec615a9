/*
 * Answers questions about an investment action from one constant table. The name, parsing and
 * printing functions and two of the three rule functions look up the action's row, so the text
 * written for an action and the text parsed back come from the same place. The optional-security
 * rule stands outside the table because it holds for a single action.
 */
#include "Models/Investments/InvestmentAction.h"

#include "Models/Values/EnumCases.h"

namespace ledra {

namespace {

// A new action needs a row here as well as its enumerator and its entry in allInvestmentActions().
struct Case {
    InvestmentAction value;
    const char* caseName;
    // Display text only; parsing matches caseName, so this wording can change without touching
    // stored records.
    const char* displayName;
    bool requiresSecurity;
    bool usesShares;
};

constexpr Case kCases[] = {
    {InvestmentAction::buy, "buy", "Buy", true, true},
    {InvestmentAction::sell, "sell", "Sell", true, true},
    {InvestmentAction::dividend, "dividend", "Dividend", true, false},
    {InvestmentAction::reinvestDividend, "reinvestDividend", "Reinvest Dividend", true, true},
    {InvestmentAction::interest, "interest", "Interest", false, false},
    {InvestmentAction::capGainShort, "capGainShort", "Short-Term Cap Gain", true, false},
    {InvestmentAction::capGainLong, "capGainLong", "Long-Term Cap Gain", true, false},
    {InvestmentAction::returnOfCapital, "returnOfCapital", "Return of Capital", true, false},
    {InvestmentAction::stockSplit, "stockSplit", "Stock Split", true, true},
    {InvestmentAction::addShares, "addShares", "Add Shares (Transfer In)", true, true},
    {InvestmentAction::removeShares, "removeShares", "Remove Shares (Transfer Out)", true, true},
    {InvestmentAction::cashIn, "cashIn", "Cash Deposit", false, false},
    {InvestmentAction::cashOut, "cashOut", "Cash Withdrawal", false, false},
    {InvestmentAction::fee, "fee", "Account Fee", false, false},
};

} // namespace

QString caseName(InvestmentAction value) { return QString::fromLatin1(rowOf(kCases, value).caseName); }

std::optional<InvestmentAction> parseInvestmentAction(QStringView text) { return parseCaseName(kCases, text); }

QString displayName(InvestmentAction value) { return QString::fromUtf8(rowOf(kCases, value).displayName); }

bool requiresSecurity(InvestmentAction value) { return rowOf(kCases, value).requiresSecurity; }

// Interest has requiresSecurity false, so a caller needs both answers: a fee gives false and
// false, interest false and true.
bool allowsOptionalSecurity(InvestmentAction value) { return value == InvestmentAction::interest; }

bool usesShares(InvestmentAction value) { return rowOf(kCases, value).usesShares; }

void PrintTo(InvestmentAction value, std::ostream* out) { *out << rowOf(kCases, value).caseName; }

} // namespace ledra
