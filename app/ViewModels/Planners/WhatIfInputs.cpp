/*
 * Gathers and cleans the inputs of the what-if screens: deposit accounts, typed amounts and rates,
 * recent spending and debts, along with the texts for showing money. Vault reads and the debt
 * simulation catch exceptions and return either none or a sentence, so the screens need no
 * handlers of their own for them. Sums that reach an end of the money range stay there, and the
 * formatting functions show such a figure as a dash. For debts, readDebts comes first and its
 * result, error included, is passed to debtPlan.
 */
#include "ViewModels/Planners/WhatIfInputs.h"

#include "Models/Reports/ReportFilter.h"
#include "Models/Values/Decimal.h"
#include "Persistence/LedraVault.h"
#include "Services/Loans/LoanAndDebtEngine.h"
#include "Services/Loans/LoanService.h"
#include "Services/Planners/PlanningMoney.h"
#include "Services/Reports/ReportService.h"
#include "ViewModels/Common/DecimalNumberText.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Loans/LoanPresentation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace quillfen {

using ledra::AccountSummary;
using ledra::AccountType;
using ledra::MoneyAmount;

// GoogleTest finds a PrintTo of this form by argument-dependent lookup, so both overloads belong
// in the namespace of their types, not in whatif.
void PrintTo(const WhatIfFigure& figure, std::ostream* out) {
    *out << "{" << figure.title.toStdString() << ": " << figure.value.toStdString() << " / "
         << figure.note.toStdString() << " (" << caseName(figure.tint).toStdString() << ")}";
}

void PrintTo(const WhatIfBanner& banner, std::ostream* out) {
    *out << "{" << banner.icon.toStdString() << ", " << caseName(banner.tint).toStdString() << ": "
         << banner.text.toStdString() << "}";
}

namespace whatif {

// Keeps the order of the incoming list, on which chosenAccount's "first" depends.
std::vector<AccountSummary> depositAccounts(const std::vector<AccountSummary>& summaries) {
    std::vector<AccountSummary> deposits;
    for (const AccountSummary& summary : summaries)
        if (summary.account.type == AccountType::checking || summary.account.type == AccountType::savings)
            deposits.push_back(summary);
    return deposits;
}

// Tries the selected id, then the first savings account, then the first account of all. With
// checking A and savings B, an id that matches neither gives B. The result is a copy, so it
// outlives the list.
std::optional<AccountSummary> chosenAccount(const std::vector<AccountSummary>& deposits, const QString& selectedId) {
    for (const AccountSummary& summary : deposits)
        if (summary.account.id == selectedId)
            return summary;
    for (const AccountSummary& summary : deposits)
        if (summary.account.type == AccountType::savings)
            return summary;
    // Must precede front(), which is undefined on an empty vector.
    if (deposits.empty())
        return std::nullopt;
    return deposits.front();
}

MoneyAmount liquidCash(const std::vector<AccountSummary>& deposits) {
    MoneyAmount total = MoneyAmount::zero();
    // A plain sum could overflow; this one stops at the end of the range, where usd shows a dash.
    for (const AccountSummary& summary : deposits)
        total = ledra::PlanningMoney::saturatingAdd(total, summary.currentBalance);
    return total;
}

double sliderValue(double value, double minimum, double maximum, double step) {
    return minimum + std::round((std::clamp(value, minimum, maximum) - minimum) / step) * step;
}

// Unreadable text gives zero just as a typed 0 does, so a screen has to ask amountProblem to tell
// them apart.
MoneyAmount typedAmount(const QString& text) {
    const std::optional<MoneyAmount> amount = readTypedAmount(text);
    return amount ? amount->magnitude() : MoneyAmount::zero();
}

QString amountProblem(const QString& text) { return typedAmountProblem(text); }

// Title, note and tint stay, so the figure keeps its place on screen with only the amount
// withheld.
WhatIfFigure refusedFigure(WhatIfFigure figure) {
    figure.value = QStringLiteral("\u2014");
    return figure;
}

std::optional<double> typedRate(const QString& text) {
    // The empty test must come first, since front() and back() need at least one character. A
    // space at either end is refused, so " 4.5" gives none.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return readDecimalNumber(text);
}

bool isBeyondRange(MoneyAmount amount) {
    return amount.rawValue() == std::numeric_limits<std::int64_t>::max() ||
           amount.rawValue() == std::numeric_limits<std::int64_t>::min();
}

QString usd(MoneyAmount amount, bool showPlusSign) {
    if (isBeyondRange(amount))
        return QStringLiteral("\u2014");
    return amount.formatted(QStringLiteral("USD"), showPlusSign, false);
}

QString money(MoneyAmount amount, const QString& currencyCode) {
    if (isBeyondRange(amount))
        return QStringLiteral("\u2014");
    // An account without a currency code is shown in dollars.
    return amount.formatted(currencyCode.isEmpty() ? QStringLiteral("USD") : currencyCode, false, false);
}

// Divides by the number of rows, so a month without spending still lowers the average: 3,000,
// 3,500 and 4,000 give 10,500 / 3 = 3,500. No rows, an average of zero or below, and an overflow
// all give none.
std::optional<MoneyAmount> averageMonthlySpending(const std::vector<ledra::MonthlyCashFlowRow>& rows) {
    if (rows.empty())
        return std::nullopt;
    try {
        ledra::Decimal total;
        for (const ledra::MonthlyCashFlowRow& row : rows)
            total += row.expenses.decimalValue();
        // Cannot be zero, as the empty list has already returned.
        const ledra::Decimal months(static_cast<std::int64_t>(rows.size()));
        // Four places are the raw unit of money; the quotient rounds there half to even.
        const MoneyAmount average = MoneyAmount::decimal(total.divided(months, 4, ledra::RoundingMode::halfEven));
        // Tested after rounding: a total of 0.0001 over two months is 0.00005, which rounds to
        // zero and gives none.
        if (!average.isPositive())
            return std::nullopt;
        return average;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

// None means the read failed; an empty list is a successful read without rows.
std::optional<std::vector<ledra::MonthlyCashFlowRow>> recentCashFlow(ledra::LedraVault& vault, ledra::LocalDate today) {
    ledra::ReportFilter filter;
    filter.preset = ledra::ReportDatePreset::last3Months;
    try {
        return vault.reports().incomeVsSpending(filter, today);
    } catch (const std::exception&) {
        // The screens keep the spending they had (3,500.00 at first): an estimate the user can
        // type over, and nothing they could do about the failed read.
        return std::nullopt;
    }
}

WhatIfDebts readDebts(ledra::LedraVault& vault) {
    try {
        return {vault.loans().fetchDebtAccounts(kDefaultCardAPR), std::nullopt};
    } catch (const std::exception& error) {
        // The error is what tells a failed read from a vault that has no debts, as the list is
        // empty in both.
        return {{}, errorDescription(error)};
    }
}

WhatIfDebtPlan debtPlan(const WhatIfDebts& debts, ledra::DebtPayoffStrategy strategy, double extraDollars,
                        ledra::LocalDate today) {
    // Without this, a failed read would be simulated as an empty list of debts and its sentence
    // lost.
    if (debts.error)
        return {std::nullopt, debts.error};
    try {
        return {
            ledra::LoanAndDebtEngine::simulateDebtReduction(debts.accounts, strategy, wholeUnits(extraDollars), today),
            std::nullopt};
    } catch (const std::exception& error) {
        return {std::nullopt, errorDescription(error)};
    }
}

// Expects a sentence such as the error debtPlan returns, and puts the context in front of it.
QString debtPlanFailureText(const QString& sentence) {
    return QStringLiteral("Couldn't build the debt plan: ") + sentence;
}

} // namespace whatif

} // namespace quillfen
