// The tax year the hub works in around the new year: until the filing deadline of April 15 the
// forms that arrive are for the year before, so new forms and the year in force default to it.

#include "ViewModels/Tax/TaxHubViewModel.h"

#include "Services/Tax/TaxIntelligenceService.h"
#include "TaxScreensTestSupport.h"
#include "ViewModels/Tax/TaxFormManualEditorModel.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillfen;
using namespace quillfen::taxtest;
using ledra::LocalDate;

namespace {

class TaxYearInSeasonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
    }
    std::unique_ptr<TaxHubViewModel> hubOn(LocalDate today) {
        return std::make_unique<TaxHubViewModel>(app.state(), app.vault(), [today] { return today; });
    }

    TaxFixture app;
};

TEST(TaxFilingSeason, TheYearBeforeUntilTheDeadline) {
    struct Case {
        LocalDate today;
        std::int64_t year;
    };
    for (const Case& c :
         {Case{LocalDate(2027, 1, 1), 2026}, Case{LocalDate(2027, 4, 15), 2026}, Case{LocalDate(2027, 4, 16), 2027},
          Case{LocalDate(2026, 12, 31), 2026}, Case{LocalDate(2027, 3, 31), 2026}, Case{LocalDate(2027, 5, 1), 2027},
          Case{LocalDate(2027, 5, 15), 2027}, Case{LocalDate(2027, 12, 1), 2027}, Case{LocalDate(2027, 3, 16), 2026}}) {
        SCOPED_TRACE(c.today.isoString().toStdString());
        EXPECT_EQ(ledra::TaxIntelligenceService::filingSeasonYear(c.today), c.year);
    }
}

TEST_F(TaxYearInSeasonTest, NewFormsTheYearInForceAndTheOtherYearFollowTheSeason) {
    struct Case {
        LocalDate today;
        std::int64_t newForm;
        // The built-in tables end with 2026: a 2027 season still shows 2026, the year of its table.
        std::int64_t inForce;
        std::int64_t other;
    };
    for (const Case& c :
         {Case{LocalDate(2027, 1, 1), 2026, 2026, 2027}, Case{LocalDate(2027, 4, 15), 2026, 2026, 2027},
          Case{LocalDate(2027, 4, 16), 2027, 2026, 2027}, Case{LocalDate(2026, 4, 16), 2026, 2026, 2025},
          // After the season's first half of a month, and late in the year.
          Case{LocalDate(2026, 5, 10), 2026, 2026, 2025}, Case{LocalDate(2026, 12, 15), 2026, 2026, 2025}}) {
        SCOPED_TRACE(c.today.isoString().toStdString());
        const auto hub = hubOn(c.today);
        EXPECT_EQ(hub->newFormYear(), c.newForm);
        EXPECT_EQ(hub->effectiveSingleYear(), c.inForce);
        EXPECT_EQ(hub->otherYear(), c.other);
        // The new-form sheet proposes that year.
        EXPECT_EQ(TaxFormManualEditorModel(hub->newFormYear(), std::nullopt).taxYearText,
                  QString::number(c.newForm));
        const ledra::TaxYearComputedSummary summary = hub->activeSummary();
        EXPECT_EQ(summary.taxYear, c.inForce);
        EXPECT_EQ(summary.schedule.taxYear, c.inForce);

        // A year the user picked stays the year of a new form.
        hub->setSelectedYear(2024);
        EXPECT_EQ(hub->newFormYear(), 2024);
        EXPECT_EQ(hub->effectiveSingleYear(), 2024);
    }
}

TEST_F(TaxYearInSeasonTest, AStoredTableForTheSeasonsYearPutsItInForce) {
    const auto built = ledra::TaxIntelligenceService::builtInDefaultSchedule(2026, ledra::TaxFilingStatus::single);
    (void)app.vault().taxHub().saveBracketSchedule(ledra::TaxBracketSchedule::make(
        std::nullopt, 2027, ledra::TaxFilingStatus::single, built.standardDeduction, built.saltCap,
        built.decodedBrackets(), built.decodedCapitalGainsBrackets(), true, QDateTime::currentDateTimeUtc()));
    ASSERT_TRUE(app.waitFor([&] {
        const auto& shot = app.tax().taxHubSnapshot();
        return shot && std::any_of(shot->schedules.begin(), shot->schedules.end(),
                                   [](const ledra::TaxBracketSchedule& s) { return s.taxYear == 2027; });
    }));
    const auto hub = hubOn(LocalDate(2027, 4, 16));
    EXPECT_EQ(hub->effectiveSingleYear(), 2027);
    EXPECT_EQ(hub->otherYear(), 2026);
    EXPECT_EQ(hubOn(LocalDate(2027, 4, 15))->effectiveSingleYear(), 2026) << "still the 2026 season";
}

TEST_F(TaxYearInSeasonTest, AnOlderYearWithDataOffersTheSeasonsYear) {
    app.save(form(2023, ledra::TaxFormType::w2, QStringLiteral("Acme"), 50000));
    ASSERT_TRUE(app.waitForForms(1));
    const auto hub = hubOn(LocalDate(2027, 1, 1));
    EXPECT_EQ(hub->effectiveSingleYear(), 2023);
    EXPECT_EQ(hub->otherYear(), 2026);
    EXPECT_EQ(hub->newFormYear(), 2026) << "a new form is for the season's year, not the newest year with data";
}

} // namespace
