/*
 * Shows one article from a list in a modal sheet, under a toolbar that pages, restyles, copies,
 * shares and opens it. The toolbar is built once and lives as long as the sheet; the page in the
 * scroll area is thrown away and built anew by rebuild(). Paging, restyling and copying first
 * change the index, the reading font or the copied flag and then call rebuild(), which derives
 * button states, labels and page from those members. Actions on the article ask article() for it
 * at the moment of the click and do nothing when there is none.
 */
#include "Views/News/RSSArticleReaderSheet.h"

#include "ViewModels/Common/TypedDate.h"
#include "Views/Common/FormWidgets.h"

#include "App/AppPreferences.h"
#include "App/AppState.h"
#include "ViewModels/News/HomeNewsViewModel.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

// These bound the steps of the two size buttons only. The size read from the preferences is taken
// as it is, so m_fontSize can start outside 12 to 22, and one of the buttons is then disabled.
constexpr double kSmallestSteppedSize = 12;
constexpr double kLargestSteppedSize = 22;

// Feed text may hold tags or angle brackets. A QLabel left on its automatic format would render
// text that looks like HTML, so the format is fixed and markup shows as literal characters.
QLabel* plainText(const QString& text, QWidget* parent, bool selectable = true) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// Wrapping is turned off again because captions sit side by side in rows; a caller with a whole
// sentence turns it back on. The size is 85% of the label's own font, so 10 points become 8.5, and
// it does not follow the reading size.
QLabel* captionLabel(const QString& text, QWidget* parent) {
    QLabel* label = plainText(text, parent, false);
    label->setWordWrap(false);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

// The list is moved into m_articles before initialIndex() searches it there. That works because
// m_articles is declared before m_currentIndex, and members are initialised in the order of their
// declaration.
RSSArticleReaderSheet::RSSArticleReaderSheet(AppState& state, std::vector<ledra::RSSArticle> articles,
                                             const ledra::RSSArticle& initialArticle, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_articles(std::move(articles)),
      m_currentIndex(initialIndex(m_articles, initialArticle)) {
    setObjectName(QStringLiteral("rssArticleReaderSheet"));
    setWindowTitle(QStringLiteral("Article"));
    setModal(true);
    setMinimumSize(640, 520);
    resize(740, 680);
    m_fontSize = m_state.preferences().rssReaderFontSize();
    m_useSerif = m_state.preferences().rssReaderUseSerif();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar(*layout);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("readerArticle"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll, 1);
    // Must come last: rebuild() uses the toolbar's buttons and m_scroll without a null test, apart
    // from the paging group, and takes the reading font from the two settings read above.
    rebuild();
}

int RSSArticleReaderSheet::initialIndex(const std::vector<ledra::RSSArticle>& articles,
                                        const ledra::RSSArticle& picked) {
    const auto found =
        std::find_if(articles.begin(), articles.end(), [&](const ledra::RSSArticle& a) { return a.id == picked.id; });
    return found == articles.end() ? 0 : static_cast<int>(found - articles.begin());
}

// The pointer goes into m_articles, which does not change after construction, so it holds as long
// as the sheet. With an empty list, index 0 is not below size 0 and the result is null, which
// callers must test for.
const ledra::RSSArticle* RSSArticleReaderSheet::article() const {
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_articles.size()))
        return nullptr;
    return &m_articles[static_cast<std::size_t>(m_currentIndex)];
}

QString RSSArticleReaderSheet::shareableText(const ledra::RSSArticle& article) {
    QStringList lines{article.title};
    lines.append(article.author
                     ? QStringLiteral("By ") + *article.author + QStringLiteral(" \u2014 ") + article.sourceTitle
                     : article.sourceTitle);
    // Presence decides here, not length: the summary is used only when the article has no plain
    // text at all, and no body lines are added when both are absent.
    if (const auto& body = article.plainTextContent ? article.plainTextContent : article.summary) {
        lines.append(QString());
        lines.append(*body);
    }
    if (const auto link = HomeNewsViewModel::openableLink(article)) {
        lines.append(QString());
        lines.append(link->toString());
    }
    return lines.join(u'\n');
}

// Creates the widgets and their connections. Texts and states that depend on the article or the
// settings, such as the typeface's name or "Copied", are left out here and filled in by rebuild().
void RSSArticleReaderSheet::buildToolbar(QVBoxLayout& layout) {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("readerToolbar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(10);
    // The three paging widgets are created together or not at all. With a single article they stay
    // null, and rebuild() tests m_previous on behalf of the whole group.
    const bool paged = m_articles.size() >= 2;
    if (paged) {
        m_previous = new QToolButton(bar);
        m_previous->setObjectName(QStringLiteral("readerPrevious"));
        m_previous->setArrowType(Qt::UpArrow);
        m_previous->setToolTip(QStringLiteral("Previous article"));
        connect(m_previous, &QToolButton::clicked, this, &RSSArticleReaderSheet::showPrevious);
        m_next = new QToolButton(bar);
        m_next->setObjectName(QStringLiteral("readerNext"));
        m_next->setArrowType(Qt::DownArrow);
        m_next->setToolTip(QStringLiteral("Next article"));
        connect(m_next, &QToolButton::clicked, this, &RSSArticleReaderSheet::showNext);
        m_position = captionLabel(QString(), bar);
        m_position->setObjectName(QStringLiteral("readerPosition"));
        row->addWidget(m_previous);
        row->addWidget(m_next);
        row->addWidget(m_position);
    }
    row->addStretch();
    m_typeface = new QPushButton(bar);
    m_typeface->setObjectName(QStringLiteral("readerTypeface"));
    m_typeface->setToolTip(QStringLiteral("Switch between Serif and Sans-Serif reading font"));
    m_typeface->setMinimumWidth(34);
    connect(m_typeface, &QPushButton::clicked, this, &RSSArticleReaderSheet::toggleTypeface);
    m_smaller = new QPushButton(QStringLiteral("A\u2212"), bar);
    m_smaller->setObjectName(QStringLiteral("readerSmaller"));
    m_smaller->setToolTip(QStringLiteral("Decrease text size"));
    connect(m_smaller, &QPushButton::clicked, this, &RSSArticleReaderSheet::makeSmaller);
    m_larger = new QPushButton(QStringLiteral("A+"), bar);
    m_larger->setObjectName(QStringLiteral("readerLarger"));
    m_larger->setToolTip(QStringLiteral("Increase text size"));
    connect(m_larger, &QPushButton::clicked, this, &RSSArticleReaderSheet::makeLarger);
    // The reading controls are a group of their own, apart from the sheet's buttons.
    auto* reading = new QHBoxLayout;
    reading->addWidget(m_typeface);
    reading->addWidget(m_smaller);
    reading->addWidget(m_larger);
    row->addLayout(reading);

    m_copy = new QPushButton(bar);
    m_copy->setObjectName(QStringLiteral("readerCopy"));
    connect(m_copy, &QPushButton::clicked, this, &RSSArticleReaderSheet::copyText);
    m_share = new QPushButton(QStringLiteral("Share"), bar);
    m_share->setObjectName(QStringLiteral("readerShare"));
    // No share sheet on this desktop: the link (or the text) goes to the clipboard or into an e-mail.
    auto* shareMenu = new QMenu(m_share);
    // Has no text yet: the label depends on the article on show, which paging can change, so it is
    // set each time the menu is about to open.
    QAction* copyLink = shareMenu->addAction(QString());
    copyLink->setObjectName(QStringLiteral("readerShareCopy"));
    connect(copyLink, &QAction::triggered, this, [this] {
        const ledra::RSSArticle* shown = article();
        if (!shown)
            return;
        const auto link = HomeNewsViewModel::openableLink(*shown);
        QApplication::clipboard()->setText(link ? link->toString() : shareableText(*shown));
    });
    connect(shareMenu->addAction(QStringLiteral("Email\u2026")), &QAction::triggered, this,
            &RSSArticleReaderSheet::emailArticle);
    connect(shareMenu, &QMenu::aboutToShow, this, [this, copyLink] {
        const ledra::RSSArticle* shown = article();
        copyLink->setText(shown && HomeNewsViewModel::openableLink(*shown) ? QStringLiteral("Copy Link")
                                                                           : QStringLiteral("Copy Text"));
    });
    m_share->setMenu(shareMenu);
    m_openInBrowser = new QPushButton(QStringLiteral("Open in Browser"), bar);
    m_openInBrowser->setObjectName(QStringLiteral("readerOpenInBrowser"));
    connect(m_openInBrowser, &QPushButton::clicked, this, &RSSArticleReaderSheet::openLink);
    auto* done = new QPushButton(QStringLiteral("Done"), bar);
    done->setObjectName(QStringLiteral("readerDone"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // What the sheet does with the article is its button row.
    row->addWidget(makeSheetButtonBox(bar, {{m_copy, QDialogButtonBox::ActionRole},
                                            {m_share, QDialogButtonBox::ActionRole},
                                            {m_openInBrowser, QDialogButtonBox::ActionRole},
                                            {done, QDialogButtonBox::AcceptRole}}));
    layout.addWidget(bar);
}

// Starts from the sheet's own font, so whatever is not set here is inherited from it. The size is
// in points, and callers add their offset to m_fontSize before passing it.
QFont RSSArticleReaderSheet::readingFont(double size, bool bold, bool italic) const {
    QFont font = this->font();
    font.setStyleHint(m_useSerif ? QFont::Serif : QFont::SansSerif);
    font.setFamilies({m_useSerif ? QStringLiteral("Serif") : QStringLiteral("Sans Serif")});
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The parent owns the returned widget and the caller places it in a layout. Fonts are fixed when
// the block is built, so a change of size or typeface shows only once the blocks are built again.
QWidget* RSSArticleReaderSheet::blockView(const ledra::RSSArticleBlock& block, QWidget* parent) const {
    using Kind = ledra::RSSArticleBlock::Kind;
    switch (block.kind) {
    case Kind::heading: {
        QLabel* label = plainText(block.text, parent);
        // Levels 1 and 2 get 4 points more than the body text and deeper levels 2: with a body of
        // 15 points that is 19 and 17.
        label->setFont(readingFont(m_fontSize + (block.level < 3 ? 4 : 2), true));
        label->setContentsMargins(0, 6, 0, 0);
        return label;
    }
    case Kind::paragraph: {
        QLabel* label = plainText(block.text, parent);
        label->setFont(readingFont(m_fontSize));
        return label;
    }
    case Kind::blockquote: {
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 4, 0, 4);
        layout->setSpacing(12);
        auto* bar = new QFrame(row);
        bar->setFixedWidth(3);
        // A frame without a shape paints no background by itself; without this the 3 pixel bar
        // beside the quote would not be seen.
        bar->setAutoFillBackground(true);
        bar->setBackgroundRole(QPalette::Highlight);
        QLabel* text = plainText(block.text, row);
        text->setFont(readingFont(m_fontSize, false, true));
        text->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(bar);
        layout->addWidget(text, 1);
        return row;
    }
    case Kind::listItem: {
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 0, 0, 0);
        layout->setSpacing(8);
        QLabel* bullet = plainText(QStringLiteral("\u2022"), row, false);
        bullet->setFont(readingFont(m_fontSize, true));
        bullet->setAlignment(Qt::AlignTop);
        QLabel* text = plainText(block.text, row);
        text->setFont(readingFont(m_fontSize));
        layout->addWidget(bullet, 0, Qt::AlignTop);
        layout->addWidget(text, 1);
        return row;
    }
    case Kind::divider: {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setContentsMargins(0, 6, 0, 6);
        return line;
    }
    }
    return nullptr;
}

// Derives the toolbar's state and a fresh page from the current members without changing them, so
// it can be repeated after each change once the constructor has made the toolbar and the scroll
// area.
void RSSArticleReaderSheet::rebuild() {
    const ledra::RSSArticle* shown = article();
    const int count = static_cast<int>(m_articles.size());
    if (m_previous) {
        // With three articles, index 0 gives a disabled Previous, an enabled Next because 0 is
        // below 2, and the text "1 of 3".
        m_previous->setEnabled(m_currentIndex >= 1);
        m_next->setEnabled(m_currentIndex < count - 1);
        m_position->setText(QStringLiteral("%1 of %2").arg(m_currentIndex + 1).arg(count));
    }
    m_typeface->setText(m_useSerif ? QStringLiteral("Serif") : QStringLiteral("Sans"));
    m_smaller->setEnabled(m_fontSize > kSmallestSteppedSize);
    m_larger->setEnabled(m_fontSize < kLargestSteppedSize);
    m_copy->setText(m_copied ? QStringLiteral("Copied") : QStringLiteral("Copy Text"));
    const std::optional<QUrl> link = shown ? HomeNewsViewModel::openableLink(*shown) : std::nullopt;
    m_copy->setVisible(shown != nullptr);
    m_share->setVisible(shown != nullptr);
    m_share->setToolTip(link ? QStringLiteral("Share article via Mail, Messages, AirDrop, Notes, and more")
                             : QString());
    m_openInBrowser->setVisible(link.has_value());

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("readerContent"));
    // setWidget() deletes the page shown before at once. The buttons that lead to a rebuild are in
    // the toolbar, outside that page, and the page's own "Read on Web" only calls openLink(),
    // which does not rebuild. A button on the page that did would be destroyed during its own
    // click.
    m_scroll->setWidget(content);
    if (!shown)
        return;
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(32, 24, 32, 24);
    auto* column = new QWidget(content);
    column->setMaximumWidth(660);
    outer->addStretch();
    // The column takes the width first, up to its maximum of 660 pixels, and what is left goes to
    // the two stretches, which centre it. With 900 pixels inside the margins, 240 are left and
    // each side gets 120.
    outer->addWidget(column, 100);
    outer->addStretch();
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    auto* tags = new QHBoxLayout;
    tags->setSpacing(8);
    QLabel* tag = captionLabel(shown->categoryTag.toUpper(), column);
    tag->setObjectName(QStringLiteral("readerTag"));
    QFont tagFont = tag->font();
    tagFont.setBold(true);
    tag->setFont(tagFont);
    tag->setForegroundRole(QPalette::Highlight);
    tags->addWidget(tag);
    tags->addWidget(captionLabel(shown->sourceTitle, column));
    if (shown->hasFullContent()) {
        QLabel* full = captionLabel(QStringLiteral("Full Text"), column);
        full->setObjectName(QStringLiteral("readerFullText"));
        // captionLabel() has set the foreground role to PlaceholderText, so the new WindowText
        // colour shows only because the role is switched as well.
        QPalette palette = full->palette();
        palette.setColor(QPalette::WindowText, QColor(0x1e, 0x8e, 0x3e));
        full->setPalette(palette);
        full->setForegroundRole(QPalette::WindowText);
        tags->addWidget(full);
    }
    tags->addStretch();
    if (const std::optional<int> minutes = shown->estimatedReadingMinutes()) {
        QLabel* reading = captionLabel(QStringLiteral("%1 min read").arg(*minutes), column);
        reading->setObjectName(QStringLiteral("readerMinutes"));
        tags->addWidget(reading);
    }
    stack->addLayout(tags);

    QLabel* title = plainText(shown->title, column);
    title->setObjectName(QStringLiteral("readerTitle"));
    title->setFont(readingFont(m_fontSize + 9, true));
    stack->addWidget(title);

    QStringList byline;
    if (shown->author)
        byline.append(*shown->author);
    if (shown->publishedAt) {
        byline.append(TypedDate::formatMoment(shown->publishedAt->toLocalTime()));
    }
    if (link && !link->host().isEmpty())
        byline.append(link->host());
    if (!byline.isEmpty()) {
        // The separator stands between the parts, so a host with neither author nor date before it
        // would have none; the bullet is put in front of it by hand.
        QString text = byline.join(QStringLiteral(" \u2022 "));
        if (!shown->author && !shown->publishedAt)
            text.prepend(QStringLiteral("\u2022 "));
        QLabel* bylineLabel = captionLabel(text, column);
        bylineLabel->setObjectName(QStringLiteral("readerByline"));
        stack->addWidget(bylineLabel);
    }
    auto* rule = new QFrame(column);
    rule->setFrameShape(QFrame::HLine);
    stack->addWidget(rule);

    // Blocks win over the summary, and a summary that is present but empty counts as none. An
    // article with neither gets the headline note instead of a blank page.
    if (!shown->blocks.empty()) {
        auto* body = new QVBoxLayout;
        body->setSpacing(14);
        for (const ledra::RSSArticleBlock& block : shown->blocks)
            body->addWidget(blockView(block, column));
        stack->addLayout(body);
    } else if (shown->summary && !shown->summary->isEmpty()) {
        QLabel* summary = plainText(*shown->summary, column);
        summary->setFont(readingFont(m_fontSize));
        stack->addWidget(summary);
    } else {
        QLabel* none =
            captionLabel(QStringLiteral("This RSS feed entry only included a headline without article text."), column);
        none->setWordWrap(true);
        stack->addWidget(none);
    }

    // Needs a link because both the advice and the button lead to the page on the web. Without
    // one, an article that is not complete simply ends after its text.
    if (!shown->hasFullContent() && link) {
        auto* notice = new QFrame(column);
        notice->setObjectName(QStringLiteral("readerExcerptNotice"));
        notice->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(notice);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        QLabel* first = plainText(QStringLiteral("This feed published an excerpt only."), notice, false);
        QFont bold = first->font();
        bold.setBold(true);
        first->setFont(bold);
        lines->addWidget(first);
        QLabel* second =
            captionLabel(QStringLiteral("Open the original page in your browser, or point this feed through a "
                                        "Full-Text RSS server (like FiveFilters) to read complete articles "
                                        "locally here."),
                         notice);
        second->setWordWrap(true);
        lines->addWidget(second);
        row->addLayout(lines, 1);
        auto* readOnWeb = new QPushButton(QStringLiteral("Read on Web"), notice);
        readOnWeb->setObjectName(QStringLiteral("readerReadOnWeb"));
        connect(readOnWeb, &QPushButton::clicked, this, &RSSArticleReaderSheet::openLink);
        row->addWidget(readOnWeb);
        stack->addWidget(notice);
    }
    stack->addStretch();
}

// Public, so it checks the bound itself instead of relying on the disabled button. The copied flag
// is cleared because it speaks of the article being left.
void RSSArticleReaderSheet::showPrevious() {
    if (m_currentIndex <= 0)
        return;
    --m_currentIndex;
    m_copied = false;
    rebuild();
}

// With an empty list the last index works out as -1, which index 0 is already past, so nothing
// happens.
void RSSArticleReaderSheet::showNext() {
    if (m_currentIndex >= static_cast<int>(m_articles.size()) - 1)
        return;
    ++m_currentIndex;
    m_copied = false;
    rebuild();
}

void RSSArticleReaderSheet::makeSmaller() {
    if (m_fontSize <= kSmallestSteppedSize)
        return;
    // The clamp matters for sizes between whole steps: 12.4 would drop to 11.4 and becomes 12. A
    // size above the range comes down a point at a time, from 30 to 29.
    m_fontSize = std::max(m_fontSize - 1, kSmallestSteppedSize);
    m_state.preferences().setRssReaderFontSize(m_fontSize);
    rebuild();
}

void RSSArticleReaderSheet::makeLarger() {
    if (m_fontSize >= kLargestSteppedSize)
        return;
    // In the same way 21.5 goes to 22, not 22.5. The size is stored at once, and the next sheet's
    // constructor reads it from the preferences.
    m_fontSize = std::min(m_fontSize + 1, kLargestSteppedSize);
    m_state.preferences().setRssReaderFontSize(m_fontSize);
    rebuild();
}

void RSSArticleReaderSheet::toggleTypeface() {
    m_useSerif = !m_useSerif;
    m_state.preferences().setRssReaderUseSerif(m_useSerif);
    rebuild();
}

void RSSArticleReaderSheet::copyText() {
    const ledra::RSSArticle* shown = article();
    if (!shown)
        return;
    QApplication::clipboard()->setText(shareableText(*shown));
    // Stays set through changes of size and typeface, which also rebuild, until paging clears it.
    m_copied = true;
    rebuild();
}

void RSSArticleReaderSheet::openLink() {
    const ledra::RSSArticle* shown = article();
    if (!shown)
        return;
    if (const auto link = HomeNewsViewModel::openableLink(*shown))
        m_state.openWebAddress(*link);
}

void RSSArticleReaderSheet::emailArticle() {
    const ledra::RSSArticle* shown = article();
    if (!shown)
        return;
    const auto link = HomeNewsViewModel::openableLink(*shown);
    // With a link the mail holds title, source and link; the article's text goes in only when
    // there is no link to follow.
    const QString body = link ? shown->title + QStringLiteral(" \u2014 ") + shown->sourceTitle +
                                    QStringLiteral("\n\n") + link->toString()
                              : shareableText(*shown);
    // Title and body are percent-encoded one by one, so that an ampersand inside them cannot end
    // its query value: "Q&A" becomes "Q%26A". fromEncoded() is used because the string is already
    // encoded. The address part is empty, for the user to fill in.
    const QUrl mail = QUrl::fromEncoded("mailto:?subject=" + QUrl::toPercentEncoding(shown->title) +
                                        "&body=" + QUrl::toPercentEncoding(body));
    // Our own mailto address, built from the article's text as query values; nothing else is opened.
    QDesktopServices::openUrl(mail);
}

} // namespace quillfen
