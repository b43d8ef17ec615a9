#pragma once

#include "ViewModels/Common/SemanticColor.h"

#include <QPointer>
#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace quillfen {

// What the investment screens draw alike: plain-text labels, the red error line of a sheet,
// rounded cards, the small styled buttons, and one sheet at a time.
namespace InvestmentWidgets {

[[nodiscard]] QLabel* plainLabel(const QString& text = {}, const QString& objectName = {});
// A label in one of the meaning-carrying colours, with its font scaled and made bold when asked.
[[nodiscard]] QLabel* tintedLabel(const QString& text, SemanticColor color, double scale = 1.0, bool bold = false,
                                  const QString& objectName = {});
// Shows the text in a sheet's error line (the sheet frame's), or hides the line when it is empty.
void showError(QLabel* line, const QString& text);
// A rounded card on the control background, radius 12 (10 for tiles and warnings).
[[nodiscard]] QFrame* card(const QString& objectName, int radius = 12);
[[nodiscard]] QPushButton* button(const QString& text, const QString& objectName, const QString& symbol = {},
                                  bool prominent = false);
// Opens `sheet` window-modal as the screen's one sheet (held in `slot`), closing the one open
// before; the sheet deletes itself when closed.
void presentOnlySheet(QPointer<QDialog>& slot, QDialog* sheet);

} // namespace InvestmentWidgets

} // namespace quillfen
