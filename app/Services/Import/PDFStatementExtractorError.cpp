/*
 * Keeps the wording of each failure in what() alone; the screen message and the printout are both
 * built from it.
 */
#include "Services/Import/PDFStatementExtractorError.h"

namespace quillfen {

const char* PDFStatementExtractorError::what() const noexcept {
    switch (m_kind) {
    case Kind::UnreadableDocument:
        return "Could not open this PDF or image statement.";
    case Kind::EmptyDocument:
        return "No readable pages were found in this document.";
    }
    // Without a default label, compilers can warn about a kind that has no sentence.
    return "";
}

QString PDFStatementExtractorError::message() const {
    return QString::fromUtf8(what());
}

void PrintTo(const PDFStatementExtractorError& error, std::ostream* out) {
    *out << "PDFStatementExtractorError{" << error.what() << '}';
}

} // namespace quillfen
