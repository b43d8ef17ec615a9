/*
 * Draws one list of yearly points in three ways: income and tax as grouped bars, the two rates as
 * lines, and a strip of clickable year chips. Everything is built in the constructor and the
 * points are not kept. Chart values are matched to year labels by index, so both have to be filled
 * in the same order. A click on a chip only reports its year through selectYear; the highlight is
 * set at build time, so showing a new selection takes a new card.
 */
#include "Views/Tax/TaxTrendsCard.h"

#include "ViewModels/Tax/TaxHubTexts.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Reports/ReportCharts.h"
#include "Views/Tax/TaxHubCards.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

// The raw value counts ten-thousandths of a dollar: 1,234,500 becomes 123.45. The double is used
// for plotting only; the chip texts format the exact amount.
double dollars(ledra::MoneyAmount amount) { return static_cast<double>(amount.rawValue()) / 10000.0; }

// Takes over a chart view made without a parent and puts it under a small title. The new column
// owns the view from then on.
QWidget* chartColumn(const QString& title, QChartView* view, const QString& objectName, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(taxcards::styledLabel(title, taxcards::secondary(*column), QFont::DemiBold, -1, column));
    view->setParent(column);
    view->setObjectName(objectName);
    layout->addWidget(view);
    return column;
}

} // namespace

// An empty selectedYear means that no chip is highlighted. The chips call selectYear without
// checking it, so it must not be empty.
TaxTrendsCard::TaxTrendsCard(const std::vector<ledra::MultiYearTaxTrendPoint>& points,
                             std::optional<std::int64_t> selectedYear, std::function<void(std::int64_t)> selectYear,
                             QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("multiYearTrendsCard"));
    // The visible card is a second frame inside this one. The outer layout has no margins, so the
    // card fills the widget exactly.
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

    // Gross income and total tax side by side in each year's slot; the two rates as lines over the
    // same year slots, with circle and square markers.
    reportviews::ChartSeries income{QStringLiteral("Gross Income"), seriesColour(ChartSeriesRole::income, *this), {}};
    reportviews::ChartSeries tax{QStringLiteral("Total Tax"), seriesColour(ChartSeriesRole::tax, *this), {}};
    reportviews::ChartSeries ratio{QStringLiteral("Total Tax / Income %"), taxcards::orange(), {}, 2.2};
    reportviews::ChartSeries federal{QStringLiteral("Federal Effective %"), taxcards::blue(), {}, 2.2, false, true};
    // Each pass adds one value to all four series, which keeps them as long as the list of years.
    // Skipping a value in one of them would shift its later points to the wrong year. Money is
    // converted to dollars, while the rates are already percentages.
    for (const auto& point : points) {
        income.values.push_back(dollars(point.grossIncome));
        tax.values.push_back(dollars(point.totalCombinedTax));
        ratio.values.push_back(point.incomeToTaxRatioPct);
        federal.values.push_back(point.federalEffectiveRatePct);
    }
    // Both charts get the same height so that they line up side by side. They start without a
    // parent, and chartColumn gives them one.
    QChartView* bars = reportviews::groupedBarChart(years, {income, tax}, 190, nullptr);
    QChartView* rates = reportviews::lineChart(years, {ratio, federal}, 190, nullptr);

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
        // The explicit qint64 gives the property the same type on every platform, since
        // std::int64_t is a different built-in type on some.
        chip->setProperty("taxYear", QVariant::fromValue<qint64>(point.taxYear));
        // The selection is tested before it is read, because reading an empty optional is
        // undefined.
        const bool highlighted = selectedYear && *selectedYear == point.taxYear;
        chip->setProperty("highlighted", highlighted);
        chip->setFlat(true);
        QColor edge = highlighted ? taxcards::accent(*this) : taxcards::secondary(*this);
        QColor fill = taxcards::accent(*this);
        // Each arg() call fills the lowest marker left, so the calls must keep the order %1 to %5.
        // A highlighted chip gets an opaque border (alpha 255) and an accent tint of 36 out of
        // 255, about 14 percent. The others get a border at 64, about 25 percent, and the
        // palette's button colour.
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
        // A push button draws a single text in one style, so the chip's lines are labels laid out
        // inside it.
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
        // Lets clicks and hovering over the text reach the button underneath. This has to come
        // after all the labels are added, or the later ones would be missed.
        for (QLabel* label : chip->findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A push button works out its size from its own text, which is empty here, and ignores the
        // layout inside it. Without this minimum the labels could be cut off.
        chip->setMinimumSize(lines->sizeHint());
        // Copied because point refers into the caller's vector, which need not exist any more when
        // the chip is clicked.
        const std::int64_t year = point.taxYear;
        connect(chip, &QPushButton::clicked, this, [selectYear, year] { selectYear(year); });
        chips->addWidget(chip);
    }
    // Keeps a few chips together on the left instead of spreading them over the full width.
    chips->addStretch(1);
    auto* scroller = new QScrollArea(card);
    scroller->setObjectName(QStringLiteral("yearChips"));
    scroller->setWidget(strip);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // With both bars hidden, a strip wider than the card can still be moved by horizontal
    // scrolling.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured after the chips are in place, since an empty strip would give too small a height. A
    // strip of 50 pixels gives a scroller of 54.
    scroller->setFixedHeight(strip->sizeHint().height() + 4);
    column->addWidget(scroller);
}

} // namespace quillfen
