#pragma once

#include "Models/Planners/AdvancedRetirementAnalysis.h"
#include "Models/Planners/AdvancedRetirementPlanInput.h"
#include "Models/Planners/RetirementVaultSeed.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QLocale;

namespace quillfen {

// What the retirement tab shows of a plan and its analysis, worked out without widgets: the
// banner, the cards, the three charts' data and texts, and the form's labels, ranges and fields.
// Money reads "—" when a figure was held at an end of the money range; ages inside texts are plain
// digits; printf-style percentages use C rounding whatever the locale.

enum class RetirementChartTab { buckets, monteCarlo, socialSecurity };
[[nodiscard]] std::vector<RetirementChartTab> allRetirementChartTabs();
// "Tax Buckets", "Monte Carlo (1,000)", "Social Security 62/67/70": the segment labels.
[[nodiscard]] QString rawValue(RetirementChartTab tab);
// Exact match of a raw value.
[[nodiscard]] std::optional<RetirementChartTab> retirementChartTabFromRawValue(const QString& text);
[[nodiscard]] QString chartTitle(RetirementChartTab tab);
[[nodiscard]] QString chartSubtitle(RetirementChartTab tab, const ledra::AdvancedRetirementPlanInput& input,
                                    const ledra::AdvancedRetirementAnalysis& analysis);

// The ages the engine simulated, which it may have moved from the typed ones so that there is at
// least one working and one retired year: the first point's, the last working year's and the last
// point's. The typed ones when the analysis has no points.
struct EffectiveAges {
    std::int64_t current = 0;
    std::int64_t retirement = 0;
    std::int64_t last = 0;
    bool operator==(const EffectiveAges&) const = default;
};
[[nodiscard]] EffectiveAges effectiveAges(const ledra::AdvancedRetirementPlanInput& input,
                                          const ledra::AdvancedRetirementAnalysis& analysis);

// The banner's caption line: the live balances and the mortgage phrase, or what the tab models.
[[nodiscard]] QString vaultBannerCaption(const std::optional<ledra::RetirementVaultSeed>& seed,
                                         const ledra::AdvancedRetirementPlanInput& input);

struct RetirementCardText {
    QString title{};
    QString value{};
    QString subtitle{};
    SemanticColor tint = SemanticColor::primary;
    bool operator==(const RetirementCardText&) const = default;
};
// Green from 85, orange from 70, red below (the unrounded rate decides).
[[nodiscard]] SemanticColor successRateTint(double successRatePct);
// Nest egg, Monte Carlo success, how long the money lasts and the FIRE target.
[[nodiscard]] std::array<RetirementCardText, 4> retirementCards(const ledra::AdvancedRetirementPlanInput& input,
                                                                const ledra::AdvancedRetirementAnalysis& analysis);

// A dashed vertical rule across the bucket chart.
struct ChartRule {
    enum class Kind { retirement, mortgagePaid, rmdStart };
    Kind kind = Kind::retirement;
    std::int64_t age = 0;
    QString label{};
    SemanticColor color = SemanticColor::accent;
    // Under the plot rather than above it.
    bool labelBelow = false;
    bool operator==(const ChartRule&) const = default;
};

struct TaxBucketChartData {
    std::vector<double> ages;
    // The tops of the stacked areas at each age: tax-deferred, then plus Roth, then plus taxable.
    std::array<std::vector<double>, 3> stackedTops;
    // Retirement, mortgage payoff and RMD start, those that apply, in that order.
    std::vector<ChartRule> rules;
    QString lifetimeTaxesText;
    std::optional<QString> rothConvertedText;
    QString startingPortfolioText;
};
[[nodiscard]] TaxBucketChartData taxBucketChartData(const ledra::AdvancedRetirementPlanInput& input,
                                                    const ledra::AdvancedRetirementAnalysis& analysis);
// The three series names in stacking order.
[[nodiscard]] std::array<QString, 3> bucketSeriesNames();

struct PercentilePillText {
    QString title{};
    QString value{};
    SemanticColor tint = SemanticColor::accent;
    bool operator==(const PercentilePillText&) const = default;
};
struct MonteCarloChartData {
    std::vector<double> ages;
    std::vector<double> p10, p25, p50, p75, p90;
    std::array<PercentilePillText, 3> pills;
};
[[nodiscard]] MonteCarloChartData monteCarloChartData(const ledra::AdvancedRetirementAnalysis& analysis);

struct ClaimingLine {
    QString label{};
    SemanticColor color = SemanticColor::secondary;
    std::vector<double> ages;
    std::vector<double> cumulative;
};
struct ClaimingRowText {
    std::int64_t claimAge = 0;
    QString label{};
    QString factor{};
    QString monthly{};
    QString annual{};
    QString byAge80{};
    QString byAge85{};
    QString byLastAge{};
    bool active = false;
    bool operator==(const ClaimingRowText&) const = default;
};
struct SocialSecurityChartData {
    std::vector<ClaimingLine> lines;
    std::vector<ClaimingRowText> rows;
    // The last column's heading: "By Age " and the comparison's last age.
    QString lastHeading;
};
[[nodiscard]] SocialSecurityChartData socialSecurityChartData(const ledra::AdvancedRetirementPlanInput& input,
                                                              const ledra::AdvancedRetirementAnalysis& analysis);

// The assumptions form's steppers: their ranges follow the other ages, and the lower bound may lie
// above the upper one for a plan the form itself could not make.
struct StepperRange {
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    bool operator==(const StepperRange&) const = default;
};
enum class PlanStepperField { currentAge, retirementAge, lifeExpectancy, mortgagePayoffAge, socialSecurityClaimAge };
[[nodiscard]] StepperRange stepperRange(PlanStepperField field, const ledra::AdvancedRetirementPlanInput& input);
// The value the stepper stands on: the field, or for the payoff age current age + 15 when none.
[[nodiscard]] std::int64_t stepperValue(PlanStepperField field, const ledra::AdvancedRetirementPlanInput& input);
// "Current Age: 43", "Mortgage Payoff Age: None", ...
[[nodiscard]] QString stepperLabel(PlanStepperField field, const ledra::AdvancedRetirementPlanInput& input);
// Writes a stepped value into the plan (a payoff age step turns the mortgage drop on).
void setStepperValue(PlanStepperField field, ledra::AdvancedRetirementPlanInput& input, std::int64_t value);
// "Model Mortgage Drop" turned on: the payoff age from the seed's remaining months, else
// min(current age + 15, 85). Turned off: none. The payment is left as it is.
void setMortgageDrop(ledra::AdvancedRetirementPlanInput& input, bool on,
                     const std::optional<ledra::RetirementVaultSeed>& seed);
// "Enforce IRS RMDs (Age 75+)"
[[nodiscard]] QString rmdToggleLabel(const ledra::AdvancedRetirementAnalysis& analysis);
// The Roth conversion ceilings offered: 12, 22 and 24.
[[nodiscard]] std::array<double, 3> rothCeilingChoices();

// A money field's text: whole cents in the locale with grouping and the dollar's two fraction
// digits ("150,000.00", "1,234.50", "10.01" for 10.005).
[[nodiscard]] QString moneyFieldText(ledra::MoneyAmount amount, const QLocale& locale);
// Typed text as whole cents; none for text that is no finite number or beyond the money range.
[[nodiscard]] std::optional<ledra::MoneyAmount> readMoneyField(const QString& text, const QLocale& locale);
// The same two in the display locale, the one every typed number is read in (readDecimalNumber).
[[nodiscard]] QString moneyFieldText(ledra::MoneyAmount amount);
[[nodiscard]] std::optional<ledra::MoneyAmount> readMoneyField(const QString& text);

} // namespace quillfen
