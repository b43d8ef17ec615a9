// Every sidebar destination and every tab of it (and every report of the reports' list), at the
// window's least size and on a common laptop screen, in English and in German: on a vault with the
// accounts, lines and loan a household has, on the sample household a new user loads, and on that
// household with long names. Each screen fits the room beside the sidebar, and the sidebar keeps
// its width whichever screen shows; no figure of a table is elided, no axis label of a chart is
// cut or lies over another, and no card of a scrolling column (the statements to read, with a
// match and without) runs past its edge.

#include "App/Import/ImportQueueState.h"
#include "AppTestSupport.h"
#include "LoanScreensTestSupport.h"
#include "Models/Budget/BudgetItem.h"
#include "Models/Expenses/ExpenseReport.h"
#include "Models/Ledger/TransactionSplitDraft.h"
#include "ReportSummariesTestSupport.h"
#include "ReviewQueueTestSupport.h"
#include "ScreenFitChecks.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "ViewModels/Shell/SidebarModel.h"
#include "Views/Reports/AdvancedMultiYearReportsView.h"
#include "Views/Reports/ReportsCenterView.h"
#include "Views/Expenses/AddExpenseCandidatesSheet.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Ledger/TransactionEditorSheet.h"
#include "Views/Loans/LoanEditorSheet.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Loans/LoanService.h"
#include "Services/Planners/PlanningService.h"
#include "Services/Ledger/CategoryService.h"
#include "BillsTestSupport.h"
#include "Services/Ledger/AccountService.h"
#include "Views/Shell/MainWindow.h"
#include "Views/Shell/SidebarView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using quillfen::MainWindow;
using quillfen::SidebarDestination;
using Kind = SidebarDestination::Kind;
using namespace ledra::literals;

namespace {

QString where(const QWidget& w) {
    QString text = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty())
        text += QLatin1Char(' ') + w.objectName();
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        text += QStringLiteral(" \"") + label->text() + QLatin1Char('"');
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        text += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    if (const auto* picker = qobject_cast<const QComboBox*>(&w))
        text += QStringLiteral(" \"") + picker->currentText() + QLatin1Char('"');
    return text;
}

using quillfen::testing::isShownOnScreen;
bool shown(const QWidget& w) { return isShownOnScreen(w); }

// Whether the widget lies inside a list or table's viewport (its editors and index widgets are
// laid out by the view, not by a layout) or is a line edit's own button.
bool insideItemView(const QWidget& w) {
    for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QLineEdit*>(p))
            return true;
    return false;
}

// The names of the household of many years: 80 characters each, a Chinese payee without spaces and
// a Greek one.
const QString kLongChecking = QStringLiteral("Northside Community Credit Union Premier Joint Household Checking Account 441789");
const QString kLongOverdrawn = QStringLiteral("Riverside Savings Bank Everyday Student Checking with Overdraft Line of Credit 2");
const QString kLongAsset = QStringLiteral("Lakeside Cottage Primary Residence with Detached Garage, Boathouse and Docks 123");
const QString kLongReport = QStringLiteral("Spring Regional Sales Conference in Lisbon, Client Dinners, Taxis & Hotels 2026!");
const QString kLongMortgage = QStringLiteral("Lakeside Cottage First Mortgage with Escrow, Private Mortgage Insurance and HOAs");
const QString kLongPayee = QStringLiteral("Oakridge Properties Residential Leasing Management and Maintenance Services LLC.");
const QString kLongCategory = QStringLiteral("Groceries, Weekly Farmers Market Produce, Bakery, Deli Counter & Household Items");
const QString kLongGoal = QStringLiteral("Emergency Fund for Six Months of Household Expenses, Car Repairs & Medical Bills");
const QString kLongSeries = QStringLiteral("Metropolitan Water, Sewer, Electric, Natural Gas and Curbside Recycling Utility.");
constexpr const char* kChinesePayee = "北京朝阳区建国门外大街国际贸易中心地下一层美食广场连锁餐饮管理有限公司";
constexpr const char* kGreekPayee = "Ταβέρνα Ο Μπάμπης Παραδοσιακή Κουζίνα Θεσσαλονίκης";

class ScreenWalkTest : public testing::Test {
protected:
    // Shows the window, lets start-up open the vault it finds, then puts a fresh in-memory one in
    // its place.
    void showWithFreshVault() {
        m_fixture.preferences().setAcceptedAgreementVersion(QStringLiteral("1.0"));
        m_fixture.preferences().setCheckForUpdatesOnLaunch(false);
        m_fixture.preferences().setBackupOnLaunch(false);
        m_fixture.preferences().setRefreshQuotesOnLaunch(false);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_fixture.state().hasVault(); }));
        m_fixture.attachInMemoryVault();
    }

    // A household's accounts, a mortgage and a month of register lines with long payees, one of
    // them reimbursable.
    void showWithHouseholdVault() {
        showWithFreshVault();
        auto& f = m_fixture;
        const quillfen::loantest::LoanIds loan = quillfen::loantest::addMortgage(f);
        m_checking = loan.checking;
        (void)f.addAccount(QStringLiteral("Rainy Day Savings"), ledra::AccountType::savings, 12000_dollars);
        (void)f.addAccount(QStringLiteral("Visa Rewards"), ledra::AccountType::creditCard, -(830_dollars));
        m_brokerage = f.addAccount(QStringLiteral("Retirement 401(k)"), ledra::AccountType::retirement, 56000_dollars);
        EXPECT_TRUE(f.waitForAccounts(6));
        // Lines with long payees and the longest category names, as a register at work shows.
        std::optional<QString> longCategory;
        qsizetype longest = 0;
        for (const auto& item : f.state().categories())
            if (item.fullName().size() > longest) {
                longest = item.fullName().size();
                longCategory = item.id();
            }
        for (int day = 1; day <= 28; ++day) {
            ledra::TransactionDraft draft;
            draft.accountId = m_checking;
            draft.date = ledra::LocalDate(2024, 3, day);
            draft.payeeName = day % 2 ? QStringLiteral("Northside Community Grocery Cooperative")
                                      : QStringLiteral("Metro Water & Power");
            draft.amount = day % 7 ? ledra::MoneyAmount::cents(-12345 - day) : 4250_dollars;
            draft.kind = draft.amount.isNegative() ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
            draft.categoryId = longCategory;
            // One reimbursable line and no expense report yet: the inbox offers to create the first.
            draft.isReimbursable = day == 5;
            (void)f.vault().ledger().saveTransaction(draft);
        }
        ASSERT_TRUE(f.waitFor([&] {
            for (const auto& summary : f.state().accountSummaries())
                if (summary.id() == m_checking)
                    return summary.currentBalance != 20000_dollars;
            return false;
        }));
    }

    // The household "Load Sample Demo Data" brings, and a statement of its checking account to
    // read: a line that matches the rent in the register and one that matches nothing.
    void showWithSampleHousehold() {
        showWithFreshVault();
        auto& f = m_fixture;
        const ledra::LocalDate today = ledra::LocalDate::today();
        ASSERT_TRUE(f.vault().seedSampleDataIfEmpty(today));
        ASSERT_TRUE(f.waitForAccounts(4));
        m_checking = accountNamed(QStringLiteral("Primary Checking"));
        m_brokerage = accountNamed(QStringLiteral("Vanguard Brokerage"));
        addLinesOfEveryDefaultPeriod(today);
        (void)quillfen::reviewtest::stage(
            f.vault(), m_checking,
            {{.payee = QStringLiteral("OAKRIDGE PROPERTIES ONLINE PMT"), .amount = -(1850_dollars),
              .date = today.addingDays(-12), .memo = QStringLiteral("Monthly housing payment")},
             {.payee = QStringLiteral("SQ *NEIGHBORHOOD FARMERS MARKET"), .amount = ledra::MoneyAmount::cents(-6420),
              .date = today.addingDays(-3), .number = QStringLiteral("1042")}});
        ASSERT_TRUE(f.waitFor([&] {
            return !f.state().feature<quillfen::ImportQueueState>().pendingImportCountsByAccount().empty();
        }));
    }

    QString categoryNamed(const QString& fullName) {
        for (const auto& item : m_fixture.state().categories())
            if (item.fullName() == fullName)
                return item.id();
        ADD_FAILURE() << "no category " << fullName.toStdString();
        return {};
    }

    // The sample's month of income and spending again today and on this day a year before, so that
    // every report's default period holds some whatever the day (on 2 January the sample's own
    // lines fall in last December): the year to date, the last twelve months, last year's tax
    // packet and both years that Category Inflation compares. Today too a reimbursable coffee not
    // yet on a report, and catering on an expense report; an annual target on the groceries.
    void addLinesOfEveryDefaultPeriod(const ledra::LocalDate& today) {
        auto& f = m_fixture;
        const QString card = accountNamed(QStringLiteral("Sapphire Rewards"));
        const QString groceries = categoryNamed(QStringLiteral("Food : Groceries"));
        const QString coffee = categoryNamed(QStringLiteral("Dining & Entertainment : Coffee Shops"));
        const auto line = [&](const QString& account, const ledra::LocalDate& date, const QString& payee,
                              const std::optional<QString>& category, ledra::MoneyAmount amount) {
            ledra::TransactionDraft draft;
            draft.accountId = account;
            draft.date = date;
            draft.payeeName = payee;
            draft.categoryId = category;
            draft.amount = amount;
            draft.kind = amount.isNegative() ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
            return draft;
        };
        // A day the month of last year lacks (29 February) is its month's last.
        const ledra::LocalDate yearBefore(today.year - 1, today.month, std::min<std::int64_t>(today.day, 28));
        for (const ledra::LocalDate& date : {today, yearBefore}) {
            auto& ledger = f.vault().ledger();
            (void)ledger.saveTransaction(line(m_checking, date, QStringLiteral("Acme Corp Payroll"),
                                              categoryNamed(QStringLiteral("Wages & Salary : Net Pay")),
                                              3250_dollars));
            (void)ledger.saveTransaction(line(m_checking, date, QStringLiteral("Oakridge Properties"),
                                              categoryNamed(QStringLiteral("Home & Housing : Rent")),
                                              -(1850_dollars)));
            ledra::TransactionDraft shop =
                line(card, date, QStringLiteral("Trader Joe's"), std::nullopt, ledra::MoneyAmount::cents(-14285));
            for (const auto& [category, cents] :
                 {std::pair(groceries, -11485), std::pair(categoryNamed(QStringLiteral("Food : Household Supplies")), -2800)})
                shop.splits.push_back(ledra::TransactionSplitDraft(ledra::newRecordId(), category, std::nullopt,
                                                                   std::nullopt, ledra::MoneyAmount::cents(cents),
                                                                   false, false, std::nullopt));
            (void)ledger.saveTransaction(shop);
            (void)ledger.saveTransaction(
                line(card, date, QStringLiteral("Blue Bottle Coffee"), coffee, ledra::MoneyAmount::cents(-745)));
        }
        ledra::TransactionDraft reimbursable =
            line(card, today, QStringLiteral("Blue Bottle Coffee"), coffee, ledra::MoneyAmount::cents(-745));
        reimbursable.isReimbursable = true;
        (void)f.vault().ledger().saveTransaction(reimbursable);
        ledra::ExpenseReport report;
        report.id = ledra::newRecordId();
        report.title = QStringLiteral("Client Offsite Catering");
        report = f.vault().expenses().saveReport(report);
        m_report = report;
        ledra::TransactionDraft catering =
            line(card, today, QStringLiteral("Trader Joe's"), groceries, ledra::MoneyAmount::cents(-6420));
        catering.isReimbursable = true;
        catering.expenseReportId = report.id;
        (void)f.vault().ledger().saveTransaction(catering);
        const ledra::Budget budget = f.vault().budgets().ensureActiveBudget(today.year);
        (void)f.vault().budgets().saveBudgetItem(ledra::BudgetItem::make(
            ledra::newRecordId(), budget.id, groceries, ledra::BudgetCadence::annual, 600_dollars, std::nullopt, false));
    }

    // The sample household whose accounts, payees, categories, bills and securities carry the
    // longest names a user gives, with a statement of long payees to read.
    void showWithLongNames() {
        showWithSampleHousehold();
        auto& f = m_fixture;
        f.vault().dbWriter().write([](ledra::Connection& c) {
            constexpr const char* account = "UPDATE accounts SET name = ?1 WHERE name = ?2";
            constexpr const char* security = "UPDATE securities SET name = ?1 WHERE name = ?2";
            constexpr const char* category = "UPDATE categories SET name = ?1 WHERE name = ?2";
            constexpr const char* series = "UPDATE recurring_series SET name = ?1 WHERE name = ?2";
            const char* renames[][3] = {
                {account, "Primary Checking", "Northside Community Credit Union Main Checking"},
                {account, "High-Yield Savings", "Rainy Day Emergency Fund High-Yield Online Savings Account"},
                {account, "Sapphire Rewards", "Sapphire Preferred Rewards Visa Signature Credit Card"},
                {account, "Vanguard Brokerage", "Vanguard Individual Taxable Brokerage Account (Joint)"},
                {security, "Vanguard Total Stock Market ETF", "Vanguard Total Stock Market Index Fund ETF Shares"},
                {security, "Vanguard Total International Stock ETF",
                 "Vanguard Total International Stock Index Fund ETF Shares"},
                {security, "Microsoft Corporation", "Microsoft Corporation Common Stock (Nasdaq Global Select)"},
                {category, "Rent", "Rent, Homeowners Association Dues & Special Assessments"},
                {category, "Net Pay", "Net Pay after Pre-Tax Retirement & Health Savings Deductions"},
                {category, "Groceries", "Groceries and Weekly Farmers Market Produce & Deli"},
                {series, "Monthly Savings Transfer", "Monthly Automated Transfer to the Rainy Day Emergency Fund"},
                {series, "Electric Utility", "Metropolitan Water, Sewer, Electric & Gas Utility"},
            };
            for (const auto& rename : renames)
                c.execute(rename[0], {QString::fromUtf8(rename[2]), QString::fromUtf8(rename[1])});
            c.exec("UPDATE transactions SET payee_name = 'Oakridge Properties Residential Leasing Management LLC' "
                   "WHERE payee_name = 'Oakridge Properties'");
            c.exec("UPDATE transactions SET payee_name = 'Blue Bottle Coffee Roasters & Espresso Bar (Downtown)' "
                   "WHERE payee_name = 'Blue Bottle Coffee'");
        });
        (void)quillfen::reviewtest::stage(
            f.vault(), m_checking,
            {{.payee = QStringLiteral("NORTHSIDE COMMUNITY GROCERY COOPERATIVE & DELI #0042 SPRINGFIELD"),
              .amount = ledra::MoneyAmount::cents(-21987), .date = ledra::LocalDate::today().addingDays(-2),
              .memo = QStringLiteral("Weekly groceries, household supplies and the pharmacy counter"),
              .categoryName = QStringLiteral("Home & Housing : Rent, Homeowners Association Dues & Special "
                                             "Assessments")}});
        ASSERT_TRUE(f.waitFor([&] {
            for (const auto& summary : f.state().accountSummaries())
                if (summary.id() == m_checking)
                    return summary.account.name.startsWith(QStringLiteral("Northside"));
            return false;
        }));
    }

    // A household of many years: names of 80 characters for its accounts, payees, category, loan,
    // goal, bill series and expense report, a payee in Chinese without spaces and one in Greek, balances in the
    // millions and a checking account below zero, and lines from 2024 to 2027, a split one and a
    // reimbursable one among them.
    void showWithHouseholdOfManyYears() {
        showWithFreshVault();
        auto& f = m_fixture;
        for (const QString& name : {kLongChecking, kLongOverdrawn, kLongAsset, kLongMortgage, kLongPayee, kLongCategory,
                                    kLongGoal, kLongSeries, kLongReport})
            EXPECT_EQ(name.size(), 80) << name.toStdString();
        quillfen::loantest::MortgageSpec mortgage;
        mortgage.name = kLongMortgage;
        mortgage.principal = ledra::MoneyAmount::dollars(1'250'000);
        const quillfen::loantest::LoanIds loan = quillfen::loantest::addMortgage(f, mortgage);
        m_checking = f.addAccount(kLongChecking, ledra::AccountType::checking, ledra::MoneyAmount::cents(234'567'890));
        // The loan pays from the long-named checking account, and its house has a long name too.
        ledra::Account house = *f.vault().accounts().fetchAccount(loan.house);
        house.name = kLongAsset;
        (void)f.vault().accounts().updateAccount(house);
        ledra::LoanTerms terms = *f.vault().loans().fetchLoanTerms(loan.mortgage);
        terms.paymentAccountId = m_checking;
        (void)f.vault().loans().saveLoanTerms(terms);
        const QString overdrawn = f.addAccount(kLongOverdrawn, ledra::AccountType::checking, ledra::MoneyAmount::cents(-123'456));
        m_brokerage = f.addAccount(QStringLiteral("Vanguard Individual Taxable Brokerage Account, Joint Tenants with Survivorship"),
                                   ledra::AccountType::investment, ledra::MoneyAmount::dollars(1'500'000));
        EXPECT_TRUE(f.waitForAccounts(6));
        std::optional<QString> food;
        for (const auto& item : f.state().categories())
            if (item.fullName() == QStringLiteral("Food"))
                food = item.id();
        ASSERT_TRUE(food.has_value());
        const QString category =
            f.vault().categories().createCategory(kLongCategory, food, ledra::CategoryKind::expense, false, std::nullopt).id;
        const QStringList payees{kLongPayee, QString::fromUtf8(kChinesePayee), QString::fromUtf8(kGreekPayee)};
        ledra::ExpenseReport report;
        report.id = ledra::newRecordId();
        report.title = kLongReport;
        report = f.vault().expenses().saveReport(report);
        m_report = report;
        auto& ledger = f.vault().ledger();
        int n = 0;
        for (ledra::LocalDate date(2024, 1, 3); date <= ledra::LocalDate(2027, 1, 2); date = date.addingDays(17), ++n) {
            ledra::TransactionDraft draft;
            draft.accountId = m_checking;
            draft.date = date;
            const bool pay = n % 4 == 3;
            draft.payeeName = pay ? QStringLiteral("Acme Corp Payroll") : payees[n % 3];
            draft.amount = pay ? ledra::MoneyAmount::cents(1'234'567) : ledra::MoneyAmount::cents(-(14'500 + 137 * n));
            draft.kind = pay ? ledra::TransactionKind::deposit : ledra::TransactionKind::withdrawal;
            draft.categoryId = pay ? std::nullopt : std::optional(category);
            draft.isReimbursable = n == 10 || n == 14;
            if (n == 14)
                draft.expenseReportId = report.id;
            if (n == 5) {
                draft.categoryId.reset();
                for (const ledra::MoneyAmount part : {ledra::MoneyAmount::cents(-10'000), draft.amount + ledra::MoneyAmount::cents(10'000)})
                    draft.splits.push_back(ledra::TransactionSplitDraft(ledra::newRecordId(), category, std::nullopt,
                                                                        std::nullopt, part, false, false, std::nullopt));
            }
            (void)ledger.saveTransaction(draft);
        }
        ledra::TransactionDraft short_;
        short_.accountId = overdrawn;
        short_.date = ledra::LocalDate(2026, 12, 30);
        short_.payeeName = QString::fromUtf8(kGreekPayee);
        short_.amount = ledra::MoneyAmount::cents(-8'990);
        short_.categoryId = category;
        (void)ledger.saveTransaction(short_);
        (void)quillfen::testing::addSeries(f.vault(), m_checking, kLongSeries, ledra::MoneyAmount::cents(-14'500),
                                           ledra::LocalDate::today().addingDays(5));
        (void)quillfen::testing::addSeries(f.vault(), loan.checking, QString::fromUtf8(kChinesePayee),
                                           ledra::MoneyAmount::cents(325'000), ledra::LocalDate::today().addingDays(9),
                                           ledra::RecurrenceFrequency::monthly, ledra::TransactionKind::deposit);
        (void)f.vault().planning().saveGoal(ledra::SavingsGoal::make(
            ledra::newRecordId(), kLongGoal, ledra::SavingsGoalType::emergency, ledra::MoneyAmount::dollars(12'000'000),
            ledra::MoneyAmount::cents(125'327'133), ledra::MoneyAmount::dollars(2'500), 5, 2, ledra::LocalDate(2031, 6, 1),
            std::nullopt, std::nullopt, QDateTime::currentDateTimeUtc()));
        ASSERT_TRUE(f.waitFor([&] {
            for (const auto& summary : f.state().accountSummaries())
                if (summary.id() == m_checking)
                    return summary.currentBalance != ledra::MoneyAmount::cents(234'567'890);
            return false;
        }));
    }

    QString accountNamed(const QString& name) {
        for (const auto& summary : m_fixture.state().accountSummaries())
            if (summary.account.name == name)
                return summary.id();
        ADD_FAILURE() << "no account " << name.toStdString();
        return {};
    }

    quillfen::SidebarView* sidebar() { return m_window.findChild<quillfen::SidebarView*>(QStringLiteral("sidebar")); }

    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // What a person checks on the screen as it stands now.
    void expectWhole(const QString& name) {
        SCOPED_TRACE(QStringLiteral("%1 %2x%3 %4")
                         .arg(QLocale().name())
                         .arg(m_size.width())
                         .arg(m_size.height())
                         .arg(name)
                         .toStdString());
        settle();
        QWidget* screen = m_window.detailScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(m_window.size(), m_size) << "a screen made the window larger";
        EXPECT_EQ(sidebar()->width(), m_sidebarWidth) << "a screen pushed the sidebar";
        EXPECT_GE(screen->width(), screen->minimumSizeHint().width()) << "the screen is wider than its room";

        quillfen::testing::expectNoSidewaysScroll(*screen);
        for (QTabBar* bar : screen->findChildren<QTabBar*>())
            if (shown(*bar)) {
                for (QToolButton* arrow : bar->findChildren<QToolButton*>())
                    EXPECT_FALSE(arrow->isVisible()) << "tabs behind arrows: " << where(*bar).toStdString();
            }
        for (QToolBar* bar : screen->findChildren<QToolBar*>())
            if (shown(*bar))
                if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
                    EXPECT_FALSE(more->isVisible()) << "items behind the overflow arrow: " << where(*bar).toStdString();
                }

        // Texts and buttons show whole, and none lies over another.
        std::vector<QWidget*> controls;
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            if (!shown(*w) || insideItemView(*w) || !w->visibleRegion().boundingRect().isValid())
                continue;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                quillfen::testing::expectLabelWhole(*label, where(*w).toStdString());
                controls.push_back(w);
            } else if (auto* picker = qobject_cast<QComboBox*>(w)) {
                quillfen::testing::expectPickerWhole(*picker, where(*w).toStdString());
            } else if (auto* button = qobject_cast<QAbstractButton*>(w);
                       button && !qobject_cast<QTabBar*>(w->parentWidget())) {
                // A tool button that shows only its icon shows its text only where the desktop
                // has no icon for it; its text then is no label of its own. It is a button all
                // the same, which no other may lie over.
                controls.push_back(w);
                if (auto* tool = qobject_cast<QToolButton*>(w); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                    continue;
                // Its text and icon, with a few pixels of the frame on each side.
                const int text = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
                const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
                EXPECT_GE(button->width(), text + icon + 8) << "cut: " << where(*w).toStdString();
            }
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                QWidget* a = controls[i];
                QWidget* b = controls[j];
                if (a->parentWidget() != b->parentWidget())
                    continue;
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << "overlap: " << where(*a).toStdString() << " and " << where(*b).toStdString();
            }

        // Figures whole, charts' labels clear, cards within their column.
        quillfen::testing::expectFiguresFitTheirCells(*screen);
        quillfen::testing::expectAxisLabelsClear(*screen);
        quillfen::testing::expectInsideScrollingColumns(*screen);

        // Every column of a table shows in it.
        for (QTableView* table : screen->findChildren<QTableView*>()) {
            if (!shown(*table) || table->objectName() != QStringLiteral("registerTable"))
                continue;
            QHeaderView* header = table->horizontalHeader();
            const int last = header->logicalIndex(header->count() - 1);
            for (int column = 0; column < header->count(); ++column)
                EXPECT_FALSE(header->isSectionHidden(column)) << "column " << column;
            EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), table->viewport()->width())
                << "the last column is cut";
        }

        saveScreenshot(name);
    }

    void saveScreenshot(const QString& name) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        const QString file = QStringLiteral("screen-walk-%1%2-%3x%4-%5.png")
                                 .arg(m_vaultTag.isEmpty() ? QString() : m_vaultTag + QLatin1Char('-'))
                                 .arg(QLocale().name())
                                 .arg(m_size.width())
                                 .arg(m_size.height())
                                 .arg(QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                            QStringLiteral("-")));
        EXPECT_TRUE(m_window.grab().save(artifacts.filePath(file)));
    }

    // Each report of the reports' list in turn, once its run has come back.
    void walkReports(QWidget& within, const QString& name) {
        auto* reports = within.findChild<quillfen::ReportsCenterView*>();
        if (!reports && !(reports = qobject_cast<quillfen::ReportsCenterView*>(&within)))
            return;
        auto* catalog = reports->findChild<QListWidget*>(QStringLiteral("reportCatalog"));
        ASSERT_NE(catalog, nullptr);
        for (int row = 0; row < catalog->count(); ++row) {
            QListWidgetItem* item = catalog->item(row);
            // Section headings are not reports.
            if (!(item->flags() & Qt::ItemIsSelectable))
                continue;
            const QString report = item->text();
            reports->activateCatalogRow(row);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !reports->model().isLoading(); }, 20000)) << report.toStdString();
            expectWhole(name + QStringLiteral(" / ") + report);
            // A report's rebuild may replace the list's rows.
            catalog = reports->findChild<QListWidget*>(QStringLiteral("reportCatalog"));
            ASSERT_NE(catalog, nullptr);
        }
    }

    // The screen, then each tab of each of its tab widgets (or tab bars of their own) in turn, and
    // each tab of a tab widget on that tab.
    void walkTabs(QWidget& within, const QString& name, int depth = 0) {
        // A row of buttons standing for tabs.
        if (depth == 0)
            for (QAbstractButton* tab : within.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^tabButton")))) {
                if (!shown(*tab))
                    continue;
                tab->click();
                settle();
                const QString tabName = name + QStringLiteral(" / ") + tab->text().remove(QLatin1Char('&'));
                expectWhole(tabName);
                if (QWidget* screen = m_window.detailScreen())
                    walkTabs(*screen, tabName, 1);
            }
        // Entries of a list that each show a page of their own beside it (the calculators).
        for (QAbstractButton* entry : within.findChildren<QAbstractButton*>(QStringLiteral("calculatorRow"))) {
            if (!shown(*entry))
                continue;
            entry->click();
            settle();
            expectWhole(name + QStringLiteral(" / ") + entry->text().remove(QLatin1Char('&')));
        }
        // Rows of a list that each show their own detail beside it (the expense screen's inbox and
        // reports); the first is shown again after.
        if (depth == 0)
            if (auto* list = within.findChild<QListWidget*>(QStringLiteral("expenseSidebarList")); list && shown(*list)) {
                for (int row = 0; row < list->count(); ++row) {
                    QListWidgetItem* item = list->item(row);
                    if (!(item->flags() & Qt::ItemIsSelectable))
                        continue;
                    list->setCurrentItem(item);
                    settle();
                    expectWhole(QStringLiteral("%1 / row %2").arg(name).arg(row));
                }
            }
        if (depth == 0)
            for (QTabBar* bar : within.findChildren<QTabBar*>()) {
                if (!shown(*bar) || qobject_cast<QTabWidget*>(bar->parentWidget()))
                    continue;
                for (int i = 0; i < bar->count(); ++i) {
                    if (!bar->isTabEnabled(i) || !bar->isTabVisible(i))
                        continue;
                    bar->setCurrentIndex(i);
                    settle();
                    QWidget* screen = m_window.detailScreen();
                    const QString tabName = name + QStringLiteral(" / ") + bar->tabText(i).remove(QLatin1Char('&'));
                    expectWhole(tabName);
                    if (screen && screen == m_window.detailScreen())
                        walkTabs(*screen, tabName, 1);
                }
            }
        for (QTabWidget* tabs : within.findChildren<QTabWidget*>()) {
            if (!shown(*tabs) || (depth > 0 && !within.isAncestorOf(tabs)))
                continue;
            // Only the outermost tab widgets of this level; nested ones are walked from their tab.
            bool nested = false;
            for (QWidget* p = tabs->parentWidget(); p && p != &within; p = p->parentWidget())
                nested = nested || qobject_cast<QTabWidget*>(p);
            if (nested)
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                const QString tabName = name + QStringLiteral(" / ") + tabs->tabText(i).remove(QLatin1Char('&'));
                expectWhole(tabName);
                if (depth < 1 && tabs->currentWidget())
                    walkTabs(*tabs->currentWidget(), tabName, depth + 1);
            }
        }
    }

    void walkAt(QSize size) {
        m_size = size;
        m_window.resize(size);
        // Away and back, so that home too is built anew in the locale of this walk.
        m_fixture.state().setSelection(SidebarDestination(Kind::accountsOverview));
        settle();
        m_fixture.state().setSelection(SidebarDestination::home());
        settle();
        m_sidebarWidth = sidebar()->width();
        if (m_chosenSidebarWidth) {
            EXPECT_EQ(m_sidebarWidth, m_chosenSidebarWidth) << "the window's new size changed the sidebar";
        }
        std::vector<std::pair<SidebarDestination, QString>> destinations;
        for (const Kind kind : SidebarDestination::fixedKinds())
            destinations.emplace_back(SidebarDestination(kind), SidebarDestination(kind).label().value_or(QString()));
        destinations.emplace_back(SidebarDestination::account(m_checking), QStringLiteral("Register"));
        destinations.emplace_back(SidebarDestination::account(m_brokerage), QStringLiteral("Portfolio"));
        for (const auto& [destination, name] : destinations) {
            m_fixture.state().setSelection(destination);
            settle();
            expectWhole(name);
            if (QWidget* screen = m_window.detailScreen()) {
                walkTabs(*screen, name);
                walkReports(*screen, name);
            }
        }
    }

    // Both sizes in the locale, which the screens, built anew on each visit, follow.
    void walkInLocale(const QLocale& locale) {
        const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
        QLocale::setDefault(locale);
        walkAt(MainWindow::kMinimumSize);
        walkAt(QSize(1366, 768));
    }

    // A sheet over the window: it scrolls no way but down, and shows its names whole or shortened
    // with an ellipsis, its figures whole.
    void expectSheetWhole(QDialog& sheet, const QString& name) {
        SCOPED_TRACE(QStringLiteral("%1 %2x%3 %4")
                         .arg(QLocale().name())
                         .arg(m_size.width())
                         .arg(m_size.height())
                         .arg(name)
                         .toStdString());
        settle();
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        const QString file = QStringLiteral("screen-walk-%1-%2-%3x%4-sheet-%5.png")
                                 .arg(m_vaultTag, QLocale().name())
                                 .arg(m_size.width())
                                 .arg(m_size.height())
                                 .arg(QString(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                            QStringLiteral("-")));
        EXPECT_TRUE(sheet.grab().save(artifacts.filePath(file)));
        EXPECT_LE(sheet.width(), m_size.width() - 20);
        EXPECT_LE(sheet.height(), m_size.height() - 20);
        quillfen::testing::expectNoSidewaysScroll(sheet);
        quillfen::testing::expectFiguresFitTheirCells(sheet);
        for (QWidget* w : sheet.findChildren<QWidget*>()) {
            if (!shown(*w) || w->window() != &sheet || insideItemView(*w) || !w->visibleRegion().boundingRect().isValid())
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                quillfen::testing::expectLabelWhole(*label, where(*w).toStdString());
            else if (auto* picker = qobject_cast<QComboBox*>(w))
                quillfen::testing::expectPickerWhole(*picker, where(*w).toStdString());
        }
    }

    // The sheets that show the household's names, over the window at the walk's size: Edit
    // Transaction with the payee suggestions open, on the split line, the loan editor and the
    // expense report's Add Expenses.
    void walkSheets() {
        m_fixture.state().setSelection(SidebarDestination::account(m_checking));
        settle();
        auto* view = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
        ASSERT_NE(view, nullptr);
        const std::vector<ledra::RegisterEntry> lines = m_fixture.vault().ledger().fetchRegister(m_checking, {});
        const auto split = std::find_if(lines.begin(), lines.end(), [](const auto& line) { return !line.splits.empty(); });
        ASSERT_NE(split, lines.end());
        const auto close = [this](QDialog* sheet) {
            sheet->done(QDialog::Rejected);
            quillfen::testing::settleClosedSheets();
            settle();
        };
        view->openNewTransaction();
        settle();
        auto* sheet = m_window.findChild<quillfen::TransactionEditorSheet*>();
        ASSERT_NE(sheet, nullptr);
        auto* payee = sheet->findChild<QLineEdit*>(QStringLiteral("payeeField"));
        ASSERT_NE(payee, nullptr);
        // What is typed lists the payees that start so: the long name among them.
        payee->setFocus();
        QTest::keyClicks(payee, QStringLiteral("O"));
        settle();
        EXPECT_FALSE(sheet->findChildren<QWidget*>(QStringLiteral("suggestionName")).isEmpty());
        expectSheetWhole(*sheet, QStringLiteral("New Transaction / payee suggestions"));
        close(sheet);
        view->editEntry(*split);
        settle();
        sheet = m_window.findChild<quillfen::TransactionEditorSheet*>();
        ASSERT_NE(sheet, nullptr);
        expectSheetWhole(*sheet, QStringLiteral("Edit Transaction / split"));
        close(sheet);
        const std::vector<ledra::LoanScheduleSummary> loans = m_fixture.vault().loans().fetchLoanSummaries();
        ASSERT_EQ(loans.size(), 1u);
        auto* editor = new quillfen::LoanEditorSheet(m_fixture.state(), m_fixture.vault(), loans.front(), {}, &m_window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->setWindowModality(Qt::WindowModal);
        editor->show();
        settle();
        expectSheetWhole(*editor, QStringLiteral("Loan Editor"));
        close(editor);
        ASSERT_TRUE(m_report.has_value());
        auto* adding = new quillfen::AddExpenseCandidatesSheet(m_fixture.vault(), *m_report, {}, &m_window);
        adding->setAttribute(Qt::WA_DeleteOnClose);
        adding->setWindowModality(Qt::WindowModal);
        adding->show();
        settle();
        expectSheetWhole(*adding, QStringLiteral("Add Expenses"));
        close(adding);
    }

    quillfen::testing::AppStateFixture m_fixture{false};
    MainWindow m_window{m_fixture.state(), m_fixture.preferences()};
    std::optional<ledra::ExpenseReport> m_report;
    QString m_checking;
    QString m_brokerage;
    // Names the vault in the screenshots' names; the household's go without.
    QString m_vaultTag;
    QSize m_size;
    int m_sidebarWidth = 0;
    int m_chosenSidebarWidth = 0;
};

// The reports with the widest tables, holding years of figures (the Income-to-Tax Ratio's nine
// columns, Category Inflation over five years with a long category name, the tax packet), in the
// report pane of the window at its least size and on a laptop, in English and in German: where the
// pane is short of room their rows take more lines, and no figure is cut or scrolls sideways.
TEST_F(ScreenWalkTest, TheWidestReportTablesFitTheReportPane) {
    showWithFreshVault();
    m_vaultTag = QStringLiteral("wide-reports");
    ledra::CategoryInflationSummary inflation = quillfen::testing::fiveYearCategoryInflation();
    inflation.rows.front().categoryName = QStringLiteral("Groceries and Weekly Farmers Market Produce & Deli");
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const QSize size : {MainWindow::kMinimumSize, QSize(1366, 768)}) {
            m_size = size;
            m_window.resize(size);
            m_fixture.state().setSelection(SidebarDestination(Kind::reports));
            settle();
            m_sidebarWidth = sidebar()->width();
            QWidget* screen = m_window.detailScreen();
            ASSERT_NE(screen, nullptr);
            auto* pane = screen->findChild<QScrollArea*>(QStringLiteral("reportScrollArea"));
            ASSERT_NE(pane, nullptr);
            const std::vector<std::pair<QString, std::function<QWidget*(QWidget*)>>> reports{
                {QStringLiteral("Income-to-Tax Ratio"),
                 [](QWidget* parent) {
                     return quillfen::reportviews::makeIncomeToTaxTrendView(
                         quillfen::testing::fiveYearIncomeToTaxTrend(), {}, parent);
                 }},
                {QStringLiteral("Category Inflation"),
                 [&](QWidget* parent) {
                     return quillfen::reportviews::makeCategoryInflationView(inflation, ledra::LocalDate(2026, 1, 5),
                                                                             parent);
                 }},
                {QStringLiteral("Tax Prep Packet"), [](QWidget* parent) {
                     return quillfen::reportviews::makeTaxPrepPacketView(quillfen::testing::taxPrepPacketOf2025(), {},
                                                                         {}, parent);
                 }}};
            for (const auto& [name, make] : reports) {
                // Laid out as the reports center lays out a report.
                auto* content = new QWidget;
                content->setObjectName(QStringLiteral("reportContent"));
                auto* stack = new QVBoxLayout(content);
                stack->setContentsMargins(20, 20, 20, 20);
                stack->addWidget(make(content));
                stack->addStretch(1);
                pane->setWidget(content);
                expectWhole(QStringLiteral("Reports / ") + name);
                // A second picture with the table in view.
                if (const QList<QFrame*> tables = content->findChildren<QFrame*>(QStringLiteral("reportTableCard"));
                    !tables.isEmpty()) {
                    pane->verticalScrollBar()->setValue(tables.front()->mapTo(content, QPoint(0, 0)).y() - 40);
                    settle();
                    saveScreenshot(QStringLiteral("Reports / ") + name + QStringLiteral(" table"));
                }
                // Nine columns are more than the least window's pane holds on one line a row.
                if (name == QStringLiteral("Income-to-Tax Ratio")) {
                    const auto* narrow = content->findChild<QWidget*>(QStringLiteral("reportTableNarrow"));
                    EXPECT_EQ(narrow && narrow->isVisible(), size == MainWindow::kMinimumSize);
                }
            }
        }
    }
}

TEST_F(ScreenWalkTest, EveryScreenFitsBesideTheSidebarAtTheLeastSizeAndOnALaptop) {
    showWithHouseholdVault();
    walkAt(MainWindow::kMinimumSize);
    // The user narrows the sidebar; it keeps that width on a larger window and on every screen.
    auto* splitter = m_window.findChild<QSplitter*>(QStringLiteral("mainSplitter"));
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({250, splitter->width() - 250});
    settle();
    m_chosenSidebarWidth = sidebar()->width();
    ASSERT_EQ(m_chosenSidebarWidth, 250);
    walkAt(QSize(1366, 768));
    // German amounts and dates are longer; the screens, built anew on each visit, fit them too.
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    walkAt(MainWindow::kMinimumSize);
    walkAt(QSize(1366, 768));
}

// The sample household has more on its home, its reports and its statements to read than the
// household above; German amounts and dates are longer.
TEST_F(ScreenWalkTest, TheSampleHouseholdFitsEveryScreenInEnglish) {
    showWithSampleHousehold();
    m_vaultTag = QStringLiteral("sample");
    walkInLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(ScreenWalkTest, TheSampleHouseholdFitsEveryScreenInGerman) {
    showWithSampleHousehold();
    m_vaultTag = QStringLiteral("sample");
    walkInLocale(QLocale(QLocale::German, QLocale::Germany));
}

// The household of many years, its screens and the sheets that show its names.
TEST_F(ScreenWalkTest, AHouseholdOfManyYearsFitsEveryScreenAndSheetInEnglishAndGerman) {
    showWithHouseholdOfManyYears();
    m_vaultTag = QStringLiteral("many-years");
    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const QSize size : {MainWindow::kMinimumSize, QSize(1366, 768)}) {
            walkAt(size);
            walkSheets();
        }
    }
}

TEST_F(ScreenWalkTest, LongNamesFitEveryScreenInEnglish) {
    showWithLongNames();
    m_vaultTag = QStringLiteral("long-names");
    walkInLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(ScreenWalkTest, LongNamesFitEveryScreenInGerman) {
    showWithLongNames();
    m_vaultTag = QStringLiteral("long-names");
    walkInLocale(QLocale(QLocale::German, QLocale::Germany));
}

} // namespace
