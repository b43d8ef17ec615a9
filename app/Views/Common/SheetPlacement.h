#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace quillfen {

// Where a sheet may stand: the window it belongs to (inside its frame), the part of
// the screen windows may take (less panels and docks), and the frame the window manager draws
// around the sheet itself.
struct SheetRoom {
    QRect owner;
    QRect available;
    QMargins decoration;
};

// What a sheet has of its window and its screen, and the frame the window manager draws around it
// (or, until it has drawn one, a title bar as tall as the style draws one).
[[nodiscard]] SheetRoom sheetRoom(const QWidget& sheet);
// The largest the sheet itself (inside its frame) may be: what the window it belongs to leaves
// around it, and never more than the screen holds with the sheet's frame (in each direction the
// window itself keeps within the screen).
[[nodiscard]] QSize largestSheet(const SheetRoom& room);
// The largest the sheet itself may be for its screen alone: what the screen holds with the sheet's
// frame, in each direction its window keeps within the screen, and no bound in the others (nor
// for a sheet with no window, or no screen). A sheet built larger than that gives way to it,
// whatever its own least size.
[[nodiscard]] QSize largestOnScreen(const SheetRoom& room);
// Where a sheet whose frame is now at `frame` goes so that all of it is on the screen: moved the
// least that takes, its top left never off the screen.
[[nodiscard]] QRect placedOnScreen(const QRect& frame, const QRect& available);

} // namespace quillfen
