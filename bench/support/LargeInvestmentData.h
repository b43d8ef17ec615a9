#pragma once

#include <QString>

#include <vector>

namespace ledra {
class Connection;
}

namespace ledra::bench {

// The investment side of the benchmark vault: by default 200 securities with a weekday price for
// 15 years each, and 20,000 investment transactions of every action spread over the vault's three
// investment-type accounts (the equity benchmarks ask for a larger portfolio). Written inside the
// generator's one write, from a random source of its own so the rest of the vault stays as it was.
struct LargeInvestmentData {
    struct Scale {
        int securityCount = 200;
        int transactionCount = 20'000;
    };

    static void populate(Connection& connection, const std::vector<QString>& investmentAccountIds, const Scale& scale);
};

} // namespace ledra::bench
