#pragma once

#include <QString>

class QDateEdit;
class QFrame;
class QLabel;
class QWidget;

namespace quillfen {

// Pieces the sheets and panes build their forms from, so that every screen draws them alike.

// A sunken horizontal line between sections.
[[nodiscard]] QFrame* makeDivider(QWidget* parent);
// Smaller, dimmed plain text under or beside a field or heading.
[[nodiscard]] QLabel* makeCaption(const QString& text, const QString& objectName, QWidget* parent);
// A date field with a calendar pop-up in the locale's short date order, always with all four digits
// of the year, so that a typed year never lands in the wrong century.
[[nodiscard]] QDateEdit* makeDateField(const QString& objectName, QWidget* parent = nullptr);
// Stored text (a title, a payee, a file name) as a tool tip, shown as it is even when it looks like
// markup.
[[nodiscard]] QString plainToolTip(const QString& text);
// Stored text as a menu item's or a button's text: an "&" in it stays a character rather than
// marking a shortcut key.
[[nodiscard]] QString plainMenuText(QString text);

} // namespace quillfen
