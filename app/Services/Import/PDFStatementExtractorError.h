#pragma once

#include <QHashFunctions>
#include <QString>

#include <exception>
#include <ostream>

namespace quillfen {

// Why a statement document gave no text: it would not open, or nothing on its pages could be read.
class PDFStatementExtractorError : public std::exception {
public:
    enum class Kind { UnreadableDocument, EmptyDocument };

    [[nodiscard]] static PDFStatementExtractorError unreadableDocument() {
        return PDFStatementExtractorError(Kind::UnreadableDocument);
    }
    [[nodiscard]] static PDFStatementExtractorError emptyDocument() {
        return PDFStatementExtractorError(Kind::EmptyDocument);
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The sentence the screens show unchanged.
    [[nodiscard]] QString message() const;
    [[nodiscard]] const char* what() const noexcept override;

    friend bool operator==(const PDFStatementExtractorError& a, const PDFStatementExtractorError& b) {
        return a.m_kind == b.m_kind;
    }

private:
    explicit PDFStatementExtractorError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
};

inline std::size_t qHash(const PDFStatementExtractorError& error, std::size_t seed = 0) noexcept {
    return ::qHash(static_cast<int>(error.kind()), seed);
}

void PrintTo(const PDFStatementExtractorError& error, std::ostream* out);

} // namespace quillfen
