/*
 * Reads the same fuzz bytes twice, first as feed XML and then as article HTML, and aborts through
 * fuzz::require when a result breaks a rule. Both passes hand their blocks to checkBlocks, so a
 * feed's articles and a bare page answer to the same rules.
 */
#include "FuzzChecks.h"

#include "Services/News/RSSFeedService.h"

#include <cstddef>
#include <cstdint>

using namespace ledra;

namespace {

void checkBlocks(const std::vector<RSSArticleBlock>& blocks) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const RSSArticleBlock& block = blocks[i];
        // The i > 0 test stands before blocks[i - 1] so that index 0 never reads outside the
        // vector. Of three blocks, only the one at index 1 may be a divider.
        if (block.kind == RSSArticleBlock::Kind::divider) {
            // Never first, last or doubled.
            fuzz::require(i > 0 && i + 1 < blocks.size() && blocks[i - 1].kind != RSSArticleBlock::Kind::divider);
            continue;
        }
        fuzz::require(!block.text.isEmpty() && block.text == block.text.trimmed());
        // No block marker escapes into shown text.
        fuzz::require(!block.text.contains(QChar(0x0001)) && !block.text.contains(QChar(0x0002)));
        if (block.kind == RSSArticleBlock::Kind::heading)
            fuzz::require(block.level >= 1 && block.level <= 4);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The bytes as a feed.
    for (const RSSArticle& article : RSSFeedService::parseXML(bytes, QStringLiteral("Feed"), QStringLiteral("Tag"))) {
        fuzz::require(!article.title.isEmpty() && article.title == article.title.trimmed());
        fuzz::require(article.id.startsWith(QStringLiteral("Feed_")));
        if (article.summary)
            fuzz::require(!article.summary->isEmpty());
        checkBlocks(article.blocks);
        // Text and blocks come together or not at all: an article without blocks must have no
        // value here, not an empty string.
        fuzz::require(article.plainTextContent.has_value() == !article.blocks.empty());
    }

    // The bytes as article HTML.
    const QString html = QString::fromUtf8(bytes);
    const std::vector<RSSArticleBlock> blocks = RSSFeedService::extractReaderBlocks(html);
    checkBlocks(blocks);
    fuzz::require(blocks.empty() == RSSFeedService::plainText(blocks).isEmpty());
    const QString cleaned = RSSFeedService::inlineCleanup(html);
    fuzz::require(cleaned == cleaned.trimmed());
    (void)RSSFeedService::decodeHTMLEntities(html);
    return 0;
}
