/*
 * Builds small form parts that share one look: divider, caption, date field and text with its
 * ampersands doubled.
 */
#include "Views/FormWidgets.h"

#include "Views/WidgetSync.h"

#include <QDateEdit>
#include <QFont>
#include <QLocale>
#include <QRegularExpression>
#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace quillfen {

// Not to be applied twice: "A & B" becomes "A && B", and a second pass would make four signs,
// which show as two.
QString literalMnemonicText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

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

QDateEdit* makeDateField(const QString& objectName, QWidget* parent) {
    auto* field = new QDateEdit(parent);
    field->setObjectName(objectName);
    field->setCalendarPopup(true);
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // "yy" alone becomes "yyyy"; a format that already has four (or more) y's keeps them.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    // "dd.MM.yy" becomes "dd.MM.yyyy"; "yyyy-MM-dd" stays as it is, since every pair of y's in it
    // touches another y.
    format.replace(twoDigitYear, QStringLiteral("yyyy"));
    field->setDisplayFormat(format);
    return field;
}

} // namespace quillfen
