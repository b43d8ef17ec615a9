#include "ViewModels/News/HomeNewsViewModel.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/HttpGet.h"
#include "Services/News/RSSFeedService.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent/QtConcurrent>

namespace quillfen {

HomeNewsViewModel::HomeNewsViewModel(AppState& state, QObject* parent, Fetcher fetcher, Fetcher cacheReader)
    : QObject(parent), m_state(state), m_fetcher(std::move(fetcher)), m_cacheReader(std::move(cacheReader)) {
    if (!m_fetcher)
        m_fetcher = [](std::vector<ledra::RSSFeedSource> feeds, std::stop_token stop) {
            return ledra::RSSFeedService::fetchHeadlines(std::move(feeds), kMaxPerFeed, kMaxTotal,
                                                         ledra::RSSFeedService::headlineCacheDirectory(),
                                                         std::move(stop));
        };
    if (!m_cacheReader)
        m_cacheReader = [](std::vector<ledra::RSSFeedSource> feeds, std::stop_token stop) {
            return ledra::RSSFeedService::cachedHeadlines(std::move(feeds), kMaxPerFeed, kMaxTotal,
                                                          ledra::RSSFeedService::headlineCacheDirectory(),
                                                          std::move(stop));
        };
    // Headlines of the vault that goes are not shown over the next one.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] {
        ++m_generation;
        m_loading = false;
        m_readingCache = false;
        m_keptFromCache = false;
        m_headlines.clear();
        Q_EMIT headlinesChanged();
    });
}

void HomeNewsViewModel::fillFromCacheThenFetch() { start(Source::cache, false); }

void HomeNewsViewModel::fetch() { start(Source::network, false); }

std::vector<ledra::RSSFeedSource> HomeNewsViewModel::enabledFeeds() const {
    if (ledra::LedraVault* vault = m_state.vault()) {
        try {
            return vault->news().fetchFeeds(true);
        } catch (const std::exception&) {
            // An unreadable feed list counts as none.
        }
    }
    return {};
}

void HomeNewsViewModel::start(Source source, bool keepCached) {
    // Not a look-up, not a connection before the user has accepted the agreement that says what
    // the network is used for; the fetch waits for it, loading.
    if (source == Source::network && !m_state.hasAcceptedAgreement()) {
        const quint64 generation = ++m_generation;
        m_loading = true;
        Q_EMIT headlinesChanged();
        connect(&m_state, &AppState::agreementAccepted, this, [this, generation, keepCached] {
            if (generation == m_generation)
                start(Source::network, keepCached);
        }, Qt::SingleShotConnection);
        return;
    }
    const quint64 generation = ++m_generation;
    std::vector<ledra::RSSFeedSource> feeds = enabledFeeds();
    m_loading = true;
    m_readingCache = source == Source::cache;
    m_feedsAsked = feeds.size();
    m_askedAt = QDateTime::currentDateTime();
    Q_EMIT headlinesChanged();
    auto* watcher = new QFutureWatcher<std::vector<ledra::RSSArticle>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, source, keepCached] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        std::vector<ledra::RSSArticle> result = watcher->result();
        if (source == Source::cache) {
            // Shown at once; the fetch that follows tells the module again.
            m_readingCache = false;
            m_headlines = std::move(result);
            start(Source::network, !m_headlines.empty());
            return;
        }
        // A fetch that brought nothing, the network down say, leaves the cached headlines up.
        m_keptFromCache = keepCached && result.empty();
        if (!m_keptFromCache)
            m_headlines = std::move(result);
        m_loading = false;
        Q_EMIT headlinesChanged();
    });
    const Fetcher& run = source == Source::cache ? m_cacheReader : m_fetcher;
    // The state's stop ends the requests, the cache's among them, when the application quits or
    // the vault goes: the global pool's wait at exit would otherwise wait for the slowest feed.
    watcher->setFuture(QtConcurrent::run([run, feeds = std::move(feeds), stop = m_state.workStop()]() mutable {
        return run(std::move(feeds), std::move(stop));
    }));
}

QString HomeNewsViewModel::emptyText() const {
    if (m_loading)
        return QStringLiteral("Loading headlines\u2026");
    if (m_feedsAsked == 0)
        return QStringLiteral("No headlines to show: no news feed is turned on.");
    return QStringLiteral("No headlines to show: the news feeds could not be reached at ") + askedAtText() +
           QStringLiteral(" (the network may be down).");
}

QString HomeNewsViewModel::keptNotice() const {
    if (!m_keptFromCache || m_loading)
        return {};
    return QStringLiteral("Headlines kept from an earlier fetch: the news feeds could not be reached at ") +
           askedAtText() + QStringLiteral(" (the network may be down).");
}

QString HomeNewsViewModel::askedAtText() const { return QLocale().toString(m_askedAt.time(), QLocale::ShortFormat); }

std::optional<QUrl> HomeNewsViewModel::openableLink(const ledra::RSSArticle& article) {
    if (!article.linkURL || !ledra::HttpGet::isWebAddress(*article.linkURL))
        return std::nullopt;
    return article.linkURL;
}

} // namespace quillfen
