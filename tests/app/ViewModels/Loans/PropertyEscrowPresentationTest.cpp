/*
 * Checks the texts, tints and states that describe a property's escrow: the banner, the tiles and
 * trends, the cost record details and the valuation line. The banner test derives its summaries
 * from a current and a required monthly amount, so its figures agree with one another, while the
 * other tests set the displayed fields directly. Many inputs sit on or just beside a limit, and
 * nudging one by a cent or a tenth can move it into another case. Where a record is changed
 * midway, results taken earlier keep the old values.
 */
#include "ViewModels/Loans/PropertyEscrowPresentation.h"

#include <gtest/gtest.h>

using ledra::MoneyAmount;
using quillfen::EscrowBanner;

namespace {

const QString kUSD = QStringLiteral("USD");

// Builds a consistent summary from two dollar amounts. The delta is current minus required, so a
// negative delta means a shortage. For 300 against 400 it is -100, the annual shortage is 100 * 12
// = 1,200, and the payment jump is 200. Without a shortage the last two stay at zero.
ledra::EscrowIntelligenceSummary summaryWith(double current, double required) {
    ledra::EscrowIntelligenceSummary s;
    // The cast cuts off fractions of a cent, so inputs need a product with 100 that does not fall
    // just under a whole cent. 395.01 becomes 39501, which the 4.99 case depends on.
    s.currentMonthlyEscrow = MoneyAmount::cents(static_cast<std::int64_t>(current * 100));
    s.requiredMonthlyEscrow = MoneyAmount::cents(static_cast<std::int64_t>(required * 100));
    s.monthlyEscrowDelta = s.currentMonthlyEscrow - s.requiredMonthlyEscrow;
    s.projectedAnnualShortage = s.monthlyEscrowDelta.isNegative()
                                    ? MoneyAmount::cents(-s.monthlyEscrowDelta.centsRounded() * 12)
                                    : MoneyAmount();
    // The jump is twice the monthly gap: one part raises the payment to the required level, the
    // other recovers the year's shortage over 12 months, 1,200 / 12 = 100.
    s.estimatedMonthlyPaymentJump = s.monthlyEscrowDelta.isNegative()
                                        ? s.monthlyEscrowDelta.negated() + s.monthlyEscrowDelta.negated()
                                        : MoneyAmount();
    return s;
}

TEST(PropertyEscrowPresentation, BannerStateTextsAndExactSync) {
    // The limits differ by direction. A gap of 5.00 or more is a shortage; a smaller one stays on
    // track but offers the exact sync. A cushion gets the offer above 1.00, not at it. A required
    // amount of zero means set-up, even though 300 against 0 would otherwise look like a large
    // cushion.
    const struct {
        double current, required;
        EscrowBanner::State state;
        bool warning, exactSync;
    } cases[] = {
        {300, 0, EscrowBanner::State::setUp, false, false},
        {300, 400, EscrowBanner::State::shortage, true, false},
        {395, 400, EscrowBanner::State::shortage, true, false},   // exactly 5.00 short
        {395.01, 400, EscrowBanner::State::onTrack, false, true}, // 4.99 short
        {401, 400, EscrowBanner::State::onTrack, false, false},   // +1.00: no button
        {401.01, 400, EscrowBanner::State::onTrack, false, true},
        {400, 400, EscrowBanner::State::onTrack, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " vs " << c.required);
        const EscrowBanner banner = quillfen::escrowBanner(summaryWith(c.current, c.required), kUSD, true);
        EXPECT_EQ(banner.state, c.state);
        EXPECT_EQ(banner.warning, c.warning);
        EXPECT_EQ(banner.offersExactSync, c.exactSync);
    }

    const EscrowBanner shortage = quillfen::escrowBanner(summaryWith(300, 400), kUSD, true);
    EXPECT_EQ(shortage.headline, QStringLiteral("Projected Escrow Shortage: $1,200.00/year"));
    EXPECT_EQ(
        shortage.detail,
        QStringLiteral("Current escrow collects $300.00/mo, but latest bills require $400.00/mo ($100.00/mo "
                       "short). Servicers typically raise payments by ~$200.00/mo at annual escrow analysis (base "
                       "increase + 12-month shortage recovery)."));
    // Any cushion, even one too small for the sync offer, is spelled out with a plus sign; an
    // exact match has its own sentence.
    EXPECT_EQ(quillfen::escrowBanner(summaryWith(401, 400), kUSD, true).detail,
              QStringLiteral("Collecting $401.00/mo • +$1.00/mo cushion above required $400.00/mo."));
    EXPECT_EQ(quillfen::escrowBanner(summaryWith(400, 400), kUSD, true).detail,
              QStringLiteral("Collecting $400.00/mo • Matches required $400.00/mo from your latest property tax & "
                             "insurance bills."));
    // A sync that would store nothing new is not offered.
    EXPECT_FALSE(quillfen::escrowBanner(summaryWith(420, 400), kUSD, false).offersExactSync);
}

TEST(PropertyEscrowPresentation, TilesTrendsAndYearSpan) {
    // A default summary has no trends or rates, so each tile must fall back to a dash or a hint on
    // what to enter.
    const ledra::EscrowIntelligenceSummary empty;
    const std::vector<quillfen::LoanKPI> tiles = quillfen::escrowTiles(empty, kUSD);
    ASSERT_EQ(tiles.size(), 4U);
    EXPECT_EQ(tiles[0].value, QStringLiteral("—"));
    EXPECT_EQ(tiles[0].subtitle, QStringLiteral("Add property tax or insurance bills"));
    EXPECT_EQ(tiles[1].subtitle, QStringLiteral("No records yet"));
    EXPECT_EQ(tiles[3].subtitle, QStringLiteral("Log 2+ years to measure inflation"));
    EXPECT_EQ(tiles[3].tint, quillfen::LoanTint::green);

    ledra::PropertyCostInflationTrend trend;
    // The subtitle goes by the number of points, not their contents, so default points will do.
    // The CAGR of 4.0 is set further down but stays hidden until there are three points.
    trend.points.resize(2);
    trend.latestYear = 2024;
    trend.latestYoYPercent = 5.0;
    trend.cagrPercent = 4.0;
    trend.latestAnnualAmount = MoneyAmount::dollars(6420);
    EXPECT_EQ(quillfen::trendSubtitle(trend, kUSD), QStringLiteral("2024 • +5.0% YoY")) << "no CAGR under 3 points";
    trend.points.resize(3);
    EXPECT_EQ(quillfen::trendSubtitle(trend, kUSD), QStringLiteral("2024 • +5.0% YoY • 4.0% CAGR"));

    ledra::EscrowIntelligenceSummary s;
    s.propertyTaxTrend = trend;
    // Both trends are copies, so raising the insurance rate to 6.0 on the next line leaves the tax
    // trend at 5.0.
    s.insuranceTrend = trend;
    s.insuranceTrend->latestYoYPercent = 6.0;
    s.combinedCAGRPercent = 5.2;
    // These tiles are computed before the tax rate moves to 5.1, so the later checks on them still
    // describe 5.0 for tax and 6.0 for insurance.
    const auto hot = quillfen::escrowTiles(s, kUSD);
    EXPECT_EQ(hot[1].value, QStringLiteral("$6,420.00/yr"));
    EXPECT_EQ(hot[1].tint, quillfen::LoanTint::primary) << "5.0 itself is not above 5";
    s.propertyTaxTrend->latestYoYPercent = 5.1;
    EXPECT_EQ(quillfen::escrowTiles(s, kUSD)[1].tint, quillfen::LoanTint::orange);
    // Insurance at 6.0 keeps the primary tint although tax already turns orange at 5.1: the two
    // costs have separate limits.
    EXPECT_EQ(hot[2].tint, quillfen::LoanTint::primary) << "insurance turns at 8";
    EXPECT_EQ(hot[3].value, QStringLiteral("+5.2%/yr"));
    EXPECT_EQ(hot[3].tint, quillfen::LoanTint::orange);
    s.combinedCAGRPercent = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(quillfen::escrowTiles(s, kUSD)[3].value, QStringLiteral("—"));

    auto year = [](std::int64_t y, int tax, int ins) {
        ledra::CombinedEscrowYearPoint p;
        p.taxYear = y;
        p.propertyTaxAnnual = MoneyAmount::dollars(tax);
        p.insuranceAnnual = MoneyAmount::dollars(ins);
        return p;
    };
    // Years missing either cost are left out of the span: 2020 has no insurance and 2024 no tax,
    // which leaves 2022 to 2023.
    EXPECT_EQ(quillfen::escrowYearSpan({year(2020, 1, 0), year(2022, 5, 1), year(2023, 6, 1), year(2024, 0, 1)}),
              QStringLiteral("2022–2023 compound rate"));
    // Just one year has both costs here, too few for a span, and the expected text runs from the
    // first to the last point given.
    EXPECT_EQ(quillfen::escrowYearSpan({year(2022, 5, 1), year(2023, 6, 0)}),
              QStringLiteral("2022–2023 compound rate"));
}

TEST(PropertyEscrowPresentation, RecordDetailBadgeAndValuationTexts) {
    ledra::PropertyCostRecord tax;
    tax.costType = ledra::PropertyCostType::propertyTax;
    tax.policyOrParcelNumber = QStringLiteral("12-345");
    tax.assessedValue = MoneyAmount::dollars(250000);
    // The cost type picks the labels: a parcel number and assessed value for tax, a policy number
    // and coverage for insurance. Notes come last, and absent parts leave no separator behind.
    EXPECT_EQ(quillfen::costRecordDetail(tax, kUSD), QStringLiteral("PIN: 12-345 • Assessed: $250,000.00"));
    ledra::PropertyCostRecord insurance;
    insurance.costType = ledra::PropertyCostType::homeownersInsurance;
    insurance.policyOrParcelNumber = QStringLiteral("HO-99");
    insurance.assessedValue = MoneyAmount::dollars(400000);
    insurance.notes = QStringLiteral("renewed");
    EXPECT_EQ(quillfen::costRecordDetail(insurance, kUSD),
              QStringLiteral("Policy: HO-99 • Coverage: $400,000.00 • renewed"));
    // A record with no number, value or notes gives an empty text, not a lone label or bullet.
    EXPECT_TRUE(quillfen::costRecordDetail(ledra::PropertyCostRecord{}, kUSD).isEmpty());

    ledra::PropertyCostRecord shortage;
    shortage.costType = ledra::PropertyCostType::escrowShortage;
    // The shortage type takes precedence over this flag: the badge reads "Catch-Up", not "Yes".
    shortage.paidViaEscrow = true;
    EXPECT_EQ(quillfen::escrowBadge(shortage).text, QStringLiteral("Catch-Up"));
    // The tax record has not had its flag set yet, so "Yes" rests on paidViaEscrow being true by
    // default.
    EXPECT_EQ(quillfen::escrowBadge(tax).text, QStringLiteral("Yes"));
    tax.paidViaEscrow = false;
    EXPECT_EQ(quillfen::escrowBadge(tax).text, QStringLiteral("Direct"));
    EXPECT_TRUE(quillfen::escrowBadge(tax).plain);

    ledra::AssetEquitySnapshot equity;
    equity.currentPropertyValue = MoneyAmount::dollars(450000);
    equity.equityAmount = MoneyAmount::dollars(150000);
    equity.equityPercent = 33.333;
    equity.currentLTVPercent = 66.667;
    EXPECT_EQ(quillfen::valuationHistorySubtitle(equity, kUSD),
              QStringLiteral("Current Value $450,000.00 • Equity $150,000.00 (33.3%) • LTV 66.7%"));
    // An infinite ratio turns into a dash without a percent sign, while the line itself is still
    // produced.
    equity.currentLTVPercent = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(quillfen::valuationHistorySubtitle(equity, kUSD).endsWith(QStringLiteral("LTV —")));
}

} // namespace
