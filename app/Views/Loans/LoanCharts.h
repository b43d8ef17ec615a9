#pragma once

#include "Models/Loans/AmortizationRow.h"
#include "Models/Loans/DebtTrajectoryPoint.h"

#include <vector>

class QWidget;

namespace quillfen {

// The Loans tab's curve: the remaining principal as a shaded area with its line, and the
// cumulative interest dashed, over the (thinned) schedule's dates at noon. 210 points high.
[[nodiscard]] QWidget* makeAmortizationChart(const std::vector<ledra::AmortizationRow>& rows, QWidget* parent);
// The planner's chart: the debt left under the plan (green area and line) against minimums only
// (dashed orange). 230 points high.
[[nodiscard]] QWidget* makeTrajectoryChart(const std::vector<ledra::DebtTrajectoryPoint>& points, QWidget* parent);

} // namespace quillfen
