#pragma once

#include <QIcon>
#include <QString>

class QStyle;

namespace quillfen {

// The style's nearest standard icon for a symbol name the sheets use ("magnifyingglass",
// "checkmark.shield.fill", ...); a name without a match gets an empty icon.
[[nodiscard]] QIcon symbolIcon(const QString& name, const QStyle& style);

} // namespace quillfen
