/*
 * Builds a two-page sheet over the vault's news store and keeps its rows in step with two
 * in-memory lists, m_modules and m_feeds. The constructor lays out the widgets, then reload()
 * fills both lists and builds a row for each entry. A row's handlers carry its index into the
 * list, so a change of order or length must be followed by a rebuild of the rows. Module edits
 * stay in m_modules until done() writes them, while feed edits go to the vault first and the list
 * is then read back from it. Exceptions from the vault end up as text on the message line.
 */
#include "Views/News/CustomizeHomeAndFeedsSheet.h"

#include "Persistence/LedraVault.h"
#include "Services/News/RSSFeedService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/FormWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Plain text is forced because QLabel otherwise guesses the format: a feed title such as
// "<b>News</b>" is shown with its tags as typed instead of being rendered as markup.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Empties the layout but keeps it for the next rows. takeAt() hands over the item, which has to be
// deleted here, and deleting the item does not delete the widget it holds.
void clearRows(QVBoxLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, because the row being cleared may hold the very
            // button whose click is still being handled. Hiding comes first so that the old row
            // does not stay visible beside the new ones until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

// Trimmed of spaces and tabs but not of line breaks, as the add bar tests its fields.
QString trimmedOfSpaces(const QString& text) {
    // The result is the half-open range from start to end. For " ab " start stops at 1 and end at
    // 3, which gives "ab"; for three spaces start reaches 3, the second loop does not run and the
    // result is empty. A lone line break is kept and so counts as text.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isSpace = [](QChar c) { return c != u'\n' && c != u'\r' && c.isSpace(); };
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Returns the scroll area and hands the inner row layout back through rows. The stretch sits in
// the outer layout, so clearRows() can empty rows without losing it, and a short list stays at the
// top.
QWidget* scrollingList(QVBoxLayout*& rows, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    // Created without a parent because setWidget() below makes the scroll area its owner.
    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    rows = new QVBoxLayout;
    rows->setSpacing(0);
    outer->addLayout(rows);
    outer->addStretch();
    scroll->setWidget(content);
    return scroll;
}

} // namespace

// Every value other than modules gets the feeds label, so a further tab would need its own case
// here.
QString CustomizeHomeAndFeedsSheet::tabLabel(Tab tab) {
    return tab == Tab::modules ? QStringLiteral("Home Modules") : QStringLiteral("RSS News Feeds");
}

// The vault is held by reference and must outlive the sheet. onUpdated may be empty; done() tests
// it before the call.
CustomizeHomeAndFeedsSheet::CustomizeHomeAndFeedsSheet(ledra::LedraVault& vault, Tab initialTab,
                                                       std::function<void()> onUpdated, QWidget* parent)
    : SheetFrame(parent), m_vault(vault), m_onUpdated(std::move(onUpdated)), m_tab(initialTab) {
    setObjectName(QStringLiteral("customizeHomeAndFeedsSheet"));
    setWindowTitle(QStringLiteral("Customize Home Command Center"));
    setModal(true);
    resize(600, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 20, 12);
    QLabel* title = plainLabel(QStringLiteral("Customize Home Command Center"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch();
    // The group is exclusive by default, so checking one tab button unchecks the other.
    auto* group = new QButtonGroup(this);
    for (const Tab tab : {Tab::modules, Tab::feeds}) {
        auto* button = new QPushButton(tabLabel(tab), this);
        button->setCheckable(true);
        button->setObjectName(tab == Tab::modules ? QStringLiteral("modulesTab") : QStringLiteral("feedsTab"));
        group->addButton(button);
        header->addWidget(button);
        // The enum value is the index, modules 0 and feeds 1. A new Tab value needs a larger array
        // as well as a page of its own.
        m_tabButtons[static_cast<int>(tab)] = button;
        connect(button, &QPushButton::clicked, this, [this, tab] { setTab(tab); });
    }
    layout->addLayout(header);

    // Pages are added in the order of the Tab values, since setTab() uses the value as the page
    // index.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(scrollingList(m_moduleRows, m_pages));
    auto* feedsPage = new QWidget(m_pages);
    auto* feedsLayout = new QVBoxLayout(feedsPage);
    feedsLayout->setContentsMargins(0, 0, 0, 0);
    feedsLayout->setSpacing(0);
    feedsLayout->addWidget(scrollingList(m_feedRows, feedsPage), 1);
    auto* addBar = new QHBoxLayout;
    addBar->setContentsMargins(12, 12, 12, 12);
    addBar->setSpacing(8);
    m_newTitle = new QLineEdit(feedsPage);
    m_newTitle->setObjectName(QStringLiteral("newFeedTitle"));
    m_newTitle->setPlaceholderText(QStringLiteral("Feed Name (e.g. WSJ Markets)"));
    m_newTitle->setFixedWidth(170);
    m_newURL = new QLineEdit(feedsPage);
    m_newURL->setObjectName(QStringLiteral("newFeedURL"));
    m_newURL->setPlaceholderText(QStringLiteral("RSS, Atom, or Full-Text RSS URL (http:// or https://\u2026)"));
    m_newTag = new QLineEdit(QStringLiteral("Markets"), feedsPage);
    m_newTag->setObjectName(QStringLiteral("newFeedTag"));
    m_newTag->setPlaceholderText(QStringLiteral("Tag"));
    m_newTag->setFixedWidth(80);
    m_addFeed = new QPushButton(QStringLiteral("Add Feed"), feedsPage);
    m_addFeed->setObjectName(QStringLiteral("addFeedButton"));
    addBar->addWidget(m_newTitle);
    addBar->addWidget(m_newURL, 1);
    addBar->addWidget(m_newTag);
    addBar->addWidget(m_addFeed);
    feedsLayout->addLayout(addBar);
    m_pages->addWidget(feedsPage);
    // Title and address both feed the same check. The tag is left out because addFeed() replaces
    // an empty one.
    connect(m_newTitle, &QLineEdit::textChanged, this, &CustomizeHomeAndFeedsSheet::updateAddButton);
    connect(m_newURL, &QLineEdit::textChanged, this, &CustomizeHomeAndFeedsSheet::updateAddButton);
    connect(m_addFeed, &QPushButton::clicked, this, &CustomizeHomeAndFeedsSheet::addFeed);
    layout->addWidget(m_pages, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 14, 14, 14);
    m_message = plainLabel(QString(), this);
    m_message->setObjectName(QStringLiteral("customizeMessage"));
    m_message->setWordWrap(true);
    footer->addWidget(m_message, 1);
    auto* doneButton = new QPushButton(QStringLiteral("Done"), this);
    doneButton->setObjectName(QStringLiteral("customizeDone"));
    doneButton->setDefault(true);
    connect(doneButton, &QPushButton::clicked, this, &CustomizeHomeAndFeedsSheet::done);
    footer->addWidget(makeSheetButtonBox(this, {{doneButton, QDialogButtonBox::AcceptRole}}));
    layout->addLayout(footer);

    // These calls come last because they use what was built above: setTab() the buttons and pages,
    // updateAddButton() the fields, and reload() the row layouts and, on failure, the message
    // label.
    setTab(initialTab);
    updateAddButton();
    reload();
}

// Serves both the tab buttons and callers in code. Checking the button here keeps the header right
// when no click was involved; setChecked() does not emit clicked, so it does not come back here.
void CustomizeHomeAndFeedsSheet::setTab(Tab tab) {
    m_tab = tab;
    m_tabButtons[static_cast<int>(tab)]->setChecked(true);
    m_pages->setCurrentIndex(static_cast<int>(tab));
}

QString CustomizeHomeAndFeedsSheet::message() const { return m_message->text(); }

void CustomizeHomeAndFeedsSheet::showMessage(const QString& text) { m_message->setText(text); }

// Reads both lists, each with its own error handling, so a failure with the modules still lets the
// feeds load. If both fail, the message line ends with the feeds' error.
void CustomizeHomeAndFeedsSheet::reload() {
    try {
        m_modules = m_vault.news().fetchHomeModules();
    } catch (const std::exception& error) {
        m_modules.clear();
        showMessage(errorDescription(error));
    }
    // Runs after a failure too, so that the rows match the emptied list.
    rebuildModuleRows();
    reloadFeeds();
}

// Kept apart from reload() so that a feed change does not read the modules again, which would
// throw away an order or a toggle not yet saved.
void CustomizeHomeAndFeedsSheet::reloadFeeds() {
    try {
        m_feeds = m_vault.news().fetchFeeds(false);
    } catch (const std::exception& error) {
        m_feeds.clear();
        showMessage(errorDescription(error));
    }
    rebuildFeedRows();
}

void CustomizeHomeAndFeedsSheet::rebuildModuleRows() {
    clearRows(*m_moduleRows);
    const int count = static_cast<int>(m_modules.size());
    for (int i = 0; i < count; ++i) {
        const ledra::HomeModuleConfig& module = m_modules[static_cast<std::size_t>(i)];
        // Has no parent yet; adding it to m_moduleRows at the end of the loop body gives it to the
        // scrolled content widget.
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("moduleRow_") + caseName(module.moduleKey));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 3, 12, 3);
        layout->setSpacing(12);
        auto* toggle = new QCheckBox(row);
        toggle->setObjectName(QStringLiteral("moduleToggle"));
        toggle->setChecked(module.isEnabled);
        // Connected after setChecked(), so filling in the stored state does not count as an edit.
        // A direct call is enough, as setModuleEnabled() leaves the rows alone.
        connect(toggle, &QCheckBox::toggled, this, [this, i](bool on) { setModuleEnabled(i, on); });
        layout->addWidget(toggle);
        layout->addWidget(plainLabel(displayName(module.moduleKey), row), 1);
        auto* up = new QToolButton(row);
        up->setObjectName(QStringLiteral("moduleUp"));
        up->setArrowType(Qt::UpArrow);
        // The ends of the list have nowhere to go: with three modules, row 0 has no "up" and row 2
        // no "down". A single module has neither.
        up->setEnabled(i >= 1);
        connect(up, &QToolButton::clicked, this, [this, i] { moveModule(i, -1); });
        auto* down = new QToolButton(row);
        down->setObjectName(QStringLiteral("moduleDown"));
        down->setArrowType(Qt::DownArrow);
        down->setEnabled(i < count - 1);
        connect(down, &QToolButton::clicked, this, [this, i] { moveModule(i, 1); });
        layout->addWidget(up);
        layout->addWidget(down);
        m_moduleRows->addWidget(row);
    }
}

void CustomizeHomeAndFeedsSheet::rebuildFeedRows() {
    clearRows(*m_feedRows);
    for (int i = 0; i < static_cast<int>(m_feeds.size()); ++i) {
        const ledra::RSSFeedSource& feed = m_feeds[static_cast<std::size_t>(i)];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("feedRow%1").arg(i));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 2, 12, 2);
        layout->setSpacing(10);
        auto* toggle = new QCheckBox(row);
        toggle->setObjectName(QStringLiteral("feedToggle"));
        toggle->setChecked(feed.isEnabled);
        // Queued, so that the save and the rebuild of the rows start only after the checkbox has
        // finished handling its own click. Connecting after setChecked() matters more here,
        // because each toggle writes to the vault.
        connect(
            toggle, &QCheckBox::toggled, this, [this, i](bool on) { setFeedEnabled(i, on); }, Qt::QueuedConnection);
        layout->addWidget(toggle);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        QLabel* title = plainLabel(feed.title, row);
        QFont medium = title->font();
        medium.setWeight(QFont::Medium);
        title->setFont(medium);
        line->addWidget(title);
        QLabel* tag = plainLabel(feed.categoryTag, row);
        tag->setObjectName(QStringLiteral("feedTag"));
        tag->setFrameShape(QFrame::StyledPanel);
        tag->setContentsMargins(6, 1, 6, 1);
        line->addWidget(tag);
        line->addStretch();
        text->addLayout(line);
        QLabel* address = plainLabel(feed.url, row);
        address->setForegroundRole(QPalette::PlaceholderText);
        text->addWidget(address);
        layout->addLayout(text, 1);
        auto* trash = new QPushButton(QStringLiteral("Delete"), row);
        trash->setObjectName(QStringLiteral("feedDelete"));
        trash->setFlat(true);
        // Queued for the same reason as the toggle: deleting rebuilds the list that holds this
        // button.
        connect(
            trash, &QPushButton::clicked, this, [this, i] { deleteFeed(i); }, Qt::QueuedConnection);
        layout->addWidget(trash);
        m_feedRows->addWidget(row);
    }
}

void CustomizeHomeAndFeedsSheet::updateAddButton() {
    m_addFeed->setEnabled(!trimmedOfSpaces(m_newTitle->text()).isEmpty() &&
                          !trimmedOfSpaces(m_newURL->text()).isEmpty());
}

// Swaps the module with the one by places away, in memory only. The range check covers direct
// callers as well as the arrows: with three modules, index 2 and by 1 give target 3, and nothing
// happens.
void CustomizeHomeAndFeedsSheet::moveModule(int index, int by) {
    const int target = index + by;
    if (index < 0 || target < 0 || index >= static_cast<int>(m_modules.size()) ||
        target >= static_cast<int>(m_modules.size()))
        return;
    std::swap(m_modules[static_cast<std::size_t>(index)], m_modules[static_cast<std::size_t>(target)]);
    // The handlers hold fixed indexes and the arrows depend on position, so the rows are built
    // anew after a swap.
    rebuildModuleRows();
}

void CustomizeHomeAndFeedsSheet::setModuleEnabled(int index, bool enabled) {
    if (index < 0 || index >= static_cast<int>(m_modules.size()))
        return;
    // No rebuild follows, so a caller other than the row's checkbox changes the list without
    // changing what the row shows.
    m_modules[static_cast<std::size_t>(index)].isEnabled = enabled;
}

void CustomizeHomeAndFeedsSheet::setFeedEnabled(int index, bool enabled) {
    if (index < 0 || index >= static_cast<int>(m_feeds.size()))
        return;
    // Works on a copy, so m_feeds keeps the old state if the save fails.
    ledra::RSSFeedSource feed = m_feeds[static_cast<std::size_t>(index)];
    feed.isEnabled = enabled;
    try {
        m_vault.news().saveFeed(feed);
        showMessage(QString());
    } catch (const std::exception& error) {
        showMessage(errorDescription(error));
    }
    // Runs on both outcomes. After a failed save it puts the checkbox back to the stored state,
    // and the error stays on the message line unless the reading fails too.
    reloadFeeds();
}

void CustomizeHomeAndFeedsSheet::deleteFeed(int index) {
    if (index < 0 || index >= static_cast<int>(m_feeds.size()))
        return;
    try {
        // The index is turned into the feed's id here, so the vault does not depend on the row
        // order.
        m_vault.news().deleteFeed(m_feeds[static_cast<std::size_t>(index)].id);
        showMessage(QString());
    } catch (const std::exception& error) {
        showMessage(errorDescription(error));
    }
    reloadFeeds();
}

void CustomizeHomeAndFeedsSheet::addFeed() {
    // The button's state stands for the check of the required fields, which also holds for callers
    // that do not go through a click.
    if (!m_addFeed->isEnabled())
        return;
    const QString url = m_newURL->text().trimmed();
    if (!ledra::RSSFeedService::isFeedAddress(url)) {
        showMessage(QStringLiteral("Feed addresses must start with http:// or https://."));
        return;
    }
    for (const ledra::RSSFeedSource& feed : m_feeds) {
        if (feed.url == url) {
            // The fields stay, so the user can correct the address.
            showMessage(QStringLiteral("A feed with this address already exists."));
            return;
        }
    }
    ledra::RSSFeedSource feed;
    // A fresh id marks this as a new feed; setFeedEnabled() saves with the id the feed already
    // has.
    feed.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    feed.title = m_newTitle->text();
    feed.url = m_newURL->text();
    feed.categoryTag = m_newTag->text().isEmpty() ? QStringLiteral("News") : m_newTag->text();
    feed.isEnabled = true;
    feed.sortOrder = 0;
    try {
        m_vault.news().saveFeed(feed);
    } catch (const std::exception& error) {
        // The fields are not cleared on this path, so the entry can be tried again without
        // retyping.
        showMessage(errorDescription(error));
        reloadFeeds();
        return;
    }
    showMessage(QString());
    // Clearing the fields fires textChanged, which disables the add button again. The tag stays
    // for the next feed.
    m_newTitle->clear();
    m_newURL->clear();
    reloadFeeds();
}

// The order matters: save, then tell the owner, then close. A failed save returns early, so
// onUpdated runs only once the modules are stored and the sheet is about to close.
void CustomizeHomeAndFeedsSheet::done() {
    try {
        m_vault.news().saveHomeModules(m_modules);
    } catch (const std::exception& error) {
        showMessage(QStringLiteral("The module order could not be saved: ") + errorDescription(error));
        return;
    }
    if (m_onUpdated)
        m_onUpdated();
    accept();
}

} // namespace quillfen
