#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace quillfen {

// The colours that carry meaning on the planning screens (a bill in orange, a deposit in green, a
// shortfall in red), named so that a test can read which one a text was given.
enum class SemanticColor { primary, secondary, accent, green, orange, red, blue, purple };

[[nodiscard]] QString caseName(SemanticColor color);
// The colour itself: primary and secondary follow the widget's palette, the accent its highlight.
[[nodiscard]] QColor colorOf(SemanticColor color, const QWidget& widget);
// Paints the widget's text in the colour and records the colour's name in its "tint" property.
void paintText(QWidget& widget, SemanticColor color);
// The colour's name recorded by paintText; empty when none was.
[[nodiscard]] QString tintOf(const QWidget& widget);

} // namespace quillfen
