#pragma once

#include "App/AppPreferences.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace quillfen {

// A screen as a window is placed on it: its name and its available area (the screen less its
// panels and docks), in the desktop's coordinates.
struct ScreenArea {
    QString name;
    QRect available;
};

// Where a window left at `saved` opens again. On the screen of the name it was on, else the one
// holding the middle of its rectangle, else the first one (the primary); at the size and place it
// was left where that screen's available area holds them with `frame` around the window, else as
// large as the area holds and moved in from the edges it passed; a window left where that screen
// is not now (a screen since rearranged or unplugged) keeps its size, centred on the screen.
// Maximised again when it was left so; `geometry` is then where it goes when it is no longer. The
// least size a window keeps (`least`) gives way only to a screen smaller than it.
struct RestoredWindowGeometry {
    int screen = 0; // into the screens given
    QRect geometry; // the window's inside, without the frame
    bool maximized = false;
    QSize least;
};

[[nodiscard]] RestoredWindowGeometry restoredWindowGeometry(const AppPreferences::WindowPlacement& saved,
                                                            const std::vector<ScreenArea>& screens,
                                                            const QMargins& frame, QSize least);

} // namespace quillfen
