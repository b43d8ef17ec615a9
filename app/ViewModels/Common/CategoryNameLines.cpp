/*
 * Breaks a name into lines by measuring candidate texts with the caller's width function.
 * wrappedName fills each line with as many words as fit, and hands a word that is too wide to
 * brokenWord unless it was told to refuse.
 */
#include "ViewModels/Common/CategoryNameLines.h"

#include <QTextBoundaryFinder>

namespace quillfen::namelines {

namespace {

// The word in pieces no wider than `room`, each as long as fits and at least one character.
QStringList brokenWord(const QString& word, const TextWidth& width, double room) {
    QStringList pieces;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    qsizetype fits = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        // Without fits > start, a first character wider than the room would add an empty piece.
        // With room for three equal characters, "abcdefgh" gives "abc", "def" and "gh".
        if (fits > start && width(word.mid(start, at - start)) > room) {
            pieces << word.mid(start, fits - start);
            start = fits;
        }
        fits = at;
    }
    if (start < word.size())
        pieces << word.mid(start);
    return pieces;
}

} // namespace

std::optional<QStringList> wrappedName(const QString& name, const TextWidth& width, double room, LongWord longWord) {
    QStringList lines;
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts)) {
        if (width(word) > room) {
            if (longWord == LongWord::refuse)
                return std::nullopt;
            // The word's last piece stays the open line, so the next word may still join it.
            lines << brokenWord(word, width, room);
            continue;
        }
        if (!lines.isEmpty() && width(lines.back() + u' ' + word) <= room)
            lines.back() += u' ' + word;
        else
            lines << word;
    }
    return lines;
}

} // namespace quillfen::namelines
