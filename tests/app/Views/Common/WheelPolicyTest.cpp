#include "Views/Common/WheelPolicy.h"

#include "WheelTestSupport.h"
#include "Views/Common/DateField.h"
#include "Views/Common/FormWidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using quillfen::wheeltest::expectTurnScrollsPage;
using quillfen::wheeltest::shownValue;
using quillfen::wheeltest::turnWheel;

namespace {

struct ControlCase {
    const char* kind;
    std::function<QWidget*(QWidget* parent)> make;
    // Whether the wheel turns it once it has the focus (a date field is typed, never turned).
    bool turnsWithFocus;
};

QComboBox* picker(QWidget* parent, bool editable) {
    auto* box = new QComboBox(parent);
    box->setEditable(editable);
    box->addItems({QStringLiteral("Avalanche"), QStringLiteral("Snowball"), QStringLiteral("Custom")});
    box->setCurrentIndex(1);
    return box;
}

const ControlCase kControls[] = {
    {"slider",
     [](QWidget* parent) {
         auto* slider = new QSlider(Qt::Horizontal, parent);
         slider->setRange(0, 40);
         slider->setValue(20);
         return slider;
     },
     true},
    {"spin box",
     [](QWidget* parent) {
         auto* box = new QSpinBox(parent);
         box->setRange(0, 100);
         box->setValue(30);
         return box;
     },
     true},
    {"decimal spin box",
     [](QWidget* parent) {
         auto* box = new QDoubleSpinBox(parent);
         box->setValue(2.5);
         return box;
     },
     true},
    {"date spin box", [](QWidget* parent) { return new QDateEdit(QDate(2026, 3, 7), parent); }, true},
    {"picker", [](QWidget* parent) { return picker(parent, false); }, true},
    {"typeable picker", [](QWidget* parent) { return picker(parent, true); }, true},
    {"date field",
     [](QWidget* parent) {
         quillfen::DateField* field = quillfen::makeDateField(QStringLiteral("dateField"), parent);
         field->setDate(ledra::LocalDate(2026, 3, 7));
         return field;
     },
     false},
};

// A page much taller than its scrolling area, with the control near its top.
struct ScrollingPage {
    explicit ScrollingPage(const ControlCase& c) {
        quillfen::installWheelPolicy();
        window.resize(320, 240);
        auto* layout = new QVBoxLayout(&window);
        scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        layout->addWidget(scroll);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addSpacing(150);
        control = c.make(page);
        control->setObjectName(QString::fromUtf8(c.kind));
        column->addWidget(control);
        column->addSpacing(2000);
        scroll->setWidget(page);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    QScrollArea* scroll = nullptr;
    QWidget* control = nullptr;
};

// Without the focus the wheel scrolls the page past each kind of control and leaves its value;
// once clicked into (the focus), the control takes the wheel and the page stays.
TEST(WheelPolicyTest, AControlTakesTheWheelOnlyWithTheFocusElseThePageScrolls) {
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.kind);
        ScrollingPage page(c);
        expectTurnScrollsPage(*page.control);

        page.control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(page.control->hasFocus());
        QScrollBar* bar = page.scroll->verticalScrollBar();
        const int scrolled = bar->value();
        const QString shown = shownValue(*page.control);
        turnWheel(*page.control, 1);
        EXPECT_EQ(shownValue(*page.control) != shown, c.turnsWithFocus) << shown.toStdString();
        if (c.turnsWithFocus) {
            EXPECT_EQ(bar->value(), scrolled);
        }
    }
}

// Outside a scrolling area there is no page to scroll: a picker turns with the wheel as usual.
TEST(WheelPolicyTest, OutsideAScrollingAreaAControlTurnsAsAlways) {
    quillfen::installWheelPolicy();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QComboBox* box = picker(&window, false);
    layout->addWidget(box);
    window.show();
    QCoreApplication::processEvents();
    box->clearFocus();
    ASSERT_FALSE(box->hasFocus());
    turnWheel(*box, -1);
    EXPECT_EQ(box->currentIndex(), 2);
}

// An inner scrolling area at its end leaves the turn to the page around it.
TEST(WheelPolicyTest, AnInnerAreaAtItsEndPassesTheTurnToThePageAroundIt) {
    quillfen::installWheelPolicy();
    QWidget window;
    window.resize(320, 240);
    auto* layout = new QVBoxLayout(&window);
    auto* outer = new QScrollArea(&window);
    outer->setWidgetResizable(true);
    layout->addWidget(outer);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // A box that fits its control whole: nothing in it to scroll.
    auto* inner = new QScrollArea(page);
    inner->setWidgetResizable(true);
    inner->setFixedHeight(80);
    auto* innerPage = new QWidget;
    auto* innerColumn = new QVBoxLayout(innerPage);
    auto* slider = new QSlider(Qt::Horizontal, innerPage);
    slider->setRange(0, 10);
    slider->setValue(5);
    innerColumn->addWidget(slider);
    inner->setWidget(innerPage);
    column->addWidget(inner);
    column->addSpacing(2000);
    outer->setWidget(page);
    window.show();
    QCoreApplication::processEvents();
    // The slider is the window's first Tab stop once the application's focus policy has made
    // scrolling areas that hold one none themselves (any test that opened the main window before
    // this one): activated, the window gives it the focus, and a focused slider takes the wheel.
    slider->clearFocus();
    ASSERT_FALSE(slider->hasFocus());
    turnWheel(*slider, -1);
    EXPECT_EQ(slider->value(), 5);
    EXPECT_GT(outer->verticalScrollBar()->value(), 0);
}

} // namespace
