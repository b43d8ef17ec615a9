/*
 * Draws one month of scheduled occurrences as a seven-column grid beside a list for the selected
 * day. The constructor builds the fixed frame, and each call to show then replaces the grid and
 * the day list with new widgets made from the arguments. Both halves read the same occurrence
 * list, so a chip and its row in the day list agree. Clicks go out through the stored callbacks
 * and change nothing here: the owner has to call show again with the new month or selection before
 * the picture changes.
 */
#include "Views/Bills/BillsMonthCalendar.h"

#include "Services/Bills/RecurrenceEngine.h"
#include "Views/Bills/BillsScreenText.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/PlanningWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <map>

namespace quillfen {

namespace {

// One day of the grid; a click anywhere on it selects its date.
class DayCell : public QFrame {
public:
    // The callback is moved into the cell and dies with it, so whatever it captures must be held
    // by value or outlive the cell.
    DayCell(std::function<void()> onClick, QWidget* parent) : QFrame(parent), m_onClick(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Only the left button selects, and an empty callback is passed over, since calling an
        // empty std::function throws. The base class still gets the event afterwards, so the cell
        // must survive its own callback; the grid ensures that by queuing the selection.
        if (event->button() == Qt::LeftButton && m_onClick)
            m_onClick();
        QFrame::mousePressEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

// The raw value decides the fill: 1 or more gives green, while zero and negative amounts give
// orange. The chip's "tint" property uses the same test, and the two must change together.
QString fillFor(const ledra::MoneyAmount& amount) {
    return amount.rawValue() >= 1 ? QStringLiteral("rgba(31, 157, 85, 0.16)")
                                  : QStringLiteral("rgba(224, 123, 0, 0.16)");
}

} // namespace

// Builds the parts that last as long as the widget: the month header, an empty grid host, and the
// day pane with its title. No date is drawn until show is called. The header buttons look up their
// callback at the time of the click and do nothing where the owner left it empty.
BillsMonthCalendar::BillsMonthCalendar(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("billsCalendar"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter);

    auto* left = new QWidget(splitter);
    left->setMinimumWidth(460);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(16, 16, 16, 16);
    leftLayout->setSpacing(12);
    auto* header = new QHBoxLayout;
    m_monthTitle = plainText({}, QStringLiteral("calendarMonthTitle"), left, 1.25, QFont::DemiBold);
    header->addWidget(m_monthTitle);
    header->addStretch(1);
    auto* previous = new QPushButton(left);
    previous->setObjectName(QStringLiteral("previousMonthButton"));
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    previous->setToolTip(QStringLiteral("Previous Month"));
    auto* today = new QPushButton(QStringLiteral("Today"), left);
    today->setObjectName(QStringLiteral("todayButton"));
    auto* next = new QPushButton(left);
    next->setObjectName(QStringLiteral("nextMonthButton"));
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    next->setToolTip(QStringLiteral("Next Month"));
    connect(previous, &QPushButton::clicked, this, [this] {
        if (m_actions.previousMonth)
            m_actions.previousMonth();
    });
    connect(today, &QPushButton::clicked, this, [this] {
        if (m_actions.today)
            m_actions.today();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (m_actions.nextMonth)
            m_actions.nextMonth();
    });
    header->addWidget(previous);
    header->addWidget(today);
    header->addWidget(next);
    leftLayout->addLayout(header);
    m_gridHost = new QWidget(left);
    m_gridHost->setObjectName(QStringLiteral("calendarGrid"));
    leftLayout->addWidget(m_gridHost);
    leftLayout->addStretch(1);

    auto* right = new QWidget(splitter);
    right->setMinimumWidth(250);
    m_rightLayout = new QVBoxLayout(right);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightLayout->setSpacing(10);
    m_dayTitle = plainText({}, QStringLiteral("selectedDayTitle"), right, 1.1, QFont::DemiBold);
    m_dayTitle->setContentsMargins(14, 14, 14, 0);
    m_rightLayout->addWidget(m_dayTitle);
    m_rightLayout->addWidget(makeDivider(right));
    // Added in this order so that the month pane has index 0, which the stretch factor below
    // refers to: extra width goes to the grid, not to the day list.
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({560, 280});
}

// Redraws everything from the arguments and keeps none of them. This overload hides QWidget::show
// for callers that hold this type, and it does not make the calendar visible by itself. Title,
// grid and list are refreshed together, so they cannot show different months or selections.
void BillsMonthCalendar::show(const ledra::LocalDate& displayedMonth,
                              const std::optional<ledra::LocalDate>& selectedDay,
                              const std::vector<ledra::ScheduledOccurrence>& occurrences,
                              const ledra::LocalDate& today) {
    m_monthTitle->setText(BillsScreenText::monthTitle(displayedMonth));
    rebuildGrid(displayedMonth, selectedDay, occurrences, today);
    rebuildDayList(selectedDay, occurrences);
}

// Row 0 holds the weekday headings, and the days start in row 1. The new host is filled completely
// before it takes the old one's place at the end, which is why the old pointer is saved before the
// member is overwritten.
void BillsMonthCalendar::rebuildGrid(const ledra::LocalDate& displayedMonth,
                                     const std::optional<ledra::LocalDate>& selectedDay,
                                     const std::vector<ledra::ScheduledOccurrence>& occurrences,
                                     const ledra::LocalDate& today) {
    // A new grid, built whole and then put in the old one's place, so it is on show at once.
    QWidget* old = m_gridHost;
    m_gridHost = new QWidget;
    m_gridHost->setObjectName(QStringLiteral("calendarGrid"));
    auto* grid = new QGridLayout(m_gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);

    static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int column = 0; column < 7; ++column) {
        QLabel* heading = plainText(QString::fromLatin1(kWeekdays[column]), QStringLiteral("weekdayHeading"),
                                    m_gridHost, 0.85, QFont::DemiBold);
        paintText(*heading, SemanticColor::secondary);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, column);
        // Equal stretch with a small minimum keeps the seven columns the same width whatever the
        // chips in them say.
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 10);
    }

    // One look-up per day: the occurrences grouped by their (possibly moved) due date, in list order.
    std::map<ledra::LocalDate, std::vector<const ledra::ScheduledOccurrence*>> byDay;
    // The map holds pointers into the caller's vector, not copies. They stay valid because the
    // vector is not changed during this call and the map ends with it; the chips take what they
    // need while the cells are built.
    for (const ledra::ScheduledOccurrence& occurrence : occurrences)
        byDay[occurrence.dueDate].push_back(&occurrence);

    const int blanks = BillsScreenText::leadingBlanks(displayedMonth);
    for (int i = 0; i < blanks; ++i) {
        // Blank cells have the height of a day cell and fill the first row up to the weekday of
        // day 1. A month that starts on a Sunday gets none.
        auto* blank = new QWidget(m_gridHost);
        blank->setObjectName(QStringLiteral("blankCell"));
        blank->setFixedHeight(kCellHeight);
        grid->addWidget(blank, 1, i);
    }
    const int days = ledra::RecurrenceEngine::daysInMonth(displayedMonth.year, displayedMonth.month);
    for (int d = 1; d <= days; ++d) {
        const ledra::LocalDate date(displayedMonth.year, displayedMonth.month, d);
        // The slot counts cells from the top left, blanks included. In a month that starts on a
        // Wednesday there are 3 blanks, so day 1 has slot 3 and lands in row 1, column 3, while
        // day 5 has slot 7 and lands in row 2, column 0.
        const int slot = blanks + d - 1;
        // Queued: selecting redraws the grid, which must not delete the cell inside its own click.
        auto* cell = new DayCell(
            [this, date] {
                // The date is captured by value, as the cell may be gone when the queued call
                // runs. With the calendar as its context, the call is dropped if the calendar
                // itself is destroyed first.
                QMetaObject::invokeMethod(
                    this,
                    [this, date] {
                        if (m_actions.selectDay)
                            m_actions.selectDay(date);
                    },
                    Qt::QueuedConnection);
            },
            m_gridHost);
        cell->setObjectName(QStringLiteral("dayCell"));
        cell->setProperty("date", date.isoString());
        cell->setFixedHeight(kCellHeight);
        // The optional is tested before it is read; with no selected day no cell is marked.
        const bool isSelected = selectedDay && *selectedDay == date;
        const bool isToday = date == today;
        cell->setProperty("isSelected", isSelected);
        // The object name in the selector matters: QLabel is a QFrame too, so a plain QFrame rule
        // would also put the border and background around the number and the chips inside the
        // cell.
        cell->setStyleSheet(
            isSelected ? QStringLiteral("QFrame#dayCell { background: palette(button); border: 2px solid "
                                        "palette(highlight); border-radius: 8px; }")
                       : QStringLiteral("QFrame#dayCell { background: palette(button); border: 1px solid rgba(128, "
                                        "128, 128, 0.2); border-radius: 8px; }"));
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(6, 6, 6, 6);
        stack->setSpacing(3);
        auto* numberRow = new QHBoxLayout;
        QLabel* number = plainText(QString::number(d), QStringLiteral("dayNumber"), cell, 0.85,
                                   isToday ? QFont::Bold : QFont::Medium);
        number->setProperty("isToday", isToday);
        if (isToday)
            number->setStyleSheet(QStringLiteral("QLabel { color: white; background: palette(highlight); "
                                                 "border-radius: 7px; padding: 1px 5px; }"));
        numberRow->addWidget(number);
        numberRow->addStretch(1);
        stack->addLayout(numberRow);

        // Uses find rather than the index operator, which would add an empty entry for each day
        // without occurrences.
        const auto found = byDay.find(date);
        if (found != byDay.end()) {
            const auto& items = found->second;
            // At most two chips fit the fixed cell height, and they are the first two in the
            // caller's order.
            for (std::size_t i = 0; i < items.size() && i < 2; ++i) {
                // The day's width shows the start of a long name, ending in an ellipsis.
                auto* chip = new NameLabel(items[i]->series.name, cell);
                chip->setObjectName(QStringLiteral("dayChip"));
                QFont font = chip->font();
                font.setPixelSize(10);
                font.setWeight(QFont::Medium);
                chip->setFont(font);
                chip->setProperty("tint", items[i]->amount.rawValue() >= 1 ? QStringLiteral("green")
                                                                           : QStringLiteral("orange"));
                chip->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 4px; padding: 1px 4px; }")
                                        .arg(fillFor(items[i]->amount)));
                // With the Ignored policy the name's length does not count towards the column's
                // width, so a long name cannot make its weekday wider than the others.
                chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                stack->addWidget(chip);
            }
            // Counts what the two chips leave out: 3 occurrences give "+1 more" and 5 give "+3
            // more", while 2 or fewer need no label.
            if (items.size() >= 3) {
                QLabel* more =
                    plainText(QStringLiteral("+") + QString::number(items.size() - 2) + QStringLiteral(" more"),
                              QStringLiteral("moreLabel"), cell);
                QFont font = more->font();
                font.setPixelSize(9);
                more->setFont(font);
                paintText(*more, SemanticColor::secondary);
                stack->addWidget(more);
            }
        }
        // The stretch takes the spare height, so the number and chips stay at the top of the cell.
        stack->addStretch(1);
        grid->addWidget(cell, 1 + slot / 7, slot % 7);
    }
    QWidget* pane = old->parentWidget();
    // replaceWidget puts the new host into the old one's position and returns the layout item that
    // held the old host. That item now belongs to the caller, hence the delete; it does not delete
    // the widget, so the old host, with its cells, is freed separately on the next line.
    delete pane->layout()->replaceWidget(old, m_gridHost);
    delete old;
    m_gridHost->show();
}

// Rebuilds the right pane's list from nothing. With no selected day the title asks for one, and
// the list below shows the same notice as a day without occurrences.
void BillsMonthCalendar::rebuildDayList(const std::optional<ledra::LocalDate>& selectedDay,
                                        const std::vector<ledra::ScheduledOccurrence>& occurrences) {
    m_dayTitle->setText(selectedDay ? selectedDay->formattedShort() : QStringLiteral("Select a Day"));
    // There is no host on the first call. Later the old one is taken out of the layout and deleted
    // with its rows, so the pane has a single list below the title and divider.
    if (m_dayListHost) {
        m_rightLayout->removeWidget(m_dayListHost);
        delete m_dayListHost;
    }
    m_dayListHost = new QWidget;
    m_dayListHost->setObjectName(QStringLiteral("selectedDayList"));
    auto* list = new QVBoxLayout(m_dayListHost);
    list->setContentsMargins(14, 4, 14, 14);
    // Stays empty without a selection. Otherwise it collects the occurrences due on that exact
    // date in the caller's order, without the grid's limit of two.
    std::vector<ledra::ScheduledOccurrence> items;
    if (selectedDay)
        for (const ledra::ScheduledOccurrence& occurrence : occurrences)
            if (occurrence.dueDate == *selectedDay)
                items.push_back(occurrence);
    if (items.empty()) {
        QLabel* none = plainText(QStringLiteral("No bills or deposits scheduled on this date."),
                                 QStringLiteral("noOccurrencesLabel"), m_dayListHost);
        paintText(*none, SemanticColor::secondary);
        none->setWordWrap(true);
        list->addWidget(none);
    }
    for (const ledra::ScheduledOccurrence& occurrence : items) {
        auto* row = new QWidget(m_dayListHost);
        row->setObjectName(QStringLiteral("dayOccurrenceRow"));
        row->setProperty("occurrenceId", occurrence.id());
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        rowLayout->setSpacing(6);
        auto* top = new QHBoxLayout;
        auto* name = new NameLabel(occurrence.series.name, row);
        name->setObjectName(QStringLiteral("occurrenceName"));
        sizeText(*name, 1.0, QFont::DemiBold);
        top->addWidget(name);
        top->addStretch(1);
        QLabel* amount = plainText(occurrence.amount.formatted(occurrence.currencyCode, true, false),
                                   QStringLiteral("occurrenceAmount"), row, 1.0, QFont::DemiBold);
        paintText(*amount, occurrence.amount.rawValue() >= 1 ? SemanticColor::green : SemanticColor::primary);
        top->addWidget(amount);
        rowLayout->addLayout(top);
        QLabel* detail =
            plainText(BillsScreenText::accountAndCategory(occurrence), QStringLiteral("occurrenceDetail"), row, 0.85);
        paintText(*detail, SemanticColor::secondary);
        detail->setWordWrap(true);
        rowLayout->addWidget(detail);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        auto* enter = new QPushButton(QStringLiteral("Enter"), row);
        enter->setObjectName(QStringLiteral("enterButton"));
        enter->setDefault(false);
        auto* skip = new QPushButton(QStringLiteral("Skip"), row);
        skip->setObjectName(QStringLiteral("skipButton"));
        // Both buttons are handed over before they can be clicked, so the owner can treat them as
        // controls that write. The hook is optional.
        if (m_actions.writes) {
            m_actions.writes(*enter);
            m_actions.writes(*skip);
        }
        // The occurrence is captured by value because the list it comes from is local to this
        // method, while the button lives on until the next rebuild.
        connect(enter, &QPushButton::clicked, this, [this, occurrence] {
            if (m_actions.enter)
                m_actions.enter(occurrence);
        });
        connect(skip, &QPushButton::clicked, this, [this, occurrence] {
            if (m_actions.skip)
                m_actions.skip(occurrence);
        });
        buttons->addWidget(enter);
        buttons->addWidget(skip);
        buttons->addStretch(1);
        rowLayout->addLayout(buttons);
        list->addWidget(row);
    }
    list->addStretch(1);
    // The stretch factor gives the list the height left under the title and divider. The host was
    // made without a parent and joins the pane here, after which it is shown explicitly.
    m_rightLayout->addWidget(m_dayListHost, 1);
    m_dayListHost->show();
}

} // namespace quillfen
