/*
 * Checks the tax records in three respects: how normalized() cleans fields that came in blank,
 * negative or not a number, how bracket tiers survive being written as JSON and read back, and
 * what the result types hold for ties and for no data. Normalizing returns a cleaned record
 * instead of failing, and reading tiers likewise gives an empty list for text it can't use. The
 * tier test then carries the same list through a whole schedule and its database row.
 */
#include "Models/Tax/TaxBracketSchedule.h"
#include "Models/Tax/TaxFormRecord.h"
#include "Models/Tax/TaxHubModels.h"
#include "Models/Tax/TaxYearProfile.h"
#include "Models/Values/LocalDate.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ledra;

namespace {

TEST(TaxRecords, ProfileNormalisesWhatCannotBeNegativeOrBlank) {
    const TaxYearProfile p = TaxYearProfile{.taxYear = 2024,
                                            .dependentsCount = -2,
                                            .stateName = QStringLiteral("  IL \n"),
                                            .effectiveStateRatePct = -1,
                                            .charitableContributions = MoneyAmount::dollars(-500),
                                            .traditionalIRA = MoneyAmount::fromRaw(std::numeric_limits<std::int64_t>::min()),
                                            .notes = QStringLiteral("   ")}
                                 .normalized();
    EXPECT_EQ(p.dependentsCount, 0);
    EXPECT_EQ(p.stateName, QStringLiteral("IL"));
    EXPECT_EQ(p.effectiveStateRatePct, 0.0);
    EXPECT_EQ(p.charitableContributions, MoneyAmount::dollars(500));
    // The lowest 64-bit value has no positive counterpart, as the range ends at
    // 9223372036854775807, so plain negation would overflow. The magnitude is held at the maximum
    // instead.
    EXPECT_EQ(p.traditionalIRA.rawValue(), std::numeric_limits<std::int64_t>::max());
    // Notes of nothing but spaces become null, while a state name with text in it is merely
    // trimmed.
    EXPECT_EQ(p.notes, std::nullopt);
    // Comparisons with NaN are false, so a plain test for a rate below zero would let it through.
    TaxYearProfile notANumber{.effectiveStateRatePct = std::numeric_limits<double>::quiet_NaN()};
    EXPECT_EQ(notANumber.normalized().effectiveStateRatePct, 0.0);
}

TEST(TaxRecords, FormRecordKeepsTheSignOfIncomeAndGainsOnly) {
    const TaxFormRecord r = TaxFormRecord{.issuerName = QStringLiteral("   "),
                                          .accountOrEINLast4 = QStringLiteral(" "),
                                          .grossIncome = MoneyAmount::dollars(-10),
                                          .federalTaxWithheld = MoneyAmount::dollars(-1200),
                                          .shortTermGains = MoneyAmount::dollars(-300)}
                                .normalized();
    // A blank issuer name becomes an empty string, whereas the blank optional field below becomes
    // null.
    EXPECT_EQ(r.issuerName, QString());
    EXPECT_EQ(r.accountOrEINLast4, std::nullopt);
    EXPECT_EQ(r.grossIncome, MoneyAmount::dollars(-10));
    // Tax withheld is stored as a magnitude, so -1200 turns into 1200; income and gains may truly
    // be losses and keep their minus sign.
    EXPECT_EQ(r.federalTaxWithheld, MoneyAmount::dollars(1200));
    EXPECT_EQ(r.shortTermGains, MoneyAmount::dollars(-300));
}

TEST(TaxRecords, TierListsRoundTripWithSixtyFourBitCounts) {
    EXPECT_EQ(TaxBracketSchedule::scheduleId(2031, TaxFilingStatus::headOfHousehold),
              QStringLiteral("2031_headOfHousehold"));
    EXPECT_EQ(TaxBracketSchedule::encodeTiers({}), QStringLiteral("[]"));
    // Unusable text gives an empty list, not an error. In the last example the rate is a string
    // where a number is needed.
    for (const char* text : {"", "[]", "not json", "{}", "[1]", R"([{"ratePct":"10"}])"})
        EXPECT_TRUE(TaxBracketSchedule::decodeTiers(QString::fromLatin1(text)).empty()) << text;

    // A count beyond 2^53 survives: the stored form holds it as an integer, not a double.
    const std::vector<TaxBracketTier> tiers = {
        {.ratePct = 10, .upperBound = MoneyAmount::fromRaw(119250000)},
        {.ratePct = 12.5, .upperBound = MoneyAmount::fromRaw(9007199254740993)},
        {.ratePct = 37}};
    const QString json = TaxBracketSchedule::encodeTiers(tiers);
    // A tier without an upper bound leaves the key out when written, yet an explicit null is still
    // accepted when read, as shown below.
    EXPECT_FALSE(json.contains(QStringLiteral("null")));
    // 9007199254740993 is 2^53 + 1; passed through a double it would come back as 9007199254740992
    // and fail here.
    EXPECT_EQ(TaxBracketSchedule::decodeTiers(json), tiers);
    EXPECT_EQ(tiers[0].id(), QStringLiteral("10.0_119250000"));
    // An open-ended tier has no bound to put in its id, so -1 takes that place.
    EXPECT_EQ(tiers[2].id(), QStringLiteral("37.0_-1"));
    EXPECT_EQ(TaxBracketSchedule::decodeTiers(QStringLiteral(R"([{"ratePct":37,"upperBound":null}])")),
              (std::vector<TaxBracketTier>{{.ratePct = 37}}));

    // With no id supplied, make() derives it from the year and the filing status.
    const TaxBracketSchedule schedule = TaxBracketSchedule::make(
        std::nullopt, 2031, TaxFilingStatus::headOfHousehold, {}, {}, tiers, {}, true, QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(schedule.id, QStringLiteral("2031_headOfHousehold"));
    EXPECT_EQ(schedule.decodedBrackets(), tiers);
    EXPECT_EQ(TaxBracketSchedule::fromRow(schedule.toRow()), schedule);
}

TEST(TaxResults, BreakdownAndEmptyValues) {
    // The last two arguments are the itemized total and the standard deduction. Itemizing has to
    // be strictly better, so a tie at 14600 keeps the standard deduction; 15000 against 14600
    // gives an advantage of 400.
    const auto equal = ItemizedDeductionBreakdown::make({}, {}, {}, {}, {}, {}, {}, MoneyAmount::dollars(14600),
                                                        MoneyAmount::dollars(14600));
    EXPECT_FALSE(equal.shouldItemize);
    EXPECT_EQ(equal.advantageAmount, MoneyAmount::zero());
    EXPECT_EQ(equal.gapToItemize, MoneyAmount::zero());
    const auto above = ItemizedDeductionBreakdown::make({}, {}, {}, {}, {}, {}, {}, MoneyAmount::dollars(15000),
                                                        MoneyAmount::dollars(14600));
    EXPECT_TRUE(above.shouldItemize);
    EXPECT_EQ(above.advantageAmount, MoneyAmount::dollars(400));

    const TaxHubSnapshot& empty = TaxHubSnapshot::empty();
    // Even without data the snapshot offers one year, the current one.
    EXPECT_EQ(empty.availableYears, std::vector<std::int64_t>{LocalDate::today().year});
    EXPECT_TRUE(empty.summariesByYear.empty());
    EXPECT_EQ(empty.allYearsSummary, AllYearsTaxSummary::empty());
    EXPECT_EQ(AllYearsTaxSummary::empty().yearRangeLabel, QStringLiteral("No Years"));
}

} // namespace
