/*
 * Checks the JSON form and the portfolio and contribution totals of the advanced retirement plan.
 * One filled sample plan feeds the tests: it is encoded, its JSON object is altered member by
 * member, and the result is decoded again. Decoding has to give back an equal plan or nothing at
 * all, so a stored plan is never read with a guessed member.
 */
#include "Models/Planners/AdvancedRetirementPlanInput.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

using namespace ledra;

namespace {

MoneyAmount raw(std::int64_t value) { return MoneyAmount::fromRaw(value); }

// Sets each of the 27 members the JSON test counts, the optional payoff age included. A new member
// should be set here too, and the count raised with it.
AdvancedRetirementPlanInput samplePlan() {
    AdvancedRetirementPlanInput plan;
    plan.currentAge = 45;
    plan.retirementAge = 65;
    plan.lifeExpectancy = 92;
    plan.filingStatus = TaxFilingStatus::marriedFilingJointly;
    plan.effectiveStateTaxRatePct = 4.95;
    plan.taxDeferredBalance = MoneyAmount::dollars(410000);
    plan.rothTaxFreeBalance = raw(1234567);
    // The nearest double to this value is 2^63, which no longer fits the signed type, so an
    // encoder that went through a double would break the round trip.
    plan.taxableBrokerageBalance = raw(std::numeric_limits<std::int64_t>::max() - 7);
    plan.annualTaxDeferredContribution = MoneyAmount::dollars(23000);
    plan.annualRothContribution = MoneyAmount::dollars(7000);
    plan.annualTaxableContribution = MoneyAmount::dollars(5000);
    plan.annualEmployerMatch = MoneyAmount::dollars(6000);
    plan.annualRetirementSpendingTodayDollars = MoneyAmount::dollars(90000);
    plan.mortgagePayoffAge = 70;
    plan.annualMortgagePIExpense = MoneyAmount::dollars(18000);
    plan.socialSecurityFRAMonthly = MoneyAmount::dollars(3100);
    plan.socialSecurityClaimAge = 68;
    plan.spouseSocialSecurityFRAMonthly = MoneyAmount::dollars(1500);
    plan.spouseClaimAge = 67;
    plan.annualPensionTodayDollars = MoneyAmount::dollars(12000);
    plan.preRetirementReturnPct = 7.1;
    plan.postRetirementReturnPct = 5.25;
    plan.inflationPct = 2.7;
    plan.annualVolatilityPct = 14;
    plan.enableRMDs = true;
    plan.enableRothConversions = true;
    plan.rothConversionCeilingBracketPct = 22;
    return plan;
}

QJsonObject objectOf(const AdvancedRetirementPlanInput& plan) {
    return QJsonDocument::fromJson(plan.toJson()).object();
}

QByteArray textOf(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

} // namespace

TEST(AdvancedRetirementPlanInputTest, RoundTripsEveryFieldAndLeavesOutAnAbsentPayoffAge) {
    const AdvancedRetirementPlanInput plan = samplePlan();
    const QJsonObject object = objectOf(plan);
    EXPECT_EQ(object.size(), 27);
    EXPECT_EQ(object.value("filingStatus").toString(), "marriedFilingJointly");
    // An amount is written as an object holding rawValue, not as a bare number.
    EXPECT_EQ(object.value("rothTaxFreeBalance").toObject().value("rawValue").toInteger(), 1234567);
    // 64-bit raw counts survive beyond the 53 bits of a double.
    EXPECT_EQ(AdvancedRetirementPlanInput::fromJson(plan.toJson()), plan);

    AdvancedRetirementPlanInput noPayoff = plan;
    noPayoff.mortgagePayoffAge.reset();
    QJsonObject without = objectOf(noPayoff);
    EXPECT_FALSE(without.contains("mortgagePayoffAge"));
    EXPECT_EQ(AdvancedRetirementPlanInput::fromJson(textOf(without)), noPayoff);
    // An explicit null reads like a missing payoff age, and an unknown member is ignored, so both
    // leave the decoded plan equal to noPayoff.
    without.insert("mortgagePayoffAge", QJsonValue::Null);
    without.insert("somethingNew", 12);
    EXPECT_EQ(AdvancedRetirementPlanInput::fromJson(textOf(without)), noPayoff);
}

TEST(AdvancedRetirementPlanInputTest, DecodingIsStrict) {
    const QJsonObject good = objectOf(samplePlan());
    struct Case {
        const char* member;
        QJsonValue value; // undefined: the member is removed
    };
    // Each entry damages one member of a good object, so a refusal can only come from that member.
    // Nothing is coerced: 1 is not true, 45.5 is not cut to 45, "2.7" is not parsed as a number,
    // and a bare 12000 is not an amount. The payoff age may be absent, but when present it must
    // still be a number.
    const Case cases[] = {
        {"annualVolatilityPct", QJsonValue::Undefined},
        {"currentAge", QJsonValue::Undefined},
        {"taxDeferredBalance", QJsonValue::Null},
        {"filingStatus", QStringLiteral("married")},
        {"filingStatus", QStringLiteral("Single")},
        {"enableRMDs", 1},
        {"currentAge", 45.5},
        {"inflationPct", QStringLiteral("2.7")},
        {"annualPensionTodayDollars", 12000},
        {"mortgagePayoffAge", QStringLiteral("70")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        QJsonObject broken = good;
        if (c.value.isUndefined())
            broken.remove(c.member);
        else
            broken.insert(c.member, c.value);
        EXPECT_FALSE(AdvancedRetirementPlanInput::fromJson(textOf(broken)));
    }
    // Valid JSON that is not an object is refused just like text that does not parse.
    EXPECT_FALSE(AdvancedRetirementPlanInput::fromJson("[]"));
    EXPECT_FALSE(AdvancedRetirementPlanInput::fromJson("{not json"));
}

TEST(AdvancedRetirementPlanInputTest, TotalsRoundTheSumOnce) {
    struct Case {
        std::int64_t a, b, c;
        std::int64_t expected;
    };
    // Totals round to whole cents, 100 raw units, with halves going away from zero: 1000050
    // becomes 1000100 and -1000050 becomes -1000100. Three times 40 is 120 and gives 100, whereas
    // rounding each balance first would give 0.
    for (const Case& c :
         {Case{1000050, 0, 0, 1000100}, Case{-1000050, 0, 0, -1000100}, Case{40, 40, 40, 100}, Case{49, 0, 0, 0}}) {
        AdvancedRetirementPlanInput plan;
        plan.taxDeferredBalance = raw(c.a);
        plan.rothTaxFreeBalance = raw(c.b);
        plan.taxableBrokerageBalance = raw(c.c);
        EXPECT_EQ(plan.totalStartingPortfolio(), raw(c.expected)) << c.a << " " << c.b << " " << c.c;
    }
    AdvancedRetirementPlanInput plan = samplePlan();
    EXPECT_EQ(plan.totalAnnualContribution(), MoneyAmount::dollars(41000)); // the match included
    // Held at the range's end instead of overflowing.
    plan.taxDeferredBalance = raw(std::numeric_limits<std::int64_t>::max());
    // The brokerage balance is already near the maximum, so the true sum needs more than 64 bits.
    // A wrapped sum would come to 1234558 raw, about 123 dollars, and fail this bound.
    EXPECT_GT(plan.totalStartingPortfolio(), MoneyAmount::dollars(900'000'000'000'000));
}
