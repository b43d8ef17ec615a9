// Step 2 of the reconciliation by keys: Space ticks and unticks the line the keyboard is on, which
// stays on the list as "Show Unchecked Only" takes ticked lines away; Tab goes from the list on
// through the buttons and round, Finish Reconciliation among them once the difference is zero;
// Return finishes then and only then.

#include "AccountScreensTestSupport.h"
#include "TabWalkTestSupport.h"
#include "Views/Common/TabPolicy.h"
#include "Views/Ledger/ReconciliationWizardSheet.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace quillfen::screentest;
using ledra::MoneyAmount;
using quillfen::testing::tabWalk;

namespace {

TEST(ReconciliationKeysTest, TheMatchingStepIsTickedAndFinishedByKeys) {
    quillfen::installTabPolicy();
    std::unique_ptr<ledra::LedraVault> vault = ledra::LedraVault::makeInMemory();
    const ledra::Account account = createAccount(*vault, {.openingBalance = MoneyAmount::dollars(1000)});
    // 1,000.00 + 200.00 - 30.00 - 70.00 = 1,100.00 on the statement.
    for (const auto& [amount, day] : {std::pair{MoneyAmount::dollars(200), 1}, std::pair{MoneyAmount::dollars(-30), 5},
                                      std::pair{MoneyAmount::dollars(-70), 10}})
        (void)insertLine(*vault, account.id, {.amount = amount, .date = ledra::LocalDate(2024, 4, day)});
    std::vector<QString> finished;
    quillfen::ReconciliationWizardSheet sheet(*vault, vault->accounts().fetchSummary(account.id),
                                              [&](const QString& message) { finished.push_back(message); });
    ASSERT_TRUE(quillfen::testing::showForKeys(sheet));
    auto* ending = child<QLineEdit>(sheet, "endingBalanceField");
    ending->setFocus(Qt::TabFocusReason);
    type(ending, QStringLiteral("1100"));
    QTest::keyClick(ending, Qt::Key_Return);
    auto* table = child<QTableView>(sheet, "candidateTable");
    ASSERT_TRUE(table->isVisible());
    const auto shown = [&](const char* name) { return child<QLabel>(sheet, name)->text(); };

    child<QWidget>(sheet, "selectThroughDateButton")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(tabWalk(3), (QStringList{"Select All Through Statement Date", "Show Unchecked Only", "candidateTable"}));
    EXPECT_EQ(table->currentIndex().row(), 0) << "Tab into the list puts the keyboard on its first line";
    EXPECT_TRUE(table->selectionModel()->isRowSelected(0, {})) << "and marks it";
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(shown("countLabel"), QStringLiteral("1 of 3 cleared"));
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(shown("countLabel"), QStringLiteral("0 of 3 cleared"));
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_TRUE(table->selectionModel()->isRowSelected(1, {}));
    // Return presses nothing while the statement still differs.
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_TRUE(sheet.isVisible());

    // With only the unchecked lines shown, each tick takes its line away and the keyboard stays
    // where it was, on the line that came up into its place.
    QTest::keyClick(table, Qt::Key_Backtab);
    ASSERT_EQ(quillfen::testing::fieldName(QApplication::focusWidget()), QStringLiteral("Show Unchecked Only"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), table);
    for (const int left : {2, 1, 0}) {
        QTest::keyClick(table, Qt::Key_Space);
        EXPECT_EQ(table->model()->rowCount(), left);
        if (left > 0) {
            EXPECT_TRUE(table->currentIndex().isValid());
        }
    }
    EXPECT_EQ(shown("countLabel"), QStringLiteral("3 of 3 cleared"));
    EXPECT_EQ(shown("differenceValue"), QStringLiteral("$0.00"));

    // Balanced: Tab reaches Finish Reconciliation and goes on past it, round to the list.
    EXPECT_EQ(tabWalk(7), (QStringList{"candidateTable", "Finish Reconciliation", "Postpone", "Cancel",
                                       "Select All Through Statement Date", "Show Unchecked Only", "candidateTable"}));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(finished, std::vector<QString>{QStringLiteral("Reconciled Everyday Checking")});
    EXPECT_FALSE(sheet.isVisible());
    const ledra::AccountSummary summary = vault->accounts().fetchSummary(account.id);
    EXPECT_EQ(summary.reconciledBalance, MoneyAmount::dollars(1100));
}

} // namespace
