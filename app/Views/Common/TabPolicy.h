#pragma once

class QToolBar;

namespace quillfen {

// Tab goes from control to control on every screen and sheet, as in the peers:
// - a toolbar's buttons are Tab stops (Qt makes them none), so a page's toolbar actions ("Run
//   Auto-Enter", "Reconcile", "Import / Export" and its menu) are reached and pressed with Space;
// - a list or table is one stop: Tab and Shift+Tab leave it for the next and previous control,
//   and the arrow keys move inside it (Qt's tables take Tab from cell to cell and wrap, so nothing
//   after them could be reached). A cell being edited still hands Tab on to the next cell;
// - a button box whose first button is hidden gives Tab to its first shown one, so that Tab never
//   stays on the button before it.
// Installed once on the application, before the first window is shown (the main window does it);
// calling again does nothing.
void installTabPolicy();

// Keeps a toolbar's buttons out of the Tab chain: the window's Back and Forward, which their Go
// menu shortcuts reach from every screen.
void keepOutOfTabChain(QToolBar& toolbar);

} // namespace quillfen
