#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

namespace ledra {

// The text of one page of a statement document as the PDF statement parser reads it: the lines
// from the top of the page down, each non-empty and trimmed, with the pieces of one visual line
// joined by a tab at a wide gap and a single space otherwise.
struct StatementDocumentPage {
    // Zero-based position of the page in its PDF; 0 for an image file. Pages shown to people are
    // numbered pageIndex + 1.
    std::int64_t pageIndex = 0;
    std::vector<QString> lines;

    bool operator==(const StatementDocumentPage&) const = default;
};

void PrintTo(const StatementDocumentPage& page, std::ostream* out);

inline std::size_t qHash(const StatementDocumentPage& page, std::size_t seed = 0) noexcept {
    seed = qHashMulti(seed, static_cast<qint64>(page.pageIndex), static_cast<qint64>(page.lines.size()));
    for (const QString& line : page.lines)
        seed = qHashMulti(seed, line);
    return seed;
}

} // namespace ledra
