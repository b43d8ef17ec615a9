#include "Views/Shell/FirstWindowGeometry.h"

#include <algorithm>

namespace quillfen {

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
