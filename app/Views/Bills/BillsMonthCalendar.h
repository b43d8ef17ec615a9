#pragma once

#include "Models/Bills/ScheduledOccurrence.h"
#include "Models/Values/LocalDate.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace quillfen {

// The Calendar mode of Bills & Deposits: a month grid starting on Sunday, each day with up to two
// chips and a "+N more" count, beside the list of the selected day's occurrences with Enter and
// Skip. It keeps no state of its own: the screen hands it the month, the selection and its
// occurrences, and gets every action back through the callbacks.
class BillsMonthCalendar : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> previousMonth;
        std::function<void()> today;
        std::function<void()> nextMonth;
        std::function<void(const ledra::LocalDate&)> selectDay;
        std::function<void(const ledra::ScheduledOccurrence&)> enter;
        std::function<void(const ledra::ScheduledOccurrence&)> skip;
        // Given each button that enters or skips an occurrence, which writes, as it is made.
        std::function<void(QWidget&)> writes;
    };

    static constexpr int kCellHeight = 76;

    explicit BillsMonthCalendar(Actions actions, QWidget* parent = nullptr);

    // Draws the month of `displayedMonth` (day 1 of a month) with `occurrences` on their due dates.
    void show(const ledra::LocalDate& displayedMonth, const std::optional<ledra::LocalDate>& selectedDay,
              const std::vector<ledra::ScheduledOccurrence>& occurrences, const ledra::LocalDate& today);

private:
    void rebuildGrid(const ledra::LocalDate& displayedMonth, const std::optional<ledra::LocalDate>& selectedDay,
                     const std::vector<ledra::ScheduledOccurrence>& occurrences, const ledra::LocalDate& today);
    void rebuildDayList(const std::optional<ledra::LocalDate>& selectedDay,
                        const std::vector<ledra::ScheduledOccurrence>& occurrences);

    Actions m_actions;
    QLabel* m_monthTitle = nullptr;
    QWidget* m_gridHost = nullptr;
    QLabel* m_dayTitle = nullptr;
    QWidget* m_dayListHost = nullptr;
    QVBoxLayout* m_rightLayout = nullptr;
};

} // namespace quillfen
