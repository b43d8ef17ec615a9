/*
 * Builds four of the dashboard's modules: balances, favourite accounts, recent activity and
 * alerts. Each factory reads figures already held by the dashboard's view model, and the alerts
 * also read the bills state; nothing is loaded here and no widget updates itself, so fresh figures
 * appear only when the factory is called again. The favourites and the activity show a line of
 * text when they are empty, whereas the alerts return null and so take no room. Rows and tiles get
 * numbered object names, counted from 0, by which they can be found.
 */
#include "Views/Shell/HomeSummaryModules.h"

#include "App/AppState.h"
#include "App/Bills/BillsState.h"
#include "ViewModels/Shell/HomeDashboardViewModel.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Shell/HomeModuleCard.h"
#include "Views/Shell/HomeModuleRegistry.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

QWidget* makeBalancesStrip(const HomeModuleContext& context) {
    const HomeModuleCard card = HomeModuleCard::make(HomeModuleKey::kpiStrip);
    QFrame* box = card.frame;
    // The figures wrap onto a second row when the column is too narrow for all of them.
    auto* tileHost = new QWidget(box);
    auto* tiles = new FlowLayout(tileHost, 32, 8);
    card.body->addWidget(tileHost);
    int index = 0;
    // The labels start out as children of the card and move to their tile when its layout takes
    // them in. Each tile is a widget of its own, so a caption and its figure wrap together and are
    // never split over two rows.
    for (const HomeMetric& metric : context.dashboard.balanceMetrics()) {
        auto* tileWidget = new QWidget(tileHost);
        auto* tile = new QVBoxLayout(tileWidget);
        tile->setContentsMargins(0, 0, 0, 0);
        tile->setSpacing(2);
        QLabel* caption = HomeModuleCard::plainLabel(metric.label, box);
        caption->setForegroundRole(QPalette::PlaceholderText);
        QLabel* value = HomeModuleCard::plainLabel(metric.value, box);
        // Numbered in the order of the metrics: the first figure is balanceMetric0, the second
        // balanceMetric1.
        value->setObjectName(QStringLiteral("balanceMetric%1").arg(index++));
        QFont valueFont = value->font();
        valueFont.setBold(true);
        valueFont.setPointSizeF(valueFont.pointSizeF() * 1.3);
        value->setFont(valueFont);
        HomeModuleCard::paintNegative(*value, metric.isNegative);
        tile->addWidget(caption);
        tile->addWidget(value);
        tiles->addWidget(tileWidget);
    }
    return box;
}

QWidget* makeFavoriteAccounts(const HomeModuleContext& context) {
    // Bound to the view model itself, so the click handlers below can refer to it after the
    // context has gone.
    HomeDashboardViewModel& dashboard = context.dashboard;
    const HomeModuleCard card = HomeModuleCard::make(HomeModuleKey::favoriteAccounts);
    QFrame* box = card.frame;
    auto* grid = new QGridLayout;
    card.body->addLayout(grid);
    const std::vector<HomeMetric>& favorites = dashboard.favoriteAccounts();
    if (favorites.empty()) {
        QLabel* none = HomeModuleCard::plainLabel(QStringLiteral("No favorite accounts."), box);
        none->setForegroundRole(QPalette::PlaceholderText);
        grid->addWidget(none, 0, 0);
        // Returns with the message as the grid's only cell; the card keeps its title and its place
        // on the page.
        return box;
    }
    for (size_t row = 0; row < favorites.size(); ++row) {
        // The ids and the favourites are parallel lists: entry n of one belongs to entry n of the
        // other, and there must be an id for every row. The id is copied because the click may
        // come after the view model has replaced its lists.
        const QString accountId = dashboard.favoriteAccountIds()[row];
        // A long name gives way to the balance, which always shows whole.
        QPushButton* open =
            makeNameButton(favorites[row].label, QStringLiteral("favoriteAccountButton%1").arg(row), box);
        // With the view model as the receiver, the connection ends when either it or the button is
        // destroyed.
        QObject::connect(open, &QPushButton::clicked, &dashboard,
                         [&dashboard, accountId] { dashboard.openAccount(accountId); });
        QLabel* balance = HomeModuleCard::plainLabel(favorites[row].value, box);
        balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        HomeModuleCard::paintNegative(*balance, favorites[row].isNegative);
        grid->addWidget(open, static_cast<int>(row), 0);
        grid->addWidget(balance, static_cast<int>(row), 1);
    }
    // The name column takes all the spare width, so the balances keep to their own width and line
    // up at the right edge.
    grid->setColumnStretch(0, 1);
    return box;
}

QWidget* makeRecentActivity(const HomeModuleContext& context) {
    // The lines appear in the order the view model holds them, with no sorting or limit applied
    // here.
    const std::vector<HomeMetric>& lines = context.dashboard.recentActivity();
    const HomeModuleCard card = HomeModuleCard::make(HomeModuleKey::recentActivity);
    auto* grid = new QGridLayout;
    card.body->addLayout(grid);
    if (lines.empty()) {
        QLabel* none = HomeModuleCard::plainLabel(QStringLiteral("No transactions yet."), card.frame);
        none->setForegroundRole(QPalette::PlaceholderText);
        grid->addWidget(none, 0, 0);
        return card.frame;
    }
    for (size_t row = 0; row < lines.size(); ++row) {
        QLabel* line = HomeModuleCard::plainLabel(lines[row].label, card.frame);
        line->setObjectName(QStringLiteral("recentActivityLine%1").arg(row));
        // A long payee and account wrap within the column rather than widen it.
        line->setWordWrap(true);
        QLabel* amount = HomeModuleCard::plainLabel(lines[row].value, card.frame);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        HomeModuleCard::paintNegative(*amount, lines[row].isNegative);
        grid->addWidget(line, static_cast<int>(row), 0);
        grid->addWidget(amount, static_cast<int>(row), 1);
    }
    grid->setColumnStretch(0, 1);
    return card.frame;
}

// The overdue bills and deposits, then the vault's health (the review queue's part is still to come).
QWidget* makeFinancialAlerts(const HomeModuleContext& context) {
    const std::vector<HomeMetric>& storage = context.dashboard.storageMetrics();
    std::vector<ledra::ScheduledOccurrence> overdue;
    // Read once, so that every occurrence is measured against the same day even if midnight passes
    // during the loop.
    const ledra::LocalDate today = ledra::LocalDate::today();
    for (const ledra::ScheduledOccurrence& occurrence : context.state.feature<BillsState>().upcomingOccurrences())
        if (occurrence.isOverdue(today))
            overdue.push_back(occurrence);
    // Decided before the card is made: the card has no parent yet, and returning null after making
    // it would leave it with no owner.
    if (storage.empty() && overdue.empty())
        return nullptr;
    const HomeModuleCard card = HomeModuleCard::make(HomeModuleKey::financialAlerts);
    // The two sections are independent. With 2 overdue entries and no storage figures the card
    // ends after the bills; with none overdue it starts at the vault heading.
    if (!overdue.empty()) {
        // The count also picks the ending: 1 gives "1 overdue bill", 3 gives "3 overdue bills".
        const auto count = static_cast<qint64>(overdue.size());
        QLabel* heading = HomeModuleCard::plainLabel(QString::number(count) + QStringLiteral(" overdue bill") +
                                                         (count == 1 ? QString() : QStringLiteral("s")),
                                                     card.frame);
        heading->setObjectName(QStringLiteral("overdueBillsHeading"));
        card.body->addWidget(heading);
        auto* bills = new QGridLayout;
        card.body->addLayout(bills);
        for (size_t row = 0; row < overdue.size(); ++row) {
            // Refers to the copy collected above, not to the bills state's live list.
            const ledra::ScheduledOccurrence& occurrence = overdue[row];
            QLabel* name = HomeModuleCard::plainLabel(occurrence.series.name + QStringLiteral(" \u2022 due ") +
                                                          occurrence.dueDate.formattedShort(),
                                                      card.frame);
            name->setObjectName(QStringLiteral("overdueBill%1").arg(row));
            // A long name wraps within the column rather than push the amount out of it.
            name->setWordWrap(true);
            bills->addWidget(name, static_cast<int>(row), 0);
            QLabel* amount = HomeModuleCard::plainLabel(
                occurrence.amount.formatted(occurrence.currencyCode, true, false), card.frame);
            amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bills->addWidget(amount, static_cast<int>(row), 1);
        }
        bills->setColumnStretch(0, 1);
    }
    // The overdue list is not empty here, since the case of both being empty has already returned,
    // so the card is never left with just its title.
    if (storage.empty())
        return card.frame;
    QLabel* heading = HomeModuleCard::plainLabel(QStringLiteral("Vault"), card.frame);
    heading->setForegroundRole(QPalette::PlaceholderText);
    card.body->addWidget(heading);
    // A grid of its own, so the width of the vault's values does not affect the alignment of the
    // bills above.
    auto* grid = new QGridLayout;
    card.body->addLayout(grid);
    for (size_t row = 0; row < storage.size(); ++row) {
        grid->addWidget(HomeModuleCard::plainLabel(storage[row].label, card.frame), static_cast<int>(row), 0);
        QLabel* value = HomeModuleCard::plainLabel(storage[row].value, card.frame);
        value->setObjectName(QStringLiteral("storageMetric%1").arg(row));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, static_cast<int>(row), 1);
    }
    grid->setColumnStretch(0, 1);
    return card.frame;
}

} // namespace

void registerHomeSummaryModules(HomeModuleRegistry& registry) {
    // The order of these calls has no effect on the page: the dashboard looks factories up by key
    // and places the modules in the order of its stored layout.
    registry.add(HomeModuleKey::kpiStrip, &makeBalancesStrip);
    registry.add(HomeModuleKey::financialAlerts, &makeFinancialAlerts);
    registry.add(HomeModuleKey::favoriteAccounts, &makeFavoriteAccounts);
    registry.add(HomeModuleKey::recentActivity, &makeRecentActivity);
}

} // namespace quillfen
