/*
 * Builds the planners screen and keeps its tab buttons, content area and goal cards in step. Goal
 * data flows one way: reloadGoals fetches projections into m_goals, rebuildGoals turns that cached
 * list into a new widget tree, and each card's Edit button hands its goal to editGoal. The editor
 * sheets report back through a callback that reloads the list and then shows a toast. A change in
 * the account summaries takes a shorter path and redraws from the cache without a fetch. Tab
 * clicks and direct calls both go through selectTab, which hides or shows the goal list but
 * creates and deletes the other pages.
 */
#include "Views/Planners/LifetimePlannerView.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Planners/PlanningService.h"
#include "ViewModels/Planners/SavingsGoalPresentation.h"
#include "Views/Bills/BillsSheets.h"
#include "Views/Common/ColumnGrid.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Planners/FinancialCalculatorsHubView.h"
#include "Views/Planners/RetirementPlannerTabView.h"
#include "Views/Planners/SavingsGoalEditorSheet.h"
#include "Views/Common/WriteControls.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace quillfen {

namespace {

// The order here is the order of the buttons on screen. plannerTabFromRawValue walks the same
// array, so an enumerator left out of it gets no button and its text is not recognised.
constexpr std::array kTabs = {LifetimePlannerView::Tab::goals, LifetimePlannerView::Tab::retirement,
                              LifetimePlannerView::Tab::calculators};

// The name goes on the box, while the two labels inside have the same object names in every stat.
// To find one particular figure, look up the box first and then its statValue.
QWidget* miniStat(const QString& title, const QString& value, SemanticColor tint, const QString& name,
                  QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    QLabel* heading = plainText(title, QStringLiteral("statTitle"), box, 0.8);
    paintText(*heading, SemanticColor::secondary);
    QLabel* figure = plainText(value, QStringLiteral("statValue"), box, 1.05, QFont::DemiBold);
    paintText(*figure, tint);
    lines->addWidget(heading);
    lines->addWidget(figure);
    return box;
}

// The wording, amounts and status colour come ready-made from goalCardText; this function only
// lays them out. The connection stores its own copy of onEdit, so the caller may pass a temporary.
QFrame* goalCard(const AppState& state, const ledra::GoalProjectionSummary& summary,
                 const std::vector<ledra::AccountSummary>& accounts, const std::function<void()>& onEdit,
                 QWidget* parent) {
    const GoalCardText text = goalCardText(summary, accounts);
    QFrame* card = makeCard(QStringLiteral("goalCard"), 12, parent);
    // All cards have the same object name, so this property is what ties a card to its goal.
    card->setProperty("goalId", summary.goal.id);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(12);

    auto* title = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(symbolIcon(ledra::systemImage(summary.goal.goalType), *card->style()).pixmap(22, 22));
    title->addWidget(icon);
    auto* block = new QVBoxLayout;
    block->setSpacing(1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    // The name and the account give way to the status and Edit beside them; the caption wraps.
    auto* name = new NameLabel(text.name, card);
    name->setObjectName(QStringLiteral("goalName"));
    sizeText(*name, 1.05, QFont::DemiBold);
    nameLine->addWidget(name);
    if (text.accountBadge)
        nameLine->addWidget(
            makeNameBadge(*text.accountBadge, SemanticColor::accent, QStringLiteral("accountBadge"), card));
    nameLine->addStretch(1);
    block->addLayout(nameLine);
    QLabel* caption = plainText(text.caption, QStringLiteral("goalCaption"), card, 0.85);
    paintText(*caption, SemanticColor::secondary);
    caption->setWordWrap(true);
    block->addWidget(caption);
    // The stretch gives the text block the spare width, which keeps the status badge and Edit at
    // the right edge.
    title->addLayout(block, 1);
    title->addWidget(makeBadge(text.status, text.statusColor, QStringLiteral("goalStatus"), card));
    auto* edit = new QPushButton(QStringLiteral("Edit"), card);
    edit->setObjectName(QStringLiteral("editGoalButton"));
    QObject::connect(edit, &QPushButton::clicked, card, onEdit);
    markWritesVault(state, edit);
    title->addWidget(edit);
    rows->addLayout(title);

    // Side by side where they fit, in more rows where they do not.
    auto* stats = new ColumnGrid(5, 24, 8, card);
    stats->setObjectName(QStringLiteral("goalStats"));
    stats->addCell(miniStat(QStringLiteral("Current Saved"), text.currentSaved, SemanticColor::primary,
                            QStringLiteral("currentSavedStat"), card));
    stats->addCell(miniStat(QStringLiteral("Target (Today's $)"), text.target, SemanticColor::primary,
                            QStringLiteral("targetStat"), card));
    stats->addCell(miniStat(QStringLiteral("Projected (Real $)"), text.projectedReal, text.statusColor,
                            QStringLiteral("projectedRealStat"), card));
    stats->addCell(miniStat(QStringLiteral("Projected (Nominal)"), text.projectedNominal, SemanticColor::primary,
                            QStringLiteral("projectedNominalStat"), card));
    stats->addCell(miniStat(QStringLiteral("Needed / Month"), text.neededPerMonth, SemanticColor::primary,
                            QStringLiteral("neededStat"), card));
    rows->addWidget(stats);

    auto* bar = new QProgressBar(card);
    bar->setObjectName(QStringLiteral("goalProgress"));
    // A range of 1000 gives the bar steps of a tenth of a percent: a progress of 0.4567 becomes
    // 456.7 and rounds to 457. The fraction has to lie between 0 and 1, because QProgressBar
    // ignores a value outside its range.
    bar->setRange(0, 1000);
    bar->setValue(static_cast<int>(std::lround(text.progress * 1000)));
    bar->setTextVisible(false);
    bar->setProperty("barColor", caseName(text.statusColor));
    // The palette is copied, changed in one role and set back, so the bar's other colours stay as
    // they were.
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, colorOf(text.statusColor, *bar));
    bar->setPalette(palette);
    rows->addWidget(bar);
    return card;
}

} // namespace

// These strings are both button labels and lookup keys. Rewording one also changes the text that
// plannerTabFromRawValue accepts.
QString rawValue(LifetimePlannerView::Tab tab) {
    switch (tab) {
    case LifetimePlannerView::Tab::goals:
        return QStringLiteral("Savings Goals");
    case LifetimePlannerView::Tab::retirement:
        return QStringLiteral("Retirement Planner");
    case LifetimePlannerView::Tab::calculators:
        return QStringLiteral("Calculators");
    }
    // Reached only by a value outside the enumerators, which yields a null string.
    return {};
}

// Compares against rawValue itself, so the two directions cannot drift apart. The match is
// case-sensitive: "Calculators" gives the calculators tab, "calculators" gives nullopt.
std::optional<LifetimePlannerView::Tab> plannerTabFromRawValue(const QString& text) {
    for (const auto tab : kTabs)
        if (rawValue(tab) == text)
            return tab;
    return std::nullopt;
}

LifetimePlannerView::LifetimePlannerView(AppState& state, ledra::LedraVault& vault, QWidget* parent,
                                         ledra::LocalDate today)
    : QWidget(parent), m_state(state), m_vault(vault), m_today(today) {
    setObjectName(QStringLiteral("lifetimePlannerView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeScreenHeader(
        QStringLiteral("Planners & Calculators"),
        QStringLiteral("Savings goals, tax-bucketed retirement & Monte Carlo modeling, and classic financial "
                       "calculators."),
        nullptr, this));

    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("tabPicker"));
    picker->setAccessibleName(QStringLiteral("Tab"));
    picker->setFixedWidth(360);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    m_tabButtons = new QButtonGroup(this);
    // Checking one button unchecks the others, so selectTab only has to check the new one.
    m_tabButtons->setExclusive(true);
    for (const auto tab : kTabs) {
        auto* button = new QPushButton(rawValue(tab), picker);
        button->setObjectName(QStringLiteral("tabButton%1").arg(static_cast<int>(tab)));
        button->setCheckable(true);
        button->setChecked(tab == m_selectedTab);
        // The button id is the enumerator's number, 0 to 2, and the click handler casts it back to
        // a Tab.
        m_tabButtons->addButton(button, static_cast<int>(tab));
        pickerRow->addWidget(button);
    }
    // idClicked answers clicks but not setChecked, so the setChecked call in selectTab does not
    // call selectTab again.
    connect(m_tabButtons, &QButtonGroup::idClicked, this, [this](int id) { selectTab(static_cast<Tab>(id)); });
    // The tabs and the goal action take a row of their own under the header, whole on a narrow window.
    QHBoxLayout* controlsRow = addControlsRow(*layout, QStringLiteral("plannerControls"), this);
    controlsRow->addWidget(picker);
    controlsRow->addStretch(1);
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("plannerToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_newGoalAction = new QAction(symbolIcon(QStringLiteral("plus"), *style()), QStringLiteral("New Goal"), this);
    m_newGoalAction->setObjectName(QStringLiteral("newGoalAction"));
    connect(m_newGoalAction, &QAction::triggered, this, [this] { newGoal(); });
    markWritesVault(m_state, m_newGoalAction);
    // The same action is added to the screen and to the toolbar, so its enabled state and its
    // handler are shared.
    addAction(m_newGoalAction);
    toolbar->addAction(m_newGoalAction);
    controlsRow->addWidget(toolbar);
    layout->addWidget(makeDivider(this));

    auto* content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_goalsPage = new QScrollArea(content);
    m_goalsPage->setObjectName(QStringLiteral("goalsPage"));
    m_goalsPage->setWidgetResizable(true);
    m_goalsPage->setFrameShape(QFrame::NoFrame);
    m_contentLayout->addWidget(m_goalsPage);
    layout->addWidget(content, 1);

    // The badges follow the account list at once; the figures change only at the next load.
    connect(&m_state, &AppState::accountSummariesChanged, this, [this] { rebuildGoals(); });
    // Must come after m_goalsPage is created, because the load ends by placing a page in it.
    reloadGoals();
}

void LifetimePlannerView::selectTab(Tab tab) {
    // Done before the early return, so a call from code moves the highlight just as a click does.
    if (QAbstractButton* button = m_tabButtons->button(static_cast<int>(tab)))
        button->setChecked(true);
    // Choosing the current tab again keeps its page and whatever was entered there.
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    // The page of the tab left goes with all its state; the goal list stays as loaded.
    if (m_tabPage) {
        m_contentLayout->removeWidget(m_tabPage);
        delete m_tabPage;
        // The goals tab creates no page of its own. Going from retirement to goals to calculators
        // would otherwise delete the retirement page a second time.
        m_tabPage = nullptr;
    }
    m_goalsPage->setVisible(tab == Tab::goals);
    if (tab == Tab::retirement)
        m_tabPage = new RetirementPlannerTabView(m_state, m_vault, this, m_today);
    else if (tab == Tab::calculators)
        m_tabPage = new FinancialCalculatorsHubView(
            m_state, m_vault, this, m_today, makeProviderQuoteSource(m_state.quoteChartEndpoint(), m_state.workStop()));
    if (m_tabPage)
        m_contentLayout->addWidget(m_tabPage);
}

// Each load projects from the date given at construction. The cards are rebuilt whether or not the
// fetch succeeds, so they always match m_goals.
void LifetimePlannerView::reloadGoals() {
    try {
        m_goals = m_vault.planning().fetchGoalProjections(m_today);
    } catch (const std::exception&) {
        // An unreadable list shows as no goals, with the placeholder's way to add one.
        m_goals.clear();
    }
    rebuildGoals();
}

// Replaces the whole page rather than updating cards in place, so pointers to cards or their
// buttons must not be kept across a call.
void LifetimePlannerView::rebuildGoals() {
    // Needs no parent here, because setWidget takes ownership at the end.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    if (m_goals.empty()) {
        column->setContentsMargins(20, 60, 20, 20);
        auto* empty = new EmptyStateView(page);
        empty->setObjectName(QStringLiteral("goalsEmptyState"));
        empty->setContent(QStringLiteral("No Savings Goals Yet"), QStringLiteral("target"),
                          QStringLiteral("Create long-term goals for Retirement, College (529), Home Down Payment, "
                                         "or Emergency Fund with inflation-adjusted projections."));
        column->addWidget(empty);
        auto* add = new QPushButton(QStringLiteral("Add Savings Goal"), page);
        add->setObjectName(QStringLiteral("addSavingsGoalButton"));
        markWritesVault(m_state, add);
        connect(add, &QPushButton::clicked, this, [this] { newGoal(); });
        column->addWidget(add, 0, Qt::AlignHCenter);
    } else {
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(16);
        for (const auto& summary : m_goals) {
            // Edit can be clicked long after this loop, and a reload replaces the contents of
            // m_goals. The handler therefore holds its own copy of the goal, not a reference into
            // the list.
            const ledra::SavingsGoal goal = summary.goal;
            column->addWidget(goalCard(
                m_state, summary, m_state.accountSummaries(), [this, goal] { editGoal(goal); }, page));
        }
    }
    // Takes up the spare height, so a short list stays at the top.
    column->addStretch(1);
    // QScrollArea deletes the previous page here, along with its cards and their handlers.
    m_goalsPage->setWidget(page);
}

// nullopt opens the sheet without an existing goal. The sheet's parent is the screen, not the
// goals page, so rebuilding the list does not destroy it.
void LifetimePlannerView::newGoal() {
    presentSheet(new SavingsGoalEditorSheet(
        m_state, m_vault, std::nullopt,
        [this](bool) {
            reloadGoals();
            m_state.showToast(QStringLiteral("Saved financial goal"));
        },
        this, m_today));
}

// The callback captures only the screen. The goal passed in may belong to a card's click handler,
// which reloadGoals destroys with the old page. The flag only selects the toast, since the list is
// reloaded after a deletion and an update alike.
void LifetimePlannerView::editGoal(const ledra::SavingsGoal& goal) {
    presentSheet(new SavingsGoalEditorSheet(
        m_state, m_vault, goal,
        [this](bool deleted) {
            reloadGoals();
            m_state.showToast(deleted ? QStringLiteral("Deleted financial goal")
                                      : QStringLiteral("Updated financial goal"));
        },
        this, m_today));
}

} // namespace quillfen
