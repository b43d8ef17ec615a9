#include "InvestmentFixture.h"

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Investments/QuoteProvider.h"
#include "Services/Investments/YahooZozozirQuoteProvider.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace ledra::testing {
namespace {

// Answers from a table by symbol; a symbol without an entry throws, one listed as slow throws the
// service's time-out. Asked from several threads at once.
class TableQuoteProvider final : public QuoteProvider {
public:
    QHash<QString, std::vector<FetchedQuotePoint>> histories;
    QSet<QString> slow;

    [[nodiscard]] QString providerName() const override { return QStringLiteral("yahoo"); }
    std::vector<FetchedQuotePoint> fetchHistory(const QString& symbol, const QString& range) override {
        {
            const std::lock_guard lock(m_mutex);
            m_asked.push_back(symbol + u'/' + range);
        }
        if (slow.contains(symbol))
            throw ServiceError(QStringLiteral("The server did not answer in time."), true);
        if (!histories.contains(symbol))
            throw LedraError::securityNotFound(symbol);
        return histories.value(symbol);
    }
    // In symbol order: the order in which requests run side by side is not fixed.
    [[nodiscard]] std::vector<QString> asked() {
        const std::lock_guard lock(m_mutex);
        std::vector<QString> sorted = m_asked;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

private:
    std::mutex m_mutex;
    std::vector<QString> m_asked;
};

class QuoteRefreshTest : public InvestmentFixture {
protected:
    std::vector<std::pair<LocalDate, std::int64_t>> storedPrices(const QString& securityId) {
        std::vector<std::pair<LocalDate, std::int64_t>> out;
        for (const SecurityPrice& price : investments().fetchPrices(securityId)) {
            EXPECT_EQ(price.source, QStringLiteral("yahoo"));
            out.emplace_back(price.date, price.price.rawValue());
        }
        return out;
    }
};

FetchedQuotePoint point(int day, std::int64_t units) {
    return {LocalDate(2025, 6, day), MoneyAmount::fromRaw(units * 10'000)};
}

} // namespace

TEST_F(QuoteRefreshTest, NoSecuritiesAsksNothing) {
    TableQuoteProvider provider;
    EXPECT_EQ(investments().refreshQuotes(provider, QStringLiteral("1mo")), QuoteFetchSummary{});
    EXPECT_TRUE(provider.asked().empty());
}

TEST_F(QuoteRefreshTest, SummaryListsEachSymbolInOrderAndCountsStoredPoints) {
    const Security ccc = newSecurity(QStringLiteral("CCC"));
    const Security aaa = newSecurity(QStringLiteral("AAA"));
    newSecurity(QStringLiteral("BBB"));
    newSecurity(QStringLiteral("DDD"));
    const Security eee = newSecurity(QStringLiteral("EEE"));
    newSecurity(QStringLiteral("FFF"));
    // A manual price on a day the service also has is replaced.
    investments().recordPrice(aaa.id, LocalDate(2025, 6, 2), units(1), QStringLiteral("manual"));
    // The third point of EEE cannot be written, so none of its points is kept.
    writer().write([](Connection& c) {
        c.exec("CREATE TRIGGER refuse_day BEFORE INSERT ON security_prices WHEN NEW.date = '2025-06-09' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });

    TableQuoteProvider provider;
    provider.histories.insert(QStringLiteral("AAA"), {point(2, 10), point(3, 11)});
    provider.histories.insert(QStringLiteral("CCC"), {point(4, 30)});
    provider.histories.insert(QStringLiteral("DDD"), {});
    provider.histories.insert(QStringLiteral("EEE"), {point(5, 1), point(6, 2), point(9, 3), point(10, 4)});
    provider.histories.insert(QStringLiteral("FFF"), {point(5, 7)});
    provider.slow.insert(QStringLiteral("FFF"));

    QuoteFetchSummary expected{
        {QStringLiteral("AAA"), QStringLiteral("CCC")},
        {QStringLiteral("BBB"), QStringLiteral("DDD"), QStringLiteral("EEE"), QStringLiteral("FFF")},
        3};
    expected.slowSymbols = {QStringLiteral("FFF")};
    EXPECT_EQ(investments().refreshQuotes(provider, QStringLiteral("1mo")), expected);
    EXPECT_EQ(provider.asked(),
              (std::vector<QString>{"AAA/1mo", "BBB/1mo", "CCC/1mo", "DDD/1mo", "EEE/1mo", "FFF/1mo"}));
    using Stored = std::vector<std::pair<LocalDate, std::int64_t>>;
    EXPECT_EQ(storedPrices(aaa.id), (Stored{{LocalDate(2025, 6, 3), 110'000}, {LocalDate(2025, 6, 2), 100'000}}));
    EXPECT_EQ(storedPrices(ccc.id), (Stored{{LocalDate(2025, 6, 4), 300'000}}));
    EXPECT_EQ(storedPrices(eee.id), Stored{});

    // Again: the same rows are rewritten, not added, and counted again.
    EXPECT_EQ(investments().refreshQuotes(provider, QStringLiteral("1mo")), expected);
    EXPECT_EQ(storedPrices(aaa.id).size(), 2U);
}

// A reply whose bars hold prices below the smallest step of money, beyond its range or at times
// that name no day: those bars are counted in the outcome and nothing of them is stored.
TEST_F(QuoteRefreshTest, PricesTheVaultCannotHoldAndImpossibleTimesAreCountedAndNeverStored) {
    const Security aaa = newSecurity(QStringLiteral("AAA"));
    const Security bbb = newSecurity(QStringLiteral("BBB"));
    // 2025-06-09 14:30 UTC, then a day later each; 1e15 s and 3e11 s name no day of the calendar.
    const QByteArray reply = R"({"chart":{"result":[{"meta":{},"timestamp":[1749479400,1749565800,1749652200,)"
                             R"(1e15,3e11,1749738600],"indicators":{"quote":[{"close":)"
                             R"([0.00004,1e-300,12.5,10,10,1e300]}]}}]}})";
    TableQuoteProvider provider;
    provider.histories.insert(QStringLiteral("AAA"), YahooZozozirQuoteProvider::parseChartJSON(reply));
    // Nothing but refused bars: the symbol yielded nothing.
    provider.histories.insert(QStringLiteral("BBB"),
                              YahooZozozirQuoteProvider::parseChartJSON(
                                  R"({"chart":{"result":[{"timestamp":[1749479400],"indicators":{"quote":[{"close":[0.00004]}]}}]}})"));

    QuoteFetchSummary expected{{QStringLiteral("AAA")}, {QStringLiteral("BBB")}, 1};
    expected.refusedPrices = 4;
    expected.barsWithImpossibleTimes = 2;
    EXPECT_EQ(investments().refreshQuotes(provider, QStringLiteral("1mo")), expected);
    using Stored = std::vector<std::pair<LocalDate, std::int64_t>>;
    EXPECT_EQ(storedPrices(aaa.id), (Stored{{LocalDate(2025, 6, 11), 125'000}}));
    EXPECT_EQ(storedPrices(bbb.id), Stored{});
    EXPECT_EQ(investments().refreshQuotes(aaa, provider, QStringLiteral("1mo")), 1);
}

TEST_F(QuoteRefreshTest, OneSecurityReturnsItsCountOrThrows) {
    const Security aaa = newSecurity(QStringLiteral("AAA"));
    TableQuoteProvider provider;
    provider.histories.insert(QStringLiteral("AAA"), {point(2, 10), point(9, 11)});
    EXPECT_EQ(investments().refreshQuotes(aaa, provider, QStringLiteral("5y")), 2);
    EXPECT_EQ(provider.asked(), std::vector<QString>{QStringLiteral("AAA/5y")});
    provider.histories.insert(QStringLiteral("AAA"), {});
    EXPECT_EQ(investments().refreshQuotes(aaa, provider, QStringLiteral("1mo")), 0);

    Security unknown = aaa;
    unknown.symbol = QStringLiteral("ZZZ");
    EXPECT_EQ(sentenceOf([&] { (void)investments().refreshQuotes(unknown, provider, QStringLiteral("1mo")); }),
              "Security not found (ZZZ).");
    writer().write([](Connection& c) {
        c.exec("CREATE TRIGGER refuse_day BEFORE UPDATE ON security_prices WHEN NEW.date = '2025-06-09' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    provider.histories.insert(QStringLiteral("AAA"), {point(3, 12), point(9, 13), point(10, 14)});
    EXPECT_ANY_THROW((void)investments().refreshQuotes(aaa, provider, QStringLiteral("1mo")));
    // One write: the 3rd and the 10th were not kept either, and the 9th keeps its old price.
    using Stored = std::vector<std::pair<LocalDate, std::int64_t>>;
    EXPECT_EQ(storedPrices(aaa.id), (Stored{{LocalDate(2025, 6, 9), 110'000}, {LocalDate(2025, 6, 2), 100'000}}));
}

} // namespace ledra::testing
