#pragma once

#include "Models/Reports/LedgerReportRows.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;

namespace quillfen {

class ReportsCenterViewModel;

// The five ledger reports as the reports center draws them: tiles or a total, a chart and the
// table of every row. Each is built anew from its result; a total beyond the range of money throws
// std::overflow_error for the center to show in the report's place.
namespace reportviews {

// The donut of the first ten categories beside the table of all of them, or the empty state.
[[nodiscard]] QWidget* makeSpendingByCategoryView(const std::vector<ledra::CategorySpendingRow>& rows, QWidget* parent);
// The total, a bar per payee for the first ten and the table, or the empty state.
[[nodiscard]] QWidget* makeSpendingByPayeeView(const std::vector<ledra::PayeeSpendingRow>& rows, QWidget* parent);
// Three tiles, income and spending side by side per month, and the monthly table.
[[nodiscard]] QWidget* makeIncomeVsSpendingView(const std::vector<ledra::MonthlyCashFlowRow>& rows, QWidget* parent);
// The latest point's tiles, the net worth curve (from two points) and the table of points.
[[nodiscard]] QWidget* makeNetWorthOverTimeView(const std::vector<ledra::NetWorthHistoryRow>& rows, QWidget* parent);

} // namespace reportviews

// The tax summary: four tiles, the capital-gains estimator whose rates the user edits in place (they
// live in the center's model and change only the estimate) and the income and deduction lines.
class TaxSummaryReportView : public QWidget {
    Q_OBJECT

public:
    TaxSummaryReportView(const ledra::TaxReportSummary& summary, ReportsCenterViewModel& model,
                         QWidget* parent = nullptr);

private:
    void commitRate(QLineEdit* field, bool shortTerm);
    void showEstimates();

    ledra::TaxReportSummary m_summary;
    ReportsCenterViewModel& m_model;
    QLineEdit* m_shortTermRate = nullptr;
    QLineEdit* m_longTermRate = nullptr;
    QLabel* m_shortTermEstimate = nullptr;
    QLabel* m_longTermEstimate = nullptr;
    QLabel* m_totalEstimate = nullptr;
};

} // namespace quillfen
