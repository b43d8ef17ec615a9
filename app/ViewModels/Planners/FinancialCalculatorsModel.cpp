/*
 * Turns typed calculator inputs into finished card text. Each metrics function that takes
 * CalculatorInputs first converts its currency doubles with calculatorMoney, then passes them with
 * the raw rates and terms to the ledra engines and formats what comes back. A failed conversion,
 * or a std::exception from the engine, becomes nullopt, so callers have a single no-result case to
 * show. The code keeps no state of its own: the time machine functions write into the
 * TimeMachineState they are handed, and setPaycheckHourlyRate rewrites the salary in the inputs.
 * The remaining functions map enum values to and from their texts, and format numbers for the
 * input fields.
 */
#include "ViewModels/Planners/FinancialCalculatorsModel.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/Decimal.h"
#include "Models/Values/FixedDecimalText.h"
#include "Models/Values/LocaleFormat.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Planners/FinancialCalculatorsEngine.h"
#include "Services/Planners/PlanningService.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace quillfen {

using ledra::MoneyAmount;

namespace {

// One row of the calculator table. The pointers refer to string literals, so rows can be constexpr
// and never own or free their text.
struct KindText {
    CalculatorKind kind;
    const char* title;
    const char* symbol;
    const char* description;
};

// Rows must stand in the same order as the CalculatorKind enumerators, because textOf uses the
// enum's numeric value as the index: loanPayment is 2 and so reads the third row. A new kind needs
// its row at the matching position and a larger array size. A title is also the raw value that
// calculatorKindFromRawValue accepts, so rewording one changes which texts can be read back.
constexpr std::array<KindText, 8> kKinds = {{
    {CalculatorKind::thisOrThat, "This or That (Spend vs. Invest)", "arrow.left.arrow.right.circle.fill",
     "Compare buying an item vs. investing the cash forward or via historical stock lookback."},
    {CalculatorKind::compoundInterest, "Compound Interest", "chart.line.uptrend.xyaxis",
     "Model lump-sum + monthly compounding growth over time."},
    {CalculatorKind::loanPayment, "Loan Payment & Affordability", "creditcard.and.123",
     "Calculate monthly payments, total interest, or max affordable loan."},
    {CalculatorKind::refinance, "Refinance Break-Even", "house.fill",
     "Check monthly savings and break-even month after closing costs."},
    {CalculatorKind::autoBuyVsLease, "Auto Buy vs. Lease", "car.fill",
     "Compare true net cost of financing & resale equity against leasing."},
    {CalculatorKind::inflation, "Inflation & Purchasing Power", "flame.fill",
     "See how inflation erodes cash purchasing power over time."},
    {CalculatorKind::taxEquivalentYield, "Tax-Equivalent Yield", "percent",
     "Compare taxable CDs/HYSAs against tax-free municipal bonds & Treasuries."},
    {CalculatorKind::paycheck, "Paycheck & Salary Converter", "dollarsign.arrow.circlepath",
     "Convert hourly \u2194 annual salary and estimate net take-home pay."},
}};

// Direct indexing without a bounds check: kind has to be one of the declared enumerators.
const KindText& textOf(CalculatorKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

QString usd(MoneyAmount amount) { return plannerMoneyText(amount); }

} // namespace

// The list comes from the table, so its order is the table's order and a kind without a row would
// not appear.
std::vector<CalculatorKind> allCalculatorKinds() {
    std::vector<CalculatorKind> kinds;
    for (const auto& entry : kKinds)
        kinds.push_back(entry.kind);
    return kinds;
}

QString rawValue(CalculatorKind kind) { return QString::fromUtf8(textOf(kind).title); }

// The reverse of rawValue, by linear search over the titles. The match is exact and
// case-sensitive: "Compound Interest" gives compoundInterest, while "compound interest" gives
// nullopt.
std::optional<CalculatorKind> calculatorKindFromRawValue(const QString& text) {
    for (const auto& entry : kKinds)
        if (text == QString::fromUtf8(entry.title))
            return entry.kind;
    return std::nullopt;
}

// Latin-1 is enough here because the symbol names are plain ASCII.
QString symbolName(CalculatorKind kind) { return QString::fromLatin1(textOf(kind).symbol); }

// Must be read as UTF-8: the paycheck description holds a double arrow that takes three bytes, and
// a Latin-1 reading would turn it into three separate characters.
QString calculatorDescription(CalculatorKind kind) { return QString::fromUtf8(textOf(kind).description); }

std::optional<MoneyAmount> calculatorMoney(double units) {
    // Half-even rounding sends a tie to the even neighbour, so ties do not lean upwards. An empty
    // decimal means the double could not be converted.
    const auto decimal = ledra::Decimal::fromDouble(units, 4, ledra::RoundingMode::halfEven);
    if (!decimal)
        return std::nullopt;
    // The decimal can be valid and still be too large for money, so this second step needs its own
    // guard. Only std::overflow_error becomes nullopt; callers convert before entering their own
    // try blocks, so another exception type would pass through them.
    try {
        return MoneyAmount::decimal(*decimal);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

std::optional<std::vector<CalcMetricText>> compoundInterestMetrics(const CalculatorInputs& inputs) {
    const auto initial = calculatorMoney(inputs.ciInitial);
    const auto monthly = calculatorMoney(inputs.ciMonthly);
    if (!initial || !monthly)
        return std::nullopt;
    // Declared outside the try so that the cards below can use it; the try covers just the engine
    // call.
    ledra::PlanningService::CompoundInterestResult result;
    try {
        result = ledra::PlanningService::compoundInterest(*initial, *monthly, inputs.ciRate, inputs.ciYears);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The cards keep this order on screen only if the caller does; a nullopt subtitle means the
    // card has none.
    return std::vector<CalcMetricText>{
        {QStringLiteral("Future Value"), usd(result.futureValue), SemanticColor::green, std::nullopt},
        {QStringLiteral("Total Contributed"), usd(result.totalContributions), SemanticColor::primary, std::nullopt},
        {QStringLiteral("Compound Interest Earned"), usd(result.interestEarned), SemanticColor::accent, std::nullopt},
    };
}

std::optional<std::vector<CalcMetricText>> inflationMetrics(const CalculatorInputs& inputs) {
    const auto amount = calculatorMoney(inputs.inflAmount);
    if (!amount)
        return std::nullopt;
    ledra::FinancialCalculatorsEngine::InflationPowerResult result;
    try {
        result =
            ledra::FinancialCalculatorsEngine::inflationPurchasingPower(*amount, inputs.inflRate, inputs.inflYears);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Built once and used in both the first and the third title, so the two cards always name the
    // same span.
    const QString years = countedNoun(inputs.inflYears, QStringLiteral("Yr"));
    // The plus and minus before the percentages are fixed text added here, not signs taken from
    // the numbers.
    return std::vector<CalcMetricText>{
        {QStringLiteral("Will Cost in ") + years, usd(result.futureEquivalentCost),
         SemanticColor::orange,
         QStringLiteral("+") + shownDecimal(result.cumulativeInflationPct, 1) +
             QStringLiteral("% cumulative inflation")},
        {QStringLiteral("Cash Purchasing Power"), usd(result.futurePurchasingPower), SemanticColor::red,
         QStringLiteral("-") + shownDecimal(result.purchasingPowerLostPct, 1) +
             QStringLiteral("% value eroded")},
        {QStringLiteral("Equivalent ") + years + QStringLiteral(" Ago"), usd(result.pastEquivalentCost),
         SemanticColor::secondary, QStringLiteral("Historical cost equivalent")},
    };
}

// Answers two questions with one rate and one term: what the given principal costs, and how much
// the budget could borrow. All four cards stand or fall together, so a budget that cannot be
// converted also removes the payment cards.
std::optional<std::vector<CalcMetricText>> loanPaymentMetrics(const CalculatorInputs& inputs) {
    const auto principal = calculatorMoney(inputs.loanPrincipal);
    const auto budget = calculatorMoney(inputs.loanMonthlyBudget);
    if (!principal || !budget)
        return std::nullopt;
    namespace engine = ledra::FinancialCalculatorsEngine;
    // The result is returned from inside the try, so an exception while formatting the cards also
    // ends as nullopt.
    try {
        const auto loan = engine::loanPayment(*principal, inputs.loanAPR, inputs.loanTermMonths);
        const auto most = engine::maxAffordableLoan(*budget, inputs.loanAPR, inputs.loanTermMonths);
        return std::vector<CalcMetricText>{
            {QStringLiteral("Monthly Payment"), usd(loan.monthlyPayment), SemanticColor::primary, std::nullopt},
            {QStringLiteral("Total Interest Paid"), usd(loan.totalInterest), SemanticColor::orange,
             shownDecimal(loan.interestToPrincipalRatioPct, 1) + QStringLiteral("% of principal")},
            {QStringLiteral("Total Paid Over Term"), usd(loan.totalPayments), SemanticColor::secondary, std::nullopt},
            {QStringLiteral("Max Loan for ") + usd(*budget) + QStringLiteral("/mo"), usd(most), SemanticColor::green,
             std::nullopt},
        };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Dividing by 12.0 rather than 12 keeps the part-year: 18 months reads as 1.5 yr, where integer
// division would give 1.
QString loanTermLabel(int months) {
    return QStringLiteral("Term: ") + QString::number(months) + QStringLiteral(" mo (") +
           shownDecimal(months / 12.0, 1) + QStringLiteral(" yr)");
}

std::optional<std::vector<CalcMetricText>> taxEquivalentYieldMetrics(const CalculatorInputs& inputs) {
    const auto amount = calculatorMoney(inputs.teyInvestment);
    if (!amount)
        return std::nullopt;
    try {
        // Only the invested amount becomes money; the yields and tax rates stay percents, so 24.0
        // means 24% and not a fraction.
        const auto r = ledra::FinancialCalculatorsEngine::taxEquivalentYield(
            *amount, inputs.teyTaxablePct, inputs.teyTaxFreePct, inputs.teyFederalMarginal, inputs.teyStateRate);
        // Equal incomes count as a win for the taxable side.
        const bool taxFreeWins = r.afterTaxAnnualIncomeTaxable < r.afterTaxAnnualIncomeTaxFree;
        // taxFreeWins tints the second and third cards as a pair: exactly one of them is green and
        // the other secondary, which marks the side with the higher net income.
        return std::vector<CalcMetricText>{
            {QStringLiteral("Tax-Equivalent Yield Needed"),
             shownDecimal(r.taxEquivalentYieldPct, 2) + QStringLiteral("%"), SemanticColor::accent,
             QStringLiteral("To match ") + shownDecimal(inputs.teyTaxFreePct, 2) +
                 QStringLiteral("% tax-free")},
            {QStringLiteral("Taxable After-Tax Yield"),
             shownDecimal(r.taxableAfterTaxYieldPct, 2) + QStringLiteral("%"),
             taxFreeWins ? SemanticColor::secondary : SemanticColor::green,
             usd(r.afterTaxAnnualIncomeTaxable) + QStringLiteral("/yr net")},
            {QStringLiteral("Tax-Free Annual Net"), usd(r.afterTaxAnnualIncomeTaxFree),
             taxFreeWins ? SemanticColor::green : SemanticColor::secondary,
             QStringLiteral("Combined tax: ") + shownDecimal(r.combinedMarginalTaxPct, 1) +
                 QStringLiteral("%")},
            {QStringLiteral("T-Bill Equiv. CD Yield"),
             shownDecimal(r.treasuryStateExemptEquivPct, 2) + QStringLiteral("%"), SemanticColor::blue,
             QStringLiteral("State-tax-free advantage")},
        };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<CalcMetricText>> paycheckMetrics(const CalculatorInputs& inputs) {
    const auto salary = calculatorMoney(inputs.payAnnualSalary);
    if (!salary)
        return std::nullopt;
    try {
        // The 52 weeks passed here must agree with the "52 wks" subtitle below and with
        // paycheckHoursPerYear; changing one alone would make the hourly card disagree with the
        // editable hourly rate.
        const auto r = ledra::FinancialCalculatorsEngine::paycheckBreakdown(
            *salary, inputs.payHoursPerWeek, 52.0, inputs.payPreTaxPct, inputs.payFedEffectivePct, inputs.payStatePct);
        // The last subtitle derives the total withheld as gross minus net, so taxes and pre-tax
        // contributions appear as one sum.
        return std::vector<CalcMetricText>{
            {QStringLiteral("Hourly Equivalent"), usd(r.hourlyEquivalent) + QStringLiteral("/hr"),
             SemanticColor::primary,
             shownDecimal(inputs.payHoursPerWeek, 0) + QStringLiteral(" hrs/wk \u00d7 52 wks")},
            {QStringLiteral("Est. Net Monthly"), usd(r.netMonthly), SemanticColor::green,
             shownDecimal(r.effectiveTakeHomePct, 1) + QStringLiteral("% take-home")},
            {QStringLiteral("Est. Net Biweekly"), usd(r.netBiweekly), SemanticColor::accent,
             QStringLiteral("26 paychecks/yr")},
            {QStringLiteral("Est. Net Annual"), usd(r.estimatedNetAnnual), SemanticColor::primary,
             QStringLiteral("Taxes + Pre-Tax: ") + usd(r.grossAnnual - r.estimatedNetAnnual)},
        };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Shared by the cards and the growth chart, so both draw on the same computation. The date is a
// parameter instead of being read from the clock, which makes the result depend on the arguments
// alone.
std::optional<ledra::FinancialCalculatorsEngine::ThisOrThatForwardResult>
thisOrThatForwardResult(const CalculatorInputs& inputs, const ledra::LocalDate& today) {
    const auto price = calculatorMoney(inputs.totPrice);
    if (!price)
        return std::nullopt;
    try {
        return ledra::FinancialCalculatorsEngine::thisOrThatForward(
            inputs.totItemName, *price, inputs.totRecurringMonthly, inputs.totExpectedReturn, inputs.totInflation,
            inputs.totYears, today);
    } catch (const std::exception&) {
        // A growth beyond the money range: no result to show, and the cards say so.
        return std::nullopt;
    }
}

// The name is taken from the result, not from the current inputs, so the title stays true to the
// plotted figures even if the item has been renamed since.
QString growthChartTitle(const ledra::FinancialCalculatorsEngine::ThisOrThatForwardResult& result) {
    return result.itemName + QStringLiteral(": Spend Cash vs. Invest Growth Curve");
}

// The result does not supply the window here, so the caller has to pass the one the result was
// computed for: TimeMachineState::resultWindow, not the picker's current choice.
QString priceChartTitle(const ledra::FinancialCalculatorsEngine::ThisOrThatHistoricalResult& result,
                        LookbackWindow window) {
    return usd(result.purchaseAmount) + QStringLiteral(" in ") + result.symbol + QStringLiteral(" Over the Last ") +
           rawValue(window);
}

std::optional<std::vector<CalcMetricText>> thisOrThatForwardMetrics(const CalculatorInputs& inputs,
                                                                    const ledra::LocalDate& today) {
    // The forward result converts the price itself; it is converted again here because the
    // spending note below needs it as money.
    const auto price = calculatorMoney(inputs.totPrice);
    const auto forward = thisOrThatForwardResult(inputs, today);
    if (!price || !forward)
        return std::nullopt;
    // Engine failures have already become nullopt in thisOrThatForwardResult, so this try covers
    // only the building of the cards.
    try {
        const auto& r = *forward;
        // With recurring spending the price counts per month, so 999 over 10 years reads as
        // "$999.00/mo × 10 yrs" in US English.
        const QString spentNote = inputs.totRecurringMonthly
                                      ? usd(*price) + QStringLiteral("/mo \u00d7 ") + QString::number(inputs.totYears) +
                                            QStringLiteral(" yrs")
                                      : QStringLiteral("One-time purchase");
        // For the opportunity cost, plannerMoneyText is asked first: if it answers with a bare
        // dash the card keeps that dash, otherwise the amount is formatted by its own formatted()
        // call.
        return std::vector<CalcMetricText>{
            {QStringLiteral("Total Cash Spent"), usd(r.totalCashSpent), SemanticColor::secondary, spentNote},
            {QStringLiteral("If Invested (Nominal)"), usd(r.projectedInvestedNominal), SemanticColor::green,
             shownDecimal(r.growthMultiple, 2) + QStringLiteral("\u00d7 your money")},
            {QStringLiteral("In Today's Dollars (Real)"), usd(r.projectedInvestedReal), SemanticColor::accent,
             QStringLiteral("After ") + shownDecimal(inputs.totInflation, 1) +
                 QStringLiteral("% inflation")},
            {QStringLiteral("Opportunity Cost"),
             plannerMoneyText(r.opportunityGainNominal) == QStringLiteral("\u2014")
                 ? plannerMoneyText(r.opportunityGainNominal)
                 : r.opportunityGainNominal.formatted(QStringLiteral("USD"), true, false),
             SemanticColor::orange, QStringLiteral("Forgone investment gain")},
        };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// The divisor between salary and hourly rate, never below 1. At 40 hours a week it is 2080; at
// zero or negative hours it is 1, so the rate never divides by zero.
double paycheckHoursPerYear(const CalculatorInputs& inputs) {
    const double hours = inputs.payHoursPerWeek * 52.0;
    // NaN needs its own test: every comparison with it is false, so std::max(hours, 1.0) would
    // return the NaN itself.
    return std::isnan(hours) ? 1.0 : std::max(hours, 1.0);
}

} // namespace

// With the default inputs this is 120000 / 2080, about 57.69. It works in doubles without
// rounding, leaving that to the display.
double paycheckHourlyRate(const CalculatorInputs& inputs) {
    return inputs.payAnnualSalary / paycheckHoursPerYear(inputs);
}

// Uses the same divisor as paycheckHourlyRate, so a rate that is set reads back unchanged apart
// from floating-point error: 60 at 40 hours a week stores a salary of 124800, and 124800 / 2080 is
// 60 again.
void setPaycheckHourlyRate(CalculatorInputs& inputs, double hourly) {
    inputs.payAnnualSalary = hourly * paycheckHoursPerYear(inputs);
}

// An empty value stands for a refinance that never pays back, which is different from 0 months.
// The cast to double keeps the fraction: 18 months gives 1.5 yrs.
QString breakEvenText(const std::optional<std::int64_t>& months) {
    if (!months)
        return QStringLiteral("No savings");
    return QString::number(*months) + QStringLiteral(" mo (") +
           shownDecimal(static_cast<double>(*months) / 12.0, 1) + QStringLiteral(" yrs)");
}

std::optional<std::vector<CalcMetricText>> refinanceMetrics(const CalculatorInputs& inputs) {
    const auto balance = calculatorMoney(inputs.refiBalance);
    const auto costs = calculatorMoney(inputs.refiClosingCosts);
    if (!balance || !costs)
        return std::nullopt;
    try {
        const auto r = ledra::PlanningService::refinanceBreakEven(*balance, inputs.refiCurrentAPR, inputs.refiNewAPR,
                                                                  inputs.refiTermMonths, *costs);
        // Strictly positive, so a refinance that leaves the payment unchanged is tinted red like
        // one that raises it.
        const bool saves = r.monthlySavings.isPositive();
        // Monthly savings follow the same dash-first rule as the opportunity cost card in
        // thisOrThatForwardMetrics.
        return std::vector<CalcMetricText>{
            {QStringLiteral("Current Monthly P&I"), usd(r.currentMonthly), SemanticColor::secondary, std::nullopt},
            {QStringLiteral("New Monthly P&I"), usd(r.newMonthly), SemanticColor::green, std::nullopt},
            {QStringLiteral("Monthly Savings"),
             plannerMoneyText(r.monthlySavings) == QStringLiteral("\u2014")
                 ? plannerMoneyText(r.monthlySavings)
                 : r.monthlySavings.formatted(QStringLiteral("USD"), true, false),
             saves ? SemanticColor::green : SemanticColor::red, std::nullopt},
            {QStringLiteral("Break-Even Point"), breakEvenText(r.breakEvenMonths), SemanticColor::accent, std::nullopt},
        };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<CalcMetricText>> autoBuyVsLeaseMetrics(const CalculatorInputs& inputs,
                                                                 const ledra::LocalDate& today) {
    const auto price = calculatorMoney(inputs.autoPrice);
    const auto buyDown = calculatorMoney(inputs.autoBuyDown);
    const auto resale = calculatorMoney(inputs.autoResaleValue);
    const auto leaseDown = calculatorMoney(inputs.autoLeaseDown);
    const auto leaseMonthly = calculatorMoney(inputs.autoLeaseMonthly);
    const auto leaseFee = calculatorMoney(inputs.autoLeaseFee);
    // All six amounts must convert before the engine is called; one that fails withholds the whole
    // comparison.
    if (!price || !buyDown || !resale || !leaseDown || !leaseMonthly || !leaseFee)
        return std::nullopt;
    try {
        const auto r = ledra::FinancialCalculatorsEngine::compareAutoBuyVsLease(
            *price, *buyDown, inputs.autoBuyAPR, inputs.autoBuyMonths, inputs.autoHorizonMonths, *resale, *leaseDown,
            *leaseMonthly, *leaseFee, today);
        // A tie counts as buying.
        const bool buyingWins = !r.netSavingsBuying.isNegative();
        const QString horizon = QString::number(inputs.autoHorizonMonths);
        // The third title already names the winner, so its value is the magnitude: net savings of
        // -1200 read as "Leasing Wins By" with 1200, and a difference of zero as "Buying Wins By"
        // with zero. The green tint of the first two cards follows the same flag.
        return std::vector<CalcMetricText>{
            {QStringLiteral("Buy Net Cost (") + horizon + QStringLiteral(" mo)"), usd(r.buyNetCost),
             buyingWins ? SemanticColor::green : SemanticColor::primary,
             QStringLiteral("Pmt: ") + usd(r.buyMonthlyPayment) + QStringLiteral("/mo \u00b7 Equity: ") +
                 usd(r.buyEstimatedEquityAtEnd)},
            {QStringLiteral("Lease Net Cost (") + horizon + QStringLiteral(" mo)"), usd(r.leaseNetCost),
             buyingWins ? SemanticColor::primary : SemanticColor::green, QStringLiteral("Zero equity at turn-in")},
            {buyingWins ? QStringLiteral("Buying Wins By") : QStringLiteral("Leasing Wins By"),
             usd(r.netSavingsBuying.magnitude()), SemanticColor::accent,
             QStringLiteral("Over ") + horizon + QStringLiteral(" months")},
        };
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Every mode other than forward gets the second text, so a third mode would need a branch of its
// own.
QString rawValue(ThisOrThatMode mode) {
    return mode == ThisOrThatMode::forward ? QStringLiteral("Look Forward") : QStringLiteral("Historical Time Machine");
}

// Searches by calling rawValue, so the two directions cannot drift apart. A new mode has to be
// added to this list before its text can be read back.
std::optional<ThisOrThatMode> thisOrThatModeFromRawValue(const QString& text) {
    for (const auto mode : {ThisOrThatMode::forward, ThisOrThatMode::timeMachine})
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

// Shortest window first. lookbackWindowFromRawValue searches this list, so a window missing here
// could not be read back from its text.
std::vector<LookbackWindow> allLookbackWindows() {
    return {LookbackWindow::oneYear, LookbackWindow::threeYears, LookbackWindow::fiveYears, LookbackWindow::tenYears};
}

// The single source of a window's length: both texts and lookbackStart derive from it. The switch
// has no default label, which lets a compiler warn when a new enumerator is not handled.
int lookbackYears(LookbackWindow window) {
    switch (window) {
    case LookbackWindow::oneYear:
        return 1;
    case LookbackWindow::threeYears:
        return 3;
    case LookbackWindow::fiveYears:
        return 5;
    case LookbackWindow::tenYears:
        return 10;
    }
    // Reached only for a value outside the enumerators; it matches the fiveYears default used by
    // the inputs and the state.
    return 5;
}

QString rawValue(LookbackWindow window) { return QString::number(lookbackYears(window)) + QStringLiteral("Y"); }

// Differs from rawValue only in the lower-case letter, but the two are not interchangeable:
// lookbackWindowFromRawValue accepts "5Y" and rejects "5y".
QString quoteRange(LookbackWindow window) { return QString::number(lookbackYears(window)) + QStringLiteral("y"); }

std::optional<LookbackWindow> lookbackWindowFromRawValue(const QString& text) {
    for (const auto window : allLookbackWindows())
        if (rawValue(window) == text)
            return window;
    return std::nullopt;
}

// Touches only result and fetchError. The caller checks the generation beforehand, and also looks
// after isFetching and resultWindow.
bool applyFetchedHistory(TimeMachineState& state, const QString& symbol, MoneyAmount amount,
                         std::vector<ledra::FetchedQuotePoint> points) {
    auto result = ledra::FinancialCalculatorsEngine::thisOrThatHistorical(symbol, amount, std::move(points));
    if (result) {
        state.result = std::move(result);
        // Clears a message left by an earlier run, which would otherwise stand beside the new
        // result.
        state.fetchError.reset();
        return true;
    }
    // The previous result is left in place, so after a failure the state can hold an older result
    // together with this message; the return value tells the two cases apart.
    state.fetchError = QStringLiteral("No historical price points found for ") + symbol + QStringLiteral(".");
    return false;
}

bool applyFetchFailure(TimeMachineState& state, const QString& symbol, MoneyAmount amount, const QString& fetchError,
                       const std::optional<std::vector<ledra::FetchedQuotePoint>>& archived) {
    // archivedPricesInWindow already withholds fewer than two points; the size test keeps the same
    // rule for archives that come from elsewhere.
    if (archived && archived->size() >= 2) {
        if (auto result = ledra::FinancialCalculatorsEngine::thisOrThatHistorical(symbol, amount, *archived)) {
            state.result = std::move(result);
            // Here fetchError carries a notice about a valid result, so a filled fetchError does
            // not by itself mean that the run failed.
            state.fetchError = QStringLiteral("Offline mode: computed from your local vault's archived quotes for ") +
                               symbol + QStringLiteral(".");
            return true;
        }
    }
    // No usable archive is a failure, never an offline result.
    state.fetchError =
        QStringLiteral("Could not load historical quotes for ") + symbol + QStringLiteral(": ") + fetchError;
    return false;
}

// Goes back in whole months, 12 per year: from 29 February 2024 a one-year window starts on 28
// February 2023, and a three-year one on 28 February 2021.
ledra::LocalDate lookbackStart(const ledra::LocalDate& today, LookbackWindow window) {
    return today.addingMonthsClamped(-12 * lookbackYears(window));
}

std::optional<std::vector<ledra::FetchedQuotePoint>>
archivedPricesInWindow(const std::vector<ledra::FetchedQuotePoint>& stored, const ledra::LocalDate& today,
                       LookbackWindow window) {
    const ledra::LocalDate start = lookbackStart(today, window);
    std::vector<ledra::FetchedQuotePoint> inside;
    // Both ends are inclusive: a point dated on the start day or today has a distance of 0 and
    // stays, while one dated tomorrow gives -1 and is dropped. The points keep the order in which
    // they were stored.
    for (const auto& point : stored)
        if (start.daysUntil(point.date) >= 0 && point.date.daysUntil(today) >= 0)
            inside.push_back(point);
    // A return needs a price to start from and another to end at, so a single point counts as no
    // archive.
    if (inside.size() < 2)
        return std::nullopt;
    return inside;
}

std::vector<CalcMetricText> timeMachineMetrics(const ledra::FinancialCalculatorsEngine::ThisOrThatHistoricalResult& r) {
    // One tint serves both the value and the gain card; a gain of exactly zero counts as green.
    const SemanticColor outcome = r.opportunityGain.isNegative() ? SemanticColor::red : SemanticColor::green;
    // Only the plus has to be added, since a negative number brings its own minus. NaN fails the
    // >= 0 test, so it is named explicitly to take the plus branch as well.
    const QString sign = r.totalReturnPct >= 0 || std::isnan(r.totalReturnPct) ? QStringLiteral("+") : QString();
    return {
        {QStringLiteral("Spent on ") + r.startDate.formattedShort(), usd(r.purchaseAmount), SemanticColor::secondary,
         QStringLiteral("Price: ") + r.startPrice.formatted(QStringLiteral("USD"), false, true)},
        {QStringLiteral("Shares You'd Have Bought"), r.sharesBought.formattedString(), SemanticColor::primary,
         r.symbol + QStringLiteral(" shares")},
        {QStringLiteral("Value Today (") + r.endDate.formattedShort() + QStringLiteral(")"), usd(r.endingValueToday),
         outcome, QStringLiteral("Price: ") + r.endPrice.formatted(QStringLiteral("USD"), false, true)},
        {QStringLiteral("Opportunity Gain"), r.opportunityGain.formatted(QStringLiteral("USD"), true, false), outcome,
         sign + shownDecimal(r.totalReturnPct, 1) + QStringLiteral("% total (") +
             shownDecimal(r.annualizedCAGR, 1) + QStringLiteral("% CAGR)")},
    };
}

} // namespace quillfen

namespace quillfen {

// The locale is looked up on each call rather than cached; the overload with a locale parameter
// does the formatting.
QString calculatorNumberText(double value) {
    return calculatorNumberText(value, QLocale(ledra::LocaleFormat::userLocaleName()));
}

QString calculatorAmountText(double value) {
    return calculatorAmountText(value, QLocale(ledra::LocaleFormat::userLocaleName()));
}

QString calculatorAmountText(double value, const QLocale& locale) { return locale.toString(value, 'f', 2); }

// Formats with two fixed fraction digits, then trims: 5.90 becomes "5.9", and 10,000.00 shrinks to
// "10,000." and then "10,000". Anything finer is rounded first, so 6.254 shows as "6.25".
QString calculatorNumberText(double value, const QLocale& locale) {
    QString text = locale.toString(value, 'f', 2);
    const QString point = locale.decimalPoint();
    const qsizetype at = text.lastIndexOf(point);
    // Trimming is allowed only when there is a fraction. Without a decimal point the loop would
    // eat zeros of the whole number, turning "10,000" into "10,".
    if (at >= 0) {
        // The loop stops at the decimal point at the latest, so zeros before it survive: "100.00"
        // ends as "100." and the next step removes the point.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

} // namespace quillfen
