/*
 * Drives the ESPP dashboard, its plan editor and its purchase form against the fixture's vault,
 * checking both what the widgets show and what ends up stored. The dashboard loads apart from the
 * call that asks for it, so tests wait for its count of applied loads before they read the summary
 * or look for widgets. The two sheets are driven directly: fill the fields, call save() or
 * record(), then read the error text or the message handed to the callback. Widgets are found by
 * object name, so renaming one in the views breaks the lookups here. Some tests also save pictures
 * to an artifacts folder beside the test program.
 */
#include "AppTestSupport.h"

#include "Models/Equity/ESPPPlan.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Equity/ESPPService.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Investments/InvestmentAccounts.h"
#include "Views/Common/SummaryTile.h"
#include "Views/Equity/ESPPPlanEditorSheet.h"
#include "Views/Equity/ESPPView.h"
#include "Views/Equity/RecordESPPPurchaseSheet.h"
#include "Views/Investments/InvestmentTransactionSheet.h"
#include "Views/Investments/PortfolioView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace quillfen;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::ShareQuantity;
using quillfen::testing::AppStateFixture;

namespace {

// GoogleTest builds a new object of this class for each test, so plans, toasts and errors do not
// pass from one test to the next. Views and sheets are locals of the test bodies and are destroyed
// before the fixture whose state and vault they refer to.
class ESPPViewTest : public ::testing::Test {
protected:
    AppStateFixture fixture;
    QString brokerage;
    // A fixed day keeps results independent of the clock. It falls between the two dates
    // savePlan() gives its plan, 2025-12-01 and 2026-06-01.
    const LocalDate today{2026, 3, 1};

    void SetUp() override {
        brokerage =
            fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment, MoneyAmount::zero());
        // The views and sheets take their accounts from the state's summaries, which can lag
        // behind the vault, so the new account must have arrived there first. A failure here keeps
        // the test body from running.
        ASSERT_TRUE(fixture.waitForAccounts(1));
    }

    // Stores a plan that deposits into the brokerage account, with a 15% discount and 1,000.00
    // already collected, and returns what the service gives back. Later sums build on these
    // numbers: a purchase of 10 shares at 85.00 takes 850.00 and leaves 150.00.
    ledra::ESPPPlan savePlan(const QString& symbol = QStringLiteral("ACME"),
                             MoneyAmount contribution = MoneyAmount::dollars(500)) {
        return fixture.vault().espp().savePlan(
            ledra::ESPPPlan::make(ledra::newRecordId(), symbol + QStringLiteral(" ESPP"), QStringLiteral("Acme Corp"),
                                  symbol, std::nullopt, brokerage, 15, true, 6, LocalDate(2025, 12, 1),
                                  MoneyAmount::dollars(100), LocalDate(2026, 6, 1), contribution, 26,
                                  MoneyAmount::dollars(1000), MoneyAmount::dollars(25000), true, std::nullopt,
                                  QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()),
            true);
    }

    // Builds and shows a dashboard. Showing starts the first load, so the fixed day is set before
    // show(). Without an executor the view runs its loads in its own way; a test that passes one
    // decides when and in what order they run.
    std::unique_ptr<ESPPView> showView(BackgroundTasks::Executor executor = {}) {
        auto view = std::make_unique<ESPPView>(
            fixture.state(), fixture.vault(),
            [this] { return openInvestmentAccounts(fixture.state().accountSummaries()); }, QuoteRefresher{}, nullptr,
            std::move(executor));
        view->setToday([this] { return today; });
        view->resize(1100, 900);
        view->show();
        return view;
    }

    // Waits for at least this many loads to have landed, not merely started; a load that was
    // dropped does not count. A caller that has already seen some loads must ask for a higher
    // number, or the wait ends at once.
    static bool waitForLoads(const ESPPView& view, int count) {
        return AppStateFixture::waitFor([&] { return view.appliedLoads() >= count; });
    }

    // The ASSERT leaves only this helper: if the folder cannot be made, the test is marked failed
    // but goes on after the call.
    static void saveArtifact(QWidget& widget, const QString& name) {
        const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
        ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(widget.grab().save(artifacts.filePath(name)));
    }

    // Gives null when no such child exists, which the tests also use to show that a card was not
    // built at all.
    template <typename T> static T* child(QWidget& parent, const char* name) {
        return parent.findChild<T*>(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(ESPPViewTest, EmptyVaultShowsZeroTilesAndTheEmptyCard) {
    auto view = showView();
    ASSERT_TRUE(waitForLoads(*view, 1));
    QCoreApplication::processEvents();
    const auto tiles = view->findChildren<SummaryTile*>();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[0]->value(), "$0.00");
    EXPECT_EQ(tiles[1]->subtitle(), "Awaiting next purchase date");
    EXPECT_NE(child<QWidget>(*view, "esppEmptyState"), nullptr);
    // The cap warning is there even with no plans, only hidden, while the error card below must
    // not exist.
    EXPECT_FALSE(child<QWidget>(*view, "capWarning")->isVisible());
    EXPECT_EQ(child<QWidget>(*view, "esppLoadError"), nullptr);
    saveArtifact(*view, QStringLiteral("espp-dashboard-empty.png"));
}

TEST_F(ESPPViewTest, PlanCardLotsPaycheckAndDeleteThatAsksFirst) {
    const ledra::ESPPPlan plan = savePlan();
    (void)fixture.vault().espp().recordPurchase(plan.id, LocalDate(2025, 12, 31), ShareQuantity::wholeShares(10),
                                                MoneyAmount::dollars(85), MoneyAmount::dollars(100),
                                                LocalDate(2025, 6, 30), MoneyAmount::dollars(100), brokerage, false,
                                                std::nullopt, std::nullopt);
    auto view = showView();
    ASSERT_TRUE(waitForLoads(*view, 1));
    QCoreApplication::processEvents();
    ASSERT_EQ(view->summary().plans.size(), 1U);
    ASSERT_EQ(view->summary().openESPPLots.size(), 1U);
    EXPECT_EQ(child<QLabel>(*view, "plansHeading")->text(), "Your ESPP Plans (1)");
    EXPECT_EQ(child<QLabel>(*view, "openLotsTitle")->text(), "Open ESPP Tax Lots & Qualifying Disposition Tracker (1)");
    // The basis is 10 shares at the 100.00 market price, not the 850.00 paid.
    EXPECT_EQ(child<QLabel>(*view, "lotBasis")->text(), "Adj. Basis $1,000.00");
    auto* paycheck = child<QPushButton>(*view, "paycheckButton");
    ASSERT_NE(paycheck, nullptr);
    EXPECT_EQ(paycheck->text(), "+$500.00 Paycheck");
    saveArtifact(*view, QStringLiteral("espp-dashboard.png"));

    // Two quick presses log two paychecks (the purchase left 150.00 of the 1,000.00 collected); the
    // second reload is the one shown.
    paycheck->click();
    // The first paycheck goes through the button, this one straight to the method behind it:
    // 150.00 + 500.00 + 500.00 = 1,150.00. The toast is checked before any waiting, so the deposit
    // itself must be finished when the call returns.
    view->logPaycheck(plan.id);
    EXPECT_EQ(fixture.state().toastMessage(), QStringLiteral("Logged $500.00 paycheck \u2192 $1,150.00 accumulated"));
    ASSERT_TRUE(waitForLoads(*view, 2));
    // The count alone does not tell which reload landed, so the amount is awaited as well.
    ASSERT_TRUE(AppStateFixture::waitFor(
        [&] { return view->summary().plans.front().plan.accumulatedCash == MoneyAmount::dollars(1150); }));

    std::vector<ConfirmationRequest> asked;
    bool answer = false;
    // Takes the place of the question to the user: it keeps each request and gives back the
    // current value of answer, which is captured by reference so that the test can change it
    // between calls.
    view->setConfirmHandler([&](QWidget*, const ConfirmationRequest& request) {
        asked.push_back(request);
        return answer;
    });
    view->requestDeletePlan(plan.id);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].confirmLabel, "Delete Plan");
    // A refused question must leave the stored plan alone.
    EXPECT_EQ(fixture.vault().espp().fetchPlans().size(), 1U);
    answer = true;
    // Read before the delete, so that the wait below is for the reload that the delete brings
    // about.
    const int loads = view->appliedLoads();
    view->requestDeletePlan(plan.id);
    EXPECT_TRUE(fixture.vault().espp().fetchPlans().empty());
    EXPECT_EQ(fixture.state().toastMessage(), QStringLiteral("Deleted ESPP plan \u201cACME ESPP\u201d"));
    ASSERT_TRUE(waitForLoads(*view, loads + 1));
    QCoreApplication::processEvents();
    // The purchases stay as lots: no plan heading and no empty card, the lots table still shows.
    EXPECT_TRUE(view->summary().plans.empty());
    EXPECT_EQ(view->summary().openESPPLots.size(), 1U);
    EXPECT_EQ(child<QWidget>(*view, "esppEmptyState"), nullptr);
    EXPECT_EQ(child<QWidget>(*view, "planList"), nullptr);
}

TEST_F(ESPPViewTest, FailuresAreShownNotHidden) {
    const ledra::ESPPPlan plan = savePlan();
    auto view = showView();
    ASSERT_TRUE(waitForLoads(*view, 1));
    // The plan went behind the screen's back: the paycheck fails in "Notice" and toasts nothing.
    fixture.vault().espp().deletePlan(plan.id);
    // Clears anything shown earlier, so that a toast found below could only come from the failed
    // paycheck.
    fixture.state().clearToast();
    view->logPaycheck(plan.id);
    ASSERT_TRUE(fixture.state().errorMessage().has_value());
    EXPECT_TRUE(fixture.state().errorMessage()->contains(QStringLiteral("ESPP plan not found.")));
    EXPECT_FALSE(fixture.state().toastMessage().has_value());

    // A load that fails says so instead of claiming there are no plans.
    fixture.vault().dbWriter().write([](ledra::Connection& connection) { connection.exec("DROP TABLE espp_plans"); });
    // With its table gone the load cannot succeed. A failed load has to raise the count of applied
    // loads too, or the wait below would run out.
    view->reload();
    ASSERT_TRUE(waitForLoads(*view, 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->loadError().has_value());
    EXPECT_NE(child<QWidget>(*view, "esppLoadError"), nullptr);
    EXPECT_EQ(child<QWidget>(*view, "esppEmptyState"), nullptr);
}

TEST_F(ESPPViewTest, OnlyTheLatestLoadLands) {
    std::deque<std::function<void()>> jobs;
    // Jobs are queued here instead of being run, which lets the test finish them in any order. The
    // queue is declared before the view because the executor refers to it.
    auto view = showView([&](std::function<void()> job) { jobs.push_back(std::move(job)); });
    ASSERT_EQ(jobs.size(), 1U); // the load on showing
    savePlan();
    view->reload();
    ASSERT_EQ(jobs.size(), 2U);
    // The newer load ends first, the older one after it: the older result is dropped.
    jobs[1]();
    jobs[0]();
    ASSERT_TRUE(waitForLoads(*view, 1));
    // The wait above is already satisfied by one load. These extra rounds give a late result from
    // the older job its chance to arrive, so that the count of 1 means it was dropped.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->appliedLoads(), 1);
    EXPECT_EQ(view->summary().plans.size(), 1U);

    // Leaving the page drops the load still running; the summary stays as it was.
    view->reload();
    ASSERT_EQ(jobs.size(), 3U);
    // Hiding comes before the job runs, so its result is ready only once the page has been left.
    view->hide();
    jobs[2]();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->appliedLoads(), 1);
    EXPECT_EQ(view->summary().plans.size(), 1U);
}

TEST_F(ESPPViewTest, PlanEditorSavesThroughTheServiceAndRefreshesQuotes) {
    int refreshes = 0;
    std::vector<QString> saved;
    // Counts the calls and reports back at once, so the save below completes without waiting for
    // events.
    QuoteRefresher refresher = [&](ledra::LedraVault&, QObject* context,
                                   std::function<void(QuoteRefreshOutcome)> done) {
        ++refreshes;
        EXPECT_NE(context, nullptr);
        done(QuoteRefreshOutcome{});
    };
    ESPPPlanEditorSheet sheet(fixture.state(), fixture.vault(),
                              openInvestmentAccounts(fixture.state().accountSummaries()), std::nullopt,
                              [&](const QString& text) { saved.push_back(text); });
    sheet.setQuoteRefresher(refresher);
    // The fixture's only investment account is preselected; the picker keeps the account id as the
    // item's data.
    EXPECT_EQ(child<QComboBox>(sheet, "depositAccountPicker")->currentData().toString(), brokerage);
    sheet.save();
    EXPECT_EQ(sheet.errorText(), "Please enter a ticker symbol (e.g. VLMR).");
    EXPECT_TRUE(saved.empty());
    // The spaces and lower case are deliberate: the ticker must come out as AAPL, and the plan
    // name in the saved message is made from it, since no name is typed.
    child<QLineEdit>(sheet, "symbolField")->setText(QStringLiteral(" aapl "));
    // A discount that does not read gives no cap and is refused, never stored as 15%.
    child<QLineEdit>(sheet, "discountField")->setText(QStringLiteral("abc"));
    EXPECT_EQ(child<QLabel>(sheet, "safeCashHint")->text(),
              "At abc% discount, max safe annual cash contribution is \u2014/yr to stay within the statutory FMV "
              "cap.");
    child<QLineEdit>(sheet, "annualLimitField")->setText(QStringLiteral("-30000"));
    sheet.save();
    EXPECT_EQ(sheet.errorText(), "Please enter a valid discount.");
    EXPECT_TRUE(saved.empty());
    saveArtifact(sheet, QStringLiteral("espp-plan-editor-refused.png"));
    child<QLineEdit>(sheet, "discountField")->setText(QStringLiteral("15%"));
    // 30,000 (the negative limit's magnitude) at 85%.
    EXPECT_EQ(child<QLabel>(sheet, "safeCashHint")->text(),
              "At 15% discount, max safe annual cash contribution is $25,500.00/yr to stay within the statutory FMV "
              "cap.");
    saveArtifact(sheet, QStringLiteral("espp-plan-editor.png"));
    sheet.save();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0], QStringLiteral("Added ESPP plan \u201cAAPL ESPP\u201d"));
    // Three saves were tried, but only the accepted one may refresh quotes.
    EXPECT_EQ(refreshes, 1);
    const auto plans = fixture.vault().espp().fetchPlans();
    ASSERT_EQ(plans.size(), 1U);
    EXPECT_EQ(plans[0].discountPct, 15.0);
    // The 30,000.00 that fed the hint is not what gets stored: the plan comes back with the limit
    // constant.
    EXPECT_EQ(plans[0].annualFMVLimit, ledra::ESPPPlan::kIrsAnnualFMVLimit);
    // The form takes only a ticker, so the link to a security is made while saving.
    EXPECT_TRUE(plans[0].securityId.has_value());

    // Editing: opening never moves the next purchase date, and the update keeps the plan's identity.
    ledra::ESPPPlan odd = plans[0];
    // A day in the middle of the month, so a date worked out anew on opening would show up as a
    // change.
    odd.nextPurchaseDate = LocalDate(2026, 5, 17);
    odd = fixture.vault().espp().savePlan(odd, true);
    std::vector<QString> updated;
    // Passing a plan switches the sheet to editing. The account list is empty on purpose, so the
    // plan's own account is not among the choices.
    ESPPPlanEditorSheet editor(fixture.state(), fixture.vault(), {}, odd,
                               [&](const QString& text) { updated.push_back(text); });
    editor.save();
    ASSERT_EQ(updated.size(), 1U);
    EXPECT_EQ(updated[0], QStringLiteral("Updated ESPP plan \u201cAAPL ESPP\u201d"));
    const auto after = fixture.vault().espp().fetchPlans();
    ASSERT_EQ(after.size(), 1U);
    EXPECT_EQ(after[0].id, odd.id);
    EXPECT_EQ(after[0].nextPurchaseDate, LocalDate(2026, 5, 17));
    EXPECT_EQ(after[0].createdAt, odd.createdAt);
    EXPECT_EQ(after[0].destinationAccountId, brokerage); // not offered here, and still kept
}

TEST_F(ESPPViewTest, PurchaseSheetRecordsALotOrKeepsItsForm) {
    const ledra::ESPPPlan plan = savePlan();
    // The sheet takes a plan's entry from the summary, not the bare plan, so one is fetched for
    // the same fixed day.
    const auto summary = fixture.vault().espp().fetchSummary(today);
    ASSERT_EQ(summary.plans.size(), 1U);
    std::vector<QString> recorded;
    RecordESPPPurchaseSheet sheet(
        fixture.vault(), summary.plans[0], openInvestmentAccounts(fixture.state().accountSummaries()),
        [&](const QString& text) { recorded.push_back(text); }, today);
    child<QLineEdit>(sheet, "sharesField")->setText(QStringLiteral("10"));
    child<QLineEdit>(sheet, "pricePaidField")->setText(QStringLiteral("85.00"));
    child<QLineEdit>(sheet, "purchaseFMVField")->setText(QStringLiteral("100.00"));
    // 10 x 85.00 = 850.00 paid, against 10 x 100.00 = 1,000.00 of market value, which leaves
    // 150.00 saved.
    EXPECT_EQ(child<QLabel>(sheet, "previewCashPaid")->text(), "$850.00");
    EXPECT_EQ(child<QLabel>(sheet, "previewSaved")->text(), "+$150.00");
    saveArtifact(sheet, QStringLiteral("espp-purchase.png"));

    child<QLineEdit>(sheet, "sharesField")->setText(QStringLiteral("lots"));
    sheet.record();
    EXPECT_EQ(sheet.errorText(), "Enter a valid number of shares.");
    EXPECT_EQ(child<QLineEdit>(sheet, "sharesField")->text(), "lots");
    // Only the shares are typed again, so the record below succeeds only if the refused attempt
    // left both prices in place.
    child<QLineEdit>(sheet, "sharesField")->setText(QStringLiteral("10"));
    sheet.record();
    ASSERT_EQ(recorded.size(), 1U);
    EXPECT_EQ(recorded[0], QStringLiteral("Recorded ESPP purchase of 10 shares ACME (saved $150.00)"));
    const auto lots = fixture.vault().espp().fetchSummary(today).openESPPLots;
    ASSERT_EQ(lots.size(), 1U);
    EXPECT_EQ(lots[0].remainingShares, ShareQuantity::wholeShares(10));

    // The trade sheet now offers the plan to link an ESPP buy to.
    InvestmentTransactionSheet trade(fixture.state(), fixture.vault(), brokerage, std::nullopt, {}, {});
    auto* picker = child<QComboBox>(trade, "esppPlanPicker");
    ASSERT_NE(picker, nullptr);
    // The plan is the second entry; the first is there whether or not an account has plans to
    // offer.
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(1), "ACME ESPP (ACME)");
}

TEST_F(ESPPViewTest, ThePortfolioShowsTheDashboardOnItsSecondEquityPage) {
    savePlan();
    PortfolioView portfolio(fixture.state(), fixture.vault(), std::nullopt);
    portfolio.resize(1100, 800);
    portfolio.show();
    portfolio.setSelectedTab(PortfolioView::Tab::stockGrants);
    EXPECT_EQ(portfolio.findChild<ESPPView*>(), nullptr); // made only when its page is chosen
    auto* segments = portfolio.findChild<QTabBar*>(QStringLiteral("equitySegments"));
    ASSERT_NE(segments, nullptr);
    // Changing the segment must build the dashboard right away, as it is looked up without
    // waiting. It is made by the portfolio and not by showView(), so it does not get the fixed
    // day; only the number of plans is checked.
    segments->setCurrentIndex(1);
    auto* view = portfolio.findChild<ESPPView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitForLoads(*view, 1));
    EXPECT_EQ(view->summary().plans.size(), 1U);
}
