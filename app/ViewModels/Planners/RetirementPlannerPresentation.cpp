/*
 * Translates a retirement plan and its analysis into what the tab displays: card texts, chart
 * series and marker lines, banner and stepper labels, and money fields. The functions keep no
 * state, so the caller passes in the current plan and analysis together and asks again after a
 * change. Ages for titles, marker lines and headings come from effectiveAges(), which keeps them
 * consistent with the simulated points. Edits travel the other way through setStepperValue(),
 * setMortgageDrop() and readMoneyField(), whose results the caller has to put into the plan
 * session.
 */
#include "ViewModels/Planners/RetirementPlannerPresentation.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "Models/Values/FixedDecimalText.h"
#include "Models/Values/LocaleFormat.h"
#include "ViewModels/Loans/LoanPresentation.h"
#include "ViewModels/Planners/FinancialCalculatorsModel.h"
#include "ViewModels/Planners/RetirementPlanSession.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"

#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace quillfen {

using ledra::AdvancedRetirementAnalysis;
using ledra::AdvancedRetirementPlanInput;
using ledra::MoneyAmount;

namespace {

// Sets the order in which the tabs are listed. The lookup by text searches this array too, so a
// new tab has to be added here to be found.
constexpr std::array kChartTabs = {RetirementChartTab::buckets, RetirementChartTab::monteCarlo,
                                   RetirementChartTab::socialSecurity};

QString usd(MoneyAmount amount) { return plannerMoneyText(amount); }
QString digits(std::int64_t value) { return QString::number(value); }

} // namespace

std::vector<RetirementChartTab> allRetirementChartTabs() { return {kChartTabs.begin(), kChartTabs.end()}; }

// These texts serve as identifiers as well as labels, because retirementChartTabFromRawValue()
// compares them whole, so they must stay distinct. The trial count is written out and has to
// follow RetirementPlanSession::kMonteCarloTrials.
QString rawValue(RetirementChartTab tab) {
    switch (tab) {
    case RetirementChartTab::buckets:
        return QStringLiteral("Tax Buckets");
    case RetirementChartTab::monteCarlo:
        return QStringLiteral("Monte Carlo (1,000)");
    case RetirementChartTab::socialSecurity:
        return QStringLiteral("Social Security 62/67/70");
    }
    return {};
}

// The match is exact, including case and punctuation; any other text gives no tab, which leaves
// the fallback to the caller.
std::optional<RetirementChartTab> retirementChartTabFromRawValue(const QString& text) {
    for (const auto tab : kChartTabs)
        if (rawValue(tab) == text)
            return tab;
    return std::nullopt;
}

QString chartTitle(RetirementChartTab tab) {
    switch (tab) {
    case RetirementChartTab::buckets:
        return QStringLiteral("Tax-Bucketed Portfolio Trajectory (Today's Real Dollars)");
    case RetirementChartTab::monteCarlo:
        return QStringLiteral("Monte Carlo Sequence-of-Returns Stress Test (1,000 Trials)");
    case RetirementChartTab::socialSecurity:
        return QStringLiteral("Social Security Claiming Optimizer \u2014 Cumulative Lifetime Payout");
    }
    return {};
}

QString chartSubtitle(RetirementChartTab tab, const AdvancedRetirementPlanInput& input,
                      const AdvancedRetirementAnalysis& analysis) {
    switch (tab) {
    case RetirementChartTab::buckets:
        return QStringLiteral("Sequenced withdrawals (Taxable \u2192 Tax-Deferred \u2192 Roth) with RMDs starting at "
                              "age ") +
               digits(analysis.rmdStartAge) + QStringLiteral(" and IRS ") + ledra::displayName(input.filingStatus) +
               QStringLiteral(" tax brackets.");
    case RetirementChartTab::monteCarlo:
        return QStringLiteral("Simulated with ") + shownDecimal(input.annualVolatilityPct, 1) +
               QStringLiteral("% annual market volatility. 10th percentile (tough markets) vs. 50th median vs. 90th "
                              "upside.");
    case RetirementChartTab::socialSecurity: {
        const auto& comparison = analysis.socialSecurityComparison;
        // The two break-even ages are tested separately. With 78 and 82 the text reads "Age 67
        // beats 62 at age 78 · Age 70 beats 67 at age 82"; without the first, the prompt to enter
        // a benefit takes its place.
        QString text = comparison.breakEven67Vs62Age
                           ? QStringLiteral("Age 67 beats 62 at age ") + digits(*comparison.breakEven67Vs62Age)
                           : QStringLiteral("Enter FRA monthly benefit below");
        if (comparison.breakEven70Vs67Age)
            text += QStringLiteral(" \u00b7 Age 70 beats 67 at age ") + digits(*comparison.breakEven70Vs67Age);
        return text;
    }
    }
    return {};
}

// Takes the ages from the simulated points where there are some, since these can differ from what
// the plan asks for. With no points, the plan's own ages stand in.
EffectiveAges effectiveAges(const AdvancedRetirementPlanInput& input, const AdvancedRetirementAnalysis& analysis) {
    if (analysis.points.empty())
        return {input.currentAge, input.retirementAge, input.lifeExpectancy};
    // Retirement starts as the first age, which stays when the points are retired from the
    // beginning. Otherwise the loop leaves the age of the last point not yet retired: of 64, 65
    // and 66 with only 66 retired, it gives 65.
    EffectiveAges ages{analysis.points.front().age, analysis.points.front().age, analysis.points.back().age};
    for (const auto& point : analysis.points)
        if (!point.isRetired)
            ages.retirement = point.age;
    return ages;
}

QString vaultBannerCaption(const std::optional<ledra::RetirementVaultSeed>& seed,
                           const AdvancedRetirementPlanInput& input) {
    // No seed means the live figures could not be read or have not been read yet, so the caption
    // describes the planner instead of quoting balances.
    if (!seed)
        return QStringLiteral("Persisted automatically in your local vault. Models Tax-Deferred, Roth, and Taxable "
                              "sequencing, RMDs, Social Security, and 1,000 Monte Carlo trials.");
    QString text = QStringLiteral("Live vault: Tax-Deferred ") + usd(seed->taxDeferredBalance) +
                   QStringLiteral(" \u00b7 Roth/HSA ") + usd(seed->rothTaxFreeBalance) +
                   QStringLiteral(" \u00b7 Taxable ") + usd(seed->taxableBrokerageBalance);
    // Asks for the same mortgage facts as applyVaultSeed(), plus a name to show. The age is worked
    // out from the plan's current age on each call, so it moves with that stepper: 130 months at
    // 43 give 54.
    if (seed->mortgageAccountName && seed->mortgageRemainingMonths && seed->annualMortgagePIExpense.isPositive())
        text += QStringLiteral(" \u00b7 Mortgage (") + *seed->mortgageAccountName + QStringLiteral(") drops ") +
                usd(seed->annualMortgagePIExpense) + QStringLiteral("/yr P&I around age ") +
                digits(payoffAgeAfter(input.currentAge, *seed->mortgageRemainingMonths));
    return text;
}

// The bounds are inclusive: 85 is green, 84.9 and 70 are orange, 69.9 is red. A rate that is not a
// number fails both comparisons and also ends up red.
SemanticColor successRateTint(double successRatePct) {
    if (successRatePct >= 85)
        return SemanticColor::green;
    if (successRatePct >= 70)
        return SemanticColor::orange;
    return SemanticColor::red;
}

std::array<RetirementCardText, 4> retirementCards(const AdvancedRetirementPlanInput& input,
                                                  const AdvancedRetirementAnalysis& analysis) {
    // The titles use the simulated ages, so the age named on the nest egg card can differ from the
    // plan's retirement age.
    const EffectiveAges ages = effectiveAges(input, analysis);
    const auto& monteCarlo = analysis.monteCarlo;
    // Each card is filled by position: title, value, detail and tint. On the third card isOnTrack
    // picks both the detail and the tint, which keeps wording and colour from contradicting each
    // other.
    return {{
        {QStringLiteral("Nest Egg at Age ") + digits(ages.retirement), usd(analysis.nestEggAtRetirementReal),
         QStringLiteral("Nominal: ") + usd(analysis.nestEggAtRetirementNominal), SemanticColor::primary},
        {QStringLiteral("Monte Carlo Success"),
         shownDecimal(monteCarlo.successRatePct, 0) + QLatin1Char('%'),
         digits(monteCarlo.trialCount) + QStringLiteral(" trials \u00b7 10th %ile: ") + usd(monteCarlo.p10EndingReal),
         successRateTint(monteCarlo.successRatePct)},
        {QStringLiteral("Funds Last Through"), QStringLiteral("Age ") + digits(analysis.fundsLastThroughAge),
         analysis.isOnTrack
             ? QStringLiteral("Ending legacy: ") + usd(analysis.endingLegacyReal) + QStringLiteral(" (real)")
             : QStringLiteral("Depletes before age ") + digits(ages.last),
         analysis.isOnTrack ? SemanticColor::green : SemanticColor::red},
        {QStringLiteral("FIRE Target (25\u00d7 Net)"), usd(analysis.fireTargetNumberReal),
         shownDecimal(analysis.fireProgressPct, 1) + QStringLiteral("% funded \u00b7 Peak RMD: ") +
             usd(analysis.peakRMDReal),
         SemanticColor::accent},
    }};
}

// The order matches the indexes of stackedTops in taxBucketChartData(); changing one without the
// other would mislabel the bands.
std::array<QString, 3> bucketSeriesNames() {
    return {QStringLiteral("Tax-Deferred (401k/IRA)"), QStringLiteral("Roth / Tax-Free"),
            QStringLiteral("Taxable Brokerage")};
}

TaxBucketChartData taxBucketChartData(const AdvancedRetirementPlanInput& input,
                                      const AdvancedRetirementAnalysis& analysis) {
    TaxBucketChartData data;
    const std::size_t count = analysis.points.size();
    data.ages.reserve(count);
    for (auto& tops : data.stackedTops)
        tops.reserve(count);
    for (const auto& point : analysis.points) {
        data.ages.push_back(static_cast<double>(point.age));
        // Each series holds the upper edge of its band, not the bucket's own amount. Buckets of
        // 150, 25 and 10 chart units give tops of 150, 175 and 185, so the last series is also the
        // total.
        const double deferred = chartUnits(point.taxDeferredReal);
        const double roth = deferred + chartUnits(point.rothReal);
        data.stackedTops[0].push_back(deferred);
        data.stackedTops[1].push_back(roth);
        data.stackedTops[2].push_back(roth + chartUnits(point.taxableReal));
    }
    const EffectiveAges ages = effectiveAges(input, analysis);
    data.rules.push_back({ChartRule::Kind::retirement, ages.retirement,
                          QStringLiteral("Retire ") + digits(ages.retirement), SemanticColor::accent, false});
    // A payoff age without a payment changes nothing worth marking, so it gets no line. The age
    // must also lie strictly inside the simulated span: for 43 to 92, a payoff at 54 is drawn and
    // one at 43 or 92 is not.
    if (input.mortgagePayoffAge && input.annualMortgagePIExpense.isPositive() &&
        ages.current < *input.mortgagePayoffAge && *input.mortgagePayoffAge < ages.last)
        data.rules.push_back({ChartRule::Kind::mortgagePaid, *input.mortgagePayoffAge,
                              QStringLiteral("Mortgage Paid (") + digits(*input.mortgagePayoffAge) + QLatin1Char(')'),
                              SemanticColor::green, true});
    // The start age comes from the analysis while the switch is the plan's. A start at or after
    // the last simulated age has no line.
    if (input.enableRMDs && analysis.rmdStartAge < ages.last)
        data.rules.push_back({ChartRule::Kind::rmdStart, analysis.rmdStartAge,
                              QStringLiteral("RMDs ") + digits(analysis.rmdStartAge), SemanticColor::orange, false});
    data.lifetimeTaxesText =
        QStringLiteral("Lifetime Estimated Taxes: ") + usd(analysis.lifetimeTaxesPaidReal) + QStringLiteral(" (real)");
    // Without any conversion the text keeps its default, so the caption shows no zero amount.
    if (analysis.lifetimeRothConvertedReal.isPositive())
        data.rothConvertedText = QStringLiteral("\u00b7 Roth Converted: ") + usd(analysis.lifetimeRothConvertedReal) +
                                 QStringLiteral(" (real)");
    data.startingPortfolioText = QStringLiteral("Total Starting Portfolio: ") + usd(input.totalStartingPortfolio());
    return data;
}

MonteCarloChartData monteCarloChartData(const AdvancedRetirementAnalysis& analysis) {
    MonteCarloChartData data;
    const auto& monteCarlo = analysis.monteCarlo;
    // The ages and the five percentile series grow together, one entry per fan point, so the same
    // index means the same age in all of them.
    for (const auto& point : monteCarlo.fanPoints) {
        data.ages.push_back(static_cast<double>(point.age));
        data.p10.push_back(chartUnits(point.p10Real));
        data.p25.push_back(chartUnits(point.p25Real));
        data.p50.push_back(chartUnits(point.p50Real));
        data.p75.push_back(chartUnits(point.p75Real));
        data.p90.push_back(chartUnits(point.p90Real));
    }
    // The pills read the ending figures of the simulation, not the last fan point. The tenth
    // percentile turns red when nothing is left at the end, and orange otherwise.
    data.pills = {{
        {QStringLiteral("10th Percentile (Stress)"), usd(monteCarlo.p10EndingReal),
         monteCarlo.p10EndingReal.isPositive() ? SemanticColor::orange : SemanticColor::red},
        {QStringLiteral("50th Percentile (Median)"), usd(monteCarlo.medianEndingReal), SemanticColor::accent},
        {QStringLiteral("90th Percentile (Upside)"), usd(monteCarlo.p90EndingReal), SemanticColor::green},
    }};
    return data;
}

SocialSecurityChartData socialSecurityChartData(const AdvancedRetirementPlanInput& input,
                                                const AdvancedRetirementAnalysis& analysis) {
    SocialSecurityChartData data;
    const auto& comparison = analysis.socialSecurityComparison;
    // The labels must equal those in the analysis character for character; one that is worded
    // differently still gets its line, but in the secondary colour.
    const auto colorOfLabel = [](const QString& label) {
        if (label == QStringLiteral("Early (Age 62)"))
            return SemanticColor::orange;
        if (label == QStringLiteral("Full (Age 67)"))
            return SemanticColor::blue;
        if (label == QStringLiteral("Delayed (Age 70)"))
            return SemanticColor::green;
        return SemanticColor::secondary;
    };
    for (const auto& point : comparison.cumulativePoints) {
        // A new line starts whenever the label changes, so the points of one claiming age must
        // arrive in one run: labels A, A, B give two lines, but A, B, A would give three. The
        // empty test comes first because back() needs an element.
        if (data.lines.empty() || data.lines.back().label != point.label)
            data.lines.push_back({point.label, colorOfLabel(point.label), {}, {}});
        data.lines.back().ages.push_back(static_cast<double>(point.age));
        data.lines.back().cumulative.push_back(chartUnits(point.cumulativeReal));
    }
    // The last value marks the row of the plan's own claim age. A claim age that none of the
    // options has leaves the rows unmarked.
    for (const auto& option : comparison.options)
        data.rows.push_back({option.claimAge, option.label,
                             shownDecimal(option.adjustmentPercent, 0) + QLatin1Char('%'),
                             usd(option.monthlyBenefitTodayDollars), usd(option.annualBenefitTodayDollars),
                             usd(option.cumulativeAtAge80), usd(option.cumulativeAtAge85),
                             usd(option.cumulativeAtLifeExpectancy), option.claimAge == input.socialSecurityClaimAge});
    // The comparison runs on to 75 at least, so the heading names the age its last figure is for.
    data.lastHeading =
        QStringLiteral("By Age ") + digits(std::max<std::int64_t>(effectiveAges(input, analysis).last, 75));
    return data;
}

// The lower bounds keep the ages in order: current, then retirement, then life expectancy. They
// depend on the plan, so the ranges have to be asked for again after an edit.
StepperRange stepperRange(PlanStepperField field, const AdvancedRetirementPlanInput& input) {
    switch (field) {
    case PlanStepperField::currentAge:
        return {20, 85};
    case PlanStepperField::retirementAge:
        // At current age 43 the lowest choice is 44, at 30 it is 40. Even at the highest current
        // age, 85, the range from 86 to 90 is not empty.
        return {std::max<std::int64_t>(input.currentAge + 1, 40), 90};
    case PlanStepperField::lifeExpectancy:
        // Retiring at 65 allows 70 and up, retiring at 75 allows 76 and up.
        return {std::max<std::int64_t>(input.retirementAge + 1, 70), 105};
    case PlanStepperField::mortgagePayoffAge:
        return {input.currentAge + 1, 95};
    case PlanStepperField::socialSecurityClaimAge:
        return {62, 70};
    }
    return {};
}

std::int64_t stepperValue(PlanStepperField field, const AdvancedRetirementPlanInput& input) {
    switch (field) {
    case PlanStepperField::currentAge:
        return input.currentAge;
    case PlanStepperField::retirementAge:
        return input.retirementAge;
    case PlanStepperField::lifeExpectancy:
        return input.lifeExpectancy;
    case PlanStepperField::mortgagePayoffAge:
        // With no payoff age set, the stepper still needs a number to start from: 58 for a plan at
        // 43. Nothing is written to the plan, and stepperLabel() goes on saying "None".
        return input.mortgagePayoffAge.value_or(input.currentAge + 15);
    case PlanStepperField::socialSecurityClaimAge:
        return input.socialSecurityClaimAge;
    }
    return 0;
}

QString stepperLabel(PlanStepperField field, const AdvancedRetirementPlanInput& input) {
    switch (field) {
    case PlanStepperField::currentAge:
        return QStringLiteral("Current Age: ") + digits(input.currentAge);
    case PlanStepperField::retirementAge:
        return QStringLiteral("Retirement Age: ") + digits(input.retirementAge);
    case PlanStepperField::lifeExpectancy:
        return QStringLiteral("Life Expectancy: ") + digits(input.lifeExpectancy);
    case PlanStepperField::mortgagePayoffAge:
        return QStringLiteral("Mortgage Payoff Age: ") +
               (input.mortgagePayoffAge ? digits(*input.mortgagePayoffAge) : QStringLiteral("None"));
    case PlanStepperField::socialSecurityClaimAge:
        return QStringLiteral("Your SS Claim Age: ") + digits(input.socialSecurityClaimAge);
    }
    return {};
}

// Writes the one field as given, with no clamping and no adjustment of the other ages, so the
// value should come from stepperRange(). Setting a mortgage payoff age also gives one to a plan
// that had none.
void setStepperValue(PlanStepperField field, AdvancedRetirementPlanInput& input, std::int64_t value) {
    switch (field) {
    case PlanStepperField::currentAge:
        input.currentAge = value;
        break;
    case PlanStepperField::retirementAge:
        input.retirementAge = value;
        break;
    case PlanStepperField::lifeExpectancy:
        input.lifeExpectancy = value;
        break;
    case PlanStepperField::mortgagePayoffAge:
        input.mortgagePayoffAge = value;
        break;
    case PlanStepperField::socialSecurityClaimAge:
        input.socialSecurityClaimAge = value;
        break;
    }
}

void setMortgageDrop(AdvancedRetirementPlanInput& input, bool on,
                     const std::optional<ledra::RetirementVaultSeed>& seed) {
    // Only the age is cleared. The yearly payment stays in the plan, so switching the drop on
    // again finds it unchanged.
    if (!on) {
        input.mortgagePayoffAge.reset();
        return;
    }
    // The remaining months from the vault are preferred. Without them the guess is 15 years ahead
    // but no later than 85: 58 at age 43, and 85 rather than 90 at age 75. The payment is not set
    // here, and the chart marks the payoff only when it is above zero.
    if (seed && seed->mortgageRemainingMonths)
        input.mortgagePayoffAge = payoffAgeAfter(input.currentAge, *seed->mortgageRemainingMonths);
    else
        input.mortgagePayoffAge = std::min<std::int64_t>(input.currentAge + 15, 85);
}

QString rmdToggleLabel(const AdvancedRetirementAnalysis& analysis) {
    return QStringLiteral("Enforce IRS RMDs (Age ") + digits(analysis.rmdStartAge) + QStringLiteral("+)");
}

// Percentages in the same unit as the plan's rothConversionCeilingBracketPct, whose default of 22
// is among them.
std::array<double, 3> rothCeilingChoices() { return {12.0, 22.0, 24.0}; }

QString moneyFieldText(MoneyAmount amount, const QLocale& locale) {
    // Starts as the unrounded amount, so there is something to show if rounding throws.
    MoneyAmount shown = amount;
    try {
        shown = amount.roundedToCents();
    } catch (const std::overflow_error&) {
        // Within half a cent of the range's end: shown unrounded.
    }
    // Exact digits, whole cents: a double would drop the last cents of a large amount.
    return ledra::LocaleFormat::formatDecimal(shown.decimalValue(), 2, 2, locale.name())
        .value_or(shown.plainEditString());
}

namespace {

// Gives nothing in three cases: no number was read, the number does not convert to money, or
// rounding to cents leaves the money range. The last differs from moneyFieldText(), which shows
// such an amount unrounded; an entry is refused instead of passed on with fractions of a cent.
std::optional<MoneyAmount> wholeCents(std::optional<double> number) {
    if (!number)
        return std::nullopt;
    const std::optional<MoneyAmount> amount = calculatorMoney(*number);
    if (!amount)
        return std::nullopt;
    try {
        return amount->roundedToCents();
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<MoneyAmount> readMoneyField(const QString& text, const QLocale& locale) {
    // The parsed number is taken as the amount itself; no percent scaling is applied on the way to
    // wholeCents().
    return wholeCents(readLocalePercent(text, locale));
}

std::optional<MoneyAmount> readMoneyField(const QString& text) { return wholeCents(readDecimalNumber(text)); }

QString moneyFieldText(MoneyAmount amount) {
    // The locale is the one LocaleFormat reports for the user, not the QLocale default, so fields
    // follow the same setting as other code that asks LocaleFormat.
    return moneyFieldText(amount, QLocale(ledra::LocaleFormat::userLocaleName()));
}

} // namespace quillfen
