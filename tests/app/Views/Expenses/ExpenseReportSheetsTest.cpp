// The expense screen's three sheets: the report editor, adding expenses and matching a
// reimbursement deposit, each on its own and as the screen presents it.
#include "ExpenseTestSupport.h"

#include "Views/Expenses/AddExpenseCandidatesSheet.h"
#include "Views/Expenses/ExpenseReportEditorSheet.h"
#include "Views/Expenses/MatchReimbursementDepositSheet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::testing;
using ledra::LocalDate;

namespace {

// An absent label and a hidden one both give an empty string, so an empty result means that no
// error is on show. It asks isHidden rather than isVisible because most sheets here are never
// shown, and Qt reports each child of an unshown window as not visible.
QString errorText(const QWidget& sheet) {
    const auto* label = sheet.findChild<QLabel*>(QStringLiteral("errorLabel"));
    return label && !label->isHidden() ? label->text() : QString();
}

// All three sheets name their main button alike, so one lookup serves them. Callers use the
// pointer unchecked. Note that click() on a disabled button does nothing, so a test that clicks
// also relies on the button being enabled.
QPushButton* primary(const QWidget& sheet) { return sheet.findChild<QPushButton*>(QStringLiteral("primaryButton")); }

// GoogleTest builds a new object for each test, so no report or transaction carries over. Tests
// seed the store through m_fixture, then drive a sheet either directly with a callback or through
// ExpenseReportsView, and at the end read the store back to see what was really written.
class ExpenseSheetsTest : public ::testing::Test {
protected:
    // Takes a new snapshot on each call, so the result is what the store holds now and not what a
    // sheet was built with. Call it again after a write instead of keeping an old summary.
    ledra::ExpenseReportSummary summaryOf(const QString& reportId) {
        for (const auto& summary : m_fixture.expenses().fetchDashboardSnapshot().reports)
            if (summary.report.id == reportId)
                return summary;
        // FAIL() would not compile here, because it returns without a value. ADD_FAILURE marks the
        // test as failed and lets the function go on to return an empty summary.
        ADD_FAILURE() << "no such report";
        return {};
    }

    ExpenseScreenFixture m_fixture;
};

// --- Report editor ---------------------------------------------------------------------------

TEST_F(ExpenseSheetsTest, EditorRefusesABlankTitleAndStoresTrimmedTextsWithoutEmptyOnes) {
    // A list rather than a single value: its size of 1 further down shows that the refused click
    // never reached the callback and the accepted one reached it once.
    std::vector<ledra::ExpenseReport> saved;
    ExpenseReportEditorSheet sheet(m_fixture.vault(), std::nullopt,
                                   [&](const ledra::ExpenseReport& r) { saved.push_back(r); });
    EXPECT_EQ(primary(sheet)->text(), QStringLiteral("Create Report"));
    EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("New Expense Report"));
    // Blanks and a line break rather than an empty text, so a check made before trimming would let
    // it pass.
    sheet.findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(QStringLiteral(" \n "));
    primary(sheet)->click();
    EXPECT_EQ(errorText(sheet), QStringLiteral("Please enter a title for the expense report."));
    EXPECT_TRUE(m_fixture.expenses().fetchAllReports().empty());

    sheet.findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(QStringLiteral("  Q4 Travel \n"));
    // Optional texts that are blank after trimming are stored as no value, not as an empty string.
    // The notes below follow the same rule with line breaks only.
    sheet.findChild<QLineEdit*>(QStringLiteral("employerField"))->setText(QStringLiteral("   "));
    sheet.findChild<QPlainTextEdit*>(QStringLiteral("notesField"))->setPlainText(QStringLiteral("\n\n"));
    primary(sheet)->click();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].title, QStringLiteral("Q4 Travel"));
    EXPECT_EQ(saved[0].employerOrClient, std::nullopt);
    EXPECT_EQ(saved[0].notes, std::nullopt);
    // The test never touches the status picker, so this is the default for a new report, and a
    // draft gets no submitted date.
    EXPECT_EQ(saved[0].status, ledra::ExpenseReportStatus::draft);
    EXPECT_EQ(saved[0].submittedDate, std::nullopt);
    // A single lower-case letter in the id would make it differ from its upper-cased self.
    EXPECT_EQ(saved[0].id, saved[0].id.toUpper());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(ExpenseSheetsTest, EditorOnlyEverAddsStatusDates) {
    // The first two dates are what the report holds before the edit, chosen is the status picked
    // in the sheet, and the last two are what must be stored after saving.
    struct Case {
        const char* name;
        std::optional<LocalDate> submitted, reimbursed;
        ledra::ExpenseReportStatus chosen;
        std::optional<LocalDate> expectSubmitted, expectReimbursed;
    };
    const LocalDate earlier(2024, 2, 1);
    const LocalDate today = LocalDate::today();
    // A status stamps only its own date, and only where none is stored. Reimbursed on a report
    // without dates gives today as the reimbursed date and leaves submitted empty, while a report
    // that already has 2024-02-01 keeps it. Going back to draft clears nothing.
    const Case cases[] = {
        {"submitted stamps today", {}, {}, ledra::ExpenseReportStatus::submitted, today, {}},
        {"draft keeps a submitted date", earlier, {}, ledra::ExpenseReportStatus::draft, earlier, {}},
        {"reimbursed alone", {}, {}, ledra::ExpenseReportStatus::reimbursed, {}, today},
        {"reimbursed keeps the old date", earlier, earlier, ledra::ExpenseReportStatus::reimbursed, earlier, earlier},
        {"partially adds none", {}, {}, ledra::ExpenseReportStatus::partiallyReimbursed, {}, {}},
    };
    // Each pass adds another report titled Trip to the same store, so the checks go by id and not
    // by title or count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ledra::ExpenseReport existing = m_fixture.report(QStringLiteral("Trip"));
        existing.submittedDate = c.submitted;
        existing.reimbursedDate = c.reimbursed;
        // The report is replaced by what saveReport returns, as the id and creation time compared
        // below must be the stored ones.
        existing = m_fixture.expenses().saveReport(existing);
        std::optional<ledra::ExpenseReport> stored;
        ExpenseReportEditorSheet sheet(m_fixture.vault(), existing, [&](const ledra::ExpenseReport& r) { stored = r; });
        EXPECT_EQ(primary(sheet)->text(), QStringLiteral("Save Changes"));
        auto* picker = sheet.findChild<QComboBox*>(QStringLiteral("statusPicker"));
        // The row is found by the status value it carries, so the order and wording of the picker
        // may change without touching this test.
        picker->setCurrentIndex(picker->findData(static_cast<int>(c.chosen)));
        primary(sheet)->click();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->id, existing.id);
        EXPECT_EQ(stored->createdAt, existing.createdAt);
        EXPECT_EQ(stored->submittedDate, c.expectSubmitted);
        EXPECT_EQ(stored->reimbursedDate, c.expectReimbursed);
    }
}

TEST_F(ExpenseSheetsTest, SavingANewReportFromTheScreenSelectsItAndSaysSo) {
    m_fixture.settle();
    ExpenseReportsView view(m_fixture.state(), m_fixture.vault(), m_fixture.environment());
    view.presentNewReportSheet();
    // The cast gives null both when no sheet is presented and when it is of another type, and the
    // assert stops the test before the pointer is used.
    auto* sheet = qobject_cast<ExpenseReportEditorSheet*>(view.presentedSheet());
    ASSERT_NE(sheet, nullptr);
    sheet->findChild<QLineEdit*>(QStringLiteral("titleField"))->setText(QStringLiteral("Trip"));
    sheet->save();
    const auto reports = m_fixture.expenses().fetchAllReports();
    ASSERT_EQ(reports.size(), 1u);
    // The new id is not known in advance, so it is taken from the single stored report and
    // compared with what the screen has selected.
    EXPECT_EQ(*view.selection(), ExpenseSidebarSelection::report(reports[0].id));
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Created expense report \u201CTrip\u201D"));
}

// --- Add expenses ----------------------------------------------------------------------------

TEST_F(ExpenseSheetsTest, AddExpensesKeepsTheSelectionAcrossSearchesAndAddsItInOneWrite) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    // The ids follow the order of the payees: ids[1] is Taxi and ids[3] is Museum.
    std::vector<QString> ids;
    for (const char* payee : {"Hotel", "Taxi", "Dinner", "Museum"})
        ids.push_back(m_fixture.withdrawal(QString::fromLatin1(payee), "10", LocalDate(2024, 3, 1), false));
    m_fixture.settle();
    ExpenseReportsView view(m_fixture.state(), m_fixture.vault(), m_fixture.environment());
    view.presentAddExpenses(trip);
    auto* sheet = qobject_cast<AddExpenseCandidatesSheet*>(view.presentedSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->candidates().size(), 4u);
    EXPECT_FALSE(primary(*sheet)->isEnabled());
    for (int i = 0; i < 3; ++i)
        sheet->toggle(ids[static_cast<size_t>(i)]);
    // The lower-case query finds "Museum", so the search ignores case. It also takes the three
    // chosen lines out of the list, yet they must still count: 3 from before plus Museum makes 4.
    sheet->setSearchQuery(QStringLiteral("museum"));
    ASSERT_EQ(sheet->candidates().size(), 1u);
    sheet->toggle(ids[3]);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("selectionCount"))->text(), QStringLiteral("4 selected"));
    EXPECT_EQ(primary(*sheet)->text(), QStringLiteral("Add Selected (4)"));

    // From here on the list is empty while four lines stay selected, so the click below proves
    // that the sheet adds the selection and not what is listed.
    sheet->setSearchQuery(QStringLiteral("nothing like it"));
    auto* stack = sheet->findChild<QStackedWidget*>();
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("noMatchingWithdrawals"));

    // A transaction that went away meanwhile is not counted as added.
    m_fixture.vault().ledger().deleteTransaction(ids[1]);
    primary(*sheet)->click();
    // Four were selected and Taxi is gone, so the toast has to report the 3 lines written and not
    // the size of the selection.
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Added 3 expense items to \u201CTrip\u201D"));
    EXPECT_EQ(summaryOf(trip.id).items.size(), 3u);
    // The view may drop its pointer or still hold a sheet that is already hidden. Either one
    // counts as closed.
    EXPECT_EQ(view.presentedSheet() == nullptr || !view.presentedSheet()->isVisible(), true);
}

// A search alone is nothing to keep; a selection is, whatever the list shows at the time.
TEST_F(ExpenseSheetsTest, ClosingAsksOnlyWhileWithdrawalsAreSelected) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    const QString hotel = m_fixture.withdrawal(QStringLiteral("Hotel"), "10", LocalDate(2024, 3, 1), false);
    m_fixture.withdrawal(QStringLiteral("Taxi"), "10", LocalDate(2024, 3, 2), false);
    AddExpenseCandidatesSheet sheet(m_fixture.vault(), trip, [](int) {});
    int asked = 0;
    // Answering false means "do not close". The counter tells a sheet that closed without asking
    // from one that asked and was refused.
    sheet.setConfirmHandler([&](QWidget*, const ConfirmationRequest&) {
        ++asked;
        return false;
    });
    sheet.show();
    auto* search = sheet.findChild<QLineEdit*>(QStringLiteral("searchField"));
    QTest::keyClicks(search, QStringLiteral("tax"));
    EXPECT_FALSE(sheet.hasUnsavedChanges());
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(sheet.isVisible());

    // The same sheet is used again. Its search field still holds "tax" from the first round and
    // has to be cleared before the next typing.
    sheet.show();
    search->clear();
    sheet.toggle(hotel);
    // Searching for another and back rebuilds the list the chosen line is in.
    QTest::keyClicks(search, QStringLiteral("tax"));
    search->clear();
    EXPECT_TRUE(sheet.hasUnsavedChanges());
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(ExpenseSheetsTest, AFailedAddAssignsNoneOfTheSelectionAndKeepsTheSheetOpen) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    const QString hotel = m_fixture.withdrawal(QStringLiteral("Hotel"), "10", LocalDate(2024, 3, 1), false);
    const QString taxi = m_fixture.withdrawal(QStringLiteral("Taxi"), "10", LocalDate(2024, 3, 2), false);
    // The starting value of -1 tells a callback that never ran from one that ran with a count of
    // 0.
    int added = -1;
    AddExpenseCandidatesSheet sheet(m_fixture.vault(), trip, [&](int count) { added = count; });
    sheet.toggle(hotel);
    sheet.toggle(taxi);
    // The write fails on the line it reaches last, after the other has been written.
    const QString last = std::max(hotel, taxi);
    // RAISE(ABORT) undoes only the statement that failed. The update made before it would stay
    // unless the whole selection is written in one transaction that rolls back, which is what this
    // test pins down.
    m_fixture.vault().dbWriter().write([&](ledra::Connection& c) {
        c.exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF expense_report_id ON transactions WHEN NEW.id = '") +
            last + QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    });
    primary(sheet)->click();
    EXPECT_FALSE(errorText(sheet).isEmpty());
    EXPECT_EQ(added, -1);
    // The selection survives the failure, so the user can try again without picking the lines
    // anew.
    EXPECT_EQ(sheet.selectedIds().size(), 2);
    // All or nothing: the line that could be written is not left behind on the report.
    EXPECT_EQ(m_fixture.expenses().fetchDashboardSnapshot().reports.front().items.size(), 0u);
}

TEST_F(ExpenseSheetsTest, AFailedSearchSaysWhyInsteadOfClaimingNothingMatched) {
    const auto trip = m_fixture.report(QStringLiteral("Trip"));
    m_fixture.withdrawal(QStringLiteral("Hotel"), "10", LocalDate(2024, 3, 1), false);
    // The sheet is built before the table is renamed, so its first load works and only the search
    // below fails.
    AddExpenseCandidatesSheet sheet(m_fixture.vault(), trip, [](int) {});
    m_fixture.vault().dbWriter().write(
        [](ledra::Connection& c) { c.exec("ALTER TABLE document_attachments RENAME TO document_attachments_moved"); });
    sheet.setSearchQuery(QStringLiteral("hotel"));
    EXPECT_FALSE(errorText(sheet).isEmpty());
    EXPECT_NE(sheet.findChild<QStackedWidget*>()->currentWidget()->objectName(),
              QStringLiteral("noMatchingWithdrawals"));
}

// --- Matching a reimbursement ------------------------------------------------------------------

class MatchingSheetTest : public ExpenseSheetsTest {
protected:
    // Each test starts with one report holding a single 320 expense and no reimbursement, so 320
    // is outstanding.
    void SetUp() override {
        m_trip = m_fixture.report(QStringLiteral("Trip"));
        m_fixture.withdrawal(QStringLiteral("Hotel"), "320", LocalDate(2024, 3, 1), true, m_trip.id);
    }
    QString amountText(const QWidget& sheet) {
        return sheet.findChild<QLineEdit*>(QStringLiteral("appliedAmountField"))->text();
    }
    ledra::ExpenseReport m_trip;
};

// The three limits are taken in turn. Outstanding 320 against a deposit of 500 gives 320; against
// a deposit of 200 it gives 200; and once 300 of the 500 is used elsewhere, the 200 left is the
// smallest.
TEST_F(MatchingSheetTest, ProposesTheSmallestOfOutstandingDepositAndWhatTheDepositHasLeft) {
    const QString big = m_fixture.deposit(QStringLiteral("ACME REIMBURSEMENT"), "500", LocalDate(2024, 4, 1));
    const QString small = m_fixture.deposit(QStringLiteral("ACME"), "200", LocalDate(2024, 4, 2));
    MatchReimbursementDepositSheet sheet(m_fixture.vault(), summaryOf(m_trip.id), [](const ledra::MoneyAmount&) {});
    // The sheet picks a deposit by itself. The amount checked next depends on which one, so a
    // different pick stops the test here.
    ASSERT_EQ(sheet.selectedTransactionId(), big);
    EXPECT_EQ(amountText(sheet), QStringLiteral("320.00"));
    sheet.select(small);
    EXPECT_EQ(amountText(sheet), QStringLiteral("200.00"));

    // 300 of the big payout already pays another report: 200 is left for this one.
    const auto other = m_fixture.report(QStringLiteral("Other"));
    (void)m_fixture.expenses().linkReimbursementDeposit(other.id, big, usd("300"));
    // A second sheet is built after the link was made, so that its figures take in the 300 already
    // applied.
    MatchReimbursementDepositSheet again(m_fixture.vault(), summaryOf(m_trip.id), [](const ledra::MoneyAmount&) {});
    again.select(big);
    EXPECT_EQ(amountText(again), QStringLiteral("200.00"));
    // 250 is below both the outstanding 320 and the full deposit of 500, so only the 200 that is
    // left can be the reason for the refusal.
    again.findChild<QLineEdit*>(QStringLiteral("appliedAmountField"))->setText(QStringLiteral("250"));
    again.linkSelected();
    EXPECT_EQ(errorText(again), QStringLiteral("Only $200.00 of this deposit is left to apply."));
    EXPECT_TRUE(summaryOf(m_trip.id).reimbursements.empty());
}

TEST_F(MatchingSheetTest, RefusesAmountsThatAreNotPositiveAndAppliesTheMagnitude) {
    m_fixture.deposit(QString(), "500", LocalDate(2024, 4, 1));
    std::vector<ledra::MoneyAmount> matched;
    MatchReimbursementDepositSheet sheet(m_fixture.vault(), summaryOf(m_trip.id),
                                         [&](const ledra::MoneyAmount& a) { matched.push_back(a); });
    EXPECT_EQ(ExpenseScreenFixture::texts(sheet, QStringLiteral("payeeLabel")), QStringList{QStringLiteral("Deposit")});
    auto* field = sheet.findChild<QLineEdit*>(QStringLiteral("appliedAmountField"));
    // Two of these are not numbers and two are zero. All four must end in the same message.
    for (const char* text : {"", "0", "0.00", "ten"}) {
        SCOPED_TRACE(text);
        field->setText(QString::fromLatin1(text));
        sheet.linkSelected();
        EXPECT_EQ(errorText(sheet), QStringLiteral("Please enter a valid positive applied amount."));
    }
    // A minus sign is dropped rather than refused: -40 is applied as 40.
    field->setText(QStringLiteral("-40"));
    sheet.linkSelected();
    // Exactly one entry, so none of the four refused texts reached the callback.
    EXPECT_EQ(matched, std::vector<ledra::MoneyAmount>{usd("40")});
    EXPECT_EQ(summaryOf(m_trip.id).totalReimbursed, usd("40"));
}

TEST_F(MatchingSheetTest, TheScreenToastsTheAmountMatched) {
    m_fixture.deposit(QStringLiteral("ACME"), "500", LocalDate(2024, 4, 1));
    m_fixture.settle();
    ExpenseReportsView view(m_fixture.state(), m_fixture.vault(), m_fixture.environment());
    view.presentMatchReimbursement(summaryOf(m_trip.id));
    auto* sheet = qobject_cast<MatchReimbursementDepositSheet*>(view.presentedSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("sheetCaption"))->text(),
              QStringLiteral("Report \u201CTrip\u201D \u2022 Outstanding: $320.00"));
    // Nothing is chosen or typed here: the sheet links the deposit it preselected with the amount
    // it proposed, the smaller of 320 and 500.
    sheet->linkSelected();
    EXPECT_EQ(m_fixture.toast(), QStringLiteral("Matched $320.00 reimbursement to \u201CTrip\u201D"));
}

TEST_F(MatchingSheetTest, NoDepositAndAFailedFetchAreToldApart) {
    {
        // The inner block ends this sheet's life before the table is renamed, so only the second
        // sheet meets the broken store.
        MatchReimbursementDepositSheet sheet(m_fixture.vault(), summaryOf(m_trip.id), [](const ledra::MoneyAmount&) {});
        EXPECT_EQ(sheet.findChild<QStackedWidget*>()->currentWidget()->objectName(),
                  QStringLiteral("noCandidateDeposits"));
        EXPECT_FALSE(primary(sheet)->isEnabled());
        EXPECT_TRUE(errorText(sheet).isEmpty());
    }
    // The summary carries the report's reimbursements, so it is read while their table still has
    // its name. That leaves the sheet's own fetch as the one that fails.
    const auto summary = summaryOf(m_trip.id);
    m_fixture.vault().dbWriter().write(
        [](ledra::Connection& c) { c.exec("ALTER TABLE expense_report_reimbursements RENAME TO moved_links"); });
    MatchReimbursementDepositSheet sheet(m_fixture.vault(), summary, [](const ledra::MoneyAmount&) {});
    EXPECT_FALSE(errorText(sheet).isEmpty());
    EXPECT_NE(sheet.findChild<QStackedWidget*>()->currentWidget()->objectName(), QStringLiteral("noCandidateDeposits"));
}

} // namespace
