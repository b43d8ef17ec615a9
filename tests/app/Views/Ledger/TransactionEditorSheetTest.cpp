/*
 * Drives the transaction editor as a user would, through child widgets found by object name, and
 * checks what reaches the save callback. The fixture holds a vault with two accounts and builds
 * sheets whose callback records each draft and answers with a flag the test can flip, so a test
 * covers both an accepted and a refused save. Callback drafts are not written to the vault unless
 * a test does so itself; lines to edit are saved there first and read back through a register
 * model. State follows the vault with a delay, hence the waits before reading. Several tests also
 * save pictures of the sheet to an artifacts folder beside the test program.
 */
#include "Views/Ledger/TransactionEditorSheet.h"

#include "AccountScreensTestSupport.h"
#include "App/AppState.h"
#include "Models/Ledger/CategoryKind.h"
#include "Models/Records/RecordSupport.h"
#include "RegisterTestSupport.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Ledger/CategoryService.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "Views/Common/DateField.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Ledger/SplitEditorView.h"
#include "Views/Shell/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using ledra::MoneyAmount;
using ledra::TransactionKind;
using screentest::child;

// The harness comes first because both accounts are written to its vault while the later members
// are being initialised.
class TransactionEditorSheetTest : public ::testing::Test {
protected:
    screentest::AppStateHarness harness;
    ledra::Account checking = registertest::addAccount(harness.vault(), QStringLiteral("Checking"));
    ledra::Account savings =
        registertest::addAccount(harness.vault(), QStringLiteral("Savings"), ledra::AccountType::savings);
    // Holds drafts in the order they were submitted, including those the callback then refuses, so
    // its size counts attempts to save and not successes.
    std::vector<ledra::TransactionDraft> saved;
    // The callback reads this when a save happens, not when the sheet is made, so a test can
    // change the answer while the sheet is open.
    bool accept = true;

    // Waits until the state lists `accounts` accounts, since the transfer picker is filled from
    // it; a test that adds a third account must pass 3. The callback captures the fixture, so the
    // sheet must not outlive the test.
    std::unique_ptr<TransactionEditorSheet> makeSheet(std::optional<ledra::RegisterEntry> entry = std::nullopt,
                                                      std::size_t accounts = 2, QWidget* window = nullptr) {
        EXPECT_TRUE(harness.waitForAccounts(accounts));
        return std::make_unique<TransactionEditorSheet>(
            harness.state(), checking, std::move(entry),
            [this](const ledra::TransactionDraft& draft) {
                saved.push_back(draft);
                return accept;
            },
            window);
    }
    // Returns the first category of the kind in the state's order. When there is none the test is
    // marked failed but goes on with an empty id.
    QString categoryOf(ledra::CategoryKind kind) {
        for (const auto& item : harness.state().categories())
            if (item.category.kind == kind)
                return item.category.id;
        ADD_FAILURE() << "no category of that kind";
        return {};
    }
    // A line saved the way the editor saves it, so its payee is memorised with its defaults.
    ledra::Transaction saveLine(const QString& payee, MoneyAmount amount,
                                std::optional<QString> categoryId = std::nullopt,
                                std::optional<QString> classificationId = std::nullopt) {
        ledra::TransactionDraft draft;
        draft.accountId = checking.id;
        draft.date = ledra::LocalDate(2024, 3, 1);
        draft.payeeName = payee;
        draft.amount = amount;
        // The kind follows the sign, so -45 is a withdrawal and 45 a deposit; zero is not negative
        // and counts as a deposit.
        draft.kind = amount.isNegative() ? TransactionKind::withdrawal : TransactionKind::deposit;
        draft.categoryId = std::move(categoryId);
        draft.classificationId = std::move(classificationId);
        return harness.vault().ledger().saveTransaction(draft);
    }
    // Builds a fresh model for each call, so the entry reflects what the vault holds now and not
    // what an open sheet or view remembers. If the line does not turn up in time, the failure is
    // recorded and a default entry is returned.
    ledra::RegisterEntry entryOf(const ledra::Transaction& transaction) {
        RegisterViewModel model(harness.vault(), checking.id);
        EXPECT_TRUE(registertest::waitFor([&] {
            for (const auto& entry : model.entries())
                if (entry.id() == transaction.id)
                    return true;
            return false;
        }));
        for (const auto& entry : model.entries())
            if (entry.id() == transaction.id)
                return entry;
        return {};
    }
    static std::vector<QString> names(const std::vector<ledra::Payee>& payees) {
        std::vector<QString> result;
        for (const auto& payee : payees)
            result.push_back(payee.name);
        return result;
    }
    static std::vector<QString> choices(QComboBox* picker) {
        std::vector<QString> texts;
        for (int i = 0; i < picker->count(); ++i)
            texts.push_back(picker->itemText(i));
        return texts;
    }
    // Asks whether the widget would show if the sheet did, so it also works on a sheet that has
    // not been opened. isVisible() would be false for everything there.
    static bool shown(QWidget& sheet, const char* name) {
        auto* widget = sheet.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget && widget->isVisibleTo(&sheet);
    }
};

// Follows one new sheet, one cancelled sheet and one edited line in turn. `saved` and `asked`
// carry over between the parts, so their counts depend on the order of the steps.
TEST_F(TransactionEditorSheetTest, NewAndSavedTransactionsShowTheirTitlesButtonsAndStatusChoices) {
    // The sheets sit on a main window of the common 1260x820.
    QWidget window;
    window.resize(1260, 820);
    // The window becomes the sheet's parent and is declared before it, so the sheet is destroyed
    // first and the window does not delete it a second time.
    auto fresh = makeSheet(std::nullopt, 2, &window);
    EXPECT_EQ(child<QLabel>(*fresh, "titleLabel")->text(), QStringLiteral("New Transaction"));
    EXPECT_EQ(child<QPushButton>(*fresh, "saveButton")->text(), QStringLiteral("Add Transaction"));
    EXPECT_FALSE(fresh->findChild<QGroupBox*>("attachmentsGroup"));
    EXPECT_TRUE(child<QPushButton>(*fresh, "withdrawalKindButton")->isChecked());
    EXPECT_EQ(fresh->form().date, ledra::LocalDate::today());
    EXPECT_EQ(child<quillfen::DateField>(*fresh, "dateField")->date(), ledra::LocalDate::today());
    // Reconciled is missing here because a new line has no such status to keep; the edited line
    // further down does offer it.
    EXPECT_EQ(choices(child<QComboBox>(*fresh, "statusPicker")),
              (std::vector<QString>{"Unreconciled", "Cleared", "Void"}));
    EXPECT_EQ(child<QComboBox>(*fresh, "statusPicker")->currentText(), QStringLiteral("Unreconciled"));
    // Tall enough for its whole form: nothing to scroll.
    EXPECT_GE(fresh->height(), TransactionEditorSheet::kHeight);
    fresh->show();
    // Scroll bar visibility is real only once the sheet is on screen, which is why show() comes
    // first.
    EXPECT_FALSE(child<QScrollArea>(*fresh, "editorScrollArea")->verticalScrollBar()->isVisible());
    // The sections' fields start on one line.
    const auto left = [&](const char* name) { return child<QWidget>(*fresh, name)->mapTo(fresh.get(), QPoint()).x(); };
    EXPECT_EQ(left("amountField"), left("categoryPicker"));
    EXPECT_EQ(left("amountField"), left("memoField"));
    fresh->hide();
    // No tags in the vault: no tag picker.
    EXPECT_FALSE(shown(*fresh, "classificationPicker"));
    // Return saves from any field, a split line's own buttons included; Escape cancels.
    fresh->show();
    screentest::type(child<QLineEdit>(*fresh, "amountField"), QStringLiteral("5"));
    child<QCheckBox>(*fresh, "splitToggle")->setChecked(true);
    // The focus is put on a push button, which could take Return as its own click; a saved draft
    // proves that the key saved the form instead of adding a line.
    child<QPushButton>(*fresh, "addSplitLineButton")->setFocus();
    QTest::keyClick(child<QPushButton>(*fresh, "addSplitLineButton"), Qt::Key_Return);
    ASSERT_EQ(saved.size(), 1u);
    // The user types 5 without a sign; the default withdrawal kind makes the stored amount -5.
    EXPECT_EQ(saved[0].amount, MoneyAmount::dollars(-5));
    EXPECT_EQ(fresh->result(), QDialog::Accepted);
    // Emptied so that the check after the cancelled sheet shows that cancelling saved nothing.
    saved.clear();
    // Escape on a form with changes asks first; keeping them leaves the sheet open as it was.
    auto cancelled = makeSheet();
    std::vector<ConfirmationRequest> asked;
    bool discard = false;
    // Stands in for the question dialog: it notes the request and answers with `discard`, so no
    // modal window blocks the test.
    cancelled->setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request);
        return discard;
    });
    cancelled->show();
    QTest::keyClick(child<QLineEdit>(*cancelled, "amountField"), Qt::Key_Escape);
    EXPECT_TRUE(asked.empty()) << "nothing typed, nothing to lose";
    EXPECT_FALSE(cancelled->isVisible());
    // The same sheet is opened again, so the only difference from the first Escape is the typed
    // amount.
    cancelled->show();
    screentest::type(child<QLineEdit>(*cancelled, "amountField"), QStringLiteral("5"));
    QTest::keyClick(child<QLineEdit>(*cancelled, "amountField"), Qt::Key_Escape);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Discard Changes?"));
    EXPECT_EQ(asked[0].confirmLabel, QStringLiteral("Discard Changes"));
    EXPECT_TRUE(cancelled->isVisible());
    EXPECT_EQ(child<QLineEdit>(*cancelled, "amountField")->text(), QStringLiteral("5"));
    // Now the question is answered with yes, and through the Cancel button, which must ask in the
    // same way as Escape: two questions in all, and the sheet closes as rejected.
    discard = true;
    child<QPushButton>(*cancelled, "cancelButton")->click();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(cancelled->isVisible());
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    EXPECT_TRUE(saved.empty());

    const auto line = registertest::saveLine(
        harness.vault(), checking.id,
        {MoneyAmount::dollars(-5), QStringLiteral("Old"), {2024, 1, 31}, ledra::TransactionStatus::reconciled});
    auto edit = makeSheet(entryOf(line), 2, &window);
    EXPECT_EQ(child<QLabel>(*edit, "titleLabel")->text(), QStringLiteral("Edit Transaction"));
    EXPECT_EQ(child<QPushButton>(*edit, "saveButton")->text(), QStringLiteral("Save Changes"));
    // A group box reads a single "&" as a shortcut marker, so the title holds two to show one.
    EXPECT_EQ(child<QGroupBox>(*edit, "attachmentsGroup")->title(), QStringLiteral("Attached Bills && Receipts"));
    EXPECT_EQ(edit->form().date, ledra::LocalDate(2024, 1, 31));
    // The stored amount is -5; the field shows the magnitude with two decimals and leaves the sign
    // to the kind buttons.
    EXPECT_EQ(child<QLineEdit>(*edit, "amountField")->text(), QStringLiteral("5.00"));
    // A reconciled line keeps its status on offer; choosing another takes it away again.
    auto* status = child<QComboBox>(*edit, "statusPicker");
    EXPECT_EQ(choices(status), (std::vector<QString>{"Unreconciled", "Cleared", "Reconciled", "Void"}));
    EXPECT_EQ(status->currentText(), QStringLiteral("Reconciled"));
    // Index 1 is Cleared both before and after Reconciled is dropped from the list, so the
    // selection stays on the same entry.
    status->setCurrentIndex(1);
    EXPECT_EQ(edit->form().status, ledra::TransactionStatus::cleared);
    EXPECT_EQ(choices(status), (std::vector<QString>{"Unreconciled", "Cleared", "Void"}));

    // The files are attached to the saved line after its sheet was built but before it is shown,
    // so the rows must come from a load that the sheet makes later on.
    for (const char* file : {"bill.pdf", "receipt.pdf"})
        (void)harness.vault().attachments().attachFileData(QByteArray("%PDF-1.4\n"), QString::fromLatin1(file), line.id,
                                                           std::nullopt, std::nullopt, std::nullopt, false);
    edit->show();
    // The list arrives after the sheet opens; the sheet grows to show it.
    ASSERT_TRUE(registertest::waitFor([&] {
        const auto rows = edit->findChildren<QWidget*>("attachmentRow");
        return rows.size() == 2 && rows[0]->isVisible() && rows[1]->isVisible();
    }));
    auto* editScroll = child<QScrollArea>(*edit, "editorScrollArea");
    // Waits instead of checking once, because the sheet grows after the rows have appeared and the
    // bar may still show for a moment.
    EXPECT_TRUE(registertest::waitFor([&] { return !editScroll->verticalScrollBar()->isVisible(); }))
        << "the attachments show without scrolling";
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(edit->grab().save(folder + QStringLiteral("/transaction-editor.png")));
    edit->hide();

    // On the smallest main window the sheet stays inside it; what does not fit scrolls.
    window.resize(MainWindow::kMinimumSize);
    edit->show();
    EXPECT_GE(edit->height(), TransactionEditorSheet::kHeight);
    // The upper bound leaves 20 pixels of the window free, while the line before keeps the sheet
    // from falling below its usual height.
    EXPECT_LE(edit->height(), MainWindow::kMinimumSize.height() - 20);
    EXPECT_TRUE(edit->grab().save(folder + QStringLiteral("/transaction-editor-minimum.png")));
}

// Picks transfer accounts by index: 0 is the external entry, 1 Savings and 2 Brokerage. The
// sheet's own account, Checking, is not among the choices, as it cannot be the other side of its
// own transfer.
TEST_F(TransactionEditorSheetTest, ATransferStartsAtTheFirstOtherAccountAndNamesItselfAfterTheChoiceMadeNow) {
    const auto brokerage = registertest::addAccount(harness.vault(), QStringLiteral("Brokerage"));
    auto sheet = makeSheet(std::nullopt, 3);
    // Typed before the switch to a transfer, so that a payee left over from the withdrawal would
    // show up in the saved name if it were used.
    child<QLineEdit>(*sheet, "payeeField")->setText(QStringLiteral("Typed Earlier"));
    child<QPushButton>(*sheet, "transferKindButton")->click();
    auto* other = child<QComboBox>(*sheet, "transferAccountPicker");
    EXPECT_EQ(choices(other), (std::vector<QString>{"External / Unlinked Transfer", "Savings", "Brokerage"}));
    EXPECT_EQ(other->currentText(), QStringLiteral("Savings"));
    EXPECT_EQ(choices(child<QComboBox>(*sheet, "transferDirectionPicker")),
              (std::vector<QString>{"Transfer From Checking", "Transfer Into Checking"}));
    EXPECT_FALSE(shown(*sheet, "payeeField"));
    EXPECT_FALSE(shown(*sheet, "transferDescriptionField"));
    EXPECT_FALSE(shown(*sheet, "categorizationSection"));
    // An external transfer has no account to be named after, so the description field appears;
    // with a linked account it goes away and the name is made from that account.
    other->setCurrentIndex(0);
    EXPECT_TRUE(shown(*sheet, "transferDescriptionField"));
    other->setCurrentIndex(2);
    EXPECT_FALSE(shown(*sheet, "transferDescriptionField"));
    child<QLineEdit>(*sheet, "amountField")->setText(QStringLiteral("5"));
    sheet->submit();
    ASSERT_EQ(saved.size(), 1u);
    // The name follows the choice at saving: the sheet started on Savings, was moved to external
    // and ended on Brokerage, and neither earlier choice nor the typed payee remains.
    EXPECT_EQ(saved[0].payeeName, QStringLiteral("Transfer to Brokerage"));
    EXPECT_EQ(saved[0].transferAccountId, brokerage.id);

    // A saved transfer moved to another account and direction is named after them, and the ledger
    // stores that name.
    const auto line = registertest::saveLine(harness.vault(), checking.id,
                                             {MoneyAmount::dollars(-50),
                                              QString(),
                                              {2024, 3, 1},
                                              ledra::TransactionStatus::unreconciled,
                                              std::nullopt,
                                              savings.id});
    auto edit = makeSheet(entryOf(line), 3);
    EXPECT_TRUE(child<QPushButton>(*edit, "transferKindButton")->isChecked());
    EXPECT_EQ(child<QComboBox>(*edit, "transferAccountPicker")->currentText(), QStringLiteral("Savings"));
    // -50 on Checking is money going out, which is direction 0, "Transfer From Checking".
    EXPECT_EQ(child<QComboBox>(*edit, "transferDirectionPicker")->currentIndex(), 0);
    child<QComboBox>(*edit, "transferAccountPicker")->setCurrentIndex(2);
    // Turning the direction round flips the sign, so the saved amount goes from -50 to 50 and the
    // name from "to" to "from".
    child<QComboBox>(*edit, "transferDirectionPicker")->setCurrentIndex(1);
    edit->submit();
    ASSERT_EQ(saved.size(), 2u);
    // The draft keeps the id of the line, so saving it changes that line instead of adding
    // another.
    EXPECT_EQ(saved[1].id, line.id);
    EXPECT_EQ(saved[1].amount, MoneyAmount::dollars(50));
    EXPECT_EQ(saved[1].payeeName, QStringLiteral("Transfer from Brokerage"));
    RegisterViewModel model(harness.vault(), checking.id);
    // The sheet's callback has merely recorded the draft. It is saved here through a model, to
    // check that the ledger keeps the name it was given.
    ASSERT_TRUE(model.save(saved[1]));
    EXPECT_EQ(entryOf(line).transaction.payeeName, QStringLiteral("Transfer from Brokerage"));
}

TEST_F(TransactionEditorSheetTest, PayeeCompletionOffersAtMostFiveAndAppliesTheChosenPayee) {
    const QString food = categoryOf(ledra::CategoryKind::expense);
    const auto tag = harness.vault().categories().createClassification(QStringLiteral("Work"), std::nullopt);
    // The tag is put into the state directly, so the sheet has it when it is built and can offer
    // the tag picker.
    harness.state().setClassifications({tag});
    saveLine(QStringLiteral("Corner Cafe"), MoneyAmount::dollars(-45), food, tag.id);
    // With Corner Cafe these make six payees containing "cafe", one more than the list shows, so
    // the count of 5 below proves the limit.
    for (const char* name : {"Cafe Alba", "Cafe Bruno", "Cafe Corso", "Cafe Doma", "Cafe Elm"})
        saveLine(QString::fromLatin1(name), MoneyAmount::dollars(-3));
    saveLine(QStringLiteral("100% Juice"), MoneyAmount::dollars(-4));
    saveLine(QStringLiteral("1000 Island Deli"), MoneyAmount::dollars(-6));

    auto sheet = makeSheet();
    auto* payee = child<QLineEdit>(*sheet, "payeeField");
    struct Case {
        const char* typed;
        std::size_t shownCount;
    };
    // Spaces alone search for nothing. "CORNER CAFE" finds one payee whose name is already typed
    // in full, whatever the case, so there is nothing left to suggest.
    for (const Case& c : std::initializer_list<Case>{{"   ", 0}, {"cafe", 5}, {"CORNER CAFE", 0}}) {
        SCOPED_TRACE(c.typed);
        screentest::type(payee, QString::fromLatin1(c.typed));
        EXPECT_EQ(sheet->shownSuggestions().size(), c.shownCount);
        EXPECT_EQ(shown(*sheet, "payeeSuggestions"), c.shownCount > 0);
    }
    // "%" and "_" are the characters themselves.
    screentest::type(payee, QStringLiteral("100%"));
    // Taken as a wildcard, "100%" would also find "1000 Island Deli"; one result shows that the
    // sign is matched literally.
    EXPECT_EQ(names(sheet->shownSuggestions()), (std::vector<QString>{"100% Juice"}));

    // Choosing a suggestion fills the empty amount, its kind, category and tag; the exact name
    // then matches one payee only, so the list stays hidden.
    child<QPushButton>(*sheet, "depositKindButton")->click();
    screentest::type(payee, QStringLiteral("corner"));
    ASSERT_EQ(names(sheet->shownSuggestions()), (std::vector<QString>{"Corner Cafe"}));
    screentest::type(payee, QStringLiteral("caf"));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/transaction-editor-payees.png")));
    // The picture was taken with a longer list; typing "corner" again brings it back to one match
    // before a row is looked for.
    screentest::type(payee, QStringLiteral("corner"));
    QPushButton* row = nullptr;
    // Rows that are not in use may exist but are hidden, so the visible one is sought. With one
    // suggestion on show, the last visible row found is the right one.
    for (auto* button : sheet->findChildren<QPushButton*>("payeeSuggestion"))
        if (button->isVisibleTo(sheet.get()))
            row = button;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->findChild<QLabel*>("suggestionAmount")->text(), QStringLiteral("$45.00"));
    row->click();
    EXPECT_EQ(payee->text(), QStringLiteral("Corner Cafe"));
    EXPECT_TRUE(sheet->shownSuggestions().empty());
    // The remembered -45 is split as on any line: the field gets "45.00" and the kind button turns
    // to withdrawal.
    EXPECT_EQ(child<QLineEdit>(*sheet, "amountField")->text(), QStringLiteral("45.00"));
    EXPECT_TRUE(child<QPushButton>(*sheet, "withdrawalKindButton")->isChecked());
    EXPECT_EQ(child<QComboBox>(*sheet, "categoryPicker")->currentData().toString(), food);
    EXPECT_EQ(child<QComboBox>(*sheet, "classificationPicker")->currentText(), QStringLiteral("Work"));
    EXPECT_TRUE(shown(*sheet, "classificationPicker"));
}

TEST_F(TransactionEditorSheetTest, PayeeSuggestionsTakeTheKeyboard) {
    const QString food = categoryOf(ledra::CategoryKind::expense);
    saveLine(QStringLiteral("Cafe Alba"), MoneyAmount::dollars(-3));
    // Only this payee has a category, and its amount differs from the other's, so the fields
    // filled later tell which suggestion was taken.
    saveLine(QStringLiteral("Cafe Bruno"), MoneyAmount::dollars(-12), food);
    auto sheet = makeSheet();
    sheet->show();
    auto* payee = child<QLineEdit>(*sheet, "payeeField");
    screentest::type(payee, QStringLiteral("cafe"));
    ASSERT_EQ(sheet->shownSuggestions().size(), 2u);
    // Nothing is highlighted until an arrow key is pressed, so plain typing followed by Return
    // does not pick a payee by accident.
    EXPECT_FALSE(sheet->highlightedSuggestion());
    // Return with nothing highlighted saves as ever; here the list is closed first by Escape,
    // which leaves the sheet open.
    QTest::keyClick(payee, Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->shownSuggestions().empty());
    // Escape keeps the list closed for the text as it stood; changing the text opens it again.
    screentest::type(payee, QStringLiteral("caf"));
    QTest::keyClick(payee, Qt::Key_Down);
    QTest::keyClick(payee, Qt::Key_Down);
    QTest::keyClick(payee, Qt::Key_Down);
    // With two suggestions the three presses go 0, 1 and back to 0.
    EXPECT_EQ(sheet->highlightedSuggestion(), 0) << "Down wraps round";
    // Up from the first wraps to the last; the list's order is the search's own.
    QTest::keyClick(payee, Qt::Key_Up);
    EXPECT_EQ(sheet->highlightedSuggestion(), 1);
    // The test does not rely on which payee comes first. If Cafe Bruno is not at index 1 it is at
    // 0, and one more Up gets there.
    if (sheet->shownSuggestions()[1].name != QStringLiteral("Cafe Bruno"))
        QTest::keyClick(payee, Qt::Key_Up);
    ASSERT_EQ(sheet->shownSuggestions()[static_cast<std::size_t>(*sheet->highlightedSuggestion())].name,
              QStringLiteral("Cafe Bruno"));
    QTest::keyClick(payee, Qt::Key_Return);
    // The highlight changes what Return means. Were the key passed on to the sheet as well, a
    // half-filled form would be saved at once.
    EXPECT_TRUE(saved.empty()) << "Return takes the suggestion, it does not save";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(payee->text(), QStringLiteral("Cafe Bruno"));
    EXPECT_EQ(child<QLineEdit>(*sheet, "amountField")->text(), QStringLiteral("12.00"));
    EXPECT_EQ(child<QComboBox>(*sheet, "categoryPicker")->currentData().toString(), food);
    EXPECT_TRUE(sheet->shownSuggestions().empty());

    // Tab takes it too.
    screentest::type(payee, QStringLiteral("cafe a"));
    // "cafe a" leaves Cafe Alba alone, so a single Down must land on it.
    ASSERT_EQ(names(sheet->shownSuggestions()), (std::vector<QString>{"Cafe Alba"}));
    QTest::keyClick(payee, Qt::Key_Down);
    QTest::keyClick(payee, Qt::Key_Tab);
    EXPECT_EQ(payee->text(), QStringLiteral("Cafe Alba"));
}

// The suggestions drop down over the fields below the payee: nothing moves while they show, and a
// click aimed at Amount, with the pointer resting there as the list opened, lands on Amount and
// fills nothing from the memorised payee. A pointer that moves onto the list takes a suggestion.
TEST_F(TransactionEditorSheetTest, PayeeSuggestionsMoveNoFieldAndAClickOnAmountFillsNothing) {
    // The line needs a category to show that a stray click would have filled it in; the first
    // expense category serves.
    const QString automobile = categoryOf(ledra::CategoryKind::expense);
    saveLine(QStringLiteral("Reiseb\u00fcro Sonnenschein"), MoneyAmount::dollars(-2500), automobile);
    saveLine(QStringLiteral("Reisemobil Verleih"), MoneyAmount::dollars(-90));
    auto sheet = makeSheet();
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    // Mouse events go to the native window, which exists once the sheet has been shown, so Qt
    // finds the widget under the pointer as it does for a user. Sent straight to the amount field,
    // they would miss the list lying over it.
    QWindow* window = sheet->windowHandle();
    ASSERT_TRUE(window);
    auto* payee = child<QLineEdit>(*sheet, "payeeField");
    auto* amount = child<QLineEdit>(*sheet, "amountField");
    auto* category = child<QComboBox>(*sheet, "categoryPicker");
    // Records name and rectangle of the visible, named widgets that can take the focus, in the
    // sheet's coordinates. A suggestion row that took the focus would also turn up here and make
    // the comparison fail.
    const auto placed = [&] {
        std::vector<std::pair<QString, QRect>> places;
        for (QWidget* field : sheet->findChildren<QWidget*>())
            if (field->isVisibleTo(sheet.get()) && field->focusPolicy() != Qt::NoFocus && !field->objectName().isEmpty())
                places.emplace_back(field->objectName(),
                                    QRect(field->mapTo(sheet.get(), QPoint(0, 0)), field->size()));
        return places;
    };
    const auto before = placed();
    // Guards the later comparisons: two empty lists would be equal as well.
    ASSERT_GT(before.size(), 8u);
    // Taken before the list opens, so it is the spot the user aimed at.
    const QPoint onAmount = amount->mapTo(sheet.get(), amount->rect().center());

    // The pointer rests on Amount while the payee is typed and the list opens over it.
    QTest::mouseMove(window, onAmount);
    payee->setFocus();
    QTest::keyClicks(payee, QStringLiteral("Reise"));
    ASSERT_EQ(sheet->shownSuggestions().size(), 2u);
    auto* list = child<QWidget>(*sheet, "payeeSuggestions");
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(QRect(list->mapTo(sheet.get(), QPoint(0, 0)), list->size()).contains(onAmount))
        << "the list lies over Amount";
    EXPECT_EQ(placed(), before) << "no field moved while the list shows";
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/transaction-editor-payee-list-over-amount.png")));

    // The pointer has not moved since the list opened beneath it, which marks the click as meant
    // for the field and not for the row on top.
    QTest::mouseClick(window, Qt::LeftButton, {}, onAmount);
    EXPECT_EQ(QApplication::focusWidget(), amount);
    EXPECT_TRUE(sheet->shownSuggestions().empty());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(payee->text(), QStringLiteral("Reise"));
    // An empty amount and "Uncategorized" show that the payee's 2500 and its category were not
    // applied on the way.
    EXPECT_EQ(amount->text(), QString());
    EXPECT_EQ(category->currentText(), QStringLiteral("Uncategorized"));
    EXPECT_TRUE(child<QPushButton>(*sheet, "withdrawalKindButton")->isChecked());
    EXPECT_EQ(placed(), before);

    // Typed again, the list opens; the pointer moved onto its first row takes that suggestion.
    payee->setFocus();
    QTest::keyClick(payee, Qt::Key_End);
    QTest::keyClicks(payee, QStringLiteral("b"));
    // The added "b" makes the text "Reiseb", which rules out Reisemobil and leaves one row.
    ASSERT_EQ(names(sheet->shownSuggestions()), (std::vector<QString>{QStringLiteral("Reiseb\u00fcro Sonnenschein")}));
    QPushButton* row = nullptr;
    for (auto* button : list->findChildren<QPushButton*>("payeeSuggestion"))
        if (button->isVisibleTo(list))
            row = button;
    ASSERT_TRUE(row);
    const QPoint onRow = row->mapTo(sheet.get(), row->rect().center());
    // Two moves a couple of pixels apart give the list a real movement over the row; this is what
    // tells this click from the one before, made with a resting pointer.
    QTest::mouseMove(window, onRow - QPoint(0, 2));
    QTest::mouseMove(window, onRow);
    QTest::mouseClick(window, Qt::LeftButton, {}, onRow);
    EXPECT_EQ(payee->text(), QStringLiteral("Reiseb\u00fcro Sonnenschein"));
    // No thousands separator is put into the field: 2500 is written "2500.00".
    EXPECT_EQ(amount->text(), QStringLiteral("2500.00"));
    EXPECT_EQ(category->currentData().toString(), automobile);
    EXPECT_TRUE(sheet->shownSuggestions().empty());
}

TEST_F(TransactionEditorSheetTest, DaysStepAcrossMonthsAndYears) {
    auto sheet = makeSheet();
    auto* date = child<quillfen::DateField>(*sheet, "dateField");
    // Selects the old text first so that the typed keys replace it; no Return is sent, so the form
    // must follow the typing itself.
    const auto typeDate = [date](const QString& text) {
        date->selectAll();
        QTest::keyClicks(date, text);
    };
    typeDate(QStringLiteral("3/1/24"));
    EXPECT_EQ(sheet->form().date, ledra::LocalDate(2024, 3, 1));
    child<QPushButton>(*sheet, "previousDayButton")->click();
    // 2024 is a leap year, so the day before 1 March is the 29th.
    EXPECT_EQ(sheet->form().date, ledra::LocalDate(2024, 2, 29));
    EXPECT_EQ(date->date(), ledra::LocalDate(2024, 2, 29));
    // The field also reads the year-first form, here used to step over the end of a year.
    typeDate(QStringLiteral("2024-12-31"));
    child<QPushButton>(*sheet, "nextDayButton")->click();
    EXPECT_EQ(sheet->form().date, ledra::LocalDate(2025, 1, 1));

    // A saved day, however far back, reopens and saves as that same day.
    const auto old = registertest::saveLine(harness.vault(), checking.id,
                                            {MoneyAmount::dollars(-1), QStringLiteral("Old"), {1995, 6, 30}});
    auto edit = makeSheet(entryOf(old));
    EXPECT_EQ(child<quillfen::DateField>(*edit, "dateField")->date(), ledra::LocalDate(1995, 6, 30));
    // Submitted without touching the date, so a field that limited its range or read two-digit
    // years anew would change 1995 here.
    edit->submit();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].date, ledra::LocalDate(1995, 6, 30));
}

TEST_F(TransactionEditorSheetTest, OpensOnThePayeeAndNeverSavesARefusedDate) {
    auto sheet = makeSheet();
    sheet->show();
    // Asks the sheet for its own focus widget, which does not depend on the sheet being the active
    // window.
    EXPECT_EQ(sheet->focusWidget(), child<QLineEdit>(*sheet, "payeeField"));
    screentest::type(child<QLineEdit>(*sheet, "amountField"), QStringLiteral("12.50"));
    auto* date = child<quillfen::DateField>(*sheet, "dateField");
    date->selectAll();
    // Neither 13 as a month nor 45 as a day exists, so no reading of the text gives a date. The
    // amount is already valid, which leaves the date as the one reason to refuse.
    QTest::keyClicks(date, QStringLiteral("13/45/2026"));
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(saved.empty()) << "the day shown before is not what the user typed";
    ASSERT_TRUE(sheet->validationError().has_value());
    EXPECT_TRUE(sheet->validationError()->contains(QStringLiteral("13/45/2026")));
    // The refused text is kept and marked, so the user can see and correct it; the error quotes it
    // as typed.
    EXPECT_TRUE(date->isRefused());
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("12/5/26"));
    QTest::keyClick(date, Qt::Key_Return);
    ASSERT_EQ(saved.size(), 1u);
    // The month comes first: "12/5/26" is 5 December 2026. That one draft is saved also shows that
    // the earlier refusal does not linger.
    EXPECT_EQ(saved[0].date, ledra::LocalDate(2026, 12, 5));
}

TEST_F(TransactionEditorSheetTest, SplitModeSeedsTwoLinesGrowsTheSheetAndTakesThePlaceOfTheCategory) {
    auto sheet = makeSheet();
    const QString food = categoryOf(ledra::CategoryKind::expense);
    auto* category = child<QComboBox>(*sheet, "categoryPicker");
    // The category is found by its id and not by its place, as the order depends on the kind of
    // transaction.
    category->setCurrentIndex(category->findData(food));
    screentest::type(child<QLineEdit>(*sheet, "amountField"), QStringLiteral("120.00"));
    child<QCheckBox>(*sheet, "reimbursableToggle")->setChecked(true);
    child<QCheckBox>(*sheet, "splitToggle")->setChecked(true);
    const int splitHeight = sheet->height();
    EXPECT_GE(splitHeight, TransactionEditorSheet::kSplitHeight);
    EXPECT_TRUE(shown(*sheet, "splitEditor"));
    EXPECT_FALSE(shown(*sheet, "categoryPicker"));
    EXPECT_FALSE(shown(*sheet, "reimbursableToggle"));
    const auto& rows = child<SplitEditorView>(*sheet, "splitEditor")->rows();
    // What was entered for the whole transaction moves to the first line: category, 120.00 and the
    // reimbursable mark. The second line stays blank for the user to divide the amount.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].categoryId, food);
    EXPECT_EQ(rows[0].amountText, QStringLiteral("120.00"));
    EXPECT_TRUE(rows[0].isReimbursable);
    EXPECT_EQ(rows[1].amountText, QString());
    // The line editor offers the categories in the kind's order, and follows a change of kind.
    auto* lineCategory = child<QComboBox>(*sheet, "splitCategoryPicker");
    // Index 0 is the entry for no category, so the first real one is at 1.
    EXPECT_EQ(lineCategory->itemData(1).toString(), food);
    child<QPushButton>(*sheet, "depositKindButton")->click();
    // Looked up afresh after the change of kind, since the lines and their pickers may have been
    // rebuilt and the old pointer may dangle.
    lineCategory = child<QComboBox>(*sheet, "splitCategoryPicker");
    EXPECT_EQ(lineCategory->itemData(1).toString(), categoryOf(ledra::CategoryKind::income));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/transaction-editor-split.png")));
    child<QCheckBox>(*sheet, "splitToggle")->setChecked(false);
    EXPECT_GE(sheet->height(), TransactionEditorSheet::kHeight);
    // Leaving split mode must give the height back, not merely stay above the minimum.
    EXPECT_LT(sheet->height(), splitHeight);
    EXPECT_TRUE(shown(*sheet, "categoryPicker"));
}

// Typing part of a name and taking the first offer with Down and Return picks the category whose
// own name is the word, then one of the kind's side: "Rent" on a payment is the rent paid, never the
// rental income; "rental" on a deposit is the income, on a payment the car rental.
TEST_F(TransactionEditorSheetTest, TypedCategoryTextOffersTheWholeWordFirstThenTheKindsSide) {
    auto sheet = makeSheet();
    sheet->show();
    auto* category = child<QComboBox>(*sheet, "categoryPicker");
    // Replaces the picker's text by typing, then takes the first offer from the completion popup.
    // The keys go to the popup because it handles Down and Return while it is open.
    const auto take = [&](const char* typed) {
        category->setFocus();
        category->lineEdit()->selectAll();
        QTest::keyClicks(category->lineEdit(), QString::fromUtf8(typed));
        QAbstractItemView* popup = category->completer()->popup();
        EXPECT_TRUE(popup->isVisible()) << typed;
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        return category->currentText();
    };
    // The new sheet starts as a withdrawal, so the offers up to the click on Deposit are ranked
    // for a payment.
    EXPECT_EQ(take("Rent"), QStringLiteral("Home & Housing : Rent"));
    EXPECT_EQ(take("groc"), QStringLiteral("Food : Groceries"));
    // The group that is the word before the lines within other groups that hold it.
    EXPECT_EQ(take("Insurance"), QStringLiteral("Insurance"));
    EXPECT_EQ(take("rental"), QStringLiteral("Travel & Vacation : Car Rental & Transit"));
    child<QPushButton>(*sheet, "depositKindButton")->click();
    EXPECT_EQ(take("rental"), QStringLiteral("Other Income : Rental Income"));
    // A category whose own name is the word wins over one of the right kind: even on a deposit,
    // "Rent" gives the rent and not Rental Income.
    EXPECT_EQ(take("Rent"), QStringLiteral("Home & Housing : Rent"));
}

TEST_F(TransactionEditorSheetTest, TurningReimbursableOffForgetsTheReport) {
    ledra::ExpenseReport report;
    report.id = ledra::newRecordId();
    report.title = QStringLiteral("May Trip");
    (void)harness.vault().expenses().saveReport(report);
    auto sheet = makeSheet();
    EXPECT_FALSE(shown(*sheet, "expenseReportPicker"));
    auto* toggle = child<QCheckBox>(*sheet, "reimbursableToggle");
    toggle->setChecked(true);
    auto* picker = child<QComboBox>(*sheet, "expenseReportPicker");
    EXPECT_TRUE(shown(*sheet, "expenseReportPicker"));
    EXPECT_EQ(choices(picker), (std::vector<QString>{"Unassigned (Pending Report)", "May Trip"}));
    picker->setCurrentIndex(1);
    EXPECT_EQ(sheet->form().expenseReportId, report.id);
    toggle->setChecked(false);
    // The form must drop the report id and not just hide the picker, or a line that is not
    // reimbursable would be saved with a report.
    EXPECT_FALSE(sheet->form().expenseReportId);
    toggle->setChecked(true);
    // Switching the mark back on starts without a report; the earlier choice does not return.
    EXPECT_EQ(picker->currentText(), QStringLiteral("Unassigned (Pending Report)"));
}

// The sheet's size as a table of payee lengths: the line offering to remember the payee names it,
// and wraps under it rather than widen the sheet, whose buttons stay on the window at its least size.
TEST_F(TransactionEditorSheetTest, TheSheetKeepsItsWidthWhateverTheLengthOfThePayee) {
    const QString food = categoryOf(ledra::CategoryKind::expense);
    const QString longest = QStringLiteral("Oakridge Properties Residential Leasing Management and Maintenance "
                                           "Services Group for Lakeside Townhomes and Riverside Garden Apartments");
    struct Case {
        QString payee;
        bool wraps;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Harbor Inn"), false},
        {QStringLiteral("Oakridge Properties Residential Leasing Management LLC"), true},
        {longest + QStringLiteral(" in East Bayou"), true},
    };
    // The cases are told apart by length, so the lengths are checked first: editing a name by
    // mistake would otherwise change what the table tests. The last is 136 characters plus the 14
    // of " in East Bayou".
    ASSERT_EQ(cases[0].payee.size(), 10);
    ASSERT_EQ(cases[1].payee.size(), 54);
    ASSERT_EQ(cases[2].payee.size(), 150);
    QWidget window;
    window.resize(1020, 680);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payee.size());
        auto sheet = makeSheet(std::nullopt, 2, &window);
        auto* category = child<QComboBox>(*sheet, "categoryPicker");
        // The offer to remember a payee needs a category as well as a name, so without this the
        // toggle would stay hidden.
        category->setCurrentIndex(category->findData(food));
        child<QLineEdit>(*sheet, "payeeField")->setText(c.payee);
        sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        // A wrapped label learns its height after its width is settled, so the layout needs
        // further rounds of events before it is measured.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto* toggle = child<QCheckBox>(*sheet, "vendorRuleToggle");
        ASSERT_TRUE(shown(*sheet, "vendorRuleToggle"));
        EXPECT_EQ(sheet->width(), TransactionEditorSheet::kWidth);
        // The right edge of the toggle in the sheet's coordinates: a line too long to wrap would
        // reach beyond the sheet.
        EXPECT_LE(toggle->mapTo(sheet.get(), QPoint(toggle->width(), 0)).x(), sheet->width());
        // One line where the name is short; more where it is long, each as tall as its text needs.
        const int oneLine = toggle->fontMetrics().height();
        // Height is compared with two lines of text, so the padding around a single line does not
        // count as wrapping.
        EXPECT_EQ(toggle->height() >= 2 * oneLine, c.wraps) << toggle->height() << " px";
        // More than one line is not enough: the toggle must be as tall as its text needs at this
        // width, or the last line would be cut off.
        EXPECT_GE(toggle->height(), toggle->heightForWidth(toggle->width()));
        auto* save = child<QPushButton>(*sheet, "saveButton");
        EXPECT_TRUE(save->isVisible());
        EXPECT_LE(save->mapTo(sheet.get(), QPoint(save->width(), save->height())).x(), sheet->width());
        // For the 680 pixel window this allows the sheet 660 at most.
        EXPECT_LE(sheet->height(), window.height() - 20);
        QString file = QStringLiteral("transaction-sheet-payee-%1.png").arg(c.payee.size());
        EXPECT_TRUE(sheet->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/") + file));
        sheet->done(QDialog::Rejected);
    }
}

TEST_F(TransactionEditorSheetTest, AVendorRuleIsStoredAfterTheSaveAndAFailureIsShownNotThanked) {
    const QString food = categoryOf(ledra::CategoryKind::expense);
    const QString raw = QStringLiteral("SQ *BLUE BOTTLE COFFEE #123 SAN FRANCISCO CA");
    // These three lines have no category; they are the "3 past uncategorized entries" of the
    // message at the end.
    for (int i = 0; i < 3; ++i)
        saveLine(raw, MoneyAmount::dollars(-4));

    // A category the vault no longer holds: the transaction is saved, the rule cannot be.
    ledra::RegisterEntry gone = entryOf(saveLine(QStringLiteral("Corner Bakery"), MoneyAmount::dollars(-2)));
    // Changes the local copy alone. The vault still holds the line without a category, while the
    // sheet believes in one that does not exist.
    gone.transaction.categoryId = QStringLiteral("deleted-category");
    auto failing = makeSheet(gone);
    auto* failingToggle = child<QCheckBox>(*failing, "vendorRuleToggle");
    EXPECT_TRUE(shown(*failing, "vendorRuleToggle"));
    failingToggle->setChecked(true);
    failing->submit();
    EXPECT_EQ(saved.size(), 1u);
    // The sheet closes as accepted although the rule failed, because the transaction itself was
    // saved; the failure is reported through the state's error message.
    EXPECT_EQ(failing->result(), QDialog::Accepted);
    EXPECT_TRUE(harness.state().errorMessage());
    EXPECT_FALSE(harness.state().toastMessage());
    // Cleared so that the check for no error at the end speaks of the second sheet alone.
    harness.state().setErrorMessage(std::nullopt);

    auto sheet = makeSheet();
    auto* category = child<QComboBox>(*sheet, "categoryPicker");
    auto* payee = child<QLineEdit>(*sheet, "payeeField");
    category->setCurrentIndex(category->findData(food));
    // A category without a payee is not enough for the offer.
    EXPECT_FALSE(shown(*sheet, "vendorRuleToggle"));
    // Only symbols: no vendor to remember, so nothing is offered.
    screentest::type(payee, QStringLiteral("***"));
    EXPECT_FALSE(shown(*sheet, "vendorRuleToggle"));
    // The raw bank text is reduced to the vendor's name for the offer: "SQ *", the number and the
    // place are gone and the capitals are softened.
    payee->setText(raw);
    auto* toggle = child<QCheckBox>(*sheet, "vendorRuleToggle");
    EXPECT_TRUE(shown(*sheet, "vendorRuleToggle"));
    // "&&" is how a widget's title shows "&" itself rather than a shortcut.
    EXPECT_EQ(toggle->text(),
              QStringLiteral("Always categorize “Blue Bottle Coffee” here && update past uncategorized entries"));
    toggle->setChecked(true);
    child<QLineEdit>(*sheet, "amountField")->setText(QStringLiteral("4"));
    // A refused save stores no rule and keeps the sheet open.
    accept = false;
    // The rule waits for the answer of the save: with a refusal there is no message and the sheet
    // stays open, ready for the second try.
    sheet->submit();
    EXPECT_FALSE(harness.state().toastMessage());
    EXPECT_NE(sheet->result(), QDialog::Accepted);
    accept = true;
    sheet->submit();
    // One draft from the first sheet, one refused and one accepted from this one.
    EXPECT_EQ(saved.size(), 3u);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    // A message is plain text, so its "&" stands alone where the toggle needed two.
    EXPECT_EQ(harness.state().toastMessage(),
              QStringLiteral("Saved rule for “Blue Bottle Coffee” & updated 3 past uncategorized entries"));
    EXPECT_FALSE(harness.state().errorMessage());
}

TEST_F(TransactionEditorSheetTest, AmountFieldsTakeNoNumberPastTheRangeOfMoney) {
    auto sheet = makeSheet();
    auto* amount = child<QLineEdit>(*sheet, "amountField");
    // Twenty nines are typed one key at a time. Fifteen of them already exceed the largest amount,
    // 922337203685477.5807, so the field stops taking digits before that.
    screentest::type(amount, QStringLiteral("99999999999999999999"));
    EXPECT_LT(amount->text().size(), 20);
    EXPECT_TRUE(MoneyAmount::parsing(amount->text()));
    // The form must hold what the field kept, not the keys that were refused.
    EXPECT_EQ(sheet->form().amountText, amount->text());
    child<QCheckBox>(*sheet, "splitToggle")->setChecked(true);
    auto* editor = child<SplitEditorView>(*sheet, "splitEditor");
    auto rows = editor->rows();
    // Fits the range by itself, but not together with the first line, which took over the amount
    // typed above. The sum is what overflows.
    rows[1].amountText = QStringLiteral("922337203685477");
    editor->changeRows(rows);
    sheet->submit();
    // An overflowing total is refused with its own message, before the callback is reached,
    // instead of wrapping round to a wrong balance.
    EXPECT_EQ(sheet->validationError(), QStringLiteral("The amount is too large to calculate with."));
    EXPECT_TRUE(saved.empty());
}

// Under German the amount is typed and shown with the decimal comma: "12.50" is refused in so many
// words, never read as 1250, and what is saved is what was meant.
TEST_F(TransactionEditorSheetTest, AmountsAreTypedAndShownInTheDisplayLocale) {
    // A default-constructed QLocale copies the current default, which is kept to be put back
    // below.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QWidget window;
    window.resize(1600, 1000);
    const auto line = registertest::saveLine(
        harness.vault(), checking.id,
        {MoneyAmount::fromRaw(-12'505'000), QStringLiteral("Hardware"), {2024, 1, 31}, ledra::TransactionStatus::cleared});
    auto edit = makeSheet(entryOf(line), 2, &window);
    auto* amount = child<QLineEdit>(*edit, "amountField");
    EXPECT_EQ(amount->text(), QStringLiteral("1250,50"));
    EXPECT_EQ(amount->placeholderText(), QStringLiteral("0,00"));
    edit->show();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(edit->grab().save(folder + QStringLiteral("/transaction-editor-de_DE.png")));
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("12.50"));
    // In German the dot groups thousands, and "12.50" has too few digits after it to be a group.
    // The field accepts the keys but marks the text, so the user can go on to correct it.
    EXPECT_TRUE(amount->property("unreadable").toBool());
    edit->submit();
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(edit->validationError(), QStringLiteral("\u201C""12.50\u201D is not a number here: type numbers as in "
                                                      "1.234,56, with \u201C,\u201D before the decimals."));
    EXPECT_TRUE(edit->grab().save(folder + QStringLiteral("/transaction-editor-de_DE-refused.png")));
    amount->selectAll();
    // Here the dot stands before three digits and is a proper group, and one decimal is enough:
    // 1250.50 again.
    QTest::keyClicks(amount, QStringLiteral("1.250,5"));
    EXPECT_FALSE(amount->property("unreadable").toBool());
    edit->submit();
    // The default locale belongs to the whole process. It is restored before the ASSERT, which
    // leaves the test at once on failure and would otherwise hand German to the tests that follow.
    QLocale::setDefault(previous);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].amount, MoneyAmount::fromRaw(-12'505'000));
}

// Every change to a reconciled line asks first; saying no changes nothing and keeps the editor open.
TEST_F(TransactionEditorSheetTest, ChangesToAReconciledLineAskFirst) {
    const auto line = registertest::saveLine(harness.vault(), checking.id,
                                             {MoneyAmount::dollars(-7),
                                              QStringLiteral("Statement Line"),
                                              {2024, 1, 5},
                                              ledra::TransactionStatus::reconciled});
    ASSERT_TRUE(harness.waitForAccounts(2));
    // The selection must be set first: the view below is built from the selected account's
    // summary, which is dereferenced without a check.
    harness.state().setSelection(SidebarDestination::account(checking.id));
    RegisterView view(harness.state(), harness.vault(), *harness.state().selectedAccountSummary());
    ASSERT_TRUE(registertest::waitFor([&] { return view.viewModel().entries().size() == 1; }));
    std::vector<QString> asked;
    bool answer = false;
    view.setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request.title);
        return answer;
    });
    const ledra::RegisterEntry entry = view.viewModel().entries()[0];
    // Unlike the other sheets, this one saves through the register view, since the question about
    // reconciled lines is asked there; the view must therefore outlive the sheet.
    TransactionEditorSheet sheet(harness.state(), checking, entry,
                                 [&](const ledra::TransactionDraft& draft) { return view.saveDraft(draft); });
    child<QLineEdit>(sheet, "memoField")->setText(QStringLiteral("changed"));
    sheet.submit();
    // A "no" comes back to the sheet as a refused save, so it stays open with the changed memo.
    EXPECT_NE(sheet.result(), QDialog::Accepted);

    view.toggleVoid(entry);
    view.deleteEntry(entry);
    view.moveEntries({entry.id()}, harness.state().accountSummaries()[1]);
    // One question from the sheet's save and one each from voiding, deleting and moving, all with
    // the same title.
    EXPECT_EQ(asked, std::vector<QString>(4, QStringLiteral("Change Reconciled Transaction?")));
    // Read back from the vault: a line that is still there, reconciled, in Checking and without
    // the new memo shows that none of the four changes went through.
    const ledra::RegisterEntry still = entryOf(line);
    EXPECT_EQ(still.transaction.status, ledra::TransactionStatus::reconciled);
    EXPECT_EQ(still.transaction.accountId, checking.id);
    EXPECT_FALSE(still.transaction.memo.has_value() && *still.transaction.memo == QStringLiteral("changed"));

    answer = true;
    // The same sheet is submitted again without retyping, so the memo saved now is the one kept
    // since the refusal.
    sheet.submit();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(registertest::waitFor([&] { return entryOf(line).transaction.memo == QStringLiteral("changed"); }));
}

} // namespace
} // namespace quillfen
