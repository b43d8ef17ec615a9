/*
 * Runs the online quote hooks against a loopback HTTP server that stands in for the chart service,
 * then checks what reaches the vault, the sheets and the messages of the application state. A test
 * stores securities, sets up one answer per request path, and starts a refresh, lookup or download
 * either through a shown portfolio view or straight on the hooks. Answers come back through the
 * event loop, so a test waits for a visible effect before it reads any result. The reply helpers
 * build the JSON. The server usually shares the test's thread, and gets its own only where that
 * thread has to block.
 */
#include "AppTestSupport.h"

#include "App/Investments/InvestmentQuoteHooks.h"
#include "App/StateOwnedTasks.h"
#include "Models/Investments/Security.h"
#include "Services/Investments/InvestmentService.h"
#include "Views/Investments/InvestmentTransactionSheet.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/Investments/SecurityChartSheet.h"
#include "Views/Investments/SecurityEditorSheet.h"

#include "LoopbackHttpServer.h"

#include <QLineEdit>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace quillfen;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::testing::httpResponse;
using ledra::testing::LoopbackHttpServer;
using quillfen::testing::AppStateFixture;

namespace {

// One close a day from 2025-06-09 on, in the chart service's reply.
QByteArray chartReply(const QList<QByteArray>& closes) {
    // The stamps and the closes are parallel lists, so both must have the same length. For two
    // closes the stamps are 1749479400 and 1749565800, which puts the second close on 2025-06-10.
    QList<QByteArray> stamps;
    for (qsizetype day = 0; day < closes.size(); ++day)
        stamps.append(QByteArray::number(1749479400 + day * 86400));
    // The closes are pasted in as bare JSON tokens: "101.25" becomes a number and "null" becomes a
    // JSON null, which is how a test describes a day without a close.
    return R"({"chart":{"result":[{"meta":{},"timestamp":[)" + stamps.join(',') +
           R"(],"indicators":{"quote":[{"close":[)" + closes.join(',') + "]}]}}]}}";
}

// Takes the members of the "meta" object without their braces. The reply has neither timestamps
// nor closes, so whatever a lookup shows must come from these members.
QByteArray lookupReply(const QByteArray& metaMembers) {
    return R"({"chart":{"result":[{"meta":{)" + metaMembers + R"(}}],"error":null}})";
}

// The loopback server on a thread of its own, for a test whose main thread must block while a
// request is answered (the state waits for a running refresh when its vault is replaced).
class ServerThread {
public:
    // The anchor has to move before the first call, because a blocking call to an object on the
    // calling thread would deadlock. The server is created on its own thread, where any Qt objects
    // it makes then belong. Since the call blocks, setUp has registered its answers before a test
    // can ask for the address.
    explicit ServerThread(const std::function<void(LoopbackHttpServer&)>& setUp) {
        m_thread.start();
        m_anchor->moveToThread(&m_thread);
        call([&] {
            m_server = std::make_unique<LoopbackHttpServer>();
            setUp(*m_server);
        });
    }
    // The server is destroyed on the thread that created it, while that thread's event loop still
    // runs. The wait comes last because destroying a QThread that is still running is a fatal
    // error.
    ~ServerThread() {
        call([&] { m_server.reset(); });
        QMetaObject::invokeMethod(m_anchor, &QObject::deleteLater);
        m_thread.quit();
        m_thread.wait();
    }

    // Capturing the local by reference works because the call returns only after the server's
    // thread has filled it.
    [[nodiscard]] QString base() {
        QString base;
        call([&] { base = m_server->base(); });
        return base;
    }
    // Copies the list on the server's thread, so reading it never races with a request that is
    // just arriving.
    [[nodiscard]] QList<QByteArray> requestPaths() {
        QList<QByteArray> paths;
        call([&] { paths = m_server->requestPaths(); });
        return paths;
    }

private:
    // Runs the work on the server's thread and blocks until it is done. It must not be used from
    // within that thread, where it would wait for itself.
    void call(const std::function<void()>& work) {
        QMetaObject::invokeMethod(m_anchor, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    // Holds no data and only tells Qt which thread is to run the work. It has no parent, since an
    // object with a parent cannot be moved to another thread.
    QObject* m_anchor = new QObject;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

// Gives each test a fresh state and vault with one investment account, along with the steps most
// tests share: storing a security, showing the view and looking for unfinished jobs.
class InvestmentQuoteHooksTest : public ::testing::Test {
protected:
    AppStateFixture fixture;

    void SetUp() override {
        (void)fixture.addAccount(QStringLiteral("Brokerage"), ledra::AccountType::investment,
                                 MoneyAmount::dollars(100));
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // account.
        ASSERT_TRUE(fixture.waitForAccounts(1));
    }

    // Passes the symbol for both text fields and returns the saved record, whose id the tests need
    // to fetch its prices.
    ledra::Security storeSecurity(const QString& symbol) {
        return fixture.vault().investments().saveSecurity(ledra::Security::make(
            ledra::newRecordId(), symbol, symbol, ledra::SecurityType::stock, ledra::AssetClass::usEquity,
            QStringLiteral("USD"), false, std::nullopt, QDateTime::currentDateTimeUtc()));
    }

    // The trailing slash matters: the symbol follows it directly, as in
    // "/v8/chart/VTI?range=1mo&interval=1d".
    static QUrl chartEndpoint(const QString& base) { return QUrl(base + QStringLiteral("/v8/chart/")); }

    // The hooks are set before the view is shown, and the view is returned only once it has a
    // snapshot to work on. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value. The caller owns the view and may destroy it early to close the screen.
    std::unique_ptr<PortfolioView> showView(const QUrl& endpoint) {
        auto view = std::make_unique<PortfolioView>(fixture.state(), fixture.vault(), std::nullopt);
        view->setQuoteHooks(InvestmentQuoteHooks::online(fixture.state(), endpoint));
        view->show();
        EXPECT_TRUE(AppStateFixture::waitFor([&] { return view->snapshot().has_value(); }));
        return view;
    }

    // Whether every job the state owns has finished and gone.
    [[nodiscard]] bool noJobsLeft() {
        // Looks at direct children only, so a job is found here just when the state itself is its
        // parent.
        const QObjectList children = fixture.state().children();
        return std::none_of(children.begin(), children.end(),
                            [](QObject* child) { return dynamic_cast<StateOwnedTasks*>(child) != nullptr; });
    }
};

} // namespace

// VTI has an answer with two closes while ZZZZ has none set up, which gives one updated and one
// failed symbol.
TEST_F(InvestmentQuoteHooksTest, RefreshStoresEveryPointAndReportsAfterTheScreenClosed) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    (void)storeSecurity(QStringLiteral("ZZZZ"));
    LoopbackHttpServer server;
    server.answer("/v8/chart/VTI?range=1mo&interval=1d", httpResponse(200, chartReply({"101.25", "102.5"})));
    auto view = showView(chartEndpoint(server.base()));

    view->refreshOnlineQuotes();
    // The busy flag must be set as soon as the call returns; otherwise the wait below could
    // succeed before the refresh had begun.
    EXPECT_TRUE(view->isUpdatingQuotes());
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !view->isUpdatingQuotes(); }));
    EXPECT_EQ(fixture.state().toastMessage().value_or(QString()), "Updated quotes for 1 symbol (1 failed)");
    const auto prices = fixture.vault().investments().fetchPrices(vti.id);
    ASSERT_EQ(prices.size(), 2u);
    // Prices come newest first, so the front one is the second close: 102.5 on 2025-06-10, stored
    // as 10250 cents.
    EXPECT_EQ(prices.front().date, LocalDate(2025, 6, 10));
    EXPECT_EQ(prices.front().price, MoneyAmount::cents(10250));
    EXPECT_EQ(prices.front().source, "yahoo");

    // The refresh belongs to the state: closing the screen while it runs still tells its outcome.
    fixture.state().clearToast();
    view->refreshOnlineQuotes();
    // No events are processed between the start and this line, so the view is gone before any
    // answer can be handled. The earlier toast was cleared, so the one awaited next must come from
    // this second refresh.
    view.reset();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return fixture.state().toastMessage().has_value(); }));
    EXPECT_EQ(*fixture.state().toastMessage(), "Updated quotes for 1 symbol (1 failed)");
    EXPECT_TRUE(AppStateFixture::waitFor([&] { return noJobsLeft(); }));
}

TEST_F(InvestmentQuoteHooksTest, LookUpFillsTheTradeSheetAndTheSecurityEditor) {
    LoopbackHttpServer server;
    server.answer("/v8/chart/VTI?range=5d&interval=1d",
                  httpResponse(200, lookupReply(R"("symbol":"VTI","longName":"Vanguard Total Stock Market ETF",)"
                                                R"("instrumentType":"ETF","regularMarketPrice":250.5)")));
    auto view = showView(chartEndpoint(server.base()));

    view->presentNewTrade();
    auto* trade = qobject_cast<InvestmentTransactionSheet*>(view->presentedSheet());
    ASSERT_NE(trade, nullptr);
    auto* ticker = trade->findChild<QLineEdit*>(QStringLiteral("tickerSymbol"));
    // The blanks and lower case are deliberate. The only answer is set up for "VTI", so the lookup
    // succeeds only if the text is trimmed and put in upper case before the request.
    ticker->setText(QStringLiteral(" vti "));
    trade->lookupTicker();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !trade->form().newSecurityName.isEmpty(); }));
    EXPECT_EQ(trade->form().newTickerSymbol, "VTI");
    EXPECT_EQ(trade->form().newSecurityName, "Vanguard Total Stock Market ETF");
    EXPECT_EQ(trade->form().newSecurityType, ledra::SecurityType::etf);
    // The service's 250.5 is shown with two decimals, as an amount would be typed.
    EXPECT_EQ(trade->form().priceText, "250.50");
    // A ticker the service does not know leaves the fields to the user.
    ticker->setText(QStringLiteral("nope"));
    // No answer is set up for this ticker. The message awaited below names it in upper case, as it
    // was asked for.
    trade->lookupTicker();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !trade->errorText().isEmpty(); }));
    EXPECT_EQ(trade->errorText(), "Could not look up \"NOPE\" online\u2014you can still enter the name and price "
                                  "manually.");
    // The trade sheet is dismissed unsaved so that the next presented sheet is the editor. The
    // single security counted at the end also shows that the trade sheet stored none.
    trade->reject();

    view->presentSecurityEditor(std::nullopt);
    auto* editor = qobject_cast<SecurityEditorSheet*>(view->presentedSheet());
    ASSERT_NE(editor, nullptr);
    editor->findChild<QLineEdit*>(QStringLiteral("securitySymbol"))->setText(QStringLiteral("vti"));
    editor->lookupTicker();
    auto* name = editor->findChild<QLineEdit*>(QStringLiteral("securityName"));
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !name->text().isEmpty(); }));
    EXPECT_EQ(editor->findChild<QLineEdit*>(QStringLiteral("manualPrice"))->text(), "250.50");
    // Saving stores two things, the security and the looked-up price. The reply carries no date,
    // and the price is filed under today as 25050 cents.
    editor->save();
    const auto securities = fixture.vault().investments().fetchAllSecurities();
    ASSERT_EQ(securities.size(), 1u);
    EXPECT_EQ(securities[0].name, "Vanguard Total Stock Market ETF");
    const auto prices = fixture.vault().investments().fetchPrices(securities[0].id);
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0].date, LocalDate::today());
    EXPECT_EQ(prices[0].price, MoneyAmount::cents(25050));
}

TEST_F(InvestmentQuoteHooksTest, DownloadStoresTheChosenRangeOrSaysThereIsNoFeed) {
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    const auto unknown = storeSecurity(QStringLiteral("ZZZZ"));
    LoopbackHttpServer server;
    server.answer("/v8/chart/VTI?range=1y&interval=1d", httpResponse(200, chartReply({"10", "11", "12.125"})));
    // An answer without a close is a history of nothing.
    server.answer("/v8/chart/ZZZZ?range=3mo&interval=1d", httpResponse(200, chartReply({"null", "null"})));
    auto view = showView(chartEndpoint(server.base()));

    view->presentPriceChart(vti, std::nullopt);
    auto* chart = qobject_cast<SecurityChartSheet*>(view->presentedSheet());
    ASSERT_NE(chart, nullptr);
    // The range is set before the download because it decides the request: one year asks for
    // "range=1y", the only path with an answer for VTI.
    chart->setRange(ChartTimeRange::oneYear);
    chart->downloadHistory();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return fixture.state().toastMessage().has_value(); }));
    EXPECT_EQ(*fixture.state().toastMessage(), "Loaded 3 historical price points for VTI");
    EXPECT_EQ(fixture.vault().investments().fetchPrices(vti.id).size(), 3u);
    // The open chart must show the new points as well, not just the vault.
    EXPECT_EQ(chart->model().allPrices.size(), 3u);
    chart->reject();

    fixture.state().clearToast();
    view->presentPriceChart(unknown, std::nullopt);
    // No range is chosen here, so the sheet asks with its initial one, which matches the
    // "range=3mo" path set up above. Its two null closes leave nothing to store, and that is
    // reported as a missing feed, not as an error.
    qobject_cast<SecurityChartSheet*>(view->presentedSheet())->downloadHistory();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return fixture.state().toastMessage().has_value(); }));
    EXPECT_EQ(*fixture.state().toastMessage(), "No online quote feed found for ZZZZ (manual prices still supported)");
    EXPECT_FALSE(fixture.state().errorMessage().has_value());
    EXPECT_TRUE(fixture.vault().investments().fetchPrices(unknown.id).empty());

    // A history that arrives but cannot be stored is the vault's failure, shown in "Notice".
    const auto gone = storeSecurity(QStringLiteral("GONE"));
    server.answer("/v8/chart/GONE?range=3mo&interval=1d", httpResponse(200, chartReply({"7", "8"})));
    fixture.state().clearToast();
    view->presentPriceChart(gone, std::nullopt);
    auto* stale = qobject_cast<SecurityChartSheet*>(view->presentedSheet());
    // The security is deleted behind the open sheet, which still holds it. The download therefore
    // gets a valid answer of two closes for an id that the vault no longer has.
    fixture.vault().investments().deleteSecurity(gone.id);
    stale->downloadHistory();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return fixture.state().errorMessage().has_value(); }));
    EXPECT_FALSE(fixture.state().errorMessage()->isEmpty());
    EXPECT_FALSE(fixture.state().toastMessage().has_value());
}

TEST_F(InvestmentQuoteHooksTest, AVaultReplacedMidRefreshStopsItAndDropsItsOutcome) {
    for (const char* symbol : {"AAA", "BBB", "CCC", "DDD", "EEE"})
        (void)storeSecurity(QString::fromLatin1(symbol));
    ServerThread server([](LoopbackHttpServer& s) {
        // Four requests run at once; these answers are still on their way when the vault is replaced.
        for (const char* symbol : {"AAA", "BBB", "CCC", "DDD"})
            s.answerAfter("/v8/chart/" + QByteArray(symbol) + "?range=1mo&interval=1d",
                          httpResponse(200, chartReply({"3", "4"})), 5000);
        // The fifth answer would come at once, so a refresh that carried on after the replacement
        // would show up as a fifth request path.
        s.answer("/v8/chart/EEE?range=1mo&interval=1d", httpResponse(200, chartReply({"5", "6"})));
    });
    int reports = 0;
    InvestmentQuoteHooks::online(fixture.state(), chartEndpoint(server.base()))
        .refreshQuotes(fixture.vault(), &fixture.state(), [&](const QuoteRefreshOutcome&) { ++reports; });
    // Waits until all four slots are taken, so the vault is replaced while every running request
    // is still unanswered.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return server.requestPaths().size() == 4; }));

    // The requests in flight are abandoned rather than waited for.
    fixture.attachInMemoryVault();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return noJobsLeft(); }));
    // Delivers whatever is still queued after the last job has gone, so that a late report would
    // be counted before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
    // Nothing more was asked once the vault began to go.
    QList<QByteArray> asked = server.requestPaths();
    // Requests that run at once may arrive in any order, so the paths are sorted before they are
    // compared as one text.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(QString::fromLatin1(asked.join(' ')),
              "/v8/chart/AAA?range=1mo&interval=1d /v8/chart/BBB?range=1mo&interval=1d "
              "/v8/chart/CCC?range=1mo&interval=1d /v8/chart/DDD?range=1mo&interval=1d");
    // The replacement vault must stay empty: nothing from the old vault's refresh may be written
    // into it.
    EXPECT_TRUE(fixture.vault().investments().fetchAllSecurities().empty());
}

TEST_F(InvestmentQuoteHooksTest, AServerThatNeverAnswersHoldsUpOnlyItsOwnSecurity) {
    const auto bnd = storeSecurity(QStringLiteral("BND"));
    (void)storeSecurity(QStringLiteral("SLOW"));
    const auto vti = storeSecurity(QStringLiteral("VTI"));
    LoopbackHttpServer server;
    server.answer("/v8/chart/BND?range=1mo&interval=1d", httpResponse(200, chartReply({"72.5"})));
    // The request is accepted but never answered, so only the limit of 300 passed to the hooks
    // below can end it.
    server.silence("/v8/chart/SLOW?range=1mo&interval=1d");
    server.answer("/v8/chart/VTI?range=1mo&interval=1d", httpResponse(200, chartReply({"101.25", "102.5"})));
    std::optional<QuoteRefreshOutcome> outcome;
    InvestmentQuoteHooks::online(fixture.state(), chartEndpoint(server.base()), 300)
        .refreshQuotes(fixture.vault(), &fixture.state(), [&](const QuoteRefreshOutcome& o) { outcome = o; });
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return outcome.has_value(); }));

    EXPECT_EQ(outcome->updatedSymbols, 2);
    // The silent symbol counts as a failure and is also listed by name, so three securities give
    // two updated, one failed and one slow.
    EXPECT_EQ(outcome->failedSymbols, 1);
    EXPECT_EQ(outcome->slowSymbols, std::vector<QString>{QStringLiteral("SLOW")});
    EXPECT_EQ(outcome->toastText(), "Updated quotes for 2 symbols (1 failed). No answer in time for SLOW.");
    EXPECT_EQ(fixture.vault().investments().fetchPrices(vti.id).size(), 2u);
    const auto bonds = fixture.vault().investments().fetchPrices(bnd.id);
    ASSERT_EQ(bonds.size(), 1u);
    EXPECT_EQ(bonds.front().price, MoneyAmount::cents(7250));
}
