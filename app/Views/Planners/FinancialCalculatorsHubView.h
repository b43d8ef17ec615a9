#pragma once

#include "Models/Values/LocalDate.h"
#include "Services/Planners/HistoricalQuoteSource.h"
#include "ViewModels/Planners/FinancialCalculatorsModel.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The planner screen's calculators tab: the list of calculators on the left and the chosen one on
// the right. It owns every calculator's inputs for as long as it is on screen; nothing is stored.
class FinancialCalculatorsHubView : public QWidget {
    Q_OBJECT

public:
    FinancialCalculatorsHubView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr,
                                ledra::LocalDate today = ledra::LocalDate::today(),
                                std::shared_ptr<HistoricalQuoteSource> quotes = makeUnavailableQuoteSource());

    [[nodiscard]] const CalculatorInputs& inputs() const { return m_inputs; }
    void selectCalculator(CalculatorKind kind);
    void selectThisOrThatMode(ThisOrThatMode mode);
    [[nodiscard]] const TimeMachineState& timeMachine() const { return m_timeMachine; }
    // Fetches the symbol's history for the lookback window; a failed fetch falls back on the prices
    // archived in the vault. Only the newest run's answer is shown.
    void runHistoricalTimeMachine();

private:
    // The tax rates of the tax-equivalent yield and paycheck calculators from the vault's newest
    // tax year, once, when the hub is built.
    void seedRatesFromTaxHub();
    void rebuildDetail();
    void refreshResults();
    struct Stepper {
        QString objectName;
        // The text beside the stepper, for its value.
        std::function<QString(int)> label;
        int* value;
        int minimum;
        int maximum;
        int step = 1;
    };
    // A calculator's page: its result cards over one group box of number fields and steppers.
    struct CalculatorLayout {
        QString objectName;
        QString groupTitle;
        std::vector<std::pair<QString, double*>> fields;
        std::vector<Stepper> steppers;
        std::function<std::optional<std::vector<CalcMetricText>>(const CalculatorInputs&)> metrics;
    };
    QWidget* calculatorView(const CalculatorLayout& layout);
    QWidget* compoundInterestView();
    QWidget* inflationView();
    QWidget* loanPaymentView();
    QWidget* taxEquivalentYieldView();
    QWidget* paycheckView();
    QWidget* refinanceView();
    QWidget* thisOrThatView();
    QWidget* forwardView();
    QWidget* timeMachineView();
    void finishRun(std::uint64_t generation, const QString& symbol, ledra::MoneyAmount amount, LookbackWindow window,
                   const HistoricalQuoteSource::Outcome& outcome);
    QWidget* autoBuyVsLeaseView();
    QLineEdit* numberField(const QString& label, double& value, QVBoxLayout* column, QWidget* parent);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    ledra::LocalDate m_today;
    CalculatorInputs m_inputs;
    std::shared_ptr<HistoricalQuoteSource> m_quotes;
    TimeMachineState m_timeMachine;

    std::map<CalculatorKind, QPushButton*> m_rows;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QScrollArea* m_detailScroll = nullptr;
    QWidget* m_calculator = nullptr;
    // Refills the shown calculator's result cards from the inputs.
    std::function<void()> m_refresh;
};

} // namespace quillfen
