#include "Views/Common/ConfirmationPrompt.h"

#include "Views/Common/FormWidgets.h"
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace quillfen {

bool confirmInMessageBox(QWidget* parent, const ConfirmationRequest& request) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("confirmationAlert"));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(request.title);
    box.setText(request.title);
    box.setInformativeText(request.message);
    // The box applies its text format to the main text only; the message names stored data (an
    // account's or a category's name), which must never be read as markup.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    // A button reads a lone "&" as the mark of its shortcut key ("Post Adjustment & Finish").
    QPushButton* confirm = box.addButton(plainMenuText(request.confirmLabel), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == confirm;
}

} // namespace quillfen
