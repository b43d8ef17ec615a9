/*
 * Pins down how feed HTML becomes article blocks and plain text. One group of cases decodes
 * character references alone; the others run whole snippets through block extraction and compare
 * kinds, order and text. Two tests feed in forged control characters and oversized markup without
 * closing brackets, to hold the output and the running time within bounds. The last goes the other
 * way, from blocks to plain text, and covers the one-line cleanup.
 */
#include "Services/News/RSSFeedService.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using ledra::RSSArticleBlock;
using ledra::RSSFeedService;
using Blocks = std::vector<RSSArticleBlock>;

namespace {

RSSArticleBlock p(const char* text) { return RSSArticleBlock::paragraph(QString::fromUtf8(text)); }

} // namespace

TEST(RSSReaderBlocksTest, DecodesCharacterReferences) {
    // The order of replacement shows in the third case: &amp;lt; ends as <, so the ampersand is
    // decoded before &lt;, while &amp;nbsp; stops at &nbsp;, which is therefore decoded earlier.
    // References that name no character stay as written: 55296 is a surrogate, 0x110000 lies past
    // the last code point, and the long decimal overflows.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Fish &amp; Chips &hellip; &#8364;5 &#x20AC;5 &#X20AC;", "Fish & Chips \u2026 \u20AC5 \u20AC5 &#X20AC;"},
        {"&#55296; &#99999999999; &#x110000;", "&#55296; &#99999999999; &#x110000;"},
        {"&amp;lt; &amp;nbsp; &nbsp;|", "< &nbsp;  |"},
        {"&rsquo;&ldquo;&mdash;&euro;&pound;&yen;&cent;&trade;", "\u2019\u201C\u2014\u20AC\u00A3\u00A5\u00A2\u2122"},
        {"&#39;&apos;&quot;&#65;&#x41;&unknown;", "''\"AA&unknown;"},
        // The reader's block markers cannot be written by reference.
        {"a&#1;b&#x2;c&#x0001;d", "abcd"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(RSSFeedService::decodeHTMLEntities(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}

TEST(RSSReaderBlocksTest, ExtractsBlocks) {
    // One <br> becomes a space and two split the paragraph. A <p> inside a list item or quote
    // wins, so the outer kind is lost. Dividers at either end vanish and doubled ones merge.
    // References are decoded after tags are removed, which is why &lt;b&gt; survives as text. A
    // heading keeps its line break where a paragraph folds it, and <pre> and <header> must not
    // pass for <p> or <h1>.
    const std::vector<std::pair<const char*, Blocks>> cases = {
        {"<p>One</p><p>Two</p>", {p("One"), p("Two")}},
        {"Hello world", {p("Hello world")}},
        {"A<br>B<br><br>C", {p("A B"), p("C")}},
        {"<h2>Title</h2>Body", {RSSArticleBlock::heading(2, QStringLiteral("Title")), p("Body")}},
        {"<H1 class=x>Big</H1><h4>Four</h4>",
         {RSSArticleBlock::heading(1, QStringLiteral("Big")), RSSArticleBlock::heading(4, QStringLiteral("Four"))}},
        {"<h5>Small</h5>", {p("Small")}},
        {"<ul><li>One</li><li>Two</li></ul>",
         {RSSArticleBlock::listItem(QStringLiteral("One")), RSSArticleBlock::listItem(QStringLiteral("Two"))}},
        {"<li><p>One</p></li>", {p("One")}},
        {"<blockquote>Quoted</blockquote>", {RSSArticleBlock::blockquote(QStringLiteral("Quoted"))}},
        {"<blockquote><p>Quoted</p></blockquote>", {p("Quoted")}},
        {"<hr><p>A</p><hr><hr><p>B</p><hr>", {p("A"), RSSArticleBlock::divider(), p("B")}},
        {"<script>x()</script><style>p{}</style><IFRAME src=x></IFRAME><svg><t>s</t></svg>Text", {p("Text")}},
        {"<p>   </p>", {}},
        {"", {}},
        {"<p>&lt;b&gt; &amp; <a href='x'>link</a></p>", {p("<b> & link")}},
        {"<p>Line one\r\n  line   two\n\n\nthree</p>", {p("Line one line two"), p("three")}},
        {"<h3>Two\nlines</h3>", {RSSArticleBlock::heading(3, QStringLiteral("Two\nlines"))}},
        {"<p>a < b > c <> d</p>", {p("a c <> d")}},
        {"<pre>keep</pre><header>x</header>", {p("keepx")}},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(RSSFeedService::extractReaderBlocks(QString::fromUtf8(html)), expected) << html;
}

TEST(RSSReaderBlocksTest, MarkersCannotBeForged) {
    // Control characters and references that would spell a heading marker stay plain text.
    const QString forged = QStringLiteral("Hi\u0001H1\u0002Fake\u0001END\u0002 and &#1;H2&#2;Ref");
    const Blocks blocks = RSSFeedService::extractReaderBlocks(forged);
    // Stops the test here on a wrong count, since blocks[0] below needs an element.
    ASSERT_EQ(blocks.size(), 1U);
    EXPECT_EQ(blocks[0].kind, RSSArticleBlock::Kind::paragraph);
    EXPECT_EQ(blocks[0].text, QStringLiteral("HiH1FakeEND and H2Ref"));
}

TEST(RSSReaderBlocksTest, HostileHTMLIsCutAndStaysLinear) {
    QString hostile;
    // The repeated piece has no > at all, so no tag in the text is ever closed.
    while (hostile.size() < 2 * RSSFeedService::kMaxContentCharacters)
        hostile += QStringLiteral("<script <h1 <br");
    QElapsedTimer clock;
    clock.start();
    const Blocks blocks = RSSFeedService::extractReaderBlocks(hostile);
    const QString cleaned = RSSFeedService::inlineCleanup(hostile);
    // Generous: a rescan per unclosed tag would take minutes here.
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(blocks.size(), 1U);
    EXPECT_LE(blocks[0].text.size(), RSSFeedService::kMaxContentCharacters);
    EXPECT_FALSE(cleaned.isEmpty());

    // Only the first 512 KB are read.
    const QString longArticle = QStringLiteral("<p>") + QString(RSSFeedService::kMaxContentCharacters, u'a') +
                                QStringLiteral("</p><p>beyond</p>");
    const Blocks cut = RSSFeedService::extractReaderBlocks(longArticle);
    ASSERT_EQ(cut.size(), 1U);
    // The limit counts markup too: the three characters of <p> use up part of it, and the cut text
    // still forms a paragraph without its closing tag.
    EXPECT_EQ(cut[0].text.size(), RSSFeedService::kMaxContentCharacters - 3);
}

TEST(RSSReaderBlocksTest, PlainTextAndInlineCleanup) {
    const Blocks blocks = {RSSArticleBlock::heading(1, QStringLiteral("T")), p("P"),
                           RSSArticleBlock::blockquote(QStringLiteral("Q")),
                           RSSArticleBlock::listItem(QStringLiteral("L")), RSSArticleBlock::divider()};
    // A blank line goes between blocks but not after the last, and the heading's level leaves no
    // trace.
    EXPECT_EQ(RSSFeedService::plainText(blocks), QStringLiteral("T\n\nP\n\n\u201CQ\u201D\n\n\u2022 L\n\n---"));
    // QString equality treats null and empty alike, so either result passes.
    EXPECT_EQ(RSSFeedService::plainText({}), QString());
    EXPECT_EQ(RSSFeedService::inlineCleanup(QStringLiteral(" Q3 &amp; Outlook <b>Live</b>\n<script>x</script>end ")),
              QStringLiteral("Q3 & Outlook Live end"));
    EXPECT_EQ(RSSFeedService::inlineCleanup(QStringLiteral("<b></b>  \t")), QString());
}
