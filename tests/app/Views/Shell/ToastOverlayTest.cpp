#include "Views/Shell/ToastOverlay.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <optional>

using quillfen::ToastOverlay;

namespace {

// A toast over a 600x400 sheet never stands on a button the sheet shows: it goes 8 px above the
// highest one it would cover, or stays at the foot (24 px up) when none is in its way.
TEST(ToastOverlayTest, StandsAboveTheButtonsItWouldCover) {
    const struct {
        const char* sheet;
        std::vector<QRect> buttons;
        // The button the toast must stand 8 px above; none when it stays at the foot.
        std::optional<int> above;
    } cases[] = {
        {"no buttons", {}, std::nullopt},
        // A "Done" at the bottom right, under the toast's right end.
        {"Done at the bottom right", {QRect(500, 360, 84, 28)}, 0},
        // A button row across the foot: the toast goes above the whole row.
        {"a button row", {QRect(20, 356, 90, 28), QRect(390, 360, 90, 28), QRect(490, 360, 90, 28)}, 0},
        // One more button just above the row, where the toast would go: above that one as well.
        {"a row and a button above it", {QRect(390, 360, 90, 28), QRect(250, 320, 100, 28)}, 1},
        // Buttons beside the toast's column take nothing from it.
        {"buttons at the sides", {QRect(0, 360, 10, 28), QRect(590, 340, 10, 28)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        QWidget sheet;
        sheet.resize(600, 400);
        std::vector<QPushButton*> buttons;
        for (const QRect& place : c.buttons) {
            auto* button = new QPushButton(QStringLiteral("Done"), &sheet);
            button->setGeometry(place);
            buttons.push_back(button);
        }
        // A hidden button holds no place.
        (new QPushButton(QStringLiteral("Hidden"), &sheet))->hide();
        auto* toast = new ToastOverlay(sheet);
        sheet.show();
        QCoreApplication::processEvents();
        // As wide as a toast goes here: the sheet less 24 px each side.
        toast->showMessage(QStringLiteral("Backup saved: Household Budget 2027-01-02 10.04.55 before restoring "
                                          "the vault from an earlier backup.ledramac"),
                           false);
        EXPECT_EQ(toast->width(), 552);
        const QRect shown = toast->geometry();
        EXPECT_TRUE(sheet.rect().contains(shown));
        if (c.above) {
            EXPECT_EQ(shown.bottom(), c.buttons[static_cast<size_t>(*c.above)].top() - 9);
        } else {
            EXPECT_EQ(shown.bottom(), 400 - 24 - 1);
        }
        for (const QPushButton* button : buttons)
            EXPECT_FALSE(shown.intersects(button->geometry())) << button->geometry().y();
    }
}

// A button scrolled out of its page's view is not in the toast's way.
TEST(ToastOverlayTest, AButtonScrolledOutOfViewTakesNoRoom) {
    QWidget sheet;
    sheet.resize(600, 400);
    auto* scroll = new QScrollArea(&sheet);
    scroll->setGeometry(0, 0, 600, 300);
    auto* page = new QWidget;
    page->resize(580, 2000);
    auto* far = new QPushButton(QStringLiteral("Far Down"), page);
    far->setGeometry(250, 1500, 100, 28);
    scroll->setWidget(page);
    auto* toast = new ToastOverlay(sheet);
    sheet.show();
    QCoreApplication::processEvents();
    toast->showMessage(QStringLiteral("Saved"), false);
    EXPECT_EQ(toast->geometry().bottom(), 400 - 24 - 1);
}

} // namespace
