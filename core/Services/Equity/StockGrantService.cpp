/*
 * Turns stock grants into vesting schedules, records and undoes vesting with an optional deposit
 * of the net shares, and values everything in one portfolio summary. Changes run inside
 * m_writer.write, so a grant, its tranches, a price and a deposit that belong together go through
 * one callback on one connection. The summary has two halves: loadSummaryRows gathers rows, and
 * buildSummary computes from them without touching the database, which lets fetchSummary and
 * observeSummary share both. A grant's total and its tranche numbers are derived from the
 * tranches, so saving or deleting a single tranche ends by recomputing them.
 */
#include "Services/Equity/StockGrantService.h"

#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Records/RecordSupport.h"
#include "Models/Values/Decimal.h"
#include "Persistence/ColumnReader.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Persistence/RecordStatements.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Tax/TaxIntelligenceService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace ledra {

namespace {

using I128 = __int128;

// The cheap test fetchSummary makes before it asks the tax hub for anything.
constexpr const char* kGrantCount = "SELECT COUNT(*) FROM stock_grants";
constexpr const char* kGrantById = "SELECT * FROM stock_grants WHERE id = ?1";
constexpr const char* kGrantExists = "SELECT COUNT(*) FROM stock_grants WHERE id = ?1";
constexpr const char* kDeleteGrant = "DELETE FROM stock_grants WHERE id = ?1";
// allGrants reads these columns by position, from 0 for id to 20 for updated_at, so adding or
// moving one here means changing the numbers there. The id at the end of the ordering keeps the
// list repeatable for grants with the same date and name.
constexpr const char* kAllGrants =
    "SELECT id, name, employer_name, award_type, symbol, security_id, is_private_company, manual_share_price, "
    "manual_price_date, strike_price, grant_date, total_shares, vesting_months, cliff_months, schedule_preset, "
    "default_withholding_pct, filed_83b_election, destination_account_id, notes, created_at, updated_at "
    "FROM stock_grants ORDER BY grant_date ASC, name ASC, id ASC";

constexpr const char* kTrancheById = "SELECT * FROM vesting_tranches WHERE id = ?1";
constexpr const char* kTrancheExists = "SELECT COUNT(*) FROM vesting_tranches WHERE id = ?1";
// The present tranche number breaks ties between equal vest dates, so renumbering keeps the
// existing order of tranches that vest on the same day.
constexpr const char* kTranchesOfGrant =
    "SELECT * FROM vesting_tranches WHERE grant_id = ?1 ORDER BY vest_date ASC, tranche_number ASC, id ASC";
constexpr const char* kTrancheCountOfGrant = "SELECT COUNT(*) FROM vesting_tranches WHERE grant_id = ?1";
constexpr const char* kDeleteTranchesOfGrant = "DELETE FROM vesting_tranches WHERE grant_id = ?1";
constexpr const char* kDeleteTranche = "DELETE FROM vesting_tranches WHERE id = ?1";
constexpr const char* kSetTrancheNumber = "UPDATE vesting_tranches SET tranche_number = ?2 WHERE id = ?1";
// Both list queries below expand this one column list, so the positions 0 to 10 in readTranche fit
// either of them.
#define LEDRA_TRANCHE_COLUMNS                                                                                          \
    "SELECT id, grant_id, tranche_number, vest_date, shares, status, vest_fmv_price, shares_withheld_for_tax, "        \
    "net_shares_deposited, deposited_transaction_id, notes FROM vesting_tranches "
constexpr const char* kAllTranches = LEDRA_TRANCHE_COLUMNS;
constexpr const char* kTrancheCount = "SELECT COUNT(*) FROM vesting_tranches";
constexpr const char* kAllTranchesInVestOrder =
    LEDRA_TRANCHE_COLUMNS "ORDER BY vest_date ASC, tranche_number ASC, id ASC";
#undef LEDRA_TRANCHE_COLUMNS

constexpr const char* kSecurityExists = "SELECT COUNT(*) FROM securities WHERE id = ?1";
// Oldest first matters: buildSummary keeps the first security it meets for a symbol, so the
// earliest created one wins when two share it.
constexpr const char* kAllSecurities = "SELECT * FROM securities ORDER BY created_at ASC, id ASC";
constexpr const char* kAccountExists = "SELECT COUNT(*) FROM accounts WHERE id = ?1";
constexpr const char* kAccountNames = "SELECT id, name FROM accounts";
constexpr const char* kDeleteTransaction = "DELETE FROM investment_transactions WHERE id = ?1";

// Built on the first call and kept for the life of the program, so the c_str() pointer handed to
// execute stays valid. The other statement functions below work the same way.
const std::string& insertGrantSql() {
    static const std::string sql = insertStatementOf<StockGrant>();
    return sql;
}
const std::string& updateGrantSql() {
    static const std::string sql = updateStatementOf<StockGrant>();
    return sql;
}
const std::string& insertTrancheSql() {
    static const std::string sql = insertStatementOf<VestingTranche>();
    return sql;
}
const std::string& updateTrancheSql() {
    static const std::string sql = updateStatementOf<VestingTranche>();
    return sql;
}

LedraError invalid(const char* sentence) {
    return LedraError::invalidInvestmentTransaction(QString::fromUtf8(sentence));
}

// Binds values from the record as a whole, so a caller that wants to change one field loads the
// full grant first, as renumberAndRetotal does.
void updateGrant(Connection& c, const StockGrant& grant) { c.execute(updateGrantSql().c_str(), columnValues(grant)); }
void insertTranche(Connection& c, const VestingTranche& tranche) {
    c.execute(insertTrancheSql().c_str(), columnValues(tranche));
}
void updateTranche(Connection& c, const VestingTranche& tranche) {
    c.execute(updateTrancheSql().c_str(), columnValues(tranche));
}

// An unknown id gives no value rather than an exception, and the caller decides what that means:
// recordVestingEvent refuses, renumberAndRetotal leaves the total alone.
std::optional<StockGrant> grantById(Connection& c, const QString& id) {
    if (const std::optional<SqlRow> row = c.fetchOne(kGrantById, {id}))
        return StockGrant::fromRow(*row);
    return std::nullopt;
}

std::optional<VestingTranche> trancheById(Connection& c, const QString& id) {
    if (const std::optional<SqlRow> row = c.fetchOne(kTrancheById, {id}))
        return VestingTranche::fromRow(*row);
    return std::nullopt;
}

// The rows are collected in full before the caller loops over them, so renumberAndRetotal can
// update the same table while it walks the result.
std::vector<VestingTranche> tranchesOf(Connection& c, const QString& grantId) {
    std::vector<VestingTranche> tranches;
    for (VestingTranche& record : readableRecords<VestingTranche>(c.fetchAll(kTranchesOfGrant, {grantId})))
        tranches.push_back(std::move(record));
    return tranches;
}

// Tranche numbers follow vest order and the grant's total follows its tranches (a grant left
// without tranches keeps its last total).
void renumberAndRetotal(Connection& c, const QString& grantId) {
    ShareQuantity total;
    std::int64_t position = 1;
    for (const VestingTranche& tranche : tranchesOf(c, grantId)) {
        total += tranche.shares;
        // Only rows whose number changes are written. After tranche 2 of 4 is deleted, the rest
        // hold 1, 3 and 4, and two updates turn them into 1, 2 and 3.
        if (tranche.trancheNumber != position)
            c.execute(kSetTrancheNumber, {tranche.id, position});
        ++position;
    }
    // The grant is loaded again here so that the update carries its other stored fields unchanged;
    // a grant that is not found is passed over.
    if (std::optional<StockGrant> grant = grantById(c, grantId); grant && total.isPositive()) {
        grant->totalShares = total;
        grant->updatedAt = currentTimestamp();
        updateGrant(c, *grant);
    }
}

// Catches NaN as well as the infinities, which lets saveGrant give this case its own sentence
// before it checks the range.
void checkFinite(double percent, const char* sentence) {
    if (!std::isfinite(percent))
        throw invalid(sentence);
}

// (month offset, weight) pairs of a preset; the last entry ends at the vesting length.
std::vector<std::pair<std::int64_t, std::int64_t>> scheduleOf(VestingSchedulePreset preset, std::int64_t rawMonths,
                                                              std::int64_t months, std::int64_t cliff) {
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;
    // Adds a vest every step months while it falls before the end, then a last one at the end
    // weighted by the months since the one before. For 30 months in steps of 12 the entries are
    // (12, 12), (24, 12) and (30, 6).
    const auto stepped = [&](std::int64_t first, std::int64_t step, std::int64_t previous) {
        for (std::int64_t offset = first; offset < months; offset += step) {
            entries.emplace_back(offset, step);
            previous = offset;
        }
        entries.emplace_back(months, std::max<std::int64_t>(months - previous, 1));
    };
    // A cliff longer than the vesting length is cut to it, so 6 months with a cliff of 12 gives
    // the single entry (6, 6).
    const std::int64_t cliffOffset = std::min(months, cliff);
    switch (preset) {
    // Up to three months there is no earlier quarter to vest in, so everything falls at the end.
    // Ten months give (3, 3), (6, 3), (9, 3) and (10, 1).
    case VestingSchedulePreset::quarterly:
        if (rawMonths < 4)
            entries.emplace_back(months, months);
        else
            stepped(3, 3, 0);
        break;
    case VestingSchedulePreset::monthly:
        for (std::int64_t offset = 1; offset <= months; ++offset)
            entries.emplace_back(offset, 1);
        break;
    case VestingSchedulePreset::annual:
        if (rawMonths < 13)
            entries.emplace_back(months, months);
        else
            stepped(12, 12, 0);
        break;
    // The cliff entry carries the weight of all the months up to it. For 48 months and a cliff of
    // 12 the entries are (12, 12), then 15 to 45 in steps of 3, then (48, 3); the weights add up
    // to 48, so a quarter of the grant vests at the cliff.
    case VestingSchedulePreset::cliff1YrThenQuarterly:
        entries.emplace_back(cliffOffset, cliffOffset);
        if (cliff < months)
            stepped(cliffOffset + 3, 3, cliffOffset);
        break;
    // With 24 months and a cliff of 12 this is (12, 12) followed by twelve entries of weight 1, so
    // half the grant vests at the cliff.
    case VestingSchedulePreset::cliff1YrThenMonthly:
        entries.emplace_back(cliffOffset, cliffOffset);
        if (cliff < months)
            for (std::int64_t offset = cliffOffset + 1; offset <= months; ++offset)
                entries.emplace_back(offset, 1);
        break;
    case VestingSchedulePreset::custom:
        entries.emplace_back(months, months);
        break;
    }
    return entries;
}

// The tax of an amount at a withholding percentage (as an exact decimal; none taxes nothing): the
// exact decimal product rounded half to even to ten-thousandths, then to cents.
MoneyAmount taxAt(MoneyAmount amount, const std::optional<Decimal>& percent) {
    if (!percent)
        return MoneyAmount::zero();
    // The same product in one 128-bit step when the percentage's digits allow it.
    if (percent->scale() <= 16 && percent->mantissa() >= std::numeric_limits<std::int64_t>::min() &&
        percent->mantissa() <= std::numeric_limits<std::int64_t>::max()) {
        // 100 for the percent, times ten for each decimal place of the percentage. The limit of 16
        // places keeps this at or below 10^18, which a signed 64-bit integer holds; 17 places
        // would overflow it. At 22.5 percent, held as 225 with scale 1, the divisor is 1000 and an
        // amount of 1,000.00 is taxed 225.00.
        std::int64_t divisor = 100;
        for (int i = 0; i < percent->scale(); ++i)
            divisor *= 10;
        return MoneyAmount::fromRaw(
                   multiplyDivideRounded(amount.rawValue(), static_cast<std::int64_t>(percent->mantissa()), divisor))
            .roundedToCents();
    }
    return MoneyAmount::decimal((amount.decimalValue() * *percent).divided(Decimal(100), 4, RoundingMode::halfEven))
        .roundedToCents();
}

// Every grant by column position, as StockGrant::fromRow reads it; a row that cannot be read is
// left out, as every list leaves it out (the vault check counts it).
std::vector<StockGrant> allGrants(Connection& c) {
    Statement statement = c.prepare(kAllGrants);
    std::vector<StockGrant> grants;
    TextTable accountIds;
    while (statement.step()) {
        const ColumnReader in(statement, "A stored stock grant could not be read.");
        std::optional<StockGrant> grant = readableOrNone([&] { return StockGrant{
            .id = in.text(0),
            .name = in.text(1),
            .employerName = in.text(2),
            .awardType = in.enumeration(3, &parseStockAwardType),
            .symbol = in.text(4),
            .securityId = in.optionalText(5),
            .isPrivateCompany = in.integer(6) != 0,
            .manualSharePrice = in.optionalMoney(7),
            .manualPriceDate = in.optionalDate(8),
            .strikePrice = MoneyAmount::fromRaw(in.integer(9)),
            .grantDate = in.date(10),
            .totalShares = ShareQuantity::fromRaw(in.integer(11)),
            .vestingMonths = in.integer(12),
            .cliffMonths = in.integer(13),
            .schedulePreset = in.enumeration(14, &parseVestingSchedulePreset),
            .defaultWithholdingPct = in.percent(15),
            .filed83bElection = in.integer(16) != 0,
            .destinationAccountId = in.optionalText(17, accountIds),
            .notes = in.optionalText(18),
            .createdAt = in.timestamp(19),
            .updatedAt = in.timestamp(20),
        }; });
        if (grant)
            grants.push_back(*std::move(grant));
    }
    return grants;
}

// One row of the tranche reads, by column position.
VestingTranche readTranche(const Statement& statement, TextTable& grantIds) {
    // Nothing is caught here: both callers wrap this function in readableOrNone and rely on that
    // to drop a row that cannot be read.
    const ColumnReader in(statement, "A stored vesting tranche could not be read.");
    return VestingTranche{
        .id = in.text(0),
        .grantId = in.text(1, grantIds),
        .trancheNumber = in.integer(2),
        .vestDate = in.date(3),
        .shares = ShareQuantity::fromRaw(in.integer(4)),
        .status = in.enumeration(5, &parseVestingTrancheStatus),
        .vestFMVPrice = in.optionalMoney(6),
        .sharesWithheldForTax = ShareQuantity::fromRaw(in.integer(7)),
        .netSharesDeposited = ShareQuantity::fromRaw(in.integer(8)),
        .depositedTransactionId = in.optionalText(9),
        .notes = in.optionalText(10),
    };
}

// Stored texts whose byte order, SQLite's, is also the order of what they are read as: a date as
// "YYYY-MM-DD" and an id of ASCII characters.
bool isIsoDateText(QByteArrayView bytes) {
    // Checks the shape only, not the calendar: a text such as "2024-13-45" passes here, and
    // whether it is a date is left to the row's reader.
    if (bytes.size() != 10)
        return false;
    for (qsizetype i = 0; i < 10; ++i) {
        const char c = bytes[i];
        // At positions 4 and 7 anything but a dash fails, and elsewhere anything but a digit.
        if (i == 4 || i == 7 ? c != '-' : c < '0' || c > '9')
            return false;
    }
    return true;
}
bool isAsciiText(QByteArrayView bytes) {
    // The cast matters where char is signed: a byte of 0x80 or above would be negative there and
    // pass the comparison. The restriction itself is needed because QString compares UTF-16 units,
    // whose order can differ from UTF-8 byte order outside ASCII.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The fallback of allTranches, with the sorting left to SQLite. It drops unreadable rows in the
// same way, so both paths return the same set of tranches.
std::vector<VestingTranche> tranchesInVestOrder(Connection& c) {
    Statement statement = c.prepare(kAllTranchesInVestOrder);
    std::vector<VestingTranche> tranches;
    TextTable grantIds;
    while (statement.step())
        if (std::optional<VestingTranche> tranche = readableOrNone([&] { return readTranche(statement, grantIds); }))
            tranches.push_back(*std::move(tranche));
    return tranches;
}

// Every tranche of the vault in vest order (date, then number, then id). SQLite's sorter would take
// most of the summary's time on a large vault, so the rows are read as stored and ordered here. For
// dates stored as "YYYY-MM-DD" text and ASCII text ids the order is the query's own (the id is unique,
// so it decides every tie); a vault holding anything else is read again with the query ordering it.
std::vector<VestingTranche> allTranches(Connection& c) {
    // The id's first eight bytes, big-endian, order most ties without comparing whole strings.
    struct VestKey {
        std::int64_t day;
        std::int64_t number;
        std::uint64_t idPrefix;
        // The tranche's place in the vector as read, which lets the sort move these small keys
        // instead of whole tranches.
        std::size_t index;
    };
    // A shorter id is padded with zero bytes, so "ab" becomes 0x6162000000000000. Equal prefixes
    // prove nothing about the rest of the id, and the comparison below then goes on to the full
    // strings.
    const auto prefixOf = [](QByteArrayView id) {
        std::uint64_t prefix = 0;
        for (qsizetype i = 0; i < 8; ++i)
            prefix = prefix << 8 | (i < id.size() ? static_cast<unsigned char>(id[i]) : 0u);
        return prefix;
    };
    std::vector<VestingTranche> tranches;
    std::vector<VestKey> keys;
    // Used only to reserve space, so a missing count or rows that are later left out do no harm.
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(c.fetchInt(kTrancheCount).value_or(0), 0));
    tranches.reserve(count);
    keys.reserve(count);
    Statement statement = c.prepare(kAllTranches);
    TextTable grantIds;
    while (statement.step()) {
        // The stored types are checked before the row is parsed, because one row that breaks the
        // ordering assumption is enough to drop the work so far and start again with the ordered
        // query.
        if (!statement.columnIsText(0) || !statement.columnIsText(3))
            return tranchesInVestOrder(c);
        const QByteArrayView id = statement.columnUtf8(0).value_or(QByteArrayView());
        if (!isAsciiText(id) || !isIsoDateText(statement.columnUtf8(3).value_or(QByteArrayView())))
            return tranchesInVestOrder(c);
        const std::uint64_t idPrefix = prefixOf(id);
        std::optional<VestingTranche> read = readableOrNone([&] { return readTranche(statement, grantIds); });
        // Skipping before either vector grows keeps tranches and keys in step, one key for each
        // tranche.
        if (!read)
            continue; // left out, as every list leaves it out
        const VestingTranche& tranche = tranches.emplace_back(*std::move(read));
        const LocalDate& vest = tranche.vestDate;
        // The date becomes one comparable number, 2025-03-15 giving 20250315. keys.size() is taken
        // before the push, so it equals the index of the tranche just added.
        keys.push_back({(vest.year * 100 + vest.month) * 100 + vest.day, tranche.trancheNumber, idPrefix, keys.size()});
    }
    // The comparison reads ids through the index, so the tranches themselves must stay where they
    // are until the sort is finished.
    std::sort(keys.begin(), keys.end(), [&](const VestKey& a, const VestKey& b) {
        if (a.day != b.day)
            return a.day < b.day;
        if (a.number != b.number)
            return a.number < b.number;
        if (a.idPrefix != b.idPrefix)
            return a.idPrefix < b.idPrefix;
        return tranches[a.index].id < tranches[b.index].id;
    });
    // Into that order in place, one cycle of the permutation at a time.
    for (std::size_t start = 0; start < keys.size(); ++start) {
        if (keys[start].index == start)
            continue;
        VestingTranche held = std::move(tranches[start]);
        std::size_t at = start;
        while (keys[at].index != start) {
            const std::size_t from = keys[at].index;
            tranches[at] = std::move(tranches[from]);
            // Marks the slot as settled, so the outer loop does not walk the same cycle again.
            keys[at].index = at;
            at = from;
        }
        tranches[at] = std::move(held);
        keys[at].index = at;
    }
    return tranches;
}

// Used where a difference has no meaning below zero: the spread of an option over its strike, and
// a value after tax.
MoneyAmount atLeastZero(MoneyAmount amount) { return amount.isNegative() ? MoneyAmount::zero() : amount; }

// Running sums for one year or one quarter of the timeline. A year's bucket leaves quarter empty,
// and bucketOf takes its choice of label from that.
struct BucketAccum {
    std::int64_t year = 0;
    std::optional<std::int64_t> quarter{};
    MoneyAmount vested{};
    MoneyAmount unvested{};
    MoneyAmount tax{};
    MoneyAmount netUnvested{};
    ShareQuantity shares{};
};

VestingTimelineBucket bucketOf(const BucketAccum& accum) {
    // A quarter's label reads like "2025 Q3", a year's just "2025".
    return VestingTimelineBucket{
        .label =
            accum.quarter ? QStringLiteral("%1 Q%2").arg(accum.year).arg(*accum.quarter) : QString::number(accum.year),
        .year = accum.year,
        .quarter = accum.quarter,
        .vestedValue = accum.vested.roundedToCents(),
        .unvestedValue = accum.unvested.roundedToCents(),
        .estimatedTaxOnUnvested = accum.tax.roundedToCents(),
        .estimatedNetUnvestedValue = accum.netUnvested.roundedToCents(),
        .totalShares = accum.shares,
    };
}

// A price with its origin. The date is empty when no price was found, and whatIf tells a zero the
// user asked for from a zero that means no price is known.
struct PriceChoice {
    MoneyAmount price{};
    std::optional<LocalDate> date{};
    QString label{};
    bool whatIf = false;
};

PriceChoice choosePrice(const StockGrant& grant, const StockGrantService::PriceOverrides& overrides,
                        const QHash<QString, const Security*>& securityBySymbol,
                        const QHash<QString, SecurityPrice>& latestPrice, const LocalDate& asOf) {
    // An override wins over every other source, for private and public companies alike, and is
    // dated on the day of the summary. Its magnitude is used, so -12 counts as 12.
    if (const auto found = overrides.constFind(grant.id); found != overrides.cend())
        return {found->magnitude(), asOf, QStringLiteral("What-If Price"), true};
    const bool hasManual = grant.manualSharePrice && grant.manualSharePrice->isPositive();
    // A private company is priced from its manual price or not at all; the stored quotes are not
    // looked at, even when the grant has a security.
    if (grant.isPrivateCompany) {
        if (hasManual)
            return {*grant.manualSharePrice, grant.manualPriceDate, QStringLiteral("Manual 409A / Est."), false};
        return {MoneyAmount::zero(), std::nullopt, QStringLiteral("Set 409A Price"), false};
    }
    std::optional<QString> securityId = grant.securityId;
    // A grant without a linked security is matched by symbol. The map's keys are upper-cased, so
    // the symbol must be too.
    if (!securityId) {
        if (const auto security = securityBySymbol.constFind(grant.symbol.toUpper());
            security != securityBySymbol.cend())
            securityId = (*security)->id;
    }
    if (securityId) {
        if (const auto price = latestPrice.constFind(*securityId); price != latestPrice.cend())
            return {price->price, price->date, QStringLiteral("Live Quote"), false};
    }
    // Reached by a public grant that has no stored quote, which makes the manual price a fallback
    // here and not a rival to the quote.
    if (hasManual)
        return {*grant.manualSharePrice, grant.manualPriceDate, QStringLiteral("Manual Price"), false};
    // The zero price and its label tell the user what to do; buildSummary then values vested
    // tranches at their vest-day price instead.
    return {MoneyAmount::zero(), std::nullopt, QStringLiteral("Tap Update Quotes"), false};
}

} // namespace

// Most methods that need a day take it as an argument. The today provider serves observeSummary,
// whose query runs without a caller who could pass one.
StockGrantService::StockGrantService(DbWriter& writer, InvestmentService& investments, TaxIntelligenceService& taxHub,
                                     TodayProvider today)
    : m_writer(writer), m_investments(investments), m_taxHub(taxHub), m_today(std::move(today)) {}

LocalDate StockGrantService::addMonths(std::int64_t months, const LocalDate& date) {
    return date.addingMonthsClamped(months);
}

std::vector<VestingTranche> StockGrantService::generateTranches(const QString& grantId, ShareQuantity totalShares,
                                                                const LocalDate& grantDate, std::int64_t vestingMonths,
                                                                std::int64_t cliffMonths, VestingSchedulePreset preset,
                                                                bool preferWholeShares) {
    // A negative total is taken as its magnitude, and a total of zero yields no tranches at all.
    const std::int64_t total = totalShares.magnitude().rawValue();
    if (total == 0)
        return {};
    const std::int64_t months = std::clamp<std::int64_t>(vestingMonths, 1, kMaximumVestingMonths);
    // A cliff below one month means the usual twelve, not the absence of a cliff; only the two
    // cliff presets make use of it.
    const std::int64_t cliff = cliffMonths < 1 ? 12 : cliffMonths;
    const auto entries = scheduleOf(preset, vestingMonths, months, cliff);

    // Whole-share rounding applies only when the total is itself a whole number of shares; a
    // fractional total is split in raw units.
    const bool wholeUnits = preferWholeShares && total % ShareQuantity::kScale == 0;
    I128 weightSum = 0;
    for (const auto& entry : entries)
        weightSum += entry.second;
    // Keeps the divisor of the splits below at one or more.
    weightSum = std::max<I128>(weightSum, 1);

    std::vector<VestingTranche> tranches;
    tranches.reserve(entries.size());
    std::int64_t given = 0;
    I128 cumulativeWeight = 0;
    I128 earnedUnitsBefore = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        cumulativeWeight += entries[k].second;
        std::int64_t shares = 0;
        if (k + 1 == entries.size()) {
            // The last tranche takes whatever is left, so the tranches add up to the total
            // exactly, whatever the flooring dropped before.
            shares = total - given;
        } else if (wholeUnits) {
            // Whole shares earned by the end of this tranche, floored, less those earned before it.
            const I128 wholeTotal = total / ShareQuantity::kScale;
            // Flooring the running total instead of each tranche spreads the remainder over the
            // schedule. Ten shares over four equal quarters have earned 2, 5 and 7 by the end of
            // the first three, so the tranches are 2, 3, 2 and, as the rest, 3. The product is 128
            // bits wide because a large total times its weight may not fit in 64.
            const I128 earnedUnits = wholeTotal * cumulativeWeight / weightSum;
            shares = static_cast<std::int64_t>(
                std::min<I128>((earnedUnits - earnedUnitsBefore) * ShareQuantity::kScale, total - given));
            earnedUnitsBefore = earnedUnits;
        } else {
            // Here each tranche is floored on its own, and the raw units lost that way go to the
            // last one.
            shares =
                static_cast<std::int64_t>(std::min<I128>(I128{total} * entries[k].second / weightSum, total - given));
        }
        shares = std::max<std::int64_t>(shares, 0);
        given += shares;
        // Each date is counted from the grant date and not from the tranche before, so an
        // adjustment made for a short month does not carry into later dates.
        tranches.push_back(VestingTranche{.id = newRecordId(),
                                          .grantId = grantId,
                                          .trancheNumber = static_cast<std::int64_t>(k + 1),
                                          .vestDate = addMonths(entries[k].first, grantDate),
                                          .shares = ShareQuantity::fromRaw(shares)});
    }
    return tranches;
}

StockGrant StockGrantService::saveGrant(const StockGrant& grant,
                                        const std::optional<std::vector<VestingTranche>>& tranches,
                                        bool autoCreatePublicSecurity) {
    const QString ticker = grant.symbol.trimmed().toUpper();
    if (ticker.isEmpty())
        throw invalid("Stock symbol cannot be empty.");
    checkFinite(grant.defaultWithholdingPct, "Tax withholding must be a finite percentage.");
    // The readers take a withholding from 0 to 100 only; a grant stored with another would be
    // left out of every list.
    if (!isWholePercent(grant.defaultWithholdingPct))
        throw invalid("Tax withholding must be a percentage from 0 to 100.");
    return m_writer.write([&](Connection& c) {
        StockGrant saved = grant;
        saved.symbol = ticker;
        saved.name = grant.name.trimmed();
        if (saved.name.isEmpty())
            saved.name = ticker + QLatin1Char(' ') + shortLabel(grant.awardType) + QStringLiteral(" Grant");
        saved.updatedAt = currentTimestamp();
        saved.createdAt = creationTimeToStore(c, saved);
        // For a public company this replaces any security id the caller passed; a private grant
        // keeps the one it came with.
        if (!saved.isPrivateCompany && autoCreatePublicSecurity)
            saved.securityId = InvestmentService::findOrCreateEmployerSecurity(c, ticker, saved.employerName, true);

        // The id alone decides between update and insert, so a caller changes a stored grant by
        // passing its id again. The grant is written before its tranches, which refer to it.
        if (c.fetchInt(kGrantExists, {saved.id}).value_or(0) > 0)
            updateGrant(c, saved);
        else
            c.execute(insertGrantSql().c_str(), columnValues(saved));

        // A given list replaces all stored tranches, and an empty one leaves the grant with none.
        // Without a list, stored tranches stay as they are and a schedule is generated only for a
        // grant that has none.
        if (tranches) {
            c.execute(kDeleteTranchesOfGrant, {saved.id});
            std::vector<VestingTranche> ordered = *tranches;
            // Sorted stably, so tranches with the same vest date keep the order in which the
            // caller passed them before they are numbered from 1.
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](const VestingTranche& a, const VestingTranche& b) { return a.vestDate < b.vestDate; });
            ShareQuantity sum;
            std::int64_t number = 1;
            for (VestingTranche& tranche : ordered) {
                tranche.grantId = saved.id;
                tranche.trancheNumber = number++;
                sum += tranche.shares;
                insertTranche(c, tranche);
            }
            // The tranches overrule the total that came with the grant. The row was already stored
            // with the old total, so it needs a second update.
            if (sum.isPositive() && sum != saved.totalShares) {
                saved.totalShares = sum;
                updateGrant(c, saved);
            }
        } else if (c.fetchInt(kTrancheCountOfGrant, {saved.id}).value_or(0) == 0) {
            // An edit to the vesting terms therefore does not rebuild an existing schedule; this
            // runs only when the count above is zero. Whole shares are preferred in a generated
            // schedule.
            for (const VestingTranche& tranche :
                 generateTranches(saved.id, saved.totalShares, saved.grantDate, saved.vestingMonths, saved.cliffMonths,
                                  saved.schedulePreset, true))
                insertTranche(c, tranche);
        }
        return saved;
    });
}

void StockGrantService::deleteGrant(const QString& id) {
    // An id that matches no grant deletes nothing and is not an error.
    m_writer.write([&](Connection& c) { c.execute(kDeleteGrant, {id}); });
}

StockGrant StockGrantService::updateManualSharePrice(const QString& grantId, MoneyAmount price, const LocalDate& asOf) {
    return m_writer.write([&](Connection& c) {
        std::optional<StockGrant> grant = grantById(c, grantId);
        if (!grant)
            throw invalid("Stock grant not found.");
        // Storing zero in effect switches the manual price off, since choosePrice accepts only a
        // positive one.
        grant->manualSharePrice = price.magnitude();
        grant->manualPriceDate = asOf;
        grant->updatedAt = currentTimestamp();
        updateGrant(c, *grant);
        // The price also enters the linked security's history for that day, with a source that
        // tells a private valuation from a manual public price. Zero stays out of the history, and
        // a grant without a security has nowhere to put one.
        if (grant->securityId && price.isPositive())
            InvestmentService::upsertPrice(c, *grant->securityId, asOf, price,
                                           grant->isPrivateCompany ? QStringLiteral("409a") : QStringLiteral("manual"));
        return *grant;
    });
}

VestingTranche StockGrantService::saveTranche(const VestingTranche& tranche) {
    return m_writer.write([&](Connection& c) {
        if (c.fetchInt(kTrancheExists, {tranche.id}).value_or(0) > 0)
            updateTranche(c, tranche);
        else
            insertTranche(c, tranche);
        // Runs after the write, so the new or changed tranche already counts in the order and in
        // the total. If its date now falls earlier, the tranches behind it move up by one.
        renumberAndRetotal(c, tranche.grantId);
        return tranche;
    });
}

void StockGrantService::deleteTranche(const QString& id) {
    m_writer.write([&](Connection& c) {
        // Read before the delete, because the grant to renumber is known only from the tranche. An
        // unknown id ends quietly.
        const std::optional<VestingTranche> tranche = trancheById(c, id);
        if (!tranche)
            return;
        c.execute(kDeleteTranche, {id});
        renumberAndRetotal(c, tranche->grantId);
    });
}

VestingTranche StockGrantService::recordVestingEvent(const QString& trancheId, const std::optional<LocalDate>& vestDate,
                                                     MoneyAmount fmvPrice, ShareQuantity sharesWithheld,
                                                     const std::optional<QString>& destinationAccountId,
                                                     bool depositToBrokerage, const std::optional<QString>& notes) {
    return m_writer.write([&](Connection& c) {
        std::optional<VestingTranche> tranche = trancheById(c, trancheId);
        if (!tranche)
            throw invalid("Vesting tranche not found.");
        std::optional<StockGrant> grant = grantById(c, tranche->grantId);
        if (!grant)
            throw invalid("Parent stock grant not found.");

        // Without an actual date the tranche's scheduled one stands. The day chosen is used for
        // the price and the deposit and is stored on the tranche.
        const LocalDate vestDay = vestDate.value_or(tranche->vestDate);
        const MoneyAmount fmv = fmvPrice.magnitude();
        // Withholding is capped at the tranche, so it cannot exceed the shares that vest. Of 100
        // shares with 37 withheld, 63 are left to deposit; with 120 entered, 100 are withheld and
        // no deposit is made.
        const ShareQuantity withheld = std::min(sharesWithheld.magnitude(), tranche->shares);
        const ShareQuantity net = tranche->shares - withheld;

        // Recording the same tranche again replaces its earlier deposit instead of adding a second
        // one. The old one goes even when the new recording makes no deposit.
        if (tranche->depositedTransactionId) {
            c.execute(kDeleteTransaction, {*tranche->depositedTransactionId});
            tranche->depositedTransactionId.reset();
        }

        // An account named for this event comes before the grant's default one.
        const std::optional<QString> destination =
            destinationAccountId ? destinationAccountId : grant->destinationAccountId;
        // If no account is known, the account no longer exists or nothing is left after
        // withholding, the deposit is skipped and the vesting is still recorded below.
        if (depositToBrokerage && destination && net.isPositive() &&
            c.fetchInt(kAccountExists, {*destination}).value_or(0) > 0) {
            QString securityId;
            // The stored link is checked against the table because the security may have been
            // deleted since. The one found or created instead is written back to the grant, so
            // that later vestings use it.
            if (grant->securityId && c.fetchInt(kSecurityExists, {*grant->securityId}).value_or(0) > 0) {
                securityId = *grant->securityId;
            } else {
                securityId = InvestmentService::findOrCreateEmployerSecurity(c, grant->symbol, grant->employerName,
                                                                             !grant->isPrivateCompany);
                grant->securityId = securityId;
                updateGrant(c, *grant);
            }
            // A zero means that no market value was given, so it is kept out of the price history.
            if (!fmv.isZero())
                InvestmentService::upsertPrice(c, securityId, vestDay, fmv, QStringLiteral("vest"));
            // An option is exercised at its strike, so the deposit is never worth less than that.
            const MoneyAmount perShare = usesStrikePrice(grant->awardType) ? std::max(grant->strikePrice, fmv) : fmv;
            const QDateTime now = currentTimestamp();
            const InvestmentTransaction deposit{
                .id = newRecordId(),
                .accountId = *destination,
                .securityId = securityId,
                .date = vestDay,
                .action = InvestmentAction::addShares,
                .shares = net,
                .pricePerShare = perShare,
                .commission = MoneyAmount::zero(),
                .totalAmount = net.marketValue(perShare),
                .costBasisMethod = CostBasisMethod::fifo,
                .memo = QStringLiteral("Vested %1 (Tranche #%2 \u2022 %3 withheld)")
                            .arg(grant->name, QString::number(tranche->trancheNumber), withheld.formattedWithUnit()),
                .createdAt = now,
                .updatedAt = now,
            };
            InvestmentService::insertTransaction(c, deposit);
            // This id is the only link from the tranche to its deposit; undoing or recording again
            // relies on it to remove the right transaction.
            tranche->depositedTransactionId = deposit.id;
        }

        tranche->vestDate = vestDay;
        tranche->status = VestingTrancheStatus::vested;
        tranche->vestFMVPrice = fmv;
        tranche->sharesWithheldForTax = withheld;
        // The net shares are stored even when no transaction was made, so depositedTransactionId,
        // not this number, tells whether a deposit exists.
        tranche->netSharesDeposited = net.isNegative() ? ShareQuantity::zero() : net;
        // Without a notes argument the existing notes stay; a blank text clears them.
        if (notes)
            tranche->notes = nilIfBlank(*notes);
        updateTranche(c, *tranche);
        return *tranche;
    });
}

VestingTranche StockGrantService::undoVestingEvent(const QString& trancheId) {
    return m_writer.write([&](Connection& c) {
        std::optional<VestingTranche> tranche = trancheById(c, trancheId);
        if (!tranche)
            throw invalid("Vesting tranche not found.");
        // The deposit goes in the same write that resets the tranche, so the two cannot disagree.
        if (tranche->depositedTransactionId)
            c.execute(kDeleteTransaction, {*tranche->depositedTransactionId});
        // Withholding, market value and deposit link are cleared along with the status, while the
        // vest date and the notes stay as they were last stored.
        tranche->status = VestingTrancheStatus::unvested;
        tranche->vestFMVPrice.reset();
        tranche->sharesWithheldForTax = ShareQuantity::zero();
        tranche->netSharesDeposited = ShareQuantity::zero();
        tranche->depositedTransactionId.reset();
        updateTranche(c, *tranche);
        return *tranche;
    });
}

// --- Summary ---

StockGrantService::SummaryRows StockGrantService::loadSummaryRows(Connection& c, const LocalDate& asOf) {
    SummaryRows rows;
    rows.grants = allGrants(c);
    // Without grants nothing else is worth reading, and buildSummary answers such rows with the
    // empty summary.
    if (rows.grants.empty())
        return rows;
    rows.tranches = allTranches(c);
    for (const SqlRow& row : c.fetchAll(kAccountNames))
        rows.accountNames.insert(row.text(u"id").value_or(QString()), row.text(u"name").value_or(QString()));
    for (Security& record : readableRecords<Security>(c.fetchAll(kAllSecurities)))
        rows.securities.push_back(std::move(record));
    const QHash<QString, std::vector<SecurityPrice>> recent =
        InvestmentService::fetchRecentPricesBySecurity(1, asOf, c);
    // A security with no price gets no entry, since back() on an empty vector is undefined.
    // choosePrice takes the missing entry as the sign to fall back.
    for (auto it = recent.cbegin(); it != recent.cend(); ++it)
        if (!it->empty())
            rows.latestPrice.insert(it.key(), it->back());
    return rows;
}

StockGrantPortfolioSummary StockGrantService::buildSummary(SummaryRows rows, const PriceOverrides& whatIfPriceOverrides,
                                                           std::optional<double> detectedMarginalRatePct,
                                                           const LocalDate& asOf) {
    if (rows.grants.empty())
        return StockGrantPortfolioSummary::empty();

    // The pointers lead into rows.tranches, which must not grow or be reordered from here on. Each
    // grant's list inherits the vest order of the whole, and the search for the next tranche
    // depends on that.
    QHash<QString, std::vector<VestingTranche*>> tranchesByGrant;
    for (VestingTranche& tranche : rows.tranches)
        tranchesByGrant[tranche.grantId].push_back(&tranche);
    // Keyed by upper-cased symbol to match the lookup in choosePrice; a later security with a
    // symbol already present is passed over.
    QHash<QString, const Security*> securityBySymbol;
    for (const Security& security : rows.securities)
        if (const QString symbol = security.symbol.toUpper(); !securityBySymbol.contains(symbol))
            securityBySymbol.insert(symbol, &security);
    const LocalDate horizon = asOf.addingDays(90);

    StockGrantPortfolioSummary portfolio;
    portfolio.detectedMarginalRatePct = detectedMarginalRatePct;
    portfolio.grants.reserve(rows.grants.size());
    std::map<std::int64_t, BucketAccum> years;
    std::map<std::pair<std::int64_t, std::int64_t>, BucketAccum> quarters;
    MoneyAmount totalVested, totalUnvested, totalTax, totalAfterTax, upcomingValue;

    for (StockGrant& row : rows.grants) {
        StockGrantSummary summary;
        // The grant is moved out of the rows, so the code below reads it through summary.grant.
        summary.grant = std::move(row);
        const StockGrant& grant = summary.grant;
        if (grant.destinationAccountId) {
            if (const auto name = rows.accountNames.constFind(*grant.destinationAccountId);
                name != rows.accountNames.cend())
                summary.destinationAccountName = *name;
        }
        const PriceChoice price = choosePrice(grant, whatIfPriceOverrides, securityBySymbol, rows.latestPrice, asOf);
        summary.currentSharePrice = price.price;
        summary.currentPriceDate = price.date;
        summary.priceSourceLabel = price.label;
        summary.isUsingWhatIfPrice = price.whatIf;
        // An option is worth only its spread: at a price of 15 and a strike of 10 it counts 5 a
        // share, and at a price of 8 it counts zero. Other awards count the full price.
        summary.effectiveValuePerShare =
            usesStrikePrice(grant.awardType) ? atLeastZero(price.price - grant.strikePrice) : price.price;
        // A what-if price counts even when it leaves no value, so vested shares then show zero and
        // do not fall back to their vest-day price.
        const bool priced = summary.effectiveValuePerShare.isPositive() || price.whatIf;
        const std::optional<Decimal> withholding = Decimal::fromDouble(grant.defaultWithholdingPct);

        static const std::vector<VestingTranche*> kNoTranches;
        const auto found = tranchesByGrant.constFind(grant.id);
        const std::vector<VestingTranche*>& tranches = found == tranchesByGrant.cend() ? kNoTranches : *found;
        summary.tranches.reserve(tranches.size());
        // A grant's tranches come in date order, so most fall in the quarter of the one before.
        BucketAccum* yearBucket = nullptr;
        // Both pointers lead into std::map nodes, which stay in place when other keys are
        // inserted, so they can be kept from one tranche to the next.
        BucketAccum* quarterBucket = nullptr;
        for (VestingTranche* tranche : tranches) {
            const ShareQuantity shares = tranche->shares;
            const LocalDate& day = tranche->vestDate;
            // Only vested and unvested tranches make a timeline bucket.
            const auto buckets = [&] {
                // Months 1 to 3 give quarter 1; August, month 8, gives 7 / 3 + 1 = 3.
                const std::int64_t quarter = (day.month - 1) / 3 + 1;
                if (!quarterBucket || quarterBucket->year != day.year || quarterBucket->quarter != quarter) {
                    yearBucket = &years[day.year];
                    quarterBucket = &quarters[{day.year, quarter}];
                    // Year and quarter are filled in at once because the test above compares them
                    // for the next tranche.
                    quarterBucket->year = day.year;
                    quarterBucket->quarter = quarter;
                }
                return std::array{yearBucket, quarterBucket};
            };
            switch (tranche->status) {
            case VestingTrancheStatus::vested: {
                const MoneyAmount perShare =
                    priced ? summary.effectiveValuePerShare : tranche->vestFMVPrice.value_or(MoneyAmount::zero());
                const MoneyAmount value = shares.marketValue(perShare).roundedToCents();
                summary.vestedShares += shares;
                summary.vestedGrossValue += value;
                for (BucketAccum* bucket : buckets()) {
                    bucket->vested += value;
                    bucket->shares += shares;
                }
                break;
            }
            case VestingTrancheStatus::unvested: {
                // There is no vest-day price to fall back on before vesting, so without a current
                // price an unvested tranche counts zero.
                const MoneyAmount value = shares.marketValue(summary.effectiveValuePerShare).roundedToCents();
                const MoneyAmount tax = taxAt(value, withholding);
                const MoneyAmount net = atLeastZero(value - tax).roundedToCents();
                summary.unvestedShares += shares;
                summary.unvestedGrossValue += value;
                // A tranche due on the day itself counts as past due here and also qualifies as
                // the next vesting and as upcoming below, since those tests include the day as
                // well.
                if (day <= asOf)
                    ++summary.pastDueUnrecordedCount;
                // The first match is the earliest because the tranches come in vest order. It is
                // copied, as the original is moved away at the end of the loop.
                if (!summary.nextVestingTranche && !(day < asOf))
                    summary.nextVestingTranche = *tranche;
                // Both ends of the 90-day window are included.
                if (!(day < asOf) && day <= horizon) {
                    upcomingValue += value;
                    portfolio.upcoming90DayShares += shares;
                }
                for (BucketAccum* bucket : buckets()) {
                    bucket->unvested += value;
                    bucket->tax += tax;
                    bucket->netUnvested += net;
                    bucket->shares += shares;
                }
                break;
            }
            // Forfeited shares have their own count and enter neither the values nor the timeline.
            case VestingTrancheStatus::forfeited:
                summary.forfeitedShares += shares;
                break;
            }
            // Must stay the last use of the tranche, since the row is emptied by the move.
            summary.tranches.push_back(std::move(*tranche));
        }
        // When every unvested tranche lies in the past, the earliest of them is shown as next, so
        // an unrecorded vesting stays in sight. The search uses summary.tranches because the rows
        // have been moved from.
        if (!summary.nextVestingTranche) {
            for (const VestingTranche& tranche : summary.tranches)
                if (tranche.status == VestingTrancheStatus::unvested) {
                    summary.nextVestingTranche = tranche;
                    break;
                }
        }
        summary.vestedGrossValue = summary.vestedGrossValue.roundedToCents();
        summary.unvestedGrossValue = summary.unvestedGrossValue.roundedToCents();
        // Taxed on the grant's sum, not added up from the tranches, so it can differ by cents from
        // the timeline. Two tranches of 10.02 at 22 percent are taxed 2.20 each in their buckets,
        // while 20.04 together is taxed 4.41.
        summary.estimatedUnvestedTax = taxAt(summary.unvestedGrossValue, withholding);
        summary.estimatedUnvestedAfterTaxValue =
            atLeastZero(summary.unvestedGrossValue - summary.estimatedUnvestedTax).roundedToCents();
        // Forfeited shares are left out of the base: 250 vested, 500 unvested and 250 forfeited
        // make 33.3 percent, not 25.
        const ShareQuantity counted = summary.vestedShares + summary.unvestedShares;
        summary.vestingProgressPct = counted.isPositive() ? static_cast<double>(summary.vestedShares.rawValue()) /
                                                                static_cast<double>(counted.rawValue()) * 100.0
                                                          : 0.0;

        // The half point is a tolerance: against a marginal rate of 24, a withholding of 22 warns
        // and 23.5 does not. One such grant sets the flag for the portfolio. Awards with a strike
        // price are left out.
        if (detectedMarginalRatePct && !usesStrikePrice(grant.awardType) && summary.unvestedShares.isPositive() &&
            grant.defaultWithholdingPct + 0.5 < *detectedMarginalRatePct)
            portfolio.hasWithholdingGapWarning = true;

        totalVested += summary.vestedGrossValue;
        totalUnvested += summary.unvestedGrossValue;
        totalTax += summary.estimatedUnvestedTax;
        totalAfterTax += summary.estimatedUnvestedAfterTaxValue;
        portfolio.pastDueUnrecordedCount += summary.pastDueUnrecordedCount;
        portfolio.grants.push_back(std::move(summary));
    }

    // The maps are ordered by year and by year and quarter, so both timelines come out in date
    // order without a sort. Periods without a vested or unvested tranche have no bucket.
    for (auto& [year, accum] : years) {
        accum.year = year;
        portfolio.yearlyTimeline.push_back(bucketOf(accum));
    }
    for (auto& [key, accum] : quarters) {
        accum.year = key.first;
        accum.quarter = key.second;
        portfolio.quarterlyTimeline.push_back(bucketOf(accum));
    }
    portfolio.totalVestedValue = totalVested.roundedToCents();
    portfolio.totalUnvestedValue = totalUnvested.roundedToCents();
    portfolio.totalEstimatedTaxOnUnvested = totalTax.roundedToCents();
    portfolio.totalEstimatedAfterTaxUnvested = totalAfterTax.roundedToCents();
    portfolio.upcoming90DayValue = upcomingValue.roundedToCents();
    return portfolio;
}

StockGrantPortfolioSummary StockGrantService::fetchSummary(const PriceOverrides& whatIfPriceOverrides,
                                                           bool includeTaxBracketCheck, const LocalDate& asOf) {
    // Checked first so that a user without grants does not pay for the tax hub's snapshot.
    if (m_writer.read([](Connection& c) { return c.fetchInt(kGrantCount).value_or(0); }) == 0)
        return StockGrantPortfolioSummary::empty();
    std::optional<double> marginalRate;
    if (includeTaxBracketCheck) {
        // The warning is a hint: a tax hub that cannot be read only leaves it out.
        try {
            const TaxHubSnapshot snapshot = m_taxHub.fetchSnapshot();
            if (!snapshot.availableYears.empty()) {
                // The rate comes from the newest year the hub knows, whichever year the summary is
                // for.
                const std::int64_t latest =
                    *std::max_element(snapshot.availableYears.begin(), snapshot.availableYears.end());
                if (const auto summary = snapshot.summariesByYear.find(latest);
                    summary != snapshot.summariesByYear.end())
                    marginalRate = summary->second.marginalBracketRatePct;
            }
        } catch (const std::exception&) {
            marginalRate.reset();
        }
    }
    // Grants, tranches, names and prices are loaded in a single read, apart from the count and the
    // tax lookup before it.
    SummaryRows rows = m_writer.read([&](Connection& c) { return loadSummaryRows(c, asOf); });
    return buildSummary(std::move(rows), whatIfPriceOverrides, marginalRate, asOf);
}

ObservationToken StockGrantService::observeSummary(const PriceOverrides& whatIfPriceOverrides, QObject* context,
                                                   std::function<void(const StockGrantPortfolioSummary&)> onValue,
                                                   std::function<void(const QString&)> onError) {
    // The query captures copies of the overrides and the today provider instead of this, so
    // running it does not reach back into the service.
    return m_writer.observe<StockGrantPortfolioSummary>(
        [whatIfPriceOverrides, todayOf = m_today](Connection& c) {
            // Asked on each run, so a summary computed after midnight uses the new day.
            const LocalDate today = todayOf();
            // No marginal rate is passed, so an observed summary does not carry the withholding
            // warning; only fetchSummary can supply it.
            return buildSummary(loadSummaryRows(c, today), whatIfPriceOverrides, std::nullopt, today);
        },
        context, std::move(onValue), std::move(onError));
}

} // namespace ledra
