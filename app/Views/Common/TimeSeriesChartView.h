#pragma once

#include "Models/Values/LocalDate.h"

#include <QChartView>
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QAreaSeries;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace quillfen {

// A date-valued line over a gradient area, with an optional dashed basis line. Each day is plotted
// at noon of that day; the pointer selects the nearest point (the earlier one on a tie), marked by
// a vertical rule and a dot, and the view reports it so the caller's read-out can follow.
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
    // Fixes the value axis instead of fitting it to the points.
    void setValueRange(double lower, double upper);
    // The area's fill at its top edge (fading to 0.02 at the bottom) and the line's width; applies
    // from the next setPoints.
    void setAreaStyle(double topOpacity, double lineWidth);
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
    QDateTimeAxis* m_xAxis = nullptr;
    QValueAxis* m_yAxis = nullptr;
};

} // namespace quillfen
