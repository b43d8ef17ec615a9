#include "ViewModels/News/HomeNewsViewModel.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/HttpGet.h"
#include "Services/News/RSSFeedService.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent/QtConcurrent>

namespace quillfen {

HomeNewsViewModel::HomeNewsViewModel(AppState& state, QObject* parent, Fetcher fetcher)
    : QObject(parent), m_state(state), m_fetcher(std::move(fetcher)) {
    if (!m_fetcher)
        m_fetcher = [](std::vector<ledra::RSSFeedSource> feeds) {
            return ledra::RSSFeedService::fetchHeadlines(std::move(feeds), kMaxPerFeed, kMaxTotal);
        };
    // Headlines of the vault that goes are not shown over the next one.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] {
        ++m_generation;
        m_loading = false;
        m_headlines.clear();
        Q_EMIT headlinesChanged();
    });
}

void HomeNewsViewModel::fetch() {
    const quint64 generation = ++m_generation;
    std::vector<ledra::RSSFeedSource> feeds;
    if (ledra::LedraVault* vault = m_state.vault()) {
        try {
            feeds = vault->news().fetchFeeds(true);
        } catch (const std::exception&) {
            // An unreadable feed list counts as none.
        }
    }
    m_loading = true;
    m_feedsAsked = feeds.size();
    m_askedAt = QDateTime::currentDateTime();
    Q_EMIT headlinesChanged();
    auto* watcher = new QFutureWatcher<std::vector<ledra::RSSArticle>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        m_headlines = watcher->result();
        m_loading = false;
        Q_EMIT headlinesChanged();
    });
    watcher->setFuture(QtConcurrent::run(
        [fetcher = m_fetcher, feeds = std::move(feeds)]() mutable { return fetcher(std::move(feeds)); }));
}

QString HomeNewsViewModel::emptyText() const {
    if (m_loading)
        return QStringLiteral("Loading headlines\u2026");
    if (m_feedsAsked == 0)
        return QStringLiteral("No headlines to show: no news feed is turned on.");
    return QStringLiteral("No headlines to show: the news feeds could not be reached at ") +
           QLocale().toString(m_askedAt.time(), QLocale::ShortFormat) +
           QStringLiteral(" (the network may be down).");
}

std::optional<QUrl> HomeNewsViewModel::openableLink(const ledra::RSSArticle& article) {
    if (!article.linkURL || !ledra::HttpGet::isWebAddress(*article.linkURL))
        return std::nullopt;
    return article.linkURL;
}

} // namespace quillfen
