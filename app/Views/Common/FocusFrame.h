#pragma once

class QWidget;

namespace quillfen {

// A frame in the palette's highlight colour laid over a widget while it has the focus, for a
// widget whose own painting shows none. It is a see-through child covering its owner, so the
// owner's size, layout and painting are unchanged and the pointer goes through to the owner.
void showFocusFrame(QWidget& owner, bool shown);

// Keeps the frame, if there is one, covering its owner after the owner was resized.
void fitFocusFrame(QWidget& owner);

// Shows the frame on a widget that the keyboard brought the focus to (Tab, Backtab or a shortcut)
// and whose own painting shows no focus: a flat or default push button (the style shows the focus
// only as an outline such a button lacks or always has), a button drawn by a style sheet (the
// sheet takes the style's own focus outline away) and a chart or other scene view (which draws its
// scene only). Fields, lists, sliders, spin boxes and pickers draw their own focus and are left
// alone. The frame goes with the focus. Installed once on the application (the main window does it);
// calling again does nothing.
void installKeyboardFocusFrames();

} // namespace quillfen
