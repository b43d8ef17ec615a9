/*
 * Pins the wording and numbers of the tax hub's texts, which are plain functions of a summary,
 * bracket slice, form or schedule. The inputs are built by hand in each test, so no vault, app
 * state or event loop is involved. Exact sentences are compared, so a change of wording has to be
 * made here as well.
 */
#include "ViewModels/Tax/TaxHubTexts.h"

#include "Services/Tax/TaxIntelligenceService.h"

#include <gtest/gtest.h>

using namespace quillfen;
using ledra::MoneyAmount;
using ledra::TaxFormType;

namespace {

MoneyAmount usd(std::int64_t dollars) { return MoneyAmount::dollars(dollars); }

// Takes just the values the tests vary. The year 2024 and the 22% rate are fixed here and turn up
// in the expected sentences.
ledra::TaxYearComputedSummary summary(MoneyAmount taxable, std::optional<MoneyAmount> headroom,
                                      std::optional<double> next) {
    ledra::TaxYearComputedSummary s;
    s.taxYear = 2024;
    s.taxableIncome = taxable;
    s.marginalBracketRatePct = 22;
    s.headroomInMarginalBracket = headroom;
    s.nextBracketRatePct = next;
    return s;
}

// Zero taxable income asks for data even though headroom is given. An income of -5 is not treated
// as missing, and without headroom it reads as the top bracket.
TEST(TaxHubTextsTest, HeadroomSentencesFollowTheSummary) {
    using taxtexts::headroomBannerText;
    using taxtexts::headroomSubtitle;
    EXPECT_EQ(headroomBannerText(summary(MoneyAmount::zero(), usd(100), 24.0)),
              QStringLiteral("Add W-2, 1099, or 1040 income for 2024 to see how your taxable income fills each "
                             "bracket."));
    EXPECT_EQ(headroomBannerText(summary(usd(-5), std::nullopt, std::nullopt)),
              QStringLiteral("Your ordinary taxable income is in the top 22% federal bracket."));
    EXPECT_EQ(headroomBannerText(summary(usd(50000), usd(1234), 24.0)),
              QStringLiteral("You have $1,234.00 of ordinary taxable income headroom left in the 22% bracket before "
                             "hitting 24%."));
    EXPECT_EQ(headroomSubtitle(summary(usd(50000), usd(1234), 24.0)), QStringLiteral("$1,234.00 left before 24%"));
    // The missing headroom decides by itself: a next rate of 24 is set, yet the text still says
    // top bracket.
    EXPECT_EQ(headroomSubtitle(summary(usd(50000), std::nullopt, 24.0)), QStringLiteral("Top federal bracket"));
}

// The fill is the income in the bracket divided by its width, held between 0 and 1: 50 / (200 -
// 100) = 0.5, 500 / 100 is cut to 1, and -5 is raised to 0.
TEST(TaxHubTextsTest, BracketRangesAndFills) {
    ledra::TaxBracketSlice slice;
    slice.lowerBound = usd(100);
    slice.upperBound = usd(200);
    slice.incomeInBracket = usd(50);
    EXPECT_EQ(taxtexts::bracketRangeLabel(slice), QStringLiteral("$100.00 – $200.00"));
    EXPECT_DOUBLE_EQ(taxtexts::bracketFillFraction(slice), 0.5);
    slice.incomeInBracket = usd(500);
    EXPECT_DOUBLE_EQ(taxtexts::bracketFillFraction(slice), 1.0);
    slice.incomeInBracket = usd(-5);
    EXPECT_DOUBLE_EQ(taxtexts::bracketFillFraction(slice), 0.0);
    // A bracket narrower than one dollar counts as one dollar wide.
    slice.upperBound = MoneyAmount::fromRaw(usd(100).rawValue() + 10);
    // The bracket is 10 raw units wide and the income is 5000. Measured against one dollar, 10,000
    // raw units, that gives 0.5; against the real width it would be 500 and be cut to 1.
    slice.incomeInBracket = MoneyAmount::fromRaw(5000);
    EXPECT_DOUBLE_EQ(taxtexts::bracketFillFraction(slice), 0.5);
    // Without an upper bound there is no width to divide by, so any income above zero counts as
    // full, here half a dollar, and zero as empty.
    slice.upperBound.reset();
    EXPECT_EQ(taxtexts::bracketRangeLabel(slice), QStringLiteral("$100.00+"));
    EXPECT_DOUBLE_EQ(taxtexts::bracketFillFraction(slice), 1.0);
    slice.incomeInBracket = MoneyAmount::zero();
    EXPECT_DOUBLE_EQ(taxtexts::bracketFillFraction(slice), 0.0);
}

TEST(TaxHubTextsTest, KeyFiguresByFormType) {
    struct Case {
        TaxFormType type;
        QString primary;
        std::optional<QString> secondary;
    };
    // One record serves each case with the same fields set, so a label has to pick the fields of
    // its form type and ignore the others. For the 1099-B the net is -200 + 500 = 300, and a gain
    // carries a plus sign there but not in the long-term part.
    ledra::TaxFormRecord form;
    form.grossIncome = usd(1000);
    form.shortTermGains = usd(-200);
    form.longTermGains = usd(500);
    form.mortgageInterest = usd(7000);
    const Case cases[] = {
        {TaxFormType::form1099B, QStringLiteral("Net +$300.00"), QStringLiteral("ST -$200.00 • LT $500.00")},
        {TaxFormType::form1040, QStringLiteral("Income $1,000.00"), std::nullopt},
        {TaxFormType::form1098, QStringLiteral("Int $7,000.00"), std::nullopt},
        {TaxFormType::w2, QStringLiteral("$1,000.00"), std::nullopt},
    };
    for (const Case& c : cases) {
        form.formType = c.type;
        EXPECT_EQ(taxtexts::primaryFigureLabel(form), c.primary) << c.primary.toStdString();
        EXPECT_EQ(taxtexts::secondaryFigureLabel(form), c.secondary) << c.primary.toStdString();
    }
    // Once the AGI is set it replaces the gross income of 1000, which the loop above saw as the
    // fallback. The second figure appears as soon as its tax amount is known.
    form.formType = TaxFormType::form1040;
    form.agi = usd(900);
    form.totalFederalTax = usd(80);
    EXPECT_EQ(taxtexts::primaryFigureLabel(form), QStringLiteral("AGI $900.00"));
    EXPECT_EQ(taxtexts::secondaryFigureLabel(form), QStringLiteral("Fed Tax $80.00"));
    form.formType = TaxFormType::w2;
    form.federalTaxWithheld = usd(90);
    EXPECT_EQ(taxtexts::secondaryFigureLabel(form), QStringLiteral("Fed Withheld $90.00"));
}

// Zero takes the plural. 12.25 is exact in binary and so a true tie at one decimal; it becomes
// 12.2 and not 12.3. A year gets no thousands separator.
TEST(TaxHubTextsTest, CountsAgreeAndPercentsIgnoreTheLocale) {
    EXPECT_EQ(taxtexts::counted(1, QStringLiteral("form")), QStringLiteral("1 form"));
    EXPECT_EQ(taxtexts::counted(0, QStringLiteral("form")), QStringLiteral("0 forms"));
    EXPECT_EQ(taxtexts::percent(12.25, 1), QStringLiteral("12.2%"));
    EXPECT_EQ(taxtexts::percent(22, 0), QStringLiteral("22%"));
    EXPECT_EQ(taxtexts::year(2024), QStringLiteral("2024"));
}

} // namespace

namespace {

// The built-in tables cover 2020 to 2026; any other year borrows the nearest unless the vault
// holds a schedule of its own for it.
TEST(TaxHubTextsTest, AYearOnAnotherYearsTablesSaysSoAndItsSwitchNamesThem) {
    // The flag stands for a schedule stored in the vault. The first and last built-in years, 2020
    // and 2026, are listed because they must not count as borrowed.
    struct Case {
        std::int64_t year;
        bool stored;
        std::optional<QString> line;
        QString switchText;
    };
    const Case cases[] = {
        {2027, false,
         QStringLiteral("2027 uses the 2026 tables, the newest built in; install a tax-table package for 2027"),
         QStringLiteral("Switch to 2027 (2026 tables)")},
        {2031, false,
         QStringLiteral("2031 uses the 2026 tables, the newest built in; install a tax-table package for 2031"),
         QStringLiteral("Switch to 2031 (2026 tables)")},
        {2019, false,
         QStringLiteral("2019 uses the 2020 tables, the oldest built in; install a tax-table package for 2019"),
         QStringLiteral("Switch to 2019 (2020 tables)")},
        {2026, false, std::nullopt, QStringLiteral("Switch to 2026")},
        {2020, false, std::nullopt, QStringLiteral("Switch to 2020")},
        {2027, true, std::nullopt, QStringLiteral("Switch to 2027")},
        {2019, true, std::nullopt, QStringLiteral("Switch to 2019")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        ledra::TaxBracketSchedule schedule =
            ledra::TaxIntelligenceService::builtInDefaultSchedule(c.year, ledra::TaxFilingStatus::single);
        // Setting the flag by hand imitates a stored schedule without a vault. It outweighs the
        // year: 2027 with the flag names no other tables, while 2027 without it names those of
        // 2026.
        schedule.isCustom = c.stored;
        EXPECT_EQ(taxtexts::borrowedTablesLine(c.year, schedule), c.line);
        EXPECT_EQ(taxtexts::switchYearText(c.year, schedule), c.switchText);
    }
}

} // namespace
