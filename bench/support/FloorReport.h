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
        for (int i = 0; i < runs; ++i)
            samples.push_back(millisecondsOf(floor));
        return median(samples);
    }

    explicit FloorReport(double floorMilliseconds) : m_floorMilliseconds(floorMilliseconds) {}
    // For a floor timed beside the operation with timeFloor().
    FloorReport() : FloorReport(0) {}

    // Runs one iteration of the measured operation and records how long it took.
    template <class F> void time(F&& operation) { m_samples.push_back(millisecondsOf(operation)); }
    // Runs the floor once between the operation's iterations and records how long it took; the
    // floor reported is then the median of these runs. For a floor that the machine's load moves
    // as much as the operation (disk writes): both are timed in the same moments.
    template <class F> void timeFloor(F&& floor) { m_floorSamples.push_back(millisecondsOf(floor)); }

    // The floor: the one given, or the median of the runs timed with timeFloor().
    [[nodiscard]] double floorMilliseconds() const;
    // Sets the counters median_ms, floor_ms, x_floor (median over floor) and target_ms.
    void publish(benchmark::State& state, double targetMilliseconds) const;

    [[nodiscard]] static double median(std::vector<double> samples);

private:
    template <class F> static double millisecondsOf(F&& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    double m_floorMilliseconds;
    std::vector<double> m_samples;
    std::vector<double> m_floorSamples;
};

} // namespace ledra::bench
