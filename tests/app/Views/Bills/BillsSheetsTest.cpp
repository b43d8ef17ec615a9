/*
 * Drives the sheet that edits a recurring series and the sheet that acts on one occurrence the way
 * a user would: fields are found by object name, filled or clicked, and then the sheet's save,
 * submit or delete method is called. What comes of it is read back through the callback given to
 * the sheet, its error label, or a new fetch from the vault. The later steps of a test often build
 * on what an earlier sheet stored, so the order of the blocks within a test matters.
 */
#include "Views/Bills/OccurrenceActionSheet.h"
#include "Views/Bills/RecurringSeriesEditorSheet.h"

#include "BillsTestSupport.h"
#include "Models/Ledger/AttachmentOwner.h"
#include "Models/Ledger/RegisterFilter.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Ledger/LedgerService.h"
#include "Views/Common/DateField.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QCompleter>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace ledra::literals;
using quillfen::testing::addSeries;
using quillfen::testing::AppStateFixture;

namespace {

class BillsSheetsTest : public ::testing::Test {
protected:
    // Checking is added before savings, and the tests count on that order: the editor preselects
    // the first account as the source and the second as the transfer target. The wait comes last
    // so that both accounts are there before a test builds a sheet from the state.
    void SetUp() override {
        m_checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 1000_dollars);
        m_savings = m_fixture.addAccount(QStringLiteral("Savings"), ledra::AccountType::savings, 500_dollars);
        ASSERT_TRUE(m_fixture.waitForAccounts(2));
    }
    // Searches all descendants and gives null when none has both this type and this name. Some
    // tests use the null to show that a control is absent; the others dereference the result at
    // once, so the names here must match the sheets' object names exactly.
    template <typename W> W* field(QWidget& sheet, const char* name) {
        return sheet.findChild<W*>(QString::fromLatin1(name));
    }
    // Reads the label's text whether or not it is visible, so it also works for a sheet that was
    // never shown.
    QString error(QWidget& sheet) { return field<QLabel>(sheet, "errorLabel")->text(); }
    // Goes through click(), so the sheet's own handlers run as they do for a user.
    void chooseKind(RecurringSeriesEditorSheet& sheet, const char* kind) {
        field<QAbstractButton>(sheet, kind)->click();
    }
    // The picker's items carry the frequency as an int, hence the cast. A frequency the picker
    // lacks would give index -1 and leave nothing selected.
    void chooseFrequency(RecurringSeriesEditorSheet& sheet, ledra::RecurrenceFrequency frequency) {
        auto* box = field<QComboBox>(sheet, "frequencyPicker");
        box->setCurrentIndex(box->findData(static_cast<int>(frequency)));
    }

    // GoogleTest builds a new test object for each test, so each one gets its own fixture. The
    // sheets are locals of the test bodies and hold on to its state and vault for no longer than
    // it lives.
    AppStateFixture m_fixture;
    // Account ids, filled in by SetUp and compared with what the pickers and saved series hold.
    QString m_checking;
    QString m_savings;
};

TEST_F(BillsSheetsTest, NewSeriesTakesItsSignFromTheKindAndChecksAmountBeforeAccount) {
    std::optional<ledra::RecurringSeries> saved;
    // No series is passed, which puts the editor in its new-series form: its own title and button
    // text, and no delete button.
    RecurringSeriesEditorSheet sheet(m_fixture.state(), m_fixture.vault(), std::nullopt,
                                     [&](const ledra::RecurringSeries& series) { saved = series; });
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("New Scheduled Bill / Deposit"));
    EXPECT_EQ(field<QPushButton>(sheet, "saveButton")->text(), QStringLiteral("Save Schedule"));
    EXPECT_EQ(field<QPushButton>(sheet, "deleteButton"), nullptr);
    // The first open account, and the second as the transfer target.
    EXPECT_EQ(field<QComboBox>(sheet, "accountPicker")->currentData().toString(), m_checking);
    EXPECT_EQ(field<QComboBox>(sheet, "transferPicker")->currentData().toString(), m_savings);

    // Empty text, zero in two spellings and text that is no number all end in the same message,
    // and none of them reaches the callback.
    for (const char* text : {"", "0", "0.00", "abc"}) {
        field<QLineEdit>(sheet, "amountField")->setText(QString::fromLatin1(text));
        sheet.save();
        EXPECT_EQ(error(sheet), QStringLiteral("Please enter a valid non-zero amount.")) << text;
    }
    EXPECT_FALSE(saved);

    field<QLineEdit>(sheet, "seriesNameField")->setText(QStringLiteral("Paycheck"));
    // The typed minus does not decide the sign: as a deposit, "-45.00" is stored as +45. The
    // transfer below shows the reverse, with a plain "45" stored as -45.
    field<QLineEdit>(sheet, "amountField")->setText(QStringLiteral("-45.00"));
    chooseKind(sheet, "depositKindButton");
    sheet.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->amount, 45_dollars);
    EXPECT_EQ(saved->payeeName, QStringLiteral("Paycheck"));
    EXPECT_EQ(saved->startDate, ledra::LocalDate::today());
    // The transfer picker still has savings selected, but a deposit must not carry it along.
    EXPECT_EQ(saved->transferAccountId, std::nullopt);

    // A transfer is negative and keeps its target; the category is not stored for it.
    saved.reset();
    RecurringSeriesEditorSheet transfer(m_fixture.state(), m_fixture.vault(), std::nullopt,
                                        [&](const ledra::RecurringSeries& series) { saved = series; });
    chooseKind(transfer, "transferKindButton");
    field<QLineEdit>(transfer, "amountField")->setText(QStringLiteral("45"));
    transfer.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->amount, -45_dollars);
    EXPECT_EQ(saved->transferAccountId, m_savings);
    EXPECT_EQ(saved->categoryId, std::nullopt);
}

// Typed text in the category offers first the category that is the word, then those of the
// line's kind, as the transaction editor does: Down and Return take the first.
TEST_F(BillsSheetsTest, TypedCategoryTextOffersTheNamedCategoryThenTheLinesKind) {
    RecurringSeriesEditorSheet sheet(m_fixture.state(), m_fixture.vault(), std::nullopt, {});
    // The sheet has to be on screen here, because the completer's popup is checked for visibility
    // and takes the keys.
    sheet.show();
    auto* category = field<QComboBox>(sheet, "categoryPicker");
    struct Case {
        const char* kind;
        const char* typed;
        const char* taken;
    };
    // "rental" gives a travel category for a withdrawal and an income category for a deposit, so
    // the kind decides there. "Rent" is the exact name of a category and wins for both kinds, even
    // though it is no income category.
    const Case cases[] = {
        {"withdrawalKindButton", "Rent", "Home & Housing : Rent"},
        {"withdrawalKindButton", "Insurance", "Insurance"},
        {"withdrawalKindButton", "rental", "Travel & Vacation : Car Rental & Transit"},
        {"depositKindButton", "rental", "Other Income : Rental Income"},
        {"depositKindButton", "Rent", "Home & Housing : Rent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.typed);
        chooseKind(sheet, c.kind);
        category->setFocus();
        // One sheet serves all the cases, so the category taken by the previous case is selected
        // first and the typing replaces it.
        category->lineEdit()->selectAll();
        // Real key events are needed: text set from code does not make a line edit's completer
        // open its popup.
        QTest::keyClicks(category->lineEdit(), QString::fromUtf8(c.typed));
        QAbstractItemView* popup = category->completer()->popup();
        ASSERT_TRUE(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        EXPECT_EQ(category->currentText(), QString::fromUtf8(c.taken));
    }
}

TEST_F(BillsSheetsTest, WithoutAnOpenAccountTheAccountIsAskedFor) {
    // A second fixture with no accounts added, since the one of the test class already has two.
    AppStateFixture empty;
    RecurringSeriesEditorSheet sheet(empty.state(), empty.vault(), std::nullopt, {});
    EXPECT_EQ(field<QComboBox>(sheet, "accountPicker")->count(), 0);
    // A valid amount gets the save past the amount check, so the missing account is what stops it.
    field<QLineEdit>(sheet, "amountField")->setText(QStringLiteral("12"));
    sheet.save();
    EXPECT_EQ(error(sheet), QStringLiteral("Please select an account."));
}

TEST_F(BillsSheetsTest, SteppersLabelTheirCountsAndOnlyStepperFrequenciesKeepAnInterval) {
    RecurringSeriesEditorSheet sheet(m_fixture.state(), m_fixture.vault(), std::nullopt, {});
    auto* interval = field<QSpinBox>(sheet, "intervalStepper");
    auto* days = field<QSpinBox>(sheet, "daysAheadStepper");
    EXPECT_EQ(field<QLabel>(sheet, "intervalLabel")->text(), QStringLiteral("Every 1 period"));
    interval->setValue(3);
    EXPECT_EQ(field<QLabel>(sheet, "intervalLabel")->text(), QStringLiteral("Every 3 periods"));
    days->setValue(1);
    EXPECT_EQ(field<QLabel>(sheet, "daysAheadLabel")->text(), QStringLiteral("Enter 1 day before due date"));
    days->setValue(2);
    EXPECT_EQ(field<QLabel>(sheet, "daysAheadLabel")->text(), QStringLiteral("Enter 2 days before due date"));
    EXPECT_EQ(interval->maximum(), 24);
    EXPECT_EQ(days->maximum(), 30);
    // Goes through all frequencies, so one added later must be without a stepper or be named here.
    for (const auto frequency : ledra::allRecurrenceFrequencies())
        EXPECT_EQ(RecurringSeriesEditorSheet::showsIntervalStepper(frequency),
                  frequency == ledra::RecurrenceFrequency::daily || frequency == ledra::RecurrenceFrequency::weekly ||
                      frequency == ledra::RecurrenceFrequency::monthly ||
                      frequency == ledra::RecurrenceFrequency::yearly);

    // Monthly every 3 switched to Quarterly: the hidden stepper's 3 is not stored, so "Quarterly"
    // means every 3 months, never every 9.
    std::optional<ledra::RecurringSeries> saved;
    RecurringSeriesEditorSheet quarterly(m_fixture.state(), m_fixture.vault(), std::nullopt,
                                         [&](const ledra::RecurringSeries& series) { saved = series; });
    field<QSpinBox>(quarterly, "intervalStepper")->setValue(3);
    chooseFrequency(quarterly, ledra::RecurrenceFrequency::quarterly);
    field<QLineEdit>(quarterly, "amountField")->setText(QStringLiteral("90"));
    quarterly.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->frequency, ledra::RecurrenceFrequency::quarterly);
    EXPECT_EQ(saved->interval, 1);
}

TEST_F(BillsSheetsTest, EditingKeepsTheSeriesAndMovingTheDayMovesTheStart) {
    const auto start = ledra::LocalDate::today().addingDays(3);
    auto series = addSeries(m_fixture.vault(), m_checking, QStringLiteral("Rent"), -1200_dollars, start);
    series.endDate = start.addingDays(365);
    // The end date is stored first and the returned series is used from here on, so that the
    // sheets open on what the vault holds.
    series = m_fixture.vault().bills().saveSeries(series);
    std::optional<ledra::RecurringSeries> saved;
    RecurringSeriesEditorSheet sheet(m_fixture.state(), m_fixture.vault(), series,
                                     [&](const ledra::RecurringSeries& stored) { saved = stored; });
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Edit Recurring Series"));
    EXPECT_EQ(field<QPushButton>(sheet, "saveButton")->text(), QStringLiteral("Save Changes"));
    EXPECT_NE(field<QWidget>(sheet, "attachedDocumentsSection"), nullptr);
    // The field shows the amount without its sign. Saving therefore has to put the minus back,
    // which the unchanged save below checks with -1200.
    EXPECT_EQ(field<QLineEdit>(sheet, "amountField")->text(), QStringLiteral("1200.00"));
    EXPECT_TRUE(field<QCheckBox>(sheet, "hasEndDateToggle")->isChecked());

    // Saved unchanged: the same negative amount, start and id.
    sheet.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, series.id);
    EXPECT_EQ(saved->amount, -1200_dollars);
    EXPECT_EQ(saved->startDate, start);
    EXPECT_EQ(saved->endDate, series.endDate);

    // The next due date moved to another day of the month becomes the start, so that day holds.
    saved.reset();
    RecurringSeriesEditorSheet moved(m_fixture.state(), m_fixture.vault(), series,
                                     [&](const ledra::RecurringSeries& stored) { saved = stored; });
    // A day every month has, so that the next occurrence falls on that very day.
    auto later = start.addingDays(1);
    // Starting from the 10th this stops at once on the 11th; from 28 January it passes the 29th,
    // 30th and 31st and takes 1 February.
    while (later.day > 28 || later.day == start.day)
        later = later.addingDays(1);
    field<DateField>(moved, "nextDueDateField")->setDate(later);
    field<QCheckBox>(moved, "hasEndDateToggle")->setChecked(false);
    moved.save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->nextDueDate, later);
    EXPECT_EQ(saved->startDate, later);
    EXPECT_EQ(saved->endDate, std::nullopt);
    // Seventy days are longer than any two months together, which leaves room for a second monthly
    // occurrence. The vault holds just this series, so index 1 is its second date.
    const auto occurrences = m_fixture.vault().bills().fetchUpcomingOccurrences(later.addingDays(70));
    ASSERT_GE(occurrences.size(), 2u);
    EXPECT_EQ(occurrences[1].originalDueDate.day, later.day);
}

TEST_F(BillsSheetsTest, DeleteAsksWhenDocumentsGoWithTheSeries) {
    const auto series = addSeries(m_fixture.vault(), m_checking, QStringLiteral("Phone"), -50_dollars,
                                  ledra::LocalDate::today().addingDays(2));
    (void)m_fixture.vault().attachments().attachFileData(QByteArray("%PDF-1.4"), QStringLiteral("phone.pdf"),
                                                         std::nullopt, series.id, std::nullopt, std::nullopt, false);
    RecurringSeriesEditorSheet sheet(m_fixture.state(), m_fixture.vault(), series, {});
    bool answer = false;
    // Answers in place of the dialog. The variable is captured by reference, so the same handler
    // refuses the first time and agrees the second.
    sheet.setConfirmHandler([&](QWidget*, const ConfirmationRequest&) { return answer; });
    sheet.open();
    // A refusal must leave both the sheet open and the series stored.
    sheet.deleteSeries();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(m_fixture.vault().bills().fetchAllSeries(true).size(), 1u);
    answer = true;
    sheet.deleteSeries();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(m_fixture.vault().bills().fetchAllSeries(true).empty());
}

TEST_F(BillsSheetsTest, OccurrenceSheetKeepsTheOccurrencesDirectionInBothModes) {
    const auto due = ledra::LocalDate::today().addingDays(4);
    const auto bill = addSeries(m_fixture.vault(), m_checking, QStringLiteral("Internet"), -120_dollars, due);
    (void)m_fixture.vault().attachments().attachFileData(QByteArray("%PDF-1.4"), QStringLiteral("net.pdf"),
                                                         std::nullopt, bill.id, std::nullopt, std::nullopt, false);
    // Fetching up to the due date itself still includes that day, and with a single series the
    // first entry is this bill.
    auto occurrence = m_fixture.vault().bills().fetchUpcomingOccurrences(due).front();

    QString message;
    OccurrenceActionSheet modify(m_fixture.state(), m_fixture.vault(), occurrence,
                                 OccurrenceActionSheet::Mode::modifySingle,
                                 [&](const QString& text) { message = text; });
    EXPECT_EQ(modify.windowTitle(), QStringLiteral("Edit Single Occurrence"));
    EXPECT_EQ(field<QLineEdit>(modify, "numberField"), nullptr);
    EXPECT_EQ(field<QPushButton>(modify, "actionButton")->text(), QStringLiteral("Save Occurrence Change"));
    EXPECT_EQ(field<QLineEdit>(modify, "amountField")->text(), QStringLiteral("120.00"));
    for (const char* text : {"", "0", "abc"}) {
        field<QLineEdit>(modify, "amountField")->setText(QString::fromLatin1(text));
        modify.submit();
        EXPECT_EQ(error(modify), QStringLiteral("Please enter a valid amount."));
    }
    // The minus is not applied on top of the bill's own direction: "-95" is stored as -95 and does
    // not turn into +95.
    field<QLineEdit>(modify, "amountField")->setText(QStringLiteral("-95"));
    field<DateField>(modify, "dateField")->setDate(due.addingDays(1));
    modify.submit();
    EXPECT_EQ(message, QStringLiteral("Updated single occurrence for Internet"));
    // Fetched again because the local copy still has the old amount and date. The range now has to
    // reach the moved date.
    occurrence = m_fixture.vault().bills().fetchUpcomingOccurrences(due.addingDays(1)).front();
    EXPECT_EQ(occurrence.amount, -95_dollars);
    EXPECT_EQ(occurrence.dueDate, due.addingDays(1));
    // The original date stays as it was, so the changed occurrence can still be matched to its
    // place in the series.
    EXPECT_EQ(occurrence.originalDueDate, due);

    // Entering the moved occurrence opens on its new date, books it with the number and links the bill.
    OccurrenceActionSheet enter(m_fixture.state(), m_fixture.vault(), occurrence, OccurrenceActionSheet::Mode::enter,
                                [&](const QString& text) { message = text; });
    EXPECT_EQ(enter.windowTitle(), QStringLiteral("Enter Scheduled Transaction"));
    EXPECT_EQ(field<DateField>(enter, "dateField")->date(), due.addingDays(1));
    field<QLineEdit>(enter, "numberField")->setText(QStringLiteral("1042"));
    enter.submit();
    EXPECT_EQ(message, QStringLiteral("Entered Internet into Checking"));
    std::vector<ledra::Transaction> entries;
    // Picked out by payee, since the register can hold other lines; exactly one match shows that
    // the bill was booked once.
    for (const auto& line : m_fixture.vault().ledger().fetchRegister(m_checking, {}))
        if (line.transaction.payeeName == QStringLiteral("Internet"))
            entries.push_back(line.transaction);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().amount, -95_dollars);
    EXPECT_EQ(entries.front().number, QStringLiteral("1042"));
    // The document was attached to the series, and is now found under the booked transaction as
    // well.
    EXPECT_EQ(m_fixture.vault()
                  .attachments()
                  .fetchAttachments(ledra::AttachmentOwner::transaction(entries.front().id))
                  .size(),
              1u);

    // A deposit typed with a minus sign stays a deposit.
    const auto pay = addSeries(m_fixture.vault(), m_checking, QStringLiteral("Pay"), 300_dollars, due,
                               ledra::RecurrenceFrequency::once, ledra::TransactionKind::deposit);
    const auto payOccurrence = m_fixture.vault().bills().fetchUpcomingOccurrences(due);
    // Found by series id and not by position, because the vault holds two series by now.
    auto found = std::find_if(payOccurrence.begin(), payOccurrence.end(),
                              [&](const ledra::ScheduledOccurrence& o) { return o.series.id == pay.id; });
    ASSERT_NE(found, payOccurrence.end());
    OccurrenceActionSheet deposit(m_fixture.state(), m_fixture.vault(), *found, OccurrenceActionSheet::Mode::enter, {});
    field<QLineEdit>(deposit, "amountField")->setText(QStringLiteral("-310"));
    deposit.submit();
    bool sawDeposit = false;
    // The series is for 300, so a line of 310 can only come from the amount typed as "-310".
    for (const auto& line : m_fixture.vault().ledger().fetchRegister(m_checking, {}))
        sawDeposit |= line.transaction.amount == 310_dollars;
    EXPECT_TRUE(sawDeposit);
}

} // namespace
