#pragma once

#include "Models/Budget/BudgetItem.h"
#include "Models/Budget/BudgetMonthReport.h"
#include "Persistence/ObservationToken.h"
#include "ViewModels/Common/SemanticColor.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QChart;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The budget screen: one month of one year's budget, live, with four summary tiles, the
// planned-versus-actual bars of the largest expense lines and the expense and income targets with
// their progress. Targets are added, edited and removed through the item editor, or filled from
// the last three months of spending.
class BudgetView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kChartedLines = 8;

    BudgetView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);

    [[nodiscard]] std::int64_t selectedYear() const { return m_year; }
    [[nodiscard]] int selectedMonth() const { return m_month; }
    [[nodiscard]] const std::optional<ledra::BudgetMonthReport>& report() const { return m_report; }
    [[nodiscard]] QString monthTitle() const;
    void shiftMonth(int delta);
    void showThisMonth();
    void autoPopulate();
    void addTarget();
    void editTarget(const ledra::BudgetItem& item);
    void removeTarget(const ledra::BudgetItem& item);
    [[nodiscard]] QChart* chart() const { return m_chart; }

    // The colours of a line's remaining amount and of its progress bar.
    [[nodiscard]] static SemanticColor statusColor(const ledra::BudgetCategoryProgress& line);
    [[nodiscard]] static SemanticColor barColor(const ledra::BudgetCategoryProgress& line);
    // The short label a line stands at in the chart: the last part of its category name.
    [[nodiscard]] static QString chartLabel(const ledra::BudgetCategoryProgress& line);
    // What a read-only vault shows for a year that has no budget (none can be made there).
    [[nodiscard]] static QString noBudgetText(std::int64_t year);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startObservation();
    void setReport(const std::optional<ledra::BudgetMonthReport>& report);
    void rebuild();
    QWidget* makeChart(const std::vector<ledra::BudgetCategoryProgress>& lines, QWidget* parent);
    QWidget* makeSection(const QString& title, const std::vector<ledra::BudgetCategoryProgress>& lines,
                         QWidget* parent);
    QWidget* makeLine(const ledra::BudgetCategoryProgress& line, QWidget* parent);
    void updateActions();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    std::int64_t m_year;
    int m_month;
    std::optional<ledra::BudgetMonthReport> m_report;
    std::optional<QString> m_loadFailure;
    // The observation of the month shown has delivered (a report, or none for a year without a budget).
    bool m_delivered = false;
    ledra::ObservationToken m_observation;
    bool m_shown = false;

    QLabel* m_monthTitle = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_loading = nullptr;
    QScrollArea* m_scroll = nullptr;
    QAction* m_autoPopulateAction = nullptr;
    QAction* m_addTargetAction = nullptr;
    QChart* m_chart = nullptr;
};

} // namespace quillfen
