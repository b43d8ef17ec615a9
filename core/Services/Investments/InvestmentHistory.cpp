// The value history of InvestmentService: the stored history replayed once, in date order, and
// valued on a grid of dates.
#include "Services/Investments/InvestmentService.h"

#include "Models/Ledger/Account.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Investments/PortfolioEngine.h"
#include "Services/Ledger/AccountService.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

namespace ledra {

namespace {

// The register only matters as a running sum per account and day.
constexpr const char* kRegisterThrough =
    "SELECT date, SUM(amount) FROM transactions WHERE account_id = ?1 AND status != 'void' AND date <= ?2 "
    "GROUP BY date";
// Every value is taken on or after the first evaluated day, so a security needs only its newest
// price before that day (a readable one: dayKeyOfText's shape) and its prices from that day to the
// last, each by a seek on the (security_id, date) index.
constexpr const char* kLastPriceBefore =
    "SELECT date, price FROM security_prices WHERE security_id = ?1 AND date < ?2 "
    "AND date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' ORDER BY date DESC LIMIT 1";
constexpr const char* kPricesBetween =
    "SELECT date, price FROM security_prices WHERE security_id = ?1 AND date >= ?2 AND date <= ?3 "
    "ORDER BY date ASC";

std::int64_t dayKey(const LocalDate& date) { return date.year * 10000 + date.month * 100 + date.day; }

// "YYYY-MM-DD" as yyyymmdd, read digit by digit: the history reads hundreds of thousands of prices,
// and their text compares like the key. Anything else gives none, and the price is left out.
std::optional<std::int64_t> dayKeyOfText(const QString& text) {
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    std::int64_t key = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7)
            continue;
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        key = key * 10 + (c - u'0');
    }
    return key;
}

struct DatedAmount {
    LocalDate date;
    QString accountId;
    MoneyAmount amount;
};

struct PriceSeries {
    std::vector<std::pair<std::int64_t, MoneyAmount>> points; // day key ascending
    std::size_t next = 0;
    std::optional<MoneyAmount> known;

    void advanceTo(std::int64_t day) {
        while (next < points.size() && points[next].first <= day)
            known = points[next++].second;
    }
};

struct Pair {
    QString accountId{};
    QString securityId{};
    PriceSeries* prices = nullptr; // none without stored prices
    std::vector<PortfolioEngine::MutableLot> lots{};
    // The lots' totals, summed again only after a transaction changed the lots.
    ShareQuantity shares{};
    MoneyAmount basis{};
    bool changed = false;
    // The last market value taken, kept while neither the shares nor the price move.
    std::optional<std::pair<ShareQuantity, MoneyAmount>> valuedAt{};
    MoneyAmount value{};
};

std::vector<LocalDate> evaluationDates(const LocalDate& start, const LocalDate& end, int maxPoints,
                                       const std::vector<InvestmentTransaction>& transactions) {
    std::int64_t days = start.daysUntil(end);
    if (days < 2)
        days = 1;
    const std::int64_t step = days < maxPoints - 1 ? 1 : days / std::max(maxPoints - 1, 1);
    std::vector<LocalDate> dates;
    for (LocalDate d = start; d < end; d = d.addingDays(step))
        dates.push_back(d);
    dates.push_back(end);
    for (const InvestmentTransaction& t : transactions)
        if (t.date >= start && t.date <= end)
            dates.push_back(t.date);
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

class HistoryReplay {
public:
    explicit HistoryReplay(QHash<QString, PriceSeries>& prices) : m_prices(prices) {}

    void apply(const InvestmentTransaction& t) {
        m_cash += t.cashEffect();
        if (!t.securityId)
            return;
        Pair& pair = pairOf(t.accountId, *t.securityId);
        pair.changed = true;
        switch (t.action) {
        case InvestmentAction::buy:
        case InvestmentAction::reinvestDividend:
        case InvestmentAction::addShares:
            if (t.shares.isPositive())
                pair.lots.push_back(
                    PortfolioEngine::MutableLot{.id = t.id,
                                                .acquiredDate = t.date,
                                                .remainingShares = t.shares,
                                                .remainingCostBasis = t.derivedCost(),
                                                .isESPP = t.action == InvestmentAction::buy && t.isESPP});
            break;
        case InvestmentAction::sell:
        case InvestmentAction::removeShares: {
            // The same relief as the snapshot, without gain events.
            const PortfolioEngine::ReliefContext context{
                .txId = t.id, .soldDate = t.date, .recordRealizedGains = false};
            (void)PortfolioEngine::disposeLots(pair.lots, t.shares, MoneyAmount::zero(), t.costBasisMethod,
                                               t.specificLotId, context);
            break;
        }
        case InvestmentAction::returnOfCapital:
            (void)PortfolioEngine::returnCapital(pair.lots, t.totalAmount);
            break;
        case InvestmentAction::stockSplit:
            PortfolioEngine::splitLots(pair.lots, t.shares);
            break;
        default:
            break;
        }
    }

    // Only the accounts' total shows, so cash is one running sum.
    void addCash(MoneyAmount amount) { m_cash += amount; }

    PortfolioHistoryPoint value(const LocalDate& date) {
        PortfolioHistoryPoint point{.date = date};
        const std::int64_t day = dayKey(date);
        for (Pair& pair : m_pairs) {
            if (std::exchange(pair.changed, false)) {
                pair.shares = ShareQuantity();
                pair.basis = MoneyAmount();
                for (const PortfolioEngine::MutableLot& lot : pair.lots) {
                    pair.shares += lot.remainingShares;
                    pair.basis += lot.remainingCostBasis;
                }
            }
            const ShareQuantity shares = pair.shares;
            const MoneyAmount basis = pair.basis;
            if (!shares.isPositive())
                continue;
            point.costBasis += basis;
            std::optional<MoneyAmount> price;
            if (pair.prices) {
                pair.prices->advanceTo(day);
                price = pair.prices->known;
            }
            if (!price) {
                point.marketValue += basis;
                continue;
            }
            if (!pair.valuedAt || pair.valuedAt->first != shares || pair.valuedAt->second != *price) {
                pair.value = shares.marketValue(*price);
                pair.valuedAt = std::pair(shares, *price);
            }
            point.marketValue += pair.value;
        }
        point.cashBalance = m_cash;
        point.totalValue = point.marketValue + point.cashBalance;
        return point;
    }

private:
    Pair& pairOf(const QString& accountId, const QString& securityId) {
        const QString key = accountId + u'_' + securityId;
        auto found = m_index.constFind(key);
        if (found != m_index.constEnd())
            return m_pairs[*found];
        m_index.insert(key, m_pairs.size());
        const auto series = m_prices.find(securityId);
        m_pairs.push_back(Pair{
            .accountId = accountId, .securityId = securityId, .prices = series == m_prices.end() ? nullptr : &*series});
        return m_pairs.back();
    }

    QHash<QString, PriceSeries>& m_prices;
    MoneyAmount m_cash;
    std::deque<Pair> m_pairs; // stable addresses; in the order the pairs first traded
    QHash<QString, std::size_t> m_index;
};

} // namespace

std::vector<PortfolioHistoryPoint> InvestmentService::fetchPortfolioHistory(const std::optional<QString>& accountId,
                                                                            const LocalDate& startDate,
                                                                            const LocalDate& endDate, int maxPoints) {
    return m_writer.read([&](Connection& c) {
        std::vector<Account> accounts;
        for (Account& account : AccountService::fetchAccounts(c, true)) {
            const bool investment = group(account.type) == AccountGroup::investments;
            if (accountId ? account.id == *accountId : investment && !account.isClosed)
                accounts.push_back(std::move(account));
        }
        if (accounts.empty())
            return std::vector<PortfolioHistoryPoint>{};

        const QString end = endDate.isoString();
        std::vector<InvestmentTransaction> transactions;
        std::vector<DatedAmount> register_;
        QSet<QString> named;
        for (const Account& account : accounts) {
            for (InvestmentTransaction& t : transactionsOf(c, account.id, endDate)) {
                if (t.securityId)
                    named.insert(*t.securityId);
                transactions.push_back(std::move(t));
            }
            Statement lines = c.prepare(kRegisterThrough);
            lines.bindAll({account.id, end});
            while (lines.step())
                if (const auto date = LocalDate::fromIsoString(lines.columnText(0)))
                    register_.push_back(DatedAmount{*date, account.id, MoneyAmount::fromRaw(lines.columnInt64(1))});
        }
        std::sort(transactions.begin(), transactions.end(),
                  [](const InvestmentTransaction& a, const InvestmentTransaction& b) {
                      if (a.date != b.date)
                          return a.date < b.date;
                      if (a.createdAt != b.createdAt)
                          return a.createdAt < b.createdAt;
                      return a.id < b.id;
                  });
        std::stable_sort(register_.begin(), register_.end(),
                         [](const DatedAmount& a, const DatedAmount& b) { return a.date < b.date; });

        // A value is taken only on the evaluated days, so of each security's prices only the newest
        // on or before each such day is kept as the rows stream by: at most one price a point,
        // never the whole history.
        const std::vector<LocalDate> dates = evaluationDates(startDate, endDate, maxPoints, transactions);
        std::vector<std::int64_t> dayKeys;
        dayKeys.reserve(dates.size());
        for (const LocalDate& date : dates)
            dayKeys.push_back(dayKey(date));
        const QString first = std::min(startDate, endDate).isoString();
        QHash<QString, PriceSeries> prices;
        for (const QString& securityId : named) {
            PriceSeries series;
            std::size_t nextDay = 0; // the first evaluated day not yet given its price
            std::optional<std::pair<std::int64_t, MoneyAmount>> newest;
            const auto keep = [&](std::int64_t day, MoneyAmount price) {
                // The newest price so far serves every evaluated day before this one.
                if (newest && nextDay < dayKeys.size() && dayKeys[nextDay] < day) {
                    series.points.push_back(*newest);
                    while (nextDay < dayKeys.size() && dayKeys[nextDay] < day)
                        ++nextDay;
                }
                newest = std::pair(day, price);
            };
            const auto read = [&](const char* sql, std::initializer_list<SqlValue> arguments) {
                Statement statement = c.prepare(sql);
                statement.bindAll(arguments);
                while (statement.step())
                    if (const auto day = dayKeyOfText(statement.columnText(0)))
                        keep(*day, MoneyAmount::fromRaw(statement.columnInt64(1)));
            };
            read(kLastPriceBefore, {securityId, first});
            read(kPricesBetween, {securityId, first, end});
            if (newest && nextDay < dayKeys.size())
                series.points.push_back(*newest);
            prices.insert(securityId, std::move(series));
        }

        HistoryReplay replay(prices);
        std::vector<bool> openingCounted(accounts.size(), false);
        std::size_t nextLine = 0;
        std::size_t nextTransaction = 0;
        std::vector<PortfolioHistoryPoint> points;
        for (const LocalDate& date : dates) {
            for (std::size_t i = 0; i < accounts.size(); ++i) {
                if (!openingCounted[i] && accounts[i].openingDate <= date) {
                    replay.addCash(accounts[i].openingBalance);
                    openingCounted[i] = true;
                }
            }
            for (; nextLine < register_.size() && register_[nextLine].date <= date; ++nextLine)
                replay.addCash(register_[nextLine].amount);
            for (; nextTransaction < transactions.size() && transactions[nextTransaction].date <= date;
                 ++nextTransaction)
                replay.apply(transactions[nextTransaction]);
            points.push_back(replay.value(date));
        }
        return points;
    });
}

} // namespace ledra
