/*
 * Checks the what-if card on the home screen and the larger scenario lab, along with the input
 * helpers they use. The fixture creates accounts and spending in a test vault, then builds a model
 * over the shared app state with a fixed day as its clock. Tests change the model through its
 * setters and ask for a body or workspace, which holds finished text, tints and figures to
 * compare. Accounts should exist before the lab is made, because its fields are seeded at that
 * point, while a card also follows accounts added later.
 */
#include "AppTestSupport.h"

#include "Models/Budget/BudgetMonthReport.h"
#include "ViewModels/Planners/HomeWhatIfCardModel.h"
#include "ViewModels/Planners/WhatIfInputs.h"
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::AccountType;
using ledra::LocalDate;
using ledra::MoneyAmount;
using Scenario = HomeWhatIfCardModel::Scenario;
using Horizon = HomeWhatIfCardModel::ReplenishHorizon;
using Text = WhatIfScenarioLabModel::Text;

// Both models get this day as their clock, so the spending window and its months don't shift with
// the date of the run.
const LocalDate kToday(2025, 6, 15);

// Converts to raw units of a ten-thousandth of a dollar. Rounding matters because a product such
// as 833.33 × 10000 may land just below the whole number, and a plain cast would then lose a unit.
MoneyAmount dollars(double units) {
    return MoneyAmount::fromRaw(static_cast<std::int64_t>(std::llround(units * 10000)));
}

class WhatIfModels : public ::testing::Test {
protected:
    // Creates the account and then waits until the app state lists as many accounts as this test
    // has made. Without the wait a model asked straight afterwards could still see the old list.
    // Debts are passed as negative balances, and a missing rate is not the same as 0.0.
    QString account(const QString& name, AccountType type, double balance, std::optional<double> rate = std::nullopt) {
        const QString id =
            fixture.vault()
                .accounts()
                .createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, dollars(balance),
                               LocalDate(2024, 1, 1), std::nullopt, rate, false, std::nullopt)
                .id;
        ++accounts;
        EXPECT_TRUE(fixture.waitForAccounts(accounts));
        return id;
    }
    // The amount is passed on with its sign, so callers give spending as a negative number.
    void spend(const QString& accountId, double amount, LocalDate date) {
        fixture.addTransaction(accountId, dollars(amount), QStringLiteral("Store"), date);
    }
    // The card is returned before appear is called; tests that depend on its account choice call
    // it themselves. A missing surplus means that it is unknown, which is different from zero.
    std::unique_ptr<HomeWhatIfCardModel> card(std::optional<MoneyAmount> surplus = std::nullopt) {
        return std::make_unique<HomeWhatIfCardModel>(fixture.state(), fixture.vault(), surplus, [] { return kToday; });
    }
    // Seeds the text fields from the vault before returning, so accounts and spending added later
    // don't reach those fields.
    std::unique_ptr<WhatIfScenarioLabModel> lab(std::optional<MoneyAmount> surplus = std::nullopt) {
        auto model = std::make_unique<WhatIfScenarioLabModel>(fixture.state(), fixture.vault(), surplus,
                                                              LabScenario::savingsWithdrawal, [] { return kToday; });
        model->seedLiveDefaults();
        return model;
    }

    testing::AppStateFixture fixture;
    // Number of accounts created so far in this test, and so the list length that the next wait
    // looks for.
    size_t accounts = 0;
};

// typedRate is the strict reader: it takes plain decimal notation only and refuses spaces, commas,
// percent signs, hexadecimal and non-finite values. Fields that allow a percent sign or spaces
// have to deal with them before this step.
TEST(WhatIfInputs, ReadsTypedRatesAndAmounts) {
    const struct {
        const char* text;
        std::optional<double> rate;
    } rates[] = {{"4.5", 4.5},           {"-1", -1.0},           {"1e1", 10.0},          {".5", 0.5},
                 {" 4.5", std::nullopt}, {"4.5 ", std::nullopt}, {"4,5", std::nullopt},  {"4.5%", std::nullopt},
                 {"nan", std::nullopt},  {"inf", std::nullopt},  {"0x10", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : rates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(whatif::typedRate(QString::fromLatin1(c.text)), c.rate);
    }
    // typedAmount drops the sign, so -500 and (500) both give 500, and it returns zero for text
    // that is no amount. It can't tell a refusal from a typed zero, so the refusal sentences need
    // a check of their own.
    EXPECT_EQ(whatif::typedAmount(QStringLiteral("-500")), MoneyAmount::dollars(500));
    EXPECT_EQ(whatif::typedAmount(QStringLiteral("(500)")), MoneyAmount::dollars(500));
    EXPECT_EQ(whatif::typedAmount(QStringLiteral("lots")), MoneyAmount::zero());
    EXPECT_EQ(whatif::usd(MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max())), QStringLiteral("\u2014"));
    // The value snaps to the nearest step counted from the minimum and is then held within the
    // range: 212 is 162 above 50, or 6.48 steps of 25, so it becomes 50 + 6 × 25 = 200.
    EXPECT_EQ(whatif::sliderValue(212, 50, 1000, 25), 200);
    EXPECT_EQ(whatif::sliderValue(10, 50, 1000, 25), 50);
    EXPECT_EQ(whatif::sliderValue(5000, 50, 1000, 25), 1000);
}

// The average divides total spending by the number of rows passed in, not by a fixed window
// length, so 3,000 and 2,000 over two months give 2,500.
TEST(WhatIfInputs, AveragesSpendingOverTheActiveMonths) {
    using Row = ledra::MonthlyCashFlowRow;
    EXPECT_EQ(whatif::averageMonthlySpending({}), std::nullopt);
    EXPECT_EQ(whatif::averageMonthlySpending(
                  {Row{2025, 5, {}, MoneyAmount::dollars(3000)}, Row{2025, 6, {}, MoneyAmount::dollars(2000)}}),
              MoneyAmount::dollars(2500));
    // A month with only a deposit still counts as a month.
    EXPECT_EQ(whatif::averageMonthlySpending({Row{2025, 4, MoneyAmount::dollars(900), {}},
                                              Row{2025, 5, {}, MoneyAmount::dollars(3000)},
                                              Row{2025, 6, {}, MoneyAmount::dollars(2000)}}),
              MoneyAmount::fromRaw(16666667));
    // No spending at all gives no average instead of zero, which leaves the caller free to use its
    // default and keeps a zero out of the runway division.
    EXPECT_EQ(whatif::averageMonthlySpending({Row{2025, 6, MoneyAmount::dollars(900), {}}}), std::nullopt);
}

// The surplus is income less budgeted and unbudgeted spending: 5,000 - 3,000 - 500 = 1,500. It is
// unknown, not 1,500, while the report has no income line.
TEST(WhatIfInputs, SurplusNeedsAnIncomeLine) {
    ledra::BudgetMonthReport report;
    report.actualIncome = MoneyAmount::dollars(5000);
    report.actualExpenses = MoneyAmount::dollars(3000);
    report.unbudgetedSpending = MoneyAmount::dollars(500);
    EXPECT_EQ(HomeWhatIfCardModel::monthlySurplus(report), std::nullopt);
    report.incomeItems.push_back({});
    EXPECT_EQ(HomeWhatIfCardModel::monthlySurplus(report), MoneyAmount::dollars(1500));
    // Income this close to the lowest 64-bit value leaves no room to subtract the spending, so the
    // result is empty and not a wrapped number.
    report.actualIncome = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min() + 1);
    EXPECT_EQ(HomeWhatIfCardModel::monthlySurplus(report), std::nullopt);
}

// Works the default $10,000.00 withdrawal through each way of paying it back. The balance of 8,000
// is smaller than the withdrawal on purpose, so the balance afterwards is -2,000 and red.
TEST_F(WhatIfModels, CardWithdrawalWorkedValues) {
    account(QStringLiteral("Rainy Day"), AccountType::savings, 8000, 4.25);
    const auto model = card();
    model->appear();
    // With six months the missing sum shrinks by a sixth each month. A month's interest on 10,000
    // at 4.25% is 35.4167, and 35.4167 × (1 + 5/6 + ... + 1/6) = 35.4167 × 3.5 = $123.96. Over
    // twelve months the factor is 6.5, giving $230.21. With no repayment the interest compounds
    // monthly: 10,000 × (1.0035417^12 - 1) = $433.38.
    const struct {
        Horizon horizon;
        const char* oneYear;
        const char* fiveYear;
        const char* sentence;
    } cases[] = {
        {Horizon::sixMonths, "$123.96", "$149.49",
         "Replacing $10,000.00 over 6 months takes ~$1,666.67/mo and cuts your 5-year lost interest dramatically."},
        {Horizon::twelveMonths, "$230.21", "$271.91",
         "Replacing $10,000.00 over 12 months takes ~$833.33/mo and cuts your 5-year lost interest dramatically."},
        {Horizon::twentyFourMonths, "$327.60", "$501.59",
         "Replacing $10,000.00 over 24 months takes ~$416.67/mo and cuts your 5-year lost interest dramatically."},
        {Horizon::never, "$433.38", "$2,363.02",
         "Without replenishing, keeping $10,000.00 out of a 4.25% account forfeits $2,363.02 in compounded "
         "interest over 5 years."},
    };
    // One model serves all rows, so a changed horizon has to show in the next body without a
    // reload.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oneYear);
        model->setReplenishHorizon(c.horizon);
        const auto body = model->withdrawalBody();
        EXPECT_EQ(body.oneYear, (WhatIfFigure{"1-Yr Forgone Interest", c.oneYear, {}, SemanticColor::orange}));
        EXPECT_EQ(body.fiveYear.value, QString::fromUtf8(c.fiveYear));
        EXPECT_EQ(body.sentence, QString::fromUtf8(c.sentence));
        EXPECT_EQ(body.rateLabel, QStringLiteral("4.25% APY"));
        ASSERT_TRUE(body.balanceAfter);
        // The balance afterwards ignores the repayment plan, so it is the same for every horizon.
        EXPECT_EQ(*body.balanceAfter, (WhatIfFigure{"Balance After", "-$2,000.00", {}, SemanticColor::red}));
    }
}

// An amount the card cannot read shows no figures worked from it and says why, in the card's place
// for its sentence; the figures come back once the text reads.
TEST_F(WhatIfModels, CardRefusesAnAmountItCannotRead) {
    account(QStringLiteral("Rainy Day"), AccountType::savings, 8000, 4.25);
    const auto model = card();
    model->appear();
    model->setReplenishHorizon(Horizon::never);
    // Well-formed digits, but ten thousand units to the dollar leave room for only about 922
    // trillion dollars in 64 bits. The message therefore speaks of size and not of a wrong format.
    model->setWithdrawalAmountText(QStringLiteral("9999999999999999"));
    auto body = model->withdrawalBody();
    EXPECT_EQ(body.oneYear, (WhatIfFigure{"1-Yr Forgone Interest", "\u2014", {}, SemanticColor::orange}));
    EXPECT_EQ(body.fiveYear.value, QStringLiteral("\u2014"));
    ASSERT_TRUE(body.balanceAfter);
    // The balance after the withdrawal also depends on the amount, so it turns into a dash with
    // the rest and doesn't show the untouched balance.
    EXPECT_EQ(body.balanceAfter->value, QStringLiteral("\u2014"));
    EXPECT_EQ(body.sentence, QStringLiteral("\u201C9999999999999999\u201D is too large for an amount."));
    model->setWithdrawalAmountText(QStringLiteral("12,50"));
    EXPECT_EQ(model->withdrawalBody().sentence,
              QStringLiteral("\u201C12,50\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D "
                             "before the decimals."));
    // A comma that groups thousands is accepted where 12,50 was not. One year on 1,000 is a tenth
    // of the $433.38 for 10,000, so $43.34.
    model->setWithdrawalAmountText(QStringLiteral("1,000"));
    EXPECT_EQ(model->withdrawalBody().oneYear.value, QStringLiteral("$43.34"));
    // The monthly cost is a separate field with the same rule. The red verdict appears although
    // this card was given no surplus to judge against.
    model->setNewMonthlyCostText(QStringLiteral("lots"));
    const auto affordability = model->affordabilityBody();
    EXPECT_EQ(affordability.annualCost.value, QStringLiteral("\u2014"));
    EXPECT_EQ(affordability.fiveYearValue.value, QStringLiteral("\u2014"));
    EXPECT_EQ(affordability.verdictTint, SemanticColor::red);
}

// Follows which rate the card uses as the account changes: its own if above zero, otherwise the
// fallback. The rate label is empty only for an account that has no rate, and that is when the
// fallback field matters.
TEST_F(WhatIfModels, CardRateInUse) {
    const QString zero = account(QStringLiteral("Zero"), AccountType::savings, 20000, 0.0);
    const QString high = account(QStringLiteral("High"), AccountType::savings, 20000, 5.1);
    const QString plain = account(QStringLiteral("Plain"), AccountType::checking, 20000);
    const auto model = card();
    model->appear();
    model->setReplenishHorizon(Horizon::never);
    EXPECT_EQ(model->activeAccountId(), zero);
    // A rate of zero is not used, yet the label shows the rate in use and no fallback field.
    EXPECT_EQ(model->withdrawalBody().rateLabel, QStringLiteral("4.25% APY"));
    model->setActiveAccountId(high);
    EXPECT_EQ(model->withdrawalBody().rateLabel, QStringLiteral("5.10% APY"));
    model->setActiveAccountId(plain);
    EXPECT_EQ(model->withdrawalBody().rateLabel, std::nullopt);
    // The fallback field allows spaces and one percent sign. Blank text means the default of 4.25,
    // and a negative rate counts as zero. None of these is a problem, so fallbackAPYProblem
    // returns an empty string for them.
    const struct {
        const char* fallback;
        const char* rate;
    } fallbacks[] = {{"4.5%", "4.50%"}, {" 4.5 ", "4.50%"}, {"", "4.25%"}, {"-2", "0.00%"}};
    for (const auto& c : fallbacks) {
        SCOPED_TRACE(c.fallback);
        model->setFallbackAPYText(QString::fromLatin1(c.fallback));
        EXPECT_TRUE(model->withdrawalBody().sentence.contains(QStringLiteral("out of a ") + c.rate));
        EXPECT_EQ(HomeWhatIfCardModel::fallbackAPYProblem(QString::fromLatin1(c.fallback)), QString());
    }
    // A rate it cannot read is refused, as an amount is, rather than replaced by the default.
    const struct {
        const char* fallback;
        const char* problem;
    } refused[] = {
        {"4,5", "\u201C4,5\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D before the decimals."},
        {"nan", "\u201Cnan\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D before the decimals."},
        {"4.5%%", "\u201C4.5%%\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D before the decimals."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.fallback);
        model->setFallbackAPYText(QString::fromLatin1(c.fallback));
        const auto body = model->withdrawalBody();
        EXPECT_EQ(body.oneYear, (WhatIfFigure{"1-Yr Forgone Interest", "\u2014", {}, SemanticColor::orange}));
        EXPECT_EQ(body.fiveYear.value, QStringLiteral("\u2014"));
        EXPECT_EQ(body.sentence, QString::fromUtf8(c.problem));
        // The static check and the card's sentence have to agree, since both describe the same
        // text.
        EXPECT_EQ(HomeWhatIfCardModel::fallbackAPYProblem(QString::fromLatin1(c.fallback)), body.sentence);
    }
    // An account's own rate leaves the fallback field out of it.
    model->setActiveAccountId(high);
    EXPECT_TRUE(model->withdrawalBody().sentence.contains(QStringLiteral("out of a 5.10%")));
    model->setActiveAccountId(plain);
    model->setFallbackAPYText(QStringLiteral("4.25"));
    EXPECT_EQ(model->withdrawalBody().oneYear.value, QStringLiteral("$433.38"));
    model->setFallbackAPYText(QStringLiteral("-2"));
    EXPECT_EQ(model->withdrawalBody().oneYear.value, QStringLiteral("$0.00"));
    model->setWithdrawalAmountText(QStringLiteral("-500"));
    // The sign of a typed withdrawal is dropped, so -500 is worked and worded as $500.00.
    EXPECT_TRUE(model->withdrawalBody().sentence.contains(QStringLiteral("keeping $500.00 out")));
}

// Separates the stored choice, which may be empty, from the active account, which falls back to a
// default where one exists. With no accounts the active id is an empty string and no balance is
// shown.
TEST_F(WhatIfModels, CardChoosesTheSavingsAccount) {
    const auto empty = card();
    empty->appear();
    EXPECT_EQ(empty->selectedSavingsAccountId(), std::nullopt);
    EXPECT_EQ(empty->activeAccountId(), QString());
    EXPECT_TRUE(empty->withdrawalBody().accounts.empty());
    EXPECT_FALSE(empty->withdrawalBody().balanceAfter);
    EXPECT_EQ(empty->withdrawalBody().rateLabel, std::nullopt);

    const QString checking = account(QStringLiteral("Everyday"), AccountType::checking, 1000);
    // The list changed: the card's choice follows it.
    EXPECT_EQ(empty->selectedSavingsAccountId(), checking);
    // A savings account would be the better default, but switching to it now would move the user's
    // view without being asked.
    const QString savings = account(QStringLiteral("Rainy Day"), AccountType::savings, 5000);
    EXPECT_EQ(empty->selectedSavingsAccountId(), checking) << "a choice that still exists stands";

    // A card that appears with both accounts present prefers savings to checking, although the
    // checking account was created first.
    const auto fresh = card();
    fresh->appear();
    EXPECT_EQ(fresh->selectedSavingsAccountId(), savings);
    // An empty id clears the stored choice, yet the active account still resolves to the default.
    fresh->setActiveAccountId(QString());
    EXPECT_EQ(fresh->selectedSavingsAccountId(), std::nullopt);
    EXPECT_EQ(fresh->activeAccountId(), savings);
    // An id that matches no account is replaced when the default is synced, so a vanished account
    // can't stay selected.
    fresh->setActiveAccountId(QStringLiteral("gone"));
    fresh->syncDefaultSavingsAccount();
    EXPECT_EQ(fresh->selectedSavingsAccountId(), savings);
}

// Without debts the card shows its message and no figures. Once a card balance is owed the figures
// appear and the message is empty, so the two never stand together here.
TEST_F(WhatIfModels, CardExtraDebt) {
    const auto model = card();
    model->appear();
    EXPECT_EQ(model->extraDebtBody().extraText, QStringLiteral("+$200.00/mo"));
    EXPECT_EQ(model->extraDebtBody().message,
              QStringLiteral("You currently have no active loans or credit card balances owed \u2014 great position!"));
    EXPECT_FALSE(model->extraDebtBody().interestSaved);

    account(QStringLiteral("Visa"), AccountType::creditCard, -5000, 22.0);
    model->setScenario(Scenario::extraDebtPay);
    const auto body = model->extraDebtBody();
    // Both figures must be present before they are dereferenced below. The exact saving is left
    // open; it only has to be something other than zero.
    ASSERT_TRUE(body.interestSaved && body.timeSaved);
    EXPECT_EQ(body.interestSaved->tint, SemanticColor::green);
    EXPECT_TRUE(body.timeSaved->value.endsWith(QStringLiteral(" mo sooner")));
    EXPECT_NE(body.interestSaved->value, QStringLiteral("$0.00"));
    EXPECT_TRUE(body.message.isEmpty());

    // The extra payment is held between $50 and $1,000, so 10 is raised and 1e9 is lowered, and
    // the label shows the held value.
    model->setExtraDebtDollars(10);
    EXPECT_EQ(model->extraDebtBody().extraText, QStringLiteral("+$50.00/mo"));
    model->setExtraDebtDollars(1e9);
    EXPECT_EQ(model->extraDebtBody().extraText, QStringLiteral("+$1,000.00/mo"));
}

// A debt plan whose read fails: the card and the lab say so instead of claiming there is no debt.
TEST_F(WhatIfModels, DebtPlanFailureIsShown) {
    // A real debt is set up first, so a message about having none would plainly be wrong here.
    account(QStringLiteral("Visa"), AccountType::creditCard, -5000, 22.0);
    // Renaming the table makes the plan's query fail inside the database, so a genuine error
    // travels up through both models.
    fixture.vault().dbWriter().write(
        [](ledra::Connection& connection) { connection.exec("ALTER TABLE loan_terms RENAME TO loan_terms_moved"); });
    const auto model = card();
    model->appear();
    model->setScenario(Scenario::extraDebtPay);
    const auto body = model->extraDebtBody();
    EXPECT_TRUE(body.message.startsWith(QStringLiteral("Couldn't build the debt plan: ")))
        << body.message.toStdString();
    // The prefix alone is not enough: some reason must follow it.
    EXPECT_GT(body.message.size(), QStringLiteral("Couldn't build the debt plan: ").size());
    EXPECT_EQ(body.messageTint, SemanticColor::red);
    EXPECT_FALSE(body.interestSaved);

    // The lab is a temporary that is gone after this statement; the workspace is kept as a value
    // of its own.
    const auto workspace = lab()->extraDebtWorkspace();
    ASSERT_TRUE(workspace.banner);
    EXPECT_TRUE(workspace.banner->text.startsWith(QStringLiteral("Couldn't build the debt plan: ")));
    EXPECT_EQ(workspace.banner->tint, SemanticColor::red);
    EXPECT_TRUE(workspace.tiles.empty());
}

// The verdict compares the new cost with the surplus, and an equal amount still fits with a buffer
// of $0.00. For a surplus of -100 and a cost of 25 the excess is 25 - (-100) = 125.
TEST_F(WhatIfModels, CardAffordabilityVerdicts) {
    const struct {
        std::optional<double> surplus;
        const char* cost;
        std::optional<QString> verdict;
        SemanticColor tint;
    } cases[] = {
        {500, "350", "Fits within your current monthly cash surplus ($500.00), leaving $150.00/mo buffer.",
         SemanticColor::green},
        {350, "350", "Fits within your current monthly cash surplus ($350.00), leaving $0.00/mo buffer.",
         SemanticColor::green},
        {200, "350", "Exceeds your recent monthly cash surplus ($200.00) by $150.00/mo.", SemanticColor::orange},
        {-100, "25", "Exceeds your recent monthly cash surplus (-$100.00) by $125.00/mo.", SemanticColor::orange},
        {200, "soon",
         "\u201Csoon\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D before the decimals.",
         SemanticColor::red},
        {std::nullopt, "350", std::nullopt, SemanticColor::green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        // A new card per row, because the surplus is fixed when the card is made.
        const auto model = card(c.surplus ? std::optional(dollars(*c.surplus)) : std::nullopt);
        model->setNewMonthlyCostText(QString::fromLatin1(c.cost));
        const auto body = model->affordabilityBody();
        EXPECT_EQ(body.verdict, c.verdict);
        // With an unknown surplus there is no verdict, so its tint carries no meaning and is not
        // compared.
        if (c.verdict) {
            EXPECT_EQ(body.verdictTint, c.tint);
        }
    }
    const auto model = card();
    // The default cost of 350 a month is 4,200 a year. Invested monthly at 7% for 60 months it
    // grows by a factor of 71.593 to $25,057.52.
    EXPECT_EQ(model->affordabilityBody().annualCost.value, QStringLiteral("$4,200.00"));
    EXPECT_EQ(model->affordabilityBody().fiveYearValue,
              (WhatIfFigure{"5-Yr If Invested (7%)", "$25,057.52", {}, SemanticColor::accent}));
}

// Runway is cash divided by average spending. With no spending recorded the average defaults to
// 3,500, so 12,000 lasts 3.4 months against a six-month target of 21,000.
TEST_F(WhatIfModels, CardRunway) {
    const QString checking = account(QStringLiteral("Everyday"), AccountType::checking, 12000);
    const auto model = card();
    model->appear();
    auto body = model->runwayBody();
    EXPECT_EQ(body.runway, (WhatIfFigure{"Cash Runway", "3.4 mo", {}, SemanticColor::orange}));
    EXPECT_EQ(body.target.value, QStringLiteral("$21,000.00"));
    EXPECT_EQ(body.liquidCash.value, QStringLiteral("$12,000.00"));
    EXPECT_EQ(body.sentence,
              QStringLiteral("Based on $3,500.00/mo average spending. Open More Scenarios to customize targets."));
    account(QStringLiteral("Rainy Day"), AccountType::savings, 9000);
    EXPECT_EQ(model->runwayBody().runway.tint, SemanticColor::green) << "exactly six months is funded";

    // Spending of the window averages over its active months, loaded when the runway is chosen.
    spend(checking, -3000, LocalDate(2025, 5, 10));
    spend(checking, -2000, LocalDate(2025, 6, 2));
    spend(checking, -9999, LocalDate(2025, 1, 2));
    // Choosing the scenario is what loads the spending, so it has to come after the transactions
    // are added.
    model->setScenario(Scenario::emergencyRunway);
    EXPECT_EQ(model->averageMonthlySpend(), MoneyAmount::dollars(2500));
}

// Overdrawn cash is shown with its sign, but the months it lasts stop at 0.0 and don't go
// negative.
TEST_F(WhatIfModels, CardRunwayWithOverdrawnCash) {
    account(QStringLiteral("Everyday"), AccountType::checking, -500);
    const auto model = card();
    model->appear();
    const auto body = model->runwayBody();
    EXPECT_EQ(body.liquidCash.value, QStringLiteral("-$500.00"));
    EXPECT_EQ(body.runway, (WhatIfFigure{"Cash Runway", "0.0 mo", {}, SemanticColor::orange}));
}

// Seeding picks the savings account ahead of checking and copies its rate into three fields. It
// also fills the balance, the highest debt rate and the average spending, written with two
// decimals.
TEST_F(WhatIfModels, LabSeedsFromTheVault) {
    const QString checking = account(QStringLiteral("Everyday"), AccountType::checking, 2000);
    const QString savings = account(QStringLiteral("Rainy Day"), AccountType::savings, 8000, 3.5);
    account(QStringLiteral("Visa"), AccountType::creditCard, -1200, 24.99);
    account(QStringLiteral("Car"), AccountType::loan, -15000, 6.5);
    // Decoys for the highest debt rate: the credit line at 29.99 is not considered, and the card
    // at 35.0 owes nothing because its balance is positive. That leaves the Visa's 24.99 ahead of
    // the car loan's 6.5.
    account(QStringLiteral("Credit Line"), AccountType::lineOfCredit, -500, 29.99);
    account(QStringLiteral("Paid Card"), AccountType::creditCard, 50, 35.0);
    spend(checking, -3000, LocalDate(2025, 5, 10));
    spend(checking, -2000, LocalDate(2025, 6, 2));

    const auto model = lab();
    EXPECT_EQ(model->text(Text::selectedAccountId), savings);
    EXPECT_EQ(model->chosenDepositAccount()->account.id, savings);
    for (Text field : {Text::customAPY, Text::lumpHYSA, Text::currentAPY})
        EXPECT_EQ(model->text(field), QStringLiteral("3.50"));
    EXPECT_EQ(model->text(Text::upgradeBalance), QStringLiteral("8000.00"));
    EXPECT_EQ(model->highestDebtAPR(), 24.99);
    EXPECT_EQ(model->text(Text::lumpDebtAPR), QStringLiteral("24.99"));
    EXPECT_EQ(model->averageMonthlySpending(), MoneyAmount::dollars(2500));
    EXPECT_EQ(model->text(Text::monthlyEssential), QStringLiteral("2500.00"));
    // Balances reach the app state some time after the writes, so this waits for them. The 10,000
    // in checking and savings less the 5,000 spent leaves 5,000.
    EXPECT_TRUE(fixture.waitFor([&] { return model->liquidCashTotal() == MoneyAmount::dollars(5000); }))
        << "the live balances after the two spends";
    EXPECT_TRUE(model->avalanchePlan().hasDebts());
    EXPECT_TRUE(model->snowballPlan().hasDebts());
}

// With an empty vault the fields keep their built-in text, such as 3500 without the decimals a
// seeded value would have.
TEST_F(WhatIfModels, LabKeepsItsDefaultsWithoutData) {
    const auto model = lab();
    EXPECT_EQ(model->text(Text::selectedAccountId), QString());
    EXPECT_EQ(model->text(Text::customAPY), QStringLiteral("4.25"));
    EXPECT_EQ(model->text(Text::currentAPY), QStringLiteral("0.50"));
    EXPECT_EQ(model->text(Text::lumpDebtAPR), QStringLiteral("19.99"));
    EXPECT_EQ(model->text(Text::monthlyEssential), QStringLiteral("3500"));
    EXPECT_EQ(model->liquidCashTotal(), MoneyAmount::zero());
    const auto workspace = model->extraDebtWorkspace();
    ASSERT_TRUE(workspace.banner);
    EXPECT_EQ(workspace.banner->text,
              QStringLiteral("You currently have no active loans or credit card balances owed \u2014 zero debt drag!"));
    EXPECT_EQ(workspace.extraText, QStringLiteral("+$250.00/mo"));
    const auto withdrawal = model->withdrawalWorkspace();
    EXPECT_TRUE(withdrawal.showsAssumedAPY);
    // With no account the balance counts as zero and the note falls back to a general word, so
    // withdrawing the default 10,000 shows -$10,000.00.
    EXPECT_EQ(withdrawal.tiles[2], (WhatIfFigure{"Balance After", "-$10,000.00", "Account", SemanticColor::red}));
}

// The same loss figures as on the card, with a banner that adds what repaying preserves: the loss
// if never repaid less the loss with repayment, as in 2,363.02 - 149.49 = 2,213.53 for six months.
TEST_F(WhatIfModels, LabWithdrawalWorkedValues) {
    account(QStringLiteral("Rainy Day"), AccountType::savings, 25000, 4.25);
    const auto model = lab();
    // An empty month count stands for never replenishing. It changes the banner's icon, tint and
    // wording, not just its numbers.
    const struct {
        std::optional<std::int64_t> months;
        const char* oneYear;
        const char* fiveYear;
        WhatIfBanner banner;
    } cases[] = {
        {6,
         "$123.96",
         "$149.49",
         {"lightbulb.fill", SemanticColor::green,
          "Setting aside ~$1,666.67/mo restores $10,000.00 in 6 months and preserves $2,213.53 in 5-year "
          "compounded interest compared to leaving it unreplenished."}},
        {12,
         "$230.21",
         "$271.91",
         {"lightbulb.fill", SemanticColor::green,
          "Setting aside ~$833.33/mo restores $10,000.00 in 12 months and preserves $2,091.11 in 5-year "
          "compounded interest compared to leaving it unreplenished."}},
        {24,
         "$327.60",
         "$501.59",
         {"lightbulb.fill", SemanticColor::green,
          "Setting aside ~$416.67/mo restores $10,000.00 in 24 months and preserves $1,861.43 in 5-year "
          "compounded interest compared to leaving it unreplenished."}},
        {std::nullopt,
         "$433.38",
         "$2,363.02",
         {"info.circle.fill", SemanticColor::orange,
          "Without replenishing, withdrawing $10,000.00 from a 4.25% account forfeits $2,363.02 in compounded "
          "interest over 5 years."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oneYear);
        model->setReplenishMonths(c.months);
        const auto workspace = model->withdrawalWorkspace();
        EXPECT_FALSE(workspace.showsAssumedAPY);
        EXPECT_EQ(workspace.tiles[0],
                  (WhatIfFigure{"1-Yr Forgone Interest", c.oneYear, "at 4.25% APY", SemanticColor::orange}));
        EXPECT_EQ(workspace.tiles[1], (WhatIfFigure{"5-Yr Opportunity Cost", c.fiveYear,
                                                    "vs. $2,363.02 if never replaced", SemanticColor::orange}));
        EXPECT_EQ(workspace.tiles[2],
                  (WhatIfFigure{"Balance After", "$15,000.00", "Rainy Day", SemanticColor::primary}));
        EXPECT_EQ(workspace.banner, c.banner);
    }
    ASSERT_EQ(model->withdrawalWorkspace().accounts.size(), 1U);
    EXPECT_EQ(model->withdrawalWorkspace().accounts[0].second,
              QStringLiteral("Rainy Day \u2014 $25,000.00 (4.25% APY)"));
}

// Unlike the home card, which swaps a zero rate for its default, the lab works with the account's
// 0% as it is. Forgone interest is then $0.00, and the assumed rate field stays hidden.
TEST_F(WhatIfModels, LabWithdrawalTakesTheAccountRateAsItIs) {
    account(QStringLiteral("Zero"), AccountType::savings, 25000, 0.0);
    const auto model = lab();
    const auto workspace = model->withdrawalWorkspace();
    EXPECT_FALSE(workspace.showsAssumedAPY);
    EXPECT_EQ(workspace.tiles[0].value, QStringLiteral("$0.00"));
    EXPECT_EQ(workspace.tiles[0].note, QStringLiteral("at 0.00% APY"));
    EXPECT_TRUE(workspace.banner.text.contains(QStringLiteral("preserves $0.00")));
}

// Compares one sum of 5,000 used three ways: paying off debt at 19.99%, saving at 4.25% and
// investing at 7%, each compounded monthly. Over one year the last gives 5,000 × 0.07229 = 361.45.
TEST_F(WhatIfModels, LabLumpSum) {
    const auto model = lab();
    const struct {
        std::int64_t years;
        std::vector<double> gains;
    } cases[] = {{1, {1096.36, 216.69, 361.45}}, {5, {8473.22, 1181.51, 2088.13}}, {10, {31305.55, 2642.21, 5048.31}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.years);
        model->setLumpSumYears(c.years);
        const auto workspace = model->lumpSumWorkspace();
        // Asserted before the loop because the bars are then read by index.
        ASSERT_EQ(workspace.bars.size(), 3U);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(workspace.bars[i].gain, c.gains[i], 0.005);
        EXPECT_TRUE(workspace.bars[0].isBest);
        EXPECT_FALSE(workspace.bars[1].isBest || workspace.bars[2].isBest);
    }
    model->setLumpSumYears(5);
    auto workspace = model->lumpSumWorkspace();
    EXPECT_EQ(workspace.chartTitle, QStringLiteral("Projected 5-Year Net Interest Earned or Avoided"));
    // The chart label rounds the rate to one decimal while the banner keeps two, so 19.99% appears
    // as 20.0% here.
    EXPECT_EQ(workspace.bars[0].category, QStringLiteral("Pay Off Debt (20.0%)"));
    EXPECT_EQ(workspace.bars[0].annotation, QStringLiteral("+$8,473.22"));
    ASSERT_TRUE(workspace.banner);
    EXPECT_EQ(workspace.banner->text,
              QStringLiteral("Mathematically, \u201CPay Off Debt\u201D at 19.99% delivers the largest 5-year benefit: "
                             "+$8,473.22 on $5,000.00. (Debt payoff is also a guaranteed, tax-free return!)"));

    // A debt rate of zero removes the payoff bar altogether, so the indexes shift: bar 1 is now
    // investing, and the best mark moves to it.
    model->setText(Text::lumpDebtAPR, QStringLiteral("0"));
    workspace = model->lumpSumWorkspace();
    ASSERT_EQ(workspace.bars.size(), 2U);
    EXPECT_TRUE(workspace.bars[1].isBest);
    EXPECT_EQ(workspace.bars[1].annotation, QStringLiteral("+$2,088.13"));

    // An unreadable debt rate falls back on the highest debt rate; an unreadable amount is refused
    // with no gain shown, a blank one is zero, and of equal gains the first is best.
    model->setText(Text::lumpDebtAPR, QString());
    model->setText(Text::lumpSum, QStringLiteral("windfall"));
    workspace = model->lumpSumWorkspace();
    ASSERT_EQ(workspace.bars.size(), 3U);
    EXPECT_EQ(workspace.bars[0].annotation, QStringLiteral("\u2014"));
    // The gain behind a dash is zero, so the chart has a number to draw and no bar looks better
    // than another.
    EXPECT_EQ(workspace.bars[2].gain, 0.0);
    EXPECT_EQ(workspace.banner->tint, SemanticColor::red);
    EXPECT_TRUE(workspace.banner->text.startsWith(QStringLiteral("\u201Cwindfall\u201D is not a number here")));
    model->setText(Text::lumpSum, QString());
    workspace = model->lumpSumWorkspace();
    EXPECT_TRUE(workspace.bars[0].isBest);
    EXPECT_TRUE(workspace.banner->text.contains(QStringLiteral("benefit: +$0.00 on $0.00.")));
}

// Three quantities move together: the months covered, the gap to the target and the progress.
// 10,000 / 3,500 is 2.9 months, the gap is 21,000 - 10,000, and 10,000 / 21,000 is 48%.
TEST_F(WhatIfModels, LabRunway) {
    account(QStringLiteral("Everyday"), AccountType::checking, 10000);
    const auto model = lab();
    auto workspace = model->runwayWorkspace();
    EXPECT_EQ(workspace.liquidCash, QStringLiteral("$10,000.00 across 1 checking/savings account"));
    EXPECT_EQ(workspace.averageButton, QStringLiteral("Use 90-Day Avg ($3,500.00)"));
    EXPECT_EQ(workspace.tiles[0],
              (WhatIfFigure{"Current Runway", "2.9 months", "of essential spending", SemanticColor::orange}));
    EXPECT_EQ(workspace.tiles[1],
              (WhatIfFigure{"6-Month Target", "$21,000.00", "recommended cushion", SemanticColor::primary}));
    EXPECT_EQ(workspace.tiles[2],
              (WhatIfFigure{"Gap to Target", "$11,000.00", "Needed to hit 6 months", SemanticColor::orange}));
    EXPECT_EQ(workspace.progressText, QStringLiteral("48%"));
    EXPECT_FALSE(workspace.funded);

    // Bracketed text is read as 2,500, and four months of that is exactly the 10,000 at hand.
    // Reaching the target exactly counts as funded, with a surplus of $0.00.
    model->setText(Text::monthlyEssential, QStringLiteral("(2500)"));
    model->setTargetRunwayMonths(4);
    workspace = model->runwayWorkspace();
    EXPECT_EQ(workspace.tiles[2],
              (WhatIfFigure{"Surplus Above Target", "$0.00", "Fully funded!", SemanticColor::green}));
    EXPECT_EQ(workspace.progressText, QStringLiteral("100%"));
    EXPECT_TRUE(workspace.funded);

    // Zero essential spending can't be divided by, so the runway shows its top value of 99.0
    // months and the progress is full. A typed zero is respected; only a blank field turns to the
    // average.
    model->setText(Text::monthlyEssential, QStringLiteral("0"));
    workspace = model->runwayWorkspace();
    EXPECT_EQ(workspace.tiles[0].value, QStringLiteral("99.0 months"));
    EXPECT_EQ(workspace.progress, 1.0);

    model->setText(Text::monthlyEssential, QString());
    model->setTargetRunwayMonths(12);
    workspace = model->runwayWorkspace();
    EXPECT_EQ(workspace.tiles[1].title, QStringLiteral("12-Month Target"));
    EXPECT_EQ(workspace.tiles[1].value, QStringLiteral("$42,000.00")) << "an empty field uses the average";
    // Writes the average into the field as text, so later figures no longer depend on the field
    // being blank.
    model->useAverageSpending();
    EXPECT_EQ(model->text(Text::monthlyEssential), QStringLiteral("3500.00"));
}

// Expected values come from the model's own plans and not from fixed numbers, so the test checks
// how a plan is presented and not how the payoff is worked out.
TEST_F(WhatIfModels, LabExtraDebtComparesBothStrategies) {
    account(QStringLiteral("Visa"), AccountType::creditCard, -6000, 24.99);
    account(QStringLiteral("Store Card"), AccountType::creditCard, -800, 12.0);
    const auto model = lab();
    // 260 lies between two steps and goes to the nearer one, 250. The plans below are read only
    // after the second call, so they are built with 300.
    model->setExtraDebtMonthly(260);
    EXPECT_EQ(model->extraDebtMonthly(), 250) << "the slider moves in steps of 25";
    model->setExtraDebtMonthly(300);
    const auto workspace = model->extraDebtWorkspace();
    ASSERT_EQ(workspace.tiles.size(), 3U);
    EXPECT_FALSE(workspace.banner);
    const ledra::DebtReductionPlan& avalanche = *model->avalanchePlan().plan;
    const ledra::DebtReductionPlan& snowball = *model->snowballPlan().plan;
    EXPECT_EQ(avalanche.extraMonthlyPayment, MoneyAmount::dollars(300));
    EXPECT_EQ(workspace.tiles[0].title, QStringLiteral("Avalanche Interest Saved"));
    EXPECT_EQ(workspace.tiles[0].value, whatif::usd(avalanche.interestSaved()));
    EXPECT_EQ(workspace.tiles[0].note, QString::number(avalanche.monthsSaved()) +
                                           QStringLiteral(" months sooner \u2022 ") +
                                           QString::number(avalanche.totalMonths) + QStringLiteral(" mo total"));
    EXPECT_EQ(workspace.tiles[1].tint, SemanticColor::accent);
    // The difference may be negative when the snowball order saves more. The tile shows its size
    // without a sign, and the note tells which side won.
    const MoneyAmount edge = avalanche.interestSaved() - snowball.interestSaved();
    EXPECT_EQ(workspace.tiles[2].value, whatif::usd(edge.magnitude()));
    EXPECT_EQ(workspace.tiles[2].note,
              edge.isNegative() ? QStringLiteral("Snowball wins here") : QStringLiteral("extra saved vs. Snowball"));
}

// Covers two workspaces of one model. The surplus given to the lab produces the banner: 1,000 -
// 350 leaves 650, and a cost of 1,200 exceeds it by 200.
TEST_F(WhatIfModels, LabAffordabilityAndRateShopper) {
    const auto model = lab(MoneyAmount::dollars(1000));
    auto affordability = model->affordabilityWorkspace();
    EXPECT_EQ(affordability.tiles[0].value, QStringLiteral("$4,200.00"));
    EXPECT_EQ(affordability.tiles[1].value, QStringLiteral("$25,057.52"));
    EXPECT_EQ(affordability.tiles[2], (WhatIfFigure{"10-Yr If Invested (7%)", "$60,579.68",
                                                    "long-term wealth trade-off", SemanticColor::orange}));
    EXPECT_EQ(
        affordability.banner,
        (WhatIfBanner{"checkmark.circle.fill", SemanticColor::green,
                      "Fits within your recent monthly cash surplus ($1,000.00), leaving $650.00/mo in buffer."}));
    model->setText(Text::newMonthly, QStringLiteral("1200"));
    EXPECT_EQ(model->affordabilityWorkspace().banner,
              (WhatIfBanner{"exclamationmark.triangle.fill", SemanticColor::orange,
                            "Exceeds your recent monthly cash surplus ($1,000.00) by $200.00/mo."}));
    EXPECT_FALSE(lab()->affordabilityWorkspace().banner) << "no surplus, no banner";

    auto apy = model->apyWorkspace();
    // There is no banking cash in this vault, so the button that would copy it has no title.
    EXPECT_EQ(apy.cashButton, std::nullopt);
    EXPECT_EQ(apy.tiles[0],
              (WhatIfFigure{"Extra Interest (1 Yr)", "+$777.64", "0.50% \u2192 4.50% APY", SemanticColor::green}));
    EXPECT_EQ(apy.tiles[1],
              (WhatIfFigure{"Extra Interest (5 Yrs)", "+$4,303.23", "compounded monthly", SemanticColor::green}));
    // Equal rates give $0.00 without a plus sign and still count as green; only a real loss, as at
    // 0.25 against 0.50, turns orange and carries a minus.
    model->setText(Text::targetAPY, QStringLiteral("0.50"));
    apy = model->apyWorkspace();
    EXPECT_EQ(apy.tiles[0].value, QStringLiteral("$0.00"));
    EXPECT_EQ(apy.tiles[0].tint, SemanticColor::green);
    model->setText(Text::targetAPY, QStringLiteral("0.25"));
    EXPECT_EQ(model->apyWorkspace().tiles[1].tint, SemanticColor::orange);
    EXPECT_TRUE(model->apyWorkspace().tiles[1].value.startsWith(QLatin1Char('-')));
    model->setText(Text::targetAPY, QStringLiteral("4.5%"));
    model->setText(Text::currentAPY, QStringLiteral(" 1 "));
    EXPECT_EQ(model->apyWorkspace().tiles[0].note, QStringLiteral("1.00% \u2192 4.50% APY"));
    model->setText(Text::currentAPY, QString());
    EXPECT_EQ(model->apyWorkspace().tiles[0].note, QStringLiteral("0.50% \u2192 4.50% APY")) << "the placeholder";
    // A blank balance means zero and gives $0.00, which is not the dash used for text that cannot
    // be read.
    model->setText(Text::upgradeBalance, QString());
    EXPECT_EQ(model->apyWorkspace().tiles[0].value, QStringLiteral("$0.00"));
}

// Balances that compound beyond the range of money show "—" rather than a wrong figure.
// The lab's rate fields read in the display locale, a percent sign allowed; a rate it cannot read
// is refused, as an amount is, rather than replaced by the field's default: the figures show
// "\u2014" and the sentence names the field.
TEST_F(WhatIfModels, LabRefusesRatesItCannotRead) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Made after the locale is switched, so the fields it fills are written the German way and can
    // be read again.
    const auto model = lab();
    const QString form = QStringLiteral(" is not a number here: type numbers as in 1.234,56, with \u201C,\u201D before "
                                        "the decimals.");
    model->setText(Text::currentAPY, QStringLiteral("1,5 %"));
    model->setText(Text::targetAPY, QStringLiteral("4,50"));
    EXPECT_EQ(model->apyWorkspace().tiles[0].note, QStringLiteral("1,50% \u2192 4,50% APY"));
    EXPECT_NE(model->apyWorkspace().tiles[0].value, QStringLiteral("\u2014"));
    const struct {
        Text field;
        const char* typed;
        const char* problem;
    } cases[] = {
        {Text::currentAPY, "12.50", "Current APY: \u201C12.50\u201D"},
        {Text::targetAPY, "abc", "Target APY: \u201Cabc\u201D"},
        {Text::lumpDebtAPR, "12.50", "Highest Debt APR: \u201C12.50\u201D"},
        {Text::lumpHYSA, "abc", "HYSA APY: \u201Cabc\u201D"},
        {Text::customAPY, "abc", "Assumed APY: \u201Cabc\u201D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The field's text is kept and put back at the end of each pass, so only one field at a
        // time is unreadable and the sentence can name no other.
        const QString before = model->text(c.field);
        model->setText(c.field, QString::fromUtf8(c.typed));
        const QString problem = QString::fromUtf8(c.problem) + form;
        // Each field is checked in the workspace that uses it. The rate shopper has no banner for
        // this and repeats the sentence in each tile's note; the other two put it in their banner.
        switch (c.field) {
        case Text::currentAPY:
        case Text::targetAPY:
            for (const WhatIfFigure& tile : model->apyWorkspace().tiles) {
                EXPECT_EQ(tile.value, QStringLiteral("\u2014"));
                EXPECT_EQ(tile.note, problem);
            }
            break;
        case Text::lumpDebtAPR:
        case Text::lumpHYSA: {
            const auto workspace = model->lumpSumWorkspace();
            for (const auto& bar : workspace.bars)
                EXPECT_EQ(bar.annotation, QStringLiteral("\u2014"));
            ASSERT_TRUE(workspace.banner);
            EXPECT_EQ(workspace.banner->text, problem);
            break;
        }
        // Reached by the assumed rate, which counts here because this vault has no account to
        // supply one.
        default: {
            const auto workspace = model->withdrawalWorkspace();
            for (const WhatIfFigure& tile : workspace.tiles)
                EXPECT_EQ(tile.value, QStringLiteral("\u2014"));
            EXPECT_EQ(workspace.banner.text, problem);
        }
        }
        model->setText(c.field, before);
    }
    QLocale::setDefault(previous);
}

// These inputs can all be read except the last, and the dash comes from the result instead.
// Money's top is about 922 trillion dollars, so 900 trillion a month is a valid amount, but twelve
// times that is not.
TEST_F(WhatIfModels, FiguresBeyondTheRangeOfMoneyShowADash) {
    const auto model = lab();
    model->setText(Text::lumpHYSA, QStringLiteral("1e6"));
    const auto lumpSum = model->lumpSumWorkspace();
    ASSERT_EQ(lumpSum.bars.size(), 3U);
    EXPECT_EQ(lumpSum.bars[1].annotation, QStringLiteral("\u2014"));
    EXPECT_EQ(lumpSum.bars[1].gain, 0.0);
    // Only the bar that went out of range becomes a dash; the payoff figure beside it is still
    // worked out and shown.
    EXPECT_EQ(lumpSum.bars[0].annotation, QStringLiteral("+$8,473.22"));
    model->setText(Text::targetAPY, QStringLiteral("1e6"));
    EXPECT_EQ(model->apyWorkspace().tiles[0].value, QStringLiteral("\u2014"));
    EXPECT_EQ(model->apyWorkspace().tiles[1].value, QStringLiteral("\u2014"));
    model->setText(Text::newMonthly, QStringLiteral("900000000000000"));
    EXPECT_EQ(model->affordabilityWorkspace().tiles[0].value, QStringLiteral("\u2014"));
    model->setText(Text::withdraw, QStringLiteral("99999999999999999999"));
    // Too large for money: refused, with no figure worked from it.
    const auto withdrawal = model->withdrawalWorkspace();
    EXPECT_EQ(withdrawal.tiles[0].value, QStringLiteral("\u2014"));
    EXPECT_EQ(withdrawal.tiles[2].value, QStringLiteral("\u2014"));
    EXPECT_EQ(withdrawal.banner.text, QStringLiteral("\u201C99999999999999999999\u201D is too large for an amount."));
    EXPECT_EQ(withdrawal.banner.tint, SemanticColor::red);
}

// The button adds checking and savings, 4,000 + 8,000, and using it writes the total into the
// balance field with two decimals and no grouping.
TEST_F(WhatIfModels, LabBankingCashButton) {
    account(QStringLiteral("Everyday"), AccountType::checking, 4000);
    account(QStringLiteral("Rainy Day"), AccountType::savings, 8000);
    const auto model = lab();
    EXPECT_EQ(model->apyWorkspace().cashButton, QStringLiteral("Use All Banking Cash ($12,000.00)"));
    model->useAllBankingCash();
    EXPECT_EQ(model->text(Text::upgradeBalance), QStringLiteral("12000.00"));
}

// The card and the lab have separate scenario types, so the mapping is checked value by value. Lab
// titles must also lead back to their scenario, which they can only do if no two share a title.
TEST(WhatIfScenarios, CardOpensTheMatchingLabScenario) {
    EXPECT_EQ(HomeWhatIfCardModel::labScenario(Scenario::savingsWithdrawal), LabScenario::savingsWithdrawal);
    EXPECT_EQ(HomeWhatIfCardModel::labScenario(Scenario::extraDebtPay), LabScenario::extraDebt);
    EXPECT_EQ(HomeWhatIfCardModel::labScenario(Scenario::newMonthlyBill), LabScenario::affordability);
    EXPECT_EQ(HomeWhatIfCardModel::labScenario(Scenario::emergencyRunway), LabScenario::emergencyRunway);
    for (LabScenario scenario : kLabScenarios)
        EXPECT_EQ(labScenario(labTitle(scenario)), scenario);
    // The lookup by title is exact, so a difference in letter case finds nothing.
    EXPECT_EQ(labScenario(QStringLiteral("Savings withdrawal")), std::nullopt);
}

} // namespace
} // namespace quillfen
