/*
 * Writes a request on one line with each text in quotes, so an empty or space-padded text shows.
 */
#include "ViewModels/Common/ConfirmationRequest.h"

namespace quillfen {

void PrintTo(const ConfirmationRequest& request, std::ostream* out) {
    *out << "ConfirmationRequest{title: \"" << request.title.toStdString() << "\", message: \""
         << request.message.toStdString() << "\", confirmLabel: \"" << request.confirmLabel.toStdString() << "\"}";
}

} // namespace quillfen
