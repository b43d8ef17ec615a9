// The money-weighted return solver of PortfolioEngine.
#include "Services/Investments/PortfolioEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ledra::PortfolioEngine {

namespace {

constexpr double kNegligible = 0.000001;

struct TimedFlow {
    std::int64_t days; // from the first flow; ascending
    double years;      // days / 365
    double amount;
};

// The discount factors (1 + r)^-(days / 365) of flows in ascending days, walked as powers of one
// daily factor: a flow a day later is one multiplication away, so a pass costs no power per flow.
class Discount {
public:
    explicit Discount(double base) : m_daily(std::exp(-std::log(base) / 365.0)) {}
    double at(std::int64_t days) {
        const std::int64_t gap = days - m_day;
        m_factor *= gap == 1 ? m_daily : std::pow(m_daily, static_cast<double>(gap));
        m_day = days;
        return m_factor;
    }

private:
    double m_daily;
    double m_factor = 1.0;
    std::int64_t m_day = 0;
};

double presentValue(const std::vector<TimedFlow>& flows, double rate) {
    const double base = 1.0 + rate;
    if (!(base > 0))
        return std::numeric_limits<double>::quiet_NaN();
    Discount discount(base);
    double sum = 0;
    for (const TimedFlow& f : flows)
        sum += f.amount * discount.at(f.days);
    return sum;
}

// The value and its slope in one pass, one power per flow.
std::pair<double, double> valueAndSlope(const std::vector<TimedFlow>& flows, double rate) {
    const double base = 1.0 + rate;
    if (!(base > 0))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    Discount discount(base);
    double value = 0;
    double slope = 0;
    for (const TimedFlow& f : flows) {
        const double discounted = f.amount * discount.at(f.days);
        value += discounted;
        slope += -f.years * discounted / base;
    }
    return {value, slope};
}

std::optional<double> newton(const std::vector<TimedFlow>& flows) {
    double rate = 0.1;
    for (int step = 0; step < 50; ++step) {
        const auto [value, derivative] = valueAndSlope(flows, rate);
        if (!std::isfinite(value) || !std::isfinite(derivative) || std::fabs(derivative) < 1e-12)
            return std::nullopt;
        const double next = rate - value / derivative;
        if (next <= -0.9999 || next > 100)
            return std::nullopt;
        if (std::fabs(next - rate) < 1e-7)
            return next * 100.0;
        rate = next;
    }
    return std::nullopt;
}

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
    kept.reserve(cashFlows.size());
    for (const CashFlow& flow : cashFlows)
        if (std::isfinite(flow.amount) && std::fabs(flow.amount) > kNegligible)
            kept.push_back(flow);
    const bool anyNegative = std::any_of(kept.begin(), kept.end(), [](const CashFlow& f) { return f.amount < 0; });
    const bool anyPositive = std::any_of(kept.begin(), kept.end(), [](const CashFlow& f) { return f.amount > 0; });
    if (kept.size() < 2 || !anyNegative || !anyPositive)
        return std::nullopt;
    const LocalDate dayZero = std::min_element(kept.begin(), kept.end(), [](const CashFlow& a, const CashFlow& b) {
                                  return a.date < b.date;
                              })->date;
    // Flows of one day share their discount factor, so they are summed first: a long history
    // has thousands of flows but at most one a day.
    // The replay makes them in date order; sorting takes a buffer as large as the list even then.
    const auto byDate = [](const CashFlow& a, const CashFlow& b) { return a.date < b.date; };
    if (!std::is_sorted(kept.begin(), kept.end(), byDate))
        std::stable_sort(kept.begin(), kept.end(), byDate);
    std::vector<TimedFlow> flows;
    bool spansTime = false;
    for (std::size_t i = 0; i < kept.size();) {
        double amount = 0;
        std::size_t j = i;
        for (; j < kept.size() && kept[j].date == kept[i].date; ++j)
            amount += kept[j].amount;
        const std::int64_t days = dayZero.daysUntil(kept[i].date);
        const double years = static_cast<double>(days) / 365.0;
        spansTime = spansTime || years > 0.01;
        flows.push_back(TimedFlow{days, years, amount});
        i = j;
    }
    if (!spansTime)
        return std::nullopt;
    if (const std::optional<double> rate = newton(flows))
        return rate;
    return bisection(flows);
}

} // namespace ledra::PortfolioEngine
