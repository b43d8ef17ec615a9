#pragma once

class QWidget;

namespace quillfen {

// The wheel scrolls the page it is turned over. A slider, spin box or picker (the controls that
// change their value with the wheel) inside a scrolling page or form takes the wheel only while it
// has the focus, which a click or Tab gives it and the wheel never does; otherwise the wheel goes
// to the scrolling area around it, as if the control were not there. So scrolling down a page
// never changes a figure, a choice or a loan on the way past. Outside a scrolling area a control
// takes the wheel as it always does. Installed once on the application, before the first window
// is shown (the main window does it); calling again does nothing.
void installWheelPolicy();

// The control that would take a wheel turned over `widget` (the widget itself or the control it
// is part of, such as a spin box's text), when it is one the policy holds back while unfocused.
[[nodiscard]] QWidget* wheeledControl(QWidget* widget);

} // namespace quillfen
