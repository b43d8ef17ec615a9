#pragma once

#include "Views/Shell/MainWindow.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace quillfen::sheetshots {

// The scroll area the sheet's own column holds its form in.
inline QScrollArea* formScroll(const QWidget& sheet) {
    if (auto* column = qobject_cast<QBoxLayout*>(sheet.layout()))
        for (int i = 0; i < column->count(); ++i)
            if (auto* scroll = qobject_cast<QScrollArea*>(column->itemAt(i)->widget()))
                return scroll;
    return sheet.findChild<QScrollArea*>();
}

// A sheet that fits itself to its form stands at the height it was made for (`least`), or taller
// where its form needs more in the face the screen draws in (taller lines, longer texts): the
// whole form shows, without a scroll bar, and a sheet above `least` leaves no room under the
// form's last shown part (the room it would have left at a height kept from another state).
inline void expectAsTallAsItsForm(const QWidget& sheet, int least) {
    const QScrollArea* scroll = formScroll(sheet);
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->widget(), nullptr);
    ASSERT_NE(scroll->widget()->layout(), nullptr);
    EXPECT_GE(sheet.height(), least);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    const QWidget& form = *scroll->widget();
    int lowest = 0;
    for (const QWidget* part : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisibleTo(&form))
            lowest = std::max(lowest, part->geometry().bottom() + 1);
    const int spare = scroll->viewport()->height() - form.layout()->contentsMargins().bottom() - lowest;
    EXPECT_GE(spare, 0) << "the form's last part runs below its room";
    if (sheet.height() > least) {
        EXPECT_EQ(spare, 0) << sheet.height() << " px tall, made for " << least;
    }
}

inline void saveScreenshot(QWidget& widget, const QString& name) {
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget.grab().save(artifacts.filePath(name)));
}

// The sheet opened again over its window at that size: it fits itself to the room when shown, and
// once more after the form has settled.
inline void reopenOver(QWidget& window, QWidget& sheet, QSize size) {
    window.resize(size);
    window.show();
    sheet.hide();
    sheet.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Over a 1600x1000 window the sheet shows its whole form: neither of its scroll bars shows (a
// sheet without a scroll area is no smaller than its layout needs). Over the main window at its
// least size the sheet may scroll, but is never smaller than its layout needs (its header and
// buttons whole) nor scrolls sideways. Both pictures are saved, as "<name>.png" and
// "<name>-minimum.png"; the sheet is left open over the large window.
inline void expectWholeAt1600AndUncutAtLeast(QWidget& sheet, const QString& name) {
    ASSERT_NE(sheet.parentWidget(), nullptr) << "a sheet fits the window it opens over";
    QWidget& window = *sheet.parentWidget()->window();
    QScrollArea* scroll = formScroll(sheet);
    const auto expectUncut = [&] {
        const QSize least = sheet.minimumSizeHint();
        EXPECT_GE(sheet.width(), least.width());
        EXPECT_GE(sheet.height(), least.height());
        if (scroll) {
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        }
    };

    reopenOver(window, sheet, QSize(1600, 1000));
    expectUncut();
    if (scroll) {
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible())
            << sheet.width() << "x" << sheet.height() << ", form " << scroll->widget()->sizeHint().height();
    }
    EXPECT_LE(sheet.height(), 1000);
    saveScreenshot(sheet, name + QStringLiteral("-1600x1000.png"));

    reopenOver(window, sheet, MainWindow::kMinimumSize);
    expectUncut();
    saveScreenshot(sheet, name + QStringLiteral("-minimum.png"));

    reopenOver(window, sheet, QSize(1600, 1000));
}

} // namespace quillfen::sheetshots
