/*
 * Keeps employee stock purchase plans, records their contributions and purchases, and works out
 * how each plan stands on a given day. Saving, logging a contribution and recording a purchase
 * each run inside one write that reads what it needs, changes the plan and returns the stored
 * record. The summary goes another way: loadSummaryRows gathers plans, latest prices and ESPP buys
 * from the database, and buildSummary then combines them with a portfolio snapshot without
 * touching the database. Both steps and the snapshot must be given the same day, since progress,
 * year-to-date use and prices all hang on it.
 */
#include "Services/Equity/ESPPService.h"

#include "Models/Records/RecordSupport.h"
#include "Models/Values/Decimal.h"
#include "Models/Values/FixedDecimalText.h"
#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "Persistence/LedraError.h"
#include "Persistence/ReadableRows.h"
#include "Persistence/RecordStatements.h"
#include "Services/Investments/InvestmentService.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ledra {

namespace {

constexpr const char* kPlanById = "SELECT * FROM espp_plans WHERE id = ?1";
constexpr const char* kPlanExists = "SELECT COUNT(*) FROM espp_plans WHERE id = ?1";
constexpr const char* kDeletePlan = "DELETE FROM espp_plans WHERE id = ?1";
// Active plans come first, then the soonest purchase; the id settles ties, so the order stays the
// same from one read to the next.
constexpr const char* kAllPlans = "SELECT * FROM espp_plans ORDER BY is_active DESC, next_purchase_date ASC, id ASC";
constexpr const char* kSecurityExists = "SELECT COUNT(*) FROM securities WHERE id = ?1";

// Every ESPP buy, newest first, its columns in the record's order.
const std::string& esppBuysSql() {
    static const std::string sql = selectStatementOf<InvestmentTransaction>() +
                                   " WHERE is_espp = 1 AND action = 'buy' ORDER BY date DESC, created_at DESC, id DESC";
    return sql;
}

const std::string& insertPlanSql() {
    // Built on first use and kept for the life of the process, so the c_str() pointer handed to
    // execute stays valid.
    static const std::string sql = insertStatementOf<ESPPPlan>();
    return sql;
}
const std::string& updatePlanSql() {
    static const std::string sql = updateStatementOf<ESPPPlan>();
    return sql;
}

LedraError invalid(const char* sentence) {
    return LedraError::invalidInvestmentTransaction(QString::fromUtf8(sentence));
}

void updatePlan(Connection& c, const ESPPPlan& plan) { c.execute(updatePlanSql().c_str(), columnValues(plan)); }

std::optional<ESPPPlan> planById(Connection& c, const QString& id) {
    if (const std::optional<SqlRow> row = c.fetchOne(kPlanById, {id}))
        return ESPPPlan::fromRow(*row);
    return std::nullopt;
}

std::vector<ESPPPlan> allPlans(Connection& c) {
    std::vector<ESPPPlan> plans;
    for (ESPPPlan& record : readableRecords<ESPPPlan>(c.fetchAll(kAllPlans)))
        plans.push_back(std::move(record));
    return plans;
}

MoneyAmount atLeastZero(MoneyAmount amount) { return amount.isNegative() ? MoneyAmount::zero() : amount; }

// A plan's price factor in percent: 100 less the discount, never below 1 (so 15 % leaves 85).
Decimal factorPercent(const ESPPPlan& plan) {
    // A discount with no decimal form counts as 0, which leaves a factor of 100. The floor of 1
    // also keeps byFactor from dividing by zero when the discount is 100 or more.
    const Decimal discount = Decimal::fromDouble(plan.discountPct).value_or(Decimal(0));
    return std::max(Decimal(100) - discount, Decimal(1));
}

// The amount times the price factor, and divided by it, rounded half to even to ten-thousandths.
MoneyAmount timesFactor(MoneyAmount amount, const Decimal& percent) {
    // With a 15 % discount, 20.00 x 85 / 100 gives 17.0000.
    return MoneyAmount::decimal((amount.decimalValue() * percent).divided(Decimal(100), 4, RoundingMode::halfEven));
}
MoneyAmount byFactor(MoneyAmount amount, const Decimal& percent) {
    // The way back from cash paid to full value: 1,700.00 x 100 / 85 gives 2,000.0000.
    return MoneyAmount::decimal((amount.decimalValue() * Decimal(100)).divided(percent, 4, RoundingMode::halfEven));
}

// (a - b) / c x 100 as a percentage, from the exact decimal quotient.
double percentOf(MoneyAmount a, MoneyAmount b, MoneyAmount c) {
    // The divisor c must not be zero; callers check that it is positive first. For example (25 -
    // 17) / 25 gives 32, and (25 - 17) / 17 about 47.06.
    return (a - b).decimalValue().divided(c.decimalValue(), 12, RoundingMode::halfEven).toDouble() * 100.0;
}

// Computes from its arguments alone. The price comes first, because the projected price, shares,
// savings and annual use are each derived from the one before.
ESPPPlanSummary planSummary(const ESPPPlan& plan, const ESPPService::SummaryRows& rows, const LocalDate& asOf) {
    ESPPPlanSummary s;
    s.plan = plan;
    const Decimal factor = factorPercent(plan);
    const bool hasOfferingFMV = plan.currentOfferingFMV && plan.currentOfferingFMV->isPositive();

    MoneyAmount price;
    bool priceFound = false;
    // A plan without a security gets the end iterator, so the test fails without a lookup. A
    // stored price of zero or less is passed over for the offering FMV as well.
    if (const auto latest = plan.securityId ? rows.latestPrice.constFind(*plan.securityId) : rows.latestPrice.cend();
        latest != rows.latestPrice.cend() && latest->isPositive()) {
        price = *latest;
        priceFound = true;
    } else if (plan.currentOfferingFMV) {
        price = *plan.currentOfferingFMV;
        priceFound = price.isPositive();
    }
    s.currentMarketPrice = price;
    // With a lookback the discount applies to the lower of the market price and the offering FMV.
    // At a market price of 25, an offering FMV of 20 and a 15 % discount, the basis is 20 and the
    // projected price 17.
    const MoneyAmount basis =
        priceFound && plan.hasLookback && hasOfferingFMV ? std::min(price, *plan.currentOfferingFMV) : price;
    s.projectedPurchasePrice = basis.isPositive() ? timesFactor(basis, factor) : MoneyAmount::zero();
    const MoneyAmount projected = s.projectedPurchasePrice;
    if (price.isPositive() && projected.isPositive()) {
        // The same gap is measured against two bases: 8 off a price of 25 is a 32 % discount,
        // while 8 gained on 17 paid is a return of about 47.06 %.
        s.projectedEffectiveDiscountPct = std::max(percentOf(price, projected, price), 0.0);
        s.projectedInstantReturnPct = std::max(percentOf(price, projected, projected), 0.0);
    } else {
        // Without a usable price nothing can be compared, so the plan's nominal discount stands in
        // and no return is claimed.
        s.projectedEffectiveDiscountPct = plan.discountPct;
        s.projectedInstantReturnPct = 0;
    }

    const std::int64_t total = plan.currentOfferingStart.daysUntil(plan.nextPurchaseDate);
    const std::int64_t elapsed = plan.currentOfferingStart.daysUntil(asOf);
    const std::int64_t remaining = asOf.daysUntil(plan.nextPurchaseDate);
    s.daysUntilPurchase = std::max<std::int64_t>(remaining, 0);
    // An offering that has not begun counts as 0 days elapsed, and a length under two days is
    // taken as 1 so that the division never meets zero or a negative length. With 91 of 182 days
    // gone this gives 50.
    const double progress =
        static_cast<double>(std::max<std::int64_t>(elapsed, 0)) / static_cast<double>(total < 2 ? 1 : total) * 100.0;
    s.offeringProgressPct = std::clamp(progress, 0.0, 100.0);

    const MoneyAmount cash = plan.accumulatedCash;
    if (cash.isPositive() && projected.isPositive())
        s.projectedSharesAtPurchase =
            ShareQuantity::decimal(cash.decimalValue().divided(projected.decimalValue(), 8, RoundingMode::halfEven));
    // At a projected price of 17, cash of 1,700 buys 100 shares; at a market price of 25 they are
    // worth 2,500, a saving of 800.
    if (s.projectedSharesAtPurchase.isPositive() && priceFound)
        s.projectedInstantSavings = atLeastZero(s.projectedSharesAtPurchase.marketValue(price) - cash);

    for (const InvestmentTransaction& buy : rows.esppBuys) {
        // A buy that names a plan belongs to that plan only. One without a plan id is matched by
        // security, so it counts for each plan that shares the security.
        const bool ofPlan = buy.esppPlanId ? *buy.esppPlanId == plan.id
                                           : buy.securityId && plan.securityId && *buy.securityId == *plan.securityId;
        if (!ofPlan)
            continue;
        ++s.purchaseCount;
        s.lifetimeDiscountSavings += buy.esppDiscountSavings();
        // Purchase count and discount savings cover all years, but use of the annual limit covers
        // only buys dated in the calendar year of asOf.
        if (buy.date.year == asOf.year) {
            // Annual use is valued at the offering-day FMV, then the purchase-day FMV, and at the
            // price paid only when neither is recorded.
            const MoneyAmount fmv = buy.esppOfferingFMV.value_or(buy.esppPurchaseFMV.value_or(buy.pricePerShare));
            s.ytdFMVUsed += buy.shares.marketValue(fmv);
        }
    }

    const MoneyAmount yearOfContributions =
        MoneyAmount::decimal(plan.contributionPerPaycheck.decimalValue() * Decimal(plan.paychecksPerYear));
    // Contributions buy at a discount, so the shares' full value exceeds the cash: 200 a paycheck
    // over 26 paychecks is 5,200, which at a factor of 85 becomes 6,117.6471.
    const MoneyAmount fullYearValue = byFactor(yearOfContributions, factor);
    // Full value of the shares the cash on hand would buy, added to the year's use so far. With an
    // offering FMV of 20, 100 projected shares give 2,000; lacking that FMV, 1,700 divided by 85 %
    // gives the same.
    MoneyAmount upcoming;
    if (cash.isPositive())
        upcoming = hasOfferingFMV && projected.isPositive()
                       ? s.projectedSharesAtPurchase.marketValue(*plan.currentOfferingFMV)
                       : byFactor(cash, factor);
    // The larger estimate wins: 3,000 used plus 2,000 upcoming is 5,000, so a full year's
    // 6,117.6471 would be reported.
    s.projectedAnnualFMV = std::max(s.ytdFMVUsed + upcoming, fullYearValue);
    s.remainingAnnualFMVHeadroom = atLeastZero(plan.annualFMVLimit - s.ytdFMVUsed);
    // Held to 150, and 0 when the limit is not positive, which also avoids dividing by zero. Use
    // of 5,000 against 25,000 gives 20.
    s.annualCapUsagePct = plan.annualFMVLimit.isPositive()
                              ? std::min(percentOf(s.ytdFMVUsed, MoneyAmount::zero(), plan.annualFMVLimit), 150.0)
                              : 0.0;
    // Reaching the limit exactly is not exceeding it. The projected flag below is raised for
    // active plans only, whereas this one also applies to inactive plans.
    s.isExceedingAnnualCap = s.ytdFMVUsed > plan.annualFMVLimit;
    s.isProjectedToExceedAnnualCap = plan.isActive && s.projectedAnnualFMV > plan.annualFMVLimit;
    return s;
}

} // namespace

// Keeps references to both arguments, so they must outlive the service.
ESPPService::ESPPService(DbWriter& writer, InvestmentService& investments)
    : m_writer(writer), m_investments(investments) {}

// Inserts the plan, or updates it when its id is already stored. The symbol is trimmed and
// upper-cased before use, and both checks run before the write begins.
ESPPPlan ESPPService::savePlan(const ESPPPlan& plan, bool autoCreatePublicSecurity) {
    const QString ticker = plan.symbol.trimmed().toUpper();
    if (ticker.isEmpty())
        throw invalid("ESPP stock symbol cannot be empty.");
    if (!std::isfinite(plan.discountPct))
        throw invalid("ESPP discount must be a finite percentage.");
    return m_writer.write([&](Connection& c) {
        ESPPPlan saved = ESPPPlan::make(
            plan.id, plan.name, plan.employerName, ticker, plan.securityId, plan.destinationAccountId, plan.discountPct,
            plan.hasLookback, plan.offeringPeriodMonths, plan.currentOfferingStart, plan.currentOfferingFMV,
            plan.nextPurchaseDate, plan.contributionPerPaycheck, plan.paychecksPerYear, plan.accumulatedCash,
            plan.annualFMVLimit, plan.isActive, plan.notes, plan.createdAt, plan.updatedAt);
        if (saved.name.isEmpty())
            saved.name = ticker + QStringLiteral(" ESPP");
        saved.updatedAt = currentTimestamp();
        saved.createdAt = creationTimeToStore(c, saved);
        // Replaces any security id the caller passed with the one found or created for the ticker.
        // Without the flag the plan's own id is kept, even when it is none.
        if (autoCreatePublicSecurity)
            saved.securityId = InvestmentService::findOrCreateEmployerSecurity(c, ticker, plan.employerName, true);
        // The lookup runs in the same write as the insert or update it decides.
        if (c.fetchInt(kPlanExists, {saved.id}).value_or(0) > 0)
            updatePlan(c, saved);
        else
            c.execute(insertPlanSql().c_str(), columnValues(saved));
        return saved;
    });
}

void ESPPService::deletePlan(const QString& id) {
    // An id that matches no plan deletes nothing and raises no error.
    m_writer.write([&](Connection& c) { c.execute(kDeletePlan, {id}); });
}

std::vector<ESPPPlan> ESPPService::fetchPlans() {
    return m_writer.read([](Connection& c) { return allPlans(c); });
}

ESPPPlan ESPPService::logPaycheckContribution(const QString& planId, const std::optional<MoneyAmount>& amount) {
    return m_writer.write([&](Connection& c) {
        std::optional<ESPPPlan> plan = planById(c, planId);
        if (!plan)
            throw invalid("ESPP plan not found.");
        // Without an amount the plan's regular contribution is added. Only the magnitude counts,
        // so -200 adds 200 and this method can never lower the balance.
        plan->accumulatedCash += amount.value_or(plan->contributionPerPaycheck).magnitude();
        plan->updatedAt = currentTimestamp();
        updatePlan(c, *plan);
        return *plan;
    });
}

InvestmentTransaction ESPPService::recordPurchase(
    const QString& planId, const LocalDate& purchaseDate, ShareQuantity shares, MoneyAmount pricePaidPerShare,
    MoneyAmount purchaseDateFMV, const std::optional<LocalDate>& offeringDate,
    const std::optional<MoneyAmount>& offeringDateFMV, const QString& accountId, bool advanceOfferingPeriod,
    const std::optional<MoneyAmount>& rolloverCashRemaining, const std::optional<QString>& memo) {
    if (!shares.isPositive())
        throw invalid("ESPP purchase shares must be greater than zero.");
    if (!pricePaidPerShare.isPositive())
        throw invalid("Discounted purchase price must be greater than zero.");
    return m_writer.write([&](Connection& c) {
        std::optional<ESPPPlan> plan = planById(c, planId);
        if (!plan)
            throw invalid("ESPP plan not found.");
        // Covers a plan with no security and one whose security is no longer stored. The purchase
        // and price below both need a valid id, and the final updatePlan keeps the new one on the
        // plan.
        if (!plan->securityId || c.fetchInt(kSecurityExists, {*plan->securityId}).value_or(0) == 0)
            plan->securityId =
                InvestmentService::findOrCreateEmployerSecurity(c, plan->symbol, plan->employerName, true);

        // A typed negative FMV means the same price: its magnitude is used throughout.
        const MoneyAmount fmv = purchaseDateFMV.magnitude();
        // Offering day and FMV are read from the plan here, before the period may be advanced
        // below; otherwise the purchase would carry the next period's values.
        const LocalDate offeringDay = offeringDate.value_or(plan->currentOfferingStart);
        const MoneyAmount offeringFMV = offeringDateFMV.value_or(plan->currentOfferingFMV.value_or(fmv)).magnitude();
        const MoneyAmount cashPaid = shares.marketValue(pricePaidPerShare);
        // 100 shares at an FMV of 25 for 1,700 paid save 800. This is negative when the price paid
        // is above the FMV; the memo then shows zero.
        const MoneyAmount savings = shares.marketValue(fmv) - cashPaid;

        QString text = nilIfBlank(memo).value_or(QString());
        if (text.isEmpty())
            text = QStringLiteral("ESPP Purchase (%1% plan) \u2022 FMV %2 \u2022 Saved %3")
                       .arg(fixedDecimalText(plan->discountPct, 1), fmv.formatted(QStringLiteral("USD"), false, true),
                            atLeastZero(savings).formatted(QStringLiteral("USD"), false, false));

        const QDateTime now = currentTimestamp();
        const InvestmentTransaction purchase{
            .id = newRecordId(),
            .accountId = accountId,
            .securityId = plan->securityId,
            .date = purchaseDate,
            .action = InvestmentAction::buy,
            .shares = shares,
            .pricePerShare = pricePaidPerShare.magnitude(),
            .commission = MoneyAmount::zero(),
            .totalAmount = cashPaid,
            .costBasisMethod = CostBasisMethod::fifo,
            .memo = text,
            .isESPP = true,
            .esppPlanId = plan->id,
            .esppOfferingDate = offeringDay,
            .esppOfferingFMV = offeringFMV,
            .esppPurchaseFMV = fmv,
            .createdAt = now,
            .updatedAt = now,
        };
        InvestmentService::insertTransaction(c, purchase);
        // Stores the purchase-day FMV as a price of the security, where later summaries can find
        // it. A zero FMV is not stored.
        if (fmv.isPositive())
            InvestmentService::upsertPrice(c, *plan->securityId, purchaseDate, fmv, QStringLiteral("espp"));

        // A given rollover replaces the balance outright. Otherwise the cost is taken off: 1,750
        // less 1,700 leaves 50, and a purchase costing more than the balance leaves zero.
        plan->accumulatedCash =
            rolloverCashRemaining ? rolloverCashRemaining->magnitude() : atLeastZero(plan->accumulatedCash - cashPaid);
        // The first purchase's account becomes the plan's destination; one already set is left
        // alone.
        if (!plan->destinationAccountId)
            plan->destinationAccountId = accountId;
        // The next period begins on the purchase day, with that day's FMV as its offering FMV,
        // which is what the lookback in planSummary then compares against.
        if (advanceOfferingPeriod) {
            plan->currentOfferingStart = purchaseDate;
            plan->nextPurchaseDate = purchaseDate.addingMonthsClamped(plan->offeringPeriodMonths);
            plan->currentOfferingFMV = fmv;
        }
        plan->updatedAt = now;
        updatePlan(c, *plan);
        return purchase;
    });
}

ESPPService::SummaryRows ESPPService::loadSummaryRows(Connection& c, const LocalDate& asOf) {
    SummaryRows rows;
    rows.plans = allPlans(c);
    const QHash<QString, std::vector<SecurityPrice>> recent =
        InvestmentService::fetchRecentPricesBySecurity(1, asOf, c);
    // The last price in each security's list is taken as its latest; securities with an empty list
    // get no entry, so planSummary falls back to the offering FMV.
    for (auto it = recent.cbegin(); it != recent.cend(); ++it)
        if (!it->empty())
            rows.latestPrice.insert(it.key(), it->back().price);
    Statement buys = c.prepare(esppBuysSql().c_str());
    // A row that yields no readable transaction is skipped, so it does not stop the rest from
    // loading.
    while (buys.step())
        if (std::optional<InvestmentTransaction> buy =
                readableOrNone([&] { return InvestmentService::readTransactionRow(buys); }))
            rows.esppBuys.push_back(*std::move(buy));
    return rows;
}

ESPPPortfolioSummary ESPPService::buildSummary(const SummaryRows& rows, const PortfolioSnapshot& snapshot,
                                               const LocalDate& asOf) {
    ESPPPortfolioSummary summary;
    for (const ESPPPlan& plan : rows.plans) {
        summary.plans.push_back(planSummary(plan, rows, asOf));
        const ESPPPlanSummary& added = summary.plans.back();
        // Inactive plans are still listed and can still raise the cap warning, but their cash is
        // left out of the total.
        if (plan.isActive)
            summary.totalAccumulatedCash += plan.accumulatedCash;
        if (added.isExceedingAnnualCap || added.isProjectedToExceedAnnualCap)
            summary.hasAnnualCapWarning = true;
    }
    for (const OpenTaxLot& lot : snapshot.openLots) {
        if (!lot.isESPP)
            continue;
        // Each ESPP lot goes into the open value and into exactly one of the qualifying and
        // disqualifying totals, so those two add up to the open value.
        summary.openESPPLots.push_back(lot);
        summary.totalOpenESPPValue += lot.marketValue;
        (lot.esppIsQualifying ? summary.totalQualifyingLotsValue : summary.totalDisqualifyingLotsValue) +=
            lot.marketValue;
    }
    for (const RealizedGainEvent& sale : snapshot.realizedGains)
        if (sale.isESPP)
            summary.realizedESPPSales.push_back(sale);
    // Taken from the snapshot, not added up from the plans, where a buy without a plan id may
    // appear under several plans with the same security.
    summary.totalLifetimeDiscountSavings = snapshot.totalESPPDiscountSavings;
    summary.totalForm8949BasisAdjustment = snapshot.totalESPPBasisAdjustment;
    summary.totalOrdinaryIncomeRealized = snapshot.totalESPPOrdinaryIncomeRealized;
    return summary;
}

ESPPPortfolioSummary ESPPService::fetchSummary(const LocalDate& asOf) {
    const PortfolioSnapshot snapshot = m_investments.fetchPortfolioSnapshot(std::nullopt, asOf);
    const SummaryRows rows = m_writer.read([&](Connection& c) { return loadSummaryRows(c, asOf); });
    return buildSummary(rows, snapshot, asOf);
}

} // namespace ledra
