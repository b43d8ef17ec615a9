// The window by keyboard alone, with the sample household: Tab from the sidebar goes round every
// page, its toolbar and what stands below its tables, and Shift+Tab comes back the same way; every
// action of a page runs from its menu item, opened by keys, and from its shortcut where it has one;
// and a bill is made, entered and reconciled against its statement without the mouse.

#include "AppTestSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Bills/BillsService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Ledger/ReconciliationService.h"
#include "TabWalkTestSupport.h"
#include "Views/Shell/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include <gtest/gtest.h>

using quillfen::MainWindow;
using quillfen::SidebarDestination;
using Kind = quillfen::SidebarDestination::Kind;
using quillfen::testing::fieldName;

namespace {

using namespace ledra::literals;

// How long a condition may take to come true on a loaded machine; it is waited for, never slept.
constexpr int kPatienceMs = 10000;

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString described(const QWidget* w) {
    if (!w)
        return QStringLiteral("(no focus)");
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char(' ') + w->objectName();
    return text + QStringLiteral(" \"") + fieldName(w) + QLatin1Char('"');
}

QString artifactsPath(const QString& fileName) {
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    (void)artifacts.mkpath(QStringLiteral("."));
    return artifacts.filePath(fileName);
}

// The widget the focus lands on when `w` is given it.
QWidget* focusTarget(QWidget* w) {
    while (w->focusProxy())
        w = w->focusProxy();
    return w;
}

// A button Tab passes by: one of an exclusive group that is not the checked one, which the arrow
// keys reach, as in a row of radio buttons.
bool reachedByArrows(const QWidget* w) {
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && button->isCheckable() && !button->isChecked() &&
           ((button->group() && button->group()->exclusive()) || button->autoExclusive());
}

class KeyboardWalkTest : public ::testing::Test {
protected:
    // The window at `size` with a fresh vault, filled with the sample household or left with the
    // single account the keys-only tests start from.
    void openWindow(QSize size, bool sampleHousehold) {
        m_fixture.preferences().setAcceptedAgreementVersion(QStringLiteral("1.0"));
        m_fixture.preferences().setCheckForUpdatesOnLaunch(false);
        m_fixture.preferences().setBackupOnLaunch(false);
        m_fixture.preferences().setRefreshQuotesOnLaunch(false);
        m_window = std::make_unique<MainWindow>(m_fixture.state(), m_fixture.preferences());
        m_window->resize(size);
        ASSERT_TRUE(quillfen::testing::showForKeys(*m_window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_fixture.state().hasVault(); }, kPatienceMs));
        m_fixture.attachInMemoryVault();
        if (sampleHousehold) {
            ASSERT_TRUE(m_fixture.vault().seedSampleDataIfEmpty(ledra::LocalDate::today()));
            ASSERT_TRUE(m_fixture.waitForAccounts(4));
        }
        // Shown, the window was fitted inside the test screen; it is walked at the size asked for.
        m_window->resize(size);
        settle();
    }

    QString accountId(const QString& name) {
        for (const auto& summary : m_fixture.state().accountSummaries())
            if (summary.account.name == name)
                return summary.id();
        ADD_FAILURE() << "no account " << name.toStdString();
        return {};
    }

    QWidget& sidebar() { return *m_window->findChild<QWidget*>(QStringLiteral("sidebar")); }
    QToolBar& screenToolBar() { return *m_window->findChild<QToolBar*>(QStringLiteral("screenToolBar")); }

    // Whether `w` belongs to the page: the screen, or the window's toolbar of the screen's actions.
    bool onPage(const QWidget* w) {
        return m_window->detailScreen()->isAncestorOf(w) || screenToolBar().isAncestorOf(w);
    }

    // Every control of the page Tab should stop at, as the focus lands on it.
    QSet<QWidget*> pageStops() {
        QSet<QWidget*> stops;
        QList<QWidget*> candidates = m_window->detailScreen()->findChildren<QWidget*>();
        candidates += screenToolBar().findChildren<QWidget*>();
        for (QWidget* w : candidates)
            if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled() &&
                !reachedByArrows(w))
                stops.insert(focusTarget(w));
        return stops;
    }

    // From the sidebar, pressing `key` until the focus is back on it: the stops in turn, the
    // sidebar first; empty when it never came back.
    QList<QWidget*> walkRound(Qt::Key key) {
        constexpr int kMostPresses = 400;
        QList<QWidget*> stops;
        if (!quillfen::testing::showForKeys(*m_window))
            return {};
        sidebar().setFocus(Qt::TabFocusReason);
        settle();
        for (int press = 0; press < kMostPresses; ++press) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus) {
                ADD_FAILURE() << "focus lost after "
                              << (stops.isEmpty() ? QString() : described(stops.last())).toStdString();
                return {};
            }
            if (press > 0 && focus == &sidebar())
                return stops;
            stops << focus;
            QTest::keyClick(focus, key);
            settle();
        }
        return {};
    }

    // Opens a menu of the menu bar by its Alt mnemonic, goes down it to `item` by the arrow keys
    // and presses Return on it; false when the menu or the item cannot be reached so.
    bool chooseByKeys(QMenu& menu, QAction& item) {
        const QString title = menu.title();
        const qsizetype mark = title.indexOf(QLatin1Char('&'));
        if (mark < 0 || mark + 1 >= title.size())
            return false;
        const QKeyCombination mnemonic = QKeySequence::mnemonic(title)[0];
        QTest::keyClick(m_window.get(), mnemonic.key(), mnemonic.keyboardModifiers());
        if (!QTest::qWaitFor([&] { return menu.isVisible(); }, kPatienceMs))
            return false;
        for (int press = 0; press <= menu.actions().size() && menu.activeAction() != &item; ++press)
            QTest::keyClick(&menu, Qt::Key_Down);
        if (menu.activeAction() != &item) {
            QTest::keyClick(&menu, Qt::Key_Escape);
            return false;
        }
        QTest::keyClick(&menu, Qt::Key_Return);
        return QTest::qWaitFor([&] { return !menu.isVisible(); }, kPatienceMs);
    }

    // The menu of the menu bar that holds `item`.
    QMenu* menuHolding(const QAction& item) {
        for (QAction* title : m_window->menuBar()->actions())
            if (QMenu* menu = title->menu(); menu && menu->actions().contains(&item) && title->isVisible())
                return menu;
        return nullptr;
    }

    // Presses `key` on the focused control until `reached` holds; false when it never does.
    static bool pressUntil(Qt::Key key, const std::function<bool()>& reached, Qt::KeyboardModifiers modifiers = {}) {
        constexpr int kMostPresses = 80;
        for (int press = 0; press < kMostPresses && !reached(); ++press) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return false;
            QTest::keyClick(focus, key, modifiers);
            settle();
        }
        return reached();
    }
    static bool focusIsNamed(const QString& name) {
        const QWidget* focus = QApplication::focusWidget();
        return focus && (fieldName(focus) == name || focus->objectName() == name);
    }
    static bool tabTo(const QString& name) {
        return pressUntil(Qt::Key_Tab, [&] { return focusIsNamed(name); });
    }
    static void typeText(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        settle();
    }

    // The sheet that opens above the window, once it has the keyboard.
    static QPointer<QDialog> sheetOpened(const QString& objectName) {
        QDialog* sheet = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return sheet && sheet->objectName() == objectName && sheet->isActiveWindow() &&
                       sheet->isAncestorOf(QApplication::focusWidget());
            },
            kPatienceMs);
        return opened ? sheet : nullptr;
    }
    // Closes as the sheet ends, and goes once the event loop comes round.
    static bool closed(const QPointer<QDialog>& sheet) {
        return QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, kPatienceMs);
    }

    // From the sidebar, the arrow keys until `destination` is the page on screen.
    bool goByArrows(const SidebarDestination& destination) {
        if (!quillfen::testing::showForKeys(*m_window))
            return false;
        sidebar().setFocus(Qt::TabFocusReason);
        const auto there = [&] { return m_fixture.state().selection() == destination; };
        return pressUntil(Qt::Key_Down, there) || pressUntil(Qt::Key_Up, there);
    }

    quillfen::testing::AppStateFixture m_fixture{false};
    std::unique_ptr<MainWindow> m_window;
};

// Each page as the sidebar opens it, with the controls on it that Tab once passed by: the page's
// toolbar and what stands after its table. Every other control of the page is walked as well.
TEST_F(KeyboardWalkTest, TabFromTheSidebarGoesRoundEveryPageAndShiftTabComesBack) {
    openWindow(MainWindow::kMinimumSize, true);
    struct Page {
        SidebarDestination destination;
        QStringList controls;
    };
    const Page pages[] = {
        {SidebarDestination::home(), {}},
        {SidebarDestination(Kind::accountsOverview), {"New Account", "accountsTree"}},
        {SidebarDestination(Kind::statementsToRead), {"Auto-Categorize", "Payee Rules", "Import Statement", "Account"}},
        {SidebarDestination(Kind::billsAndDeposits),
         {"Run Auto-Enter", "Cash Flow", "Scan / Import Bill", "New Bill / Deposit", "Upcoming"}},
        {SidebarDestination(Kind::cashFlowForecast), {"30 Days", "balanceChart"}},
        {SidebarDestination(Kind::investments),
         {"Update Quotes", "Securities  Prices", "Import Holdings\u2026", "Record Trade", "holdingsTable"}},
        {SidebarDestination(Kind::budgets), {"Auto-Populate", "Add Target"}},
        {SidebarDestination(Kind::loansAndDebt), {"Add Loan"}},
        {SidebarDestination(Kind::expenseReports), {"New Expense Report", "expenseSidebarList"}},
        {SidebarDestination(Kind::taxHub), {"Tax Year", "Interview"}},
        {SidebarDestination(Kind::reports), {"Range", "Export CSV"}},
        {SidebarDestination(Kind::lifetimePlanner), {"New Goal", "Savings Goals"}},
        {SidebarDestination(Kind::categories), {"categoryList", "newCategoryField", "newTagField"}},
        {SidebarDestination::account(accountId(QStringLiteral("Primary Checking"))),
         {"Reconcile", "New Transaction", "Auto-Categorize", "Import / Export", "Account Settings", "registerSearch",
          "registerTable", "selectAllButton"}},
        {SidebarDestination::account(accountId(QStringLiteral("Vanguard Brokerage"))), {"holdingsTable"}},
    };
    // Every page of the sidebar is in the table.
    EXPECT_EQ(std::size(pages), SidebarDestination::fixedKinds().size() + 2);
    for (const Page& page : pages) {
        const QString where = page.destination.label().value_or(QStringLiteral("account"));
        SCOPED_TRACE(where.toStdString());
        m_fixture.state().setSelection(page.destination);
        settle();
        ASSERT_NE(m_window->detailScreen(), nullptr);

        const QList<QWidget*> round = walkRound(Qt::Key_Tab);
        ASSERT_FALSE(round.isEmpty()) << "Tab never came back to the sidebar";
        // A control goes by the name a walk shows, or its object name.
        QStringList names;
        for (QWidget* stop : round) {
            names << fieldName(stop) << stop->objectName();
            EXPECT_TRUE(stop == &sidebar() || onPage(stop)) << described(stop).toStdString();
        }
        for (const QString& control : page.controls)
            EXPECT_TRUE(names.contains(control)) << control.toStdString() << " never reached";
        const QSet<QWidget*> reached(round.cbegin(), round.cend());
        for (QWidget* stop : pageStops())
            EXPECT_TRUE(reached.contains(stop)) << "never reached: " << described(stop).toStdString();

        // Shift+Tab takes the same stops the other way.
        QList<QWidget*> back = walkRound(Qt::Key_Backtab);
        ASSERT_FALSE(back.isEmpty()) << "Shift+Tab never came back to the sidebar";
        std::reverse(back.begin() + 1, back.end());
        EXPECT_EQ(back, round);

        // The page as the keyboard shows it at its first named control.
        if (!page.controls.isEmpty()) {
            for (QWidget* stop : round)
                if (fieldName(stop) == page.controls.front() || stop->objectName() == page.controls.front())
                    stop->setFocus(Qt::TabFocusReason);
            settle();
            (void)m_window->grab().save(artifactsPath(
                QStringLiteral("keyboard-walk-%1-1020x680.png").arg(&page - pages, 2, 10, QLatin1Char('0'))));
        }
    }
}

// Each action of a page, as its toolbar offers it: its menu item, opened by keys, runs it, and so
// does its shortcut where it has one. An action that does what a menu command does on that page
// (the register's Reconcile is Reconcile Statement) has the command's item and the command's
// shortcut; the others are in the page's own menu, named after the page. (The actions' own work is
// looked at by their screens' tests; here each is only counted, its work held back.)
TEST_F(KeyboardWalkTest, EveryPageActionRunsFromItsMenuItemAndItsShortcut) {
    openWindow(MainWindow::kMinimumSize, true);
    struct Action {
        SidebarDestination page;
        const char* action;
        // The menu command it stands for, or null for an item of the page's own menu.
        const char* command;
        QKeySequence shortcut;
        // The page's menu as the menu bar names it, for an item of its own.
        const char* pageMenu;
    };
    const SidebarDestination checking = SidebarDestination::account(accountId(QStringLiteral("Primary Checking")));
    const SidebarDestination bills(Kind::billsAndDeposits);
    const SidebarDestination review(Kind::statementsToRead);
    const SidebarDestination investments(Kind::investments);
    const Action actions[] = {
        {checking, "registerReconcileAction", "reconcileAction", QKeySequence(Qt::CTRL | Qt::Key_R), nullptr},
        {checking, "registerNewTransactionAction", "newTransactionAction", QKeySequence(Qt::CTRL | Qt::Key_N), nullptr},
        {checking, "registerAutoCategorizeAction", "autoCategorizeAction", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
         nullptr},
        {checking, "registerImportStatementAction", "importStatementAction",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), nullptr},
        {checking, "registerExportCSVAction", nullptr, {}, "&Account"},
        {checking, "registerExportQIFAction", nullptr, {}, "&Account"},
        {checking, "registerExportOFXAction", nullptr, {}, "&Account"},
        {checking, "registerAccountSettingsAction", nullptr, {}, "&Account"},
        {bills, "runAutoEnterAction", nullptr, {}, "&Bills && Deposits"},
        {bills, "cashFlowAction", nullptr, {}, "&Bills && Deposits"},
        {bills, "scanBillAction", "importBillAction", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I), nullptr},
        {bills, "newSeriesAction", nullptr, {}, "&Bills && Deposits"},
        {SidebarDestination(Kind::budgets), "autoPopulateAction", nullptr, {}, "&Budget"},
        {SidebarDestination(Kind::budgets), "addTargetAction", nullptr, {}, "&Budget"},
        {SidebarDestination(Kind::lifetimePlanner), "newGoalAction", nullptr, {}, "&Planners && Calculators"},
        {investments, "updateQuotesAction", nullptr, {}, "&Investments"},
        {investments, "securitiesAction", nullptr, {}, "&Investments"},
        {investments, "portfolioImportHoldingsAction", "importHoldingsAction",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), nullptr},
        {investments, "recordTradeAction", nullptr, {}, "&Investments"},
        {review, "autoCategorizeAction", "autoCategorizeAction", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), nullptr},
        {review, "payeeRulesAction", nullptr, {}, "&Statements to Read"},
        {review, "importStatementAction", "importStatementAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I),
         nullptr},
    };
    std::vector<std::pair<QString, QKeySequence>> shortcuts;
    for (const Action& row : actions) {
        SCOPED_TRACE(row.action);
        m_fixture.state().setSelection(row.page);
        settle();
        ASSERT_TRUE(quillfen::testing::showForKeys(*m_window));
        // The page's action, wherever on the page it stands (a submenu's item among them).
        QAction* pageAction = nullptr;
        for (QAction* action : m_window->detailScreen()->findChildren<QAction*>(QString::fromLatin1(row.action)))
            pageAction = action;
        ASSERT_NE(pageAction, nullptr);
        ASSERT_TRUE(pageAction->isEnabled());
        QObject::disconnect(pageAction, &QAction::triggered, nullptr, nullptr);
        QSignalSpy runs(pageAction, &QAction::triggered);

        QAction* item = pageAction;
        if (row.command) {
            item = m_window->menuBar()->findChild<QAction*>(QString::fromLatin1(row.command));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->shortcut(), row.shortcut);
        } else {
            EXPECT_TRUE(pageAction->shortcut().isEmpty()) << "a page's action carries no shortcut of its own";
        }
        QMenu* menu = menuHolding(*item);
        ASSERT_NE(menu, nullptr) << "no menu item";
        if (row.pageMenu) {
            EXPECT_EQ(menu->title(), QString::fromUtf8(row.pageMenu));
        }
        ASSERT_TRUE(chooseByKeys(*menu, *item));
        EXPECT_EQ(runs.count(), 1) << "from its menu item";
        if (!row.shortcut.isEmpty()) {
            QTest::keyClick(m_window.get(), row.shortcut[0].key(), row.shortcut[0].keyboardModifiers());
            EXPECT_EQ(runs.count(), 2) << "from its shortcut";
            shortcuts.emplace_back(item->text().remove(QLatin1Char('&')), row.shortcut);
        }
    }
    // The guide's table of shortcuts names each of them, as its command's sequence in native text.
    m_window->openUserGuide();
    auto* guide = m_window->findChild<QTextBrowser*>(QStringLiteral("userGuideText"));
    ASSERT_NE(guide, nullptr);
    const QString guideText = guide->toPlainText();
    for (const auto& [command, shortcut] : shortcuts)
        EXPECT_TRUE(guideText.contains(command + QLatin1Char('\n') + shortcut.toString(QKeySequence::NativeText)))
            << command.toStdString();
    guide->window()->close();

    // The page's menu as it opens, for the artifacts.
    m_fixture.state().setSelection(bills);
    settle();
    QMenu* page = m_window->findChild<QMenu*>(QStringLiteral("pageMenu"));
    ASSERT_NE(page, nullptr);
    page->popup(m_window->mapToGlobal(QPoint(0, 0)));
    (void)page->grab().save(artifactsPath(QStringLiteral("keyboard-walk-bills-menu.png")));
    page->hide();
}

// A new user's round without the mouse: the bill made on Bills & Deposits, its payment entered
// into the register, and the statement that shows it reconciled, all by keys.
TEST_F(KeyboardWalkTest, ABillIsMadeEnteredAndReconciledByKeysOnly) {
    openWindow(QSize(1600, 1000), false);
    const QString checking =
        m_fixture.addAccount(QStringLiteral("Everyday Checking"), ledra::AccountType::checking, 1000_dollars);
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    const ledra::LocalDate today = ledra::LocalDate::today();

    // The bill, from the page's toolbar.
    ASSERT_TRUE(goByArrows(SidebarDestination(Kind::billsAndDeposits)));
    ASSERT_TRUE(tabTo(QStringLiteral("New Bill / Deposit")));
    (void)m_window->grab().save(artifactsPath(QStringLiteral("keyboard-walk-bills-1600x1000.png")));
    press(Qt::Key_Space);
    const QPointer<QDialog> editor = sheetOpened(QStringLiteral("recurringSeriesEditorSheet"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("Series Name")));
    typeText(QStringLiteral("Water Bill"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(focusIsNamed(QStringLiteral("Payee")));
    typeText(QStringLiteral("City Water"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(focusIsNamed(QStringLiteral("Account")));
    press(Qt::Key_Down);
    ASSERT_TRUE(tabTo(QStringLiteral("Amount")));
    typeText(QStringLiteral("45.50"));
    (void)editor->grab().save(artifactsPath(QStringLiteral("keyboard-walk-new-bill.png")));
    press(Qt::Key_Return);
    ASSERT_TRUE(closed(editor));
    const std::vector<ledra::RecurringSeries> series = m_fixture.vault().bills().fetchAllSeries(false);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].name, QStringLiteral("Water Bill"));
    EXPECT_EQ(series[0].payeeName, QStringLiteral("City Water"));
    EXPECT_EQ(series[0].accountId, checking);
    EXPECT_EQ(series[0].kind, ledra::TransactionKind::withdrawal);
    EXPECT_EQ(series[0].amount, -ledra::MoneyAmount::cents(4550));
    EXPECT_EQ(series[0].nextDueDate, today);

    // Its first payment, due today, entered from its line.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_window->detailScreen()->findChild<QWidget*>("enterButton"); }, kPatienceMs));
    ASSERT_TRUE(quillfen::testing::showForKeys(*m_window));
    sidebar().setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo(QStringLiteral("enterButton")));
    press(Qt::Key_Space);
    const QPointer<QDialog> entry = sheetOpened(QStringLiteral("occurrenceActionSheet"));
    ASSERT_NE(entry, nullptr);
    press(Qt::Key_Return);
    ASSERT_TRUE(closed(entry));
    std::vector<ledra::RegisterEntry> lines = m_fixture.vault().ledger().fetchRegister(checking, {});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].transaction.payeeName, QStringLiteral("City Water"));
    EXPECT_EQ(lines[0].transaction.amount, -ledra::MoneyAmount::cents(4550));
    EXPECT_EQ(lines[0].transaction.date, today);
    EXPECT_EQ(lines[0].transaction.status, ledra::TransactionStatus::unreconciled);

    // The statement: 1,000.00 less the 45.50 paid.
    ASSERT_TRUE(goByArrows(SidebarDestination::account(checking)));
    ASSERT_TRUE(tabTo(QStringLiteral("registerTable")));
    (void)m_window->grab().save(artifactsPath(QStringLiteral("keyboard-walk-register-1600x1000.png")));
    press(Qt::Key_R, Qt::ControlModifier);
    const QPointer<QDialog> wizard = sheetOpened(QStringLiteral("reconciliationWizardSheet"));
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(tabTo(QStringLiteral("Ending Balance")));
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(QStringLiteral("954.50"));
    press(Qt::Key_Return);
    const auto shown = [&](const char* label) {
        return wizard->findChild<QLabel*>(QString::fromLatin1(label))->text();
    };
    ASSERT_EQ(shown("subtitleLabel"), QStringLiteral("Step 2 of 2 \u2014 Match Cleared Transactions"));

    // Step 2: Space ticks the line the keys are on and unticks it; Tab reaches the buttons.
    ASSERT_TRUE(tabTo(QStringLiteral("candidateTable")));
    EXPECT_EQ(shown("differenceValue"), QStringLiteral("-$45.50"));
    press(Qt::Key_Space);
    (void)wizard->grab().save(artifactsPath(QStringLiteral("keyboard-walk-reconcile-line-ticked.png")));
    EXPECT_EQ(shown("countLabel"), QStringLiteral("1 of 1 cleared"));
    EXPECT_EQ(shown("differenceValue"), QStringLiteral("$0.00"));
    press(Qt::Key_Space);
    EXPECT_EQ(shown("countLabel"), QStringLiteral("0 of 1 cleared"));
    EXPECT_EQ(shown("differenceValue"), QStringLiteral("-$45.50"));
    // Return does nothing while the difference is not zero.
    press(Qt::Key_Return);
    ASSERT_TRUE(wizard->isVisible());
    EXPECT_EQ(m_fixture.vault().reconciliations().fetchHistory(checking).size(), 0u);
    ASSERT_TRUE(tabTo(QStringLiteral("Select All Through Statement Date")));
    press(Qt::Key_Space);
    EXPECT_EQ(shown("differenceValue"), QStringLiteral("$0.00"));
    ASSERT_TRUE(tabTo(QStringLiteral("Finish Reconciliation")));
    (void)wizard->grab().save(artifactsPath(QStringLiteral("keyboard-walk-reconcile-step-2.png")));
    ASSERT_TRUE(tabTo(QStringLiteral("candidateTable")));
    press(Qt::Key_Return);
    ASSERT_TRUE(closed(wizard));

    const std::vector<ledra::Reconciliation> history = m_fixture.vault().reconciliations().fetchHistory(checking);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].statementDate, today);
    EXPECT_EQ(history[0].startingBalance, 1000_dollars);
    EXPECT_EQ(history[0].endingBalance, ledra::MoneyAmount::cents(95450));
    lines = m_fixture.vault().ledger().fetchRegister(checking, {});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].transaction.status, ledra::TransactionStatus::reconciled);
    EXPECT_EQ(lines[0].transaction.reconciliationId, std::optional<QString>(history[0].id));
    EXPECT_EQ(m_fixture.vault().accounts().fetchSummary(checking).reconciledBalance, ledra::MoneyAmount::cents(95450));
    EXPECT_EQ(m_fixture.state().toastMessage(), QStringLiteral("Reconciled Everyday Checking"));
}

} // namespace
