/*
 * Turns loose pieces of text into lines in two stages: rows() sorts the pieces by height, groups
 * them and sorts each group by left edge, and lines() joins each row into one text. Both take the
 * pieces by value, so they can reorder them and move out of them without changing the caller's
 * list.
 */
#include "Services/Import/SpatialLineBuilder.h"

#include <algorithm>
#include <cmath>

namespace quillfen {

std::vector<std::vector<PositionedFragment>> SpatialLineBuilder::rows(std::vector<PositionedFragment> fragments,
                                                                      double rowTolerance) {
    // This has to come before the sorts: a NaN compares false with everything, which breaks the
    // ordering std::stable_sort relies on.
    std::erase_if(fragments, [](const PositionedFragment& f) {
        return !std::isfinite(f.minX) || !std::isfinite(f.maxX) || !std::isfinite(f.midY);
    });
    std::stable_sort(fragments.begin(), fragments.end(),
                     [](const PositionedFragment& a, const PositionedFragment& b) { return a.midY > b.midY; });

    std::vector<std::vector<PositionedFragment>> result;
    double rowTop = 0;
    for (PositionedFragment& fragment : fragments) {
        // rowTop stays at the height of the row's first piece. With a tolerance of 4.5, heights
        // 700, 696 and 692 give the rows {700, 696} and {692}, because 700 - 692 is 8.
        if (result.empty() || rowTop - fragment.midY > rowTolerance) {
            rowTop = fragment.midY;
            result.emplace_back();
        }
        result.back().push_back(std::move(fragment));
    }
    for (auto& row : result)
        std::stable_sort(row.begin(), row.end(),
                         [](const PositionedFragment& a, const PositionedFragment& b) { return a.minX < b.minX; });
    return result;
}

std::vector<QString> SpatialLineBuilder::lines(std::vector<PositionedFragment> fragments, Tolerances tolerances) {
    std::vector<QString> result;
    for (const auto& row : rows(std::move(fragments), tolerances.row)) {
        // rows() opens a row only to put a piece into it, so front() always exists.
        QString text = row.front().text;
        for (std::size_t i = 1; i < row.size(); ++i) {
            const double gap = row[i].minX - row[i - 1].maxX;
            text += gap >= tolerances.tabGap ? u'\t' : u' ';
            text += row[i].text;
        }
        text = text.trimmed();
        if (!text.isEmpty()) result.push_back(std::move(text));
    }
    return result;
}

} // namespace quillfen
