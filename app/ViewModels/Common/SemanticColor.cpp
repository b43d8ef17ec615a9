/*
 * Turns a colour role into a name and a concrete colour and applies both to a widget. paintText
 * stores the name in the dynamic property "tint", and tintOf reads that property back instead of
 * working the role out from the palette.
 */
#include "ViewModels/Common/SemanticColor.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace quillfen {

QString caseName(SemanticColor color) {
    switch (color) {
    case SemanticColor::primary:
        return QStringLiteral("primary");
    case SemanticColor::secondary:
        return QStringLiteral("secondary");
    case SemanticColor::accent:
        return QStringLiteral("accent");
    case SemanticColor::green:
        return QStringLiteral("green");
    case SemanticColor::orange:
        return QStringLiteral("orange");
    case SemanticColor::red:
        return QStringLiteral("red");
    case SemanticColor::blue:
        return QStringLiteral("blue");
    case SemanticColor::purple:
        return QStringLiteral("purple");
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can warn
    // when a new one is left out.
    return {};
}

QColor colorOf(SemanticColor color, const QWidget& widget) {
    // The application's palette, not the widget's: a text painted red once goes back to primary.
    const QPalette palette = QApplication::palette(&widget);
    // The first three roles follow the application's palette; the other five are fixed RGB values,
    // the same under a light or a dark theme.
    switch (color) {
    case SemanticColor::primary:
        return palette.color(QPalette::WindowText);
    case SemanticColor::secondary:
        return palette.color(QPalette::PlaceholderText);
    case SemanticColor::accent:
        return palette.color(QPalette::Highlight);
    case SemanticColor::green:
        return {0x1f, 0x9d, 0x55};
    case SemanticColor::orange:
        return {0xE0, 0x7B, 0x00};
    case SemanticColor::red:
        return {0xD9, 0x30, 0x25};
    case SemanticColor::blue:
        return {0x1E, 0x6F, 0xD9};
    case SemanticColor::purple:
        return {0x8E, 0x44, 0xAD};
    }
    return palette.color(QPalette::WindowText);
}

void paintText(QWidget& widget, SemanticColor color) {
    widget.setProperty("tint", caseName(color));
    // Works on a copy of the widget's palette, so its background and other roles stay as they are.
    // Labels, buttons and entry fields draw their text from different roles, hence the three set
    // below. The shade is worked out at this call and does not follow a later palette change by
    // itself.
    QPalette palette = widget.palette();
    const QColor shade = colorOf(color, widget);
    palette.setColor(QPalette::WindowText, shade);
    palette.setColor(QPalette::ButtonText, shade);
    palette.setColor(QPalette::Text, shade);
    widget.setPalette(palette);
}

QString tintOf(const QWidget& widget) { return widget.property("tint").toString(); }

} // namespace quillfen
