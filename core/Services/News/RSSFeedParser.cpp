/*
 * Turns the bytes of an RSS or Atom feed into articles and reads the date formats such feeds use.
 * parseXML settles the text encoding and passes the stream to a FeedReader, which follows the open
 * elements and routes each piece of text into the buffers of the current item. When the item
 * closes, the buffers are cleaned and become one article, or are dropped if no title is left. The
 * date helpers return nothing on bad input instead of failing, so an article with an unreadable
 * date is still kept.
 */
#include "Services/News/RSSFeedService.h"

#include "ImportExport/Statements/StatementText.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <array>

namespace ledra {

namespace {

// Counted in characters as firstCharacters sees them, not in UTF-16 units.
constexpr int kSummaryCharacters = 220;

// The encoding a document's XML declaration names, lower-cased; empty without one.
QString declaredEncoding(const QByteArray& data) {
    // Data that begins with a byte order mark or is stored as UTF-16 does not match here, so it
    // goes undecoded to the XML reader, which detects those itself.
    if (!data.startsWith("<?xml"))
        return {};
    const qsizetype end = data.indexOf("?>");
    // A declaration that is unterminated or ends beyond 512 bytes is treated as absent, which also
    // bounds the text the pattern searches.
    if (end < 0 || end > 512)
        return {};
    static const QRegularExpression pattern(QStringLiteral(R"(encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    // Latin-1 maps every byte to one character, so the declaration can be searched before the real
    // encoding is known.
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(data.left(end)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Expects the lower-cased name from declaredEncoding. An empty name counts as readable because the
// XML reader then detects the encoding itself; a name such as "windows-1251" returns false and
// sends the data through StatementText::decode.
bool qtReadsEncoding(const QString& name) {
    return name.isEmpty() || name.startsWith(QLatin1String("utf-")) || name == QLatin1String("utf8") ||
           name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1");
}

// One item's text, gathered from the item's own child elements only.
struct ItemBuffers {
    QString title;
    QString link;
    QString author;
    QString description;
    QString summary;
    QString contentEncoded;
    // The first pubDate or published element, else the first updated or dc:date one.
    QString primaryDate;
    QString secondaryDate;
    // These count elements, not text. A pubDate that is present but empty therefore still takes
    // precedence over a filled dc:date.
    int primaryDates = 0;
    int secondaryDates = 0;
};

// The buffer that receives the text of an element; none discards it.
enum class Route { none, title, link, author, description, summary, content, primaryDate, secondaryDate };

// Names arrive lower-cased and with their prefix, so pubDate is compared as "pubdate", and
// "media:title" is not mistaken for the item's title.
Route routeForChild(const QString& name) {
    if (name == u"title")
        return Route::title;
    if (name == u"link")
        return Route::link;
    if (name == u"dc:creator" || name == u"creator" || name == u"author")
        return Route::author;
    if (name == u"content:encoded" || name == u"encoded" || name == u"content")
        return Route::content;
    if (name == u"description")
        return Route::description;
    if (name == u"summary")
        return Route::summary;
    if (name == u"pubdate" || name == u"published")
        return Route::primaryDate;
    if (name == u"updated" || name == u"dc:date")
        return Route::secondaryDate;
    return Route::none;
}

// Reads one feed as a stream. m_stack and m_routes grow and shrink together, one entry per open
// element, and m_route repeats the last entry of m_routes. Use a new reader for each document,
// since read gives its articles away.
class FeedReader {
public:
    FeedReader(QString sourceTitle, QString categoryTag)
        : m_sourceTitle(std::move(sourceTitle)), m_categoryTag(std::move(categoryTag)) {}

    // The loop also ends at an XML error, so a feed that breaks off halfway still yields the items
    // closed before that point. The error itself is not reported.
    std::vector<RSSArticle> read(QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                startElement(xml);
                break;
            case QXmlStreamReader::EndElement:
                endElement(xml.qualifiedName().toString().toLower());
                break;
            case QXmlStreamReader::Characters:
                appendText(xml.text());
                break;
            default:
                break;
            }
        }
        return std::move(m_articles);
    }

private:
    void startElement(const QXmlStreamReader& xml) {
        const QString name = xml.qualifiedName().toString().toLower();
        m_stack.push_back(name);
        // Pushed before the early returns below, so both stacks stay the same height whichever way
        // the method is left.
        m_routes.push_back(Route::none);
        m_route = Route::none;
        if (name == u"item" || name == u"entry") {
            m_insideItem = true;
            // The depth includes the item itself. For rss, channel, item it is 3: direct children
            // are at depth 4, and index 3 in m_stack is the direct child that is currently open.
            m_itemDepth = m_stack.size();
            // Fresh buffers keep text of the previous item out of this one.
            m_item = ItemBuffers();
            return;
        }
        if (!m_insideItem)
            return;
        const std::size_t depth = m_stack.size();
        // Only direct children are routed, so a title inside a nested media or source element is
        // ignored. The one exception is a name within author; its neighbours such as uri or email
        // are not collected.
        if (depth == m_itemDepth + 1) {
            m_route = routeForChild(name);
            // The counter goes up only for a primary date. The second and later ones lose their
            // route, or their text would be appended to the first date and make it unreadable.
            if (m_route == Route::primaryDate && ++m_item.primaryDates > 1)
                m_route = Route::none;
            if (m_route == Route::secondaryDate && ++m_item.secondaryDates > 1)
                m_route = Route::none;
            // Atom puts the address in href, RSS in the element's text. The first href is kept
            // until a link marked "alternate" replaces it, so a "self" link followed by an
            // "alternate" one ends with the latter.
            if (name == u"link") {
                const QString href = xml.attributes().value(QLatin1String("href")).toString();
                if (!href.isEmpty() && (m_item.link.isEmpty() ||
                                        xml.attributes().value(QLatin1String("rel")) == QLatin1String("alternate")))
                    m_item.link = href;
            }
        } else if (depth == m_itemDepth + 2 && name == u"name" && m_stack.at(m_itemDepth) == u"author") {
            // The name inside the item's own author element.
            m_route = Route::author;
        }
        // Stored so that endElement can return to it. In a title with a nested b element, the text
        // inside b is dropped, and the text after it goes to the title again.
        m_routes.back() = m_route;
    }

    void endElement(const QString& name) {
        if (!m_stack.empty()) {
            m_stack.pop_back();
            m_routes.pop_back();
        }
        // Text after an element's end belongs to the element around it.
        m_route = m_routes.empty() ? Route::none : m_routes.back();
        if (name != u"item" && name != u"entry")
            return;
        if (!m_insideItem)
            return;
        // Cleared before the article is built, so text between items is ignored.
        m_insideItem = false;
        finishItem();
    }

    // The text of one element can arrive in several pieces, for example around a CDATA section, so
    // each piece is appended rather than assigned.
    void appendText(QStringView text) {
        if (!m_insideItem)
            return;
        switch (m_route) {
        case Route::none:
            return;
        case Route::title:
            m_item.title.append(text);
            return;
        case Route::link:
            m_item.link.append(text);
            return;
        case Route::author:
            m_item.author.append(text);
            return;
        case Route::description:
            m_item.description.append(text);
            return;
        case Route::summary:
            m_item.summary.append(text);
            return;
        case Route::content:
            m_item.contentEncoded.append(text);
            return;
        case Route::primaryDate:
            m_item.primaryDate.append(text);
            return;
        case Route::secondaryDate:
            m_item.secondaryDate.append(text);
            return;
        }
    }

    // Builds the article from the collected buffers. The title is the only required part; missing
    // author, content, link or date leave their fields unset.
    void finishItem() {
        const QString title = RSSFeedService::inlineCleanup(m_item.title);
        if (title.isEmpty())
            return;
        const QString link = m_item.link.trimmed();
        const QString author = RSSFeedService::inlineCleanup(m_item.author);

        // The candidate with the longest clean text; on a tie the earlier one.
        std::optional<QString> content;
        QString cleanedContent;
        for (const QString* candidate : {&m_item.contentEncoded, &m_item.description, &m_item.summary}) {
            // Trimmed before the cut, so leading blanks do not use up the limit, and cut before
            // the cleanup, which bounds its work.
            const QString trimmed = candidate->trimmed().left(RSSFeedService::kMaxContentCharacters);
            if (trimmed.isEmpty())
                continue;
            QString cleaned = RSSFeedService::inlineCleanup(trimmed);
            // The first candidate that is not blank is taken even if its clean text is empty. With
            // clean lengths of 80, 300 and 300 the description wins: it beats the content, and the
            // equally long summary does not replace it.
            if (!content || cleaned.size() > cleanedContent.size()) {
                content = trimmed;
                cleanedContent = std::move(cleaned);
            }
        }

        RSSArticle article;
        article.sourceTitle = m_sourceTitle;
        article.categoryTag = m_categoryTag;
        article.title = title;
        if (!author.isEmpty())
            article.author = author;
        if (content) {
            article.contentHTML = content;
            // The blocks are built from the trimmed markup, not from the cleaned text, which has
            // served only for the comparison and as a summary.
            article.blocks = RSSFeedService::extractReaderBlocks(*content);
        }
        if (!article.blocks.empty())
            article.plainTextContent = RSSFeedService::plainText(article.blocks);

        // The summary element as collected, else the chosen content (whose clean text is at hand).
        const QString summary =
            !m_item.summary.isEmpty() ? RSSFeedService::inlineCleanup(m_item.summary) : cleanedContent;
        // The fallback depends on the raw summary text. A summary element whose clean text is
        // empty therefore leaves the article without a summary.
        if (!summary.isEmpty())
            article.summary = firstCharacters(summary, kSummaryCharacters);

        // Built from feed content alone, so the same item gets the same id on each parse while its
        // source title and link stay the same. Items of one source that share a link share the id.
        article.id = m_sourceTitle + u'_' + (link.isEmpty() ? title : link);
        if (!link.isEmpty()) {
            const QUrl url(link, QUrl::StrictMode);
            // A relative link such as "/news/1" has no scheme and is not offered as a URL, though
            // it still forms part of the id.
            if (url.isValid() && !url.scheme().isEmpty())
                article.linkURL = url;
        }
        const QString date = m_item.primaryDates > 0 ? m_item.primaryDate : m_item.secondaryDate;
        article.publishedAt = RSSFeedService::parseFeedDate(date.trimmed());
        m_articles.push_back(std::move(article));
    }

    // The first `count` characters as the reader sees them (grapheme clusters).
    static QString firstCharacters(const QString& text, int count) {
        // A character takes at least one UTF-16 unit, so a text with no more units than count
        // cannot be too long.
        if (text.size() <= count)
            return text;
        qsizetype position = 0;
        // Each round takes one character but may advance several units: an e followed by a
        // combining accent moves position by 2 and counts once, so the cut does not separate them.
        for (int taken = 0; taken < count && position < text.size(); ++taken) {
            // A base character with its combining marks, or a surrogate pair, is one character.
            position += text.at(position).isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
            while (position < text.size() && text.at(position).isMark())
                ++position;
        }
        return text.left(position);
    }

    QString m_sourceTitle;
    QString m_categoryTag;
    std::vector<RSSArticle> m_articles;
    // Lower-cased names of the open elements, outermost first.
    std::vector<QString> m_stack;
    std::vector<Route> m_routes;
    bool m_insideItem = false;
    // Height of m_stack with the item on top; meaningful only while m_insideItem is set.
    std::size_t m_itemDepth = 0;
    Route m_route = Route::none;
    ItemBuffers m_item;
};

std::optional<QTime> timeOf(const QString& hours, const QString& minutes, const QString& seconds, int millis = 0) {
    const QTime time(hours.toInt(), minutes.toInt(), seconds.toInt(), millis);
    // QTime rejects values out of range, so 24:00:00 and a leap second such as 23:59:60 give no
    // time.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// "+0200", "-05:00", "Z", "GMT" and the North American zone abbreviations.
std::optional<int> zoneOffsetSeconds(const QString& zone, bool allowNames) {
    static const QRegularExpression numeric(QStringLiteral(R"(^([+-])(\d{2}):?(\d{2})$)"));
    // "+0530" gives 5 * 3600 + 30 * 60 = 19800 seconds, and "-05:00" gives -18000.
    if (const QRegularExpressionMatch m = numeric.match(zone); m.hasMatch()) {
        const int hours = m.captured(2).toInt();
        const int minutes = m.captured(3).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        return (m.captured(1) == u"-" ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
    // Accepted even when names are not allowed, because the ISO form uses it.
    if (zone == u"Z")
        return 0;
    if (!allowNames)
        return std::nullopt;
    static const QHash<QString, int> names = {
        {QStringLiteral("GMT"), 0},         {QStringLiteral("UT"), 0},          {QStringLiteral("UTC"), 0},
        {QStringLiteral("EST"), -5 * 3600}, {QStringLiteral("EDT"), -4 * 3600}, {QStringLiteral("CST"), -6 * 3600},
        {QStringLiteral("CDT"), -5 * 3600}, {QStringLiteral("MST"), -7 * 3600}, {QStringLiteral("MDT"), -6 * 3600},
        {QStringLiteral("PST"), -8 * 3600}, {QStringLiteral("PDT"), -7 * 3600},
    };
    // The table holds upper-case keys, so "est" is found as well. An unknown name gives no offset
    // rather than being taken for UTC.
    const auto found = names.constFind(zone.toUpper());
    if (found == names.constEnd())
        return std::nullopt;
    return *found;
}

// The common end of all date forms: an impossible date such as 30 February, a bad time or an
// unknown zone each give no result. 14:30 at an offset of 7200 seconds becomes 12:30 UTC.
std::optional<QDateTime> instant(const QDate& date, const std::optional<QTime>& time, std::optional<int> offset) {
    if (!date.isValid() || !time || !offset)
        return std::nullopt;
    return QDateTime(date, *time, QTimeZone(*offset)).toUTC();
}

// Returns 1 to 12, or 0 for an unknown name. QDate is invalid with month 0, so instant then
// refuses the date.
int monthNumber(const QString& name) {
    static const std::array<const char*, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    for (std::size_t i = 0; i < months.size(); ++i)
        if (name.compare(QLatin1String(months[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

// Checks only that the word is a day name, not that it fits the date: "Mon, 10 Jun 2025" passes
// although that day was a Tuesday.
bool isDayName(const QString& name) {
    for (const char* day : {"mon", "tue", "wed", "thu", "fri", "sat", "sun"})
        if (name.compare(QLatin1String(day), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::vector<RSSArticle> RSSFeedService::parseXML(const QByteArray& data, const QString& sourceTitle,
                                                 const QString& categoryTag) {
    QXmlStreamReader xml;
    // With namespace processing off, element names keep their prefix, as routeForChild expects,
    // and an undeclared prefix does not stop the parse.
    xml.setNamespaceProcessing(false);
    const QString encoding = declaredEncoding(data);
    std::optional<QString> decoded;
    // If the decoder has no result either, the raw bytes go to the XML reader after all.
    if (!qtReadsEncoding(encoding))
        decoded = StatementText::decode(data, encoding);
    if (decoded)
        xml.addData(*decoded);
    else
        xml.addData(data);
    FeedReader reader(sourceTitle, categoryTag);
    return reader.read(xml);
}

// Tries three anchored patterns in turn. The text has to be trimmed already, and once a pattern
// matches its result is final, even when the values turn out to be invalid.
std::optional<QDateTime> RSSFeedService::parseFeedDate(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    // Internet date and time: "2025-06-10T14:30:00Z" or with an offset, no fractions.
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(Z|[+-]\d{2}:?\d{2})$)"));
    if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch())
        return instant(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                       timeOf(m.captured(4), m.captured(5), m.captured(6)), zoneOffsetSeconds(m.captured(7), false));
    // "Tue, 10 Jun 2025 14:30:00 +0000" with or without the day name, the zone as a number or a name.
    static const QRegularExpression rfc822(QStringLiteral(
        R"(^(?:([A-Za-z]{3}), )?(\d{1,2}) ([A-Za-z]{3}) (\d{4}) (\d{2}):(\d{2}):(\d{2}) ([A-Za-z]{1,4}|[+-]\d{4})$)"));
    if (const QRegularExpressionMatch m = rfc822.match(text); m.hasMatch()) {
        // The zone counts as a name unless it starts with a sign. So "10 Jun 2025 14:30:00 +0000"
        // is read, while the same text ending in "GMT" needs a day name in front.
        const bool named = !m.captured(8).startsWith(u'+') && !m.captured(8).startsWith(u'-');
        // Without a day name only the numeric zone is read.
        if (m.captured(1).isEmpty() ? named : !isDayName(m.captured(1)))
            return std::nullopt;
        return instant(QDate(m.captured(4).toInt(), monthNumber(m.captured(3)), m.captured(2).toInt()),
                       timeOf(m.captured(5), m.captured(6), m.captured(7)), zoneOffsetSeconds(m.captured(8), true));
    }
    // "2025-06-10T14:30:00.250+0200" and "2025-06-10T14:30:00+0200".
    static const QRegularExpression numericZone(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{3}))?([+-]\d{2}:?\d{2})$)"));
    // A missing fraction is captured as empty text, which toInt turns into 0 milliseconds; "250"
    // gives 250.
    if (const QRegularExpressionMatch m = numericZone.match(text); m.hasMatch())
        return instant(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                       timeOf(m.captured(4), m.captured(5), m.captured(6), m.captured(7).toInt()),
                       zoneOffsetSeconds(m.captured(8), false));
    return std::nullopt;
}

} // namespace ledra
