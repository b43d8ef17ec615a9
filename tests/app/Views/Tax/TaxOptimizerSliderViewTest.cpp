// The optimizer's sliders on screen: the end of each track is the room itself, so an uneven room
// (5,625.00 of 401(k) deferral left after 17,875.00 of 2025's 23,500.00) can be reached from the
// keyboard.

#include "Views/Tax/TaxHubOptimizerView.h"

#include "TaxScreensTestSupport.h"
#include "ViewModels/Tax/TaxOptimizerModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillfen;
using namespace quillfen::taxtest;
using Plan = TaxOptimizerModel::Plan;

namespace {

TEST(TaxOptimizerSliderViewTest, TheEndOfTheTrackIsTheRoom) {
    TaxFixture app;
    ASSERT_TRUE(app.waitFor([&] { return app.tax().taxHubSnapshot().has_value(); }));
    app.save(form(2025, ledra::TaxFormType::w2, QStringLiteral("Acme"), 200000));
    ASSERT_TRUE(app.waitForForms(1));
    auto summary = app.vault().taxHub().fetchSnapshot().summariesByYear.at(2025);
    summary.profile.filingStatus = ledra::TaxFilingStatus::single;

    TaxHubOptimizerView view(app.state(), app.vault(), {}, {});
    view.resize(1600, 1000);
    view.show();
    view.setSummary(summary);
    view.model().setAlreadyText(Plan::workplace401k, QStringLiteral("17875"));
    QCoreApplication::processEvents();

    auto* slider = view.findChild<QSlider*>(QStringLiteral("slider0"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 5625);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.model().extra(Plan::workplace401k), 5625);
    EXPECT_EQ(view.model().totalExtraPreTax(), usd(5625));
    // A step down from the end is 5,375, 21.5 steps: it settles on 22 steps, the step below the
    // room; the next step down is 21 steps.
    QTest::keyClick(slider, Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.model().extra(Plan::workplace401k), 5500);
    QTest::keyClick(slider, Qt::Key_Left);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.model().extra(Plan::workplace401k), 5250);

    auto* hsa = view.findChild<QSlider*>(QStringLiteral("slider1"));
    ASSERT_NE(hsa, nullptr);
    hsa->setValue(1250);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.model().extra(Plan::hsa), 1300) << "12.5 steps of 100 round up";
    EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-optimizer-sliders.png")));

    // The detail pane of the smallest window: 1,020 by 680 less the 290-point sidebar.
    view.resize(730, 680);
    QCoreApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-optimizer-sliders-minimum.png")));

    // The note under the sliders shows all its lines at both sizes: under the sliders stacked over
    // the results at the least window, beside them at 1366.
    auto* note = view.findChild<QLabel*>(QStringLiteral("rothNote"));
    ASSERT_NE(note, nullptr);
    int step = 0;
    for (const QSize size : {QSize(730, 680), QSize(1076, 768)}) {
        SCOPED_TRACE(size.width());
        ++step;
        view.resize(size);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_GE(note->height(), note->heightForWidth(note->width())) << note->width() << " px wide";
        if (auto* scroll = view.findChild<QScrollArea*>())
            scroll->ensureWidgetVisible(note);
        QCoreApplication::processEvents();
        EXPECT_TRUE(saveScreenshot(view, QStringLiteral("tax-optimizer-roth-note-%1-%2.png").arg(step).arg(size.width())));
    }
}

} // namespace
