#include "Views/Shell/FirstWindowGeometry.h"

#include "Views/Shell/MainWindow.h"

#include <gtest/gtest.h>

using quillfen::firstWindowGeometry;
using quillfen::MainWindow;
using quillfen::wholePointsOf;

namespace {

// The window's first place on screens of the common sizes, with their panels and a window
// manager's frame (1 px borders under a 30 px title bar) or none known yet.
TEST(FirstWindowGeometryTest, TheDefaultSizeWhereTheScreenHoldsItElseWhatItsAvailableAreaHolds) {
    const QMargins framed(1, 30, 1, 1);
    const struct {
        const char* screen;
        QRect available;
        QMargins frame;
        QRect geometry;
        QSize least;
    } cases[] = {
        // 1366x768 with a 40 px panel at the bottom: 728 px of height, 30 + 1 of them the frame's.
        {"1366x768, bottom panel", QRect(0, 0, 1366, 728), framed, QRect(53, 30, 1260, 697), QSize(1020, 680)},
        {"1366x768, top panel, frame not known yet", QRect(0, 27, 1366, 741), QMargins(), QRect(53, 27, 1260, 741),
         QSize(1020, 680)},
        // 1920x1080 holds the default size whole, centred in the area above its panel.
        {"1920x1080, bottom panel", QRect(0, 0, 1920, 1040), framed, QRect(330, 124, 1260, 820), QSize(1020, 680)},
        {"1920x1080, no panel", QRect(0, 0, 1920, 1080), QMargins(), QRect(330, 130, 1260, 820), QSize(1020, 680)},
        // A second screen to the right of the first.
        {"1280x1024 right of a 1920 screen", QRect(1920, 0, 1280, 1024), QMargins(), QRect(1930, 102, 1260, 820),
         QSize(1020, 680)},
        // A screen smaller than the window's least size: the least size gives way to it.
        {"1024x600", QRect(0, 0, 1024, 600), framed, QRect(1, 30, 1022, 569), QSize(1020, 569)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const auto first = firstWindowGeometry(c.available, c.frame, MainWindow::kDefaultSize, MainWindow::kMinimumSize);
        EXPECT_EQ(first.geometry, c.geometry);
        EXPECT_EQ(first.least, c.least);
        EXPECT_TRUE(c.available.contains(first.geometry.marginsAdded(c.frame)));
    }
}

// A screen shown at a fractional scale reports its points rounded from its pixels; a window fills
// only the whole points whose pixels the screen surely has, its size in pixels rounded from its
// points. 1366 pixels at 1.5 are 910.67 points, reported as 911: the screen has at least
// 910.5 x 1.5 = 1365.75, so 1366 pixels, and 910 points (1365 pixels) fit where 911 (1367) do not.
TEST(FirstWindowGeometryTest, AScreenAtAFractionalScaleLendsOnlyItsWholePoints) {
    const struct {
        const char* screen;
        QRect reported;
        qreal pixelsPerPoint;
        QRect whole;
    } cases[] = {
        {"1366x768 at 150 %", QRect(0, 0, 911, 512), 1.5, QRect(0, 0, 910, 512)},
        // 768 / 1.25 = 614.4, reported 614: at least 613.5 x 1.25 = 766.9, so 767 pixels, 613 points.
        {"1366x768 at 125 %, top panel", QRect(0, 22, 1093, 614), 1.25, QRect(0, 22, 1092, 613)},
        {"1920x1080 at 175 %", QRect(0, 0, 1097, 617), 1.75, QRect(0, 0, 1096, 616)},
        {"1366x768 at 200 %", QRect(0, 0, 683, 384), 2.0, QRect(0, 0, 683, 384)},
        {"1366x768 at 100 %", QRect(0, 0, 1366, 768), 1.0, QRect(0, 0, 1366, 768)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(wholePointsOf(c.reported, c.pixelsPerPoint), c.whole);
    }
}

} // namespace
