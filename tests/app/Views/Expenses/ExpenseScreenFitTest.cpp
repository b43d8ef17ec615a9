// The expense screen, its "Add Expenses…" sheet, the reimbursable audit report and the register's
// reimbursable lines at the window's least size, on a laptop and on a large screen, in US English
// and German, with names of 80 characters and a Chinese payee and report written without spaces:
// nothing scrolls sideways, every figure shows whole, and a name cut short ends in "…" with its
// whole text kept.

#include "HouseholdWindowTestSupport.h"

#include "Models/Expenses/ExpenseReport.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Services/Expenses/ExpenseReportService.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Ledger/RegisterTableModel.h"
#include "Views/Expenses/AddExpenseCandidatesSheet.h"
#include "Views/Expenses/ExpenseItemRow.h"
#include "Views/Expenses/ExpenseReportsView.h"
#include "ViewModels/Ledger/RegisterViewModel.h"
#include "Views/Ledger/RegisterRowDelegate.h"
#include "Views/Ledger/RegisterView.h"
#include "Views/Reports/ReportsCenterView.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>

using quillfen::SidebarDestination;
using Kind = quillfen::SidebarDestination::Kind;

namespace {

// Written without spaces, as Chinese is.
const QString kChinesePayee = QStringLiteral("北京朝阳区国贸商城星巴克咖啡旗舰店有限公司");
const QString kChineseReport = QStringLiteral("上海浦东陆家嘴金融中心客户拜访差旅费用报销");
const QString kLongPayee =
    QStringLiteral("Oakridge Properties Residential Leasing Management LLC & Northside Partners Inc.");
const QString kLongReport =
    QStringLiteral("Quarterly Client Travel to the Northside Community Credit Union Regional Offices");
const QString kLongAccount = QStringLiteral("Northside Community Credit Union Everyday Checking for Household Bills");

class ExpenseScreenFitTest : public quillfen::testing::HouseholdWindowTest {
protected:
    // The sample household, and an account, reports and reimbursable lines of long and Chinese
    // names: last year's $312.40 on a report paid back whole, this year's lines on none or on a
    // report not yet paid.
    void showExpenses() {
        showHousehold();
        ASSERT_EQ(kLongPayee.size(), 80);
        ASSERT_EQ(kLongReport.size(), 80);
        auto& vault = m_fixture.vault();
        const QString account = m_fixture.addAccount(kLongAccount, ledra::AccountType::checking,
                                                     ledra::MoneyAmount::cents(1'234'567'89));
        const ledra::LocalDate today = ledra::LocalDate::today();
        const auto line = [&](const QString& payee, std::int64_t cents, const ledra::LocalDate& date, bool reimbursable,
                              const std::optional<QString>& report) {
            ledra::TransactionDraft draft;
            draft.accountId = account;
            draft.date = date;
            draft.payeeName = payee;
            draft.amount = ledra::MoneyAmount::cents(cents);
            draft.kind = cents < 0 ? ledra::TransactionKind::withdrawal : ledra::TransactionKind::deposit;
            draft.isReimbursable = reimbursable;
            draft.expenseReportId = report;
            return vault.ledger().saveTransaction(draft).id;
        };
        const auto report = [&](const QString& title) {
            ledra::ExpenseReport made;
            made.id = ledra::newRecordId();
            made.title = title;
            return vault.expenses().saveReport(made);
        };
        m_longReport = report(kLongReport);
        const ledra::ExpenseReport chinese = report(kChineseReport);
        const ledra::LocalDate lastYear(today.year - 1, 6, 12);
        (void)line(kLongPayee, -312'40, lastYear, true, chinese.id);
        const QString payout = line(QStringLiteral("ACME CORP EXPENSE REIMBURSEMENT"), 312'40, lastYear.addingDays(20),
                                    false, std::nullopt);
        (void)vault.expenses().linkReimbursementDeposit(chinese.id, payout, ledra::MoneyAmount::cents(312'40));
        // Four years of reimbursable lines, the oldest not yet on a report.
        (void)line(kChinesePayee, -12'500'00, ledra::LocalDate(today.year - 3, 3, 4), true, std::nullopt);
        (void)line(kLongPayee, -312'40, ledra::LocalDate(today.year - 2, 8, 9), true, chinese.id);
        (void)line(kChinesePayee, -1'234'56, today, true, m_longReport.id);
        (void)line(kLongPayee, -98'765'43, today, true, m_longReport.id);
        (void)line(kLongPayee, -1'250'000'00, today, true, m_longReport.id);
        (void)line(kChinesePayee, -45'67, today, true, std::nullopt);
        (void)line(kLongPayee, -7'89, today, true, std::nullopt);
        // Withdrawals to offer the report, of both names.
        (void)line(kChinesePayee, -2'345'67, today.addingDays(-1), false, std::nullopt);
        (void)line(kLongPayee, -88'12, today.addingDays(-2), false, std::nullopt);
        m_account = account;
        ASSERT_TRUE(m_fixture.waitFor([&] {
            for (const auto& summary : m_fixture.state().accountSummaries())
                if (summary.id() == account)
                    return !summary.currentBalance.isZero() &&
                           summary.currentBalance != ledra::MoneyAmount::cents(1'234'567'89);
            return false;
        }));
    }

    // What a person checks on what shows under `within`: nothing scrolls sideways or runs past a
    // scrolling column's edge, every figure of a table is whole, and every label (those of a
    // list's rows too) shows its text whole or, a name, its start and "…" with its whole text kept.
    void expectWhole(const QWidget& within, const QString& name) {
        SCOPED_TRACE(name.toStdString());
        settle();
        quillfen::testing::expectNoSidewaysScroll(within);
        quillfen::testing::expectFiguresFitTheirCells(within);
        quillfen::testing::expectInsideScrollingColumns(within);
        for (QLabel* label : within.findChildren<QLabel*>()) {
            if (!quillfen::testing::isShownOnScreen(*label) || label->visibleRegion().isEmpty())
                continue;
            quillfen::testing::expectLabelWhole(
                *label, (label->objectName() + QStringLiteral(" \"") + label->text() + QLatin1Char('"')).toStdString());
        }
    }

    quillfen::ExpenseReportsView* expenseScreen(QSize size) {
        visit(SidebarDestination(Kind::expenseReports), size);
        QWidget* screen = m_window.detailScreen();
        auto* view = qobject_cast<quillfen::ExpenseReportsView*>(screen);
        return view || !screen ? view : screen->findChild<quillfen::ExpenseReportsView*>();
    }

    // The report of the reports' list so named, once its run has come back.
    quillfen::ReportsCenterView* showReport(const QString& name, QSize size) {
        visit(SidebarDestination(Kind::reports), size);
        auto* reports = qobject_cast<quillfen::ReportsCenterView*>(m_window.detailScreen());
        if (!reports && m_window.detailScreen())
            reports = m_window.detailScreen()->findChild<quillfen::ReportsCenterView*>();
        auto* catalog = reports ? reports->findChild<QListWidget*>(QStringLiteral("reportCatalog")) : nullptr;
        if (!catalog)
            return nullptr;
        for (int row = 0; row < catalog->count(); ++row)
            if (catalog->item(row)->text() == name) {
                reports->activateCatalogRow(row);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !reports->model().isLoading(); }, 20000));
                settle();
                return reports;
            }
        ADD_FAILURE() << "no report " << name.toStdString();
        return nullptr;
    }

    ledra::ExpenseReport m_longReport;
    QString m_account;
};

TEST_F(ExpenseScreenFitTest, TheInboxAndEachReportFitWithLongAndChineseNames) {
    showExpenses();
    atEverySize([&](QSize size) {
        quillfen::ExpenseReportsView* view = expenseScreen(size);
        ASSERT_NE(view, nullptr);
        auto* list = view->findChild<QListWidget*>(QStringLiteral("expenseSidebarList"));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->count(); ++row) {
            if (!(list->item(row)->flags() & Qt::ItemIsSelectable))
                continue;
            list->setCurrentItem(list->item(row));
            expectWhole(*view, QStringLiteral("row %1").arg(row));
            saveScreenshot(QStringLiteral("expense-fit-row%1").arg(row));
            // And its items in view, as a person scrolls down to them.
            auto* pane = view->findChild<QScrollArea*>(QStringLiteral("expenseDetailPane"));
            ASSERT_NE(pane, nullptr);
            if (auto* items = pane->findChild<QWidget*>(QStringLiteral("itemsTableCard"))) {
                pane->verticalScrollBar()->setValue(items->mapTo(pane->widget(), QPoint(0, 0)).y() - 40);
                expectWhole(*view, QStringLiteral("row %1's items").arg(row));
                // The header and the items take one line or two alike; on a large screen, one.
                const auto* header = items->findChild<quillfen::ExpenseItemRow*>(QStringLiteral("itemsHeader"));
                ASSERT_NE(header, nullptr);
                for (const auto* item : items->findChildren<quillfen::ExpenseItemRow*>(QStringLiteral("itemRow")))
                    EXPECT_EQ(item->isWrapped(), header->isWrapped());
                if (size.width() >= 1600) {
                    EXPECT_FALSE(header->isWrapped());
                }
                saveScreenshot(QStringLiteral("expense-fit-row%1-items").arg(row));
            }
        }
        // Both long titles are in the list, cut with their whole names kept.
        QStringList titles;
        for (const QLabel* label : list->findChildren<QLabel*>(QStringLiteral("rowTitle")))
            titles << label->property("wholeName").toString();
        EXPECT_TRUE(titles.contains(kLongReport));
        EXPECT_TRUE(titles.contains(kChineseReport));
    });
}

// The sheet fits the window it opens on: its list never scrolls sideways, every amount shows whole
// beside the names that give way, and its title, cut short, keeps the report's whole name.
TEST_F(ExpenseScreenFitTest, AddExpensesShowsEveryAmountWholeBesideNamesThatGiveWay) {
    showExpenses();
    atEverySize([&](QSize size) {
        quillfen::ExpenseReportsView* view = expenseScreen(size);
        ASSERT_NE(view, nullptr);
        view->presentAddExpenses(m_longReport);
        auto* sheet = qobject_cast<quillfen::AddExpenseCandidatesSheet*>(view->presentedSheet());
        ASSERT_NE(sheet, nullptr);
        settle();
        ASSERT_GE(sheet->candidates().size(), 4u);
        EXPECT_LE(sheet->width(), size.width()) << "the sheet is wider than its window";
        EXPECT_LE(sheet->height(), size.height()) << "the sheet is taller than its window";
        expectWhole(*sheet, QStringLiteral("Add Expenses"));
        auto* list = sheet->findChild<QListWidget*>(QStringLiteral("candidateList"));
        ASSERT_NE(list, nullptr);
        int amounts = 0;
        for (const QLabel* amount : list->findChildren<QLabel*>(QStringLiteral("amountLabel"))) {
            if (amount->visibleRegion().isEmpty())
                continue;
            ++amounts;
            EXPECT_GE(amount->width(), amount->sizeHint().width()) << amount->text().toStdString();
            EXPECT_LE(amount->mapTo(list->viewport(), QPoint(amount->width(), 0)).x(), list->viewport()->width())
                << "past the list's edge: " << amount->text().toStdString();
        }
        EXPECT_GE(amounts, 4);
        QStringList payees;
        for (const QLabel* payee : list->findChildren<QLabel*>(QStringLiteral("payeeLabel")))
            payees << payee->property("wholeName").toString();
        EXPECT_TRUE(payees.contains(kChinesePayee));
        EXPECT_TRUE(payees.contains(kLongPayee));
        const auto* title = sheet->findChild<QLabel*>(QStringLiteral("sheetTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->property("wholeName").toString(),
                  QStringLiteral("Add Expenses to \u201C") + kLongReport + QStringLiteral("\u201D"));
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        EXPECT_TRUE(sheet->grab().save(artifacts.filePath(
            QStringLiteral("expense-fit-add-expenses-%1-%2x%3.png").arg(QLocale().name()).arg(size.width()).arg(size.height()))));
        sheet->done(QDialog::Rejected);
        settle();
    });
}

// The reimbursable audit's year table shows every amount whole: the years of $312.40 paid back
// whole, nothing pending nor unassigned in them.
TEST_F(ExpenseScreenFitTest, TheReimbursableAuditShowsItsYearFiguresWhole) {
    showExpenses();
    atEverySize([&](QSize size) {
        quillfen::ReportsCenterView* reports = showReport(QStringLiteral("Reimbursable Audit"), size);
        ASSERT_NE(reports, nullptr);
        auto* view = reports->findChild<QWidget*>(QStringLiteral("reimbursableAuditView"));
        ASSERT_NE(view, nullptr);
        const QList<QFrame*> tables = view->findChildren<QFrame*>(QStringLiteral("reportTableCard"));
        ASSERT_FALSE(tables.isEmpty());
        auto* scroll = reports->findChild<QScrollArea*>(QStringLiteral("reportScrollArea"));
        ASSERT_NE(scroll, nullptr);
        // The year table in view, as a person reads it.
        scroll->verticalScrollBar()->setValue(tables.front()->mapTo(scroll->widget(), QPoint(0, 0)).y() - 40);
        settle();
        expectWhole(*m_window.detailScreen(), QStringLiteral("Reimbursable Audit"));
        const bool german = QLocale().language() == QLocale::German;
        const QString paid = german ? QStringLiteral("312,40\u00A0$") : QStringLiteral("$312.40");
        const QString none = german ? QStringLiteral("0,00\u00A0$") : QStringLiteral("$0.00");
        int paidShown = 0;
        int noneShown = 0;
        for (const QLabel* cell : tables.front()->findChildren<QLabel*>()) {
            if (cell->visibleRegion().isEmpty())
                continue;
            paidShown += cell->text() == paid;
            noneShown += cell->text() == none;
        }
        // Each of the two years: its total and what was paid back; nothing pending nor unassigned.
        EXPECT_EQ(paidShown, 4);
        EXPECT_GE(noneShown, 4);
        saveScreenshot(QStringLiteral("expense-fit-reimbursable-audit"));
    });
}

// The payees beside the bars of Spending by Payee keep their start, the Chinese one broken between
// its characters.
TEST_F(ExpenseScreenFitTest, SpendingByPayeeShowsEachPayeeFromItsStart) {
    showExpenses();
    atEverySize([&](QSize size) {
        quillfen::ReportsCenterView* reports = showReport(QStringLiteral("Spending by Payee"), size);
        ASSERT_NE(reports, nullptr);
        auto* chart = reports->findChild<QChartView*>(QStringLiteral("payeeBarChart"));
        ASSERT_NE(chart, nullptr);
        auto* scroll = reports->findChild<QScrollArea*>(QStringLiteral("reportScrollArea"));
        ASSERT_NE(scroll, nullptr);
        scroll->ensureWidgetVisible(chart, 0, 0);
        settle();
        quillfen::testing::expectAxisLabelsClear(*reports);
        QStringList names;
        for (const quillfen::ShownAxisLabel& label : quillfen::shownAxisLabels(*chart))
            names << QString(label.text).remove(QLatin1Char('\n'));
        EXPECT_TRUE(names.contains(kChinesePayee)) << names.join(u'|').toStdString();
        saveScreenshot(QStringLiteral("expense-fit-spending-by-payee"));
    });
}

// A reimbursable line's payee keeps most of its cell: the mark beside it is small, and says what it
// means as its tool tip.
TEST_F(ExpenseScreenFitTest, TheRegistersReimbursableMarkLeavesThePayeeItsRoom) {
    showExpenses();
    atEverySize([&](QSize size) {
        visit(SidebarDestination::account(m_account), size);
        auto* register_ = qobject_cast<quillfen::RegisterView*>(m_window.detailScreen());
        if (!register_)
            register_ = m_window.detailScreen()->findChild<quillfen::RegisterView*>();
        ASSERT_NE(register_, nullptr);
        auto* table = register_->findChild<QTableView*>(QStringLiteral("registerTable"));
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(m_fixture.waitFor([&] {
            return table->model()->rowCount() >= 8 && register_->viewModel().figureRange().has_value();
        }));
        settle();
        using Column = quillfen::RegisterTableModel::Column;
        quillfen::testing::expectFiguresWhole(
            *table, {static_cast<int>(Column::payment), static_cast<int>(Column::deposit), static_cast<int>(Column::balance)});
        const int column = static_cast<int>(Column::payeeMemo);
        const int cellWidth = table->horizontalHeader()->sectionSize(column);
        int marked = 0;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex cell = table->model()->index(row, column);
            if (!cell.data(quillfen::RegisterTableModel::ReimbursableRole).isValid())
                continue;
            ++marked;
            const QRect mark = quillfen::RegisterRowDelegate::reimbursableRect(table->visualRect(cell), table->font(), cell);
            ASSERT_FALSE(mark.isEmpty());
            // The mark takes at most a fifth of the cell (the badge with its word took half of it).
            EXPECT_LE(mark.width(), cellWidth / 5) << "row " << row;
            EXPECT_FALSE(cell.data(Qt::AccessibleDescriptionRole).toString().isEmpty()) << "row " << row;
        }
        EXPECT_EQ(marked, 8);
        saveScreenshot(QStringLiteral("expense-fit-register"));
    });
}

} // namespace
