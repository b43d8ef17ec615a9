#include "Views/Common/ChartBuilders.h"

#include "Models/Values/LocaleFormat.h"
#include "ViewModels/Common/CategoryNameLines.h"
#include "ViewModels/Common/DateAxisTicks.h"
#include "ViewModels/Common/SemanticColor.h"
#include "Views/Common/FlowLayout.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHorizontalBarSeries>
#include <QLegend>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPalette>
#include <QTextDocumentFragment>
#include <QTimeZone>
#include <QToolTip>
#include <QValueAxis>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace quillfen {

namespace {

constexpr double kDayMSecs = 86'400'000.0;
constexpr const char* kLeftOutOfLegend = "leftOutOfLegend";
constexpr int kEdgeLabelRoom = 28;

bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

// Removes every label of a category axis (its list holds one per tick).
void clearLabels(QCategoryAxis* axis) {
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
}

// Category labels must be unique; a label that repeats (two ticks reading "$1M" once rounded)
// gets an invisible distinction.
QString uniqueLabel(QCategoryAxis* axis, QString label) {
    while (axis->categoriesLabels().contains(label))
        label += QChar(0x200B);
    return label;
}

} // namespace

QColor seriesColour(ChartSeriesRole role, const QWidget& widget) {
    const bool dark = isDark(QApplication::palette(&widget));
    switch (role) {
    case ChartSeriesRole::balance:
        return colorOf(SemanticColor::accent, widget);
    case ChartSeriesRole::income:
        return dark ? QColor(0x3d, 0xc4, 0x76) : colorOf(SemanticColor::green, widget);
    case ChartSeriesRole::spending:
        return dark ? QColor(0xff, 0x9f, 0x2e) : colorOf(SemanticColor::orange, widget);
    case ChartSeriesRole::planned:
        return dark ? QColor(0x9a, 0xa3, 0xad) : QColor(0x8a, 0x93, 0x9d);
    case ChartSeriesRole::actual:
        return dark ? QColor(0x5a, 0x9b, 0xf0) : colorOf(SemanticColor::blue, widget);
    case ChartSeriesRole::warning:
        return dark ? QColor(0xff, 0x5c, 0x50) : colorOf(SemanticColor::red, widget);
    case ChartSeriesRole::interest:
        return dark ? QColor(0xff, 0xa8, 0x4a) : QColor(0xe8, 0x82, 0x1e);
    case ChartSeriesRole::tax:
        return dark ? QColor(0xff, 0x9f, 0x2e) : colorOf(SemanticColor::orange, widget);
    }
    return colorOf(SemanticColor::accent, widget);
}

AxisLabelStyle moneyAxisStyle(const QString& currencyCode) {
    AxisLabelStyle style;
    style.unit = AxisUnit::money;
    style.currencyCode = currencyCode.isEmpty() ? QStringLiteral("USD") : currencyCode;
    style.localeName = ledra::LocaleFormat::userLocaleName();
    return style;
}

AxisLabelStyle percentAxisStyle() {
    AxisLabelStyle style = moneyAxisStyle(QString());
    style.unit = AxisUnit::percent;
    return style;
}

AxisLabelStyle numberAxisStyle() {
    AxisLabelStyle style = moneyAxisStyle(QString());
    style.unit = AxisUnit::number;
    return style;
}

qreal plottedInstant(const ledra::LocalDate& date) {
    try {
        return static_cast<qreal>(date.toDate(QTimeZone::systemTimeZone()).toMSecsSinceEpoch());
    } catch (const std::exception&) {
        return 0;
    }
}

ledra::LocalDate plottedDay(qreal instant) {
    return ledra::LocalDate::fromDate(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(instant))),
                                      QTimeZone::systemTimeZone());
}

QLineSeries* makeLineSeries(const QString& name, const QColor& colour, qreal width,
                            std::optional<std::pair<qreal, qreal>> dash, QObject* parent) {
    auto* series = new QLineSeries(parent);
    series->setName(name);
    QPen pen(colour, width);
    if (dash)
        pen.setDashPattern({dash->first / width, dash->second / width});
    series->setPen(pen);
    return series;
}

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QAreaSeries* makeGradientArea(QLineSeries* upper, const QColor& colour, double topOpacity, double bottomOpacity,
                              QObject* parent) {
    auto* area = new QAreaSeries(upper, nullptr);
    area->setParent(parent);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, 1));
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, withOpacity(colour, topOpacity));
    gradient.setColorAt(1, withOpacity(colour, bottomOpacity));
    area->setBrush(gradient);
    area->setPen(Qt::NoPen);
    return area;
}

namespace {

// What an axis was asked to show, kept on it so its ticks can be chosen again for the room the
// plot gets.
constexpr const char* kTickLow = "tickLow";
constexpr const char* kTickHigh = "tickHigh";
constexpr const char* kTickUnit = "tickUnit";
constexpr const char* kTickCurrency = "tickCurrency";
constexpr const char* kTickLocale = "tickLocale";
constexpr const char* kTickLabelLength = "tickLabelLength";
constexpr const char* kTickFirstDay = "tickFirstDay";
constexpr const char* kTickLastDay = "tickLastDay";
constexpr const char* kTickCount = "tickCount";
// The room kept under a value axis's lowest tick (pixels), and the plot height it was worked for.
constexpr const char* kTickFootRoom = "tickFootRoom";
constexpr const char* kTickPlotHeight = "tickPlotHeight";
// The room one tick takes: a line of text on a value axis, a month's label on a date axis.
constexpr qreal kValueTickPixels = 30;
constexpr qreal kDateTickPixels = 84;
constexpr int kMostValueTicks = 8;
constexpr int kMostDateTicks = 12;

// `footRoom` pixels of a plot `plotHeight` high are kept under the lowest tick: the axis reaches
// that far below it.
void tickValues(QCategoryAxis* axis, double low, double high, const AxisLabelStyle& style, int maxTicks,
                qreal footRoom = 0, qreal plotHeight = 0) {
    const ValueAxisTicks ticks = chooseValueTicks(low, high, style, maxTicks);
    axis->setProperty(kTickLow, low);
    axis->setProperty(kTickHigh, high);
    axis->setProperty(kTickUnit, static_cast<int>(style.unit));
    axis->setProperty(kTickCurrency, style.currencyCode);
    axis->setProperty(kTickLocale, style.localeName);
    axis->setProperty(kTickLabelLength, style.maxLabelLength);
    axis->setProperty(kTickCount, maxTicks);
    axis->setProperty(kTickFootRoom, footRoom);
    axis->setProperty(kTickPlotHeight, plotHeight);
    clearLabels(axis);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTruncateLabels(false);
    // The room under the lowest tick, in the axis's units: `footRoom` of the plot's height, the
    // rest of which the ticks' span takes.
    const double span = ticks.upper - ticks.lower;
    const double under =
        footRoom > 0 && plotHeight > footRoom && span > 0 ? span * footRoom / (plotHeight - footRoom) : 0;
    axis->setStartValue(ticks.lower - under);
    axis->setRange(ticks.lower - under, ticks.upper);
    for (const AxisTick& tick : ticks.ticks)
        axis->append(uniqueLabel(axis, tick.label), tick.position);
}

void tickDays(QCategoryAxis* axis, const ledra::LocalDate& first, const ledra::LocalDate& last, int maxTicks) {
    axis->setProperty(kTickFirstDay, first.isoString());
    axis->setProperty(kTickLastDay, last.isoString());
    axis->setProperty(kTickCount, maxTicks);
    clearLabels(axis);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTruncateLabels(false);
    const qreal from = plottedInstant(first);
    // A single day still gets a day's width.
    const qreal to = std::max(plottedInstant(last), from + kDayMSecs);
    axis->setStartValue(from);
    axis->setRange(from, to);
    for (const DateTick& tick : chooseDateTicks(first, last, ledra::LocaleFormat::userLocaleName(), maxTicks))
        axis->append(uniqueLabel(axis, tick.label), plottedInstant(tick.date));
}

// Whether a label of a horizontal axis at the foot of the plot reaches past the plot's side where
// the vertical axis stands (`leftSide`), into that axis's labels: a label centred on a tick at the
// plot's very edge does.
bool footLabelReachesSide(QChart* chart, const QRectF& plot, bool leftSide) {
    for (QAbstractAxis* abstract : chart->axes(Qt::Horizontal)) {
        if (!abstract->isVisible() || !abstract->labelsVisible() || abstract->alignment() != Qt::AlignBottom)
            continue;
        auto* axis = qobject_cast<QCategoryAxis*>(abstract);
        if (!axis) {
            // Qt's own value axes label both ends of the range; a bar axis keeps its labels in their bars.
            if (qobject_cast<QValueAxis*>(abstract))
                return true;
            continue;
        }
        const double span = axis->max() - axis->min();
        if (span <= 0 || axis->labelsPosition() != QCategoryAxis::AxisLabelsPositionOnValue)
            continue;
        const QFontMetricsF metrics(axis->labelsFont());
        for (const QString& label : axis->categoriesLabels()) {
            const double at = axis->endValue(label);
            if (at < axis->min() || at > axis->max())
                continue;
            const qreal x = plot.left() + (at - axis->min()) / span * plot.width();
            const qreal half = metrics.horizontalAdvance(label) / 2;
            if (leftSide ? x - half < plot.left() : x + half > plot.right())
                return true;
        }
    }
    return false;
}

// The pixels a value axis keeps under its lowest tick where a label of the axis below reaches
// under its labels: half a line, which its lowest label reaches below the tick, and a little more,
// so that label stands clear above the one below.
constexpr qreal kFootLabelGap = 3;

// Chooses the ticks of the chart's value and date axes again for the plot's room, so that a
// short chart gets fewer value ticks and a narrow one fewer months, never overlapping; a value
// axis reaches below its lowest tick where a label of the axis below reaches under it, so that
// both keep their labels.
void fitTicks(QChart* chart) {
    const QRectF plot = chart->plotArea();
    if (plot.height() < 1 || plot.width() < 1)
        return;
    // The axes along the foot first: the value axes' feet depend on their labels.
    QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
    axes.append(chart->axes(Qt::Vertical));
    for (QAbstractAxis* abstract : axes) {
        auto* axis = qobject_cast<QCategoryAxis*>(abstract);
        if (!axis)
            continue;
        const qreal room = axis->orientation() == Qt::Vertical ? plot.height() : plot.width();
        if (axis->property(kTickLow).isValid()) {
            const qreal perTick = axis->orientation() == Qt::Vertical ? kValueTickPixels : kDateTickPixels;
            const int fits = std::clamp(static_cast<int>(room / perTick) + 1, 3, kMostValueTicks);
            const bool footReached = axis->orientation() == Qt::Vertical &&
                                     footLabelReachesSide(chart, plot, axis->alignment() != Qt::AlignRight);
            const qreal footRoom =
                footReached ? std::ceil(QFontMetricsF(axis->labelsFont()).height() / 2) + kFootLabelGap : 0;
            const qreal plotHeight = footReached ? plot.height() : 0;
            if (fits == axis->property(kTickCount).toInt() && footRoom == axis->property(kTickFootRoom).toReal() &&
                std::abs(plotHeight - axis->property(kTickPlotHeight).toReal()) < 0.5)
                continue;
            AxisLabelStyle style;
            style.unit = static_cast<AxisUnit>(axis->property(kTickUnit).toInt());
            style.currencyCode = axis->property(kTickCurrency).toString();
            style.localeName = axis->property(kTickLocale).toString();
            style.maxLabelLength = axis->property(kTickLabelLength).toInt();
            tickValues(axis, axis->property(kTickLow).toDouble(), axis->property(kTickHigh).toDouble(), style, fits,
                       footRoom, plotHeight);
        } else if (axis->property(kTickFirstDay).isValid()) {
            const int fits = std::clamp(static_cast<int>(room / kDateTickPixels) + 1, 2, kMostDateTicks);
            if (fits == axis->property(kTickCount).toInt())
                continue;
            const auto first = ledra::LocalDate::fromIsoString(axis->property(kTickFirstDay).toString());
            const auto last = ledra::LocalDate::fromIsoString(axis->property(kTickLastDay).toString());
            if (first && last)
                tickDays(axis, *first, *last, fits);
        }
    }
}

// The least height asked of a chart's view, before its category names need more.
constexpr const char* kChartMinimumHeight = "chartMinimumHeight";
// The names of a category axis as given, for laying them out again in new room.
constexpr const char* kCategoryNames = "categoryNames";
// What a category's label may use of its share of the plot's width: the rest keeps neighbours apart.
constexpr qreal kCategoryLabelGap = 8;

// `name` broken at spaces into lines no wider than `room`, as few as fit; none when one word alone
// is wider, unless `longWord` breaks such a word between its characters.
std::optional<QStringList> wrappedName(const QString& name, const QFontMetricsF& metrics, qreal room,
                                       namelines::LongWord longWord = namelines::LongWord::refuse) {
    return namelines::wrappedName(
        name, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, room, longWord);
}

// Lays the names of a category axis at the foot out for each category's share of the plot's
// width: on one line each when they fit, else broken at spaces onto more lines, and when a single
// word is wider than its share, upright. So no name is cut to an ellipsis or runs into the next.
// Returns how much taller than one line of text the names now stand.
qreal fitCategories(QBarCategoryAxis* axis, qreal plotWidth) {
    const QStringList names = axis->property(kCategoryNames).toStringList();
    if (names.isEmpty())
        return 0;
    const QFontMetricsF metrics(axis->labelsFont());
    const qreal room = plotWidth / static_cast<qreal>(names.size()) - kCategoryLabelGap;
    QStringList labels;
    bool upright = false;
    qsizetype mostLines = 1;
    for (const QString& name : names) {
        const std::optional<QStringList> lines = wrappedName(name, metrics, room);
        if (!lines) {
            upright = true;
            break;
        }
        QStringList escaped;
        for (const QString& line : *lines)
            escaped << line.toHtmlEscaped();
        labels << escaped.join(QStringLiteral("<br>"));
        mostLines = std::max(mostLines, lines->size());
    }
    qreal extent = metrics.height() * static_cast<qreal>(mostLines);
    if (upright) {
        labels.clear();
        extent = 0;
        // Upright, a long name breaks at its spaces onto as many lines as its band holds side by
        // side, at the shortest length that needs no more: it stands no taller than it must, and
        // the chart keeps room for it.
        const qsizetype across = std::max<qsizetype>(1, static_cast<qsizetype>(room / metrics.height()));
        for (const QString& name : names) {
            QStringList lines{name};
            const qreal whole = metrics.horizontalAdvance(name);
            if (across > 1) {
                qreal length = 0;
                for (const QString& word : name.split(u' ', Qt::SkipEmptyParts))
                    length = std::max(length, metrics.horizontalAdvance(word));
                for (; length < whole; length += metrics.averageCharWidth())
                    if (const std::optional<QStringList> wrapped = wrappedName(name, metrics, length);
                        wrapped && wrapped->size() <= across) {
                        lines = *wrapped;
                        break;
                    }
            }
            QStringList escaped;
            for (const QString& line : lines) {
                escaped << line.toHtmlEscaped();
                extent = std::max(extent, metrics.horizontalAdvance(line));
            }
            labels << escaped.join(QStringLiteral("<br>"));
        }
    }
    axis->setLabelsAngle(upright ? -90 : 0);
    if (labels != axis->categories())
        axis->setCategories(labels);
    return std::max<qreal>(extent - metrics.height(), 0);
}

// What the names of a category axis at the side (the bars' names of a horizontal bar chart) may
// take of the chart's width: Qt Charts gives an axis at the side about a third of it, and cuts a
// wider name at its start.
constexpr qreal kSideLabelShare = 0.3;

// Lays the names of a category axis at the side out within their share of the chart's width:
// each on one line when it fits, else broken at its spaces, and a word wider than the share (a name
// written without spaces, as Chinese is) between its characters, so none runs past the chart's edge
// and loses its start. Returns the plot's height that gives every category the band its tallest name
// needs.
qreal fitSideCategories(QBarCategoryAxis* axis, qreal chartWidth) {
    const QStringList names = axis->property(kCategoryNames).toStringList();
    if (names.isEmpty())
        return 0;
    const QFontMetricsF metrics(axis->labelsFont());
    const qreal room = std::max<qreal>(chartWidth * kSideLabelShare, metrics.averageCharWidth() * 8);
    QStringList labels;
    qsizetype mostLines = 1;
    for (const QString& name : names) {
        const QStringList lines = *wrappedName(name, metrics, room, namelines::LongWord::breakAnywhere);
        QStringList escaped;
        for (const QString& line : lines)
            escaped << line.toHtmlEscaped();
        labels << escaped.join(QStringLiteral("<br>"));
        mostLines = std::max(mostLines, lines.size());
    }
    if (labels != axis->categories())
        axis->setCategories(labels);
    const qreal band = metrics.height() * static_cast<qreal>(mostLines) + kCategoryLabelGap / 2;
    return band * static_cast<qreal>(names.size());
}

// Lays out the names of the chart's category axes for their room: at the foot for the plot's
// width, at the side for their share of the chart's width. Names on more lines, or upright, take
// room from the plot: the view grows by as much, so the plot keeps its height (and each bar its
// band) and the legend stays clear of them.
void fitFootCategories(QChart* chart) {
    const QRectF plot = chart->plotArea();
    if (plot.height() < 1 || plot.width() < 1)
        return;
    std::optional<qreal> taller;
    for (QAbstractAxis* abstract : chart->axes(Qt::Horizontal))
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(abstract))
            taller = std::max(taller.value_or(0), fitCategories(categories, plot.width()));
    std::optional<qreal> sidePlot;
    for (QAbstractAxis* abstract : chart->axes(Qt::Vertical))
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(abstract))
            sidePlot = std::max(sidePlot.value_or(0), fitSideCategories(categories, chart->size().width()));
    if (QGraphicsScene* scene = chart->scene(); scene && (taller || sidePlot))
        for (QGraphicsView* view : scene->views())
            if (const QVariant base = view->property(kChartMinimumHeight); base.isValid()) {
                int least = base.toInt() + static_cast<int>(std::ceil(taller.value_or(0)));
                // What stands around the plot, and the plot the side's names need.
                if (sidePlot)
                    least = std::max(least, view->height() - static_cast<int>(plot.height()) +
                                                static_cast<int>(std::ceil(*sidePlot)));
                view->setMinimumHeight(least);
            }
}

} // namespace

void setValueAxisRange(QCategoryAxis* axis, double low, double high, const AxisLabelStyle& style) {
    tickValues(axis, low, high, style, kMostValueTicks);
}

QCategoryAxis* makeValueAxis(double low, double high, const AxisLabelStyle& style, QObject* parent) {
    auto* axis = new QCategoryAxis(parent);
    setValueAxisRange(axis, low, high, style);
    return axis;
}

void setDateAxisRange(QCategoryAxis* axis, const ledra::LocalDate& first, const ledra::LocalDate& last) {
    tickDays(axis, first, last, kMostDateTicks);
}

QCategoryAxis* makeDateAxis(const ledra::LocalDate& first, const ledra::LocalDate& last, QObject* parent) {
    auto* axis = new QCategoryAxis(parent);
    setDateAxisRange(axis, first, last);
    return axis;
}

QCategoryAxis* makeCountAxis(std::int64_t first, std::int64_t last, const std::function<QString(std::int64_t)>& label,
                             QObject* parent) {
    auto* axis = new QCategoryAxis(parent);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTruncateLabels(false);
    if (last <= first)
        last = first + 1;
    std::int64_t step = 1;
    for (std::int64_t candidate : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}) {
        step = candidate;
        if ((last - first) / candidate <= 10)
            break;
    }
    axis->setStartValue(static_cast<double>(first));
    axis->setRange(static_cast<double>(first), static_cast<double>(last));
    // Ticks at multiples of the step, and the first value itself.
    axis->append(uniqueLabel(axis, label(first)), static_cast<double>(first));
    for (std::int64_t value = (first / step + 1) * step; value <= last; value += step) {
        // A round tick closer to the first than half a step would crowd its label.
        if (2 * (value - first) < step)
            continue;
        axis->append(uniqueLabel(axis, label(value)), static_cast<double>(value));
    }
    return axis;
}

QBarCategoryAxis* makeCategoryAxis(const QStringList& categories, QObject* parent) {
    auto* axis = new QBarCategoryAxis(parent);
    // Qt Charts draws axis labels as rich text: names from the vault are escaped to show as typed.
    QStringList escaped;
    for (const QString& category : categories)
        escaped << category.toHtmlEscaped();
    axis->append(escaped);
    axis->setProperty(kCategoryNames, categories);
    // Laid out for their room whenever the plot changes (fitFootCategories), never cut to an ellipsis.
    axis->setTruncateLabels(false);
    return axis;
}

QCategoryAxis* addSeriesOnAxes(QChart* chart, const std::vector<QAbstractSeries*>& series, QAbstractAxis* xAxis,
                               double low, double high, const AxisLabelStyle& style) {
    QCategoryAxis* yAxis = makeValueAxis(low, high, style, chart);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QAbstractSeries* s : series) {
        chart->addSeries(s);
        s->attachAxis(xAxis);
        s->attachAxis(yAxis);
    }
    return yAxis;
}

void leaveOutOfLegend(QChart* chart, QAbstractSeries* series, bool leftOut) {
    series->setProperty(kLeftOutOfLegend, leftOut);
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(!leftOut);
}

void nameSeries(QChart* chart, const QString& whatItShows, LegendPlace place, LoneSeries lone) {
    int entries = 0;
    for (QLegendMarker* marker : chart->legend()->markers())
        if (!marker->series()->property(kLeftOutOfLegend).toBool() && !marker->label().isEmpty())
            ++entries;
    if (entries > 1 || (entries == 1 && lone == LoneSeries::named)) {
        chart->legend()->setVisible(true);
        chart->legend()->setAlignment(place == LegendPlace::beside ? Qt::AlignRight : Qt::AlignBottom);
        chart->setTitle(QString());
    } else {
        chart->legend()->setVisible(false);
        chart->setTitle(whatItShows.toHtmlEscaped());
    }
}

bool leaveOutEmptyBarSets(QAbstractBarSeries* bars) {
    const auto empty = [](const QBarSet* set) {
        for (int i = 0; i < set->count(); ++i)
            if (set->at(i) != 0)
                return false;
        return true;
    };
    const QList<QBarSet*> sets = bars->barSets();
    if (std::all_of(sets.begin(), sets.end(), empty))
        return false;
    bool leftOut = false;
    for (QBarSet* set : sets) {
        if (empty(set)) {
            bars->remove(set);
            leftOut = true;
        }
    }
    return leftOut;
}

namespace {

// The entries of the chart's legend (the colour of each series or slice beside its name as
// written), each made by `entry` and handed to `add`; the chart's own legend is hidden.
void addLegendEntries(QChart* chart, QWidget* legend, bool wrapNames, const std::function<void(QWidget*)>& add) {
    for (QLegendMarker* marker : chart->legend()->markers()) {
        if (marker->series()->property(kLeftOutOfLegend).toBool() || marker->label().isEmpty())
            continue;
        auto* entry = new QWidget(legend);
        auto* line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* swatch = new QLabel(entry);
        const int side = swatch->fontMetrics().height() / 2 + 2;
        swatch->setFixedSize(side, side);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 2px;").arg(marker->brush().color().name()));
        line->addWidget(swatch, 0, wrapNames ? Qt::AlignTop : Qt::Alignment());
        // The chart's legend reads its labels as rich text, so they are kept escaped; shown here
        // as plain text, they read as typed.
        auto* name = new QLabel(QTextDocumentFragment::fromHtml(marker->label()).toPlainText(), entry);
        name->setObjectName(QStringLiteral("chartLegendName"));
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(wrapNames);
        line->addWidget(name, wrapNames ? 1 : 0);
        add(entry);
    }
    chart->legend()->hide();
    // For whoever asks whether the chart names its series: its legend stands outside it.
    chart->setProperty("legendOutside", true);
}

} // namespace

QWidget* makeWrappingLegend(QChart* chart, QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("chartLegend"));
    auto* flow = new FlowLayout(legend, 14, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    addLegendEntries(chart, legend, false, [flow](QWidget* entry) { flow->addWidget(entry); });
    return legend;
}

QWidget* makeListLegend(QChart* chart, QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("chartLegend"));
    auto* list = new QVBoxLayout(legend);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    addLegendEntries(chart, legend, true, [list](QWidget* entry) { list->addWidget(entry); });
    return legend;
}

std::function<QString(qreal)> dayPlaceText() {
    return [](qreal instant) { return plottedDay(instant).formattedShort(ledra::LocaleFormat::userLocaleName()); };
}

void showValueToolTips(QChart* chart, const AxisLabelStyle& style, std::function<QString(qreal)> placeText) {
    for (QAbstractSeries* series : chart->series()) {
        if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            QObject::connect(xy, &QXYSeries::hovered, chart, [xy, style, placeText](const QPointF& point, bool state) {
                if (!state) {
                    QToolTip::hideText();
                    return;
                }
                QString text = placeText ? placeText(point.x()) + QStringLiteral(": ") : QString();
                if (!xy->name().isEmpty())
                    text += xy->name() + QStringLiteral(" ");
                QToolTip::showText(QCursor::pos(), text + axisValueText(point.y(), style));
            });
        } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            QBarCategoryAxis* categories = nullptr;
            for (QAbstractAxis* axis : bars->attachedAxes())
                if (auto* found = qobject_cast<QBarCategoryAxis*>(axis))
                    categories = found;
            QObject::connect(bars, &QAbstractBarSeries::hovered, chart,
                             [categories, style, placeText](bool status, int index, QBarSet* set) {
                                 if (!status) {
                                     QToolTip::hideText();
                                     return;
                                 }
                                 QString place;
                                 if (categories && index >= 0 && index < categories->count())
                                     place = categories->at(index);
                                 else if (placeText)
                                     place = placeText(index);
                                 QString text = place.isEmpty() ? QString() : place + QStringLiteral(": ");
                                 if (!set->label().isEmpty())
                                     text += set->label() + QStringLiteral(" ");
                                 QToolTip::showText(QCursor::pos(), text + axisValueText(set->at(index), style));
                             });
        }
    }
}

void followPlotArea(QChart* chart) {
    QObject::connect(
        chart, &QChart::plotAreaChanged, chart,
        [chart] {
            fitTicks(chart);
            fitFootCategories(chart);
        },
        Qt::QueuedConnection);
}

void fitTicksToPlot(QChart* chart) {
    fitTicks(chart);
    fitFootCategories(chart);
}

void applyPalette(QChart* chart, const QWidget& widget) {
    const QPalette palette = QApplication::palette(&widget);
    const QColor text = palette.color(QPalette::WindowText);
    QColor grid = text;
    grid.setAlphaF(isDark(palette) ? 0.18f : 0.12f);
    QColor line = text;
    line.setAlphaF(0.35f);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsColor(text);
        axis->setGridLineColor(grid);
        axis->setLinePenColor(line);
        axis->setTitleBrush(text);
    }
    chart->legend()->setLabelColor(text);
    chart->setTitleBrush(text);
}

int leastViewHeight(QChart* chart, int plotHeight) {
    // The chart's own least size is the room of everything but the plot.
    const qreal around = chart->effectiveSizeHint(Qt::MinimumSize).height();
    const QLegend* legend = chart->legend();
    if (!legend->isVisible() || !(legend->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        return static_cast<int>(std::ceil(around)) + plotHeight;
    // Qt counts a legend beside the plot into that room as if it stood under it: the axes' room is
    // the rest, and the chart is as tall as the legend's entries one under another, within the
    // margins the chart's layout keeps.
    const qreal axes = around - legend->effectiveSizeHint(Qt::MinimumSize).height();
    qreal left = 0;
    qreal top = 0;
    qreal right = 0;
    qreal bottom = 0;
    if (const QGraphicsLayout* layout = chart->layout())
        layout->getContentsMargins(&left, &top, &right, &bottom);
    const qreal entries = legend->effectiveSizeHint(Qt::PreferredSize).height() + top + bottom;
    return std::max({static_cast<int>(std::ceil(around)), static_cast<int>(std::ceil(axes)) + plotHeight,
                     static_cast<int>(std::ceil(entries))});
}

void reservePlotHeight(QChartView* view, int plotHeight) {
    view->setMinimumHeight(leastViewHeight(view->chart(), plotHeight));
}

std::vector<ShownAxisLabel> shownAxisLabels(const QChartView& view) {
    std::vector<ShownAxisLabel> labels;
    const QChart* chart = view.chart();
    if (!chart)
        return labels;
    // Titles are set as markup; the items show them as plain text.
    const auto plain = [](const QString& markup) { return QTextDocumentFragment::fromHtml(markup).toPlainText(); };
    QStringList titles{plain(chart->title())};
    for (const QAbstractAxis* axis : chart->axes())
        if (axis->isTitleVisible() && !axis->titleText().isEmpty())
            titles << plain(axis->titleText());
    // Qt Charts draws every axis label as a text item under the chart.
    QList<QGraphicsItem*> pending = chart->childItems();
    while (!pending.isEmpty()) {
        QGraphicsItem* item = pending.takeLast();
        if (!item->isVisible() || item == chart->legend())
            continue;
        pending.append(item->childItems());
        auto* label = qgraphicsitem_cast<QGraphicsTextItem*>(item);
        if (!label)
            continue;
        const QString text = label->toPlainText();
        // A label made unique by invisible marks shows nothing when it holds nothing else.
        if (QString(text).remove(QChar(0x200B)).trimmed().isEmpty())
            continue;
        // A title too long for its room shows shortened.
        QString shortened = text;
        if (shortened.endsWith(QChar(0x2026)))
            shortened.chop(1);
        if (std::any_of(titles.cbegin(), titles.cend(),
                        [&](const QString& title) { return !title.isEmpty() && title.startsWith(shortened); }))
            continue;
        const QPolygonF inScene = label->mapToScene(label->boundingRect());
        labels.push_back({text, QRectF(view.mapFromScene(inScene).boundingRect())});
    }
    return labels;
}

QChartView* makeChartView(QChart* chart, int minimumHeight, QWidget* parent) {
    // Room at the right for the last tick's label, which is centred on the plot's edge.
    chart->setMargins(QMargins(0, 0, kEdgeLabelRoom, 0));
    chart->setBackgroundVisible(false);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(minimumHeight);
    view->setProperty(kChartMinimumHeight, minimumHeight);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    applyPalette(chart, *view);
    followPlotArea(chart);
    return view;
}

} // namespace quillfen
