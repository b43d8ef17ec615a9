/*
 * Turns stored investment transactions into two figures: an account's net cash and the market
 * value of its holdings. Both start from rows read into Entry values; the cash figure sums one
 * signed amount per entry, while the value figure groups entries by account and security, sorts
 * each group and replays it into a list of open lots. The replay depends on order, because a sale
 * can only take from lots that earlier entries opened. Lots live only for the replay of one
 * holding, so nothing is kept between calls. Amounts are worked out on raw integer counts, with
 * 128-bit products where a proportion is taken.
 */
#include "Services/InvestmentService.h"

#include "Models/RecordRowReader.h"
#include "Models/ShareQuantity.h"
#include "Persistence/Connection.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ledra {

namespace {

// The rows come back in no stated order. That suits the cash sum, but the lot replay has to sort
// them first.
constexpr const char* kAccountEntries =
    "SELECT id, security_id, date, action, shares, price_per_share, commission, total_amount, "
    "cost_basis_method, specific_lot_id, created_at FROM investment_transactions WHERE account_id = ?1";
// Used when the caller names an account. Neither its type nor whether it is closed is checked
// here, unlike in the query below.
constexpr const char* kAccountById = "SELECT id FROM accounts WHERE id = ?1";
constexpr const char* kOpenInvestmentAccounts =
    "SELECT id FROM accounts WHERE type IN ('investment', 'retirement', 'education') AND is_closed = 0 "
    "ORDER BY sort_order, name, id";
constexpr const char* kSecurityIds = "SELECT id FROM securities";
// The date filter sits inside the ranking, so a later price cannot take rank 1 and hide an earlier
// one. With prices on the 8th and the 12th and a cutoff on the 10th, the price of the 8th is
// returned.
constexpr const char* kLatestPrices =
    "SELECT security_id, price FROM (\n"
    "    SELECT security_id, price, ROW_NUMBER() OVER (PARTITION BY security_id ORDER BY date DESC) AS rn\n"
    "    FROM security_prices WHERE date <= ?1\n"
    ") WHERE rn = 1";

constexpr const char* kUnreadableEntry = "A stored investment transaction could not be read.";
constexpr const char* kUnreadablePrice = "A stored security price could not be read.";

enum class Action {
    buy,
    sell,
    dividend,
    reinvestDividend,
    interest,
    capGainShort,
    capGainLong,
    returnOfCapital,
    stockSplit,
    addShares,
    removeShares,
    cashIn,
    cashOut,
    fee,
};

// Names must match exactly, including case. Unknown text yields nullopt instead of falling back to
// some action.
std::optional<Action> parseAction(QStringView text) {
    static const std::pair<const char16_t*, Action> kNames[] = {
        {u"buy", Action::buy},
        {u"sell", Action::sell},
        {u"dividend", Action::dividend},
        {u"reinvestDividend", Action::reinvestDividend},
        {u"interest", Action::interest},
        {u"capGainShort", Action::capGainShort},
        {u"capGainLong", Action::capGainLong},
        {u"returnOfCapital", Action::returnOfCapital},
        {u"stockSplit", Action::stockSplit},
        {u"addShares", Action::addShares},
        {u"removeShares", Action::removeShares},
        {u"cashIn", Action::cashIn},
        {u"cashOut", Action::cashOut},
        {u"fee", Action::fee},
    };
    for (const auto& [name, action] : kNames)
        if (text == QStringView(name))
            return action;
    return std::nullopt;
}

enum class CostBasisMethod { fifo, lifo, averageCost, specificId };

std::optional<CostBasisMethod> parseCostBasisMethod(QStringView text) {
    if (text == u"fifo")
        return CostBasisMethod::fifo;
    if (text == u"lifo")
        return CostBasisMethod::lifo;
    if (text == u"averageCost")
        return CostBasisMethod::averageCost;
    if (text == u"specificId")
        return CostBasisMethod::specificId;
    return std::nullopt;
}

// The fields of an investment transaction that cash and holdings depend on.
struct Entry {
    QString id;
    std::optional<QString> securityId;
    LocalDate date;
    Action action = Action::buy;
    // Held as a raw count. For a stock split this is the ratio, not a number of shares.
    ShareQuantity shares;
    MoneyAmount pricePerShare;
    MoneyAmount commission;
    // When positive it takes precedence over shares times price and commission, for both the cash
    // and the opening cost of a lot.
    MoneyAmount totalAmount;
    CostBasisMethod method = CostBasisMethod::fifo;
    // Matched against Lot::id, which is the id of the transaction that opened the lot.
    std::optional<QString> specificLotId;
    QDateTime createdAt;
};

Entry readEntry(const SqlRow& row) {
    const RecordRowReader in(row, kUnreadableEntry);
    return Entry{
        .id = in.text("id"),
        .securityId = in.optionalText("security_id"),
        .date = in.date("date"),
        .action = in.enumeration("action", &parseAction),
        .shares = ShareQuantity::fromRaw(in.integer("shares")),
        .pricePerShare = in.money("price_per_share"),
        .commission = in.money("commission"),
        .totalAmount = in.money("total_amount"),
        .method = in.enumeration("cost_basis_method", &parseCostBasisMethod),
        .specificLotId = in.optionalText("specific_lot_id"),
        .createdAt = in.timestamp("created_at"),
    };
}

std::vector<Entry> fetchEntries(const QString& accountId, Connection& connection) {
    std::vector<Entry> entries;
    for (const SqlRow& row : connection.fetchAll(kAccountEntries, {accountId}))
        entries.push_back(readEntry(row));
    return entries;
}

// The sign is seen from the account's cash: positive is money in. A buy of 10 shares at 5.00 with
// 1.00 commission and no total gives -51.00; a sale with the same fields gives 49.00.
MoneyAmount cashEffect(const Entry& e) {
    switch (e.action) {
    case Action::dividend:
    case Action::interest:
    case Action::capGainShort:
    case Action::capGainLong:
    case Action::returnOfCapital:
    case Action::cashIn:
        return e.totalAmount;
    case Action::cashOut:
    case Action::fee:
        return e.totalAmount.negated();
    case Action::buy:
        // A total of zero or less counts as not entered.
        if (e.totalAmount.isPositive())
            return e.totalAmount.negated();
        return (e.shares.marketValue(e.pricePerShare) + e.commission).negated();
    case Action::sell:
        if (e.totalAmount.isPositive())
            return e.totalAmount;
        // A commission larger than the proceeds does not turn the sale into a cost: 5.00 of shares
        // with 8.00 commission gives zero, not -3.00.
        return std::max(e.shares.marketValue(e.pricePerShare) - e.commission, MoneyAmount::zero());
    case Action::reinvestDividend:
    case Action::stockSplit:
    case Action::addShares:
    case Action::removeShares:
        return MoneyAmount::zero();
    }
    // The switch names every action and has no default, so this is reached only by a value outside
    // the enumeration.
    return MoneyAmount::zero();
}

// numerator / denominator (denominator > 0) rounded half to even to a whole raw count. The
// operands are products of two raw counts, which 128 bits hold exactly.
std::int64_t roundedQuotient(__int128 numerator, __int128 denominator) {
    const bool negative = numerator < 0;
    // The negation is done on the unsigned type, where it is defined even for the most negative
    // value. Rounding then works on the magnitude, so it is symmetric around zero.
    const unsigned __int128 n =
        negative ? -static_cast<unsigned __int128>(numerator) : static_cast<unsigned __int128>(numerator);
    const auto d = static_cast<unsigned __int128>(denominator);
    unsigned __int128 q = n / d;
    const unsigned __int128 r = n % d;
    // Compares twice the remainder with the divisor to find the nearer side without fractions. 5 /
    // 2 leaves q = 2 with a tie and stays at 2 because 2 is even; 7 / 2 leaves q = 3 with a tie
    // and goes up to 4.
    if (2 * r > d || (2 * r == d && (q & 1) != 0))
        ++q;
    // The negative range of a 64-bit integer reaches one further than the positive, so the allowed
    // magnitude is one larger there.
    const auto limit = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (q > limit)
        throw std::overflow_error("The amount is too large to calculate with.");
    return negative ? static_cast<std::int64_t>(-q) : static_cast<std::int64_t>(q);
}

// One open tax lot while the history is replayed.
struct Lot {
    QString id;
    ShareQuantity shares;
    // The cost still attached to the remaining shares. Sales and returns of capital lower it; a
    // split leaves it alone.
    MoneyAmount basis;
};

using Lots = std::vector<Lot>;

// The commission is part of the cost, so 10 shares at 5.00 with 1.00 commission open at 51.00.
// Reinvested dividends and added shares get their basis here too, although they move no cash.
MoneyAmount openingCost(const Entry& e) {
    if (e.totalAmount.isPositive())
        return e.totalAmount;
    return e.shares.marketValue(e.pricePerShare) + e.commission;
}

// Lots are appended as the history is replayed, so the vector runs from oldest to newest. The
// first-in and last-in orders in relieve rely on that.
void openLot(Lots& lots, const Entry& e) {
    if (e.shares.rawValue() >= 1)
        lots.push_back(Lot{e.id, e.shares, openingCost(e)});
}

ShareQuantity totalShares(const Lots& lots) {
    ShareQuantity total;
    for (const Lot& lot : lots)
        total += lot.shares;
    return total;
}

// Shares leave the lots in the order of the method, each lot giving up the part of its basis that
// the relieved shares carry. Shares beyond those held are not relieved.
void relieve(Lots& lots, const Entry& e) {
    if (e.shares.rawValue() < 1 || lots.empty())
        return;

    // Only a list of indexes is rearranged. The lots themselves keep their opening order, which
    // the next sale needs, possibly with another method.
    std::vector<std::size_t> order(lots.size());
    for (std::size_t i = 0; i < lots.size(); ++i)
        order[i] = i;
    ShareQuantity toRelieve = e.shares;
    switch (e.method) {
    case CostBasisMethod::fifo:
        break;
    case CostBasisMethod::lifo:
        std::reverse(order.begin(), order.end());
        break;
    case CostBasisMethod::specificId: {
        // If no lot id is given, or the named lot is no longer open, the order stays oldest first.
        const auto named = std::find_if(lots.begin(), lots.end(),
                                        [&](const Lot& lot) { return e.specificLotId && lot.id == *e.specificLotId; });
        if (named != lots.end()) {
            const auto first = static_cast<std::size_t>(named - lots.begin());
            // Moves the one named index to the front and keeps the others in sequence: 0 1 2 3
            // with lot 2 named becomes 2 0 1 3. If that lot is too small for the sale, the rest
            // comes from the oldest lots.
            std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(first),
                        order.begin() + static_cast<std::ptrdiff_t>(first) + 1);
        }
        break;
    }
    case CostBasisMethod::averageCost: {
        // The lots keep their own bases; only the shares to relieve are capped at those held.
        const ShareQuantity held = totalShares(lots);
        if (!held.isPositive())
            return;
        toRelieve = std::min(held, e.shares);
        break;
    }
    }

    for (std::size_t index : order) {
        if (toRelieve.rawValue() < 1)
            break;
        Lot& lot = lots[index];
        // Also keeps the division below from getting a divisor of zero or less.
        if (!lot.shares.isPositive())
            continue;
        // Lots of 10 shares costing 100.00 and 5 costing 80.00, with 12 sold oldest first: the
        // first gives up 10 shares and 100.00, the second 2 shares and 32.00, leaving 3 shares at
        // 48.00. The cost part must be taken before the lot's shares are reduced, since it divides
        // by the count held until now. A lot taken whole gives up exactly its basis, with no
        // rounding remainder.
        const ShareQuantity take = std::min(lot.shares, toRelieve);
        const MoneyAmount costPart = MoneyAmount::fromRaw(
            roundedQuotient(static_cast<__int128>(lot.basis.rawValue()) * take.rawValue(), lot.shares.rawValue()));
        lot.shares = lot.shares - take;
        lot.basis -= costPart;
        toRelieve = toRelieve - take;
    }
    // Removed only after the loop, because the indexes in order refer to positions in the vector.
    std::erase_if(lots, [](const Lot& lot) { return lot.shares.rawValue() < 1; });
}

// Spreads the amount over the lots by share count, not by cost: 30.00 over lots of 10 and 5 shares
// lowers their bases by 20.00 and 10.00. Without open shares it changes nothing here, though
// cashEffect still counts the money.
void returnCapital(Lots& lots, const Entry& e) {
    if (e.totalAmount.rawValue() < 1 || lots.empty())
        return;
    const ShareQuantity held = totalShares(lots);
    if (held.rawValue() < 1)
        return;
    for (Lot& lot : lots) {
        const MoneyAmount share = MoneyAmount::fromRaw(
            roundedQuotient(static_cast<__int128>(e.totalAmount.rawValue()) * lot.shares.rawValue(), held.rawValue()));
        // A basis stops at zero. A lot with 5.00 left and a part of 8.00 ends at zero, and the
        // other 3.00 is not passed on to other lots.
        lot.basis -= std::min(share, lot.basis);
    }
}

// `shares` of a split holds the ratio: 2 for two-for-one.
void split(Lots& lots, const Entry& e) {
    // A ratio of zero or less is ignored, as it would wipe out or invert the holding.
    if (!e.shares.isPositive())
        return;
    const Decimal ratio = e.shares.decimalValue();
    // Only the share count changes, so the cost per share moves the other way: 10 shares costing
    // 100.00 at a ratio of 2 become 20 shares that still cost 100.00, or 5.00 each.
    for (Lot& lot : lots)
        lot.shares = lot.shares.scaled(ratio);
}

// Changes the lots in place by one entry, so entries must arrive in replay order.
void apply(Lots& lots, const Entry& e) {
    switch (e.action) {
    case Action::buy:
    case Action::reinvestDividend:
    case Action::addShares:
        openLot(lots, e);
        break;
    case Action::sell:
    case Action::removeShares:
        relieve(lots, e);
        break;
    case Action::returnOfCapital:
        returnCapital(lots, e);
        break;
    case Action::stockSplit:
        split(lots, e);
        break;
    // The remaining actions move only cash, which cashEffect accounts for.
    default:
        break;
    }
}

MoneyAmount holdingValue(const Lots& lots, const std::optional<MoneyAmount>& latestPrice) {
    ShareQuantity shares;
    MoneyAmount basis;
    for (const Lot& lot : lots) {
        if (!lot.shares.isPositive())
            continue;
        shares += lot.shares;
        basis += lot.basis;
    }
    // An empty holding is worth nothing whatever the price, and returning here keeps the average
    // cost below from dividing by zero.
    if (!shares.isPositive())
        return MoneyAmount::zero();
    // Without a known price a holding is worth what it cost: its average cost per share.
    const MoneyAmount price =
        latestPrice ? *latestPrice
                    : MoneyAmount::fromRaw(roundedQuotient(
                          static_cast<__int128>(basis.rawValue()) * ShareQuantity::kScale, shares.rawValue()));
    // A stored price of zero is still a known price and gives zero. The average cost is rounded to
    // a whole raw amount before it is multiplied back, so the result can differ slightly from the
    // basis.
    return shares.marketValue(price);
}

// An account id that is not stored gives an empty list, and so a snapshot with a zero total.
std::vector<QString> keptAccountIds(const std::optional<QString>& accountId, Connection& connection) {
    std::vector<QString> ids;
    const auto rows =
        accountId ? connection.fetchAll(kAccountById, {*accountId}) : connection.fetchAll(kOpenInvestmentAccounts);
    for (const SqlRow& row : rows)
        ids.push_back(row.text(u"id").value_or(QString()));
    return ids;
}

} // namespace

MoneyAmount InvestmentService::investmentCashDelta(const QString& accountId, Connection& connection) {
    MoneyAmount delta;
    // Entries without a security count here, whereas the holdings leave them out.
    for (const Entry& entry : fetchEntries(accountId, connection))
        delta += cashEffect(entry);
    return delta;
}

PortfolioSnapshot InvestmentService::buildSnapshot(const std::optional<QString>& accountId, const LocalDate& asOf,
                                                   Connection& connection) {
    // Used to drop entries whose security is not stored, so that they form no holding.
    QSet<QString> securities;
    for (const SqlRow& row : connection.fetchAll(kSecurityIds))
        securities.insert(row.text(u"id").value_or(QString()));

    std::map<QString, MoneyAmount> latestPrices;
    for (const SqlRow& row : connection.fetchAll(kLatestPrices, {asOf.isoString()})) {
        const RecordRowReader in(row, kUnreadablePrice);
        latestPrices[in.text("security_id")] = in.money("price");
    }

    // One holding per account and security. Each is replayed on its own, so only the order of a
    // holding's own transactions matters: by date, then the moment they were entered, then id.
    std::map<std::pair<QString, QString>, std::vector<Entry>> histories;
    for (const QString& id : keptAccountIds(accountId, connection))
        for (Entry& entry : fetchEntries(id, connection))
            if (entry.securityId && securities.contains(*entry.securityId))
                histories[{id, *entry.securityId}].push_back(std::move(entry));

    PortfolioSnapshot snapshot;
    for (auto& [key, entries] : histories) {
        // A sale placed before its buy would find no lots and relieve nothing, leaving the sold
        // shares in the value. The id settles the remaining ties, so the result does not depend on
        // the order in which rows were read.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.date, a.createdAt, a.id) < std::tie(b.date, b.createdAt, b.id);
        });
        // Starts empty for each holding, so a sale in one account cannot use up lots of the same
        // security in another.
        Lots lots;
        for (const Entry& entry : entries)
            apply(lots, entry);
        const auto price = latestPrices.find(key.second);
        snapshot.totalMarketValue +=
            holdingValue(lots, price == latestPrices.end() ? std::nullopt : std::optional(price->second));
    }
    return snapshot;
}

} // namespace ledra
