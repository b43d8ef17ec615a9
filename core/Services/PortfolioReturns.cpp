// The money-weighted return solver of PortfolioEngine.
#include "Services/PortfolioEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ledra::PortfolioEngine {

namespace {

// Amounts of this size or smaller, in either direction, are dropped before solving, so they can't
// supply the missing sign or the second flow that computeXIRR asks for.
constexpr double kNegligible = 0.000001;

// A cash flow placed by its distance from the earliest kept flow, in years of 365 days.
struct TimedFlow {
    double years;
    double amount;
};

// Discounts the flows back to day zero; the return sought is the rate that makes this sum zero.
// With -100 at 0 years and 110 at 1 year, a rate of 0.1 gives -100 + 110 / 1.1 = 0. A rate of -1
// or lower yields NaN, which both solvers test for.
double presentValue(const std::vector<TimedFlow>& flows, double rate) {
    const double base = 1.0 + rate;
    if (!(base > 0))
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (const TimedFlow& f : flows)
        sum += f.amount / std::pow(base, f.years);
    return sum;
}

// The derivative of presentValue by the rate, term by term: amount x base^-years becomes -years x
// amount x base^-(years + 1). It must change together with presentValue, or Newton's steps point
// the wrong way.
double slope(const std::vector<TimedFlow>& flows, double rate) {
    const double base = 1.0 + rate;
    if (!(base > 0))
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (const TimedFlow& f : flows)
        sum += -f.years * f.amount / std::pow(base, f.years + 1.0);
    return sum;
}

// Newton's method from a first guess of 10%. An empty result means it gave up, not that no rate
// exists: computeXIRR then tries bisection. The result is a percentage, so 0.1 comes back as 10.
std::optional<double> newton(const std::vector<TimedFlow>& flows) {
    double rate = 0.1;
    for (int step = 0; step < 50; ++step) {
        const double value = presentValue(flows, rate);
        const double derivative = slope(flows, rate);
        if (!std::isfinite(value) || !std::isfinite(derivative) || std::fabs(derivative) < 1e-12)
            return std::nullopt;
        const double next = rate - value / derivative;
        // A step to -99.99% or below, or above 10,000%, counts as divergence; the lower limit also
        // keeps the discount base positive.
        if (next <= -0.9999 || next > 100)
            return std::nullopt;
        if (std::fabs(next - rate) < 1e-7)
            return next * 100.0;
        rate = next;
    }
    return std::nullopt;
}

// Halves the bracket from -95% to 1,000% around a change of sign. When both ends have the same
// sign there is nothing to close in on, and the result is empty.
std::optional<double> bisection(const std::vector<TimedFlow>& flows) {
    double lo = -0.95;
    double hi = 10.0;
    double valueLo = presentValue(flows, lo);
    const double valueHi = presentValue(flows, hi);
    if (!std::isfinite(valueLo) || !std::isfinite(valueHi) || valueLo * valueHi > 0)
        return std::nullopt;
    for (int step = 0; step < 80; ++step) {
        const double mid = (hi + lo) * 0.5;
        if (!(1.0 + mid > 0)) {
            if (hi - lo < 1e-7)
                return mid * 100.0;
            lo = mid;
            continue;
        }
        const double valueMid = presentValue(flows, mid);
        if (std::fabs(valueMid) < 1e-6 || hi - lo < 1e-7)
            return mid * 100.0;
        // The half whose ends differ in sign is kept. valueLo moves along with lo, since the next
        // comparison needs the sign at the current lower end.
        if (valueLo * valueMid <= 0) {
            hi = mid;
        } else {
            lo = mid;
            valueLo = valueMid;
        }
    }
    return (lo + hi) / 2.0 * 100.0;
}

} // namespace

std::optional<double> computeXIRR(const std::vector<CashFlow>& cashFlows) {
    std::vector<CashFlow> kept;
    for (const CashFlow& flow : cashFlows)
        if (std::isfinite(flow.amount) && std::fabs(flow.amount) > kNegligible)
            kept.push_back(flow);
    const bool anyNegative = std::any_of(kept.begin(), kept.end(), [](const CashFlow& f) { return f.amount < 0; });
    const bool anyPositive = std::any_of(kept.begin(), kept.end(), [](const CashFlow& f) { return f.amount > 0; });
    // Money must go both in and out: with one sign only, no finite rate brings the sum to zero.
    if (kept.size() < 2 || !anyNegative || !anyPositive)
        return std::nullopt;
    const LocalDate dayZero =
        std::min_element(kept.begin(), kept.end(), [](const CashFlow& a, const CashFlow& b) { return a.date < b.date; })
            ->date;
    std::vector<TimedFlow> flows;
    flows.reserve(kept.size());
    bool spansTime = false;
    for (const CashFlow& flow : kept) {
        // Flows that all lie within 0.01 years (3.65 days) of the first give no rate: 3 days are
        // 0.0082 years and too short, 4 days are 0.011 and enough.
        const double years = static_cast<double>(dayZero.daysUntil(flow.date)) / 365.0;
        spansTime = spansTime || years > 0.01;
        flows.push_back(TimedFlow{years, flow.amount});
    }
    if (!spansTime)
        return std::nullopt;
    if (const std::optional<double> rate = newton(flows))
        return rate;
    return bisection(flows);
}

} // namespace ledra::PortfolioEngine
