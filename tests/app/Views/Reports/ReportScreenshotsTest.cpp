// Pictures of the nine report views with realistic figures, and of the whole reports center, saved
// under artifacts/ for a look at the layout. Each picture also checks that its view drew what its
// figures say.
#include "Views/Reports/AdvancedMultiYearReportsView.h"
#include "Views/Reports/LedgerReportViews.h"
#include "Views/Reports/ReportsCenterView.h"

#include "Views/Common/TimeSeriesChartView.h"

#include "AppTestSupport.h"
#include "ChartScreenTestSupport.h"
#include "Models/Ledger/TransactionDraft.h"
#include "Models/Reports/SavedReport.h"
#include "Persistence/LedraVault.h"
#include "ReportSummariesTestSupport.h"
#include "Services/Ledger/CategoryService.h"
#include "Services/Ledger/LedgerService.h"
#include "Services/Reports/ReportService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QScopeGuard>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ctime>

using namespace quillfen;
using ledra::LocalDate;
using ledra::MoneyAmount;

namespace {

MoneyAmount usd(std::int64_t dollars) { return MoneyAmount::dollars(dollars); }

// Each call of shoot() replaces m_texts and m_charts, so a test's checks on them refer to the
// latest picture and must come before the next one.
class ReportScreenshotsTest : public ::testing::Test {
protected:
    // Lays the view out at the width of the report column and saves its picture.
    void shoot(QWidget* view, const QString& name) {
        // The host is a local and becomes the view's parent, so the view is destroyed when shoot()
        // returns. Callers hand over a view made with new, must not use it afterwards, and have to
        // look up its axes or series before the call.
        QWidget host;
        host.setObjectName(QStringLiteral("reportContent"));
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(20, 20, 20, 20);
        view->setParent(&host);
        layout->addWidget(view);
        // The stretch takes up spare height, so a short view keeps its natural size at the top.
        layout->addStretch(1);
        // The width is fixed and the height follows the content, with 300 as the least, so a
        // nearly empty report still gives a usable picture.
        host.resize(1000, std::max(host.sizeHint().height(), 300));
        host.show();
        QCoreApplication::processEvents();
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(host.grab().save(artifacts.filePath(name)));
        // The texts are copied while the labels still exist. Hidden labels count too, because
        // findChildren does not look at visibility.
        m_texts.clear();
        for (const QLabel* label : host.findChildren<QLabel*>())
            m_texts << label->text();
        m_charts = static_cast<int>(host.findChildren<QChartView*>().size());
        if (m_charts > 0)
            quillfen::testing::shootChartScreen(host, QStringLiteral("charts-") + name);
    }

    QStringList m_texts;
    int m_charts = 0;
    quillfen::testing::AppStateFixture m_fixture;
};

TEST_F(ReportScreenshotsTest, LedgerReports) {
    // A fixed zone for the noon of each plotted day; put back afterwards.
    const QByteArray zone = qgetenv("TZ");
    // The old value was read just above, before this overwrites it. tzset() makes the C library
    // take up the new zone.
    qputenv("TZ", "America/New_York");
    tzset();
    // The guard also runs when an ASSERT leaves the test early, so the zone does not leak into
    // later tests of the same process.
    const auto restore = qScopeGuard([zone] {
        // qgetenv gives an empty array for a variable that is not set, so in that case the
        // variable is removed rather than set to nothing.
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    });
    const std::vector<std::pair<const char*, std::int64_t>> categories{{"Housing : Rent", 14400},
                                                                       {"Food : Groceries", 6120},
                                                                       {"Transportation", 3210},
                                                                       {"Utilities", 2480},
                                                                       {"Dining Out", 1875},
                                                                       {"Health", 1220},
                                                                       {"Entertainment", 960},
                                                                       {"Travel", 2890},
                                                                       {"Gifts", 540},
                                                                       {"Education", 1800},
                                                                       {"Pets", 410},
                                                                       {"Uncategorized", 230}};
    std::vector<ledra::CategorySpendingRow> categoryRows;
    // The total is summed in a first pass because each row's share needs it: Rent is 14,400 of
    // 36,135, about 39.9%. Its made-up transaction count is 14,400 / 60 + 1 = 241.
    double total = 0;
    for (const auto& [name, dollars] : categories)
        total += static_cast<double>(dollars);
    for (const auto& [name, dollars] : categories)
        categoryRows.push_back({QString::fromUtf8(name),
                                QString::fromUtf8(name),
                                {},
                                usd(dollars),
                                static_cast<double>(dollars) / total * 100,
                                dollars / 60 + 1});
    shoot(reportviews::makeSpendingByCategoryView(categoryRows, nullptr),
          QStringLiteral("reports-spending-by-category.png"));
    // The twelve amounts add up to 36,135, so this fails if the view leaves a category out of its
    // total. Pets, one of the smallest, must still appear under its own name.
    EXPECT_TRUE(m_texts.contains(QStringLiteral("$36,135.00")));
    EXPECT_TRUE(m_texts.contains(QStringLiteral("Pets")));

    std::vector<ledra::PayeeSpendingRow> payees;
    for (const auto& [name, dollars] : std::vector<std::pair<const char*, std::int64_t>>{{"Maple Property Mgmt", 14400},
                                                                                         {"Whole Foods", 4210},
                                                                                         {"Shell", 1990},
                                                                                         {"PG&E", 1480},
                                                                                         {"Delta Air Lines", 1320},
                                                                                         {"Trader Joe's", 1270},
                                                                                         {"Comcast", 1000},
                                                                                         {"Chipotle", 640}})
        payees.push_back({QString::fromUtf8(name), usd(dollars), 10.0, 4});
    // A name that looks like markup, to show that it is neither rendered as bold text nor
    // stripped.
    payees.push_back({QStringLiteral("<b>Bold</b> Bakery"), usd(400), 1.0, 1});
    // The axis is examined here, ahead of shoot(), which destroys the view.
    QWidget* payeeView = reportviews::makeSpendingByPayeeView(payees, nullptr);
    // The chart draws its labels as rich text; names from the vault show as typed.
    auto* axis = qobject_cast<QBarCategoryAxis*>(
        payeeView->findChild<QChartView*>(QStringLiteral("payeeBarChart"))->chart()->axes(Qt::Vertical).front());
    ASSERT_NE(axis, nullptr);
    // The axis holds the escaped form: & becomes &amp; and < becomes &lt;, which rich text then
    // draws as the characters first typed.
    EXPECT_TRUE(axis->categories().contains(QStringLiteral("PG&amp;E")));
    EXPECT_TRUE(axis->categories().contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt; Bakery")));
    shoot(payeeView, QStringLiteral("reports-spending-by-payee.png"));
    // The view is given only the rows, so the total has to come from their amounts: 26,310 for the
    // eight listed payees plus 400 for the bakery.
    EXPECT_TRUE(m_texts.contains(QStringLiteral("Total: $26,710.00")));
    // The label's own text stays unescaped, in contrast to the chart's axis.
    EXPECT_TRUE(m_texts.contains(QStringLiteral("<b>Bold</b> Bakery")));

    std::vector<ledra::MonthlyCashFlowRow> months;
    // Spending cycles with month % 3, so some months end in the red: January has 7,840 against
    // 7,200, a surplus of 640, while February has 7,880 against 8,300, a shortfall of 420.
    for (int month = 1; month <= 6; ++month)
        months.push_back({2025, month, usd(7800 + month * 40), usd(6100 + (month % 3) * 1100)});
    shoot(reportviews::makeIncomeVsSpendingView(months, nullptr), QStringLiteral("reports-income-vs-spending.png"));
    EXPECT_EQ(m_charts, 1);

    std::vector<ledra::NetWorthHistoryRow> points;
    // The twelve points run from July 2024 to June 2025: month 1 gives (1 + 5) % 12 + 1 = 7, month
    // 6 gives December, and month 7 gives January with the year moved on by one. Day 28 exists in
    // every month.
    for (int month = 1; month <= 12; ++month) {
        // Assets rise by 3,100 a month and liabilities fall by 1,200, so net worth climbs by 4,300
        // each time, starting from 415,100 - 296,800 = 118,300.
        const MoneyAmount assets = usd(412000 + month * 3100);
        const MoneyAmount liabilities = usd(298000 - month * 1200);
        points.push_back({LocalDate(2024 + (month > 6 ? 1 : 0), (month + 5) % 12 + 1, 28), assets, liabilities,
                          assets - liabilities});
    }
    // Each point is plotted at noon of its day in the local time zone.
    QWidget* netWorth = reportviews::makeNetWorthOverTimeView(points, nullptr);
    const auto* chart = netWorth->findChild<TimeSeriesChartView*>(QStringLiteral("netWorthChart"));
    ASSERT_NE(chart, nullptr);
    // Looked up before shoot(), while the view and its series still exist.
    const QList<QLineSeries*> lines = chart->findChildren<QLineSeries*>();
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_EQ(lines.front()->count(), 12);
    // July is summer time in New York, four hours behind UTC, so noon on the 28th is 16:00 UTC.
    // Plotting at midnight or at noon UTC would give another number.
    EXPECT_EQ(static_cast<qint64>(lines.front()->at(0).x()),
              QDateTime(QDate(2024, 7, 28), QTime(12, 0), QTimeZone(QByteArrayLiteral("America/New_York")))
                  .toMSecsSinceEpoch());
    shoot(netWorth, QStringLiteral("reports-net-worth.png"));
    EXPECT_TRUE(m_texts.contains(QStringLiteral("Current Net Worth")));
    EXPECT_EQ(m_charts, 1);

    ledra::TaxReportSummary tax;
    tax.incomeLines = {{QStringLiteral("W-2 Wages"), ledra::CategoryKind::income, usd(96000), 24},
                       {QStringLiteral("1099-INT Interest"), ledra::CategoryKind::income, usd(420), 12}};
    tax.deductionLines = {{QStringLiteral("Schedule A: Charity"), ledra::CategoryKind::expense, usd(2400), 7},
                          {QStringLiteral("Schedule A: Medical"), ledra::CategoryKind::expense, usd(1860), 1}};
    tax.shortTermCapitalGains = usd(1000);
    tax.longTermCapitalGains = usd(500);
    // This executor drops its jobs, so the model loads nothing in the background. The figures come
    // from the summary passed to the view, and the model outlives that view, which shoot()
    // destroys.
    ReportsCenterViewModel model(m_fixture.state(), m_fixture.vault(), [](std::function<void()>) {});
    shoot(new TaxSummaryReportView(tax, model), QStringLiteral("reports-tax-summary.png"));
    // The 315 agrees with 24% of the 1,000 short-term gain (240) plus 15% of the 500 long-term
    // gain (75).
    EXPECT_TRUE(m_texts.contains(QStringLiteral("Est. Cap Gains Tax: $315.00")));
    // The medical line is the one with a single transaction.
    EXPECT_TRUE(m_texts.contains(QStringLiteral("1 tx")));
}

// The views are fed summaries directly, so no transactions are needed in the vault. Each shoot()
// is followed by the checks on its own picture.
TEST_F(ReportScreenshotsTest, MultiYearReportsAndThePacket) {
    ledra::IncomeToTaxReportSummary trend = quillfen::testing::fiveYearIncomeToTaxTrend();
    shoot(reportviews::makeIncomeToTaxTrendView(trend, {}, nullptr), QStringLiteral("reports-income-to-tax.png"));
    // This report draws two charts, while the income and net worth reports above draw one each.
    EXPECT_EQ(m_charts, 2);
    EXPECT_TRUE(m_texts.contains(QStringLiteral("Ratio shift: +1.2 pts")));

    ledra::CategoryInflationSummary inflation = quillfen::testing::fiveYearCategoryInflation();
    shoot(reportviews::makeCategoryInflationView(inflation, LocalDate(2026, 1, 5), nullptr),
          QStringLiteral("reports-category-inflation.png"));
    EXPECT_TRUE(m_texts.contains(QStringLiteral("Travel")));
    EXPECT_TRUE(m_texts.contains(QStringLiteral("YoY %")));

    ledra::ReimbursableAuditSummary audit;
    // The parts of each year add up by hand: 2,600 reimbursed + 900 + 700 = 4,200 for 2025, and
    // 2024 was repaid in full.
    audit.yearlyRows = {{2025, usd(4200), usd(2600), usd(900), usd(700), 14, 2},
                        {2024, usd(6100), usd(6100), {}, {}, 21, 0}};
    // The view takes these totals as given, so they must be kept in step with the rows: 4,200 +
    // 6,100 = 10,300, of which 2,600 + 6,100 = 8,700 came back and 1,600 is open.
    audit.grandTotalReimbursable = usd(10300);
    audit.grandTotalReimbursed = usd(8700);
    audit.grandTotalUnreimbursed = usd(1600);
    audit.forgottenUnassignedTotal = usd(700);
    audit.forgottenCount = 2;
    ledra::ReimbursableUnreimbursedItem flight;
    flight.item.id = QStringLiteral("a");
    flight.item.date = LocalDate(2025, 4, 2);
    flight.item.payeeName = QStringLiteral("Delta Air Lines");
    flight.item.accountName = QStringLiteral("Visa");
    flight.item.amount = usd(540);
    flight.daysOutstanding = 74;
    flight.isPotentiallyForgotten = true;
    // Copied from the flight, so the hotel keeps its date, account and 74 days unless they are
    // changed below.
    ledra::ReimbursableUnreimbursedItem hotel = flight;
    hotel.item.id = QStringLiteral("b");
    hotel.item.payeeName = QStringLiteral("Hilton");
    hotel.item.amount = usd(900);
    hotel.reportTitle = QStringLiteral("Spring Conference");
    hotel.reportStatus = ledra::ExpenseReportStatus::submitted;
    // Has to be cleared because the copy brought the flag along. The hotel is already on a
    // submitted report, so it serves as the item that is waiting but not forgotten.
    hotel.isPotentiallyForgotten = false;
    audit.unreimbursedItems = {flight, hotel};
    shoot(reportviews::makeReimbursableAuditView(audit, {}, nullptr), QStringLiteral("reports-reimbursable-audit.png"));
    EXPECT_TRUE(m_texts.contains(QStringLiteral("2 overdue items")));
    // Joins the flight's flag with its 74 days outstanding.
    EXPECT_TRUE(m_texts.contains(QStringLiteral("Forgotten? 74d")));

    ledra::TaxPrepPacketSummary packet = quillfen::testing::taxPrepPacketOf2025();
    shoot(reportviews::makeTaxPrepPacketView(packet, {}, {}, nullptr), QStringLiteral("reports-tax-packet.png"));
    EXPECT_TRUE(m_texts.contains(QStringLiteral("1. Archived Tax Forms (2)")));
    EXPECT_TRUE(m_texts.contains(QStringLiteral("Est. Federal Refund")));
    // Kept in one variable because the same sentence is expected to be absent, then present, then
    // absent again.
    const QString borrowed =
        QStringLiteral("2027 uses the 2026 tables, the newest built in; install a tax-table package for 2027");
    EXPECT_FALSE(m_texts.contains(borrowed));

    // A year past the built-in tables says whose tables its hub figures were worked with; a
    // schedule of its own (installed from a package) takes the line away.
    packet.taxYear = 2027;
    // Both the packet's year and its schedule move to 2027. The schedule is still a built-in one,
    // so the notice about borrowed tables has to appear.
    packet.taxHubSummary->schedule =
        ledra::TaxIntelligenceService::builtInDefaultSchedule(2027, ledra::TaxFilingStatus::marriedFilingJointly);
    shoot(reportviews::makeTaxPrepPacketView(packet, {}, {}, nullptr), QStringLiteral("reports-tax-packet-2027.png"));
    EXPECT_TRUE(m_texts.contains(borrowed));
    // Only this flag changes between the two 2027 views, so the flag alone must take the notice
    // away.
    packet.taxHubSummary->schedule.isCustom = true;
    // Uses the same file name as the view before it, so this picture is the one left in the
    // folder.
    shoot(reportviews::makeTaxPrepPacketView(packet, {}, {}, nullptr), QStringLiteral("reports-tax-packet-2027.png"));
    EXPECT_FALSE(m_texts.contains(borrowed));
}

// Runs the whole center on data saved through the vault's services, unlike the tests above, which
// hand finished figures to single views.
TEST_F(ReportScreenshotsTest, TheReportsCenter) {
    const QString checking = m_fixture.addAccount(QStringLiteral("Checking"), ledra::AccountType::checking, usd(5000));
    // The accounts reach the app state some time after the save, so the test waits until the new
    // one has arrived.
    ASSERT_TRUE(m_fixture.waitForAccounts(1));
    auto& categories = m_fixture.vault().categories();
    const QString groceries = categories
                                  .createCategory(QStringLiteral("Groceries"), std::nullopt,
                                                  ledra::CategoryKind::expense, false, std::nullopt)
                                  .id;
    const QString dining =
        categories
            .createCategory(QStringLiteral("Dining"), std::nullopt, ledra::CategoryKind::expense, false, std::nullopt)
            .id;
    // Spreads twenty expenses over January to May 2025, the month being 1 + day % 5: day 1 falls
    // in February and day 5 in January. Odd days are groceries and even days dining, ten of each.
    for (int day = 1; day <= 20; ++day) {
        ledra::TransactionDraft draft;
        draft.accountId = checking;
        draft.date = LocalDate(2025, 1 + day % 5, day);
        draft.payeeName = day % 2 ? QStringLiteral("Whole Foods") : QStringLiteral("Chipotle");
        // Spending is negative and differs from day to day, from -27 on day 1 to -160 on day 20.
        draft.amount = usd(-(20 + day * 7));
        draft.categoryId = day % 2 ? groceries : dining;
        (void)m_fixture.vault().ledger().saveTransaction(draft);
    }
    // A saved favourite, so the picture shows that section of the list with its report's icon.
    (void)m_fixture.vault().reports().saveReport(ledra::SavedReport::make(
        QStringLiteral("FAV-1"), QStringLiteral("Dining this year"), ledra::ReportType::spendingByCategory,
        ledra::ReportDatePreset::ytd, std::nullopt, false, QDateTime::currentDateTimeUtc()));
    ReportsCenterView::Environment env;
    std::vector<std::function<void()>> jobs;
    // Collects the view's jobs instead of running them, so the test decides when they run. The
    // lambda refers to the jobs vector, which is declared before the view and so outlives it.
    env.executor = [&jobs](std::function<void()> job) { jobs.push_back(std::move(job)); };
    // A fixed day in June 2025 puts all the transactions above in the past and in the current
    // year.
    env.today = [] { return LocalDate(2025, 6, 15); };
    ReportsCenterView view(m_fixture.state(), m_fixture.vault(), env);
    view.resize(1280, 820);
    view.show();
    // Runs the collected jobs on this thread. A job must not queue another one here, since growing
    // the vector would invalidate the loop's iterators.
    for (auto& job : jobs)
        job();
    // Delivers what the jobs posted, then handles the remaining events, so the loaded figures are
    // on screen before the grab.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(view.grab().save(artifacts.filePath(QStringLiteral("reports-center.png"))));
    // One row each for Groceries and Dining, read from the model, which shows that the jobs'
    // results arrived and not merely that a picture was saved.
    EXPECT_EQ(view.model().categoryRows().size(), 2u);
}

} // namespace
