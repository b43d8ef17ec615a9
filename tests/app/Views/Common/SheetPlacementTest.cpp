#include "Views/Common/SheetPlacement.h"

#include <QDialog>
#include <QProxyStyle>

#include <gtest/gtest.h>

using quillfen::largestSheet;
using quillfen::placedOnScreen;
using quillfen::sheetRoom;

namespace {

// A style that draws title bars 30 px tall, whatever the machine's style would.
class ThirtyPixelTitleBars : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        return metric == PM_TitleBarHeight ? 30 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Before the window manager has framed a sheet its frame is no larger than its inside: the title
// bar it will get is taken to be as tall as the style draws one, so that a sheet grown to the
// screen and moved onto it keeps its bottom, and its buttons, on the screen once framed. On a
// 1366 x 768 screen: 768 - 30 = 738 px for the sheet's inside; a sheet at the screen's top edge
// comes down by the 30 px of its title bar.
TEST(SheetPlacementTest, ASheetNotYetFramedTakesTheStylesTitleBarIntoItsRoom) {
    ThirtyPixelTitleBars style;
    QDialog sheet;
    sheet.setStyle(&style);
    sheet.setGeometry(100, 0, 600, 700);
    ASSERT_EQ(sheet.frameGeometry(), sheet.geometry());

    const quillfen::SheetRoom room = sheetRoom(sheet);
    EXPECT_EQ(room.decoration, QMargins(0, 30, 0, 0));
    const QRect screen(0, 0, 1366, 768);
    EXPECT_EQ(largestSheet({QRect(), screen, room.decoration}), QSize(1366, 738));
    EXPECT_EQ(placedOnScreen(sheet.geometry().marginsAdded(room.decoration), screen), QRect(100, 0, 600, 730));
}

} // namespace
