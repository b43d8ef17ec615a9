#pragma once

#include "Services/Import/PositionedFragment.h"

#include <QString>

#include <vector>

namespace quillfen {

// Rebuilds reading order from positioned pieces of text: rows from the top of the page down, each
// row left to right. Pure; the same pieces in any input order give the same rows, except that
// pieces at exactly the same height or the same left edge keep their input order.
class SpatialLineBuilder {
public:
    struct Tolerances {
        // Largest vertical distance from a row's first piece at which a piece still joins the row.
        double row = 0;
        // Smallest horizontal gap between neighbouring pieces that is written as a tab.
        double tabGap = 0;
    };
    // PDF text, in points.
    static constexpr Tolerances kPdfTextTolerances{4.5, 14.0};
    // Recognised text, in fractions of the image height (rows) and width (tabs).
    static constexpr Tolerances kRecognisedTextTolerances{0.011, 0.03};

    // The pieces grouped into rows, top row first, each row sorted by its left edges. The pieces are
    // ordered by height alone (highest first) and then grouped: a piece joins the current row when
    // it lies within rowTolerance of the row's first piece, so a row never drifts down the page one
    // neighbour at a time. A comparison with a tolerance is not a strict weak ordering and must not
    // be handed to a sort; sorting first and grouping after keeps the sort well defined. Pieces
    // with a coordinate that is not a finite number have no place on the page and are left out.
    [[nodiscard]] static std::vector<std::vector<PositionedFragment>> rows(std::vector<PositionedFragment> fragments,
                                                                           double rowTolerance);

    // One text per row: the row's pieces joined by a tab where the gap from the previous piece's
    // right edge is at least tabGap, by one space otherwise (also where pieces overlap), then
    // trimmed; empty rows are left out.
    [[nodiscard]] static std::vector<QString> lines(std::vector<PositionedFragment> fragments, Tolerances tolerances);
};

} // namespace quillfen
