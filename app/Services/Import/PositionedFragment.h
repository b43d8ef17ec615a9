#pragma once

#include <QString>

#include <ostream>

namespace quillfen {

// One piece of text found on a page, with where it sits. The text is trimmed and never empty.
// Coordinates grow to the right and upwards, so a larger midY is higher on the page: PDF text is
// in points of page space, recognised text in fractions (0 to 1) of the image's width and height.
struct PositionedFragment {
    QString text;
    double minX = 0;
    double maxX = 0;
    double midY = 0;

    bool operator==(const PositionedFragment&) const = default;
};

void PrintTo(const PositionedFragment& fragment, std::ostream* out);

} // namespace quillfen
