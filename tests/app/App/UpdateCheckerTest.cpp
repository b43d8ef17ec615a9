/*
 * Checks the update check from the comparison of versions up to a full request over HTTP. The
 * first tests call the pure steps directly: comparing versions, choosing an outcome for a
 * manifest, decoding JSON and filtering addresses. The later ones point a checker at a small local
 * server with prepared responses and compare the outcome carried by its finished signal. Checker
 * and server share one thread, so a test has to run the event loop for either to make progress.
 * The constants for the running version, build and tax year are the baseline that the expected
 * outcomes depend on.
 */
#include "App/UpdateChecker.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using quillfen::RemoteVersionManifest;
using quillfen::UpdateChecker;
using quillfen::UpdateCheckOutcome;

namespace {

constexpr int kInstalledTaxYear = 2026;
// The cases are built around version 1.4.0 with build 7. Changing either value changes which
// manifests count as newer.
const QString kRunningVersion = QStringLiteral("1.4.0");
constexpr int kRunningBuild = 7;

// Each extra header must bring its own line end, because the text is placed directly before the
// blank line that closes the headers. The length is taken from the body, so the client knows where
// the answer ends.
QByteArray httpResponse(int status, const QByteArray& reason, const QByteArray& body,
                        const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

QByteArray manifestJson(const QJsonObject& fields) {
    return QJsonDocument(fields).toJson(QJsonDocument::Compact);
}

// A loopback HTTP server that answers each request with the next canned response (the last one
// repeats) and keeps the requests it saw.
class CannedHttpServer {
public:
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. The
    // list must not be empty, since the last response is used for all further requests.
    explicit CannedHttpServer(QList<QByteArray> responses) : m_responses(std::move(responses)) {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // The port is known only once the server listens, which the constructor has already seen to.
    [[nodiscard]] QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/versions/quillfen.json").arg(m_server.serverPort()));
    }
    [[nodiscard]] const QList<QByteArray>& requests() const { return m_requests; }

private:
    // TCP may deliver a request in pieces, and this runs for each of them. The bytes received so
    // far are kept in a property of the socket, so connections do not mix.
    void serve(QTcpSocket* socket) {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        // A blank line ends the headers. Until it has arrived the request is incomplete and is
        // neither counted nor answered.
        if (!request.contains("\r\n\r\n")) return;
        // The number of earlier requests selects the response, so this must be read before the
        // append. With two responses, the first request gets index 0 and the second and later ones
        // get index 1.
        const qsizetype index = std::min<qsizetype>(m_requests.size(), m_responses.size() - 1);
        // Recorded even when no answer follows, so that a test can see that a silent request has
        // arrived.
        m_requests.append(request);
        if (m_responses[index].isEmpty()) return; // stay silent: the client waits
        socket->write(m_responses[index]);
        // Closes only after the pending bytes have been written, so the response is not cut off.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QByteArray> m_responses;
    QList<QByteArray> m_requests;
};

// Runs one check to its end and returns its outcome. The spy is connected before the check starts,
// so the signal cannot be missed. It also verifies that the checker counts as running in between
// and no longer does once it has reported.
UpdateCheckOutcome runCheck(UpdateChecker& checker) {
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    checker.check(kInstalledTaxYear);
    EXPECT_TRUE(checker.isRunning());
    if (!finished.wait(10000)) {
        ADD_FAILURE() << "the check never finished";
        // A placeholder message that no test expects, so a timeout cannot pass for a real outcome.
        return UpdateCheckOutcome::failed(QStringLiteral("(no result)"));
    }
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(checker.isRunning());
    return finished.takeFirst().at(0).value<UpdateCheckOutcome>();
}

// Fills in only what the cases vary, plus an https download address. Without a build number the
// field stays absent, which is not the same as zero.
RemoteVersionManifest manifest(QString version, std::optional<int> build = std::nullopt) {
    RemoteVersionManifest m;
    m.version = std::move(version);
    m.build = build;
    m.downloadURL = QStringLiteral("https://quillfen.example/download");
    return m;
}

// Components are compared as numbers, so 1.10 is above 1.2. Missing, empty and non-numeric
// components count as 0: "1.2" equals "1.2.0", "1..2" equals "1.0.2", and "1.a.3" reads as 1.0.3,
// which is above 1.0.2.
TEST(UpdateCheckerVersions, DottedComparisonIsNumericPerComponent) {
    struct Case {
        const char* left;
        const char* right;
        int order;
    };
    const Case cases[] = {
        {"1.10", "1.2", 1},   {"1.2", "1.10", -1},   {"1.2", "1.2.0", 0}, {"2", "1.9.9", 1},
        {"1.2.x", "1.2", 0},  {"1.a.3", "1.0.2", 1}, {"", "0.0", 0},      {"10.0", "9.99", 1},
        {"1..2", "1.0.2", 0}, {"0.9.0", "0.9.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        EXPECT_EQ(UpdateChecker::compareVersions(QString::fromLatin1(c.left), QString::fromLatin1(c.right)),
                  c.order);
        // Swapping the sides must flip the sign, which checks that neither side gets special
        // treatment, for instance when the lengths differ.
        EXPECT_EQ(UpdateChecker::compareVersions(QString::fromLatin1(c.right), QString::fromLatin1(c.left)),
                  -c.order);
    }
}

// The build decides only between equal versions: "1.4" with build 8 is an update to 1.4.0 with
// build 7, but 1.3.9 with build 99 is not. A manifest without a build cannot win a tie.
TEST(UpdateCheckerVersions, UpdateAvailableOnlyForNewerVersionOrLargerBuild) {
    struct Case {
        const char* name;
        RemoteVersionManifest manifest;
        bool available;
    };
    const Case cases[] = {
        {"newer minor by number", manifest(QStringLiteral("1.10.0")), true},
        {"equal version, larger build", manifest(QStringLiteral("1.4"), 8), true},
        {"equal version, same build", manifest(QStringLiteral("1.4.0"), 7), false},
        {"equal version, smaller build", manifest(QStringLiteral("1.4.0"), 3), false},
        {"equal version, no build", manifest(QStringLiteral("1.4.0")), false},
        {"older version, larger build", manifest(QStringLiteral("1.3.9"), 99), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome =
            UpdateChecker::outcomeForManifest(c.manifest, kRunningVersion, kRunningBuild, 2026);
        if (c.available) {
            EXPECT_EQ(outcome,
                      UpdateCheckOutcome::updateAvailable({c.manifest, kRunningVersion, kRunningBuild}));
        } else {
            ASSERT_NE(outcome.asUpToDate(), nullptr);
            // The remote version is passed on as the manifest spells it, even when it is older
            // than the running one.
            EXPECT_EQ(outcome.asUpToDate()->remoteVersion, c.manifest.version);
        }
    }
}

// The year and the address are judged separately. The year is reported only when it is above the
// installed 2026, whereas an https address is kept even for the same year. An unusable address is
// dropped without taking the newer year with it.
TEST(UpdateCheckerVersions, UpToDateCarriesOnlyANewerTaxYearAndAnHttpsTableAddress) {
    struct Case {
        const char* name;
        std::optional<int> latestYear;
        std::optional<QString> tableUrl;
        std::optional<int> newerTaxYear;
        std::optional<QUrl> taxTableURL;
    };
    const QString https = QStringLiteral("https://quillfen.example/tax/2027.ledratax");
    const Case cases[] = {
        {"newer year with address", 2027, https, 2027, QUrl(https)},
        {"same year", 2026, https, std::nullopt, QUrl(https)},
        {"older year, no address", 2024, std::nullopt, std::nullopt, std::nullopt},
        {"plain http address", 2027, QStringLiteral("http://quillfen.example/t.ledratax"), 2027,
         std::nullopt},
        {"file address", 2027, QStringLiteral("file:///etc/passwd"), 2027, std::nullopt},
        {"not an address", 2027, QStringLiteral("see the web site"), 2027, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The version equals the running one and there is no build, so every case ends as up to
        // date and only the tax fields differ.
        RemoteVersionManifest m = manifest(QStringLiteral("1.4.0"));
        m.latestTaxTableYear = c.latestYear;
        m.taxTableURL = c.tableUrl;
        EXPECT_EQ(UpdateChecker::outcomeForManifest(m, kRunningVersion, kRunningBuild, 2026),
                  UpdateCheckOutcome::upToDate({kRunningVersion, kRunningBuild, QStringLiteral("1.4.0"),
                                                c.newerTaxYear, c.taxTableURL}));
    }
}

TEST(RemoteVersionManifestTest, DecodesEveryFieldAndTreatsNullAsAbsent) {
    // The unknown member "extra" must be ignored, so that a manifest may gain fields without
    // breaking a reader that does not know them.
    const auto full =
        RemoteVersionManifest::fromJson(R"({"version":"2.0","build":41,"releaseDate":"March 2027",
        "downloadURL":"https://quillfen.example/dl","releaseNotes":"<b>Faster</b>","sha256":"ab12",
        "latestTaxTableYear":2027,"taxTableURL":"https://quillfen.example/t","extra":true})");
    RemoteVersionManifest expected{QStringLiteral("2.0"),
                                   41,
                                   QStringLiteral("March 2027"),
                                   QStringLiteral("https://quillfen.example/dl"),
                                   QStringLiteral("<b>Faster</b>"),
                                   QStringLiteral("ab12"),
                                   2027,
                                   QStringLiteral("https://quillfen.example/t")};
    EXPECT_EQ(full, expected);

    // A null build and a member that is not there at all must both read as absent. Only the
    // version and the download address are given real values here.
    const auto sparse =
        RemoteVersionManifest::fromJson(R"({"version":"2.0","downloadURL":"x","build":null})");
    ASSERT_TRUE(sparse.has_value());
    EXPECT_EQ(sparse->build, std::nullopt);
    EXPECT_EQ(sparse->releaseNotes, std::nullopt);
}

// The message names the offending member where there is one. Types are strict: a version must be
// text, and a build must be a number, so "41" in quotes is refused. Numbers must also be whole and
// fit an int, which rules out 2027.5 and 1e12.
TEST(RemoteVersionManifestTest, RefusesMalformedOrMistypedManifestsWithASentence) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"{\"version\": \"2.0\",",
         "The update information could not be read because it isn't in the correct format."},
        {"[1, 2]", "The update information could not be read because it isn't in the correct format."},
        {R"({"downloadURL":"https://a.example/"})",
         "The update information could not be read because \"version\" is missing."},
        {R"({"version":2.0,"downloadURL":"https://a.example/"})",
         "The update information could not be read because \"version\" isn't in the correct format."},
        {R"({"version":"2.0","downloadURL":"https://a.example/","build":"41"})",
         "The update information could not be read because \"build\" isn't in the correct format."},
        {R"({"version":"2.0","downloadURL":"https://a.example/","latestTaxTableYear":2027.5})",
         "The update information could not be read because \"latestTaxTableYear\" isn't in the correct "
         "format."},
        {R"({"version":"2.0","downloadURL":"https://a.example/","build":1e12})",
         "The update information could not be read because \"build\" isn't in the correct format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        QString error;
        EXPECT_EQ(RemoteVersionManifest::fromJson(c.json, &error), std::nullopt);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
}

TEST(RemoteVersionManifestTest, OnlyHttpsAddressesMayBeOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://quillfen.example/download", true},
        {"HTTPS://Quillfen.example/download?v=2", true},
        {"http://quillfen.example/download", false},
        {"file:///usr/bin/env", false},
        {"javascript:alert(1)", false},
        {"ftp://quillfen.example/q.tar", false},
        {"https:///no-host", false},
        {"quillfen.example/download", false},
        {"", false},
    };
    for (const auto& [text, openable] : cases) {
        SCOPED_TRACE(text);
        const auto address = RemoteVersionManifest::openableAddress(QString::fromLatin1(text));
        EXPECT_EQ(address.has_value(), openable);
        if (address) {
            // Holds for the upper-case input too, because QUrl stores the scheme in lower case.
            EXPECT_EQ(address->scheme(), QStringLiteral("https"));
        }
    }
}

TEST(UpdateCheckerSetup, ProductionAddressIsHttpsOnTheManifestPath) {
    EXPECT_EQ(UpdateChecker::manifestUrlForHost(QStringLiteral("updates.quillfen.app")),
              QUrl(QStringLiteral("https://updates.quillfen.app/versions/quillfen.json")));
}

// The application version is global to the process, so it is saved first and put back at the end;
// otherwise tests that run later would see 2.3.1.
TEST(UpdateCheckerSetup, RunningVersionFallsBackWhenTheApplicationHasNone) {
    const QString original = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(UpdateChecker::currentAppVersion(), QStringLiteral("0.9.0"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.1"));
    EXPECT_EQ(UpdateChecker::currentAppVersion(), QStringLiteral("2.3.1"));
    QCoreApplication::setApplicationVersion(original);
}

// One prepared response together with the outcome it must lead to. The name becomes part of the
// test's name, where GoogleTest accepts only letters, digits and underscores.
struct ServedCase {
    const char* name;
    QByteArray response;
    UpdateCheckOutcome expected;
};

// GoogleTest finds this through the type's namespace, so it must stay beside the struct. It prints
// the case's name in place of the raw bytes of the response.
void PrintTo(const ServedCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateCheckOverHttp : public testing::TestWithParam<ServedCase> {};

TEST_P(UpdateCheckOverHttp, GivesTheOutcomeOfTheServedManifest) {
    CannedHttpServer server({GetParam().response});
    UpdateChecker checker(server.url(), kRunningVersion, kRunningBuild);
    EXPECT_EQ(runCheck(checker), GetParam().expected);
    // Exactly one request: a failure such as the 503 must be reported, not retried.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().startsWith("GET /versions/quillfen.json HTTP/1.1\r\n"));
}

// The manifest expected for the first served case. Its fields must match that case's JSON one by
// one, since the whole manifest is compared.
RemoteVersionManifest newerRelease() {
    RemoteVersionManifest m = manifest(QStringLiteral("1.10"), 12);
    m.releaseNotes = QStringLiteral("Fixes.");
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Responses, UpdateCheckOverHttp,
    testing::Values(
        ServedCase{"NewerVersion",
                   httpResponse(200, "OK",
                                manifestJson({{"version", "1.10"},
                                              {"build", 12},
                                              {"downloadURL", "https://quillfen.example/download"},
                                              {"releaseNotes", "Fixes."}})),
                   UpdateCheckOutcome::updateAvailable({newerRelease(), kRunningVersion, kRunningBuild})},
        ServedCase{"EqualVersionLargerBuild",
                   httpResponse(200, "OK",
                                manifestJson({{"version", "1.4.0"},
                                              {"build", 8},
                                              {"downloadURL", "https://quillfen.example/download"}})),
                   UpdateCheckOutcome::updateAvailable({manifest(QStringLiteral("1.4.0"), 8), kRunningVersion,
                                                        kRunningBuild})},
        ServedCase{
            "UpToDateWithNewerTaxYear",
            httpResponse(200, "OK",
                         manifestJson({{"version", "1.4.0"},
                                       {"build", 7},
                                       {"downloadURL", "https://quillfen.example/download"},
                                       {"latestTaxTableYear", 2027},
                                       {"taxTableURL", "https://quillfen.example/2027.ledratax"}})),
            UpdateCheckOutcome::upToDate({kRunningVersion, kRunningBuild, QStringLiteral("1.4.0"), 2027,
                                          QUrl(QStringLiteral("https://quillfen.example/2027.ledratax"))})},
        ServedCase{"NotFound", httpResponse(404, "Not Found", "<html>gone</html>"),
                   UpdateCheckOutcome::failed(QStringLiteral("Update server returned HTTP 404."))},
        ServedCase{"ServerError", httpResponse(503, "Service Unavailable", {}),
                   UpdateCheckOutcome::failed(QStringLiteral("Update server returned HTTP 503."))},
        ServedCase{"MalformedJson", httpResponse(200, "OK", "{\"version\": \"9.9\", \"downloadURL\": "),
                   UpdateCheckOutcome::failed(QStringLiteral(
                       "The update information could not be read because it isn't in the correct format."))}),
    [](const testing::TestParamInfo<ServedCase>& info) { return std::string(info.param.name); });

TEST(UpdateCheckOverHttpDetails, AnHttpDownloadAddressIsNeverOpenable) {
    CannedHttpServer server({httpResponse(
        200, "OK", manifestJson({{"version", "9.0"}, {"downloadURL", "http://quillfen.example/download"}}))});
    UpdateChecker checker(server.url(), kRunningVersion, kRunningBuild);
    const UpdateCheckOutcome outcome = runCheck(checker);
    ASSERT_NE(outcome.asUpdateAvailable(), nullptr);
    EXPECT_EQ(outcome.asUpdateAvailable()->manifest.downloadURL,
              QStringLiteral("http://quillfen.example/download"));
    EXPECT_EQ(outcome.asUpdateAvailable()->manifest.downloadAddress(), std::nullopt);
}

// The first answer sets a cookie, and the same checker then asks again. The single prepared
// response serves both checks, and the second request must not bring the cookie back.
TEST(UpdateCheckOverHttpDetails, EachCheckIsASessionWithoutCookies) {
    const QByteArray body = manifestJson({{"version", "1.0"}, {"downloadURL", "https://quillfen.example/"}});
    CannedHttpServer server({httpResponse(200, "OK", body, "Set-Cookie: visitor=42; Path=/\r\n")});
    UpdateChecker checker(server.url(), kRunningVersion, kRunningBuild);
    (void)runCheck(checker);
    (void)runCheck(checker);
    ASSERT_EQ(server.requests().size(), 2);
    // Header names may come in any case, so the request is put in lower case before the search.
    EXPECT_FALSE(server.requests().at(1).toLower().contains("\r\ncookie:"));
}

TEST(UpdateCheckOverHttpDetails, ARefusedConnectionFailsWithItsDescription) {
    QUrl url;
    {
        CannedHttpServer closed({QByteArray("unused")});
        // The address has to be read while the server listens. When the block ends the server is
        // destroyed, so the later request goes to a port where nothing accepts it.
        url = closed.url();
    }
    UpdateChecker checker(url, kRunningVersion, kRunningBuild);
    const UpdateCheckOutcome outcome = runCheck(checker);
    ASSERT_NE(outcome.asFailed(), nullptr);
    EXPECT_FALSE(outcome.asFailed()->message.isEmpty());
    // No response ever arrived, so the message must describe the failed connection and not an HTTP
    // status.
    EXPECT_FALSE(outcome.asFailed()->message.startsWith(QStringLiteral("Update server returned HTTP")));
}

TEST(UpdateCheckOverHttpDetails, AnOversizedAnswerIsNotRead) {
    // The padding alone is one byte over the limit. It consists of spaces, which JSON allows after
    // the object, so the size is the only reason to refuse this answer.
    const QByteArray padding(UpdateChecker::kMaxManifestBytes + 1, ' ');
    CannedHttpServer server({httpResponse(
        200, "OK",
        manifestJson({{"version", "9.0"}, {"downloadURL", "https://quillfen.example/"}}) + padding)});
    UpdateChecker checker(server.url(), kRunningVersion, kRunningBuild);
    EXPECT_EQ(runCheck(checker), UpdateCheckOutcome::failed(QStringLiteral(
                                     "The update server's answer is too large to be update information.")));
}

// A newer check replaces a running one; the abandoned one must never report late.
TEST(UpdateCheckOverHttpDetails, ASupersededCheckReportsNothing) {
    const QByteArray body = manifestJson({{"version", "1.0"}, {"downloadURL", "https://quillfen.example/"}});
    // The empty first response keeps the server silent, so the first check is left waiting. The
    // second request gets a real answer.
    CannedHttpServer server({QByteArray(), httpResponse(200, "OK", body)});
    UpdateChecker checker(server.url(), kRunningVersion, kRunningBuild);
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    checker.check(kInstalledTaxYear);
    // The first request must have reached the server before the second check begins. Otherwise the
    // first could be replaced before it was sent, and the second would then receive the silent
    // response.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000));
    checker.check(kInstalledTaxYear);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.count(), 1);
    // Version 1.0 is older than the running 1.4.0, so an up-to-date outcome shows that the report
    // comes from the second, answered check.
    EXPECT_NE(finished.at(0).at(0).value<UpdateCheckOutcome>().asUpToDate(), nullptr);
    EXPECT_EQ(server.requests().size(), 2);
}

} // namespace
