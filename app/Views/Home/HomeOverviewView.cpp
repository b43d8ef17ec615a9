/*
 * Draws the home dashboard as a greeting, a search button and cards in a full-width strip above
 * two columns. HomeDashboardViewModel holds the figures and the list of modules; this widget keeps
 * no copy and asks again at every rebuild. rebuildModules throws out the old cards, has makeModule
 * build one for each listed key and puts it in the column given by defaultColumn. Signals from the
 * view model lead back to rebuildModules, while clicks on the search and account buttons go to the
 * view model.
 */
#include "Views/Home/HomeOverviewView.h"

#include "App/AppState.h"
#include "ViewModels/HomeDashboardViewModel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Left to itself, QLabel guesses whether a text is markup; PlainText shows a name with tags in it
// as typed.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Colours the WindowText role, so it shows on labels that draw with that role, not on those
// switched to PlaceholderText. Passing false returns early and does not turn a red label back;
// labels here are made anew at each rebuild.
void paintNegative(QLabel& label, bool isNegative) {
    if (!isNegative) return;
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label.setPalette(palette);
}

// A module's card: its title in bold over the content the caller lays into `body`.
struct ModuleCard {
    // Has no parent when it is returned; the column layout it is added to gives it one.
    QFrame* frame = nullptr;
    // Owned by the frame, and already holds the title as its first entry.
    QVBoxLayout* body = nullptr;
};

// Makes the shell that the card builders fill. Since the frame starts without a parent, a builder
// that may return null has to decide so before calling this, or the frame would leak.
ModuleCard moduleCard(HomeModuleKey key) {
    auto* frame = new QFrame;
    frame->setObjectName(caseName(key) + QStringLiteral("Module"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* body = new QVBoxLayout(frame);
    body->setContentsMargins(14, 10, 14, 12);
    body->setSpacing(8);
    QLabel* title = plainLabel(displayName(key), frame);
    title->setObjectName(QStringLiteral("moduleTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    body->addWidget(title);
    return {frame, body};
}

// Takes out every item, a stretch included, so the columns passed in should hold nothing but
// cards. takeAt hands the item over to the caller, and deleting a layout item leaves its widget
// alive, so both are disposed of separately.
void clearColumn(QVBoxLayout& column) {
    while (QLayoutItem* item = column.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, deleted once control is back in the event loop.
            widget->hide();
            // Once detached, old cards are not found by a lookup by object name under this screen,
            // although they still wait to be deleted.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

HomeOverviewView::HomeOverviewView(AppState& state, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeOverview"));
    m_viewModel = new HomeDashboardViewModel(state, this);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("homeContent"));
    m_greeting = plainLabel(m_viewModel->greeting(), content);
    m_greeting->setObjectName(QStringLiteral("homeGreeting"));
    QFont greetingFont = m_greeting->font();
    greetingFont.setBold(true);
    greetingFont.setPointSizeF(greetingFont.pointSizeF() * 1.5);
    m_greeting->setFont(greetingFont);
    auto* search = new QPushButton(QStringLiteral("Search\u2026"), content);
    search->setObjectName(QStringLiteral("globalSearchButton"));
    connect(search, &QPushButton::clicked, m_viewModel, &HomeDashboardViewModel::openGlobalSearch);
    connect(m_viewModel, &HomeDashboardViewModel::greetingChanged, this,
            [this] { m_greeting->setText(m_viewModel->greeting()); });

    auto* header = new QHBoxLayout;
    header->addWidget(m_greeting, 1);
    header->addWidget(search);

    // Kept as members because rebuildModules empties and refills them; the layouts around them are
    // built once.
    m_stripColumn = new QVBoxLayout;
    m_leftColumn = new QVBoxLayout;
    m_rightColumn = new QVBoxLayout;
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    // The stretch sits in this outer layout to push the cards to the top. Inside m_leftColumn it
    // would be removed by the first clearColumn. The right side is built the same way.
    auto* left = new QVBoxLayout;
    left->addLayout(m_leftColumn);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(m_rightColumn);
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(16);
    layout->addLayout(header);
    layout->addLayout(m_stripColumn);
    layout->addLayout(columns, 1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The dashboard is built each time home is shown, so this is its reload on appearing.
    m_viewModel->reload();
    // Called by hand because reload() ran before the connects below, so its signals reached no
    // slot here. The first display thus takes one rebuild instead of one per signal.
    rebuildModules();
    // Each of these four signals redraws all three columns, not just the card concerned.
    connect(m_viewModel, &HomeDashboardViewModel::modulesChanged, this, &HomeOverviewView::rebuildModules);
    connect(m_viewModel, &HomeDashboardViewModel::accountsChanged, this, &HomeOverviewView::rebuildModules);
    connect(m_viewModel, &HomeDashboardViewModel::storageChanged, this, &HomeOverviewView::rebuildModules);
    connect(m_viewModel, &HomeDashboardViewModel::recentActivityChanged, this, &HomeOverviewView::rebuildModules);
}

// Starts from nothing, so a module that has left the list, or that now yields no card, leaves no
// trace. Within a column, cards stand in the order of modules().
void HomeOverviewView::rebuildModules() {
    clearColumn(*m_stripColumn);
    clearColumn(*m_leftColumn);
    clearColumn(*m_rightColumn);
    // Indexed by defaultColumn(), so the order must match its numbering: 0 is the strip, 1 the
    // left column, 2 the right one.
    QVBoxLayout* columns[] = {m_stripColumn, m_leftColumn, m_rightColumn};
    for (HomeModuleKey key : m_viewModel->modules()) {
        if (QWidget* module = makeModule(key)) columns[defaultColumn(key)]->addWidget(module);
    }
}

// A null result means that the key gets no card, and rebuildModules skips it. As there is no
// default label, compilers that check enum switches can point out a key that is added later but
// not handled.
QWidget* HomeOverviewView::makeModule(HomeModuleKey key) {
    switch (key) {
    case HomeModuleKey::kpiStrip: return makeBalancesStrip();
    case HomeModuleKey::favoriteAccounts: return makeFavoriteAccounts();
    case HomeModuleKey::financialAlerts: return makeFinancialAlerts();
    case HomeModuleKey::upcomingBills:
    case HomeModuleKey::budgetPulse:
    case HomeModuleKey::portfolioTicker:
    case HomeModuleKey::whatIfScenarios:
    case HomeModuleKey::marketNews: return nullptr;
    case HomeModuleKey::recentActivity: return makeRecentActivity();
    }
    return nullptr;
}

QWidget* HomeOverviewView::makeBalancesStrip() {
    const ModuleCard card = moduleCard(HomeModuleKey::kpiStrip);
    QFrame* box = card.frame;
    auto* tiles = new QHBoxLayout;
    card.body->addLayout(tiles);
    tiles->setSpacing(32);
    int index = 0;
    for (const HomeMetric& metric : m_viewModel->balanceMetrics()) {
        auto* tile = new QVBoxLayout;
        tile->setSpacing(2);
        QLabel* caption = plainLabel(metric.label, box);
        caption->setForegroundRole(QPalette::PlaceholderText);
        QLabel* value = plainLabel(metric.value, box);
        // Numbered by position, so the first tile is balanceMetric0; the number follows the order
        // of balanceMetrics(), not the kind of figure.
        value->setObjectName(QStringLiteral("balanceMetric%1").arg(index++));
        QFont valueFont = value->font();
        valueFont.setBold(true);
        valueFont.setPointSizeF(valueFont.pointSizeF() * 1.3);
        value->setFont(valueFont);
        paintNegative(*value, metric.isNegative);
        tile->addWidget(caption);
        tile->addWidget(value);
        tiles->addLayout(tile);
    }
    tiles->addStretch();
    return box;
}

QWidget* HomeOverviewView::makeFavoriteAccounts() {
    const ModuleCard card = moduleCard(HomeModuleKey::favoriteAccounts);
    QFrame* box = card.frame;
    auto* grid = new QGridLayout;
    card.body->addLayout(grid);
    const std::vector<HomeMetric>& favorites = m_viewModel->favoriteAccounts();
    // An empty list still gives a card, with a line of text in it, unlike makeFinancialAlerts.
    if (favorites.empty()) {
        QLabel* none = plainLabel(QStringLiteral("No favorite accounts."), box);
        none->setForegroundRole(QPalette::PlaceholderText);
        grid->addWidget(none, 0, 0);
        return box;
    }
    for (size_t row = 0; row < favorites.size(); ++row) {
        // Read in step with favoriteAccounts(): the same index must mean the same account, and
        // there must be at least as many ids. The click handler captures this copy, so it does not
        // depend on the lists later on.
        const QString accountId = m_viewModel->favoriteAccountIds()[row];
        // A button's text is never markup, but "&" marks a shortcut letter: doubled, it shows as typed.
        auto* open = new QPushButton(QString(favorites[row].label).replace(QLatin1Char('&'), QStringLiteral("&&")), box);
        open->setObjectName(QStringLiteral("favoriteAccountButton%1").arg(row));
        open->setFlat(true);
        open->setStyleSheet(QStringLiteral("text-align: left"));
        connect(open, &QPushButton::clicked, m_viewModel, [this, accountId] { m_viewModel->openAccount(accountId); });
        QLabel* balance = plainLabel(favorites[row].value, box);
        balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paintNegative(*balance, favorites[row].isNegative);
        grid->addWidget(open, static_cast<int>(row), 0);
        grid->addWidget(balance, static_cast<int>(row), 1);
    }
    // The name column takes the spare width, which puts the balances at the right edge.
    grid->setColumnStretch(0, 1);
    return box;
}

// Lines appear in the order the view model gives them, with no sorting or limit here.
QWidget* HomeOverviewView::makeRecentActivity() {
    const std::vector<HomeMetric>& lines = m_viewModel->recentActivity();
    const ModuleCard card = moduleCard(HomeModuleKey::recentActivity);
    auto* grid = new QGridLayout;
    card.body->addLayout(grid);
    if (lines.empty()) {
        QLabel* none = plainLabel(QStringLiteral("No transactions yet."), card.frame);
        none->setForegroundRole(QPalette::PlaceholderText);
        grid->addWidget(none, 0, 0);
        return card.frame;
    }
    for (size_t row = 0; row < lines.size(); ++row) {
        QLabel* line = plainLabel(lines[row].label, card.frame);
        line->setObjectName(QStringLiteral("recentActivityLine%1").arg(row));
        QLabel* amount = plainLabel(lines[row].value, card.frame);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paintNegative(*amount, lines[row].isNegative);
        grid->addWidget(line, static_cast<int>(row), 0);
        grid->addWidget(amount, static_cast<int>(row), 1);
    }
    grid->setColumnStretch(0, 1);
    return card.frame;
}

// Leaves the card out altogether when there are no storage figures, and tests for that before
// moduleCard creates a frame.
QWidget* HomeOverviewView::makeFinancialAlerts() {
    const std::vector<HomeMetric>& storage = m_viewModel->storageMetrics();
    if (storage.empty()) return nullptr;
    const ModuleCard card = moduleCard(HomeModuleKey::financialAlerts);
    QLabel* heading = plainLabel(QStringLiteral("Vault"), card.frame);
    heading->setForegroundRole(QPalette::PlaceholderText);
    card.body->addWidget(heading);
    auto* grid = new QGridLayout;
    card.body->addLayout(grid);
    for (size_t row = 0; row < storage.size(); ++row) {
        grid->addWidget(plainLabel(storage[row].label, card.frame), static_cast<int>(row), 0);
        QLabel* value = plainLabel(storage[row].value, card.frame);
        value->setObjectName(QStringLiteral("storageMetric%1").arg(row));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, static_cast<int>(row), 1);
    }
    grid->setColumnStretch(0, 1);
    return card.frame;
}

} // namespace quillfen
