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
// Text for a menu entry, button, tab or group title that shows every "&" as typed instead of
// taking it for a shortcut mark ("Tax Lots & Gains", an account named "Smith & Co").
[[nodiscard]] QString literalMnemonicText(QString text);

} // namespace quillfen
