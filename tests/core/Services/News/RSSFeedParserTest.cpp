/*
 * Feeds small RSS and Atom documents to RSSFeedService::parseXML, and date strings to
 * parseFeedDate, and compares the resulting articles field by field. The helpers wrap items or
 * entries in a feed whose own title and link must not end up in an article. The cases pin down
 * which of several competing elements wins, how markup and entities are taken out of titles, and
 * what is left of a document that is cut short or is not XML. No network or database is involved.
 */
#include "Services/News/RSSFeedService.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using ledra::RSSArticle;
using ledra::RSSArticleBlock;
using ledra::RSSFeedService;

namespace {

// The source title becomes the prefix of the article ids, which is why they start with "Markets_"
// in the checks below.
std::vector<RSSArticle> parse(const QByteArray& xml) {
    return RSSFeedService::parseXML(xml, QStringLiteral("Markets"), QStringLiteral("News"));
}

QByteArray rss(const QByteArray& items) {
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Feed</title><link>http://f/</link>" + items +
           "</channel></rss>";
}

QByteArray atom(const QByteArray& entries) {
    return "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Feed</title>" + entries + "</feed>";
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

} // namespace

TEST(RSSFeedParserTest, ReadsFeedDates) {
    // A date with no usable zone or time gives no value instead of a guess. Offsets are converted
    // to UTC: 10:30 EDT is four hours behind and becomes 14:30, and 14:30 at +0200 becomes 12:30.
    // Fractions of a second are read with a numeric offset but not with Z. Days, hours and weekday
    // names that do not exist are refused, as is text after the date.
    const std::vector<std::pair<const char*, std::optional<QDateTime>>> cases = {
        {"Tue, 10 Jun 2025 14:30:00 +0000", utc(2025, 6, 10, 14, 30)},
        {"Tue, 10 Jun 2025 14:30:00 GMT", utc(2025, 6, 10, 14, 30)},
        {"Tue, 10 Jun 2025 10:30:00 EDT", utc(2025, 6, 10, 14, 30)},
        {"Tue, 3 Jun 2025 14:30:00 -0500", utc(2025, 6, 3, 19, 30)},
        {"10 Jun 2025 14:30:00 +0200", utc(2025, 6, 10, 12, 30)},
        {"2025-06-10T14:30:00Z", utc(2025, 6, 10, 14, 30)},
        {"2025-06-10T14:30:00+02:00", utc(2025, 6, 10, 12, 30)},
        {"2025-06-10T14:30:00.250+0200", utc(2025, 6, 10, 12, 30, 0, 250)},
        {"2025-06-10T14:30:00+0200", utc(2025, 6, 10, 12, 30)},
        {"June 10, 2025", std::nullopt},
        {"2025-06-10", std::nullopt},
        {"2025-06-10T14:30:00.250Z", std::nullopt},
        {"Tue, 31 Feb 2025 14:30:00 +0000", std::nullopt},
        {"Tue, 10 Jun 2025 25:30:00 +0000", std::nullopt},
        {"Xyz, 10 Jun 2025 14:30:00 +0000", std::nullopt},
        {"Tue, 10 Jun 2025 14:30:00 +0000 trailing", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RSSFeedService::parseFeedDate(QString::fromLatin1(text)), expected) << text;
}

TEST(RSSFeedParserTest, RssItemFields) {
    // Much longer than the description of 150 characters in the same item, and made of another
    // letter, so the checks can tell which of the two was used.
    const QByteArray content = "<p>" + QByteArray(2000, 'w') + "</p>";
    // The five items cover mixed-case tag names, a title escaped twice, a link that is no address,
    // a real child element in a title, and a title with nothing in it but markup. The last yields
    // no article, so four remain.
    const std::vector<RSSArticle> articles = parse(
        rss("<item><TITLE><![CDATA[Q3 &amp; Outlook <b>Live</b>\n]]></TITLE><link> https://news.example/a </link>"
            "<DC:CREATOR>Ann Lee</DC:CREATOR><pubDate>Tue, 10 Jun 2025 14:30:00 +0000</pubDate>"
            "<description>" +
            QByteArray(150, 'd') +
            "</description>"
            "<Content:Encoded><![CDATA[" +
            content +
            "]]></Content:Encoded></item>"
            "<item><title>Q3 &amp;amp; Outlook &lt;b&gt;Live&lt;/b&gt;</title><description>Short</description></item>"
            "<item><title>Rates hold</title><link>not a link</link></item>"
            "<item><title>Q3 <b>Live</b></title></item>"
            "<item><title>  <b> </b> </title><description>Dropped</description></item>"));
    ASSERT_EQ(articles.size(), 4U);
    const RSSArticle& first = articles[0];
    // The id is the source title, an underscore and the link with its outer spaces removed.
    EXPECT_EQ(first.id, QStringLiteral("Markets_https://news.example/a"));
    EXPECT_EQ(first.sourceTitle, QStringLiteral("Markets"));
    EXPECT_EQ(first.categoryTag, QStringLiteral("News"));
    // CDATA leaves "&amp;" and the tags as plain text, so they have to be decoded and stripped
    // after the XML has been read.
    EXPECT_EQ(first.title, QStringLiteral("Q3 & Outlook Live"));
    EXPECT_EQ(first.author, QStringLiteral("Ann Lee"));
    EXPECT_EQ(first.contentHTML, QString::fromLatin1(content));
    EXPECT_EQ(first.blocks, (std::vector<RSSArticleBlock>{RSSArticleBlock::paragraph(QString(2000, u'w'))}));
    EXPECT_EQ(first.plainTextContent, QString(2000, u'w'));
    // Cut from the start of the content at 220 characters; the shorter description is passed over.
    EXPECT_EQ(first.summary, QString(220, u'w'));
    EXPECT_EQ(first.linkURL, QUrl(QStringLiteral("https://news.example/a")));
    EXPECT_EQ(first.publishedAt, utc(2025, 6, 10, 14, 30));

    // The XML reader turns "&amp;amp;" into "&amp;", and the title clean-up then turns that into
    // "&".
    EXPECT_EQ(articles[1].title, QStringLiteral("Q3 & Outlook Live"));
    EXPECT_EQ(articles[1].summary, QStringLiteral("Short"));
    EXPECT_EQ(articles[1].author, std::nullopt);
    // The link text still serves as an id even though it is unusable as an address.
    EXPECT_EQ(articles[2].id, QStringLiteral("Markets_not a link"));
    EXPECT_EQ(articles[2].linkURL, std::nullopt);
    EXPECT_EQ(articles[2].summary, std::nullopt);
    EXPECT_EQ(articles[2].contentHTML, std::nullopt);
    EXPECT_TRUE(articles[2].blocks.empty());
    // Here the b element is real XML and not escaped text, so what it contains is not part of the
    // title.
    EXPECT_EQ(articles[3].title, QStringLiteral("Q3"));
    // With no link, the cleaned title takes its place in the id.
    EXPECT_EQ(articles[3].id, QStringLiteral("Markets_Q3"));
}

TEST(RSSFeedParserTest, AtomEntriesLinksAuthorsAndNestedElements) {
    // The first entry puts a self link before the alternate one and a link without rel after it.
    // The second starts with the alternate link, followed by a related link and an empty one that
    // must not replace it.
    const std::vector<RSSArticle> articles =
        parse(atom("<entry><title>Self then alternate</title><link rel=\"self\" href=\"https://e/self\"/>"
                   "<link rel=\"alternate\" href=\"https://e/alt\"/><link href=\"https://e/none\"/>"
                   "<author><name>Jo</name><email>jo@e</email></author><name>Stray</name>"
                   "<summary>" +
                   QByteArray(80, 's') + "</summary><content type=\"html\">&lt;p&gt;" + QByteArray(300, 'c') +
                   "&lt;/p&gt;</content>"
                   "<source><title>Other feed</title><author><name>Source Author</name></author>"
                   "<updated>2020-01-01T00:00:00Z</updated><link href=\"https://source/\"/></source>"
                   "<updated>2025-06-11T00:00:00Z</updated><published>2025-06-10T00:00:00Z</published>"
                   "<published>2025-01-01T00:00:00Z</published></entry>"
                   "<entry><title>Alternate first</title><link rel=\"alternate\" href=\"https://e/first\"/>"
                   "<link rel=\"related\" href=\"https://e/second\"/><link href=\"\"/><summary>   </summary>"
                   "<content type=\"xhtml\"><div><p>inner</p></div>direct</content>"
                   "<updated>2025-06-12T00:00:00Z</updated><dc:date>2020-01-01T00:00:00Z</dc:date></entry>"));
    ASSERT_EQ(articles.size(), 2U);
    EXPECT_EQ(articles[0].linkURL, QUrl(QStringLiteral("https://e/alt")));
    // Only a name inside the author element counts; the stray name directly under the entry does
    // not.
    EXPECT_EQ(articles[0].author, QStringLiteral("Jo"));
    // The source element's title, author and dates feed nothing.
    EXPECT_EQ(articles[0].title, QStringLiteral("Self then alternate"));
    // The entry's own summary is used here, although its content is longer.
    EXPECT_EQ(articles[0].summary, QString(80, u's'));
    EXPECT_EQ(articles[0].contentHTML, QStringLiteral("<p>") + QString(300, u'c') + QStringLiteral("</p>"));
    // The first published wins over an earlier updated.
    EXPECT_EQ(articles[0].publishedAt, utc(2025, 6, 10, 0, 0));

    EXPECT_EQ(articles[1].linkURL, QUrl(QStringLiteral("https://e/first")));
    // Text inside the nested div is not collected, so just the text directly under the content
    // element remains.
    EXPECT_EQ(articles[1].contentHTML, QStringLiteral("direct"));
    // A summary of spaces alone gives no summary, though there is content.
    EXPECT_EQ(articles[1].summary, std::nullopt);
    // With no published date, updated is used, and the dc:date that follows does not replace it.
    EXPECT_EQ(articles[1].publishedAt, utc(2025, 6, 12, 0, 0));
}

TEST(RSSFeedParserTest, EncodingsAndBrokenDocuments) {
    // windows-1252: 0x93 and 0x94 are curly quotes, 0x80 the euro sign; ISO-8859-2: 0xA3 is Ł.
    const QByteArray cp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><rss><channel><item><title>\x93"
                              "Euro\x94 \x80 5</title></item></channel></rss>";
    // The literal is split because a hex escape takes in as many hex digits as follow it: written
    // together, the d after \xF3 would become part of the escape.
    const QByteArray latin2 = "<?xml version='1.0' encoding='ISO-8859-2'?><rss><channel><item><title>\xA3"
                              "\xF3"
                              "d\xBC</title></item></channel></rss>";
    ASSERT_EQ(parse(cp1252).size(), 1U);
    EXPECT_EQ(parse(cp1252)[0].title, QStringLiteral("\u201CEuro\u201D \u20AC 5"));
    ASSERT_EQ(parse(latin2).size(), 1U);
    EXPECT_EQ(parse(latin2)[0].title, QStringLiteral("\u0141\u00F3d\u017A"));

    // Cut off inside the third item: the first two remain.
    const QByteArray full = rss("<item><title>One</title></item><item><title>Two</title></item>"
                                "<item><title>Three</title></item>");
    // The text ends right before "Three", with the title and the item still open, so the third
    // item is never completed.
    const std::vector<RSSArticle> cut = parse(full.left(full.indexOf("Three")));
    ASSERT_EQ(cut.size(), 2U);
    EXPECT_EQ(cut[1].title, QStringLiteral("Two"));
    EXPECT_TRUE(parse("").empty());
    EXPECT_TRUE(parse("not xml at all").empty());
    // Entity expansion beyond the reader's limit stops the parse instead of growing without end.
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity repeats the one before it ten times. From 10 characters for a, seven rounds lead
    // to h, which would expand to 100 million.
    for (int level = 1; level < 8; ++level)
        bomb += "<!ENTITY " + QByteArray(1, char('a' + level)) + " \"" +
                QByteArray("&" + QByteArray(1, char('a' + level - 1)) + ";").repeated(10) + "\">";
    bomb += "]><rss><channel><item><title>&h;</title></item></channel></rss>";
    const std::vector<RSSArticle> bombed = parse(bomb);
    // Whether an article is left after the reader stops is not fixed here. The emptiness check
    // comes first, so the index is used only when there is one.
    EXPECT_TRUE(bombed.empty() || bombed[0].title.size() < 1'000'000);
}
