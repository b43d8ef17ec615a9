/*
 * Small factory functions for fonts, labels, icons and buttons with a common look. The labels all
 * start from plainLabel and add a font, a palette role or a style sheet; the buttons get their
 * icons from symbol, which tries a fixed table before the shared symbolIcon. The widgets are
 * returned without a parent, so the caller has to place them in a layout or give them one.
 */
#include "Views/Import/WorkbenchStyle.h"

#include "Views/Common/SymbolIcon.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <array>
#include <utility>

namespace quillfen::workbench_style {

// Uses only red, green and blue; the colour's own alpha is ignored. The opacity has three decimals
// and always a point, whatever the locale: 0x2e9d4f at 0.14 gives rgba(46,157,79,0.140).
QString tint(const QColor& color, double opacity) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(opacity, 'f', 3));
}

QColor accentColor(const QWidget& widget) { return widget.palette().color(QPalette::Highlight); }

// The factors are relative: from a 10 point font this gives 9 points, smallCaption 8 and
// monospacedCaption 8.5.
QFont caption(QFont font) {
    font.setPointSizeF(font.pointSizeF() * 0.9);
    return font;
}

QFont smallCaption(QFont font) {
    font.setPointSizeF(font.pointSizeF() * 0.8);
    return font;
}

// Takes only the size from the font passed in; family and weight come from the system's fixed
// font.
QFont monospacedCaption(const QFont& font) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font.pointSizeF() * 0.85);
    return fixed;
}

QLabel* plainLabel(const QString& text, const char* objectName) {
    auto* label = new QLabel(text);
    // QLabel otherwise guesses the format, and text that looks like HTML would be shown as markup.
    label->setTextFormat(Qt::PlainText);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// The dimming uses a palette role rather than a fixed colour, so it follows a change of theme.
QLabel* smallCaption(const QString& text, const char* objectName) {
    QLabel* label = plainLabel(text, objectName);
    label->setFont(smallCaption(label->font()));
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* capsule(const QString& text, const char* objectName, const QColor& fill, double opacity,
                const QColor& textColor, int horizontalInset, int verticalInset) {
    QLabel* label = plainLabel(text, objectName);
    QFont font = caption(label->font());
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    // Half the full height makes the ends round. It is measured after setFont, since the height
    // depends on the caption font: a text height of 14 with a vertical inset of 2 gives (14 + 4) /
    // 2 = 9.
    const int radius = (label->fontMetrics().height() + 2 * verticalInset) / 2;
    // In the padding the vertical inset comes first, the reverse of the parameter order.
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; padding: %4px %5px; }")
            .arg(tint(fill, opacity), textColor.name())
            .arg(radius)
            .arg(verticalInset)
            .arg(horizontalInset));
    return label;
}

QLabel* coloredLabel(const QString& text, const char* objectName, const QColor& color) {
    QLabel* label = plainLabel(text, objectName);
    // QColor::name() gives #rrggbb, so any transparency of the colour is lost.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
    return label;
}

QIcon symbol(const QString& name, const QStyle& style) {
    // The array's size is written out and has to be raised along with a new entry, or the code
    // will not compile.
    static constexpr std::array<std::pair<const char*, QStyle::StandardPixmap>, 12> kIcons{{
        {"doc.viewfinder", QStyle::SP_FileIcon},
        {"doc.questionmark", QStyle::SP_MessageBoxQuestion},
        {"doc.plaintext", QStyle::SP_FileDialogDetailedView},
        {"chevron.left", QStyle::SP_ArrowLeft},
        {"chevron.right", QStyle::SP_ArrowRight},
        {"arrow.up.right.square", QStyle::SP_DialogOpenButton},
        {"text.magnifyingglass", QStyle::SP_FileDialogContentsView},
        {"exclamationmark.triangle", QStyle::SP_MessageBoxWarning},
        {"checkmark.circle.fill", QStyle::SP_DialogApplyButton},
        {"trash", QStyle::SP_TrashIcon},
        {"plus", QStyle::SP_FileDialogNewFolder},
        {"xmark.circle", QStyle::SP_DialogCancelButton},
    }};
    for (const auto& [symbolName, pixmap] : kIcons)
        if (name == QLatin1String(symbolName))
            return style.standardIcon(pixmap);
    // Names outside the table go to the shared lookup. Its icon may be null, which symbolButton
    // allows for.
    return symbolIcon(name, style);
}

QPushButton* smallButton(const QString& text, const char* objectName, const QString& symbolName) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFont(caption(button->font()));
    // In a dialog push buttons are auto-default, so without this the Enter key could press one of
    // these small buttons.
    button->setAutoDefault(false);
    if (!symbolName.isEmpty())
        button->setIcon(symbol(symbolName, *QApplication::style()));
    return button;
}

QToolButton* symbolButton(const QString& symbolName, const QString& fallbackText, const char* objectName,
                          const QString& help) {
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoRaise(true);
    const QIcon icon = symbol(symbolName, *QApplication::style());
    // Without an icon the button shows its text. With one, the text is still set but hidden by the
    // icon-only style.
    if (icon.isNull()) {
        button->setText(fallbackText);
    } else {
        button->setIcon(icon);
        button->setText(fallbackText);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    button->setToolTip(help);
    // An icon alone says nothing to a screen reader, so the help text names the button, or the
    // fallback text if the help is empty.
    button->setAccessibleName(help.isEmpty() ? fallbackText : help);
    return button;
}

void makeBar(QWidget& widget) {
    // A child widget normally lets its parent's background show through; the role set below is
    // painted only with this switched on.
    widget.setAutoFillBackground(true);
    widget.setBackgroundRole(QPalette::Button);
}

} // namespace quillfen::workbench_style
