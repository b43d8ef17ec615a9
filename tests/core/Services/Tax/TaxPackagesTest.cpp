/*
 * Checks tax update packages from their JSON bytes to the stored bracket schedules, mostly by
 * comparing whole error sentences. The tests start from one valid schedule, change a copy of it
 * and hand it on, so that a refusal can be traced to that change. Validation and decoding are
 * called on the service type itself, without a database; installing and exporting run on a service
 * with its own test writer and a fixed date. Installing is all or nothing, so those tests read the
 * snapshot again after a refusal to see that nothing was added.
 */
#include "Services/Tax/TaxIntelligenceService.h"

#include "Persistence/DbWriter.h"
#include "TestVault.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace ledra;

namespace {

using Service = TaxIntelligenceService;
using TaxPackageError = Service::TaxPackageError;

// The default status matters: the expected sentences below name 2027 Married Filing Jointly. A
// caller that needs a second schedule in the same package must change the status or the year, or
// the package is refused as holding two for one key.
TaxTablePackageSchedule schedule2027(TaxFilingStatus status = TaxFilingStatus::marriedFilingJointly) {
    // The last tier of each list leaves out its upper bound, which makes it the one open tier that
    // validation asks for. The 25000.1234 has four decimals on purpose, so that the install test
    // can see whether they survive.
    return TaxTablePackageSchedule{
        .taxYear = 2027,
        .filingStatus = status,
        .standardDeduction = 33000,
        .saltCap = 40800,
        .ordinaryBrackets = {{.ratePct = 10, .upperBound = 25000.1234}, {.ratePct = 37}},
        .capitalGainsBrackets = {{.ratePct = 0, .upperBound = 100000},
                                 {.ratePct = 15, .upperBound = 620000},
                                 {.ratePct = 20}},
    };
}

// Leaves the source reference and the notes unset; the test of written packages relies on that to
// check that absent fields are not written.
TaxTableUpdatePackage packageOf(std::vector<TaxTablePackageSchedule> schedules) {
    return TaxTableUpdatePackage{.schemaVersion = 1,
                                 .title = QStringLiteral("2027 tables"),
                                 .publishedDate = QStringLiteral("2026-11-01"),
                                 .schedules = std::move(schedules)};
}

// Turns the outcome into text, so that accepted and refused inputs can share one comparison. Only
// the package error is caught: an exception of another type leaves the helper and fails the test
// instead of passing for a refusal.
QString sentenceOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const TaxPackageError& error) {
        return error.errorDescription();
    }
    return QStringLiteral("(accepted)");
}

QString validationSentence(const TaxTableUpdatePackage& package) {
    return sentenceOf([&] { Service::validateUpdatePackage(package); });
}

QString decodeSentence(const QByteArray& bytes) {
    return sentenceOf([&] { (void)Service::decodeUpdatePackage(bytes); });
}

// Compact output has no whitespace, so the opening brace is byte 0 and the first key starts at
// byte 1. The size test inserts its padding at that position.
QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// Goes through the package's own writer, so the decoding tests alter the JSON the program really
// produces and not a hand-written imitation of it.
QJsonObject packageJson() { return QJsonDocument::fromJson(packageOf({schedule2027()}).toJson()).object(); }

TEST(TaxPackages, EveryValidationSentence) {
    // The start shared by the bracket refusals; each case adds a colon, its own problem and a full
    // stop.
    const QString brackets = QStringLiteral("Invalid bracket structure for 2027 Married Filing Jointly");
    TaxTableUpdatePackage newer = packageOf({schedule2027()});
    newer.schemaVersion = 2;
    EXPECT_EQ(validationSentence(newer), QStringLiteral("This tax update package uses schema version 2, which is "
                                                        "newer than this version of Quillfen supports."));
    newer.schemaVersion = 0;
    EXPECT_EQ(validationSentence(newer), QStringLiteral("This tax update package uses schema version 0, which is "
                                                        "newer than this version of Quillfen supports."));
    EXPECT_EQ(validationSentence(packageOf({})),
              QStringLiteral("This tax update package contains no tax bracket schedules."));

    // Both ends of the range are included, and each is tried with its outside neighbour: 2009 and
    // 2101 fail, 2010 and 2100 pass. The first pair spells out its type so that the bare braces
    // after it can take the same one.
    for (const auto& [year, accepted] : {std::pair{2009, false}, {2010, true}, {2100, true}, {2101, false}}) {
        TaxTablePackageSchedule s = schedule2027();
        s.taxYear = year;
        EXPECT_EQ(validationSentence(packageOf({s})),
                  accepted ? QStringLiteral("(accepted)")
                           : QStringLiteral("Tax update package contains an invalid tax year (%1).").arg(year));
    }

    // NaN and infinity are both reported as "not a number". NaN needs a check of its own, because
    // comparisons such as below zero or above 95 are false for it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Tiers = std::vector<TaxTablePackageTier>;
    // The change is applied to a fresh valid schedule, so no case sees the damage of the one
    // before. The problem text is only the middle of the sentence; a null pointer means that the
    // package must be accepted.
    struct Case {
        const char* name;
        std::function<void(TaxTablePackageSchedule&)> change;
        const char* problem; // none: accepted
    };
    const Case cases[] = {
        {"no ordinary brackets", [](auto& s) { s.ordinaryBrackets.clear(); }, "the ordinary brackets have no tiers"},
        {"negative deduction", [](auto& s) { s.standardDeduction = -1; }, "the standard deduction is -1, below zero"},
        {"deduction not a number", [&](auto& s) { s.standardDeduction = nan; }, "the standard deduction is not a number"},
        {"cap not finite", [&](auto& s) { s.saltCap = inf; }, "the SALT cap is not a number"},
        {"cap above the largest amount", [](auto& s) { s.saltCap = 1e12; }, "the SALT cap is 1e+12, above 999,999,999,999.99"},
        {"cap at the largest amount", [](auto& s) { s.saltCap = 999'999'999'999.99; }, nullptr},
        {"rates 0 and 95",
         [](auto& s) {
             // The allowed rates include both ends, 0 and 95.
             s.ordinaryBrackets = Tiers{{0, 10}, {95, std::nullopt}};
         },
         nullptr},
        {"rate 95.5",
         [](auto& s) {
             s.ordinaryBrackets = Tiers{{95.5, std::nullopt}};
         },
         "the rate of tier 1 of the ordinary brackets is 95.5 %, outside 0 to 95 %"},
        {"rate -1",
         [](auto& s) {
             s.ordinaryBrackets = Tiers{{-1, std::nullopt}};
         },
         "the rate of tier 1 of the ordinary brackets is -1 %, outside 0 to 95 %"},
        {"rate not a number",
         [&](auto& s) {
             s.ordinaryBrackets = Tiers{{nan, std::nullopt}};
         },
         "the rate of tier 1 of the ordinary brackets is not a number"},
        {"bounds not rising",
         [](auto& s) {
             // Bounds must rise strictly: the second 10000 equals the first and is refused. The
             // empty braces in the last tier mean no upper bound, the same as std::nullopt
             // elsewhere in the table.
             s.ordinaryBrackets = Tiers{{10, 10000}, {12, 10000}, {37, {}}};
         },
         "the upper bound of tier 2 of the ordinary brackets is 10000, which does not rise above the 10000 of "
         "the tier before it"},
        {"negative bound",
         [](auto& s) {
             s.ordinaryBrackets = Tiers{{10, -5}, {37, {}}};
         },
         "the upper bound of tier 1 of the ordinary brackets is -5, below zero"},
        {"bound zero",
         [](auto& s) {
             // Zero is not below zero, and the first tier has no earlier bound to rise above, so
             // this passes although the tier can hold no income.
             s.ordinaryBrackets = Tiers{{10, 0}, {37, {}}};
         },
         nullptr},
        {"bound not finite",
         [&](auto& s) {
             // Infinity is no way to write an open tier; that takes an absent bound.
             s.ordinaryBrackets = Tiers{{10, inf}, {37, {}}};
         },
         "the upper bound of tier 1 of the ordinary brackets is not a number"},
        {"open tier between bounded ones",
         [](auto& s) {
             // The open tier need not come last. There is exactly one, and the bounds around it
             // still rise from 100 to 200.
             s.ordinaryBrackets = Tiers{{10, 100}, {37, {}}, {12, 200}};
         },
         nullptr},
        {"no open tier",
         [](auto& s) {
             s.ordinaryBrackets = Tiers{{10, 100}, {12, 200}};
         },
         "the ordinary brackets have no open top tier"},
        {"two open tiers",
         [](auto& s) {
             s.ordinaryBrackets = Tiers{{10, 100}, {12, {}}, {37, {}}};
         },
         "the ordinary brackets have 2 open top tiers; exactly one is needed"},
        {"fifty tiers",
         [](auto& s) {
             // The loop adds 49 bounded tiers, 100 to 4900, and the open one makes 50, the largest
             // count allowed. The bounds rise, so no other rule can decide the case.
             s.ordinaryBrackets.clear();
             for (int i = 1; i < 50; ++i)
                 s.ordinaryBrackets.push_back({1, 100.0 * i});
             s.ordinaryBrackets.push_back({37, {}});
         },
         nullptr},
        {"fifty-one tiers",
         [](auto& s) {
             // One more turn than the case above: 50 bounded tiers and the open one make 51.
             s.ordinaryBrackets.clear();
             for (int i = 1; i <= 50; ++i)
                 s.ordinaryBrackets.push_back({1, 100.0 * i});
             s.ordinaryBrackets.push_back({37, {}});
         },
         "the ordinary brackets have 51 tiers, more than the 50 allowed"},
        // Capital-gains tiers keep the same rules; an empty list stands for the built-in tiers.
        {"empty gains tiers", [](auto& s) { s.capitalGainsBrackets.clear(); }, nullptr},
        {"negative gains rate",
         [](auto& s) {
             // The rules are the ordinary ones, and the sentence must name the capital gains list
             // as the one at fault.
             s.capitalGainsBrackets = Tiers{{-5, std::nullopt}};
         },
         "the rate of tier 1 of the capital gains brackets is -5 %, outside 0 to 95 %"},
        {"gains without an open tier",
         [](auto& s) {
             s.capitalGainsBrackets = Tiers{{0, 1000}};
         },
         "the capital gains brackets have no open top tier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaxTablePackageSchedule s = schedule2027();
        c.change(s);
        // The changed schedule comes second, behind a valid one for single filers, so the sentence
        // has to name the schedule that failed and not simply the first. The differing status also
        // keeps the pair from being refused as duplicates.
        EXPECT_EQ(validationSentence(packageOf({schedule2027(TaxFilingStatus::single), s})),
                  c.problem ? brackets + QStringLiteral(": ") + QString::fromUtf8(c.problem) + u'.'
                            : QStringLiteral("(accepted)"));
    }
}

// Two schedules clash by year and status, whatever they contain: here the deductions are 33000 and
// 1, and another schedule stands between them, so comparing neighbours or whole schedules would
// miss the clash.
TEST(TaxPackages, TwoSchedulesForOneYearAndStatusRefuseThePackage) {
    TaxTablePackageSchedule second = schedule2027();
    second.standardDeduction = 1;
    EXPECT_EQ(validationSentence(packageOf({schedule2027(), schedule2027(TaxFilingStatus::single), second})),
              QStringLiteral("This tax update package holds more than one schedule for 2027 Married Filing Jointly, "
                             "so it is not clear which one to install. Nothing was installed."));
}

TEST(TaxPackages, DecodingIsStrictButIgnoresUnknownKeys) {
    // Unknown keys are added at three depths: the package, a schedule and a tier. The Qt JSON
    // values taken out here are copies, so each changed layer must be put back into the one around
    // it, or the change would be lost.
    QJsonObject extra = packageJson();
    extra.insert(QStringLiteral("comment"), QStringLiteral("ignored"));
    QJsonArray schedules = extra.value(QStringLiteral("schedules")).toArray();
    QJsonObject first = schedules[0].toObject();
    first.insert(QStringLiteral("region"), 5);
    QJsonArray tiers = first.value(QStringLiteral("ordinaryBrackets")).toArray();
    QJsonObject top = tiers[1].toObject();
    top.insert(QStringLiteral("upperBound"), QJsonValue::Null); // null reads as no bound
    top.insert(QStringLiteral("label"), QStringLiteral("top"));
    tiers[1] = top;
    first.insert(QStringLiteral("ordinaryBrackets"), tiers);
    schedules[0] = first;
    extra.insert(QStringLiteral("schedules"), schedules);
    // Equality with the untouched package shows that the extra keys leave no trace and that a null
    // bound and a missing one decode alike.
    EXPECT_EQ(Service::decodeUpdatePackage(compact(extra)), packageOf({schedule2027()}));

    using Change = std::function<void(QJsonObject&)>;
    // Changes a top-level key. Each call starts from a new valid package, so the changes do not
    // add up.
    const auto changedPackage = [](const Change& change) {
        QJsonObject package = packageJson();
        change(package);
        return compact(package);
    };
    // Does the same one level down, in the first schedule, and writes the copy back through the
    // list into the package.
    const auto changedSchedule = [](const Change& change) {
        QJsonObject package = packageJson();
        QJsonArray list = package.value(QStringLiteral("schedules")).toArray();
        QJsonObject schedule = list[0].toObject();
        change(schedule);
        list[0] = schedule;
        package.insert(QStringLiteral("schedules"), list);
        return compact(package);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case unreadable[] = {
        {"not JSON", "{\"schemaVersion\": 1,"},
        {"not an object", "[1, 2]"},
        {"missing title", changedPackage([](QJsonObject& p) { p.remove(QStringLiteral("title")); })},
        {"fractional version", changedPackage([](QJsonObject& p) { p.insert(QStringLiteral("schemaVersion"), 1.5); })},
        {"version as text",
         changedPackage([](QJsonObject& p) { p.insert(QStringLiteral("schemaVersion"), QStringLiteral("1")); })},
        {"fractional year", changedSchedule([](QJsonObject& s) { s.insert(QStringLiteral("taxYear"), 2027.5); })},
        {"unknown status",
         changedSchedule([](QJsonObject& s) { s.insert(QStringLiteral("filingStatus"), QStringLiteral("widow")); })},
        {"deduction as text", changedSchedule([](QJsonObject& s) {
             // A number in quotes is not converted, even when its text is a valid amount.
             s.insert(QStringLiteral("standardDeduction"), QStringLiteral("33000"));
         })},
        {"schedules not a list", changedPackage([](QJsonObject& p) { p.insert(QStringLiteral("schedules"), 3); })},
    };
    // Only the fixed start of the sentence is compared, since the detail in the brackets differs
    // from case to case.
    for (const Case& c : unreadable) {
        SCOPED_TRACE(c.name);
        const QString sentence = decodeSentence(c.bytes);
        EXPECT_TRUE(sentence.startsWith(QStringLiteral("The data couldn't be read because it isn't in the correct "
                                                       "format (")))
            << sentence.toStdString();
    }

    QByteArray large = compact(packageJson());
    // The padding sits under an unknown key, which decoding would otherwise ignore, so size is the
    // only ground for refusal. Its text alone has 1,048,576 bytes, and the rest of the package
    // comes on top.
    large.insert(1, "\"padding\":\"" + QByteArray(1024 * 1024, 'x') + "\",");
    EXPECT_EQ(decodeSentence(large), QStringLiteral("This tax update package is larger than 1 MB."));

    TaxTableUpdatePackage many = packageOf({});
    // These 1,001 schedules are also duplicates of one another, so the expected sentence shows
    // that the count is judged before the clash of year and status.
    for (int i = 0; i < 1001; ++i)
        many.schedules.push_back(schedule2027());
    EXPECT_EQ(decodeSentence(many.toJson()),
              QStringLiteral("This tax update package holds more than 1,000 schedules."));
    // Every year and filing status there can be, once each: 91 years of four statuses.
    TaxTableUpdatePackage everyYear = packageOf({});
    for (int year = 2010; year <= 2100; ++year)
        for (const TaxFilingStatus status : allTaxFilingStatuses()) {
            everyYear.schedules.push_back(schedule2027(status));
            everyYear.schedules.back().taxYear = year;
        }
    ASSERT_EQ(everyYear.schedules.size(), 364u);
    // The JSON is encoded again in compact form, so that indentation does not count towards the 1
    // MB limit tested above.
    EXPECT_EQ(decodeSentence(QJsonDocument::fromJson(everyYear.toJson()).toJson(QJsonDocument::Compact)),
              QStringLiteral("(accepted)"));
}

TEST(TaxPackages, WrittenPackagesReadBackAndLeaveOutWhatIsAbsent) {
    TaxTableUpdatePackage package = packageOf({schedule2027(), schedule2027(TaxFilingStatus::single)});
    package.schedules[1].taxYear = 2026;
    // The schedules stand as 2027, 2026, but the covered years come back in rising order.
    EXPECT_EQ(package.coveredYears(), (std::vector<std::int64_t>{2026, 2027}));
    const QByteArray bytes = package.toJson();
    // An unset field is left out by key; a null or an empty text in its place would fail here.
    EXPECT_FALSE(bytes.contains("sourceReference"));
    EXPECT_FALSE(bytes.contains("notes"));
    EXPECT_EQ(Service::decodeUpdatePackage(bytes), package);
    package.sourceReference = QStringLiteral("Rev. Proc. 2026-40");
    package.notes = QStringLiteral("Projected");
    EXPECT_EQ(Service::decodeUpdatePackage(package.toJson()), package);
}

class TaxPackageInstallTest : public ::testing::Test {
protected:
    // Must stay declared before the service, which takes a reference to it: members are built in
    // this order and destroyed in reverse, so the writer outlives its user.
    std::unique_ptr<DbWriter> m_writer = ledra::testing::makeTestWriter();
    // The date function fixes today at 2026-06-15, which the export test expects as the published
    // date.
    Service m_tax{*m_writer, [] { return LocalDate(2026, 6, 15); }};
};

TEST_F(TaxPackageInstallTest, InstallsAllAsCustomSchedulesThatWinOverTheBuiltIns) {
    TaxTablePackageSchedule withoutGains = schedule2027(TaxFilingStatus::single);
    withoutGains.taxYear = 2028;
    withoutGains.capitalGainsBrackets.clear();
    // A bound far below a ten-thousandth is zero, not a failure.
    withoutGains.ordinaryBrackets = {{.ratePct = 10, .upperBound = 1e-300}, {.ratePct = 37}};
    TaxTablePackageSchedule later = schedule2027();
    later.standardDeduction = 34000.00005; // rounds half to even at ten-thousandths
    // Two schedules for 2027 Married Filing Jointly: neither is installed, nor anything else.
    EXPECT_THROW((void)m_tax.importUpdatePackage(packageOf({schedule2027(), withoutGains, later})), TaxPackageError);
    // The first two schedules were valid alone, yet an empty list shows that the clash with the
    // third stopped them as well.
    EXPECT_TRUE(m_tax.fetchSnapshot().schedules.empty());
    const TaxPackageImportResult result = m_tax.importUpdatePackage(packageOf({withoutGains, later}));
    EXPECT_EQ(result.packageTitle, QStringLiteral("2027 tables"));
    EXPECT_EQ(result.installedScheduleCount, 2);
    EXPECT_EQ(result.coveredYears, (std::vector<std::int64_t>{2027, 2028}));

    const TaxHubSnapshot snapshot = m_tax.fetchSnapshot();
    ASSERT_EQ(snapshot.schedules.size(), 2u);
    // Looked up by id, made of the year and the status, so the test does not depend on the order
    // of the snapshot.
    QHash<QString, TaxBracketSchedule> byId;
    for (const TaxBracketSchedule& s : snapshot.schedules)
        byId.insert(s.id, s);
    const TaxBracketSchedule joint = byId.value(QStringLiteral("2027_marriedFilingJointly"));
    EXPECT_TRUE(joint.isCustom);
    // 34000.00005 is 340,000,000.5 ten-thousandths, and the even neighbour is 340,000,000.
    // Rounding half up would store 340,000,001.
    EXPECT_EQ(joint.standardDeduction, MoneyAmount::fromRaw(340'000'000));
    // Four places survive: a hundredth of a cent is kept.
    EXPECT_EQ(joint.decodedBrackets()[0].upperBound, MoneyAmount::fromRaw(250'001'234));
    // An empty gains list takes the built-in tiers of the nearest table year.
    EXPECT_EQ(byId.value(QStringLiteral("2028_single")).decodedCapitalGainsBrackets(),
              Service::builtInDefaultSchedule(2026, TaxFilingStatus::single).decodedCapitalGainsBrackets());
    EXPECT_EQ(byId.value(QStringLiteral("2028_single")).decodedBrackets()[0].upperBound, MoneyAmount::zero());
    // The year's summary already uses the installed schedule, although no profile was saved for
    // 2027.
    EXPECT_EQ(snapshot.summariesByYear.at(2027).schedule, joint);

    // The valid schedule comes first and the broken one second. If schedules were stored one by
    // one as they were checked, the count below would be 3.
    TaxTableUpdatePackage bad = packageOf({schedule2027(TaxFilingStatus::headOfHousehold)});
    bad.schedules.push_back(schedule2027());
    bad.schedules.back().ordinaryBrackets.clear();
    EXPECT_THROW((void)m_tax.importUpdatePackage(bad), TaxPackageError);
    EXPECT_EQ(m_tax.fetchSnapshot().schedules.size(), 2u);
}

// Exports a year with one custom schedule and a year without, installs the result on the same
// database and compares each stored schedule with the one it came from.
TEST_F(TaxPackageInstallTest, ExportWritesFourSchedulesPerYearThatInstallToTheSameFigures) {
    TaxBracketSchedule custom = Service::builtInDefaultSchedule(2025, TaxFilingStatus::single);
    // That is 15,750.1234, with four decimals that must survive the way through a JSON number and
    // back to a stored amount.
    custom.standardDeduction = MoneyAmount::fromRaw(157'501'234);
    (void)m_tax.saveBracketSchedule(custom);
    const QByteArray bytes =
        m_tax.exportUpdatePackageData({2026, 2025}, QStringLiteral("Export"), std::nullopt, QStringLiteral("n"));
    const TaxTableUpdatePackage package = Service::decodeUpdatePackage(bytes);
    EXPECT_EQ(package.publishedDate, QStringLiteral("2026-06-15"));
    ASSERT_EQ(package.schedules.size(), 8u);
    // The years were asked for as 2026, 2025 but are written in rising order. With four statuses a
    // year, places 0 to 3 are 2025 and 4 to 7 are 2026, so place 7 is the 2026 head of household.
    EXPECT_EQ(package.schedules[0].taxYear, 2025);
    EXPECT_EQ(package.schedules[0].standardDeduction, 15750.1234);
    EXPECT_EQ(package.schedules[3].filingStatus, TaxFilingStatus::headOfHousehold);
    EXPECT_EQ(package.schedules[7].ordinaryBrackets[3].upperBound, 201750.0);

    (void)m_tax.importUpdatePackage(package);
    const TaxHubSnapshot snapshot = m_tax.fetchSnapshot();
    ASSERT_EQ(snapshot.schedules.size(), 8u);
    for (const TaxBracketSchedule& stored : snapshot.schedules) {
        SCOPED_TRACE(stored.id.toStdString());
        // Only the 2025 single schedule was customised; the other seven must equal the built-in
        // ones, although they are now stored as installed schedules.
        const TaxBracketSchedule expected = stored.id == QStringLiteral("2025_single")
                                                ? custom
                                                : Service::builtInDefaultSchedule(stored.taxYear, stored.filingStatus);
        EXPECT_EQ(stored.standardDeduction, expected.standardDeduction);
        EXPECT_EQ(stored.saltCap, expected.saltCap);
        EXPECT_EQ(stored.decodedBrackets(), expected.decodedBrackets());
        EXPECT_EQ(stored.decodedCapitalGainsBrackets(), expected.decodedCapitalGainsBrackets());
    }
}

} // namespace
