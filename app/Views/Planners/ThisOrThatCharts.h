#pragma once

#include "Services/Planners/FinancialCalculatorsEngine.h"

#include <QString>

#include <vector>

class QWidget;

namespace quillfen {

// The This or That calculator's chart cards: a headline over the curve of the invested money and
// the dashed line of the money spent.

// By year: the invested value in green over its gradient, against the cash spent.
[[nodiscard]] QWidget*
makeGrowthCurveCard(const QString& title,
                    const std::vector<ledra::FinancialCalculatorsEngine::ThisOrThatCurvePoint>& points,
                    QWidget* parent);
// By date: the stock bought instead, red when it lost money, else green, against the purchase.
// Points without a date are left out.
[[nodiscard]] QWidget* makePriceCurveCard(const QString& title,
                                          const ledra::FinancialCalculatorsEngine::ThisOrThatHistoricalResult& result,
                                          QWidget* parent);

} // namespace quillfen
