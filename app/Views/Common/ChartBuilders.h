#pragma once

#include "Models/Values/LocalDate.h"
#include "ViewModels/Common/ValueAxisTicks.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractAxis;
class QAbstractBarSeries;
class QAbstractSeries;
class QAreaSeries;
class QBarCategoryAxis;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QObject;
class QValueAxis;
class QWidget;

namespace quillfen {

// The one place every chart takes its axes, ticks, legend, colours, hover text and size from, so
// that all of them read alike: value axes at round steps labelled in the chart's currency and
// locale, date axes ticked by whole days or whole months, a legend whenever a chart shows more
// than one series.

// What a series shows, for a colour that stays the same on every screen.
enum class ChartSeriesRole {
    balance,   // a balance or value over time
    income,
    spending,
    planned,   // a budget, a baseline, a schedule
    actual,    // what happened against the plan
    warning,   // a threshold or shortfall
    interest,
    tax,
};

// The series colour for the role, readable on the widget's palette (light or dark).
[[nodiscard]] QColor seriesColour(ChartSeriesRole role, const QWidget& widget);

// The label style of an axis of money in the user's locale.
[[nodiscard]] AxisLabelStyle moneyAxisStyle(const QString& currencyCode);
// The label style of an axis of percentage points or plain numbers in the user's locale.
[[nodiscard]] AxisLabelStyle percentAxisStyle();
[[nodiscard]] AxisLabelStyle numberAxisStyle();

// The instant a day is plotted at on a date axis: noon of the day in the machine's zone.
[[nodiscard]] qreal plottedInstant(const ledra::LocalDate& date);
// The day an instant on a date axis falls on.
[[nodiscard]] ledra::LocalDate plottedDay(qreal instant);

// A named line; `dash` is the pattern in points on and off (Qt's pattern counts in pen widths).
[[nodiscard]] QLineSeries* makeLineSeries(const QString& name, const QColor& colour, qreal width,
                                          std::optional<std::pair<qreal, qreal>> dash, QObject* parent);
// The area under `upper` filled from the colour at `topOpacity` at the top to `bottomOpacity` at
// the foot, without an outline.
[[nodiscard]] QAreaSeries* makeGradientArea(QLineSeries* upper, const QColor& colour, double topOpacity,
                                            double bottomOpacity, QObject* parent);
// The colour at an opacity.
[[nodiscard]] QColor withOpacity(QColor colour, double opacity);

// A value axis covering `low` to `high` with the ticks of chooseValueTicks, each labelled at its
// value in the style's form.
[[nodiscard]] QCategoryAxis* makeValueAxis(double low, double high, const AxisLabelStyle& style, QObject* parent);
// Sets a value axis made by makeValueAxis to the ticks of a new range.
void setValueAxisRange(QCategoryAxis* axis, double low, double high, const AxisLabelStyle& style);
// A date axis from `first` to `last` with the ticks of chooseDateTicks at noon of their days.
[[nodiscard]] QCategoryAxis* makeDateAxis(const ledra::LocalDate& first, const ledra::LocalDate& last,
                                          QObject* parent);
// Sets a date axis made by makeDateAxis to a new span.
void setDateAxisRange(QCategoryAxis* axis, const ledra::LocalDate& first, const ledra::LocalDate& last);
// An axis of whole numbers (years, ages, months of a plan) from `first` to `last`, ticked at a
// round step and labelled by `label`.
[[nodiscard]] QCategoryAxis* makeCountAxis(std::int64_t first, std::int64_t last,
                                           const std::function<QString(std::int64_t)>& label, QObject* parent);
// A category axis whose labels show as written (names from the vault are not read as markup).
// At the foot of a chart made by makeChartView its names are laid out for their room whenever it
// changes: one line each when they fit, else broken at spaces, else upright; never cut.
[[nodiscard]] QBarCategoryAxis* makeCategoryAxis(const QStringList& categories, QObject* parent);

// Adds `series` to the chart, each on `xAxis` at the foot and on a value axis covering `low` to
// `high` on the left (see makeValueAxis), which is returned.
QCategoryAxis* addSeriesOnAxes(QChart* chart, const std::vector<QAbstractSeries*>& series, QAbstractAxis* xAxis,
                               double low, double high, const AxisLabelStyle& style);

// Keeps the series out of the legend (a fill under a line, a rule with its own label), or lets
// it back in.
void leaveOutOfLegend(QChart* chart, QAbstractSeries* series, bool leftOut = true);

// Where a chart's legend stands: at its foot, or beside its plot at the right, for a short and
// wide strip whose height a row of legend under the dates would take from the plot.
enum class LegendPlace { foot, beside };

// How a chart with one series in its legend names it: by `whatItShows` as the chart's title, or by
// the series' own name in the legend, as among the others it was drawn with (those left out by
// leaveOutEmptyBarSets).
enum class LoneSeries { titled, named };

// The chart names what it shows: a legend in its place when more than one named series (or bar
// set) is in the legend, otherwise no legend and `whatItShows` as its title (or, for a lone series
// `named`, the legend).
void nameSeries(QChart* chart, const QString& whatItShows, LegendPlace place = LegendPlace::foot,
                LoneSeries lone = LoneSeries::titled);

// Takes the sets with nothing to show (no value but zero) out of bars that stand side by side, so
// that the others stand on their category's centre instead of beside the empty sets' slots. All
// stay when every set is empty. Whether any was taken out.
bool leaveOutEmptyBarSets(QAbstractBarSeries* bars);

// A legend of the chart's own entries for a panel whose chart is too narrow for them in one
// row: each entry (the colour of its series or slice beside its name as written) shows whole, and
// the entries wrap onto as many rows as the width the legend is given needs. The chart's own
// legend is hidden; entries left out of it (leaveOutOfLegend) stay out. Named "chartLegend", its
// names "chartLegendName".
[[nodiscard]] QWidget* makeWrappingLegend(QChart* chart, QWidget* parent);
// The same entries one a line, for a chart in a narrow column (a ring of categories): a name wider
// than the legend's width wraps at its spaces beside its colour, never cut.
[[nodiscard]] QWidget* makeListLegend(QChart* chart, QWidget* parent);

// The figure under the pointer as a tool tip: every line's and bar's value in the style's full
// form, with the place on the x axis given by `placeText` (a day, a year, a category).
void showValueToolTips(QChart* chart, const AxisLabelStyle& style, std::function<QString(qreal)> placeText);
// The place text of a date axis: the day in the locale's short form with the whole year.
[[nodiscard]] std::function<QString(qreal)> dayPlaceText();

// Chooses the ticks of the chart's value and date axes again whenever the plot's room changes, so
// a short or narrow chart gets fewer ticks instead of overlapping labels, and lays the names of a
// category axis at the foot out for their room (makeChartView does this).
void followPlotArea(QChart* chart);
// Chooses them again now for the plot's present room: after new data on a chart already laid out,
// whose room will not change.
void fitTicksToPlot(QChart* chart);

// Colours the chart's axes, grid and legend from the widget's palette, so a dark palette keeps
// its contrast.
void applyPalette(QChart* chart, const QWidget& widget);

// The least height a view of the chart needs to show a plot `plotHeight` high with all that
// stands around it whole: its axes' labels, its legend and its title, as the chart lays them out.
// A legend beside the plot takes none of that height; the view is as tall as its entries at least.
[[nodiscard]] int leastViewHeight(QChart* chart, int plotHeight);
// Keeps the view at least leastViewHeight high, so a screen short of room takes it from a plot
// that still reads rather than cutting off the labels at its foot. Call again when the chart's
// legend, title or axes change.
void reservePlotHeight(QChartView* view, int plotHeight);
// A label an axis of the chart shows, where its view shows it.
struct ShownAxisLabel {
    QString text;
    QRectF rect;
};
// The labels the chart's axes show now, as the chart last laid them out, in the view's
// coordinates: those it hides (a label that would crowd its neighbour) are left out, and so are
// the chart's title, its axes' titles and its legend.
[[nodiscard]] std::vector<ShownAxisLabel> shownAxisLabels(const QChartView& view);

// A view of the chart without margins or background, antialiased, at least `minimumHeight` high
// and growing with the room its screen gives it.
[[nodiscard]] QChartView* makeChartView(QChart* chart, int minimumHeight, QWidget* parent);

} // namespace quillfen
