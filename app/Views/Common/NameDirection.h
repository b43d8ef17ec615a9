#pragma once

#include <QString>

class QFontMetrics;
class QWidget;

namespace quillfen {

// Names from the vault written right to left (Arabic, Hebrew) read in their own direction wherever
// they are drawn, in a window laid out left to right: a name that holds such letters is drawn as a
// unit laid out from its own first letter (in Unicode isolates), so that its words keep their
// order, a Latin word inside it keeps its place, the text beside it (" — " and a vault's name,
// a count) stays beside it, and, shortened, it gives way at its end, which is its left side
// ("…חשבון עו״ש משפחתי").
//
// Where a name stands is the layout's to say, not the name's: every list, label and picker aligns
// its names to its leading edge (the left, here), whichever way each is written, so that the names
// of a list start on one line, are read down one edge, and keep clear of the figures beside them
// as the others do; a name written right to left, aligned to the right, would run into the column
// after it in one row and not in the next.

// Whether the text holds a letter of a script written right to left.
[[nodiscard]] bool holdsRightToLeft(const QString& text);
// The name as one unit laid out in its own direction; unchanged when it holds nothing written
// right to left.
[[nodiscard]] QString isolatedName(const QString& name);
// The name shortened at its end with an ellipsis to fit `width`, whole where it fits, as one unit
// laid out in its own direction (isolatedName).
[[nodiscard]] QString elidedName(const QFontMetrics& metrics, const QString& name, int width);
// The alignment that puts a text at the leading edge of `widget`'s layout whichever way the text is
// written (a label aligns a text by the text's own direction), with the alignment's own vertical part.
[[nodiscard]] Qt::Alignment leadingEdge(const QWidget& widget, Qt::Alignment alignment);
// `text` without the marks isolatedName puts around a name: what it shows, as it reads.
[[nodiscard]] QString withoutIsolates(QString text);

} // namespace quillfen
