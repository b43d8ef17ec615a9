/*
 * Compares what each widget shows with the value wanted and writes only on a difference; signals
 * are blocked for the plain text editor and the check box, while line edits and labels are set
 * directly.
 */
#include "Views/Common/WidgetSync.h"

#include "Models/Values/LocalDate.h"
#include "Views/Common/NameDirection.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace quillfen {

QLabel* makePlainLabel(const QString& text, const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // Stored text starts where the layout's texts start, whichever way it is written.
    label->setAlignment(leadingEdge(*label, label->alignment()));
    label->setText(text);
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    return label;
}

void showText(QLineEdit* field, const QString& text) {
    // On a difference setText still emits textChanged, though not textEdited, which Qt keeps for
    // the user's typing.
    if (field->text() != text) field->setText(text);
}

void showText(QPlainTextEdit* field, const QString& text) {
    if (field->toPlainText() == text) return;
    // The blocker lasts until the function returns, then restores the earlier state.
    const QSignalBlocker blocker(field);
    field->setPlainText(text);
}

void showText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

void showChecked(QCheckBox* box, bool checked) {
    if (box->isChecked() == checked) return;
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace quillfen
