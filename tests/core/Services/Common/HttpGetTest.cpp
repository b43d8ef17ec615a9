/*
 * Runs HttpGet against a loopback server and checks the outcome, body and error text that come
 * back for plain answers, redirects, oversized bodies, slow or silent servers and stop requests.
 * The tests register paths on a fresh LoopbackHttpServer and fetch with limits given by position:
 * how long a silent server is waited for in milliseconds, the largest body in bytes, and the
 * longest total time in milliseconds. fetch returns one result, while fetchAll passes results to a
 * callback in the order they finish, with the request's index to tell them apart.
 */
#include "Services/Common/HttpGet.h"

#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stop_token>

using ledra::HttpGet;
using ledra::HttpGetLimits;
using ledra::HttpGetResult;
using ledra::testing::httpResponse;
using ledra::testing::LoopbackHttpServer;
using Outcome = HttpGetResult::Outcome;

TEST(HttpGetTest, AnswersByStatusSizeAndAddress) {
    LoopbackHttpServer server;
    server.answer("/ok", httpResponse(200, "hello"));
    server.answer("/created", httpResponse(201, "made"));
    server.answer("/missing", httpResponse(404, "no"));
    server.answer("/big", httpResponse(200, QByteArray(4096, 'a')));
    server.answer("/to-file", httpResponse(302, "", "Location: file:///etc/passwd\r\n"));
    server.answer("/to-ok", httpResponse(301, "", "Location: /ok\r\n"));
    // The cloud metadata service on the local link: refused like file:, nothing sent there.
    server.answer("/to-metadata", httpResponse(302, "", "Location: http://169.254.169.254/latest/meta-data/\r\n"));
    server.answer("/to-link-local-v6", httpResponse(307, "", "Location: http://[fe80::1]/x\r\n"));
    // Chain of seven redirects, /hop0 to /hop6, that ends at /hop7. Starting at /hop0 follows
    // seven and is refused, starting at /hop2 follows five and succeeds, so the table below pins
    // the redirect limit from both sides.
    for (int hop = 0; hop < 7; ++hop)
        server.answer("/hop" + QByteArray::number(hop),
                      httpResponse(302, "", "Location: /hop" + QByteArray::number(hop + 1) + "\r\n"));
    server.answer("/hop7", httpResponse(200, "far"));
    server.answer("/hop2x", httpResponse(302, "", "Location: /hop2\r\n"));
    server.answer("/no-status", "garbage without a status line\r\n\r\n");

    // The 4096 bytes of /big are four times this cap of 1024, while the other bodies stay far
    // below it.
    const HttpGetLimits limits{2000, 1024, 5000};
    struct Case {
        QUrl url;
        Outcome outcome;
        QByteArray body;
    };
    // A row that does not end in ok expects an empty body: the text of the 404 page and the part
    // of /big already received must not reach the caller.
    const std::vector<Case> cases = {
        {server.url("/ok"), Outcome::ok, "hello"},
        {server.url("/created"), Outcome::ok, "made"},
        {server.url("/missing"), Outcome::badStatus, {}},
        {server.url("/big"), Outcome::tooLarge, {}},
        {server.url("/to-file"), Outcome::refusedAddress, {}},
        {server.url("/to-ok"), Outcome::ok, "hello"},
        {server.url("/to-metadata"), Outcome::refusedAddress, {}},
        {server.url("/to-link-local-v6"), Outcome::refusedAddress, {}},
        {QUrl(QStringLiteral("http://169.254.169.254/latest/meta-data/")), Outcome::refusedAddress, {}},
        {QUrl(QStringLiteral("http://[::ffff:169.254.169.254]/")), Outcome::refusedAddress, {}},
        {server.url("/hop0"), Outcome::refusedAddress, {}},
        {server.url("/hop2"), Outcome::ok, "far"},
        {QUrl(QStringLiteral("file:///etc/hostname")), Outcome::refusedAddress, {}},
        {QUrl(QStringLiteral("ftp://127.0.0.1/x")), Outcome::refusedAddress, {}},
    };
    for (const Case& c : cases) {
        const HttpGetResult result = HttpGet::fetch(c.url, limits);
        EXPECT_EQ(result.outcome, c.outcome) << c.url.toString().toStdString() << " " << result.errorText.toStdString();
        EXPECT_EQ(result.body, c.body) << c.url.toString().toStdString();
    }
    // Just the failure is pinned here, not which outcome it gets.
    const HttpGetResult noStatus = HttpGet::fetch(server.url("/no-status"), limits);
    EXPECT_FALSE(noStatus.ok());
    // The HTTP status stays readable in the result even when the outcome is badStatus.
    EXPECT_EQ(HttpGet::fetch(server.url("/missing"), limits).status, 404);
    // Every request names the one User-Agent.
    for (const QByteArray& request : server.requests())
        EXPECT_TRUE(request.contains(QByteArray("User-Agent: ") + HttpGet::kUserAgent)) << request.toStdString();
}

TEST(HttpGetTest, EndlessDripEndsAtDeadlineAndDoesNotHoldOthers) {
    LoopbackHttpServer server;
    server.drip("/slow");
    server.answer("/ok", httpResponse(200, "fine"));
    QElapsedTimer clock;
    clock.start();
    std::vector<std::pair<std::size_t, HttpGetResult>> seen;
    // The drip keeps sending, so the 5000 ms limit on silence does not end it; the 400 ms total
    // does. Index 0 is the drip and index 1 the quick answer.
    HttpGet::fetchAll({{server.url("/slow"), HttpGetLimits{5000, 1024 * 1024, 400}},
                       {server.url("/ok"), HttpGetLimits{5000, 1024 * 1024, 400}}},
                      [&](std::size_t index, HttpGetResult result) { seen.emplace_back(index, std::move(result)); });
    ASSERT_EQ(seen.size(), 2U);
    // The quick one finishes first; the drip is cut at its deadline, long before it would end.
    EXPECT_EQ(seen[0].first, 1U);
    EXPECT_TRUE(seen[0].second.ok());
    EXPECT_EQ(seen[1].first, 0U);
    EXPECT_EQ(seen[1].second.outcome, Outcome::timedOut);
    // The bound lies below the 5000 ms limit on silence, so passing shows that the total deadline
    // ended the drip.
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST(HttpGetTest, SilentServerTimesOut) {
    LoopbackHttpServer server;
    server.silence("/quiet");
    QElapsedTimer clock;
    clock.start();
    // Here the first limit is the short one: 300 ms of silence must end the fetch, long before the
    // 10 s total.
    EXPECT_EQ(HttpGet::fetch(server.url("/quiet"), HttpGetLimits{300, 1024, 10000}).outcome, Outcome::timedOut);
    EXPECT_LT(clock.elapsed(), 5000);
}

// The drip has no end to wait for, so the cap of 8 bytes has to be checked while data arrives
// rather than on a finished body.
TEST(HttpGetTest, DripBeyondTheCapIsAbortedAsTooLarge) {
    LoopbackHttpServer server;
    server.drip("/slow");
    const HttpGetResult result = HttpGet::fetch(server.url("/slow"), HttpGetLimits{5000, 8, 10000});
    EXPECT_EQ(result.outcome, Outcome::tooLarge);
}

TEST(HttpGetTest, AnAnswerThatWouldDecompressBeyondTheLimitFailsWithAWholeSentence) {
    // 64 MiB of zeros in some 64 KiB: Qt's safety check stops it, with a reason it leaves empty.
    const QByteArray bomb = qCompress(QByteArray(64 * 1024 * 1024, '\0'), 9).mid(4);
    LoopbackHttpServer server;
    server.answer("/bomb", httpResponse(200, bomb, "Content-Encoding: deflate\r\n"));
    // The cap of 100 MiB is above the 64 MiB the body would unpack to, so the size limit is not
    // what fails this fetch.
    const HttpGetResult result = HttpGet::fetch(server.url("/bomb"), HttpGetLimits{5000, 100 * 1024 * 1024, 20000});
    EXPECT_FALSE(result.ok());
    // A message built as a prefix, a colon and an empty reason would end in ": ".
    EXPECT_FALSE(result.errorText.endsWith(QStringLiteral(": "))) << result.errorText.toStdString();
    EXPECT_TRUE(result.errorText.endsWith(u'.')) << result.errorText.toStdString();
}

// The stop ends the wait from the thread that asks for it, with no event sent to the waiting thread
// (none arrives once the application object is going, when the global pool is waited for): a
// silent server with a minute's limits is abandoned, a quick one keeps its answer, and a fetch whose
// stop came first sends nothing.
TEST(HttpGetTest, AStopAbandonsTheGetsStillRunningAndOneStoppedFirstSendsNothing) {
    LoopbackHttpServer server;
    server.silence("/quiet");
    server.answer("/ok", httpResponse(200, "fine"));
    const HttpGetLimits minute{60'000, 1024, 60'000};
    for (const bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst);
        // Both rounds share one server and its request log, so the second round compares against
        // the count at its start.
        const qsizetype asked = server.requests().size();
        std::stop_source stop;
        if (stopFirst)
            stop.request_stop();
        std::vector<std::pair<std::size_t, HttpGetResult>> seen;
        // The worker writes these two while this thread polls them, hence the atomics. The plain
        // vector seen is read here only after the worker has been waited for.
        std::atomic<int> arrived = 0;
        std::atomic<bool> done = false;
        // fetchAll blocks until its requests end, so it runs on a worker and leaves this thread
        // free to drive the server's events.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            HttpGet::fetchAll(
                {{server.url("/ok"), minute}, {server.url("/quiet"), minute}},
                [&](std::size_t index, HttpGetResult result) {
                    seen.emplace_back(index, result);
                    ++arrived;
                },
                stop.get_token());
            done = true;
        }));
        worker->start();
        // The server runs on this thread; the stop is asked once the quick answer has arrived and
        // the server holds the silent request.
        QDeadlineTimer deadline(30'000);
        while (!done && !deadline.hasExpired()) {
            if (!stopFirst && arrived == 1 && server.requestPaths().contains("/quiet"))
                stop.request_stop();
            // Without this the server would answer nothing and the loop would run to its deadline.
            // Repeated stop requests in the loop have no further effect.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        ASSERT_TRUE(worker->wait(QDeadlineTimer(30'000)));
        ASSERT_EQ(seen.size(), 2U);
        if (stopFirst) {
            // An unchanged count shows that neither address was contacted.
            EXPECT_EQ(server.requests().size(), asked);
            for (const auto& [index, result] : seen)
                EXPECT_EQ(result.errorText, QStringLiteral("The request was stopped.")) << index;
            continue;
        }
        EXPECT_EQ(seen[0].first, 0U);
        EXPECT_TRUE(seen[0].second.ok());
        EXPECT_EQ(seen[1].first, 1U);
        // A stop is reported as transportFailed and is told apart by its text.
        EXPECT_EQ(seen[1].second.outcome, Outcome::transportFailed);
        EXPECT_EQ(seen[1].second.errorText, QStringLiteral("The request was stopped."));
    }
}
