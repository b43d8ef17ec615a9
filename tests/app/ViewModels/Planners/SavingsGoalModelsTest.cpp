/*
 * Checks the savings goal card text, the goal editor and the financial calculators by comparing
 * their output with worked figures. Goal text is built from hand-made summaries by plain function
 * calls, while editor tests type into a model's fields, build or save a goal, and read it back
 * from an in-memory vault. Calculator tests change a few fields of a default input set and compare
 * the resulting cards, whose order matters because they are read by index. A locale is passed in
 * where the function takes one; the editor's amounts and rates follow the process-wide default
 * locale instead, so the test that changes it puts it back.
 */
#include "ViewModels/Planners/FinancialCalculatorsModel.h"
#include "ViewModels/Planners/SavingsGoalEditorModel.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"

#include "Persistence/LedraVault.h"
#include "Services/Planners/PlanningService.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace quillfen;
using namespace ledra::literals;

namespace {

// An empty rate means the account carries none, which the tests keep apart from a rate of 0.0. The
// balance is filler that no expectation here reads.
ledra::AccountSummary account(const QString& id, const QString& name, std::optional<double> rate) {
    ledra::AccountSummary summary;
    summary.account.id = id;
    summary.account.name = name;
    summary.account.interestRate = rate;
    summary.currentBalance = 1200_dollars;
    return summary;
}

// Only the surplus and the progress vary between callers; the goal's other values are fixed so
// that the caption test can spell out the full text.
ledra::GoalProjectionSummary projection(ledra::MoneyAmount surplus, double progress) {
    ledra::GoalProjectionSummary summary;
    summary.goal.name = QStringLiteral("Down Payment");
    summary.goal.goalType = ledra::SavingsGoalType::home;
    // A single-digit month and day show that the caption writes them without leading zeros, as
    // 3/7/2031.
    summary.goal.targetDate = ledra::LocalDate(2031, 3, 7);
    summary.goal.expectedAnnualReturn = 6.0;
    summary.goal.inflationRate = 2.5;
    summary.goal.targetAmount = 50000_dollars;
    summary.surplusOrShortfallReal = surplus;
    summary.progressPercent = progress;
    return summary;
}

// The sign of the surplus alone picks both the wording and the colour, and zero counts as on
// track. The bar is the percentage divided by 100 and held between 0 and 1, so 40 gives 0.4, 150
// gives 1.0 and -5 gives 0.0.
TEST(GoalCardTextTest, StatusColourAndProgressFollowTheShortfall) {
    // The last row has a surplus of one raw unit below zero, a ten-thousandth of a dollar. It
    // rounds to $0.00 in the text yet still reads as an orange shortfall, because the test is made
    // on the exact amount and not on the rounded one.
    const struct {
        const char* name;
        ledra::MoneyAmount surplus;
        double progress;
        QString status;
        SemanticColor color;
        double bar;
    } cases[] = {
        {"shortfall", ledra::MoneyAmount::zero() - 1250_dollars, 40, QStringLiteral("Shortfall $1,250.00"),
         SemanticColor::orange, 0.4},
        {"exactly zero", ledra::MoneyAmount::zero(), 100, QStringLiteral("On Track"), SemanticColor::green, 1.0},
        {"past target", 300_dollars, 150, QStringLiteral("On Track"), SemanticColor::green, 1.0},
        {"negative progress", ledra::MoneyAmount::fromRaw(-1), -5, QStringLiteral("Shortfall $0.00"),
         SemanticColor::orange, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GoalCardText text = goalCardText(projection(c.surplus, c.progress), {});
        EXPECT_EQ(text.status, c.status);
        EXPECT_EQ(text.statusColor, c.color);
        EXPECT_DOUBLE_EQ(text.progress, c.bar);
    }
    // The caption joins type, name, date and rates. The return is written with two decimals and
    // the inflation with one, hence 6.00% beside 2.5%.
    const GoalCardText text = goalCardText(projection({}, 0), {});
    EXPECT_EQ(text.caption,
              QStringLiteral("Home Down Payment \u2022 Target 3/7/2031 \u2022 6.00% return / 2.5% inflation"));
    EXPECT_EQ(text.target, QStringLiteral("$50,000.00"));
}

// The badge is looked up by the goal's linked id in the list passed in. An account with a rate
// shows name and APY, and one without a rate shows its name alone.
TEST(GoalCardTextTest, BadgeNamesTheListedLinkedAccount) {
    const std::vector<ledra::AccountSummary> accounts = {account(QStringLiteral("a"), QStringLiteral("HYSA"), 4.5),
                                                         account(QStringLiteral("b"), QStringLiteral("Cash"), {})};
    auto summary = projection({}, 0);
    EXPECT_FALSE(goalCardText(summary, accounts).accountBadge);
    summary.goal.linkedAccountId = QStringLiteral("a");
    EXPECT_EQ(goalCardText(summary, accounts).accountBadge, QStringLiteral("HYSA \u2022 4.50% APY"));
    summary.goal.linkedAccountId = QStringLiteral("b");
    EXPECT_EQ(goalCardText(summary, accounts).accountBadge, QStringLiteral("Cash"));
    // An id that is not in the list gives no badge at all, the same result as a goal with no link.
    summary.goal.linkedAccountId = QStringLiteral("closed");
    EXPECT_FALSE(goalCardText(summary, accounts).accountBadge);
}

// The two ends of the 64-bit range stand for results that were held at the limit, so they are
// shown as a dash and not as an amount. The status keeps its word, since the sign is still known.
TEST(GoalCardTextTest, FiguresHeldAtTheMoneyRangeShowADash) {
    auto summary = projection({}, 0);
    summary.projectedNominalAtTarget = ledra::MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max());
    summary.surplusOrShortfallReal = ledra::MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min());
    const GoalCardText text = goalCardText(summary, {});
    EXPECT_EQ(text.projectedNominal, QStringLiteral("\u2014"));
    EXPECT_EQ(text.status, QStringLiteral("Shortfall \u2014"));
}

// Surrounding spaces and a minus sign are accepted, and the decimal mark must be the locale's own.
// The function returns an empty optional for text it refuses, so a caller can tell refusal from a
// typed zero.
TEST(LocalePercentTest, ReadsTheLocaleAndRefusesNonNumbers) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(readLocalePercent(QStringLiteral(" 6.5 "), us), 6.5);
    EXPECT_EQ(readLocalePercent(QStringLiteral("-2"), us), -2.0);
    EXPECT_EQ(readLocalePercent(QStringLiteral("6,5"), german), 6.5);
    // In German the point groups thousands, so 6.50 is badly grouped and must not be taken as 650
    // or 6.5.
    EXPECT_FALSE(readLocalePercent(QStringLiteral("6.50"), german)) << "written for another locale";
    // Several of these would pass a general floating-point parser: nan and inf are not finite,
    // 0x1p3 is hexadecimal for 8, and 1e999 is beyond the range of a double.
    for (const char* text : {"", "nan", "inf", "-inf", "0x1p3", "abc", "1e999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readLocalePercent(QString::fromLatin1(text), us));
    }
    // Writing uses the same decimal mark as reading, so text put into a field can be read back in
    // that locale.
    EXPECT_EQ(localePercentText(4.5, german), QStringLiteral("4,5"));
}

// A new goal starts from filled-in fields, and buildGoal turns whatever the fields hold into a
// goal without storing it. The name is the one thing that has to be typed before canSave is true.
TEST(SavingsGoalEditorModelTest, NewGoalDefaultsAndFallbacks) {
    // The default target date lies five years after this day, so 2026-12-31 leads to 2031-12-31.
    // Passing the day in keeps the result independent of the clock.
    const ledra::LocalDate today(2026, 12, 31);
    const QDateTime now = QDateTime(QDate(2026, 12, 31), QTime(15, 0), QTimeZone::utc());
    SavingsGoalEditorModel model(std::nullopt, today);
    EXPECT_FALSE(model.canSave());
    // Tabs, line breaks and spaces count as blank, so a name made of them does not allow saving.
    model.fields().name = QStringLiteral(" \t\n ");
    EXPECT_FALSE(model.canSave());
    model.fields().name = QStringLiteral("  Home  ");
    EXPECT_TRUE(model.canSave());
    // The id handed in is used because this model was made without a stored goal; an edited goal
    // keeps its own.
    ledra::SavingsGoal goal = model.buildGoal(now, QStringLiteral("NEW"));
    EXPECT_EQ(goal.id, QStringLiteral("NEW"));
    EXPECT_EQ(goal.goalType, ledra::SavingsGoalType::home);
    EXPECT_EQ(goal.targetAmount, 50000_dollars);
    EXPECT_EQ(goal.currentSaved, 5000_dollars);
    EXPECT_EQ(goal.monthlyContribution, 500_dollars);
    EXPECT_EQ(goal.expectedAnnualReturn, 6.0);
    EXPECT_EQ(goal.inflationRate, 2.5);
    EXPECT_EQ(goal.targetDate, ledra::LocalDate(2031, 12, 31));
    EXPECT_FALSE(goal.linkedAccountId);
    EXPECT_EQ(goal.createdAt, now);

    // A cleared target falls back to 10,000, not to the 50,000 the form starts with, and a cleared
    // saved amount becomes zero. Brackets and a minus sign are dropped, so (500) and -500 both
    // store 500.
    const struct {
        const char* target;
        const char* saved;
        ledra::MoneyAmount storedTarget;
        ledra::MoneyAmount storedSaved;
    } cases[] = {
        {"", "", 10000_dollars, {}},
        {"(500)", "-500", 500_dollars, 500_dollars},
        {"$500", "1", 500_dollars, 1_dollars},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        model.fields().targetText = QString::fromLatin1(c.target);
        model.fields().savedText = QString::fromLatin1(c.saved);
        goal = model.buildGoal(now, QStringLiteral("NEW"));
        EXPECT_EQ(goal.targetAmount, c.storedTarget);
        EXPECT_EQ(goal.currentSaved, c.storedSaved);
    }
    // A negative inflation rate is raised to zero when the goal is built, even though the field
    // itself still holds -1.
    model.fields().inflationRate = -1;
    EXPECT_EQ(model.buildGoal(now, QStringLiteral("NEW")).inflationRate, 0.0);
}

// Amounts and rates are read in the display locale; text that is none is refused with the
// sentence naming its field, and nothing is stored, never a default in its place.
TEST(SavingsGoalEditorModelTest, UnreadableAmountsAndRatesAreRefused) {
    // A default-constructed QLocale copies the current default, so this must be taken before the
    // next line replaces it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Money's raw unit is a ten-thousandth of a dollar, so 12,50 read in German is 125000 raw. The
    // same digits written 12.50 are refused, as the point is not a decimal mark there. Three blank
    // fields are no error: they store the fallbacks 10,000, zero and 6.0.
    const struct {
        const char* target;
        const char* monthly;
        const char* returnRate;
        const char* problem; // none: stored
        ledra::MoneyAmount storedTarget;
        ledra::MoneyAmount storedMonthly;
        double storedReturn;
    } cases[] = {
        {"12,50", "1.250,00", "7,5 %", nullptr, ledra::MoneyAmount::fromRaw(125000), 1250_dollars, 7.5},
        {"", "", "", nullptr, 10000_dollars, {}, 6.0},
        {"12.50", "500", "6", "Please enter a valid target amount.", {}, {}, 0},
        {"abc", "500", "6", "Please enter a valid target amount.", {}, {}, 0},
        {"500", "abc", "6", "Please enter a valid monthly contribution.", {}, {}, 0},
        {"500", "500", "6.5", "Please enter a valid expected annual return.", {}, {}, 0},
        {"500", "500", "abc", "Please enter a valid expected annual return.", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + std::string(" / ") + c.monthly + " / " + c.returnRate);
        // Each case gets its own vault, so an empty result or a single row can only come from that
        // case.
        auto vault = ledra::LedraVault::makeInMemory();
        SavingsGoalEditorModel model(std::nullopt, ledra::LocalDate(2026, 12, 31));
        model.fields().name = QStringLiteral("Home");
        model.fields().targetText = QString::fromUtf8(c.target);
        model.fields().monthlyText = QString::fromUtf8(c.monthly);
        // Rates go in first, as typed text, and the amounts are read later by save. A refused rate
        // therefore skips the save, and either way one optional sentence tells the outcome. The
        // blank second argument leaves inflation at its default of 2.5.
        std::optional<QString> failure = model.takeTypedRates(QString::fromUtf8(c.returnRate), QString());
        if (!failure)
            failure = model.save(vault->planning(), QDateTime::currentDateTimeUtc());
        const auto stored = vault->planning().fetchGoalProjections(ledra::LocalDate(2026, 12, 31));
        if (c.problem) {
            EXPECT_EQ(failure, QString::fromUtf8(c.problem));
            EXPECT_TRUE(stored.empty());
            // A refused case has stored no row, so the checks on stored[0] below must not run for
            // it.
            continue;
        }
        EXPECT_EQ(failure, std::nullopt);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].goal.targetAmount, c.storedTarget);
        EXPECT_EQ(stored[0].goal.monthlyContribution, c.storedMonthly);
        EXPECT_EQ(stored[0].goal.expectedAnnualReturn, c.storedReturn);
        EXPECT_EQ(stored[0].goal.inflationRate, 2.5);
    }
    QLocale::setDefault(previous);
}

// Covers when the linked account's rate may replace the goal's own: on pressing the button or on
// choosing an account, but not on loading a goal that is already linked.
TEST(SavingsGoalEditorModelTest, EditingKeepsIdentityAndTheStoredReturn) {
    const std::vector<ledra::AccountSummary> accounts = {account(QStringLiteral("a"), QStringLiteral("HYSA"), 4.5),
                                                         account(QStringLiteral("z"), QStringLiteral("Zero"), 0.0)};
    // The stored return of 7 differs on purpose from the 4.5 of its linked account, so a silent
    // overwrite while loading would show.
    ledra::SavingsGoal stored;
    stored.id = QStringLiteral("G1");
    stored.name = QStringLiteral("Trip");
    stored.expectedAnnualReturn = 7;
    stored.targetAmount = 2000_dollars;
    stored.linkedAccountId = QStringLiteral("a");
    stored.createdAt = QDateTime(QDate(2020, 5, 1), QTime(9, 0), QTimeZone::utc());
    SavingsGoalEditorModel model(stored, ledra::LocalDate(2026, 12, 31));
    EXPECT_EQ(model.fields().targetText, QStringLiteral("2000.00"));
    // Loading the link keeps the stored return; the button offers the account's rate.
    EXPECT_EQ(model.fields().returnRate, 7.0);
    EXPECT_EQ(model.rateButtonTitle(accounts), QStringLiteral("Use 4.50% APY"));
    // Once the return equals the account's rate there is nothing left to offer, so the button
    // title disappears.
    model.useAccountRate(accounts);
    EXPECT_EQ(model.fields().returnRate, 4.5);
    EXPECT_FALSE(model.rateButtonTitle(accounts));
    // An account at 0.0 neither overwrites the 6 typed here nor offers a button, so choosing it
    // cannot wipe out the expected return.
    model.fields().returnRate = 6;
    model.selectAccount(QStringLiteral("z"), accounts);
    EXPECT_EQ(model.fields().returnRate, 6.0);
    EXPECT_FALSE(model.rateButtonTitle(accounts));
    // Clearing the link and choosing the account again takes over its rate, moving the return from
    // 6 to 4.5.
    model.selectAccount(std::nullopt, accounts);
    model.selectAccount(QStringLiteral("a"), accounts);
    EXPECT_EQ(model.fields().returnRate, 4.5);
    // The new id and the current time are ignored for an existing goal; using them would turn an
    // edit into a second goal with a fresh creation date.
    const ledra::SavingsGoal saved = model.buildGoal(QDateTime::currentDateTimeUtc(), QStringLiteral("NEW"));
    EXPECT_EQ(saved.id, QStringLiteral("G1"));
    EXPECT_EQ(saved.createdAt, stored.createdAt);
}

// save returns an empty optional on success and a sentence on failure. The wording is left open
// here; it only must not be empty.
TEST(SavingsGoalEditorModelTest, ARefusedSaveGivesItsSentenceAndStoresNothing) {
    auto vault = ledra::LedraVault::makeInMemory();
    SavingsGoalEditorModel model(std::nullopt, ledra::LocalDate(2026, 12, 31));
    model.fields().name = QStringLiteral("Broken");
    // Not-a-number set straight into the field bypasses the reading of typed text, so the refusal
    // has to come from save.
    model.fields().returnRate = std::numeric_limits<double>::quiet_NaN();
    const auto failure = model.save(vault->planning(), QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_TRUE(vault->planning().fetchGoalProjections(ledra::LocalDate(2026, 12, 31)).empty());
    // The same model can be corrected and saved again. Finding exactly one goal afterwards
    // confirms that the failed attempt left nothing behind.
    model.fields().returnRate = 5;
    EXPECT_FALSE(model.save(vault->planning(), QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(vault->planning().fetchGoalProjections(ledra::LocalDate(2026, 12, 31)).size(), 1u);
}

// Raw values are matched exactly, letter case included. Plain numbers show up to two decimals and
// drop those they don't need, so 10000 has none and 1234.567 rounds to 1,234.57.
TEST(FinancialCalculatorsModelTest, KindsAndNumberText) {
    EXPECT_EQ(allCalculatorKinds().size(), 8u);
    EXPECT_EQ(rawValue(allCalculatorKinds().front()), QStringLiteral("This or That (Spend vs. Invest)"));
    EXPECT_EQ(calculatorKindFromRawValue(QStringLiteral("Compound Interest")), CalculatorKind::compoundInterest);
    EXPECT_FALSE(calculatorKindFromRawValue(QStringLiteral("compound interest")));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(calculatorNumberText(10000, us), QStringLiteral("10,000"));
    EXPECT_EQ(calculatorNumberText(5.9, us), QStringLiteral("5.9"));
    EXPECT_EQ(calculatorNumberText(6.25, us), QStringLiteral("6.25"));
    EXPECT_EQ(calculatorNumberText(1234.567, us), QStringLiteral("1,234.57"));
    // Amounts keep the dollar's two fraction digits.
    EXPECT_EQ(calculatorAmountText(10000, us), QStringLiteral("10,000.00"));
    EXPECT_EQ(calculatorAmountText(5.9, us), QStringLiteral("5.90"));
    EXPECT_EQ(calculatorAmountText(22754.4, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("22.754,40"));
}

TEST(FinancialCalculatorsModelTest, CompoundInterestCards) {
    // Collects the card values in order. It dereferences the optional unchecked, so call it only
    // with inputs known to give cards.
    const auto values = [](const CalculatorInputs& inputs) {
        std::vector<QString> texts;
        const auto cards = compoundInterestMetrics(inputs);
        for (const auto& metric : *cards)
            texts.push_back(metric.value);
        return texts;
    };
    CalculatorInputs inputs;
    const auto cards = compoundInterestMetrics(inputs);
    ASSERT_TRUE(cards);
    EXPECT_EQ((*cards)[0].title, QStringLiteral("Future Value"));
    EXPECT_EQ((*cards)[0].tint, SemanticColor::green);
    EXPECT_EQ(values(inputs), (std::vector<QString>{QStringLiteral("$300,850.72"), QStringLiteral("$130,000.00"),
                                                    QStringLiteral("$170,850.72")}));
    // At -12% a year the month's factor is 0.99. The 1,000 shrinks to 886.38 and twelve deposits
    // of 100 grow to 1,136.15, together $2,022.54. That is below the 2,200 paid in, and the
    // interest card stops at $0.00 instead of going negative.
    inputs.ciInitial = 1000;
    inputs.ciMonthly = 100;
    inputs.ciRate = -12;
    inputs.ciYears = 1;
    EXPECT_EQ(values(inputs), (std::vector<QString>{QStringLiteral("$2,022.54"), QStringLiteral("$2,200.00"),
                                                    QStringLiteral("$0.00")}));
    // A start of 1e30 cannot be held as money, so the function returns no cards at all.
    inputs.ciInitial = 1e30;
    EXPECT_FALSE(compoundInterestMetrics(inputs));
}

TEST(FinancialCalculatorsModelTest, InflationCards) {
    CalculatorInputs inputs;
    auto cards = inflationMetrics(inputs);
    ASSERT_TRUE(cards);
    // The figures match 3% over 15 years: 1.03 to the 15th is 1.55797, so 10,000 will cost
    // 15,579.67. Dividing by the same factor gives 6,418.62, which is both the future buying power
    // and the past price, and a loss of 35.8%.
    const std::vector<CalcMetricText> expected = {
        {QStringLiteral("Will Cost in 15 Yrs"), QStringLiteral("$15,579.67"), SemanticColor::orange,
         QStringLiteral("+55.8% cumulative inflation")},
        {QStringLiteral("Cash Purchasing Power"), QStringLiteral("$6,418.62"), SemanticColor::red,
         QStringLiteral("-35.8% value eroded")},
        {QStringLiteral("Equivalent 15 Yrs Ago"), QStringLiteral("$6,418.62"), SemanticColor::secondary,
         QStringLiteral("Historical cost equivalent")},
    };
    EXPECT_EQ(*cards, expected);
    // A negative rate is treated as zero, so the cost stays at 10,000. The erosion text keeps its
    // minus sign even when nothing is lost.
    inputs.inflRate = -2;
    cards = inflationMetrics(inputs);
    EXPECT_EQ((*cards)[0].value, QStringLiteral("$10,000.00"));
    EXPECT_EQ((*cards)[1].subtitle, QStringLiteral("-0.0% value eroded"));
    // One year reads in the singular.
    inputs.inflYears = 1;
    cards = inflationMetrics(inputs);
    EXPECT_EQ((*cards)[0].title, QStringLiteral("Will Cost in 1 Yr"));
    EXPECT_EQ((*cards)[2].title, QStringLiteral("Equivalent 1 Yr Ago"));
}

TEST(FinancialCalculatorsModelTest, LoanAndYieldCards) {
    // Flattens each card to title=value|subtitle. A card without a subtitle ends in the bare bar,
    // which lets one list comparison cover a whole calculator.
    const auto texts = [](const std::optional<std::vector<CalcMetricText>>& cards) {
        QStringList out;
        for (const auto& card : *cards)
            out << card.title + QStringLiteral("=") + card.value + QStringLiteral("|") +
                       card.subtitle.value_or(QString());
        return out;
    };
    CalculatorInputs inputs;
    // The totals build on the payment as shown: 680.72 × 60 is 40,843.20, and taking off the
    // 35,000 principal leaves 5,843.20, or 16.7% of it.
    EXPECT_EQ(texts(loanPaymentMetrics(inputs)),
              (QStringList{QStringLiteral("Monthly Payment=$680.72|"),
                           QStringLiteral("Total Interest Paid=$5,843.20|16.7% of principal"),
                           QStringLiteral("Total Paid Over Term=$40,843.20|"),
                           QStringLiteral("Max Loan for $650.00/mo=$33,420.29|")}));
    EXPECT_EQ(loanTermLabel(60), QStringLiteral("Term: 60 mo (5.0 yr)"));
    EXPECT_EQ(loanTermLabel(6), QStringLiteral("Term: 6 mo (0.5 yr)"));
    // A negative budget is shown with its sign in the title and is not turned positive as typed
    // amounts elsewhere are.
    inputs.loanMonthlyBudget = -650;
    EXPECT_EQ((*loanPaymentMetrics(inputs))[3].title, QStringLiteral("Max Loan for -$650.00/mo"));
    const auto yield = taxEquivalentYieldMetrics(inputs);
    EXPECT_EQ(texts(yield), (QStringList{QStringLiteral("Tax-Equivalent Yield Needed=5.07%|To match 3.60% tax-free"),
                                         QStringLiteral("Taxable After-Tax Yield=3.20%|$1,598.63/yr net"),
                                         QStringLiteral("Tax-Free Annual Net=$1,800.00|Combined tax: 28.9%"),
                                         QStringLiteral("T-Bill Equiv. CD Yield=4.81%|State-tax-free advantage")}));
    // The tints follow the comparison: $1,800.00 tax-free beats $1,598.63 after tax, so the
    // tax-free card is green and the taxable one stays neutral.
    EXPECT_EQ((*yield)[1].tint, SemanticColor::secondary);
    EXPECT_EQ((*yield)[2].tint, SemanticColor::green);
    EXPECT_DOUBLE_EQ(paycheckHourlyRate(inputs), 120000.0 / 2080.0);
    // Setting the hourly rate works backwards into the salary, 50 × 40 × 52 = 104,000, and leaves
    // the weekly hours as they are.
    setPaycheckHourlyRate(inputs, 50);
    EXPECT_DOUBLE_EQ(inputs.payAnnualSalary, 104000.0);
    EXPECT_EQ(inputs.payHoursPerWeek, 40.0);
    // With no hours the year's total acts as 1, so the rate equals the whole salary and nothing is
    // divided by zero.
    inputs.payHoursPerWeek = 0;
    EXPECT_DOUBLE_EQ(paycheckHourlyRate(inputs), 104000.0);
    inputs.payHoursPerWeek = 40;
    ASSERT_TRUE(paycheckMetrics(inputs));
    EXPECT_EQ((*paycheckMetrics(inputs))[0].subtitle, QStringLiteral("40 hrs/wk \u00d7 52 wks"));
}

TEST(FinancialCalculatorsModelTest, RefinanceAndAutoCards) {
    // Months are also given in years to one decimal: 19 / 12 is 1.58, shown as 1.6.
    EXPECT_EQ(breakEvenText(19), QStringLiteral("19 mo (1.6 yrs)"));
    EXPECT_EQ(breakEvenText(std::nullopt), QStringLiteral("No savings"));
    CalculatorInputs inputs;
    auto refinance = refinanceMetrics(inputs);
    ASSERT_TRUE(refinance);
    EXPECT_TRUE((*refinance)[2].value.startsWith(QLatin1Char('+')));
    EXPECT_EQ((*refinance)[2].tint, SemanticColor::green);
    // Equal rates are the edge case: a saving of zero has no plus sign, counts as red and has no
    // break-even month.
    inputs.refiNewAPR = inputs.refiCurrentAPR;
    refinance = refinanceMetrics(inputs);
    EXPECT_EQ((*refinance)[2].value, QStringLiteral("$0.00"));
    EXPECT_EQ((*refinance)[2].tint, SemanticColor::red);
    EXPECT_EQ((*refinance)[3].value, QStringLiteral("No savings"));

    const auto autos = autoBuyVsLeaseMetrics(inputs, ledra::LocalDate(2026, 6, 15));
    ASSERT_TRUE(autos);
    EXPECT_EQ((*autos)[0].title, QStringLiteral("Buy Net Cost (36 mo)"));
    EXPECT_TRUE((*autos)[0].subtitle->contains(QStringLiteral("/mo \u00b7 Equity: ")));
    EXPECT_EQ((*autos)[2].subtitle, QStringLiteral("Over 36 months"));
}

TEST(FinancialCalculatorsModelTest, ThisOrThatForwardCards) {
    CalculatorInputs inputs;
    const ledra::LocalDate today(2026, 6, 15);
    auto cards = thisOrThatForwardMetrics(inputs, today);
    ASSERT_TRUE(cards);
    EXPECT_EQ((*cards)[0].value, QStringLiteral("$999.00"));
    EXPECT_EQ((*cards)[0].subtitle, QStringLiteral("One-time purchase"));
    EXPECT_EQ((*cards)[2].subtitle, QStringLiteral("After 2.5% inflation"));
    EXPECT_TRUE((*cards)[3].value.startsWith(QLatin1Char('+')));
    // The recurring switch turns the price into a monthly cost: 999 × 12 months × 10 years is
    // 119,880.
    inputs.totRecurringMonthly = true;
    cards = thisOrThatForwardMetrics(inputs, today);
    EXPECT_EQ((*cards)[0].subtitle, QStringLiteral("$999.00/mo \u00d7 10 yrs"));
    EXPECT_EQ((*cards)[0].value, QStringLiteral("$119,880.00"));
}

} // namespace
