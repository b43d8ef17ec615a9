/*
 * Builds the page for several tax years in a single constructor run: a row of tiles from the
 * all-years summary, then either an import banner or the trends card with the ledger under it. The
 * figures are read from the view model's snapshot during construction and no model signal is
 * connected here, so newer figures need a newly built widget. Choices travel the other way: a
 * clicked ledger row calls setSelectedYear on the model, and the trends card is handed a callback
 * that does the same. Header, year rows and totals go through one fill function and one width
 * table, which keeps their columns aligned.
 */
#include "Views/Tax/TaxAllYearsOverview.h"

#include "ViewModels/Tax/TaxHubTexts.h"
#include "ViewModels/Tax/TaxHubViewModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Tax/TaxHubCards.h"
#include "Views/Tax/TaxTrendsCard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillfen {

using namespace taxcards;
using ledra::MoneyAmount;
using taxtexts::usd;

namespace {

// A ledger row: clicking anywhere in it chooses its year.
class LedgerRow : public QFrame {
public:
    // A plain callback takes the place of a signal, so this local class needs no Q_OBJECT and no
    // moc step for the .cpp.
    LedgerRow(std::function<void()> onClick, QWidget* parent) : QFrame(parent), m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The position is tested again on release, so a press can be abandoned by dragging off the
        // row before letting go. The empty check matters because calling an empty std::function
        // throws.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onClick;
};

// The defaults let a caller give just text and colour, as the gross income cell does, and add
// weight and size where a column needs them.
struct Cell {
    QString text;
    QColor colour;
    int weight = QFont::Normal;
    int sizeDelta = 0;
};

// Column widths in the order of the header titles. They add up to 650; with seven gaps of 8 and
// side margins of 14 a row needs at least 734.
constexpr int kWidths[8] = {48, 44, 96, 96, 96, 86, 96, 88};

// Installs a new layout on the frame, so it may run once per frame and the frame must not have a
// layout yet. The labels are children of the row and go away with it.
void fillRow(QFrame* row, const std::array<Cell, 8>& cells, int verticalInset) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, verticalInset, 14, verticalInset);
    layout->setSpacing(8);
    for (int i = 0; i < 8; ++i) {
        QLabel* label = styledLabel(cells[i].text, cells[i].colour, cells[i].weight, cells[i].sizeDelta, row);
        // The name carries the column, not the year, so the same eight names recur in the header,
        // the year rows and the totals. Look a cell up from its row, not from the page.
        label->setObjectName(QStringLiteral("ledgerCell%1").arg(i));
        // Year sits left, the form count is centred, and the amounts and rates sit right so that
        // their digits line up.
        label->setAlignment((i == 0 ? Qt::AlignLeft : i == 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
        // Gross income is the one column that may grow. As the others are fixed, rows of equal
        // width give it the same share: at 834 wide it gets 196 in the header, the year rows and
        // the totals alike.
        if (i == 2) {
            label->setMinimumWidth(kWidths[i]);
            layout->addWidget(label, 1);
        } else {
            label->setFixedWidth(kWidths[i]);
            layout->addWidget(label);
        }
    }
}

// Both arguments are doubles, so swapping them would still compile. The federal rate goes first,
// to match the "Eff. / Total %" title.
QString ratePair(double federal, double total) {
    return taxtexts::percent(federal, 1) + QStringLiteral(" / ") + taxtexts::percent(total, 1);
}

} // namespace

TaxAllYearsOverview::TaxAllYearsOverview(TaxHubViewModel& model, const TaxHubActions& actions, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("allYearsOverview"));
    // These references serve the construction alone. The click handlers capture the model and a
    // year instead, which means the model has to outlive this widget.
    const auto& snapshot = model.snapshot();
    const auto& all = snapshot.allYearsSummary;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(18);

    // The tiles come before the check for trend points, so they also appear above the import
    // banner.
    auto* tileRow = new QWidget(this);
    auto* grid = new QGridLayout(tileRow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(kpiCard(QStringLiteral("Cumulative Gross Income (") + all.yearRangeLabel + u')',
                            usd(all.totalGrossIncome),
                            taxtexts::counted(all.yearCount, QStringLiteral("tax year")) + QStringLiteral(" • ") +
                                taxtexts::counted(all.totalFormCount, QStringLiteral("archived form")),
                            primary(*this), tileRow),
                    0, 0);
    grid->addWidget(kpiCard(QStringLiteral("Cumulative Taxes Paid"), usd(all.totalCombinedTax),
                            QStringLiteral("Fed ") + usd(all.totalFederalTax) + QStringLiteral(" • State ") +
                                usd(all.totalStateTax) + QStringLiteral(" • FICA ") + usd(all.totalFICATax),
                            orange(), tileRow),
                    0, 1);
    grid->addWidget(kpiCard(QStringLiteral("Lifetime Income-to-Tax Ratio"),
                            taxtexts::percent(all.lifetimeIncomeToTaxRatioPct, 1),
                            QStringLiteral("Lifetime Federal Effective: ") +
                                taxtexts::percent(all.lifetimeFederalEffectiveRatePct, 1),
                            blue(), tileRow),
                    0, 2);
    grid->addWidget(kpiCard(QStringLiteral("Cumulative Federal Withheld"), usd(all.totalFederalWithheld),
                            QStringLiteral("Pre-Tax Tracked: ") + usd(all.totalPreTaxTracked), green(), tileRow),
                    0, 3);
    for (int i = 0; i < 4; ++i)
        grid->setColumnStretch(i, 1);
    column->addWidget(tileRow);

    const auto& trends = snapshot.multiYearTrends;
    // The trend points decide this, not the summary's year count. The early return leaves out both
    // the trends card and the ledger, so code below may rely on at least one point.
    if (trends.empty()) {
        QFrame* banner = makeBanner(QStringLiteral("emptyAllYearsBanner"), accent(*this), 8, 25, this);
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(14);
        auto* text = new QVBoxLayout;
        text->setSpacing(3);
        text->addWidget(styledLabel(QStringLiteral("No Tax Returns or Forms Imported Yet"), primary(*banner),
                                    QFont::DemiBold, 1, banner));
        QLabel* detail =
            styledLabel(QStringLiteral("Import your Form 1040s, W-2s, or 1099s across multiple years to track "
                                       "cumulative taxes paid, lifetime effective rate, and income-to-tax "
                                       "trajectories."),
                        secondary(*banner), QFont::Normal, 0, banner);
        detail->setWordWrap(true);
        text->addWidget(detail);
        row->addLayout(text, 1);
        row->addSpacing(8);
        auto* import = new QPushButton(QStringLiteral("Import Tax Forms…"), banner);
        import->setObjectName(QStringLiteral("importTaxFormsButton"));
        actions.writes(*import);
        import->setDefault(true);
        // The callback is copied into the handler, so a click does not depend on the actions
        // reference, which may be gone once the constructor has returned.
        connect(import, &QPushButton::clicked, this, [open = actions.openWorkbench] { open(); });
        row->addWidget(import);
        column->addWidget(banner);
        column->addStretch(1);
        return;
    }

    column->addWidget(new TaxTrendsCard(
        trends, std::nullopt, [&model](std::int64_t year) { model.setSelectedYear(year); }, this));

    auto* ledger = new QWidget(this);
    auto* ledgerColumn = new QVBoxLayout(ledger);
    ledgerColumn->setContentsMargins(0, 0, 0, 0);
    ledgerColumn->setSpacing(10);
    ledgerColumn->addWidget(styledLabel(QStringLiteral("Year-by-Year Tax Ledger (Click Any Year to Inspect Brackets)"),
                                        primary(*this), QFont::DemiBold, 1, ledger));
    QFrame* table = makeCard(QStringLiteral("taxLedger"), 0, 0, ledger);
    // The cast is unchecked and relies on makeCard giving the card a QVBoxLayout. Change the two
    // together.
    auto* rows = static_cast<QVBoxLayout*>(table->layout());
    const QColor dim = secondary(*this);
    const QColor plain = primary(*this);

    auto* header = new QFrame(table);
    header->setObjectName(QStringLiteral("ledgerHeader"));
    // The order here has to match the width table and the cell lists of the year rows and totals,
    // since the column index is all that links them.
    const std::array<QString, 8> titles = {QStringLiteral("Year"),         QStringLiteral("Forms"),
                                           QStringLiteral("Gross Income"), QStringLiteral("Retirement"),
                                           QStringLiteral("Federal Tax"),  QStringLiteral("State Tax"),
                                           QStringLiteral("Total Tax"),    QStringLiteral("Eff. / Total %")};
    std::array<Cell, 8> headerCells;
    for (int i = 0; i < 8; ++i)
        headerCells[i] = {titles[i], dim, QFont::DemiBold, -1};
    fillRow(header, headerCells, 8);
    rows->addWidget(header);
    rows->addWidget(makeDivider(table));

    for (std::size_t i = 0; i < trends.size(); ++i) {
        // Walks the points backwards, so the last one becomes the top row: with three points, i =
        // 0 reads index 2 and i = 2 reads index 0.
        const auto& point = trends[trends.size() - 1 - i];
        // These two amounts are taken from the per-year summaries, not from the trend point. A
        // year without a summary keeps the default-constructed amounts and still gets its row.
        MoneyAmount retirement;
        MoneyAmount stateTax;
        if (const auto found = snapshot.summariesByYear.find(point.taxYear); found != snapshot.summariesByYear.end()) {
            retirement = found->second.preTaxDeductions;
            stateTax = found->second.estimatedStateTax;
        }
        // Copied because the click handler runs long after this loop's reference has gone out of
        // scope.
        const std::int64_t year = point.taxYear;
        auto* row = new LedgerRow([&model, year] { model.setSelectedYear(year); }, table);
        row->setObjectName(QStringLiteral("ledgerRow"));
        // Keeps the year on the row as a number, since the first cell holds it as formatted text.
        row->setProperty("taxYear", QVariant::fromValue<qint64>(year));
        // A zero retirement amount shows as a dash. Teal is kept for positive amounts, so a
        // negative one would show its figure in the dim colour.
        fillRow(
            row,
            {Cell{taxtexts::year(year), accent(*this), QFont::Bold, 0},
             Cell{QString::number(point.formCount), dim, QFont::Normal, -1}, Cell{usd(point.grossIncome), plain},
             Cell{retirement.isZero() ? QStringLiteral("—") : usd(retirement), retirement.isPositive() ? teal() : dim},
             Cell{usd(point.totalFederalTax), plain}, Cell{usd(stateTax), dim},
             Cell{usd(point.totalCombinedTax), orange(), QFont::DemiBold},
             Cell{ratePair(point.federalEffectiveRatePct, point.incomeToTaxRatioPct), dim, QFont::Normal, -1}},
            10);
        rows->addWidget(row);
        // The last row gets no inset divider because the full-width one above the totals follows
        // it. Three years give two inset dividers.
        if (i + 1 < trends.size()) {
            // The wrapper exists for its left margin of 14, which starts the line under the year
            // text instead of at the card's edge.
            auto* divider = new QWidget(table);
            auto* inset = new QHBoxLayout(divider);
            inset->setContentsMargins(14, 0, 0, 0);
            inset->addWidget(makeDivider(divider));
            rows->addWidget(divider);
        }
    }
    rows->addWidget(makeDivider(table));
    // The totals are read from the all-years summary and not added up from the rows above, so a
    // change to how a row gets its figures does not carry over to this line.
    auto* totals = new QFrame(table);
    totals->setObjectName(QStringLiteral("ledgerTotals"));
    fillRow(totals,
            {Cell{QStringLiteral("Total"), plain, QFont::Bold},
             Cell{QString::number(all.totalFormCount), plain, QFont::Bold},
             Cell{usd(all.totalGrossIncome), plain, QFont::Bold},
             Cell{usd(all.totalPreTaxTracked), teal(), QFont::Bold}, Cell{usd(all.totalFederalTax), plain, QFont::Bold},
             Cell{usd(all.totalStateTax), plain, QFont::Bold}, Cell{usd(all.totalCombinedTax), orange(), QFont::Bold},
             Cell{ratePair(all.lifetimeFederalEffectiveRatePct, all.lifetimeIncomeToTaxRatioPct), plain, QFont::Bold}},
            10);
    rows->addWidget(totals);
    ledgerColumn->addWidget(table);
    column->addWidget(ledger);
    column->addStretch(1);
}

} // namespace quillfen
