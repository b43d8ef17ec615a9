/*
 * Writes a fragment's text and three coordinates to a stream through RecordPrinter, under the
 * function name GoogleTest looks up to print values.
 */
#include "Services/Import/PositionedFragment.h"

#include "Models/Records/RecordPrinter.h"

namespace quillfen {

void PrintTo(const PositionedFragment& fragment, std::ostream* out) {
    ledra::RecordPrinter(out, "PositionedFragment")
        .field("text", fragment.text)
        .field("minX", fragment.minX)
        .field("maxX", fragment.maxX)
        .field("midY", fragment.midY);
}

} // namespace quillfen
