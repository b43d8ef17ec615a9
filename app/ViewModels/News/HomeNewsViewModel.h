#pragma once

#include "Models/News/RSSArticle.h"
#include "Models/News/RSSFeedSource.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <stop_token>
#include <vector>

namespace quillfen {

class AppState;

// The headlines of the home dashboard's news module: 4 per feed, 12 in all, fetched when the module
// is first shown and again after the feeds change. The first fill shows what the feeds' HTTP cache
// holds, read without the network, and then fetches; the fetched headlines replace the cached ones
// unless the fetch brought none at all. The enabled feeds are read on the GUI thread; only the
// cache, the network and parsing run on a worker, so no vault is held while a slow feed answers. A
// result for an older fetch or an earlier vault is dropped.
class HomeNewsViewModel : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxPerFeed = 4;
    static constexpr int kMaxTotal = 12;
    // Runs on a worker thread over the enabled feeds; the real one fetches them, and gives up its
    // requests once `stop` (the state's work stop, taken when the fetch began) is requested.
    using Fetcher =
        std::function<std::vector<ledra::RSSArticle>(std::vector<ledra::RSSFeedSource> feeds, std::stop_token stop)>;

    // cacheReader reads the same feeds from the HTTP cache alone; the real one by default.
    explicit HomeNewsViewModel(AppState& state, QObject* parent = nullptr, Fetcher fetcher = {},
                               Fetcher cacheReader = {});

    // The first fill: the cached headlines, then fetch().
    void fillFromCacheThenFetch();
    void fetch();
    [[nodiscard]] const std::vector<ledra::RSSArticle>& headlines() const { return m_headlines; }
    // A fetch or the cache read before it is running.
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // The first fill's cache read has not answered yet.
    [[nodiscard]] bool isReadingCache() const { return m_readingCache; }
    // What the module says while it has no headlines: that they are loading, that no feed is on,
    // or that the feeds could not be reached (the network may be down) and when that was tried.
    [[nodiscard]] QString emptyText() const;
    // Said above cached headlines left up because the fetch after them brought nothing: that the
    // feeds could not be reached, and when; empty otherwise.
    [[nodiscard]] QString keptNotice() const;

    // An article's link when it may be opened or shared: http or https with a host; none otherwise.
    [[nodiscard]] static std::optional<QUrl> openableLink(const ledra::RSSArticle& article);

Q_SIGNALS:
    void headlinesChanged();

private:
    enum class Source { cache, network };
    // An empty network answer keeps headlines shown from the cache when keepCached is set.
    void start(Source source, bool keepCached);
    [[nodiscard]] std::vector<ledra::RSSFeedSource> enabledFeeds() const;
    [[nodiscard]] QString askedAtText() const;

    AppState& m_state;
    Fetcher m_fetcher;
    Fetcher m_cacheReader;
    std::vector<ledra::RSSArticle> m_headlines;
    quint64 m_generation = 0;
    bool m_loading = false;
    bool m_readingCache = false;
    bool m_keptFromCache = false;
    std::size_t m_feedsAsked = 0;
    QDateTime m_askedAt;
};

} // namespace quillfen
