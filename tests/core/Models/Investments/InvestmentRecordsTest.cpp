/*
 * Checks the investment records from storage up to the figures derived from them. The first tests
 * send transactions, prices, watchlists and watchlist items through the shared row and JSON
 * checks, and pin what the factories clean up. The middle ones work out costs, proceeds, ESPP
 * discounts, price changes and tax bases from small round numbers. The last ones cover the
 * arithmetic underneath: exact multiplication and division, conversion of quoted prices,
 * saturation and calendar months. Money and shares are scaled integers throughout, so most
 * expected values are raw counts.
 */
#include "Models/Investments/HoldingPosition.h"
#include "Models/Investments/InvestmentTransaction.h"
#include "Models/Investments/OpenTaxLot.h"
#include "Models/Investments/RealizedGainEvent.h"
#include "Models/Investments/Security.h"
#include "Models/Investments/SecurityPrice.h"
#include "Models/Investments/Watchlist.h"
#include "Models/Investments/WatchlistEntry.h"
#include "Models/Investments/WatchlistItem.h"

#include "RecordMappingChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ledra;
using recordchecks::at;

namespace {

// Raw counts for one whole share and one whole currency unit. The scales differ, so share count
// times price has to be divided by kShare to come back to money: 10 shares at 12.00 are
// 1'000'000'000 × 120'000 / 100'000'000 = 1'200'000 raw.
constexpr std::int64_t kShare = 100'000'000;
constexpr std::int64_t kUnit = 10'000;

MoneyAmount units(std::int64_t n) { return MoneyAmount::fromRaw(n * kUnit); }
ShareQuantity shares(std::int64_t n) { return ShareQuantity::fromRaw(n * kShare); }

// Gives all optional fields a value, so that the mapping checks see each column filled. The
// figures agree with each other: 10.5 shares at 85.00 are 892.50, and 4.95 commission makes the
// total of 897.45. Designated initialisers must follow the order in which the fields are declared.
InvestmentTransaction fullTransaction() {
    return InvestmentTransaction{.id = QStringLiteral("TX-1"),
                                 .accountId = QStringLiteral("ACC-1"),
                                 .securityId = QStringLiteral("SEC-1"),
                                 .date = LocalDate(2024, 3, 1),
                                 .action = InvestmentAction::buy,
                                 .shares = ShareQuantity::fromRaw(1'050'000'000),
                                 .pricePerShare = MoneyAmount::fromRaw(850'000),
                                 .commission = MoneyAmount::fromRaw(49'500),
                                 .totalAmount = MoneyAmount::fromRaw(8'974'500),
                                 .costBasisMethod = CostBasisMethod::specificId,
                                 .specificLotId = QStringLiteral("TX-0"),
                                 .memo = QStringLiteral("payroll purchase"),
                                 .isESPP = true,
                                 .esppPlanId = QStringLiteral("PLAN-1"),
                                 .esppOfferingDate = LocalDate(2023, 9, 1),
                                 .esppOfferingFMV = units(90),
                                 .esppPurchaseFMV = units(100),
                                 .createdAt = at(2024, 3, 1, 10, 0, 0, 1),
                                 .updatedAt = at(2024, 3, 2, 10, 0, 0, 2)};
}

// A fee without a security, leaving the optional fields at their defaults. It is also the starting
// point for the transactions built further down, which therefore begin with no commission set.
InvestmentTransaction minimalTransaction() {
    return InvestmentTransaction{.id = QStringLiteral("TX-2"),
                                 .accountId = QStringLiteral("ACC-1"),
                                 .date = LocalDate(2024, 3, 1),
                                 .action = InvestmentAction::fee,
                                 .totalAmount = units(5),
                                 .createdAt = at(2024, 3, 1, 10, 0, 0, 0),
                                 .updatedAt = at(2024, 3, 1, 10, 0, 0, 0)};
}

// Ten ESPP shares bought. A total of zero makes the cost come from shares and price instead, which
// one of the cases below uses.
InvestmentTransaction esppBuy(std::int64_t totalRaw, std::int64_t priceRaw, std::optional<MoneyAmount> purchaseFMV) {
    InvestmentTransaction t = minimalTransaction();
    t.action = InvestmentAction::buy;
    t.isESPP = true;
    t.shares = shares(10);
    t.totalAmount = MoneyAmount::fromRaw(totalRaw);
    t.pricePerShare = MoneyAmount::fromRaw(priceRaw);
    t.esppPurchaseFMV = purchaseFMV;
    return t;
}

} // namespace

TEST(InvestmentRecords, RowAndJsonMappingOfEveryRecord) {
    {
        // The required columns are taken from what the minimal record fills in, so a new optional
        // field needs no change here.
        const auto required = recordchecks::filledColumns(minimalTransaction());
        recordchecks::expectRowMapping(fullTransaction(), minimalTransaction(), required,
                                       "A stored investment transaction could not be read.");
        recordchecks::expectJsonMapping(fullTransaction(), minimalTransaction(), required);
        SqlRow row = fullTransaction().toRow();
        // Stored actions are matched exactly; "Buy" with a capital must be refused with the same
        // message as any other unreadable row.
        row.set(QStringLiteral("action"), QStringLiteral("Buy"));
        recordchecks::expectRowRefused<InvestmentTransaction>(row,
                                                              "A stored investment transaction could not be read.");
    }
    {
        // All fields of a price are filled here, so the same record serves as both the full and
        // the minimal example.
        const SecurityPrice price{.id = QStringLiteral("P-1"),
                                  .securityId = QStringLiteral("SEC-1"),
                                  .date = LocalDate(2024, 1, 2),
                                  .price = MoneyAmount::fromRaw(1'871'500),
                                  .source = QStringLiteral("yahoo")};
        recordchecks::expectRowMapping(price, price, recordchecks::filledColumns(price),
                                       "A stored security price could not be read.");
        recordchecks::expectJsonMapping(price, price, recordchecks::filledColumns(price));
    }
    {
        // The factory trims the name, so the surrounding space and line break are gone before the
        // record is stored.
        const Watchlist full = Watchlist::make(QStringLiteral("W-1"), QStringLiteral(" Tech \n"),
                                               QStringLiteral("growth"), 3, at(2024, 1, 1, 0, 0, 0, 5));
        EXPECT_EQ(full.name, QStringLiteral("Tech"));
        Watchlist minimal = full;
        minimal.notes.reset();
        recordchecks::expectRowMapping(full, minimal, recordchecks::filledColumns(minimal),
                                       "A stored watchlist could not be read.");
        recordchecks::expectJsonMapping(full, minimal, recordchecks::filledColumns(minimal));
        // An absent note leaves its key out of the JSON instead of writing null.
        EXPECT_FALSE(minimal.toJson().contains(QStringLiteral("notes")));
    }
    {
        const WatchlistItem item{.id = QStringLiteral("I-1"),
                                 .watchlistId = QStringLiteral("W-1"),
                                 .securityId = QStringLiteral("SEC-1"),
                                 .sortOrder = 2,
                                 .createdAt = at(2024, 1, 1, 0, 0, 0, 5)};
        recordchecks::expectRowMapping(item, item, recordchecks::filledColumns(item),
                                       "A stored watchlist item could not be read.");
        recordchecks::expectJsonMapping(item, item, recordchecks::filledColumns(item));
    }
}

TEST(InvestmentRecords, InitialisersNormaliseWhatTheScreensPassIn) {
    // The symbol is trimmed and put into capitals, the name is just trimmed, and the currency code
    // is taken as given, so "usd" stays in small letters.
    const Security s = Security::make(QStringLiteral("S"), QStringLiteral(" brk.b\n"), QStringLiteral(" Berkshire\n"),
                                      SecurityType::stock, AssetClass::usEquity, QStringLiteral("usd"), false,
                                      std::nullopt, at(2024, 1, 1, 0, 0, 0, 0));
    EXPECT_EQ(s.symbol, QStringLiteral("BRK.B"));
    EXPECT_EQ(s.name, QStringLiteral("Berkshire"));
    EXPECT_EQ(s.currencyCode, QStringLiteral("usd"));
    // A symbol of nothing but spaces becomes empty and is not refused by the factory.
    EXPECT_EQ(Security::make({}, QStringLiteral("   "), {}, {}, {}, {}, false, {}, {}).symbol, QString());

    // Fair market values are stored without their sign. The second one is the smallest 64-bit
    // number, whose positive counterpart does not fit, so it becomes the largest one instead of
    // overflowing.
    const InvestmentTransaction t = InvestmentTransaction::make(
        QStringLiteral("T"), QStringLiteral("A"), std::nullopt, LocalDate(2024, 1, 1), InvestmentAction::buy, shares(1),
        units(1), {}, {}, CostBasisMethod::fifo, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt,
        MoneyAmount::fromRaw(-125'000), MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()), {}, {});
    EXPECT_EQ(t.esppOfferingFMV, MoneyAmount::fromRaw(125'000));
    EXPECT_EQ(t.esppPurchaseFMV, MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::max()));
}

TEST(InvestmentRecords, ActionsAndMethodsHaveTheirStoredNamesAndFlags) {
    EXPECT_EQ(parseInvestmentAction(u"Buy"), std::nullopt);
    // Texts that share a case's first letter, or none, are no case either.
    for (const char16_t* near : {u"", u"c", u"cash", u"cashInx", u"feé", u"\u00e9fee"})
        EXPECT_EQ(parseInvestmentAction(near), std::nullopt) << QString::fromUtf16(near).toStdString();
    // Stored words keep their inner capital, so this spelling is part of the stored data and must
    // not change.
    EXPECT_EQ(parseInvestmentAction(u"reinvestDividend"), InvestmentAction::reinvestDividend);
    EXPECT_EQ(displayName(InvestmentAction::removeShares), QStringLiteral("Remove Shares (Transfer Out)"));
    // The totals catch a change in how actions are classified: a new action, or one moved between
    // groups, alters a count and forces a decision here.
    int needingSecurity = 0;
    int usingShares = 0;
    for (InvestmentAction action : allInvestmentActions()) {
        EXPECT_EQ(parseInvestmentAction(caseName(action)), action);
        needingSecurity += requiresSecurity(action) ? 1 : 0;
        usingShares += usesShares(action) ? 1 : 0;
    }
    EXPECT_EQ(needingSecurity, 10);
    EXPECT_EQ(usingShares, 6);
    // Interest may name a security but need not, a third state between requiring one and having no
    // use for it.
    EXPECT_TRUE(allowsOptionalSecurity(InvestmentAction::interest));
    EXPECT_FALSE(requiresSecurity(InvestmentAction::fee));
    EXPECT_EQ(displayName(CostBasisMethod::specificId), QStringLiteral("Specific Identification"));
    EXPECT_EQ(parseCostBasisMethod(u"averageCost"), CostBasisMethod::averageCost);
}

TEST(InvestmentRecords, DerivedAmountsOfATransaction) {
    InvestmentTransaction buy = minimalTransaction();
    buy.action = InvestmentAction::buy;
    buy.shares = shares(10);
    buy.pricePerShare = MoneyAmount::fromRaw(123'456);
    buy.commission = MoneyAmount::fromRaw(49'500);
    // A total of zero makes derivedCost() work from shares, price and commission: 10 × 12.3456 is
    // 123.456, and 4.95 more gives 128.406.
    buy.totalAmount = {};
    EXPECT_EQ(buy.derivedCost(), MoneyAmount::fromRaw(1'284'060)); // 123.456 + 4.95
    // Buying takes money out of the account, so the effect is the same cost with a minus sign.
    EXPECT_EQ(buy.cashEffect(), MoneyAmount::fromRaw(-1'284'060));

    // Copies the buy with its zero total, so the proceeds are derived too: 10 × 0.10 is 1.00, less
    // 5.00 commission. The result stops at zero and does not become -4.00.
    InvestmentTransaction sale = buy;
    sale.action = InvestmentAction::sell;
    sale.pricePerShare = MoneyAmount::fromRaw(1'000);
    sale.commission = units(5);
    EXPECT_EQ(sale.derivedNetProceeds(), MoneyAmount()); // commission above the gross amount

    // The saving is the market value at purchase minus the cost: 10 × 100.00 less 850.00 is
    // 150.00, or 1'500'000 raw. The second case reaches the same 850.00 through the price of
    // 85.00. At a market value of 80.00 the shares are worth less than they cost, which counts as
    // no saving and not as a negative one.
    const struct {
        const char* name;
        InvestmentTransaction transaction;
        std::int64_t expectedRaw;
    } cases[] = {
        {"total against purchase FMV", esppBuy(8'500'000, 0, units(100)), 1'500'000},
        {"derived from the price without commission", esppBuy(0, 850'000, units(100)), 1'500'000},
        {"purchase FMV below the cost", esppBuy(8'500'000, 0, units(80)), 0},
        {"no purchase FMV", esppBuy(8'500'000, 0, std::nullopt), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.transaction.esppDiscountSavings(), MoneyAmount::fromRaw(c.expectedRaw));
    }
    // The same figures that give 150.00 above give zero once the ESPP flag is off, and below once
    // the action is a sale.
    InvestmentTransaction notESPP = esppBuy(8'500'000, 0, units(100));
    notESPP.isESPP = false;
    EXPECT_EQ(notESPP.esppDiscountSavings(), MoneyAmount());
    InvestmentTransaction sold = esppBuy(8'500'000, 0, units(100));
    sold.action = InvestmentAction::sell;
    EXPECT_EQ(sold.esppDiscountSavings(), MoneyAmount());
}

TEST(InvestmentRecords, WatchlistEntryChanges) {
    // The percentage is measured against the previous price, so 105 after 100 is 5 percent and 95
    // after 100 is -5 percent.
    WatchlistEntry entry{.latestPrice = units(105), .previousPrice = units(100)};
    EXPECT_EQ(entry.changeAmount(), units(5));
    EXPECT_DOUBLE_EQ(*entry.changePercent(), 5.0);
    entry.latestPrice = units(95);
    EXPECT_EQ(entry.changeAmount(), units(-5));
    EXPECT_DOUBLE_EQ(*entry.changePercent(), -5.0);
    // A previous price of zero still allows a difference, but a percentage would divide by zero
    // and is left empty.
    entry.previousPrice = MoneyAmount();
    EXPECT_EQ(entry.changeAmount(), units(95));
    EXPECT_EQ(entry.changePercent(), std::nullopt);
    // With no previous price there is nothing to compare with, so the amount is empty as well, not
    // zero.
    entry.previousPrice.reset();
    EXPECT_EQ(entry.changeAmount(), std::nullopt);
}

TEST(InvestmentRecords, PerShareAndTaxBasisFiguresOfResults) {
    // 100.00 over 3 shares is 33.3333, rounded down at the fourth decimal; 20.00 over 30 shares is
    // 0.66667 and rounds up to 0.6667.
    OpenTaxLot lot{.remainingShares = shares(3), .costBasis = units(100)};
    EXPECT_EQ(lot.costPerShare(), MoneyAmount::fromRaw(333'333));
    lot.remainingShares = shares(30);
    lot.costBasis = units(20);
    EXPECT_EQ(lot.costPerShare(), MoneyAmount::fromRaw(6'667));
    // An emptied lot answers zero instead of dividing by no shares.
    lot.remainingShares = ShareQuantity();
    EXPECT_EQ(lot.costPerShare(), MoneyAmount());

    // The basis is the market value at purchase, 10 × 100.00, because that is above the 850.00
    // paid. At 80.00 the market value is 800.00 and the cost stands, as it does when no market
    // value is known.
    OpenTaxLot espp{
        .remainingShares = shares(10), .costBasis = units(850), .isESPP = true, .esppPurchaseFMV = units(100)};
    EXPECT_EQ(espp.esppAdjustedTaxBasis(), units(1000));
    espp.esppPurchaseFMV = units(80);
    EXPECT_EQ(espp.esppAdjustedTaxBasis(), units(850));
    espp.esppPurchaseFMV.reset();
    EXPECT_EQ(espp.esppAdjustedTaxBasis(), units(850));

    // The adjustment of 150.00 raises the cost basis from 850.00 to 1000.00 and so lowers the gain
    // from 650.00 to 500.00; the proceeds stay as they are.
    const RealizedGainEvent sale{.proceeds = units(1500),
                                 .costBasis = units(850),
                                 .realizedGain = units(650),
                                 .esppForm8949BasisAdjustment = units(150)};
    EXPECT_EQ(sale.adjustedTaxCostBasis(), units(1000));
    EXPECT_EQ(sale.adjustedCapitalGain(), units(500));

    // Joins account and security, so the same security held in two accounts gives two different
    // ids.
    const HoldingPosition position{.accountId = QStringLiteral("A"), .security = Security{.id = QStringLiteral("S")}};
    EXPECT_EQ(position.id(), QStringLiteral("A_S"));
}

// An exact half goes to the even neighbour, so rounding many amounts does not push their sum in
// one direction. Signs are settled before rounding, which makes -2.5 the mirror of 2.5.
TEST(InvestmentArithmetic, OneExactMultiplyDivideRoundsHalfToEven) {
    EXPECT_EQ(multiplyDivideRounded(5, 1, 2), 2);   // 2.5
    EXPECT_EQ(multiplyDivideRounded(7, 1, 2), 4);   // 3.5
    EXPECT_EQ(multiplyDivideRounded(-5, 1, 2), -2); // symmetric
    EXPECT_EQ(multiplyDivideRounded(5, -3, -2), 8); // 7.5
    // The product of two large counts exceeds 64 bits but is held exactly.
    constexpr std::int64_t big = 9'000'000'000'000'000'000;
    // Dividing after the full product gives back the number exactly, although the step in between
    // is three times as large.
    EXPECT_EQ(multiplyDivideRounded(big, 3, 3), big);
    // A quotient that does not fit into 64 bits throws and does not wrap around; a divisor of zero
    // has an exception type of its own.
    EXPECT_THROW((void)multiplyDivideRounded(big, 3, 1), std::overflow_error);
    EXPECT_THROW((void)multiplyDivideRounded(1, 1, 0), std::domain_error);
}

TEST(InvestmentArithmetic, QuotePricesTakeTheShortestDecimalText) {
    // A double cannot hold 187.15 exactly, so the conversion goes through the shortest decimal
    // text that names it, not through its binary value.
    EXPECT_EQ(MoneyAmount::fromQuotePrice(187.15), MoneyAmount::fromRaw(1'871'500));
    EXPECT_EQ(MoneyAmount::fromQuotePrice(0.1), MoneyAmount::fromRaw(1'000));
    // The text gives 10'000.5 raw, a true tie. The double nearest to 1.00005 is not exactly that
    // number, so rounding it directly would not see a tie.
    EXPECT_EQ(MoneyAmount::fromQuotePrice(1.00005), MoneyAmount::fromRaw(10'000)); // tie to even
    // A price too small for four decimals becomes zero, which is a valid amount and differs from
    // the empty result for numbers that cannot be represented.
    EXPECT_EQ(MoneyAmount::fromQuotePrice(1e-7), MoneyAmount());
    EXPECT_EQ(MoneyAmount::fromQuotePrice(std::nan("")), std::nullopt);
    EXPECT_EQ(MoneyAmount::fromQuotePrice(INFINITY), std::nullopt);
    // Finite, but far beyond what a 64-bit raw count can hold.
    EXPECT_EQ(MoneyAmount::fromQuotePrice(1e300), std::nullopt);
    EXPECT_EQ(Decimal::fromDouble(2.5)->toString(), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(Decimal::fromParts(125, 3).toDouble(), 0.125);
}

TEST(InvestmentArithmetic, ShareMagnitudeSaturates) {
    EXPECT_EQ(ShareQuantity::fromRaw(-5).magnitude(), ShareQuantity::fromRaw(5));
    // The smallest 64-bit value has no positive counterpart, so the magnitude stops at the largest
    // value, one short of the true one.
    EXPECT_EQ(ShareQuantity::fromRaw(std::numeric_limits<std::int64_t>::min()).magnitude(),
              ShareQuantity::fromRaw(std::numeric_limits<std::int64_t>::max()));
}

TEST(InvestmentArithmetic, CalendarMonthsAreClampedToTheMonthsLength) {
    // February has no 31st, so the day falls back to the last one of the target month, the 29th in
    // a leap year and the 28th otherwise.
    EXPECT_EQ(LocalDate(2024, 1, 31).addingMonthsClamped(1), LocalDate(2024, 2, 29));
    EXPECT_EQ(LocalDate(2024, 2, 29).addingMonthsClamped(12), LocalDate(2025, 2, 28));
    EXPECT_EQ(LocalDate(2024, 2, 29).addingMonthsClamped(24), LocalDate(2026, 2, 28));
    // Six months cross the turn of the year, and the length of the month is taken from the year
    // arrived at, 2024.
    EXPECT_EQ(LocalDate(2023, 8, 31).addingMonthsClamped(6), LocalDate(2024, 2, 29));
    EXPECT_EQ(LocalDate(2024, 3, 15).addingMonthsClamped(-3), LocalDate(2023, 12, 15));
    // One of the two end days is counted and not both, so a common year gives 365.
    EXPECT_EQ(LocalDate(2023, 1, 1).daysUntil(LocalDate(2024, 1, 1)), 365);
    EXPECT_TRUE(LocalDate(2024, 2, 29).isValidDay());
    // A LocalDate can be built from a day that does not exist; it is this check that tells it
    // apart, and it takes leap years into account.
    EXPECT_FALSE(LocalDate(2023, 2, 29).isValidDay());
    EXPECT_FALSE(LocalDate(2024, 2, 31).isValidDay());
}
