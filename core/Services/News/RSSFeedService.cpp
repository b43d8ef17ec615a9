/*
 * Keeps the feed and home module rows through a DbWriter and turns the feeds' answers into a
 * single headline list. The storage methods run their SQL inside one read or write callback.
 * Headlines flow from the feed list through headlinesOf, which filters the addresses, requests
 * them together, parses each good answer and leaves duplicates and order to mergeHeadlines. The
 * static fetchHeadlines and cachedHeadlines differ only in the flag they hand to headlinesOf, and
 * this static path works on its arguments alone, without m_writer.
 */
#include "Services/News/RSSFeedService.h"

#include "Persistence/Connection.h"
#include "Persistence/DatabaseError.h"
#include "Persistence/DbWriter.h"
#include "Persistence/ReadableRows.h"
#include "Persistence/VaultFiles.h"
#include "Services/Common/HttpGet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace ledra {

namespace {

// What the user reads is nobody else's business: the cache's folder is made the user's alone
// (0700) before the first answer goes in, and the answers Qt's cache wrote with the umask's mode
// are made 0600 after each fetch.
void makeCachePrivate(const QString& cacheDirectory, bool beforeFetch) {
    // An empty path stands for no cache folder: nothing is created and no permissions change.
    if (cacheDirectory.isEmpty())
        return;
    if (beforeFetch) {
        try {
            VaultFiles::createFolder(cacheDirectory);
        } catch (const DatabaseError&) {
            // The cache is a courtesy: without its folder the feeds are fetched all the same.
        }
        return;
    }
    // Subfolders and hidden files are walked too, since Qt's disk cache nests its files. A file
    // whose mode cannot be changed is passed over, because the result is dropped on purpose.
    QDirIterator entries(cacheDirectory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext())
        (void)QFile::setPermissions(entries.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

constexpr const char* kAllFeeds = "SELECT * FROM rss_feeds ORDER BY sort_order ASC, title ASC";
constexpr const char* kEnabledFeeds = "SELECT * FROM rss_feeds WHERE is_enabled = 1 ORDER BY sort_order ASC, title ASC";
constexpr const char* kFeedExists = "SELECT COUNT(*) FROM rss_feeds WHERE id = ?1";
// MAX over an empty table is NULL; COALESCE turns it into 0, so the first feed saved with sort
// order 0 gets 10.
constexpr const char* kNextFeedOrder = "SELECT COALESCE(MAX(sort_order), 0) FROM rss_feeds";
constexpr const char* kUpdateFeed =
    "UPDATE rss_feeds SET title = ?2, url = ?3, category_tag = ?4, is_enabled = ?5, sort_order = ?6 WHERE id = ?1";
constexpr const char* kInsertFeed =
    "INSERT INTO rss_feeds (id, title, url, category_tag, is_enabled, sort_order) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kDeleteFeed = "DELETE FROM rss_feeds WHERE id = ?1";
constexpr const char* kAllModules = "SELECT * FROM home_modules ORDER BY sort_order ASC";
constexpr const char* kModuleExists = "SELECT COUNT(*) FROM home_modules WHERE id = ?1";
constexpr const char* kUpdateModule =
    "UPDATE home_modules SET module_key = ?2, is_enabled = ?3, sort_order = ?4 WHERE id = ?1";
constexpr const char* kInsertModule =
    "INSERT INTO home_modules (id, module_key, is_enabled, sort_order) VALUES (?1, ?2, ?3, ?4)";

// The values stand in the order of ?1 to ?6, which kUpdateFeed and kInsertFeed number alike, so
// one list serves both. A new column has to be added to both statements and here at the same
// position.
std::vector<SqlValue> feedValues(const RSSFeedSource& feed) {
    return {feed.id, feed.title, feed.url, feed.categoryTag, std::int64_t(feed.isEnabled ? 1 : 0), feed.sortOrder};
}

// Same contract as feedValues, for kUpdateModule and kInsertModule. The module key is stored as
// the text caseName gives, not as a number.
std::vector<SqlValue> moduleValues(const HomeModuleConfig& module) {
    return {module.id, caseName(module.moduleKey), std::int64_t(module.isEnabled ? 1 : 0), module.sortOrder};
}

} // namespace

RSSFeedService::RSSFeedService(DbWriter& writer) : m_writer(writer) {}

std::vector<RSSFeedSource> RSSFeedService::fetchFeeds(bool onlyEnabled) {
    return m_writer.read([&](Connection& c) {
        std::vector<RSSFeedSource> feeds;
        for (RSSFeedSource& record : readableRecords<RSSFeedSource>(c.fetchAll(onlyEnabled ? kEnabledFeeds : kAllFeeds)))
            feeds.push_back(std::move(record));
        return feeds;
    });
}

RSSFeedSource RSSFeedService::saveFeed(const RSSFeedSource& feed) {
    // Trimming and numbering work on a copy; the caller learns the stored title, address and sort
    // order from the returned feed.
    RSSFeedSource saved = feed;
    saved.title = saved.title.trimmed();
    saved.url = saved.url.trimmed();
    // A javascript:, file: or other address would be opened or read by whatever later follows it.
    if (!isFeedAddress(saved.url))
        throw DatabaseError(SQLITE_CONSTRAINT, QStringLiteral("Feed addresses must start with http:// or https://."));
    return m_writer.write([&](Connection& c) {
        // The update leaves before the numbering below, so an existing feed passed with sort order
        // 0 is stored with 0.
        if (c.fetchInt(kFeedExists, {saved.id}).value_or(0) > 0) {
            c.execute(kUpdateFeed, feedValues(saved));
            return saved;
        }
        // With 30 as the highest order in the table the new feed gets 40. An order other than 0 is
        // kept as passed.
        if (saved.sortOrder == 0)
            saved.sortOrder = c.fetchInt(kNextFeedOrder).value_or(0) + 10;
        c.execute(kInsertFeed, feedValues(saved));
        return saved;
    });
}

void RSSFeedService::deleteFeed(const QString& id) {
    m_writer.write([&](Connection& c) { c.execute(kDeleteFeed, {id}); });
}

std::vector<HomeModuleConfig> RSSFeedService::fetchHomeModules() {
    return m_writer.read([](Connection& c) {
        std::vector<HomeModuleConfig> modules;
        for (HomeModuleConfig& record : readableRecords<HomeModuleConfig>(c.fetchAll(kAllModules)))
            modules.push_back(std::move(record));
        return modules;
    });
}

void RSSFeedService::saveHomeModules(const std::vector<HomeModuleConfig>& modules) {
    // An empty list returns before any write is started.
    if (modules.empty())
        return;
    m_writer.write([&](Connection& c) {
        std::int64_t position = 0;
        // Taken by value, so the renumbering does not reach the caller's list.
        for (HomeModuleConfig module : modules) {
            module.sortOrder = position++ * 10;
            // Asked anew for each module inside the write, so an id listed twice is handled: at
            // positions 0 and 2 it is inserted (if new) with order 0, then updated to 20.
            const bool exists = c.fetchInt(kModuleExists, {module.id}).value_or(0) > 0;
            c.execute(exists ? kUpdateModule : kInsertModule, moduleValues(module));
        }
    });
}

bool RSSFeedService::isFeedAddress(const QString& url) {
    // Strict mode rejects a malformed address instead of repairing it. headlinesOf builds its
    // requests with the same trimming and mode, so the address tested here is the one requested;
    // change both together.
    return HttpGet::isWebAddress(QUrl(url.trimmed(), QUrl::StrictMode));
}

std::vector<RSSArticle> RSSFeedService::fetchHeadlines(int maxPerFeed, int maxTotal) {
    std::vector<RSSFeedSource> feeds;
    try {
        // Only this step needs the database. A std::exception from it becomes an empty list, which
        // is how the method keeps its promise not to fail.
        feeds = fetchFeeds(true);
    } catch (const std::exception&) {
        return {};
    }
    // The vector as first argument picks the static overload, with its default cache folder and a
    // stop token that is never triggered.
    return fetchHeadlines(std::move(feeds), maxPerFeed, maxTotal);
}

QString RSSFeedService::headlineCacheDirectory() {
    // Only joins the path; the folder itself is created by makeCachePrivate before a fetch.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("news"));
}

std::vector<RSSArticle> RSSFeedService::fetchHeadlines(std::vector<RSSFeedSource> feeds, int maxPerFeed, int maxTotal,
                                                       const QString& cacheDirectory, std::stop_token stop) {
    return headlinesOf(std::move(feeds), maxPerFeed, maxTotal, cacheDirectory, false, std::move(stop));
}

std::vector<RSSArticle> RSSFeedService::cachedHeadlines(std::vector<RSSFeedSource> feeds, int maxPerFeed, int maxTotal,
                                                        const QString& cacheDirectory, std::stop_token stop) {
    return headlinesOf(std::move(feeds), maxPerFeed, maxTotal, cacheDirectory, true, std::move(stop));
}

std::vector<RSSArticle> RSSFeedService::headlinesOf(std::vector<RSSFeedSource> feeds, int maxPerFeed, int maxTotal,
                                                    const QString& cacheDirectory, bool onlyFromCache,
                                                    std::stop_token stop) {
    // A stored address of another scheme is never fetched.
    std::erase_if(feeds, [](const RSSFeedSource& feed) { return !isFeedAddress(feed.url); });
    if (feeds.empty())
        return {};

    if (!onlyFromCache)
        makeCachePrivate(cacheDirectory, true);
    std::vector<HttpGet::Request> requests;
    // requests gets one entry per feed in the same order, and the callback below uses its index to
    // look up the feed. The list must therefore stay unchanged from here until fetchAll returns.
    for (const RSSFeedSource& feed : feeds)
        requests.push_back(
            {QUrl(feed.url.trimmed(), QUrl::StrictMode), HttpGetLimits{kFeedTimeoutMs, kMaxFeedBytes, 60 * 1000}});
    std::vector<std::vector<RSSArticle>> arrived;
    HttpGet::fetchAll(
        requests,
        [&](std::size_t index, const HttpGetResult& result) {
            // A failed request adds no list, and the other feeds' answers still count.
            if (!result.ok())
                return;
            std::vector<RSSArticle> articles = parseXML(result.body, feeds[index].title, feeds[index].categoryTag);
            // A negative limit counts as 0. Cast directly, -1 would become the largest size_t and
            // keep everything.
            if (articles.size() > static_cast<std::size_t>(std::max(maxPerFeed, 0)))
                articles.resize(static_cast<std::size_t>(std::max(maxPerFeed, 0)));
            // Lists are added as answers come in, and that order decides which copy of a repeated
            // title mergeHeadlines keeps.
            arrived.push_back(std::move(articles));
        },
        std::move(stop), HttpCacheUse{cacheDirectory, kMaxCacheBytes, onlyFromCache});
    if (!onlyFromCache)
        makeCachePrivate(cacheDirectory, false);
    return mergeHeadlines(arrived, maxTotal);
}

std::vector<RSSArticle> RSSFeedService::mergeHeadlines(const std::vector<std::vector<RSSArticle>>& arrived,
                                                       int maxTotal) {
    std::vector<RSSArticle> kept;
    QSet<QString> seenTitles;
    for (const std::vector<RSSArticle>& articles : arrived) {
        for (const RSSArticle& article : articles) {
            // The key serves only the comparison; the article keeps its title as written.
            // Normalizing makes an "é" stored as one character equal to an "e" followed by a
            // combining accent.
            const QString key = article.title.toLower().normalized(QString::NormalizationForm_C);
            if (seenTitles.contains(key))
                continue;
            seenTitles.insert(key);
            kept.push_back(article);
        }
    }
    // An undated article never goes before another, and two undated or equally dated ones compare
    // as equal, so the stable sort leaves them in arrival order. Dates 10:00, none, 12:00 come out
    // as 12:00, 10:00, none.
    std::stable_sort(kept.begin(), kept.end(), [](const RSSArticle& a, const RSSArticle& b) {
        if (!b.publishedAt)
            return a.publishedAt.has_value();
        return a.publishedAt && *a.publishedAt > *b.publishedAt;
    });
    // Cut after sorting, so the oldest and undated articles fall away, not those that arrived
    // last. A negative limit gives an empty list.
    if (kept.size() > static_cast<std::size_t>(std::max(maxTotal, 0)))
        kept.resize(static_cast<std::size_t>(std::max(maxTotal, 0)));
    return kept;
}

} // namespace ledra
