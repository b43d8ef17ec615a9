#include "Views/Bills/BillsAndDepositsView.h"

#include "App/AppState.h"
#include "Models/Ledger/AttachmentOwner.h"
#include "Persistence/LedraVault.h"
#include "Services/Bills/BillsService.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Ledger/AttachmentService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Bills/BillsMonthCalendar.h"
#include "Views/Bills/BillsScreenText.h"
#include "Views/Bills/BillsSheets.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Shell/MainMenus.h"
#include "Views/Common/WriteControls.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillfen {

namespace {

constexpr BillsAndDepositsView::ViewMode kModes[] = {BillsAndDepositsView::ViewMode::upcoming,
                                                     BillsAndDepositsView::ViewMode::calendar,
                                                     BillsAndDepositsView::ViewMode::series};

// A row that offers a context menu built when it is asked for.
class MenuRow : public QFrame {
public:
    using Build = std::function<void(QMenu&)>;
    MenuRow(Build build, QWidget* parent) : QFrame(parent), m_build(std::move(build)) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        m_build(menu);
        menu.exec(event->globalPos());
    }

private:
    Build m_build;
};

// A series' name on its row: semibold, giving way to the row's figures and buttons.
QLabel* seriesNameLabel(const QString& name, double scale, QWidget* row) {
    auto* label = new NameLabel(name, row);
    label->setObjectName(QStringLiteral("seriesNameLabel"));
    sizeText(*label, scale, QFont::DemiBold);
    return label;
}

} // namespace

QString caseName(BillsAndDepositsView::ViewMode mode) {
    switch (mode) {
    case BillsAndDepositsView::ViewMode::upcoming:
        return QStringLiteral("upcoming");
    case BillsAndDepositsView::ViewMode::calendar:
        return QStringLiteral("calendar");
    case BillsAndDepositsView::ViewMode::series:
        return QStringLiteral("series");
    }
    return {};
}

QString rawValue(BillsAndDepositsView::ViewMode mode) {
    switch (mode) {
    case BillsAndDepositsView::ViewMode::upcoming:
        return QStringLiteral("Upcoming");
    case BillsAndDepositsView::ViewMode::calendar:
        return QStringLiteral("Calendar");
    case BillsAndDepositsView::ViewMode::series:
        return QStringLiteral("All Series");
    }
    return {};
}

std::optional<BillsAndDepositsView::ViewMode> viewModeFromRawValue(const QString& text) {
    for (const auto mode : kModes)
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

BillsAndDepositsView::BillsAndDepositsView(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : QWidget(parent), m_state(state), m_vault(vault),
      m_displayedMonth(BillsScreenText::firstOfMonth(ledra::LocalDate::today())),
      m_selectedDay(ledra::LocalDate::today()) {
    setObjectName(QStringLiteral("billsAndDepositsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QHBoxLayout* trailing = nullptr;
    layout->addWidget(makeScreenHeader(
        QStringLiteral("Bills & Deposits"),
        QStringLiteral("Manage recurring bills, paychecks, scheduled transfers, and auto-entry rules."), &trailing,
        this));

    // The toolbar's commands are the screen's actions, so tests and menus trigger the same thing.
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("billsToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto addCommand = [&](const char* name, const QString& text, const QString& symbol, const QString& help,
                          bool writes, std::function<void()> run) {
        auto* action = new QAction(symbolIcon(symbol, *style()), text, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!help.isEmpty())
            action->setToolTip(help);
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        if (writes)
            markWritesVault(m_state, action);
        addAction(action);
        toolbar->addAction(action);
    };
    addCommand("runAutoEnterAction", QStringLiteral("Run Auto-Enter"), QStringLiteral("bolt.circle"),
               QStringLiteral("Enter any auto-enter bills that are due now"), true, [this] { runAutoEnter(); });
    addCommand("cashFlowAction", QStringLiteral("Cash Flow"), QStringLiteral("chart.xyaxis.line"), {}, false,
               [this] { m_state.setSelection(SidebarDestination(SidebarDestination::Kind::cashFlowForecast)); });
    addCommand("scanBillAction", QStringLiteral("Scan / Import Bill"), QStringLiteral("doc.viewfinder"),
               QStringLiteral("Import a PDF or photo of a bill (") +
                   MainMenus::importBillShortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"),
               true, [this] { m_state.requestSheet(AppSheet::importBill); });
    addCommand("newSeriesAction", QStringLiteral("New Bill / Deposit"), QStringLiteral("plus"), {}, true,
               [this] { openNewSeries(); });
    if (auto* scan = findChild<QAction*>(QStringLiteral("scanBillAction")))
        MainMenus::standFor(*scan, "importBillAction");

    auto* picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("modePicker"));
    picker->setAccessibleName(QStringLiteral("Mode"));
    picker->setFixedWidth(260);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    m_modeButtons = new QButtonGroup(this);
    m_modeButtons->setExclusive(true);
    for (const auto mode : kModes) {
        auto* button = new QPushButton(rawValue(mode), picker);
        button->setObjectName(caseName(mode) + QStringLiteral("ModeButton"));
        button->setCheckable(true);
        button->setChecked(mode == m_mode);
        m_modeButtons->addButton(button, static_cast<int>(mode));
        pickerRow->addWidget(button);
    }
    connect(m_modeButtons, &QButtonGroup::idClicked, this, [this](int id) { setMode(static_cast<ViewMode>(id)); });
    trailing->addWidget(picker);
    auto* toolbarRow = new QHBoxLayout;
    toolbarRow->setContentsMargins(12, 4, 12, 0);
    toolbarRow->addStretch(1);
    toolbarRow->addWidget(toolbar);
    layout->insertLayout(0, toolbarRow);

    m_bannerDivider = makeDivider(this);
    layout->addWidget(m_bannerDivider);
    m_banner = new QFrame(this);
    m_banner->setObjectName(QStringLiteral("overdueBanner"));
    m_banner->setStyleSheet(QStringLiteral("QFrame#overdueBanner { background: rgba(224, 123, 0, 0.10); }"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(18, 8, 18, 8);
    bannerRow->setSpacing(10);
    auto* warning = new QLabel(m_banner);
    warning->setPixmap(symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), *style()).pixmap(16, 16));
    bannerRow->addWidget(warning);
    m_bannerText = plainText({}, QStringLiteral("overdueBannerText"), m_banner, 1.0, QFont::Medium);
    bannerRow->addWidget(m_bannerText);
    bannerRow->addStretch(1);
    auto* viewForecast = new QPushButton(QStringLiteral("View Cash Flow Forecast"), m_banner);
    viewForecast->setObjectName(QStringLiteral("viewForecastButton"));
    connect(viewForecast, &QPushButton::clicked, this,
            [this] { m_state.setSelection(SidebarDestination(SidebarDestination::Kind::cashFlowForecast)); });
    bannerRow->addWidget(viewForecast);
    layout->addWidget(m_banner);
    layout->addWidget(makeDivider(this));

    m_content = new QStackedWidget(this);
    m_content->setObjectName(QStringLiteral("modeContent"));
    m_upcomingStack = new QStackedWidget(m_content);
    m_upcomingStack->setObjectName(QStringLiteral("upcomingStack"));
    m_upcomingEmpty = new EmptyStateView(m_upcomingStack);
    m_upcomingEmpty->setObjectName(QStringLiteral("upcomingEmptyState"));
    m_upcomingEmpty->setContent(QStringLiteral("No Scheduled Bills or Deposits"),
                                QStringLiteral("calendar.badge.clock"),
                                QStringLiteral("Add recurring paychecks, rent/mortgage, utilities, or transfers to "
                                               "track due dates and forecast cash flow."));
    auto* emptyButton = new QPushButton(QStringLiteral("New Bill / Deposit"), m_upcomingEmpty);
    emptyButton->setObjectName(QStringLiteral("emptyNewSeriesButton"));
    emptyButton->setDefault(true);
    connect(emptyButton, &QPushButton::clicked, this, [this] { openNewSeries(); });
    if (auto* emptyLayout = qobject_cast<QVBoxLayout*>(m_upcomingEmpty->layout()))
        emptyLayout->insertWidget(emptyLayout->count() - 1, emptyButton, 0, Qt::AlignHCenter);
    m_upcomingStack->addWidget(m_upcomingEmpty);
    m_upcomingScroll = new QScrollArea(m_upcomingStack);
    m_upcomingScroll->setObjectName(QStringLiteral("upcomingList"));
    m_upcomingScroll->setWidgetResizable(true);
    m_upcomingStack->addWidget(m_upcomingScroll);
    m_content->addWidget(m_upcomingStack);

    BillsMonthCalendar::Actions actions;
    actions.previousMonth = [this] { shiftMonth(-1); };
    actions.nextMonth = [this] { shiftMonth(1); };
    actions.today = [this] {
        m_displayedMonth = BillsScreenText::firstOfMonth(ledra::LocalDate::today());
        m_selectedDay = ledra::LocalDate::today();
        refreshCalendar();
    };
    actions.selectDay = [this](const ledra::LocalDate& day) {
        m_selectedDay = day;
        refreshCalendar();
    };
    actions.enter = [this](const ledra::ScheduledOccurrence& occurrence) { enterOccurrence(occurrence); };
    actions.skip = [this](const ledra::ScheduledOccurrence& occurrence) { skip(occurrence); };
    actions.writes = [this](QWidget& button) { markWritesVault(m_state, &button); };
    m_calendar = new BillsMonthCalendar(std::move(actions), m_content);
    m_content->addWidget(m_calendar);

    m_seriesScroll = new QScrollArea(m_content);
    m_seriesScroll->setObjectName(QStringLiteral("seriesList"));
    m_seriesScroll->setWidgetResizable(true);
    m_content->addWidget(m_seriesScroll);
    layout->addWidget(m_content, 1);

    connect(&m_state, &AppState::attachedSeriesIdsChanged, this, [this] { refreshUpcoming(); });
    refresh();
}

BillsAndDepositsView::~BillsAndDepositsView() = default;

void BillsAndDepositsView::setMode(ViewMode mode) {
    m_mode = mode;
    if (QAbstractButton* button = m_modeButtons->button(static_cast<int>(mode)))
        button->setChecked(true);
    m_content->setCurrentIndex(static_cast<int>(mode));
}

void BillsAndDepositsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startObservations();
}

void BillsAndDepositsView::hideEvent(QHideEvent* event) {
    cancelObservations();
    QWidget::hideEvent(event);
}

void BillsAndDepositsView::startObservations() {
    cancelObservations();
    auto onError = [this](const QString& message) { m_state.setErrorMessage(message); };
    m_occurrenceObservation = m_vault.bills().observeUpcomingOccurrences(
        kObservedDays, this, [this](const std::vector<ledra::ScheduledOccurrence>& value) { setOccurrences(value); },
        onError);
    m_seriesObservation = m_vault.bills().observeAllSeries(
        false, this, [this](const std::vector<ledra::RecurringSeries>& value) { setAllSeries(value); }, onError);
}

void BillsAndDepositsView::cancelObservations() {
    m_occurrenceObservation.cancel();
    m_seriesObservation.cancel();
}

void BillsAndDepositsView::setOccurrences(const std::vector<ledra::ScheduledOccurrence>& occurrences) {
    m_occurrences = occurrences;
    refreshUpcoming();
    refreshCalendar();
}

void BillsAndDepositsView::setAllSeries(const std::vector<ledra::RecurringSeries>& series) {
    m_allSeries = series;
    refreshSeries();
}

void BillsAndDepositsView::refresh() {
    refreshUpcoming();
    refreshCalendar();
    refreshSeries();
    setMode(m_mode);
}

void BillsAndDepositsView::refreshBanner(const std::vector<ledra::ScheduledOccurrence>& overdue) {
    QString text;
    try {
        text = BillsScreenText::overdueBannerText(overdue);
    } catch (const std::exception& error) {
        text = errorDescription(error);
    }
    m_bannerText->setText(text);
    m_banner->setVisible(!overdue.empty());
    m_bannerDivider->setVisible(!overdue.empty());
}

void BillsAndDepositsView::refreshUpcoming() {
    const auto sections = BillsScreenText::partitionUpcoming(m_occurrences, ledra::LocalDate::today());
    refreshBanner(sections.overdue);
    // Built whole before it goes into the list, so that every row is on show at once.
    auto* content = new QWidget;
    if (m_occurrences.empty()) {
        m_upcomingScroll->setWidget(content);
        m_upcomingStack->setCurrentWidget(m_upcomingEmpty);
        return;
    }
    content->setObjectName(QStringLiteral("upcomingContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 8, 18, 8);
    auto addSection = [&](const QString& heading, const std::vector<ledra::ScheduledOccurrence>& rows, bool overdue) {
        if (rows.empty())
            return;
        column->addWidget(plainText(heading, QStringLiteral("sectionHeading"), content, 0.9, QFont::DemiBold));
        for (const ledra::ScheduledOccurrence& occurrence : rows)
            column->addWidget(occurrenceRow(occurrence, overdue, content));
    };
    addSection(QStringLiteral("Overdue"), sections.overdue, true);
    addSection(QStringLiteral("Due Within 14 Days"), sections.dueSoon, false);
    addSection(QStringLiteral("Next 90 Days"), sections.later, false);
    column->addStretch(1);
    m_upcomingScroll->setWidget(content);
    m_upcomingStack->setCurrentWidget(m_upcomingScroll);
}

QWidget* BillsAndDepositsView::occurrenceRow(const ledra::ScheduledOccurrence& occurrence, bool isOverdue,
                                             QWidget* parent) {
    const bool attached = m_state.attachedSeriesIds().contains(occurrence.series.id);
    auto* row = new QFrame(parent);
    row->setObjectName(QStringLiteral("occurrenceRow"));
    row->setProperty("occurrenceId", occurrence.id());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);

    auto* dateColumn = new QVBoxLayout;
    dateColumn->setSpacing(2);
    QLabel* date =
        plainText(occurrence.dueDate.formattedShort(), QStringLiteral("dueDateLabel"), row, 1.0, QFont::DemiBold);
    paintText(*date, isOverdue ? SemanticColor::orange : SemanticColor::primary);
    QLabel* frequency =
        plainText(ledra::displayName(occurrence.series.frequency), QStringLiteral("frequencyLabel"), row, 0.78);
    paintText(*frequency, SemanticColor::secondary);
    dateColumn->addWidget(date);
    dateColumn->addWidget(frequency);
    auto* dateHost = new QWidget(row);
    dateHost->setFixedWidth(112);
    dateHost->setLayout(dateColumn);
    dateColumn->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dateHost);

    auto* description = new QVBoxLayout;
    description->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    // The name takes the room the row leaves beside its amount and buttons, and gives way at its end
    // where that is short; the account and category wrap below it.
    nameRow->addWidget(seriesNameLabel(occurrence.series.name, 1.0, row));
    if (occurrence.isModified)
        nameRow->addWidget(
            makeBadge(QStringLiteral("Modified"), SemanticColor::purple, QStringLiteral("modifiedBadge"), row));
    if (occurrence.series.autoEnter)
        nameRow->addWidget(makeBadge(QStringLiteral("Auto"), SemanticColor::blue, QStringLiteral("autoBadge"), row));
    const QString seriesId = occurrence.series.id;
    if (attached) {
        auto* clip = new QToolButton(row);
        clip->setObjectName(QStringLiteral("attachmentButton"));
        clip->setAutoRaise(true);
        clip->setIcon(symbolIcon(QStringLiteral("paperclip"), *style()));
        clip->setToolTip(QStringLiteral("Open attached bill in the default viewer"));
        connect(clip, &QToolButton::clicked, this, [this, seriesId] { m_state.openLatestSeriesAttachment(seriesId); });
        nameRow->addWidget(clip);
    }
    nameRow->addStretch(1);
    description->addLayout(nameRow);
    QLabel* detail =
        plainText(BillsScreenText::accountAndCategory(occurrence), QStringLiteral("occurrenceDetail"), row, 0.85);
    detail->setWordWrap(true);
    paintText(*detail, SemanticColor::secondary);
    description->addWidget(detail);
    layout->addLayout(description, 1);

    QLabel* amount = plainText(occurrence.amount.formatted(occurrence.currencyCode, true, false),
                               QStringLiteral("amountLabel"), row, 1.0, QFont::DemiBold);
    paintText(*amount, occurrence.amount.rawValue() >= 1 ? SemanticColor::green : SemanticColor::primary);
    layout->addWidget(amount);

    auto* enter = new QPushButton(QStringLiteral("Enter"), row);
    enter->setObjectName(QStringLiteral("enterButton"));
    markWritesVault(m_state, enter);
    connect(enter, &QPushButton::clicked, this, [this, occurrence] { enterOccurrence(occurrence); });
    layout->addWidget(enter);
    auto* more = new QToolButton(row);
    more->setObjectName(QStringLiteral("occurrenceMenuButton"));
    more->setAutoRaise(true);
    more->setIcon(symbolIcon(QStringLiteral("ellipsis.circle"), *style()));
    more->setFixedWidth(24);
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("occurrenceMenu"));
    const auto writing = [this](QAction* action) {
        markWritesVault(m_state, action);
        return action;
    };
    connect(writing(menu->addAction(QStringLiteral("Enter Now\u2026"))), &QAction::triggered, this,
            [this, occurrence] { enterOccurrence(occurrence); });
    connect(writing(menu->addAction(QStringLiteral("Edit This Occurrence Only\u2026"))), &QAction::triggered, this,
            [this, occurrence] { modifyOccurrence(occurrence); });
    connect(writing(menu->addAction(QStringLiteral("Edit Recurring Series\u2026"))), &QAction::triggered, this,
            [this, series = occurrence.series] { editSeries(series); });
    if (attached)
        connect(menu->addAction(QStringLiteral("Open Attached Bill in Default Viewer")), &QAction::triggered, this,
                [this, seriesId] { m_state.openLatestSeriesAttachment(seriesId); });
    menu->addSeparator();
    connect(writing(menu->addAction(QStringLiteral("Skip This Occurrence"))), &QAction::triggered, this,
            [this, occurrence] { skip(occurrence); });
    more->setMenu(menu);
    layout->addWidget(more);
    return row;
}

void BillsAndDepositsView::refreshCalendar() {
    m_calendar->show(m_displayedMonth, m_selectedDay, m_occurrences, ledra::LocalDate::today());
}

void BillsAndDepositsView::refreshSeries() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("seriesContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 8, 18, 8);
    for (const ledra::RecurringSeries& series : m_allSeries)
        column->addWidget(seriesRow(series, content));
    column->addStretch(1);
    m_seriesScroll->setWidget(content);
}

QWidget* BillsAndDepositsView::seriesRow(const ledra::RecurringSeries& series, QWidget* parent) {
    auto* row = new MenuRow(
        [this, series](QMenu& menu) {
            for (QAction* action : {menu.addAction(QStringLiteral("Edit Series\u2026")),
                                    menu.addAction(QStringLiteral("Delete Series"))})
                markWritesVault(m_state, action);
            connect(menu.actions().at(0), &QAction::triggered, this, [this, series] { editSeries(series); });
            connect(menu.actions().at(1), &QAction::triggered, this, [this, series] { deleteSeries(series); });
        },
        parent);
    row->setObjectName(QStringLiteral("seriesRow"));
    row->setProperty("seriesId", series.id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);

    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("seriesIcon"));
    SemanticColor iconColor = SemanticColor::green;
    QString symbol = QStringLiteral("arrow.down.left.circle.fill");
    if (series.kind == ledra::TransactionKind::transfer) {
        iconColor = SemanticColor::blue;
        symbol = QStringLiteral("arrow.left.arrow.right");
    } else if (series.amount.rawValue() <= 0) {
        iconColor = SemanticColor::orange;
        symbol = QStringLiteral("arrow.up.right.circle.fill");
    }
    icon->setProperty("symbol", symbol);
    // The arrow in the colour of its kind, as the amounts are: a bill orange, a deposit green.
    icon->setPixmap(tintedSymbol(symbol, colorOf(iconColor, *icon), 20, icon->devicePixelRatioF(), *style()));
    // Every kind's icon takes the same room, so the names of bills, deposits and transfers start
    // on one line.
    icon->setFixedSize(20, 20);
    paintText(*icon, iconColor);
    layout->addWidget(icon);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addWidget(seriesNameLabel(series.name, 1.05, row));
    if (series.autoEnter)
        nameRow->addWidget(makeBadge(QStringLiteral("Auto-Enter (") + QString::number(series.autoEnterDaysAhead) +
                                         QStringLiteral("d ahead)"),
                                     SemanticColor::blue, QStringLiteral("autoEnterBadge"), row));
    nameRow->addStretch(1);
    column->addLayout(nameRow);
    QLabel* schedule = plainText(ledra::displayName(series.frequency) + QStringLiteral(" \u2022 Next due ") +
                                     series.nextDueDate.formattedShort() + QStringLiteral(" \u2022 ") +
                                     ledra::displayName(series.weekendAdjustment),
                                 QStringLiteral("scheduleLabel"), row, 0.85);
    paintText(*schedule, SemanticColor::secondary);
    schedule->setWordWrap(true);
    column->addWidget(schedule);
    layout->addLayout(column, 1);

    QLabel* amount =
        plainText(series.amount.formatted(currencyOfAccount(m_state.accountSummaries(), series.accountId), true, false),
                  QStringLiteral("amountLabel"), row, 1.0, QFont::DemiBold);
    paintText(*amount, series.amount.rawValue() >= 1 ? SemanticColor::green : SemanticColor::primary);
    layout->addWidget(amount);
    auto* edit = new QPushButton(QStringLiteral("Edit"), row);
    edit->setObjectName(QStringLiteral("editSeriesButton"));
    markWritesVault(m_state, edit);
    connect(edit, &QPushButton::clicked, this, [this, series] { editSeries(series); });
    layout->addWidget(edit);
    return row;
}

void BillsAndDepositsView::runAutoEnter() {
    int count = 0;
    try {
        count = m_vault.bills().processAutoEnterBills(ledra::LocalDate::today());
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    if (count < 1) {
        m_state.showToast(QStringLiteral("No auto-enter bills are currently due"));
        return;
    }
    m_state.showToast(QStringLiteral("Auto-entered ") + countedNoun(count, QStringLiteral("scheduled transaction")));
}

void BillsAndDepositsView::skip(const ledra::ScheduledOccurrence& occurrence) {
    try {
        m_vault.bills().skipOccurrence(occurrence.series.id, occurrence.originalDueDate);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(BillsScreenText::skippedToast(occurrence));
}

void BillsAndDepositsView::shiftMonth(int delta) {
    m_displayedMonth = BillsScreenText::shiftedMonth(m_displayedMonth, delta);
    refreshCalendar();
}

void BillsAndDepositsView::openNewSeries() {
    presentSheet(new RecurringSeriesEditorSheet(
        m_state, m_vault, std::nullopt,
        [this](const ledra::RecurringSeries& saved) {
            m_state.showToast(QStringLiteral("Scheduled \"") + saved.name + QStringLiteral("\""));
        },
        this));
}

void BillsAndDepositsView::editSeries(const ledra::RecurringSeries& series) {
    auto* sheet = new RecurringSeriesEditorSheet(
        m_state, m_vault, series,
        [this](const ledra::RecurringSeries& saved) {
            m_state.showToast(QStringLiteral("Updated \"") + saved.name + QStringLiteral("\""));
        },
        this);
    sheet->setConfirmHandler(m_confirm);
    presentSheet(sheet);
}

void BillsAndDepositsView::enterOccurrence(const ledra::ScheduledOccurrence& occurrence) {
    presentOccurrenceSheet(m_state, m_vault, occurrence, OccurrenceActionSheet::Mode::enter, this);
}

void BillsAndDepositsView::modifyOccurrence(const ledra::ScheduledOccurrence& occurrence) {
    presentOccurrenceSheet(m_state, m_vault, occurrence, OccurrenceActionSheet::Mode::modifySingle, this);
}

void BillsAndDepositsView::deleteSeries(const ledra::RecurringSeries& series) {
    (void)deleteSeriesAsking(m_state, m_vault, series, this, m_confirm);
}

} // namespace quillfen
