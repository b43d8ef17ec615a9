#pragma once

#include "Views/SemanticColor.h"

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace quillfen {

// What the investment screens draw alike: plain-text labels, the red error line of a sheet,
// rounded cards and the small styled buttons.
namespace InvestmentWidgets {

[[nodiscard]] QLabel* plainLabel(const QString& text = {}, const QString& objectName = {});
// A label in one of the meaning-carrying colours, with its font scaled and made bold when asked.
[[nodiscard]] QLabel* tintedLabel(const QString& text, SemanticColor color, double scale = 1.0, bool bold = false,
                                  const QString& objectName = {});
// The sheet's red message line; hidden while its text is empty.
[[nodiscard]] QLabel* errorLine(const QString& objectName);
void showError(QLabel* line, const QString& text);
// A rounded card on the control background, radius 12 (10 for tiles and warnings).
[[nodiscard]] QFrame* card(const QString& objectName, int radius = 12);
[[nodiscard]] QPushButton* button(const QString& text, const QString& objectName, const QString& symbol = {},
                                  bool prominent = false);

} // namespace InvestmentWidgets

} // namespace quillfen
