#include "Views/Shell/FirstWindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillfen {

QRect wholePointsOf(const QRect& available, qreal pixelsPerPoint) {
    if (pixelsPerPoint <= 1.0 || std::floor(pixelsPerPoint) == pixelsPerPoint)
        return available;
    // The points were rounded from the screen's pixels: the screen has at least the pixels of half a
    // point less than it reports, and a window's size in pixels is rounded from its points.
    const auto whole = [pixelsPerPoint](int points) {
        const qreal pixels = std::ceil((points - 0.5) * pixelsPerPoint - 1e-9);
        int fits = static_cast<int>(std::floor(pixels / pixelsPerPoint + 1e-9));
        while (fits > 0 && std::lround(fits * pixelsPerPoint) > pixels)
            --fits;
        return fits;
    };
    return QRect(available.topLeft(), QSize(whole(available.width()), whole(available.height())));
}

FirstWindowGeometry firstWindowGeometry(const QRect& available, const QMargins& frame, QSize preferred, QSize least) {
    const QSize room(std::max(0, available.width() - frame.left() - frame.right()),
                     std::max(0, available.height() - frame.top() - frame.bottom()));
    const QSize size = preferred.boundedTo(room);
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    const QPoint corner(available.left() + (available.width() - outer.width()) / 2,
                        available.top() + (available.height() - outer.height()) / 2);
    return {QRect(corner + QPoint(frame.left(), frame.top()), size), least.boundedTo(room)};
}

} // namespace quillfen
