/*
 * Exercises the register screen from its header, import banner and filter bar to its row menus,
 * footer, mouse and keyboard, on in-memory vaults. The fixture's tests save their lines through
 * the vault first and then call makeView with the number of rows to expect, which returns once the
 * view model holds them. Writes reach the view model later than the call that makes them, so
 * checks on changed rows poll with waitFor, while toasts are read straight after the action. The
 * editor and the confirmation are replaced by callbacks, so no dialog blocks a test. The last two
 * tests stand outside the fixture, as one needs its own file launcher and the other needs no view
 * at all.
 */
#include "Views/Ledger/RegisterView.h"
#include "App/Import/ImportQueueState.h"
#include "App/Expenses/ExpenseState.h"

#include "App/AppPreferences.h"
#include "Services/Common/ExternalOpener.h"
#include "Services/Ledger/AttachmentService.h"
#include "Views/Ledger/BalancePill.h"
#include "Views/Ledger/RegisterAccountHeader.h"
#include "Views/Ledger/RegisterRowDelegate.h"

#include "AccountScreensTestSupport.h"
#include "Models/Expenses/ExpenseReport.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Import/ParsedStatement.h"
#include "RegisterTestSupport.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Import/ImportService.h"
#include "ViewModels/Ledger/RegisterTableModel.h"
#include "ViewModels/Ledger/RegisterViewModel.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <clocale>

namespace quillfen {
namespace {

using ledra::MoneyAmount;
using ledra::TransactionStatus;
using registertest::Line;
using registertest::saveLine;
using registertest::waitFor;

// A menu as its texts: "-" for a divider, a submenu's title followed by ">".
QStringList texts(const QMenu& menu) {
    // The texts are taken raw, so an escaped ampersand reads "&&". Comparing the whole list also
    // catches a lost divider or a changed order, which looking up single items would miss.
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator() ? QStringLiteral("-")
                                      : action->text() + (action->menu() ? QStringLiteral(">") : QString()));
    return out;
}

// Looks at the menu's own level and not inside submenus, and needs the exact text. The null result
// serves to prove that an item is absent; calls that chain trigger() or menu() on it rely on the
// item being there.
QAction* item(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

// The register of "Checking" beside an open "Savings" account, on an in-memory vault.
class RegisterScreenSectionsTest : public ::testing::Test {
protected:
    // Has to stay first: members are initialised in the order of their declaration, and both
    // accounts below are created in this harness's vault.
    screentest::AppStateHarness harness;
    ledra::Account checking = registertest::addAccount(harness.vault(), QStringLiteral("Checking"));
    ledra::Account savings =
        registertest::addAccount(harness.vault(), QStringLiteral("Savings"), ledra::AccountType::savings);
    // Collects what the editor was asked to open, in order. An empty optional stands for a new
    // transaction, a filled one for the line to edit.
    std::vector<std::optional<ledra::RegisterEntry>> presented;

    // Makes the register for Checking. Pass the number of lines already saved there: the wait for
    // that many entries is what lets a test read rows straight after the call. The checks are
    // EXPECT and not ASSERT because ASSERT can't be used in a function that returns a value.
    std::unique_ptr<RegisterView> makeView(size_t rows = 0) {
        // Both accounts must have reached the state before the selection is made, as the selected
        // account's summary is dereferenced below.
        EXPECT_TRUE(harness.waitForAccounts(2));
        harness.state().setSelection(SidebarDestination::account(checking.id));
        auto view = std::make_unique<RegisterView>(harness.state(), harness.vault(),
                                                   *harness.state().selectedAccountSummary());
        view->setEditorPresenter(
            [this](RegisterView&, const std::optional<ledra::RegisterEntry>& entry) { presented.push_back(entry); });
        // Agrees to every question by default; a test about the questions installs its own handler
        // afterwards.
        view->setConfirmHandler([](QWidget*, const ConfirmationRequest&) { return true; });
        EXPECT_TRUE(waitFor([&] { return view->viewModel().entries().size() == rows; }));
        return view;
    }
    // Works for actions as well as widgets, since findChild needs just a QObject type. A missing
    // child is reported by name, but null is still returned to the caller.
    template <typename Widget> static Widget* find(const RegisterView& view, const char* name) {
        auto* widget = view.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Asks isHidden() and not isVisible() because most of these tests never show the view, and
    // isVisible() is false for every child of a window that is not shown. isHidden() tells whether
    // the widget itself was hidden.
    static bool shown(const QWidget* widget) { return widget && !widget->isHidden(); }
    // The menu is made without a parent, so the unique_ptr is its owner. Null comes back when no
    // row of the register matches the ids.
    std::unique_ptr<QMenu> menuFor(RegisterView& view, const QSet<QString>& ids) {
        return std::unique_ptr<QMenu>(view.makeContextMenu(ids, nullptr));
    }
    // Saves a line of -$100.00 in two parts, -$60.00 and -$40.00, which add up to the whole
    // amount.
    QString saveSplit() {
        ledra::TransactionDraft split;
        split.accountId = checking.id;
        split.date = {2024, 3, 2};
        split.payeeName = QStringLiteral("Hotel");
        split.amount = MoneyAmount::dollars(-100);
        split.splits = {ledra::TransactionSplitDraft(QStringLiteral("a"), std::nullopt, std::nullopt, std::nullopt,
                                                     MoneyAmount::dollars(-60), false, false, std::nullopt),
                        ledra::TransactionSplitDraft(QStringLiteral("b"), std::nullopt, std::nullopt, std::nullopt,
                                                     MoneyAmount::dollars(-40), false, false, std::nullopt)};
        return harness.vault().ledger().saveTransaction(split).id;
    }
};

TEST_F(RegisterScreenSectionsTest, HeaderDescribesTheAccountAndColoursItsRateAndBalances) {
    auto view = makeView();
    auto* description = find<QLabel>(*view, "accountDescription");
    auto* rate = find<QLabel>(*view, "accountRateText");
    auto* closed = find<QLabel>(*view, "closedBadge");
    auto* current = find<BalancePill>(*view, "currentBalancePill");
    EXPECT_EQ(find<QLabel>(*view, "accountTitle")->text(), QStringLiteral("Checking"));
    EXPECT_EQ(description->text(), ledra::displayName(ledra::AccountType::checking));
    EXPECT_FALSE(shown(rate));
    EXPECT_FALSE(shown(closed));
    // No line was saved, so this is the balance the helper opened the account with.
    EXPECT_EQ(current->amountText(), QStringLiteral("$100.00"));
    EXPECT_EQ(current->caption(), QStringLiteral("Current Balance"));
    EXPECT_EQ(find<BalancePill>(*view, "reconciledPill")->caption(), QStringLiteral("Reconciled"));
    EXPECT_EQ(find<BalancePill>(*view, "clearedPill")->caption(), QStringLiteral("Cleared"));

    struct Case {
        const char* name;
        ledra::AccountType type;
        std::optional<double> rate;
        const char* rateText; // none: no rate shown
        const char* colour;
    };
    // A rate of zero is still a rate and is shown, unlike a missing one. The credit card reads APR
    // in orange and the deposit accounts APY in green; cash and asset accounts hide a rate even
    // when one is stored.
    const std::vector<Case> cases = {
        {"credit card", ledra::AccountType::creditCard, 4.5, "\u2022 4.50% APR", "#e67e22"},
        {"checking at zero", ledra::AccountType::checking, 0.0, "\u2022 0.00% APY", "#2e7d32"},
        {"savings", ledra::AccountType::savings, 4.25, "\u2022 4.25% APY", "#2e7d32"},
        {"cash with a stored rate", ledra::AccountType::cash, 3.0, nullptr, nullptr},
        {"asset with a stored rate", ledra::AccountType::asset, 3.0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy is changed and handed straight to the view, with nothing written to the vault.
        // Changes pile up from case to case, which does no harm because each case sets both the
        // type and the rate.
        ledra::AccountSummary summary = view->accountSummary();
        summary.account.type = c.type;
        summary.account.interestRate = c.rate;
        view->setAccountSummary(summary);
        EXPECT_EQ(shown(rate), c.rateText != nullptr);
        if (!c.rateText) continue;
        EXPECT_EQ(rate->text(), QString::fromUtf8(c.rateText));
        EXPECT_TRUE(rate->styleSheet().contains(QString::fromLatin1(c.colour)));
    }

    ledra::AccountSummary summary = view->accountSummary();
    summary.account.type = ledra::AccountType::checking;
    summary.account.interestRate = std::nullopt;
    summary.account.institutionName = QStringLiteral("First Bank");
    summary.account.accountNumberLast4 = QStringLiteral("1234");
    summary.account.isClosed = true;
    summary.currentBalance = MoneyAmount::cents(-501);
    view->setAccountSummary(summary);
    // With the rate gone, the line is the type, the institution and the last four digits behind
    // four bullets, each part set off by two spaces and a bullet.
    EXPECT_EQ(description->text(), ledra::displayName(ledra::AccountType::checking) +
                                       QStringLiteral("  \u2022 First Bank  \u2022\u2022\u2022\u2022 1234"));
    EXPECT_TRUE(shown(closed));
    EXPECT_EQ(current->amountText(), QStringLiteral("-$5.01"));
    EXPECT_TRUE(current->showsNegative());
    // Just the current balance went negative, so the reconciled pill must not take on its look:
    // the sign is judged for each pill separately.
    EXPECT_FALSE(find<BalancePill>(*view, "reconciledPill")->showsNegative());
}

TEST_F(RegisterScreenSectionsTest, BannerCountsStatementItemsWaitingForThisAccount) {
    auto view = makeView();
    auto* banner = find<QWidget>(*view, "pendingImportBanner");
    EXPECT_FALSE(shown(banner));

    // Stages one statement for an account, its lines dated 1 April onwards with amounts of -$3.00,
    // -$6.00 and so on. The account id is part of the payee, so lines of different accounts don't
    // look alike.
    const auto stage = [&](const QString& accountId, int lines) {
        ledra::ParsedStatement statement;
        for (int day = 1; day <= lines; ++day) {
            ledra::ImportedTransaction line;
            line.date = ledra::LocalDate(2024, 4, day);
            line.payee = QStringLiteral("Cafe %1 %2").arg(accountId).arg(day);
            line.amount = MoneyAmount::cents(-300 * day);
            statement.transactions.push_back(line);
        }
        (void)harness.vault().imports().stageStatement(statement, accountId, QStringLiteral("april.csv"));
    };
    // Items for another account do not show here.
    stage(savings.id, 3);
    // The queue must have counted the Savings items before the banner is checked. Without this
    // wait the banner would be hidden simply because nothing had arrived yet, and the check would
    // prove nothing.
    ASSERT_TRUE(waitFor([&] {
        return harness.state().feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().value(savings.id) ==
               3;
    }));
    EXPECT_FALSE(shown(banner));

    stage(checking.id, 1);
    ASSERT_TRUE(waitFor([&] { return shown(banner); }));
    auto* text = find<QLabel>(*view, "pendingImportText");
    // One item takes the singular "item"; the count of three below takes the plural.
    EXPECT_EQ(text->text(), QStringLiteral("1 downloaded statement item waiting to be reviewed for Checking."));
    stage(checking.id, 2);
    // The second statement repeats the 1 April line of the first, and it still counts: 1 + 2 = 3.
    ASSERT_TRUE(waitFor([&] {
        return harness.state().feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().value(
                   checking.id) == 3;
    }));
    EXPECT_EQ(text->text(), QStringLiteral("3 downloaded statement items waiting to be reviewed for Checking."));
    // A renamed account is named at once when the refreshed summary comes in.
    ledra::AccountSummary renamed = view->accountSummary();
    renamed.account.name = QStringLiteral("Everyday");
    // The new name is put in by hand, without a write to the vault, so both the banner and the
    // title must be refreshed by this one call.
    view->setAccountSummary(renamed);
    EXPECT_EQ(text->text(), QStringLiteral("3 downloaded statement items waiting to be reviewed for Everyday."));
    EXPECT_EQ(find<QLabel>(*view, "accountTitle")->text(), QStringLiteral("Everyday"));

    // The button leaves the register: it moves the application's selection to the list of
    // statements to read.
    find<QPushButton>(*view, "reviewStatementsButton")->click();
    EXPECT_EQ(harness.state().selection(), SidebarDestination(SidebarDestination::Kind::statementsToRead));
}

TEST_F(RegisterScreenSectionsTest, FilterBarResetsFiltersButKeepsTheSortOrder) {
    saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-5), QStringLiteral("Grocer")});
    auto view = makeView(1);
    RegisterViewModel& model = view->viewModel();
    auto* search = find<QLineEdit>(*view, "registerSearch");
    auto* status = find<QComboBox>(*view, "statusPicker");
    auto* kind = find<QComboBox>(*view, "kindPicker");
    auto* reset = find<QPushButton>(*view, "resetFiltersButton");
    auto* sort = find<QPushButton>(*view, "sortOrderButton");
    EXPECT_FALSE(shown(reset));
    EXPECT_EQ(sort->text(), QStringLiteral("Newest First"));
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Filter by payee, category, memo, check #, or amount\u2026"));
    QStringList statusItems, kindItems;
    for (int i = 0; i < status->count(); ++i) statusItems << status->itemText(i);
    for (int i = 0; i < kind->count(); ++i) kindItems << kind->itemText(i);
    // The order matters as well as the wording, since the steps below pick Void as index 4 and
    // Transfer as index 3.
    EXPECT_EQ(statusItems, (QStringList{"All Statuses", "Unreconciled", "Cleared", "Reconciled", "Void"}));
    EXPECT_EQ(kindItems, (QStringList{"All Types", "Withdrawal", "Deposit", "Transfer"}));

    // One space is a search: the Reset button shows and the empty state speaks of the filter.
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Space);
    // The search text is passed on untrimmed, so a lone space counts as a filter and brings up the
    // Reset button.
    EXPECT_EQ(model.searchText(), QStringLiteral(" "));
    EXPECT_TRUE(shown(reset));

    sort->click();
    EXPECT_FALSE(model.sortDescending());
    EXPECT_EQ(sort->text(), QStringLiteral("Oldest First"));
    // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user. The
    // signal is therefore emitted by hand so that the pick reaches the view model; the type picker
    // below is handled the same way.
    status->setCurrentIndex(4);
    Q_EMIT status->activated(4);
    EXPECT_EQ(model.statusFilter(), TransactionStatus::voided);
    kind->setCurrentIndex(3);
    Q_EMIT kind->activated(3);
    EXPECT_EQ(model.kindFilter(), ledra::TransactionKind::transfer);

    // The field's clear button empties only the search.
    QTest::keyClicks(search, QStringLiteral("groc"));
    // The letters follow the space typed earlier, hence the leading blank.
    EXPECT_EQ(model.searchText(), QStringLiteral(" groc"));
    // QLineEdit has no accessor for its clear button, so it is found among the field's tool
    // buttons by the object name Qt gives its action.
    QToolButton* clear = nullptr;
    for (QToolButton* button : search->findChildren<QToolButton*>())
        if (button->defaultAction() &&
            button->defaultAction()->objectName() == QStringLiteral("_q_qlineeditclearaction"))
            clear = button;
    ASSERT_TRUE(clear);
    clear->click();
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(model.searchText(), QString());
    EXPECT_EQ(model.statusFilter(), TransactionStatus::voided);
    // The status and type filters are still set, so Reset has to stay although the search is
    // empty.
    EXPECT_TRUE(shown(reset));

    reset->click();
    EXPECT_EQ(model.searchText(), QString());
    EXPECT_EQ(search->text(), QString());
    EXPECT_EQ(model.statusFilter(), std::nullopt);
    EXPECT_EQ(model.kindFilter(), std::nullopt);
    EXPECT_EQ(status->currentIndex(), 0);
    EXPECT_EQ(kind->currentIndex(), 0);
    // Oldest First survives the reset, and the Reset button is hidden all the same: the sort order
    // does not count as a filter.
    EXPECT_FALSE(model.sortDescending());
    EXPECT_FALSE(shown(reset));
    // With the filters gone the saved line comes back, though not within the click itself, so the
    // test waits for it.
    ASSERT_TRUE(waitFor([&] { return model.entries().size() == 1; }));
    // The pickers follow the view model, whoever set it.
    model.setStatusFilter(TransactionStatus::cleared);
    model.setKindFilter(ledra::TransactionKind::deposit);
    EXPECT_EQ(status->currentText(), QStringLiteral("Cleared"));
    EXPECT_EQ(kind->currentText(), QStringLiteral("Deposit"));
}

TEST_F(RegisterScreenSectionsTest, ToolbarItemsRaiseTheirSheetsForThisAccountAndExport) {
    saveLine(harness.vault(), checking.id, {MoneyAmount::cents(-1999), QStringLiteral("Bookshop")});
    auto view = makeView(1);
    QStringList names;
    for (const QAction* action : view->actions())
        if (!action->isSeparator()) names << action->objectName();
    // Compares the names in toolbar order, with separators left out, so an action that moves fails
    // the test as much as one that is missing.
    EXPECT_EQ(names, (QStringList{"registerReconcileAction", "registerNewTransactionAction", "registerAutoCategorizeAction",
                                  "registerImportExportAction", "registerAccountSettingsAction"}));
    // The shortcuts belong to the menu commands; toolbar items carrying them too would clash.
    for (const QAction* action : view->actions()) EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();

    AppState& state = harness.state();
    find<QAction>(*view, "registerReconcileAction")->trigger();
    EXPECT_TRUE(state.isShowing(quillfen::AppSheet::reconciliation));
    find<QAction>(*view, "registerNewTransactionAction")->trigger();
    ASSERT_EQ(presented.size(), 1u);
    // An empty optional means that the editor was asked for a new transaction and not for an
    // existing line.
    EXPECT_FALSE(presented[0]);
    find<QAction>(*view, "registerAutoCategorizeAction")->trigger();
    EXPECT_TRUE(state.isShowing(quillfen::AppSheet::autoCategorize));
    // The payload carries the account's id, which is how the sheet knows which register it was
    // raised from.
    EXPECT_EQ(state.sheetPayload(quillfen::AppSheet::autoCategorize), quillfen::SheetPayload::forAccount(checking.id));
    find<QAction>(*view, "registerAccountSettingsAction")->trigger();
    EXPECT_EQ(state.sheetPayload(quillfen::AppSheet::editAccount), quillfen::SheetPayload::forAccount(checking.id));

    QMenu* menu = find<QAction>(*view, "registerImportExportAction")->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(texts(*menu), (QStringList{"Import Statement (PDF / OFX / QFX / QIF / CSV)\u2026", "-",
                                         "Export Register as CSV\u2026", "Export Register as QIF\u2026",
                                         "Export Register as OFX\u2026"}));
    item(*menu, QStringLiteral("Import Statement (PDF / OFX / QFX / QIF / CSV)\u2026"))->trigger();
    EXPECT_TRUE(state.isShowing(quillfen::AppSheet::importStatement));

    QTemporaryDir folder;
    QString title;
    // Stands in for the file dialog: it notes the title and accepts the proposed name inside the
    // temporary folder. The file checked below is therefore named by the application, from the
    // account's name and the chosen format.
    state.setSavePanel([&](const QString& panelTitle, const QString& proposed) -> std::optional<QString> {
        title = panelTitle;
        return folder.filePath(proposed);
    });
    item(*menu, QStringLiteral("Export Register as QIF\u2026"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Export Checking as QIF"));
    // The toast and the file are read without waiting, so the export must be finished by the time
    // trigger() returns.
    EXPECT_EQ(state.toastMessage(), QStringLiteral("Exported Checking.qif"));
    QFile written(folder.filePath(QStringLiteral("Checking.qif")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Bookshop"));
}

TEST_F(RegisterScreenSectionsTest, SingleRowMenusOfferWhatTheLineAllows) {
    const QString plain = saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-5), QStringLiteral("A")}).id;
    const QString reconciled = saveLine(harness.vault(), checking.id,
                                        {MoneyAmount::dollars(-6), QStringLiteral("B"), {2024, 2, 1},
                                         TransactionStatus::reconciled})
                                   .id;
    // The line is saved normally and voided by the next call, so it is a deposit of $7.00 that
    // turned void.
    const QString voided = saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(7), QStringLiteral("C")}).id;
    (void)harness.vault().ledger().setVoid(voided, true);
    // The other side of this transfer is the Savings account, which makes the line one that can be
    // jumped from but not moved.
    const QString transfer = saveLine(harness.vault(), checking.id,
                                      {MoneyAmount::dollars(-8), QString(), {2024, 3, 3},
                                       TransactionStatus::cleared, std::nullopt, savings.id})
                                 .id;
    const QString split = saveSplit();
    (void)harness.vault().attachments().attachFileData(QByteArray("%PDF-1.4\n"), QStringLiteral("bill.pdf"), plain,
                                                       std::nullopt, std::nullopt, std::nullopt, false);
    // Five lines were saved in Checking. The transfer's other side belongs to Savings and adds no
    // row here.
    auto view = makeView(5);
    // The ids of lines with attachments reach the state separately from the rows, so they need a
    // wait of their own. Without it the first menu could lack the item that opens the bill.
    ASSERT_TRUE(waitFor([&] { return harness.state().attachedTransactionIds().contains(plain); }));

    const QString edit = QStringLiteral("Edit Transaction\u2026");
    struct Case {
        const char* name;
        QString id;
        QStringList items;
    };
    // Reconciled and void lines offer no change of the cleared mark. The transfer offers a jump to
    // its linked account in place of a move, and neither it nor the split can be marked as
    // reimbursable. Opening the bill is offered for the line that has one.
    const std::vector<Case> cases = {
        {"attached unreconciled withdrawal", plain,
         {edit, "Open Attached Bill in Default Viewer", "Mark Cleared", "Move to Account>", "Void Transaction", "-",
          "Mark as Reimbursable", "-", "Delete Transaction"}},
        {"reconciled", reconciled,
         {edit, "Move to Account>", "Void Transaction", "-", "Mark as Reimbursable", "-", "Delete Transaction"}},
        {"void", voided,
         {edit, "Move to Account>", "Restore from Void", "-", "Mark as Reimbursable", "-", "Delete Transaction"}},
        {"cleared transfer", transfer,
         {edit, "Mark Unreconciled", "Jump to Linked Account", "Void Transaction", "-", "Delete Transaction"}},
        {"split", split, {edit, "Mark Cleared", "Move to Account>", "Void Transaction", "-", "Delete Transaction"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = menuFor(*view, {c.id});
        ASSERT_TRUE(menu);
        EXPECT_EQ(texts(*menu), c.items);
    }
    // No ids, or ids that match no row, give no menu at all and not an empty one.
    EXPECT_FALSE(menuFor(*view, {}));
    EXPECT_FALSE(menuFor(*view, {QStringLiteral("not-a-row")}));

    // The move targets are the other open accounts; a closed one is not offered.
    auto menu = menuFor(*view, {plain});
    // Checking itself is missing from the targets, since the line is already there.
    EXPECT_EQ(texts(*item(*menu, QStringLiteral("Move to Account"))->menu()), QStringList{"Savings"});
    EXPECT_FALSE(item(*menu, QStringLiteral("Jump to Linked Account")));
    auto transferMenu = menuFor(*view, {transfer});
    item(*transferMenu, QStringLiteral("Jump to Linked Account"))->trigger();
    EXPECT_EQ(harness.state().selection(), SidebarDestination::account(savings.id));
}

TEST_F(RegisterScreenSectionsTest, RowMenuActionsWriteAndConfirmWithToasts) {
    const QString line = saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-5), QStringLiteral("A")}).id;
    auto view = makeView(1);
    AppState& state = harness.state();
    // Looks the line up afresh on each call, because a delivery can replace the entries and a kept
    // copy would go stale. The line must still be in this register, as the result is dereferenced
    // unchecked.
    const auto entry = [&] { return *view->viewModel().entry(line); };

    // The temporary menu lives until the end of the statement, long enough for the trigger. A new
    // one is made for each step because its items depend on the line's state at that time.
    item(*menuFor(*view, {line}), QStringLiteral("Mark Cleared"))->trigger();
    ASSERT_TRUE(waitFor([&] { return entry().transaction.status == TransactionStatus::cleared; }));
    item(*menuFor(*view, {line}), QStringLiteral("Mark as Reimbursable"))->trigger();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("Marked as reimbursable (Unassigned)"));
    ASSERT_TRUE(waitFor([&] { return entry().transaction.isReimbursable; }));
    // This item takes the place of "Mark as Reimbursable" once the flag has arrived, which is why
    // the wait above comes first.
    item(*menuFor(*view, {line}), QStringLiteral("Remove Reimbursable Flag"))->trigger();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("Removed reimbursable flag"));
    ASSERT_TRUE(waitFor([&] { return !entry().transaction.isReimbursable; }));

    ledra::ExpenseReport report;
    report.title = QStringLiteral("Spring Trip & Expo");
    (void)harness.vault().expenses().saveReport(report);
    // The report has to be in the state before the menu is built, because the submenu lists the
    // reports known at that moment.
    ASSERT_TRUE(waitFor([&] { return state.feature<quillfen::ExpenseState>().expenseReports().size() == 1; }));
    auto menu = menuFor(*view, {line});
    // Offered now that a report exists; the single-row menus checked in the test before had none
    // to assign to.
    QMenu* assign = item(*menu, QStringLiteral("Assign to Expense Report"))->menu();
    ASSERT_TRUE(assign);
    // The "&" of a title is shown as it is, not taken as a shortcut mark.
    EXPECT_EQ(texts(*assign), (QStringList{"Unassigned (Pending Report)", "-", "Spring Trip && Expo"}));
    // The item is looked up with the doubled ampersand, while the toast shows the title with a
    // single one.
    item(*assign, QStringLiteral("Spring Trip && Expo"))->trigger();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("Added to \u201CSpring Trip & Expo\u201D"));
    ASSERT_TRUE(waitFor([&] {
        return entry().transaction.expenseReportId == state.feature<quillfen::ExpenseState>().expenseReports()[0].id;
    }));
    item(*assign, QStringLiteral("Unassigned (Pending Report)"))->trigger();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("Moved to Unassigned Reimbursable"));
    ASSERT_TRUE(waitFor([&] { return !entry().transaction.expenseReportId; }));
    // Taking the line out of its report leaves it reimbursable; just the link to the report is
    // cleared.
    EXPECT_TRUE(entry().transaction.isReimbursable);

    item(*menu, QStringLiteral("Move to Account"))->menu()->actions().front()->trigger();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("Moved transaction to Savings"));
    // The move takes the line out of Checking, so the check is for an empty register. entry()
    // could not be used here, as it needs the line to be present.
    ASSERT_TRUE(waitFor([&] { return view->viewModel().entries().empty(); }));
    EXPECT_EQ(state.errorMessage(), std::nullopt);
}

TEST_F(RegisterScreenSectionsTest, MultiRowMenuCountsWhatTheLedgerChanged) {
    QSet<QString> ids;
    for (int i = 0; i < 4; ++i)
        ids.insert(saveLine(harness.vault(), checking.id,
                            {MoneyAmount::dollars(-1 - i), QStringLiteral("Line %1").arg(i), {2024, 3, 1 + i},
                             i < 2 ? TransactionStatus::unreconciled : TransactionStatus::reconciled})
                       .id);
    auto view = makeView(4);
    auto menu = menuFor(*view, ids);
    ASSERT_TRUE(menu);
    EXPECT_EQ(texts(*menu),
              (QStringList{"4 Transactions Selected", "-", "Move 4 Selected to Account>", "Mark 4 Selected Cleared",
                           "Mark 4 Selected Unreconciled", "-", "Delete 4 Selected Transactions\u2026"}));
    // The heading is an action like the others, but disabled so that it can't be picked.
    EXPECT_FALSE(menu->actions().front()->isEnabled());
    item(*menu, QStringLiteral("Mark 4 Selected Cleared"))->trigger();
    // Four are selected but two change: the reconciled lines are left as they are, and the toast
    // reports what the ledger did.
    EXPECT_EQ(harness.state().toastMessage(), QStringLiteral("Marked 2 cleared"));

    // Nothing left to change: no toast.
    harness.state().showToast(QString());
    item(*menu, QStringLiteral("Mark 4 Selected Cleared"))->trigger();
    // A toast that is missing and one that is empty both count as no toast.
    EXPECT_EQ(harness.state().toastMessage().value_or(QString()), QString());
}

TEST_F(RegisterScreenSectionsTest, FooterShowsHelpOneRowActionsOrTheSelectionsNet) {
    const QString deposit =
        saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(100), QStringLiteral("Pay")}).id;
    const QString payment =
        saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-30), QStringLiteral("Shop")}).id;
    const QString transfer = saveLine(harness.vault(), checking.id,
                                      {MoneyAmount::dollars(-10), QString(), {2024, 3, 2},
                                       TransactionStatus::unreconciled, std::nullopt, savings.id})
                                 .id;
    auto view = makeView(3);
    RegisterViewModel& model = view->viewModel();
    auto* count = find<QLabel>(*view, "rowCountLabel");
    auto* selectAll = find<QPushButton>(*view, "selectAllButton");
    auto* help = find<QLabel>(*view, "footerHelpLine");
    auto* summary = find<QLabel>(*view, "selectionSummary");
    auto* move = find<QPushButton>(*view, "moveSelectedButton");
    auto* edit = find<QPushButton>(*view, "editSelectedButton");
    auto* status = find<QPushButton>(*view, "statusMenuButton");
    auto* remove = find<QPushButton>(*view, "deleteSelectedButton");
    // Which of the footer's parts are shown, in the order in which expectGroup compares them. The
    // initialisers below are positional, so a new field has to be added to each of them.
    struct Group {
        bool help, summary, move, edit, status, remove;
    };
    // Checks all six parts at once, so a part left over from the previous selection is caught too.
    // The trace names the selection that failed.
    const auto expectGroup = [&](const char* name, Group g) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shown(help), g.help);
        EXPECT_EQ(shown(summary), g.summary);
        EXPECT_EQ(shown(move), g.move);
        EXPECT_EQ(shown(edit), g.edit);
        EXPECT_EQ(shown(status), g.status);
        EXPECT_EQ(shown(remove), g.remove);
    };

    EXPECT_EQ(count->text(), QStringLiteral("3 transactions shown"));
    EXPECT_EQ(selectAll->text(), QStringLiteral("Select All"));
    EXPECT_EQ(help->text(), QStringLiteral("Ctrl-Click / Shift-Click to multi-select \u2022 Double-click to edit "
                                           "\u2022 Click C badge to toggle Cleared"));
    expectGroup("nothing selected", {true, false, false, false, false, false});

    // The selection is set on the view model and not by clicks, and the footer has to follow it at
    // once, without a wait.
    model.setSelectedEntryIds({payment});
    // A single line can be moved, edited and deleted from the footer, but the status menu is kept
    // for several.
    expectGroup("one withdrawal", {false, false, true, true, false, true});
    EXPECT_EQ(move->text(), QStringLiteral("Move to\u2026"));
    edit->click();
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0]->id(), payment);
    model.setSelectedEntryIds({transfer});
    // A transfer loses the move button, in line with its row menu.
    expectGroup("one transfer", {false, false, false, true, false, true});
    // A selected id the rows do not hold counts as no row.
    model.setSelectedEntryIds({QStringLiteral("gone")});
    expectGroup("unknown id", {true, false, false, false, false, false});

    model.setSelectedEntryIds({deposit, payment});
    expectGroup("two rows", {false, true, true, false, true, true});
    // 100.00 - 30.00 = +70.00.
    EXPECT_EQ(summary->text(), QStringLiteral("2 selected  \u2022  Net +$70.00"));
    EXPECT_EQ(remove->text(), QStringLiteral("Delete 2\u2026"));
    EXPECT_EQ(move->text(), QStringLiteral("Move to Account\u2026"));
    (void)harness.vault().ledger().setVoid(deposit, true);
    ASSERT_TRUE(waitFor([&] { return model.entry(deposit)->transaction.status == TransactionStatus::voided; }));
    // The voided deposit stays in the selection and in the count of two, but adds nothing to the
    // net: 0.00 - 30.00 = -30.00.
    EXPECT_EQ(summary->text(), QStringLiteral("2 selected  \u2022  Net -$30.00"));

    QStringList statusItems;
    for (const QAction* action : status->menu()->actions()) statusItems << action->text();
    EXPECT_EQ(statusItems, (QStringList{"Mark Cleared", "Mark Unreconciled"}));
    // The first item is "Mark Cleared", as the list just compared shows.
    status->menu()->actions().front()->trigger();
    // The void line is left alone by the ledger.
    EXPECT_EQ(harness.state().toastMessage(), QStringLiteral("Marked 1 cleared"));

    selectAll->click();
    EXPECT_EQ(model.selectedEntryIds().size(), 3);
    EXPECT_EQ(selectAll->text(), QStringLiteral("Deselect All"));
    ASSERT_EQ(move->menu()->actions().size(), 1);
    EXPECT_EQ(move->menu()->actions().front()->text(), QStringLiteral("Savings"));
    // The transfer to Savings is not moved onto its own other side.
    move->menu()->actions().front()->trigger();
    // All three lines were selected. The deposit, though void, and the payment are moved, and the
    // transfer is skipped, hence two.
    EXPECT_EQ(harness.state().toastMessage(), QStringLiteral("Moved 2 transactions to Savings"));
    ASSERT_TRUE(waitFor([&] { return model.entries().size() == 1; }));
    // Every id given to the move leaves the selection, the skipped transfer's too.
    expectGroup("the transfer is left", {true, false, false, false, false, false});
    EXPECT_EQ(selectAll->text(), QStringLiteral("Select All"));
    selectAll->click();
    // After the move a single line is left, so Select All picks just the transfer, and the button
    // turns to "Deselect All" again.
    EXPECT_EQ(model.selectedEntryIds(), QSet<QString>{transfer});
    EXPECT_EQ(selectAll->text(), QStringLiteral("Deselect All"));
    selectAll->click();
    EXPECT_TRUE(model.selectedEntryIds().isEmpty());
    EXPECT_EQ(count->text(), QStringLiteral("1 transaction shown"));

    // One row: Delete removes it at once.
    model.setSelectedEntryIds({transfer});
    remove->click();
    ASSERT_TRUE(waitFor([&] { return model.entries().empty(); }));
    EXPECT_EQ(count->text(), QStringLiteral("0 transactions shown"));
    // With no rows there is nothing to select, so the button disappears.
    EXPECT_FALSE(shown(selectAll));
}

TEST_F(RegisterScreenSectionsTest, ClickingTheStatusBadgeTogglesClearedAndLeavesReconciledAlone) {
    const QString open = saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-5), QStringLiteral("A")}).id;
    const QString settled = saveLine(harness.vault(), checking.id,
                                     {MoneyAmount::dollars(-6), QStringLiteral("B"), {2024, 2, 1},
                                      TransactionStatus::reconciled})
                                .id;
    auto view = makeView(2);
    // The view is given a size and shown so that the cells have a place in the viewport to click
    // on.
    view->resize(1100, 500);
    view->show();
    auto* table = find<QTableView>(*view, "registerTable");
    auto* model = table->model();
    // The row is searched for on each click, since a delivery may have changed the rows in
    // between. FAIL returns from this lambda alone; the test goes on to its next statement.
    const auto clickBadge = [&](const QString& id) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, static_cast<int>(RegisterTableModel::Column::cleared));
            if (index.data(RegisterTableModel::IdRole).toString() != id) continue;
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
            return;
        }
        FAIL() << "no row";
    };
    const auto status = [&](const QString& id) { return view->viewModel().entry(id)->transaction.status; };
    clickBadge(open);
    // The next click has to wait for this delivery: which way the badge toggles depends on the
    // status the register holds at that time.
    ASSERT_TRUE(waitFor([&] { return status(open) == TransactionStatus::cleared; }));
    clickBadge(open);
    ASSERT_TRUE(waitFor([&] { return status(open) == TransactionStatus::unreconciled; }));
    clickBadge(settled);
    // A later write's delivery also carries anything the click on the reconciled badge had written.
    clickBadge(open);
    ASSERT_TRUE(waitFor([&] { return status(open) == TransactionStatus::cleared; }));
    // The reconciled line was clicked before the last write, so anything that click had changed
    // would have arrived together with it.
    EXPECT_EQ(status(settled), TransactionStatus::reconciled);
    EXPECT_EQ(view->viewModel().errorMessage(), std::nullopt);
}

TEST_F(RegisterScreenSectionsTest, DoubleClickEditsOneLineAndTheDeleteKeyAsksOnlyForSeveral) {
    const QString a = saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-1), QStringLiteral("A")}).id;
    const QString b = saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-2), QStringLiteral("B")}).id;
    const QString c = saveLine(harness.vault(), checking.id, {MoneyAmount::dollars(-3), QStringLiteral("C")}).id;
    auto view = makeView(3);
    view->resize(1100, 500);
    view->show();
    std::vector<ConfirmationRequest> asked;
    // Replaces the fixture's handler with one that notes the question and answers No, so the lines
    // survive until the end of the test.
    view->setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request);
        return false;
    });
    auto* table = find<QTableView>(*view, "registerTable");
    // Finds a line's cell in a given column, or gives an invalid index when the line has no row.
    const auto cell = [&](const QString& id, RegisterTableModel::Column column) {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex index = table->model()->index(row, static_cast<int>(column));
            if (index.data(RegisterTableModel::IdRole).toString() == id) return index;
        }
        return QModelIndex();
    };
    using Column = RegisterTableModel::Column;
    // A double-click arrives as a click followed by the double-click event.
    const QPoint onB = table->visualRect(cell(b, Column::payeeMemo)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, onB);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, onB);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0]->id(), b);
    // The plain click that comes first selects the line, so the editor opens on a single selected
    // row.
    EXPECT_EQ(view->viewModel().selectedEntryIds(), QSet<QString>{b});

    // Several selected: no editor.
    view->viewModel().setSelectedEntryIds({a, b});
    // The signal is emitted directly because a real click would first shrink the selection to one
    // line, and the case of several could not be reached.
    Q_EMIT table->doubleClicked(cell(a, Column::payeeMemo));
    EXPECT_EQ(presented.size(), 1u);

    // Return opens the one selected line, never several.
    view->activateWindow();
    // Keyboard focus takes effect in an active window, so the test waits for that before it sets
    // the focus on the table.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    table->setFocus();
    // Two lines are still selected, so Return must leave the count of opened editors at one.
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(presented.size(), 1u);
    view->viewModel().setSelectedEntryIds({c});
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[1]->id(), c);

    // The Delete key asks for several lines and for one, naming its payee and amount; No keeps them.
    view->viewModel().setSelectedEntryIds({a, b});
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Delete Transactions?"));
    // After No the selection is kept as well, so the user can carry on with the same lines.
    EXPECT_EQ(view->viewModel().selectedEntryIds(), (QSet<QString>{a, b}));
    view->viewModel().setSelectedEntryIds({c});
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, QStringLiteral("Delete Transaction?"));
    EXPECT_EQ(asked[1].confirmLabel, QStringLiteral("Delete Transaction"));
    EXPECT_TRUE(asked[1].message.contains(QStringLiteral("\u201C" "C" "\u201D")));
    EXPECT_TRUE(asked[1].message.contains(QStringLiteral("-$3.00")));
    // The handler still answers No, so the line must be there after the question.
    EXPECT_TRUE(view->viewModel().entry(c));
    view->setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request);
        return true;
    });
    // The third press is the first to be answered with Yes: line C goes and 3 - 1 = 2 rows remain.
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_TRUE(waitFor([&] { return view->viewModel().entries().size() == 2; }));
    EXPECT_FALSE(view->viewModel().entry(c));
    EXPECT_EQ(harness.state().toastMessage(), QStringLiteral("Deleted 1 transaction"));
}

// The paperclip opens the line's newest attachment; opening goes through a recording launcher.
TEST(RegisterPaperclipTest, ClickingThePaperclipOpensTheNewestAttachmentAndItCarriesItsHelp) {
    // Declared before the preferences and the state, and so destroyed after them: the preferences
    // file lives in this folder.
    QTemporaryDir folder;
    AppPreferences preferences(folder.filePath(QStringLiteral("prefs.ini")));
    std::vector<QUrl> launched;
    // Two callbacks that do nothing, and an opener that notes each URL and reports success. No
    // outside program is started, and the success is what keeps the state's error message empty at
    // the end.
    AppState state(preferences, AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                                      [](int, auto) {}, ExternalOpener([&](const QUrl& url) {
                                                          launched.push_back(url);
                                                          return true;
                                                      }), {}});
    // From here on the state holds the vault, so the test reaches it through state.vault().
    state.attachVault(ledra::LedraVault::makeInMemory());
    ledra::LedraVault& vault = *state.vault();
    const ledra::Account account = registertest::addAccount(vault, QStringLiteral("Checking"));
    const QString plain = saveLine(vault, account.id, {MoneyAmount::dollars(-5), QStringLiteral("No bill")}).id;
    const QString billed = saveLine(vault, account.id, {MoneyAmount::dollars(-9), QStringLiteral("Power")}).id;
    (void)vault.attachments().attachFileData(QByteArray("%PDF-1.4\n"), QStringLiteral("bill.pdf"), billed,
                                             std::nullopt, std::nullopt, std::nullopt, false);
    // The view needs the account's summary, and the paperclip needs the attached id. They are
    // awaited together because either may arrive first.
    ASSERT_TRUE(waitFor([&] { return state.accountSummaries().size() == 1 && state.attachedTransactionIds().size() == 1; }));
    // Made after the state and the vault it refers to, so it is destroyed before them.
    RegisterView view(state, vault, state.accountSummaries()[0]);
    view.resize(1100, 400);
    view.show();
    auto* table = view.findChild<QTableView*>(QStringLiteral("registerTable"));
    ASSERT_TRUE(waitFor([&] { return table->model()->rowCount() == 2; }));
    const auto payeeCell = [&](const QString& id) {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex index =
                table->model()->index(row, static_cast<int>(RegisterTableModel::Column::payeeMemo));
            if (index.data(RegisterTableModel::IdRole).toString() == id) return index;
        }
        return QModelIndex();
    };
    const QModelIndex billedCell = payeeCell(billed);
    // Asks the delegate itself where the clip lies in the cell, so the test holds no pixel numbers
    // and follows the layout and the font. A line without an attachment gives an empty rectangle,
    // which is checked next.
    const QRect clip = RegisterRowDelegate::paperclipRect(table->visualRect(billedCell), table->font(), billedCell);
    ASSERT_FALSE(clip.isEmpty());
    EXPECT_TRUE(RegisterRowDelegate::paperclipRect(table->visualRect(payeeCell(plain)), table->font(),
                                                   payeeCell(plain))
                    .isEmpty());

    // The help event is sent by hand, as no real pointer rests on the clip. It takes the position
    // twice: within the viewport to find the spot, and on the screen to place the tip.
    QHelpEvent help(QEvent::ToolTip, clip.center(), table->viewport()->mapToGlobal(clip.center()));
    QApplication::sendEvent(table->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Open attached bill/receipt in the default viewer"));

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, clip.center());
    const auto attachments = vault.attachments().fetchAttachments(ledra::AttachmentOwner::transaction(billed));
    // The launch is counted without a wait, so it must happen within the click. Exactly one is
    // expected: the click may not open the file twice.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], QUrl::fromLocalFile(*vault.attachments().fileURL(attachments.front())));
    EXPECT_EQ(state.errorMessage(), std::nullopt);
}

// The rate reads with a point under every process locale. A Qt application takes the user's locale
// for the C library too, where printf writes "4,25" for a German user.
TEST(RegisterHeaderRateTest, RateTextIgnoresTheProcessNumericLocale) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer. Passing null asks for the current locale without changing it.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* german = nullptr;
    // Locale names are spelled differently from system to system, and any locale with a decimal
    // comma will do. The loop stops at the first that can be set, which then is the active one.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            german = name;
            break;
        }
    // Without such a locale the result would be the same whether or not the code minds the locale,
    // so the test is skipped and not passed. Nothing needs restoring here, as a failed setlocale
    // leaves the locale unchanged.
    if (!german) GTEST_SKIP() << "no locale with a decimal comma is installed";
    ledra::Account savings;
    savings.type = ledra::AccountType::savings;
    savings.interestRate = 4.25;
    // rateText needs just the account, so no view or vault is built.
    const auto text = RegisterAccountHeader::rateText(savings);
    // The locale belongs to the whole process, so it is put back before the check and no later
    // test runs with the decimal comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text, QStringLiteral("4.25% APY")) << german;
}

} // namespace
} // namespace quillfen
