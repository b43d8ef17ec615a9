/*
 * Turns the kind of a bill-reading failure into its fixed English sentence, which what() returns
 * as a literal and message() and PrintTo() both take from it.
 */
#include "Services/Bills/BillOCRError.h"

namespace quillfen {

const char* BillOCRError::what() const noexcept {
    switch (m_kind) {
    case Kind::UnreadableDocument:
        return "Could not read this PDF or image file.";
    case Kind::NoImageData:
        return "No image or PDF data was found.";
    }
    return "";
}

QString BillOCRError::message() const {
    return QString::fromUtf8(what());
}

void PrintTo(const BillOCRError& error, std::ostream* out) {
    *out << "BillOCRError{" << error.what() << '}';
}

} // namespace quillfen
