#pragma once

#include "Models/Ledger/Account.h"
#include "Models/Loans/LoanScheduleSummary.h"
#include "Models/Values/MoneyAmount.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;
class LoansAndDebtViewModel;
class PropertyEscrowTab;

// The "Loans & Debt" screen: the Loans tab with its cards, schedule and chart; the property,
// escrow and taxes tab for one loan; the debt reduction planner. It presents the loan editor,
// the split-payment sheet and the valuation sheet, and shows their toasts. The loan summaries are
// observed only while the screen is shown.
class LoansAndDebtView : public QWidget {
    Q_OBJECT

public:
    LoansAndDebtView(AppState& state, ledra::LedraVault& vault, QWidget* parent = nullptr);

    [[nodiscard]] LoansAndDebtViewModel& model() const { return *m_model; }
    // The property and escrow view hosted by the second tab; null until the tab is first built.
    [[nodiscard]] PropertyEscrowTab* propertyEscrowTab() const { return m_escrowTab; }

    // The sheets, opened window-modal; each is deleted when it closes. Returned for tests.
    QDialog* openLoanEditor(const std::optional<ledra::LoanScheduleSummary>& existing);
    QDialog* openPaymentSheet(const ledra::LoanScheduleSummary& loan);
    QDialog* openValuationSheet(const ledra::Account& asset, std::optional<ledra::MoneyAmount> latestValue);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTab();
    void rebuildLoansTab();
    void rebuildPropertyTab();
    void rebuildPlannerResults();
    void updateSimulation();
    void updatePlannerControls();

    QWidget* makeLoanRow(const ledra::LoanScheduleSummary& loan, QWidget* parent);
    QWidget* makeEquityCard(const ledra::LoanScheduleSummary& loan, QWidget* parent);
    QWidget* makeLinkAssetCard(const ledra::LoanScheduleSummary& loan, QWidget* parent);
    QWidget* makePITICard(const ledra::LoanScheduleSummary& loan, QWidget* parent);
    QWidget* makeScheduleCard(const ledra::LoanScheduleSummary& loan, QWidget* parent);
    QWidget* makePlannerControls(QWidget* parent);
    QWidget* makeEmptyState(const QString& objectName, const QString& label, const QString& description,
                            const QString& buttonText, QWidget* parent);

    AppState& m_state;
    ledra::LedraVault& m_vault;
    LoansAndDebtViewModel* m_model;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_loansScroll = nullptr;
    QWidget* m_propertyPage = nullptr;
    QVBoxLayout* m_propertyLayout = nullptr;
    PropertyEscrowTab* m_escrowTab = nullptr;
    QWidget* m_plannerResults = nullptr;
    QVBoxLayout* m_plannerLayout = nullptr;
    // The loan pickers of the Loans and the Property tab, rebuilt with their tabs.
    QPointer<QComboBox> m_loanPicker;
    QPointer<QComboBox> m_propertyLoanPicker;
    // The simulator of the PITI card, rebuilt with the Loans tab.
    QSlider* m_simulatorSlider = nullptr;
    QLabel* m_simulatorValue = nullptr;
    QWidget* m_simulatorResult = nullptr;
    // The planner's controls.
    QComboBox* m_strategyPicker = nullptr;
    QLineEdit* m_aprField = nullptr;
    QSlider* m_extraSlider = nullptr;
    QLabel* m_extraValue = nullptr;
};

} // namespace quillfen
