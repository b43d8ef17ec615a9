/*
 * Builds the small widgets the investment screens share and swaps the one open sheet. Labels start
 * as plain text, and the tinted variant layers font and colour on top of that. The builders return
 * widgets without a parent, so the caller must put them into a layout or give them an owner.
 */
#include "Views/Investments/InvestmentWidgets.h"

#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace quillfen::InvestmentWidgets {

QLabel* plainLabel(const QString& text, const QString& objectName) {
    auto* label = new QLabel(text);
    // Without this, QLabel guesses the format, and a name that contains tags would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QLabel* tintedLabel(const QString& text, SemanticColor color, double scale, bool bold, const QString& objectName) {
    QLabel* label = plainLabel(text, objectName);
    QFont font = label->font();
    // A scale of 1.0 leaves the size alone; 1.5 turns a 10 point font into 15 points.
    if (scale != 1.0)
        font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    paintText(*label, color);
    return label;
}

void showError(QLabel* line, const QString& text) {
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

QFrame* card(const QString& objectName, int radius) {
    auto* frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setAutoFillBackground(true);
    // The selector names this one frame, so labels and nested frames inside the card don't inherit
    // its border. The object name must therefore not be empty.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: palette(base); border: 1px solid "
                                        "rgba(128,128,128,0.35); border-radius: %2px; }")
                             .arg(objectName)
                             .arg(radius));
    return frame;
}

QPushButton* button(const QString& text, const QString& objectName, const QString& symbol, bool prominent) {
    auto* push = new QPushButton(plainMenuText(text));
    push->setObjectName(objectName);
    if (!symbol.isEmpty())
        push->setIcon(symbolIcon(symbol, *push->style()));
    // An icon-only button whose symbol the icon theme lacks still shows what it does.
    if (text.isEmpty() && push->icon().isNull())
        push->setText(symbol == QStringLiteral("trash") ? QStringLiteral("\u2715") : QStringLiteral("\u270E"));
    if (prominent) {
        QFont font = push->font();
        font.setBold(true);
        push->setFont(font);
    }
    return push;
}

void presentOnlySheet(QPointer<QDialog>& slot, QDialog* sheet) {
    // The old sheet is rejected before the slot is overwritten, since afterwards nothing here
    // would point to it. The QPointer reads as null once its sheet is deleted, so a closed sheet
    // is not touched again.
    if (slot)
        slot->done(QDialog::Rejected);
    slot = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // Returns at once instead of waiting for the sheet to close, so results must come back through
    // the sheet's own callbacks.
    sheet->open();
}

} // namespace quillfen::InvestmentWidgets
