#pragma once

#include "Models/Investments/FetchedQuotePoint.h"
#include "Models/Values/LocalDate.h"
#include "Models/Values/MoneyAmount.h"
#include "Services/Planners/FinancialCalculatorsEngine.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QLocale;

namespace quillfen {

// The calculators hub's inputs and the result cards of its calculators, without widgets. Inputs are
// floating-point currency units and percents as typed; each becomes money just before the engine
// call, and the cards are worked out anew from them every time.
enum class CalculatorKind {
    thisOrThat,
    compoundInterest,
    loanPayment,
    refinance,
    autoBuyVsLease,
    inflation,
    taxEquivalentYield,
    paycheck,
};

[[nodiscard]] std::vector<CalculatorKind> allCalculatorKinds();
// The kind's title, shown in the sidebar and the header.
[[nodiscard]] QString rawValue(CalculatorKind kind);
[[nodiscard]] std::optional<CalculatorKind> calculatorKindFromRawValue(const QString& text);
[[nodiscard]] QString symbolName(CalculatorKind kind);
[[nodiscard]] QString calculatorDescription(CalculatorKind kind);

struct CalcMetricText {
    QString title{};
    QString value{};
    SemanticColor tint = SemanticColor::primary;
    std::optional<QString> subtitle{};
    bool operator==(const CalcMetricText&) const = default;
};

enum class ThisOrThatMode { forward, timeMachine };
[[nodiscard]] QString rawValue(ThisOrThatMode mode);
[[nodiscard]] std::optional<ThisOrThatMode> thisOrThatModeFromRawValue(const QString& text);

enum class LookbackWindow { oneYear, threeYears, fiveYears, tenYears };
[[nodiscard]] std::vector<LookbackWindow> allLookbackWindows();
// "1Y", "3Y", "5Y", "10Y".
[[nodiscard]] QString rawValue(LookbackWindow window);
[[nodiscard]] std::optional<LookbackWindow> lookbackWindowFromRawValue(const QString& text);
// The range asked of the quote source: "1y" ... "10y".
[[nodiscard]] QString quoteRange(LookbackWindow window);
[[nodiscard]] int lookbackYears(LookbackWindow window);

// The time machine's last outcome. Each run takes the next generation; only the newest run's
// answer applies and ends the busy state.
struct TimeMachineState {
    std::optional<ledra::FinancialCalculatorsEngine::ThisOrThatHistoricalResult> result{};
    bool isFetching = false;
    std::optional<QString> fetchError{};
    std::uint64_t generation = 0;
    // The window of the run whose result is shown: the picker may have moved on since.
    LookbackWindow resultWindow = LookbackWindow::fiveYears;
};

// The fetched points of a run for `symbol` (trimmed, upper-cased): a result, or "No historical
// price points found for …". Returns whether a result was taken.
bool applyFetchedHistory(TimeMachineState& state, const QString& symbol, ledra::MoneyAmount amount,
                         std::vector<ledra::FetchedQuotePoint> points);
// A failed fetch: the archived prices (none when they cannot be read or are fewer than two) give
// the offline result; otherwise, or when they give no result, "Could not load historical quotes
// for …: " and the fetch's sentence. Returns whether a result was taken.
bool applyFetchFailure(TimeMachineState& state, const QString& symbol, ledra::MoneyAmount amount,
                       const QString& fetchError, const std::optional<std::vector<ledra::FetchedQuotePoint>>& archived);
// The first day of the lookback window ending today: as many years back, the day clamped to the
// month's end.
[[nodiscard]] ledra::LocalDate lookbackStart(const ledra::LocalDate& today, LookbackWindow window);
// The stored prices of the security with that symbol dated inside the lookback window ending
// today; none when there are fewer than two.
[[nodiscard]] std::optional<std::vector<ledra::FetchedQuotePoint>>
archivedPricesInWindow(const std::vector<ledra::FetchedQuotePoint>& stored, const ledra::LocalDate& today,
                       LookbackWindow window);
// The four cards of a historical result.
[[nodiscard]] std::vector<CalcMetricText>
timeMachineMetrics(const ledra::FinancialCalculatorsEngine::ThisOrThatHistoricalResult& result);

struct CalculatorInputs {
    CalculatorKind selectedCalculator = CalculatorKind::thisOrThat;
    QString totItemName = QStringLiteral("MacBook");
    double totPrice = 999.0;
    bool totRecurringMonthly = false;
    double totExpectedReturn = 10.0;
    // No control edits it.
    double totInflation = 2.5;
    int totYears = 10;
    ThisOrThatMode totMode = ThisOrThatMode::forward;
    QString totSymbol = QStringLiteral("AAPL");
    LookbackWindow totLookback = LookbackWindow::fiveYears;
    double ciInitial = 10000.0;
    double ciMonthly = 500.0;
    double ciRate = 7.0;
    int ciYears = 20;
    double loanPrincipal = 35000.0;
    double loanAPR = 6.25;
    int loanTermMonths = 60;
    double loanMonthlyBudget = 650.0;
    double refiBalance = 300000.0;
    double refiCurrentAPR = 7.0;
    double refiNewAPR = 5.75;
    int refiTermMonths = 360;
    double refiClosingCosts = 4500.0;
    double autoPrice = 42000.0;
    double autoBuyDown = 5000.0;
    double autoBuyAPR = 5.9;
    int autoBuyMonths = 60;
    int autoHorizonMonths = 36;
    double autoResaleValue = 26000.0;
    double autoLeaseDown = 3000.0;
    double autoLeaseMonthly = 520.0;
    double autoLeaseFee = 495.0;
    double inflAmount = 10000.0;
    double inflRate = 3.0;
    int inflYears = 15;
    double teyInvestment = 50000.0;
    double teyTaxablePct = 4.5;
    double teyTaxFreePct = 3.6;
    double teyFederalMarginal = 24.0;
    double teyStateRate = 4.95;
    double payAnnualSalary = 120000.0;
    double payHoursPerWeek = 40.0;
    double payPreTaxPct = 8.0;
    double payFedEffectivePct = 16.0;
    double payStatePct = 4.95;
};

// A calculator input as money: none for a value that is not finite or beyond the money range.
[[nodiscard]] std::optional<ledra::MoneyAmount> calculatorMoney(double units);

// A number field's text: the locale's format with grouping and 0 to 2 fraction digits
// ("10,000", "5.9", "6.25" in US English).
[[nodiscard]] QString calculatorNumberText(double value, const QLocale& locale);
// The same in the display locale, the one every typed number is read in (readTypedRate).
[[nodiscard]] QString calculatorNumberText(double value);
// An amount field's text: the locale's format with grouping and the dollar's two fraction digits
// ("10,000.00", "5.90" in US English).
[[nodiscard]] QString calculatorAmountText(double value, const QLocale& locale);
[[nodiscard]] QString calculatorAmountText(double value);

// The compound interest calculator's three cards; none when an input or a result is beyond what
// money can hold.
[[nodiscard]] std::optional<std::vector<CalcMetricText>> compoundInterestMetrics(const CalculatorInputs& inputs);
// What inflation does to an amount over the years: its future cost, its purchasing power then and
// its equivalent that many years ago.
[[nodiscard]] std::optional<std::vector<CalcMetricText>> inflationMetrics(const CalculatorInputs& inputs);
// The loan's payment and cost, and the largest loan the monthly budget repays over the same term.
[[nodiscard]] std::optional<std::vector<CalcMetricText>> loanPaymentMetrics(const CalculatorInputs& inputs);
// "Term: 60 mo (5.0 yr)"
[[nodiscard]] QString loanTermLabel(int months);
[[nodiscard]] std::optional<std::vector<CalcMetricText>> taxEquivalentYieldMetrics(const CalculatorInputs& inputs);
[[nodiscard]] std::optional<std::vector<CalcMetricText>> paycheckMetrics(const CalculatorInputs& inputs);
// The hourly rate the salary comes to; setting it rewrites the salary, never the hours.
[[nodiscard]] double paycheckHourlyRate(const CalculatorInputs& inputs);
void setPaycheckHourlyRate(CalculatorInputs& inputs, double hourly);
// The forward comparison behind the cards and the growth chart; none when the price is beyond
// what money can hold.
[[nodiscard]] std::optional<ledra::FinancialCalculatorsEngine::ThisOrThatForwardResult>
thisOrThatForwardResult(const CalculatorInputs& inputs, const ledra::LocalDate& today);
// "MacBook: Spend Cash vs. Invest Growth Curve"
[[nodiscard]] QString growthChartTitle(const ledra::FinancialCalculatorsEngine::ThisOrThatForwardResult& result);
// "$999.00 in AAPL Over the Last 5Y"
[[nodiscard]] QString priceChartTitle(const ledra::FinancialCalculatorsEngine::ThisOrThatHistoricalResult& result,
                                      LookbackWindow window);
// The purchase against investing its money instead, looking forward from today.
[[nodiscard]] std::optional<std::vector<CalcMetricText>> thisOrThatForwardMetrics(const CalculatorInputs& inputs,
                                                                                  const ledra::LocalDate& today);
// Re-amortising the balance at the new rate against the current one over the same term.
[[nodiscard]] std::optional<std::vector<CalcMetricText>> refinanceMetrics(const CalculatorInputs& inputs);
// "19 mo (1.6 yrs)", or "No savings".
[[nodiscard]] QString breakEvenText(const std::optional<std::int64_t>& months);
[[nodiscard]] std::optional<std::vector<CalcMetricText>> autoBuyVsLeaseMetrics(const CalculatorInputs& inputs,
                                                                               const ledra::LocalDate& today);

} // namespace quillfen
