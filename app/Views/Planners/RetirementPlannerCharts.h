#pragma once

#include "ViewModels/Planners/RetirementPlannerPresentation.h"

class QWidget;

namespace quillfen {

// The retirement tab's three charts in Qt Charts, drawn from the presentation's data: ages along
// the bottom, today's money up the left.

// The three buckets stacked by age, with the dashed rules labelled above or below the plot.
[[nodiscard]] QWidget* makeTaxBucketsChart(const TaxBucketChartData& data, QWidget* parent);
// The 10th-90th and 25th-75th percentile bands, the median and the dashed stress line.
[[nodiscard]] QWidget* makeMonteCarloChart(const MonteCarloChartData& data, QWidget* parent);
// The cumulative benefits of claiming at 62, 67 and 70.
[[nodiscard]] QWidget* makeSocialSecurityChart(const SocialSecurityChartData& data, QWidget* parent);

} // namespace quillfen
