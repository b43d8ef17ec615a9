#pragma once

#include "Models/News/RSSArticle.h"
#include "Models/News/RSSFeedSource.h"
#include "Models/Shell/HomeModuleConfig.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace ledra {

class DbWriter;

// The vault's news: the subscribed feeds and the home dashboard's module list, and the headline
// fetch over the enabled feeds. The storage operations are one read or one write each and pass the
// database's errors through. The feed and HTML readers are pure functions of their input.
class RSSFeedService {
public:
    // The most HTML that block extraction reads; the rest of a longer article is cut off.
    static constexpr qsizetype kMaxContentCharacters = 512 * 1024;
    static constexpr int kFeedTimeoutMs = 20 * 1000;
    static constexpr qint64 kMaxFeedBytes = 5 * 1024 * 1024;

    explicit RSSFeedService(DbWriter& writer);

    // Sort order, then title byte-wise; only the enabled ones when asked.
    [[nodiscard]] std::vector<RSSFeedSource> fetchFeeds(bool onlyEnabled);
    // Title and address trimmed. An existing id is updated as passed; a new feed with sort order 0
    // goes 10 past the last. A duplicate address fails in the database and writes nothing; an
    // address that is not http or https (isFeedAddress) is refused with a DatabaseError.
    RSSFeedSource saveFeed(const RSSFeedSource& feed);
    // An unknown id is no error.
    void deleteFeed(const QString& id);
    // By sort order.
    [[nodiscard]] std::vector<HomeModuleConfig> fetchHomeModules();
    // Renumbers the given modules 0, 10, 20, ... in list order, all in one write; rows not in the
    // list stay as they are.
    void saveHomeModules(const std::vector<HomeModuleConfig>& modules);

    // An address the headline fetch reads: absolute http or https with a host.
    [[nodiscard]] static bool isFeedAddress(const QString& url);

    // The feeds' answers are kept in a standard HTTP disk cache, bounded to kMaxCacheBytes, in the
    // application's cache location: QStandardPaths' CacheLocation, folder "news". It holds the
    // servers' answers as their caching headers allow; the articles themselves are kept nowhere.
    static constexpr qint64 kMaxCacheBytes = 10 * 1024 * 1024;
    [[nodiscard]] static QString headlineCacheDirectory();

    // Fetches every enabled feed at once and keeps each one's first maxPerFeed articles, merged in
    // the order the feeds answer; a repeated title (case and canonical spelling aside) keeps its
    // first. Newest first, undated last, stable; at most maxTotal. Never fails: a feed that cannot
    // be read, fetched or parsed gives nothing. Blocks while the requests run: for a worker thread.
    // The requests go through the HTTP cache like any other: a fresh answer comes from it, a stale
    // one is asked for again with its validators.
    [[nodiscard]] std::vector<RSSArticle> fetchHeadlines(int maxPerFeed, int maxTotal);
    // The same over feeds already read, touching no vault (a screen reads the feeds first and
    // leaves only the network to its worker). Once `stop` is requested the requests still running
    // are abandoned at once and what arrived so far is returned.
    [[nodiscard]] static std::vector<RSSArticle>
    fetchHeadlines(std::vector<RSSFeedSource> feeds, int maxPerFeed, int maxTotal,
                   const QString& cacheDirectory = headlineCacheDirectory(), std::stop_token stop = {});
    // The same over the HTTP cache alone, without the network: each feed as its last cached answer
    // has it, stale or not; a feed the cache does not hold, or holds marked no-cache or
    // must-revalidate, gives nothing. Quick enough for a screen's first fill while the fetch runs;
    // `stop` ends it as it ends the fetch.
    [[nodiscard]] static std::vector<RSSArticle>
    cachedHeadlines(std::vector<RSSFeedSource> feeds, int maxPerFeed, int maxTotal,
                    const QString& cacheDirectory = headlineCacheDirectory(), std::stop_token stop = {});
    // The merge and ordering of fetchHeadlines over lists in the order they arrived.
    [[nodiscard]] static std::vector<RSSArticle> mergeHeadlines(const std::vector<std::vector<RSSArticle>>& arrived,
                                                                int maxTotal);

    // The RSS items and Atom entries of a feed, in document order. Malformed XML keeps the articles
    // completed before the error. A document declaring an encoding Qt cannot read (windows-1252,
    // ISO-8859-2 ...) is decoded through ICU.
    [[nodiscard]] static std::vector<RSSArticle> parseXML(const QByteArray& data, const QString& sourceTitle,
                                                          const QString& categoryTag);
    // RFC 822 and ISO 8601 feed dates; none for anything else.
    [[nodiscard]] static std::optional<QDateTime> parseFeedDate(const QString& text);

    // The named references of the reader's table and decimal or hexadecimal (&#x, lower-case x)
    // numeric ones; a reference to a control character used for block markers decodes to nothing.
    [[nodiscard]] static QString decodeHTMLEntities(const QString& text);
    // Article HTML as reader blocks: headings, paragraphs, quotes, list items and dividers. Linear
    // in the input, which is cut at kMaxContentCharacters.
    [[nodiscard]] static std::vector<RSSArticleBlock> extractReaderBlocks(const QString& html);
    // The blocks as text separated by empty lines.
    [[nodiscard]] static QString plainText(const std::vector<RSSArticleBlock>& blocks);
    // Tags, scripts and styles out, references decoded, white space collapsed and trimmed.
    [[nodiscard]] static QString inlineCleanup(const QString& html);

private:
    [[nodiscard]] static std::vector<RSSArticle> headlinesOf(std::vector<RSSFeedSource> feeds, int maxPerFeed,
                                                             int maxTotal, const QString& cacheDirectory,
                                                             bool onlyFromCache, std::stop_token stop = {});

    DbWriter& m_writer;
};

} // namespace ledra
