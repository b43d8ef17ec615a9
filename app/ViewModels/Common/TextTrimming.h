#pragma once

#include <QString>

namespace quillfen {

// The text without the spaces and tabs around it. Line breaks stay: a name or figure that holds
// only a line break is not blank, whereas QString::trimmed() would treat it as such.
[[nodiscard]] QString trimmedOfSpacesAndTabs(const QString& text);

} // namespace quillfen
