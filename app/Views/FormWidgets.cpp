#include "Views/FormWidgets.h"

#include "Views/WidgetSync.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace quillfen {

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* makeCaption(const QString& text, const QString& objectName, QWidget* parent) {
    QLabel* label = makePlainLabel(text, objectName, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace quillfen
