/*
 * Fills the securities, prices and investment transactions from one seeded generator, with one
 * prepared insert per table. The closes are walked first and kept in memory, because a transaction
 * takes its price from the close of its own security and day. Securities are written before the
 * prices and transactions that name their ids. The draws share one generator, so adding, removing
 * or reordering one changes the values drawn after it.
 */
#include "support/LargeInvestmentData.h"

#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/Security.h"
#include "Models/Investments/SecurityPrice.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/Connection.h"

#include <QStringList>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <random>

namespace ledra::bench {

namespace {

constexpr std::uint32_t kSeed = 20'241'231;
constexpr LocalDate kFirstDay(2010, 1, 1);
// Fifteen years of 365 days plus the leap days of 2012, 2016, 2020 and 2024 make 5,479, so day
// offsets run from 0 to 5,478.
constexpr std::int64_t kDaySpan = 5479; // to 2024-12-31, as the register

// An INSERT of every column of the record, in the order of its column list.
template <typename Record> Statement insertStatement(Connection& connection) {
    QStringList names;
    QStringList places;
    for (const char* column : Record::Columns::all) {
        names << QString::fromLatin1(column);
        // The size is read before the append, so the places start at ?1, the index insert() starts
        // binding from.
        places << QStringLiteral("?%1").arg(places.size() + 1);
    }
    return connection.prepareUncached(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QString::fromLatin1(Record::kTableName), names.join(u", "), places.join(u", ")));
}

// Walks the same column list as insertStatement(), so the statement has to be one prepared for the
// same Record.
template <typename Record> void insert(Statement& statement, const Record& record) {
    const SqlRow row = record.toRow();
    int index = 1;
    for (const char* column : Record::Columns::all)
        statement.bind(index++, row.value(QString::fromLatin1(column)));
    statement.run();
    statement.reset();
}

// Weights are relative. Those in the table add up to 1,000, so 20,000 transactions hold about
// 6,800 buys (340) and 40 stock splits (2).
struct ActionWeight {
    InvestmentAction action;
    int weight;
};

// Every action, weighted roughly as a long-lived brokerage account sees them.
constexpr std::array<ActionWeight, 14> kActions = {{
    {InvestmentAction::buy, 340},
    {InvestmentAction::sell, 120},
    {InvestmentAction::dividend, 150},
    {InvestmentAction::reinvestDividend, 100},
    {InvestmentAction::interest, 40},
    {InvestmentAction::capGainShort, 20},
    {InvestmentAction::capGainLong, 30},
    {InvestmentAction::returnOfCapital, 20},
    {InvestmentAction::stockSplit, 2},
    {InvestmentAction::addShares, 30},
    {InvestmentAction::removeShares, 20},
    {InvestmentAction::cashIn, 50},
    {InvestmentAction::cashOut, 30},
    {InvestmentAction::fee, 48},
}};

} // namespace

// When transactions are asked for, there must be at least one security and one account id: the
// security index is drawn from 0 to securityCount - 1, and the account is picked by a remainder
// over the id count.
void LargeInvestmentData::populate(Connection& connection, const std::vector<QString>& investmentAccountIds,
                                   const Scale& scale) {
    std::mt19937 random(kSeed);
    const auto between = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const QDateTime created(QDate(2010, 1, 1), QTime(9, 0), QTimeZone::utc());

    std::vector<Security> securities;
    Statement securityRows = insertStatement<Security>(connection);
    for (int i = 0; i < scale.securityCount; ++i) {
        const auto type = static_cast<SecurityType>(i % 4);
        const auto assetClass = static_cast<AssetClass>(i % 6);
        securities.push_back(Security::make(newRecordId(), QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0')),
                                            QStringLiteral("Security %1").arg(i), type, assetClass,
                                            QStringLiteral("USD"), i % 10 == 0, std::nullopt, created));
        insert(securityRows, securities.back());
    }

    // A weekday close for every security over the whole span, as a random walk from 20 to 200.
    std::vector<std::vector<std::int64_t>> closes(securities.size(), std::vector<std::int64_t>(kDaySpan, 0));
    Statement priceRows = insertStatement<SecurityPrice>(connection);
    for (std::size_t s = 0; s < securities.size(); ++s) {
        double price = static_cast<double>(between(20, 200));
        std::normal_distribution<double> step(0.0003, 0.015);
        for (std::int64_t d = 0; d < kDaySpan; ++d) {
            const LocalDate date = kFirstDay.addingDays(d);
            // Each day moves the price by a normal step around +0.03% with a deviation of 1.5%;
            // the lower bound of 1.0 keeps the walk positive.
            price = std::max(1.0, price * (1.0 + step(random)));
            // The raw amount counts ten-thousandths, so a price of 123.4567 is kept as 1,234,567.
            closes[s][static_cast<std::size_t>(d)] = static_cast<std::int64_t>(std::llround(price * 10'000));
            const int weekday =
                QDate(static_cast<int>(date.year), static_cast<int>(date.month), static_cast<int>(date.day))
                    .dayOfWeek();
            // Qt numbers Saturday 6 and Sunday 7. The close is stored before this test, so a
            // transaction dated on a weekend still finds its price although no price row is
            // written.
            if (weekday >= 6)
                continue;
            insert(priceRows, SecurityPrice{.id = newRecordId(),
                                            .securityId = securities[s].id,
                                            .date = date,
                                            .price = MoneyAmount::fromRaw(closes[s][static_cast<std::size_t>(d)]),
                                            .source = QStringLiteral("yahoo")});
        }
    }

    std::vector<double> weights;
    for (const ActionWeight& a : kActions)
        weights.push_back(a.weight);
    std::discrete_distribution<std::size_t> pickAction(weights.begin(), weights.end());
    Statement transactionRows = insertStatement<InvestmentTransaction>(connection);
    std::vector<QString> lotIds;
    for (int i = 0; i < scale.transactionCount; ++i) {
        // Spreads the transactions evenly with up to three days of jitter: of 20,000, number
        // 10,000 lands on offset 2,739 to 2,742. The minimum keeps the last ones inside the closes
        // array.
        const std::int64_t day =
            std::min<std::int64_t>(kDaySpan - 1, i * kDaySpan / scale.transactionCount + between(0, 3));
        const auto s = static_cast<std::size_t>(between(0, scale.securityCount - 1));
        const InvestmentAction action = kActions[pickAction(random)].action;
        InvestmentTransaction t;
        t.id = newRecordId();
        t.accountId = investmentAccountIds[static_cast<std::size_t>(i) % investmentAccountIds.size()];
        t.date = kFirstDay.addingDays(day);
        t.action = action;
        t.costBasisMethod = static_cast<CostBasisMethod>(between(0, 3));
        t.createdAt = t.updatedAt = created.addSecs(i);
        if (requiresSecurity(action) || (action == InvestmentAction::interest && i % 2 == 0))
            t.securityId = securities[s].id;
        const MoneyAmount close = MoneyAmount::fromRaw(closes[s][static_cast<std::size_t>(day)]);
        if (action == InvestmentAction::stockSplit) {
            // A split gets one of two share values with even odds; price, commission and total
            // keep their defaults.
            t.shares = ShareQuantity::fromRaw(between(0, 1) == 0 ? 200'000'000 : 150'000'000);
        } else if (usesShares(action)) {
            t.shares = ShareQuantity::fromRaw(between(1, 4'000) * 2'500'000); // up to 100 shares in quarters
            t.pricePerShare = close;
            t.commission = MoneyAmount::cents(between(0, 1) * 495);
            // Shares, price and commission are set first because the derived totals are computed
            // from the record itself.
            t.totalAmount = action == InvestmentAction::sell ? t.derivedNetProceeds() : t.derivedCost();
            if (action == InvestmentAction::removeShares)
                t.totalAmount = t.grossValue();
            t.isESPP = action == InvestmentAction::buy && i % 50 == 0;
            if (t.isESPP) {
                t.esppOfferingDate = t.date.addingDays(-180);
                t.esppOfferingFMV = close;
                t.esppPurchaseFMV = close;
                // Multiplying before dividing keeps the precision; the integer division then drops
                // any fraction of a raw unit. The price per share stays at the full close.
                t.totalAmount = MoneyAmount::fromRaw(t.grossValue().rawValue() * 85 / 100);
            }
            // Only buys from earlier passes are in lotIds, so the chosen lot's row is already
            // written. The check for an empty list comes before the draw, whose upper bound would
            // otherwise be -1.
            if (action == InvestmentAction::sell && t.costBasisMethod == CostBasisMethod::specificId && !lotIds.empty())
                t.specificLotId =
                    lotIds[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(lotIds.size()) - 1))];
        } else {
            t.totalAmount = MoneyAmount::cents(between(100, 250'000));
        }
        if (action == InvestmentAction::buy)
            lotIds.push_back(t.id);
        insert(transactionRows, t);
    }
}

} // namespace ledra::bench
