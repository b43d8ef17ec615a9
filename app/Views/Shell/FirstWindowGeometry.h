#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quillfen {

// Where a window first opens: at `preferred` size where the screen's available area (the screen
// less its panels and docks) holds that with the window's `frame` around it, else as large as the
// area holds; centred in the area. The rectangle is the window's inside, without the frame. The
// least size a window keeps (`least`) gives way only to a screen smaller than it.
struct FirstWindowGeometry {
    QRect geometry;
    QSize least;
};

// The part of a screen's available area (given in points) that a window may fill, in whole points
// each of whose pixels the screen has, at `pixelsPerPoint` pixels a point. A screen scaled by a
// fraction has no whole number of points: 1366 pixels at 1.5 a point are 910.67 points, which the
// platform reports as 911, and a window 911 points wide is drawn 1367 pixels wide, a pixel past the
// screen's edge; 910 are 1365 pixels and fit.
[[nodiscard]] QRect wholePointsOf(const QRect& available, qreal pixelsPerPoint);

[[nodiscard]] FirstWindowGeometry firstWindowGeometry(const QRect& available, const QMargins& frame, QSize preferred,
                                                      QSize least);

} // namespace quillfen
