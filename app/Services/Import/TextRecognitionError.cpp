/*
 * Holds the sentences a recognition failure can carry; the constructor taking a sentence is
 * private, so other code makes these errors through the two factories.
 */
#include "Services/Import/TextRecognitionError.h"

namespace quillfen {

TextRecognitionError TextRecognitionError::couldNotStart() {
    return TextRecognitionError("Tesseract OCR could not start because its English language data "
                                "(eng.traineddata) was not found.");
}

TextRecognitionError TextRecognitionError::couldNotRead() {
    return TextRecognitionError("Tesseract OCR could not read the text of this image.");
}

} // namespace quillfen
