#include "Views/Tax/TaxTrendsCard.h"

#include "ViewModels/TaxHubTexts.h"
#include "Views/Tax/TaxHubCards.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace quillfen {

namespace {

double dollars(ledra::MoneyAmount amount) { return static_cast<double>(amount.rawValue()) / 10000.0; }

QChart* makeChart() {
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    return chart;
}

QWidget* chartColumn(const QString& title, QChart* chart, const QString& objectName, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(taxcards::styledLabel(title, taxcards::secondary(*column), QFont::DemiBold, -1, column));
    auto* view = new QChartView(chart, column);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(190);
    layout->addWidget(view);
    return column;
}

} // namespace

TaxTrendsCard::TaxTrendsCard(const std::vector<ledra::MultiYearTaxTrendPoint>& points,
                             std::optional<std::int64_t> selectedYear, std::function<void(std::int64_t)> selectYear,
                             QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("multiYearTrendsCard"));
    QFrame* card = taxcards::makeCard(QStringLiteral("trendsCardFrame"), 16, 14, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* column = static_cast<QVBoxLayout*>(card->layout());

    column->addWidget(taxcards::styledLabel(QStringLiteral("Multi-Year Income vs. Total Tax & Income-to-Tax Ratio"),
                                            taxcards::primary(*this), QFont::DemiBold, 1, card));
    QLabel* caption = taxcards::styledLabel(
        QStringLiteral("Tracks how your tax burden and effective tax percentage evolve as your income grows over the "
                       "years."),
        taxcards::secondary(*this), QFont::Normal, -1, card);
    caption->setWordWrap(true);
    column->addWidget(caption);

    QStringList years;
    for (const auto& point : points)
        years << taxtexts::year(point.taxYear);

    // Gross income and total tax side by side in each year's slot.
    QChart* bars = makeChart();
    auto* barSeries = new QBarSeries;
    auto* income = new QBarSet(QStringLiteral("Gross Income"));
    auto* tax = new QBarSet(QStringLiteral("Total Tax"));
    QColor incomeColour = taxcards::blue();
    incomeColour.setAlphaF(0.75f);
    income->setColor(incomeColour);
    income->setBorderColor(incomeColour);
    tax->setColor(taxcards::orange());
    tax->setBorderColor(taxcards::orange());
    double maxAmount = 0;
    for (const auto& point : points) {
        *income << dollars(point.grossIncome);
        *tax << dollars(point.totalCombinedTax);
        maxAmount = std::max({maxAmount, dollars(point.grossIncome), dollars(point.totalCombinedTax)});
    }
    barSeries->append(income);
    barSeries->append(tax);
    bars->addSeries(barSeries);
    auto* barYears = new QBarCategoryAxis;
    barYears->append(years);
    bars->addAxis(barYears, Qt::AlignBottom);
    barSeries->attachAxis(barYears);
    auto* amounts = new QValueAxis;
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    amounts->setRange(0, maxAmount > 0 ? maxAmount * 1.1 : 1);
    amounts->applyNiceNumbers();
    bars->addAxis(amounts, Qt::AlignLeft);
    barSeries->attachAxis(amounts);

    // The two rates as lines over the same year slots, with circle and square markers.
    QChart* rates = makeChart();
    auto* rateYears = new QBarCategoryAxis;
    rateYears->append(years);
    rates->addAxis(rateYears, Qt::AlignBottom);
    auto* percents = new QValueAxis;
    percents->setLabelFormat(QStringLiteral("%.0f%%"));
    rates->addAxis(percents, Qt::AlignLeft);
    double maxRate = 0;
    const auto addLine = [&](const QString& name, const QColor& colour, QScatterSeries::MarkerShape shape,
                             double (*value)(const ledra::MultiYearTaxTrendPoint&)) {
        auto* line = new QLineSeries;
        line->setName(name);
        QPen pen(colour);
        pen.setWidthF(2.2);
        line->setPen(pen);
        auto* markers = new QScatterSeries;
        markers->setName(name);
        markers->setMarkerShape(shape);
        markers->setMarkerSize(8);
        markers->setColor(colour);
        markers->setBorderColor(colour);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double y = value(points[i]);
            maxRate = std::max(maxRate, y);
            line->append(static_cast<double>(i), y);
            markers->append(static_cast<double>(i), y);
        }
        for (QXYSeries* series : {static_cast<QXYSeries*>(line), static_cast<QXYSeries*>(markers)}) {
            rates->addSeries(series);
            series->attachAxis(rateYears);
            series->attachAxis(percents);
        }
    };
    addLine(QStringLiteral("Total Tax / Income %"), taxcards::orange(), QScatterSeries::MarkerShapeCircle,
            [](const ledra::MultiYearTaxTrendPoint& p) { return p.incomeToTaxRatioPct; });
    addLine(QStringLiteral("Federal Effective %"), taxcards::blue(), QScatterSeries::MarkerShapeRectangle,
            [](const ledra::MultiYearTaxTrendPoint& p) { return p.federalEffectiveRatePct; });
    percents->setRange(0, maxRate > 0 ? maxRate * 1.15 : 1);
    percents->applyNiceNumbers();

    auto* charts = new QWidget(card);
    auto* chartRow = new QHBoxLayout(charts);
    chartRow->setContentsMargins(0, 0, 0, 0);
    chartRow->setSpacing(16);
    chartRow->addWidget(
        chartColumn(QStringLiteral("Gross Income vs. Total Tax ($)"), bars, QStringLiteral("incomeTaxChart"), charts),
        1);
    chartRow->addWidget(
        chartColumn(QStringLiteral("Tax Rate Trajectory (%)"), rates, QStringLiteral("rateChart"), charts), 1);
    column->addWidget(charts);

    // One chip per year, oldest first.
    auto* strip = new QWidget;
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(10);
    for (const auto& point : points) {
        auto* chip = new QPushButton(strip);
        chip->setObjectName(QStringLiteral("yearChip"));
        chip->setProperty("taxYear", QVariant::fromValue<qint64>(point.taxYear));
        const bool highlighted = selectedYear && *selectedYear == point.taxYear;
        chip->setProperty("highlighted", highlighted);
        chip->setFlat(true);
        QColor edge = highlighted ? taxcards::accent(*this) : taxcards::secondary(*this);
        QColor fill = taxcards::accent(*this);
        chip->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid rgba(%1,%2,%3,%4); border-radius: 8px; "
                           "background: %5; text-align: left; }")
                .arg(edge.red())
                .arg(edge.green())
                .arg(edge.blue())
                .arg(highlighted ? 255 : 64)
                .arg(highlighted
                         ? QStringLiteral("rgba(%1,%2,%3,36)").arg(fill.red()).arg(fill.green()).arg(fill.blue())
                         : QStringLiteral("palette(button)")));
        auto* lines = new QVBoxLayout(chip);
        lines->setContentsMargins(10, 7, 10, 7);
        lines->setSpacing(2);
        auto* first = new QHBoxLayout;
        first->setSpacing(6);
        first->addWidget(
            taxcards::styledLabel(taxtexts::year(point.taxYear), taxcards::primary(*this), QFont::Bold, -1, chip));
        first->addWidget(
            taxcards::styledLabel(taxtexts::percent(point.incomeToTaxRatioPct, 1) + QStringLiteral(" total"),
                                  taxcards::orange(), QFont::DemiBold, -2, chip));
        lines->addLayout(first);
        lines->addWidget(taxcards::styledLabel(QStringLiteral("Income ") + taxtexts::usd(point.grossIncome),
                                               taxcards::secondary(*this), QFont::Normal, -2, chip));
        lines->addWidget(taxcards::styledLabel(QStringLiteral("Tax ") + taxtexts::usd(point.totalCombinedTax),
                                               taxcards::secondary(*this), QFont::Normal, -2, chip));
        for (QLabel* label : chip->findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        chip->setMinimumSize(lines->sizeHint());
        const std::int64_t year = point.taxYear;
        connect(chip, &QPushButton::clicked, this, [selectYear, year] { selectYear(year); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    auto* scroller = new QScrollArea(card);
    scroller->setObjectName(QStringLiteral("yearChips"));
    scroller->setWidget(strip);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFixedHeight(strip->sizeHint().height() + 4);
    column->addWidget(scroller);
}

} // namespace quillfen
