#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace quillfen {

// Pieces the sheets and panes build their forms from, so that every screen draws them alike.

// A sunken horizontal line between sections.
[[nodiscard]] QFrame* makeDivider(QWidget* parent);
// Smaller, dimmed plain text under or beside a field or heading.
[[nodiscard]] QLabel* makeCaption(const QString& text, const QString& objectName, QWidget* parent);

} // namespace quillfen
