#pragma once

#include "Models/Bills/RecurringSeries.h"
#include "Models/Bills/ScheduledOccurrence.h"
#include "Models/Values/LocalDate.h"
#include "Persistence/ObservationToken.h"
#include "Views/Common/ConfirmationPrompt.h"

#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class BillsMonthCalendar;
class EmptyStateView;

// The Bills & Deposits screen: the pending occurrences of the next 120 days as an Upcoming list
// grouped by urgency (with a banner for overdue ones), as a month calendar, or the list of every
// active series. It follows two observations of the bills service while it is on display and
// changes nothing by hand: each committed write brings the new lists.
class BillsAndDepositsView : public QWidget {
    Q_OBJECT

public:
    enum class ViewMode { upcoming, calendar, series };
    static constexpr int kObservedDays = 120;

    BillsAndDepositsView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);
    ~BillsAndDepositsView() override;

    // Asked before a series with attached bill documents is deleted; confirmInMessageBox unless replaced.
    void setConfirmHandler(ConfirmHandler confirm) { m_confirm = std::move(confirm); }

    [[nodiscard]] ViewMode mode() const { return m_mode; }
    void setMode(ViewMode mode);
    [[nodiscard]] const ledra::LocalDate& displayedMonth() const { return m_displayedMonth; }
    [[nodiscard]] const std::optional<ledra::LocalDate>& selectedCalendarDay() const { return m_selectedDay; }

    // The screen's actions, also on its toolbar.
    void runAutoEnter();
    void skip(const ledra::ScheduledOccurrence& occurrence);
    void shiftMonth(int delta);
    void openNewSeries();
    void editSeries(const ledra::RecurringSeries& series);
    void enterOccurrence(const ledra::ScheduledOccurrence& occurrence);
    void modifyOccurrence(const ledra::ScheduledOccurrence& occurrence);
    // Deletes the series, asking first when bill documents are attached to it (they go with it).
    void deleteSeries(const ledra::RecurringSeries& series);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startObservations();
    void cancelObservations();
    void setOccurrences(const std::vector<ledra::ScheduledOccurrence>& occurrences);
    void setAllSeries(const std::vector<ledra::RecurringSeries>& series);
    void refresh();
    void refreshBanner(const std::vector<ledra::ScheduledOccurrence>& overdue);
    void refreshUpcoming();
    void refreshCalendar();
    void refreshSeries();
    QWidget* occurrenceRow(const ledra::ScheduledOccurrence& occurrence, bool isOverdue, QWidget* parent);
    QWidget* seriesRow(const ledra::RecurringSeries& series, QWidget* parent);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ConfirmHandler m_confirm = &confirmInMessageBox;
    ViewMode m_mode = ViewMode::upcoming;
    std::vector<ledra::ScheduledOccurrence> m_occurrences;
    std::vector<ledra::RecurringSeries> m_allSeries;
    ledra::LocalDate m_displayedMonth;
    std::optional<ledra::LocalDate> m_selectedDay;
    ledra::ObservationToken m_occurrenceObservation;
    ledra::ObservationToken m_seriesObservation;

    QButtonGroup* m_modeButtons = nullptr;
    QWidget* m_bannerDivider = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    QStackedWidget* m_content = nullptr;
    QStackedWidget* m_upcomingStack = nullptr;
    EmptyStateView* m_upcomingEmpty = nullptr;
    QScrollArea* m_upcomingScroll = nullptr;
    BillsMonthCalendar* m_calendar = nullptr;
    QScrollArea* m_seriesScroll = nullptr;
};

[[nodiscard]] QString caseName(BillsAndDepositsView::ViewMode mode);
// "Upcoming", "Calendar", "All Series"; also the segment labels.
[[nodiscard]] QString rawValue(BillsAndDepositsView::ViewMode mode);
[[nodiscard]] std::optional<BillsAndDepositsView::ViewMode> viewModeFromRawValue(const QString& text);

} // namespace quillfen
