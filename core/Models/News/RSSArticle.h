#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>
#include <ostream>
#include <vector>

namespace ledra {

// One block of article text for the reader.
struct RSSArticleBlock {
    enum class Kind { heading, paragraph, blockquote, listItem, divider };

    Kind kind = Kind::paragraph;
    // 1 to 4 for a heading, 0 otherwise.
    int level = 0;
    // Empty for a divider.
    QString text{};

    [[nodiscard]] static RSSArticleBlock heading(int level, QString text) {
        return {Kind::heading, level, std::move(text)};
    }
    [[nodiscard]] static RSSArticleBlock paragraph(QString text) { return {Kind::paragraph, 0, std::move(text)}; }
    [[nodiscard]] static RSSArticleBlock blockquote(QString text) { return {Kind::blockquote, 0, std::move(text)}; }
    [[nodiscard]] static RSSArticleBlock listItem(QString text) { return {Kind::listItem, 0, std::move(text)}; }
    [[nodiscard]] static RSSArticleBlock divider() { return {Kind::divider, 0, {}}; }

    bool operator==(const RSSArticleBlock&) const = default;
};

// One article of a fetched feed, built in memory and never stored.
struct RSSArticle {
    QString id{};
    QString sourceTitle{};
    QString categoryTag{};
    QString title{};
    std::optional<QString> author{};
    std::optional<QString> summary{};
    std::optional<QString> contentHTML{};
    std::optional<QString> plainTextContent{};
    std::vector<RSSArticleBlock> blocks{};
    std::optional<QUrl> linkURL{};
    std::optional<QDateTime> publishedAt{};

    // At least two blocks, or plain text of more than 280 user-perceived characters.
    [[nodiscard]] bool hasFullContent() const;
    // Words of the plain text (or, without it, the summary) at 220 a minute, halves up, at least 1;
    // none below 30 words.
    [[nodiscard]] std::optional<int> estimatedReadingMinutes() const;

    bool operator==(const RSSArticle&) const = default;
};

void PrintTo(const RSSArticleBlock& block, std::ostream* out);
void PrintTo(const RSSArticle& article, std::ostream* out);

} // namespace ledra
