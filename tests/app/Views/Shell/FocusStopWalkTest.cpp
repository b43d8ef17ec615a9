// Tab over every sidebar destination of the sample household's window: each stop the focus comes
// to shows that it has it, so a keyboard user always sees where the keys go. A page that scrolls
// is no stop of its own while it holds fields; one that holds only text keeps its stop and draws a
// frame round itself.

#include "AppTestSupport.h"
#include "TabWalkTestSupport.h"
#include "Views/Common/FocusFrame.h"
#include "Views/Common/PageFocusPolicy.h"
#include "Views/Shell/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using quillfen::MainWindow;
using quillfen::SidebarDestination;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString described(const QWidget& w) {
    QString text = QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty())
        text += QLatin1Char(' ') + w.objectName();
    return text + QStringLiteral(" \"") + quillfen::testing::fieldName(&w) + QLatin1Char('"');
}

QString artifactsPath(const QString& fileName) {
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    (void)artifacts.mkpath(QStringLiteral("."));
    return artifacts.filePath(fileName);
}

// What the window shows around `w`, with room for a focus frame drawn just outside it.
QImage around(QWidget& window, const QWidget& w) {
    const QRect area = QRect(w.mapTo(&window, QPoint(0, 0)), w.size()).adjusted(-3, -3, 3, 3) & window.rect();
    return window.grab(area).toImage();
}

// Whether the focus on `w` shows: the window around it differs with the focus and without.
bool focusShows(QWidget& window, QWidget& w) {
    settle();
    const QImage focused = around(window, w);
    w.clearFocus();
    settle();
    const QImage unfocused = around(window, w);
    w.setFocus(Qt::TabFocusReason);
    settle();
    return focused != unfocused;
}

// The focus stops Tab reaches from where the focus is, each once, that show no focus: their part of
// the window looks the same with the focus and without (a stop left out of sight shows nothing
// either). Each page that is a stop, and each stop that shows its focus by the frame laid over it,
// is pictured under the tests' artifacts folder.
QStringList stopsShowingNoFocus(QWidget& window, const QWidget& screen, const QString& where,
                                QStringList& pagesAsStops) {
    QStringList unseen;
    QSet<const QWidget*> seen;
    int inScreen = 0;
    constexpr int kMostPresses = 300;
    constexpr int kFramedPictures = 2;
    int framedPictures = 0;
    for (int press = 0; press < kMostPresses; ++press) {
        QPointer<QWidget> focus = QApplication::focusWidget();
        if (!focus || seen.contains(focus))
            break;
        seen.insert(focus);
        inScreen += screen.isAncestorOf(focus) ? 1 : 0;
        if (qobject_cast<QScrollArea*>(focus.data())) {
            pagesAsStops << where + QStringLiteral(": ") + described(*focus);
            (void)window.grab().save(artifactsPath(QStringLiteral("focus-page-%1.png").arg(pagesAsStops.size())));
        }
        if (const QWidget* frame = focus->findChild<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly);
            frame && frame->isVisible() && framedPictures < kFramedPictures)
            (void)window.grab().save(
                artifactsPath(QStringLiteral("focus-frame-%1-%2.png")
                                  .arg(QString(where).remove(QRegularExpression(QStringLiteral("\\W"))))
                                  .arg(++framedPictures)));
        if (!focusShows(window, *focus))
            unseen << where + QStringLiteral(": ") + described(*focus);
        if (!focus)
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
        settle();
    }
    // The walk went through the screen, not only round the window's sidebar and toolbar.
    EXPECT_GT(inScreen, 0) << where.toStdString();
    return unseen;
}

TEST(FocusStopWalkTest, EveryStopOfEveryDestinationShowsItsFocus) {
    quillfen::testing::AppStateFixture fixture{false};
    fixture.preferences().setAcceptedAgreementVersion(QStringLiteral("1.0"));
    fixture.preferences().setCheckForUpdatesOnLaunch(false);
    fixture.preferences().setBackupOnLaunch(false);
    fixture.preferences().setRefreshQuotesOnLaunch(false);
    MainWindow window(fixture.state(), fixture.preferences());
    window.resize(MainWindow::kMinimumSize);
    ASSERT_TRUE(quillfen::testing::showForKeys(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.state().hasVault(); }));
    fixture.attachInMemoryVault();
    ASSERT_TRUE(fixture.vault().seedSampleDataIfEmpty(ledra::LocalDate::today()));
    ASSERT_TRUE(fixture.waitForAccounts(4));
    // Once shown, the window is fitted inside the test screen, which is smaller than the least
    // size; it is walked at that least size, as a user would see it.
    window.resize(MainWindow::kMinimumSize);
    settle();
    ASSERT_EQ(window.size(), MainWindow::kMinimumSize);
    QString checking;
    for (const auto& summary : fixture.state().accountSummaries())
        if (summary.account.name == QStringLiteral("Primary Checking"))
            checking = summary.id();
    ASSERT_FALSE(checking.isEmpty());

    std::vector<std::pair<SidebarDestination, QString>> destinations;
    for (const auto kind : SidebarDestination::fixedKinds())
        destinations.emplace_back(SidebarDestination(kind), SidebarDestination(kind).label().value_or(QString()));
    destinations.emplace_back(SidebarDestination::account(checking), QStringLiteral("Register"));

    QStringList unseen;
    QStringList pagesAsStops;
    for (const auto& [destination, name] : destinations) {
        fixture.state().setSelection(destination);
        settle();
        QWidget* screen = window.detailScreen();
        ASSERT_NE(screen, nullptr) << name.toStdString();
        // From the window's sidebar into the screen and on round the window.
        auto* sidebar = window.findChild<QWidget*>(QStringLiteral("sidebar"));
        ASSERT_NE(sidebar, nullptr);
        QWidget* first = sidebar;
        for (QWidget* w = sidebar->nextInFocusChain(); w != sidebar; w = w->nextInFocusChain())
            if (sidebar->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()) {
                first = w;
                break;
            }
        ASSERT_TRUE(quillfen::testing::showForKeys(window));
        first->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), first) << name.toStdString();
        unseen << stopsShowingNoFocus(window, *screen, name, pagesAsStops);
    }
    EXPECT_TRUE(unseen.isEmpty()) << unseen.join(QLatin1Char('\n')).toStdString();
}

// A page that holds fields is no stop; one of text only is, and draws its frame with the focus;
// a page whose fields are all disabled is one of text only.
TEST(FocusStopWalkTest, APageIsAStopOnlyWhenItHoldsNothingElseToStopAt) {
    quillfen::installPageFocusPolicy();
    QWidget form;
    form.resize(360, 300);
    auto* layout = new QVBoxLayout(&form);
    auto* fields = new QScrollArea;
    auto* fieldsPage = new QWidget;
    auto* field = new QLineEdit(fieldsPage);
    (void)new QVBoxLayout(fieldsPage);
    fieldsPage->layout()->addWidget(field);
    fields->setWidget(fieldsPage);
    auto* text = new QScrollArea;
    auto* textPage = new QLabel(QStringLiteral("Figures and words only"));
    text->setWidget(textPage);
    auto* after = new QLineEdit;
    layout->addWidget(fields);
    layout->addWidget(text);
    layout->addWidget(after);
    ASSERT_TRUE(quillfen::testing::showForKeys(form));
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), text);
    (void)form.grab().save(artifactsPath(QStringLiteral("focus-page-of-text.png")));
    EXPECT_TRUE(focusShows(form, *text));
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QTest::keyClick(text, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), field) << "the page that holds a field is a stop of its own";
    // Its field disabled, the page is one of text only and the keys can scroll it.
    field->setEnabled(false);
    after->setFocus(Qt::TabFocusReason);
    QTest::keyClick(after, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fields);
    EXPECT_TRUE(focusShows(form, *fields));
}

// A stop whose own painting shows no focus (a flat button, a default button, a chart) gets the frame
// when the keyboard brings the focus, not when the pointer does, and loses it with the focus; a
// field, which shows its own focus, never gets one. The frame changes no size.
TEST(FocusStopWalkTest, AStopThatShowsNoFocusOfItsOwnIsFramedWhileTheKeyboardBroughtTheFocus) {
    quillfen::installKeyboardFocusFrames();
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* field = new QLineEdit;
    auto* flat = new QPushButton(QStringLiteral("Flat"));
    flat->setFlat(true);
    auto* chosen = new QPushButton(QStringLiteral("Default"));
    chosen->setDefault(true);
    auto* chart = new QGraphicsView;
    chart->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* w : std::initializer_list<QWidget*>{field, flat, chosen, chart})
        layout->addWidget(w);
    ASSERT_TRUE(quillfen::testing::showForKeys(form));
    const auto framed = [](const QWidget* w) {
        const QWidget* frame = w->findChild<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly);
        return frame && frame->isVisible() && frame->geometry() == w->rect();
    };
    field->setFocus(Qt::TabFocusReason);
    for (QWidget* w : std::initializer_list<QWidget*>{flat, chosen, chart}) {
        SCOPED_TRACE(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString());
        const QSize size = w->size();
        const QSize hint = w->sizeHint();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w);
        EXPECT_TRUE(framed(w));
        EXPECT_EQ(w->size(), size);
        EXPECT_EQ(w->sizeHint(), hint);
        field->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(framed(w)) << "the frame goes with the focus";
        w->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(framed(w)) << "the pointer brought the focus";
        field->setFocus(Qt::MouseFocusReason);
        // Back where the walk left it, for the next Tab.
        w->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(framed(w));
    }
    QTest::keyClick(chart, Qt::Key_Backtab);
    QTest::keyClick(chosen, Qt::Key_Backtab);
    QTest::keyClick(flat, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(framed(field)) << "a field shows its own focus";
    (void)form.grab().save(artifactsPath(QStringLiteral("focus-frame-kinds.png")));
}

} // namespace
