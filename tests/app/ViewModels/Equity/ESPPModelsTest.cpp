/*
 * Checks the models behind the ESPP screens without any user interface: the plan editor form, the
 * purchase form and the texts of the dashboard. Both forms hold what the user typed as text and
 * build a record on request, returning a variant with either the record or the sentence that
 * refuses it. The forms are filled by forNew, forExisting or prefilled, changed by the tests, and
 * then asked for their record and confirmation. The dashboard functions turn summaries, lots and
 * sales into finished strings, flags and tints.
 */
#include "ViewModels/Equity/ESPPDashboardTexts.h"
#include "ViewModels/Equity/ESPPPlanEditorForm.h"
#include "ViewModels/Equity/ESPPPurchaseForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quillfen;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::ShareQuantity;

namespace {

// The id doubles as the name, so a test needs one string to recognise an account.
ledra::AccountSummary account(const QString& id) {
    ledra::AccountSummary summary;
    summary.account.id = id;
    summary.account.name = id;
    summary.account.type = ledra::AccountType::investment;
    return summary;
}

// The next purchase on 15 July is deliberately not six months after the offering start, which
// would be 1 July. A form that recomputed the date on opening would be caught by the difference.
// Contribution and accumulated cash are both zero.
ledra::ESPPPlan storedPlan() {
    return ledra::ESPPPlan::make(QStringLiteral("P1"), QStringLiteral("Acme ESPP"), QStringLiteral("Acme"),
                                 QStringLiteral("ACME"), QStringLiteral("S1"), std::nullopt, 12.5, true, 6,
                                 LocalDate(2025, 1, 1), MoneyAmount::dollars(100), LocalDate(2025, 7, 15),
                                 MoneyAmount::zero(), 24, MoneyAmount::zero(), MoneyAmount::dollars(25000), true,
                                 std::nullopt, QDateTime(QDate(2024, 12, 1), QTime(9, 0), QTimeZone::utc()),
                                 QDateTime(QDate(2024, 12, 1), QTime(9, 0), QTimeZone::utc()));
}

// std::get throws when the form was refused, which fails the test at once. The reference points
// into the argument, so callers passing a temporary must copy the plan in the same statement, as
// they do below.
const ledra::ESPPPlan& planOf(const std::variant<QString, ledra::ESPPPlan>& built) {
    return std::get<ledra::ESPPPlan>(built);
}

} // namespace

TEST(ESPPPlanEditorForm, NewPlanStartsSixMonthsOutWithTheFirstAccount) {
    const auto form = ESPPPlanEditorForm::forNew({account("A"), account("B")}, LocalDate(2025, 8, 31));
    // February has no 31st, so six months after 31 August ends on its last day, the 28th.
    EXPECT_EQ(form.nextPurchaseDate, LocalDate(2026, 2, 28));
    EXPECT_EQ(form.destinationAccountId, "A");
    // With no accounts to choose from, the id stays empty.
    EXPECT_EQ(ESPPPlanEditorForm::forNew({}, LocalDate(2025, 8, 31)).destinationAccountId, "");
    EXPECT_EQ(form.hint(), "At 15% discount, max safe annual cash contribution is $21,250.00/yr to stay within the "
                           "statutory FMV cap.");
}

TEST(ESPPPlanEditorForm, SafeCashCapReadsTheTypedDiscountAndLimit) {
    struct Case {
        // The cap is the limit less the discount: 25,000 at 15% leaves 21,250.
        const char* discount;
        const char* limit;
        std::optional<MoneyAmount> expected;
    };
    // A discount or limit that does not read gives no cap rather than the default's.
    const Case cases[] = {
        {"15", "25000", MoneyAmount::dollars(21250)}, {"10", "25000", MoneyAmount::dollars(22500)},
        {"100", "25000", MoneyAmount::dollars(250)},  {"abc", "25000", std::nullopt},
        {"nan", "25000", std::nullopt},               {"inf", "25000", std::nullopt},
        {"15", "", MoneyAmount::dollars(21250)},      {"15", "-30000", MoneyAmount::dollars(25500)},
        {"", "25000", MoneyAmount::dollars(21250)},   {"10 %", "lots", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.discount) + " / " + c.limit);
        ESPPPlanEditorForm form = ESPPPlanEditorForm::forNew({}, LocalDate(2025, 1, 1));
        form.discountPctText = QString::fromLatin1(c.discount);
        form.annualLimitText = QString::fromLatin1(c.limit);
        EXPECT_EQ(form.safeCashCap(), c.expected);
    }
}

TEST(ESPPPlanEditorForm, BuildsThePlanThroughTheRecordsRules) {
    ESPPPlanEditorForm form = ESPPPlanEditorForm::forNew({account("A")}, LocalDate(2025, 3, 1));
    const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());
    // The other fields are still as forNew left them, so the missing ticker is the only thing to
    // refuse.
    EXPECT_EQ(std::get<QString>(form.plan(QStringLiteral("NEW"), now)), "Please enter a ticker symbol (e.g. VLMR).");
    form.symbol = QStringLiteral("  aapl \n");
    form.annualLimitText = QStringLiteral("-30000");
    // A number that does not read is refused with the sentence naming its field, never stored as
    // the default or as zero.
    const struct {
        // A pointer to member lets one loop spoil a different field in each row.
        QString ESPPPlanEditorForm::*field;
        const char* typed;
        const char* refusal;
    } refused[] = {
        {&ESPPPlanEditorForm::discountPctText, "nan", "Please enter a valid discount."},
        {&ESPPPlanEditorForm::paycheckContribText, "abc", "Please enter a valid contribution per paycheck."},
        {&ESPPPlanEditorForm::accumulatedCashText, "12 apples", "Please enter a valid accumulated cash amount."},
        {&ESPPPlanEditorForm::annualLimitText, "lots", "Please enter a valid annual FMV limit."},
        {&ESPPPlanEditorForm::offeringFMVText, "x", "Please enter a valid offering start FMV."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // Working on a copy keeps each row to one unreadable field, so the refusal can only come
        // from that one.
        ESPPPlanEditorForm typed = form;
        typed.*c.field = QString::fromLatin1(c.typed);
        EXPECT_EQ(std::get<QString>(typed.plan(QStringLiteral("NEW"), now)), c.refusal);
    }
    form.discountPctText = QString();
    // A minus sign is dropped here too, and the plan below stores 500.
    form.paycheckContribText = QStringLiteral("-500");
    const ledra::ESPPPlan plan = planOf(form.plan(QStringLiteral("NEW"), now));
    EXPECT_EQ(plan.id, "NEW");
    // The ticker is trimmed and put in capitals. As no name was typed, the plan is named after it.
    EXPECT_EQ(plan.symbol, "AAPL");
    EXPECT_EQ(plan.name, "AAPL ESPP");
    EXPECT_EQ(plan.discountPct, 15.0); // blank: the default
    // The -30000 typed above does not reach the record as 30,000; the plan holds the statutory
    // limit.
    EXPECT_EQ(plan.annualFMVLimit, ledra::ESPPPlan::kIrsAnnualFMVLimit);
    EXPECT_EQ(plan.contributionPerPaycheck, MoneyAmount::dollars(500));
    EXPECT_EQ(plan.destinationAccountId, QStringLiteral("A"));
    // Six months after 1 March, the day handed to forNew.
    EXPECT_EQ(plan.nextPurchaseDate, LocalDate(2025, 9, 1));
    EXPECT_EQ(plan.createdAt, now);
    // The confirmation names the plan as it was stored, not as it was typed.
    ledra::ESPPPlan stored = plan;
    stored.name = QStringLiteral("Stored Name");
    EXPECT_EQ(form.confirmation(stored), QStringLiteral("Added ESPP plan \u201cStored Name\u201d"));
}

TEST(ESPPPlanEditorForm, OpeningAPlanKeepsItsDatesAndOnlyAChosenPeriodMovesThem) {
    const ledra::ESPPPlan stored = storedPlan();
    ESPPPlanEditorForm form = ESPPPlanEditorForm::forExisting(stored);
    EXPECT_EQ(form.discountPctText, "12.5");
    // A contribution of zero is shown as a blank field, while accumulated cash of zero is written
    // out.
    EXPECT_EQ(form.paycheckContribText, "");
    EXPECT_EQ(form.accumulatedCashText, "0.00");
    EXPECT_EQ(form.offeringFMVText, "100.00");
    const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());
    // An existing plan keeps its own id, so the new id passed in goes unused. The creation time is
    // kept in the same way.
    const ledra::ESPPPlan unchanged = planOf(form.plan(QStringLiteral("IGNORED"), now));
    EXPECT_EQ(unchanged.id, stored.id);
    EXPECT_EQ(unchanged.securityId, stored.securityId);
    EXPECT_EQ(unchanged.createdAt, stored.createdAt);
    EXPECT_EQ(unchanged.nextPurchaseDate, LocalDate(2025, 7, 15));
    EXPECT_EQ(form.confirmation(unchanged), QStringLiteral("Updated ESPP plan \u201cAcme ESPP\u201d"));

    form.chooseOfferingMonths(6); // the stored period again: nothing moves
    EXPECT_EQ(form.nextPurchaseDate, LocalDate(2025, 7, 15));
    form.offeringStart = LocalDate(2025, 8, 31);
    // Twelve differs from the current six, so the date is worked out anew from the offering start
    // and the stored 15 July is given up.
    form.chooseOfferingMonths(12);
    EXPECT_EQ(form.nextPurchaseDate, LocalDate(2026, 8, 31));
    // Six is the period the plan was stored with, but coming from twelve it is a change, so the
    // date moves again and stops at the end of February.
    form.chooseOfferingMonths(6);
    EXPECT_EQ(form.nextPurchaseDate, LocalDate(2026, 2, 28));
}

TEST(ESPPPurchaseForm, PrefillsFromTheProjectionAndChecksInOrder) {
    // Only the figures the form copies are set: a market price of 100, a purchase price of 85 and
    // ten shares.
    ledra::ESPPPlanSummary summary;
    summary.plan = storedPlan();
    summary.currentMarketPrice = MoneyAmount::dollars(100);
    summary.projectedPurchasePrice = MoneyAmount::dollars(85);
    summary.projectedSharesAtPurchase = ShareQuantity::wholeShares(10);

    // A purchase still ahead defaults to today, one that passed to its day.
    EXPECT_EQ(ESPPPurchaseForm::prefilled(summary, {}, LocalDate(2025, 6, 1)).purchaseDate, LocalDate(2025, 6, 1));
    // On 1 August the plan's purchase day, 15 July, has passed, so that day is proposed instead of
    // today.
    ESPPPurchaseForm form = ESPPPurchaseForm::prefilled(summary, {account("A")}, LocalDate(2025, 8, 1));
    EXPECT_EQ(form.purchaseDate, LocalDate(2025, 7, 15));
    EXPECT_EQ(form.accountId, "A");
    // Whole shares are shown without decimals, prices with two.
    EXPECT_EQ(form.sharesText, "10");
    EXPECT_EQ(form.pricePaidText, "85.00");
    EXPECT_EQ(form.purchaseFMVText, "100.00");
    EXPECT_EQ(form.offeringFMVText, "100.00");
    EXPECT_EQ(form.advanceToggleText(), "Advance plan to next 6-month offering period");
    // Ten shares at 85 cost 850. Against a market value of 100 each, the saving is 10 times 15.
    EXPECT_EQ(form.previewCashTotal(), MoneyAmount::dollars(850));
    EXPECT_EQ(form.previewInstantSavings(), MoneyAmount::dollars(150));
    // Two years after the offering start of 1 January 2025. One year after the purchase would be
    // 15 July 2026, which is earlier and so does not decide.
    EXPECT_EQ(form.previewQualifyingDate(), LocalDate(2027, 1, 1));
    const auto purchase = std::get<ESPPPurchaseForm::Purchase>(form.purchase());
    EXPECT_EQ(form.confirmation(purchase), QStringLiteral("Recorded ESPP purchase of 10 shares ACME (saved $150.00)"));

    struct Case {
        const char* account;
        const char* shares;
        const char* price;
        const char* expected;
    };
    // Each row spoils one field and leaves the others good. Negative shares are refused, whereas a
    // negative price is not, as shown further down. A price of zero gets the same sentence as one
    // that cannot be read.
    const Case refusals[] = {
        {"", "10", "85", "Please select a destination brokerage account."},
        {"A", "", "85", "Enter a valid number of shares."},
        {"A", "-1", "85", "Enter a valid number of shares."},
        {"A", "10", "0", "Enter the discounted purchase price per share."},
        {"A", "10", "abc", "Enter the discounted purchase price per share."},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.expected);
        // The copy leaves the good form untouched for the next row and for the checks after the
        // loop.
        ESPPPurchaseForm refused = form;
        refused.accountId = QString::fromLatin1(c.account);
        refused.sharesText = QString::fromLatin1(c.shares);
        refused.pricePaidText = QString::fromLatin1(c.price);
        EXPECT_EQ(std::get<QString>(refused.purchase()), QString::fromLatin1(c.expected));
    }

    // A typed minus is ignored for the record, while the previews read the text as typed; an empty FMV
    // records the purchase at no discount.
    form.pricePaidText = QStringLiteral("-85.00");
    form.purchaseFMVText.clear();
    // Ten shares at -85 make -850 dollars, and money is counted in ten-thousandths.
    EXPECT_EQ(form.previewCashTotal(), MoneyAmount::fromRaw(-8'500'000));
    const auto atPrice = std::get<ESPPPurchaseForm::Purchase>(form.purchase());
    EXPECT_EQ(atPrice.pricePaid, MoneyAmount::dollars(85));
    // The missing market value is taken from the price paid, so value and price are equal and the
    // saving is nothing.
    EXPECT_EQ(atPrice.purchaseFMV, MoneyAmount::dollars(85));
    // A memo left blank is stored as absent, not as an empty string.
    EXPECT_EQ(atPrice.memo, std::nullopt);
}

TEST(ESPPDashboardTexts, TilesCardsAndTableRows) {
    // An empty portfolio still has to fill its tiles with zero amounts. The tiles are found by
    // position, so their order is part of what is checked.
    const auto empty = espptext::kpiTiles(ledra::ESPPPortfolioSummary::empty());
    EXPECT_EQ(empty[0].value, "$0.00");
    EXPECT_EQ(empty[2].subtitle, QStringLiteral("Qualifying $0.00 \u2022 Holding $0.00"));
    EXPECT_EQ(empty[3].subtitle, "Protects against double-tax on sale");

    ledra::ESPPPlanSummary s;
    s.plan = storedPlan();
    // Employer and offering value are removed so that their pieces must vanish from the card,
    // leaving one and no blank entries.
    s.plan.employerName.clear();
    s.plan.currentOfferingFMV.reset();
    s.projectedEffectiveDiscountPct = 12.5;
    // 142.4% is past the end of the period. The bar has to stop at 1.0 while the text still gives
    // the true 142%.
    s.offeringProgressPct = 142.4;
    s.annualCapUsagePct = 150;
    s.isExceedingAnnualCap = true;
    s.purchaseCount = 1;
    const ESPPPlanCardTexts card = espptext::planCard(s, LocalDate(2026, 1, 1));
    EXPECT_EQ(card.discountBadge, "12.5% Discount");
    EXPECT_EQ(card.detailPieces.size(), 1U); // no employer, no offering FMV
    // The plan's contribution per paycheck is zero, so there is no amount to log and no button.
    EXPECT_FALSE(card.paycheckButtonText.has_value());
    // An em dash stands for a figure that is not available.
    EXPECT_EQ(card.metrics[0].value, QStringLiteral("\u2014"));
    EXPECT_EQ(card.metrics[1].subtitle, "12.5% eff. discount");
    EXPECT_EQ(card.metrics[2].value, QStringLiteral("\u2014"));
    EXPECT_EQ(card.metrics[3].subtitle, "Log paychecks to project");
    EXPECT_EQ(card.metrics[4].subtitle, "1 purchase");
    EXPECT_EQ(card.progressFraction, 1.0);
    EXPECT_TRUE(card.progressText.startsWith(QStringLiteral("142% \u2022 Next purchase ")));
    EXPECT_EQ(card.capTint, ESPPTint::red); // exceeding but not projected to: red, with the shield
    EXPECT_FALSE(card.capWarningSymbol);
    EXPECT_FALSE(card.capProjectionLine.has_value());
    // The year comes from the date passed in, not from the clock.
    EXPECT_EQ(card.capLabel, QStringLiteral("IRS \u00a7423 Annual FMV Cap (2026)"));
    s.purchaseCount = 0;
    // A return that is not a number must not keep the card from being built. The count of zero
    // also checks the plural, next to "1 purchase" above.
    s.projectedInstantReturnPct = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(espptext::planCard(s, LocalDate(2026, 1, 1)).metrics[4].subtitle, "0 purchases");

    ledra::OpenTaxLot lot;
    lot.security.symbol = QStringLiteral("ACME");
    lot.isESPP = true;
    lot.remainingShares = ShareQuantity::wholeShares(10);
    lot.costBasis = MoneyAmount::dollars(850);
    lot.esppPurchaseFMV = MoneyAmount::dollars(100);
    // The adjusted basis is ten shares at the market value of 100 on purchase, not the 850 paid
    // for them.
    EXPECT_EQ(espptext::lotRow(lot).adjustedBasis, "Adj. Basis $1,000.00");
    EXPECT_EQ(espptext::lotRow(lot).detailPieces.size(), 2U);
    // No qualifying date has been set yet, so there is no status to show.
    EXPECT_FALSE(espptext::lotRow(lot).badge.has_value());
    lot.esppPurchaseFMV.reset();
    // Without a market value, the row falls back on the cost basis.
    EXPECT_EQ(espptext::lotRow(lot).adjustedBasis, "Adj. Basis $850.00");
    lot.esppQualifyingDate = LocalDate(2020, 1, 1);
    lot.esppIsQualifying = true;
    // The date and the qualifying flag are both set by now, and together they give the badge.
    EXPECT_EQ(espptext::lotRow(lot).badge, QStringLiteral("\u2713 Qualifying"));

    // The gain is measured from the adjusted basis, 850 plus 150. Proceeds of 1,200 thus gain 200,
    // where the cash basis alone would give 350.
    ledra::RealizedGainEvent sale;
    sale.costBasis = MoneyAmount::dollars(850);
    sale.esppForm8949BasisAdjustment = MoneyAmount::dollars(150);
    struct GainCase {
        std::int64_t proceeds;
        const char* gain;
        bool loss;
    };
    // The last row lands exactly on the basis: zero has no sign and does not count as a loss.
    for (const GainCase& c :
         {GainCase{1200, "Short-Term Cap Gain: +$200.00", false}, GainCase{900, "Short-Term Cap Gain: -$100.00", true},
          GainCase{1000, "Short-Term Cap Gain: $0.00", false}}) {
        SCOPED_TRACE(c.gain);
        // Only the proceeds change from row to row, so the basis line has to stay the same in all
        // three.
        sale.proceeds = MoneyAmount::dollars(c.proceeds);
        const auto row = espptext::saleRow(sale);
        EXPECT_EQ(row.capitalGain, QString::fromLatin1(c.gain));
        EXPECT_EQ(row.gainIsLoss, c.loss);
        EXPECT_EQ(row.basisLine, "1099-B Cash Basis $850.00 + Code B Adj. $150.00 = Adjusted Basis $1,000.00");
    }
    EXPECT_EQ(espptext::openLotsTitle(3), "Open ESPP Tax Lots & Qualifying Disposition Tracker (3)");
    // The paycheck comes first and the new total second. Both are amounts of money, so swapping
    // them would still compile.
    EXPECT_EQ(espptext::paycheckLoggedToast(MoneyAmount::dollars(500), MoneyAmount::dollars(1500)),
              QStringLiteral("Logged $500.00 paycheck \u2192 $1,500.00 accumulated"));
}
