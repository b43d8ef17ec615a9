/*
 * Builds the shared look of cards and labels, and keeps a module's pending mark on the widget
 * itself as a dynamic property, so any QWidget can carry it.
 */
#include "Views/Shell/HomeModuleCard.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace quillfen {

HomeModuleCard HomeModuleCard::make(HomeModuleKey key) {
    QFrame* frame = makeFrame(caseName(key) + QStringLiteral("Module"));
    auto* body = new QVBoxLayout(frame);
    body->setContentsMargins(14, 10, 14, 12);
    body->setSpacing(8);
    QLabel* title = plainLabel(displayName(key), frame);
    title->setObjectName(QStringLiteral("moduleTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    body->addWidget(title);
    return {frame, body};
}

// The frame has no parent: whoever receives it must place it in a layout or delete it.
QFrame* HomeModuleCard::makeFrame(const QString& objectName) {
    auto* frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QLabel* HomeModuleCard::plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void HomeModuleCard::paintNegative(QLabel& label, bool isNegative) {
    // False leaves the palette as it is, so a label once painted red does not turn back.
    if (!isNegative) return;
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label.setPalette(palette);
}

void HomeModuleCard::setPending(QWidget& module, bool pending) { module.setProperty("homeModulePending", pending); }

// A module that was never marked has no such property, and the invalid value reads as false.
bool HomeModuleCard::isPending(const QWidget& module) { return module.property("homeModulePending").toBool(); }

} // namespace quillfen
