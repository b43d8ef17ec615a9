#pragma once

#include <QString>

namespace quillfen {

// A count with its noun agreeing in English: "1 account", "2 accounts", "0 accounts". The plural
// is the singular with an "s" unless given ("1 category", "3 categories").
[[nodiscard]] QString countedNoun(qint64 count, const QString& singular, const QString& plural = QString());

} // namespace quillfen
