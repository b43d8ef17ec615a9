/*
 * Checks the monthly budget screen and its target editor against a real vault filled through its
 * services. The tests write budgets, targets and spending, then show the view and wait for its
 * report, which arrives some time after the view is shown or moved. Only then do they read tiles,
 * lines and chart bars, finding the widgets by object name. The editor is driven both from the
 * view, where its save must reach the toast and a refreshed report, and alone, where its messages
 * and the stored amounts are compared. Line colours and chart labels are checked without a vault,
 * from values built by hand.
 */
#include "Views/Budget/BudgetView.h"

#include "BillsTestSupport.h"
#include "ChartScreenTestSupport.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"
#include "SheetScreenshotSupport.h"
#include "Views/Budget/BudgetItemEditorSheet.h"
#include "Views/Common/SummaryTile.h"
#include "Views/Shell/SheetRegistry.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QLineEdit>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace ledra::literals;
using quillfen::testing::AppStateFixture;

namespace {

// Sets just the three values the colour rules are tested on; the rest of the progress keeps its
// defaults, so an expected colour can't depend on a name or a stored item.
ledra::BudgetCategoryProgress line(ledra::CategoryKind kind, ledra::MoneyAmount target, ledra::MoneyAmount actual) {
    ledra::BudgetCategoryProgress progress;
    progress.kind = kind;
    progress.effectiveTarget = target;
    progress.actualAmount = actual;
    return progress;
}

// Status and bar colours are separate rules. An expense bar turns orange from 85% of its target
// while the status stays green, and both turn red once the target is passed, also when the target
// is zero. Income is judged the other way round: falling short gives a secondary status, never
// red, and the bar stays green.
TEST(BudgetLineColorsTest, FollowTheThresholds) {
    using K = ledra::CategoryKind;
    using C = SemanticColor;
    // Raw amounts count ten-thousandths of a dollar, so a cent is 100 raw units: 8499 becomes
    // 849900, which is $84.99, one cent under the 85% threshold.
    const auto cents = [](std::int64_t value) { return ledra::MoneyAmount::fromRaw(value * 100); };
    struct Case {
        const char* name;
        ledra::BudgetCategoryProgress line;
        C status;
        C bar;
    } cases[] = {
        {"expense at 85 of 100", line(K::expense, 100_dollars, 85_dollars), C::green, C::orange},
        {"expense at 84.99", line(K::expense, 100_dollars, cents(8499)), C::green, C::green},
        {"expense at 100.01", line(K::expense, 100_dollars, cents(10001)), C::red, C::red},
        {"expense with no target", line(K::expense, {}, 40_dollars), C::red, C::red},
        {"income short of its target", line(K::income, 1000_dollars, 900_dollars), C::secondary, C::green},
        {"income at its target", line(K::income, 1000_dollars, 1000_dollars), C::green, C::green},
    };
    for (const Case& c : cases) {
        // The cases share the same two expectations, so the trace is what tells which one failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BudgetView::statusColor(c.line), c.status);
        EXPECT_EQ(BudgetView::barColor(c.line), c.bar);
    }
    // The chart label drops the parent: of "Food : Dining" only "Dining" remains. Two categories
    // under different parents can therefore end up with the same label.
    ledra::BudgetCategoryProgress child;
    child.categoryName = QStringLiteral("Food : Dining");
    EXPECT_EQ(BudgetView::chartLabel(child), QStringLiteral("Dining"));
}

// Each test gets a fresh object of this class, so targets and spending written by one test are not
// seen by the next.
class BudgetViewTest : public ::testing::Test {
protected:
    // The account is added first and waited for before the state is read. A failed assertion here
    // keeps the test body from running, so the bodies may index the category lists without
    // checking their size.
    void SetUp() override {
        m_checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 5000_dollars);
        ASSERT_TRUE(m_fixture.waitForAccounts(1));
        // Keeps the state's own order, because the editor test expects the first entry to be the
        // category its picker starts on.
        for (const auto& item : m_fixture.state().categories())
            if (item.category.kind == ledra::CategoryKind::expense)
                m_expenses.push_back(item.id());
        ASSERT_GE(m_expenses.size(), 2u);
        // Two top-level categories, so that neither target covers the other's spending.
        for (const auto& item : m_fixture.state().categories())
            if (item.category.kind == ledra::CategoryKind::expense && !item.isSubcategory())
                m_topLevel.push_back(item.id());
        ASSERT_GE(m_topLevel.size(), 2u);
    }
    // Takes the spending as a positive amount and stores it negated, as a withdrawal from the
    // checking account. It is dated today so that it falls in the month the view opens on.
    void spend(const QString& categoryId, ledra::MoneyAmount amount) {
        ledra::TransactionDraft draft;
        draft.accountId = m_checking;
        draft.date = ledra::LocalDate::today();
        draft.payeeName = QStringLiteral("Shop ") + categoryId;
        draft.categoryId = categoryId;
        draft.amount = -amount;
        draft.kind = ledra::TransactionKind::withdrawal;
        (void)m_fixture.vault().ledger().saveTransaction(draft);
    }
    // The name must match the object name the view gives the tile: findChild returns null for an
    // unknown one, and the callers use the result directly.
    SummaryTile* tile(const QWidget& view, const char* name) {
        return view.findChild<SummaryTile*>(QString::fromLatin1(name));
    }

    // Views made in a test body refer to this state and vault. They are locals of the body, so
    // they are gone before the fixture is destroyed.
    AppStateFixture m_fixture;
    QString m_checking;
    std::vector<QString> m_expenses;
    std::vector<QString> m_topLevel;
};

TEST_F(BudgetViewTest, ShowsTilesChartAndLinesOfTheMonth) {
    const auto today = ledra::LocalDate::today();
    // The budget has to exist before the target is saved, since the item carries its id.
    const ledra::Budget budget = m_fixture.vault().budgets().ensureActiveBudget(today.year);
    (void)m_fixture.vault().budgets().saveBudgetItem(
        ledra::BudgetItem::make(QStringLiteral("ITEM-1"), budget.id, m_topLevel[0], ledra::BudgetCadence::monthly,
                                100_dollars, std::nullopt, false));
    // $150 against a target of $100 leaves -$50 and gives 150%, the figures expected on the line
    // below.
    spend(m_topLevel[0], 150_dollars);
    spend(m_topLevel[1], 120_dollars); // no target: unbudgeted

    BudgetView view(m_fixture.state(), m_fixture.vault());
    view.resize(1100, 900);
    view.show();
    // Showing the view doesn't fill it at once; tiles, lines and chart are read only after the
    // report is there.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.report().has_value(); }));
    EXPECT_TRUE(view.findChild<QAction*>(QStringLiteral("addTargetAction"))->isEnabled());
    EXPECT_EQ(tile(view, "budgetedSpendingTile")->value(), QStringLiteral("$150.00"));
    EXPECT_EQ(tile(view, "budgetedSpendingTile")->subtitle(), QStringLiteral("Planned: $100.00"));
    EXPECT_EQ(tile(view, "budgetedSpendingTile")->tint(), SemanticColor::red);
    EXPECT_EQ(tile(view, "unbudgetedSpendingTile")->value(), QStringLiteral("$120.00"));
    EXPECT_EQ(tile(view, "unbudgetedSpendingTile")->tint(), SemanticColor::orange);
    // No income is recorded, so savings are 0 - (150 + 120) = -270. The plan counts only the one
    // target, 0 - 100 = -100.
    EXPECT_EQ(tile(view, "netSavingsTile")->value(), QStringLiteral("-$270.00"));
    EXPECT_EQ(tile(view, "netSavingsTile")->subtitle(), QStringLiteral("Planned: -$100.00"));
    EXPECT_EQ(tile(view, "netSavingsTile")->tint(), SemanticColor::red);

    const auto lines = view.findChildren<QWidget*>(QStringLiteral("budgetLine"));
    // The second category has spending but no target, so it shows up in the unbudgeted tile and
    // gets no line of its own.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0]->findChild<QLabel*>(QStringLiteral("remainingAmount"))->text(), QStringLiteral("-$50.00"));
    EXPECT_EQ(lines[0]->findChild<QLabel*>(QStringLiteral("percentLabel"))->text(), QStringLiteral("150%"));
    EXPECT_EQ(lines[0]->findChild<QWidget*>(QStringLiteral("progressBar"))->property("barColor").toString(),
              QStringLiteral("red"));
    ASSERT_NE(view.chart(), nullptr);
    auto* bars = qobject_cast<QBarSeries*>(view.chart()->series().front());
    ASSERT_EQ(bars->barSets().size(), 2);
    // The first bar set holds the targets and the second the actual spending, both indexed by
    // category.
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(0), 100.0);
    EXPECT_DOUBLE_EQ(bars->barSets()[1]->at(0), 150.0);
    EXPECT_TRUE(bars->barSets()[1]->isBarSelected(0)); // drawn red: over its target
    EXPECT_TRUE(quillfen::testing::saveArtifact(view, QStringLiteral("budget.png")));
    quillfen::testing::shootChartScreen(view, QStringLiteral("charts-budget.png"));
}

TEST_F(BudgetViewTest, TheChartShowsEightLinesAndSharesALabelBetweenNamesakes) {
    const auto today = ledra::LocalDate::today();
    const ledra::Budget budget = m_fixture.vault().budgets().ensureActiveBudget(today.year);
    auto& categories = m_fixture.vault().categories();
    // Two parents, so that a category named Dining can exist under each. Their chart labels are
    // then equal although their ids differ.
    const auto work = categories.createCategory(QStringLiteral("Work"), std::nullopt, ledra::CategoryKind::expense,
                                                false, std::nullopt);
    const auto home = categories.createCategory(QStringLiteral("Home"), std::nullopt, ledra::CategoryKind::expense,
                                                false, std::nullopt);
    std::vector<QString> ids{
        categories.createCategory(QStringLiteral("Dining"), work.id, ledra::CategoryKind::expense, false, std::nullopt)
            .id,
        categories.createCategory(QStringLiteral("Dining"), home.id, ledra::CategoryKind::expense, false, std::nullopt)
            .id};
    // Nine more categories with the two Dinings make eleven lines, three more than the chart
    // shows.
    for (int i = 0; i < 9; ++i)
        ids.push_back(categories
                          .createCategory(QStringLiteral("Extra %1").arg(i), std::nullopt, ledra::CategoryKind::expense,
                                          false, std::nullopt)
                          .id);
    // Eleven lines, largest spending first: the two Dinings lead.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        (void)m_fixture.vault().budgets().saveBudgetItem(
            ledra::BudgetItem::make(QStringLiteral("LINE-%1").arg(i), budget.id, ids[i], ledra::BudgetCadence::monthly,
                                    10_dollars, std::nullopt, false));
        // Spending falls by a dollar per line, from 200 down to 190. With no ties the order is
        // fixed, and the Dinings come first with 200 and 199.
        spend(ids[i], ledra::MoneyAmount::dollars(static_cast<std::int64_t>(200 - i)));
    }
    BudgetView view(m_fixture.state(), m_fixture.vault());
    view.show();
    // Waits for all eleven lines, not merely for a report.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.report() && view.report()->expenseItems.size() == 11; }));
    ASSERT_NE(view.chart(), nullptr);
    auto* bars = qobject_cast<QBarSeries*>(view.chart()->series().front());
    // The first eight lines, the two Dinings in one pair of bars: seven pairs.
    ASSERT_EQ(bars->barSets()[0]->count(), 7);
    // Namesakes are added up: targets 10 + 10 = 20, spending 200 + 199 = 399.
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(0), 20.0);
    EXPECT_DOUBLE_EQ(bars->barSets()[1]->at(0), 399.0);
}

TEST_F(BudgetViewTest, MovingIntoANewYearCreatesItsEmptyBudget) {
    BudgetView view(m_fixture.state(), m_fixture.vault());
    view.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.report().has_value(); }));
    const std::int64_t year = view.selectedYear();
    // Lands on January from any month: from July the shift is 6, from December it is 1.
    view.shiftMonth(13 - view.selectedMonth()); // January of next year
    EXPECT_EQ(view.selectedYear(), year + 1);
    EXPECT_EQ(view.selectedMonth(), 1);
    EXPECT_EQ(view.monthTitle(), QStringLiteral("January %1").arg(year + 1));
    // The selected month changes at once, but the report follows later. Comparing its year keeps
    // the report of the year just left from satisfying the wait.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.report() && view.report()->year == year + 1; }));
    EXPECT_EQ(view.report()->budget.name, QStringLiteral("%1 Household Budget").arg(year + 1));
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("budgetEmptyState")), nullptr);
    // Stepping back from January must carry into the year before, the reverse of the shift above.
    view.shiftMonth(-1);
    EXPECT_EQ(view.selectedMonth(), 12);
    EXPECT_EQ(view.selectedYear(), year);

    // This test records no spending, so there is nothing to derive targets from and the toast says
    // so.
    view.autoPopulate();
    EXPECT_EQ(m_fixture.state().toastMessage(),
              QStringLiteral("No categorized transactions found in the last 3 months"));
}

TEST_F(BudgetViewTest, TheEditorsSaveEndsInItsToast) {
    BudgetView view(m_fixture.state(), m_fixture.vault());
    view.show();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.report().has_value(); }));
    view.findChild<QAction*>(QStringLiteral("addTargetAction"))->trigger();
    auto* sheet = quillfen::testing::visibleSheet<BudgetItemEditorSheet>(view);
    ASSERT_NE(sheet, nullptr);
    // The field accepts a currency sign and grouping commas; $1,234.50 is stored as 12345000 raw
    // units.
    sheet->findChild<QLineEdit*>(QStringLiteral("amountField"))->setText(QStringLiteral("$1,234.50"));
    sheet->save();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Saved budget target"));
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return view.report() && view.report()->expenseItems.size() == 1; }));
    EXPECT_EQ(view.report()->expenseItems[0].item.monthlyAmount, ledra::MoneyAmount::fromRaw(12345000));
    quillfen::testing::settleClosedSheets();
    // Passing an existing item opens the editor for a change. Saving it untouched still succeeds,
    // with a toast that says updated instead of saved.
    view.editTarget(view.report()->expenseItems[0].item);
    sheet = quillfen::testing::visibleSheet<BudgetItemEditorSheet>(view);
    ASSERT_NE(sheet, nullptr);
    sheet->save();
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Updated budget target"));
}

TEST_F(BudgetViewTest, TheWizardRequestOpensTheBudgetBuilder) {
    const SheetRegistry registry = SheetRegistry::application();
    const auto* make = registry.find(AppSheet::budgetWizard);
    ASSERT_NE(make, nullptr);
    // The factory hands back a plain pointer, which the test takes over and deletes through the
    // unique_ptr.
    std::unique_ptr<QDialog> sheet((*make)(SheetContext{m_fixture.state(), {}, nullptr, {}}));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), QStringLiteral("budgetBuilderWizardSheet"));
    EXPECT_FALSE(m_fixture.state().errorMessage().has_value());
}

TEST_F(BudgetViewTest, EditorChecksItsInputAndStoresMagnitudes) {
    // A fixed year lets the reports below be asked for by month number, whatever day the test
    // runs.
    const ledra::Budget budget = m_fixture.vault().budgets().ensureActiveBudget(2026);
    // Counts the callback the editor makes after a save, to show that refused input never reaches
    // it.
    int saves = 0;
    BudgetItemEditorSheet sheet(m_fixture.state(), m_fixture.vault(), budget, std::nullopt, [&] { ++saves; });
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Add Budget Target"));
    auto* category = sheet.findChild<QComboBox*>(QStringLiteral("categoryPicker"));
    // The first expense category is chosen, whatever comes before it.
    EXPECT_EQ(category->currentData().toString(), m_expenses[0]);
    EXPECT_EQ(sheet.height(), 410);
    auto* amount = sheet.findChild<QLineEdit*>(QStringLiteral("amountField"));
    // Blank and zero count as a missing amount and share one message; text that isn't a number
    // gets its own, which quotes what was typed.
    for (const char* text : {"", "0"}) {
        amount->setText(QString::fromLatin1(text));
        sheet.save();
        EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("errorLabel"))->text(),
                  QStringLiteral("Please enter a positive target amount."));
    }
    amount->setText(QStringLiteral("letters"));
    sheet.save();
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("errorLabel"))->text(),
              QStringLiteral("\u201Cletters\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D "
                             "before the decimals."));
    EXPECT_EQ(saves, 0);
    // The sign is dropped on saving: -250 is accepted and stored as 250.
    amount->setText(QStringLiteral("-250"));
    sheet.save();
    EXPECT_EQ(saves, 1);
    auto report = m_fixture.vault().budgets().fetchMonthReport(2026, 1);
    ASSERT_EQ(report.expenseItems.size(), 1u);
    EXPECT_EQ(report.expenseItems[0].item.monthlyAmount, 250_dollars);

    // Seasonal: letters are refused, a blank month is zero; January's amount is the monthly one; the
    // sheet grows.
    BudgetItemEditorSheet seasonal(m_fixture.state(), m_fixture.vault(), budget, report.expenseItems[0].item, {});
    EXPECT_EQ(seasonal.windowTitle(), QStringLiteral("Edit Budget Target"));
    auto* cadence = seasonal.findChild<QComboBox*>(QStringLiteral("cadencePicker"));
    // Looks the cadence up by its stored value, so the order of the picker's entries doesn't
    // matter.
    cadence->setCurrentIndex(cadence->findData(static_cast<int>(ledra::BudgetCadence::seasonal)));
    EXPECT_EQ(seasonal.height(), 540);
    // Switching to seasonal fills the months from the monthly target. February isn't edited here,
    // so it shows that starting value.
    EXPECT_EQ(seasonal.findChild<QLineEdit*>(QStringLiteral("monthField2"))->text(), QStringLiteral("250.00"));
    seasonal.findChild<QLineEdit*>(QStringLiteral("monthField1"))->setText(QStringLiteral("100"));
    seasonal.findChild<QLineEdit*>(QStringLiteral("monthField3"))->setText(QStringLiteral("abc"));
    seasonal.save();
    EXPECT_EQ(seasonal.findChild<QLabel*>(QStringLiteral("errorLabel"))->text(),
              QStringLiteral("\u201C""abc\u201D is not a number here: type numbers as in 1,234.56, with \u201C.\u201D "
                             "before the decimals."));
    // The refused save stored nothing, not even the valid January amount: March still reports the
    // old 250.
    EXPECT_EQ(m_fixture.vault().budgets().fetchMonthReport(2026, 3).expenseItems[0].item.monthlyAmount, 250_dollars);
    seasonal.findChild<QLineEdit*>(QStringLiteral("monthField3"))->clear();
    seasonal.save();
    report = m_fixture.vault().budgets().fetchMonthReport(2026, 3);
    ASSERT_EQ(report.expenseItems.size(), 1u);
    EXPECT_EQ(report.expenseItems[0].item.monthlyAmount, 100_dollars);
    // The month fields count from 1 and the decoded amounts from 0, so index 2 is March, the month
    // left blank.
    EXPECT_EQ(report.expenseItems[0].item.decodedSeasonalAmounts()[2], ledra::MoneyAmount());

    // No category chosen: that is said before a bad amount.
    BudgetItemEditorSheet none(m_fixture.state(), m_fixture.vault(), budget, std::nullopt, {});
    // The amount is blank as well, so two things are wrong at once and the message shows which is
    // checked first.
    none.findChild<QComboBox*>(QStringLiteral("categoryPicker"))->setCurrentIndex(-1);
    none.save();
    EXPECT_EQ(none.findChild<QLabel*>(QStringLiteral("errorLabel"))->text(),
              QStringLiteral("Please select a category."));
}

// The category picker takes typing and finds any part of a name: "groc" offers the groceries line
// wherever it sits in the list.
TEST_F(BudgetViewTest, TheEditorsCategoryPickerFindsAnyPartOfAName) {
    const ledra::Budget budget = m_fixture.vault().budgets().ensureActiveBudget(2026);
    QWidget window;
    window.resize(1600, 1000);
    window.show();
    auto* sheet = new BudgetItemEditorSheet(m_fixture.state(), m_fixture.vault(), budget, std::nullopt, {}, &window);
    sheet->show();
    auto* category = sheet->findChild<QComboBox*>(QStringLiteral("categoryPicker"));
    ASSERT_TRUE(category->isEditable());
    // Matches the end of the text, since an entry may carry its parent's name in front.
    int groceries = -1;
    for (int i = 0; i < category->count(); ++i)
        if (category->itemText(i).endsWith(QStringLiteral("Groceries")))
            groceries = i;
    ASSERT_GE(groceries, 0) << "the seeded categories hold groceries";
    category->setFocus();
    // With the old text selected, the first key replaces it; otherwise the letters would be added
    // to the category already shown.
    category->lineEdit()->selectAll();
    QTest::keyClicks(category->lineEdit(), QStringLiteral("groc"));
    QCompleter* completer = category->completer();
    ASSERT_TRUE(completer->popup()->isVisible());
    EXPECT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), category->itemText(groceries));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // Saving a pixmap doesn't create missing folders, so the folder is made first.
    QDir().mkpath(folder);
    // The sheet with the list of matches drawn where it opened.
    QPixmap shot = sheet->grab();
    {
        // The list of matches is a window of its own and isn't part of the sheet's grab. It is
        // painted in at the difference of the two global positions. The inner block ends the
        // painter before the picture is saved.
        QPainter painter(&shot);
        painter.drawPixmap(completer->popup()->mapToGlobal(QPoint()) - sheet->mapToGlobal(QPoint()),
                           completer->popup()->grab());
    }
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/budget-target-editor.png")));
    // Down moves to the single match and Return accepts it, which must also change the picker's
    // current index, not just its text.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(category->currentIndex(), groceries);
    // The editor has no scroll area: at 1600x1000 and over the least window it is as large as its
    // layout needs.
    quillfen::sheetshots::expectWholeAt1600AndUncutAtLeast(*sheet, QStringLiteral("budget-editor"));
    // Deleting the sheet takes it off its parent's list of children, so the window doesn't delete
    // it a second time.
    delete sheet;
}

} // namespace
