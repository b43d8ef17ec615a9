#pragma once

#include "Views/Shell/MainWindow.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace quillfen::sheetshots {

// The scroll area the sheet's own column holds its form in.
inline QScrollArea* formScroll(const QWidget& sheet) {
    if (auto* column = qobject_cast<QBoxLayout*>(sheet.layout()))
        for (int i = 0; i < column->count(); ++i)
            if (auto* scroll = qobject_cast<QScrollArea*>(column->itemAt(i)->widget()))
                return scroll;
    return sheet.findChild<QScrollArea*>();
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
