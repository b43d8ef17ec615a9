/*
 * Checks how replies from Yahoo's chart address become security look-ups and price histories,
 * first on literal JSON and then over HTTP against a server on the loopback interface. The parsing
 * tests build a reply with metaReply or chartReply and compare the static parsers' whole result,
 * so an extra, missing or reordered point fails. The network tests register answers by exact path
 * and query, which also pins down how a symbol is cleaned, encoded and paired with a bar interval.
 * Throughout, a symbol that does not exist (LedraError) is kept apart from a service that fails or
 * answers nonsense (ServiceError).
 */
#include "Services/Investments/YahooZozozirQuoteProvider.h"

#include "Persistence/LedraError.h"

#include "LoopbackHttpServer.h"

#include <QElapsedTimer>
#include <QTimeZone>

#include <gtest/gtest.h>

using ledra::FetchedQuotePoint;
using ledra::LedraError;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::SecurityLookupResult;
using ledra::SecurityType;
using ledra::YahooZozozirQuoteProvider;
using ledra::testing::httpResponse;
using ledra::testing::LoopbackHttpServer;

namespace {

// Takes bare members without their braces, for example "symbol":5; the braces of the meta object
// are added here.
QByteArray metaReply(const QByteArray& metaMembers) {
    return R"({"chart":{"result":[{"meta":{)" + metaMembers + R"(}}],"error":null}})";
}

// The three arguments are pasted in as raw JSON, so a case can put a value of the wrong type in
// any of them, such as 1 where an array of timestamps belongs. Unlike metaReply, meta brings its
// own braces.
QByteArray chartReply(const QByteArray& timestamps, const QByteArray& closes, const QByteArray& meta = "{}") {
    return R"({"chart":{"result":[{"meta":)" + meta + R"(,"timestamp":)" + timestamps +
           R"(,"indicators":{"quote":[{"close":)" + closes + "}]}}]}}";
}

// Raw money counts ten-thousandths: price(100312) is 10.0312.
MoneyAmount price(std::int64_t raw) { return MoneyAmount::fromRaw(raw); }
// A refused bar still yields a point, with the reason set and its other members left at their
// defaults, so it keeps its place in the expected list.
const FetchedQuotePoint kRefusedPrice{.refusal = FetchedQuotePoint::Refusal::price};
const FetchedQuotePoint kRefusedTime{.refusal = FetchedQuotePoint::Refusal::time};

} // namespace

// The name falls back from longName to shortName to the symbol, the type to stock and the currency
// to USD. A symbol in the reply wins over the requested one and is put in upper case, while the
// currency keeps the case it came in.
TEST(YahooZozozirQuoteProviderTest, LookupJSONReadsMetaWithFallbacks) {
    struct Case {
        const char* name;
        QByteArray meta;
        SecurityLookupResult expected;
    };
    // 10.03125 and 10.09375 are exact in binary and lie halfway between two steps of money, so
    // they show that halves round to the even neighbour: 100312.5 becomes 100312 and 100937.5
    // becomes 100938. A price of zero or below counts as no price.
    const std::vector<Case> cases = {
        {"full",
         R"("symbol":"aapl","longName":"Apple Inc.","shortName":"Apple","instrumentType":"EQUITY",)"
         R"("regularMarketPrice":10.03125,"currency":"usd")",
         {"AAPL", "Apple Inc.", SecurityType::stock, price(100312), "usd"}},
        {"short name, etf in lower case",
         R"("shortName":"Vanguard","instrumentType":"etf","regularMarketPrice":10.09375)",
         {"BRK.B", "Vanguard", SecurityType::etf, price(100938), "USD"}},
        {"no names, zero price",
         R"("instrumentType":"MUTUALFUND","regularMarketPrice":0)",
         {"BRK.B", "BRK.B", SecurityType::mutualFund, std::nullopt, "USD"}},
        {"nulls are absent",
         R"("symbol":null,"longName":null,"shortName":"S","regularMarketPrice":null,"currency":null)",
         {"BRK.B", "S", SecurityType::stock, std::nullopt, "USD"}},
        {"index, negative price",
         R"("instrumentType":"INDEX","regularMarketPrice":-3)",
         {"BRK.B", "BRK.B", SecurityType::index, std::nullopt, "USD"}},
        {"money market",
         R"("instrumentType":"MONEYMARKET")",
         {"BRK.B", "BRK.B", SecurityType::cashEquivalent, std::nullopt, "USD"}},
        {"unknown type", R"("instrumentType":"FUTURE")", {"BRK.B", "BRK.B", SecurityType::stock, std::nullopt, "USD"}},
    };
    // The requested symbol is BRK.B throughout, so AAPL in the first case can only come from the
    // reply.
    for (const Case& c : cases)
        EXPECT_EQ(YahooZozozirQuoteProvider::parseLookupJSON(metaReply(c.meta), QStringLiteral("BRK.B")), c.expected)
            << c.name;
}

// Separates two outcomes: well-formed JSON that holds no usable result means the symbol is
// unknown, whereas a malformed reply is the service's failure and says nothing about the symbol.
TEST(YahooZozozirQuoteProviderTest, LookupJSONFailures) {
    for (const QByteArray& notFound :
         {QByteArray("{}"), QByteArray(R"({"chart":{}})"), QByteArray(R"({"chart":{"result":[]}})"),
          QByteArray(R"({"chart":{"result":null}})"), QByteArray(R"({"chart":{"result":[{}]}})")}) {
        // A try block rather than EXPECT_THROW, because the error's content is compared and not
        // just its type.
        try {
            (void)YahooZozozirQuoteProvider::parseLookupJSON(notFound, QStringLiteral("XYZ"));
            // ADD_FAILURE does not leave the function, so the remaining replies are still tried.
            ADD_FAILURE() << notFound.toStdString();
        } catch (const LedraError& error) {
            EXPECT_EQ(error, LedraError::securityNotFound(QStringLiteral("XYZ")));
        }
    }
    // A member of the wrong type, or no JSON at all, fails the whole reply.
    for (const QByteArray& mistyped :
         {metaReply(R"("symbol":5)"), metaReply(R"("regularMarketPrice":"12.5")"), QByteArray(R"({"chart":[]})"),
          QByteArray(R"({"chart":{"result":[1]}})"), QByteArray("not json"), QByteArray("[]"), QByteArray()})
        EXPECT_THROW((void)YahooZozozirQuoteProvider::parseLookupJSON(mistyped, QStringLiteral("XYZ")),
                     YahooZozozirQuoteProvider::ServiceError)
            << mistyped.toStdString();
}

// Timestamps and closes are paired by position up to the end of the shorter list. A null close is
// a bar without a trade price and disappears; a close that money cannot hold, or a time without a
// calendar day, leaves a refused point behind so that it can be counted.
TEST(YahooZozozirQuoteProviderTest, ChartJSONPoints) {
    // 2025-06-09 14:30 UTC, 2025-06-10 14:30 UTC, ...
    const QByteArray days = "[1749479400,1749565800,1749652200,1749738600,1749825000]";
    struct Case {
        const char* name;
        QByteArray reply;
        std::vector<FetchedQuotePoint> expected;
    };
    // In the first case five timestamps meet four closes: the second bar is null and vanishes, -1
    // is refused, and the fifth timestamp has no partner. In the third, 0.0001 is one raw step and
    // is kept, and 0.00015 rounds to two.
    const std::vector<Case> cases = {
        {"surplus timestamp, null in the middle",
         chartReply(days, "[10.03125,null,10.09375,-1]"),
         {{LocalDate(2025, 6, 9), price(100312)}, {LocalDate(2025, 6, 11), price(100938)}, kRefusedPrice}},
        {"zero refused, surplus close ignored", chartReply("[1749479400]", "[0,5,6]"), {kRefusedPrice}},
        // The smallest step of money is 0.0001: anything below it would be stored as zero.
        {"prices the vault cannot hold",
         chartReply(days, "[0.00004,1e-300,1e300,0.0001,0.00015]"),
         {kRefusedPrice, kRefusedPrice, kRefusedPrice, {LocalDate(2025, 6, 12), price(1)},
          {LocalDate(2025, 6, 13), price(2)}}},
        // 1e15 s is past any calendar, 3e11 s in the year 11476, -7e10 s before the year 1 and
        // 253402300800 s the first moment of the year 10000.
        {"times that name no day",
         chartReply("[1e15,3e11,-7e10,253402300800,1749479400]", "[1,2,3,4,5]"),
         {kRefusedTime, kRefusedTime, kRefusedTime, kRefusedTime, {LocalDate(2025, 6, 9), price(50000)}}},
        {"empty result", R"({"chart":{"result":[]}})", {}},
        {"no indicators", R"({"chart":{"result":[{"timestamp":[1]}]}})", {}},
        {"empty quote", R"({"chart":{"result":[{"timestamp":[1],"indicators":{"quote":[]}}]}})", {}},
        {"nothing", "{}", {}},
        // 23:30 UTC on the 9th is already the 10th at an exchange eight hours ahead.
        {"exchange offset",
         chartReply("[1749511800]", "[1]", R"({"gmtoffset":28800})"),
         {{LocalDate(2025, 6, 10), price(10000)}}},
        {"utc without offset", chartReply("[1749511800]", "[1]"), {{LocalDate(2025, 6, 9), price(10000)}}},
        {"two bars on one day both kept",
         chartReply("[1749479400,1749480000]", "[1,2]"),
         {{LocalDate(2025, 6, 9), price(10000)}, {LocalDate(2025, 6, 9), price(20000)}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YahooZozozirQuoteProvider::parseChartJSON(c.reply), c.expected) << c.name;

    // A null is tolerated among the closes but not among the timestamps. One value of the wrong
    // type rejects the whole reply, so no partial history comes out of it.
    for (const QByteArray& mistyped : {chartReply("[1,null]", "[1,2]"), chartReply("[1]", R"(["1"])"),
                                       chartReply("1", "[1]"), chartReply("[1]", "[1]", "[]"), QByteArray("{")})
        EXPECT_THROW((void)YahooZozozirQuoteProvider::parseChartJSON(mistyped), YahooZozozirQuoteProvider::ServiceError)
            << mistyped.toStdString();
}

// The clock is passed in, which keeps the outcome independent of the day the test runs.
TEST(YahooZozozirQuoteProviderTest, ChartBarsAfterTheExchangesTomorrowAreRefused) {
    // The clock reads 2027-01-10 03:00 UTC: 2027-01-09 22:00 in New York (UTC-5), 2027-01-10 12:00
    // in Tokyo (UTC+9). A bar up to the exchange's tomorrow is kept; a later one, and the first
    // moment of the year 10000 (which New York's offset turns into 9999-12-31), are refused.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1799550000, QTimeZone::utc());
    struct Case {
        const char* name;
        QByteArray meta;
        QByteArray timestamps;
        std::vector<FetchedQuotePoint> expected;
    };
    // In UTC the clock already shows the 10th, so a limit counted in UTC would also keep New
    // York's bar of the 11th. Counted at the exchange, New York's tomorrow is the 10th and Tokyo's
    // the 11th, and the fourth bar is refused in both.
    const std::vector<Case> cases = {
        // 14:30 UTC on 2027-01-08, -09, -10, -11 and 2028-01-09: 09:30 in New York.
        {"New York",
         R"({"gmtoffset":-18000})",
         "[1799418600,1799505000,1799591400,1799677800,1831041000,253402300800]",
         {{LocalDate(2027, 1, 8), price(10000)},
          {LocalDate(2027, 1, 9), price(20000)},
          {LocalDate(2027, 1, 10), price(30000)},
          kRefusedTime,
          kRefusedTime,
          kRefusedTime}},
        // 00:00 UTC on 2027-01-09, -10, -11, -12 and 2028-01-10: 09:00 in Tokyo.
        {"Tokyo",
         R"({"gmtoffset":32400})",
         "[1799452800,1799539200,1799625600,1799712000,1831075200,253402300800]",
         {{LocalDate(2027, 1, 9), price(10000)},
          {LocalDate(2027, 1, 10), price(20000)},
          {LocalDate(2027, 1, 11), price(30000)},
          kRefusedTime,
          kRefusedTime,
          kRefusedTime}},
    };
    // Six different closes tie each kept price to its own bar, so a shift between the two lists
    // would show.
    for (const Case& c : cases)
        EXPECT_EQ(YahooZozozirQuoteProvider::parseChartJSON(chartReply(c.timestamps, "[1,2,3,4,5,6]", c.meta), now),
                  c.expected)
            << c.name;
}

// The answers below are keyed by the encoded address. A look-up asks for five daily bars' range,
// and fetchHistory passes its range on and derives the interval from it.
TEST(YahooZozozirQuoteProviderTest, RequestsOverTheNetwork) {
    LoopbackHttpServer server;
    server.answer("/v8/chart/BRK.B?range=5d&interval=1d", httpResponse(200, metaReply(R"("longName":"Berkshire")")));
    server.answer("/v8/chart/%5EGSPC?range=5d&interval=1d", httpResponse(200, metaReply(R"("symbol":"^gspc")")));
    // The slash has to travel as %2F; sent as it is, it would split the symbol into two path
    // segments.
    server.answer("/v8/chart/A%2FB%20C?range=max&interval=1wk", httpResponse(200, chartReply("[1749479400]", "[2]")));
    // This answer and the next arrive with status 200 but hold no usable chart, so the failure has
    // to come from parsing the body and not from the status.
    server.answer("/v8/chart/AAA?range=1y&interval=1d", httpResponse(200, "{\"chart\":5}"));
    server.answer("/v8/chart/EMPTY?range=1mo&interval=1d", httpResponse(200, ""));
    YahooZozozirQuoteProvider provider(QUrl(server.base() + QStringLiteral("/v8/chart/")));

    // The reply names no symbol, so BRK.B is the typed text after trimming and upper-casing.
    const SecurityLookupResult brk = provider.lookup(QStringLiteral("  brk.b \n"));
    EXPECT_EQ(brk.symbol, QStringLiteral("BRK.B"));
    EXPECT_EQ(brk.name, QStringLiteral("Berkshire"));
    EXPECT_EQ(provider.lookup(QStringLiteral("^gspc")).symbol, QStringLiteral("^GSPC"));
    EXPECT_EQ(provider.fetchHistory(QStringLiteral("A/B C"), QStringLiteral("max")),
              (std::vector<FetchedQuotePoint>{{LocalDate(2025, 6, 9), price(20000)}}));
    EXPECT_THROW((void)provider.fetchHistory(QStringLiteral("AAA"), QStringLiteral("1y")),
                 YahooZozozirQuoteProvider::ServiceError);
    EXPECT_THROW((void)provider.fetchHistory(QStringLiteral("EMPTY"), QStringLiteral("1mo")),
                 YahooZozozirQuoteProvider::ServiceError);

    // A 404 and a symbol that is no path segment both say the symbol was not found, as sent.
    const auto notFound = [&](const std::function<void()>& call, const QString& symbol) {
        try {
            call();
            ADD_FAILURE() << symbol.toStdString();
        } catch (const LedraError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Security not found (%1).").arg(symbol));
        }
    };
    // lookup reports the cleaned symbol, NOPE, while fetchHistory further down reports the text
    // exactly as it was passed, nope.
    notFound([&] { (void)provider.lookup(QStringLiteral(" nope ")); }, QStringLiteral("NOPE"));
    // A server that limits requests or fails is the service's failure, not the symbol's.
    server.answer("/v8/chart/BUSY?range=5d&interval=1d", httpResponse(429, "slow down"));
    server.answer("/v8/chart/DOWN?range=5d&interval=1d", httpResponse(500, "oops"));
    server.answer("/v8/chart/GONE?range=1mo&interval=1d", httpResponse(503, "later"));
    // The counterpart of notFound: it catches only ServiceError and compares the sentence meant
    // for the user. Status 429 has wording of its own; 500 and 503 share one sentence apart from
    // the number.
    const auto serviceFailed = [&](const std::function<void()>& call, const QString& sentence) {
        try {
            call();
            ADD_FAILURE() << sentence.toStdString();
        } catch (const YahooZozozirQuoteProvider::ServiceError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), sentence);
        }
    };
    serviceFailed([&] { (void)provider.lookup(QStringLiteral("busy")); },
                  QStringLiteral("The quote service is limiting requests (HTTP 429) and answered none for BUSY. Wait "
                                 "a few minutes and try again."));
    serviceFailed([&] { (void)provider.lookup(QStringLiteral("DOWN")); },
                  QStringLiteral("The quote service failed (HTTP 500) and answered nothing for DOWN. Try again "
                                 "later."));
    serviceFailed([&] { (void)provider.fetchHistory(QStringLiteral("GONE"), QStringLiteral("1mo")); },
                  QStringLiteral("The quote service failed (HTTP 503) and answered nothing for GONE. Try again "
                                 "later."));
    notFound([&] { (void)provider.fetchHistory(QStringLiteral("nope"), QStringLiteral("1mo")); },
             QStringLiteral("nope"));
    notFound([&] { (void)provider.lookup(QStringLiteral("   ")); }, QStringLiteral("   "));
    // In a URL the segments "." and ".." mean a place in the path, so resolving them would lead to
    // another address. The unchanged request count shows that they are turned down before anything
    // is sent.
    const qsizetype requestsBefore = server.requests().size();
    notFound([&] { (void)provider.lookup(QStringLiteral("..")); }, QStringLiteral(".."));
    notFound([&] { (void)provider.fetchHistory(QStringLiteral("."), QStringLiteral("1mo")); }, QStringLiteral("."));
    EXPECT_EQ(server.requests().size(), requestsBefore);
}

TEST(YahooZozozirQuoteProviderTest, LookupIsBoundedAsAWhole) {
    // A server that sends a byte every 20 ms never trips the no-data timeout: the look-up still
    // ends at its own bound, not at the 60 s of a request without one.
    LoopbackHttpServer server;
    server.drip("/v8/chart/SLOW?range=5d&interval=1d");
    YahooZozozirQuoteProvider provider(QUrl(server.base() + QStringLiteral("/v8/chart/")));
    // Started right before the call, so the measured time covers the whole look-up including the
    // connection.
    QElapsedTimer clock;
    clock.start();
    try {
        (void)provider.lookup(QStringLiteral("SLOW"));
        ADD_FAILURE() << "the look-up returned";
    } catch (const YahooZozozirQuoteProvider::ServiceError& error) {
        // The flag is what sets a time-out apart from other service failures.
        EXPECT_TRUE(error.timedOut());
    }
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), YahooZozozirQuoteProvider::kLookupTimeoutMs * 9 / 10);
    // 45 s leaves room for a slow machine and still lies below the 60 s at which a request without
    // its own bound would end.
    EXPECT_LT(clock.elapsed(), 45 * 1000);
}

// requestAddress builds the address without sending anything, so the real host can be checked
// offline.
TEST(YahooZozozirQuoteProviderTest, DefaultAddressIsHttpsAndIntervalFollowsRange) {
    YahooZozozirQuoteProvider provider;
    EXPECT_EQ(provider.requestAddress(QStringLiteral("^GSPC"), QStringLiteral("?range=1mo&interval=1d"))->toString(),
              QStringLiteral("https://query1.finance.yahoo.com/v8/finance/chart/%5EGSPC?range=1mo&interval=1d"));
    EXPECT_EQ(provider.providerName(), QStringLiteral("yahoo"));
    for (const char* weekly : {"5y", "10y", "max"})
        EXPECT_EQ(YahooZozozirQuoteProvider::intervalForRange(QString::fromLatin1(weekly)), QStringLiteral("1wk"));
    // The comparison is exact: MAX in capitals and an empty range are not among the weekly ranges
    // and fall back to daily bars.
    for (const char* daily : {"1y", "1mo", "5d", "MAX", ""})
        EXPECT_EQ(YahooZozozirQuoteProvider::intervalForRange(QString::fromLatin1(daily)), QStringLiteral("1d"));
}
