#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class QStyle;
class QToolButton;
class QWidget;

namespace quillfen::workbench_style {

// The colours and small pieces the PDF statement workbench's panes share, so that the header,
// sidebar, statement pane and footer draw their captions, capsules and buttons alike.

inline const QColor kPositiveColor{0x2e, 0x9d, 0x4f};
inline const QColor kWarningColor{0xe6, 0x7e, 0x22};
inline const QColor kErrorColor{0xc0, 0x39, 0x2b};
inline const QColor kOcrColor{0x8e, 0x44, 0xad};

// The colour at the given opacity as a style sheet value: "rgba(46,157,79,0.14)".
[[nodiscard]] QString tint(const QColor& color, double opacity);
// The accent colour of the palette (highlight).
[[nodiscard]] QColor accentColor(const QWidget& widget);

// Caption sizes relative to the widget's font.
[[nodiscard]] QFont caption(QFont font);
[[nodiscard]] QFont smallCaption(QFont font);
// The fixed-pitch system font at caption size.
[[nodiscard]] QFont monospacedCaption(const QFont& font);

// Plain text labels (never markup): ordinary, and dimmed small captions.
[[nodiscard]] QLabel* plainLabel(const QString& text, const char* objectName);
[[nodiscard]] QLabel* smallCaption(const QString& text, const char* objectName);
// A rounded capsule with the given fill behind text of the text colour.
[[nodiscard]] QLabel* capsule(const QString& text, const char* objectName, const QColor& fill, double opacity,
                              const QColor& textColor, int horizontalInset, int verticalInset);
// A label showing a small symbol before its text, both in one colour; the text alone is what
// text() gives.
[[nodiscard]] QLabel* coloredLabel(const QString& text, const char* objectName, const QColor& color);

// The style's nearest standard icon for a symbol name the workbench uses; empty when none fits.
[[nodiscard]] QIcon symbol(const QString& name, const QStyle& style);
// A small push button with an optional symbol, and a borderless tool button with a symbol.
[[nodiscard]] QPushButton* smallButton(const QString& text, const char* objectName, const QString& symbolName = {});
[[nodiscard]] QToolButton* symbolButton(const QString& symbolName, const QString& fallbackText, const char* objectName,
                                        const QString& help);
// Paints the widget with the bar colour of header and footer rows.
void makeBar(QWidget& widget);

} // namespace quillfen::workbench_style
