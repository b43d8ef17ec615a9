#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillfen {

// The frame of the investment sheets: title and buttons, so that they look and answer alike.

// The sheet's title: plain bold text a size up, named "sheetTitle".
[[nodiscard]] QLabel* makeInvestmentSheetTitle(const QString& text);
// Ends `column` with a divider and the button bar: "Cancel", which closes `sheet` without saving
// (Return never presses it), and the default button with `primaryText`, which is returned for
// the sheet to connect.
QPushButton* addInvestmentSheetButtons(QDialog& sheet, QVBoxLayout& column, const QString& primaryText,
                                       const QString& primaryObjectName);

} // namespace quillfen
