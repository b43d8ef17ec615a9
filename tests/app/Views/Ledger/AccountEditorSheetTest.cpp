/*
 * Drives the account editor sheet through its named child widgets and checks what the user would
 * see, what reaches the vault and what reaches the callbacks. Each test builds its sheet with the
 * fixture, which records saved accounts and confirmation requests in vectors, so outcomes can be
 * read straight after a click. Questions are answered from a flag that starts as no, so a test
 * first sees the refusal and then sets the flag to see the consent. The deletion test also wires
 * the sheet to the application state, to follow selection and back history once the account is
 * gone.
 */
#include "Views/Ledger/AccountEditorSheet.h"

#include "AccountScreensTestSupport.h"
#include "SheetScreenshotSupport.h"
#include "ViewModels/Ledger/AccountEditorViewModel.h"
#include "Views/Common/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::screentest;
using ledra::AccountType;

namespace {

class AccountEditorSheetTest : public ::testing::Test {
protected:
    // Both callbacks capture the fixture, so the sheet must not outlive it; the tests keep the
    // returned pointer in a local, which is destroyed first. Without an account the sheet opens
    // for a new one.
    std::unique_ptr<AccountEditorSheet> makeSheet(std::optional<ledra::Account> account = std::nullopt,
                                                  QWidget* window = nullptr) {
        auto sheet = std::make_unique<AccountEditorSheet>(
            m_app.vault(), std::move(account), [this](const ledra::Account& saved) { m_saved.push_back(saved); },
            window);
        // Stands in for a real question to the user: the request is stored for inspection and the
        // current m_answer is returned at once, so nothing blocks the test.
        sheet->setConfirmHandler([this](QWidget*, const ConfirmationRequest& request) {
            m_asked.push_back(request);
            return m_answer;
        });
        // Needed before any visibility check, since isVisible() is false for every child of a
        // widget that has not been shown.
        sheet->show();
        return sheet;
    }

    // Finds the entry by the integer value of the type stored as item data, not by its text or
    // position. A type missing from the combo would give index -1 and clear the selection.
    static void choose(QComboBox* combo, AccountType type) {
        combo->setCurrentIndex(combo->findData(static_cast<int>(type)));
    }

    AppStateHarness m_app;
    std::vector<ledra::Account> m_saved;
    std::vector<ConfirmationRequest> m_asked;
    bool m_answer = false;
};

TEST_F(AccountEditorSheetTest, SectionsAndHeightFollowTheTypeAtOnce) {
    // On a main window of the common 1260x820.
    QWidget window;
    // The window is declared before the sheet, so it is destroyed after the sheet that was given a
    // pointer to it.
    window.resize(1260, 820);
    auto sheet = makeSheet(std::nullopt, &window);
    auto* typeCombo = child<QComboBox>(*sheet, "typeCombo");
    auto* balance = child<QLineEdit>(*sheet, "openingBalanceField");
    auto* warning = child<QWidget>(*sheet, "balanceWarning");
    EXPECT_EQ(child<QLabel>(*sheet, "titleLabel")->text(), QStringLiteral("New Account"));
    EXPECT_FALSE(child<QPushButton>(*sheet, "deleteButton")->isVisible());
    EXPECT_FALSE(child<QCheckBox>(*sheet, "closedCheck")->isVisible());

    // A loan's sheet is made 640 high and every other type's 550, each taller where its sections
    // need it in the face the screen draws in: the height follows the type at once (the same
    // before and after the sheet settles), and every section shows without scrolling.
    const auto expectHeightOfType = [&](int least) {
        // Read before events are processed, so a height that only came right in a later layout
        // pass would differ from the one read afterwards.
        const int atOnce = sheet->height();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet->height(), atOnce);
        sheetshots::expectAsTallAsItsForm(*sheet, least);
    };

    choose(typeCombo, AccountType::loan);
    type(balance, QStringLiteral("2500"));
    expectHeightOfType(640);
    // Within the room the window leaves around the sheet.
    EXPECT_LE(sheet->height(), 800);
    // Kept to show further down that the sheet shrinks again when a shorter type is chosen.
    const int loanHeight = sheet->height();
    EXPECT_TRUE(child<QLabel>(*sheet, "loanNote")->isVisible());
    // A positive 2500 is accepted for a loan without a warning, whereas a positive 250 on a credit
    // card raises one below.
    EXPECT_FALSE(warning->isVisible());
    EXPECT_TRUE(child<QWidget>(*sheet, "loanSection")->isVisible());
    EXPECT_EQ(child<QLabel>(*sheet, "openingBalanceLabel")->text(), QStringLiteral("Loan Principal / Opening Balance"));
    EXPECT_EQ(child<QLabel>(*sheet, "loanTermLabel")->text(), QStringLiteral("Term: 360 months (30.0 yrs)"));
    EXPECT_EQ(child<QLineEdit>(*sheet, "loanEscrowField")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(child<QComboBox>(*sheet, "loanTypeCombo")->currentText(), QStringLiteral("Mortgage"));
    // One click adds a whole year: 360 + 12 = 372 months, and 372 / 12 = 31.0 years.
    child<QToolButton>(*sheet, "loanTermUpButton")->click();
    EXPECT_EQ(child<QLabel>(*sheet, "loanTermLabel")->text(), QStringLiteral("Term: 372 months (31.0 yrs)"));
    // Every section's fields start on one line, the loan's long labels included.
    QCoreApplication::processEvents();
    // Positions are mapped into the sheet's coordinates because x() alone is relative to each
    // field's own parent, and so can't be compared across sections.
    const auto left = [&](const char* name) { return child<QWidget>(*sheet, name)->mapTo(sheet.get(), QPoint()).x(); };
    EXPECT_EQ(left("nameField"), left("loanEscrowField"));
    EXPECT_EQ(left("nameField"), left("openingBalanceField"));
    EXPECT_EQ(left("nameField"), left("notesEdit"));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // mkpath also succeeds when the folder already exists, so repeated runs pass; without the
    // folder the screenshot could not be saved.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(sheet->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/account-editor-loan.png")));

    choose(typeCombo, AccountType::creditCard);
    expectHeightOfType(550);
    EXPECT_LT(sheet->height(), loanHeight);
    EXPECT_FALSE(child<QWidget>(*sheet, "loanSection")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(*sheet, "creditLimitField")->isVisible());
    type(balance, QStringLiteral("250"));
    ASSERT_TRUE(warning->isVisible());
    EXPECT_EQ(child<QLabel>(*sheet, "balanceWarningText")->text(),
              QStringLiteral("Balances owed on credit cards are normally negative (e.g. -$250.00)."));
    // The button flips the sign and rewrites the text with two decimals, so 250 becomes -250.00,
    // which also clears the warning.
    child<QPushButton>(*sheet, "makeNegativeButton")->click();
    EXPECT_EQ(balance->text(), QStringLiteral("-250.00"));
    EXPECT_FALSE(warning->isVisible());

    // The same interest rate field serves this type too; only its label and placeholder change, to
    // speak of uninvested cash.
    choose(typeCombo, AccountType::investment);
    EXPECT_EQ(child<QLabel>(*sheet, "interestRateLabel")->text(), QStringLiteral("Cash Interest Rate (APY %)"));
    EXPECT_EQ(child<QLineEdit>(*sheet, "interestRateField")->placeholderText(),
              QStringLiteral("e.g. 4.10 (uninvested cash APY)"));
    EXPECT_TRUE(child<QLabel>(*sheet, "investmentCashNote")->isVisible());
    choose(typeCombo, AccountType::asset);
    EXPECT_FALSE(child<QLineEdit>(*sheet, "interestRateField")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(*sheet, "creditLimitField")->isVisible());
}

TEST_F(AccountEditorSheetTest, SaveHandsBackTheStoredAccountOrKeepsTheSheetOpenWithTheReason) {
    auto sheet = makeSheet();
    auto* save = child<QPushButton>(*sheet, "saveButton");
    // A name is all that enables saving. A malformed balance leaves the button enabled and is
    // refused only on the click.
    EXPECT_FALSE(save->isEnabled());
    type(child<QLineEdit>(*sheet, "nameField"), QStringLiteral("Rainy Day"));
    EXPECT_TRUE(save->isEnabled());

    type(child<QLineEdit>(*sheet, "openingBalanceField"), QStringLiteral("12.3.4"));
    save->click();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(child<QLabel>(*sheet, "errorLabel")->isVisible());
    EXPECT_EQ(child<QLabel>(*sheet, "errorLabel")->text(), QStringLiteral("Please enter a valid opening balance."));
    EXPECT_TRUE(m_saved.empty());

    // A thousands separator is accepted, so 1,000 is stored as 1000 dollars.
    type(child<QLineEdit>(*sheet, "openingBalanceField"), QStringLiteral("1,000"));
    save->click();
    // Stops the test here if nothing was saved, as the next lines index the vector.
    ASSERT_EQ(m_saved.size(), 1u);
    EXPECT_EQ(m_saved[0].name, QStringLiteral("Rainy Day"));
    EXPECT_EQ(m_saved[0].openingBalance, ledra::MoneyAmount::dollars(1000));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(AccountEditorSheetTest, EditingShowsTheAccountAndItsClosedToggle) {
    const ledra::Account account = createAccount(m_app.vault(), {.name = QStringLiteral("Joint Checking"),
                                                                 .institutionName = QStringLiteral("Harbor Bank"),
                                                                 .interestRate = 5.0});
    auto sheet = makeSheet(account);
    EXPECT_EQ(child<QLabel>(*sheet, "titleLabel")->text(), QStringLiteral("Edit Account"));
    EXPECT_EQ(child<QLineEdit>(*sheet, "nameField")->text(), QStringLiteral("Joint Checking"));
    EXPECT_EQ(child<QLineEdit>(*sheet, "institutionField")->text(), QStringLiteral("Harbor Bank"));
    EXPECT_EQ(child<QLineEdit>(*sheet, "interestRateField")->text(), QStringLiteral("5.00"));
    EXPECT_EQ(child<QPushButton>(*sheet, "saveButton")->text(), QStringLiteral("Save Changes"));
    child<QCheckBox>(*sheet, "closedCheck")->click();
    child<QPushButton>(*sheet, "saveButton")->click();
    ASSERT_EQ(m_saved.size(), 1u);
    EXPECT_TRUE(m_saved[0].isClosed);
    // The same id shows that the existing account was updated rather than a second one created.
    EXPECT_EQ(m_saved[0].id, account.id);
}

TEST_F(AccountEditorSheetTest, DeleteAsksFirstAndTheWindowThenLeavesTheDeletedAccount) {
    AppState& state = m_app.state();
    const ledra::Account account = createAccount(m_app.vault(), {.name = QStringLiteral("Old Savings")});
    // Gives the account exactly one transaction, which the confirmation message must count.
    insertLine(m_app.vault(), account.id, {.amount = ledra::MoneyAmount::dollars(5)});
    // Home is visited before the account so that the back history has somewhere to return to after
    // the deletion.
    state.setSelection(SidebarDestination::home());
    state.setSelection(SidebarDestination::account(account.id));
    // Marks the edit sheet as showing in the state, so the later check that it is not showing
    // proves a change.
    state.requestSheet(quillfen::AppSheet::editAccount, quillfen::SheetPayload::forAccount(account.id));

    auto sheet = makeSheet(account);
    sheet->setOnDeleted([&](const QString& id) { state.handleAccountDeleted(id); });
    auto* deleteButton = child<QPushButton>(*sheet, "deleteButton");
    ASSERT_TRUE(deleteButton->isVisible());

    deleteButton->click();
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].title, QStringLiteral("Delete \"Old Savings\"?"));
    EXPECT_TRUE(m_asked[0].message.contains(QStringLiteral("its 1 transaction and")));
    // The answer was no, so the account must still be in the vault and the sheet still open.
    EXPECT_TRUE(m_app.vault().accounts().fetchAccount(account.id).has_value());
    EXPECT_TRUE(sheet->isVisible());

    m_answer = true;
    deleteButton->click();
    EXPECT_EQ(m_app.vault().accounts().fetchAccount(account.id), std::nullopt);
    EXPECT_FALSE(sheet->isVisible());
    // Deletion is reported through its own callback and not as a save.
    EXPECT_TRUE(m_saved.empty());
    EXPECT_EQ(state.selection(), SidebarDestination(SidebarDestination::Kind::accountsOverview));
    EXPECT_FALSE(state.isShowing(quillfen::AppSheet::editAccount));
    for (const SidebarDestination& visited : state.backHistory())
        EXPECT_NE(visited, SidebarDestination::account(account.id));
    // Going back lands on home, which shows the deleted account's entry was dropped from the
    // history rather than stepped onto.
    state.goBack();
    EXPECT_EQ(state.selection(), SidebarDestination::home());
}

} // namespace

namespace {

TEST_F(AccountEditorSheetTest, OpensOnTheNameTakesTypedDatesAndAsksBeforeDiscarding) {
    auto sheet = makeSheet();
    // Asks the sheet for its own focus widget, which does not depend on the window being active on
    // the desktop.
    EXPECT_EQ(sheet->focusWidget(), child<QLineEdit>(*sheet, "nameField"));
    // Unchanged: Escape closes without a question.
    QTest::keyClick(child<QLineEdit>(*sheet, "nameField"), Qt::Key_Escape);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_FALSE(sheet->isVisible());

    sheet = makeSheet();
    type(child<QLineEdit>(*sheet, "nameField"), QStringLiteral("Everyday"));
    auto* date = child<DateField>(*sheet, "openingDateEdit");
    // Selects the present text so that the typed keys replace it instead of being added to it.
    date->selectAll();
    // February has no 30th day, so saving must fail and the message must quote the text as typed
    // instead of moving to a nearby date.
    QTest::keyClicks(date, QStringLiteral("2/30/2024"));
    child<QPushButton>(*sheet, "saveButton")->click();
    EXPECT_TRUE(m_saved.empty()) << "a refused date is never saved as another day";
    EXPECT_TRUE(child<QLabel>(*sheet, "errorLabel")->text().contains(QStringLiteral("2/30/2024")));
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("2024-01-15"));
    // The view model has the new date as soon as it is typed, before any save.
    EXPECT_EQ(sheet->viewModel().openingDate(), ledra::LocalDate(2024, 1, 15));

    // The name and date now differ from a fresh sheet, so the key that closed the untouched one
    // has to ask first.
    QTest::keyClick(child<QLineEdit>(*sheet, "nameField"), Qt::Key_Escape);
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0].title, QStringLiteral("Discard Changes?"));
    EXPECT_TRUE(sheet->isVisible()) << "kept: the answer was no";
    m_answer = true;
    // Cancel leads to the same question as Escape; with the answer now yes, the sheet closes and
    // nothing is saved.
    child<QPushButton>(*sheet, "cancelButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(m_saved.empty());
}

} // namespace
