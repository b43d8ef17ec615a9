#pragma once

#include "Models/Planners/AdvancedRetirementAnalysis.h"
#include "Models/Planners/AdvancedRetirementPlanInput.h"
#include "Models/Planners/RetirementVaultSeed.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;

namespace quillfen {

// The retirement tab's assumptions: ages, spending, tax profile and mortgage; the three buckets
// and their contributions; Social Security, returns, RMDs and Roth conversions. It keeps no plan
// of its own: `display` shows the tab's plan, and every edit hands the whole changed plan to
// `edited` (steppers, boxes and pickers at once, number fields when editing ends).
class RetirementAssumptionsForm : public QWidget {
    Q_OBJECT

public:
    explicit RetirementAssumptionsForm(QWidget* parent = nullptr);

    void display(const ledra::AdvancedRetirementPlanInput& input, const std::optional<ledra::RetirementVaultSeed>& seed,
                 const ledra::AdvancedRetirementAnalysis& analysis);

Q_SIGNALS:
    void edited(const ledra::AdvancedRetirementPlanInput& input);

private:
    using Edit = std::function<void(ledra::AdvancedRetirementPlanInput&)>;
    void apply(const Edit& edit);
    void addMoneyField(QGridLayout* grid, int row, int column, const QString& title,
                       ledra::MoneyAmount ledra::AdvancedRetirementPlanInput::*field);
    void addPercentField(QGridLayout* grid, int row, int column, const QString& title,
                         double ledra::AdvancedRetirementPlanInput::*field);

    ledra::AdvancedRetirementPlanInput m_input;
    std::optional<ledra::RetirementVaultSeed> m_seed;
    // Each puts the current plan into one control, without a signal.
    std::vector<std::function<void(const ledra::AdvancedRetirementAnalysis&)>> m_refreshers;
};

} // namespace quillfen
