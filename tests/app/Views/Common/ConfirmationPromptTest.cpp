/*
 * Drives confirmInMessageBox through a live modal box: an answer is queued first, runs while the
 * call waits, clicks a button, and the returned bool is checked against that button.
 */
#include "Views/Common/ConfirmationPrompt.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace quillfen;

namespace {

// Answers the box once it is up, the way the user would.
void whenTheBoxShows(const std::function<void(QMessageBox*)>& answer) {
    // The zero timer fires only once an event loop runs, here the one the box waits in, so queue
    // it before the blocking call. The capture copies the function because the caller's temporary
    // is gone by then.
    QTimer::singleShot(0, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        answer(box);
    });
}

// The <b> tags and the "&" are there to be misread as markup and as a shortcut mark.
const ConfirmationRequest kRequest{.title = QStringLiteral("Create Balance Adjustment?"),
                                   .message = QStringLiteral("Delete <b>\"Food\"</b>?"),
                                   .confirmLabel = QStringLiteral("Post Adjustment & Finish")};

TEST(ConfirmationPrompt, ShowsPlainTextAndAnswersWhichButtonWasChosen) {
    whenTheBoxShows([](QMessageBox* box) {
        EXPECT_EQ(box->objectName(), QStringLiteral("confirmationAlert"));
        // Qt's own object name for the label holding the informative text.
        auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancel"));
        QAbstractButton* confirm = nullptr;
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::DestructiveRole) confirm = button;
        ASSERT_NE(confirm, nullptr);
        // Shown with its "&", not as a shortcut mark.
        EXPECT_EQ(confirm->text(), QStringLiteral("Post Adjustment && Finish"));
        confirm->click();
    });
    EXPECT_TRUE(confirmInMessageBox(nullptr, kRequest));

    // The default button is Cancel, as checked above, so this run must return false.
    whenTheBoxShows([](QMessageBox* box) { box->defaultButton()->click(); });
    EXPECT_FALSE(confirmInMessageBox(nullptr, kRequest));
}

} // namespace
