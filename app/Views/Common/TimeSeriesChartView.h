#pragma once

#include "Models/Values/LocalDate.h"
#include "ViewModels/Common/ValueAxisTicks.h"

#include <QChartView>
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QAreaSeries;
class QCategoryAxis;
class QLineSeries;
class QScatterSeries;

namespace quillfen {

// A date-valued line over a gradient area, with an optional dashed basis line. Each day is plotted
// at noon of that day; the pointer selects the nearest point (the earlier one on a tie), marked by
// a vertical rule and a dot, and the view reports it so the caller's read-out can follow; the
// pointer's point also shows as a tool tip of its day and amount. The axes are those of the chart
// layer: round value ticks in the axis style, day or month ticks.
class TimeSeriesChartView : public QChartView {
    Q_OBJECT

public:
    struct Point {
        ledra::LocalDate date;
        double value = 0;
        std::optional<double> basis;
    };

    explicit TimeSeriesChartView(QWidget* parent = nullptr);

    struct Marker {
        ledra::LocalDate date;
        double value = 0;
        QColor colour;
    };

    void setPoints(std::vector<Point> points, const QColor& tint);
    // Points drawn over the line (a price chart's trades).
    void setMarkers(const std::vector<Marker>& markers);
    // The value axis covers this range (widened to round ticks) instead of fitting the points.
    void setValueRange(double lower, double upper);
    // How the value axis and the tool tip show figures (US dollars unless set); applies from the
    // next setPoints.
    void setAxisStyle(const AxisLabelStyle& style);
    // The names of the line and of the basis line: with a basis, both appear in a legend beside the
    // plot; without, the line's name is the chart's title. Applies from the next setPoints.
    void setSeriesNames(const QString& valueName, const QString& basisName);
    // The area's fill at its top edge (fading to 0.02 at the bottom) and the line's width; applies
    // from the next setPoints.
    void setAreaStyle(double topOpacity, double lineWidth);
    // The view asks for the room of a plot `preferred` high beside its labels and legend, and
    // gives way on a short screen down to a plot `least` high (see reservePlotHeight), rather
    // than keeping a fixed least height.
    void setPlotHeights(int least, int preferred);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const std::vector<Point>& points() const { return m_points; }
    [[nodiscard]] std::optional<size_t> hoveredIndex() const { return m_hovered; }

    // The index of the point whose noon lies nearest `instantMSecs`; the earlier one wins a tie.
    // None for no points.
    [[nodiscard]] static std::optional<size_t> nearestPointIndex(const std::vector<qint64>& noonMSecs,
                                                                 qint64 instantMSecs);
    // Hovers the point nearest an instant, as the pointer does; none clears the hover.
    void hoverInstant(std::optional<qint64> instantMSecs);

Q_SIGNALS:
    void hoveredIndexChanged();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateMarker();

    std::vector<Point> m_points;
    std::vector<qint64> m_noons;
    std::optional<size_t> m_hovered;
    QLineSeries* m_upper = nullptr;
    QLineSeries* m_lower = nullptr;
    QAreaSeries* m_area = nullptr;
    QLineSeries* m_basis = nullptr;
    QLineSeries* m_rule = nullptr;
    QScatterSeries* m_dot = nullptr;
    std::vector<QScatterSeries*> m_markerSeries;
    std::optional<std::pair<double, double>> m_valueRange;
    double m_topOpacity = 0.35;
    double m_lineWidth = 2;
    std::optional<std::pair<int, int>> m_plotHeights;
    AxisLabelStyle m_style;
    QString m_valueName;
    QString m_basisName;
    QCategoryAxis* m_xAxis = nullptr;
    QCategoryAxis* m_yAxis = nullptr;
};

} // namespace quillfen
