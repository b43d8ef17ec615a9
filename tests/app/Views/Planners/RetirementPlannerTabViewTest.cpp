/*
 * Drives the retirement planner tab, the calculators hub and PlanStepper as a user would, by
 * committing field text, clicking and stepping, then checks both what the widgets show and what
 * the vault holds. The widgets are looked up by object name, so these names are part of what the
 * tests depend on. A fixture gives each planner or hub test its own app state and vault, and the
 * helpers build a shown tab on them and read the saved plan back. Failure cases break the vault's
 * tables on purpose, so the order of saving, breaking, building and repairing matters. Some tests
 * also save pictures under artifacts/ beside the test program.
 */
#include "Views/Planners/RetirementPlannerTabView.h"

#include "AppTestSupport.h"
#include "ChartScreenTestSupport.h"
#include "Persistence/DbWriter.h"
#include "RetirementTestSupport.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ViewModels/Planners/RetirementLedgerTableModel.h"
#include "Views/Planners/FinancialCalculatorsHubView.h"
#include "Views/Planners/LifetimePlannerView.h"
#include "Views/Planners/PlanStepper.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quillfen;
using ledra::AdvancedRetirementPlanInput;
using ledra::MoneyAmount;
using quillfen::testing::AppStateFixture;

namespace {

// The planner and hub views here get this day instead of the clock's, so expectations tied to a
// date do not drift as time passes.
const ledra::LocalDate kToday(2026, 6, 15);

// Pending events run first, so that posted layout and paint work is done before the grab. An
// ASSERT leaves only this helper: the calling test goes on, though it is marked as failed.
void saveGrab(QWidget& widget, const QString& name) {
    QCoreApplication::processEvents();
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget.grab().toImage().save(artifacts.filePath(name)));
}

// QLineEdit::setText does not emit editingFinished, which normally comes from Return or from
// losing focus. The helper emits it by hand, so the field takes the text as a finished edit.
void commit(QLineEdit* field, const QString& text) {
    field->setText(text);
    Q_EMIT field->editingFinished();
}

// The number fields share one object name, so the accessible name tells them apart. Renaming a
// field's title therefore makes this return null.
QLineEdit* fieldNamed(QWidget& root, const QString& title) {
    for (auto* field : root.findChildren<QLineEdit*>(QStringLiteral("calcNumberField")))
        if (field->accessibleName() == title)
            return field;
    return nullptr;
}

// Each test gets a new fixture. A tab made by a test is a local of that test, so it is destroyed
// before the state and vault it refers to.
class RetirementPlannerTabViewTest : public ::testing::Test {
protected:
    // The tab must be shown, not merely built: isVisible() on a child is true only when its
    // ancestors are shown too, and several tests check it.
    std::unique_ptr<RetirementPlannerTabView> makeTab() {
        auto tab = std::make_unique<RetirementPlannerTabView>(m_fixture.state(), m_fixture.vault(), nullptr, kToday);
        tab->resize(1180, 900);
        tab->show();
        return tab;
    }
    // Asks the vault again on each call rather than the tab's session, so a match proves that an
    // edit was saved and not just held in memory. The result is empty when no plan is saved.
    std::optional<AdvancedRetirementPlanInput> stored() {
        return m_fixture.vault().planning().fetchSavedAdvancedRetirementPlanInput();
    }

    AppStateFixture m_fixture;
};

// Each page is first moved off its starting state, then left and reopened. Finding the starting
// state again shows that nothing was carried over.
TEST_F(RetirementPlannerTabViewTest, TabSwitchesBuildEachPageAnew) {
    LifetimePlannerView planner(m_fixture.state(), m_fixture.vault(), nullptr, kToday);
    planner.resize(1180, 900);
    planner.show();
    planner.selectTab(LifetimePlannerView::Tab::retirement);
    // A QPointer turns null when its widget is destroyed. That lets the test ask later whether the
    // page is gone without touching a dangling pointer.
    QPointer<RetirementPlannerTabView> first = planner.findChild<RetirementPlannerTabView*>();
    ASSERT_TRUE(first);
    first->selectChart(RetirementChartTab::monteCarlo);
    first->setShowYearLedger(true);
    planner.selectTab(LifetimePlannerView::Tab::calculators);
    // The test runs no event loop between the switch and this check, so the old page has to be
    // gone by the time selectTab returns.
    EXPECT_FALSE(first);
    QPointer<FinancialCalculatorsHubView> hub = planner.findChild<FinancialCalculatorsHubView*>();
    ASSERT_TRUE(hub);
    hub->selectCalculator(CalculatorKind::compoundInterest);
    planner.selectTab(LifetimePlannerView::Tab::retirement);
    EXPECT_FALSE(hub);
    auto* second = planner.findChild<RetirementPlannerTabView*>();
    ASSERT_TRUE(second);
    // The first page was left on monteCarlo with its ledger open; a page that was kept, or whose
    // state was restored, would fail here.
    EXPECT_EQ(second->activeChart(), RetirementChartTab::buckets);
    EXPECT_FALSE(second->showYearLedger());
    planner.selectTab(LifetimePlannerView::Tab::calculators);
    ASSERT_TRUE(planner.findChild<FinancialCalculatorsHubView*>());
    EXPECT_EQ(planner.findChild<FinancialCalculatorsHubView*>()->inputs().selectedCalculator,
              CalculatorKind::thisOrThat);
}

TEST_F(RetirementPlannerTabViewTest, ShowsTheCardsChartsAndLedger) {
    auto tab = makeTab();
    const auto cards = tab->findChildren<QFrame*>(QStringLiteral("retirementCard"));
    ASSERT_EQ(cards.size(), 4);
    // Relies on findChildren returning the cards in the order they were created. The 65 in the
    // title is the retirement age of the starting plan.
    EXPECT_EQ(cards[0]->findChild<QLabel*>(QStringLiteral("metricTitle"))->text(),
              QStringLiteral("Nest Egg at Age 65"));
    EXPECT_NE(tab->findChild<QChartView*>(QStringLiteral("taxBucketsChart")), nullptr);
    saveGrab(*tab, QStringLiteral("retirement-tax-buckets.png"));
    quillfen::testing::shootChartScreen(*tab, QStringLiteral("charts-retirement-tax-buckets.png"));
    tab->selectChart(RetirementChartTab::monteCarlo);
    // Lets the events caused by the switch run before the new chart's widgets are looked up and
    // its picture is taken.
    QCoreApplication::processEvents();
    EXPECT_NE(tab->findChild<QChartView*>(QStringLiteral("monteCarloChart")), nullptr);
    EXPECT_EQ(tab->findChildren<QFrame*>(QStringLiteral("percentilePill")).size(), 3);
    saveGrab(*tab, QStringLiteral("retirement-monte-carlo.png"));
    quillfen::testing::shootChartScreen(*tab, QStringLiteral("charts-retirement-monte-carlo.png"));
    tab->selectChart(RetirementChartTab::socialSecurity);
    QCoreApplication::processEvents();
    const auto headings = tab->findChildren<QLabel*>(QStringLiteral("claimingHeading"));
    ASSERT_EQ(headings.size(), 7);
    EXPECT_EQ(headings.back()->text(), QStringLiteral("By Age 92"));
    saveGrab(*tab, QStringLiteral("retirement-social-security.png"));
    quillfen::testing::shootChartScreen(*tab, QStringLiteral("charts-retirement-social-security.png"));

    auto* toggle = tab->findChild<QToolButton*>(QStringLiteral("yearLedgerToggle"));
    toggle->click();
    EXPECT_TRUE(tab->showYearLedger());
    auto* table = tab->findChild<QTableView*>(QStringLiteral("yearLedgerTable"));
    ASSERT_TRUE(table->isVisible());
    // Fifty rows fit one for each age from 43, the starting plan's current age, to 92, the last
    // age in the claiming headings: 92 - 43 + 1 = 50.
    EXPECT_EQ(table->model()->rowCount(), 50);
    // The tab's scroll area scrolls the ledger: it is as tall as all its rows.
    EXPECT_GE(table->height(), 50 * table->verticalHeader()->defaultSectionSize());
    // The whole page, ledger included, as the scroll area holds it.
    QWidget* page = tab->findChild<QScrollArea*>(QStringLiteral("retirementScroll"))->widget();
    // Grows the page to its size hint, because a grab covers only the widget's current size and
    // the open ledger has made the content taller.
    page->adjustSize();
    saveGrab(*page, QStringLiteral("retirement-full-page.png"));
    saveGrab(*tab->findChild<QFrame*>(QStringLiteral("yearLedgerCard")), QStringLiteral("retirement-ledger.png"));
}

// One plan is edited throughout, so later steps build on earlier ones: the ages are put back to a
// known value before the claiming rows and the mortgage toggle are tried.
TEST_F(RetirementPlannerTabViewTest, EditsAreStoredAndClaimingRowsChooseTheAge) {
    auto tab = makeTab();
    QLineEdit* spending = fieldNamed(*tab, QStringLiteral("Annual After-Tax Spending (Today $)"));
    ASSERT_NE(spending, nullptr);
    EXPECT_EQ(spending->text(), QStringLiteral("75,000.00"));
    // The grouping comma is accepted and the third decimal rounded: 1,234.567 becomes 1,234.57,
    // stored as 123457 cents. The field is rewritten with the rounded amount, so it shows what was
    // saved.
    commit(spending, QStringLiteral("1,234.567"));
    EXPECT_EQ(spending->text(), QStringLiteral("1,234.57"));
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->annualRetirementSpendingTodayDollars, MoneyAmount::cents(123457));
    // Text that is no number, or no finite one, keeps the amount.
    for (const char* text : {"abc", "nan", "inf", "0x1p3", "1e40"}) {
        // C number parsing accepts "nan", "inf" and "0x1p3" (which is 8), so a plain conversion
        // would let them through. 1e40 is a finite double, but far beyond a 64-bit integer, whose
        // limit is about 9.2e18.
        commit(spending, QString::fromLatin1(text));
        EXPECT_EQ(spending->text(), QStringLiteral("1,234.57")) << text;
    }
    QLineEdit* state = fieldNamed(*tab, QStringLiteral("State Tax Rate %"));
    commit(state, QStringLiteral("4.955"));
    // A percentage is not rounded to two decimals as money is: all three decimals of 4.955 reach
    // the vault.
    EXPECT_EQ(stored()->effectiveStateTaxRatePct, 4.955);

    // Raising the current age moves the retirement stepper's range, never its value.
    auto* current = tab->findChild<PlanStepper*>(QStringLiteral("currentAgeStepper"));
    auto* retirement = tab->findChild<PlanStepper*>(QStringLiteral("retirementAgeStepper"));
    // Starts from the session's present input, so the change of age keeps the edits made above.
    AdvancedRetirementPlanInput older = tab->session().input();
    older.currentAge = 69;
    tab->changePlan(older);
    // Steps 69 to 70 through the widget itself. The retirement minimum follows to 70 + 1 = 71,
    // while the stored 65 stays although it now lies below the range.
    current->stepBy(1);
    EXPECT_EQ(stored()->currentAge, 70);
    EXPECT_EQ(stored()->retirementAge, 65);
    EXPECT_EQ(retirement->value(), 65);
    EXPECT_EQ(retirement->rangeMinimum(), 71);
    // A step moves into the range.
    retirement->stepBy(1);
    // One step up from 65 would give 66, still under the minimum of 71, so the step lands on 71.
    EXPECT_EQ(stored()->retirementAge, 71);
    older = tab->session().input();
    older.currentAge = 43;
    tab->changePlan(older);

    tab->selectChart(RetirementChartTab::socialSecurity);
    QCoreApplication::processEvents();
    QWidget* early = nullptr;
    // The rows share an object name and carry their age in a dynamic property. That keeps the
    // lookup independent of the row's text and position.
    for (auto* row : tab->findChildren<QWidget*>(QStringLiteral("claimingRow")))
        if (row->property("claimAge").toLongLong() == 62)
            early = row;
    ASSERT_NE(early, nullptr);
    // The click goes to the row widget itself, near its left edge and at half its height, so the
    // row has to handle the mouse without help from a child widget.
    QTest::mouseClick(early, Qt::LeftButton, {}, QPoint(4, early->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(stored()->socialSecurityClaimAge, 62);
    // The spouse's claiming age is a separate value, and choosing a row must leave it alone.
    EXPECT_EQ(tab->session().input().spouseClaimAge, 67);
    int active = 0;
    // Requires exactly one visible marked row, so choosing 62 has to clear an earlier mark as well
    // as set the new one.
    for (auto* row : tab->findChildren<QWidget*>(QStringLiteral("claimingRow")))
        if (row->isVisible() && row->property("active").toBool()) {
            ++active;
            EXPECT_EQ(row->property("claimAge").toLongLong(), 62);
        }
    EXPECT_EQ(active, 1);

    auto* drop = tab->findChild<QCheckBox*>(QStringLiteral("mortgageDropToggle"));
    // Ticking the box stores a payoff age and names it in the stepper's label; the second click
    // stores no age at all, which is different from an age of 0.
    drop->click();
    EXPECT_EQ(stored()->mortgagePayoffAge, 58);
    EXPECT_EQ(tab->findChild<QLabel*>(QStringLiteral("mortgagePayoffAgeStepperLabel"))->text(),
              QStringLiteral("Mortgage Payoff Age: 58"));
    drop->click();
    EXPECT_EQ(stored()->mortgagePayoffAge, std::nullopt);
    auto* ceiling = tab->findChild<QComboBox*>(QStringLiteral("rothCeilingPicker"));
    // A disabled picker still shows its bracket, so the choice stays readable while it cannot be
    // changed.
    EXPECT_FALSE(ceiling->isEnabled());
    EXPECT_EQ(ceiling->currentText(), QStringLiteral("22% Bracket"));
}

// The wizard itself is not run. The test plays its part by saving a plan to the vault while the
// sheet counts as open, then dismissing the sheet.
TEST_F(RetirementPlannerTabViewTest, TheInterviewClosingReloadsThePlan) {
    auto tab = makeTab();
    tab->findChild<QPushButton*>(QStringLiteral("guidedInterviewButton"))->click();
    EXPECT_TRUE(m_fixture.state().isShowing(AppSheet::taxRetirementWizard));
    // What the interview stores is read back once it closes, answered or not.
    AdvancedRetirementPlanInput answered = tab->session().input();
    answered.currentAge = 51;
    answered.lifeExpectancy = 95;
    m_fixture.vault().planning().saveAdvancedRetirementPlanInput(answered);
    // Saving to the vault does not by itself refresh the tab: the session keeps age 43 until the
    // sheet closes.
    EXPECT_EQ(tab->session().input().currentAge, 43);
    m_fixture.state().dismissSheet(AppSheet::taxRetirementWizard);
    EXPECT_EQ(tab->session().input(), answered);
    EXPECT_EQ(tab->findChild<QLabel*>(QStringLiteral("currentAgeStepperLabel"))->text(),
              QStringLiteral("Current Age: 51"));
}

// When the saved plan cannot be read, the tab holds something other than that plan, so a write
// from it would replace good data. The test tries several ways of writing and expects both plans
// unchanged.
TEST_F(RetirementPlannerTabViewTest, AFailingPlanReadKeepsBothStoredPlans) {
    AdvancedRetirementPlanInput saved = RetirementPlanSession(m_fixture.vault(), kToday).input();
    saved.currentAge = 58;
    m_fixture.vault().planning().saveAdvancedRetirementPlanInput(saved);
    m_fixture.vault().planning().saveRetirementPlanInput(simplePlanOf(saved));
    // Comes after the two saves, so there is something to protect, and before the tab is built, so
    // that its first read fails.
    quillfen::testing::breakRetirementPlanReads(m_fixture.vault());

    auto tab = makeTab();
    auto* error = tab->findChild<QLabel*>(QStringLiteral("planErrorLabel"));
    ASSERT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Could not read the saved retirement plan: ")))
        << error->text().toStdString();
    // A field edit, an age step and a sync from the vault are each tried, since each of them
    // stores the plan when reads work.
    commit(fieldNamed(*tab, QStringLiteral("Taxable Brokerage Balance")), QStringLiteral("5"));
    tab->findChild<PlanStepper*>(QStringLiteral("currentAgeStepper"))->stepBy(1);
    tab->syncFromVault();

    // The reads must work again before the comparison, or it could not see what is in the tables.
    quillfen::testing::repairRetirementPlanReads(m_fixture.vault());
    EXPECT_EQ(stored(), saved);
    EXPECT_EQ(m_fixture.vault().planning().fetchSavedRetirementPlanInput(), simplePlanOf(saved));
}

TEST_F(RetirementPlannerTabViewTest, SyncFromVaultToastsWhatHappened) {
    auto tab = makeTab();
    tab->findChild<QPushButton*>(QStringLiteral("syncFromVaultButton"))->click();
    EXPECT_EQ(m_fixture.state().toastMessage(),
              QStringLiteral("Synced balances, tax profile & mortgage payoff from vault"));
    // The first click shows the success message, so the failure message that follows has to
    // replace it.
    quillfen::testing::breakRetirementSeed(m_fixture.vault());
    tab->findChild<QPushButton*>(QStringLiteral("syncFromVaultButton"))->click();
    ASSERT_TRUE(m_fixture.state().toastMessage());
    EXPECT_TRUE(
        m_fixture.state().toastMessage()->startsWith(QStringLiteral("Could not read balances from the vault: ")));
}

class CalculatorsHubSeedingTest : public ::testing::Test {
protected:
    AppStateFixture m_fixture;
};

// Each case builds a new hub, because the rates are taken while it is constructed. The vault is
// changed step by step between the cases, so their order matters.
TEST_F(CalculatorsHubSeedingTest, RatesComeFromTheNewestTaxYearOnceWhenBuilt) {
    {
        FinancialCalculatorsHubView hub(m_fixture.state(), m_fixture.vault(), nullptr, kToday);
        // No tax data: the defaults.
        EXPECT_EQ(hub.inputs().teyFederalMarginal, 24.0);
        EXPECT_EQ(hub.inputs().teyStateRate, 4.95);
        EXPECT_EQ(hub.inputs().payStatePct, 4.95);
    }
    auto& tax = m_fixture.vault().taxHub();
    (void)tax.saveProfile(ledra::TaxYearProfile{
        .taxYear = 2025, .filingStatus = ledra::TaxFilingStatus::single, .effectiveStateRatePct = 0});
    const QDateTime moment(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
    (void)tax.saveFormRecord(ledra::TaxFormRecord{.id = QStringLiteral("W2-A"),
                                                  .taxYear = 2025,
                                                  .formType = ledra::TaxFormType::w2,
                                                  .issuerName = QStringLiteral("Employer"),
                                                  .grossIncome = MoneyAmount::dollars(80'000),
                                                  .createdAt = moment,
                                                  .updatedAt = moment});
    FinancialCalculatorsHubView hub(m_fixture.state(), m_fixture.vault(), nullptr, kToday);
    // Wages of 80,000 for a single filer, less the standard deduction, fall in the 22% federal
    // bracket for 2025.
    EXPECT_EQ(hub.inputs().teyFederalMarginal, 22.0);
    // A state rate of 0 is a real answer from the profile. It must not be taken for a missing one
    // and replaced by the default 4.95.
    EXPECT_EQ(hub.inputs().teyStateRate, 0.0);
    EXPECT_EQ(hub.inputs().payStatePct, 0.0);
    EXPECT_EQ(hub.inputs().payFedEffectivePct, 16.0);

    // The hub reads the tax year alone: loans it cannot read change none of its rates.
    quillfen::testing::breakRetirementSeed(m_fixture.vault());
    FinancialCalculatorsHubView withoutLoans(m_fixture.state(), m_fixture.vault(), nullptr, kToday);
    EXPECT_EQ(withoutLoans.inputs().teyFederalMarginal, 22.0);
    EXPECT_EQ(withoutLoans.inputs().teyStateRate, 0.0);

    // Tax years that cannot be read leave the defaults, and say nothing.
    quillfen::testing::executeSql(m_fixture.vault(),
                                  {"ALTER TABLE tax_year_profiles RENAME TO tax_year_profiles_kept"});
    // This case comes last because the renamed table stays renamed, and the hubs above need it to
    // find their rates.
    FinancialCalculatorsHubView failing(m_fixture.state(), m_fixture.vault(), nullptr, kToday);
    EXPECT_EQ(failing.inputs().teyFederalMarginal, 24.0);
    EXPECT_EQ(failing.inputs().teyStateRate, 4.95);
    // Neither a toast nor an error is set: the rates are only starting values the user can change,
    // so the defaults stand in quietly.
    EXPECT_EQ(m_fixture.state().toastMessage(), std::nullopt);
    EXPECT_EQ(m_fixture.state().errorMessage(), std::nullopt);
}

TEST_F(CalculatorsHubSeedingTest, TheForwardModeDrawsItsGrowthCurve) {
    FinancialCalculatorsHubView hub(m_fixture.state(), m_fixture.vault(), nullptr, kToday);
    hub.resize(1100, 900);
    hub.show();
    // No calculator is selected first, since a new hub opens on thisOrThat, the one that draws
    // this chart.
    auto* chart = hub.findChild<QChartView*>(QStringLiteral("growthChart"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->height(), 215);
    QStringList titles;
    for (auto* label : hub.findChildren<QLabel*>(QStringLiteral("chartCardTitle")))
        titles << label->text();
    // Comparing the whole list also proves that no second chart card is present.
    EXPECT_EQ(titles, QStringList{QStringLiteral("MacBook: Spend Cash vs. Invest Growth Curve")});
    saveGrab(hub, QStringLiteral("calculator-this-or-that-growth.png"));
    quillfen::testing::shootChartScreen(hub, QStringLiteral("charts-calculator-this-or-that.png"));
}

} // namespace

namespace {

// Separates display(), which only shows a value and its bounds, from stepBy(), which reports a new
// value through the stepped signal.
TEST(PlanStepperTest, ShowingNeverWritesAndStepsMoveIntoTheRange) {
    PlanStepper stepper;
    std::vector<int> stepped;
    // Connected before the first display(), so a signal sent by merely showing a value would be
    // recorded and fail the test.
    QObject::connect(&stepper, &PlanStepper::stepped, [&](int value) { stepped.push_back(value); });
    // A payoff age of 43 under a lower bound of 44 shows as it is.
    stepper.display(43, 44, 95);
    EXPECT_EQ(stepper.value(), 43);
    stepper.display(43, 44, 95);
    EXPECT_TRUE(stepped.empty());
    // One down from 43 is 42, further below the bound of 44. The step is ignored rather than
    // pulled up to 44, so a press on minus never raises the age.
    stepper.stepBy(-1);
    EXPECT_TRUE(stepped.empty());
    stepper.stepBy(1);
    EXPECT_EQ(stepped, std::vector<int>{44});
    // With the lower bound above the upper one it does not step at all.
    stepper.display(91, 92, 90);
    // From 91, a step up gives 92, above the upper bound of 90, and a step down gives 90, below
    // the lower bound of 92. No value fits both, so the list still holds only the earlier 44.
    stepper.stepBy(1);
    stepper.stepBy(-1);
    EXPECT_EQ(stepped, std::vector<int>{44});
    EXPECT_EQ(stepper.value(), 91);
}

} // namespace
