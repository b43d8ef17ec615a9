#include "ViewModels/News/HomeNewsViewModel.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Common/HttpGet.h"
#include "Services/News/RSSFeedService.h"

#include <QFutureWatcher>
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

std::optional<QUrl> HomeNewsViewModel::openableLink(const ledra::RSSArticle& article) {
    if (!article.linkURL || !ledra::HttpGet::isWebAddress(*article.linkURL))
        return std::nullopt;
    return article.linkURL;
}

} // namespace quillfen
