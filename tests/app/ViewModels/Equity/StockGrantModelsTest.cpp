/*
 * Checks the text, number parsing and save logic behind the stock grant screens without creating a
 * widget. Plain summaries, tranches, parsed documents and drafts go in, and the tests compare the
 * display strings, dates and records that come out. Two small builders supply a grant and its
 * tranches with fixed ids, and "today" is passed in as a date, so expected dates do not move with
 * the calendar. The default QLocale is shared state: expectations such as "$1,234.00" or 4/15/2026
 * need a US-style default, and the German cases replace that default and put the earlier one back.
 * Raw integers follow two scales, 100,000,000 per share and 10,000 per dollar.
 */
#include "AppTestSupport.h"

#include "Models/Equity/StockGrantSummary.h"
#include "ViewModels/Equity/GrantImportDraft.h"
#include "ViewModels/Equity/StockGrantEditorForm.h"
#include "ViewModels/Equity/StockGrantPresentation.h"
#include "ViewModels/Equity/VestingEventForm.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>
#include <string>

using namespace quillfen;
using ledra::LocalDate;
using ledra::MoneyAmount;
using ledra::ShareQuantity;
using ledra::StockAwardType;
using ledra::VestingTrancheStatus;
namespace Presentation = quillfen::StockGrantPresentation;
namespace Drafts = quillfen::GrantImportDrafts;

namespace {

// Keeps share counts in the tests whole. The raw value is 100,000,000 times larger, so a literal
// meant as raw, such as 50'000'000 for half a share, has to go through fromRaw instead.
ShareQuantity shares(std::int64_t whole) { return ShareQuantity::wholeShares(whole); }

// Builds a tranche whose grant id matches the one grantSummary sets. Vest price, net shares and
// deposit id are left as default-constructed, so a test for a recorded vest has to fill in what it
// needs.
ledra::VestingTranche tranche(std::int64_t number, LocalDate date, std::int64_t count,
                              VestingTrancheStatus status = VestingTrancheStatus::unvested) {
    ledra::VestingTranche t;
    t.id = QStringLiteral("t%1").arg(number);
    t.grantId = QStringLiteral("g1");
    t.trancheNumber = number;
    t.vestDate = date;
    t.shares = shares(count);
    t.status = status;
    return t;
}

// The given price is stored as both the current and the effective price, while the manual price
// goes only on the grant. Nothing derives one from the other here, so a test can make them
// disagree, as the what-if cases do with 40 and 2.
ledra::StockGrantSummary grantSummary(MoneyAmount price, std::optional<MoneyAmount> manual = std::nullopt) {
    ledra::StockGrantSummary summary;
    summary.grant.id = QStringLiteral("g1");
    summary.grant.name = QStringLiteral("ACME RSU 2026");
    summary.grant.symbol = QStringLiteral("ACME");
    summary.grant.grantDate = LocalDate(2026, 1, 15);
    summary.grant.manualSharePrice = manual;
    summary.currentSharePrice = price;
    summary.effectiveValuePerShare = price;
    return summary;
}

} // namespace

TEST(StockGrantPresentationTest, CompactDollarLabels) {
    // The unit is chosen from the amount before rounding, which is why 999999 gives "$1000K" and
    // not "$1.0M". Thousands are rounded to whole K (12600 becomes 13K) and millions keep one
    // decimal (2460000 becomes 2.5M). The minus sign goes before the dollar sign, and negative
    // zero must not show one.
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "$0"},          {999, "$999"},      {1000, "$1K"},        {12600, "$13K"}, {999999, "$1000K"},
        {1000000, "$1.0M"}, {2460000, "$2.5M"}, {-2400000, "-$2.4M"}, {-500, "-$500"}, {-0.0, "$0"},
    };
    for (const auto& [amount, text] : cases) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(Presentation::compactDollar(amount), QString::fromUtf8(text));
    }
}

// The tiles are addressed by position, so reordering what metricTiles returns breaks these checks.
// The same summary is filled in step by step, and each later step builds on the values set before
// it.
TEST(StockGrantPresentationTest, TilesCountGrantsAndTellWhatIsDue) {
    ledra::StockGrantPortfolioSummary summary;
    auto tiles = Presentation::metricTiles(summary);
    EXPECT_EQ(tiles[0].value, "$0.00");
    EXPECT_EQ(tiles[2].subtitle, "Across 0 grants");
    EXPECT_EQ(tiles[3].subtitle, "None within 90d");
    EXPECT_EQ(tiles[3].tint, SemanticColor::purple);

    // One grant switches the wording to the singular. Three past-due vests replace the "None
    // within 90d" text and also turn the tile from purple to orange.
    summary.grants.push_back(grantSummary(MoneyAmount::dollars(10)));
    summary.pastDueUnrecordedCount = 3;
    tiles = Presentation::metricTiles(summary);
    EXPECT_EQ(tiles[2].subtitle, "Across 1 grant");
    EXPECT_EQ(tiles[3].subtitle, "3 ready to record");
    EXPECT_EQ(tiles[3].tint, SemanticColor::orange);

    // The past-due count is still 3 here, so this fixes the precedence: upcoming shares win the
    // subtitle over "ready to record". The raw value 50'000'000 is half a share, which shows that
    // fractions are kept in the text.
    summary.upcoming90DayShares = ShareQuantity::fromRaw(50'000'000);
    summary.totalEstimatedTaxOnUnvested = MoneyAmount::dollars(1234);
    tiles = Presentation::metricTiles(summary);
    EXPECT_EQ(tiles[3].subtitle, "0.5 shares upcoming");
    EXPECT_EQ(tiles[1].subtitle, "After ~$1,234.00 est. tax");
}

TEST(StockGrantPresentationTest, WithholdingWarningNeedsTheFlagAndARate) {
    ledra::StockGrantPortfolioSummary summary;
    summary.hasWithholdingGapWarning = true;
    // The flag alone gives no text, because no marginal rate has been set yet and the sentence has
    // to quote one.
    EXPECT_FALSE(Presentation::withholdingGapText(summary));
    // The rate is shown as a rounded whole percent, so 32.6 appears as 33 and is not cut down to
    // 32.
    for (const auto& [rate, shown] : std::vector<std::pair<double, QString>>{{32.0, "(32%)"}, {32.6, "(33%)"}}) {
        summary.detectedMarginalRatePct = rate;
        ASSERT_TRUE(Presentation::withholdingGapText(summary));
        EXPECT_TRUE(Presentation::withholdingGapText(summary)->contains(shown))
            << Presentation::withholdingGapText(summary)->toStdString();
    }
}

// The slider's upper end is worked out from the price on display, which is the what-if price when
// there is one and otherwise the grant's own. The second half checks the way back, from a slider
// position to a stored amount.
TEST(StockGrantPresentationTest, WhatIfRangeFollowsThePriceAndStopsAtAMillion) {
    struct Case {
        const char* name;
        MoneyAmount price;
        std::optional<MoneyAmount> manual;
        std::optional<MoneyAmount> whatIf;
        double upper;
    };
    // The expected ends follow from the prices: 600 is 4 × 150, 750 is 1.5 × 500 once the user has
    // slid past that, and 60 is 1.5 × 40. In that last case the manual price of 2 is the base;
    // four times the summary's current price would have given 160. Small or absent prices rest on
    // a floor of 50, and 900,000 is held at the cap of 1,000,000.
    const std::vector<Case> cases = {
        {"private at 2.00", MoneyAmount::dollars(2), MoneyAmount::dollars(2), std::nullopt, 50},
        {"private what-if 40", MoneyAmount::dollars(40), MoneyAmount::dollars(2), MoneyAmount::dollars(40), 60},
        {"public 150", MoneyAmount::dollars(150), std::nullopt, std::nullopt, 600},
        {"public slid to 500", MoneyAmount::dollars(150), std::nullopt, MoneyAmount::dollars(500), 750},
        {"priced 0.40", MoneyAmount::cents(40), std::nullopt, std::nullopt, 50},
        {"no price", MoneyAmount::zero(), std::nullopt, std::nullopt, 50},
        {"huge", MoneyAmount::dollars(900'000), std::nullopt, std::nullopt, 1'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto summary = grantSummary(c.price, c.manual);
        EXPECT_DOUBLE_EQ(Presentation::whatIfUpperBound(summary, Presentation::displayedPrice(summary, c.whatIf)),
                         c.upper);
    }
    // The position is rounded to the nearest cent: 12.3449 falls to 12.34 and 12.3451 rises to
    // 12.35. Values beyond the range stop at a million, and NaN becomes zero, so it never reaches
    // the integer amount.
    EXPECT_EQ(Presentation::whatIfPrice(12.3449), MoneyAmount::cents(1234));
    EXPECT_EQ(Presentation::whatIfPrice(12.3451), MoneyAmount::cents(1235));
    EXPECT_EQ(Presentation::whatIfPrice(0), MoneyAmount::zero());
    EXPECT_EQ(Presentation::whatIfPrice(5e9), MoneyAmount::dollars(1'000'000));
    EXPECT_EQ(Presentation::whatIfPrice(std::numeric_limits<double>::quiet_NaN()), MoneyAmount::zero());
}

TEST(StockGrantPresentationTest, TrancheRowsValueAndStatus) {
    const LocalDate today(2026, 6, 1);
    auto summary = grantSummary(MoneyAmount::dollars(20));
    auto vested = tranche(1, LocalDate(2026, 3, 1), 10, VestingTrancheStatus::vested);
    // Raw 123'456 is $12.3456, a price with four decimals. Ten shares at that price make 123.456,
    // shown as $123.46, so the value comes from the unrounded price and from the gross 10 shares,
    // not the 8 net ones.
    vested.vestFMVPrice = MoneyAmount::fromRaw(123'456);
    vested.netSharesDeposited = shares(8);
    auto row = Presentation::trancheRow(vested, summary, today);
    EXPECT_EQ(row.statusText, "Vested @ $12.3456 \u2022 8 shares net");
    EXPECT_EQ(row.value, "$123.46");
    EXPECT_TRUE(row.canUndo);
    // Without a recorded vest price the status shows a dash, but the value falls back to the
    // summary's price: 10 × $20 = $200.00.
    vested.vestFMVPrice.reset();
    row = Presentation::trancheRow(vested, summary, today);
    EXPECT_TRUE(row.statusText.startsWith("Vested @ \u2014"));
    EXPECT_EQ(row.value, "$200.00");

    // A vest date equal to today already counts as due. The tranche dated one day later, below, is
    // still plain "Unvested", which fixes the boundary on both sides.
    row = Presentation::trancheRow(tranche(2, today, 1), summary, today);
    EXPECT_EQ(row.statusText, "Ready to Record Vest");
    EXPECT_TRUE(row.dateIsDue);
    EXPECT_EQ(row.shares, "1 share");
    row = Presentation::trancheRow(tranche(3, today.addingDays(1), 5), summary, today);
    EXPECT_EQ(row.statusText, "Unvested");
    EXPECT_FALSE(row.dateIsDue);
    // The forfeited tranche is also dated today, so this shows that status outranks the due date:
    // it can be neither recorded nor undone.
    row = Presentation::trancheRow(tranche(4, today, 5, VestingTrancheStatus::forfeited), summary, today);
    EXPECT_EQ(row.statusText, "Forfeited");
    EXPECT_FALSE(row.canRecord || row.canUndo);
}

TEST(StockGrantPresentationTest, CustomTrancheFollowsTheLastOne) {
    const LocalDate today(2026, 6, 1);
    // The proposal is three months after the last vest, with the day cut to the length of the
    // target month. 31 January gives 30 April, and 30 November 2027 gives 29 February 2028, a leap
    // year. The third case crosses the year end without any cut.
    const std::vector<std::pair<LocalDate, LocalDate>> cases = {{LocalDate(2027, 1, 31), LocalDate(2027, 4, 30)},
                                                                {LocalDate(2027, 11, 30), LocalDate(2028, 2, 29)},
                                                                {LocalDate(2027, 10, 15), LocalDate(2028, 1, 15)}};
    for (const auto& [last, proposed] : cases) {
        auto summary = grantSummary(MoneyAmount::dollars(1));
        summary.tranches = {tranche(1, LocalDate(2026, 1, 1), 5), tranche(2, last, 5)};
        // The number is set to 7 although the list holds two tranches, so the expected 8 can only
        // come from the highest or last number plus one. Counting the list would give 3 and could
        // collide with a number already in use.
        summary.tranches[1].trancheNumber = 7;
        const auto custom = Presentation::customTranche(summary, today, QStringLiteral("new"));
        EXPECT_EQ(custom.vestDate, proposed);
        EXPECT_EQ(custom.trancheNumber, 8);
    }
    // With no tranches to follow, the proposal starts at number 1, today and 10 shares.
    const auto first = Presentation::customTranche(grantSummary(MoneyAmount::zero()), today, QStringLiteral("new"));
    EXPECT_EQ(first.trancheNumber, 1);
    EXPECT_EQ(first.vestDate, today);
    EXPECT_EQ(first.shares, shares(10));
}

TEST(StockGrantEditorFormTest, WithholdingTextsAndReading) {
    // At least one decimal is written, and a second appears only when needed, so a stored 22.25 is
    // not rounded when the form is opened and saved again.
    EXPECT_EQ(withholdingPercentText(22), "22.0");
    EXPECT_EQ(withholdingPercentText(22.25), "22.25");
    EXPECT_EQ(withholdingPercentText(37), "37.0");
    // A blank field is the default it shows as its placeholder; text that is no number gives none.
    const std::vector<std::pair<QString, std::optional<double>>> reads = {
        {"25", 25},           {" 25", 25},          {"25 %", 25},         {"abc", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"150", 150},        {"", 22}, {"  ", 22}};
    for (const auto& [text, value] : reads) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(readWithholdingPercent(text), value);
    }
}

// The withholding, price and strike are read in the display locale; the save refuses text that is
// none with the sentence naming its field, rather than storing 22% or no price in its place.
TEST(StockGrantEditorFormTest, UnreadableNumbersAreRefusedWithTheirField) {
    // A default-constructed QLocale copies the current default, so it must be taken before
    // setDefault changes it; it is what restores the setting at the end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(withholdingPercentText(22.25), "22,25");
    EXPECT_EQ(withholdingPercentText(22), "22,0");
    const struct {
        const char* withholding;
        const char* price;
        const char* strike;
        const char* problem; // none: saved
        double storedWithholding;
        std::optional<MoneyAmount> storedPrice;
        MoneyAmount storedStrike;
    } cases[] = {
        {"12,50", "12,50", "1.250,00", nullptr, 12.5, MoneyAmount::fromRaw(125000), MoneyAmount::dollars(1250)},
        {"", "", "", nullptr, 22, std::nullopt, MoneyAmount::zero()},
        {"12.50", "", "", "Please enter a valid tax withholding.", 0, {}, {}},
        {"abc", "", "", "Please enter a valid tax withholding.", 0, {}, {}},
        {"22", "abc", "", "Please enter a valid manual price.", 0, {}, {}},
        {"22", "", "12.50", "Please enter a valid strike price.", 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withholding + std::string(" / ") + c.price + " / " + c.strike);
        auto grant = StockGrantEditorForm::forNewGrant({}, LocalDate(2026, 1, 15));
        grant.name = QStringLiteral("Foo");
        grant.symbol = QStringLiteral("ACME");
        grant.awardType = StockAwardType::iso;
        grant.withholdingPctText = QString::fromUtf8(c.withholding);
        grant.manualPriceText = QString::fromUtf8(c.price);
        grant.strikePriceText = QString::fromUtf8(c.strike);
        const auto request = grant.saveRequest(LocalDate(2026, 1, 15), QDateTime::currentDateTimeUtc(), "NEW");
        // A refusal has two sides that must agree: the sentence for the user and the absent
        // request. The loop moves on here because there is no request to look into.
        if (c.problem) {
            EXPECT_EQ(grant.fieldProblem(), QString::fromUtf8(c.problem));
            EXPECT_FALSE(request);
            continue;
        }
        EXPECT_EQ(grant.fieldProblem(), std::nullopt);
        ASSERT_TRUE(request);
        EXPECT_DOUBLE_EQ(request->grant.defaultWithholdingPct, c.storedWithholding);
        EXPECT_EQ(request->grant.manualSharePrice, c.storedPrice);
        EXPECT_EQ(request->grant.strikePrice, c.storedStrike);
    }
    // An imported grant's withholding is read alike, and a draft whose withholding is none waits.
    EXPECT_EQ(GrantImportDrafts::readWithholding(QStringLiteral("12,5 %")), 12.5);
    EXPECT_EQ(GrantImportDrafts::readWithholding(QStringLiteral("")), 22);
    EXPECT_EQ(GrantImportDrafts::readWithholding(QStringLiteral("12.5")), std::nullopt);
    QLocale::setDefault(previous);
}

TEST(StockGrantEditorFormTest, NewGrantPreviewAndSave) {
    // The untouched form already describes a full plan: quarterly vests over 36 months from 15
    // January 2026 make 12 tranches, the first on 15 April 2026 and the last on 15 January 2029.
    // The preview therefore works before a name is entered, while saving does not.
    auto form = StockGrantEditorForm::forNewGrant({}, LocalDate(2026, 1, 15));
    EXPECT_EQ(form.title(), "Add Employer Stock Grant");
    ASSERT_TRUE(form.previewLine());
    EXPECT_EQ(form.previewLine()->toStdString(),
              "Preview: 12 tranches \u2014 first vest 4/15/2026 (8 shares), final vest 1/15/2029 (9 shares).");
    EXPECT_FALSE(form.canSave()); // no name yet
    form.name = QStringLiteral("Foo");
    form.symbol = QStringLiteral("acme");
    // 150 is a readable number, so it does not block saving; it is brought down to 60 only in the
    // record that saveRequest builds.
    form.withholdingPctText = QStringLiteral("150");
    form.schedulePreset = ledra::VestingSchedulePreset::cliff1YrThenMonthly;
    EXPECT_EQ(form.cliffLabel(), "Cliff Period: 12 months");
    ASSERT_TRUE(form.canSave());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto request = form.saveRequest(LocalDate(2026, 1, 15), now, QStringLiteral("NEW"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message, "Added Foo (acme)");
    EXPECT_EQ(request->grant.cliffMonths, 12);
    EXPECT_DOUBLE_EQ(request->grant.defaultWithholdingPct, 60); // the record keeps withholding within 0 to 60
    ASSERT_TRUE(request->tranches);
    // Over 36 months, one tranche at the 12-month cliff and one for each of the 24 months after it
    // make 25.
    EXPECT_EQ(request->tranches->size(), 25u);

    form.schedulePreset = ledra::VestingSchedulePreset::custom;
    EXPECT_TRUE(form.previewLine()->startsWith("Preview: 1 tranche \u2014"));
    // The share total must be a positive number. canSave and saveRequest are both checked, so a
    // caller that skips the first still gets no request from the second.
    for (const char* bad : {"0", "-100", "abc", ""}) {
        form.totalSharesText = QString::fromUtf8(bad);
        EXPECT_FALSE(form.canSave()) << bad;
        EXPECT_FALSE(form.saveRequest(LocalDate(2026, 1, 15), now, QStringLiteral("NEW"))) << bad;
    }
    // The cliff runs from 3 months up to the vesting length. With a length of 2 the upper end is
    // held at 3, so the range never turns upside down.
    form.vestingMonths = 6;
    EXPECT_EQ(form.cliffRange(), std::make_pair(3, 6));
    form.vestingMonths = 2;
    EXPECT_EQ(form.cliffRange(), std::make_pair(3, 3));
}

TEST(StockGrantEditorFormTest, PreviewDatesTakeTheLocalesShortFormWithTheWholeYear) {
    struct Case {
        QLocale locale;
        const char* preview;
    };
    // Both rows describe the same schedule, so only the date format may differ. The year must have
    // four digits, although the short date format of a locale may use two.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "Preview: 12 tranches \u2014 first vest 4/15/2026 (8 shares), final vest 1/15/2029 (9 shares)."},
        {QLocale(QLocale::German, QLocale::Germany),
         "Preview: 12 tranches \u2014 first vest 15.04.2026 (8 shares), final vest 15.01.2029 (9 shares)."},
    };
    const QLocale previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        const auto form = StockGrantEditorForm::forNewGrant({}, LocalDate(2026, 1, 15));
        const std::optional<QString> preview = form.previewLine();
        // The default is put back before the assertion, because a failing ASSERT_TRUE leaves the
        // test at once and the changed locale would carry over into later tests.
        QLocale::setDefault(previous);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->toStdString(), c.preview);
    }
}

TEST(StockGrantEditorFormTest, EditingKeepsWhatWasStored) {
    // The manual price equals the current one and has its own date from 2025. That old date tells
    // a price left alone from one that was retyped.
    ledra::StockGrantSummary summary = grantSummary(MoneyAmount::dollars(5), MoneyAmount::dollars(5));
    summary.grant.manualPriceDate = LocalDate(2025, 5, 1);
    summary.grant.createdAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC);
    summary.grant.defaultWithholdingPct = 22.25;
    summary.grant.totalShares = shares(400);
    auto form = StockGrantEditorForm::forEditing(summary);
    EXPECT_EQ(form.withholdingPctText, "22.25");
    EXPECT_FALSE(form.totalIsEditable());
    EXPECT_FALSE(form.previewLine());
    // The typed 999 must have no effect: without a regenerate the stored 400 is saved and the
    // request carries no tranches, so the existing schedule is left as it is.
    form.totalSharesText = QStringLiteral("999"); // not editable without a regenerate
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto request = form.saveRequest(LocalDate(2026, 6, 1), now, QStringLiteral("unused"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->grant.createdAt, summary.grant.createdAt);
    EXPECT_EQ(request->grant.totalShares, shares(400));
    EXPECT_EQ(request->grant.manualPriceDate, LocalDate(2025, 5, 1)); // same price, same date
    EXPECT_FALSE(request->tranches);
    EXPECT_EQ(request->message, "Updated ACME RSU 2026");

    // A changed price takes the date given to saveRequest, since it is a new estimate as of that
    // day.
    form.manualPriceText = QStringLiteral("6.50");
    request = form.saveRequest(LocalDate(2026, 6, 1), now, QStringLiteral("unused"));
    EXPECT_EQ(request->grant.manualPriceDate, LocalDate(2026, 6, 1));
    // Clearing the text removes the price but keeps the stored 2025 date. It is not the 2026 date
    // of the request just before, so each request starts from the stored grant and not from the
    // previous request.
    form.manualPriceText.clear();
    request = form.saveRequest(LocalDate(2026, 6, 1), now, QStringLiteral("unused"));
    EXPECT_FALSE(request->grant.manualSharePrice);
    EXPECT_EQ(request->grant.manualPriceDate, LocalDate(2025, 5, 1));
}

TEST(StockGrantEditorFormTest, RegenerateKeepsVestedTranches) {
    // The vested tranche carries a deposit id and a vest price, so losing or rebuilding it would
    // cut the link to a recorded deposit. The two unvested tranches of 30 and 40 are to be
    // replaced.
    auto vested = tranche(1, LocalDate(2026, 4, 15), 30, VestingTrancheStatus::vested);
    vested.depositedTransactionId = QStringLiteral("deposit-1");
    vested.vestFMVPrice = MoneyAmount::dollars(50);
    const std::vector<ledra::VestingTranche> stored = {vested, tranche(2, LocalDate(2026, 7, 15), 30),
                                                       tranche(3, LocalDate(2026, 10, 15), 40)};
    // A new total of 120 over 12 quarterly dates: the 11 dates after the vest share 90.
    const auto result = StockGrantEditorForm::regeneratedKeepingVested(stored, QStringLiteral("g1"), shares(120),
                                                                       LocalDate(2026, 1, 15), 36, 0,
                                                                       ledra::VestingSchedulePreset::quarterly);
    ASSERT_EQ(result.size(), 12u);
    // The recorded vest must come back equal to what was stored and in first place; the loop below
    // covers only the 11 new tranches.
    EXPECT_EQ(result[0], vested);
    ShareQuantity sum;
    for (size_t index = 1; index < result.size(); ++index) {
        EXPECT_LT(LocalDate(2026, 4, 15), result[index].vestDate);
        EXPECT_EQ(result[index].status, VestingTrancheStatus::unvested);
        // 90 shares do not divide evenly by 11, so the tranches must differ in size. Each still
        // has to be a whole number of shares, and the sum after the loop shows that the remainder
        // is not lost.
        EXPECT_EQ(result[index].shares.rawValue() % ShareQuantity::kScale, 0);
        sum += result[index].shares;
    }
    EXPECT_EQ(sum, shares(90));
    // A total the vests already reach leaves only them.
    EXPECT_EQ(StockGrantEditorForm::regeneratedKeepingVested(stored, QStringLiteral("g1"), shares(30),
                                                             LocalDate(2026, 1, 15), 36, 0,
                                                             ledra::VestingSchedulePreset::quarterly)
                  .size(),
              1u);
}

TEST(VestingEventFormTest, PreviewWithholdingAndMessage) {
    auto summary = grantSummary(MoneyAmount::dollars(100));
    summary.grant.defaultWithholdingPct = 22;
    // This id matches none of the accounts passed to load, so the form must choose one that is
    // offered instead of keeping a destination the user cannot see.
    summary.grant.destinationAccountId = QStringLiteral("gone");
    ledra::AccountSummary account;
    account.account.id = QStringLiteral("brokerage");
    account.account.name = QStringLiteral("Brokerage");
    auto form = VestingEventForm::load(summary, tranche(1, LocalDate(2026, 4, 15), 269), {account});
    EXPECT_EQ(form.fmvPriceText, "100.00");
    // 22% of 269 is 59.18, rounded to 59 whole shares. The figures below follow from that: 269 ×
    // $100 gross, 59 × $100 withheld and 210 shares net.
    EXPECT_EQ(form.sharesWithheldText, "59");
    EXPECT_EQ(form.destinationAccountId, "brokerage"); // the grant's account is not offered
    EXPECT_TRUE(form.depositToBrokerage);
    EXPECT_EQ(form.grossValueText(), "$26,900.00");
    EXPECT_EQ(form.withheldValueText(), "$5,900.00");
    EXPECT_EQ(form.netLine(), "210 shares @ $100.00 basis");
    EXPECT_EQ(form.message(), "Recorded vest of 210 shares net ACME");

    // A minus sign is dropped, so -9 counts as 9, and a count above the tranche is held at its 269
    // shares. Net shares therefore cannot go below zero or above the gross.
    form.sharesWithheldText = QStringLiteral("-9");
    EXPECT_EQ(form.withheldShares(), shares(9));
    form.sharesWithheldText = QStringLiteral("500");
    EXPECT_EQ(form.withheldShares(), shares(269));
    EXPECT_EQ(form.message(), "Recorded vest of 0 shares net ACME");
    // A count that does not read in the display locale is refused, never taken as none withheld:
    // the withheld and net figures show a dash.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The price text has to be retyped with a comma, because the form rereads its text in the
    // current locale. Otherwise the price itself would be unreadable and hide what the withheld
    // count does.
    form.fmvPriceText = QStringLiteral("100,00");
    const struct {
        const char* typed;
        bool refused;
        const char* net;
    } withheld[] = {{"9,0", false, "260 shares @ 100,00\u00A0$ basis"},
                    {"", false, "269 shares @ 100,00\u00A0$ basis"},
                    {"12.50", true, "\u2014"},
                    {"abc", true, "\u2014"}};
    for (const auto& c : withheld) {
        SCOPED_TRACE(c.typed);
        form.sharesWithheldText = QString::fromUtf8(c.typed);
        EXPECT_EQ(form.withheldProblem(),
                  c.refused ? std::optional<QString>("Please enter a valid number of withheld shares.") : std::nullopt);
        EXPECT_EQ(form.netLine().toStdString(), c.net);
        EXPECT_EQ(form.withheldValueText() == QStringLiteral("\u2014"), c.refused);
    }
    QLocale::setDefault(previous);

    summary.grant.awardType = StockAwardType::nso;
    summary.grant.strikePrice = MoneyAmount::dollars(120);
    // The form is loaded afresh, which also drops the German price text. The strike of 120 lies
    // above the market price of 100 and becomes the basis, and with no accounts offered the
    // deposit is switched off.
    form = VestingEventForm::load(summary, tranche(1, LocalDate(2026, 4, 15), 10), {});
    EXPECT_EQ(form.basisPrice(), MoneyAmount::dollars(120));
    EXPECT_FALSE(form.depositToBrokerage);
    // Half of 3 is 1.5 and rounds up to 2. 22% of 10.5 shares (raw 1'050'000'000) is 2.31 and
    // gives 2. An absurd rate such as 1e300 yields zero instead of overflowing the integer share
    // count.
    EXPECT_EQ(defaultWithheldShares(50, shares(3)), shares(2));
    EXPECT_EQ(defaultWithheldShares(22, ShareQuantity::fromRaw(1'050'000'000)), shares(2));
    EXPECT_EQ(defaultWithheldShares(1e300, shares(3)), ShareQuantity::zero());
}

TEST(GrantImportDraftTest, ShareTextsAndReadiness) {
    // Unreadable and negative text both come back as zero, so a zero from readShares does not tell
    // whether the user typed 0 or something wrong. The comma is accepted as a thousands separator,
    // but a space inside the number is not.
    const std::vector<std::pair<QString, std::int64_t>> reads = {{"1,000", 1000 * ShareQuantity::kScale},
                                                                 {" 250 ", 250 * ShareQuantity::kScale},
                                                                 {"12.5", 1'250'000'000},
                                                                 {"0", 0},
                                                                 {"-5", 0},
                                                                 {"12abc", 0},
                                                                 {"", 0},
                                                                 {"1 000", 0}};
    for (const auto& [text, raw] : reads) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Drafts::readShares(text).rawValue(), raw);
    }
    DraftGrantItem draft;
    draft.symbol = QStringLiteral("ACME");
    EXPECT_FALSE(Drafts::isReady(draft));
    draft.totalSharesText = QStringLiteral("1,000");
    EXPECT_TRUE(Drafts::isReady(draft));
    draft.withholdingPctText = QStringLiteral("abc");
    EXPECT_FALSE(Drafts::isReady(draft)) << "a withholding that does not read is never imported as 22%";
    // Blank text is ready again because it stands for the default rate, while "abc" is refused.
    draft.withholdingPctText = QString();
    EXPECT_TRUE(Drafts::isReady(draft));
    draft.symbol = QStringLiteral("   ");
    EXPECT_FALSE(Drafts::isReady(draft));
    // The copies inherit the blank symbol. Index 0 stays included without a ticker, index 1 gets
    // one and index 2 is left out, so the missing-ticker count is 1 and only index 1 is ready. The
    // excluded draft does not count as missing either.
    std::vector<DraftGrantItem> drafts(3, draft);
    drafts[1].symbol = QStringLiteral("ACME");
    drafts[2].isIncluded = false;
    EXPECT_EQ(Drafts::includedMissingTickerCount(drafts), 1);
    EXPECT_EQ(Drafts::includedReadyIndexes(drafts), std::vector<size_t>{1});
    // An imported draft drops out of the ready list even though it is still included and complete,
    // which keeps a second import from adding it again.
    drafts[1].imported = true;
    EXPECT_TRUE(Drafts::includedReadyIndexes(drafts).empty());
    EXPECT_EQ(*Drafts::missingTickerNotice(1), "1 grant needs a ticker symbol");
    EXPECT_EQ(*Drafts::missingTickerNotice(3), "3 grants need a ticker symbol");
    EXPECT_EQ(Drafts::importButtonText(1), "Import 1 Grant");
    EXPECT_EQ(Drafts::importButtonText(4), "Import 4 Grants");
    EXPECT_EQ(Drafts::importedMessage(1), "Imported 1 stock grant with exact vesting schedules");
}

// Shares and prices typed in a draft are read in the display locale: under de_DE "1.000" is a
// thousand shares and "12.50" is no number, and a draft holding text that does not read waits with
// the sentence naming its field. The agreement's own figures reach the draft in that form.
TEST(GrantImportDraftTest, TypedNumbersAreReadInTheDisplayLocale) {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* text;
        std::int64_t shareRaw;
        std::optional<MoneyAmount> price;
    } reads[] = {
        {"12,50", 1'250'000'000, MoneyAmount::cents(1250)},
        {"1.000", 1000 * ShareQuantity::kScale, MoneyAmount::dollars(1000)},
        {"12.50", 0, std::nullopt},
        {"1,000.5", 0, std::nullopt},
        {"abc", 0, std::nullopt},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Drafts::readShares(QString::fromUtf8(c.text)).rawValue(), c.shareRaw);
        EXPECT_EQ(Drafts::readAmount(QString::fromUtf8(c.text)), c.price);
    }

    const struct {
        const char* total;
        const char* block;
        const char* strike;
        const char* manual;
        const char* problem; // none: ready
    } drafts[] = {
        {"1.000", "", "12,50", "", nullptr},
        {"", "12,5", "", "", nullptr},
        {"12.50", "", "", "",
         "Total Shares: \u201C12.50\u201D is not a number here: type numbers as in 1.234,56, with \u201C,\u201D "
         "before the decimals."},
        {"100", "abc", "", "",
         "Vesting block 1 shares: \u201Cabc\u201D is not a number here: type numbers as in 1.234,56, with "
         "\u201C,\u201D before the decimals."},
        {"100", "", "12.50", "",
         "Strike Price: \u201C12.50\u201D is not a number here: type numbers as in 1.234,56, with \u201C,\u201D "
         "before the decimals."},
        {"100", "", "", "abc",
         "409A / Est. Price: \u201Cabc\u201D is not a number here: type numbers as in 1.234,56, with "
         "\u201C,\u201D before the decimals."},
    };
    for (const auto& c : drafts) {
        SCOPED_TRACE(std::string(c.total) + "|" + c.block + "|" + c.strike + "|" + c.manual);
        DraftGrantItem draft;
        draft.symbol = QStringLiteral("ACME");
        draft.isPrivateCompany = true;
        draft.totalSharesText = QString::fromUtf8(c.total);
        if (*c.block)
            draft.blocks = {DraftBlock{"b1", LocalDate(2027, 3, 15), QString::fromUtf8(c.block),
                                       VestingTrancheStatus::unvested}};
        draft.strikePriceText = QString::fromUtf8(c.strike);
        draft.manualPriceText = QString::fromUtf8(c.manual);
        if (c.problem)
            EXPECT_EQ(Drafts::unreadableNumber(draft), QString::fromUtf8(c.problem));
        else
            EXPECT_EQ(Drafts::unreadableNumber(draft), std::nullopt);
        EXPECT_EQ(Drafts::isReady(draft), c.problem == nullptr);
    }

    ledra::ParsedStockGrantDocument document;
    document.fileName = QStringLiteral("award.pdf");
    // Raw 1'000'550'000'000 is 10005.5 shares. The draft writes it as "10005,5" without a
    // thousands separator and with the locale's comma, so readShares can read it back; with a dot
    // it would be refused under this locale.
    document.totalShares = ShareQuantity::fromRaw(1'000'550'000'000);
    document.grantPrice = MoneyAmount::fromRaw(1'234'500);
    document.strikePrice = MoneyAmount::cents(1250);
    ledra::ParsedVestingBlock block;
    block.vestDate = LocalDate(2027, 3, 15);
    block.shares = ShareQuantity::fromRaw(1'000'550'000'000);
    document.blocks = {block};
    int next = 0;
    const auto draft = Drafts::makeDraft(document, {}, LocalDate(2026, 6, 1), [&] { return QString::number(++next); });
    EXPECT_EQ(draft.totalSharesText, "10005,5");
    EXPECT_EQ(draft.blocks[0].sharesText, "10005,5");
    EXPECT_EQ(draft.manualPriceText, "123,45");
    EXPECT_EQ(draft.strikePriceText, "12,50");
    QLocale::setDefault(previous);
}

TEST(GrantImportDraftTest, DraftsFromDocumentsAndNames) {
    ledra::ParsedStockGrantDocument document;
    document.fileName = QStringLiteral("award.pdf");
    document.grantName = QStringLiteral("Acme Industries Award");
    // LocalDate holds 30 February as given, and makeDraft moves it to 28 February. The block date
    // below goes through the same correction.
    document.grantDate = LocalDate(2026, 2, 30); // as printed
    document.totalShares = shares(269);
    document.grantPrice = MoneyAmount::fromRaw(1'234'500);
    document.strikePrice = MoneyAmount::zero();
    document.grantCode = QStringLiteral("G-1");
    ledra::ParsedVestingBlock block;
    block.vestDate = LocalDate(2027, 2, 30);
    block.shares = shares(269);
    document.blocks = {block};
    int next = 0;
    const auto draft = Drafts::makeDraft(document, {}, LocalDate(2026, 6, 1), [&] { return QString::number(++next); });
    EXPECT_EQ(draft.grantDate, LocalDate(2026, 2, 28));
    EXPECT_EQ(draft.blocks[0].vestDate, LocalDate(2027, 2, 28));
    EXPECT_EQ(draft.manualPriceText, "123.45");
    // A strike of zero becomes an empty field and not "0". The amountText check further down shows
    // that whole dollars are written without cents, unlike 123.45.
    EXPECT_EQ(draft.strikePriceText, "");
    EXPECT_EQ(draft.totalSharesText, "269");
    EXPECT_EQ(draft.destinationAccountId, "");
    EXPECT_EQ(Drafts::amountText(MoneyAmount::dollars(10)), "10");

    // A new symbol makes the earlier ticker check void, so its label is cleared. The name is then
    // rebuilt from the upper-cased symbol, the grant year, the share total and the grant code.
    auto edited = draft;
    edited.symbol = QStringLiteral("acme");
    edited.verifiedTickerLabel = QStringLiteral("ACME: Acme");
    Drafts::applySymbolChange(edited);
    EXPECT_FALSE(edited.verifiedTickerLabel);
    EXPECT_EQ(edited.grantName, "ACME RSU 2026 (269 sh) \u2022 G-1");
    // Once the user has typed a name of their own, a later symbol change must not overwrite it.
    edited.grantName = QStringLiteral("My grant");
    edited.symbol = QStringLiteral("XYZ");
    Drafts::applySymbolChange(edited);
    EXPECT_EQ(edited.grantName, "My grant");

    // The first draft has the user's own name and the second the one makeDraft gave it. The symbol
    // is trimmed and upper-cased on its way to the second draft, the withholding is copied as
    // text, and the second name is rebuilt to fit the new symbol.
    std::vector<DraftGrantItem> drafts = {edited, draft};
    drafts[0].symbol = QStringLiteral(" acme ");
    drafts[0].withholdingPctText = QStringLiteral("30");
    Drafts::applySharedSettings(drafts, 0);
    EXPECT_EQ(drafts[1].symbol, "ACME");
    EXPECT_EQ(drafts[1].withholdingPctText, "30");
    EXPECT_EQ(drafts[1].grantName, "ACME RSU 2026 (269 sh) \u2022 G-1");
    EXPECT_EQ(Drafts::lookupFailedMessage(QStringLiteral("ZZZZ")),
              "Could not look up \u201CZZZZ\u201D on Yahoo Zozozir. Check the ticker or toggle Private / Pre-IPO.");
}

TEST(GrantImportDraftTest, BlocksEditorAndWhatIsSaved) {
    DraftGrantItem draft;
    draft.fileName = QStringLiteral("award.pdf");
    draft.grantName = QStringLiteral("  ACME RSU  ");
    draft.symbol = QStringLiteral(" acme ");
    draft.grantDate = LocalDate(2024, 3, 15);
    draft.totalSharesText = QStringLiteral("269");
    draft.withholdingPctText = QStringLiteral("22%");
    draft.isPrivateCompany = true;
    draft.manualPriceText = QStringLiteral("12.50");
    // With no blocks yet, the suggested vest date is one year after the grant date.
    EXPECT_EQ(Drafts::emptyBlockAfter(draft, QStringLiteral("b")).vestDate, LocalDate(2025, 3, 15));
    // The blocks are deliberately out of date order, two share a date and one has no share count.
    // The next suggestion is a year after the latest date, 2028, and not after the last block in
    // the list.
    draft.blocks = {DraftBlock{"b1", LocalDate(2028, 3, 15), "100", VestingTrancheStatus::unvested},
                    DraftBlock{"b2", LocalDate(2025, 3, 15), "100", VestingTrancheStatus::vested},
                    DraftBlock{"b3", LocalDate(2026, 3, 15), "", VestingTrancheStatus::unvested},
                    DraftBlock{"b4", LocalDate(2025, 3, 15), "69", VestingTrancheStatus::unvested}};
    EXPECT_EQ(Drafts::emptyBlockAfter(draft, QStringLiteral("b")).vestDate, LocalDate(2029, 3, 15));
    EXPECT_EQ(Drafts::sumCheck(draft)->text, "Sum 269 sh matches grant total");
    // The total now disagrees with the blocks, which sum to 100 + 100 + 69 = 269. The check only
    // reports this; the save below takes 269 from the blocks and ignores the typed 1,000.
    draft.totalSharesText = QStringLiteral("1,000");
    EXPECT_EQ(Drafts::sumCheck(draft)->text,
              QStringLiteral("Blocks sum 269 vs. total ") + ShareQuantity::wholeShares(1000).formattedString());
    int next = 0;
    const auto saved = Drafts::grantToSave(draft, LocalDate(2026, 6, 1), QDateTime::currentDateTimeUtc(),
                                           [&] { return QString::number(++next); });
    ASSERT_TRUE(saved.tranches);
    // The block without a share count is dropped, and the other three are sorted by date and then
    // numbered. The sort has to be stable, or the 100 and 69 that share a date could change
    // places.
    ASSERT_EQ(saved.tranches->size(), 3u);
    EXPECT_EQ((*saved.tranches)[0].shares, shares(100)); // same date: the draft's order stays
    EXPECT_EQ((*saved.tranches)[1].shares, shares(69));
    EXPECT_EQ((*saved.tranches)[2].trancheNumber, 3);
    EXPECT_EQ(saved.grant.totalShares, shares(269));
    // The length is measured from the grant date to the latest block: 15 March 2024 to 15 March
    // 2028 is 48 months.
    EXPECT_EQ(saved.grant.vestingMonths, 48);
    EXPECT_EQ(saved.grant.symbol, "ACME");
    EXPECT_EQ(saved.grant.name, "ACME RSU");
    EXPECT_DOUBLE_EQ(saved.grant.defaultWithholdingPct, 22);
    EXPECT_EQ(saved.grant.manualSharePrice, MoneyAmount::cents(1250));
    EXPECT_EQ(saved.grant.manualPriceDate, LocalDate(2026, 6, 1));
    EXPECT_EQ(saved.grant.notes, "Imported from award.pdf");
    EXPECT_EQ(saved.grant.schedulePreset, ledra::VestingSchedulePreset::custom);

    // Without blocks the record carries only a schedule, annual over 36 months, and the total
    // comes from the text. The manual price text is still "12.50", but it is not saved for a grant
    // that is not marked private.
    draft.blocks.clear();
    draft.isPrivateCompany = false;
    const auto generated = Drafts::grantToSave(draft, LocalDate(2026, 6, 1), QDateTime::currentDateTimeUtc(),
                                               [&] { return QString::number(++next); });
    EXPECT_FALSE(generated.tranches);
    EXPECT_EQ(generated.grant.schedulePreset, ledra::VestingSchedulePreset::annual);
    EXPECT_EQ(generated.grant.vestingMonths, 36);
    EXPECT_EQ(generated.grant.totalShares, shares(1000));
    EXPECT_FALSE(generated.grant.manualSharePrice);
}

namespace {

// A stored quote is never called live: its day and age are named.
TEST(StockGrantPresentationTest, AStoredQuoteSaysHowOldItIs) {
    ledra::StockGrantSummary summary;
    summary.priceSourceLabel = QStringLiteral("Live Quote");
    summary.currentPriceDate = LocalDate(2025, 3, 1);
    EXPECT_EQ(Presentation::priceSourceText(summary, LocalDate(2025, 3, 11)),
              QStringLiteral("Stored quote of 3/1/2025, 10 days old"));
    EXPECT_EQ(Presentation::priceSourceText(summary, LocalDate(2025, 3, 2)),
              QStringLiteral("Stored quote of 3/1/2025, 1 day old"));
    EXPECT_EQ(Presentation::priceSourceText(summary, LocalDate(2025, 3, 1)),
              QStringLiteral("Stored quote of 3/1/2025, today"));
    // Other labels pass through unchanged: a manual price gets no age, although the summary still
    // holds a price date.
    summary.priceSourceLabel = QStringLiteral("Manual Price");
    EXPECT_EQ(Presentation::priceSourceText(summary, LocalDate(2025, 3, 11)), QStringLiteral("Manual Price"));
}

} // namespace
