#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

namespace ledra {

// The text of one page of a statement as the document extractor rebuilt it: lines from the top of
// the page down, each non-empty and trimmed, with a tab between pieces of one visual line that lie
// far apart (a column gap) and one space between pieces that lie close. Both the extractor and the
// statement parser build and read it.
struct StatementDocumentPage {
    // Zero-based position of the page in its document; 0 for an image. Pages without lines are
    // left out of a document, so indexes may have gaps.
    std::int64_t pageIndex = 0;
    std::vector<QString> lines;

    bool operator==(const StatementDocumentPage&) const = default;
};

void PrintTo(const StatementDocumentPage& page, std::ostream* out);

inline std::size_t qHash(const StatementDocumentPage& page, std::size_t seed = 0) noexcept {
    seed = qHashMulti(seed, static_cast<qint64>(page.pageIndex), page.lines.size());
    for (const QString& line : page.lines)
        seed = qHashMulti(seed, line);
    return seed;
}

} // namespace ledra
