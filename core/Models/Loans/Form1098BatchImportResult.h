#pragma once

#include <cstdint>

namespace ledra {

// What one import of Forms 1098 stored: cost records inserted or updated, and the documents
// archived on them (and those that could not be).
struct Form1098BatchImportResult {
    std::int64_t propertyTaxRecordsSaved = 0;
    std::int64_t insuranceRecordsSaved = 0;
    std::int64_t archivedPDFCount = 0;
    std::int64_t failedArchiveCount = 0;

    bool operator==(const Form1098BatchImportResult&) const = default;
};

} // namespace ledra
