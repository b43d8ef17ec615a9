#pragma once

#include <exception>

namespace quillfen {

// Thrown by an extraction whose caller asked it to stop; the caller asked for this, so there is no
// sentence to show.
class ExtractionCancelled : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "The extraction was cancelled."; }
};

} // namespace quillfen
