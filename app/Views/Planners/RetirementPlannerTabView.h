#pragma once

#include "Models/Values/LocalDate.h"
#include "ViewModels/Planners/RetirementPlanSession.h"
#include "ViewModels/Planners/RetirementPlannerPresentation.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QTableView;
class QToolButton;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class RetirementAssumptionsForm;
class RetirementLedgerTableModel;

// The planner screen's retirement tab: the vault banner, four cards, the chart card, the
// assumptions form and the year-by-year ledger of one stored plan. It loads the plan when built
// (the planner builds it each time the tab is chosen) and again when the tax-and-retirement
// interview closes; every change of the plan is analysed once and stored.
class RetirementPlannerTabView : public QWidget {
    Q_OBJECT

public:
    using ChartTab = RetirementChartTab;

    RetirementPlannerTabView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr,
                             ledra::LocalDate today = ledra::LocalDate::today());

    [[nodiscard]] const RetirementPlanSession& session() const { return m_session; }
    [[nodiscard]] ChartTab activeChart() const { return m_activeChart; }
    void selectChart(ChartTab tab);
    [[nodiscard]] bool showYearLedger() const { return m_showYearLedger; }
    void setShowYearLedger(bool shown);
    // A change of the plan from the form or the claiming table.
    void changePlan(const ledra::AdvancedRetirementPlanInput& input);
    void syncFromVault();

private:
    void refresh();
    void rebuildCards();
    void rebuildChart();
    QWidget* taxBucketsChart(const ledra::AdvancedRetirementAnalysis& analysis);
    QWidget* monteCarloChart(const ledra::AdvancedRetirementAnalysis& analysis);
    QWidget* socialSecurityView(const ledra::AdvancedRetirementAnalysis& analysis);

    AppState& m_state;
    RetirementPlanSession m_session;
    ChartTab m_activeChart = ChartTab::buckets;
    bool m_showYearLedger = false;

    QLabel* m_bannerCaption = nullptr;
    QLabel* m_errorLabel = nullptr;
    QHBoxLayout* m_cardsRow = nullptr;
    QLabel* m_chartTitle = nullptr;
    QLabel* m_chartSubtitle = nullptr;
    QVBoxLayout* m_chartColumn = nullptr;
    QWidget* m_chartBody = nullptr;
    RetirementAssumptionsForm* m_form = nullptr;
    QToolButton* m_ledgerToggle = nullptr;
    QTableView* m_ledgerTable = nullptr;
    RetirementLedgerTableModel* m_ledger = nullptr;
};

} // namespace quillfen
