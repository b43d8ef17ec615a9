/*
 * Turns article HTML into typed reader blocks, or into a single line of plain text. For blocks,
 * extractReaderBlocks drops script-like elements, markStructure swaps structural tags for
 * control-character markers, the character references are decoded, and the text is split at the
 * markers and handed piece by piece to emitBlock. inlineCleanup takes a shorter path without
 * markers. In both, tags are handled before references are decoded, so an escaped tag such as
 * "&lt;p&gt;" ends as visible text and not as structure. The helpers share constant tables and
 * otherwise work on their arguments.
 */
#include "Services/News/RSSFeedService.h"

#include <QStringList>

#include <array>
#include <string>

// The HTML side of the news reader: character references, the reader blocks and the inline clean-up
// of titles and summaries. Every pass here is linear in its input: an unclosed element or tag ends
// the search instead of rescanning the rest of the text for each one, so hostile HTML costs no more
// than a well-formed article of the same length.

namespace ledra {

namespace {

// Splitting into blocks relies on these two characters coming from marker() alone:
// extractReaderBlocks removes them from the article, and decodeHTMLEntities drops numeric
// references to them.
constexpr QChar kMarkerStart(0x0001);
constexpr QChar kMarkerEnd(0x0002);

// The reference is spelled in full, with its "&" and ";", and matched case-sensitively.
struct NamedReference {
    const char16_t* reference;
    const char16_t* text;
};

// The order matters: decodeHTMLEntities handles the first two entries itself and searches the
// table from index 2. Add new names after them, adjust the array size, and see that they fit the
// probe length used there.
constexpr std::array<NamedReference, 23> kNamedReferences = {{
    {u"&nbsp;", u" "},       {u"&amp;", u"&"},         {u"&lt;", u"<"},         {u"&gt;", u">"},
    {u"&quot;", u"\""},      {u"&apos;", u"'"},        {u"&#39;", u"'"},        {u"&rsquo;", u"\u2019"},
    {u"&lsquo;", u"\u2018"}, {u"&rdquo;", u"\u201D"},  {u"&ldquo;", u"\u201C"}, {u"&mdash;", u"\u2014"},
    {u"&ndash;", u"\u2013"}, {u"&hellip;", u"\u2026"}, {u"&bull;", u"\u2022"},  {u"&middot;", u"\u00B7"},
    {u"&copy;", u"\u00A9"},  {u"&reg;", u"\u00AE"},    {u"&trade;", u"\u2122"}, {u"&euro;", u"\u20AC"},
    {u"&pound;", u"\u00A3"}, {u"&yen;", u"\u00A5"},    {u"&cent;", u"\u00A2"},
}};

// Builds a text one character or piece at a time without QString's per-call bookkeeping.
class TextBuilder {
public:
    void reserve(qsizetype size) { m_text.reserve(static_cast<std::size_t>(size)); }
    void append(QChar c) { m_text.push_back(c.unicode()); }
    void append(char16_t c) { m_text.push_back(c); }
    void append(QStringView piece) { m_text.append(piece.utf16(), static_cast<std::size_t>(piece.size())); }
    void append(const QString& piece) { append(QStringView(piece)); }
    [[nodiscard]] bool isEmpty() const { return m_text.empty(); }
    // Copies the text out; the builder keeps its content.
    [[nodiscard]] QString take() const { return QString::fromUtf16(m_text.data(), static_cast<qsizetype>(m_text.size())); }

private:
    std::u16string m_text;
};

// Letters, digits and underscore, as in a regular expression's \w, so that a name's end can be
// tested like \b.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// "<name\b[^>]*>[\s\S]*?</name>", case-insensitive, replaced by `replacement`.
QString removeElements(const QString& text, QLatin1String name, QStringView replacement) {
    const QString open = QLatin1String("<") + name;
    const QString close = QLatin1String("</") + name + QLatin1String(">");
    QString out;
    qsizetype copied = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(open, from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        const qsizetype afterName = start + open.size();
        // A longer name such as "<scripts" is no match for "script". Only the search position
        // moves on; `copied` stays, so the skipped text is still carried over with the next piece.
        if (afterName < text.size() && isWordCharacter(text.at(afterName))) {
            from = afterName;
            continue;
        }
        // A later opening could only close at a later '>' and "</name>": when this one finds
        // neither, no later one can match either.
        const qsizetype tagEnd = text.indexOf(u'>', afterName);
        if (tagEnd < 0)
            break;
        // The first closing tag after the opening one ends the element, whatever stands between
        // them.
        const qsizetype closeAt = text.indexOf(close, tagEnd + 1, Qt::CaseInsensitive);
        if (closeAt < 0)
            break;
        // A null `out` means nothing matched yet, and such a text is returned as it came.
        // Reserving makes `out` non-null even if nothing is appended: "<script></script>" with an
        // empty replacement must yield an empty text, not the input.
        if (out.isNull())
            out.reserve(text.size());
        out.append(QStringView(text).mid(copied, start - copied));
        out.append(replacement);
        copied = from = closeAt + close.size();
    }
    if (out.isNull())
        return text;
    out.append(QStringView(text).mid(copied));
    return out;
}

// "<[^>]+>" replaced by `replacement`.
QString replaceTags(const QString& text, QStringView replacement) {
    TextBuilder out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // At least one character has to stand between the brackets, so "<>" stays as text.
        if (c == u'<' && i + 1 < text.size() && text.at(i + 1) != u'>') {
            const qsizetype end = text.indexOf(u'>', i + 1);
            if (end < 0) {
                // No '>' anywhere after: nothing further is a tag.
                out.append(QStringView(text).mid(i));
                break;
            }
            // The replacement stands for the whole tag: with a space, "a<b>c" becomes "a c".
            out.append(replacement);
            i = end + 1;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out.take();
}

QString collapseWhitespace(const QString& text) {
    TextBuilder out;
    out.reserve(text.size());
    bool inSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inSpace = true;
            continue;
        }
        // A space is written only once a further visible character follows, which also drops white
        // space at both ends: "  a \n b " becomes "a b".
        if (inSpace && !out.isEmpty())
            out.append(u' ');
        inSpace = false;
        out.append(c);
    }
    return out.take();
}

// Kind "H2" becomes U+0001, "H2", U+0002. extractReaderBlocks reads the kind back from between the
// two characters.
QString marker(QLatin1String kind) { return kMarkerStart + QString(kind) + kMarkerEnd; }

// The tag name after '<' or "</": letters and digits.
qsizetype tagNameEnd(const QString& text, qsizetype from) {
    // Stops at the first character that is no ASCII letter or digit: after "<h2 class" the name is
    // "h2". For "<!--" it returns `from`, which gives the caller an empty name.
    qsizetype i = from;
    while (i < text.size() && text.at(i).isLetterOrNumber() && text.at(i).unicode() < 0x80)
        ++i;
    return i;
}

// "<br\s*/?>" starting at `at`; the position after it, or -1.
qsizetype lineBreakEnd(const QString& text, qsizetype at) {
    // The length test comes first and also covers a start at the very end of the text, which
    // markStructure passes when white space runs to the end.
    if (at + 3 > text.size() || text.at(at) != u'<' ||
        text.mid(at + 1, 2).compare(QLatin1String("br"), Qt::CaseInsensitive) != 0)
        return -1;
    qsizetype i = at + 3;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && text.at(i) == u'/')
        ++i;
    // Accepts "<br>", "<br/>" and "<br />" in either case; anything else before the '>', such as
    // an attribute, gives -1.
    return i < text.size() && text.at(i) == u'>' ? i + 1 : -1;
}

// The marker for an opening structural tag name, or none.
std::optional<QString> openingMarker(const QString& name) {
    // Names arrive in lower case from markStructure. A name found in no list here, such as "h5" or
    // "b", gets no marker: its tag disappears and its text stays in the surrounding block.
    static const QStringList headings = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
                                         QStringLiteral("h4")};
    static const QStringList paragraphs = {QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("article"),
                                           QStringLiteral("section"), QStringLiteral("figcaption")};
    if (headings.contains(name))
        return marker(QLatin1String(name == u"h1" ? "H1" : name == u"h2" ? "H2" : name == u"h3" ? "H3" : "H4"));
    if (name == u"blockquote")
        return marker(QLatin1String("BQ"));
    if (name == u"li")
        return marker(QLatin1String("LI"));
    // A rule has no closing tag, and extractReaderBlocks discards the text that directly follows
    // an HR marker. The END marker right behind it turns what comes after the rule into a
    // paragraph; without it that text would be lost.
    if (name == u"hr")
        return marker(QLatin1String("HR")) + marker(QLatin1String("END"));
    if (paragraphs.contains(name))
        return marker(QLatin1String("P"));
    return std::nullopt;
}

bool isStructuralClose(const QString& name) {
    // The names openingMarker knows, except "hr", which has nothing to close. A name added there
    // needs its entry here, or the text after its closing tag stays in its block.
    static const QStringList names = {
        QStringLiteral("h1"),         QStringLiteral("h2"),      QStringLiteral("h3"),        QStringLiteral("h4"),
        QStringLiteral("blockquote"), QStringLiteral("li"),      QStringLiteral("p"),         QStringLiteral("div"),
        QStringLiteral("article"),    QStringLiteral("section"), QStringLiteral("figcaption")};
    return names.contains(name);
}

// Line breaks, structural tags to markers and every other tag removed, in one left-to-right pass.
QString markStructure(const QString& text) {
    const QString endMarker = marker(QLatin1String("END"));
    // END closes the running block and P opens a paragraph, so a double line break inside a quote
    // or list item also ends that quote or item.
    const QString paragraphBreak = endMarker + marker(QLatin1String("P"));
    TextBuilder out;
    out.reserve(text.size());
    qsizetype i = 0;
    // Cleared at the first '<' with no '>' after it. No later '<' can have one either, so the rest
    // is copied without searching again.
    bool tagsPossible = true;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != u'<' || !tagsPossible) {
            out.append(c);
            ++i;
            continue;
        }
        // Tested before the general tag handling, which would remove "br" as a tag without a
        // marker.
        if (qsizetype end = lineBreakEnd(text, i); end >= 0) {
            // Two or more breaks (with the white space after each) end a paragraph; one is a line break.
            int count = 1;
            qsizetype runEnd = end;
            while (true) {
                // Looks past white space for the next break. In "<br> <br/> x" the second one
                // raises the count to 2, and the run then swallows the blank before "x". After a
                // single break the white space stays in the text.
                qsizetype j = runEnd;
                while (j < text.size() && text.at(j).isSpace())
                    ++j;
                const qsizetype next = lineBreakEnd(text, j);
                if (next < 0) {
                    if (count >= 2)
                        runEnd = j;
                    break;
                }
                ++count;
                runEnd = next;
            }
            out.append(count >= 2 ? paragraphBreak : QStringLiteral("\n"));
            i = runEnd;
            continue;
        }
        const qsizetype tagEnd = text.indexOf(u'>', i + 1);
        if (tagEnd < 0) {
            tagsPossible = false;
            out.append(c);
            ++i;
            continue;
        }
        const bool closing = i + 1 < text.size() && text.at(i + 1) == u'/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        const qsizetype nameEnd = tagNameEnd(text, nameStart);
        const QString name = text.mid(nameStart, nameEnd - nameStart).toLower();
        // Only a bare closing tag such as "</p>" ends a block. Closing tags of other names, like
        // "</b>", match no branch and are dropped by the jump below.
        if (closing && nameEnd == tagEnd && isStructuralClose(name)) {
            out.append(endMarker);
        } else if (!closing && (nameEnd == text.size() || !isWordCharacter(text.at(nameEnd))) && !name.isEmpty()) {
            if (const std::optional<QString> open = openingMarker(name))
                out.append(*open);
        } else if (tagEnd == i + 1) {
            // "<>" is no tag.
            out.append(c);
            ++i;
            continue;
        }
        // The tag is skipped without leaving a space, so inline tags do not split words:
        // "wo<b>rd</b>" stays "word".
        i = tagEnd + 1;
    }
    return out.take();
}

bool isLineSpace(QChar c) { return c != u'\n' && c != u'\r' && c.isSpace(); }

QString trimLineSpace(QStringView line) {
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isLineSpace(line.at(start)))
        ++start;
    while (end > start && isLineSpace(line.at(end - 1)))
        --end;
    return line.mid(start, end - start).toString();
}

QString normalizeBlockWhitespace(const QString& text) {
    QString unified = text;
    // The pair has to go before the single '\r'. The other way round each "\r\n" would become two
    // line ends, and the empty line between them would split a paragraph in emitBlock.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(u'\r', u'\n');
    QStringList kept;
    bool pendingEmpty = false;
    // The pieces are views into `unified`, which must therefore stay unchanged during the loop.
    for (const QStringView rawLine : QStringView(unified).split(u'\n')) {
        QString line;
        line.reserve(rawLine.size());
        bool inRun = false;
        for (const QChar c : rawLine) {
            // Only blanks and tabs are merged. Other white space, such as U+00A0, stays inside a
            // line, though trimLineSpace takes it off the ends.
            if (c == u' ' || c == u'\t') {
                if (!inRun)
                    line.append(u' ');
                inRun = true;
            } else {
                line.append(c);
                inRun = false;
            }
        }
        line = trimLineSpace(line);
        if (line.isEmpty()) {
            // An empty line is only remembered and written before the next line with text. Runs
            // shrink to one and those at either end vanish: "\n\na\n \n\nb\n" becomes "a\n\nb".
            pendingEmpty = !kept.isEmpty();
            continue;
        }
        if (pendingEmpty)
            kept.append(QString());
        pendingEmpty = false;
        kept.append(line);
    }
    return kept.join(u'\n').trimmed();
}

void emitBlock(std::vector<RSSArticleBlock>& blocks, QStringView kind, const QString& text) {
    const QString normalized = normalizeBlockWhitespace(text);
    // Markers with nothing between them, as from "<div><p>", produce no block.
    if (normalized.isEmpty())
        return;
    // The level is read from the digit: "H3" gives 3.
    if (kind.size() == 2 && kind.at(0) == u'H' && kind.at(1) >= u'1' && kind.at(1) <= u'4') {
        blocks.push_back(RSSArticleBlock::heading(kind.at(1).unicode() - u'0', normalized));
    } else if (kind == u"BQ") {
        blocks.push_back(RSSArticleBlock::blockquote(normalized));
    } else if (kind == u"LI") {
        blocks.push_back(RSSArticleBlock::listItem(normalized));
    } else {
        // After normalizing, an empty line is exactly "\n\n", so this split finds the paragraphs.
        // Single line ends inside one become spaces: "a\nb\n\nc" gives "a b" and "c". Headings,
        // quotes and list items keep their line ends.
        for (const QString& piece : normalized.split(QStringLiteral("\n\n"))) {
            const QString paragraph = collapseWhitespace(piece);
            if (!paragraph.isEmpty())
                blocks.push_back(RSSArticleBlock::paragraph(paragraph));
        }
    }
}

} // namespace

// Works in two passes, the named references first and the numeric ones over their result, so a
// numeric reference escaped once more is decoded as well: "&amp;#65;" becomes "&#65;" and then
// "A".
QString RSSFeedService::decodeHTMLEntities(const QString& text) {
    if (!text.contains(u'&')) return text;
    // The named references are replaced one after the other over the whole text, "&nbsp;" first and
    // "&amp;" second, so the "&" that "&amp;" leaves can start one of the later names ("&amp;lt;"
    // ends as "<") but never "&nbsp;". One pass does the same: after "&amp;" it tries the later
    // names once more.
    const auto matchAt = [&text](qsizetype at, std::size_t firstName) -> std::pair<qsizetype, const char16_t*> {
        for (std::size_t n = firstName; n < kNamedReferences.size(); ++n) {
            const QStringView name(kNamedReferences[n].reference);
            if (QStringView(text).mid(at).startsWith(name)) return {name.size(), kNamedReferences[n].text};
        }
        return {0, nullptr};
    };
    TextBuilder named;
    named.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != u'&') {
            named.append(c);
            ++i;
            continue;
        }
        if (QStringView(text).mid(i).startsWith(u"&nbsp;")) {
            named.append(u' ');
            i += 6;
            continue;
        }
        if (QStringView(text).mid(i).startsWith(u"&amp;")) {
            // The "&" it leaves, read with the text after it by the later names.
            const qsizetype rest = i + 5;
            // Eight characters are enough: the longest names in the table, such as "&hellip;",
            // have seven after the "&". A longer name in the table needs a longer probe.
            const QString probe = QStringLiteral("&") + text.mid(rest, 8);
            std::pair<qsizetype, const char16_t*> found{0, nullptr};
            for (std::size_t n = 2; n < kNamedReferences.size(); ++n) {
                const QStringView name(kNamedReferences[n].reference);
                if (QStringView(probe).startsWith(name)) {
                    found = {name.size(), kNamedReferences[n].text};
                    break;
                }
            }
            if (found.second) {
                named.append(QString::fromUtf16(found.second));
                // The name's length includes the "&", which here came from "&amp;" and not from
                // the text after it, hence the minus one. For "&amp;lt;" at 0, rest is 5 and the
                // length 4, so reading goes on at 8.
                i = rest + found.first - 1;
            } else {
                named.append(u'&');
                i = rest;
            }
            continue;
        }
        const auto [length, replacement] = matchAt(i, 2);
        if (replacement) {
            named.append(QString::fromUtf16(replacement));
            i += length;
            continue;
        }
        // An "&" that starts no known name stays as it is, as in "AT&T".
        named.append(c);
        ++i;
    }
    const QString out = named.take();

    // "&#(x[0-9A-Fa-f]+|[0-9]+);"
    if (!out.contains(QLatin1String("&#")))
        return out;
    TextBuilder decoded;
    decoded.reserve(out.size());
    qsizetype k = 0;
    while (k < out.size()) {
        // The length test makes sure there is a character after "&#" to tell hexadecimal from
        // decimal.
        if (out.at(k) == u'&' && k + 2 < out.size() && out.at(k + 1) == u'#') {
            const bool hex = out.at(k + 2) == u'x';
            const qsizetype digitsStart = k + (hex ? 3 : 2);
            qsizetype j = digitsStart;
            // isDigit alone would also take digits of other scripts, so decimal digits are limited
            // to ASCII.
            while (j < out.size() && (hex ? isHexDigit(out.at(j)) : out.at(j).isDigit() && out.at(j).unicode() < 0x80))
                ++j;
            // Without a digit or the closing ';' this is no reference: the "&" is copied below and
            // reading goes on at the "#".
            if (j > digitsStart && j < out.size() && out.at(j) == u';') {
                bool fits = false;
                const uint value = out.mid(digitsStart, j - digitsStart).toUInt(&fits, hex ? 16 : 10);
                // A number too large for uint, above U+10FFFF or in the surrogate range names no
                // character, so the reference is kept as written, for example "&#xD800;".
                if (fits && value < 0x110000 && (value < 0xD800 || value > 0xDFFF)) {
                    // The reader's block markers cannot be written into a text.
                    if (value != 0x0001 && value != 0x0002) {
                        const char32_t scalar = value;
                        // A value above U+FFFF becomes two UTF-16 units: "&#128512;" adds a
                        // surrogate pair.
                        decoded.append(QString::fromUcs4(&scalar, 1));
                    }
                    k = j + 1;
                    continue;
                }
                decoded.append(QStringView(out).mid(k, j + 1 - k));
                k = j + 1;
                continue;
            }
        }
        decoded.append(out.at(k));
        ++k;
    }
    return decoded.take();
}

QString RSSFeedService::inlineCleanup(const QString& html) {
    QString text = html;
    if (text.contains(u'<')) {
        // Scripts and styles have to go with their content first; replaceTags would remove only
        // their tags and leave the code as text. The space put in keeps neighbours apart:
        // "one<br>two" becomes "one two".
        text = removeElements(text, QLatin1String("script"), u" ");
        text = removeElements(text, QLatin1String("style"), u" ");
        text = replaceTags(text, u" ");
    }
    // Decoded after the tags are gone, so "&lt;b&gt;" survives as the characters "<b>". The result
    // is plain text and must not be treated as HTML again.
    text = decodeHTMLEntities(text);
    // Comes last to merge the spaces left by removed tags and decoded references.
    return collapseWhitespace(text);
}

std::vector<RSSArticleBlock> RSSFeedService::extractReaderBlocks(const QString& html) {
    QString text = html.left(kMaxContentCharacters);
    // The cut can fall inside a surrogate pair; the half left at the end is dropped.
    if (text.size() == kMaxContentCharacters && text.back().isHighSurrogate())
        text.chop(1);
    // Markers are ours alone: none may come in with the article.
    text.remove(kMarkerStart);
    text.remove(kMarkerEnd);
    // These elements go with their content and before markStructure, which would strip only the
    // tags and show what is inside as article text.
    for (const char* name : {"script", "style", "noscript", "svg", "iframe"})
        text = removeElements(text, QLatin1String(name), u"");
    text = markStructure(text);
    text = decodeHTMLEntities(text);

    std::vector<RSSArticleBlock> blocks;
    const QStringList parts = text.split(kMarkerStart);
    QString currentKind = QStringLiteral("P");
    for (qsizetype index = 0; index < parts.size(); ++index) {
        const QString& part = parts.at(index);
        // The first part lies before any marker and so has no kind: it is a paragraph, or nothing
        // when the text starts with a marker.
        if (index == 0) {
            emitBlock(blocks, u"P", part);
            continue;
        }
        const qsizetype end = part.indexOf(kMarkerEnd);
        if (end < 0) {
            emitBlock(blocks, currentKind, part);
            continue;
        }
        // A part looks like "H1", U+0002, "Title": the kind is before the end character and the
        // text after it.
        const QString kind = part.left(end);
        const QString body = part.mid(end + 1);
        if (kind == u"HR") {
            // A divider is added only after another block and never twice in a row, so "<hr><hr>"
            // gives one and an article cannot begin with one.
            if (!blocks.empty() && blocks.back().kind != RSSArticleBlock::Kind::divider)
                blocks.push_back(RSSArticleBlock::divider());
            currentKind = QStringLiteral("P");
        } else if (kind == u"END") {
            // Kinds do not nest: the marker right before a text decides its block, and after a
            // closing tag that is a paragraph again. "<h2>A</h2>b" gives a heading "A" and a
            // paragraph "b".
            currentKind = QStringLiteral("P");
            emitBlock(blocks, u"P", body);
        } else {
            currentKind = kind;
            emitBlock(blocks, kind, body);
        }
    }
    // Removing one is enough, since two dividers never stand together.
    if (!blocks.empty() && blocks.back().kind == RSSArticleBlock::Kind::divider)
        blocks.pop_back();
    return blocks;
}

QString RSSFeedService::plainText(const std::vector<RSSArticleBlock>& blocks) {
    QStringList pieces;
    for (const RSSArticleBlock& block : blocks) {
        // Heading levels are lost here, while quotes, list items and dividers stay recognizable by
        // added characters. A heading "A" and a list item "b" give "A", an empty line and "• b".
        switch (block.kind) {
        case RSSArticleBlock::Kind::heading:
        case RSSArticleBlock::Kind::paragraph:
            pieces.append(block.text);
            break;
        case RSSArticleBlock::Kind::blockquote:
            pieces.append(QStringLiteral("\u201C") + block.text + QStringLiteral("\u201D"));
            break;
        case RSSArticleBlock::Kind::listItem:
            pieces.append(QStringLiteral("\u2022 ") + block.text);
            break;
        case RSSArticleBlock::Kind::divider:
            pieces.append(QStringLiteral("---"));
            break;
        }
    }
    return pieces.join(QStringLiteral("\n\n"));
}

} // namespace ledra
