#include "Views/Common/SheetPlacement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quillfen {

namespace {
// What a sheet leaves of its window, so the window still shows around it.
constexpr int kRoomAroundSheet = 20;
} // namespace

SheetRoom sheetRoom(const QWidget& sheet) {
    SheetRoom room;
    if (const QWidget* parent = sheet.parentWidget())
        room.owner = parent->window()->geometry();
    if (const QScreen* screen = sheet.screen())
        room.available = screen->availableGeometry();
    const QRect frame = sheet.frameGeometry();
    const QRect inside = sheet.geometry();
    room.decoration = QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                               frame.right() - inside.right(), frame.bottom() - inside.bottom());
    // Until the window manager has framed the sheet, its title bar is taken to be as tall as the
    // style draws one.
    if (room.decoration.top() <= 0)
        room.decoration.setTop(sheet.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    return room;
}

QSize largestSheet(const SheetRoom& room) {
    const int decorationWidth = room.decoration.left() + room.decoration.right();
    const int decorationHeight = room.decoration.top() + room.decoration.bottom();
    QSize largest(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (room.owner.isValid())
        largest = room.owner.size() - QSize(kRoomAroundSheet, kRoomAroundSheet);
    // The screen bounds the sheet in each direction its window keeps within. A window larger than
    // its screen's free area (a virtual display) leaves its sheets the window's own room there.
    if (room.available.isValid()) {
        const bool windowFitsAcross = !room.owner.isValid() || room.owner.width() <= room.available.width();
        const bool windowFitsDown = !room.owner.isValid() || room.owner.height() <= room.available.height();
        if (windowFitsAcross)
            largest.setWidth(std::min(largest.width(), room.available.width() - decorationWidth));
        if (windowFitsDown)
            largest.setHeight(std::min(largest.height(), room.available.height() - decorationHeight));
    }
    return largest.expandedTo(QSize(1, 1));
}

QSize largestOnScreen(const SheetRoom& room) {
    QSize largest(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!room.available.isValid() || !room.owner.isValid())
        return largest;
    if (room.owner.width() <= room.available.width())
        largest.setWidth(std::max(1, room.available.width() - room.decoration.left() - room.decoration.right()));
    if (room.owner.height() <= room.available.height())
        largest.setHeight(std::max(1, room.available.height() - room.decoration.top() - room.decoration.bottom()));
    return largest;
}

QRect placedOnScreen(const QRect& frame, const QRect& available) {
    if (!available.isValid())
        return frame;
    QRect placed = frame;
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    if (placed.left() < available.left())
        placed.moveLeft(available.left());
    if (placed.top() < available.top())
        placed.moveTop(available.top());
    return placed;
}

} // namespace quillfen
