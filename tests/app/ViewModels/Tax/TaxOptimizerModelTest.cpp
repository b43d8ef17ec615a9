/*
 * Drives the optimizer model against a real vault: a test saves forms or a profile, fetches the
 * year's summary from the hub, hands it to the model with setSummary, then edits fields or sliders
 * and checks the model's texts, analysis, messages and stored results. Writes go to the vault but
 * do not come back by themselves here, so the tests fetch a summary again wherever the model
 * should start from what was just stored. Errors and toasts are read from the app state shared by
 * the model and the fixture, so tests reset them before checking the next message. The package
 * tests build on the same fixture and feed altered exports to the loader.
 */
#include "ViewModels/Tax/TaxOptimizerModel.h"

#include "Persistence/Connection.h"
#include "Persistence/DbWriter.h"
#include "TaxScreensTestSupport.h"
#include "ViewModels/Common/DecimalNumberText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>

using namespace quillfen;
using namespace quillfen::taxtest;
using ledra::MoneyAmount;
using ledra::TaxFilingStatus;
using Plan = TaxOptimizerModel::Plan;

namespace {

class TaxOptimizerModelTest : public ::testing::Test {
protected:
    // The first snapshot loads asynchronously, so each test waits for it. A failed fatal assertion
    // in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
    }

    // The year's summary as the hub hands it over.
    ledra::TaxYearComputedSummary summaryOf(std::int64_t year) {
        // Fetches from the vault on each call, so it sees a save made just before it. A missing
        // year is a non-fatal failure, and the empty summary returned then avoids dereferencing
        // the end iterator.
        const auto snapshot = app.vault().taxHub().fetchSnapshot();
        const auto found = snapshot.summariesByYear.find(year);
        EXPECT_NE(found, snapshot.summariesByYear.end());
        return found == snapshot.summariesByYear.end() ? ledra::TaxYearComputedSummary{} : found->second;
    }
    ledra::TaxYearProfile storedProfile(std::int64_t year) { return summaryOf(year).profile; }

    // Must be declared before the model, which is built from this fixture's state and vault:
    // members are constructed in this order and destroyed in reverse, so the model goes first.
    TaxFixture app;
    TaxOptimizerModel model{app.state(), app.vault()};
};

TEST_F(TaxOptimizerModelTest, SyncFillsTheFieldsFromTheProfileAndTheForms) {
    auto a = form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 90000);
    a.preTaxContributions = usd(6000);
    auto b = form(2025, ledra::TaxFormType::w2, QStringLiteral("Beta"), 30000);
    b.preTaxContributions = usd(4500);
    app.save(a);
    app.save(b);
    auto summary = summaryOf(2025);
    summary.profile.effectiveStateRatePct = 5;
    summary.profile.charitableContributions = usd(1200);
    model.setSummary(summary);
    // The profile has no 401(k) amount of its own here, so the field shows the sum from the two
    // W-2 forms: 6,000 + 4,500 = 10,500.
    EXPECT_EQ(model.alreadyText(Plan::workplace401k), QStringLiteral("10500.00"));
    EXPECT_EQ(model.stateRateText(), QStringLiteral("5.00"));
    EXPECT_EQ(model.charitableText(), QStringLiteral("1200.00"));
    // A zero amount in the profile shows as a blank field, not as 0.00.
    EXPECT_EQ(model.medicalText(), QString());
    EXPECT_TRUE(model.twoEarnersHousehold());
    ASSERT_TRUE(model.analysis().has_value());
    EXPECT_EQ(model.analysis()->taxYear, 2025);

    // An amount in the profile takes precedence over the forms: the field shows 8,000, neither the
    // 10,500 from the forms nor the two added together.
    summary.profile.preTaxRetirement401k = usd(8000);
    summary.profile.filingStatus = TaxFilingStatus::single;
    // Set before the second setSummary to show that syncing refills the profile's fields but
    // leaves this choice alone.
    model.setAge50Plus(true);
    model.setSummary(summary);
    EXPECT_EQ(model.alreadyText(Plan::workplace401k), QStringLiteral("8000.00"));
    // Both W-2 forms are still stored; the single filing status alone turns the two-earner
    // household off.
    EXPECT_FALSE(model.twoEarnersHousehold());
    EXPECT_TRUE(model.age50Plus());
}

// A new year's profile follows the year before, but not a stored rate outside 0 to 100 %: the field
// shows the rate of a vault without one, not 150 % nor the 0 a damaged rate counts as.
TEST_F(TaxOptimizerModelTest, ANewYearsStateRateIsNoDamagedRateOfTheYearBefore) {
    (void)app.vault().taxHub().saveProfile(ledra::TaxYearProfile{.taxYear = 2024, .effectiveStateRatePct = 150});
    app.save(form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 100000));
    model.setSummary(summaryOf(2025));
    EXPECT_EQ(model.stateRateText(), QStringLiteral("4.95"));
}

TEST_F(TaxOptimizerModelTest, SlidersAreClampedToTheRoomLeftAndCountedInWholeDollars) {
    app.save(form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 90000));
    auto summary = summaryOf(2025);
    summary.profile.filingStatus = TaxFilingStatus::single;
    model.setSummary(summary);
    // The raw value counts ten-thousandths of a dollar, so dividing by 10,000 gives dollars.
    // Reading the cap from the model keeps the expectation tied to the table in force.
    const double cap401k = static_cast<double>(model.cap(Plan::workplace401k).rawValue()) / 10000.0;
    // The extra is set before the contributed amount, so the next line has to pull an existing
    // slider value down: with a cap of 23,500, 10,000 already in leaves 13,500, and 20,000 drops
    // to that.
    model.setExtra(Plan::workplace401k, 20000);
    model.setAlreadyText(Plan::workplace401k, QStringLiteral("10000"));
    EXPECT_DOUBLE_EQ(model.extra(Plan::workplace401k), cap401k - 10000);
    // Above the cap: no room, the slider goes to zero and adds nothing.
    model.setAlreadyText(Plan::workplace401k, QStringLiteral("-999999"));
    // The minus sign is dropped, so the text counts as 999,999 contributed. Taken as a negative
    // amount it would widen the room instead. The room stops at zero and does not go below it.
    EXPECT_DOUBLE_EQ(model.remainingRoom(Plan::workplace401k), 0);
    EXPECT_DOUBLE_EQ(model.extra(Plan::workplace401k), 0);
    model.setAlreadyText(Plan::workplace401k, QString());

    // setExtra keeps the value as given, without snapping it to a slider step. The total is
    // rounded after adding: 100.4 + 0.3 + 0.3 = 101, while rounding each part first would give 100
    // + 0 + 0 = 100.
    model.setExtra(Plan::workplace401k, 100.4);
    model.setExtra(Plan::hsa, 0.3);
    model.setExtra(Plan::ira, 0.3);
    EXPECT_EQ(model.totalExtraPreTax(), usd(101));
    // Clears the three extras so that the 0.5 below is the whole total, which shows that half a
    // dollar rounds up to 1.
    model.resetSliders();
    model.setExtra(Plan::workplace401k, 0.5);
    EXPECT_EQ(model.totalExtraPreTax(), usd(1));
    EXPECT_EQ(TaxOptimizerModel::sliderStep(Plan::hsa), 100);
    EXPECT_EQ(TaxOptimizerModel::sliderStep(Plan::ira), 250);
}

// The deductions and what is already contributed are read in the display locale; text that does
// not read is never counted as zero: the analysis is none, with the sentence naming the field,
// until it reads again.
TEST_F(TaxOptimizerModelTest, AFieldThatDoesNotReadHoldsTheAnalysisBack) {
    // A default-constructed QLocale copies the current default. That default is shared by the
    // whole process, so it is put back at the end of the test.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    app.save(form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 90000));
    model.setSummary(summaryOf(2025));
    ASSERT_TRUE(model.analysis().has_value());
    // From here on this local hides the form() helper of the same name, so the W-2 has to be saved
    // above it.
    const QString form = QStringLiteral(" is not a number here: type numbers as in 1.234,56, with \u201C,\u201D before "
                                        "the decimals.");
    // In the German locale the comma marks the decimals and the point groups thousands: "12,50" is
    // 12.50 and "1.250,00" is 1,250. "12.50" is refused, not taken for 1,250, because its group
    // lacks three digits. A blank field does count as zero.
    const struct {
        const char* typed;
        std::optional<MoneyAmount> charitable; // none: no analysis
        const char* problem;
    } cases[] = {
        {"12,50", MoneyAmount::cents(1250), nullptr},
        {"1.250,00", usd(1250), nullptr},
        {"12.50", std::nullopt, "Charitable Giving: \u201C12.50\u201D"},
        {"abc", std::nullopt, "Charitable Giving: \u201Cabc\u201D"},
        {"", MoneyAmount::zero(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        model.setCharitableText(QString::fromUtf8(c.typed));
        EXPECT_EQ(model.unreadableInput(),
                  c.problem ? std::optional<QString>(QString::fromUtf8(c.problem) + form) : std::nullopt);
        // Fatal on a mismatch, because the check below dereferences the analysis.
        ASSERT_EQ(model.analysis().has_value(), c.charitable.has_value());
        // Text that does not read is reported through unreadableInput alone; analysisError is for
        // a computation that was tried and failed.
        EXPECT_FALSE(model.analysisError().has_value());
        if (c.charitable) {
            EXPECT_EQ(model.analysis()->currentSummary.itemizedBreakdown.charitableContributions, *c.charitable);
        }
    }
    // What is already contributed counts toward the room the sliders may fill: it holds the analysis
    // back alike.
    model.setAlreadyText(Plan::hsa, QStringLiteral("abc"));
    // Readability is kept per plan: the bad HSA text leaves the IRA field readable, yet it is
    // enough to withhold the whole analysis.
    EXPECT_FALSE(model.alreadyReads(Plan::hsa));
    EXPECT_TRUE(model.alreadyReads(Plan::ira));
    EXPECT_EQ(model.unreadableInput(), QStringLiteral("HSA already contributed: \u201Cabc\u201D") + form);
    EXPECT_FALSE(model.analysis().has_value());
    model.setAlreadyText(Plan::hsa, QStringLiteral("1.000,00"));
    EXPECT_TRUE(model.alreadyReads(Plan::hsa));
    EXPECT_TRUE(model.analysis().has_value());
    QLocale::setDefault(previous);
}

TEST_F(TaxOptimizerModelTest, AFailedAnalysisKeepsItsSentence) {
    app.save(form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 90000));
    // Taken before the oversized rows go in, since fetching it afterwards would have to compute
    // with them.
    const auto summary = summaryOf(2025);
    // Wages past the range of an amount make every computation fail.
    app.vault().dbWriter().write([](ledra::Connection& connection) {
        // Two rows are needed: each raw value of 9.0e18 still fits a signed 64-bit integer, whose
        // maximum is about 9.22e18, but their sum of 1.8e19 does not. Writing them with SQL goes
        // around the hub's own saving.
        for (const char* id : {"X1", "X2"})
            connection.execute("INSERT INTO tax_form_records (id, tax_year, form_type, issuer_name, gross_income, "
                               "created_at, updated_at) VALUES (?1, 2025, 'w2', 'X', ?2, '2024-01-01 00:00:00.000', "
                               "'2024-01-01 00:00:00.000')",
                               {QString::fromLatin1(id), std::int64_t{9'000'000'000'000'000'000}});
    });
    model.setSummary(summary);
    EXPECT_FALSE(model.analysis().has_value());
    ASSERT_TRUE(model.analysisError().has_value());
    EXPECT_FALSE(model.analysisError()->isEmpty());
}

TEST_F(TaxOptimizerModelTest, SavesWriteTheProfileAndToastOnlyWhatWasStored) {
    app.save(form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 90000));
    model.setSummary(summaryOf(2025));
    // Stores at once, without a separate save call, so the profile fetched below already has the
    // new status.
    EXPECT_TRUE(model.applyFilingStatus(TaxFilingStatus::marriedFilingSeparately));
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Switched 2025 filing status to Married Filing Separately"));
    EXPECT_EQ(storedProfile(2025).filingStatus, TaxFilingStatus::marriedFilingSeparately);

    // A rate that does not read is refused with the sentence naming it (the stored rate stays); a
    // blank one keeps the stored rate; one with a percent sign reads.
    struct RateCase {
        QString typed;
        bool saved;
        double stored;
    };
    // Rates that read are clamped to 0 to 20: 25 is stored as 20 and -3 as 0. The order of the
    // rows matters, because a refused or blank entry expects the rate left by the row before it: "
    // 6 " stores 6, and the next four rows still find 6.
    const RateCase rates[] = {{QStringLiteral("7.5"), true, 7.5}, {QStringLiteral("25"), true, 20},
                              {QStringLiteral("-3"), true, 0},    {QStringLiteral(" 6 "), true, 6},
                              {QStringLiteral("nan"), false, 6},  {QStringLiteral("inf"), false, 6},
                              {QStringLiteral("0x1p3"), false, 6}, {QString(), true, 6},
                              {QStringLiteral("5%"), true, 5}};
    for (const RateCase& c : rates) {
        SCOPED_TRACE(c.typed.toStdString());
        // Refills the fields from the stored profile, so that text typed for the previous row does
        // not carry over.
        model.setSummary(summaryOf(2025));
        model.setStateRateText(c.typed);
        // Parentheses mark a negative amount in accounting style; like a minus sign, they are
        // dropped, and 300 is stored.
        model.setCharitableText(QStringLiteral("(300)"));
        // Cleared for each row, so that a message found afterwards belongs to this row and a
        // successful save can be seen to leave none.
        app.state().setErrorMessage(std::nullopt);
        EXPECT_EQ(model.saveProfileEdits(), c.saved);
        EXPECT_EQ(app.state().errorMessage(),
                  c.saved ? std::nullopt : std::optional<QString>(QStringLiteral("Please enter a valid state tax rate.")));
        EXPECT_DOUBLE_EQ(storedProfile(2025).effectiveStateRatePct, c.stored);
        EXPECT_EQ(storedProfile(2025).charitableContributions, usd(300));
    }
    // The toast comes from the last row, "5%", which saves.
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Saved 2025 tax profile deductions & state rate"));
    model.setStateRateText(QStringLiteral("5"));
    model.setCharitableText(QStringLiteral("lots"));
    EXPECT_FALSE(model.saveProfileEdits());
    EXPECT_EQ(app.state().errorMessage(), QStringLiteral("Please enter a valid charitable contributions amount."));
    // The refused text leaves the earlier 300 in place and does not overwrite it with zero.
    EXPECT_EQ(storedProfile(2025).charitableContributions, usd(300));

    model.setSummary(summaryOf(2025));
    // The IRA text reads and the HSA text does not. The baseline is saved as a whole or not at
    // all, so the IRA amount must still be zero in the store after the refusal.
    model.setAlreadyText(Plan::ira, QStringLiteral("-500"));
    model.setAlreadyText(Plan::hsa, QStringLiteral("abc"));
    EXPECT_FALSE(model.saveContributedBaseline());
    EXPECT_EQ(app.state().errorMessage(), QStringLiteral("Please enter a valid HSA amount."));
    EXPECT_EQ(storedProfile(2025).traditionalIRA, MoneyAmount::zero());
    // With the HSA field blank, both amounts read: the blank is stored as zero and "-500" as 500.
    model.setAlreadyText(Plan::hsa, QString());
    EXPECT_TRUE(model.saveContributedBaseline());
    EXPECT_EQ(storedProfile(2025).traditionalIRA, usd(500));
    EXPECT_EQ(storedProfile(2025).preTaxHSA, MoneyAmount::zero());
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Saved 2025 retirement & HSA baseline"));

    // A failed save shows its error and no toast.
    app.state().showToast(QStringLiteral("before"), false);
    // A TEMP trigger exists only on the connection that creates it, so these are made on the
    // writer's. They come after the saves above, which they would otherwise refuse, and the
    // profile row those saves left is what makes the next one an UPDATE.
    app.vault().dbWriter().write([](ledra::Connection& c) {
        c.execute("CREATE TEMP TRIGGER refuse_profile BEFORE UPDATE ON tax_year_profiles "
                  "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
        c.execute("CREATE TEMP TRIGGER refuse_reset BEFORE DELETE ON tax_bracket_schedules "
                  "BEGIN SELECT RAISE(ABORT, 'The disk is full.'); END");
    });
    // The status is refused by the trigger, so the stored one stays married filing separately. The
    // toast text "before" serves as a marker: finding it unchanged shows that no new toast was
    // raised.
    EXPECT_FALSE(model.applyFilingStatus(TaxFilingStatus::single));
    EXPECT_TRUE(app.state().errorMessage()->contains(QStringLiteral("disk is full")));
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("before"));

    // The reset needs a stored schedule to delete. It is made for the filing status still in the
    // profile, so that the summary picks it up as custom; saving it works because the triggers
    // refuse only profile updates and schedule deletions.
    auto schedule =
        ledra::TaxIntelligenceService::builtInDefaultSchedule(2025, TaxFilingStatus::marriedFilingSeparately);
    (void)app.vault().taxHub().saveBracketSchedule(schedule);
    model.setSummary(summaryOf(2025));
    ASSERT_TRUE(model.summary().schedule.isCustom);
    app.state().setErrorMessage(std::nullopt);
    EXPECT_FALSE(model.resetBracketsToDefault());
    EXPECT_TRUE(app.state().errorMessage().has_value());
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("before"));
}

// Surrounding blanks and a missing leading zero are accepted. Non-finite words, hexadecimal, a
// decimal comma, inner blanks and 1e999, which is past the range of a double, give no value. "5%"
// is refused here too, although the state rate field accepts it, so the percent sign has to be
// dealt with before this function is asked.
TEST(DecimalNumberTextTest, ReadsPlainDecimalsOnly) {
    EXPECT_EQ(readDecimalNumber(QStringLiteral(" 12.25\t")), 12.25);
    EXPECT_EQ(readDecimalNumber(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(readDecimalNumber(QStringLiteral("-3")), -3);
    for (const char* bad : {"nan", "NaN", "inf", "-infinity", "0x10", "0x1p3", "1e999", "12,5", "5%", "", "1 2"})
        EXPECT_EQ(readDecimalNumber(QString::fromLatin1(bad)), std::nullopt) << bad;
}

class TaxPackageFilesTest : public TaxOptimizerModelTest {
protected:
    // The exported 2026 template, changed as a test needs.
    QByteArray package(const std::function<void(QJsonObject&)>& change = {}) {
        // Each call exports anew, so a change made for one case cannot leak into another.
        QJsonObject object = QJsonDocument::fromJson(app.vault().taxHub().exportUpdatePackageData(
                                                         {2026}, QStringLiteral("T"), std::nullopt, std::nullopt))
                                 .object();
        // Calling an empty std::function throws, so the default argument is checked first and
        // yields the unaltered template.
        if (change)
            change(object);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    // Qt's JSON getters return copies, so the changed object has to be put back into the array and
    // the array back into the package; without both steps the edit would be lost.
    static void changeFirstSchedule(QJsonObject& package, const std::function<void(QJsonObject&)>& change) {
        QJsonArray list = package.value(QStringLiteral("schedules")).toArray();
        QJsonObject first = list[0].toObject();
        change(first);
        list[0] = first;
        package.insert(QStringLiteral("schedules"), list);
    }
    // Works one level deeper in the same way: the tiers are copied out, changed and put back into
    // the schedule, which changeFirstSchedule then puts back into the package.
    static void changeFirstTiers(QJsonObject& package, const std::function<void(QJsonArray&)>& change) {
        changeFirstSchedule(package, [&](QJsonObject& s) {
            QJsonArray tiers = s.value(QStringLiteral("ordinaryBrackets")).toArray();
            change(tiers);
            s.insert(QStringLiteral("ordinaryBrackets"), tiers);
        });
    }
};

TEST_F(TaxPackageFilesTest, EachRefusalIsNamedAndNothingInstalls) {
    model.setSummary(ledra::TaxYearComputedSummary{.taxYear = 2026});
    const QString prefix = QStringLiteral("Could not load tax update package: ");
    // The unaltered package must load first; otherwise the refusals below could stem from the
    // template and not from the change each case makes.
    EXPECT_TRUE(model.loadPackage(package()).has_value());

    struct Case {
        const char* name;
        QByteArray bytes;
        QString sentence; // empty: any sentence
    };
    // The returned lambda captures by value because the parameters are gone by the time it runs.
    // The index counts from 0 while the messages count tiers from 1, so index 1 is reported as
    // tier 2.
    const auto setTier = [](int index, const char* key, QJsonValue value) {
        return [=](QJsonArray& tiers) {
            QJsonObject tier = tiers[index].toObject();
            tier.insert(QString::fromLatin1(key), value);
            tiers[index] = tier;
        };
    };
    // Each case breaks one thing only, so the sentence can be tied to it. In "falling bounds" tier
    // 2 ends at 1, below the 12,400 where tier 1 ends. 1e300 is a valid JSON number but far past
    // what an amount can hold.
    const Case cases[] = {
        {"schema 2", package([](QJsonObject& p) { p.insert(QStringLiteral("schemaVersion"), 2); }),
         QStringLiteral("This tax update package uses schema version 2, which is newer than this version of Quillfen "
                        "supports.")},
        {"empty", package([](QJsonObject& p) { p.insert(QStringLiteral("schedules"), QJsonArray()); }),
         QStringLiteral("This tax update package contains no tax bracket schedules.")},
        {"2009", package([](QJsonObject& p) {
             changeFirstSchedule(p, [](QJsonObject& s) { s.insert(QStringLiteral("taxYear"), 2009); });
         }),
         QStringLiteral("Tax update package contains an invalid tax year (2009).")},
        {"96 %", package([&](QJsonObject& p) { changeFirstTiers(p, setTier(0, "ratePct", 96)); }),
         QStringLiteral("Invalid bracket structure for 2026 Single: the rate of tier 1 of the ordinary brackets is "
                        "96 %, outside 0 to 95 %.")},
        {"falling bounds", package([&](QJsonObject& p) { changeFirstTiers(p, setTier(1, "upperBound", 1)); }),
         QStringLiteral("Invalid bracket structure for 2026 Single: the upper bound of tier 2 of the ordinary "
                        "brackets is 1, which does not rise above the 12400 of the tier before it.")},
        {"1e300", package([&](QJsonObject& p) { changeFirstTiers(p, setTier(0, "upperBound", 1e300)); }), QString()},
        {"not JSON", QByteArray("{\"schemaVersion\": 1,"), QString()},
        {"missing key", package([](QJsonObject& p) { p.remove(QStringLiteral("title")); }), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the message of the previous case could satisfy the checks of this one.
        app.state().setErrorMessage(std::nullopt);
        EXPECT_FALSE(model.loadPackage(c.bytes).has_value());
        ASSERT_TRUE(app.state().errorMessage().has_value());
        if (c.sentence.isEmpty())
            EXPECT_TRUE(app.state().errorMessage()->startsWith(prefix)) << app.state().errorMessage()->toStdString();
        else
            EXPECT_EQ(app.state().errorMessage(), prefix + c.sentence);
    }
    // Covers the valid package from the start as well: loading only reads a package, and even a
    // good one stores no schedule.
    EXPECT_TRUE(app.vault().taxHub().fetchSnapshot().schedules.empty());
}

TEST_F(TaxPackageFilesTest, TheTemplateGetsItsSuffixAndIsWrittenWhole) {
    QTemporaryDir dir;
    // The name is given without a suffix, and the returned path is the one actually written, so
    // later steps use that path and not the one passed in.
    const auto written = model.exportPackage(2026, dir.filePath(QStringLiteral("IRS-Tax-Tables-2026")));
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->endsWith(QStringLiteral("IRS-Tax-Tables-2026.ledratax")));
    EXPECT_EQ(app.state().toastMessage(), QStringLiteral("Exported IRS-Tax-Tables-2026.ledratax"));
    QFile file(*written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Decoding the bytes from disk with the service's own reader shows that the file is complete
    // and can be loaded again.
    const auto read = ledra::TaxIntelligenceService::decodeUpdatePackage(file.readAll());
    EXPECT_EQ(read.title, QStringLiteral("2026 IRS Federal Tax Table Supplement"));
    EXPECT_EQ(read.schedules.size(), 4u);
    EXPECT_TRUE(read.notes->startsWith(QStringLiteral("Standalone Quillfen Tax Update Package")));
    EXPECT_EQ(TaxOptimizerModel::proposedExportName(2026), QStringLiteral("IRS-Tax-Tables-2026"));

    // A name with its own suffix keeps it; a folder that does not exist is reported.
    EXPECT_TRUE(model.exportPackage(2026, dir.filePath(QStringLiteral("t.json")))->endsWith(QStringLiteral("t.json")));
    // The missing folder is not created: the export returns no path and leaves its reason in the
    // error message.
    EXPECT_FALSE(model.exportPackage(2026, dir.filePath(QStringLiteral("missing/t"))).has_value());
    EXPECT_TRUE(app.state().errorMessage()->startsWith(QStringLiteral("Could not export tax package: ")));
}

} // namespace
