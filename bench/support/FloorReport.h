#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace ledra::bench {

// Prints an operation beside its floor (the least work that could answer it) in the operation's own
// line: the floor is timed a few times outside the benchmark loop, and the operation's iterations
// are timed one by one, so the report shows medians rather than means a slow first call would skew.
class FloorReport final {
public:
    // Times `floor` `runs` times and keeps the median.
    template <class F> static double medianMilliseconds(F&& floor, int runs = 7) {
        std::vector<double> samples;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            floor();
            samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return median(samples);
    }

    explicit FloorReport(double floorMilliseconds) : m_floorMilliseconds(floorMilliseconds) {}

    // Runs one iteration of the measured operation and records how long it took.
    template <class F> void time(F&& operation) {
        const auto start = std::chrono::steady_clock::now();
        operation();
        m_samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    // Sets the counters median_ms, floor_ms, x_floor (median over floor) and target_ms.
    void publish(benchmark::State& state, double targetMilliseconds) const;

    [[nodiscard]] static double median(std::vector<double> samples);

private:
    double m_floorMilliseconds;
    std::vector<double> m_samples;
};

} // namespace ledra::bench
