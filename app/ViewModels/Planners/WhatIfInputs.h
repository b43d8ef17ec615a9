#pragma once

#include "Models/Ledger/AccountSummary.h"
#include "Models/Loans/DebtAccountInput.h"
#include "Models/Loans/DebtPayoffStrategy.h"
#include "Models/Loans/DebtReductionPlan.h"
#include "Models/Reports/LedgerReportRows.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QString>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace ledra {
class LedraVault;
}

namespace quillfen {

// One figure of the what-if card or one tile of the scenario lab: a title, the formatted value, a
// note under it (empty on the card) and the value's tint.
struct WhatIfFigure {
    QString title;
    QString value;
    QString note;
    SemanticColor tint = SemanticColor::primary;

    bool operator==(const WhatIfFigure&) const = default;
};

// A sentence of the lab with its symbol and tint.
struct WhatIfBanner {
    QString icon;
    SemanticColor tint = SemanticColor::green;
    QString text;

    bool operator==(const WhatIfBanner&) const = default;
};

void PrintTo(const WhatIfFigure& figure, std::ostream* out);
void PrintTo(const WhatIfBanner& banner, std::ostream* out);

// A debt payoff plan as the what-if screens got it: the plan, or the sentence of its failure.
struct WhatIfDebtPlan {
    std::optional<ledra::DebtReductionPlan> plan;
    std::optional<QString> error;

    [[nodiscard]] bool hasDebts() const { return plan && !plan->itemResults.empty(); }
};

// The vault's debts, read once for the plans of several slider positions and both strategies, or
// the sentence of the failed read.
struct WhatIfDebts {
    std::vector<ledra::DebtAccountInput> accounts;
    std::optional<QString> error;
};

// What the what-if card and the scenario lab read from the vault and from what the user typed.
// They only read: nothing here writes to the vault.
namespace whatif {

using Today = std::function<ledra::LocalDate()>;

// The rate given to an owing credit account that has none of its own.
inline constexpr double kDefaultCardAPR = 19.99;

// The checking and savings accounts, in the list's order.
[[nodiscard]] std::vector<ledra::AccountSummary> depositAccounts(const std::vector<ledra::AccountSummary>& summaries);
// The account with that id, else the first savings account, else the first account; none for an
// empty list.
[[nodiscard]] std::optional<ledra::AccountSummary> chosenAccount(const std::vector<ledra::AccountSummary>& deposits,
                                                                 const QString& selectedId);
// The sum of the balances; held at the range's ends rather than overflowing.
[[nodiscard]] ledra::MoneyAmount liquidCash(const std::vector<ledra::AccountSummary>& deposits);

// The slider position nearest to `value`: `minimum` to `maximum` in steps of `step`.
[[nodiscard]] double sliderValue(double value, double minimum, double maximum, double step);

// A typed amount's magnitude ("-500" and "(500)" count as 500); zero for text that is no amount.
[[nodiscard]] ledra::MoneyAmount typedAmount(const QString& text);
// What a field that takes an amount says about its text: the sentence refusing it when it is no
// amount (empty when it reads or is blank, which counts as zero).
[[nodiscard]] QString amountProblem(const QString& text);
// Every figure of a workspace whose amount field is refused shows this instead of a number.
[[nodiscard]] WhatIfFigure refusedFigure(WhatIfFigure figure);
// A rate typed as a plain number in the display locale, the whole text and nothing else: no blanks
// around it, no percent sign. "nan", "inf" and hexadecimal are no
// number.
[[nodiscard]] std::optional<double> typedRate(const QString& text);

// A figure the planning arithmetic held at an end of the range of money: it ran beyond it.
[[nodiscard]] bool isBeyondRange(ledra::MoneyAmount amount);
// US dollars without sub-cents; "—" for a figure held at either end of the range of money, which
// has no honest amount to show.
[[nodiscard]] QString usd(ledra::MoneyAmount amount, bool showPlusSign = false);
// The same in the given currency.
[[nodiscard]] QString money(ledra::MoneyAmount amount, const QString& currencyCode);

// The average of the months' spending, exact to the raw unit (half to even), over the months the
// rows hold; none without rows, or when it is not above zero.
[[nodiscard]] std::optional<ledra::MoneyAmount>
averageMonthlySpending(const std::vector<ledra::MonthlyCashFlowRow>& rows);
// The spending of the last 90 days, every account, as of today; none when it cannot be read.
[[nodiscard]] std::optional<std::vector<ledra::MonthlyCashFlowRow>> recentCashFlow(ledra::LedraVault& vault,
                                                                                   ledra::LocalDate today);

// Every loan with a balance and every other open account that owes money, those without a rate
// of their own at kDefaultCardAPR: the debts the loans service plans for.
[[nodiscard]] WhatIfDebts readDebts(ledra::LedraVault& vault);
// The debts paid off by the strategy with the whole-unit part of `extraDollars` a month, from today,
// against paying the minimums only.
[[nodiscard]] WhatIfDebtPlan debtPlan(const WhatIfDebts& debts, ledra::DebtPayoffStrategy strategy, double extraDollars,
                                      ledra::LocalDate today);
// "Couldn't build the debt plan: " and the failure's sentence.
[[nodiscard]] QString debtPlanFailureText(const QString& sentence);

} // namespace whatif

} // namespace quillfen
