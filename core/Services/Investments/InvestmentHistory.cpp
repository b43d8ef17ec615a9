// The value history of InvestmentService: the stored history replayed once, in date order, and
// valued on a grid of dates.
#include "Services/Investments/InvestmentService.h"

#include "Models/Ledger/Account.h"
#include "Persistence/ColumnReader.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Services/Investments/PortfolioEngine.h"
#include "Services/Ledger/AccountService.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ledra {

namespace {

// What the replay reads of each investment transaction: the account is the one asked for, and the
// memo, ESPP plan and figures and the last-edit instant stay unread.
constexpr const char* kReplayedThrough =
    "SELECT id, security_id, date, action, shares, price_per_share, commission, total_amount, cost_basis_method, "
    "specific_lot_id, is_espp, created_at FROM investment_transactions WHERE account_id = ?1 AND date <= ?2";
constexpr const char* kTransactionUnreadable = "A stored investment transaction could not be read.";
// The register only matters as a running sum per account and day.
constexpr const char* kRegisterThrough =
    "SELECT date, SUM(amount) FROM transactions WHERE account_id = ?1 AND status != 'void' AND date <= ?2 "
    "AND typeof(amount) = 'integer' GROUP BY date";
// Every value is taken on or after the first evaluated day, so a security needs only its newest
// price before that day (a readable one: a date of dayKeyOfText's shape, a whole number) and its
// prices from that day to the last, each by a seek on the (security_id, date, price) index, which
// holds all they read.
constexpr const char* kLastPriceBefore =
    "SELECT date, price FROM security_prices WHERE security_id = ?1 AND date < ?2 "
    "AND date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' AND substr(date, 6, 2) BETWEEN '01' AND '12' "
    "AND substr(date, 9, 2) BETWEEN '01' AND '31' AND typeof(price) = 'integer' ORDER BY date DESC LIMIT 1";
// The reader stops at the first price after the last day itself, by the day's key: SQLite would
// compare every row's text with the last day's.
constexpr const char* kPricesFrom =
    "SELECT date, price FROM security_prices WHERE security_id = ?1 AND date >= ?2 ORDER BY date ASC";

std::int64_t dayKey(const LocalDate& date) { return date.year * 10000 + date.month * 100 + date.day; }

// "YYYY-MM-DD" as yyyymmdd, read byte by byte from the column as SQLite holds it, without a text
// of its own: the history reads hundreds of thousands of prices, and their text compares like the
// key. Anything else gives none, and the price is left out, as is a month or day that no date has
// (LocalDate::fromIsoString's rule).
std::optional<std::int64_t> dayKeyOfText(std::optional<QByteArrayView> text) {
    if (!text || text->size() != 10 || (*text)[4] != '-' || (*text)[7] != '-')
        return std::nullopt;
    std::int64_t key = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        if (i == 4 || i == 7)
            continue;
        const char c = (*text)[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        key = key * 10 + (c - '0');
    }
    const std::int64_t month = key / 100 % 100;
    const std::int64_t day = key % 100;
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return key;
}

// One row of kReplayedThrough, by the rules of InvestmentTransaction::fromRow.
void readReplayedRow(const ColumnReader& in, const QString& accountId, TextTable& securityIds,
                     InvestmentTransaction& t) {
    t.id = in.text(0);
    t.accountId = accountId;
    t.securityId = in.optionalText(1, securityIds);
    t.date = in.date(2);
    t.action = in.enumeration(3, &parseInvestmentAction);
    t.shares = ShareQuantity::fromRaw(in.integer(4));
    t.pricePerShare = MoneyAmount::fromRaw(in.integer(5));
    t.commission = MoneyAmount::fromRaw(in.integer(6));
    t.totalAmount = MoneyAmount::fromRaw(in.integer(7));
    t.costBasisMethod = in.enumeration(8, &parseCostBasisMethod);
    t.specificLotId = in.optionalText(9);
    t.isESPP = in.integer(10) != 0;
    t.createdAt = in.timestamp(11);
}

// The account's transactions dated by `end`, with the fields the replay uses; the security ids
// repeat down the rows and share one text each. A row that cannot be read is left out of the
// history, as every list leaves it out (the vault check counts it).
void readReplayed(Connection& c, const QString& accountId, const QString& end, TextTable& securityIds,
                  std::vector<InvestmentTransaction>& into) {
    Statement statement = c.prepare(kReplayedThrough);
    statement.bindAll({accountId, end});
    while (statement.step()) {
        const ColumnReader in(statement, kTransactionUnreadable);
        InvestmentTransaction& t = into.emplace_back();
        if (!readableOrNone([&] {
                readReplayedRow(in, accountId, securityIds, t);
                return true;
            }))
            into.pop_back();
    }
}

struct DatedAmount {
    LocalDate date;
    QString accountId;
    MoneyAmount amount;
};

// The newest price of each security on or before each evaluated day, a row of every security's
// prices per day: one price a point and security, never the stored history, and the valuation of
// one day reads one row.
class PriceGrid {
public:
    PriceGrid(std::size_t days, std::size_t securities)
        : m_securities(securities), m_raw(days * securities), m_known(days * securities) {}

    [[nodiscard]] std::optional<MoneyAmount> at(std::size_t day, std::size_t security) const {
        const std::size_t cell = day * m_securities + security;
        return m_known[cell] ? std::optional(MoneyAmount::fromRaw(m_raw[cell])) : std::nullopt;
    }
    void set(std::size_t day, std::size_t security, const std::optional<MoneyAmount>& price) {
        const std::size_t cell = day * m_securities + security;
        m_known[cell] = price.has_value();
        m_raw[cell] = price ? price->rawValue() : 0;
    }

private:
    std::size_t m_securities;
    // Raw amounts and, apart, whether each is known: half the memory of optional amounts.
    std::vector<std::int64_t> m_raw;
    std::vector<bool> m_known;
};

// What every day's valuation reads comes first, together.
struct Pair {
    std::size_t security = 0; // its column of the price grid
    // The lots' totals, summed again only after a transaction changed the lots.
    ShareQuantity shares{};
    MoneyAmount basis{};
    bool changed = false;
    // The last market value taken, kept while neither the shares nor the price move.
    std::optional<std::pair<ShareQuantity, MoneyAmount>> valuedAt{};
    MoneyAmount value{};
    std::vector<PortfolioEngine::MutableLot> lots{};
    QString accountId{};
    QString securityId{};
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
    HistoryReplay(const PriceGrid& prices, const QHash<QString, std::size_t>& securities)
        : m_prices(prices), m_securities(securities) {}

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

    // The value on the evaluated day of that index.
    PortfolioHistoryPoint value(const LocalDate& date, std::size_t day) {
        PortfolioHistoryPoint point{.date = date};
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
            const std::optional<MoneyAmount> price = m_prices.at(day, pair.security);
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
        m_pairs.push_back(
            Pair{.security = m_securities.value(securityId), .accountId = accountId, .securityId = securityId});
        return m_pairs.back();
    }

    const PriceGrid& m_prices;
    const QHash<QString, std::size_t>& m_securities;
    MoneyAmount m_cash;
    std::vector<Pair> m_pairs; // in the order the pairs first traded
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
        TextTable securityIds;
        for (const Account& account : accounts) {
            readReplayed(c, account.id, end, securityIds, transactions);
            Statement lines = c.prepare(kRegisterThrough);
            lines.bindAll({account.id, end});
            while (lines.step())
                if (const auto date = LocalDate::fromIsoString(lines.columnText(0)))
                    register_.push_back(DatedAmount{*date, account.id, MoneyAmount::fromRaw(lines.columnInt64(1))});
        }
        // By date, creation time and id, through small keys (the instant as milliseconds, read
        // once), and then moved into that order once.
        struct OrderKey {
            LocalDate date;
            qint64 created = 0;
            const QString* id = nullptr;
            std::size_t index = 0;
        };
        std::vector<OrderKey> order;
        order.reserve(transactions.size());
        for (std::size_t i = 0; i < transactions.size(); ++i)
            order.push_back({transactions[i].date, transactions[i].createdAt.toMSecsSinceEpoch(), &transactions[i].id, i});
        std::sort(order.begin(), order.end(), [](const OrderKey& a, const OrderKey& b) {
            if (a.date != b.date)
                return a.date < b.date;
            if (a.created != b.created)
                return a.created < b.created;
            return *a.id < *b.id;
        });
        std::vector<InvestmentTransaction> ordered;
        ordered.reserve(transactions.size());
        for (const OrderKey& key : order)
            ordered.push_back(std::move(transactions[key.index]));
        transactions = std::move(ordered);
        std::stable_sort(register_.begin(), register_.end(),
                         [](const DatedAmount& a, const DatedAmount& b) { return a.date < b.date; });

        // A value is taken only on the evaluated days, so of each security's prices, read raw in date
        // order, only the newest on or before each such day is kept as the rows stream by.
        const std::vector<LocalDate> dates = evaluationDates(startDate, endDate, maxPoints, transactions);
        std::vector<std::int64_t> dayKeys;
        dayKeys.reserve(dates.size());
        for (const LocalDate& date : dates)
            dayKeys.push_back(dayKey(date));
        const QString first = std::min(startDate, endDate).isoString();
        const std::int64_t lastKey = dayKey(endDate);
        const std::vector<QString> named = securityIds.texts();
        QHash<QString, std::size_t> columns;
        PriceGrid prices(dates.size(), named.size());
        for (std::size_t column = 0; column < named.size(); ++column) {
            columns.insert(named[column], column);
            std::size_t nextDay = 0; // the first evaluated day not yet given its price
            std::optional<MoneyAmount> newest;
            const auto keep = [&](std::int64_t day, MoneyAmount price) {
                // The newest price so far serves every evaluated day before this one.
                for (; nextDay < dayKeys.size() && dayKeys[nextDay] < day; ++nextDay)
                    prices.set(nextDay, column, newest);
                newest = price;
            };
            const auto read = [&](const char* sql, std::initializer_list<SqlValue> arguments) {
                Statement statement = c.prepare(sql);
                statement.bindAll(arguments);
                while (statement.step()) {
                    const auto day = dayKeyOfText(statement.columnUtf8(0));
                    if (!day)
                        continue;
                    if (*day > lastKey)
                        break;
                    // A price that is not a whole number of its units (text, 1e20, infinity) is
                    // left out, as SecurityPrice::fromRow refuses it.
                    const Statement::IntegerColumn price = statement.columnInteger(1);
                    if (price.type != SQLITE_INTEGER)
                        continue;
                    keep(*day, MoneyAmount::fromRaw(price.value));
                }
            };
            read(kLastPriceBefore, {named[column], first});
            read(kPricesFrom, {named[column], first});
            for (; nextDay < dayKeys.size(); ++nextDay)
                prices.set(nextDay, column, newest);
        }

        HistoryReplay replay(prices, columns);
        std::vector<bool> openingCounted(accounts.size(), false);
        std::size_t nextLine = 0;
        std::size_t nextTransaction = 0;
        std::vector<PortfolioHistoryPoint> points;
        for (std::size_t day = 0; day < dates.size(); ++day) {
            const LocalDate& date = dates[day];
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
            points.push_back(replay.value(date, day));
        }
        return points;
    });
}

} // namespace ledra
