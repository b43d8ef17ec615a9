/*
 * Checks the agreement dialog and the user guide by what they present: the buttons each agreement
 * mode offers, the HTML the guide produces, where the guide opens and that Escape closes it. Child
 * widgets are looked up by object name, so renaming one in a view makes its lookup here return
 * null. Each test builds its own widgets and shares no state with the others.
 */
#include "Views/Shell/AgreementSheet.h"
#include "Views/Shell/UserGuideWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

using quillfen::AgreementSheet;
using quillfen::UserGuideWindow;

namespace {

TEST(AgreementSheetTest, AtLaunchItAsksAndOtherwiseOnlyShows) {
    AgreementSheet decide(AgreementSheet::Mode::decide);
    auto* accept = decide.findChild<QPushButton*>(QStringLiteral("acceptButton"));
    auto* decline = decide.findChild<QPushButton*>(QStringLiteral("declineButton"));
    ASSERT_NE(accept, nullptr);
    ASSERT_NE(decline, nullptr);
    EXPECT_TRUE(accept->isDefault());
    // The spy must be in place before the click, because click() runs the connected slots before
    // it returns.
    QSignalSpy rejected(&decide, &QDialog::rejected);
    decline->click();
    EXPECT_EQ(rejected.count(), 1);

    AgreementSheet review(AgreementSheet::Mode::review);
    EXPECT_EQ(review.findChild<QPushButton*>(QStringLiteral("acceptButton")), nullptr);
    EXPECT_EQ(review.findChild<QPushButton*>(QStringLiteral("declineButton")), nullptr);
    EXPECT_NE(review.findChild<QPushButton*>(QStringLiteral("closeButton")), nullptr);
    for (const QLabel* label : review.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST(UserGuideWindowTest, ListsEveryDestinationAndTheShortcutsEscaped) {
    const QString html = UserGuideWindow::html(
        {{QStringLiteral("Back <Up>"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B)}});
    EXPECT_TRUE(html.contains(QStringLiteral("Back &lt;Up&gt;")));
    // An escaped copy in one place would not rule out a raw one elsewhere in the page.
    EXPECT_FALSE(html.contains(QStringLiteral("<Up>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Ctrl+Shift+B")));
    EXPECT_TRUE(html.contains(QStringLiteral("Planners &amp; Calculators")));
    EXPECT_TRUE(html.contains(QStringLiteral("Statements to Read")));
}

} // namespace

namespace {

TEST(UserGuideWindowTest, OpensCentredOnTheWindowItBelongsTo) {
    QWidget owner;
    owner.setGeometry(200, 150, 1260, 820);
    owner.show();
    auto* guide = new UserGuideWindow({}, &owner);
    guide->show();
    const QPoint centre = guide->geometry().center();
    // The distance is horizontal plus vertical, so being 2 px off each way still passes. With no
    // window frame the owner's centre is (829, 559), QRect rounding down.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 4);
}

// Escape closes the guide wherever in it the focus is, as the main window opens it (it goes
// when closed).
TEST(UserGuideWindowTest, EscapeClosesIt) {
    QWidget owner;
    owner.show();
    QPointer<UserGuideWindow> guide = new UserGuideWindow({}, &owner);
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->show();
    guide->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
    auto* text = guide->findChild<QTextBrowser*>(QStringLiteral("userGuideText"));
    ASSERT_NE(text, nullptr);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Escape);
    // deleteLater() only posts an event, and sendPostedEvents() delivers it here when named by
    // type; the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guide.isNull() || !guide->isVisible());
}

} // namespace
