#pragma once

#include "Models/Ledger/AccountType.h"

#include <QIcon>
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

} // namespace quillfen
