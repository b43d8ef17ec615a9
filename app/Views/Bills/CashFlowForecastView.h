#pragma once

#include "Models/Bills/CashFlowForecast.h"
#include "Models/Bills/RecurringSeries.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Persistence/ObservationToken.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QChart;
class QChartView;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The cash-flow forecast: the chosen accounts' combined balance projected day by day over a
// horizon, from their balances, the scheduled bills, deposits and transfers, an optional monthly
// allowance and estimated interest, as four tiles, a balance chart against the warning level and
// the first 60 events. It recomputes on every change of its controls and of the accounts, and
// writes nothing.
class CashFlowForecastView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kListedEvents = 60;

    CashFlowForecastView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);

    // None while a field's text is no amount (refusal() says which).
    [[nodiscard]] const std::optional<ledra::CashFlowForecast>& forecast() const { return m_forecast; }
    // The sentence naming the field whose text is no amount; empty while both read.
    [[nodiscard]] QString refusal() const;
    [[nodiscard]] const QSet<QString>& selectedAccountIds() const { return m_selected; }
    [[nodiscard]] int horizonDays() const { return m_horizonDays; }
    void setHorizonDays(int days);
    void toggleAccount(const QString& accountId);
    // The chart, for tests and screenshots; null until a forecast was computed.
    [[nodiscard]] QChart* chart() const;
    // The text written above the warning rule.
    [[nodiscard]] QString warningAnnotation() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void recomputeForecast();
    void rebuildChips();
    void rebuildResults();
    void showRefused();
    void rebuildChart(const ledra::CashFlowForecast& forecast, const QString& currency);
    void rebuildEvents(const ledra::CashFlowForecast& forecast, const QString& currency);
    void addLoanLines();
    [[nodiscard]] QStringList loanLines() const;
    void refreshLoanLines();
    [[nodiscard]] QString currency() const;

    AppState& m_state;
    ledra::LedraVault& m_vault;
    int m_horizonDays = 90;
    QSet<QString> m_selected;
    bool m_seeded = false;
    std::optional<ledra::CashFlowForecast> m_forecast;

    QButtonGroup* m_horizons = nullptr;
    QLayout* m_chips = nullptr;
    QWidget* m_chipHost = nullptr;
    QLineEdit* m_threshold = nullptr;
    QLineEdit* m_allowance = nullptr;
    QCheckBox* m_interest = nullptr;
    QLabel* m_refusal = nullptr;
    QWidget* m_results = nullptr;
    QVBoxLayout* m_resultsLayout = nullptr;
    QChartView* m_chartView = nullptr;
    QString m_annotation;
    // The loans whose payments no series of the forecast carries, named under the tiles.
    std::vector<ledra::LoanScheduleSummary> m_loans;
    std::vector<ledra::RecurringSeries> m_series;
    QStringList m_loanLines;
    ledra::ObservationToken m_loanWatch;
    ledra::ObservationToken m_seriesWatch;
};

// "12 scheduled events", or "12 events • +$3.21 est. APY" when interest is projected.
// The sentence naming the first of the forecast's amount fields (the warning level, the monthly
// allowance) whose text is no amount in the display locale; empty when both read or are blank.
[[nodiscard]] QString forecastFieldProblem(const QString& thresholdText, const QString& allowanceText);
[[nodiscard]] QString netCashFlowSubtitle(const ledra::CashFlowForecast& forecast, const QString& currency);

} // namespace quillfen
