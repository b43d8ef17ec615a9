/*
 * Drives the home dashboard's what-if card and the scenario lab it opens by typing and clicking,
 * then reads the figures back from widgets found by object name. SetUp seeds a vault with four
 * accounts, and many expected amounts follow from their balances. The dashboard can rebuild its
 * card when data changes, so tests look the card up again instead of keeping an old pointer, and
 * check that scenario and typed text survive. Reading helpers run pending events first, so they
 * see the result of the latest input. Several tests also save pictures beside the test program.
 */
#include "AppTestSupport.h"
#include "ChartScreenTestSupport.h"

#include "Models/Budget/BudgetItem.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Planners/HomeWhatIfCardModel.h"
#include "ViewModels/Planners/WhatIfScenarioLabModel.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Planners/HomeWhatIfCard.h"
#include "Views/Planners/WhatIfScenarioLabSheet.h"
#include "Views/Shell/HomeOverviewView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::AccountType;
using ledra::LocalDate;
using ledra::MoneyAmount;
using namespace ledra::literals;

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, so the
// calling test goes on.
void saveArtifact(QWidget& widget, const QString& fileName) {
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    // The path "." makes the artifacts folder itself, and an existing folder counts as success.
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(artifacts.filePath(fileName)));
}

// A figure is a named container whose amount sits in an inner label called figureValue. If either
// is missing the result is an empty string, so a comparison with an amount fails instead of
// crashing.
QString figureValue(const QWidget& parent, const QString& figureName) {
    QCoreApplication::processEvents();
    const auto* figure = parent.findChild<QWidget*>(figureName);
    const auto* value = figure ? figure->findChild<QLabel*>(QStringLiteral("figureValue")) : nullptr;
    return value ? value->text() : QString();
}

// Collects the tiles in the order of the widget tree, hidden ones included, so a test can address
// a tile by position. Callers use value(n), which gives an empty string when there are too few.
QStringList tileValues(const QWidget& parent) {
    QCoreApplication::processEvents();
    QStringList values;
    for (const QLabel* value : parent.findChildren<QLabel*>(QStringLiteral("tileValue")))
        values << value->text();
    return values;
}

class WhatIfScenariosView : public ::testing::Test {
protected:
    void SetUp() override {
        const ledra::LocalDate opened(2024, 1, 1);
        // Debts are entered as negative balances, and a rate is in percent: 4.25 means 4.25%.
        // Checking gets no rate, which leaves the card to its fallback rate.
        const auto add = [&](const char* name, AccountType type, MoneyAmount balance, std::optional<double> rate) {
            return fixture.vault()
                .accounts()
                .createAccount(QString::fromLatin1(name), type, QStringLiteral("USD"), std::nullopt, std::nullopt,
                               balance, opened, std::nullopt, rate, false, std::nullopt)
                .id;
        };
        // Only this id is kept, for the tests that write transactions or make the account active.
        // Together with savings it gives the 12,000.00 of cash expected below.
        checking = add("Everyday Checking", AccountType::checking, 4000_dollars, std::nullopt);
        add("Rainy Day Savings", AccountType::savings, 8000_dollars, 4.25);
        add("Visa Rewards", AccountType::creditCard, -(2400_dollars), 24.99);
        add("Car Loan", AccountType::loan, -(11000_dollars), 6.5);
        // The accounts reach the state some time after they are written. A fatal failure here
        // keeps the test body from running on half the data.
        ASSERT_TRUE(fixture.waitForAccounts(4));
    }

    testing::AppStateFixture fixture;
    QString checking;
};

// The card's fields refuse what they cannot read where it is typed: the text in red with the reason
// as its tool tip, and no figure worked out from it.
TEST_F(WhatIfScenariosView, TheHomeCardRefusesARateOrAmountItCannotRead) {
    // The clock is fixed, so the projection does not depend on the day the test runs. The model is
    // declared before the card that refers to it and so outlives it.
    HomeWhatIfCardModel model(fixture.state(), fixture.vault(), std::nullopt, [] { return LocalDate(2024, 6, 1); });
    HomeWhatIfCard card(model);
    card.resize(520, 420);
    card.show();
    model.appear();
    // The account without a rate is chosen because the fallback rate field, tested first, must be
    // on screen.
    model.setActiveAccountId(checking);
    QCoreApplication::processEvents();
    // The comma groups thousands here. A reader that merely dropped commas would take "4,5" as 45,
    // so the whole text is refused and quoted back.
    const QString problem = QStringLiteral(
        "\u201C4,5\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D before the decimals.");
    const struct {
        const char* field;
        const char* text;
    } cases[] = {{"fallbackAPYField", "4,5"}, {"withdrawalAmountField", "4,5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = card.findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisible());
        // The readable text is typed back at the end of each pass. Otherwise the first field would
        // still be refused in the second pass and would blank the figures by itself.
        const QString kept = field->text();
        field->selectAll();
        // Key events go through the field as a user's typing does; setText() would not emit
        // textEdited.
        QTest::keyClicks(field, QString::fromLatin1(c.text));
        EXPECT_TRUE(field->property("unreadable").toBool());
        EXPECT_EQ(field->toolTip(), problem);
        // A refused input must show a dash, not zero and not the last figure that could be worked
        // out.
        EXPECT_EQ(figureValue(card, QStringLiteral("oneYearFigure")), QStringLiteral("\u2014"));
        EXPECT_EQ(figureValue(card, QStringLiteral("fiveYearFigure")), QStringLiteral("\u2014"));
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("withdrawalSentence"))->text(), problem);
        if (QString(QString::fromLatin1(c.field)) == QStringLiteral("fallbackAPYField"))
            saveArtifact(card, QStringLiteral("whatif-card-refused-rate.png"));
        field->selectAll();
        QTest::keyClicks(field, kept);
        EXPECT_FALSE(field->property("unreadable").toBool());
        EXPECT_NE(figureValue(card, QStringLiteral("oneYearFigure")), QStringLiteral("\u2014"));
    }
}

TEST_F(WhatIfScenariosView, TheHomeCardSwitchesScenariosAndKeepsItsInputs) {
    HomeOverviewView home(fixture.state());
    home.resize(1100, 1400);
    home.show();
    auto* card = home.findChild<HomeWhatIfCard*>(QStringLiteral("whatIfScenariosModule"));
    ASSERT_NE(card, nullptr);
    auto* bodies = card->findChild<QStackedWidget*>(QStringLiteral("scenarioBodies"));
    ASSERT_NE(bodies, nullptr);

    EXPECT_EQ(bodies->currentIndex(), 0);
    EXPECT_EQ(figureValue(*card, QStringLiteral("oneYearFigure")), QStringLiteral("$230.21"));
    // The starting withdrawal exceeds the savings balance: 8,000 less 10,000 is -2,000, shown as a
    // negative amount and not cut off at zero. Typing 5000 then leaves 8,000 - 5,000 = 3,000.
    EXPECT_EQ(figureValue(*card, QStringLiteral("balanceAfterFigure")), QStringLiteral("-$2,000.00"));
    auto* amount = card->findChild<QLineEdit*>(QStringLiteral("withdrawalAmountField"));
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("5000"));
    EXPECT_EQ(figureValue(*card, QStringLiteral("balanceAfterFigure")), QStringLiteral("$3,000.00"));
    saveArtifact(*card, QStringLiteral("whatif-card-withdrawal.png"));

    card->findChild<QPushButton*>(QStringLiteral("scenarioPill1"))->click();
    EXPECT_EQ(bodies->currentIndex(), 1);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("extraDebtAmount"))->text(), QStringLiteral("+$200.00/mo"));
    EXPECT_FALSE(figureValue(*card, QStringLiteral("interestSavedFigure")).isEmpty());
    // The slider holds a step, not dollars. Step 38 gives 1,000.00 here and step 10 gives 300.00
    // in the lab, both matching 50 plus 25 per step.
    card->findChild<QSlider*>(QStringLiteral("extraDebtSlider"))->setValue(38);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("extraDebtAmount"))->text(), QStringLiteral("+$1,000.00/mo"));
    saveArtifact(*card, QStringLiteral("whatif-card-extra-debt.png"));

    card->findChild<QPushButton*>(QStringLiteral("scenarioPill2"))->click();
    // Twelve payments of 350.00 make 4,200.00. The same 350.00 is what the affordability verdict
    // takes off the surplus in a later test.
    EXPECT_EQ(figureValue(*card, QStringLiteral("annualCostFigure")), QStringLiteral("$4,200.00"));
    saveArtifact(*card, QStringLiteral("whatif-card-new-bill.png"));

    card->findChild<QPushButton*>(QStringLiteral("scenarioPill3"))->click();
    // Checking and savings, 4,000 + 8,000; the credit card and loan balances are not taken off.
    EXPECT_EQ(figureValue(*card, QStringLiteral("liquidCashFigure")), QStringLiteral("$12,000.00"));
    EXPECT_EQ(figureValue(*card, QStringLiteral("cashRunwayFigure")), QStringLiteral("3.4 mo"));
    saveArtifact(*card, QStringLiteral("whatif-card-runway.png"));

    // A write elsewhere lays the dashboard out again; the card keeps its scenario and what was typed.
    fixture.addTransaction(checking, -(1000_dollars), QStringLiteral("Rent"), LocalDate::today());
    // The card is looked up on each try because the refresh may replace it, and a pointer from
    // before the write could then dangle. The rent lowers cash from 12,000 to 11,000.
    ASSERT_TRUE(fixture.waitFor([&] {
        auto* again = home.findChild<HomeWhatIfCard*>(QStringLiteral("whatIfScenariosModule"));
        return again && figureValue(*again, QStringLiteral("liquidCashFigure")) == QStringLiteral("$11,000.00");
    }));
    card = home.findChild<HomeWhatIfCard*>(QStringLiteral("whatIfScenariosModule"));
    EXPECT_EQ(card->model().scenario(), HomeWhatIfCardModel::Scenario::emergencyRunway);
    // The amount was typed in the first scenario while the last is showing, so inputs of scenarios
    // out of view must be carried over too.
    EXPECT_EQ(card->model().withdrawalAmountText(), QStringLiteral("5000"));

    // "More Scenarios…" opens the lab on the card's scenario; "Done" closes it.
    card->findChild<QPushButton*>(QStringLiteral("moreScenariosButton"))->click();
    auto* lab = testing::visibleSheet<WhatIfScenarioLabSheet>(home);
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->model().selected(), LabScenario::emergencyRunway);
    auto* list = lab->findChild<QListWidget*>(QStringLiteral("scenarioList"));
    // The lab numbers its scenarios differently from the card: the runway is pill 3 there and row
    // 2 here.
    EXPECT_EQ(list->currentRow(), 2);
    const QWidget* row = list->itemWidget(list->item(2));
    ASSERT_NE(row, nullptr);
    // The tint follows the selection: the chosen row's symbol has the accent and row 0 the
    // secondary colour.
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("scenarioSymbol"))->property("tint").toString(),
              QStringLiteral("accent"));
    EXPECT_EQ(list->itemWidget(list->item(0))->findChild<QLabel*>(QStringLiteral("scenarioSymbol"))->property("tint"),
              QStringLiteral("secondary"));
    lab->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
    // Closing a sheet finishes through the event loop, so it is settled before asking whether one
    // is still visible.
    testing::settleClosedSheets();
    EXPECT_EQ(testing::visibleSheet<WhatIfScenarioLabSheet>(home), nullptr);

    card = home.findChild<HomeWhatIfCard*>(QStringLiteral("whatIfScenariosModule"));
    card->findChild<QPushButton*>(QStringLiteral("scenarioPill1"))->click();
    card = home.findChild<HomeWhatIfCard*>(QStringLiteral("whatIfScenariosModule"));
    card->findChild<QPushButton*>(QStringLiteral("openPlannerButton"))->click();
    EXPECT_EQ(fixture.state().selection(), SidebarDestination(SidebarDestination::Kind::loansAndDebt));
}

// Switches to the new-bill scenario first, because the verdict belongs to it. No label and an
// empty label both come back as an empty string.
QString verdictOf(HomeOverviewView& home) {
    auto* card = home.findChild<HomeWhatIfCard*>(QStringLiteral("whatIfScenariosModule"));
    card->findChild<QPushButton*>(QStringLiteral("scenarioPill2"))->click();
    const auto* verdict = card->findChild<QLabel*>(QStringLiteral("affordabilityVerdict"));
    return verdict ? verdict->text() : QString();
}

// The month's surplus reaches the card only when the month's budget has an income line: without
// one, there is no income to judge against, and no verdict is given.
TEST_F(WhatIfScenariosView, TheDashboardPassesTheSurplusOfAMonthWithIncome) {
    {
        // The block ends this view before the budget is written, so the second view is built from
        // the finished data alone.
        HomeOverviewView home(fixture.state());
        EXPECT_EQ(verdictOf(home), QString());
    }
    const LocalDate today = LocalDate::today();
    QString salary;
    // Takes the first income category, whichever the vault lists first.
    for (const ledra::CategoryDisplayItem& item : fixture.state().categories())
        if (item.category.kind == ledra::CategoryKind::income && salary.isEmpty())
            salary = item.category.id;
    ASSERT_FALSE(salary.isEmpty());
    const ledra::Budget budget = fixture.vault().budgets().ensureActiveBudget(today.year);
    (void)fixture.vault().budgets().saveBudgetItem(ledra::BudgetItem::make(QStringLiteral("INCOME-1"), budget.id,
                                                                           salary, ledra::BudgetCadence::monthly,
                                                                           3000_dollars, std::nullopt, false));
    // The budget line gives the month an income to judge against, and this deposit, dated today in
    // the same category, is the money received in that month.
    ledra::TransactionDraft pay;
    pay.accountId = checking;
    pay.date = today;
    pay.payeeName = QStringLiteral("Employer");
    pay.amount = 3000_dollars;
    pay.kind = ledra::TransactionKind::deposit;
    pay.categoryId = salary;
    (void)fixture.vault().ledger().saveTransaction(pay);

    HomeOverviewView home(fixture.state());
    // The surplus is the 3,000.00 of pay, and less the 350.00 bill it leaves 2,650.00.
    EXPECT_EQ(
        verdictOf(home),
        QStringLiteral("Fits within your current monthly cash surplus ($3,000.00), leaving $2,650.00/mo buffer."));
}

// A vault replaced under the card and the lab: the lab closes, and the card is built afresh on the
// new vault rather than reading the old one.
TEST_F(WhatIfScenariosView, AnotherVaultClosesTheLabAndRenewsTheCard) {
    HomeOverviewView home(fixture.state());
    home.show();
    auto* card = home.findChild<HomeWhatIfCard*>(QStringLiteral("whatIfScenariosModule"));
    ASSERT_NE(card, nullptr);
    // Kept to question the old model after the vault has changed. It is used only up to the reload
    // below, which renews the card.
    HomeWhatIfCardModel* before = &card->model();
    card->findChild<QToolButton*>(QStringLiteral("scenarioLabButton"))->click();
    ASSERT_NE(testing::visibleSheet<WhatIfScenarioLabSheet>(home), nullptr);

    fixture.attachInMemoryVault();
    testing::settleClosedSheets();
    EXPECT_EQ(testing::visibleSheet<WhatIfScenarioLabSheet>(home), nullptr);
    EXPECT_FALSE(before->isFor(fixture.state().vault()));
    // Recomputing on a model whose vault is gone must end with no plan and must not fail.
    before->recomputeDebtPreview();
    EXPECT_FALSE(before->debtPlanPreview().plan) << "nothing is read from the vault that went";
    home.viewModel()->reload();
    card = home.findChild<HomeWhatIfCard*>(QStringLiteral("whatIfScenariosModule"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->model().isFor(fixture.state().vault()));
}

TEST_F(WhatIfScenariosView, TheLabShowsEachWorkspaceAndKeepsWhatWasTyped) {
    WhatIfScenarioLabSheet lab(fixture.state(), fixture.vault(), 1000_dollars, LabScenario::savingsWithdrawal, nullptr,
                               [] { return LocalDate::today(); });
    lab.show();
    auto* list = lab.findChild<QListWidget*>(QStringLiteral("scenarioList"));
    // Rows 0 to 5: the sheet opens on row 0, and the table below visits the other five.
    ASSERT_EQ(list->count(), 6);

    auto* withdraw = lab.findChild<QLineEdit*>(QStringLiteral("withdrawField"));
    ASSERT_NE(withdraw, nullptr);
    withdraw->selectAll();
    QTest::keyClicks(withdraw, QStringLiteral("2500"));
    EXPECT_EQ(tileValues(lab).value(2), QStringLiteral("$5,500.00")) << "8,000.00 less 2,500.00";
    // isVisibleTo() asks whether the field would show within the lab, whatever the state of the
    // lab's own window.
    EXPECT_FALSE(lab.findChild<QLineEdit*>(QStringLiteral("customAPYField"))->isVisibleTo(&lab));
    saveArtifact(lab, QStringLiteral("whatif-lab-savings-withdrawal.png"));

    const struct {
        int row;
        const char* workspace;
        const char* artifact;
    } pages[] = {
        {1, "lumpSumWorkspace", "whatif-lab-lump-sum.png"},
        {2, "emergencyRunwayWorkspace", "whatif-lab-emergency-runway.png"},
        {3, "extraDebtWorkspace", "whatif-lab-extra-debt.png"},
        {4, "affordabilityWorkspace", "whatif-lab-new-payment.png"},
        {5, "apyUpgradeWorkspace", "whatif-lab-apy-shopper.png"},
    };
    // Each workspace is looked up after its row is chosen, so it does not matter whether it exists
    // before that.
    for (const auto& page : pages) {
        SCOPED_TRACE(page.workspace);
        list->setCurrentRow(page.row);
        EXPECT_NE(lab.findChild<QWidget*>(QString::fromLatin1(page.workspace)), nullptr);
        saveArtifact(lab, QString::fromLatin1(page.artifact));
    }

    // A rate the lab cannot read turns its field red and is refused rather than taken as 4.25%.
    list->setCurrentRow(1);
    auto* hysa = lab.findChild<QLineEdit*>(QStringLiteral("lumpHYSAField"));
    ASSERT_NE(hysa, nullptr);
    const QString typedRate = hysa->text();
    hysa->selectAll();
    QTest::keyClicks(hysa, QStringLiteral("abc"));
    EXPECT_TRUE(hysa->property("unreadable").toBool());
    ASSERT_TRUE(lab.model().lumpSumWorkspace().banner);
    // The banner names the field and quotes the text, so the user can tell which input was refused
    // even away from the red field.
    EXPECT_TRUE(lab.model().lumpSumWorkspace().banner->text.startsWith(QStringLiteral("HYSA APY: \u201Cabc\u201D")));
    saveArtifact(lab, QStringLiteral("whatif-lab-refused-rate.png"));
    hysa->selectAll();
    QTest::keyClicks(hysa, typedRate);
    EXPECT_FALSE(hysa->property("unreadable").toBool());

    auto* chart = lab.findChild<QChartView*>(QStringLiteral("lumpSumChart"));
    ASSERT_NE(chart, nullptr);
    quillfen::testing::shootChartScreen(lab, QStringLiteral("charts-scenario-lab.png"));
    const auto series = chart->chart()->series();
    ASSERT_EQ(series.size(), 1);
    // The cast relies on the chart's one series being a bar series. Its single set holds three
    // bars, and the best choice is marked by selecting its bar.
    const QBarSet* bars = static_cast<QBarSeries*>(series.front())->barSets().front();
    EXPECT_EQ(bars->count(), 3);
    EXPECT_TRUE(bars->isBarSelected(0)) << "paying off the 24.99% card is best";

    list->setCurrentRow(3);
    auto* slider = lab.findChild<QSlider*>(QStringLiteral("labExtraDebtSlider"));
    slider->setValue(10);
    EXPECT_EQ(lab.findChild<QLabel*>(QStringLiteral("labExtraDebtAmount"))->text(), QStringLiteral("+$300.00/mo"));
    // The model's plan must carry the same amount as the label: 50 + 10 × 25 = 300.
    EXPECT_EQ(lab.model().avalanchePlan().plan->extraMonthlyPayment, 300_dollars);
    EXPECT_EQ(tileValues(lab).size(), 3);

    list->setCurrentRow(0);
    // The 2500 typed at the start must survive visits to all the other workspaces.
    EXPECT_EQ(lab.findChild<QLineEdit*>(QStringLiteral("withdrawField"))->text(), QStringLiteral("2500"));

    list->setCurrentRow(5);
    lab.findChild<QPushButton*>(QStringLiteral("useBankingCashButton"))->click();
    // Cash is 4,000 + 8,000, written into the field as a plain number without a currency sign or
    // grouping.
    EXPECT_EQ(lab.findChild<QLineEdit*>(QStringLiteral("upgradeBalanceField"))->text(), QStringLiteral("12000.00"));

    list->setCurrentRow(1);
    auto* invest = lab.findChild<QLineEdit*>(QStringLiteral("lumpInvestReturnField"));
    // Common floating-point parsers accept all three of these: not-a-number, infinity, and a
    // hexadecimal form worth 8. None may reach the projection, so the model keeps 7.0 and the
    // field goes back to "7".
    for (const char* refused : {"nan", "inf", "0x1p3"}) {
        invest->setText(QString::fromLatin1(refused));
        // setText() does not emit editingFinished, so the signal that commits this field is raised
        // by hand.
        Q_EMIT invest->editingFinished();
        EXPECT_EQ(lab.model().lumpInvestReturn(), 7.0) << refused;
        EXPECT_EQ(invest->text(), QStringLiteral("7"));
    }
    invest->setText(QStringLiteral("8.5"));
    Q_EMIT invest->editingFinished();
    EXPECT_EQ(lab.model().lumpInvestReturn(), 8.5);
}

} // namespace
} // namespace quillfen
