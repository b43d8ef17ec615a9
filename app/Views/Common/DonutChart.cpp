#include "Views/Common/DonutChart.h"

#include "Views/Common/ChartBuilders.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPieSlice>

namespace quillfen {

QChartView* makeDonutChart(const std::vector<DonutSlice>& slices, double holeSize, QWidget* parent, double gap) {
    auto* series = new QPieSeries;
    series->setHoleSize(holeSize);
    // The legend draws its entries as rich text: a label always shows as typed.
    for (const DonutSlice& slice : slices)
        series->append(slice.label.toHtmlEscaped(), slice.value);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setBackgroundVisible(false);
    if (gap > 0) {
        // A border in the window's colour stands for the space between the slices, light or dark.
        const QColor window = QApplication::palette().color(QPalette::Window);
        for (QPieSlice* slice : series->slices()) {
            slice->setBorderColor(window);
            slice->setBorderWidth(gap);
        }
    }
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    applyPalette(chart, *view);
    return view;
}

} // namespace quillfen
