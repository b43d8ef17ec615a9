/*
 * Checks the news side of the home page: the sheet that arranges modules and feeds, the article
 * reader, and the headline module with its view model. Tests work the widgets or their public
 * methods, then read the vault through the news service to see what was stored. Headlines come
 * from a loopback server or from a function handed to the view model. Fetches finish through the
 * event loop, so tests wait for the loading flag or a watcher's finished signal before they read
 * results. On the dashboard's first fill the cache answers before the fetch does, and the last
 * test records what was shown at both steps.
 */
#include "AppTestSupport.h"
#include "LoopbackHttpServer.h"

#include "Persistence/DbWriter.h"
#include "Services/News/RSSFeedService.h"
#include "ViewModels/News/HomeNewsViewModel.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/News/CustomizeHomeAndFeedsSheet.h"
#include "Views/News/RSSArticleReaderSheet.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeOverviewView.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimeZone>
#include <QToolButton>
#include <QUuid>

#include <memory>

#include <gtest/gtest.h>

using ledra::HomeModuleKey;
using ledra::RSSArticle;
using ledra::RSSArticleBlock;
using quillfen::CustomizeHomeAndFeedsSheet;
using quillfen::HomeNewsViewModel;
using quillfen::RSSArticleReaderSheet;
using quillfen::testing::AppStateFixture;

namespace {

// The assertion leaves this helper alone: if the folder cannot be made, the failure is recorded
// but the calling test goes on. ASSERT macros also require the function to return void.
void saveScreenshot(QWidget& widget, const QString& name) {
    widget.show();
    // Lets pending show and layout events run before the picture is taken.
    QCoreApplication::processEvents();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // mkpath() also succeeds when the folder is already there, so repeated calls are fine.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(widget.grab().save(folder + u'/' + name));
}

// The source title is fixed, and the tests of the shared text expect it in the byline. Without a
// link argument the article has no link at all, not an empty one.
RSSArticle article(const QString& id, const QString& title, std::optional<QUrl> link = std::nullopt) {
    RSSArticle a;
    a.id = id;
    a.title = title;
    a.sourceTitle = QStringLiteral("Markets Daily");
    a.categoryTag = QStringLiteral("Markets");
    a.linkURL = std::move(link);
    return a;
}

class NewsSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the table empty, counts start from zero and the first feed a test adds is the
        // single one. The home modules are left as they are, and one test relies on there being
        // nine.
        m_fixture.vault().dbWriter().write([](ledra::Connection& c) { c.exec("DELETE FROM rss_feeds"); });
    }
    ledra::RSSFeedService& news() { return m_fixture.vault().news(); }

    AppStateFixture m_fixture;
};

} // namespace

TEST_F(NewsSheetsTest, CustomizeModulesSavedOnDoneAndToldOnce) {
    int updates = 0;
    CustomizeHomeAndFeedsSheet sheet(m_fixture.vault(), CustomizeHomeAndFeedsSheet::Tab::feeds, [&] { ++updates; });
    EXPECT_EQ(sheet.tab(), CustomizeHomeAndFeedsSheet::Tab::feeds);
    sheet.findChild<QPushButton*>(QStringLiteral("modulesTab"))->click();
    EXPECT_EQ(sheet.tab(), CustomizeHomeAndFeedsSheet::Tab::modules);
    ASSERT_EQ(sheet.modules().size(), 9U);
    EXPECT_EQ(sheet.modules().back().moduleKey, HomeModuleKey::recentActivity);
    // The last of nine modules goes up twice, from index 8 to 7 and then to 6, where the stored
    // order is checked after Done.
    sheet.moveModule(8, -1);
    sheet.moveModule(7, -1);
    sheet.moveModule(0, -1); // the first row cannot go up
    // Row 2 lies above both moves, so it still holds the same module when it is switched off.
    sheet.setModuleEnabled(2, false);
    ASSERT_EQ(sheet.modules()[2].moduleKey, HomeModuleKey::favoriteAccounts);
    // Nothing is written before Done.
    EXPECT_EQ(news().fetchHomeModules().back().moduleKey, HomeModuleKey::recentActivity);
    saveScreenshot(sheet, QStringLiteral("customize-home-modules.png"));
    sheet.done();
    // Several edits lead to one callback, sent when the sheet is done and not once per change.
    EXPECT_EQ(updates, 1);
    const std::vector<ledra::HomeModuleConfig> stored = news().fetchHomeModules();
    EXPECT_EQ(stored[6].moduleKey, HomeModuleKey::recentActivity);
    EXPECT_FALSE(stored[2].isEnabled);
    // Saving renumbers the rows in steps of ten: nine modules get 0, 10, 20 and so on up to 80.
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].sortOrder, std::int64_t(i * 10));
}

TEST_F(NewsSheetsTest, CustomizeFailedModuleSaveKeepsTheSheetOpen) {
    int updates = 0;
    CustomizeHomeAndFeedsSheet sheet(m_fixture.vault(), CustomizeHomeAndFeedsSheet::Tab::modules, [&] { ++updates; });
    // A sheet that was not shown would report itself invisible whether or not the save failed, so
    // it has to be on screen before the check below means anything.
    sheet.show();
    m_fixture.vault().dbWriter().write([](ledra::Connection& c) {
        // The trigger makes SQLite abort an update of the module rows, so the save fails in the
        // database itself while the sheet's own input is valid.
        c.exec("CREATE TRIGGER refuse_modules BEFORE UPDATE ON home_modules BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    sheet.done();
    // The callback stands for a successful save, so it must not run after a refused one.
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.message().startsWith(QStringLiteral("The module order could not be saved")));
}

TEST_F(NewsSheetsTest, CustomizeFeedsAddToggleDelete) {
    CustomizeHomeAndFeedsSheet sheet(m_fixture.vault(), CustomizeHomeAndFeedsSheet::Tab::feeds, [] {});
    auto* title = sheet.findChild<QLineEdit*>(QStringLiteral("newFeedTitle"));
    auto* url = sheet.findChild<QLineEdit*>(QStringLiteral("newFeedURL"));
    auto* tag = sheet.findChild<QLineEdit*>(QStringLiteral("newFeedTag"));
    auto* add = sheet.findChild<QPushButton*>(QStringLiteral("addFeedButton"));
    EXPECT_EQ(tag->text(), QStringLiteral("Markets"));
    // Blanks alone do not count as a title, so the button stays off although the address is good.
    title->setText(QStringLiteral("   "));
    url->setText(QStringLiteral("https://macro.example/rss"));
    EXPECT_FALSE(add->isEnabled());
    title->setText(QStringLiteral("Macro Wire"));
    // The blanks around the address are there to be trimmed; the stored address is compared
    // without them below.
    url->setText(QStringLiteral(" https://macro.example/rss "));
    // An empty tag does not hold the feed back. It is stored as "News", not as the "Markets" that
    // the field started with.
    tag->clear();
    EXPECT_TRUE(add->isEnabled());
    add->click();
    ASSERT_EQ(sheet.feeds().size(), 1U);
    EXPECT_EQ(sheet.feeds()[0].title, QStringLiteral("Macro Wire"));
    EXPECT_EQ(sheet.feeds()[0].url, QStringLiteral("https://macro.example/rss"));
    EXPECT_EQ(sheet.feeds()[0].categoryTag, QStringLiteral("News"));
    // The first feed in an empty table gets 10, not 0.
    EXPECT_EQ(sheet.feeds()[0].sortOrder, 10);
    EXPECT_TRUE(title->text().isEmpty());
    EXPECT_TRUE(url->text().isEmpty());
    // After a successful add the tag is left empty as well and does not go back to its starting
    // text.
    EXPECT_TRUE(tag->text().isEmpty());

    // The same address again, and an address of another scheme: said, nothing stored, fields kept.
    const std::vector<std::pair<QString, QString>> refused = {
        {QStringLiteral("https://macro.example/rss"), QStringLiteral("A feed with this address already exists.")},
        {QStringLiteral("file:///etc/passwd"), QStringLiteral("Feed addresses must start with http:// or https://.")},
        {QStringLiteral("javascript:alert(1)"), QStringLiteral("Feed addresses must start with http:// or https://.")},
    };
    for (const auto& [address, sentence] : refused) {
        // The title differs from the stored feed's, so the first refusal rests on the address
        // alone.
        title->setText(QStringLiteral("Again"));
        url->setText(address);
        // The button is enabled for these addresses too; they are turned down when the feed is
        // added, which is where the sentence comes from.
        add->click();
        EXPECT_EQ(sheet.message(), sentence);
        // The refused address stays in the field, so the user can correct it instead of typing it
        // again.
        EXPECT_EQ(url->text(), address);
        EXPECT_EQ(news().fetchFeeds(false).size(), 1U);
    }
    title->setText(QStringLiteral("Rates Desk"));
    url->setText(QStringLiteral("http://rates.example/atom"));
    tag->setText(QStringLiteral("Rates"));
    add->click();
    // A successful add also takes away the sentence left by the last refusal.
    EXPECT_TRUE(sheet.message().isEmpty());
    ASSERT_EQ(sheet.feeds().size(), 2U);
    saveScreenshot(sheet, QStringLiteral("customize-feeds.png"));

    // Switching off writes at once; deleting needs no confirmation.
    sheet.setFeedEnabled(0, false);
    // With true the service leaves out feeds that are switched off: of the two stored, one
    // remains. With false it counts them all.
    EXPECT_EQ(news().fetchFeeds(true).size(), 1U);
    sheet.deleteFeed(1);
    // The feed that is left is the one switched off above, so it has to be counted with false;
    // with true the result would be 0.
    EXPECT_EQ(news().fetchFeeds(false).size(), 1U);
    EXPECT_EQ(sheet.feeds().size(), 1U);
}

TEST_F(NewsSheetsTest, ReaderPagingSizesAndLinks) {
    RSSArticle first =
        article(QStringLiteral("a"), QStringLiteral("Rates rise"), QUrl(QStringLiteral("https://news.example/rates")));
    first.author = QStringLiteral("A. Writer");
    first.summary = QStringLiteral("Short.");
    first.blocks = {RSSArticleBlock::heading(2, QStringLiteral("Why")),
                    RSSArticleBlock::paragraph(QStringLiteral("Because."))};
    first.plainTextContent = QStringLiteral("Why\n\nBecause.");
    first.publishedAt = QDateTime(QDate(2025, 6, 10), QTime(14, 30), QTimeZone::utc());
    // Both the title and the link are hostile input: markup that must be shown as plain
    // characters, and a scheme that must not be offered for opening.
    RSSArticle hostile =
        article(QStringLiteral("b"), QStringLiteral("<b>Not bold</b>"), QUrl(QStringLiteral("javascript:alert(1)")));
    // This article has a summary but no blocks and no plain text, so the shared text has to fall
    // back to the summary.
    hostile.summary = QStringLiteral("One paragraph excerpt.");
    RSSArticle excerpt =
        article(QStringLiteral("c"), QStringLiteral("Excerpt"), QUrl(QStringLiteral("http://excerpt.example/x")));
    excerpt.blocks = {RSSArticleBlock::paragraph(QStringLiteral("Only this."))};
    excerpt.plainTextContent = QStringLiteral("Only this.");

    // Title and byline come first, then the body and the link, with blank lines between. The full
    // text takes the place of the summary, so "Short." does not appear.
    EXPECT_EQ(RSSArticleReaderSheet::shareableText(first),
              QStringLiteral(
                  "Rates rise\nBy A. Writer \u2014 Markets Daily\n\nWhy\n\nBecause.\n\nhttps://news.example/rates"));
    // Without an author the byline is the source alone. With no body and no link the text ends
    // there, without trailing blank lines.
    EXPECT_EQ(RSSArticleReaderSheet::shareableText(article(QStringLiteral("x"), QStringLiteral("Bare"))),
              QStringLiteral("Bare\nMarkets Daily"));
    // A link of another scheme is no link.
    EXPECT_EQ(RSSArticleReaderSheet::shareableText(hostile),
              QStringLiteral("<b>Not bold</b>\nMarkets Daily\n\nOne paragraph excerpt."));

    // Sets a known starting size, on which the counts of button presses further down depend.
    m_fixture.preferences().setRssReaderFontSize(15);
    // The starting article has just an id and an empty title; the reader finds it in the list by
    // that id, which gives index 1.
    RSSArticleReaderSheet reader(m_fixture.state(), {first, hostile, excerpt}, article(QStringLiteral("b"), {}));
    EXPECT_EQ(reader.currentIndex(), 1);
    const auto* open = reader.findChild<QPushButton*>(QStringLiteral("readerOpenInBrowser"));
    reader.show();
    // Children of a window that is not shown are invisible in any case, so show() must come first
    // for this to test the link.
    EXPECT_FALSE(open->isVisible());
    // A label left to detect the format by itself could render the tags in this title as bold
    // text.
    EXPECT_EQ(reader.findChild<QLabel*>(QStringLiteral("readerTitle"))->textFormat(), Qt::PlainText);
    reader.showPrevious();
    EXPECT_EQ(reader.currentIndex(), 0);
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(reader.findChild<QToolButton*>(QStringLiteral("readerPrevious"))->isEnabled());
    EXPECT_EQ(reader.findChild<QLabel*>(QStringLiteral("readerPosition"))->text(), QStringLiteral("1 of 3"));
    EXPECT_NE(reader.findChild<QLabel*>(QStringLiteral("readerFullText")), nullptr);
    reader.copyText();
    EXPECT_EQ(QApplication::clipboard()->text(), RSSArticleReaderSheet::shareableText(first));
    // The button's own label confirms the copy. It goes back to "Copy Text" once the reader moves
    // to another article, as checked after paging on.
    EXPECT_EQ(reader.findChild<QPushButton*>(QStringLiteral("readerCopy"))->text(), QStringLiteral("Copied"));
    saveScreenshot(reader, QStringLiteral("article-reader.png"));
    reader.showNext();
    // Two steps lead from index 0 to index 2, the last article, where the button for the next one
    // is disabled.
    reader.showNext();
    EXPECT_EQ(reader.findChild<QPushButton*>(QStringLiteral("readerCopy"))->text(), QStringLiteral("Copy Text"));
    EXPECT_FALSE(reader.findChild<QToolButton*>(QStringLiteral("readerNext"))->isEnabled());
    // The last article's body is a single short paragraph, and the reader then says that it holds
    // an excerpt.
    EXPECT_NE(reader.findChild<QWidget*>(QStringLiteral("readerExcerptNotice")), nullptr);

    // From 15 to the lower limit of 12 takes three presses; the other two must change nothing.
    for (int press = 0; press < 5; ++press)
        reader.makeSmaller();
    EXPECT_EQ(reader.fontSize(), 12);
    EXPECT_FALSE(reader.findChild<QPushButton*>(QStringLiteral("readerSmaller"))->isEnabled());
    // From 12 to the upper limit of 22 takes ten presses; the last two must change nothing.
    for (int press = 0; press < 12; ++press)
        reader.makeLarger();
    EXPECT_EQ(reader.fontSize(), 22);
    reader.toggleTypeface();
    EXPECT_EQ(m_fixture.preferences().rssReaderFontSize(), 22);
    // The starting typeface is not set in this test, so the stored value is compared with the
    // reader's own state and not with a fixed one.
    EXPECT_EQ(m_fixture.preferences().rssReaderUseSerif(), reader.useSerif());

    // A stored size beyond the buttons' range is used as stored and stepped from there.
    m_fixture.preferences().setRssReaderFontSize(30);
    // With an empty list and an id that matches nothing there is no current article, yet the size
    // buttons still have to work.
    RSSArticleReaderSheet large(m_fixture.state(), {}, article(QStringLiteral("none"), {}));
    EXPECT_EQ(large.fontSize(), 30);
    EXPECT_FALSE(large.findChild<QPushButton*>(QStringLiteral("readerLarger"))->isEnabled());
    large.makeSmaller();
    EXPECT_EQ(large.fontSize(), 29);
    EXPECT_EQ(large.article(), nullptr);
}

TEST_F(NewsSheetsTest, NewsModuleFetchesFromTheFeedsAndDropsLateResults) {
    ledra::testing::LoopbackHttpServer server;
    // The second item has a title but no link, date or description, and still counts as a
    // headline.
    server.answer("/feed.xml",
                  ledra::testing::httpResponse(
                      200, "<rss><channel><item><title>Fed holds rates</title><link>https://n.example/1</link>"
                           "<pubDate>Tue, 10 Jun 2025 14:30:00 GMT</pubDate><description>Steady.</description></item>"
                           "<item><title>Stocks climb &amp; bonds slip</title></item></channel></rss>"));
    ledra::RSSFeedSource feed{QStringLiteral("F1"),
                              QStringLiteral("Wire"),
                              server.url(QStringLiteral("/feed.xml")).toString(),
                              QStringLiteral("Markets"),
                              true,
                              0};
    // The feed has to be stored before the view is built, because the dashboard starts its first
    // fill without being asked.
    news().saveFeed(feed);

    quillfen::HomeOverviewView home(m_fixture.state());
    home.resize(1100, 800);
    auto* model = home.viewModel()->findChild<HomeNewsViewModel*>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return model->headlines().size() == 2; }));
    EXPECT_EQ(model->headlines()[0].title, QStringLiteral("Fed holds rates"));
    QCoreApplication::processEvents();
    // Rows are numbered from 0, so this is the second headline.
    EXPECT_NE(home.findChild<QPushButton*>(QStringLiteral("headline1")), nullptr);
    EXPECT_NE(home.findChild<QPushButton*>(QStringLiteral("manageFeedsButton")), nullptr);
    saveScreenshot(home, QStringLiteral("home-news-module.png"));

    // A fetch still running when the vault is replaced shows nothing over the new vault.
    HomeNewsViewModel slow(m_fixture.state(), nullptr, [](std::vector<ledra::RSSFeedSource>, std::stop_token) {
        QThread::msleep(300);
        return std::vector<RSSArticle>{article(QStringLiteral("late"), QStringLiteral("Late"))};
    });
    slow.fetch();
    auto* running = slow.findChild<QFutureWatcherBase*>();
    ASSERT_NE(running, nullptr);
    // The spy is set up before the vault is replaced, so the end of the fetch cannot slip by
    // unseen.
    QSignalSpy ended(running, &QFutureWatcherBase::finished);
    m_fixture.attachInMemoryVault();
    // If the signal came while the vault was being replaced, wait() would wait for another one
    // that does not come, so the spy's list is looked at first.
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(10000)); // the late fetch has delivered its headline
    // The result has arrived by now, so an empty list means that it was dropped and not that it is
    // still on its way.
    EXPECT_TRUE(slow.headlines().empty());
    EXPECT_FALSE(slow.isLoading());
}

// Quit must not wait for a feed that accepted the request and never answers: the state's work
// stop, requested before the event loop returns, abandons the fetch long before its time-outs.
TEST_F(NewsSheetsTest, QuitEndsAFetchFromAFeedThatNeverAnswers) {
    ledra::testing::LoopbackHttpServer server;
    server.silence("/silent.xml");
    news().saveFeed(ledra::RSSFeedSource{QStringLiteral("F1"), QStringLiteral("Wire"),
                                         server.url(QStringLiteral("/silent.xml")).toString(),
                                         QStringLiteral("Markets"), true, 0});
    HomeNewsViewModel model(m_fixture.state());
    model.fetch();
    auto* running = model.findChild<QFutureWatcherBase*>();
    ASSERT_NE(running, nullptr);
    QSignalSpy ended(running, &QFutureWatcherBase::finished);
    // Quitting before the request has reached the server would test a fetch that had not yet
    // started to wait for an answer.
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !server.requests().isEmpty(); }));

    QElapsedTimer sinceQuit;
    sinceQuit.start();
    m_fixture.state().prepareToQuit();
    // The limit is twice the feed's time-out, so a fetch that ignored the stop would still end
    // within it and then fail on the elapsed time below.
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(ledra::RSSFeedService::kFeedTimeoutMs * 2));
    // Well inside the feed's own no-data time-out, which alone ended the fetch before.
    EXPECT_LT(sinceQuit.elapsed(), ledra::RSSFeedService::kFeedTimeoutMs / 4);
    EXPECT_FALSE(model.isLoading());
}

namespace {

// With no headlines the module says why: no feed on, or feeds that could not be reached and when.
TEST_F(NewsSheetsTest, NoHeadlinesSaysWhetherTheFeedsCouldNotBeReached) {
    int fetched = 0;
    HomeNewsViewModel none(m_fixture.state(), nullptr, [&](std::vector<ledra::RSSFeedSource>, std::stop_token) {
        // Read after the loading flag has cleared. The count of 2 further down shows that the
        // function is also called when no feed is stored.
        ++fetched;
        return std::vector<RSSArticle>{};
    });
    none.fetch();
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !none.isLoading(); }));
    EXPECT_EQ(none.emptyText(), QStringLiteral("No headlines to show: no news feed is turned on."));
    news().saveFeed(ledra::RSSFeedSource{QStringLiteral("F1"), QStringLiteral("Wire"),
                                         QStringLiteral("https://feeds.example/wire.xml"), QStringLiteral("Markets"),
                                         true, 0});
    none.fetch();
    // Checked before the event loop turns again: the loading text must replace the old sentence as
    // soon as a new fetch starts.
    EXPECT_EQ(none.emptyText(), QStringLiteral("Loading headlines\u2026"));
    ASSERT_TRUE(AppStateFixture::waitFor([&] { return !none.isLoading(); }));
    EXPECT_EQ(fetched, 2);
    // The sentence holds a time in the middle, so its beginning and its end are checked
    // separately.
    EXPECT_TRUE(none.emptyText().startsWith(QStringLiteral("No headlines to show: the news feeds could not be reached at ")));
    EXPECT_TRUE(none.emptyText().endsWith(QStringLiteral(" (the network may be down).")));
}

} // namespace

namespace {

// What the dashboard showed each time the news module was told of a change.
struct NewsShown {
    std::vector<QString> titles;
    // This is the card's own state, while loading comes from the model. They part ways once the
    // cache has answered: the card is filled, but the fetch still runs.
    bool pending = false;
    bool loading = false;
    QString emptyText;

    // Compares all the fields, so a field added later takes part in the checks without further
    // work.
    bool operator==(const NewsShown&) const = default;
};

// GoogleTest finds this function through the argument's namespace and uses it when a comparison
// fails. The text is cut to 30 characters in print, though the comparison uses all of it.
void PrintTo(const NewsShown& shown, std::ostream* out) {
    *out << "{";
    for (const QString& title : shown.titles)
        *out << '"' << title.toStdString() << "\" ";
    *out << (shown.pending ? "pending " : "") << (shown.loading ? "loading " : "") << '"'
         << shown.emptyText.left(30).toStdString() << "\"}";
}

NewsShown newsShown(const quillfen::HomeOverviewView& home, const HomeNewsViewModel& model) {
    NewsShown shown;
    // Set ahead of the search for the card, so it is right even when the card is not there and the
    // function returns early.
    shown.loading = model.isLoading();
    auto* card = home.findChild<QFrame*>(QStringLiteral("marketNewsModule"));
    if (!card)
        return shown;
    shown.pending = quillfen::HomeModuleCard::isPending(*card);
    // Counts up until a number has no row that is not hidden, so a gap in the numbering ends the
    // list.
    for (int i = 0;; ++i) {
        QPushButton* row = nullptr;
        // Several buttons may bear one name, some of them hidden, so findChild() could return the
        // wrong one. isHidden() is used because isVisible() would be false for all rows while the
        // window itself is not shown.
        for (QPushButton* candidate : card->findChildren<QPushButton*>(QStringLiteral("headline%1").arg(i)))
            if (!candidate->isHidden())
                row = candidate;
        if (!row)
            break;
        // Takes the first label found in the row as the title, so the row's layout matters here.
        shown.titles.push_back(row->findChild<QLabel*>()->text());
    }
    for (QLabel* empty : card->findChildren<QLabel*>(QStringLiteral("newsEmpty")))
        if (!empty->isHidden())
            shown.emptyText = empty->text();
    return shown;
}

// The title goes into the XML unescaped, so it must not contain an ampersand or an angle bracket.
QByteArray oneItemFeed(const QByteArray& title) {
    return "<rss><channel><item><title>" + title + "</title></item></channel></rss>";
}

// The dashboard's first fill shows the feeds' cached headlines as soon as the cache has answered,
// the module no longer pending while the fetch runs; the fetch's headlines then replace them, and a
// fetch that reaches nothing leaves them up, saying so. With nothing cached and no network the module says
// the feeds could not be reached.
TEST_F(NewsSheetsTest, FirstFillShowsCachedHeadlinesUntilTheFetchAnswers) {
    // A case says whether an earlier fetch filled the cache and whether the server still answers,
    // then lists the titles expected after the cache's answer and after the fetch.
    struct Case {
        const char* name;
        bool cached;
        bool serverUpForTheFetch;
        std::vector<QString> fromCache;
        std::vector<QString> fetched;
    };
    const std::vector<Case> cases = {
        {"cached, then fetched", true, true, {"Yesterday's story"}, {"Today's story"}},
        {"cached, network gone", true, false, {"Yesterday's story"}, {"Yesterday's story"}},
        {"nothing cached, network gone", false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so the feed of the previous case has to be removed
        // here.
        m_fixture.vault().dbWriter().write([](ledra::Connection& db) { db.exec("DELETE FROM rss_feeds"); });
        // A path of its own, so that no earlier answer in the process's cache stands in for it.
        const QString path = QStringLiteral("/news-%1.xml").arg(QUuid::createUuid().toString(QUuid::Id128));
        // Held by pointer so that a case can shut the server down before the dashboard fetches.
        auto server = std::make_unique<ledra::testing::LoopbackHttpServer>();
        // The address is copied as text while the server is up. Once the server is gone, the feed
        // still points to it and the fetch fails to connect.
        const ledra::RSSFeedSource feed{QStringLiteral("F1"),
                                        QStringLiteral("Wire"),
                                        server->url(path).toString(),
                                        QStringLiteral("Markets"),
                                        true,
                                        0};
        if (c.cached) {
            // An earlier session's fetch, expired since.
            server->answer(path.toUtf8(), ledra::testing::httpResponse(200, oneItemFeed("Yesterday's story"),
                                                                       "Expires: Thu, 01 Jan 2015 00:00:00 GMT\r\n"));
            // This direct fetch puts the old story into the process's cache. As its expiry date is
            // past, a later fetch has to ask the server again instead of taking the cached answer
            // as current.
            ASSERT_EQ(ledra::RSSFeedService::fetchHeadlines({feed}, 4, 12).size(), 1u);
        }
        // From here on the same path gives the new story, so a title tells whether it came from
        // the cache or from the server.
        server->answer(path.toUtf8(), ledra::testing::httpResponse(200, oneItemFeed("Today's story")));
        if (!c.serverUpForTheFetch)
            server.reset();
        news().saveFeed(feed);

        quillfen::HomeOverviewView home(m_fixture.state());
        home.resize(1100, 800);
        auto* model = home.viewModel()->findChild<HomeNewsViewModel*>();
        ASSERT_NE(model, nullptr);
        // Until the cache answers the module is still being filled.
        EXPECT_TRUE(model->isReadingCache());
        // Nothing has waited on the event loop since the view was built, so the card must still be
        // marked as pending.
        EXPECT_TRUE(newsShown(home, *model).pending);
        std::vector<NewsShown> told;
        // Connected before the wait below, so that the cache's answer is recorded as well as the
        // fetch's.
        QObject::connect(model, &HomeNewsViewModel::headlinesChanged, &home,
                         [&] { told.push_back(newsShown(home, *model)); });
        ASSERT_TRUE(AppStateFixture::waitFor([&] { return !model->isLoading(); }));

        const QString loading = QStringLiteral("Loading headlines\u2026");
        // The failure sentence contains a time, so the expected text is taken from the model; its
        // fixed beginning is checked separately below.
        const QString lastText = c.fetched.empty() ? model->emptyText() : QString();
        // One change for the cache and one for the fetch. A different count would mean a step that
        // was skipped or told twice, and the indexes below rely on it.
        ASSERT_EQ(told.size(), 2u);
        // The cache has answered: filled, and the fetch running.
        EXPECT_EQ(told[0], (NewsShown{c.fromCache, false, true, c.fromCache.empty() ? loading : QString()}));
        // When the network is gone but the cache had a story, both entries show the same title and
        // differ in the loading flag alone.
        EXPECT_EQ(told[1], (NewsShown{c.fetched, false, false, lastText}));
        if (c.fetched.empty()) {
            EXPECT_TRUE(
                lastText.startsWith(QStringLiteral("No headlines to show: the news feeds could not be reached at ")))
                << lastText.toStdString();
        }
        // Headlines left up from the cache say that the feeds could not be reached.
        QString kept;
        // The notice belongs to the second case alone; in the other two the text has to stay
        // empty.
        for (QLabel* notice : home.findChildren<QLabel*>(QStringLiteral("newsKeptNotice")))
            if (!notice->isHidden())
                kept = notice->text();
        if (c.cached && !c.serverUpForTheFetch)
            EXPECT_TRUE(kept.startsWith(
                QStringLiteral("Headlines kept from an earlier fetch: the news feeds could not be reached at ")))
                << kept.toStdString();
        else
            EXPECT_EQ(kept, QString());
        if (c.cached && !c.serverUpForTheFetch) {
            // The view is shown just for the picture. The checks above go by isHidden() and do not
            // need it on screen.
            home.show();
            saveScreenshot(*home.findChild<QFrame*>(QStringLiteral("marketNewsModule")),
                           QStringLiteral("home-news-module-from-cache.png"));
        }
    }
}

} // namespace
