/*
 * Builds the dashboard card for market news: a list of headlines above a button that manages the
 * feeds. The headlines live in a HomeNewsViewModel that belongs to the dashboard, so the card can
 * be thrown away and rebuilt while the model carries on. makeMarketNews() fills the card from the
 * model at once and again on each headlinesChanged. Clicking a headline opens the reader, and
 * finishing the feeds sheet reloads the dashboard and fetches the news again.
 */
#include "Views/News/NewsHomeModule.h"

#include "ViewModels/Common/TypedDate.h"

#include "App/AppState.h"
#include "ViewModels/News/HomeNewsViewModel.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/News/CustomizeHomeAndFeedsSheet.h"
#include "Views/News/RSSArticleReaderSheet.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeModuleRegistry.h"
#include "Views/Common/WriteControls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// One model per dashboard, kept across the dashboard's rebuilds of its modules.
HomeNewsViewModel& newsModel(const HomeModuleContext& context) {
    // The dashboard's direct children serve as the store, so no separate pointer has to be kept or
    // reset.
    if (auto* existing = context.dashboard.findChild<HomeNewsViewModel*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* model = new HomeNewsViewModel(context.state, &context.dashboard);
    // Started only for a new model; a rebuilt card shows what the model already holds and causes
    // no further fetch.
    model->fillFromCacheThenFetch();
    return *model;
}

// Replaces the whole content of the list, so it can run any number of times. It ends up with
// either the model's empty text alone, or the optional notice followed by one row per headline.
void fillHeadlines(QVBoxLayout& list, QWidget& card, AppState& state, HomeNewsViewModel& model) {
    while (QLayoutItem* item = list.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Filled once the cache has answered, with its headlines or none; the network is not waited for.
    HomeModuleCard::setPending(card, model.isReadingCache());
    const std::vector<ledra::RSSArticle>& headlines = model.headlines();
    if (headlines.empty()) {
        QLabel* empty = HomeModuleCard::plainLabel(model.emptyText(), &card);
        empty->setWordWrap(true);
        empty->setObjectName(QStringLiteral("newsEmpty"));
        empty->setForegroundRole(QPalette::PlaceholderText);
        list.addWidget(empty);
        return;
    }
    if (const QString kept = model.keptNotice(); !kept.isEmpty()) {
        QLabel* notice = HomeModuleCard::plainLabel(kept, &card);
        notice->setWordWrap(true);
        notice->setObjectName(QStringLiteral("newsKeptNotice"));
        notice->setForegroundRole(QPalette::PlaceholderText);
        list.addWidget(notice);
    }
    for (std::size_t i = 0; i < headlines.size(); ++i) {
        const ledra::RSSArticle& article = headlines[i];
        auto* row = new QPushButton(&card);
        row->setObjectName(QStringLiteral("headline%1").arg(i));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(4, 3, 4, 3);
        rowLayout->setSpacing(1);
        QLabel* title = HomeModuleCard::plainLabel(article.title, row);
        title->setWordWrap(true);
        // The labels lie on top of the button and would otherwise be the ones under the pointer;
        // letting the mouse through makes the whole row clickable.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        QString meta = article.sourceTitle;
        if (article.publishedAt)
            meta += QStringLiteral(" \u2022 ") +
                    TypedDate::formatMoment(article.publishedAt->toLocalTime());
        if (article.hasFullContent())
            meta += QStringLiteral(" \u2022 Full Text");
        QLabel* detail = HomeModuleCard::plainLabel(meta, row);
        detail->setForegroundRole(QPalette::PlaceholderText);
        detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(title);
        rowLayout->addWidget(detail);
        // A push button takes its size hint from its own text and icon, not from a layout inside
        // it, so the height is set by hand. Margins of 3 above and below and a spacing of 1 need 7
        // pixels beyond the two labels; 8 leaves one over.
        row->setMinimumHeight(title->sizeHint().height() + detail->sizeHint().height() + 8);
        // The article is captured by value, because the model's list may change while the row
        // exists. With the card as context, the connection ends when the card is destroyed.
        QObject::connect(row, &QPushButton::clicked, &card, [&state, &model, &card, article] {
            // The reader pages through the headlines as they were when it opened.
            auto* reader = new RSSArticleReaderSheet(state, model.headlines(), article, card.window());
            // open() returns at once, so the reader has to outlive this handler and delete itself
            // when closed.
            reader->setAttribute(Qt::WA_DeleteOnClose);
            reader->open();
        });
        list.addWidget(row);
    }
}

QWidget* makeMarketNews(const HomeModuleContext& context) {
    HomeNewsViewModel& model = newsModel(context);
    AppState& state = context.state;
    HomeDashboardViewModel* dashboard = &context.dashboard;
    const HomeModuleCard card = HomeModuleCard::make(HomeModuleKey::marketNews);
    auto* manage = new QPushButton(QStringLiteral("Manage Feeds"), card.frame);
    manage->setObjectName(QStringLiteral("manageFeedsButton"));
    markWritesVault(state, manage);
    auto* list = new QVBoxLayout;
    list->setSpacing(2);
    card.body->addLayout(list);
    card.body->addWidget(manage, 0, Qt::AlignLeft);
    QFrame* frame = card.frame;
    // Filled before connecting, since a model kept from an earlier card may have no change left to
    // announce.
    fillHeadlines(*list, *frame, state, model);
    // The frame is the context because the model outlives it: once the card is gone the handler is
    // no longer called with its dead list.
    QObject::connect(&model, &HomeNewsViewModel::headlinesChanged, frame,
                     [list, frame, &state, &model] { fillHeadlines(*list, *frame, state, model); });
    QObject::connect(manage, &QPushButton::clicked, frame, [&state, frame, dashboard, modelPointer = QPointer(&model)] {
        // Asked for at the click, not when the card is built, so the sheet gets the vault open at
        // that moment; with none open the click does nothing.
        ledra::LedraVault* vault = state.vault();
        if (!vault)
            return;
        // The callback holds guarded pointers, as the dashboard or the model may be gone before
        // the sheet is finished. Each is tested on its own just before use, so the model is
        // checked after the reload has run.
        auto* sheet = new CustomizeHomeAndFeedsSheet(
            *vault, CustomizeHomeAndFeedsSheet::Tab::feeds,
            [dashboard = QPointer(dashboard), modelPointer] {
                if (dashboard)
                    dashboard->reload();
                if (modelPointer)
                    modelPointer->fetch();
            },
            frame->window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    });
    return frame;
}

} // namespace

// Only hands over the builder function; no card or model is created here.
void registerNewsHomeModules(HomeModuleRegistry& registry) { registry.add(HomeModuleKey::marketNews, &makeMarketNews); }

} // namespace quillfen
