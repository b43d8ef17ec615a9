#pragma once

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QLegend>
#include <QLegendMarker>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace quillfen::testing {

// Lays a chart screen out at 1600x1000, saves its picture under the tests' artifacts folder and
// checks that every chart on it reads at a glance: each axis ticked by the chart layer (labelled
// ticks, not Qt's own numbers), value axes labelled in dollars or percents with grouping, and a
// legend exactly when more than one named series is listed. The screen gets its size back after.
inline void shootChartScreen(QWidget& screen, const QString& name) {
    const QSize before = screen.size();
    const bool wasVisible = screen.isVisible();
    screen.resize(1600, 1000);
    screen.show();
    // Charts lay themselves out on posted events; two turns let a rebuilt chart settle.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    ASSERT_TRUE(artifacts.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(screen.grab().save(artifacts.filePath(name)));
    const QList<QChartView*> views = screen.findChildren<QChartView*>();
    EXPECT_FALSE(views.isEmpty()) << name.toStdString();
    const QRegularExpression rawNumber(QStringLiteral("^-?\\d{4,}$"));
    for (QChartView* view : views) {
        SCOPED_TRACE(name.toStdString() + " " + view->objectName().toStdString());
        QChart* chart = view->chart();
        // A chart on a page not shown, and a donut (its slices are named beside it), are left be.
        if (!view->isVisibleTo(&screen) || chart->axes().isEmpty())
            continue;
        for (QAbstractAxis* axis : chart->axes()) {
            if (auto* ticks = qobject_cast<QCategoryAxis*>(axis)) {
                const QStringList labels = ticks->categoriesLabels();
                EXPECT_GE(labels.size(), 2);
                for (const QString& label : labels) {
                    EXPECT_FALSE(label.trimmed().isEmpty());
                    EXPECT_FALSE(rawNumber.match(label.trimmed()).hasMatch()) << label.toStdString();
                }
                if (axis->orientation() == Qt::Vertical || chart->axes(Qt::Vertical).isEmpty()) {
                    for (const QString& label : labels)
                        EXPECT_TRUE(label.contains(u'$') || label.contains(u'%')) << label.toStdString();
                }
            } else {
                EXPECT_NE(qobject_cast<QBarCategoryAxis*>(axis), nullptr) << "an axis not from the chart layer";
            }
        }
        int named = 0;
        for (QLegendMarker* marker : chart->legend()->markers())
            if (!marker->label().isEmpty() && !marker->series()->property("leftOutOfLegend").toBool())
                ++named;
        // A legend of widgets under the chart (the chart layer's wrapping one) stands for its own.
        EXPECT_EQ(chart->legend()->isVisible() || chart->property("legendOutside").toBool(), named > 1);
    }
    if (!wasVisible)
        screen.hide();
    screen.resize(before);
    QCoreApplication::processEvents();
}

} // namespace quillfen::testing
