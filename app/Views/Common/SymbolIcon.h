#pragma once

#include "Models/Ledger/AccountType.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStyle>

namespace quillfen {

// Icons come from the freedesktop icon theme (Breeze where the desktop names none, else Adwaita),
// so that the toolbar, the sheets and the account kinds share one style; the style's standard
// icon stands in only where the theme has no such icon.
[[nodiscard]] QIcon themedIcon(const QString& themeName, QStyle::StandardPixmap fallback, const QStyle& style);

// The icon for a symbol name the sheets use ("magnifyingglass", "checkmark.shield.fill", ...); a
// name without a match gets an empty icon.
[[nodiscard]] QIcon symbolIcon(const QString& name, const QStyle& style);

// The icon of an account's kind: a bank for checking, a card for credit, and so on.
[[nodiscard]] QIcon accountKindIcon(ledra::AccountType type, const QStyle& style);

// A symbol in a colour that says what it marks, `side` pixels wide and high at the device pixel
// ratio given: the arrows of money going out ("arrow.up.right.circle.fill") and coming in
// ("arrow.down.left.circle.fill"), which the icon theme does not draw, as a white arrow on a disc
// of the colour; any other symbol as the theme draws it, in the colour.
[[nodiscard]] QPixmap tintedSymbol(const QString& name, const QColor& colour, int side, qreal devicePixelRatio,
                                   const QStyle& style);

} // namespace quillfen
