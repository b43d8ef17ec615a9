/*
 * Checks the rules that planning, budget, news and home screen records apply to their own data,
 * mostly without a database. Factory functions clean up their input, derived values such as
 * targets and reading time are computed from the fields, and the JSON and row readers refuse what
 * they cannot read. The tests build records directly and compare the results with worked numbers.
 * Only the last one opens a vault, to read its seeded rows through the same record mapping.
 */
#include "Models/Bills/RecurringOverride.h"
#include "Models/Bills/RecurringSeries.h"
#include "Models/Bills/ScheduledOccurrence.h"
#include "Models/Budget/BudgetItem.h"
#include "Models/Budget/BudgetMonthReport.h"
#include "Models/News/RSSArticle.h"
#include "Models/News/RSSFeedSource.h"
#include "Models/Planners/RetirementPlanInput.h"
#include "Models/Planners/SavingsGoal.h"
#include "Models/Shell/HomeModuleConfig.h"
#include "Persistence/DatabaseError.h"
#include "TestVault.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace ledra;

namespace {

constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinRaw = std::numeric_limits<std::int64_t>::min();

// Varies only the three inputs that make() normalises and fixes the rest. The start date is 10 May
// 2025, which the next due date falls back to, and the name carries spaces to show that it is kept
// as given.
RecurringSeries made(std::int64_t interval, std::optional<LocalDate> next, std::int64_t daysAhead) {
    return RecurringSeries::make(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral(" n "), QStringLiteral(""),
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, MoneyAmount::cents(-100),
                                 TransactionKind::withdrawal, RecurrenceFrequency::monthly, interval,
                                 WeekendAdjustment::none, LocalDate(2025, 5, 10), next, std::nullopt, std::nullopt,
                                 false, daysAhead, true, {}, {});
}

TEST(RecurringSeriesMake, NormalisesIntervalNextDueDateAndDaysAhead) {
    // An interval below 1 becomes 1, so a series cannot stand still or step backwards.
    EXPECT_EQ(made(0, {}, 0).interval, 1);
    EXPECT_EQ(made(-3, {}, 0).interval, 1);
    EXPECT_EQ(made(4, {}, 0).interval, 4);
    EXPECT_EQ(made(1, {}, -2).autoEnterDaysAhead, 0);
    EXPECT_EQ(made(1, {}, 5).autoEnterDaysAhead, 5);
    EXPECT_EQ(made(1, {}, 0).nextDueDate, LocalDate(2025, 5, 10));
    // A given next due date is kept even when it lies before the start date; only a missing one is
    // filled in.
    EXPECT_EQ(made(1, LocalDate(2025, 1, 1), 0).nextDueDate, LocalDate(2025, 1, 1));
    // Nothing is trimmed here.
    EXPECT_EQ(made(1, {}, 0).name, QStringLiteral(" n "));
}

TEST(PlanningLabels, EnumerationsKeepTheirOrderTextsAndLabels) {
    EXPECT_EQ(displayName(RecurrenceFrequency::semiMonthly), QStringLiteral("Twice a Month (1st & 15th)"));
    // Parsing does not fold case, so a capitalised name is unknown rather than monthly.
    EXPECT_EQ(parseRecurrenceFrequency(u"Monthly"), std::nullopt);
    QStringList weekend;
    for (WeekendAdjustment w : allWeekendAdjustments())
        weekend << displayName(w);
    EXPECT_EQ(weekend, QStringList({"Exact Calendar Date", "Previous Business Day (Fri)", "Next Business Day (Mon)"}));
    QStringList actions;
    for (RecurringOverrideAction a : allRecurringOverrideActions())
        actions << caseName(a);
    EXPECT_EQ(actions, QStringList({"modified", "skipped", "entered"}));
    EXPECT_EQ(displayName(BudgetCadence::annual), QStringLiteral("Annual / Occasional"));
    EXPECT_EQ(parseBudgetCadence(u"weekly"), std::nullopt);
    EXPECT_EQ(displayName(SavingsGoalType::college), QStringLiteral("College / 529"));
    EXPECT_EQ(systemImage(SavingsGoalType::emergency), QStringLiteral("cross.case.fill"));
    EXPECT_EQ(displayName(HomeModuleKey::whatIfScenarios), QStringLiteral("What if\u2026? Scenarios"));
    EXPECT_EQ(displayName(HomeModuleKey::marketNews), QStringLiteral("Market & Finance News (RSS)"));
    QList<int> columns;
    for (HomeModuleKey key : allHomeModuleKeys())
        columns << defaultColumn(key);
    // The columns are listed in the order of allHomeModuleKeys(), so moving a key breaks this list
    // even when its column stays the same.
    EXPECT_EQ(columns, QList<int>({0, 2, 1, 1, 1, 2, 2, 2, 1}));
}

TEST(ScheduledOccurrenceRecord, IdUsesTheOriginalDateAndOverdueIsStrict) {
    ScheduledOccurrence o;
    o.series.id = QStringLiteral("S-9");
    o.originalDueDate = LocalDate(2025, 2, 1);
    o.dueDate = LocalDate(2025, 2, 3);
    // The occurrence was moved from 1 to 3 February. Its id keeps the original date, so it stays
    // the same occurrence after a move, while overdue is judged by the moved date and begins the
    // day after it.
    EXPECT_EQ(o.id(), QStringLiteral("S-9_2025-02-01"));
    EXPECT_FALSE(o.isOverdue(LocalDate(2025, 2, 3)));
    EXPECT_TRUE(o.isOverdue(LocalDate(2025, 2, 4)));
    ScheduledOccurrence changed = o;
    changed.series.updatedAt = QDateTime::currentDateTimeUtc();
    // Equality covers the whole embedded series, so a changed timestamp alone makes two
    // occurrences differ although their ids match.
    EXPECT_NE(changed, o);
}

TEST(BudgetItemRecord, StoresMagnitudesAndOnlyTwelveSeasonalValues) {
    // The magnitude of the smallest 64-bit value is one more than the largest, so it is held at
    // the maximum instead of overflowing.
    const BudgetItem big = BudgetItem::make("I", "B", "C", BudgetCadence::monthly, MoneyAmount::fromRaw(kMinRaw),
                                            std::nullopt, false);
    EXPECT_EQ(big.monthlyAmount.rawValue(), kMaxRaw);
    EXPECT_EQ(BudgetItem::make("I", "B", "C", BudgetCadence::monthly, MoneyAmount::cents(-25000), {}, false).monthlyAmount,
              MoneyAmount::cents(25000));
    // A list that is not exactly twelve long is dropped whole, neither padded nor cut, and the
    // target falls back to the monthly amount.
    for (std::size_t size : {11u, 13u}) {
        const BudgetItem odd = BudgetItem::make("I", "B", "C", BudgetCadence::seasonal, MoneyAmount::cents(500),
                                                std::vector<MoneyAmount>(size, MoneyAmount::cents(1)), false);
        EXPECT_EQ(odd.seasonalAmountsJson, std::nullopt);
        EXPECT_EQ(odd.target(3), MoneyAmount::cents(500));
    }
    std::vector<MoneyAmount> seasons(12, MoneyAmount::cents(-1000));
    seasons[0] = MoneyAmount::cents(100);
    seasons[11] = MoneyAmount::fromRaw(kMaxRaw);
    const BudgetItem seasonal = BudgetItem::make("I", "B", "C", BudgetCadence::seasonal, {}, seasons, false);
    // The stored text holds raw units after the sign is removed: -1000 cents becomes 100000. The
    // last entry shows that a full 64-bit integer is written digit for digit.
    EXPECT_EQ(seasonal.seasonalAmountsJson,
              QStringLiteral("[10000,100000,100000,100000,100000,100000,100000,100000,100000,100000,100000,%1]").arg(kMaxRaw));
    // Months count from 1 and are clamped to the list: 0 reads January's entry, 2 the second, and
    // 14 December's.
    EXPECT_EQ(seasonal.target(0), MoneyAmount::cents(100));
    EXPECT_EQ(seasonal.target(2), MoneyAmount::cents(1000));
    EXPECT_EQ(seasonal.target(14).rawValue(), kMaxRaw);
    EXPECT_EQ(QJsonDocument::fromJson(seasonal.seasonalAmountsJson->toUtf8()).array().size(), 12);
}

TEST(BudgetItemRecord, UnreadableSeasonalTextFallsBackToTheMonthlyAmount) {
    BudgetItem item = BudgetItem::make("I", "B", "C", BudgetCadence::seasonal, MoneyAmount::cents(700), {}, false);
    // Besides broken text, these are valid JSON of the wrong shape: numbers as strings, thirteen
    // entries, a fraction, and an object. One bad entry rejects the whole list, even when the
    // month asked for is a good one.
    for (const char* text : {"not json", R"(["1","2","3","4","5","6","7","8","9","10","11","12"])",
                             "[1,2,3,4,5,6,7,8,9,10,11,12,13]", "[1.5,2,3,4,5,6,7,8,9,10,11,12]", "{}"}) {
        item.seasonalAmountsJson = QString::fromLatin1(text);
        EXPECT_EQ(item.target(5), MoneyAmount::cents(700)) << text;
    }
    // Reading tolerates spaces but does not take magnitudes as make() does, so a negative stored
    // entry comes back negative.
    item.seasonalAmountsJson = QStringLiteral("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12]");
    EXPECT_EQ(item.target(12), MoneyAmount::fromRaw(-12));
}

TEST(BudgetItemRecord, AnnualTargetsTruncateAndTheMonthMattersOnlyWhenSeasonal) {
    const BudgetItem annual = BudgetItem::make("I", "B", "C", BudgetCadence::annual, MoneyAmount::cents(100000), {}, false);
    // 1000 dollars are 10000000 raw units, and a twelfth is 833333.33. The result keeps 833333 raw
    // units and is not rounded to a cent. Month 99 gives the same, since an annual item ignores
    // the month.
    EXPECT_EQ(annual.target(1), MoneyAmount::fromRaw(833333));
    EXPECT_EQ(annual.target(99), MoneyAmount::fromRaw(833333));
    EXPECT_EQ(BudgetItem::make("I", "B", "C", BudgetCadence::annual, MoneyAmount::cents(120000), {}, false).target(1),
              MoneyAmount::cents(10000));
}

TEST(BudgetProgress, RatioRemainingAndOverBudget) {
    BudgetCategoryProgress line;
    EXPECT_DOUBLE_EQ(line.progressRatio(), 0);
    line.actualAmount = MoneyAmount::fromRaw(1);
    // With no target there is nothing to divide by: no spending gives 0, and even one raw unit
    // spent gives the fixed ratio 1.5.
    EXPECT_DOUBLE_EQ(line.progressRatio(), 1.5);
    line.effectiveTarget = MoneyAmount::cents(10000);
    line.actualAmount = MoneyAmount::cents(15000);
    EXPECT_DOUBLE_EQ(line.progressRatio(), 1.5);
    EXPECT_EQ(line.remaining(), MoneyAmount::cents(-5000));
    EXPECT_TRUE(line.isOverBudget());
    line.kind = CategoryKind::income;
    // Income above its target is not over budget, and an expense that exactly meets its target is
    // not either.
    EXPECT_FALSE(line.isOverBudget());
    line.kind = CategoryKind::expense;
    line.actualAmount = line.effectiveTarget;
    EXPECT_FALSE(line.isOverBudget());
}

TEST(SavingsGoalRecord, MakeNormalisesAmountsAndInflation) {
    const auto make = [](MoneyAmount target, double ret, double inflation) {
        return SavingsGoal::make("G", "Goal", SavingsGoalType::home, target, {}, {}, ret, inflation,
                                 LocalDate(2030, 1, 1), {}, {}, {});
    };
    EXPECT_EQ(make(MoneyAmount::cents(-50000), 6, 2).targetAmount, MoneyAmount::cents(50000));
    // Negative and NaN inflation both become 0. NaN fails every ordered comparison, so a plain
    // "less than 0" test would let it through. A negative expected return is kept, because a loss
    // is a valid assumption.
    EXPECT_EQ(make({}, 6, -1).inflationRate, 0);
    EXPECT_EQ(make({}, 6, std::numeric_limits<double>::quiet_NaN()).inflationRate, 0);
    EXPECT_EQ(make({}, -2, 1).expectedAnnualReturn, -2);
}

TEST(RetirementPlanInputJson, IsCompactWithEveryKeyRequired) {
    // Three of the ten members are not named here and keep their defaults, yet the JSON has to
    // write them too.
    const RetirementPlanInput input{.currentAge = 40,
                                    .retirementAge = 65,
                                    .lifeExpectancy = 90,
                                    .currentPortfolio = MoneyAmount::cents(12345),
                                    .preRetirementReturn = 6.5,
                                    .postRetirementReturn = 4,
                                    .inflationRate = 2.5};
    const QByteArray json = input.toJson();
    EXPECT_FALSE(json.contains(' '));
    EXPECT_EQ(RetirementPlanInput::fromJson(json), input);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.size(), 10);
    EXPECT_EQ(object.value("currentPortfolio").toObject().value("rawValue").toInteger(), 1234500);
    // Walks the keys actually written, so a new member is covered without a change here. Each is
    // tried once missing and once as text, and either fault must fail the whole read.
    for (const QString& key : object.keys()) {
        QJsonObject missing = object;
        missing.remove(key);
        EXPECT_EQ(RetirementPlanInput::fromJson(QJsonDocument(missing).toJson()), std::nullopt) << key.toStdString();
        QJsonObject wrong = object;
        wrong.insert(key, QStringLiteral("x"));
        EXPECT_EQ(RetirementPlanInput::fromJson(QJsonDocument(wrong).toJson()), std::nullopt) << key.toStdString();
    }
    RetirementPlanInput nan = input;
    nan.inflationRate = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(nan.hasFiniteRates());
}

TEST(RSSArticleRecord, FullContentAndReadingTime) {
    RSSArticle a;
    EXPECT_FALSE(a.hasFullContent());
    EXPECT_EQ(a.estimatedReadingMinutes(), std::nullopt);
    // Full content means more than one block, or a plain text longer than 280 characters. Two
    // blocks suffice even when one is a divider; a single paragraph does not.
    a.blocks = {RSSArticleBlock::paragraph("x"), RSSArticleBlock::divider()};
    EXPECT_TRUE(a.hasFullContent());
    a.blocks.resize(1);
    EXPECT_FALSE(a.hasFullContent());
    // 280 accented letters made of two code points each are 280 characters, not 560.
    a.plainTextContent = QStringLiteral("e\u0301").repeated(280);
    EXPECT_FALSE(a.hasFullContent());
    // One character past the limit tips the answer, with the single block still in place.
    a.plainTextContent = QString(281, u'x');
    EXPECT_TRUE(a.hasFullContent());

    // Three whitespace characters separate the words, so a run must count as one break. Counting
    // empty pieces would turn 29 words into 85.
    const auto words = [](int n) { return QStringList(QList<QString>(n, QStringLiteral("word"))).join(u"\t\n "); };
    a.plainTextContent.reset();
    a.summary = words(45);
    EXPECT_EQ(a.estimatedReadingMinutes(), 1);
    a.summary = words(29);
    EXPECT_EQ(a.estimatedReadingMinutes(), std::nullopt);
    // The optional now holds an empty text, which is not the same as being absent. The plain text
    // still takes precedence, so the summary's 1000 words are not counted.
    a.plainTextContent = QString();
    a.summary = words(1000);
    EXPECT_EQ(a.estimatedReadingMinutes(), std::nullopt);
    a.plainTextContent = words(330);
    EXPECT_EQ(a.estimatedReadingMinutes(), 2);
    a.plainTextContent = words(1000);
    EXPECT_EQ(a.estimatedReadingMinutes(), 5);
}

// Reads the rows a new vault starts with through fromRow(), so seeds and record mapping cannot
// drift apart unnoticed.
TEST(DashboardRecords, ANewVaultsSeedRowsReadAsRecords) {
    auto writer = ledra::testing::makeTestWriter();
    const auto modules = writer->read([](Connection& c) {
        std::vector<HomeModuleConfig> rows;
        for (const SqlRow& row : c.fetchAll("SELECT * FROM home_modules ORDER BY sort_order"))
            rows.push_back(HomeModuleConfig::fromRow(row));
        return rows;
    });
    // A fatal check, because the loop below indexes the rows and the key list in step.
    ASSERT_EQ(modules.size(), 9u);
    for (std::size_t i = 0; i < modules.size(); ++i) {
        EXPECT_EQ(modules[i].moduleKey, allHomeModuleKeys()[i]);
        // Seeded sort orders run 0, 10, 20 up to 80 in the order of the keys, with gaps between
        // neighbours.
        EXPECT_EQ(modules[i].sortOrder, static_cast<std::int64_t>(i) * 10);
        EXPECT_TRUE(modules[i].isEnabled);
    }
    const auto feeds = writer->read([](Connection& c) {
        std::vector<RSSFeedSource> rows;
        for (const SqlRow& row : c.fetchAll("SELECT * FROM rss_feeds ORDER BY sort_order"))
            rows.push_back(RSSFeedSource::fromRow(row));
        return rows;
    });
    ASSERT_EQ(feeds.size(), 4u);
    EXPECT_EQ(feeds[3].categoryTag, QStringLiteral("Rates"));

    // Writes a key text that names no known module. Reading it must throw out of the read callback
    // to the caller instead of picking some other module. Sort order 0 was confirmed above, so
    // fetchOne() has a row to return.
    writer->write([](Connection& c) { c.execute("UPDATE home_modules SET module_key = 'KpiStrip' WHERE sort_order = 0"); });
    EXPECT_THROW(writer->read([](Connection& c) {
        return HomeModuleConfig::fromRow(*c.fetchOne("SELECT * FROM home_modules WHERE sort_order = 0"));
    }),
                 DatabaseError);
}

} // namespace
