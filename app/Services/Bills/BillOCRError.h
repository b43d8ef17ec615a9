#pragma once

#include <QHashFunctions>
#include <QString>

#include <exception>
#include <ostream>

namespace quillfen {

// Why a bill gave nothing to read: its file would not open, or a pasted picture had no image data.
class BillOCRError : public std::exception {
public:
    enum class Kind { UnreadableDocument, NoImageData };

    [[nodiscard]] static BillOCRError unreadableDocument() { return BillOCRError(Kind::UnreadableDocument); }
    [[nodiscard]] static BillOCRError noImageData() { return BillOCRError(Kind::NoImageData); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The sentence the bill import sheet shows unchanged.
    [[nodiscard]] QString message() const;
    [[nodiscard]] const char* what() const noexcept override;

    friend bool operator==(const BillOCRError& a, const BillOCRError& b) { return a.m_kind == b.m_kind; }

private:
    explicit BillOCRError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
};

inline std::size_t qHash(const BillOCRError& error, std::size_t seed = 0) noexcept {
    return ::qHash(static_cast<int>(error.kind()), seed);
}

void PrintTo(const BillOCRError& error, std::ostream* out);

} // namespace quillfen
