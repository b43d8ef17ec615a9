/*
 * Walks the budget builder through its three steps, income, categories and review, and checks the
 * proposal the sheet holds next to what its widgets show. Edits to the income or the category
 * switches change the planned figures, and applying writes the budget rows, raises a toast and
 * runs the callback that the fixture counts. The remaining tests cover Tab order, the footer
 * buttons that are replaced at each step, and failures provoked by altering the database
 * underneath the sheet.
 */
#include "Views/Wizards/BudgetBuilderWizardSheet.h"

#include "Views/Wizards/WizardFrame.h"
#include "Views/Wizards/WizardWidgets.h"
#include "TabWalkTestSupport.h"
#include "WizardSheetTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using quillfen::BudgetBuilderWizardSheet;
using quillfen::SummaryPill;
using Step = BudgetBuilderWizardSheet::Step;
using ledra::MoneyAmount;

namespace {

class BudgetBuilderWizardSheetTest : public quillfen::testing::WizardSheetTest {
protected:
    // The callback captures the fixture, so a sheet must not outlive its test; each test holds its
    // own in a local unique_ptr.
    std::unique_ptr<BudgetBuilderWizardSheet> makeSheet() {
        return std::make_unique<BudgetBuilderWizardSheet>(m_fixture.state(), m_fixture.vault(),
                                                          [this] { ++m_applied; });
    }

    // Times the sheet has reported an applied budget: one after a success, none after a cancel or
    // a failed apply.
    int m_applied = 0;
};

TEST_F(BudgetBuilderWizardSheetTest, StepsRibbonAndScaling) {
    auto sheet = makeSheet();
    ASSERT_TRUE(sheet->proposal().has_value());
    EXPECT_EQ(child<QLabel>(*sheet, "wizardStepCounter")->text(), QStringLiteral("Step 1 of 3"));
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("detectedIncomeNote")), nullptr);
    EXPECT_EQ(child<SummaryPill>(*sheet, "ribbonIncome")->value(), QStringLiteral("$7,500.00"));
    screenshot(*sheet, QStringLiteral("budget-income.png"));

    // Income is kept to the cent and rounded, not cut: 1234.567 becomes 1,234.57, which is 123457
    // cents.
    type(child<QLineEdit>(*sheet, "monthlyIncomeField"), QStringLiteral("1234.567"));
    EXPECT_EQ(sheet->proposal()->monthlyNetIncome, MoneyAmount::cents(123457));
    // Text that a number parser may accept as infinity must not reach the proposal, so the last
    // good income stays.
    type(child<QLineEdit>(*sheet, "monthlyIncomeField"), QStringLiteral("inf"));
    EXPECT_EQ(sheet->proposal()->monthlyNetIncome, MoneyAmount::cents(123457));
    type(child<QLineEdit>(*sheet, "monthlyIncomeField"), QStringLiteral("10000"));
    // Typing changes the income; the button rescales the targets. Housing, for example, goes from
    // 1,875 to 1,875 x 8,000 / 6,150, about 2,439, and rounds to 2,450. Rounding each row by
    // itself is why the total ends at 8,050 and not at 8,000.
    child<QPushButton>(*sheet, "recalculateButton")->click();
    for (const ledra::BudgetWizardCategoryRow& row : sheet->proposal()->rows)
        EXPECT_EQ(row.suggestedMonthlyAmount.rawValue() % (25 * MoneyAmount::kScale), 0);
    // At the default 7,500 the eleven shares come to 6,150 (1,875 housing; 450, 375, 825, 375, 300,
    // 525, 225, 375, 450, 375); scaled to 80 % of 10,000 and each rounded to 25 they are 2,450,
    // 575, 500, 1,075, 500, 400, 675, 300, 500, 575 and 500: 8,050.
    EXPECT_EQ(sheet->plannedExpenses(), MoneyAmount::dollars(8050));
    // An income of 10,000 less 8,050 planned leaves 1,950 over, hence green.
    EXPECT_EQ(child<SummaryPill>(*sheet, "ribbonSurplus")->tint(), SummaryPill::Tint::green);

    // The pill names count from zero while the counter shown to the user counts from one.
    child<QPushButton>(*sheet, "wizardStepPill1")->click();
    EXPECT_EQ(child<QLabel>(*sheet, "wizardStepCounter")->text(), QStringLiteral("Step 2 of 3"));
    QStringList buckets;
    // Group box titles write a literal ampersand as two, because Qt reads a single one as a
    // keyboard shortcut marker; it is undone here to compare the visible text.
    for (QGroupBox* box : sheet->findChildren<QGroupBox*>(QStringLiteral("bucketBox")))
        buckets << box->title().replace(QStringLiteral("&&"), QStringLiteral("&"));
    EXPECT_EQ(buckets, (QStringList{"Fixed Essentials", "Everyday Living", "Lifestyle & Fun"}));
    const MoneyAmount before = sheet->plannedExpenses();
    sheet->findChildren<QCheckBox*>(QStringLiteral("includeCheck")).front()->setChecked(false);
    EXPECT_LT(sheet->plannedExpenses(), before);
    // Leaving out the first row, housing at 2,450, leaves 5,600.
    EXPECT_EQ(child<SummaryPill>(*sheet, "ribbonSpending")->value(), QStringLiteral("$5,600.00"));
    screenshot(*sheet, QStringLiteral("budget-categories.png"));

    child<QPushButton>(*sheet, "wizardStepPill2")->click();
    QStringList values;
    for (QLabel* value : sheet->findChildren<QLabel*>(QStringLiteral("summaryValue")))
        values << value->text();
    ASSERT_EQ(values.size(), 5);
    // Ten of the eleven rows are left after the first was switched off.
    EXPECT_EQ(values[0], QStringLiteral("10 categories"));
    screenshot(*sheet, QStringLiteral("budget-review.png"));

    child<QPushButton>(*sheet, "applyBudgetButton")->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    // The row left out is saved too: the review counts ten included categories, but all eleven
    // rows get a budget item.
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Saved 11 budget targets"));
    EXPECT_EQ(m_applied, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM budget_items"), 11);
}

// Tab takes each step's fields in the order they are read: a category line's switch, its
// rollover and its target, then the next line's.
TEST_F(BudgetBuilderWizardSheetTest, TabFollowsEachStepsRowsInReadingOrder) {
    auto sheet = makeSheet();
    ASSERT_TRUE(sheet->proposal().has_value());
    ASSERT_TRUE(quillfen::testing::showForKeys(*sheet));
    // One category line's three stops. Three lines in a row, nine stops, are enough to show that
    // Tab finishes a line before it enters the next.
    const QStringList line = {"includeCheck", "Rollover", "targetField"};
    const struct {
        Step step;
        QStringList fields;
    } steps[] = {
        {Step::income, {"Monthly Net Income ($):", "Recalculate 50/30/20 Targets"}},
        {Step::categories, line + line + line},
    };
    for (const auto& [step, fields] : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        sheet->setStep(step);
        // The walk starts at the field that has the focus and reports it first, so the focus must
        // be on the first expected field beforehand.
        ASSERT_TRUE(quillfen::testing::focusField(*sheet->frame()->stepContent(), fields.front()));
        EXPECT_EQ(quillfen::testing::tabWalk(static_cast<int>(fields.size())), fields);
    }
}

TEST_F(BudgetBuilderWizardSheetTest, TheFooterStepsBackAndForthAndHidesTheButtonsItReplaces) {
    auto sheet = makeSheet();
    sheet->show();
    QCoreApplication::processEvents();
    // A QPointer turns null when its button is deleted, so these can still be examined after the
    // step change, whether the old buttons are gone or merely hidden.
    const QPointer<QPushButton> cancel = child<QPushButton>(*sheet, "cancelButton");
    const QPointer<QPushButton> next = child<QPushButton>(*sheet, "continueButton");
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Continue", "Cancel"}));
    EXPECT_TRUE(next->isDefault());
    next->click();
    EXPECT_EQ(sheet->step(), Step::categories);
    // Still waiting for their deletion, the first step's buttons no longer show.
    for (const QPointer<QPushButton>& replaced : {cancel, next})
        EXPECT_TRUE(replaced.isNull() || replaced->isHidden());
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Back", "Continue"}));

    // Return presses the default button.
    QCoreApplication::processEvents();
    // The key goes to the sheet and not to a button, so it is QDialog that picks the default
    // button, here the Continue of the second step.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_EQ(sheet->step(), Step::review);
    EXPECT_EQ(footerButtons(*sheet), (QStringList{"Back", "Apply Budget Targets"}));
    EXPECT_TRUE(child<QPushButton>(*sheet, "applyBudgetButton")->isDefault());
    child<QPushButton>(*sheet, "backButton")->click();
    EXPECT_EQ(sheet->step(), Step::categories);
    footerButtons(*sheet);
    // Looked up afresh, since the Back button of the step before was replaced along with its
    // footer.
    child<QPushButton>(*sheet, "backButton")->click();
    EXPECT_EQ(sheet->step(), Step::income);
    footerButtons(*sheet);
    child<QPushButton>(*sheet, "cancelButton")->click();
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(m_applied, 0);
}

TEST_F(BudgetBuilderWizardSheetTest, AFailedApplyShowsItsSentenceAndAFailedBuildOffersTryAgain) {
    auto sheet = makeSheet();
    // Makes each insert into budget_items fail inside SQLite, so the apply breaks partway through
    // its writes.
    craft("CREATE TRIGGER refuse BEFORE INSERT ON budget_items BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    sheet->setStep(Step::review);
    child<QPushButton>(*sheet, "applyBudgetButton")->click();
    EXPECT_EQ(sheet->step(), Step::review);
    EXPECT_TRUE(sheet->frame()->errorMessage().has_value());
    EXPECT_FALSE(m_fixture.state().toastMessage().has_value());
    EXPECT_EQ(m_applied, 0);
    // No budget is left without its items: the failed apply leaves nothing behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM budgets"), 0);

    // With its table gone the proposal cannot be built, yet the sheet still opens, holding no
    // proposal and an error with a button to try again.
    craft("ALTER TABLE categories RENAME TO categories_gone");
    auto broken = makeSheet();
    EXPECT_FALSE(broken->proposal().has_value());
    EXPECT_TRUE(broken->frame()->errorMessage().has_value());
    // The table must be back before the retry, which then builds the proposal in the same sheet
    // and clears the error.
    craft("ALTER TABLE categories_gone RENAME TO categories");
    child<QPushButton>(*broken, "tryAgainButton")->click();
    EXPECT_TRUE(broken->proposal().has_value());
    EXPECT_FALSE(broken->frame()->errorMessage().has_value());
}

} // namespace
