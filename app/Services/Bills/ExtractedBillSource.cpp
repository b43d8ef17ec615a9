/*
 * Prints an extracted bill field by field, giving the file's bytes as a count and the preview as
 * present or absent, so that neither puts binary data in the output.
 */
#include "Services/Bills/ExtractedBillSource.h"

#include "Models/Records/RecordPrinter.h"

#include <cstdint>

namespace quillfen {

void PrintTo(const ExtractedBillSource& source, std::ostream* out) {
    ledra::RecordPrinter(out, "ExtractedBillSource")
        .field("originalFileName", source.originalFileName)
        .field("fileData", static_cast<std::int64_t>(source.fileData.size()))
        .field("previewImage", source.previewImage.has_value())
        .field("extractedText", source.extractedText)
        .field("usedVisionOCR", source.usedVisionOCR)
        .list("warnings", source.warnings);
}

} // namespace quillfen
