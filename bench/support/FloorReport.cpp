/*
 * Reduces the recorded samples to medians and sets them as counters, so publish() belongs after
 * the last timed iteration.
 */
#include "support/FloorReport.h"

#include <algorithm>

namespace ledra::bench {

double FloorReport::floorMilliseconds() const {
    return m_floorSamples.empty() ? m_floorMilliseconds : median(m_floorSamples);
}

void FloorReport::publish(benchmark::State& state, double targetMilliseconds) const {
    const double measured = median(m_samples);
    const double floor = floorMilliseconds();
    state.counters["median_ms"] = measured;
    state.counters["floor_ms"] = floor;
    // With a floor of 0 the ratio is reported as 0 rather than dividing by zero.
    state.counters["x_floor"] = floor > 0 ? measured / floor : 0;
    state.counters["target_ms"] = targetMilliseconds;
}

double FloorReport::median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    // An even count takes the upper middle: four samples give index 2.
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

} // namespace ledra::bench
