// Bills & Deposits (each of its modes), the cash-flow forecast (each horizon), the savings goals
// and home's bills at the window's least size and on a laptop, in US English and German, on a
// household whose accounts, bills and goals carry names of 80 characters and a Chinese name without
// spaces, with balances in the millions and one below zero: nothing scrolls sideways or runs off
// the screen, every figure shows whole, and a name that gives way keeps its whole text.

#include "BillsTestSupport.h"
#include "HouseholdWindowTestSupport.h"
#include "Models/Planners/SavingsGoal.h"
#include "Services/Planners/PlanningService.h"
#include "Views/Bills/BillsAndDepositsView.h"
#include "Views/Bills/CashFlowForecastView.h"
#include "Views/Planners/LifetimePlannerView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using quillfen::SidebarDestination;
using Kind = SidebarDestination::Kind;
using namespace ledra::literals;

namespace {

// 80 characters each.
const QString kLongAccount =
    QStringLiteral("Northside Community Credit Union Joint Household Checking for Bills and Paycheck");
const QString kLongBill =
    QStringLiteral("Metropolitan Water, Sewer, Electric & Natural Gas Utility Combined Monthly Bills");
const QString kLongGoal =
    QStringLiteral("Lakeside Family Cottage Down Payment, Closing Costs and the First Year of Repair");
const QString kChineseBill = QStringLiteral("北京朝阳区物业管理有限公司每月物业费及地下停车位管理费用");

class BillsScreensFitTest : public quillfen::testing::HouseholdWindowTest {
protected:
    // The sample household, with a checking account of 80 characters holding millions and its
    // bills, a card below zero, and a savings goal far from its target.
    void showLongNamedHousehold() {
        showHousehold();
        auto& f = m_fixture;
        ASSERT_EQ(kLongAccount.size(), 80);
        ASSERT_EQ(kLongBill.size(), 80);
        ASSERT_EQ(kLongGoal.size(), 80);
        const QString checking = f.addAccount(kLongAccount, ledra::AccountType::checking,
                                              *ledra::MoneyAmount::parsing(QStringLiteral("2345678.91")));
        (void)f.addAccount(QStringLiteral("Overdraft Line of the Joint Household Checking"),
                           ledra::AccountType::checking, -(1234_dollars));
        const ledra::LocalDate today = ledra::LocalDate::today();
        using quillfen::testing::addSeries;
        (void)addSeries(f.vault(), checking, kLongBill, -(145_dollars), today.addingDays(3));
        (void)addSeries(f.vault(), checking, kChineseBill, *ledra::MoneyAmount::parsing(QStringLiteral("-1234567.89")),
                        today.addingDays(5));
        (void)addSeries(f.vault(), checking,
                        QStringLiteral("Quarterly Consulting Retainer from the Lakeside Engineering Partnership"),
                        *ledra::MoneyAmount::parsing(QStringLiteral("134729.26")), today.addingDays(9),
                        ledra::RecurrenceFrequency::quarterly, ledra::TransactionKind::deposit);
        (void)f.vault().planning().saveGoal(
            ledra::SavingsGoal::make(QStringLiteral("G-long"), kLongGoal, ledra::SavingsGoalType::home,
                                     ledra::MoneyAmount::dollars(12'500'000), 25'000_dollars, 500_dollars, 5, 2.5,
                                     today.addingDays(3650), checking, std::nullopt, QDateTime::currentDateTimeUtc()));
        ASSERT_TRUE(f.waitFor([&] { return f.state().accountSummaries().size() >= 10; }));
    }

    // The screen as it stands, checked and pictured.
    void expectScreenWhole(const QString& name, QSize size) {
        settle();
        QWidget* screen = m_window.detailScreen();
        ASSERT_NE(screen, nullptr);
        const std::string where = (this->where(size) + QLatin1Char(' ') + name).toStdString();
        SCOPED_TRACE(where);
        EXPECT_EQ(m_window.size(), size) << "a screen made the window larger";
        quillfen::testing::expectNoSidewaysScroll(*screen);
        quillfen::testing::expectInsideScrollingColumns(*screen);
        quillfen::testing::expectFiguresFitTheirCells(*screen);
        quillfen::testing::expectLabelsAndButtonsWhole(*screen, where);
        saveScreenshot(QStringLiteral("bills-fit-") + name);
    }

    template <typename Button> Button* shownChild(const QString& objectName) {
        QWidget* screen = m_window.detailScreen();
        auto* found = screen ? screen->findChild<Button*>(objectName) : nullptr;
        EXPECT_NE(found, nullptr) << objectName.toStdString();
        return found;
    }

    // The first shown label of that name under the screen, its whole name as it reads.
    std::string wholeNameOf(const QString& objectName, const QString& starting) {
        for (const QLabel* label : m_window.detailScreen()->findChildren<QLabel*>(objectName))
            if (label->isVisible() && label->property("wholeName").toString().startsWith(starting))
                return label->property("wholeName").toString().toStdString();
        return {};
    }
};

TEST_F(BillsScreensFitTest, BillsAndDepositsFitInEveryMode) {
    showLongNamedHousehold();
    atEverySize([&](QSize size) {
        visit(SidebarDestination(Kind::billsAndDeposits), size);
        for (const auto& [button, name] :
             {std::pair("upcomingModeButton", "upcoming"), std::pair("calendarModeButton", "calendar"),
              std::pair("seriesModeButton", "series")}) {
            QAbstractButton* mode = shownChild<QAbstractButton>(QString::fromLatin1(button));
            ASSERT_NE(mode, nullptr);
            mode->click();
            expectScreenWhole(QStringLiteral("bills-%1").arg(QString::fromLatin1(name)), size);
        }
        // The names that gave way keep their whole text, in the list and on the calendar.
        EXPECT_EQ(wholeNameOf(QStringLiteral("seriesNameLabel"), QStringLiteral("Metropolitan")),
                  kLongBill.toStdString());
        EXPECT_EQ(wholeNameOf(QStringLiteral("seriesNameLabel"), QStringLiteral("北京")), kChineseBill.toStdString());
    });
}

TEST_F(BillsScreensFitTest, TheForecastFitsAtEveryHorizon) {
    showLongNamedHousehold();
    atEverySize([&](QSize size) {
        visit(SidebarDestination(Kind::cashFlowForecast), size);
        for (const int days : {30, 90, 365}) {
            QAbstractButton* horizon = shownChild<QAbstractButton>(QStringLiteral("horizon%1Button").arg(days));
            ASSERT_NE(horizon, nullptr);
            horizon->click();
            ASSERT_TRUE(m_fixture.waitFor([&] {
                QWidget* screen = m_window.detailScreen();
                auto* view = qobject_cast<quillfen::CashFlowForecastView*>(screen);
                if (!view)
                    view = screen->findChild<quillfen::CashFlowForecastView*>();
                return view && view->chart() != nullptr;
            }));
            expectScreenWhole(QStringLiteral("forecast-%1").arg(days), size);
        }
        // A second picture with the year's events in view.
        auto* events = m_window.detailScreen()->findChild<QWidget*>(QStringLiteral("eventsSection"));
        ASSERT_NE(events, nullptr);
        for (QWidget* p = events->parentWidget(); p; p = p->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                scroll->verticalScrollBar()->setValue(events->mapTo(scroll->widget(), QPoint(0, 0)).y() - 40);
                break;
            }
        settle();
        saveScreenshot(QStringLiteral("bills-fit-forecast-365-events"));
    });
}

TEST_F(BillsScreensFitTest, SavingsGoalsAndHomesBillsFit) {
    showLongNamedHousehold();
    atEverySize([&](QSize size) {
        visit(SidebarDestination(Kind::lifetimePlanner), size);
        QAbstractButton* goals = shownChild<QAbstractButton>(QStringLiteral("tabButton0"));
        ASSERT_NE(goals, nullptr);
        goals->click();
        ASSERT_TRUE(m_fixture.waitFor([&] {
            settle();
            return m_window.detailScreen()->findChild<QWidget*>(QStringLiteral("goalCard")) != nullptr;
        }));
        expectScreenWhole(QStringLiteral("savings-goals"), size);
        EXPECT_EQ(wholeNameOf(QStringLiteral("goalName"), QStringLiteral("Lakeside")), kLongGoal.toStdString());

        visit(SidebarDestination::home(), size);
        expectScreenWhole(QStringLiteral("home"), size);
    });
}

} // namespace
