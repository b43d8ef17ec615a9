// Where the optimizer's pre-tax sliders settle: the nearest whole step, halves away from zero,
// never past the room, and the room itself at the end of the track. 2025 caps: a 401(k) deferral
// of 23,500.00 and a self-only HSA of 4,300.00.

#include "ViewModels/Tax/TaxOptimizerModel.h"

#include "TaxScreensTestSupport.h"

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::taxtest;
using Plan = TaxOptimizerModel::Plan;

namespace {

class TaxOptimizerSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
        app.save(form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 200000));
        const auto snapshot = app.vault().taxHub().fetchSnapshot();
        const auto found = snapshot.summariesByYear.find(2025);
        ASSERT_NE(found, snapshot.summariesByYear.end());
        auto summary = found->second;
        summary.profile.filingStatus = ledra::TaxFilingStatus::single;
        model.setSummary(summary);
    }

    TaxFixture app;
    TaxOptimizerModel model{app.state(), app.vault()};
};

TEST_F(TaxOptimizerSliderTest, SlidersSettleOnTheNearestStepAndReachTheRoom) {
    struct Case {
        Plan plan;
        const char* already;
        double room;
        double movedTo;
        double stored;
    };
    const Case cases[] = {
        // HSA, steps of 100, the whole cap left.
        {Plan::hsa, "", 4300, 1249, 1200},
        {Plan::hsa, "", 4300, 1250, 1300},
        {Plan::hsa, "", 4300, 1251, 1300},
        {Plan::hsa, "", 4300, 4300, 4300},
        {Plan::hsa, "", 4300, 5000, 4300},
        // 3,050.00 already in: the room of 1,250 is a stop of its own.
        {Plan::hsa, "3050", 1250, 1249, 1200},
        {Plan::hsa, "3050", 1250, 1250, 1250},
        {Plan::hsa, "3050", 1250, 1251, 1250},
        // 3,040.00 in: the room of 1,260 is not a step; the step nearest 1,255 (1,300) is past it.
        {Plan::hsa, "3040", 1260, 1249, 1200},
        {Plan::hsa, "3040", 1260, 1255, 1260},
        {Plan::hsa, "3040", 1260, 1259, 1260},
        // 401(k), steps of 250, 17,875.00 already in.
        {Plan::workplace401k, "17875", 5625, 1249, 1250},
        {Plan::workplace401k, "17875", 5625, 1250, 1250},
        {Plan::workplace401k, "17875", 5625, 1251, 1250},
        {Plan::workplace401k, "17875", 5625, 5600, 5500},
        {Plan::workplace401k, "17875", 5625, 5625, 5625},
        {Plan::workplace401k, "17875", 5625, 6000, 5625},
        // A room that 22.2 steps would miss.
        {Plan::workplace401k, "17950", 5550, 5549, 5500},
        {Plan::workplace401k, "17950", 5550, 5550, 5550},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.plan)) + " already " + c.already + " moved to " +
                     std::to_string(c.movedTo));
        model.resetSliders();
        model.setAlreadyText(c.plan, QString::fromLatin1(c.already));
        ASSERT_DOUBLE_EQ(model.remainingRoom(c.plan), c.room);
        model.moveSlider(c.plan, c.movedTo);
        EXPECT_DOUBLE_EQ(model.extra(c.plan), c.stored);
        EXPECT_EQ(model.totalExtraPreTax(), usd(static_cast<std::int64_t>(c.stored)));
    }
}

TEST(TaxOptimizerSliderSnap, OddInputsStayInsideTheTrack) {
    EXPECT_DOUBLE_EQ(TaxOptimizerModel::snappedSliderValue(-40, 100, 4300), 0);
    EXPECT_DOUBLE_EQ(TaxOptimizerModel::snappedSliderValue(49, 100, 4300), 0);
    EXPECT_DOUBLE_EQ(TaxOptimizerModel::snappedSliderValue(50, 100, 4300), 100);
    EXPECT_DOUBLE_EQ(TaxOptimizerModel::snappedSliderValue(300, 100, 0), 0) << "no room";
    EXPECT_DOUBLE_EQ(TaxOptimizerModel::snappedSliderValue(1255, 100, 1260), 1260) << "never the step past the room";
    EXPECT_DOUBLE_EQ(TaxOptimizerModel::snappedSliderValue(1250.5, 250, 1250.5), 1250.5) << "a room in cents";
    EXPECT_DOUBLE_EQ(TaxOptimizerModel::snappedSliderValue(std::nan(""), 250, 5000), 0);
}

} // namespace
