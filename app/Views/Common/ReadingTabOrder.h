#pragma once

#include <vector>

class QLayout;
class QWidget;

namespace quillfen {

// Tab follows the order a form is read in, whatever order its widgets were made in.

// The widgets of `layout` that Tab stops at, in reading order: a grid row by row and each row
// from left to right; a form label then field, row by row; a box in the order it places its
// items. A widget of the layout that holds a layout of its own gives its fields in that
// layout's order.
[[nodiscard]] std::vector<QWidget*> readingOrder(const QLayout& layout);

// Puts the fields of every grid under `root` into the tab chain in reading order, where the
// first of them stood. Does nothing to a grid already in that order, so it may be called often.
void followReadingOrder(QWidget& root);

// Puts every Tab stop of the window's own layout into its tab chain in reading order: what stands
// above the fields (a switch under the title) before them, the fields, then the buttons below,
// whatever order they were made or moved in (a step's fields made after the footer, a button a
// section adds later). Does nothing where they stand so already, so it may be called often.
void followLayoutOrder(QWidget& window);

} // namespace quillfen
