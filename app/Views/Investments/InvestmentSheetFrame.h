#pragma once

#include <QString>

class QLabel;

namespace quillfen {

// The title of the investment sheets, so that they look alike (their buttons: addSheetButtons).

// The sheet's title: plain bold text a size up, named "sheetTitle".
[[nodiscard]] QLabel* makeInvestmentSheetTitle(const QString& text);

} // namespace quillfen
