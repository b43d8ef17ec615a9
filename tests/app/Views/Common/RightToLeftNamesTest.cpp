// Names written right to left (Arabic, Hebrew) in a window laid out left to right: shortened, they
// give way at their end, which is their left side; whole or not, they start at the left, as every
// name of a list does; a window title keeps its parts in order around one.

#include "Views/Common/NameDirection.h"
#include "Views/Common/NameItemDelegate.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/NamePicker.h"

#include "AppTestSupport.h"
#include "Views/Shell/MainWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTextLayout>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ledra::literals;

namespace {

// Whether a pixel is ink: well darker than the background the text is drawn on.
bool isInk(QRgb pixel, int background) { return qGray(pixel) < background - 90; }

// The first and last columns of `room` holding ink, and how many of its rows hold ink within a band
// of columns.
struct Ink {
    const QImage& image;
    QRect room;
    int background = qGray(image.pixel(room.topLeft()));

    [[nodiscard]] bool column(int x) const {
        for (int y = room.top(); y <= room.bottom(); ++y)
            if (isInk(image.pixel(x, y), background))
                return true;
        return false;
    }
    [[nodiscard]] int left() const {
        for (int x = room.left(); x <= room.right(); ++x)
            if (column(x))
                return x;
        return -1;
    }
    [[nodiscard]] int right() const {
        for (int x = room.right(); x >= room.left(); --x)
            if (column(x))
                return x;
        return -1;
    }
    [[nodiscard]] int rowsIn(int from, int to) const {
        int rows = 0;
        for (int y = room.top(); y <= room.bottom(); ++y) {
            bool inked = false;
            for (int x = std::max(from, room.left()); x <= std::min(to, room.right()) && !inked; ++x)
                inked = isInk(image.pixel(x, y), background);
            rows += inked ? 1 : 0;
        }
        return rows;
    }
};

// The ellipsis alone in `font`: how wide its ink is and how many rows its dots take.
std::pair<int, int> ellipsisInk(const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(QChar(0x2026)) + 8, metrics.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 4 + metrics.ascent(), QString(QChar(0x2026)));
    painter.end();
    const Ink ink{image, image.rect()};
    return {ink.right() - ink.left() + 1, ink.rowsIn(ink.left(), ink.right())};
}

// A name shown by one of the shared widgets, at a width: the picture and the part of it the text is
// drawn in.
struct Shown {
    QImage image;
    QRect room;
};
using Show = std::function<Shown(const QString& name, int width)>;

Shown byLabel(const QString& name, int width) {
    quillfen::NameLabel label(name);
    label.resize(width, label.sizeHint().height());
    label.show();
    QCoreApplication::processEvents();
    return {label.grab().toImage(), label.contentsRect()};
}

Shown byPicker(const QString& name, int width) {
    quillfen::NamePicker picker;
    picker.addItem(name);
    picker.resize(width, picker.sizeHint().height());
    picker.show();
    QCoreApplication::processEvents();
    QStyleOptionComboBox option;
    option.initFrom(&picker);
    option.subControls = QStyle::SC_All;
    const QRect field =
        picker.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &picker);
    return {picker.grab().toImage(), field.adjusted(1, 1, -1, -1)};
}

Shown byList(const QString& name, int width) {
    QTreeWidget list;
    list.setHeaderHidden(true);
    list.setRootIsDecorated(false);
    list.setItemDelegate(new quillfen::NameItemDelegate(&list));
    list.setFrameShape(QFrame::NoFrame);
    (void)new QTreeWidgetItem(&list, QStringList{name});
    list.resize(width, 60);
    list.show();
    QCoreApplication::processEvents();
    const QRect row = list.visualItemRect(list.topLevelItem(0)) & list.viewport()->rect();
    return {list.viewport()->grab().toImage(), row.adjusted(1, 1, -1, -1)};
}

// Through the name label, the picker of names and a list's rows, for a table of names: a name too
// long for its room ends in an ellipsis at its end, on the left of one written right to left (its
// first letter at the right), on the right of one written left to right; a name that fits starts at
// the left edge of its room, whichever way it is written.
TEST(RightToLeftNamesTest, ANameGivesWayAtItsEndAndStartsAtTheLeadingEdge) {
    const struct {
        const char* name;
        QString text;
        bool rightToLeft;
    } names[] = {
        {"Hebrew", QStringLiteral("חשבון עו״ש משפחתי בבנק הפועלים סניף רמת גן"), true},
        {"Arabic", QStringLiteral("حساب التوفير العائلي في البنك الأهلي التجاري"), true},
        {"Arabic with a Latin word", QStringLiteral("حساب Quillfen للعائلة في البنك الأهلي"), true},
        {"Latin", QStringLiteral("Household Everyday Joint Checking Account"), false},
    };
    const struct {
        const char* name;
        Show show;
    } widgets[] = {{"name label", byLabel}, {"name picker", byPicker}, {"list row", byList}};
    const auto [ellipsisWidth, dotRows] = ellipsisInk(QApplication::font());
    ASSERT_GT(ellipsisWidth, 0);
    for (const auto& widget : widgets) {
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(widget.name) + ", " + name.name);
            const int whole = QFontMetrics(QApplication::font()).horizontalAdvance(name.text);

            const Shown cut = widget.show(name.text, 180);
            const Ink ink{cut.image, cut.room};
            ASSERT_GE(ink.left(), 0) << "nothing drawn";
            // The dots take a few rows; a letter takes many.
            const int atLeft = ink.rowsIn(ink.left(), ink.left() + ellipsisWidth - 1);
            const int atRight = ink.rowsIn(ink.right() - ellipsisWidth + 1, ink.right());
            const int ellipsisSide = name.rightToLeft ? atLeft : atRight;
            const int letterSide = name.rightToLeft ? atRight : atLeft;
            EXPECT_LE(ellipsisSide, dotRows + 1) << "no ellipsis at the name's end";
            EXPECT_GT(letterSide, dotRows + 2) << "no letter at the name's start";

            const Shown fits = widget.show(name.text, whole + 120);
            const Ink wholeInk{fits.image, fits.room};
            EXPECT_LE(wholeInk.left() - fits.room.left(), 4) << "not at the leading edge";
            EXPECT_GE(fits.room.right() - wholeInk.right(), 60) << "not at the leading edge";
        }
    }
}

// The x at which the layout draws the character at `position` of its text.
qreal xOf(const QTextLayout& layout, int position) { return layout.lineAt(0).cursorToX(position); }

std::unique_ptr<QTextLayout> laidOut(const QString& text, Qt::LayoutDirection direction) {
    auto layout = std::make_unique<QTextLayout>(text, QApplication::font());
    QTextOption option;
    option.setTextDirection(direction);
    layout->setTextOption(option);
    layout->beginLayout();
    (void)layout->createLine();
    layout->endLayout();
    return layout;
}

// A name of Arabic words about a Latin one reads from the right, the Latin word in its middle, in a
// line laid out left to right; and the window's title, read in the direction of its first letter
// as a window manager reads it, keeps the account's name before the vault's.
TEST(RightToLeftNamesTest, ANameKeepsItsWordsInOrderAndTheTitleItsParts) {
    const QString name = QStringLiteral("حساب Quillfen للعائلة");
    const int latin = static_cast<int>(name.indexOf(QStringLiteral("Quillfen")));
    const int last = static_cast<int>(name.lastIndexOf(QLatin1Char(' '))) + 1;
    const QString shown = quillfen::isolatedName(name);
    ASSERT_EQ(quillfen::withoutIsolates(shown), name);
    // Inside each word, where the caret's place is the word's own.
    const int offset = static_cast<int>(shown.indexOf(name)) + 2;
    const auto line = laidOut(shown, Qt::LeftToRight);
    EXPECT_GT(xOf(*line, offset), xOf(*line, offset + latin));
    EXPECT_GT(xOf(*line, offset + latin), xOf(*line, offset + last));
    EXPECT_EQ(quillfen::isolatedName(QStringLiteral("Checking")), QStringLiteral("Checking"));

    quillfen::testing::AppStateFixture fixture;
    const QString account = fixture.addAccount(name, ledra::AccountType::checking, 80_dollars);
    ASSERT_TRUE(fixture.waitForAccounts(1));
    quillfen::MainWindow window(fixture.state(), fixture.preferences());
    fixture.state().setSelection(quillfen::SidebarDestination::account(account));
    const QString title = window.windowTitle();
    const QString vault = fixture.state().vaultName().value_or(QString());
    ASSERT_FALSE(vault.isEmpty());
    EXPECT_EQ(quillfen::withoutIsolates(title), name + QStringLiteral(" \u2014 ") + vault);
    const auto read = laidOut(title, Qt::LayoutDirectionAuto);
    const auto at = [&](const QString& part) { return xOf(*read, static_cast<int>(title.indexOf(part)) + 2); };
    EXPECT_GT(at(QStringLiteral("حساب")), at(QStringLiteral("Quillfen"))) << "the account's name reads from the right";
    EXPECT_LT(at(QStringLiteral("حساب")), at(vault)) << "the vault's name comes after the account's";
}

} // namespace
