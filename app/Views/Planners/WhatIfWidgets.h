#pragma once

#include "ViewModels/Planners/WhatIfInputs.h"

#include <QString>
#include <QWidget>

#include <vector>

class QFrame;
class QLabel;
class QLayout;
class QLineEdit;

namespace quillfen {

namespace whatifview {

// A figure of the card: the caption in small secondary type over the value in its tint.
[[nodiscard]] QWidget* figure(const WhatIfFigure& figure, const QString& objectName, QWidget* parent,
                              bool trailing = false, int weight = -1);
// The card's result panel and the lab's cards: a rounded box on the control background.
[[nodiscard]] QFrame* panel(const QString& objectName, int radius, QWidget* parent);
// A lab tile: title, value in its tint, note.
[[nodiscard]] QWidget* tile(const WhatIfFigure& figure, QWidget* parent);
// A lab banner: the symbol and the sentence on a pale fill of the tint.
[[nodiscard]] QFrame* banner(const WhatIfBanner& banner, const QString& objectName, QWidget* parent);
// A rounded field for typed amounts and rates, in monospaced digits.
[[nodiscard]] QLineEdit* numberField(const QString& objectName, const QString& placeholder, int width, QWidget* parent);
// Deletes what the layout holds, so a result area can be laid out afresh.
void clear(QLayout& layout);
// Puts the text in the field when it differs, keeping the caret where it was otherwise.
void syncText(QLineEdit& field, const QString& text);

} // namespace whatifview

} // namespace quillfen
