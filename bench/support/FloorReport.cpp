#include "support/FloorReport.h"

#include <algorithm>

namespace ledra::bench {

void FloorReport::publish(benchmark::State& state, double targetMilliseconds) const {
    const double measured = median(m_samples);
    state.counters["median_ms"] = measured;
    state.counters["floor_ms"] = m_floorMilliseconds;
    state.counters["x_floor"] = m_floorMilliseconds > 0 ? measured / m_floorMilliseconds : 0;
    state.counters["target_ms"] = targetMilliseconds;
}

double FloorReport::median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

} // namespace ledra::bench
