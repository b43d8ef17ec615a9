/*
 * Shows one security's price history in a dialog with a header readout, range tabs, a chart and a
 * row of figures. The vault's prices and trades go into m_model through reload, and refresh then
 * redraws every changing widget from that model, so actions change the model or the vault first
 * and redraw afterwards. A manual price is written to the vault and read back by the same reload.
 * A download runs on its own and can finish after the sheet is gone, so its callback works from
 * copies and a guarded pointer instead of the sheet itself.
 */
#include "Views/Investments/SecurityChartSheet.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Models/Values/DoubleMoney.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/DateField.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/TimeSeriesChartView.h"
#include "Views/Common/WriteControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quillfen {

namespace {

// Plain text is forced because QLabel otherwise guesses the format from the content, and a
// security name that looks like markup would be rendered instead of shown as typed.
QLabel* plainLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Builds the widgets from top to bottom, connects them, and calls reload last, because refresh
// uses nearly all of the widgets without checking that they exist.
SecurityChartSheet::SecurityChartSheet(AppState& state, ledra::LedraVault& vault, ledra::Security security,
                                       std::optional<ledra::HoldingPosition> holding, QWidget* parent)
    : SheetFrame(parent), m_state(state), m_vault(vault), m_security(std::move(security)) {
    setObjectName(QStringLiteral("securityChartSheet"));
    // Its choices only change what the chart shows.
    setAsksBeforeDiscarding(false);
    setWindowTitle(m_security.symbol);
    resize(720, 560);
    // The holding and the day are set once here and stay fixed while the sheet is open; reload
    // replaces only prices and trades.
    m_model.holding = std::move(holding);
    m_model.today = ledra::LocalDate::today();

    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    auto* symbol = plainLabel(m_security.symbol);
    QFont bold = symbol->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    symbol->setFont(bold);
    names->addWidget(symbol);
    names->addWidget(plainLabel(m_security.name));
    header->addLayout(names);
    header->addStretch();
    auto* readout = new QVBoxLayout;
    m_price = plainLabel();
    m_price->setObjectName(QStringLiteral("chartPrice"));
    m_change = plainLabel();
    m_change->setObjectName(QStringLiteral("chartChange"));
    m_date = plainLabel();
    readout->addWidget(m_price, 0, Qt::AlignRight);
    readout->addWidget(m_change, 0, Qt::AlignRight);
    readout->addWidget(m_date, 0, Qt::AlignRight);
    header->addLayout(readout);
    column->addLayout(header);

    auto* rangeRow = new QHBoxLayout;
    m_rangeBar = new QTabBar;
    m_rangeBar->setAccessibleName(QStringLiteral("Range"));
    // Tabs are added in the order of allChartTimeRanges(), so a tab's index is also the index of
    // its range in that list. The handler below and setRange both depend on this.
    for (ChartTimeRange range : allChartTimeRanges())
        m_rangeBar->addTab(rawValue(range));
    // currentChanged is not connected yet, so this selects a tab without calling setRange. The
    // model keeps its own initial range, which therefore has to be the one on the second tab.
    m_rangeBar->setCurrentIndex(1);
    rangeRow->addWidget(m_rangeBar);
    rangeRow->addStretch();
    m_downloadButton = new QPushButton;
    m_downloadButton->setObjectName(QStringLiteral("fetchHistoryButton"));
    // Inside a dialog Qt makes push buttons auto-default, and a focused one would then take the
    // Enter key from "Done".
    m_downloadButton->setAutoDefault(false);
    rangeRow->addWidget(m_downloadButton);
    column->addLayout(rangeRow);

    m_plotStack = new QStackedWidget;
    auto* empty = new EmptyStateView;
    empty->setContent(QStringLiteral("Add More Price Points for a Trend Line"), QStringLiteral("chart.xyaxis.line"),
                      QStringLiteral("Click \"Fetch History\" for public tickers, or record historical prices below "
                                     "for private/manual holdings."));
    m_chart = new TimeSeriesChartView;
    m_chart->setMinimumHeight(250);
    m_chart->setAxisStyle(moneyAxisStyle(m_security.currencyCode));
    m_chart->setSeriesNames(m_security.symbol + QStringLiteral(" Price"), QStringLiteral("Avg Cost"));
    // The order fixes the page numbers that refresh uses: 0 is the empty state and 1 is the chart.
    m_plotStack->addWidget(empty);
    m_plotStack->addWidget(m_chart);
    column->addWidget(m_plotStack, 1);
    m_stats = new QHBoxLayout;
    m_stats->setSpacing(16);
    column->addLayout(m_stats);

    auto* recordRow = new QHBoxLayout;
    recordRow->setSpacing(10);
    recordRow->addWidget(plainLabel(QStringLiteral("Record Price:")));
    m_quickDate = makeDateField(QStringLiteral("quickPriceDate"));
    m_quickDate->setFixedWidth(130);
    // Its price is recorded by its own button; "Done" only closes the sheet.
    m_quickDate->setSavedWithSheet(false);
    recordRow->addWidget(m_quickDate);
    m_quickPrice = new QLineEdit;
    m_quickPrice->setObjectName(QStringLiteral("quickPrice"));
    markUnreadableNumbers(m_quickPrice);
    m_quickPrice->setPlaceholderText(QStringLiteral("Price (e.g. 120.50)"));
    m_quickPrice->setFixedWidth(130);
    recordRow->addWidget(m_quickPrice);
    m_addPoint = new QPushButton(QStringLiteral("Add Point"));
    // The chart is read in a read-only window; the price typed here would be stored.
    markWritesVault(m_state, m_addPoint);
    m_addPoint->setAutoDefault(false);
    recordRow->addWidget(m_addPoint);
    recordRow->addStretch();
    column->addLayout(recordRow);
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setDefault(true);
    column->addWidget(makeSheetButtonBox(this, {{done, QDialogButtonBox::AcceptRole}}));

    // QTabBar reports -1 when it has no current tab, so the index is checked before it is used in
    // the list.
    connect(m_rangeBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(allChartTimeRanges().size()))
            setRange(allChartTimeRanges()[index]);
    });
    connect(m_downloadButton, &QPushButton::clicked, this, &SecurityChartSheet::downloadHistory);
    connect(m_addPoint, &QPushButton::clicked, this, &SecurityChartSheet::addManualPrice);
    // This tests only that the text reads as an amount; addManualPrice also requires it to be
    // positive.
    connect(m_quickPrice, &QLineEdit::textChanged, this, [this] {
        m_addPoint->setEnabled(readTypedAmount(m_quickPrice->text().trimmed()).has_value());
    });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // Moving over the chart runs a full refresh, which puts the hovered price, its date and its
    // change into the header.
    connect(m_chart, &TimeSeriesChartView::hoveredIndexChanged, this, [this] { refresh(); });
    // The field starts empty and has not sent textChanged, so the button's first state is set by
    // hand.
    m_addPoint->setEnabled(false);
    reload();
}

// Reached from the tab handler and from outside callers; both end with the model, the selected tab
// and the drawing on the same range.
void SecurityChartSheet::setRange(ChartTimeRange range) {
    m_model.range = range;
    if (m_rangeBar) {
        // The range tabs show a range chosen from code too.
        const auto& ranges = allChartTimeRanges();
        // Without the blocker, selecting another tab from code would send currentChanged and enter
        // this method a second time.
        QSignalBlocker blocker(m_rangeBar);
        m_rangeBar->setCurrentIndex(static_cast<int>(std::find(ranges.begin(), ranges.end(), range) - ranges.begin()));
    }
    refresh();
}

// Prices and trades are read in separate try blocks, so a failure in one still lets the other
// through. A failed read leaves its list empty, and the model is replaced with whatever was read.
void SecurityChartSheet::reload() {
    std::vector<ledra::SecurityPrice> prices;
    std::vector<ledra::InvestmentTransaction> trades;
    try {
        prices = m_vault.investments().fetchPrices(m_security.id);
    } catch (const std::exception&) {
    }
    try {
        trades = m_vault.investments().fetchTransactionsOfSecurity(m_security.id);
    } catch (const std::exception&) {
    }
    m_model.setData(std::move(prices), trades, m_security.id);
    refresh();
}

QString SecurityChartSheet::headerPriceText() const { return m_price->text(); }

// isHidden is used rather than !isVisible because a label also counts as not visible while the
// sheet itself has not been shown. This way the text can be read before then.
QString SecurityChartSheet::headerChangeText() const { return m_change->isHidden() ? QString() : m_change->text(); }

// Redraws from m_model, m_isDownloading and the chart's hover index, and reads nothing from the
// vault. It is cheap enough in dependencies to be called after any state change, but the state has
// to be set before the call.
void SecurityChartSheet::refresh() {
    const QString currency = m_security.currencyCode;
    const auto prices = m_model.filteredPrices();
    // With fewer than two prices the chart page is not shown, so an index it may still hold is
    // ignored.
    const auto hovered = prices.size() > 1 ? m_chart->hoveredIndex() : std::nullopt;
    const auto shown = m_model.displayedPrice(hovered);
    const auto change = m_model.periodChange(hovered);
    // A missing or zero change is not falling, so it takes the green colour, and only a negative
    // one turns red.
    const bool falling = change && change->amount.isNegative();
    m_price->setText(shown ? shown->price.formatted(currency, false, true) : QStringLiteral("No Price History"));
    m_change->setVisible(change.has_value());
    if (change) {
        m_change->setText(SecurityPriceChartModel::changeText(*change, currency));
        m_change->setStyleSheet(falling ? QStringLiteral("color: #d93a32;") : QStringLiteral("color: #2e9d48;"));
    }
    m_date->setVisible(shown.has_value());
    if (shown)
        m_date->setText(QStringLiteral("\u2022 ") + shown->date.formattedShort());
    // The label carries the same text as the selected range tab, so it has to be rebuilt when the
    // range changes as well as when a download starts or ends.
    m_downloadButton->setEnabled(!m_isDownloading);
    m_downloadButton->setText(m_isDownloading
                                  ? QStringLiteral("\u2026")
                                  : QStringLiteral("Fetch ") + rawValue(m_model.range) + QStringLiteral(" History"));

    // A line needs two points. With one price the empty page is shown, while the header above is
    // filled in either case.
    if (prices.size() > 1) {
        m_plotStack->setCurrentIndex(1);
        const auto bounds = m_model.bounds();
        m_chart->setValueRange(bounds.lower, bounds.upper);
        // Stays empty without a holding or with a cost that is not positive. Otherwise the same
        // value goes into every point, which gives a level cost line across the range.
        std::optional<double> average;
        if (m_model.holding && m_model.holding->averageCostPerShare().isPositive())
            average = ledra::DoubleMoney::units(m_model.holding->averageCostPerShare());
        const bool samePoints = m_chart->points().size() == prices.size() &&
                                std::equal(prices.begin(), prices.end(), m_chart->points().begin(),
                                           [](const auto& a, const auto& b) { return a.date == b.date; });
        if (!samePoints) {
            std::vector<TimeSeriesChartView::Point> points;
            // One point is made per filtered price and in the same order, so the chart's hover
            // index also fits the filtered prices that the model looks at.
            for (const auto& price : prices)
                points.push_back({price.date, ledra::DoubleMoney::units(price.price), average});
            m_chart->setPoints(std::move(points), falling ? QColor(0xd9, 0x3a, 0x32) : QColor(0x2e, 0x9d, 0x48));
            std::vector<TimeSeriesChartView::Marker> markers;
            // Trades without a positive share price are left out, since they have no height on the
            // price axis. Sales are orange and all other actions blue.
            for (const auto& trade : m_model.filteredTrades())
                if (trade.pricePerShare.isPositive())
                    markers.push_back({trade.date, ledra::DoubleMoney::units(trade.pricePerShare),
                                       trade.action == ledra::InvestmentAction::sell ? QColor(0xe0, 0x7b, 0x00)
                                                                                     : QColor(0x2f, 0x6f, 0xd8)});
            m_chart->setMarkers(markers);
        }
    } else {
        m_plotStack->setCurrentIndex(0);
    }

    // takeAt gives up only the layout item, so the widget is deleted separately. For the stretch
    // at the end widget() is null, and deleting null does nothing. Without this loop each refresh
    // would add another set of figures.
    while (QLayoutItem* item = m_stats->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto pill = [this](const QString& title, const QString& value) {
        auto* box = new QWidget;
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(plainLabel(title));
        lines->addWidget(plainLabel(value));
        m_stats->addWidget(box);
    };
    if (const auto low = m_model.periodLow())
        pill(QStringLiteral("Period Low"), low->formatted(currency, false, true));
    if (const auto high = m_model.periodHigh())
        pill(QStringLiteral("Period High"), high->formatted(currency, false, true));
    // These three figures need a position, so a security that is only watched shows at most the
    // period low and high.
    if (const auto& holding = m_model.holding) {
        pill(QStringLiteral("Your Shares"), holding->totalShares.formattedString());
        pill(QStringLiteral("Avg Cost"), holding->averageCostPerShare().formatted(currency, false, true));
        pill(QStringLiteral("Position Value"), holding->marketValue.formatted(currency));
    }
    // The stretch keeps the figures to the left. The loop above removed the previous one, so it is
    // added again each time.
    m_stats->addStretch();
}

// Checks the amount, then the date, then writes. Until the write succeeds the typed price stays in
// the field, so the user can correct it and try again.
void SecurityChartSheet::addManualPrice() {
    // The method is public and can be called without the button, so the amount is read and checked
    // again here.
    const auto amount = readTypedAmount(m_quickPrice->text().trimmed());
    if (!amount || !amount->isPositive())
        return;
    // A date the field refused is never recorded as the day it showed before.
    if (!m_quickDate->hasAcceptableDate()) {
        m_state.setErrorMessage(m_quickDate->refusalMessage());
        m_quickDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        (void)m_vault.investments().recordPrice(m_security.id, m_quickDate->date(), *amount, QStringLiteral("manual"));
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    // Clearing sends textChanged, which works out the button's state again. The amount was copied
    // earlier, so the toast can still show it.
    m_quickPrice->clear();
    reload();
    m_state.showToast(QStringLiteral("Recorded ") + m_security.symbol + QStringLiteral(" price ") +
                          amount->formatted(m_security.currencyCode, false, true),
                      false);
}

// Starts at most one download at a time for this sheet and returns at once; the result is handled
// in the callback below.
void SecurityChartSheet::downloadHistory() {
    if (m_isDownloading)
        return;
    // Set before refresh, which reads it to disable the button and show the ellipsis.
    m_isDownloading = true;
    refresh();
    // The callback may run after the sheet is destroyed, so it captures this pointer and the
    // symbol's copy instead of reaching through the sheet.
    AppState* state = &m_state;
    const QString symbol = m_security.symbol;
    // The outcome is reported even when the sheet closed meanwhile; only the redraw needs the sheet.
    QPointer<SecurityChartSheet> sheet(this);
    // A download that ends after its vault was replaced reports nothing about the new one.
    auto replaced = std::make_shared<bool>(false);
    // The connection belongs to the app state, so it keeps watching after the sheet closes. It is
    // kept in a shared pointer so that the callback can end it.
    auto watch = std::make_shared<QMetaObject::Connection>(
        connect(state, &AppState::vaultAboutToChange, state, [replaced] { *replaced = true; }));
    auto done = [state, symbol, sheet, replaced, watch](PriceHistoryDownloadOutcome outcome) {
        QObject::disconnect(*watch);
        if (sheet)
            sheet->m_isDownloading = false;
        // Checked before any message or reload, so a late result cannot show up against another
        // vault.
        if (*replaced)
            return;
        if (outcome.storageError) {
            state->setErrorMessage(*outcome.storageError);
        } else if (outcome.storedPoints <= 0) {
            state->showToast(SecurityPriceChartModel::noFeedToast(symbol), false);
        } else {
            if (sheet)
                sheet->reload();
            state->showToast(SecurityPriceChartModel::loadedToast(outcome.storedPoints, symbol), false);
        }
        // Runs after all three outcomes, because the error and no-data branches do not redraw and
        // the button would otherwise stay disabled.
        if (sheet)
            sheet->refresh();
    };
    if (!m_download) {
        // With no downloader set, an empty outcome is queued, so the callback runs from the event
        // loop after this method has returned.
        QMetaObject::invokeMethod(
            state, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    // The range text is worked out now, so switching tabs during the download does not change what
    // was asked for.
    m_download(m_vault, m_security, SecurityPriceChartModel::downloadRangeText(m_model.range), state, done);
}

} // namespace quillfen
