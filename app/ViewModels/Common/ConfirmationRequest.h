#pragma once

#include <QString>

#include <ostream>

namespace quillfen {

// What a view model asks the user before an action that cannot be taken back: a title, a message
// that names what is affected, and the label of the button that goes ahead (the other one cancels).
struct ConfirmationRequest {
    QString title{};
    QString message{};
    QString confirmLabel{};

    bool operator==(const ConfirmationRequest&) const = default;
};

void PrintTo(const ConfirmationRequest& request, std::ostream* out);

} // namespace quillfen
