#pragma once

#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Tax/TaxHubModels.h"
#include "Models/Tax/TaxTableUpdatePackage.h"
#include "ViewModels/Tax/TaxOptimizerModel.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QVBoxLayout;

namespace ledra {
class LedraVault;
}

namespace quillfen {

class AppState;

// The optimizer tab: the filing-status comparison, the standard against itemised deduction with
// the editable profile deductions, the pre-tax contribution simulator and the year's brackets with
// the "Tax Updates" menu. Figures follow the typing at once; only the buttons save.
class TaxHubOptimizerView : public QWidget {
    Q_OBJECT

public:
    // The panels, replaceable by tests: a chosen file to read, a path to write (empty: cancelled).
    struct Panels {
        std::function<QString(QWidget*)> openPackage;
        std::function<QString(QWidget*, const QString& proposedName)> savePackage;
    };

    TaxHubOptimizerView(AppState& state, ledra::LedraVault& vault,
                        std::function<void(const ledra::TaxBracketSchedule&)> onEditBrackets,
                        std::function<void(const ledra::TaxPackageImportResult&)> onTaxPackageInstalled,
                        QWidget* parent = nullptr, Panels panels = {});

    [[nodiscard]] TaxOptimizerModel& model() const { return *m_model; }
    // A new summary of the year from the hub: the fields refill and the analysis is recomputed.
    void setSummary(const ledra::TaxYearComputedSummary& summary);

    void openTaxPackagePanel();
    void exportTaxPackagePanel(std::int64_t year);

private:
    void buildCards();
    void redraw();
    // The cards' figures; with no analysis (a field they depend on does not read) each figure that
    // needs it shows "\u2014", and those from the stored summary stay.
    [[nodiscard]] QWidget* filingStatusContent(const ledra::TaxOptimizationAnalysis* analysis);
    [[nodiscard]] QWidget* deductionHeader(const ledra::TaxYearComputedSummary* summary);
    [[nodiscard]] QWidget* deductionBreakdown(const ledra::TaxYearComputedSummary* summary);
    [[nodiscard]] QWidget* simulatorResults(const ledra::TaxOptimizationAnalysis* analysis);
    [[nodiscard]] QWidget* bracketsContent(const ledra::TaxYearComputedSummary& summary);
    void syncEditors();

    AppState& m_state;
    ledra::LedraVault& m_vault;
    TaxOptimizerModel* m_model = nullptr;
    std::function<void(const ledra::TaxBracketSchedule&)> m_onEditBrackets;
    std::function<void(const ledra::TaxPackageImportResult&)> m_onInstalled;
    Panels m_panels;

    QWidget* m_cards = nullptr;
    QLabel* m_calculating = nullptr;
    QLabel* m_failure = nullptr;
    QVBoxLayout* m_filingHost = nullptr;
    QVBoxLayout* m_deductionHeaderHost = nullptr;
    QVBoxLayout* m_breakdownHost = nullptr;
    QVBoxLayout* m_resultHost = nullptr;
    QVBoxLayout* m_bracketsHost = nullptr;
    QLabel* m_simulatorTitle = nullptr;
    QLabel* m_simulatorCaption = nullptr;
    QWidget* m_resetSliders = nullptr;
    QLabel* m_detected = nullptr;
    QLabel* m_rothNote = nullptr;
    QLineEdit* m_charitable = nullptr;
    QLineEdit* m_medical = nullptr;
    QLineEdit* m_otherItemized = nullptr;
    QLineEdit* m_stateRate = nullptr;
    QCheckBox* m_twoEarners = nullptr;
    QCheckBox* m_age50 = nullptr;
    std::array<QLineEdit*, 3> m_already{};
    std::array<QSlider*, 3> m_sliders{};
    std::array<QLabel*, 3> m_capPills{};
    std::array<QLabel*, 3> m_status{};
    std::array<QLabel*, 3> m_room{};
    std::array<QLabel*, 3> m_sliderTitles{};
    bool m_syncing = false;
};

} // namespace quillfen
