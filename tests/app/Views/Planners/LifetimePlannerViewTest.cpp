/*
 * Runs the lifetime planner view against the fixture's vault: goals go in through the editor sheet
 * or the planning service and are read back from the view's projections, its cards and the toast
 * message. SQL triggers make chosen writes fail, to show that the sheet stays open with the
 * reason. The tab test follows pages through their creation and destruction. After a sheet closes,
 * the tests settle it before they read the view. Screenshots are saved along the way.
 */
#include "Views/Planners/LifetimePlannerView.h"

#include "AppTestSupport.h"
#include "Services/Planners/PlanningService.h"
#include "ToolsTestSupport.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Planners/FinancialCalculatorsHubView.h"
#include "Views/Planners/RetirementPlannerTabView.h"
#include "Views/Planners/SavingsGoalEditorSheet.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace ledra::literals;
using quillfen::testing::AppStateFixture;

namespace {

// Default dates count from this day: a new goal's target date is expected five years on, 15 June
// 2031.
const ledra::LocalDate kToday(2026, 6, 15);

// The view is a local of each test and so goes before the fixture's state and vault, which it was
// given at construction.
class LifetimePlannerViewTest : public ::testing::Test {
protected:
    // Shown at a fixed size, as the tests look for visible sheets and save pictures of the view.
    std::unique_ptr<LifetimePlannerView> makeView() {
        auto view = std::make_unique<LifetimePlannerView>(m_fixture.state(), m_fixture.vault(), nullptr, kToday);
        view->resize(1100, 760);
        view->show();
        return view;
    }
    // Opens the sheet through the view's own action, as a user would. The pointer is borrowed, not
    // owned, and must not be used once the sheet has closed and been settled.
    SavingsGoalEditorSheet* openNewGoal(LifetimePlannerView& view) {
        view.findChild<QAction*>(QStringLiteral("newGoalAction"))->trigger();
        return quillfen::testing::visibleSheet<SavingsGoalEditorSheet>(view);
    }
    // Stores a goal without the sheet; call it before makeView so that the view finds it on
    // loading. The creation time in 2020 is far from any the test run could produce, so an edit
    // that reset it would be noticed.
    ledra::SavingsGoal storeGoal(const QString& name) {
        ledra::SavingsGoal goal =
            ledra::SavingsGoal::make(QStringLiteral("G-") + name, name, ledra::SavingsGoalType::travel, 2000_dollars,
                                     500_dollars, 100_dollars, 5, 2, ledra::LocalDate(2028, 1, 1), std::nullopt,
                                     std::nullopt, QDateTime(QDate(2020, 1, 2), QTime(3, 4), QTimeZone::utc()));
        return m_fixture.vault().planning().saveGoal(goal);
    }
    static void saveGrab(QWidget& widget, const QString& name) {
        // Pending events run first, so that the picture shows finished layout and not a
        // half-updated widget.
        QCoreApplication::processEvents();
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        // A failed ASSERT leaves only this helper: the test is marked as failed but its body goes
        // on.
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(widget.grab().toImage().save(artifacts.filePath(name)));
    }

    AppStateFixture m_fixture;
};

TEST_F(LifetimePlannerViewTest, ANewGoalIsStoredListedAndToasted) {
    auto view = makeView();
    EXPECT_NE(view->findChild<EmptyStateView*>(QStringLiteral("goalsEmptyState")), nullptr);
    saveGrab(*view, QStringLiteral("planner-goals-empty.png"));
    SavingsGoalEditorSheet* sheet = openNewGoal(*view);
    ASSERT_NE(sheet, nullptr);
    saveGrab(*sheet, QStringLiteral("goal-editor.png"));
    auto* save = sheet->findChild<QPushButton*>(QStringLiteral("saveButton"));
    auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("goalNameField"));
    // Blanks alone do not count as a name. The padded name that follows is accepted and must be
    // stored trimmed, as "House".
    name->setText(QStringLiteral("   "));
    EXPECT_FALSE(save->isEnabled());
    name->setText(QStringLiteral("  House  "));
    EXPECT_TRUE(save->isEnabled());
    // Text that is no number stays as typed, in red with the reason, and saving it is refused with
    // the sentence naming the field; nothing is stored until it reads.
    const QString form = QStringLiteral(" is not a number here: type numbers as in 1,234.56, with \u201C.\u201D before "
                                        "the decimals.");
    auto* inflation = sheet->findChild<QLineEdit*>(QStringLiteral("inflationField"));
    auto* target = sheet->findChild<QLineEdit*>(QStringLiteral("targetField"));
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("errorLabel"));
    // Both texts are easy to misread: "nan" is accepted by common number parsers, and "12,50"
    // could pass for 1250 or 12.5 if the comma were skipped or taken as a decimal point.
    const struct {
        QLineEdit* field;
        const char* typed;
        const char* refusal;
    } refused[] = {
        {inflation, "nan", "Please enter a valid inflation rate."},
        {target, "12,50", "Please enter a valid target amount."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // Put back at the end of each round, so that the next refusal can only come from its own
        // field.
        const QString before = c.field->text();
        c.field->setText(QString::fromUtf8(c.typed));
        // setText does not emit this signal, so it is sent by hand to stand for the user leaving
        // the field.
        Q_EMIT c.field->editingFinished();
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(c.field->property("unreadable").toBool());
        // click() does nothing on a disabled button, so the sentence checked below also shows that
        // Save stays enabled despite the unreadable number.
        save->click();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(error->isHidden());
        EXPECT_EQ(error->text(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(c.field->toolTip(), QStringLiteral("\u201C") + c.typed + QStringLiteral("\u201D") + form);
        EXPECT_TRUE(m_fixture.vault().planning().fetchGoalProjections(kToday).empty());
        if (c.field == target)
            saveGrab(*sheet, QStringLiteral("goal-editor-refused.png"));
        // Setting readable text is enough to clear the sentence; no editingFinished and no second
        // save are needed.
        c.field->setText(before);
        EXPECT_TRUE(error->isHidden()) << "the sentence goes once the text reads";
    }
    EXPECT_EQ(inflation->text(), QStringLiteral("2.5"));
    save->click();
    quillfen::testing::settleClosedSheets();
    ASSERT_EQ(view->goalProjections().size(), 1u);
    EXPECT_EQ(view->goalProjections()[0].goal.name, QStringLiteral("House"));
    EXPECT_EQ(view->goalProjections()[0].goal.targetDate, ledra::LocalDate(2031, 6, 15));
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Saved financial goal"));
    const auto cards = view->findChildren<QWidget*>(QStringLiteral("goalCard"));
    ASSERT_EQ(cards.size(), 1);
    // Only the nine letters of "Shortfall" are compared; what follows them is left open.
    EXPECT_EQ(cards[0]->findChild<QLabel*>(QStringLiteral("goalStatus"))->text().left(9), QStringLiteral("Shortfall"));
    saveGrab(*view, QStringLiteral("planner-goals.png"));
}

TEST_F(LifetimePlannerViewTest, AFailedSaveOrDeleteKeepsTheSheetOpenWithItsReason) {
    const ledra::SavingsGoal stored = storeGoal(QStringLiteral("Trip"));
    auto view = makeView();
    // Put in place after "Trip" is stored, since the rule names INSERT and would have refused that
    // write too.
    quillfen::testing::failWritesTo(m_fixture.vault(), QStringLiteral("savings_goals"), QStringLiteral("disk full"),
                                    QStringLiteral("INSERT"));
    SavingsGoalEditorSheet* sheet = openNewGoal(*view);
    sheet->findChild<QLineEdit*>(QStringLiteral("goalNameField"))->setText(QStringLiteral("Car"));
    sheet->save();
    EXPECT_TRUE(sheet->isVisible());
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("errorLabel"));
    EXPECT_FALSE(error->isHidden());
    EXPECT_TRUE(error->text().contains(QStringLiteral("disk full")));
    EXPECT_FALSE(m_fixture.state().toastMessage());
    // The failed sheet is still open and must be closed first, or the search for a visible sheet
    // below could find it instead of the one for "Trip".
    sheet->reject();
    quillfen::testing::settleClosedSheets();

    m_fixture.vault().dbWriter().write([](ledra::Connection& c) {
        // RAISE(ABORT) stops the DELETE, undoes what the statement did and passes 'locked' on as
        // the error text, which the sheet has to show.
        c.exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON savings_goals BEGIN "
                              "SELECT RAISE(ABORT, 'locked'); END"));
    });
    view->editGoal(stored);
    sheet = quillfen::testing::visibleSheet<SavingsGoalEditorSheet>(*view);
    ASSERT_NE(sheet, nullptr);
    sheet->remove();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("errorLabel"))->text().contains(QStringLiteral("locked")));
    EXPECT_FALSE(m_fixture.state().toastMessage());
    // One goal left means both failures held: "Car" was not added and "Trip" was not removed.
    EXPECT_EQ(m_fixture.vault().planning().fetchGoalProjections(kToday).size(), 1u);
}

TEST_F(LifetimePlannerViewTest, EditKeepsCreationTimeAndDeleteSaysDeleted) {
    const ledra::SavingsGoal stored = storeGoal(QStringLiteral("Trip"));
    auto view = makeView();
    view->editGoal(stored);
    auto* sheet = quillfen::testing::visibleSheet<SavingsGoalEditorSheet>(*view);
    sheet->findChild<QLineEdit*>(QStringLiteral("targetField"))->setText(QStringLiteral("3000"));
    sheet->save();
    quillfen::testing::settleClosedSheets();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Updated financial goal"));
    ASSERT_EQ(view->goalProjections().size(), 1u);
    EXPECT_EQ(view->goalProjections()[0].goal.targetAmount, 3000_dollars);
    EXPECT_EQ(view->goalProjections()[0].goal.createdAt, stored.createdAt);

    // Takes the goal as the view reloaded it, with the new target of 3000; the local copy still
    // holds 2000.
    view->editGoal(view->goalProjections()[0].goal);
    sheet = quillfen::testing::visibleSheet<SavingsGoalEditorSheet>(*view);
    sheet->remove();
    quillfen::testing::settleClosedSheets();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Deleted financial goal"));
    EXPECT_TRUE(view->goalProjections().empty());
}

TEST_F(LifetimePlannerViewTest, TabPagesAreBuiltWhenChosenAndDroppedWhenLeft) {
    storeGoal(QStringLiteral("Trip"));
    auto view = makeView();
    EXPECT_EQ(plannerTabFromRawValue(QStringLiteral("Retirement Planner")), LifetimePlannerView::Tab::retirement);
    // Tab names are matched by exact case, so the lower-case spelling gives no tab.
    EXPECT_FALSE(plannerTabFromRawValue(QStringLiteral("retirement planner")));
    view->selectTab(LifetimePlannerView::Tab::retirement);
    // A QPointer turns null when its object is destroyed, so the later check can tell a deleted
    // page from a hidden one.
    QPointer<RetirementPlannerTabView> retirement = view->findChild<RetirementPlannerTabView*>();
    ASSERT_TRUE(retirement);
    saveGrab(*view, QStringLiteral("planner-retirement.png"));
    view->selectTab(LifetimePlannerView::Tab::calculators);
    // No events are processed in between, so the old page must already be gone when selectTab
    // returns.
    EXPECT_FALSE(retirement);
    QPointer<FinancialCalculatorsHubView> hub = view->findChild<FinancialCalculatorsHubView*>();
    ASSERT_TRUE(hub);
    saveGrab(*view, QStringLiteral("planner-hub.png"));
    hub->selectCalculator(CalculatorKind::compoundInterest);
    quillfen::testing::settleClosedSheets();
    auto* years = hub->findChild<QSpinBox*>(QStringLiteral("yearsStepper"));
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->minimum(), 1);
    EXPECT_EQ(years->maximum(), 50);
    years->setValue(1);
    quillfen::testing::settleClosedSheets();
    QStringList values;
    for (auto* label : hub->findChildren<QLabel*>(QStringLiteral("metricValue")))
        values << label->text();
    ASSERT_FALSE(values.isEmpty());
    // The first card is compared with the value computed from the hub's current inputs, so it must
    // have been redrawn for one year and not still show the figure for the default term.
    EXPECT_EQ(values.first(), compoundInterestMetrics(hub->inputs())->front().value);
    saveGrab(*view, QStringLiteral("calculator-compound-interest.png"));
    // Every calculator shows its cards; the inputs survive moving between them.
    for (const auto kind : allCalculatorKinds()) {
        hub->selectCalculator(kind);
        quillfen::testing::settleClosedSheets();
        SCOPED_TRACE(rawValue(kind).toStdString());
        EXPECT_FALSE(hub->findChildren<QLabel*>(QStringLiteral("metricValue")).isEmpty());
        saveGrab(*view, QStringLiteral("calculator-%1.png").arg(static_cast<int>(kind)));
    }
    // The mode is set while another calculator is showing, so it has to be kept until its own
    // calculator is chosen on the next line.
    hub->selectThisOrThatMode(ThisOrThatMode::timeMachine);
    hub->selectCalculator(CalculatorKind::thisOrThat);
    quillfen::testing::settleClosedSheets();
    saveGrab(*view, QStringLiteral("calculator-time-machine.png"));
    hub->selectCalculator(CalculatorKind::compoundInterest);
    // The one-year term set earlier has outlived a pass through all the calculators, because the
    // hub itself was never rebuilt.
    EXPECT_EQ(hub->inputs().ciYears, 1);
    view->selectTab(LifetimePlannerView::Tab::goals);
    EXPECT_FALSE(hub);
    view->selectTab(LifetimePlannerView::Tab::calculators);
    hub = view->findChild<FinancialCalculatorsHubView*>();
    // The new hub starts from its defaults: the term is 20 again instead of 1, and the selected
    // calculator is not the compound interest one that was open when the tab was left.
    EXPECT_EQ(hub->inputs().ciYears, 20);
    EXPECT_EQ(hub->inputs().selectedCalculator, CalculatorKind::thisOrThat);
    // The goal list was not reloaded by the switches and is still there.
    EXPECT_EQ(view->goalProjections().size(), 1u);
}

} // namespace
