/*
 * Chooses a screen for a saved window and fits the window into it, size first and position second.
 * Sizes are worked out for the window's inside, while the position is checked with the frame
 * included. The frame is therefore taken off the saved corner and added back in the result.
 */
#include "Views/Shell/RestoredWindowGeometry.h"

#include <algorithm>

namespace quillfen {

RestoredWindowGeometry restoredWindowGeometry(const AppPreferences::WindowPlacement& saved,
                                              const std::vector<ScreenArea>& screens, const QMargins& frame,
                                              QSize least) {
    // With no screen there is nothing to fit to, so the saved values go back unchanged; past this
    // point the first screen can serve as the fallback.
    if (screens.empty())
        return {0, saved.normalGeometry, saved.maximized, least};
    const auto named = std::find_if(screens.begin(), screens.end(),
                                    [&](const ScreenArea& screen) { return screen.name == saved.screenName; });
    auto chosen = named;
    if (chosen == screens.end())
        chosen = std::find_if(screens.begin(), screens.end(), [&](const ScreenArea& screen) {
            return screen.available.contains(saved.normalGeometry.center());
        });
    if (chosen == screens.end())
        chosen = screens.begin();
    const QRect area = chosen->available;
    const QSize room(std::max(0, area.width() - frame.left() - frame.right()),
                     std::max(0, area.height() - frame.top() - frame.bottom()));
    const QSize fits = least.boundedTo(room);
    // With room for 1000 across and a least width of 400, a saved 1500 becomes 1000 and a saved
    // 300 becomes 400.
    const QSize size = saved.normalGeometry.size().boundedTo(room).expandedTo(fits);
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    QPoint corner = saved.normalGeometry.topLeft() - QPoint(frame.left(), frame.top());
    if (!QRect(corner, outer).intersects(area)) {
        corner = QPoint(area.left() + (area.width() - outer.width()) / 2,
                        area.top() + (area.height() - outer.height()) / 2);
    } else {
        // For an area from 0 to 1000 and an outer width of 400, a corner at 900 moves to 600. The
        // inner max keeps the upper bound from dropping below the lower one, which std::clamp
        // requires, when the frame leaves no room.
        corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.left() + area.width() - outer.width())));
        corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.top() + area.height() - outer.height())));
    }
    return {static_cast<int>(chosen - screens.begin()), QRect(corner + QPoint(frame.left(), frame.top()), size),
            saved.maximized, fits};
}

} // namespace quillfen
