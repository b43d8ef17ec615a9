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

[[nodiscard]] FirstWindowGeometry firstWindowGeometry(const QRect& available, const QMargins& frame, QSize preferred,
                                                      QSize least);

} // namespace quillfen
