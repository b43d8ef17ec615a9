#include "ImportExport/Statements/Csv/CSVRunningBalance.h"

#include <algorithm>
#include <array>

namespace ledra::CSVParser {

BalanceFit balanceFit(const std::vector<std::optional<MoneyAmount>>& amounts,
                      const std::vector<std::optional<MoneyAmount>>& balances) {
    BalanceFit fit;
    // Per file order, oldest line first ([0]) and newest first ([1]).
    std::array<std::size_t, 2> with{};
    std::array<std::size_t, 2> against{};
    const std::size_t count = std::min(amounts.size(), balances.size());
    // The amounts of the lines from `from` up to (not including) `to`; none when one has none.
    const auto sum = [&](std::size_t from, std::size_t to) -> std::optional<__int128> {
        __int128 total = 0;
        for (std::size_t i = from; i < to; ++i) {
            if (!amounts[i])
                return std::nullopt;
            total += amounts[i]->rawValue();
        }
        return total;
    };
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < count; ++i) {
        if (!balances[i])
            continue;
        if (previous) {
            ++fit.steps;
            const __int128 step = __int128(balances[i]->rawValue()) - balances[*previous]->rawValue();
            // Oldest first the lines after the earlier balance moved it; newest first the earlier
            // balance is the later one's moved by the lines from it on.
            if (const std::optional<__int128> later = sum(*previous + 1, i + 1)) {
                with[0] += *later == step ? 1 : 0;
                against[0] += *later == -step ? 1 : 0;
            }
            if (const std::optional<__int128> earlier = sum(*previous, i)) {
                with[1] += *earlier == -step ? 1 : 0;
                against[1] += *earlier == step ? 1 : 0;
            }
        }
        previous = i;
    }
    fit.withAmounts = std::max(with[0], with[1]);
    fit.againstAmounts = std::max(against[0], against[1]);
    return fit;
}

} // namespace ledra::CSVParser
