// The investments screen at the window's least size, on a laptop and on a large screen, in US
// English and German, with the sample household and long names: the holdings, tax lots and
// allocation show their figures whole without scrolling sideways, and the charts' labels and
// legends show whole inside their widgets.

#include "HouseholdWindowTestSupport.h"

#include <QDialog>

#include "Views/Investments/PortfolioView.h"

#include <QScopeGuard>
#include <QTableWidget>

using quillfen::PortfolioView;
using quillfen::SidebarDestination;
using quillfen::testing::expectChartWhole;
using quillfen::testing::expectFiguresWhole;
using quillfen::testing::expectLegendWhole;
using Tab = quillfen::PortfolioView::Tab;

namespace {

class PortfolioFitTest : public quillfen::testing::HouseholdWindowTest {
protected:
    PortfolioView* showTab(Tab tab, QSize size) {
        visit(SidebarDestination(SidebarDestination::Kind::investments), size);
        QWidget* screen = m_window.detailScreen();
        auto* view = qobject_cast<PortfolioView*>(screen);
        if (!view && screen)
            view = screen->findChild<PortfolioView*>();
        if (!view)
            return nullptr;
        EXPECT_TRUE(m_fixture.waitFor([&] { return view->snapshot() && view->appliedAuxiliaryLoads() > 0; }));
        EXPECT_TRUE(m_fixture.waitFor([&] { return view->portfolioHistory().size() >= 2; }));
        view->setSelectedTab(tab);
        settle();
        return view;
    }
};

TEST_F(PortfolioFitTest, HoldingsShowTheirFiguresWholeAndThreeRowsBelowAWholeChart) {
    showHousehold();
    atEverySize([&](QSize size) {
        PortfolioView* view = showTab(Tab::holdings, size);
        ASSERT_NE(view, nullptr);
        auto* table = view->findChild<QTableWidget*>(QStringLiteral("holdingsTable"));
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), 4);
        expectFiguresWhole(*table, {2, 3, 4, 5, 6});
        // A row holds its two lines, however long the names: the first three show whole.
        const int lines = 2 * table->fontMetrics().lineSpacing();
        for (int row = 0; row < table->rowCount(); ++row) {
            EXPECT_GE(table->rowHeight(row), lines) << "row " << row;
            EXPECT_LE(table->rowHeight(row), lines + 16) << "row " << row;
        }
        EXPECT_LE(table->visualRect(table->model()->index(2, 0)).bottom(), table->viewport()->height())
            << "the third holding needs scrolling";
        expectChartWhole(*view->findChild<QChartView*>(QStringLiteral("portfolioValueChart")));
        saveScreenshot(QStringLiteral("portfolio-holdings"));
    });
}

TEST_F(PortfolioFitTest, TaxLotsShowTheirFiguresWhole) {
    showHousehold();
    atEverySize([&](QSize size) {
        PortfolioView* view = showTab(Tab::taxLots, size);
        ASSERT_NE(view, nullptr);
        auto* lots = view->findChild<QTableView*>(QStringLiteral("openLotsTable"));
        ASSERT_NE(lots, nullptr);
        ASSERT_GE(lots->model()->rowCount(), 5);
        expectFiguresWhole(*lots, {1, 2, 3, 4, 5, 6, 7});
        saveScreenshot(QStringLiteral("portfolio-tax-lots"));
    });
}

TEST_F(PortfolioFitTest, AllocationNamesEveryClassWhole) {
    showHousehold();
    atEverySize([&](QSize size) {
        PortfolioView* view = showTab(Tab::allocation, size);
        ASSERT_NE(view, nullptr);
        auto* table = view->findChild<QTableWidget*>(QStringLiteral("allocationTable"));
        ASSERT_NE(table, nullptr);
        ASSERT_GE(table->rowCount(), 3);
        expectFiguresWhole(*table, {1, 2});
        ASSERT_NE(view->findChild<QChartView*>(QStringLiteral("allocationDonut")), nullptr);
        // The ring's legend names every class whole, in the breakdown's order.
        QStringList classes;
        for (int row = 0; row < table->rowCount(); ++row)
            classes << table->item(row, 0)->text();
        auto* legend = view->findChild<QWidget*>(QStringLiteral("chartLegend"));
        ASSERT_NE(legend, nullptr);
        expectLegendWhole(*legend, classes);
        saveScreenshot(QStringLiteral("portfolio-allocation"));
    });
}

} // namespace

namespace {

// The tax lots' columns are measured at their widest figures only, found from the amounts: a
// large figure in a later row than a small one still fits its column.
TEST(PortfolioLotColumnsTest, EachColumnFitsItsWidestFigureWhereverItStands) {
    quillfen::testing::AppStateFixture fixture;
    const QString brokerage = fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment,
                                                 ledra::MoneyAmount::dollars(2'000'000));
    ASSERT_TRUE(fixture.waitForAccounts(1));
    auto& investments = fixture.vault().investments();
    const auto security = [&](const QString& symbol) {
        return investments.saveSecurity(ledra::Security::make(
            ledra::newRecordId(), symbol, symbol + QStringLiteral(" Fund"), ledra::SecurityType::etf,
            ledra::AssetClass::usEquity, QStringLiteral("USD"), false, std::nullopt, QDateTime::currentDateTimeUtc()));
    };
    const auto trade = [&](const ledra::Security& held, ledra::InvestmentAction action, const char* shares, int price,
                           ledra::LocalDate date) {
        (void)investments.saveTransaction(ledra::InvestmentTransaction::make(
            ledra::newRecordId(), brokerage, held.id, date, action,
            *ledra::ShareQuantity::parsing(QString::fromLatin1(shares)), ledra::MoneyAmount::dollars(price),
            ledra::MoneyAmount::zero(), ledra::MoneyAmount::zero(), ledra::CostBasisMethod::fifo, std::nullopt,
            std::nullopt, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()));
    };
    // Open lots oldest first: the small one, then the large one, then a small one again.
    const auto small = security(QStringLiteral("SML"));
    const auto large = security(QStringLiteral("LRG"));
    trade(small, ledra::InvestmentAction::buy, "1", 5, ledra::LocalDate(2025, 1, 2));
    trade(large, ledra::InvestmentAction::buy, "3456.125", 123, ledra::LocalDate(2025, 11, 28));
    trade(small, ledra::InvestmentAction::buy, "2", 7, ledra::LocalDate(2026, 2, 3));
    // Sales newest first: the small one, then the large one.
    const auto sold = security(QStringLiteral("SLD"));
    trade(sold, ledra::InvestmentAction::buy, "4000", 200, ledra::LocalDate(2025, 3, 1));
    trade(sold, ledra::InvestmentAction::sell, "3999", 250, ledra::LocalDate(2025, 12, 15));
    trade(sold, ledra::InvestmentAction::sell, "1", 9, ledra::LocalDate(2026, 1, 5));

    const auto restore = qScopeGuard([previous = QLocale()] { QLocale::setDefault(previous); });
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(QLocale().name().toStdString());
        PortfolioView view(fixture.state(), fixture.vault(), std::nullopt);
        // The room the tab has beside the sidebar in the least window.
        view.resize(730, 640);
        view.show();
        ASSERT_TRUE(fixture.waitFor([&] { return view.snapshot() && view.snapshot()->realizedGains.size() == 2; }));
        view.setSelectedTab(Tab::taxLots);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto* lots = view.findChild<QTableView*>(QStringLiteral("openLotsTable"));
        auto* gains = view.findChild<QTableView*>(QStringLiteral("realizedTable"));
        ASSERT_NE(lots, nullptr);
        ASSERT_NE(gains, nullptr);
        ASSERT_EQ(lots->model()->rowCount(), 3);
        EXPECT_EQ(lots->model()->index(0, 0).data().toString(), QStringLiteral("SML"));
        EXPECT_EQ(lots->model()->index(1, 0).data().toString(), QStringLiteral("LRG"));
        EXPECT_TRUE(gains->model()->index(1, 4).data().toString().contains(QStringLiteral("999")));
        expectFiguresWhole(*lots, {1, 2, 3, 4, 5, 6, 7});
        expectFiguresWhole(*gains, {1, 2, 3, 4, 5, 6});
    }
}

} // namespace
