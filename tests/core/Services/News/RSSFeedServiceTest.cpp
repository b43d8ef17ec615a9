/*
 * Tests the news service from stored feeds to merged headlines. Stored feeds and home modules are
 * checked through a vault held in memory, while fetching runs against a local HTTP server whose
 * answers each test sets up beforehand. Headlines pass through a cap per feed, a merge that drops
 * repeated titles and sorts by time, and a total cap. The caching tests call the static functions
 * with a feed list and a cache folder instead, and count the server's requests to tell a cached
 * answer from a fetched one.
 */
#include "Services/News/RSSFeedService.h"

#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraVault.h"

#include "LoopbackHttpServer.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ledra::testing {
namespace {

class RSSFeedServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start from no feeds; the seeded ones would be fetched from the internet.
        m_vault->dbWriter().write([](Connection& c) { c.exec("DELETE FROM rss_feeds"); });
    }

    RSSFeedService& news() { return m_vault->news(); }

    // Gives each feed a fresh id, so saving it inserts a row. A sort order of 0 on a new feed asks
    // the service to choose the next one.
    RSSFeedSource feed(const QString& title, const QString& url, std::int64_t sortOrder = 0, bool enabled = true) {
        return RSSFeedSource{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                             title,
                             url,
                             QStringLiteral("Markets"),
                             enabled,
                             sortOrder};
    }

    // Passes false to get disabled feeds as well; true returns the enabled ones only.
    std::vector<QString> titles() {
        std::vector<QString> out;
        for (const RSSFeedSource& f : news().fetchFeeds(false))
            out.push_back(f.title);
        return out;
    }

    std::unique_ptr<LedraVault> m_vault = LedraVault::makeInMemory();
};

// Numbers the titles from 0, as in "Alpha 0", so that order and caps can be read from the result.
// The extra markup goes into each item, for instance a date.
QByteArray rssItems(const QByteArray& prefix, int count, const QByteArray& extra = {}) {
    QByteArray items;
    for (int i = 0; i < count; ++i)
        items += "<item><title>" + prefix + ' ' + QByteArray::number(i) + "</title>" + extra + "</item>";
    return "<rss><channel>" + items + "</channel></rss>";
}

// The title doubles as the id. Without an hour the article has no date, which the merge treats
// separately.
RSSArticle article(const char* title, std::optional<int> hour) {
    RSSArticle a;
    a.id = a.title = QString::fromUtf8(title);
    if (hour)
        a.publishedAt = QDateTime(QDate(2025, 6, 10), QTime(*hour, 0), QTimeZone::utc());
    return a;
}

std::vector<QString> titlesOf(const std::vector<RSSArticle>& articles) {
    std::vector<QString> out;
    for (const RSSArticle& a : articles)
        out.push_back(a.title);
    return out;
}

} // namespace

TEST_F(RSSFeedServiceTest, SavesFeedsWithOrderAndTrimming) {
    const RSSFeedSource first = news().saveFeed(feed(QStringLiteral("  Equities \n"), QStringLiteral(" https://a/ ")));
    // The first feed gets 10, and later ones get the highest stored order plus 10.
    EXPECT_EQ(first.sortOrder, 10);
    EXPECT_EQ(first.title, QStringLiteral("Equities"));
    EXPECT_EQ(first.url, QStringLiteral("https://a/"));
    EXPECT_EQ(news().saveFeed(feed(QStringLiteral("bonds"), QStringLiteral("https://b/"))).sortOrder, 20);
    EXPECT_EQ(news().saveFeed(feed(QStringLiteral("Rates"), QStringLiteral("https://c/"), 35)).sortOrder, 35);
    RSSFeedSource tagged = feed(QStringLiteral("Zed"), QStringLiteral("https://d/"), 0, false);
    tagged.categoryTag = QStringLiteral(" News ");
    // The highest order is now the 35 that was given explicitly, so this feed gets 45.
    EXPECT_EQ(news().saveFeed(tagged).sortOrder, 45);
    // Title and address are trimmed on saving, but the category tag is stored as given.
    EXPECT_EQ(news().fetchFeeds(false).back().categoryTag, QStringLiteral(" News "));

    // An existing feed keeps the order it is given, 0 included; equal orders go by title byte-wise.
    RSSFeedSource moved = first;
    moved.sortOrder = 20;
    news().saveFeed(moved);
    // Equities and bonds now share the order 20, and a capital E sorts before a small b by byte
    // value. The disabled feed is listed too.
    EXPECT_EQ(titles(), (std::vector<QString>{"Equities", "bonds", "Rates", "Zed"}));
    EXPECT_EQ(news().fetchFeeds(true).size(), 3U);

    // A second feed at a stored address fails and changes nothing.
    EXPECT_ANY_THROW(news().saveFeed(feed(QStringLiteral("Again"), QStringLiteral("https://a/  "))));
    // The spaces after the address are trimmed before it is compared; otherwise it would count as
    // a new address and be stored as a fifth feed.
    EXPECT_EQ(titles().size(), 4U);
    // An unknown id is ignored without an error.
    news().deleteFeed(QStringLiteral("no such id"));
    news().deleteFeed(first.id);
    EXPECT_EQ(titles(), (std::vector<QString>{"bonds", "Rates", "Zed"}));
}

TEST_F(RSSFeedServiceTest, SavesHomeModulesRenumbered) {
    std::vector<HomeModuleConfig> modules = news().fetchHomeModules();
    ASSERT_EQ(modules.size(), 9U);
    // Reversing the list while keeping the old sort orders shows that the position in the list
    // decides and not the stored number.
    std::reverse(modules.begin(), modules.end());
    modules[0].isEnabled = false;
    news().saveHomeModules(modules);
    const std::vector<HomeModuleConfig> stored = news().fetchHomeModules();
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].id, modules[i].id);
        // The modules are renumbered 0, 10, 20 and so on by position.
        EXPECT_EQ(stored[i].sortOrder, static_cast<std::int64_t>(i * 10));
    }
    EXPECT_FALSE(stored[0].isEnabled);

    // A new row whose key another row holds fails the whole write.
    std::vector<HomeModuleConfig> clash = {stored[1], stored[0]};
    clash[1].id = QStringLiteral("new-id");
    EXPECT_ANY_THROW(news().saveHomeModules(clash));
    EXPECT_EQ(news().fetchHomeModules(), stored);
    // An empty list changes nothing; it does not clear the stored modules.
    news().saveHomeModules({});
    EXPECT_EQ(news().fetchHomeModules(), stored);
}

TEST(RSSHeadlineMergeTest, DeduplicatesAndOrdersNewestFirst) {
    // "é" written precomposed and decomposed is one title.
    const std::vector<std::vector<RSSArticle>> arrived = {
        {article("Fed Holds Rates", 10), article("Undated one", std::nullopt), article("Caf\u00E9 opens", 9)},
        {article("FED HOLDS RATES", 12), article("Noon", 12), article("Cafe\u0301 opens", 13),
         article("Undated two", std::nullopt)},
    };
    // Titles are compared without regard to case or Unicode form, and the article that arrived
    // first is kept with its own time. So the Fed story counts as 10:00, not 12:00, and the café
    // as 9:00, not 13:00. Undated articles follow the dated ones in the order they arrived.
    EXPECT_EQ(titlesOf(RSSFeedService::mergeHeadlines(arrived, 12)),
              (std::vector<QString>{"Noon", "Fed Holds Rates", "Caf\u00E9 opens", "Undated one", "Undated two"}));
    // The cap is applied after sorting, so the two newest remain and not the first two to arrive.
    EXPECT_EQ(titlesOf(RSSFeedService::mergeHeadlines(arrived, 2)), (std::vector<QString>{"Noon", "Fed Holds Rates"}));
    EXPECT_TRUE(RSSFeedService::mergeHeadlines(arrived, 0).empty());
}

TEST_F(RSSFeedServiceTest, FetchesEnabledWebFeedsAndSkipsFailures) {
    LoopbackHttpServer server;
    // More items than the cap per feed, and none of them dated, so they rank after the dated ones
    // from the other feed.
    server.answer("/a.xml", httpResponse(200, rssItems("Alpha", 20)));
    server.answer("/b.xml", httpResponse(200, rssItems("Beta", 3, "<pubDate>Tue, 10 Jun 2025 14:30:00 GMT</pubDate>")));
    server.answer("/off.xml", httpResponse(200, rssItems("Off", 2)));
    server.answer("/to-file.xml", httpResponse(302, "", "Location: file:///etc/hosts\r\n"));
    // The cloud metadata service: refused like file:, never asked.
    server.answer("/to-metadata.xml", httpResponse(302, "", "Location: http://169.254.169.254/latest/meta-data/\r\n"));
    // Ends inside its only item, which leaves no article to show.
    server.answer("/bad.xml", httpResponse(200, "<rss><channel><item><title>Half"));
    news().saveFeed(feed(QStringLiteral("A"), server.url(QStringLiteral("/a.xml")).toString()));
    news().saveFeed(feed(QStringLiteral("B"), server.url(QStringLiteral("/b.xml")).toString()));
    news().saveFeed(feed(QStringLiteral("Off"), server.url(QStringLiteral("/off.xml")).toString(), 0, false));
    news().saveFeed(feed(QStringLiteral("Missing"), server.url(QStringLiteral("/missing.xml")).toString()));
    news().saveFeed(feed(QStringLiteral("Redirect"), server.url(QStringLiteral("/to-file.xml")).toString()));
    news().saveFeed(feed(QStringLiteral("Metadata"), server.url(QStringLiteral("/to-metadata.xml")).toString()));
    news().saveFeed(feed(QStringLiteral("Broken"), server.url(QStringLiteral("/bad.xml")).toString()));
    // Addresses an earlier build stored without looking at them.
    m_vault->dbWriter().write([](Connection& c) {
        c.exec("INSERT INTO rss_feeds (id, title, url, category_tag, is_enabled, sort_order) VALUES "
               "('F', 'File', 'file:///etc/hosts', '', 1, 90), ('N', 'Nonsense', '::not an address', '', 1, 91)");
    });

    // At most 4 per feed and 12 in total: three from B and four from A make seven. The feeds that
    // fail add nothing and do not stop the others.
    const std::vector<RSSArticle> headlines = news().fetchHeadlines(4, 12);
    // B's dated items first, then A's first four in document order.
    EXPECT_EQ(titlesOf(headlines),
              (std::vector<QString>{"Beta 0", "Beta 1", "Beta 2", "Alpha 0", "Alpha 1", "Alpha 2", "Alpha 3"}));
    // Looks at the requests themselves, since a disabled feed that was fetched and then dropped
    // would not show in the titles.
    for (const QByteArray& path : server.requestPaths())
        EXPECT_NE(path, "/off.xml");
    EXPECT_EQ(headlines[0].sourceTitle, QStringLiteral("B"));
    EXPECT_TRUE(news().fetchHeadlines(0, 12).empty());
    EXPECT_TRUE(news().fetchHeadlines(4, 0).empty());
}

// The feeds' answers go through a standard HTTP cache: a fresh one is served from it, an expired
// one is asked for again with its ETag, a no-store one is never kept. The cache-only read sends nothing
// and gives every kept answer, stale or not, also with the server gone.
TEST_F(RSSFeedServiceTest, FeedAnswersFollowHttpCachingAndTheCacheReadsAlone) {
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // Held by pointer so that the server can be taken away in the middle of the test.
    auto server = std::make_unique<LoopbackHttpServer>();
    // The three times fix the merged order: Tagged at 15:00, Fresh at 14:00, Unkept at 13:00.
    const QByteArray at14 = "<pubDate>Tue, 10 Jun 2025 14:00:00 GMT</pubDate>";
    const QByteArray at15 = "<pubDate>Tue, 10 Jun 2025 15:00:00 GMT</pubDate>";
    const QByteArray at13 = "<pubDate>Tue, 10 Jun 2025 13:00:00 GMT</pubDate>";
    // Six items against a cap of four per feed, so the last two must never appear. The answer
    // counts as fresh for ten minutes, longer than the test is meant to run.
    server->answer("/fresh.xml", httpResponse(200, rssItems("Fresh", 6, at14), "Cache-Control: max-age=600\r\n"));
    server->answer("/tagged.xml", httpResponse(200, rssItems("Tagged", 2, at15),
                                               "Expires: Thu, 01 Jan 2015 00:00:00 GMT\r\nETag: \"v1\"\r\n"));
    server->answer("/unkept.xml", httpResponse(200, rssItems("Unkept", 1, at13), "Cache-Control: no-store\r\n"));
    const std::vector<RSSFeedSource> feeds = {
        feed(QStringLiteral("Fresh"), server->url(QStringLiteral("/fresh.xml")).toString()),
        feed(QStringLiteral("Tagged"), server->url(QStringLiteral("/tagged.xml")).toString()),
        feed(QStringLiteral("Unkept"), server->url(QStringLiteral("/unkept.xml")).toString()),
    };
    // Two tagged, four of the six fresh and one unkept, newest first.
    const std::vector<QString> everything = {"Tagged 0", "Tagged 1", "Fresh 0", "Fresh 1",
                                             "Fresh 2",  "Fresh 3",  "Unkept 0"};
    const std::vector<QString> kept = {"Tagged 0", "Tagged 1", "Fresh 0", "Fresh 1", "Fresh 2", "Fresh 3"};

    // Nothing cached yet: the cache read gives nothing and asks no server.
    EXPECT_TRUE(RSSFeedService::cachedHeadlines(feeds, 4, 12, cache.path()).empty());
    // The count of requests is the proof that a read stayed in the cache, here and further down.
    EXPECT_TRUE(server->requests().isEmpty());

    EXPECT_EQ(titlesOf(RSSFeedService::fetchHeadlines(feeds, 4, 12, cache.path())), everything);
    ASSERT_EQ(server->requests().size(), 3);

    // The cache alone, with the fetch's own per-feed and total caps.
    EXPECT_EQ(titlesOf(RSSFeedService::cachedHeadlines(feeds, 4, 12, cache.path())), kept);
    EXPECT_EQ(titlesOf(RSSFeedService::cachedHeadlines(feeds, 1, 2, cache.path())),
              (std::vector<QString>{"Tagged 0", "Fresh 0"}));
    EXPECT_EQ(server->requests().size(), 3);

    // Again over the network: the fresh feed is not asked, the expired one answers 304 to its ETag.
    server->answer("/tagged.xml", httpResponse(304, "", "ETag: \"v1\"\r\nExpires: Thu, 01 Jan 2015 00:00:00 GMT\r\n"));
    // A 304 has no body, so the tagged titles must come from the stored answer. The unkept feed is
    // fetched in full again.
    EXPECT_EQ(titlesOf(RSSFeedService::fetchHeadlines(feeds, 4, 12, cache.path())), everything);
    ASSERT_EQ(server->requests().size(), 5) << server->requests().join("\n---\n").toStdString();
    // Leaves out the three requests of the first round. The rest are sorted because the order in
    // which they reach the server does not matter.
    QList<QByteArray> paths = server->requestPaths().mid(3);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (QList<QByteArray>{"/tagged.xml", "/unkept.xml"}));
    for (const QByteArray& request : server->requests().mid(3)) {
        if (request.startsWith("GET /tagged.xml")) {
            // Header names are case-insensitive, so the request is lowered before the search; the
            // tag itself is already in lower case.
            EXPECT_TRUE(request.toLower().contains("\r\nif-none-match: \"v1\"")) << request.toStdString();
        }
    }

    // The server gone: the cache read still gives all it kept, the fetch only the fresh answer.
    server.reset();
    EXPECT_EQ(titlesOf(RSSFeedService::cachedHeadlines(feeds, 4, 12, cache.path())), kept);
    // The tagged answer has expired and would need the server to confirm it, so the fetch leaves
    // it out, although the cache-only read above still gives it.
    EXPECT_EQ(titlesOf(RSSFeedService::fetchHeadlines(feeds, 4, 12, cache.path())),
              (std::vector<QString>{"Fresh 0", "Fresh 1", "Fresh 2", "Fresh 3"}));
}

TEST_F(RSSFeedServiceTest, TheCacheIsTheUsersAloneWhateverTheUmask) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    LoopbackHttpServer server;
    server.answer("/a.xml", httpResponse(200, rssItems("A", 1), "Cache-Control: max-age=600\r\n"));
    server.answer("/b.xml", httpResponse(200, rssItems("B", 1), "Cache-Control: max-age=600\r\n"));
    // Does not exist yet, so it is the fetch that creates it and decides its permissions.
    const QString folder = root.filePath(QStringLiteral("news"));
    // With this mask, new folders would normally be 0755 and new files 0644, readable by others.
    // The mask applies to the whole process, so it is put back right after the fetch, before any
    // check.
    const mode_t earlierMask = ::umask(022);
    const std::vector<RSSArticle> headlines = RSSFeedService::fetchHeadlines(
        {feed(QStringLiteral("A"), server.url(QStringLiteral("/a.xml")).toString()),
         feed(QStringLiteral("B"), server.url(QStringLiteral("/b.xml")).toString())},
        4, 12, folder);
    ::umask(earlierMask);
    EXPECT_EQ(headlines.size(), 2u);
    // Returns the permission bits alone, or -1 if the path cannot be read, which matches neither
    // expected mode.
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    };
    EXPECT_EQ(modeOf(folder), 0700);
    int answers = 0;
    // Includes hidden files and subfolders, so that no file in the cache escapes the check.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        ++answers;
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();
    }
    // One file per feed. Without this count, the loop would also pass on an empty folder.
    EXPECT_EQ(answers, 2);
}

TEST_F(RSSFeedServiceTest, NoFeedsSendsNothingAndAddressRule) {
    EXPECT_TRUE(news().fetchHeadlines(4, 12).empty());
    // The scheme may be in capitals and spaces around the address are allowed, as saving trims
    // them.
    for (const char* good : {"https://a.example/feed", "http://a.example/x.xml", " HTTPS://A.example/ "})
        EXPECT_TRUE(RSSFeedService::isFeedAddress(QString::fromLatin1(good))) << good;
    // Besides other schemes, this covers an address with no scheme, one with no host and an empty
    // one.
    for (const char* bad : {"file:///etc/passwd", "ftp://a/x", "javascript:alert(1)", "a.example/feed", "https://", ""}) {
        EXPECT_FALSE(RSSFeedService::isFeedAddress(QString::fromLatin1(bad))) << bad;
        // The service itself refuses to store one, whatever screen it came from.
        try {
            (void)news().saveFeed(feed(QStringLiteral("Bad"), QString::fromLatin1(bad)));
            ADD_FAILURE() << "stored " << bad;
        } catch (const DatabaseError& error) {
            // The message is compared in full, which tells this refusal from another database
            // error such as an address already stored.
            EXPECT_EQ(error.description(), QStringLiteral("Feed addresses must start with http:// or https://."));
        }
    }
    // None of the refused addresses has left a row behind.
    EXPECT_TRUE(news().fetchFeeds(false).empty());
}

} // namespace ledra::testing
