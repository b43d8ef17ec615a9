/*
 * Times two steps of the news reader on generated input: parsing a large RSS feed into articles,
 * and turning one article's malformed HTML into reader blocks. Both inputs are built before the
 * timed loop. The feed run also checks the article count, so a parse that loses items cannot pass
 * for a fast one.
 */
#include "Services/News/RSSFeedService.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

// A busy news feed: 2,000 RSS items with full HTML content, some 5 MB.
QByteArray generatedFeed(int itemCount) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" "
                     "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
                     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>Markets</title>\n";
    // Ten sentences make 710 bytes, and the three copies in an item account for most of its size.
    QByteArray paragraph;
    for (int i = 0; i < 10; ++i)
        paragraph += "Stocks rose &amp; bonds fell as traders weighed the outlook for rates. ";
    for (int i = 0; i < itemCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        // In the title the XML reader decodes the ampersand entity, but inside CDATA it stays as
        // written and reaches the HTML handling still encoded.
        xml += "<item><title>Headline number " + n + " &amp; more</title><link>https://news.example/a/" + n +
               "</link><dc:creator>Desk " + n +
               "</dc:creator><pubDate>Tue, 10 Jun 2025 14:30:00 +0000</pubDate>"
               "<description>Summary of story " +
               n + "</description><content:encoded><![CDATA[<h2>Story " + n + "</h2><p>" + paragraph + "</p><p>" +
               paragraph +
               "</p><ul><li>One</li><li>Two</li></ul>"
               "<blockquote>Quoted words</blockquote><p>" +
               paragraph + "</p>]]></content:encoded></item>\n";
    }
    xml += "</channel></rss>\n";
    return xml;
}

// Target: at least 20 MB/s (a 5 MB feed in 250 ms).
void BM_ParseXMLFiveMegabyteFeed(benchmark::State& state) {
    const QByteArray xml = generatedFeed(2'000);
    for (auto _ : state) {
        std::vector<ledra::RSSArticle> articles =
            ledra::RSSFeedService::parseXML(xml, QStringLiteral("Markets"), QStringLiteral("Markets"));
        benchmark::DoNotOptimize(articles);
        if (articles.size() != 2'000u)
            state.SkipWithError("the generated feed did not read back whole");
    }
    // Lets the library print bytes per second, the figure to hold against the 20 MB/s target.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * xml.size());
    state.counters["feed_bytes"] = double(xml.size());
}
BENCHMARK(BM_ParseXMLFiveMegabyteFeed)->Unit(benchmark::kMillisecond);

// Target: under 100 ms for 512 KB holding 10,000 unclosed script tags.
void BM_ExtractReaderBlocksHostileHTML(benchmark::State& state) {
    // Neither fragment closes its first tag before the next one opens. Code that searched to the
    // end of the text for each missing close would do so 10,000 times, and its time would grow
    // with the square of the input.
    QString html;
    for (int i = 0; i < 10'000; ++i)
        html += QStringLiteral("<script <p>x ");
    while (html.size() < ledra::RSSFeedService::kMaxContentCharacters)
        html += QStringLiteral("<h1 text <br ");
    // Each filler is 13 characters, so the loop can overshoot; the cut brings the text to exactly
    // the largest size the service names.
    html.truncate(ledra::RSSFeedService::kMaxContentCharacters);
    for (auto _ : state) {
        std::vector<ledra::RSSArticleBlock> blocks = ledra::RSSFeedService::extractReaderBlocks(html);
        benchmark::DoNotOptimize(blocks);
    }
    state.counters["html_chars"] = double(html.size());
}
BENCHMARK(BM_ExtractReaderBlocksHostileHTML)->Unit(benchmark::kMillisecond);

} // namespace
