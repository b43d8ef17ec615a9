/*
 * Drives the two-step reconciliation sheet through its named child widgets on an in-memory vault,
 * and checks both what it shows and what it leaves in the database. The fixture seeds an account
 * with two lines and gives the sheet two callbacks: one collects the closing messages, the other
 * collects the questions asked and returns a preset answer. Tests that go past step one call
 * continueWith, may tick candidates with clickRow, and end by finishing, adjusting, cancelling or
 * postponing. lineCount reads the transactions table itself, so posted and withdrawn entries show
 * up independently of the widgets.
 */
#include "Views/Ledger/ReconciliationWizardSheet.h"

#include "AccountScreensTestSupport.h"
#include "ViewModels/Ledger/ReconciliationCandidatesModel.h"
#include "ViewModels/Ledger/ReconciliationViewModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <QApplication>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::screentest;
using ledra::MoneyAmount;
using ledra::TransactionStatus;

namespace {

class ReconciliationWizardSheetTest : public ::testing::Test {
protected:
    // The amounts in the tests build on these: $1,000.00 opening, an uncleared deposit of $200.00
    // and a cleared fee of $30.00. That makes a cleared balance of $970.00, and $1,170.00 once the
    // deposit is ticked too.
    void SetUp() override {
        m_account = createAccount(*m_vault, {.name = QStringLiteral("Everyday Checking"),
                                             .type = ledra::AccountType::savings,
                                             .openingBalance = MoneyAmount::dollars(1000),
                                             .interestRate = 2.4});
        m_deposit = insertLine(*m_vault, m_account.id, {.amount = MoneyAmount::dollars(200)});
        m_fee = insertLine(*m_vault, m_account.id,
                           {.amount = MoneyAmount::dollars(-30), .status = TransactionStatus::cleared});
    }

    // The summary is fetched at the moment of the call, so a second sheet in the same test starts
    // from what the first one left in the vault. The sheet is shown because isVisible() on its
    // children is false while their window is hidden.
    std::unique_ptr<ReconciliationWizardSheet> makeSheet() {
        auto sheet = std::make_unique<ReconciliationWizardSheet>(
            *m_vault, m_vault->accounts().fetchSummary(m_account.id),
            [this](const QString& message) { m_finished.push_back(message); });
        // The answer is read when the question comes up, so a test can set m_answer between two
        // clicks on the same sheet.
        sheet->setConfirmHandler([this](QWidget*, const ConfirmationRequest& request) {
            m_asked.push_back(request);
            return m_answer;
        });
        sheet->show();
        return sheet;
    }

    // Continue with the statement's ending balance and optional entries.
    static void continueWith(QWidget& sheet, const QString& ending, const QString& interest = {},
                             const QString& charge = {}) {
        type(child<QLineEdit>(sheet, "endingBalanceField"), ending);
        // Interest and charge left empty post nothing: with just an ending balance typed, the
        // account still has its two seeded lines on step two.
        type(child<QLineEdit>(sheet, "interestEarnedField"), interest);
        type(child<QLineEdit>(sheet, "serviceChargeField"), charge);
        child<QPushButton>(sheet, "continueButton")->click();
    }

    // Finds the row by transaction id, so the tests don't depend on the order of the candidates.
    // The click toggles the tick, so clicking a line that is already cleared unticks it. An id
    // without a row is recorded as a failure, but the calling test runs on.
    static void clickRow(QWidget& sheet, const QString& transactionId) {
        auto* table = child<QTableView>(sheet, "candidateTable");
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex index = table->model()->index(row, 3);
            if (index.data(ReconciliationCandidatesModel::TransactionIdRole).toString() != transactionId)
                continue;
            // visualRect gives viewport coordinates, and an item view takes its mouse events on
            // the viewport, so the click has to go there and not to the table.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
            return;
        }
        ADD_FAILURE() << "no row for " << transactionId.toStdString();
    }

    // Counts the account's rows in the database, whatever their status. The cast to size_t lets
    // the result be compared with unsigned literals.
    size_t lineCount() {
        return m_vault->dbWriter().read([&](ledra::Connection& c) {
            return static_cast<size_t>(
                c.fetchInt("SELECT COUNT(*) FROM transactions WHERE account_id = ?1", {m_account.id}).value_or(0));
        });
    }

    std::unique_ptr<ledra::LedraVault> m_vault = ledra::LedraVault::makeInMemory();
    ledra::Account m_account;
    QString m_deposit;
    QString m_fee;
    std::vector<QString> m_finished;
    std::vector<ConfirmationRequest> m_asked;
    // Refuses by default; a test that wants a question agreed to must set this first.
    bool m_answer = false;
};

TEST_F(ReconciliationWizardSheetTest, StepOneNeedsAnEndingBalanceAndOffersTheInterestEstimate) {
    auto sheet = makeSheet();
    EXPECT_EQ(child<QLabel>(*sheet, "titleLabel")->text(), QStringLiteral("Reconcile Everyday Checking"));
    EXPECT_EQ(child<QLabel>(*sheet, "subtitleLabel")->text(), QStringLiteral("Step 1 of 2 \u2014 Statement Summary"));
    EXPECT_EQ(child<QLabel>(*sheet, "startingBalanceValue")->text(), QStringLiteral("$1,000.00"));
    // The proposed ending balance is the cleared one: 1,000.00 - 30.00 = 970.00, with the
    // uncleared deposit left out.
    EXPECT_EQ(child<QLineEdit>(*sheet, "endingBalanceField")->text(), QStringLiteral("970.00"));
    // The caret starts in the statement date; the sections' fields start on one line.
    EXPECT_TRUE(child<QWidget>(*sheet, "statementDateEdit")->isAncestorOf(sheet->focusWidget()));
    // Lets the pending layout events run, since the x positions compared below are not final
    // before that.
    QCoreApplication::processEvents();
    // Positions are mapped to the sheet because x() is relative to a widget's own parent, and the
    // compared fields may sit in different ones.
    const auto left = [&](const char* name) { return child<QWidget>(*sheet, name)->mapTo(sheet.get(), QPoint()).x(); };
    EXPECT_EQ(left("startingBalanceValue"), left("endingBalanceField"));
    EXPECT_EQ(left("endingBalanceField"), left("serviceChargeField"));

    ASSERT_TRUE(child<QWidget>(*sheet, "interestHintRow")->isVisible());
    EXPECT_EQ(child<QLabel>(*sheet, "interestHintLabel")->text(),
              QStringLiteral("Est. monthly interest at 2.40% APY on $1,000.00"));
    auto* fill = child<QPushButton>(*sheet, "fillHintButton");
    // One month of 2.40% on the starting balance: 1,000.00 * 0.024 / 12 = 2.00. The cleared fee
    // does not lower the base.
    EXPECT_EQ(fill->text(), QStringLiteral("Fill $2.00"));
    fill->click();
    EXPECT_EQ(child<QLineEdit>(*sheet, "interestEarnedField")->text(), QStringLiteral("2.00"));

    type(child<QLineEdit>(*sheet, "endingBalanceField"), QStringLiteral("nine hundred"));
    child<QPushButton>(*sheet, "continueButton")->click();
    EXPECT_TRUE(child<QLabel>(*sheet, "statementErrorLabel")->isVisible());
    EXPECT_EQ(child<QLabel>(*sheet, "statementErrorLabel")->text(),
              QStringLiteral("Please enter a valid statement ending balance."));
    EXPECT_TRUE(child<QWidget>(*sheet, "statementStep")->isVisible());
    // The interest field already holds 2.00 here, so a count of two shows that the ending balance
    // is checked before anything is posted.
    EXPECT_EQ(lineCount(), 2u);
}

TEST_F(ReconciliationWizardSheetTest, TicksMoveTheMetricsAndFinishNeedsAZeroDifference) {
    auto sheet = makeSheet();
    // 1,170.00 is 1,000.00 + 200.00 - 30.00, the balance with both lines cleared, so ticking the
    // deposit is what closes the gap.
    continueWith(*sheet, QStringLiteral("1170"));
    EXPECT_EQ(child<QLabel>(*sheet, "subtitleLabel")->text(),
              QStringLiteral("Step 2 of 2 \u2014 Match Cleared Transactions"));
    EXPECT_EQ(child<QLabel>(*sheet, "countLabel")->text(), QStringLiteral("1 of 2 cleared"));
    EXPECT_EQ(child<QLabel>(*sheet, "clearedItemsMetric")->text(), QStringLiteral("-$30.00"));
    // The fee is already ticked, so the difference is 1,170.00 - 970.00 = 200.00.
    EXPECT_EQ(child<QLabel>(*sheet, "differenceValue")->text(), QStringLiteral("$200.00"));
    auto* finish = child<QPushButton>(*sheet, "finishButton");
    auto* adjust = child<QPushButton>(*sheet, "finishWithAdjustmentButton");
    EXPECT_FALSE(finish->isEnabled());
    EXPECT_TRUE(adjust->isVisible());

    clickRow(*sheet, m_deposit);
    EXPECT_EQ(child<QLabel>(*sheet, "countLabel")->text(), QStringLiteral("2 of 2 cleared"));
    // Both lines are ticked now: 200.00 - 30.00 = +170.00, which on top of the opening 1,000.00
    // meets the statement.
    EXPECT_EQ(child<QLabel>(*sheet, "clearedItemsMetric")->text(), QStringLiteral("+$170.00"));
    EXPECT_EQ(child<QLabel>(*sheet, "clearedBalanceMetric")->text(), QStringLiteral("$1,170.00"));
    EXPECT_EQ(child<QLabel>(*sheet, "differenceValue")->text(), QStringLiteral("$0.00"));
    EXPECT_TRUE(finish->isEnabled());
    EXPECT_FALSE(adjust->isVisible());

    child<QCheckBox>(*sheet, "showUncheckedOnlyCheck")->click();
    // The filter hides ticked rows, so the table is empty, while the count below still covers all
    // candidates and not just the visible rows.
    EXPECT_EQ(child<QTableView>(*sheet, "candidateTable")->model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(*sheet, "countLabel")->text(), QStringLiteral("2 of 2 cleared"));

    finish->click();
    EXPECT_EQ(m_finished, std::vector<QString>{QStringLiteral("Reconciled Everyday Checking")});
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ReconciliationWizardSheetTest, TheAdjustmentIsPostedOnlyAfterTheAlertIsConfirmed) {
    auto sheet = makeSheet();
    // 982.34 - 970.00 leaves the 12.34 that the question must name.
    continueWith(*sheet, QStringLiteral("982.34"));
    auto* adjust = child<QPushButton>(*sheet, "finishWithAdjustmentButton");
    // m_answer is still false, so this click is the refusal: the sheet stays open and no line is
    // added.
    adjust->click();
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].title, QStringLiteral("Create Balance Adjustment?"));
    EXPECT_EQ(m_asked[0].message, QStringLiteral("Your statement still differs by $12.34. Quillfen can post an "
                                                 "automatic Balance Adjustment entry to reconcile to zero."));
    EXPECT_EQ(m_asked[0].confirmLabel, QStringLiteral("Post Adjustment & Finish"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(lineCount(), 2u);

    m_answer = true;
    adjust->click();
    EXPECT_EQ(m_finished, std::vector<QString>{QStringLiteral("Reconciled Everyday Checking with adjustment")});
    EXPECT_EQ(lineCount(), 3u);
    // 1,000.00 - 30.00 + 12.34 = 982.34. The unticked deposit stays out of the reconciled balance.
    EXPECT_EQ(m_vault->accounts().fetchSummary(m_account.id).reconciledBalance, MoneyAmount::cents(98234));
}

TEST_F(ReconciliationWizardSheetTest, CancellingAfterContinueTakesBackThePostedInterestAndFee) {
    // Both rounds share one vault, so the second also relies on the first having taken its entries
    // back; otherwise its count of four would be off.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        auto sheet = makeSheet();
        continueWith(*sheet, QStringLiteral("970"), QStringLiteral("2.00"), QStringLiteral("5"));
        // Two seeded lines plus the interest and the service charge, posted as soon as step two
        // opens.
        ASSERT_EQ(lineCount(), 4u);
        // The typed statement is asked about first; agreed to, it goes with what it posted.
        m_asked.clear();
        m_answer = true;
        if (byEscape)
            QTest::keyClick(sheet.get(), Qt::Key_Escape);
        else
            child<QPushButton>(*sheet, "matchCancelButton")->click();
        ASSERT_EQ(m_asked.size(), 1u);
        EXPECT_EQ(m_asked[0].title, QStringLiteral("Discard Changes?"));
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
        EXPECT_EQ(lineCount(), 2u);
        EXPECT_TRUE(m_finished.empty());
    }
}

TEST_F(ReconciliationWizardSheetTest, PostponeKeepsTheTicksAsClearedAndSaysSo) {
    auto sheet = makeSheet();
    continueWith(*sheet, QStringLiteral("970"), QStringLiteral("2.00"));
    clickRow(*sheet, m_deposit);
    // The fee was cleared beforehand, so this click unticks it.
    clickRow(*sheet, m_fee);
    child<QPushButton>(*sheet, "postponeButton")->click();
    EXPECT_EQ(m_finished,
              std::vector<QString>{QStringLiteral("Reconciliation postponed \u2014 cleared checkmarks saved")});
    EXPECT_FALSE(sheet->isVisible());
    const ledra::AccountSummary summary = m_vault->accounts().fetchSummary(m_account.id);
    // 1,000.00 + 200.00 + 2.00 = 1,202.00; the unticked fee of 30.00 no longer counts.
    EXPECT_EQ(summary.clearedBalance, MoneyAmount::dollars(1202)); // the deposit and the interest
    // Unlike cancelling, postponing keeps the interest that was posted on Continue.
    EXPECT_EQ(lineCount(), 3u);
}

} // namespace
