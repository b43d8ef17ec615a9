/*
 * Shows one month of a year's budget as summary tiles, a bar chart and lists of target lines, and
 * offers the ways to change it. Data flows one way: startObservation asks the budgets service for
 * the reports of m_year and m_month, each delivery goes through setReport, and rebuild makes the
 * whole content anew from m_report. Editing, adding, removing and auto-populating write to the
 * vault and do not touch the widgets themselves; new figures arrive through the observation. The
 * observation runs while the view is shown: showEvent starts it, hideEvent cancels it, and a
 * change of month restarts it.
 */
#include "Views/Budget/BudgetView.h"

#include "App/AppState.h"
#include "Models/Ledger/CategoryKind.h"
#include "Persistence/LedraVault.h"
#include "Services/Budget/BudgetService.h"
#include "Services/Common/CountedNoun.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Bills/BillsSheets.h"
#include "Views/Budget/BudgetItemEditorSheet.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/ColumnGrid.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SummaryTile.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WriteControls.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <map>

namespace quillfen {

namespace {

// Turns a fixed-point amount into whole currency units for the chart, so a raw value of 250 times
// kScale gives 250.0. A double cannot hold every large raw value exactly, so sums and comparisons
// are done on MoneyAmount and the result is used for drawing.
double unitsOf(ledra::MoneyAmount amount) {
    return static_cast<double>(amount.rawValue()) / static_cast<double>(ledra::MoneyAmount::kScale);
}

// "%.0f%%" of the ratio times 100, C rounding whatever the locale.
QString percentText(double ratio) {
    char buffer[64];
    // The ratio is not clamped, so 0.873 gives "87%" and 1.2 gives "120%" beside a bar that is
    // merely full. snprintf cuts off what does not fit the buffer and still ends it with a zero.
    std::snprintf(buffer, sizeof buffer, "%.0f%%", ratio * 100.0);
    return QString::fromLatin1(buffer);
}

// The line's progress bar: a pale track and, over it from the leading edge, the bar in its colour.
class ProgressBar : public QWidget {
public:
    ProgressBar(double ratio, SemanticColor color, QWidget* parent) : QWidget(parent), m_ratio(ratio), m_color(color) {
        setObjectName(QStringLiteral("progressBar"));
        setProperty("barColor", caseName(color));
        setProperty("fillRatio", std::clamp(ratio, 0.0, 1.0));
        setFixedHeight(7);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor track = colorOf(SemanticColor::secondary, *this);
        track.setAlphaF(0.15);
        const QRectF full = rect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(track);
        painter.drawRoundedRect(full, 4, 4);
        // Overspending would otherwise draw past the track: a ratio of 1.2 fills the full width,
        // 0.25 fills 50 of 200 pixels. At zero or below nothing is drawn over the track.
        const double fill = std::clamp(m_ratio, 0.0, 1.0);
        if (fill > 0) {
            painter.setBrush(colorOf(m_color, *this));
            painter.drawRoundedRect(QRectF(full.left(), full.top(), full.width() * fill, full.height()), 4, 4);
        }
    }

private:
    double m_ratio;
    SemanticColor m_color;
};

// A budget line: a double click edits it, its context menu edits or removes it; in a read-only
// window neither is offered.
class BudgetLine : public QWidget {
public:
    BudgetLine(const AppState& state, std::function<void()> edit, std::function<void()> remove, QWidget* parent)
        : QWidget(parent), m_state(state), m_edit(std::move(edit)), m_remove(std::move(remove)) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override {
        // Queued so that the handler has returned before the action runs; a resulting rebuild
        // deletes this line, which must not happen inside its own event handler. With this as the
        // context, Qt drops the call if the line is gone first.
        if (!m_state.isVaultReadOnly())
            QMetaObject::invokeMethod(this, m_edit, Qt::QueuedConnection);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        QAction* edit = menu.addAction(QStringLiteral("Edit Target\u2026"));
        QAction* remove = menu.addAction(QStringLiteral("Remove from Budget"));
        markWritesVault(m_state, edit);
        markWritesVault(m_state, remove);
        // exec blocks until the menu closes and returns null when nothing is picked, so neither
        // test below matches then. Both actions are queued for the same reason as the double
        // click.
        QAction* chosen = menu.exec(event->globalPos());
        if (chosen == edit && edit->isEnabled())
            QMetaObject::invokeMethod(this, m_edit, Qt::QueuedConnection);
        if (chosen == remove && remove->isEnabled())
            QMetaObject::invokeMethod(this, m_remove, Qt::QueuedConnection);
    }

private:
    const AppState& m_state;
    std::function<void()> m_edit;
    std::function<void()> m_remove;
};

} // namespace

// Gives the colour of the remaining amount, judged against effectiveTarget. For an expense,
// spending exactly the target is still green and one unit more is red; for income, reaching the
// target is green and falling short is the secondary colour.
SemanticColor BudgetView::statusColor(const ledra::BudgetCategoryProgress& line) {
    if (line.kind == ledra::CategoryKind::expense)
        return line.actualAmount > line.effectiveTarget ? SemanticColor::red : SemanticColor::green;
    return line.actualAmount >= line.effectiveTarget ? SemanticColor::green : SemanticColor::secondary;
}

// Gives the colour of the progress bar, which warns earlier than statusColor: an expense with a
// ratio of 0.84 is green, one with 0.85 is orange, and one over its target is red. The over-target
// test comes first, since such a line would otherwise be caught by the ratio test. Income stays
// green at any level.
SemanticColor BudgetView::barColor(const ledra::BudgetCategoryProgress& line) {
    if (line.kind == ledra::CategoryKind::expense) {
        if (line.actualAmount > line.effectiveTarget)
            return SemanticColor::red;
        return line.progressRatio() >= 0.85 ? SemanticColor::orange : SemanticColor::green;
    }
    return SemanticColor::green;
}

// Keeps the last part of a category path, so "Auto : Fuel" becomes "Fuel" and a name without the
// separator stays whole. Different categories can therefore end up with the same label, which
// makeChart has to handle.
QString BudgetView::chartLabel(const ledra::BudgetCategoryProgress& line) {
    return line.categoryName.split(QStringLiteral(" : ")).last();
}

BudgetView::BudgetView(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : QWidget(parent), m_state(state), m_vault(vault) {
    setObjectName(QStringLiteral("budgetView"));
    const ledra::LocalDate today = ledra::LocalDate::today();
    // The view opens on the current month. No data is requested here; that waits for showEvent.
    m_year = today.year;
    m_month = static_cast<int>(today.month);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout* trailing = nullptr;
    // makeScreenHeader hands back the layout for header buttons through trailing, so this call has
    // to come before the first use of trailing.
    layout->addWidget(
        makeScreenHeader(QStringLiteral("Budget"),
                         QStringLiteral("Track monthly, seasonal, and annual category targets with rollover support."),
                         &trailing, this));
    auto* wizard = new QPushButton(symbolIcon(QStringLiteral("wand.and.stars"), *style()),
                                   QStringLiteral("Budget Wizard\u2026"), this);
    wizard->setObjectName(QStringLiteral("budgetWizardButton"));
    connect(wizard, &QPushButton::clicked, this, [this] { m_state.requestSheet(AppSheet::budgetWizard); });
    markWritesVault(m_state, wizard);
    trailing->addWidget(wizard);
    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(6);
    auto* previous = new QPushButton(this);
    previous->setObjectName(QStringLiteral("previousMonthButton"));
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    connect(previous, &QPushButton::clicked, this, [this] { shiftMonth(-1); });
    m_monthTitle = plainText({}, QStringLiteral("monthTitle"), this, 1.1, QFont::DemiBold);
    m_monthTitle->setMinimumWidth(140);
    m_monthTitle->setAlignment(Qt::AlignCenter);
    auto* next = new QPushButton(this);
    next->setObjectName(QStringLiteral("nextMonthButton"));
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(next, &QPushButton::clicked, this, [this] { shiftMonth(1); });
    auto* thisMonth = new QPushButton(QStringLiteral("This Month"), this);
    thisMonth->setObjectName(QStringLiteral("thisMonthButton"));
    connect(thisMonth, &QPushButton::clicked, this, [this] { showThisMonth(); });
    navigation->addWidget(previous);
    navigation->addWidget(m_monthTitle);
    navigation->addWidget(next);
    navigation->addWidget(thisMonth);
    // The month and the target actions take a row of their own under the header, so neither the
    // month's name nor an action is squeezed out on a narrow window.
    QHBoxLayout* controlsRow = addControlsRow(*layout, QStringLiteral("budgetControls"), this);
    controlsRow->addLayout(navigation);
    controlsRow->addStretch(1);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("budgetToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_autoPopulateAction =
        new QAction(symbolIcon(QStringLiteral("wand.and.stars"), *style()), QStringLiteral("Auto-Populate"), this);
    m_autoPopulateAction->setObjectName(QStringLiteral("autoPopulateAction"));
    m_autoPopulateAction->setToolTip(
        QStringLiteral("Estimate monthly targets from your last 3 months of actual spending"));
    connect(m_autoPopulateAction, &QAction::triggered, this, [this] { autoPopulate(); });
    m_addTargetAction = new QAction(symbolIcon(QStringLiteral("plus"), *style()), QStringLiteral("Add Target"), this);
    m_addTargetAction->setObjectName(QStringLiteral("addTargetAction"));
    connect(m_addTargetAction, &QAction::triggered, this, [this] { addTarget(); });
    markWritesVault(m_state, m_autoPopulateAction);
    markWritesVault(m_state, m_addTargetAction);
    addAction(m_autoPopulateAction);
    addAction(m_addTargetAction);
    toolbar->addAction(m_autoPopulateAction);
    toolbar->addAction(m_addTargetAction);
    controlsRow->addWidget(toolbar);
    layout->addWidget(makeDivider(this));

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("budgetStack"));
    // The stack has two pages: this label, which serves for loading, failure and no budget alike,
    // and the scroll area with the content. The page added first is the one a QStackedWidget
    // shows, so the view starts on the label.
    m_loading = plainText(QStringLiteral("Loading budget\u2026"), QStringLiteral("loadingLabel"), m_stack);
    m_loading->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_loading);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("budgetScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_stack->addWidget(m_scroll);
    layout->addWidget(m_stack, 1);
    m_monthTitle->setText(monthTitle());
    // No report exists yet, so this disables both target actions until the first one arrives.
    updateActions();
}

QString BudgetView::noBudgetText(std::int64_t year) {
    return QStringLiteral("There is no budget for %1 yet.").arg(year);
}

QString BudgetView::monthTitle() const {
    // The day is a filler to make a valid date; the text follows the default locale, for example
    // "March 2025" in English.
    return QLocale().toString(QDate(static_cast<int>(m_year), m_month, 1), QStringLiteral("MMMM yyyy"));
}

void BudgetView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shown = true;
    startObservation();
}

void BudgetView::hideEvent(QHideEvent* event) {
    // With m_shown false, shiftMonth and showThisMonth change the month and title alone.
    // Cancelling stops deliveries that would rebuild widgets out of sight; m_report is kept.
    m_shown = false;
    m_observation.cancel();
    QWidget::hideEvent(event);
}

void BudgetView::shiftMonth(int delta) {
    // Counts months from year 0 so that any delta carries across years: January 2025 with -1 gives
    // 2025 * 12 + 0 - 1 = 24299, which is year 2024 and rest 11, so December 2024.
    const std::int64_t total = m_year * 12 + (m_month - 1) + delta;
    std::int64_t year = total / 12;
    std::int64_t rest = total % 12;
    // C++ division rounds toward zero, so a negative total leaves a negative rest: -1 gives year 0
    // and rest -1, corrected to year -1 and rest 11.
    if (rest < 0) {
        rest += 12;
        --year;
    }
    m_year = year;
    m_month = static_cast<int>(rest + 1);
    m_monthTitle->setText(monthTitle());
    if (m_shown)
        startObservation();
}

void BudgetView::showThisMonth() {
    const ledra::LocalDate today = ledra::LocalDate::today();
    // Already on the current month: returning keeps the running observation and avoids a needless
    // reload.
    if (today.year == m_year && today.month == m_month)
        return;
    m_year = today.year;
    m_month = static_cast<int>(today.month);
    m_monthTitle->setText(monthTitle());
    if (m_shown)
        startObservation();
}

void BudgetView::startObservation() {
    // The old observation ends before the flags are cleared, and they are cleared before the new
    // one starts, because its callback sets m_delivered and setReport may clear m_loadFailure.
    m_observation.cancel();
    m_loadFailure.reset();
    m_delivered = false;
    // A read-only vault can make no budget: a year without one is shown as having none, and nothing
    // is tried that would be refused.
    if (!m_vault.isReadOnly()) {
        // Makes sure the year has a budget before it is observed; the returned budget is not
        // needed here since the report brings its own.
        try {
            (void)m_vault.budgets().ensureActiveBudget(m_year);
        } catch (const std::exception& error) {
            // Without the year's budget the observation would deliver nothing and "Loading budget…"
            // would stay for ever: the failure is said instead.
            m_loadFailure = errorDescription(error);
            m_state.setErrorMessage(*m_loadFailure);
        }
    }
    // Both callbacks capture this, so the observation must not outlive the view; it is held in a
    // member, and this is also passed along. The value may be empty, which counts as delivered:
    // that is how rebuild tells a year without a budget from one still loading.
    m_observation = m_vault.budgets().observeMonthReport(
        m_year, m_month, this,
        [this](const std::optional<ledra::BudgetMonthReport>& value) {
            m_delivered = true;
            setReport(value);
        },
        [this](const QString& message) { m_state.setErrorMessage(message); });
    rebuild();
}

void BudgetView::setReport(const std::optional<ledra::BudgetMonthReport>& report) {
    // A report proves the load worked, so an earlier failure is forgotten; an empty delivery
    // leaves it, and rebuild goes on showing it.
    if (report)
        m_loadFailure.reset();
    m_report = report;
    rebuild();
}

void BudgetView::updateActions() {
    // Both need the loaded report's budget.
    m_autoPopulateAction->setEnabled(m_report.has_value());
    m_addTargetAction->setEnabled(m_report.has_value());
}

void BudgetView::rebuild() {
    updateActions();
    // Cleared first because just one path below, through makeChart, sets it again; otherwise it
    // would still point to the chart of the replaced content.
    m_chart = nullptr;
    if (!m_report) {
        // A failure takes precedence over an empty delivery, and an empty delivery over the
        // loading text.
        m_loading->setText(m_loadFailure ? *m_loadFailure
                           : m_delivered ? noBudgetText(m_year)
                                         : QStringLiteral("Loading budget\u2026"));
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    const ledra::BudgetMonthReport& report = *m_report;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("budgetContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    // Four side by side where they fit, two rows of two where they do not.
    auto* tiles = new ColumnGrid(4, 14, 14, content);
    tiles->setObjectName(QStringLiteral("budgetTiles"));
    const QString usd = QStringLiteral("USD");
    ledra::MoneyAmount actualNet;
    ledra::MoneyAmount plannedNet;
    QString actualNetText;
    QString plannedNetText;
    // Each net figure has a try of its own, so a failure in one puts its error text where that
    // figure would stand and leaves the other figure and the rest of the screen intact.
    try {
        actualNet = report.actualNetSavings();
        actualNetText = actualNet.formatted(usd, true, false);
    } catch (const std::exception& error) {
        actualNetText = errorDescription(error);
    }
    try {
        plannedNet = report.plannedNetSavings();
        plannedNetText = plannedNet.formatted(usd, true, false);
    } catch (const std::exception& error) {
        plannedNetText = errorDescription(error);
    }
    // The tint follows the figure: spending turns red above the plan, so exactly on plan is not
    // red; unbudgeted spending turns orange from the first unit. If the net sum failed, actualNet
    // keeps its initial value and the tint is taken from that.
    const struct {
        const char* name;
        QString title, value, subtitle;
        SemanticColor tint;
    } kpis[] = {
        {"incomeTile", QStringLiteral("Actual vs. Planned Income"), report.actualIncome.formatted(usd, false, false),
         QStringLiteral("Planned: ") + report.plannedIncome.formatted(usd, false, false), SemanticColor::green},
        {"budgetedSpendingTile", QStringLiteral("Budgeted Spending"),
         report.actualExpenses.formatted(usd, false, false),
         QStringLiteral("Planned: ") + report.plannedExpenses.formatted(usd, false, false),
         report.actualExpenses > report.plannedExpenses ? SemanticColor::red : SemanticColor::primary},
        {"unbudgetedSpendingTile", QStringLiteral("Unbudgeted Spending"),
         report.unbudgetedSpending.formatted(usd, false, false), QStringLiteral("Categories without targets"),
         report.unbudgetedSpending.rawValue() > 0 ? SemanticColor::orange : SemanticColor::secondary},
        {"netSavingsTile", QStringLiteral("Actual Net Savings"), actualNetText,
         QStringLiteral("Planned: ") + plannedNetText,
         actualNet.rawValue() < 0 ? SemanticColor::red : SemanticColor::green},
    };
    for (const auto& kpi : kpis) {
        auto* tile = new SummaryTile(kpi.title, kpi.value, kpi.subtitle, kpi.tint, SummaryTile::kBudgetSpacing, tiles);
        tile->setObjectName(QString::fromLatin1(kpi.name));
        tiles->addCell(tile);
    }
    column->addWidget(tiles);

    if (report.incomeItems.empty() && report.expenseItems.empty()) {
        QFrame* card = makeCard(QStringLiteral("emptyBudgetCard"), 12, content);
        auto* cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(0, 32, 0, 32);
        auto* empty = new EmptyStateView(card);
        empty->setObjectName(QStringLiteral("budgetEmptyState"));
        empty->setContent(QStringLiteral("No Budget Targets Yet"), QStringLiteral("chart.bar.xaxis"),
                          QStringLiteral("Add individual category targets or auto-populate your budget from your "
                                         "recent transaction history."));
        cardLayout->addWidget(empty);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        buttons->addStretch(1);
        auto* launch = new QPushButton(QStringLiteral("Launch Budget Wizard\u2026"), card);
        launch->setObjectName(QStringLiteral("launchWizardButton"));
        connect(launch, &QPushButton::clicked, this, [this] { m_state.requestSheet(AppSheet::budgetWizard); });
        auto* populate = new QPushButton(QStringLiteral("Auto-Populate from History"), card);
        populate->setObjectName(QStringLiteral("autoPopulateButton"));
        connect(populate, &QPushButton::clicked, this, [this] { autoPopulate(); });
        auto* add = new QPushButton(QStringLiteral("Add Category Target"), card);
        add->setObjectName(QStringLiteral("addCategoryTargetButton"));
        connect(add, &QPushButton::clicked, this, [this] { addTarget(); });
        // All three can lead to writes, so each is marked in the same way as the header button and
        // the toolbar actions.
        for (QPushButton* button : {launch, populate, add}) {
            markWritesVault(m_state, button);
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        cardLayout->addLayout(buttons);
        column->addWidget(card);
    } else {
        if (!report.expenseItems.empty()) {
            // Takes the leading kChartedLines expense items in the report's own order, with no
            // sorting here; the min keeps the end iterator within a shorter list.
            std::vector<ledra::BudgetCategoryProgress> top(
                report.expenseItems.begin(),
                report.expenseItems.begin() + std::min<std::ptrdiff_t>(kChartedLines, report.expenseItems.size()));
            column->addWidget(makeChart(top, content));
            column->addWidget(makeSection(QStringLiteral("Expense Targets"), report.expenseItems, content));
        }
        if (!report.incomeItems.empty())
            column->addWidget(makeSection(QStringLiteral("Income Targets"), report.incomeItems, content));
    }
    column->addStretch(1);
    // The scroll area takes ownership of content and deletes the widget it held before, along with
    // its lines and chart. Pointers into the old content must not be used after this.
    m_scroll->setWidget(content);
    m_stack->setCurrentWidget(m_scroll);
}

QWidget* BudgetView::makeChart(const std::vector<ledra::BudgetCategoryProgress>& lines, QWidget* parent) {
    QFrame* card = makeCard(QStringLiteral("budgetChartCard"), 12, parent);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(plainText(QStringLiteral("Budget vs. Actual (Top Categories)"), QStringLiteral("chartHeading"),
                                card, 1.1, QFont::DemiBold));
    // Lines with the same short label share one pair of bars (the axis holds each text once).
    std::vector<QString> labels;
    // The map finds a label's sums but orders by text, so labels keeps the order of first
    // appearance for the axis. "Auto : Fuel" with a target of 100 and "Boat : Fuel" with 50 share
    // the label Fuel and one planned bar of 150.
    std::map<QString, std::pair<ledra::MoneyAmount, ledra::MoneyAmount>> sums;
    for (const ledra::BudgetCategoryProgress& line : lines) {
        const QString label = chartLabel(line);
        auto found = sums.find(label);
        if (found == sums.end()) {
            labels.push_back(label);
            sums[label] = {line.effectiveTarget, line.actualAmount};
        } else {
            try {
                found->second.first += line.effectiveTarget;
                found->second.second += line.actualAmount;
            } catch (const std::exception&) {
                // A sum beyond the range of money keeps the bar at what could be added.
            }
        }
    }
    auto* planned = new QBarSet(QStringLiteral("Planned"));
    auto* actual = new QBarSet(QStringLiteral("Actual"));
    planned->setColor(withOpacity(seriesColour(ChartSeriesRole::planned, *card), 0.55));
    planned->setBorderColor(Qt::transparent);
    actual->setColor(seriesColour(ChartSeriesRole::actual, *card));
    actual->setBorderColor(Qt::transparent);
    // Bars over their target are drawn red through the set's selection colour.
    actual->setSelectedColor(seriesColour(ChartSeriesRole::warning, *card));
    QStringList categories;
    // Highest bar so far, which sets the upper end of the value axis; starting at 0 keeps it from
    // going below the axis origin.
    double top = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto& [target, spent] = sums[labels[i]];
        planned->append(unitsOf(target));
        actual->append(unitsOf(spent));
        // selectBar takes the index of a bar, which is i here because one value is appended to the
        // set for each label. The comparison is between merged sums, so one overspent category can
        // be balanced by another with the same label.
        if (spent > target)
            actual->selectBar(static_cast<int>(i));
        top = std::max({top, unitsOf(target), unitsOf(spent)});
        categories << labels[i];
    }
    auto* series = new QBarSeries;
    series->setObjectName(QStringLiteral("budgetBars"));
    series->append(planned);
    series->append(actual);
    m_chart = new QChart;
    m_chart->addSeries(series);
    const AxisLabelStyle money = moneyAxisStyle(QStringLiteral("USD"));
    QBarCategoryAxis* xAxis = makeCategoryAxis(categories, m_chart);
    QCategoryAxis* yAxis = makeValueAxis(0, top, money, m_chart);
    m_chart->addAxis(xAxis, Qt::AlignBottom);
    m_chart->addAxis(yAxis, Qt::AlignLeft);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    nameSeries(m_chart, QString());
    showValueToolTips(m_chart, money, {});
    QChartView* view = makeChartView(m_chart, 220, card);
    view->setObjectName(QStringLiteral("budgetChart"));
    layout->addWidget(view);
    return card;
}

QWidget* BudgetView::makeSection(const QString& title, const std::vector<ledra::BudgetCategoryProgress>& lines,
                                 QWidget* parent) {
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("budgetSection"));
    section->setProperty("title", title);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(plainText(title, QStringLiteral("sectionTitle"), section, 1.1, QFont::DemiBold));
    QFrame* card = makeCard(QStringLiteral("budgetSectionCard"), 12, section);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The lines' remaining amounts line up, each as wide as the widest.
    std::vector<QWidget*> remaining;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QWidget* line = makeLine(lines[i], card);
        // Looked up by the object name that makeLine gives the label, so the two must stay the
        // same. A renamed label would put null in the list.
        remaining.push_back(line->findChild<QLabel*>(QStringLiteral("remainingAmount")));
        rows->addWidget(line);
        if (i + 1 < lines.size()) {
            auto* divider = makeDivider(card);
            divider->setContentsMargins(14, 0, 0, 0);
            rows->addWidget(divider);
        }
    }
    lineUpWidths(remaining);
    layout->addWidget(card);
    return section;
}

QWidget* BudgetView::makeLine(const ledra::BudgetCategoryProgress& line, QWidget* parent) {
    // The item is copied, and each callback holds its own copy, so they stay valid after m_report
    // is replaced.
    const ledra::BudgetItem item = line.item;
    auto* row = new BudgetLine(m_state, [this, item] { editTarget(item); }, [this, item] { removeTarget(item); }, parent);
    row->setObjectName(QStringLiteral("budgetLine"));
    row->setProperty("itemId", item.id);
    const QString usd = QStringLiteral("USD");
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(6);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    // The category's name gives way to the figures of the line where the room is short.
    auto* name = new NameLabel(line.categoryName, row);
    name->setObjectName(QStringLiteral("categoryName"));
    sizeText(*name, 1.0, QFont::DemiBold);
    first->addWidget(name);
    QLabel* cadence = plainText(ledra::displayName(item.cadence), QStringLiteral("cadenceBadge"), row, 0.78);
    paintText(*cadence, SemanticColor::secondary);
    cadence->setStyleSheet(QStringLiteral("QLabel { background: rgba(128, 128, 128, 0.12); border-radius: 7px; "
                                          "padding: 1px 6px; }"));
    first->addWidget(cadence);
    // The carried amount is tested for being other than zero, so a negative carry from an
    // overspent past gets a badge too.
    if (item.rolloverEnabled && line.rolloverCarryIn.rawValue() != 0)
        first->addWidget(makeBadge(QStringLiteral("Rollover ") + line.rolloverCarryIn.formatted(usd, true, false),
                                   SemanticColor::blue, QStringLiteral("rolloverBadge"), row));
    first->addStretch(1);
    first->addWidget(plainText(line.actualAmount.formatted(usd, false, false) + QStringLiteral(" / ") +
                                   line.effectiveTarget.formatted(usd, false, false),
                               QStringLiteral("amounts"), row, 1.0, QFont::Medium));
    QString remainingText;
    // A failed calculation shows its error text in place of the figure, and the line keeps the
    // rest.
    try {
        remainingText = line.remaining().formatted(usd, true, false);
    } catch (const std::exception& error) {
        remainingText = errorDescription(error);
    }
    QLabel* remaining = plainText(remainingText, QStringLiteral("remainingAmount"), row, 0.85, QFont::DemiBold);
    remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    paintText(*remaining, statusColor(line));
    first->addWidget(remaining);
    layout->addLayout(first);
    layout->addWidget(new ProgressBar(line.progressRatio(), barColor(line), row));
    auto* last = new QHBoxLayout;
    QLabel* ytd = plainText(QStringLiteral("YTD: ") + line.ytdActual.formatted(usd, false, false) +
                                QStringLiteral(" of ") + line.ytdBudgeted.formatted(usd, false, false),
                            QStringLiteral("ytdLabel"), row, 0.78);
    paintText(*ytd, SemanticColor::secondary);
    last->addWidget(ytd);
    last->addStretch(1);
    QLabel* percent = plainText(percentText(line.progressRatio()), QStringLiteral("percentLabel"), row, 0.78);
    paintText(*percent, SemanticColor::secondary);
    last->addWidget(percent);
    layout->addLayout(last);
    return row;
}

void BudgetView::autoPopulate() {
    int count = 0;
    try {
        // The budget is taken from the vault by year, not from m_report, so its id belongs to the
        // year on display. The history window is given today as its date and not the displayed
        // month; the 3 is repeated in the toast below and in the action's tooltip.
        const ledra::Budget budget = m_vault.budgets().ensureActiveBudget(m_year);
        count = m_vault.budgets().autoPopulateFromHistory(budget.id, 3, ledra::LocalDate::today());
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    if (count < 1) {
        m_state.showToast(QStringLiteral("No categorized transactions found in the last 3 months"));
        return;
    }
    m_state.showToast(QStringLiteral("Auto-populated ") + countedNoun(count, QStringLiteral("budget target")) +
                      QStringLiteral(" from recent history"));
}

void BudgetView::addTarget() {
    // The report supplies the budget the target is added to, so without one there is nothing to
    // open.
    if (!m_report)
        return;
    presentSheet(new BudgetItemEditorSheet(
        m_state, m_vault, m_report->budget, std::nullopt,
        [this] { m_state.showToast(QStringLiteral("Saved budget target")); }, this));
}

void BudgetView::editTarget(const ledra::BudgetItem& item) {
    // This arrives through a queued call, so the report may have gone since the click and is
    // checked here. The sheet receives the item as it was when the line was built.
    if (!m_report)
        return;
    presentSheet(new BudgetItemEditorSheet(
        m_state, m_vault, m_report->budget, item,
        [this] { m_state.showToast(QStringLiteral("Updated budget target")); }, this));
}

void BudgetView::removeTarget(const ledra::BudgetItem& item) {
    try {
        // Deletes directly by id, without needing m_report. On success nothing is shown here; the
        // line disappears when the observation delivers a new report.
        m_vault.budgets().deleteBudgetItem(item.id);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
    }
}

} // namespace quillfen
