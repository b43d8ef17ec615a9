/*
 * Measures how fast the categorization engine handles imported statement lines, once for
 * suggesting a category and once for the key that groups payees by vendor. Both benchmarks build
 * the same generated lines before their timed loop, so only the engine calls and the loop around
 * them are measured. The suggestion run also gets lookup maps made from the standard categories,
 * with no cleanup rules and no known payees.
 */
#include "Persistence/DefaultCategories.h"
#include "Services/Import/AutoCategorizationEngine.h"

#include <QHash>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

using namespace ledra;

namespace {

// One iteration goes through all of these lines, so a reported 100 ms means 1 µs a line.
constexpr std::size_t kPayeeCount = 100'000;

struct Line {
    QString payee;
    MoneyAmount amount;
};

// Statement lines as banks print them: a processor or card prefix now and then, a merchant that is
// in the built-in table or a local business that is not, and a store number, order reference or
// telephone tail. A fixed seed keeps every run on the same lines.
std::vector<Line> makeLines() {
    // Repeated empty entries act as weights: three of the ten are blank, so about 30 % of the
    // lines get no prefix. Entries carry their own trailing space where one belongs, since the
    // parts are joined without a separator.
    const std::array<const char*, 10> prefixes = {"",
                                                  "",
                                                  "",
                                                  "SQ *",
                                                  "TST* ",
                                                  "POS DEBIT ",
                                                  "APLPAY ",
                                                  "PAYPAL *",
                                                  "CHECKCARD 0412 ",
                                                  "PURCHASE AUTHORIZED ON 03/14 "};
    const std::array<const char*, 30> merchants = {"STARBUCKS STORE",
                                                   "TRADER JOE S",
                                                   "AMZN Mktp US",
                                                   "SHELL OIL 57442",
                                                   "WHOLEFDS MKT",
                                                   "UBER *TRIP",
                                                   "NETFLIX.COM",
                                                   "COSTCO WHSE",
                                                   "CHEVRON",
                                                   "TARGET",
                                                   "WALGREENS",
                                                   "DELTA AIR LINES",
                                                   "COMCAST CABLE",
                                                   "CHIPOTLE ONLINE",
                                                   "HOME DEPOT",
                                                   "SPOTIFY USA",
                                                   "PHILZ COFFEE",
                                                   "VERIZON WIRELESS",
                                                   "IRS TREAS 310",
                                                   "GUSTO PAYROLL",
                                                   "BLUE RIDGE HARDWARE",
                                                   "MAPLE LEAF DINER",
                                                   "CASA DE LUZ",
                                                   "RIVERSIDE ANIMAL CLINIC",
                                                   "Local Bookshop",
                                                   "OAK HOLLOW NURSERY",
                                                   "LAKESIDE ART SUPPLY",
                                                   "NORTHGATE FLORIST",
                                                   "SUNRISE LAUNDROMAT",
                                                   "THE PEACH TREE GALLERY"};
    // Two of the six are blank, so about a third of the lines end with the merchant. A tail brings
    // its own leading space or none: "SQ *", "CHEVRON" and "*2K4LL1234" give "SQ
    // *CHEVRON*2K4LL1234".
    const std::array<const char*, 6> tails = {"", "", " #1234 AUSTIN TX", "*2K4LL1234", " 512-555-0142 TX", " US"};

    // All four draws share this generator, so adding, dropping or reordering one changes the lines
    // that follow and makes timings hard to compare with earlier ones.
    std::mt19937 random(20240314);
    // The distribution includes both bounds, hence size() - 1 for the last index.
    std::uniform_int_distribution<std::size_t> pickPrefix(0, prefixes.size() - 1);
    std::uniform_int_distribution<std::size_t> pickMerchant(0, merchants.size() - 1);
    std::uniform_int_distribution<std::size_t> pickTail(0, tails.size() - 1);
    // From -250.00 to 50.00, so about five lines in six are negative. The amount is drawn
    // independently of the merchant, and a payroll line can come out negative.
    std::uniform_int_distribution<std::int64_t> cents(-25'000, 5'000);

    std::vector<Line> lines;
    lines.reserve(kPayeeCount);
    for (std::size_t i = 0; i < kPayeeCount; ++i) {
        QString payee = QString::fromLatin1(prefixes[pickPrefix(random)]) +
                        QString::fromLatin1(merchants[pickMerchant(random)]) +
                        QString::fromLatin1(tails[pickTail(random)]);
        lines.push_back({std::move(payee), MoneyAmount::cents(cents(random))});
    }
    return lines;
}

// The category maps of a vault that still has the standard category tree.
struct CategoryMaps {
    // Lower-cased "group : subcategory" to the same name in its original case.
    QHash<QString, QString> byFull;
    // Lower-cased subcategory name alone to the full name, not to the short one.
    QHash<QString, QString> byShort;
};

CategoryMaps standardCategoryMaps() {
    CategoryMaps maps;
    for (const DefaultCategories::SeedGroup& group : DefaultCategories::standardGroups()) {
        for (const DefaultCategories::SeedSubcategory& sub : group.subcategories) {
            // A group "Food" with a subcategory "Groceries" would give "Food : Groceries", stored
            // under "food : groceries" in one map and under "groceries" in the other.
            const QString fullName = group.name + QStringLiteral(" : ") + sub.name;
            maps.byFull.insert(fullName.toLower(), fullName);
            // When two groups share a subcategory name, the first group keeps the short key;
            // QHash::insert would otherwise replace it with the later one.
            if (!maps.byShort.contains(sub.name.toLower()))
                maps.byShort.insert(sub.name.toLower(), fullName);
        }
    }
    return maps;
}

void BM_SuggestForStatementLines(benchmark::State& state) {
    const std::vector<Line> lines = makeLines();
    const CategoryMaps maps = standardCategoryMaps();
    // With no rules and no payees to match, the timing leaves out the work that would grow with a
    // user's own data.
    const std::vector<PayeeCleanupMatcher> noRules;
    const QHash<QString, Payee> noPayees;
    for (auto _ : state) {
        for (const Line& line : lines) {
            AutoCategorySuggestion suggestion = AutoCategorizationEngine::suggest(
                line.payee, std::nullopt, line.amount, noRules, noPayees, maps.byFull, maps.byShort);
            // Keeps the compiler from dropping a call whose result is not used.
            benchmark::DoNotOptimize(suggestion);
        }
    }
    // Reported as lines per second: 10 iterations over 100,000 lines count as 1,000,000 items. It
    // stands after the loop, where iterations() holds the full count.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_SuggestForStatementLines)->Unit(benchmark::kMillisecond);

// Uses the payee text alone; the amounts are generated all the same, which keeps the payees
// identical to those of the suggestion run.
void BM_VendorGroupingKey(benchmark::State& state) {
    const std::vector<Line> lines = makeLines();
    for (auto _ : state) {
        for (const Line& line : lines) {
            QString key = AutoCategorizationEngine::vendorGroupingKey(line.payee);
            benchmark::DoNotOptimize(key);
        }
    }
    // Counted in lines, as in the suggestion run, so the two rates can be compared directly.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_VendorGroupingKey)->Unit(benchmark::kMillisecond);

} // namespace
