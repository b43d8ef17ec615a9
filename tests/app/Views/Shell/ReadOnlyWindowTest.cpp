// The second window on a vault: another window holds it open for writing, the user chose "Open
// Read-Only", and this window shows everything it can read, writes nothing and raises no Notice
// for a write nobody asked for. Its title and a line under its toolbar say it is read-only.

#include "AppTestSupport.h"
#include "Models/Equity/ESPPPlan.h"
#include "Models/Import/ImportedTransaction.h"
#include "Models/Import/ParsedStatement.h"
#include "Models/Ledger/AccountType.h"
#include "Models/Loans/LoanTerms.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/VaultLock.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Equity/ESPPService.h"
#include "Services/Equity/StockGrantService.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Import/ImportService.h"
#include "Services/Ledger/AccountService.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Loans/LoanService.h"
#include "Services/Planners/PlanningService.h"
#include "ViewModels/Ledger/RegisterTableModel.h"
#include "Views/Budget/BudgetView.h"
#include "Views/Common/WriteControls.h"
#include "Views/Shell/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QThreadPool>

#include <functional>
#include <map>
#include <iostream>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using quillfen::AppPreferences;
using quillfen::AppState;
using quillfen::MainWindow;
using quillfen::SidebarDestination;
using namespace ledra::literals;

namespace {

constexpr const char* kOpenElsewhere = "Read-only: this vault is open in another Quillfen window. Close it there, "
                                       "then open the vault again here to make changes.";

QByteArray fileDigest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Every window other than the main one that opens anywhere in the application (a message box, a
// sheet, a file panel, a menu): its name is taken down and it is closed at once, so that a press
// that opens one, modal or not, returns to the walk. Tool tips and the pickers' lists are left alone.
class WindowWatcher : public QObject {
public:
    explicit WindowWatcher(const QWidget& main) : m_main(main) { qApp->installEventFilter(this); }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }

    QStringList opened;
    std::function<void(QMenu&)> onMenu;
    // Windows that only show what the vault holds: searching, a price chart, the what-if lab's
    // figures; and the panels that save a copy elsewhere ("Export ..."). They are closed all the same.
    const QStringList readingWindows{QStringLiteral("quillfen::GlobalSearchSheet"),
                                     QStringLiteral("quillfen::SecurityChartSheet"),
                                     QStringLiteral("quillfen::WhatIfScenarioLabSheet")};

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || widget == &m_main)
            return false;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            // Its items are pressed while it is open (it may be running its own event loop), then
            // it is closed.
            QMetaObject::invokeMethod(
                menu,
                [this, menu = QPointer<QMenu>(menu)] {
                    if (onMenu)
                        onMenu(*menu);
                    if (menu)
                        menu->close();
                },
                Qt::QueuedConnection);
            return false;
        }
        if (widget->windowType() == Qt::ToolTip || widget->windowType() == Qt::Popup)
            return false;
        const QString kind = QString::fromLatin1(widget->metaObject()->className());
        const bool exporting = kind == QStringLiteral("QFileDialog") &&
                               widget->windowTitle().startsWith(QStringLiteral("Export"));
        if (!readingWindows.contains(kind) && !exporting)
            opened << (QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" \"") +
                   widget->windowTitle() + QStringLiteral("\""));
        QMetaObject::invokeMethod(
            widget,
            [widget] {
                if (auto* dialog = qobject_cast<QDialog*>(widget))
                    dialog->reject();
                else
                    widget->close();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    const QWidget& m_main;
};

class ReadOnlyWindowTest : public testing::Test {
protected:
    ~ReadOnlyWindowTest() override {
        if (m_lock >= 0)
            ::close(m_lock);
    }

    // The sample household's vault, with a budget for this year when asked, closed again.
    void makeVault(bool withBudget) {
        auto vault = ledra::LedraVault::open(m_path);
        vault->dbWriter().write([](ledra::Connection& connection) { connection.exec("DELETE FROM rss_feeds"); });
        ASSERT_TRUE(vault->seedSampleDataIfEmpty());
        vault->wizards().markOnboardingCompleted(QStringLiteral("Household"));
        if (!withBudget)
            return;
        const ledra::Budget budget = vault->budgets().ensureActiveBudget(ledra::LocalDate::today().year);
        for (const auto& item : vault->categories().fetchCategoryDisplayItems(false))
            if (item.category.kind == ledra::CategoryKind::expense) {
                (void)vault->budgets().saveBudgetItem(ledra::BudgetItem::make(
                    QStringLiteral("ITEM-GROCERIES"), budget.id, item.id(), ledra::BudgetCadence::monthly,
                    400_dollars, std::nullopt, false));
                break;
            }
    }

    // What the sample household lacks for every screen to show its lists' controls: a mortgage, an
    // expense report, a savings goal, a stock grant, an ESPP plan and a statement line waiting in the
    // review queue.
    void addARecordForEveryScreen() {
        auto vault = ledra::LedraVault::open(m_path);
        const auto account = [&](const QString& name, ledra::AccountType type, ledra::MoneyAmount opening) {
            return vault->accounts()
                .createAccount(name, type, QStringLiteral("USD"), std::nullopt, std::nullopt, opening,
                               ledra::LocalDate(2024, 1, 1), std::nullopt, std::nullopt, false, std::nullopt)
                .id;
        };
        const QString checking = account(QStringLiteral("Loan Checking"), ledra::AccountType::checking, 20000_dollars);
        ledra::LoanTerms terms;
        terms.id = ledra::newRecordId();
        terms.accountId = account(QStringLiteral("Home Mortgage"), ledra::AccountType::loan, (300000_dollars).negated());
        terms.loanType = ledra::LoanType::mortgage;
        terms.originalPrincipal = 300000_dollars;
        terms.annualInterestRate = 6.25;
        terms.termMonths = 360;
        terms.startDate = ledra::LocalDate::today().addingDays(-40);
        terms.paymentAccountId = checking;
        terms.createdAt = terms.updatedAt = QDateTime::currentDateTimeUtc();
        (void)vault->loans().saveLoanTerms(terms);
        ledra::ParsedStatement statement;
        statement.format = ledra::StatementFormat::ofx;
        ledra::ImportedTransaction line;
        line.date = ledra::LocalDate::today();
        line.payee = QStringLiteral("Corner Bakery");
        line.amount = (12_dollars).negated();
        line.kind = ledra::ImportedTransaction::defaultKind(line.amount, std::nullopt);
        statement.transactions.push_back(line);
        (void)vault->imports().stageStatement(statement, checking, QStringLiteral("statement.ofx"));
        ledra::ExpenseReport report;
        report.id = ledra::newRecordId();
        report.title = QStringLiteral("Spring Conference");
        report = vault->expenses().saveReport(report);
        // A reimbursable line without a receipt waiting for a report, and one on the report.
        for (const std::optional<QString>& onReport : {std::optional<QString>(), std::optional(report.id)}) {
            ledra::TransactionDraft expense;
            expense.accountId = checking;
            expense.date = ledra::LocalDate::today();
            expense.payeeName = QStringLiteral("Airport Taxi");
            expense.amount = (48_dollars).negated();
            expense.isReimbursable = true;
            expense.expenseReportId = onReport;
            (void)vault->ledger().saveTransaction(expense);
        }
        (void)vault->planning().saveGoal(ledra::SavingsGoal::make(
            QStringLiteral("G-Trip"), QStringLiteral("Trip"), ledra::SavingsGoalType::travel, 2000_dollars,
            500_dollars, 100_dollars, 5, 2, ledra::LocalDate(2030, 1, 1), std::nullopt, std::nullopt,
            QDateTime::currentDateTimeUtc()));
        const QString brokerage = account(QStringLiteral("Plan Brokerage"), ledra::AccountType::investment, {});
        const ledra::LocalDate today = ledra::LocalDate::today();
        (void)vault->stockGrants().saveGrant(
            ledra::StockGrant::make(ledra::newRecordId(), QStringLiteral("ACME RSU"), QStringLiteral("Acme Corp"),
                                    ledra::StockAwardType::rsu, QStringLiteral("ACME"), std::nullopt, false,
                                    40_dollars, today, ledra::MoneyAmount::zero(), today.addingMonthsClamped(-12),
                                    ledra::ShareQuantity::wholeShares(1200), 36, 0,
                                    ledra::VestingSchedulePreset::quarterly, 22, false, brokerage, std::nullopt,
                                    QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()),
            std::nullopt, true);
        (void)vault->espp().savePlan(
            ledra::ESPPPlan::make(ledra::newRecordId(), QStringLiteral("ACME ESPP"), QStringLiteral("Acme Corp"),
                                  QStringLiteral("ACME"), std::nullopt, brokerage, 15, true, 6,
                                  ledra::LocalDate(2025, 12, 1), 100_dollars, ledra::LocalDate(2026, 6, 1),
                                  500_dollars, 26, 1000_dollars, 25000_dollars, true, std::nullopt,
                                  QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()),
            true);
    }

    // As another window does: it holds the vault's lock while it has the vault open for writing.
    void holdElsewhere() {
        m_lock = ::open(QFile::encodeName(ledra::VaultLock::lockPath(m_path)).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(m_lock, 0);
        ASSERT_EQ(::flock(m_lock, LOCK_EX | LOCK_NB), 0);
    }

    // Starts the application on the vault and answers the question with "Open Read-Only".
    void startReadOnly() {
        m_preferences.setLastVaultPath(m_path);
        m_preferences.setAcceptedAgreementVersion(QString::fromLatin1(AppState::kAgreementVersion));
        m_preferences.setCheckForUpdatesOnLaunch(false);
        m_preferences.setRefreshQuotesOnLaunch(false);
        m_preferences.setStartupDestination(SidebarDestination::home().rawValue());
        QObject::connect(&m_state, &AppState::errorMessageChanged, [this] {
            if (m_state.errorMessage())
                m_notices << *m_state.errorMessage();
        });
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Once shown: the window first fits itself to the test screen, which is smaller.
        m_window.resize(MainWindow::kMinimumSize);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.size() == MainWindow::kMinimumSize; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_state.hasVault(); }, 10000));
        EXPECT_EQ(m_asked, 1);
        ASSERT_TRUE(m_state.isVaultReadOnly());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_state.accountSummaries().empty(); }, 10000));
        settle();
    }

    // Until the screen's loads have ended: no background job runs, nothing is posted, and no text
    // on the screen says it is still loading.
    void settle() {
        const auto loading = [this] {
            if (QWidget* screen = m_window.detailScreen())
                for (const QLabel* label : screen->findChildren<QLabel*>())
                    if (label->isVisible() && label->text().startsWith(QStringLiteral("Loading")))
                        return true;
            return false;
        };
        for (int round = 0; round < 3; ++round) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                    return QThreadPool::globalInstance()->activeThreadCount() == 0 && !loading();
                },
                10000));
            QThreadPool::globalInstance()->waitForDone();
        }
    }

    // What the user sees of it: the title's mark, the line under the toolbar, no Notice, and no
    // error text on the screen.
    void expectReadOnlyAndQuiet(const QString& name) {
        SCOPED_TRACE(name.toStdString());
        settle();
        EXPECT_TRUE(m_window.windowTitle().endsWith(QStringLiteral("Household (Read-Only)")))
            << m_window.windowTitle().toStdString();
        auto* note = m_window.findChild<QLabel*>(QStringLiteral("readOnlyNote"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), QString::fromLatin1(kOpenElsewhere));
        EXPECT_EQ(m_notices, QStringList{});
        m_notices.clear();
        EXPECT_EQ(m_window.findChild<QWidget*>(QStringLiteral("noticeAlert")), nullptr);
        QWidget* screen = m_window.detailScreen();
        ASSERT_NE(screen, nullptr);
        static const QRegularExpression errorName(QStringLiteral("error|failure"),
                                                  QRegularExpression::CaseInsensitiveOption);
        for (const QLabel* label : screen->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            EXPECT_FALSE(label->text().contains(QStringLiteral("read-only"), Qt::CaseInsensitive) ||
                         label->text().contains(QStringLiteral("cannot be saved")) ||
                         errorName.match(label->objectName()).hasMatch())
                << label->objectName().toStdString() << ": " << label->text().toStdString();
        }
    }

    void saveScreenshot(const QString& name) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        const QString file = QStringLiteral("read-only-window-%1x%2-%3.png")
                                 .arg(m_window.width())
                                 .arg(m_window.height())
                                 .arg(QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                            QStringLiteral("-")));
        EXPECT_TRUE(m_window.grab().save(artifacts.filePath(file)));
    }

    // Every sidebar destination, an account's register and an investment account's portfolio, by name.
    std::vector<std::pair<SidebarDestination, QString>> everyDestination() const {
        std::vector<std::pair<SidebarDestination, QString>> destinations;
        for (const SidebarDestination::Kind kind : SidebarDestination::fixedKinds())
            destinations.emplace_back(SidebarDestination(kind), SidebarDestination(kind).label().value_or(QString()));
        std::optional<QString> registerAccount;
        std::optional<QString> portfolioAccount;
        for (const ledra::AccountSummary& summary : m_state.accountSummaries()) {
            std::optional<QString>& first =
                ledra::group(summary.account.type) == ledra::AccountGroup::investments ? portfolioAccount
                                                                                       : registerAccount;
            if (!first)
                first = summary.id();
        }
        EXPECT_TRUE(registerAccount && portfolioAccount);
        if (registerAccount)
            destinations.emplace_back(SidebarDestination::account(*registerAccount), QStringLiteral("Register"));
        if (portfolioAccount)
            destinations.emplace_back(SidebarDestination::account(*portfolioAccount), QStringLiteral("Portfolio"));
        return destinations;
    }

    // Each of them, with each tab of the screen's tab widgets.
    void walkEveryDestination() {
        for (const auto& [destination, name] : everyDestination()) {
            m_state.setSelection(destination);
            expectReadOnlyAndQuiet(name);
            saveScreenshot(name);
            QWidget* screen = m_window.detailScreen();
            if (!screen)
                continue;
            for (QAbstractButton* tab :
                 screen->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^tabButton")))) {
                if (!tab->isVisible())
                    continue;
                tab->click();
                expectReadOnlyAndQuiet(name + QStringLiteral(" / ") + tab->text());
            }
            for (QTabWidget* tabs : screen->findChildren<QTabWidget*>())
                for (int i = 0; tabs->isVisible() && i < tabs->count(); ++i) {
                    if (!tabs->isTabEnabled(i))
                        continue;
                    tabs->setCurrentIndex(i);
                    expectReadOnlyAndQuiet(name + QStringLiteral(" / ") + tabs->tabText(i));
                }
        }
    }

    // What a press left that a read-only window never shows: a window opened, a Notice, an error.
    QStringList aftermath() {
        settle();
        QStringList found = m_watcher.opened;
        m_watcher.opened.clear();
        found += m_notices;
        m_notices.clear();
        if (m_window.findChild<QWidget*>(QStringLiteral("noticeAlert")))
            found << QStringLiteral("a Notice");
        return found;
    }

    // A control's name on the screen, for the failure's message and to find it again.
    static QString nameOf(const QAbstractButton& button) {
        return button.objectName() + QStringLiteral(" \"") + button.text() + QStringLiteral("\"");
    }

    // Every control of the window's screen and of its toolbar the walk presses, in the order they
    // stand: buttons, check boxes and tool buttons, shown and enabled. Tabs are walked as screens
    // of their own.
    std::vector<QAbstractButton*> pressableButtons() {
        std::vector<QAbstractButton*> buttons;
        QList<QAbstractButton*> all = m_window.detailScreen()->findChildren<QAbstractButton*>();
        if (auto* bar = m_window.findChild<QWidget*>(QStringLiteral("screenToolBar")))
            all += bar->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : all)
            if (button->isVisible() && button->isEnabled() && !button->objectName().startsWith(QStringLiteral("tabButton")) &&
                button->objectName() != QStringLiteral("qt_toolbar_ext_button"))
                buttons.push_back(button);
        return buttons;
    }

    // Presses every item of a menu, and of its submenus, that is enabled.
    void pressMenu(QMenu& menu, const QString& path) {
        QList<QPointer<QAction>> actions;
        for (QAction* action : menu.actions())
            actions << action;
        for (const QPointer<QAction>& action : actions) {
            if (!action || action->isSeparator() || !action->isEnabled() || !action->isVisible())
                continue;
            const QString name = path + QStringLiteral(" / ") + action->text();
            if (QMenu* sub = action->menu()) {
                pressMenu(*sub, name);
                continue;
            }
            m_pressed << name;
            action->trigger();
            const QStringList left = aftermath();
            EXPECT_EQ(left, QStringList{}) << name.toStdString();
        }
    }

    // Presses every control the screen shows, as `restore` brings it back after a press that left
    // it (a link to another screen): each button (a menu's items one by one), and the first line of
    // each list: a click on each of its columns, a double-click, its context menu's items.
    void pressEveryControl(const QString& screenName, const std::function<void()>& restore) {
        SCOPED_TRACE(screenName.toStdString());
        const auto selectionBefore = m_state.selection();
        QWidget* screen = m_window.detailScreen();
        // The first line of each list selected, for the controls that act on a selection.
        const auto selectFirstLines = [&] {
            for (QAbstractItemView* view : m_window.detailScreen()->findChildren<QAbstractItemView*>())
                if (view->isVisible() && view->model() && view->model()->rowCount() > 0 && view->selectionModel() &&
                    view->selectionMode() != QAbstractItemView::NoSelection)
                    view->setCurrentIndex(view->model()->index(0, 0));
            settle();
        };
        selectFirstLines();
        const auto afterPress = [&] {
            if (m_state.selection() != selectionBefore || m_window.detailScreen() != screen) {
                restore();
                screen = m_window.detailScreen();
                selectFirstLines();
            }
        };
        m_watcher.onMenu = [&](QMenu& menu) { pressMenu(menu, screenName + QStringLiteral(" / menu")); };
        QStringList names;
        for (QAbstractButton* button : pressableButtons())
            names << nameOf(*button);
        QHash<QString, int> seen;
        for (const QString& name : names) {
            const int nth = seen[name]++;
            QAbstractButton* button = nullptr;
            int count = 0;
            for (QAbstractButton* candidate : pressableButtons())
                if (nameOf(*candidate) == name && count++ == nth)
                    button = candidate;
            if (!button)
                continue;
            m_pressed << screenName + QStringLiteral(" / ") + name;
            button->click();
            const QStringList left = aftermath();
            EXPECT_EQ(left, QStringList{}) << name.toStdString();
            afterPress();
        }
        // Each field that takes typing given a name and Return, as the user adds a category, a tag,
        // a symbol by it; then emptied again as the user empties it.
        for (int f = 0;; ++f) {
            QList<QLineEdit*> fields;
            for (QLineEdit* field : m_window.detailScreen()->findChildren<QLineEdit*>())
                if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
                    fields << field;
            if (f >= fields.size())
                break;
            const QPointer<QLineEdit> field = fields[f];
            const QString fieldName = field->objectName().isEmpty() ? QStringLiteral("field %1").arg(f) : field->objectName();
            m_pressed << screenName + QStringLiteral(" / ") + fieldName + QStringLiteral(" Return");
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("Walk"));
            QTest::keyClick(field, Qt::Key_Return);
            EXPECT_EQ(aftermath(), QStringList{}) << fieldName.toStdString() << " Return";
            // A field the press rebuilt the screen without is gone.
            if (field && field->isVisible()) {
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(field, Qt::Key_Backspace);
                EXPECT_EQ(aftermath(), QStringList{}) << fieldName.toStdString() << " emptied";
            }
            afterPress();
        }
        // Each picker set to its next choice, as the user would choose it.
        for (int c = 0;; ++c) {
            QList<QComboBox*> pickers;
            for (QComboBox* picker : m_window.detailScreen()->findChildren<QComboBox*>())
                if (picker->isVisible() && picker->isEnabled() && picker->count() > 1)
                    pickers << picker;
            if (c >= pickers.size())
                break;
            QComboBox* picker = pickers[c];
            const QString pickerName = picker->objectName().isEmpty() ? QStringLiteral("picker %1").arg(c)
                                                                      : picker->objectName();
            m_pressed << screenName + QStringLiteral(" / ") + pickerName;
            const int next = (picker->currentIndex() + 1) % picker->count();
            picker->setCurrentIndex(next);
            Q_EMIT picker->activated(next);
            EXPECT_EQ(aftermath(), QStringList{}) << pickerName.toStdString();
            afterPress();
        }
        for (int v = 0;; ++v) {
            QList<QAbstractItemView*> views;
            for (QAbstractItemView* view : m_window.detailScreen()->findChildren<QAbstractItemView*>())
                if (view->isVisible() && view->model() && view->model()->rowCount() > 0 &&
                    !qobject_cast<QMenu*>(view->window()))
                    views << view;
            if (v >= views.size())
                break;
            // A press may bring the screen back anew (a link that left it, a list the vault's
            // observers refilled), and the list with it: the list is looked at only while it stands.
            const QPointer<QAbstractItemView> view = views[v];
            const QString viewName = view->objectName().isEmpty() ? QStringLiteral("list %1").arg(v) : view->objectName();
            for (int column = 0; column < view->model()->columnCount(); ++column) {
                const QRect cell = view->visualRect(view->model()->index(0, column));
                if (!cell.isValid() || !view->viewport()->rect().intersects(cell))
                    continue;
                m_pressed << screenName + QStringLiteral(" / ") + viewName + QStringLiteral(" column %1").arg(column);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                EXPECT_EQ(aftermath(), QStringList{}) << viewName.toStdString() << " column " << column;
                afterPress();
                if (!view || m_window.detailScreen() != screen)
                    break;
            }
            if (!view)
                continue;
            const QModelIndex first = view->model()->index(0, 0);
            view->setCurrentIndex(first);
            const QPoint at = view->visualRect(first).center();
            if (view->contextMenuPolicy() == Qt::CustomContextMenu) {
                m_watcher.onMenu = [&](QMenu& menu) { pressMenu(menu, viewName + QStringLiteral(" context menu")); };
                Q_EMIT view->customContextMenuRequested(at);
                EXPECT_EQ(aftermath(), QStringList{}) << viewName.toStdString() << " context menu";
                afterPress();
                if (!view)
                    continue;
            }
            m_pressed << screenName + QStringLiteral(" / ") + viewName + QStringLiteral(" double-click");
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(aftermath(), QStringList{}) << viewName.toStdString() << " double-click";
            afterPress();
        }
        m_watcher.onMenu = nullptr;
    }

    // Every control marked as writing on the screen and its toolbar is disabled and says why.
    void expectWriteControlsDisabled(const QString& screenName) {
        SCOPED_TRACE(screenName.toStdString());
        QList<QObject*> all = m_window.detailScreen()->findChildren<QObject*>();
        if (auto* bar = m_window.findChild<QWidget*>(QStringLiteral("screenToolBar")))
            all += bar->findChildren<QObject*>();
        all += m_window.detailScreen();
        for (QObject* object : all) {
            if (!quillfen::writesVault(object))
                continue;
            ++m_writeControls;
            if (auto* widget = qobject_cast<QWidget*>(object)) {
                EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
                EXPECT_EQ(widget->toolTip(), QString::fromLatin1(kOpenElsewhere)) << widget->objectName().toStdString();
            } else if (auto* action = qobject_cast<QAction*>(object)) {
                EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
                EXPECT_EQ(action->toolTip(), QString::fromLatin1(kOpenElsewhere)) << action->text().toStdString();
            }
        }
    }

    [[nodiscard]] std::size_t budgetsOfThisYear() const {
        return m_state.vault()->dbWriter().read([](ledra::Connection& connection) {
            return connection.fetchAll("SELECT id FROM budgets WHERE year = ?1", {ledra::LocalDate::today().year})
                .size();
        });
    }

    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("Household.ledramac"));
    int m_lock = -1;
    int m_asked = 0;
    QStringList m_notices;
    AppPreferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
    AppState m_state{m_preferences,
                     AppState::Environment{[](std::chrono::milliseconds, std::function<void()>) {},
                                           [](int, std::function<void(const quillfen::UpdateCheckOutcome&)>) {},
                                           std::nullopt, [this](const QString&) {
                                               ++m_asked;
                                               return true;
                                           }}};
    MainWindow m_window{m_state, m_preferences};
    WindowWatcher m_watcher{m_window};
    QStringList m_pressed;
    int m_writeControls = 0;
};

TEST_F(ReadOnlyWindowTest, EveryScreenShowsWhatItReadsWithoutANoticeAndTheVaultIsNotWritten) {
    makeVault(true);
    holdElsewhere();
    const QByteArray before = fileDigest(m_path);
    startReadOnly();
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("Home \u2014 Household (Read-Only)"));

    // The home dashboard's budget snapshot shows this month's figures against the year's budget:
    // the one monthly target of $400.00 is what is planned.
    auto* spending = m_window.detailScreen()->findChild<QLabel*>(QStringLiteral("budgetPulseSpending"));
    ASSERT_NE(spending, nullptr);
    EXPECT_TRUE(spending->text().endsWith(QStringLiteral(" of $400.00"))) << spending->text().toStdString();
    EXPECT_EQ(m_window.detailScreen()->findChild<QLabel*>(QStringLiteral("budgetPulseNoBudget")), nullptr);

    walkEveryDestination();
    m_window.resize(1600, 1000);
    m_state.setSelection(SidebarDestination::home());
    expectReadOnlyAndQuiet(QStringLiteral("Home"));
    saveScreenshot(QStringLiteral("Home"));

    m_window.close();
    m_state.checkpointVault();
    EXPECT_EQ(fileDigest(m_path), before) << "the read-only window wrote to the vault";
}

// The walk presses every control of every screen, each tab of it and the register: whatever would
// write is disabled and says why, and nothing pressed opens a window, raises a Notice or writes.
TEST_F(ReadOnlyWindowTest, EveryControlThatWouldWriteIsDisabledAndNothingPressedOpensAWindow) {
    makeVault(true);
    addARecordForEveryScreen();
    holdElsewhere();
    const QByteArray before = fileDigest(m_path);
    startReadOnly();


    // The controls that answered with an error or an editing sheet before, by screen: found,
    // marked, disabled, saying why.
    const std::map<QString, QStringList> named{
        {QStringLiteral("Home"),
         {QStringLiteral("customizeHomeButton"), QStringLiteral("manageFeedsButton"),
          QStringLiteral("updateQuotesButton"), QStringLiteral("newTransactionTaskButton"),
          QStringLiteral("importStatementTaskButton"), QStringLiteral("scanBillTaskButton"),
          QStringLiteral("budgetBuilderTaskButton"), QStringLiteral("interviewTaskButton"),
          QStringLiteral("billDueEnterButton")}},
        {QStringLiteral("Statements to Read"),
         {QStringLiteral("matchButton"), QStringLiteral("addNewButton"), QStringLiteral("excludeButton"),
          QStringLiteral("acceptAllAction"), QStringLiteral("autoCategorizeAction")}},
        {QStringLiteral("Bills & Deposits"),
         {QStringLiteral("runAutoEnterAction"), QStringLiteral("scanBillAction"), QStringLiteral("newSeriesAction"),
          QStringLiteral("enterButton")}},
        {QStringLiteral("Budget"),
         {QStringLiteral("budgetWizardButton"), QStringLiteral("autoPopulateAction"),
          QStringLiteral("addTargetAction")}},
        {QStringLiteral("Categories & Tags"),
         {QStringLiteral("newCategoryField"), QStringLiteral("addCategoryButton"), QStringLiteral("newTagField"),
          QStringLiteral("addTagButton")}},
        {QStringLiteral("Expense Reports"), {QStringLiteral("receiptButton")}},
        {QStringLiteral("Register"),
         {QStringLiteral("deleteSelectedButton"), QStringLiteral("moveSelectedButton"),
          QStringLiteral("editSelectedButton"), QStringLiteral("registerReconcileAction"),
          QStringLiteral("registerNewTransactionAction"), QStringLiteral("registerAccountSettingsAction")}},
    };
    for (const auto& [destination, name] : everyDestination()) {
        const auto open = [&] {
            m_state.setSelection(destination);
            settle();
        };
        open();
        for (const QString& control : named.count(name) ? named.at(name) : QStringList{}) {
            SCOPED_TRACE((name + QStringLiteral(" / ") + control).toStdString());
            // A screen's lists arrive from the vault's observers, some after the pool is idle
            // (the review cards come in turns): wait for the control rather than for a time.
            QObject* found = nullptr;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return (found = m_window.detailScreen()->findChild<QObject*>(control)) != nullptr; }, 10000));
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(quillfen::writesVault(found));
            if (auto* action = qobject_cast<QAction*>(found)) {
                EXPECT_FALSE(action->isEnabled());
                EXPECT_EQ(action->toolTip(), QString::fromLatin1(kOpenElsewhere));
            } else if (auto* widget = qobject_cast<QWidget*>(found)) {
                EXPECT_FALSE(widget->isEnabled());
                EXPECT_EQ(widget->toolTip(), QString::fromLatin1(kOpenElsewhere));
            }
        }
        // A line's status badge says why it cannot be pressed, and a click on it changes nothing.
        if (auto* table = m_window.detailScreen()->findChild<QAbstractItemView*>(QStringLiteral("registerTable"))) {
            ASSERT_GT(table->model()->rowCount(), 0);
            const QModelIndex badge =
                table->model()->index(0, static_cast<int>(quillfen::RegisterTableModel::Column::cleared));
            const QString status = badge.data(Qt::ToolTipRole).toString();
            EXPECT_TRUE(status.endsWith(QLatin1Char('\n') + QString::fromLatin1(kOpenElsewhere))) << status.toStdString();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(badge).center());
            EXPECT_EQ(aftermath(), QStringList{});
            EXPECT_EQ(badge.data(Qt::ToolTipRole).toString(), status);
        }
        expectWriteControlsDisabled(name);
        pressEveryControl(name, open);
        // Each tab as a screen of its own, found again after a press that left it.
        QStringList tabs;
        if (QWidget* screen = m_window.detailScreen())
            for (QAbstractButton* tab :
                 screen->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^tabButton"))))
                if (tab->isVisible())
                    tabs << tab->objectName();
        for (const QString& tabName : tabs) {
            const auto openTab = [&, tabName] {
                open();
                if (auto* tab = m_window.detailScreen()->findChild<QAbstractButton*>(tabName))
                    tab->click();
                settle();
            };
            openTab();
            expectWriteControlsDisabled(name + QStringLiteral(" / ") + tabName);
            pressEveryControl(name + QStringLiteral(" / ") + tabName, openTab);
        }
        // The screen's tab bars (a tab widget's among them) likewise.
        int tabBars = 0;
        if (QWidget* screen = m_window.detailScreen())
            tabBars = static_cast<int>(screen->findChildren<QTabBar*>().size());
        for (int w = 0; w < tabBars; ++w) {
            open();
            const QList<QTabBar*> all = m_window.detailScreen()->findChildren<QTabBar*>();
            if (w >= all.size())
                continue;
            // A tab bar inside another's tab is walked with that tab open.
            std::optional<std::pair<int, int>> outer;
            for (int v = 0; v < all.size() && !all[w]->isVisible(); ++v)
                for (int j = 0; all[v]->isVisible() && j < all[v]->count() && !all[w]->isVisible(); ++j) {
                    all[v]->setCurrentIndex(j);
                    settle();
                    if (all[w]->isVisible())
                        outer = std::pair{v, j};
                }
            if (!all[w]->isVisible())
                continue;
            for (int i = 0; i < all[w]->count(); ++i) {
                if (!all[w]->isTabEnabled(i))
                    continue;
                const auto openTab = [&, w, i, outer] {
                    open();
                    const QList<QTabBar*> again = m_window.detailScreen()->findChildren<QTabBar*>();
                    if (outer && outer->first < again.size()) {
                        again[outer->first]->setCurrentIndex(outer->second);
                        settle();
                    }
                    if (w < again.size())
                        again[w]->setCurrentIndex(i);
                    settle();
                };
                openTab();
                const QString tabName = name + QStringLiteral(" / tab %1.%2").arg(w).arg(i);
                expectWriteControlsDisabled(tabName);
                pressEveryControl(tabName, openTab);
                // A tab bar the tab builds when it opens (Grants & ESPP's), each of its tabs too.
                openTab();
                const QList<QTabBar*> inside = m_window.detailScreen()->findChildren<QTabBar*>();
                for (int u = tabBars; u < inside.size(); ++u) {
                    if (!inside[u]->isVisible())
                        continue;
                    for (int j = 0; j < inside[u]->count(); ++j) {
                        const auto openInner = [&, u, j] {
                            openTab();
                            const QList<QTabBar*> again = m_window.detailScreen()->findChildren<QTabBar*>();
                            if (u < again.size())
                                again[u]->setCurrentIndex(j);
                            settle();
                        };
                        openInner();
                        const QString innerName = tabName + QStringLiteral(" / tab %1").arg(j);
                        expectWriteControlsDisabled(innerName);
                        pressEveryControl(innerName, openInner);
                    }
                }
            }
        }
    }
    // The walk reached the controls named as writing and pressed many more.
    EXPECT_GT(m_writeControls, 20);
    EXPECT_GT(m_pressed.size(), 100);
    if (qEnvironmentVariableIsSet("READ_ONLY_WALK_LIST"))
        for (const QString& pressed : m_pressed)
            std::cout << pressed.toStdString() << "\n";

    m_window.close();
    m_state.checkpointVault();
    EXPECT_EQ(fileDigest(m_path), before) << "the read-only window wrote to the vault";
}

// What a screen does to a control after marking it (enabling it for a selection, a tool tip of its
// own, a parent enabled again) leaves it disabled and saying why.
TEST_F(ReadOnlyWindowTest, AMarkedControlStaysDisabledWhateverTheScreenDoesToIt) {
    makeVault(false);
    holdElsewhere();
    startReadOnly();
    QWidget parent;
    auto* button = new QPushButton(QStringLiteral("Delete"), &parent);
    QAction action(QStringLiteral("Add Target"));
    quillfen::markWritesVault(m_state, button);
    quillfen::markWritesVault(m_state, &action);
    parent.setEnabled(false);
    parent.setEnabled(true);
    button->setEnabled(true);
    button->setToolTip(QStringLiteral("Delete the selected line"));
    action.setEnabled(true);
    action.setToolTip(QStringLiteral("Add a category target"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(kOpenElsewhere));
    EXPECT_FALSE(action.isEnabled());
    EXPECT_EQ(action.toolTip(), QString::fromLatin1(kOpenElsewhere));
    EXPECT_TRUE(quillfen::writesVault(button) && quillfen::writesVault(&action));
}

TEST_F(ReadOnlyWindowTest, AYearWithoutABudgetIsShownAsHavingNoneAndNoneIsMade) {
    makeVault(false);
    holdElsewhere();
    startReadOnly();
    const QString noBudget = QStringLiteral("There is no budget for %1 yet.").arg(ledra::LocalDate::today().year);
    auto* none = m_window.detailScreen()->findChild<QLabel*>(QStringLiteral("budgetPulseNoBudget"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), noBudget);
    EXPECT_EQ(m_window.detailScreen()->findChild<QLabel*>(QStringLiteral("budgetPulseSpending")), nullptr);
    expectReadOnlyAndQuiet(QStringLiteral("Home"));
    saveScreenshot(QStringLiteral("Home without a budget"));

    m_state.setSelection(SidebarDestination(SidebarDestination::Kind::budgets));
    expectReadOnlyAndQuiet(QStringLiteral("Budget"));
    auto* budget = qobject_cast<quillfen::BudgetView*>(m_window.detailScreen());
    ASSERT_NE(budget, nullptr);
    EXPECT_EQ(budget->findChild<QLabel*>(QStringLiteral("loadingLabel"))->text(), noBudget);
    saveScreenshot(QStringLiteral("Budget without a budget"));
    EXPECT_EQ(budgetsOfThisYear(), 0u);
}

} // namespace
