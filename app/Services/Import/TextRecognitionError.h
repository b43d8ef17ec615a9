#pragma once

#include <QString>

#include <stdexcept>

namespace quillfen {

// Tesseract OCR could not start or could not read an image. Carries the sentence the screens show;
// an extraction that meets it returns nothing rather than a document with missing text.
class TextRecognitionError : public std::runtime_error {
public:
    [[nodiscard]] static TextRecognitionError couldNotStart();
    [[nodiscard]] static TextRecognitionError couldNotRead();

    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }

private:
    explicit TextRecognitionError(const char* sentence) : std::runtime_error(sentence) {}
};

} // namespace quillfen
