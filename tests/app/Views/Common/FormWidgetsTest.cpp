#include "Views/Common/FormWidgets.h"
#include "Views/Common/WrappingCheckBox.h"

#include "ViewModels/Common/TypedDate.h"
#include "Views/Common/DateField.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/PlanningWidgets.h"

#include <QAction>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using ledra::LocalDate;
using quillfen::DateField;

class DateFieldTest : public testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_original); }

    // A field inside a window, as in a sheet; Return finishes the editing as leaving the field does.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    DateField* field = nullptr;
    QLineEdit* next = nullptr;

    void build(const LocalDate& start) {
        auto* layout = new QVBoxLayout(window.get());
        field = quillfen::makeDateField(QStringLiteral("dateField"), window.get());
        next = new QLineEdit(window.get());
        layout->addWidget(field);
        layout->addWidget(next);
        field->setDate(start);
        window->show();
        field->setFocus();
    }

private:
    QLocale m_original;
};

TEST_F(DateFieldTest, TypedDatesStickInEveryForm) {
    struct Case {
        const char* typed;
        bool clearFirst;
        LocalDate expected;
    };
    const Case cases[] = {
        {"12/05/2026", true, LocalDate(2026, 12, 5)},
        {"12/5/26", true, LocalDate(2026, 12, 5)},
        {"2026-12-05", true, LocalDate(2026, 12, 5)},
        // Typed after the old date, without selecting it first.
        {"12/05/2026", false, LocalDate(2026, 12, 5)},
        {"2/28/27", false, LocalDate(2027, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.clearFirst ? " into an empty field" : " after the old date"));
        window = std::make_unique<QWidget>();
        build(LocalDate(2024, 3, 7));
        QSignalSpy changes(field, &DateField::dateChanged);
        if (c.clearFirst)
            field->selectAll();
        else
            field->end(false);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(field->date(), c.expected);
        EXPECT_EQ(field->text(), quillfen::TypedDate::format(c.expected));
        EXPECT_TRUE(field->hasAcceptableDate());
        EXPECT_FALSE(field->isRefused());
        ASSERT_FALSE(changes.isEmpty());
        EXPECT_EQ(changes.last().at(0).value<LocalDate>(), c.expected);
    }
}

TEST_F(DateFieldTest, TypedAtTheStartOfTheOldDate) {
    build(LocalDate(2024, 3, 7));
    field->home(false);
    QTest::keyClicks(field, QStringLiteral("12/05/2026"));
    EXPECT_EQ(field->date(), LocalDate(2026, 12, 5));
    EXPECT_TRUE(field->hasAcceptableDate());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("12/5/2026"));
}

TEST_F(DateFieldTest, AnImpossibleDateIsRefusedVisiblyAndNeverReplaced) {
    for (const char* typed : {"2/30/2026", "13/45/2026", "12/31/0000", "12/5/202", "soon"}) {
        SCOPED_TRACE(typed);
        window = std::make_unique<QWidget>();
        build(LocalDate(2024, 3, 7));
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::keyClick(field, Qt::Key_Return);
        // The text stays as typed, marked, with the reason; the field claims no date for it.
        EXPECT_EQ(field->text(), QString::fromLatin1(typed));
        EXPECT_TRUE(field->isRefused());
        EXPECT_FALSE(field->hasAcceptableDate());
        EXPECT_TRUE(field->toolTip().contains(QString::fromLatin1(typed)));
        EXPECT_FALSE(field->styleSheet().isEmpty());
        // Correcting it clears the mark.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("3/8/2024"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_FALSE(field->isRefused());
        EXPECT_EQ(field->date(), LocalDate(2024, 3, 8));
    }
}

TEST_F(DateFieldTest, ArrowsStepDaysAndTheCalendarPicks) {
    build(LocalDate(2024, 2, 28));
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->date(), LocalDate(2024, 2, 29));
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), QStringLiteral("3/1/2024"));
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(field->date(), LocalDate(2024, 2, 29));

    field->showCalendar();
    auto* calendar = field->findChild<QCalendarWidget*>(QStringLiteral("calendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 2, 29));
    Q_EMIT calendar->clicked(QDate(2023, 12, 24));
    EXPECT_EQ(field->date(), LocalDate(2023, 12, 24));
    EXPECT_EQ(field->text(), QStringLiteral("12/24/2023"));
}

TEST(FormWidgetsTest, DateFieldsShowTheLocalesOrderWithTheWholeYear) {
    const QLocale original;
    struct Case {
        QLocale locale;
        const char* shown;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/31/2024"},
        {QLocale(QLocale::German, QLocale::Germany), "31.01.2024"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024/01/31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        auto field = std::unique_ptr<DateField>(quillfen::makeDateField(QStringLiteral("dateField")));
        field->setDate(LocalDate(2024, 1, 31));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
    }
    QLocale::setDefault(original);
}

TEST(FormWidgetsTest, SheetsOpenWithTheCaretInTheirFirstField) {
    QDialog sheet;
    auto* layout = new QVBoxLayout(&sheet);
    auto* readOnly = new QLineEdit(&sheet);
    readOnly->setReadOnly(true);
    auto* first = new QLineEdit(&sheet);
    auto* second = new QLineEdit(&sheet);
    layout->addWidget(readOnly);
    layout->addWidget(first);
    layout->addWidget(second);
    quillfen::focusFirstFieldOnShow(&sheet);
    sheet.show();
    EXPECT_EQ(sheet.focusWidget(), first);
}

} // namespace

namespace {

TEST(FormWidgetsTest, SearchablePickersFindAChoiceByAnyPartOfItsName) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picker = new QComboBox(&window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(picker);
    layout->addWidget(next);
    picker->addItem(QStringLiteral("Uncategorized"));
    picker->addItem(QStringLiteral("Food : Groceries"), QStringLiteral("groceries"));
    picker->addItem(QStringLiteral("Food : Restaurants"), QStringLiteral("restaurants"));
    picker->addItem(QStringLiteral("Home : Garden"), QStringLiteral("garden"));
    quillfen::makeSearchable(picker);
    window.show();
    QSignalSpy activated(picker, &QComboBox::activated);

    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("GROC"));
    QCompleter* completer = picker->completer();
    ASSERT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), QStringLiteral("Food : Groceries"));
    ASSERT_TRUE(completer->popup()->isVisible());
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("groceries"));
    EXPECT_FALSE(activated.isEmpty());

    // "food" finds both Food choices; typed text that names none goes back to the choice.
    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("food"));
    EXPECT_EQ(completer->completionCount(), 2);
    completer->popup()->hide();
    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("Nowhere"));
    completer->popup()->hide();
    Q_EMIT picker->lineEdit()->editingFinished();
    EXPECT_EQ(picker->currentText(), QStringLiteral("Food : Groceries"));
    EXPECT_EQ(picker->count(), 4) << "nothing typed becomes a choice";

    // The whole name typed and left selects it as a choice from the list would.
    picker->lineEdit()->selectAll();
    QTest::keyClicks(picker->lineEdit(), QStringLiteral("home : garden"));
    completer->popup()->hide();
    Q_EMIT picker->lineEdit()->editingFinished();
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("garden"));
}

TEST(FormWidgets, ASearchablePickersListStaysAsWideAsItsLongestNameHoweverTheNamesArrive) {
    QComboBox picker;
    quillfen::makeSearchable(&picker);
    const QString longest = QStringLiteral("Home & Housing : Homeowners Association Dues");
    const auto listWidth = [&] {
        // The list of what typing finds is as wide as the picker's own list.
        EXPECT_EQ(picker.completer()->popup()->minimumWidth(), picker.view()->minimumWidth());
        return picker.view()->minimumWidth();
    };
    picker.addItem(longest);
    const int forLongest = listWidth();
    ASSERT_GT(forLongest, QFontMetrics(picker.view()->font()).horizontalAdvance(QStringLiteral("Food")));

    // A shorter name added after it, or put in front of it, leaves the list as wide.
    picker.addItem(QStringLiteral("Food"));
    EXPECT_EQ(listWidth(), forLongest);
    picker.insertItem(0, QStringLiteral("Uncategorized"));
    EXPECT_EQ(listWidth(), forLongest);
    // Once the long name goes, the list fits the names left.
    picker.removeItem(picker.findText(longest));
    EXPECT_LT(listWidth(), forLongest);
    // Refilled from empty, it is as wide as for the long name again.
    picker.clear();
    picker.addItem(QStringLiteral("Food"));
    picker.addItem(longest);
    EXPECT_EQ(listWidth(), forLongest);
}

// A line too narrow for its text shows the text's start when the screen sets it and once the user
// leaves it; while the user types, the caret stays where the typing is.
TEST(FormWidgetsTest, ALineTooNarrowForItsTextShowsItsStart) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* next = new QLineEdit(&window);
    field->setFixedWidth(120);
    layout->addWidget(field);
    layout->addWidget(next);
    quillfen::showTextStart(field);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    const QString payee = QStringLiteral("Oakridge Properties Residential Leasing Management LLC");
    next->setFocus();
    field->setText(payee);
    EXPECT_EQ(field->cursorPosition(), 0);

    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral(" Inc"));
    EXPECT_EQ(field->cursorPosition(), payee.size() + 4) << "typing keeps its caret";
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_EQ(field->text(), payee + QStringLiteral(" Inc"));

    // Tabbed into, the whole text is selected and its start shows; typing replaces it.
    QTest::keyClick(next, Qt::Key_Backtab);
    ASSERT_TRUE(field->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_EQ(field->selectedText(), payee + QStringLiteral(" Inc"));
    EXPECT_EQ(field->cursorPosition(), 0);
    QTest::keyClicks(field, QStringLiteral("Corner Shop"));
    EXPECT_EQ(field->text(), QStringLiteral("Corner Shop"));
}

// A check box whose text names a payee wraps it at the width it is given rather than ask for a row
// as long as the name.
TEST(FormWidgetsTest, AWrappingCheckBoxTakesTheLinesItsTextNeedsAtItsWidth) {
    quillfen::WrappingCheckBox box;
    box.setText(QStringLiteral("Always categorize \u201cOakridge Properties Residential Leasing Management LLC\u201d "
                               "here && update past uncategorized entries"));
    QCheckBox plain(box.text());
    EXPECT_LT(box.minimumSizeHint().width(), plain.sizeHint().width() / 3);
    EXPECT_EQ(box.heightForWidth(plain.sizeHint().width()), plain.sizeHint().height());
    const int narrow = plain.sizeHint().width() / 3;
    EXPECT_GE(box.heightForWidth(narrow), 3 * box.fontMetrics().height());
    // It toggles wherever it is clicked, the second line of its text too.
    box.resize(narrow, box.heightForWidth(narrow));
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(narrow - 4, box.height() - 4));
    EXPECT_TRUE(box.isChecked());
}

// A name from the vault on a button: whole where the row has room, shortened where it has not,
// never wider than its room, and always whole in its tool tip.
TEST(FormWidgetsTest, ANameButtonShortensItsNameToTheRoomItGets) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    const QString name = QStringLiteral("Northside Community Credit Union Everyday Joint Checking & Co");
    QPushButton* button = quillfen::makeNameButton(name, QStringLiteral("nameButton"), &row);
    layout->addWidget(button);
    EXPECT_EQ(button->text(), QStringLiteral("Northside Community Credit Union Everyday Joint Checking && Co"));
    row.resize(900, 40);
    row.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(button->text(), QStringLiteral("Northside Community Credit Union Everyday Joint Checking && Co"));

    row.resize(180, 40);
    QCoreApplication::processEvents();
    EXPECT_LE(button->width(), 180);
    EXPECT_TRUE(button->text().startsWith(QStringLiteral("Northside"))) << button->text().toStdString();
    EXPECT_TRUE(button->text().endsWith(QChar(0x2026))) << button->text().toStdString();
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width());
    EXPECT_EQ(button->accessibleName(), name);
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("Joint Checking &amp; Co")))
        << button->toolTip().toStdString();
    // The row may be narrower than the whole name; it asks for the whole name where it can.
    EXPECT_LT(row.minimumSizeHint().width(), 180);
    EXPECT_GT(button->sizeHint().width(), button->fontMetrics().horizontalAdvance(name));
}

// A name from the vault beside a figure in a row: whole where the row has room; where it has
// not, the name gives way, shortened at its end with the whole of it as tool tip, and the figure
// stays whole. Markup in a name shows as typed.
TEST(FormWidgetsTest, ANameLabelGivesWayToTheFigureBesideIt) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    const QString name = QStringLiteral("Oakridge Properties Residential Leasing <Management> LLC");
    auto* label = new quillfen::NameLabel(name, &row);
    auto* figure = new QLabel(QStringLiteral("$1,850.00"), &row);
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(figure);
    row.resize(900, 40);
    row.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), name);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);

    row.resize(260, 40);
    QCoreApplication::processEvents();
    EXPECT_GE(figure->width(), figure->sizeHint().width());
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Oakridge"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_EQ(label->accessibleName(), name);
    EXPECT_TRUE(label->toolTip().contains(QStringLiteral("&lt;Management&gt; LLC"))) << label->toolTip().toStdString();
    EXPECT_LT(row.minimumSizeHint().width(), 260);

    // Room again: the whole name again.
    row.resize(900, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), name);
}

// The rightmost column in which the label draws its text: where its picture differs from the same
// label showing a blank; -1 where it draws none.
int rightmostInk(QLabel& label, QLabel& blank) {
    blank.resize(label.size());
    const QImage drawn = label.grab().toImage();
    const QImage empty = blank.grab().toImage();
    for (int x = drawn.width() - 1; x >= 0; --x)
        for (int y = 0; y < drawn.height(); ++y)
            if (drawn.pixel(x, y) != empty.pixel(x, y))
                return x;
    return -1;
}

// A name label shows its whole name, drawn as it is with room to spare, exactly where it is as wide
// as it asks to be; narrower, even by a pixel, it gives way with an ellipsis drawn inside it. So a
// layout that gives it less than its hint never gets the whole name cut at its edge, in any face:
// a plain label, and a badge whose style sheet pads and so frames it (a framed label draws its text
// after an indent).
TEST(FormWidgetsTest, ANameLabelShowsItsWholeNameInTheRoomItAsksForAndGivesWayAPixelShort) {
    const std::vector<std::pair<const char*, std::function<QLabel*(const QString&, QWidget*)>>> kinds{
        {"name", [](const QString& name, QWidget* parent) { return new quillfen::NameLabel(name, parent); }},
        {"badge", [](const QString& name, QWidget* parent) {
             return quillfen::makeNameBadge(name, quillfen::SemanticColor::accent, QStringLiteral("badge"), parent);
         }}};
    const QStringList names{QStringLiteral("Dining & Entertainment : Coffee Shops"),
                            QStringLiteral("Northside Community Credit Union Joint Household Checking for Bills and Paycheck"),
                            QString::fromUtf8("北京朝阳区建国门外大街国际贸易中心地下一层美食广场"),
                            QString::fromUtf8("Ταβέρνα Ο Μπάμπης Παραδοσιακή Κουζίνα"), QStringLiteral("Taxi")};
    for (const auto& [kind, make] : kinds) {
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(kind) + ": " + name.toStdString());
            QWidget window;
            QLabel* label = make(name, &window);
            QLabel* blank = make(QStringLiteral(" "), &window);
            window.show();
            const int asked = label->sizeHint().width();
            label->resize(asked + 40, label->sizeHint().height());
            QCoreApplication::processEvents();
            ASSERT_EQ(label->text(), name);
            const int roomy = rightmostInk(*label, *blank);
            ASSERT_GE(roomy, 0);

            // Whatever its width about its hint, down to the least it asks for: the whole name drawn
            // whole, or the name shortened.
            const int least = std::max(asked - 12, label->minimumSizeHint().width());
            for (int width = asked + 2; width >= least; --width) {
                SCOPED_TRACE(width - asked);
                label->resize(width, label->height());
                QCoreApplication::processEvents();
                if (label->text() == name) {
                    EXPECT_EQ(rightmostInk(*label, *blank), roomy) << "the whole name cut at the edge";
                } else {
                    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)) && name.startsWith(label->text().chopped(1)))
                        << "\"" << label->text().toStdString() << '"';
                    EXPECT_LE(rightmostInk(*label, *blank), label->contentsRect().right()) << "cut even shortened";
                }
                EXPECT_EQ(label->text() == name, width >= asked) << "whole, or shortened, at its hint and a pixel short";
            }
            EXPECT_FALSE(label->toolTip().isEmpty());
        }
    }
}

} // namespace
