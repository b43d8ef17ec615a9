/*
 * Builds the property cost and escrow page of one loan as a scrolling column of cards and carries
 * out the actions started from them. setLoan supplies the summary, and rebuild discards the old
 * cards and makes new ones from it; nothing is drawn before the first loan arrives. A second
 * input, the set of records that have an attachment, is observed while the tab is visible and also
 * leads to rebuild. Actions write through the vault's services, open the record sheet or ask
 * AppState for another sheet. They do not redraw the cards themselves, so changed figures appear
 * with the next setLoan.
 */
#include "Views/Loans/PropertyEscrowTab.h"

#include "App/AppSheet.h"
#include "App/AppState.h"
#include "ImportExport/Documents/MortgageDocumentKind.h"
#include "Models/Ledger/AttachmentOwner.h"
#include "Models/Loans/PropertyCostType.h"
#include "Persistence/LedraVault.h"
#include "Services/Ledger/AttachmentService.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Loans/PropertyEscrowPresentation.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/WidgetSync.h"
#include "Views/Common/WriteControls.h"
#include "Views/Loans/LoanCards.h"
#include "Views/Loans/PropertyCostRecordSheet.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace quillfen {

using ledra::MoneyAmount;

namespace {

// Every action of the tab records or changes something (a form, a bill, a year, the escrow, a value).
QPushButton* makeActionButton(const AppState& state, const QString& text, const QString& objectName,
                              const QString& icon, QWidget* parent) {
    // fromTheme gives a null icon where the theme lacks the name, and the button then shows its
    // text alone.
    auto* button = new QPushButton(QIcon::fromTheme(icon), text, parent);
    button->setObjectName(objectName);
    // Inside a dialog a QPushButton is auto-default unless told otherwise, so Enter pressed
    // elsewhere in the dialog could trigger an action that writes.
    button->setAutoDefault(false);
    markWritesVault(state, button);
    return button;
}

// Draws the dot as an empty 8 by 8 label whose corner radius of 4 is half its side, which makes
// the square a circle. colour.name() yields #RRGGBB, so any transparency in the colour is dropped.
QWidget* makeLegendDot(const QColor& colour, const QString& label, QWidget* parent) {
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* dot = new QLabel(entry);
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(colour.name()));
    row->addWidget(dot);
    row->addWidget(makeCaptionText(label, QStringLiteral("legendEntry"), entry));
    return entry;
}

// Bounding-box coordinates run from 0 to 1 over whatever shape is painted, so a short bar and a
// tall one both fade from the lighter tint at the top to the plain tint at the base. In the
// default logical mode the same points would span a single pixel.
QBrush gradientOf(const QColor& colour) {
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, 1));
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(125));
    gradient.setColorAt(1, colour);
    return gradient;
}

// Gives the x value of a valuation date. The line, its baseline and the dots of the valuation
// chart all take their x from here, which keeps the three aligned.
qreal noonOf(const ledra::LocalDate& date) { return plottedInstant(date); }

} // namespace

// Sets up the fixed frame only: a scroll area around a content widget whose layout is m_column.
// The cards come later from rebuild, which empties and refills m_column and leaves this frame
// alone. onLogValuation may be empty; it is tested before it is called.
PropertyEscrowTab::PropertyEscrowTab(AppState& state, ledra::LedraVault& vault, LogValuation onLogValuation,
                                     QWidget* parent)
    : QWidget(parent), m_state(state), m_vault(vault), m_onLogValuation(std::move(onLogValuation)) {
    setObjectName(QStringLiteral("propertyEscrowIntelligenceTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the content widget follow the width of the tab; without it the cards would stay at
    // their own size hint when the window changes.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(18);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

// Falls back to USD while no loan is set. The card builders run after rebuild has checked m_loan,
// so the amounts they format through this method use the loan account's own currency.
QString PropertyEscrowTab::currency() const { return m_loan ? m_loan->account.currencyCode : QStringLiteral("USD"); }

// Keeps a copy, so the caller's summary need not outlive the call. It rebuilds without comparing
// old and new, which means every call replaces all the cards.
void PropertyEscrowTab::setLoan(const ledra::LoanScheduleSummary& loan) {
    m_loan = loan;
    rebuild();
}

// Starts observing on show and stores the handle so that hideEvent can cancel it. The observed ids
// decide which rows of the records table get an open button and which context menus offer the
// attached bill.
void PropertyEscrowTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_attachmentObservation = m_vault.attachments().observeAttachedPropertyCostIds(
        this,
        [this](const QSet<QString>& ids) {
            // An unchanged set is ignored, because a rebuild would throw away every card, and the
            // table selection with them, for an identical result.
            if (ids == m_attachedRecordIds)
                return;
            m_attachedRecordIds = ids;
            rebuild();
        },
        [](const QString&) {});
}

// Ends the observation while the tab is out of sight. m_attachedRecordIds keeps its last value, so
// a setLoan during that time still builds the table with the ids known so far, and the next show
// starts observing again.
void PropertyEscrowTab::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_attachmentObservation.cancel();
}

// Replaces all the cards from m_loan and m_attachedRecordIds. Without a loan the column is left
// empty. The inflation chart needs at least one combined year, and the valuation card needs an
// equity snapshot that also has a linked asset account; the banner, tiles and records card are
// built for any loan.
void PropertyEscrowTab::rebuild() {
    // takeAt hands the layout item over to the caller, so the item is deleted here. Its widget
    // belongs to the content widget instead and goes through deleteLater, which lets a signal
    // handler still running on that widget finish first. The closing stretch is an item without a
    // widget, hence the null check.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (!m_loan)
        return;
    QWidget* content = m_column->parentWidget();
    m_column->addWidget(makeBanner(content));
    m_column->addWidget(makeTiles(content));
    if (!escrowSummaryOf(*m_loan).combinedEscrowYears.empty())
        m_column->addWidget(makeInflationChart(content));
    m_column->addWidget(makeRecordsCard(content));
    if (m_loan->equitySnapshot && m_loan->equitySnapshot->linkedAssetAccount)
        m_column->addWidget(
            makeValuationCard(*m_loan->equitySnapshot->linkedAssetAccount, *m_loan->equitySnapshot, content));
    // Takes up the spare height so that the cards stay together at the top when they are shorter
    // than the window.
    m_column->addStretch();
}

// Shows the state, headline and detail that escrowBanner works out from the summary, and picks the
// buttons by state. The warning flag and the state are separate values: the first sets a property
// on the card, the second chooses headline tint and actions. A headline in the setUp state keeps
// its default colour.
QWidget* PropertyEscrowTab::makeBanner(QWidget* parent) {
    const ledra::EscrowIntelligenceSummary summary = escrowSummaryOf(*m_loan);
    const EscrowBanner banner = escrowBanner(summary, currency(), escrowSyncChangesTerms(*m_loan));
    auto* card = new LoanCard(parent, 14, 12);
    card->setObjectName(QStringLiteral("escrowHealthBanner"));
    if (banner.warning)
        card->setProperty("warning", true);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(banner.state == EscrowBanner::State::shortage ? 3 : 2);
    QLabel* headline = makeHeadline(banner.headline, QStringLiteral("bannerHeadline"), card);
    headline->setWordWrap(true);
    if (banner.state == EscrowBanner::State::shortage)
        applyTint(headline, LoanTint::orange);
    else if (banner.state == EscrowBanner::State::onTrack)
        applyTint(headline, LoanTint::green);
    texts->addWidget(headline);
    QLabel* detail = makeCaptionText(banner.detail, QStringLiteral("bannerDetail"), card);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    switch (banner.state) {
    // Offers the three ways to enter data: forms, a scanned bill or typing. They call the same
    // slots as the buttons above the records table but have their own object names, so both sets
    // can be told apart when they are on screen together.
    case EscrowBanner::State::setUp: {
        QPushButton* forms =
            makeActionButton(m_state, QStringLiteral("Import Form 1098s…"), QStringLiteral("importForm1098Button"),
                             QStringLiteral("edit-copy"), card);
        connect(forms, &QPushButton::clicked, this, &PropertyEscrowTab::importForm1098s);
        row->addWidget(forms);
        QPushButton* scan = makeActionButton(m_state, QStringLiteral("Scan Bill (PDF / Photo)"),
                                             QStringLiteral("scanBillButton"), QStringLiteral("scanner"), card);
        connect(scan, &QPushButton::clicked, this, &PropertyEscrowTab::pickAndScanBill);
        row->addWidget(scan);
        QPushButton* add = makeActionButton(m_state, QStringLiteral("Add / Backfill Year"), QStringLiteral("addYearButton"),
                                            QStringLiteral("list-add"), card);
        connect(add, &QPushButton::clicked, this, [this] { (void)addOrBackfillYear(); });
        row->addWidget(add);
        break;
    }
    // A shortage offers the sync unconditionally, while the onTrack state below offers it only
    // when offersExactSync is set. Both buttons run syncEscrow and differ in wording and object
    // name.
    case EscrowBanner::State::shortage: {
        QPushButton* sync = makeActionButton(m_state, QStringLiteral("Sync Loan Escrow"), QStringLiteral("syncEscrowButton"),
                                             QStringLiteral("view-refresh"), card);
        connect(sync, &QPushButton::clicked, this, &PropertyEscrowTab::syncEscrow);
        row->addWidget(sync);
        break;
    }
    case EscrowBanner::State::onTrack:
        if (banner.offersExactSync) {
            QPushButton* sync =
                makeActionButton(m_state, QStringLiteral("Sync to Exact Required"), QStringLiteral("syncExactButton"),
                                 QStringLiteral("view-refresh"), card);
            connect(sync, &QPushButton::clicked, this, &PropertyEscrowTab::syncEscrow);
            row->addWidget(sync);
        }
        break;
    }
    card->body()->addLayout(row);
    return card;
}

// Lays the tiles out in one row. Each column gets the same stretch factor, so spare width is
// shared equally however many tiles escrowTiles returns.
QWidget* PropertyEscrowTab::makeTiles(QWidget* parent) {
    auto* tiles = new QWidget(parent);
    tiles->setObjectName(QStringLiteral("escrowTiles"));
    auto* grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(14);
    int column = 0;
    for (const LoanKPI& kpi : escrowTiles(escrowSummaryOf(*m_loan), currency())) {
        grid->addWidget(new LoanKPITile(kpi, tiles), 0, column);
        // The increment comes after the column has been used, so this stretches the column just
        // filled: the first tile goes into column 0, column 0 gets stretch 1, and the next tile
        // goes into column 1.
        grid->setColumnStretch(column++, 1);
    }
    return tiles;
}

// Draws grouped bars with one group per tax year and one bar per kind of cost, then, for two or
// more years, a strip of cards with the yearly totals. rebuild calls this only when there is at
// least one combined year.
QWidget* PropertyEscrowTab::makeInflationChart(QWidget* parent) {
    // A local copy that has to live for the whole method: years refers into it, and the pointers
    // collected in charted point at its elements.
    const ledra::EscrowIntelligenceSummary summary = escrowSummaryOf(*m_loan);
    const std::vector<ledra::CombinedEscrowYearPoint>& years = summary.combinedEscrowYears;
    auto* card = new LoanCard(parent);
    card->setObjectName(QStringLiteral("escrowInflationChart"));
    card->body()->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(makeHeadline(QStringLiteral("Annual Property Taxes, Insurance & HOA Over Time"),
                                   QStringLiteral("chartTitle"), card));
    titles->addWidget(makeCaptionText(
        QStringLiteral("Visualizes year-over-year escalation in escrow & non-mortgage ownership costs."),
        QStringLiteral("chartSubtitle"), card));
    header->addLayout(titles);
    header->addStretch();

    // The pointer to member lets the same loops serve four amounts: point.*series.amount reads
    // propertyTaxAnnual for the first entry and hoaAnnual for the last. A further kind of cost
    // needs one more entry here and a larger array size.
    struct Series {
        QString name;
        LoanTint tint;
        MoneyAmount ledra::CombinedEscrowYearPoint::*amount;
        bool alwaysInLegend;
    };
    const std::array<Series, 4> kinds = {{
        {QStringLiteral("Property Tax"), LoanTint::blue, &ledra::CombinedEscrowYearPoint::propertyTaxAnnual, true},
        {QStringLiteral("Insurance"), LoanTint::purple, &ledra::CombinedEscrowYearPoint::insuranceAnnual, true},
        {QStringLiteral("Escrow Shortage"), LoanTint::orange, &ledra::CombinedEscrowYearPoint::shortageAnnual, false},
        {QStringLiteral("HOA"), LoanTint::teal, &ledra::CombinedEscrowYearPoint::hoaAnnual, false},
    }};
    auto anyPositive = [&](const Series& series) {
        return std::any_of(years.begin(), years.end(), [&](const ledra::CombinedEscrowYearPoint& point) {
            return (point.*series.amount).isPositive();
        });
    };
    auto* legend = new QHBoxLayout;
    legend->setSpacing(12);
    // Tax and insurance are listed even when no year has an amount for them; shortage and HOA need
    // at least one year above zero. With tax of 5000 in one year and nothing else, the legend
    // names Property Tax and Insurance, while the chart below gets a single bar set for tax.
    for (const Series& series : kinds)
        if (series.alwaysInLegend || anyPositive(series))
            legend->addWidget(makeLegendDot(tintColor(series.tint, palette()), series.name, card));
    header->addLayout(legend);
    card->body()->addLayout(header);

    // A year none of whose four amounts is above zero has no group on the axis.
    std::vector<const ledra::CombinedEscrowYearPoint*> charted;
    // Collects the years that get a place on the axis. If 2021 is all zeros and 2022 and 2023 have
    // costs, charted holds two entries, so every bar set gets two values and the axis two labels.
    for (const ledra::CombinedEscrowYearPoint& point : years)
        if (std::any_of(kinds.begin(), kinds.end(), [&](const Series& s) { return (point.*s.amount).isPositive(); }))
            charted.push_back(&point);
    auto* chart = new QChart;
    auto* bars = new QBarSeries(chart);
    double maxY = 0;
    for (const Series& series : kinds) {
        // A kind without a positive amount in any year gets no bar set, since an empty set would
        // still reserve width in every group.
        if (!anyPositive(series))
            continue;
        auto* set = new QBarSet(series.name, bars);
        set->setBrush(gradientOf(tintColor(series.tint, palette())));
        set->setPen(Qt::NoPen);
        for (const ledra::CombinedEscrowYearPoint* point : charted) {
            const MoneyAmount amount = point->*series.amount;
            // Bars are matched to years by position, so a year without this cost adds 0.0 rather
            // than being skipped; skipping it would move the later values one year to the left.
            // Amounts below zero are also drawn as 0. For insurance of 0 in 2022 and 1200 in 2023,
            // the set holds 0 and 1200.
            const double value = amount.isPositive() ? chartUnits(amount) : 0.0;
            maxY = std::max(maxY, value);
            *set << value;
        }
        bars->append(set);
    }
    chart->addSeries(bars);
    // Must walk charted in the same order as the bar sets above, because the category at index i
    // labels the values at index i.
    QStringList taxYears;
    for (const ledra::CombinedEscrowYearPoint* point : charted)
        taxYears << QString::number(point->taxYear);
    QBarCategoryAxis* xAxis = makeCategoryAxis(taxYears, chart);
    const AxisLabelStyle dollars = moneyAxisStyle(QStringLiteral("USD"));
    QCategoryAxis* yAxis = makeValueAxis(0, maxY, dollars, chart);
    // The axes have to be on the chart before the series can attach to them, and the series itself
    // was added above. The chart owns both from then on.
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    bars->attachAxis(xAxis);
    bars->attachAxis(yAxis);
    nameSeries(chart, QStringLiteral("Escrow Costs by Year"));
    showValueToolTips(chart, dollars, {});
    QChartView* view = makeChartView(chart, 220, card);
    view->setObjectName(QStringLiteral("escrowBarChart"));
    card->body()->addWidget(view);

    // One year alone has nothing to be compared with, so the strip starts at two. It walks all
    // years, not charted, so a year left off the bars still has its card here.
    if (years.size() >= 2) {
        auto* strip = new QScrollArea(card);
        strip->setObjectName(QStringLiteral("escrowYearStrip"));
        strip->setFrameShape(QFrame::NoFrame);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setWidgetResizable(true);
        auto* cards = new QWidget(strip);
        auto* row = new QHBoxLayout(cards);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (const ledra::CombinedEscrowYearPoint& point : years) {
            auto* yearCard = new LoanCard(cards, 6, 8);
            yearCard->setObjectName(QStringLiteral("escrowYearCard"));
            auto* top = new QHBoxLayout;
            top->setSpacing(6);
            top->addWidget(makeHeadline(QString::number(point.taxYear), QStringLiteral("yearLabel"), yearCard));
            // A year without a year-over-year figure gets no chip. A rise is orange; no change or
            // a fall is green, so exactly 0 percent shows green.
            if (point.yearOverYearEscrowPercent) {
                QLabel* chip = makeCaptionText(signedPercentText(*point.yearOverYearEscrowPercent, QStringLiteral("%")),
                                               QStringLiteral("yearChip"), yearCard, 0.8, false);
                applyTint(chip, *point.yearOverYearEscrowPercent > 0 ? LoanTint::orange : LoanTint::green);
                top->addWidget(chip);
            }
            yearCard->body()->addLayout(top);
            yearCard->body()->addWidget(
                makeCaptionText(loantext::money(point.totalEscrowAnnual, currency()) + QStringLiteral("/yr"),
                                QStringLiteral("yearTotal"), yearCard, 0.85, false));
            yearCard->body()->addWidget(
                makeCaptionText(loantext::money(point.totalMonthlyEscrow, currency()) + QStringLiteral("/mo escrow"),
                                QStringLiteral("yearMonthly"), yearCard, 0.8));
            row->addWidget(yearCard);
        }
        row->addStretch();
        strip->setWidget(cards);
        // Has to follow the loop and setWidget, because the height comes from the size hint of the
        // finished row of cards. The 4 extra pixels are slack beyond that hint.
        strip->setFixedHeight(cards->sizeHint().height() + 4);
        card->body()->addWidget(strip);
    }
    return card;
}

// Lists the cost records in the order of the summary, with the entry buttons above them. With no
// records it returns early with a hint in place of the table, and the buttons remain available.
QWidget* PropertyEscrowTab::makeRecordsCard(QWidget* parent) {
    const ledra::EscrowIntelligenceSummary summary = escrowSummaryOf(*m_loan);
    auto* card = new LoanCard(parent);
    card->setObjectName(QStringLiteral("recordsTableCard"));
    card->body()->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        makeHeadline(QStringLiteral("Property Tax, Insurance & HOA History"), QStringLiteral("recordsTitle"), card));
    QLabel* subtitle = makeCaptionText(QStringLiteral("Double-click any row to edit or open its attached county tax "
                                                      "bill / insurance declaration."),
                                       QStringLiteral("recordsSubtitle"), card);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    // The three actions wrap under one another on a narrow window.
    auto* actions = new QWidget(card);
    auto* actionFlow = new FlowLayout(actions, 8, 6);
    header->addWidget(actions, 0, Qt::AlignTop);
    QPushButton* forms =
        makeActionButton(m_state, QStringLiteral("Import Form 1098s…"), QStringLiteral("tableImportForm1098Button"),
                         QStringLiteral("edit-copy"), card);
    connect(forms, &QPushButton::clicked, this, &PropertyEscrowTab::importForm1098s);
    actionFlow->addWidget(forms);
    QPushButton* scan = makeActionButton(m_state, QStringLiteral("Scan Bill (PDF / Photo)"),
                                         QStringLiteral("tableScanBillButton"), QStringLiteral("scanner"), card);
    connect(scan, &QPushButton::clicked, this, &PropertyEscrowTab::pickAndScanBill);
    actionFlow->addWidget(scan);
    QPushButton* add = makeActionButton(m_state, QStringLiteral("Add / Backfill Year"), QStringLiteral("tableAddYearButton"),
                                        QStringLiteral("list-add"), card);
    connect(add, &QPushButton::clicked, this, [this] { (void)addOrBackfillYear(); });
    actionFlow->addWidget(add);
    card->body()->addLayout(header);

    if (summary.records.empty()) {
        auto* empty = new QWidget(card);
        empty->setObjectName(QStringLiteral("recordsEmptyState"));
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 24, 0, 24);
        column->setSpacing(6);
        QLabel* first = makePlainLabel(QStringLiteral("No property tax or insurance records logged yet."),
                                       QStringLiteral("recordsEmptyLabel"), empty);
        first->setAlignment(Qt::AlignCenter);
        applyTint(first, LoanTint::secondary);
        column->addWidget(first);
        QLabel* second =
            makeCaptionText(QStringLiteral("Backfill 2–5 prior years of property tax bills to visualize tax "
                                           "inflation and verify your monthly escrow."),
                            QStringLiteral("recordsEmptyDescription"), empty);
        second->setAlignment(Qt::AlignCenter);
        second->setWordWrap(true);
        column->addWidget(second);
        card->body()->addWidget(empty);
        return card;
    }

    const QStringList headers = {QStringLiteral("Year"),
                                 QStringLiteral("Type"),
                                 QStringLiteral("County / Provider & Parcel / Policy"),
                                 QStringLiteral("Annual"),
                                 QStringLiteral("Monthly (/12)"),
                                 QStringLiteral("Escrow"),
                                 QStringLiteral("File")};
    auto* table = new QTableWidget(static_cast<int>(summary.records.size()), static_cast<int>(headers.size()), card);
    table->setObjectName(QStringLiteral("costRecordsTable"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    // Turns off the cell editor, which a double-click would otherwise open in an editable item;
    // here the double-click opens the record sheet.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table emits customContextMenuRequested only under this policy; the handler further down
    // depends on it.
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* columns = table->horizontalHeader();
    // A width of 0 marks the column that stretches, here index 2 with the provider and its detail
    // line. The other six keep their pixel widths. The entries must match headers in number and
    // order.
    const std::array<int, 7> widths = {56, 170, 0, 104, 100, 66, 60};
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        if (widths[static_cast<size_t>(c)] == 0)
            columns->setSectionResizeMode(c, QHeaderView::Stretch);
        else
            table->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    }
    const QString code = currency();
    // Row r shows records[r], and the double-click and menu handlers use the row number as an
    // index in the same way. The table is therefore left unsortable; letting the user reorder rows
    // would make those handlers act on a different record.
    for (int r = 0; r < static_cast<int>(summary.records.size()); ++r) {
        const ledra::PropertyCostRecord& record = summary.records[static_cast<size_t>(r)];
        auto cell = [&](int c, const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(alignment);
            table->setItem(r, c, item);
            return item;
        };
        cell(0, QString::number(record.taxYear));
        cell(1, ledra::displayName(record.costType));
        const QString detail = costRecordDetail(record, code);
        const QString provider = record.providerName.value_or(QStringLiteral("—"));
        // The detail goes on a second line of the same cell, which is why the rows are resized to
        // their contents once the table is filled. A record without a provider shows a dash on the
        // first line.
        cell(2, detail.isEmpty() ? provider : provider + QLatin1Char('\n') + detail);
        cell(3, loantext::money(record.annualAmount, code), Qt::AlignRight | Qt::AlignVCenter);
        cell(4, loantext::money(record.monthlyEquivalent(), code), Qt::AlignRight | Qt::AlignVCenter);
        const EscrowBadge badge = escrowBadge(record);
        QTableWidgetItem* badgeItem = cell(5, badge.text, Qt::AlignCenter);
        badgeItem->setForeground(tintColor(badge.tint, table->palette()));
        // The attached ids come from the observation, not from the loan summary, so a newly
        // attached file shows its button after the rebuild which that observation starts.
        if (m_attachedRecordIds.contains(record.id)) {
            auto* open = new QToolButton(table);
            open->setObjectName(QStringLiteral("openAttachmentButton"));
            // The icon theme's paperclip; where the theme has none, a word the fonts can show.
            open->setIcon(QIcon::fromTheme(QStringLiteral("mail-attachment")));
            if (open->icon().isNull())
                open->setText(QStringLiteral("Open"));
            open->setAutoRaise(true);
            open->setToolTip(QStringLiteral("Open attached bill PDF or photo in Default Viewer"));
            // Captures the record by value, because the reference points into summary, which is
            // gone when this method returns.
            connect(open, &QToolButton::clicked, this, [this, record] { openFirstAttachment(record); });
            table->setCellWidget(r, 6, open);
        } else {
            cell(6, QStringLiteral("—"), Qt::AlignCenter);
        }
    }
    // Row heights must be settled before they are summed. The table is then fixed at its full
    // height, so the tab scrolls as a whole instead of the table scrolling inside it. With a
    // header of 24, a frame of 1 and three rows of 40, the sum is 24 + 2 + 120, plus 4 of slack,
    // giving 150.
    table->resizeRowsToContents();
    int height = columns->height() + 2 * table->frameWidth();
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    table->setFixedHeight(height + 4);
    // A copy for the two handlers below, which run long after summary has been destroyed. It is
    // the same list the rows were made from, so row numbers stay valid even if m_loan has changed
    // since.
    const std::vector<ledra::PropertyCostRecord> records = summary.records;
    connect(table, &QTableWidget::cellDoubleClicked, this, [this, records](int row, int) {
        if (row >= 0 && row < static_cast<int>(records.size()))
            (void)editRecord(records[static_cast<size_t>(row)]);
    });
    connect(table, &QWidget::customContextMenuRequested, this, [this, table, records](const QPoint& at) {
        // For a table the requested point is in viewport coordinates, which is what rowAt expects
        // and why the menu is placed through the viewport's mapToGlobal. A point below the last
        // row gives -1, and no menu appears.
        const int row = table->rowAt(at.y());
        if (row < 0 || row >= static_cast<int>(records.size()))
            return;
        const ledra::PropertyCostRecord record = records[static_cast<size_t>(row)];
        QMenu menu(table);
        menu.addAction(QStringLiteral("Edit Record…"), this, [this, record] { (void)editRecord(record); });
        if (m_attachedRecordIds.contains(record.id))
            menu.addAction(QStringLiteral("Open Attached Bill in Default Viewer"), this,
                           [this, record] { openFirstAttachment(record); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Delete Record"), this, [this, id = record.id] { deleteRecord(id); });
        // exec blocks until the menu closes, so the menu can live on the stack. The actions hold
        // their own copies of the record or its id.
        menu.exec(table->viewport()->mapToGlobal(at));
    });
    card->body()->addWidget(table);
    return card;
}

// Shows the value history of the linked asset: a chart once there are two valuations, and below it
// a row for each one, newest first. asset and equity refer into m_loan, so the handlers connected
// here copy what they need.
QWidget* PropertyEscrowTab::makeValuationCard(const ledra::Account& asset, const ledra::AssetEquitySnapshot& equity,
                                              QWidget* parent) {
    auto* card = new LoanCard(parent);
    card->setObjectName(QStringLiteral("valuationHistoryCard"));
    card->body()->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // A title naming an asset of a long name shortens with an ellipsis.
    auto* title = new NameLabel(valuationHistoryTitle(asset), card);
    title->setObjectName(QStringLiteral("valuationTitle"));
    styleAsHeadline(title);
    titles->addWidget(title);
    titles->addWidget(
        makeCaptionText(valuationHistorySubtitle(equity, currency()), QStringLiteral("valuationSubtitle"), card));
    header->addLayout(titles);
    header->addStretch();
    QPushButton* log = makeActionButton(m_state, QStringLiteral("Log Valuation"), QStringLiteral("logValuationButton"),
                                        QStringLiteral("office-chart-line"), card);
    // Passes the property value of this snapshot along with the asset. The check matters because
    // calling an empty std::function throws.
    connect(log, &QPushButton::clicked, this, [this, asset, value = equity.currentPropertyValue] {
        if (m_onLogValuation)
            m_onLogValuation(asset, value);
    });
    header->addWidget(log);
    card->body()->addLayout(header);

    const std::vector<ledra::AssetValuation>& valuations = equity.valuations;
    // A single valuation has no span to draw, so it appears just as a row below. The code relies
    // on the valuations being in ascending date order: the first and last become the ends of the
    // date axis, and the rows walk the list backwards.
    if (valuations.size() >= 2) {
        auto* chart = new QChart;
        auto* line = new QLineSeries(chart);
        auto* lower = new QLineSeries(chart);
        auto* points = new QScatterSeries(chart);
        const QColor green = tintColor(LoanTint::green, palette());
        double maxY = 0;
        for (const ledra::AssetValuation& valuation : valuations) {
            const double y = chartUnits(valuation.marketValue);
            line->append(noonOf(valuation.valuationDate), y);
            // Baseline at zero with the same x values as the value line. The area series fills the
            // space between the two, so they need to cover the same dates.
            lower->append(noonOf(valuation.valuationDate), 0);
            points->append(noonOf(valuation.valuationDate), y);
            maxY = std::max(maxY, y);
        }
        // line and lower serve as the edges of the area and are not added to the chart as series
        // of their own. They were created with the chart as parent, so they live as long as it
        // does.
        auto* area = new QAreaSeries(line, lower);
        QLinearGradient gradient(QPointF(0, 0), QPointF(0, 1));
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        QColor top = green, bottom = green;
        top.setAlphaF(0.24);
        bottom.setAlphaF(0.02);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        area->setBrush(gradient);
        area->setPen(QPen(green, 2));
        points->setColor(green);
        points->setBorderColor(green);
        points->setMarkerSize(7);
        chart->addSeries(area);
        // Added after the area so that the dots are drawn over the fill.
        chart->addSeries(points);
        QCategoryAxis* xAxis =
            makeDateAxis(valuations.front().valuationDate, valuations.back().valuationDate, chart);
        const AxisLabelStyle dollars = moneyAxisStyle(QStringLiteral("USD"));
        QCategoryAxis* yAxis = makeValueAxis(0, maxY, dollars, chart);
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);
        // Both series need both axes; one left unattached would be scaled on its own and the dots
        // would no longer sit on the line.
        for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{area, points}) {
            series->attachAxis(xAxis);
            series->attachAxis(yAxis);
        }
        // The dots mark the same values as the area, so only the area is named in the legend.
        leaveOutOfLegend(chart, points);
        area->setName(QStringLiteral("Market Value"));
        nameSeries(chart, QStringLiteral("Market Value"));
        showValueToolTips(chart, dollars, dayPlaceText());
        QChartView* view = makeChartView(chart, 170, card);
        view->setObjectName(QStringLiteral("valuationChart"));
        card->body()->addWidget(view);
    }
    // Walks the list from its end, which puts the latest valuation on top. A valuation without a
    // source shows the word Valuation, and one without notes has no note label.
    for (auto it = valuations.rbegin(); it != valuations.rend(); ++it) {
        const ledra::AssetValuation& valuation = *it;
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("valuationRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        QLabel* date = makePlainLabel(valuation.valuationDate.formattedShort(), QStringLiteral("valuationDate"), row);
        date->setFixedWidth(120);
        line->addWidget(date);
        QLabel* source = makePlainLabel(valuation.source.value_or(QStringLiteral("Valuation")),
                                        QStringLiteral("valuationSource"), row);
        applyTint(source, LoanTint::secondary);
        line->addWidget(source);
        if (valuation.notes)
            line->addWidget(
                makeCaptionText(QStringLiteral("• ") + *valuation.notes, QStringLiteral("valuationNote"), row));
        line->addStretch();
        line->addWidget(
            makeHeadline(loantext::money(valuation.marketValue, currency()), QStringLiteral("valuationAmount"), row));
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("deleteValuationButton"));
        remove->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
        remove->setText(QStringLiteral("Delete"));
        remove->setAutoRaise(true);
        remove->setToolTip(QStringLiteral("Delete valuation snapshot"));
        markWritesVault(m_state, remove);
        // Captures just the id by value, since the valuation belongs to m_loan and a later setLoan
        // replaces it while the button may still exist.
        connect(remove, &QToolButton::clicked, this, [this, id = valuation.id] { deleteValuation(id); });
        line->addWidget(remove);
        card->body()->addWidget(row);
        card->body()->addWidget(makeDivider(card));
    }
    return card;
}

// Asks AppState for the document workbench instead of opening a dialog here. The payload carries
// the loan's account id and the document kind as an integer, so whoever reads mode has to convert
// it back to a MortgageDocumentKind.
void PropertyEscrowTab::importForm1098s() {
    if (!m_loan)
        return;
    SheetPayload payload = SheetPayload::forAccount(m_loan->account.id);
    payload.mode = static_cast<int>(ledra::MortgageDocumentKind::form1098);
    m_state.requestSheet(AppSheet::mortgageDocumentWorkbench, payload);
}

void PropertyEscrowTab::pickAndScanBill() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select Property Tax Bill or Homeowners Insurance PDF / Photo"), QString(),
        QStringLiteral("Bills (*.pdf *.png *.jpg *.jpeg *.heic *.tif *.tiff)"));
    // A cancelled dialog returns an empty path, and no sheet is opened then. The returned sheet
    // pointer is not needed, as the sheet deletes itself on closing.
    if (!path.isEmpty())
        (void)scanBill(path);
}

// The three openers below differ in what they pass on: adding gives neither record nor path,
// scanning gives a path, and editing gives a record. No caller gives both.
QDialog* PropertyEscrowTab::addOrBackfillYear() { return openRecordSheet(std::nullopt, std::nullopt); }

QDialog* PropertyEscrowTab::scanBill(const QString& path) { return openRecordSheet(std::nullopt, path); }

QDialog* PropertyEscrowTab::editRecord(const ledra::PropertyCostRecord& record) {
    return openRecordSheet(record, std::nullopt);
}

// Opens the sheet and returns at once, without waiting for the user. The result is null when no
// loan is set. Otherwise the pointer is good only until the sheet closes, because WA_DeleteOnClose
// destroys it then.
QDialog* PropertyEscrowTab::openRecordSheet(const std::optional<ledra::PropertyCostRecord>& existing,
                                            const std::optional<QString>& scannedPath) {
    if (!m_loan)
        return nullptr;
    // Worked out before the sheet exists, since the callback runs after this method has returned
    // and existing, a reference, may be gone. It chooses between the Saved and Updated messages.
    const bool isNew = !existing;
    auto* sheet = new PropertyCostRecordSheet(
        m_state, m_vault, currency(), m_loan->account.id, m_loan->terms.linkedAssetAccountId, existing,
        [this, isNew](PropertyCostRecordSheet::Outcome outcome) {
            if (outcome == PropertyCostRecordSheet::Outcome::deleted)
                m_state.showToast(QStringLiteral("Deleted property cost record"));
            else
                m_state.showToast(isNew ? QStringLiteral("Saved property cost record")
                                        : QStringLiteral("Updated property cost record"));
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    // Follows open, which does not block, so the sheet is already on screen while the file is read
    // in the background. The sheet was created without a record in this case, so the finished read
    // fills its form.
    if (scannedPath)
        sheet->scanFile(*scannedPath);
    return sheet;
}

// Lets the loan service work out the escrow from the records and store it. The message quotes the
// terms the service returned, not the figure in the banner, which still comes from the older
// summary. A failure is reported as a message and m_loan stays as it was.
void PropertyEscrowTab::syncEscrow() {
    if (!m_loan)
        return;
    try {
        const ledra::LoanTerms stored = m_vault.loans().syncLoanEscrowFromRecords(m_loan->account.id);
        m_state.showToast(QStringLiteral("Updated monthly escrow to ") +
                          loantext::money(stored.effectiveMonthlyEscrow(), currency()) + QStringLiteral("/mo"));
    } catch (const std::exception& error) {
        m_state.showToast(QStringLiteral("Error: ") + errorDescription(error));
    }
}

// Works from the id alone, so it needs no check of m_loan. The row stays in the table until a new
// summary arrives through setLoan, and if the service throws, the user sees the error text.
void PropertyEscrowTab::deleteRecord(const QString& id) {
    try {
        m_vault.loans().deletePropertyCostRecord(id);
        m_state.showToast(QStringLiteral("Deleted property cost record"));
    } catch (const std::exception& error) {
        m_state.showToast(QStringLiteral("Error: ") + errorDescription(error));
    }
}

// Unlike deleteRecord this shows a message only on failure; after a success the sign is the row
// missing from the next summary.
void PropertyEscrowTab::deleteValuation(const QString& id) {
    try {
        m_vault.loans().deleteAssetValuation(id);
    } catch (const std::exception& error) {
        m_state.showToast(QStringLiteral("Error: ") + errorDescription(error));
    }
}

// Fetches the attachments at the time of the click rather than keeping them with the row. If a
// record has several, the first in the returned order is opened.
void PropertyEscrowTab::openFirstAttachment(const ledra::PropertyCostRecord& record) {
    std::vector<ledra::DocumentAttachment> attachments;
    try {
        attachments = m_vault.attachments().fetchAttachments(ledra::AttachmentOwner::propertyCostRecord(record.id));
    } catch (const std::exception&) {
        // A failed fetch ends the action without a message, as does an empty list, which can occur
        // when the file was removed after the button was drawn.
        return;
    }
    if (!attachments.empty())
        m_state.openAttachmentInPreview(attachments.front());
}

} // namespace quillfen
