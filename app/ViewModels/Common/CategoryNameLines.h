#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillfen::namelines {

// How wide a text is drawn (in the font it is drawn in).
using TextWidth = std::function<double(const QString&)>;

// What becomes of a word wider than the room on its own.
enum class LongWord {
    refuse,        // no lines at all: the name needs another way of showing (standing upright)
    breakAnywhere, // it breaks between two of its characters, as a name written without spaces must
};

// `name` broken at its spaces into the fewest lines no wider than `room`. A word wider than `room`
// either refuses the name or breaks between any two characters as a reader sees them (never
// inside one of them), its start always on the first of its lines; no character is lost.
[[nodiscard]] std::optional<QStringList> wrappedName(const QString& name, const TextWidth& width, double room,
                                                     LongWord longWord);

} // namespace quillfen::namelines
