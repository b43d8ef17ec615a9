/*
 * Judges how much text a feed article carries and estimates its reading time, using two local
 * counters, one for perceived characters and one for words. Both answers are computed from the
 * article's current fields on each call, with nothing cached.
 */
#include "Models/News/RSSArticle.h"

#include "Models/Records/RecordPrinter.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace ledra {

namespace {

// Grapheme clusters, so an accented letter or an emoji counts once.
qsizetype perceivedLength(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step passes one cluster, and -1 marks the end of the text.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Counts each change from space to non-space, so leading, trailing and repeated spaces add
// nothing: "  a  b " gives 2.
qsizetype wordCount(const QString& text) {
    qsizetype count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        const bool space = c.isSpace();
        if (!space && !inWord)
            ++count;
        inWord = !space;
    }
    return count;
}

} // namespace

bool RSSArticle::hasFullContent() const {
    if (blocks.size() >= 2)
        return true;
    // Exactly 280 characters is not enough.
    return plainTextContent && perceivedLength(*plainTextContent) > 280;
}

std::optional<int> RSSArticle::estimatedReadingMinutes() const {
    // The summary is used only when the plain text is absent; plain text that is present but empty
    // gives none.
    const std::optional<QString>& text = plainTextContent ? plainTextContent : summary;
    if (!text || text->isEmpty())
        return std::nullopt;
    const qsizetype words = wordCount(*text);
    if (words < 30)
        return std::nullopt;
    // 330 words give 1.5 and round to 2; 30 words give about 0.14, round to 0 and are raised to 1.
    return std::max(1, static_cast<int>(std::round(static_cast<double>(words) / 220.0)));
}

void PrintTo(const RSSArticleBlock& b, std::ostream* out) {
    *out << "RSSArticleBlock{" << static_cast<int>(b.kind) << ", " << b.level << ", " << b.text.toStdString() << "}";
}

void PrintTo(const RSSArticle& a, std::ostream* out) {
    RecordPrinter(out, "RSSArticle")
        .field("id", a.id)
        .field("sourceTitle", a.sourceTitle)
        .field("title", a.title)
        .field("summary", a.summary)
        .field("plainTextContent", a.plainTextContent)
        .field("blockCount", static_cast<std::int64_t>(a.blocks.size()));
}

} // namespace ledra
