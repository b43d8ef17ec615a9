#pragma once

#include "Views/Common/ConfirmationPrompt.h"

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace quillfen {

class PDFStatementWorkbenchModel;

// The small window under "Save Profile" that stores the workbench's current reading settings and
// target account as a named statement profile. It shows while the workbench says so; clicking
// elsewhere closes it without saving. Saving over another profile of the same name asks first.
class SaveProfilePopover : public QFrame {
    Q_OBJECT

public:
    static constexpr int kWidth = 300;

    SaveProfilePopover(PDFStatementWorkbenchModel& workbench, ConfirmHandler confirm, QWidget* parent);

    // Shows the popover under the anchor while the workbench's flag is up, hides it otherwise.
    void follow(QWidget& anchor);
    [[nodiscard]] QLineEdit* nameField() const { return m_nameField; }
    [[nodiscard]] QPushButton* saveButton() const { return m_saveButton; }
    void save();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    PDFStatementWorkbenchModel& m_workbench;
    ConfirmHandler m_confirm;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace quillfen
