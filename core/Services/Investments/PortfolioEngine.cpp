/*
 * Turns an account owner's investment transactions into tax lots by replaying them in date order,
 * then prices the lots still open and derives positions, gains, returns, allocation and a
 * watchlist. A Replay object holds the state: transactions pass through apply, which changes the
 * lots of one holding and collects income, cash flows and realized gains. The replay has to finish
 * before results are read, because later transactions sell, split or reduce the lots that earlier
 * ones opened. The functions at the end each build one Replay, run it and take one result, and the
 * value-only ones leave out gains and cash flows.
 */
#include "Services/Investments/PortfolioEngine.h"

#include "Models/Values/Decimal.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ledra::PortfolioEngine {

namespace {

// Shown for gains whose account id is not among the input's accounts. Such gains are still
// reported, whereas valued() leaves that account's holdings out of every market value.
const QString kUnknownAccountName = QStringLiteral("Investment Account");

// Ids are hashed often (every transaction looks up its account, security and holding), so by a
// plain byte hash of their UTF-16 text.
struct IdHash {
    std::size_t operator()(const QString& id) const noexcept {
        return std::hash<std::u16string_view>()(
            std::u16string_view(reinterpret_cast<const char16_t*>(id.utf16()), static_cast<std::size_t>(id.size())));
    }
    // The factor makes the order of the two ids count, so swapping them normally gives a different
    // hash.
    std::size_t operator()(const std::pair<QString, QString>& key) const noexcept {
        return (*this)(key.first) * 31 + (*this)(key.second);
    }
};

// A string's data by address and length. Rows read together share their repeated ids' data, so the
// replay looks an id up by this first and hashes its text only for data it has not met.
struct TextRef {
    // The pointer does not own the text, so whoever stores a TextRef must also keep a string that
    // holds the data. Two strings with equal text in different buffers compare unequal; that costs
    // only a second lookup by text.
    const QChar* data = nullptr;
    qsizetype size = 0;

    explicit TextRef(const QString& text) : data(text.constData()), size(text.size()) {}
    bool operator==(const TextRef&) const = default;
};

struct TextRefHash {
    std::size_t operator()(const TextRef& ref) const noexcept {
        return std::hash<const void*>()(ref.data) ^ (static_cast<std::size_t>(ref.size) * 0x9E3779B97F4A7C15ULL);
    }
    std::size_t operator()(const std::pair<TextRef, TextRef>& key) const noexcept {
        return (*this)(key.first) * 31 + (*this)(key.second);
    }
};

// Leaves exact arithmetic, so it serves the cash flows behind the return measures, while money
// totals stay in MoneyAmount. A raw value equal to kScale gives 1.0.
double units(MoneyAmount amount) { return static_cast<double>(amount.rawValue()) / MoneyAmount::kScale; }

// part / whole x 100 as a double, taken from the exact quotient; zero for a zero whole.
double percentOf(MoneyAmount part, MoneyAmount whole) {
    // Avoids dividing by zero, for example for a position whose cost basis is nil. Otherwise 25 of
    // 200 gives 0.125 and so 12.5; a negative part gives a negative percentage.
    if (whole.isZero())
        return 0;
    return part.decimalValue().divided(whole.decimalValue(), 20, RoundingMode::halfEven).toDouble() * 100.0;
}

// One account's position in one security. Lots are appended in replay order, and income can build
// up with no lot open, since a dividend also creates a holding.
struct Holding {
    QString accountId;
    QString securityId;
    std::vector<MutableLot> lots;
    MoneyAmount income;
};

std::vector<SecurityPrice> sortedPrices(const EvaluationInput& input, const QString& securityId) {
    // A security without prices gives an empty list. The sort is stable, so of two prices with one
    // date the later in the input ends up last, and callers take the last as the latest.
    std::vector<SecurityPrice> prices = input.pricesBySecurityId.value(securityId);
    std::stable_sort(prices.begin(), prices.end(),
                     [](const SecurityPrice& a, const SecurityPrice& b) { return a.date < b.date; });
    return prices;
}

// Sorts the list by `before`. The service reads each account's transactions in date order, so the
// list is mostly a few ascending runs, and merging those costs far less than sorting afresh.
template <typename T, typename Before> void sortRuns(std::vector<T>& list, Before before) {
    constexpr std::size_t kMostRuns = 16;
    std::vector<std::size_t> ends;
    // Records where each ascending run ends: keys 1, 3, 5, 2, 4 give the ends 3 and 5. Each pass
    // moves on by at least one element, so the loop ends, and it gives up as soon as a 17th run is
    // found.
    for (auto run = list.begin(); run != list.end() && ends.size() <= kMostRuns;) {
        run = std::is_sorted_until(run, list.end(), before);
        ends.push_back(static_cast<std::size_t>(run - list.begin()));
    }
    // std::sort does not keep the order of equal elements, so `before` should tell apart all items
    // whose order matters.
    if (ends.size() > kMostRuns) {
        std::sort(list.begin(), list.end(), before);
        return;
    }
    // Before step i the first ends[i - 1] elements are already sorted, and the merge extends that
    // to ends[i]. An empty list or a single run needs no merge.
    for (std::size_t i = 1; i < ends.size(); ++i)
        std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(ends[i - 1]),
                           list.begin() + static_cast<std::ptrdiff_t>(ends[i]), before);
}

// The state of one evaluation. It keeps a reference to the input and pointers to its accounts and
// securities, so the input must outlive it and those two lists must not change meanwhile.
// Replaying twice on one object would apply the transactions twice.
class Replay {
public:
    // Value only: the holdings' lots alone are kept, no gain events or cash flows, which is all
    // their market value needs.
    Replay(const EvaluationInput& input, bool valueOnly) : m_input(input), m_valueOnly(valueOnly) {
        // emplace keeps the first entry, so of several accounts or securities with one id the
        // first in the input counts.
        for (const Account& account : input.accounts)
            m_accounts.emplace(account.id, &account);
        for (const Security& security : input.securities)
            m_securities.emplace(security.id, &security);
    }

    void run() {
        // The key is worked out once per transaction and stored beside the pointer, so sorting
        // neither recomputes it nor moves whole transactions.
        struct Keyed {
            ReplayKey key;
            const InvestmentTransaction* transaction;
        };
        std::vector<Keyed> order;
        order.reserve(m_input.transactions.size());
        for (const InvestmentTransaction& t : m_input.transactions)
            order.push_back(Keyed{replayKey(t), &t});
        // The id settles ties between transactions with the same day and creation time, which
        // makes the replay independent of the input's order. That matters because lots are
        // relieved in the state they have at that moment.
        const auto before = [](const Keyed& a, const Keyed& b) {
            if (a.key != b.key)
                return a.key < b.key;
            return a.transaction->id < b.transaction->id;
        };
        sortRuns(order, before);
        // A transaction adds at most one cash flow, so that bound is exact. The gains are an
        // estimate: a sale may touch several lots, and a return of capital can also yield a gain,
        // so the list may still grow.
        if (!m_valueOnly) {
            m_flows.reserve(order.size());
            m_gains.reserve(static_cast<std::size_t>(
                std::count_if(m_input.transactions.begin(), m_input.transactions.end(), [](const auto& t) {
                    return t.action == InvestmentAction::sell || t.action == InvestmentAction::capGainShort ||
                           t.action == InvestmentAction::capGainLong;
                })));
        }
        for (const Keyed& k : order)
            apply(*k.transaction);
    }

    // The same replay of transactions handed over in order; false, part way, at the first one that
    // comes before its predecessor.
    bool runInOrder(const TransactionFeed& feed) {
        // Holds copies of the last key and id, so the feed may reuse its transaction object
        // between calls. A null pointer from the feed ends the loop. After a false result part of
        // the transactions has been applied, and this object's results must not be used.
        std::optional<std::pair<ReplayKey, QString>> last;
        while (const InvestmentTransaction* t = feed()) {
            const ReplayKey key = replayKey(*t);
            // Only a step backwards is refused. A transaction with the same key and id as the one
            // before passes and is applied again.
            if (last && (key < last->first || (key == last->first && t->id < last->second)))
                return false;
            apply(*t);
            if (last) {
                last->first = key;
                last->second = t->id;
            } else {
                last.emplace(key, t->id);
            }
        }
        return true;
    }

    PortfolioSnapshot snapshot();
    MoneyAmount marketValue() const;
    QHash<QString, MoneyAmount> marketValuesByAccount() const;

private:
    QString accountName(const QString& accountId) const {
        const Account* account = find(m_accounts, accountId);
        return account ? account->name : kUnknownAccountName;
    }

    // Amounts are seen from the investor's pocket: negative is money put in, as for a purchase,
    // and positive is money received, as for a sale or dividend.
    void flow(const LocalDate& date, MoneyAmount amount) {
        if (!m_valueOnly)
            m_flows.push_back(CashFlow{date, units(amount)});
    }

    void gain(RealizedGainEvent event) {
        if (!m_valueOnly)
            m_gains.push_back(std::move(event));
    }

    // Finds the holding of the transaction's account and security or creates an empty one. The
    // transaction must have a security id; apply calls this only after it has found the security.
    Holding& holding(const InvestmentTransaction& t) {
        const std::pair<TextRef, TextRef> ref(TextRef(t.accountId), TextRef(*t.securityId));
        if (const auto seen = m_holdingByRef.find(ref); seen != m_holdingByRef.end())
            return *seen->second.holding;
        auto key = std::make_pair(t.accountId, *t.securityId);
        // Reached when these buffers are new, though the same ids may have come before in other
        // buffers. The lookup by text then leads to the existing holding, so one holding can have
        // several entries in m_holdingByRef.
        auto it = m_holdings.find(key);
        if (it == m_holdings.end())
            it = m_holdings.emplace(std::move(key), Holding{t.accountId, *t.securityId, {}, {}}).first;
        // Copies of a QString share its data, so the stored copies hold the very buffers that ref
        // points at. The pointer to the holding stays valid because unordered_map does not move
        // its elements when it grows.
        m_holdingByRef.emplace(ref, SeenHolding{t.accountId, *t.securityId, &it->second});
        return it->second;
    }

    const Security* security(const QString& id) {
        const TextRef ref(id);
        if (const auto seen = m_securityByRef.find(ref); seen != m_securityByRef.end())
            return seen->second.second;
        // A null result is remembered as well, so an id that is not in the input is searched by
        // text once per buffer.
        const Security* found = find(m_securities, id);
        m_securityByRef.emplace(ref, std::make_pair(id, found));
        return found;
    }

    void addIncome(Holding& h, MoneyAmount amount) {
        h.income += amount;
        m_totalIncome += amount;
    }

    // Shares below the smallest unit open no lot, but the holding made by the caller remains.
    void openLot(Holding& h, const InvestmentTransaction& t, MoneyAmount cost, bool espp) {
        if (t.shares.rawValue() < 1)
            return;
        h.lots.push_back(MutableLot{.id = t.id,
                                    .acquiredDate = t.date,
                                    .remainingShares = t.shares,
                                    .remainingCostBasis = cost,
                                    .isESPP = espp,
                                    .esppOfferingDate = t.esppOfferingDate,
                                    .esppOfferingFMV = t.esppOfferingFMV,
                                    .esppPurchaseFMV = t.esppPurchaseFMV});
        // Counted when the lot is opened and not lowered by later sales, unlike the savings that
        // openLotOf works out for the shares that remain.
        if (espp)
            m_esppSavings += t.esppDiscountSavings();
    }

    // An event without a cost: the whole amount is both proceeds and gain. The suffix sets the id
    // apart from the transaction's own, so "t1" with "_cgst" becomes "t1_cgst".
    RealizedGainEvent bareEvent(const InvestmentTransaction& t, const Security& security, const char* suffix,
                                LocalDate acquired, MoneyAmount amount, HoldingTerm term) const {
        return RealizedGainEvent{.id = t.id + QLatin1String(suffix),
                                 .accountId = t.accountId,
                                 .accountName = accountName(t.accountId),
                                 .security = security,
                                 .acquiredDate = acquired,
                                 .soldDate = t.date,
                                 .proceeds = amount,
                                 .realizedGain = amount,
                                 .term = term};
    }

    void relieve(Holding& h, const InvestmentTransaction& t, const Security& security, MoneyAmount proceeds,
                 bool record) {
        if (t.shares.rawValue() < 1)
            return;
        // The lots are reduced either way; the flag only decides whether gains are recorded.
        // Account name and security are filled in only when recording, which spares the copies in
        // a value-only replay.
        record = record && !m_valueOnly;
        ReliefContext context{.txId = t.id, .soldDate = t.date, .recordRealizedGains = record};
        if (record) {
            context.accountId = t.accountId;
            context.accountName = accountName(t.accountId);
            context.security = security;
        }
        for (RealizedGainEvent& event :
             disposeLots(h.lots, t.shares, proceeds, t.costBasisMethod, t.specificLotId, context))
            m_gains.push_back(std::move(event));
    }

    void apply(const InvestmentTransaction& t) {
        // Null both for a transaction without a security and for one whose security is not in the
        // input. The cash flow is recorded in most cases below even so, but no holding is touched.
        const Security* security = t.securityId ? this->security(*t.securityId) : nullptr;
        switch (t.action) {
        case InvestmentAction::buy: {
            const MoneyAmount cost = t.derivedCost();
            flow(t.date, -cost);
            if (security)
                openLot(holding(t), t, cost, t.isESPP);
            break;
        }
        case InvestmentAction::sell: {
            const MoneyAmount proceeds = t.derivedNetProceeds();
            flow(t.date, proceeds);
            if (security)
                relieve(holding(t), t, *security, proceeds, true);
            break;
        }
        case InvestmentAction::dividend:
            // A dividend paid out is both a cash flow to the investor and income of the holding;
            // the lots and their basis stay as they are.
            flow(t.date, t.totalAmount);
            if (security)
                addIncome(holding(t), t.totalAmount);
            break;
        // No cash flow, since the money never leaves the investment. A cost of 50 opens a lot with
        // a basis of 50 and adds 50 to income, so the growth is not mistaken for money newly put
        // in.
        case InvestmentAction::reinvestDividend:
            if (security && t.shares.rawValue() >= 1) {
                const MoneyAmount cost = t.derivedCost();
                Holding& h = holding(t);
                openLot(h, t, cost, false);
                addIncome(h, cost);
            }
            break;
        case InvestmentAction::interest:
            // Interest without a security is earned on cash: it counts as income but not as a flow
            // of the investments. Interest on a security counts as both once the security is
            // found.
            if (t.securityId)
                flow(t.date, t.totalAmount);
            if (security)
                addIncome(holding(t), t.totalAmount);
            else if (!t.securityId)
                m_totalIncome += t.totalAmount;
            break;
        case InvestmentAction::capGainShort:
        case InvestmentAction::capGainLong: {
            flow(t.date, t.totalAmount);
            if (!security)
                break;
            addIncome(holding(t), t.totalAmount);
            // The action alone decides the term, not how long the lots were held, and the event's
            // acquisition and sale dates are both the day of the distribution.
            const bool isShort = t.action == InvestmentAction::capGainShort;
            gain(bareEvent(t, *security, isShort ? "_cgst" : "_cglt", t.date, t.totalAmount,
                           isShort ? HoldingTerm::shortTerm : HoldingTerm::longTerm));
            break;
        }
        case InvestmentAction::returnOfCapital: {
            flow(t.date, t.totalAmount);
            if (!security || !t.totalAmount.isPositive())
                break;
            Holding& h = holding(t);
            // The gain is dated from the first lot in the list, or from the transaction's own day
            // when there is none. With one lot of basis 30, a return of 50 uses up the 30 and
            // leaves 20 as the gain.
            const LocalDate acquired = h.lots.empty() ? t.date : h.lots.front().acquiredDate;
            const MoneyAmount beyondBasis = returnCapital(h.lots, t.totalAmount);
            // Whatever the bases cannot absorb is a gain of that day, as a holding without lots is.
            if (beyondBasis.rawValue() >= 1)
                gain(bareEvent(t, *security, "_roc", acquired, beyondBasis, HoldingTerm::longTerm));
            break;
        }
        case InvestmentAction::stockSplit:
            // A split moves no money and brings no income, so only the lots change.
            if (security)
                splitLots(holding(t).lots, t.shares);
            break;
        case InvestmentAction::addShares: {
            // Shares brought in count as money put in at their value, otherwise the return would
            // treat them as profit. The stated total takes precedence over the gross value, while
            // the lot's basis comes from derivedCost and may differ from the flow.
            const MoneyAmount value = t.totalAmount.isPositive() ? t.totalAmount : t.grossValue();
            if (value.isPositive())
                flow(t.date, -value);
            if (security)
                openLot(holding(t), t, t.derivedCost(), false);
            break;
        }
        case InvestmentAction::removeShares: {
            // The counterpart of addShares: the value counts as money received, but the shares
            // leave the lots with zero proceeds and no recorded gain, because nothing was sold.
            const MoneyAmount value = t.totalAmount.isPositive() ? t.totalAmount : t.grossValue();
            if (value.isPositive())
                flow(t.date, value);
            if (security)
                relieve(holding(t), t, *security, MoneyAmount::zero(), false);
            break;
        }
        case InvestmentAction::fee:
            // Lowers the return as money put in, without changing any lot's basis or the income.
            flow(t.date, -t.totalAmount);
            break;
        // Moving cash affects neither lots nor returns here; the cash totals come from the
        // balances given in the input.
        case InvestmentAction::cashIn:
        case InvestmentAction::cashOut:
            break;
        }
    }

    template <typename T>
    static const T* find(const std::unordered_map<QString, const T*, IdHash>& map, const QString& id) {
        const auto it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }

    // A holding with open lots, its account and security in the input, and the price it is valued at.
    struct Valued {
        const Account* account = nullptr;
        const Security* security = nullptr;
        // Points into the holding's own lots, so it holds only until those lots change.
        std::vector<const MutableLot*> open;
        ShareQuantity shares;
        MoneyAmount basis;
        std::vector<SecurityPrice> prices; // date ascending
        MoneyAmount price;                 // the latest price, else the average cost per share
    };
    [[nodiscard]] std::optional<Valued> valued(const Holding& h) const;

    const EvaluationInput& m_input;
    bool m_valueOnly = false;
    std::unordered_map<QString, const Account*, IdHash> m_accounts;
    std::unordered_map<QString, const Security*, IdHash> m_securities;
    std::unordered_map<std::pair<QString, QString>, Holding, IdHash> m_holdings; // by account id and security id
    // The same lookups by the ids' data. Each entry keeps a copy of its strings, so their data
    // (and with it the address) stays theirs while the replay lasts, even for transactions handed
    // over one at a time.
    struct SeenHolding {
        QString accountId;
        QString securityId;
        Holding* holding = nullptr;
    };
    std::unordered_map<std::pair<TextRef, TextRef>, SeenHolding, TextRefHash> m_holdingByRef;
    std::unordered_map<TextRef, std::pair<QString, const Security*>, TextRefHash> m_securityByRef;
    // Stays empty in a value-only replay. snapshot() moves this list and m_flows out, so it can be
    // called just once per replay.
    std::vector<RealizedGainEvent> m_gains;
    std::vector<CashFlow> m_flows;
    MoneyAmount m_totalIncome;
    MoneyAmount m_esppSavings;
};

OpenTaxLot openLotOf(const MutableLot& lot, const Account& account, const Security& security, MoneyAmount price,
                     const LocalDate& asOf) {
    OpenTaxLot open{.id = lot.id,
                    .accountId = account.id,
                    .accountName = account.name,
                    .security = security,
                    .acquiredDate = lot.acquiredDate,
                    .remainingShares = lot.remainingShares,
                    .costBasis = lot.remainingCostBasis,
                    .marketPrice = price,
                    .marketValue = lot.remainingShares.marketValue(price),
                    .holdingTerm = holdingTerm(lot.acquiredDate, asOf),
                    .isESPP = lot.isESPP,
                    .esppOfferingDate = lot.esppOfferingDate,
                    .esppOfferingFMV = lot.esppOfferingFMV,
                    .esppPurchaseFMV = lot.esppPurchaseFMV};
    open.unrealizedGain = open.marketValue - open.costBasis;
    if (lot.isESPP) {
        // Based on the shares still held: 10 shares with a purchase value of 20 each and a basis
        // of 170 give savings of 30. The result does not drop below zero when the basis exceeds
        // that value.
        if (lot.esppPurchaseFMV && lot.esppPurchaseFMV->isPositive())
            open.esppDiscountSavings = std::max(
                lot.remainingShares.marketValue(*lot.esppPurchaseFMV) - lot.remainingCostBasis, MoneyAmount::zero());
        open.esppQualifyingDate = esppQualifyingDate(lot.acquiredDate, lot.esppOfferingDate);
        // On the qualifying date itself the lot does not qualify yet; it does from the day after.
        open.esppIsQualifying = *open.esppQualifyingDate < asOf;
    }
    return open;
}

// The events by sale date descending, those of one date in the order they were created. The
// replay creates them in date order, so reversing the whole list and then each run of equal dates
// back is enough, in place.
std::vector<RealizedGainEvent> newestFirst(std::vector<RealizedGainEvent> events) {
    const auto byDate = [](const RealizedGainEvent& a, const RealizedGainEvent& b) { return a.soldDate < b.soldDate; };
    // The reversal below relies on ascending dates. If they are not, a stable sort gives the same
    // order at a higher cost.
    if (!std::is_sorted(events.begin(), events.end(), byDate)) {
        std::stable_sort(events.begin(), events.end(), [](const RealizedGainEvent& a, const RealizedGainEvent& b) {
            return a.soldDate > b.soldDate;
        });
        return events;
    }
    std::reverse(events.begin(), events.end());
    // Events a and b of day 1 and c of day 2 become c, b, a after the full reversal; turning the
    // run of day 1 back gives c, a, b.
    for (auto run = events.begin(); run != events.end();) {
        const auto end =
            std::find_if(run, events.end(), [&](const RealizedGainEvent& e) { return e.soldDate != run->soldDate; });
        std::reverse(run, end);
        run = end;
    }
    return events;
}

// Expects prices in ascending date order, as sortedPrices returns them. A single price leaves the
// previous price unset, and without prices the latest price and its date are unset too.
WatchlistEntry entryOf(const Security& security, const std::vector<SecurityPrice>& prices) {
    WatchlistEntry entry{.security = security};
    if (!prices.empty()) {
        entry.latestPrice = prices.back().price;
        entry.latestPriceDate = prices.back().date;
    }
    if (prices.size() >= 2)
        entry.previousPrice = prices[prices.size() - 2].price;
    return entry;
}

void addMeasures(PortfolioSnapshot& s, std::vector<CashFlow> flows, const LocalDate& asOf) {
    // Treats the remaining holdings as if sold on the evaluation date, so that the flows close.
    // The total market value must therefore be set before this function is called, and the flows
    // are taken by value because one is added.
    if (s.totalMarketValue.rawValue() >= 1)
        flows.push_back(CashFlow{asOf, units(s.totalMarketValue)});
    if (!flows.empty()) {
        const LocalDate earliest =
            std::min_element(flows.begin(), flows.end(), [](const CashFlow& a, const CashFlow& b) {
                return a.date < b.date;
            })->date;
        // A first flow dated after the evaluation date would give a negative span, so it is held
        // at zero.
        s.historySpanDays = std::max<std::int64_t>(earliest.daysUntil(asOf), 0);
    }
    double invested = 0;
    double returned = 0;
    // Splits the flows by sign. With 1000 bought, 50 received in dividends and 1100 still held,
    // invested is 1000 and returned is 1150, a return of 15 percent.
    for (const CashFlow& f : flows)
        (f.amount < 0 ? invested : returned) += f.amount < 0 ? -f.amount : f.amount;
    // Without money put in there is nothing to measure against, and the total return keeps its
    // default.
    if (invested > 0.000001)
        s.totalReturnPercent = (returned - invested) / invested * 100.0;
    // Annualizing a shorter history would blow up small movements, so under 365 days the figure
    // stays unset.
    if (s.historySpanDays >= 365)
        s.annualizedReturnXIRR = computeXIRR(flows);
}

// Gives nothing for a holding that is sold out or whose account or security is not in the input.
// Every market value goes through here, so the snapshot and the value-only totals leave out the
// same holdings.
std::optional<Replay::Valued> Replay::valued(const Holding& h) const {
    Valued v;
    for (const MutableLot& lot : h.lots)
        if (lot.remainingShares.isPositive())
            v.open.push_back(&lot);
    if (v.open.empty())
        return std::nullopt;
    v.account = find(m_accounts, h.accountId);
    v.security = find(m_securities, h.securityId);
    if (!v.account || !v.security)
        return std::nullopt;
    v.prices = sortedPrices(m_input, h.securityId);
    for (const MutableLot* lot : v.open) {
        v.shares += lot->remainingShares;
        v.basis += lot->remainingCostBasis;
    }
    // Without a price the holding is valued at cost: a basis of 100 for 10 shares gives 10 per
    // share, so it shows about no unrealized gain instead of a total loss.
    v.price = v.prices.empty() ? amountPerShare(v.basis, v.shares) : v.prices.back().price;
    return v;
}

// Securities only, without cash. Each holding is valued as a whole, as in snapshot(), so both give
// the same total.
MoneyAmount Replay::marketValue() const {
    MoneyAmount total;
    for (const auto& [key, h] : m_holdings)
        if (const std::optional<Valued> v = valued(h))
            total += v->shares.marketValue(v->price);
    return total;
}

QHash<QString, MoneyAmount> Replay::marketValuesByAccount() const {
    // A new entry starts at zero. Accounts without a valued holding do not appear, so callers must
    // treat a missing account as zero.
    QHash<QString, MoneyAmount> totals;
    for (const auto& [key, h] : m_holdings)
        if (const std::optional<Valued> v = valued(h))
            totals[h.accountId] += v->shares.marketValue(v->price);
    return totals;
}

// Each item's place in the order of its text, equal texts sharing one: lots sort by these
// integers instead of comparing symbols and account ids again and again.
template <typename T> std::unordered_map<const T*, std::size_t> ranksBy(const std::vector<T>& items, QString T::*text) {
    // Texts B, A, B get the ranks 1, 0, 1. The ranks are keyed by the items' addresses, so the
    // list must not be changed while they are in use.
    std::vector<const T*> sorted;
    sorted.reserve(items.size());
    for (const T& item : items)
        sorted.push_back(&item);
    std::sort(sorted.begin(), sorted.end(), [&](const T* a, const T* b) { return a->*text < b->*text; });
    std::unordered_map<const T*, std::size_t> ranks;
    std::size_t rank = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i - 1]->*text != sorted[i]->*text)
            ++rank;
        ranks.emplace(sorted[i], rank);
    }
    return ranks;
}

PortfolioSnapshot Replay::snapshot() {
    PortfolioSnapshot s;
    // Indexed by the numeric value of AssetClass, so those values must run from zero without gaps
    // below the number of classes.
    std::array<MoneyAmount, allAssetClasses().size()> byClass{};
    // The pointers in Valued refer to elements of these same input lists, which is why the at()
    // calls below find a rank for each of them.
    const std::unordered_map<const Security*, std::size_t> symbolRanks = ranksBy(m_input.securities, &Security::symbol);
    const std::unordered_map<const Account*, std::size_t> accountRanks = ranksBy(m_input.accounts, &Account::id);
    // Every position's lots, in the order the positions were made, by what they sort on: the
    // acquisition date, then the symbol, then the account.
    struct LotOrder {
        LocalDate acquired;
        std::size_t symbol = 0;
        std::size_t account = 0;
        std::size_t position = 0;
        std::size_t lot = 0;
    };
    std::vector<LotOrder> lots;
    // The map's order is unspecified, so everything built from this loop is sorted afterwards.
    for (const auto& [key, h] : m_holdings) {
        const std::optional<Valued> v = valued(h);
        if (!v)
            continue;
        const Account* account = v->account;
        const Security* security = v->security;
        const std::vector<SecurityPrice>& prices = v->prices;
        const ShareQuantity shares = v->shares;
        const MoneyAmount basis = v->basis;
        const MoneyAmount price = v->price;
        HoldingPosition position{.accountId = account->id,
                                 .accountName = account->name,
                                 .security = *security,
                                 .totalShares = shares,
                                 .latestPrice = price,
                                 .marketValue = shares.marketValue(price),
                                 .costBasis = basis,
                                 .incomeReceived = h.income};
        if (!prices.empty())
            position.latestPriceDate = prices.back().date;
        position.unrealizedGain = position.marketValue - basis;
        position.unrealizedGainPercent = percentOf(position.unrealizedGain, basis);
        position.openLots.reserve(v->open.size());
        const std::size_t symbol = symbolRanks.at(security);
        const std::size_t accountRank = accountRanks.at(account);
        // The position is not in s.holdings yet, so the list's current size is the index it is
        // about to get; likewise for the lot within the position.
        for (const MutableLot* lot : v->open) {
            lots.push_back(
                LotOrder{lot->acquiredDate, symbol, accountRank, s.holdings.size(), position.openLots.size()});
            position.openLots.push_back(openLotOf(*lot, *account, *security, price, m_input.asOfDate));
        }
        byClass[static_cast<std::size_t>(security->assetClass)] += position.marketValue;
        s.holdings.push_back(std::move(position));
    }
    // Copied once from the positions, before these are sorted: the lots are large values.
    std::stable_sort(lots.begin(), lots.end(), [](const LotOrder& a, const LotOrder& b) {
        if (a.acquired != b.acquired)
            return a.acquired < b.acquired;
        if (a.symbol != b.symbol)
            return a.symbol < b.symbol;
        // Lots still equal, such as two purchases of one holding on the same day, keep their
        // replay order because the sort is stable.
        return a.account < b.account;
    });
    s.openLots.reserve(lots.size());
    for (const LotOrder& lot : lots)
        s.openLots.push_back(s.holdings[lot.position].openLots[lot.lot]);

    // Equal values show in a fixed order: by symbol, then account.
    std::sort(s.holdings.begin(), s.holdings.end(), [](const HoldingPosition& a, const HoldingPosition& b) {
        if (a.marketValue != b.marketValue)
            return a.marketValue > b.marketValue;
        if (a.security.symbol != b.security.symbol)
            return a.security.symbol < b.security.symbol;
        return a.accountId < b.accountId;
    });
    s.realizedGains = newestFirst(std::move(m_gains));

    for (const HoldingPosition& p : s.holdings) {
        s.totalMarketValue += p.marketValue;
        s.totalCostBasis += p.costBasis;
    }
    for (auto it = m_input.cashBalancesByAccountId.cbegin(); it != m_input.cashBalancesByAccountId.cend(); ++it)
        s.totalCashBalance += it.value();
    // Cash raises the portfolio's value but stays out of the unrealized gain, which compares only
    // market value and basis of the holdings.
    s.totalPortfolioValue = s.totalMarketValue + s.totalCashBalance;
    s.totalUnrealizedGain = s.totalMarketValue - s.totalCostBasis;
    s.totalUnrealizedGainPercent = percentOf(s.totalUnrealizedGain, s.totalCostBasis);
    for (const RealizedGainEvent& e : s.realizedGains) {
        (e.term == HoldingTerm::shortTerm ? s.shortTermRealizedGain : s.longTermRealizedGain) +=
            e.adjustedCapitalGain();
        s.totalESPPOrdinaryIncomeRealized += e.esppOrdinaryIncome;
        s.totalESPPBasisAdjustment += e.esppForm8949BasisAdjustment;
    }
    s.totalIncome = m_totalIncome;
    s.totalESPPDiscountSavings = m_esppSavings;
    addMeasures(s, std::move(m_flows), m_input.asOfDate);

    // Cash balances join any securities classed as cash. A total that is not positive adds nothing
    // to the allocation, though it still counts in the portfolio value.
    if (s.totalCashBalance.rawValue() >= 1)
        byClass[static_cast<std::size_t>(AssetClass::cash)] += s.totalCashBalance;
    // Shares are taken of the positive classes alone, so the slices add up to 100 apart from
    // rounding: 600, 300 and 100 give 60, 30 and 10 percent.
    MoneyAmount allocated;
    for (MoneyAmount amount : byClass)
        if (amount.isPositive())
            allocated += amount;
    for (AssetClass assetClass : allAssetClasses()) {
        const MoneyAmount amount = byClass[static_cast<std::size_t>(assetClass)];
        if (amount.isPositive())
            s.allocation.push_back(AssetAllocationSlice{assetClass, amount, percentOf(amount, allocated)});
    }
    // Classes of equal value keep the order of allAssetClasses().
    std::stable_sort(
        s.allocation.begin(), s.allocation.end(),
        [](const AssetAllocationSlice& a, const AssetAllocationSlice& b) { return a.marketValue > b.marketValue; });

    // Depends on the security's flag alone, so a watched security is listed whether or not it is
    // held.
    std::vector<const Security*> watched;
    for (const Security& security : m_input.securities)
        if (security.isWatchlist)
            watched.push_back(&security);
    std::stable_sort(watched.begin(), watched.end(),
                     [](const Security* a, const Security* b) { return a->symbol < b->symbol; });
    for (const Security* security : watched)
        s.watchlist.push_back(entryOf(*security, sortedPrices(m_input, security->id)));
    return s;
}

} // namespace

PortfolioSnapshot evaluate(const EvaluationInput& input) {
    Replay replay(input, false);
    replay.run();
    return replay.snapshot();
}

// Empties the caller's transactions. That is possible because lots, gains and flows hold copies of
// what they need, and snapshot() reads only the input's other lists. Swapping with an empty vector
// releases the memory, which clear() would not.
PortfolioSnapshot evaluate(EvaluationInput&& input) {
    Replay replay(input, false);
    replay.run();
    // Replayed, the transactions are needed no more: their memory can serve the snapshot's lists.
    std::vector<InvestmentTransaction>().swap(input.transactions);
    return replay.snapshot();
}

// The day is counted from 1970-01-01, so 1970-01-02 gives 1. A transaction without a valid
// creation time gets the smallest value and comes first within its day.
ReplayKey replayKey(const InvestmentTransaction& t) {
    return ReplayKey{LocalDate(1970, 1, 1).daysUntil(t.date),
                     t.createdAt.isValid() ? t.createdAt.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min()};
}

// Reads the transactions from the feed and not from the input, so they need not all be in memory
// together. No result means they came out of order, and the caller has to evaluate them another
// way.
std::optional<PortfolioSnapshot> evaluateInOrder(const EvaluationInput& input, const TransactionFeed& feed) {
    Replay replay(input, false);
    if (!replay.runInOrder(feed))
        return std::nullopt;
    return replay.snapshot();
}

// Uses the value-only replay: sales still reduce the lots, but no gain events or flows are
// collected.
MoneyAmount totalMarketValue(const EvaluationInput& input) {
    Replay replay(input, true);
    replay.run();
    return replay.marketValue();
}

QHash<QString, MoneyAmount> marketValuesByAccount(const EvaluationInput& input) {
    Replay replay(input, true);
    replay.run();
    return replay.marketValuesByAccount();
}

} // namespace ledra::PortfolioEngine
