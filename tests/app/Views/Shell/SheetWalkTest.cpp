// Every sheet, from the application's table and from the screens that open their own, opened as
// the user meets it and tried at the keyboard.

#include "App/AppSheet.h"
#include "AppTestSupport.h"
#include "BillsTestSupport.h"
#include "LoanScreensTestSupport.h"
#include "Models/Equity/ESPPPlan.h"
#include "Models/Equity/StockGrant.h"
#include "Models/Investments/Security.h"
#include "Models/News/RSSArticle.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Tax/TaxTableUpdatePackage.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Equity/ESPPService.h"
#include "Services/Equity/StockGrantService.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Tax/TaxIntelligenceService.h"
#include "ScreenFitChecks.h"
#include "StatementPdfFixtures.h"
#include "ViewModels/Investments/InvestmentAccounts.h"
#include "Views/Bills/OccurrenceActionSheet.h"
#include "Views/Budget/BudgetItemEditorSheet.h"
#include "Views/Equity/RecordESPPPurchaseSheet.h"
#include "Views/Equity/RecordVestingEventSheet.h"
#include "Views/Expenses/AddExpenseCandidatesSheet.h"
#include "Views/Expenses/MatchReimbursementDepositSheet.h"
#include "Views/Import/PDFStatementWorkbenchSheet.h"
#include "Views/Import/RawExtractedTextSheet.h"
#include "Views/Investments/SecurityChartSheet.h"
#include "Views/Loans/RecordLoanPaymentSheet.h"
#include "Views/News/RSSArticleReaderSheet.h"
#include "Views/Tax/TaxBracketScheduleEditorSheet.h"
#include "Views/Tax/TaxPackageImportPreviewSheet.h"
#include "Services/Ledger/AccountService.h"
#include "Views/Bills/RecurringSeriesEditorSheet.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SheetFrame.h"
#include "Views/Equity/ESPPPlanEditorSheet.h"
#include "Views/Equity/ImportStockGrantSheet.h"
#include "Views/Equity/StockGrantEditorSheet.h"
#include "Views/Expenses/ExpenseReportEditorSheet.h"
#include "Views/Import/PayeeRulesSheet.h"
#include "Views/Investments/InvestmentTransactionSheet.h"
#include "Views/Investments/SecurityEditorSheet.h"
#include "Views/Ledger/TransactionEditorSheet.h"
#include "Views/Loans/AssetValuationSheet.h"
#include "Views/Loans/LoanEditorSheet.h"
#include "Views/Loans/PropertyCostRecordSheet.h"
#include "Views/News/CustomizeHomeAndFeedsSheet.h"
#include "Views/Planners/SavingsGoalEditorSheet.h"
#include "Views/Planners/WhatIfScenarioLabSheet.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/SheetRegistry.h"
#include "Views/Tax/TaxFormManualEditorSheet.h"
#include "Views/Tax/TaxFormWorkbenchSheet.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using quillfen::AppSheet;
using quillfen::SheetFrame;
using quillfen::SheetPayload;
using quillfen::SidebarDestination;
using namespace ledra::literals;

namespace {

using Make = std::function<SheetFrame*(QWidget* parent)>;

// Which of the keyboard rules a sheet keeps: all of them; all of them on a sheet whose caret starts
// in a search (what is typed there is nothing to keep, what is chosen from the results is); or
// those of a sheet that only shows.
enum class Rules { form, searchFirst, readOnly };

// One hidden main window and two accounts, a checking account and an asset, stand behind each test
// here. A test makes a sheet, either through AppState and the registry or directly as a screen
// does, and the two keyboard tests and the stored-record test hand it to walk(). While a sheet is
// tried, m_current names it, so that the m_closer timer can tell the sheet under test from a
// dialog that a pressed button has opened.
class SheetWalkTest : public testing::Test {
protected:
    // Accounts arrive in the state after they are added, so the count is waited for after each
    // one: 1, then 2. Tests that add more accounts count on from there, which is why they wait for
    // 4 or 6 rather than for the number they added themselves.
    SheetWalkTest() {
        m_account = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, 80_dollars);
        EXPECT_TRUE(m_fixture.waitForAccounts(1));
        m_asset = m_fixture.addAccount(QStringLiteral("Lake Cottage"), ledra::AccountType::asset, 400000_dollars);
        EXPECT_TRUE(m_fixture.waitForAccounts(2));
        // The window is not shown: showing it starts the home screen's own work, which this walk
        // has no use for; its size is what the sheets fit in.
        m_window.resize(1600, 1000);
        m_fixture.state().setSelection(SidebarDestination::account(m_account));
        // A chooser or menu a pressed button opens is answered "no" at once, as a user would close it.
        m_closer.setInterval(10);
        // A button that runs a dialog or menu in a nested event loop does not return from its key
        // press until that popup closes. The timer still fires inside such a loop, so it is what
        // lets walk() go on after the press. The lambda may hold this because the timer is a
        // member and ends with the fixture.
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            // The sheet under test is itself window modal and so is usually the active modal
            // widget; without the comparison with m_current it would be rejected within 10 ms of
            // being shown. While m_current is null, every active modal dialog counts as a stray
            // one.
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()); modal && modal != m_current)
                modal->done(QDialog::Rejected);
        });
        m_closer.start();
    }

    // The sheets the screens open themselves, built as those screens build them.
    std::vector<std::pair<const char*, Make>> screenSheets() {
        // Pointers are taken rather than references because the makers below capture with [=]: a
        // captured reference would copy the object it refers to, while a captured pointer still
        // leads to the fixture's own state and vault. The makers outlive this call, and the two
        // Account values are copied into those that use them.
        quillfen::AppState* const state = &m_fixture.state();
        ledra::LedraVault* const vault = &m_fixture.vault();
        // The optional is dereferenced without a check, which holds because the constructor added
        // both accounts and waited for them.
        const ledra::Account account = *vault->accounts().fetchAccount(m_account);
        const ledra::Account asset = *vault->accounts().fetchAccount(m_asset);
        // The labels are more than trace text: TheLongestFormsShowWholeAt1600By1000 picks "trade
        // sheet", "loan editor" and "tax form editor" out of this list by name. Where an editor
        // can take a stored record, as the transaction, loan and series editors do in the tests
        // further down, it gets std::nullopt here and opens for a new one.
        return {
            {"transaction editor",
             [=](QWidget* p) { return new quillfen::TransactionEditorSheet(*state, account, std::nullopt, {}, p); }},
            {"trade sheet",
             [=](QWidget* p) {
                 return new quillfen::InvestmentTransactionSheet(*state, *vault, std::nullopt, std::nullopt, {}, {}, p);
             }},
            {"security editor",
             [=](QWidget* p) { return new quillfen::SecurityEditorSheet(*state, *vault, std::nullopt, {}, p); }},
            {"loan editor", [=](QWidget* p) { return new quillfen::LoanEditorSheet(*state, *vault, std::nullopt, {}, p); }},
            {"property cost",
             [=](QWidget* p) {
                 return new quillfen::PropertyCostRecordSheet(*state, *vault, QStringLiteral("USD"), std::nullopt,
                                                              std::nullopt, std::nullopt, {}, p);
             }},
            {"asset valuation",
             [=](QWidget* p) { return new quillfen::AssetValuationSheet(*vault, asset, std::nullopt, {}, p); }},
            {"series editor",
             [=](QWidget* p) { return new quillfen::RecurringSeriesEditorSheet(*state, *vault, std::nullopt, {}, p); }},
            {"savings goal",
             [=](QWidget* p) { return new quillfen::SavingsGoalEditorSheet(*state, *vault, std::nullopt, {}, p); }},
            {"what-if lab",
             [=](QWidget* p) {
                 return new quillfen::WhatIfScenarioLabSheet(*state, *vault, std::nullopt, quillfen::LabScenario::lumpSum, p);
             }},
            {"ESPP plan",
             [=](QWidget* p) { return new quillfen::ESPPPlanEditorSheet(*state, *vault, {}, std::nullopt, {}, p); }},
            {"stock grant", [=](QWidget* p) { return new quillfen::StockGrantEditorSheet(*vault, {}, std::nullopt, {}, p); }},
            {"stock grant import",
             [=](QWidget* p) { return new quillfen::ImportStockGrantSheet(*state, *vault, {}, {}, p); }},
            {"expense report",
             [=](QWidget* p) { return new quillfen::ExpenseReportEditorSheet(*vault, std::nullopt, {}, p); }},
            {"tax form editor",
             [=](QWidget* p) { return new quillfen::TaxFormManualEditorSheet(*vault, 2024, std::nullopt, {}, p); }},
            {"tax form workbench",
             [=](QWidget* p) { return new quillfen::TaxFormWorkbenchSheet(*state, *vault, 2024, {}, p); }},
            {"payee rules", [=](QWidget* p) { return new quillfen::PayeeRulesSheet(*state, *vault, p); }},
            {"home and feeds",
             [=](QWidget* p) {
                 return new quillfen::CustomizeHomeAndFeedsSheet(*vault, quillfen::CustomizeHomeAndFeedsSheet::Tab::feeds,
                                                                 {}, p);
             }},
        };
    }

    // Opens the sheet and checks the keyboard rules on it. A sheet that only shows (an article, a
    // document's text, a chart) keeps those that apply to it: its focus starts inside it on a
    // control, Cancel never takes the focus, and Escape closes it without asking.
    void walk(SheetFrame* sheet, Rules rules = Rules::form) {
        // Callers that fetch a presented sheet pass it through qobject_cast, so a dialog that is
        // not a SheetFrame arrives here as null. An ASSERT in this function leaves walk() alone;
        // the caller's loop carries on with its next sheet.
        ASSERT_NE(sheet, nullptr) << "a sheet built outside the sheet frame";
        m_current = sheet;
        int asked = 0;
        bool answer = false;
        // Questions are counted and answered here, with no until the last step sets answer to
        // true. The handler refers to locals of this call, so the sheet must not ask anything once
        // walk() has returned.
        sheet->setConfirmHandler([&](QWidget*, const quillfen::ConfirmationRequest&) {
            ++asked;
            return answer;
        });
        // Becomes null when the sheet is deleted, which is how the steps below tell a sheet that
        // was merely hidden from one that is gone. It has to be checked before the raw pointer is
        // used again after a key press.
        const QPointer<SheetFrame> guard = sheet;
        // A sheet from the registry, or the statement workbench from its maker, is on screen
        // already; the others are shown here for the first time.
        if (!sheet->isVisible())
            sheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        // Until its window is active, setFocus() merely marks the widget that is to get the focus
        // later, so the sheet is activated and the events are handled before the focus is looked
        // at.
        QApplication::setActiveWindow(sheet);
        QCoreApplication::processEvents();

        // The caret is in a field that takes typing; a sheet without one (it starts with choosing
        // a file or a document's kind) starts at its first control.
        bool hasTypingField = false;
        // The focus chain is a ring, so the loop ends when it comes back to the sheet.
        // isAncestorOf() is true just for widgets of the same window, which keeps the fields of a
        // popover out of the answer.
        for (QWidget* w = sheet->nextInFocusChain(); w && w != sheet; w = w->nextInFocusChain())
            hasTypingField = hasTypingField || (sheet->isAncestorOf(w) && quillfen::takesTyping(w));
        // This is the child that holds the focus, or would hold it, within the sheet; it is null
        // when no child was ever given it, and then there is nothing to type into.
        QWidget* first = sheet->focusWidget();
        ASSERT_NE(first, nullptr);
        const auto shownName = [](const QWidget* w) {
            return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
        };
        EXPECT_TRUE(sheet->isAncestorOf(first));
        // A scroll area accepts the focus by default, so in a sheet without a typing field it
        // could take the first Tab stop from the real controls. That is the one widget ruled out
        // by type in the second branch.
        if (hasTypingField)
            EXPECT_TRUE(quillfen::takesTyping(first)) << "focus on " << shownName(first);
        else
            EXPECT_FALSE(qobject_cast<QScrollArea*>(first)) << "focus on " << shownName(first);

        // One button row and one error line for every sheet: the default button is in a button
        // box, no button stands beside a box outside it, and every error line is the frame's.
        const QList<QDialogButtonBox*> boxes = sheet->findChildren<QDialogButtonBox*>();
        EXPECT_FALSE(boxes.isEmpty()) << "no button box";
        for (QPushButton* button : sheet->findChildren<QPushButton*>()) {
            // A popover over the sheet is a window of its own, with its own default.
            if (button->isDefault() && button->window() == sheet) {
                // A button added to a QDialogButtonBox becomes a child of the box, so looking at
                // the parent widget is enough to tell whether the default button sits in one.
                EXPECT_TRUE(qobject_cast<QDialogButtonBox*>(button->parentWidget())) << shownName(button);
            }
        }
        for (QDialogButtonBox* box : boxes) {
            // The direct children of the parent widget give its top layout; nested layouts belong
            // to the layout around them and are appended while the loop runs. The loop goes by
            // index because the list grows under it: a column holding a form and a button row
            // starts with size 1 and has size 3 after the first pass, and then those two are
            // searched in turn.
            QList<QLayout*> layouts = box->parentWidget()->findChildren<QLayout*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < layouts.size(); ++i)
                for (int j = 0; j < layouts[i]->count(); ++j)
                    if (QLayout* inner = layouts[i]->itemAt(j)->layout())
                        layouts.append(inner);
            // The layout that holds the box directly is the one with indexOf(box) >= 0. Each push
            // button that is a direct item of the same layout is reported, so in a vertical layout
            // a button right above or below the box fails as well as one at its side.
            for (QLayout* row : layouts)
                if (row->indexOf(box) >= 0)
                    for (int j = 0; j < row->count(); ++j)
                        if (auto* beside = qobject_cast<QPushButton*>(row->itemAt(j)->widget()))
                            ADD_FAILURE() << "beside the button box: " << shownName(beside);
        }
        // Names are matched whole and with their case: "errorLabel", "amountError",
        // "amountErrorLabel" and "amountErrorLine" count as error lines, while "errorHint" does
        // not. A new error label has to be named this way to be checked here.
        static const QRegularExpression errorName(QStringLiteral("^(errorLabel|errorBanner|.*Error(Label|Line)?)$"));
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            if (errorName.match(label->objectName()).hasMatch()) {
                // A label without the property gives an invalid QVariant, whose toBool() is false,
                // so an error label that a sheet made for itself fails without needing a mark of
                // its own.
                EXPECT_TRUE(label->property(SheetFrame::errorLineProperty).toBool())
                    << "an error line not made by the frame: " << shownName(label);
            }
        }

        // Every Cancel is a Tab stop that a click leaves no focus on; Space and Return never press it.
        for (QPushButton* button : sheet->findChildren<QPushButton*>()) {
            // The mnemonic marker is taken out first, so "&Cancel" compares equal to "Cancel". The
            // object name catches a cancel button that carries another text.
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            if (text == QLatin1String("Cancel") || button->objectName() == QLatin1String("cancelButton")) {
                // The policy must be exactly Qt::TabFocus. Qt::StrongFocus contains the Tab flag
                // too but also takes the focus on a click, and the click would then pull the caret
                // out of the field being edited.
                EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << button->objectName().toStdString();
            }
        }

        // Nothing is typed into a sheet that only shows, so it must report no change from the
        // start. Escape then has to hide it with asked still at 0, and the typing and button steps
        // are left out.
        if (rules == Rules::readOnly) {
            EXPECT_FALSE(sheet->hasUnsavedChanges());
            QTest::keyClick(sheet->focusWidget(), Qt::Key_Escape);
            ASSERT_FALSE(guard.isNull());
            EXPECT_EQ(asked, 0);
            EXPECT_FALSE(sheet->isVisible());
            sheet->done(QDialog::Rejected);
            m_current = nullptr;
            return;
        }

        // Escape with a change asks, and the sheet stays when the answer is no; a sheet that holds
        // nothing to keep (a search) closes.
        if (quillfen::takesTyping(first)) {
            first->setFocus();
            // A digit goes first because number fields take it as well as text fields. If the
            // sheet still sees no change, a letter follows; in an empty plain text field the two
            // together leave "7a".
            QTest::keyClicks(first, QStringLiteral("7"));
            if (!sheet->hasUnsavedChanges())
                QTest::keyClicks(first, QStringLiteral("a"));
            // Three cases follow. A form that asks has its change noticed, and Escape asks once
            // and leaves it open. A searchFirst sheet must report no change, and Escape closes it
            // with no question. A form that does not ask may report either, so the check of
            // hasUnsavedChanges() is skipped for it, but Escape still has to close it in silence.
            const bool keepsTyping = sheet->asksBeforeDiscarding() && rules != Rules::searchFirst;
            if (keepsTyping || rules == Rules::searchFirst) {
                EXPECT_EQ(sheet->hasUnsavedChanges(), keepsTyping);
            }
            // The key goes to whichever widget has the focus now, since typing may have moved it.
            // A key that the widget does not use passes up to the dialog, where Escape means
            // reject().
            QTest::keyClick(sheet->focusWidget(), Qt::Key_Escape);
            ASSERT_FALSE(guard.isNull());
            if (keepsTyping) {
                // The count runs from the start of walk(), so a question put earlier, by showing
                // the sheet or by typing, fails here as well.
                EXPECT_EQ(asked, 1);
                EXPECT_TRUE(sheet->isVisible());
            } else {
                EXPECT_EQ(asked, 0);
                EXPECT_FALSE(sheet->isVisible());
                // Escape has just closed the sheet as it should, and the button steps below need
                // it on screen again.
                sheet->show();
            }
        }

        // Space on each button the focus reaches, other than the default: the sheet with its change
        // never goes without asking.
        std::vector<QPointer<QPushButton>> reached;
        // The buttons are gathered before the first one is pressed, because a press can rebuild
        // part of the form and with it the focus chain being walked. The QPointers turn null for
        // buttons that are deleted on the way.
        for (QWidget* w = sheet->nextInFocusChain(); w && w != sheet; w = w->nextInFocusChain()) {
            auto* button = qobject_cast<QPushButton*>(w);
            // isVisibleTo(sheet) asks whether the button would show if the sheet did, so it does
            // not depend on the sheet's own state. Cancel passes this filter, since its focus
            // policy holds the Tab flag, and so it is pressed like the rest.
            if (button && sheet->isAncestorOf(button) && button->isVisibleTo(sheet) && button->isEnabled() &&
                (button->focusPolicy() & Qt::TabFocus) && !button->isDefault())
                reached.emplace_back(button);
        }
        // Read once before the presses, while the sheet is sure to exist; inside the loop it is
        // needed just when the sheet may already be gone.
        const bool keeps = sheet->asksBeforeDiscarding();
        for (const QPointer<QPushButton>& button : reached) {
            // An earlier press may have deleted, hidden or disabled this button, for instance by
            // switching to another step of the form, so what was true when it was gathered is
            // checked again.
            if (!button || guard.isNull() || !sheet->isVisible() || !button->isVisible() || !button->isEnabled())
                continue;
            // The count is kept per button, because questions add up over the walk. Cancel on a
            // changed form shows it: Escape brought asked to 1, the press brings it to 2, the
            // answer is no and the sheet stays.
            const int before = asked;
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            // Work that the press queued, closing or opening something included, has to be done
            // before the sheet is judged.
            QCoreApplication::processEvents();
            // A search may go on to what it found.
            if (!keeps && guard.isNull())
                return;
            // The early return just above leaves m_current alone, which is enough: it is a
            // QPointer to the same sheet and turned null with it. A sheet that asks before
            // discarding must still exist at this point, whether or not it is visible.
            ASSERT_FALSE(guard.isNull());
            // Its own finishing button (a lab's "Done") may close it; nothing else without asking.
            EXPECT_TRUE(sheet->isVisible() || asked > before || sheet->result() == QDialog::Accepted)
                << "closed without asking by " << button->objectName().toStdString();
            // A finishing button may have closed the sheet with an accepted result, so it is
            // opened again for the buttons that are left.
            if (!sheet->isVisible())
                sheet->show();
        }

        // Agreeing lets it go.
        answer = true;
        // With the answer now yes, reject() has to get a sheet that asks off the screen. A sheet
        // that does not ask is not held to this.
        sheet->reject();
        EXPECT_FALSE(sheet->isVisible() && sheet->asksBeforeDiscarding());
        // Ends the sheet with a rejected result whatever reject() did with it, so that it does not
        // stay modal over the window when the next sheet is opened.
        sheet->done(QDialog::Rejected);
        m_current = nullptr;
    }

    // Members are built in this order and destroyed in reverse. The fixture has to come before
    // m_window, which is built on its state and preferences and must be gone before they are.
    quillfen::testing::AppStateFixture m_fixture;
    quillfen::MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
    QString m_account;
    QString m_asset;
    QTimer m_closer;
    // Null between sheets. It has to be set before the event loop runs with a modal sheet on
    // screen, unless m_closer is stopped, or the timer rejects that sheet. As a QPointer it also
    // clears itself when the sheet is deleted.
    QPointer<QDialog> m_current;
};

TEST_F(SheetWalkTest, EverySheetOfTheTableOpensInTheFrameWithTheCaretInAFieldAndKeepsWhatWasTyped) {
    // The list comes from the registry, so a sheet added to the table is walked without a change
    // here. One that holds no field, or that answers without a sheet, has to be erased below.
    std::vector<AppSheet> sheets = m_window.sheetRegistry().sheets();
    // Its entry answers with a Notice.
    std::erase(sheets, AppSheet::budgetWizard);
    // They hold no field: the choice to agree, the result of a check.
    std::erase(sheets, AppSheet::agreement);
    std::erase(sheets, AppSheet::updateCheck);
    for (const AppSheet sheet : sheets) {
        SCOPED_TRACE(caseName(sheet).toStdString());
        m_fixture.state().requestSheet(sheet, sheet == AppSheet::editAccount ? SheetPayload::forAccount(m_account)
                                                                             : SheetPayload{});
        // The selection is put back to the checking account in each round, since the buttons
        // pressed in the walk before could have moved it, a search that went on to its result for
        // one.
        m_fixture.state().setSelection(SidebarDestination::account(m_account));
        EXPECT_TRUE(m_fixture.state().isShowing(sheet));
        walk(qobject_cast<SheetFrame*>(m_window.presentedSheet(sheet)));
        // Closed sheets have to be really gone before the next request, or the next sheet could
        // open above one that is on its way out.
        quillfen::testing::settleClosedSheets();
    }
    // The two without fields are in the frame too.
    for (const AppSheet sheet : {AppSheet::agreement, AppSheet::updateCheck}) {
        // These two are held to the frame alone, without the keyboard walk. They are closed by
        // taking the request back, the way the application does it, not by rejecting the dialog.
        m_fixture.state().requestSheet(sheet);
        EXPECT_NE(qobject_cast<SheetFrame*>(m_window.presentedSheet(sheet)), nullptr);
        m_fixture.state().dismissSheet(sheet);
        quillfen::testing::settleClosedSheets();
    }
}

TEST_F(SheetWalkTest, EverySheetAScreenOpensKeepsTheSameRules) {
    for (const auto& [name, make] : screenSheets()) {
        SCOPED_TRACE(name);
        // The unique_ptr owns the sheet although the window is its parent; deleting a child takes
        // it off the parent's list, so it is not deleted twice. This needs a sheet that does not
        // delete itself on closing.
        std::unique_ptr<SheetFrame> sheet(make(&m_window));
        // Modality takes effect when a window is shown, so it is set before walk() shows the
        // sheet.
        sheet->setWindowModality(Qt::WindowModal);
        walk(sheet.get());
    }
}

// The sheets that open on a stored record (an occurrence, a plan, a loan, a statement), each with
// the few records it needs.
TEST_F(SheetWalkTest, EverySheetOnAStoredRecordKeepsTheSameRules) {
    using ledra::LocalDate;
    using ledra::MoneyAmount;
    ledra::LedraVault& vault = m_fixture.vault();
    quillfen::AppState& state = m_fixture.state();
    const LocalDate today = LocalDate::today();

    const QString brokerage = m_fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, 100_dollars);
    const quillfen::loantest::LoanIds loan = quillfen::loantest::addMortgage(m_fixture);
    // Six is the total so far: two from the constructor, the brokerage, and three that come with
    // the mortgage. The wait also matters further down, where the investment accounts are picked
    // from the state's own list and the brokerage must be in it.
    ASSERT_TRUE(m_fixture.waitForAccounts(6));

    const LocalDate due = today.addingDays(4);
    (void)quillfen::testing::addSeries(vault, m_account, QStringLiteral("Internet"), -120_dollars, due);
    // front() needs an occurrence to be there; the series just added falls due on the very day the
    // fetch is asked for.
    const ledra::ScheduledOccurrence occurrence = vault.bills().fetchUpcomingOccurrences(due).front();

    const ledra::ESPPPlan plan = vault.espp().savePlan(
        ledra::ESPPPlan::make(ledra::newRecordId(), QStringLiteral("ACME ESPP"), QStringLiteral("Acme Corp"),
                              QStringLiteral("ACME"), std::nullopt, brokerage, 15, true, 6, LocalDate(2025, 12, 1),
                              MoneyAmount::dollars(100), LocalDate(2026, 6, 1), MoneyAmount::dollars(500), 26,
                              MoneyAmount::dollars(1000), MoneyAmount::dollars(25000), true, std::nullopt,
                              QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()),
        true);
    // The purchase sheet takes the summary, not the plan, so it is read back from the vault.
    // front() is the plan saved above, the one plan this test adds.
    const ledra::ESPPPlanSummary planSummary = vault.espp().fetchSummary(today).plans.front();
    const auto grant = vault.stockGrants().saveGrant(
        ledra::StockGrant::make(ledra::newRecordId(), QStringLiteral("ACME RSU"), QStringLiteral("Acme Corp"),
                                ledra::StockAwardType::rsu, QStringLiteral("ACME"), std::nullopt, false,
                                MoneyAmount::dollars(50), today, MoneyAmount::zero(), today.addingMonthsClamped(-12),
                                ledra::ShareQuantity::wholeShares(1200), 36, 0,
                                ledra::VestingSchedulePreset::quarterly, 22, false, brokerage, std::nullopt,
                                QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()),
        std::nullopt, true);
    const ledra::StockGrantSummary grantSummary = vault.stockGrants().fetchSummary({}, false, today).grants.front();
    // Makes sure that the first summary is the grant saved here. The vest sheet below also takes
    // its first tranche, so the schedule has to give at least one.
    ASSERT_EQ(grantSummary.grant.id, grant.id);
    const std::vector<ledra::AccountSummary> investmentAccounts =
        quillfen::openInvestmentAccounts(state.accountSummaries());

    const std::vector<ledra::LoanScheduleSummary> loans = vault.loans().fetchLoanSummaries();
    // The loan payment sheet is given loans.front(), so the mortgage has to be the one loan in the
    // vault.
    ASSERT_EQ(loans.size(), 1u);
    ASSERT_EQ(loans.front().account.id, loan.mortgage);

    // The package is handed straight to the preview sheet and is not stored. The last bracket in
    // each of the two lists has no upper bound.
    ledra::TaxTableUpdatePackage package{
        .title = QStringLiteral("2027 tables"),
        .publishedDate = QStringLiteral("2026-11-01"),
        .schedules = {{.taxYear = 2027,
                       .filingStatus = ledra::TaxFilingStatus::single,
                       .standardDeduction = 16500,
                       .saltCap = 40400,
                       .ordinaryBrackets = {{.ratePct = 10, .upperBound = 12400}, {.ratePct = 37}},
                       .capitalGainsBrackets = {{.ratePct = 0, .upperBound = 49450}, {.ratePct = 20}}}}};

    // A report with a reimbursable hotel bill on it, another withdrawal to add and a deposit to match.
    ledra::ExpenseReport trip;
    trip.id = ledra::newRecordId();
    trip.title = QStringLiteral("Trip");
    // The saved report replaces the local one, so the sheets below work with what the vault
    // returned.
    trip = vault.expenses().saveReport(trip);
    const auto book = [&](const QString& payee, MoneyAmount amount, ledra::TransactionKind kind,
                          std::optional<QString> reportId) {
        ledra::TransactionDraft draft;
        draft.accountId = m_account;
        draft.date = LocalDate(2024, 3, 1);
        draft.payeeName = payee;
        draft.amount = amount;
        draft.kind = kind;
        // Withdrawals are marked reimbursable and deposits are not, so one helper can book both
        // the expenses and the money that pays them back.
        draft.isReimbursable = kind == ledra::TransactionKind::withdrawal;
        draft.expenseReportId = std::move(reportId);
        (void)vault.ledger().saveTransaction(draft);
    };
    book(QStringLiteral("Hotel"), -320_dollars, ledra::TransactionKind::withdrawal, trip.id);
    book(QStringLiteral("Taxi"), -40_dollars, ledra::TransactionKind::withdrawal, std::nullopt);
    // The deposit equals the hotel bill, 320 against -320, and not the taxi, so it fits the amount
    // that is on the report.
    book(QStringLiteral("ACME REIMBURSEMENT"), 320_dollars, ledra::TransactionKind::deposit, std::nullopt);
    ledra::ExpenseReportSummary tripSummary;
    for (const auto& summary : vault.expenses().fetchDashboardSnapshot().reports)
        if (summary.report.id == trip.id)
            tripSummary = summary;
    // If the loop found no report, tripSummary is still default-made and its id differs from the
    // trip's, so the test stops here instead of opening the match sheet on an empty summary.
    ASSERT_EQ(tripSummary.report.id, trip.id);

    const ledra::Security vti = vault.investments().saveSecurity(
        ledra::Security::make(ledra::newRecordId(), QStringLiteral("VTI"), QStringLiteral("VTI Fund"),
                              ledra::SecurityType::etf, ledra::AssetClass::usEquity, QStringLiteral("USD"), false,
                              std::nullopt, QDateTime::currentDateTimeUtc()));

    ledra::RSSArticle article;
    article.id = QStringLiteral("a");
    article.title = QStringLiteral("Rates rise");
    article.sourceTitle = QStringLiteral("Markets Daily");
    article.plainTextContent = QStringLiteral("Why\n\nBecause.");
    const ledra::Budget budget = vault.budgets().ensureActiveBudget(today.year);

    // A statement read into the workbench, whose text the raw text sheet shows.
    QTemporaryDir dir;
    // Declared before the workbenches that read the statement, so the folder and its file are
    // removed after the kept workbench is destroyed.
    ASSERT_TRUE(dir.isValid());
    const QString statement = fixtures::writeFile(dir.filePath(QStringLiteral("January.pdf")),
                                                  fixtures::statementPdf(fixtures::checkingStatement()));
    // Used twice: for the workbench behind the raw text sheet and, as it stands, as the maker of
    // the workbench that is walked. Reading runs in the background, so it waits up to 120 seconds
    // for the end of extraction with one entry. The check is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    const auto readStatement = [&](QWidget* parent) {
        auto* workbench = new quillfen::PDFStatementWorkbenchSheet(state, vault, {statement}, m_account, parent);
        workbench->show();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !workbench->model().isExtracting() && workbench->model().entries().size() == 1; }, 120000));
        return workbench;
    };
    // Kept to the end of the test because the raw text sheet is built on its model. It is closed
    // right away, so that it does not stand on screen during the walks.
    std::unique_ptr<quillfen::PDFStatementWorkbenchSheet> readWorkbench(readStatement(&m_window));
    readWorkbench->done(QDialog::Rejected);

    using Mode = quillfen::OccurrenceActionSheet::Mode;
    // The makers capture by reference, so they are valid just inside this test, as long as the
    // records above live. Those in screenSheets() copy what they need, because they leave their
    // function.
    const std::vector<std::tuple<const char*, Rules, Make>> sheets = {
        {"bill occurrence", Rules::form,
         [&](QWidget* p) { return new quillfen::OccurrenceActionSheet(state, vault, occurrence, Mode::enter, {}, p); }},
        {"single occurrence", Rules::form,
         [&](QWidget* p) {
             return new quillfen::OccurrenceActionSheet(state, vault, occurrence, Mode::modifySingle, {}, p);
         }},
        {"vest", Rules::form,
         [&](QWidget* p) {
             return new quillfen::RecordVestingEventSheet(vault, grantSummary, grantSummary.tranches.front(),
                                                          investmentAccounts, {}, p);
         }},
        {"ESPP purchase", Rules::form,
         [&](QWidget* p) {
             return new quillfen::RecordESPPPurchaseSheet(vault, planSummary, investmentAccounts, {}, today, p);
         }},
        {"loan payment", Rules::form,
         [&](QWidget* p) { return new quillfen::RecordLoanPaymentSheet(vault, loans.front(), {}, p); }},
        {"tax brackets", Rules::form,
         [&](QWidget* p) {
             return new quillfen::TaxBracketScheduleEditorSheet(
                 vault, ledra::TaxIntelligenceService::builtInDefaultSchedule(2025, ledra::TaxFilingStatus::single), {},
                 p);
         }},
        {"tax package preview", Rules::form,
         [&](QWidget* p) { return new quillfen::TaxPackageImportPreviewSheet(vault, package, {}, p); }},
        {"expense candidates", Rules::searchFirst,
         [&](QWidget* p) { return new quillfen::AddExpenseCandidatesSheet(vault, trip, {}, p); }},
        {"reimbursement match", Rules::form,
         [&](QWidget* p) { return new quillfen::MatchReimbursementDepositSheet(vault, tripSummary, {}, p); }},
        {"security chart", Rules::readOnly,
         [&](QWidget* p) { return new quillfen::SecurityChartSheet(state, vault, vti, std::nullopt, p); }},
        {"article reader", Rules::readOnly,
         [&](QWidget* p) { return new quillfen::RSSArticleReaderSheet(state, {article}, article, p); }},
        {"raw extracted text", Rules::readOnly,
         [&](QWidget* p) { return new quillfen::RawExtractedTextSheet(readWorkbench->model(), p); }},
        {"PDF statement workbench", Rules::form, readStatement},
        {"budget item", Rules::form,
         [&](QWidget* p) { return new quillfen::BudgetItemEditorSheet(state, vault, budget, std::nullopt, {}, p); }},
    };
    for (const auto& [name, rules, make] : sheets) {
        SCOPED_TRACE(name);
        std::unique_ptr<SheetFrame> sheet(make(&m_window));
        sheet->setWindowModality(Qt::WindowModal);
        walk(sheet.get(), rules);
    }
    (void)plan;
}

// The sheets that show a name, with names of the length banks and users write (an account of 46
// characters, a payee of 54, a subcategory of 50, and a payee of 150 in the transaction sheet), in
// the least window and maximised on a laptop, in English and German: each sheet keeps to the
// window, never scrolls sideways, shows its buttons, figures and button texts whole, and the
// transaction sheet keeps its own width.
TEST_F(SheetWalkTest, SheetsWithLongNamesKeepToTheWindowAndShowTheirFiguresAndButtonsWhole) {
    using ledra::LocalDate;
    ledra::LedraVault& vault = m_fixture.vault();
    quillfen::AppState& state = m_fixture.state();
    const QString accountName = QStringLiteral("Northside Community Credit Union Joint Account");
    const QString payee = QStringLiteral("Oakridge Properties Residential Leasing Management LLC");
    const QString produceName = QStringLiteral("Groceries and Weekly Farmers Market Produce");
    const QString longestPayee =
        QStringLiteral("Oakridge Properties Residential Leasing Management and Maintenance Services Group for "
                       "Lakeside Townhomes and Riverside Garden Apartments in East Bayou");
    // The lengths are the point of the test, so they are pinned: a reworded name that became
    // shorter would otherwise let the layout checks pass on easier text.
    ASSERT_EQ(accountName.size(), 46);
    ASSERT_EQ(payee.size(), 54);
    ASSERT_EQ(longestPayee.size(), 150);
    const QString longAccount = m_fixture.addAccount(accountName, ledra::AccountType::checking, 2500_dollars);
    const QString longAsset = m_fixture.addAccount(QStringLiteral("Lakeside Townhome Primary Residence and Garage"),
                                                   ledra::AccountType::asset, 450000_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(4));
    std::optional<QString> food;
    // Categories reach the state some time after the vault is opened, so the list is polled until
    // the top-level "Food" is there. Its id becomes the parent of the long subcategory.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const auto& item : state.categories())
            if (item.fullName() == QStringLiteral("Food"))
                food = item.id();
        return food.has_value();
    }));
    const ledra::Category produce =
        vault.categories().createCategory(produceName, food, ledra::CategoryKind::expense, false, std::nullopt);
    // Sheets show the full name, and that is what is measured: 7 characters of "Food : " and 43 of
    // the subcategory make 50.
    ASSERT_EQ((QStringLiteral("Food : ") + produceName).size(), 50);
    ledra::TransactionDraft draft;
    draft.accountId = longAccount;
    draft.date = LocalDate(2024, 3, 1);
    draft.payeeName = longestPayee;
    // The amount is in cents, so -185'000 is a payment of 1,850.00. It is wide enough to carry a
    // group separator, which changes with the locale.
    draft.amount = ledra::MoneyAmount::cents(-185'000);
    draft.kind = ledra::TransactionKind::withdrawal;
    draft.categoryId = produce.id;
    const QString lineId = vault.ledger().saveTransaction(draft).id;
    std::optional<ledra::RegisterEntry> line;
    // The editor takes a register entry and saving returns a transaction, so the entry is looked
    // up again by its id.
    for (const ledra::RegisterEntry& entry : vault.ledger().fetchRegister(longAccount, {}))
        if (entry.id() == lineId)
            line = entry;
    ASSERT_TRUE(line.has_value());
    const LocalDate due = LocalDate::today().addingDays(4);
    const ledra::RecurringSeries series =
        quillfen::testing::addSeries(vault, longAccount, payee, ledra::MoneyAmount::cents(-185'000), due);
    std::optional<ledra::ScheduledOccurrence> occurrence;
    // Matched by series rather than taken from the front, so that another occurrence in the vault
    // could not take its place.
    for (const ledra::ScheduledOccurrence& candidate : vault.bills().fetchUpcomingOccurrences(due))
        if (candidate.series.id == series.id)
            occurrence = candidate;
    ASSERT_TRUE(occurrence.has_value());
    const ledra::Account account = *vault.accounts().fetchAccount(longAccount);
    const ledra::Account asset = *vault.accounts().fetchAccount(longAsset);
    const ledra::Budget budget = vault.budgets().ensureActiveBudget(LocalDate::today().year);
    QCoreApplication::processEvents();

    using Mode = quillfen::OccurrenceActionSheet::Mode;
    const std::vector<std::pair<const char*, Make>> sheets = {
        {"transaction-150",
         [&](QWidget* p) { return new quillfen::TransactionEditorSheet(state, account, line, {}, p); }},
        {"transaction-new", [&](QWidget* p) { return new quillfen::TransactionEditorSheet(state, account, std::nullopt, {}, p); }},
        {"series", [&](QWidget* p) { return new quillfen::RecurringSeriesEditorSheet(state, vault, series, {}, p); }},
        {"occurrence",
         [&](QWidget* p) { return new quillfen::OccurrenceActionSheet(state, vault, *occurrence, Mode::enter, {}, p); }},
        {"loan", [&](QWidget* p) { return new quillfen::LoanEditorSheet(state, vault, std::nullopt, {}, p); }},
        {"valuation", [&](QWidget* p) { return new quillfen::AssetValuationSheet(vault, asset, std::nullopt, {}, p); }},
        {"property-cost",
         [&](QWidget* p) {
             return new quillfen::PropertyCostRecordSheet(state, vault, QStringLiteral("USD"), std::nullopt, std::nullopt,
                                                          std::nullopt, {}, p);
         }},
        {"budget-item",
         [&](QWidget* p) { return new quillfen::BudgetItemEditorSheet(state, vault, budget, std::nullopt, {}, p); }},
        {"savings-goal", [&](QWidget* p) { return new quillfen::SavingsGoalEditorSheet(state, vault, std::nullopt, {}, p); }},
        {"expense-report", [&](QWidget* p) { return new quillfen::ExpenseReportEditorSheet(vault, std::nullopt, {}, p); }},
        {"ESPP-plan", [&](QWidget* p) { return new quillfen::ESPPPlanEditorSheet(state, vault, {}, std::nullopt, {}, p); }},
        {"edit-account",
         [&](QWidget*) {
             // Opened through the state, not built here, so the parent passed in is not used and
             // the window owns the sheet. The loop below closes it but leaves its deletion to the
             // window.
             state.requestSheet(AppSheet::editAccount, SheetPayload::forAccount(longAccount));
             return qobject_cast<SheetFrame*>(m_window.presentedSheet(AppSheet::editAccount));
         }},
    };
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Holds the default locale of this moment and puts it back however the test ends, a failed
    // ASSERT included. Later tests in the same process would otherwise run with German formats.
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    // No button is pressed in this test, so there is no stray chooser to close, and the timer
    // could only reject a sheet that m_current does not name yet.
    m_closer.stop();
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        // Set before the sheets are made, because they format their figures with the default
        // locale while they are built. This changes formats, such as 1,850.00 to 1.850,00; no
        // translation is loaded here.
        QLocale::setDefault(locale);
        for (const QSize windowSize : {quillfen::MainWindow::kMinimumSize, QSize(1366, 768)}) {
            m_window.resize(windowSize);
            for (const auto& [name, make] : sheets) {
                // Serves as trace and as picture name, for example "de_DE-1366x768-series", so a
                // failure leads straight to its image.
                const QString where = QStringLiteral("%1-%2x%3-%4")
                                          .arg(locale.name())
                                          .arg(windowSize.width())
                                          .arg(windowSize.height())
                                          .arg(QString::fromLatin1(name));
                SCOPED_TRACE(where.toStdString());
                SheetFrame* sheet = make(&m_window);
                ASSERT_NE(sheet, nullptr);
                const QPointer<SheetFrame> guard = sheet;
                sheet->setWindowModality(Qt::WindowModal);
                if (!sheet->isVisible())
                    sheet->show();
                m_current = sheet;
                // Fitting the sheet can post new layout and resize events while the earlier ones
                // are handled, so a single round might measure it halfway.
                for (int i = 0; i < 3; ++i) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                ASSERT_FALSE(guard.isNull());
                // The sheet has to leave 20 pixels of the window in each direction: in a window of
                // 1366 by 768 it may be 1346 by 748 at most.
                EXPECT_LE(sheet->width(), windowSize.width() - 20);
                EXPECT_LE(sheet->height(), windowSize.height() - 20);
                if (std::string(name).starts_with("transaction")) {
                    // Both transaction sheets, with the stored 150-character payee and without,
                    // must have the same fixed width, so a long name cannot push the form wider.
                    EXPECT_EQ(sheet->width(), quillfen::TransactionEditorSheet::kWidth);
                }
                for (QScrollArea* scroll : sheet->findChildren<QScrollArea*>())
                    if (scroll->isVisible()) {
                        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
                            << "scrolls sideways: " << scroll->objectName().toStdString();
                    }
                for (QDialogButtonBox* box : sheet->findChildren<QDialogButtonBox*>()) {
                    if (!box->isVisible() || box->window() != sheet)
                        continue;
                    // The box's place is worked out in the sheet's own coordinates, since its
                    // position is relative to its direct parent. The whole rectangle must lie
                    // inside, so a box that is half off the edge fails.
                    const QRect placed(box->mapTo(sheet, QPoint(0, 0)), box->size());
                    EXPECT_TRUE(sheet->rect().contains(placed)) << "buttons off the sheet";
                }
                for (QAbstractButton* button : sheet->findChildren<QAbstractButton*>()) {
                    if (!button->isVisible() || button->window() != sheet || !qobject_cast<QPushButton*>(button))
                        continue;
                    // The text is measured without the mnemonic marker, which is not drawn as a
                    // character. With 60 pixels of text and a 16-pixel icon, the button has to be
                    // at least 60 + 20 + 8 = 88 pixels wide.
                    const int text =
                        button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
                    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
                    EXPECT_GE(button->width(), text + icon + 8) << "cut: " << button->objectName().toStdString();
                }
                for (QLabel* label : sheet->findChildren<QLabel*>()) {
                    // Left out are labels that may wrap, which can be narrower than their hint,
                    // and texts with markup, whose tags are not part of what is seen.
                    if (label->isVisible() && label->window() == sheet && !label->wordWrap() &&
                        quillfen::testing::isFigureText(label->text()) && !label->text().contains(QLatin1Char('<'))) {
                        EXPECT_GE(label->width(), label->sizeHint().width())
                            << "figure cut: " << label->text().toStdString();
                    }
                }
                quillfen::testing::expectFiguresFitTheirCells(*sheet);
                EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/sheet-long-names-") + where + QStringLiteral(".png")));
                sheet->done(QDialog::Rejected);
                m_current = nullptr;
                // Sheets built by the makers belong to the window as its children and would pile
                // up until the test ends, so they are deleted here. The account editor is the
                // window's to remove.
                if (std::string(name) != "edit-account")
                    delete sheet;
                quillfen::testing::settleClosedSheets();
            }
        }
    }
    m_window.resize(1600, 1000);
}

// The sheets that scrolled on a common window show their whole form there, the loan editor on a
// stored loan too, each window titled as its sheet is; at the window's minimum size they fit its
// width and scroll only down.
TEST_F(SheetWalkTest, TheLongestFormsShowWholeAt1600By1000) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    const quillfen::loantest::LoanIds loan = quillfen::loantest::addMortgage(m_fixture);
    const std::vector<ledra::LoanScheduleSummary> loans = m_fixture.vault().loans().fetchLoanSummaries();
    // The stored-loan entry uses loans.front(), and the expected title further down is built from
    // its account name, so the mortgage must be the one loan.
    ASSERT_EQ(loans.size(), 1u);
    ASSERT_EQ(loans.front().account.id, loan.mortgage);
    std::vector<std::pair<const char*, Make>> sheets;
    for (auto& entry : screenSheets()) {
        const std::string name = entry.first;
        if (name == "trade sheet" || name == "loan editor" || name == "tax form editor")
            sheets.push_back(entry);
    }
    // The summary is copied into the maker, so it does not hang on the loans vector.
    sheets.emplace_back("loan editor on a stored loan", [this, summary = loans.front()](QWidget* p) {
        return new quillfen::LoanEditorSheet(m_fixture.state(), m_fixture.vault(), summary, {}, p);
    });
    sheets.emplace_back("vault tools", [this](QWidget*) {
        // The request puts the sheet on screen before m_current can name it, so the timer is
        // stopped first. Nothing starts it again, and it stays off for the second window size too.
        m_closer.stop();
        m_fixture.state().requestSheet(AppSheet::vaultTools);
        return qobject_cast<SheetFrame*>(m_window.presentedSheet(AppSheet::vaultTools));
    });
    // Three sheets picked by name and two added make five. If a label in screenSheets() were
    // changed, its sheet would drop out without a word; this count catches it.
    ASSERT_EQ(sheets.size(), 5u);
    for (const QSize windowSize : {QSize(1600, 1000), quillfen::MainWindow::kMinimumSize}) {
        m_window.resize(windowSize);
        // The two sizes are told apart by height alone, so this must follow if the large size in
        // the list is changed.
        const bool large = windowSize.height() == 1000;
        for (const auto& [name, make] : sheets) {
            SCOPED_TRACE(std::string(name) + (large ? " at 1600x1000" : " at 1020x680"));
            SheetFrame* sheet = make(&m_window);
            ASSERT_NE(sheet, nullptr);
            sheet->setWindowModality(Qt::WindowModal);
            sheet->show();
            ASSERT_TRUE(sheet->isVisible());
            const QPointer<SheetFrame> guard = sheet;
            m_current = sheet;
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            ASSERT_FALSE(guard.isNull()) << name;
            const QList<QScrollArea*> scrolls = sheet->findChildren<QScrollArea*>();
            // Without a scroll area the check below would have nothing to look at and would pass
            // on its own.
            ASSERT_FALSE(scrolls.isEmpty());
            // Once the sheet has fitted itself to its form, nothing scrolls (at the minimum size,
            // nothing sideways).
            const auto whole = [&] {
                // A vertical bar fails the sheet just in the large window; a horizontal one fails
                // it in both.
                for (QScrollArea* scroll : scrolls)
                    if ((large && scroll->verticalScrollBar()->isVisible()) || scroll->horizontalScrollBar()->isVisible())
                        return false;
                return true;
            };
            // The sheet may need a few turns of the event loop to fit itself, so the condition is
            // polled for up to two seconds. The text after it is built just on failure. It gives
            // the sheet's size and, per scroll area, the viewport height, the preferred and
            // minimum height of the content (-1 without one) and whether each bar shows.
            EXPECT_TRUE(QTest::qWaitFor(whole, 2000)) << [&] {
                std::string out = std::to_string(sheet->width()) + "x" + std::to_string(sheet->height());
                for (QScrollArea* scroll : scrolls)
                    out += " | " + scroll->objectName().toStdString() + " vp " + std::to_string(scroll->viewport()->height()) + " w " + std::to_string(scroll->widget() ? scroll->widget()->sizeHint().height() : -1) + " min " + std::to_string(scroll->widget() ? scroll->widget()->minimumSizeHint().height() : -1) + " v " + std::to_string(scroll->verticalScrollBar()->isVisible()) + " h " + std::to_string(scroll->horizontalScrollBar()->isVisible());
                return out;
            }();
            EXPECT_LE(sheet->height(), windowSize.height() - 20);
            EXPECT_LE(sheet->width(), windowSize.width() - 20);
            if (std::string(name).starts_with("loan editor")) {
                const QString title = sheet->findChild<QLabel*>(QStringLiteral("titleLabel"))->text();
                EXPECT_EQ(sheet->windowTitle(), title);
                // A new loan has a fixed title, while a stored one is titled with "Edit " and the
                // name of its account. Both entries start with "loan editor", so the full name
                // decides which is expected.
                EXPECT_EQ(title, std::string(name) == "loan editor" ? QStringLiteral("Add Loan & Mortgage Terms")
                                                                   : QStringLiteral("Edit ") + loans.front().account.name);
            }
            QString file = QString::fromLatin1(name);
            file.replace(QLatin1Char(' '), QLatin1Char('-'));
            // The arg() calls bind to the last literal alone, not to the joined path, so a percent
            // sign in the folder could not be mistaken for a place marker. A result is
            // "sheet-trade-sheet-1600x1000.png".
            EXPECT_TRUE(sheet->grab().save(folder + QStringLiteral("/sheet-") + file + QStringLiteral("-%1x%2.png")
                                                                                      .arg(windowSize.width())
                                                                                      .arg(windowSize.height())));
            sheet->done(QDialog::Rejected);
            // The vault tools sheet came from the registry and is removed by the window once
            // closed; the other four were made here and are deleted here.
            if (std::string(name) != "vault tools")
                delete sheet;
            quillfen::testing::settleClosedSheets();
        }
    }
    m_window.resize(1600, 1000);
}

} // namespace
