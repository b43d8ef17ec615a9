#pragma once

#include "Models/Tax/TaxHubModels.h"

#include <QFrame>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quillfen {

// Income against total tax per year as grouped bars, the two tax rates per year as lines with
// markers, and one chip per year that chooses it in the hub.
class TaxTrendsCard : public QFrame {
    Q_OBJECT

public:
    TaxTrendsCard(const std::vector<ledra::MultiYearTaxTrendPoint>& points, std::optional<std::int64_t> selectedYear,
                  std::function<void(std::int64_t)> selectYear, QWidget* parent = nullptr);
};

} // namespace quillfen
