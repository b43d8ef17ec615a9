#include "Views/Shell/RestoredWindowGeometry.h"

#include "Views/Shell/MainWindow.h"

#include <gtest/gtest.h>

using quillfen::AppPreferences;
using quillfen::MainWindow;
using quillfen::restoredWindowGeometry;
using quillfen::ScreenArea;

namespace {

// Where the window comes back, on a laptop's screen with a larger one to its right, a window
// manager's frame of 1 px borders under a 30 px title bar.
TEST(RestoredWindowGeometryTest, AsItWasLeftOnTheScreenItWasOnClampedToThatScreen) {
    const QMargins frame(1, 30, 1, 1);
    const ScreenArea laptop{QStringLiteral("eDP-1"), QRect(0, 0, 1920, 1040)};
    const ScreenArea monitor{QStringLiteral("HDMI-1"), QRect(1920, 0, 2560, 1400)};
    const ScreenArea small{QStringLiteral("eDP-1"), QRect(0, 0, 1024, 600)};
    const struct {
        const char* left;
        AppPreferences::WindowPlacement saved;
        std::vector<ScreenArea> screens;
        int screen;
        QRect geometry;
        bool maximized;
        QSize least;
    } cases[] = {
        {"at its least size on the laptop",
         {QRect(100, 80, 1020, 680), false, QStringLiteral("eDP-1")}, {laptop, monitor}, 0, QRect(100, 80, 1020, 680),
         false, QSize(1020, 680)},
        {"maximised on the monitor",
         {QRect(2100, 100, 1400, 900), true, QStringLiteral("HDMI-1")}, {laptop, monitor}, 1,
         QRect(2100, 100, 1400, 900), true, QSize(1020, 680)},
        // The monitor is unplugged: the window keeps its size, centred on the laptop's area
        // ((1920 - 1402) / 2 = 259 and (1040 - 931) / 2 = 54 for its frame's corner).
        {"on a monitor since unplugged",
         {QRect(2100, 100, 1400, 900), true, QStringLiteral("HDMI-1")}, {laptop}, 0, QRect(260, 84, 1400, 900), true,
         QSize(1020, 680)},
        // Past the right and bottom edges: moved in until its frame touches them.
        {"partly off the laptop's corner",
         {QRect(1500, 700, 1020, 680), false, QStringLiteral("eDP-1")}, {laptop, monitor}, 0,
         QRect(1920 - 1022 + 1, 1040 - 711 + 30, 1020, 680), false, QSize(1020, 680)},
        {"larger than the laptop's area",
         {QRect(0, 0, 2400, 1300), false, QStringLiteral("eDP-1")}, {laptop, monitor}, 0, QRect(1, 30, 1918, 1009),
         false, QSize(1020, 680)},
        // A screen now named otherwise: the one the window's middle is on.
        {"on a monitor since renamed",
         {QRect(2000, 50, 1200, 800), false, QStringLiteral("DP-3")}, {laptop, monitor}, 1,
         QRect(2000, 50, 1200, 800), false, QSize(1020, 680)},
        // Left astride the two screens, its corner on the laptop and its middle (2100, 500) on the
        // monitor, under a name since changed: on the monitor, moved in until its frame touches the
        // monitor's left edge.
        {"astride the laptop and the monitor",
         {QRect(1500, 100, 1200, 800), false, QStringLiteral("DP-3")}, {laptop, monitor}, 1,
         QRect(1921, 100, 1200, 800), false, QSize(1020, 680)},
        // A screen smaller than the least size: the least size gives way to it.
        {"on a smaller screen than it was left on",
         {QRect(10, 10, 1020, 680), false, QStringLiteral("eDP-1")}, {small}, 0, QRect(3, 30, 1020, 569), false,
         QSize(1020, 569)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        const auto restored = restoredWindowGeometry(c.saved, c.screens, frame, MainWindow::kMinimumSize);
        EXPECT_EQ(restored.screen, c.screen);
        EXPECT_EQ(restored.geometry, c.geometry);
        EXPECT_EQ(restored.maximized, c.maximized);
        EXPECT_EQ(restored.least, c.least);
        EXPECT_TRUE(c.screens[static_cast<size_t>(c.screen)].available.contains(restored.geometry.marginsAdded(frame)));
    }
}

} // namespace
