#pragma once

#include "Views/Common/SheetFrame.h"

class QPushButton;

namespace quillfen {

// The terms of use and the privacy statement. At first launch it asks for a decision: "Accept"
// (the default) or "Decline"; opened again from the Help menu it only shows the text.
class AgreementSheet : public SheetFrame {
    Q_OBJECT

public:
    enum class Mode { decide, review };

    explicit AgreementSheet(Mode mode, QWidget* parent = nullptr);

    // The agreement's text, one paragraph per entry.
    [[nodiscard]] static QStringList paragraphs();

private:
    QPushButton* m_acceptButton = nullptr;
    QPushButton* m_declineButton = nullptr;
};

} // namespace quillfen
