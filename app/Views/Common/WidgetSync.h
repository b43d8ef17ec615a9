#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ledra {
struct LocalDate;
}

namespace quillfen {

// Small helpers the screens use to mirror a view model into its widgets. Each leaves a widget
// alone when it already shows the value, so that redrawing after every change never moves the
// cursor of a field the user is typing in, and never echoes a change back to the view model.

// A label that shows data: always plain text, never markup, starting at the layout's leading edge
// whichever way it is written.
[[nodiscard]] QLabel* makePlainLabel(const QString& text, const QString& objectName, QWidget* parent = nullptr);
void showText(QLineEdit* field, const QString& text);
void showText(QPlainTextEdit* field, const QString& text);
void showText(QLabel* label, const QString& text);
void showChecked(QCheckBox* box, bool checked);

} // namespace quillfen
