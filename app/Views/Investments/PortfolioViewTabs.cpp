/*
 * Builds and refills the holdings, activity, tax lots and allocation tabs, and carries out the
 * commands given from them. The build methods create the widgets and connect them; the refresh
 * methods then fill those widgets from the snapshot, the value history and the activity items the
 * view holds, and return early while their widgets do not exist. Table rows stand in the same
 * order as the vectors behind them, so a row number serves as an index and is checked against the
 * current vector before use. Commands write to the vault, put a failure in the app state's error
 * message, and on success go through afterWrite or reloadAuxiliary to bring the lists up to date.
 * The tax lots and allocation tabs are filled only while selected and are marked stale otherwise.
 */
#include "App/AppState.h"

#include "ViewModels/Common/DecimalNumberText.h"
#include "Models/Investments/AssetClass.h"
#include "Models/Investments/InvestmentAction.h"
#include "Models/Values/DoubleMoney.h"
#include "Models/Values/FixedDecimalText.h"
#include "Persistence/LedraVault.h"
#include "Services/Investments/InvestmentService.h"
#include "Services/Ledger/LedgerService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Investments/PortfolioActivitySelection.h"
#include "ViewModels/Investments/TaxLotTexts.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/DonutChart.h"
#include "Views/Common/EmptyStateView.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/TableColumnFit.h"
#include "Views/Common/TimeSeriesChartView.h"
#include "Views/Investments/PortfolioView.h"
#include "Views/Ledger/AccountsRegistration.h"
#include "Views/Common/WriteControls.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <tuple>

namespace quillfen {

namespace {

const QString kUSD = QStringLiteral("USD");
// The value chart's plot where the window has room (its legend stands beside it), and the least it
// is given on a short window so that the holdings below it show whole.
constexpr int kPlotHeight = 144;
constexpr int kLeastPlotHeight = 64;
constexpr int kLeastHoldingsShown = 3;
// The room above and below a holding's two lines.
constexpr int kRowPadding = 6;
// The column of the tax lots' and sales' ESPP badges, and the first of the figures that stand at
// the right of each table.
constexpr int kESPPColumn = 3;
constexpr int kLotValueColumn = 6;
constexpr int kSaleProceedsColumn = 4;
const QColor kGreen(0x2e, 0x9d, 0x48);
const QColor kRed(0xd9, 0x3a, 0x32);

// A QLabel guesses the format of its text by default, so a security or account name holding
// something like "<b>" could be drawn as markup. Fixing the format to plain text shows such a name
// as it was typed.
QLabel* plainLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The font is taken from the label and only made bold, so a heading keeps the family and size the
// application has set.
QLabel* heading(const QString& text) {
    auto* label = plainLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A read-only cell; shown data is plain text in a table item.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

QTableWidgetItem* amountCell(const QString& text) { return cell(text, Qt::AlignRight | Qt::AlignVCenter); }

// The table starts with a column for each header and no rows; the refresh methods set the row
// count. The last column is not stretched, because the widths are left to fitColumnsToTexts, which
// both users of this function call next.
QTableWidget* makeTable(const QStringList& headers) {
    auto* table = new QTableWidget(0, headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setStretchLastSection(false);
    return table;
}

// makeTable's look for a table whose rows come from a model.
QTableView* makeTableView(QAbstractItemModel* model) {
    // A view does not take ownership of the model it is given, so the caller must give the model a
    // parent of its own; buildTaxLotsTab makes the portfolio view the parent of both.
    auto* table = new QTableView;
    table->setModel(model);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setStretchLastSection(false);
    return table;
}

// The primary tint has no colour of its own and gives an invalid QColor. setTint and amountLotCell
// test for it beforehand, while refreshHistoryChart passes the result on to the chart as it is.
QColor tintColour(GainTint tint) {
    switch (tint) {
    case GainTint::green:
        return kGreen;
    case GainTint::red:
        return kRed;
    case GainTint::primary:
        break;
    }
    return {};
}

QColor badgeColour(TaxLotTexts::BadgeColour colour) {
    switch (colour) {
    case TaxLotTexts::BadgeColour::green:
        return kGreen;
    case TaxLotTexts::BadgeColour::orange:
        return QColor(0xe0, 0x7b, 0x00);
    case TaxLotTexts::BadgeColour::purple:
        return QColor(0x8e, 0x44, 0xad);
    case TaxLotTexts::BadgeColour::teal:
        return QColor(0x1a, 0x9c, 0x9c);
    }
    return {};
}

// For the primary tint the item is left without a foreground, so it keeps the table's normal text
// colour. Setting the invalid colour instead would give the item a brush of its own in place of
// that colour.
void setTint(QTableWidgetItem* item, GainTint tint) {
    if (tint != GainTint::primary)
        item->setForeground(tintColour(tint));
}

// One cell of the tax lots tab's tables: its text, its alignment and its colour, if any.
struct LotCell {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor foreground = {};
};

LotCell amountLotCell(QString text, GainTint tint = GainTint::primary) {
    return {std::move(text), Qt::AlignRight | Qt::AlignVCenter,
            tint == GainTint::primary ? QColor() : tintColour(tint)};
}

// The column numbers follow the header list given to the open lots model in buildTaxLotsTab, and
// widestRows has a switch with the same numbering. A column added, removed or moved has to change
// in all three places, and in kESPPColumn and kLotValueColumn where they are affected. The default
// case is column 7, the unrealized gain.
LotCell openLotCell(const ledra::OpenTaxLot& lot, int column) {
    switch (column) {
    case 0:
        return {lot.security.symbol};
    case 1:
        return {lot.acquiredDate.formattedShort()};
    case 2: {
        const auto term = TaxLotTexts::termBadge(lot.holdingTerm);
        return {term.text, Qt::AlignLeft | Qt::AlignVCenter, badgeColour(term.colour)};
    }
    case 3: {
        // A lot without a badge gives an empty cell, not a missing one. When no lot at all is from
        // a plan, refreshTaxLots hides the whole column.
        const auto espp = TaxLotTexts::lotESPPBadge(lot);
        return espp ? LotCell{espp->text, Qt::AlignLeft | Qt::AlignVCenter, badgeColour(espp->colour)} : LotCell{};
    }
    case 4:
        return amountLotCell(lot.remainingShares.formattedWithUnit());
    case 5: {
        // The basis is the first line and the savings, where the lot has any, a second one.
        // refreshTaxLots measures the same two lines, prefix included, to decide the row's height,
        // so a change to either text must be repeated there.
        QString basis = QStringLiteral("Basis ") + lot.costBasis.formatted(kUSD);
        if (const auto saved = TaxLotTexts::lotSavingsLine(lot))
            basis += u'\n' + *saved;
        return amountLotCell(std::move(basis));
    }
    case 6:
        return amountLotCell(lot.marketValue.formatted(kUSD));
    default:
        return amountLotCell(lot.unrealizedGain.formatted(kUSD, true), gainTint(lot.unrealizedGain));
    }
}

// The sales' counterpart of openLotCell, bound in the same way to the realized gains headers and
// to the second switch in widestRows. It has one column fewer, so its default case is column 6,
// the gain.
LotCell realizedGainCell(const ledra::RealizedGainEvent& sale, int column) {
    switch (column) {
    case 0:
        return {sale.security.symbol};
    case 1:
        return {sale.acquiredDate.formattedShort() + QStringLiteral(" \u2192 ") + sale.soldDate.formattedShort()};
    case 2: {
        const auto term = TaxLotTexts::termBadge(sale.term);
        return {term.text, Qt::AlignLeft | Qt::AlignVCenter, badgeColour(term.colour)};
    }
    case 3: {
        const auto espp = TaxLotTexts::saleESPPBadge(sale);
        return espp ? LotCell{espp->text, Qt::AlignLeft | Qt::AlignVCenter, badgeColour(espp->colour)} : LotCell{};
    }
    case 4:
        return amountLotCell(QStringLiteral("Proceeds ") + sale.proceeds.formatted(kUSD));
    case 5:
        return amountLotCell(TaxLotTexts::saleBasisLine(sale));
    default: {
        // The text and the tint come from the same displayed figure, so the colour cannot disagree
        // with the sign that is shown. widestRows measures this figure too.
        const auto shownGain = TaxLotTexts::displayedGain(sale);
        return amountLotCell(shownGain.formatted(kUSD, true), gainTint(shownGain));
    }
    }
}

// A raw value's size, the most negative one included.
std::uint64_t magnitude(std::int64_t raw) {
    // Negating the most negative 64-bit value would overflow, so one is added before the negation
    // and given back afterwards in unsigned arithmetic. For -5 this goes -4, 4, 5; for
    // -9223372036854775808 it goes through 9223372036854775807 and ends at 9223372036854775808,
    // which only the unsigned type can hold.
    return raw < 0 ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
}

// How many digits a whole number is written with.
int wholeDigits(std::uint64_t value) {
    // The count starts at one because zero is still written with a digit. For 1000 the loop
    // divides three times and the result is 4.
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// How many digits an amount shows to the cent.
int centDigits(ledra::MoneyAmount amount) {
    // Dividing by 100 takes the raw value to cents, with the rest rounded half up on the
    // magnitude. A raw 12345678 gives 123456 and a rest of 78, so 123457 and six digits. The sign,
    // the separators and any leading zeros are not counted, since the result is used only to
    // compare one amount with another.
    const std::uint64_t units = magnitude(amount.rawValue());
    return wholeDigits(units / 100 + (units % 100 >= 50 ? 1 : 0));
}

// How many digits a count of shares shows: its whole part and the fraction digits it keeps, as
// ShareQuantity::formattedString rounds them (to four places, or six where the count needs them).
int shareDigits(ledra::ShareQuantity shares) {
    // The divisors below are written out for this scale, so a change of scale stops the build here
    // instead of giving wrong counts.
    static_assert(ledra::ShareQuantity::kScale == 100'000'000);
    const std::int64_t raw = shares.rawValue();
    const std::uint64_t size = magnitude(raw);
    // A raw value divisible by 10000 has nothing beyond its fourth decimal place, so four places
    // hold it exactly; any other is rounded to six. For 12.5 shares, raw 1250000000, shown becomes
    // 125000: two whole digits and a fraction of 5000. For 1.23456789, raw 123456789, shown is
    // rounded up to 1234568: one whole digit and a fraction of 234568, seven digits in all.
    const bool fourPlaces = raw % 10000 == 0;
    const std::uint64_t dropped = fourPlaces ? 10'000 : 100;
    const std::uint64_t keptScale = fourPlaces ? 10'000 : 1'000'000;
    const std::uint64_t shown = size / dropped + (size % dropped >= dropped / 2 ? 1 : 0);
    const int digits = wholeDigits(shown / keptScale);
    std::uint64_t fraction = shown % keptScale;
    int fractionDigits = fourPlaces ? 4 : 6;
    // Trailing zeros are not shown, so they are taken off the count: the fraction 5000 of 12.5
    // shares ends as 5 with one digit left. For a whole number of shares the fraction is 0 and
    // stays divisible by ten, and it is the test on fractionDigits that ends the loop, with none
    // left.
    while (fractionDigits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --fractionDigits;
    }
    return digits + fractionDigits;
}

// How many of a short date's day and month take two digits.
int dateDigits(const ledra::LocalDate& date) { return (date.month >= 10 ? 1 : 0) + (date.day >= 10 ? 1 : 0); }

} // namespace

// The rows of one of the tax lots tab's tables, read from the snapshot the screen holds: the open
// lots or the realised sales. A large portfolio has thousands of each, so a cell's text is made
// when it is drawn rather than all of them whenever a snapshot arrives. The screen hands each new
// snapshot over (or none), so the model never reads one that has gone.
class TaxLotTableModel : public QAbstractTableModel {
public:
    enum class Rows { openLots, realizedGains };

    TaxLotTableModel(Rows rows, QStringList headers, QObject* parent)
        : QAbstractTableModel(parent), m_rows(rows), m_headers(std::move(headers)) {}

    // The pointer is borrowed, not copied, and null empties the table. The reset is needed even
    // when the address is the same as before, which is the usual case because the view's optional
    // keeps its value in place: without it the table would go on using the row count of the
    // earlier snapshot.
    void show(const ledra::PortfolioSnapshot* snapshot) {
        beginResetModel();
        m_snapshot = snapshot;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A valid parent means a question about the children of a cell, and a flat table has none.
        // Returning 0 without a snapshot also protects data and widestRows, which take their row
        // limit from here and read the snapshot only below it.
        if (parent.isValid() || !m_snapshot)
            return 0;
        return static_cast<int>(m_rows == Rows::openLots ? m_snapshot->openLots.size()
                                                         : m_snapshot->realizedGains.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
    }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // The rows whose texts are the widest of the column, found from the figures without making
    // every row's text: digits are of one width, so of the texts of one kind (a sign, a badge, a
    // line of the cell) the widest is the one with the most digits.
    std::vector<int> widestRows(int column) const {
        // For each kind of text, the row with the most digits so far.
        std::map<int, std::pair<int, int>> widest;
        // Declared outside the loop because offer captures it by reference and records whichever
        // row the loop has reached.
        int row = 0;
        // A kind groups texts that differ only in their digits; one with a minus sign or another
        // badge is measured apart. The first row of a kind is stored as it comes, and a later one
        // replaces it only with strictly more digits: counts of 5, 7 and 7 in rows 0, 1 and 2
        // leave row 1.
        const auto offer = [&](int kind, int digits) {
            auto [at, added] = widest.try_emplace(kind, row, digits);
            if (!added && digits > at->second.second)
                at->second = {row, digits};
        };
        const auto sign = [](ledra::MoneyAmount amount) { return amount.isNegative() ? 1 : 0; };
        const auto count = rowCount();
        for (row = 0; row < count; ++row) {
            if (m_rows == Rows::openLots) {
                const auto& lot = m_snapshot->openLots[static_cast<size_t>(row)];
                switch (column) {
                case 0:
                    offer(0, static_cast<int>(lot.security.symbol.size()));
                    break;
                case 1:
                    offer(0, dateDigits(lot.acquiredDate));
                    break;
                case 2:
                    // Each term is a kind without digits, so the first lot of every term present
                    // is offered and the widest badge is among the rows that get measured.
                    offer(static_cast<int>(lot.holdingTerm), 0);
                    break;
                case 3:
                    // Four kinds of badge text are kept apart: not from a plan, already
                    // qualifying, qualifying on a known date, and neither. A date adds its
                    // two-digit parts, so one in month 11 on day 12 counts 2 and beats one in
                    // month 3 on day 5, which counts 0.
                    offer(!lot.isESPP ? 0 : lot.esppIsQualifying ? 1 : lot.esppQualifyingDate ? 2 : 3,
                          lot.esppQualifyingDate ? dateDigits(*lot.esppQualifyingDate) : 0);
                    break;
                case 4:
                    // Exactly one share is a kind of its own, so that its row is measured too,
                    // whatever unit text goes with that count.
                    offer(lot.remainingShares.rawValue() == ledra::ShareQuantity::kScale ? 1 : 0,
                          shareDigits(lot.remainingShares));
                    break;
                case 5:
                    // The two lines of this cell are offered separately: the basis as kind 0 or 1
                    // by its sign, the savings as kind 2. A lot with a short basis can still set
                    // the column's width through its second line.
                    offer(sign(lot.costBasis), centDigits(lot.costBasis));
                    if (lot.isESPP)
                        offer(2, centDigits(lot.esppDiscountSavings));
                    break;
                case 6:
                    offer(sign(lot.marketValue), centDigits(lot.marketValue));
                    break;
                default:
                    offer(sign(lot.unrealizedGain), centDigits(lot.unrealizedGain));
                    break;
                }
            } else {
                const auto& sale = m_snapshot->realizedGains[static_cast<size_t>(row)];
                switch (column) {
                case 0:
                    offer(0, static_cast<int>(sale.security.symbol.size()));
                    break;
                case 1:
                    offer(0, dateDigits(sale.acquiredDate) + dateDigits(sale.soldDate));
                    break;
                case 2:
                    offer(static_cast<int>(sale.term), 0);
                    break;
                case 3:
                    offer(!sale.isESPP ? 0 : sale.esppIsQualifyingDisposition ? 1 : 2, 0);
                    break;
                case 4:
                    offer(sign(sale.proceeds), centDigits(sale.proceeds));
                    break;
                // Multiplying by 32 lets the first amount decide and the second break ties: a
                // 64-bit amount has at most 17 digits in cents, so the second count can never
                // reach 32. Digits of 6 and 4 give 196, which beats 5 and 9 with 169. Adjusted
                // lines use kinds 2 and 3, apart from the plain basis in 0 and 1, because their
                // text is built differently.
                case 5:
                    // The adjusted line holds two amounts: the basis's digits count first.
                    if (sale.isESPP && sale.esppForm8949BasisAdjustment > ledra::MoneyAmount::zero())
                        offer(2 + sign(sale.adjustedTaxCostBasis()), centDigits(sale.adjustedTaxCostBasis()) * 32 +
                                                                         centDigits(sale.esppForm8949BasisAdjustment));
                    else
                        offer(sign(sale.costBasis), centDigits(sale.costBasis));
                    break;
                default:
                    offer(sign(TaxLotTexts::displayedGain(sale)), centDigits(TaxLotTexts::displayedGain(sale)));
                    break;
                }
            }
        }
        // There is one row for each kind found, in the order of the kinds. A row that is widest
        // for two kinds, such as a lot's basis and its savings, appears twice, and an empty table
        // gives an empty list.
        std::vector<int> rows;
        for (const auto& [kind, found] : widest)
            rows.push_back(found.first);
        return rows;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // Other roles are turned away before a cell is made, because views ask for many roles for
        // each cell they draw. The row test also covers a model without a snapshot, whose row
        // count is 0. For each role that is answered the cell is built afresh, so no text is kept
        // between calls.
        if (!index.isValid() || index.row() >= rowCount() ||
            (role != Qt::DisplayRole && role != Qt::TextAlignmentRole && role != Qt::ForegroundRole))
            return {};
        const auto row = static_cast<size_t>(index.row());
        const LotCell cell = m_rows == Rows::openLots ? openLotCell(m_snapshot->openLots[row], index.column())
                                                      : realizedGainCell(m_snapshot->realizedGains[row], index.column());
        if (role == Qt::DisplayRole)
            return cell.text;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(cell.alignment);
        return cell.foreground.isValid() ? QVariant(QBrush(cell.foreground)) : QVariant();
    }

private:
    Rows m_rows;
    QStringList m_headers;
    const ledra::PortfolioSnapshot* m_snapshot = nullptr;
};

QWidget* PortfolioView::buildHoldingsTab() {
    m_holdingsStack = new QStackedWidget;
    auto* emptyPage = new QWidget;
    {
        auto* column = new QVBoxLayout(emptyPage);
        m_holdingsEmpty = new EmptyStateView;
        m_holdingsEmpty->setObjectName(QStringLiteral("holdingsEmptyState"));
        column->addWidget(m_holdingsEmpty, 1);
        m_holdingsEmptyButton = new QPushButton;
        m_holdingsEmptyButton->setObjectName(QStringLiteral("holdingsEmptyButton"));
        m_holdingsEmptyButton->setDefault(true);
        // It records a position, or makes the account to hold one.
        markWritesVault(m_state, m_holdingsEmptyButton);
        column->addWidget(m_holdingsEmptyButton, 0, Qt::AlignHCenter);
        column->addStretch();
        // The accounts are looked up again at the click, not remembered from the last refresh, so
        // the button follows the accounts as they are now: a new trade if there is one to hold it,
        // otherwise the sheet for a new investment account.
        connect(m_holdingsEmptyButton, &QPushButton::clicked, this, [this] {
            if (!investmentAccounts().empty()) {
                presentNewTrade();
                return;
            }
            m_state.requestSheet(AppSheet::newAccount, SheetPayload::withMode(NewAccountMode::investment));
        });
    }
    auto* listPage = new QWidget;
    {
        auto* column = new QVBoxLayout(listPage);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_chartCard = new QWidget;
        m_chartCard->setObjectName(QStringLiteral("portfolioChartCard"));
        auto* card = new QVBoxLayout(m_chartCard);
        card->setContentsMargins(18, 12, 18, 12);
        card->setSpacing(8);
        auto* top = new QHBoxLayout;
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(heading(QStringLiteral("Holdings Value vs. Cost Basis")));
        m_chartReadout = plainLabel();
        m_chartReadout->setObjectName(QStringLiteral("chartReadout"));
        titles->addWidget(m_chartReadout);
        top->addLayout(titles, 1);
        m_rangeBar = new QTabBar;
        m_rangeBar->setObjectName(QStringLiteral("chartRangePicker"));
        for (ChartTimeRange range : allChartTimeRanges())
            m_rangeBar->addTab(rawValue(range));
        // The tab is chosen before currentChanged is connected further down, so that filling the
        // bar does not call setChartRange while the tab is still being built.
        m_rangeBar->setCurrentIndex(1);
        top->addWidget(m_rangeBar);
        // Beside the range, it hides the chart and, the chart hidden, shows it again under its
        // heading: no row of its own between the chart and the holdings.
        m_chartToggle = new QPushButton;
        m_chartToggle->setObjectName(QStringLiteral("portfolioChartToggle"));
        m_chartToggle->setFlat(true);
        top->addWidget(m_chartToggle, 0, Qt::AlignTop);
        card->addLayout(top);
        m_chartStack = new QStackedWidget;
        auto* tooFew = plainLabel(QStringLiteral("Add or download quotes over multiple dates to plot your portfolio "
                                                 "growth curve."));
        tooFew->setAlignment(Qt::AlignCenter);
        tooFew->setMinimumHeight(80);
        m_chart = new TimeSeriesChartView;
        m_chart->setObjectName(QStringLiteral("portfolioValueChart"));
        // A short window takes its room from the plot, never from the labels under it.
        m_chart->setPlotHeights(kLeastPlotHeight, kPlotHeight);
        m_chart->setAxisStyle(moneyAxisStyle(kUSD));
        m_chart->setSeriesNames(QStringLiteral("Market Value"), QStringLiteral("Cost Basis"));
        // The order matters: refreshHistoryChart shows index 0, the hint, for fewer than two
        // points and index 1, the chart, from two on.
        m_chartStack->addWidget(tooFew);
        m_chartStack->addWidget(m_chart);
        card->addWidget(m_chartStack);
        // The chart keeps its height while the window leaves the table room for its first
        // holdings, and gives way to them on a short one; the table takes the rest.
        column->addWidget(m_chartCard);
        // The tabs were added in the order of allChartTimeRanges, so a tab's index is also the
        // index of its range. QTabBar reports -1 when it has no current tab, hence the lower
        // bound.
        connect(m_rangeBar, &QTabBar::currentChanged, this, [this](int index) {
            if (index >= 0 && index < static_cast<int>(allChartTimeRanges().size()))
                setChartRange(allChartTimeRanges()[index]);
        });
        // Moving the pointer over the chart reruns the whole refresh to change the readout, so
        // refreshHistoryChart must not hand the chart new points when nothing has changed.
        connect(m_chart, &TimeSeriesChartView::hoveredIndexChanged, this, [this] { refreshHistoryChart(); });

        connect(m_chartToggle, &QPushButton::clicked, this, [this] {
            m_showPortfolioChart = !m_showPortfolioChart;
            refreshHoldings();
        });

        m_holdingsTable = makeTable({QStringLiteral("Security"), QStringLiteral("Account"), QStringLiteral("Shares"),
                                     QStringLiteral("Price"), QStringLiteral("Cost Basis"),
                                     QStringLiteral("Market Value"), QStringLiteral("Unrealized Gain")});
        m_holdingsTable->setObjectName(QStringLiteral("holdingsTable"));
        // A row keeps its two lines: the names take the room the figures leave and elide in it.
        m_holdingsTable->setWordWrap(false);
        ColumnFit fit;
        fit.nameColumns = {0, 1};
        fitColumnsToTexts(m_holdingsTable, std::move(fit));
        m_holdingsTable->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_holdingsTable, &QWidget::customContextMenuRequested, this, &PortfolioView::showHoldingMenu);
        // The table is not sortable, so its row is the holding's index in the snapshot. The
        // snapshot is checked again at the click because the rows date from the last refresh.
        connect(m_holdingsTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
            if (!m_snapshot || row < 0 || row >= static_cast<int>(m_snapshot->holdings.size()))
                return;
            const auto& holding = m_snapshot->holdings[static_cast<size_t>(row)];
            presentPriceChart(holding.security, holding);
        });
        // A first value only; once there are holdings, refreshHoldings replaces it with a height
        // worked out from the header and the first rows.
        m_holdingsTable->setMinimumHeight(160);
        column->addWidget(m_holdingsTable, 1);
    }
    // refreshHoldings switches by number: the empty page must stay at index 0 and the list at
    // index 1.
    m_holdingsStack->addWidget(emptyPage);
    m_holdingsStack->addWidget(listPage);
    return m_holdingsStack;
}

void PortfolioView::refreshHoldings() {
    if (!m_holdingsStack)
        return;
    const bool hasAccounts = !investmentAccounts().empty();
    // A missing snapshot and one without holdings are shown alike. The method returns before it
    // touches the table, so rows from an earlier snapshot stay in it, unseen, until there are
    // holdings again.
    if (!m_snapshot || m_snapshot->holdings.empty()) {
        m_holdingsEmpty->setContent(
            QStringLiteral("No Holdings Yet"), QStringLiteral("chart.pie"),
            hasAccounts ? QStringLiteral("Record a Buy or Add Shares transaction to track holdings, cost basis, and "
                                         "live quotes.")
                        : QStringLiteral("Create an Investment or Retirement account first, then record your stock, "
                                         "ETF, or mutual fund positions."));
        m_holdingsEmptyButton->setText(hasAccounts ? QStringLiteral("Record Buy / Position")
                                                   : QStringLiteral("New Investment Account"));
        m_holdingsStack->setCurrentIndex(0);
        return;
    }
    m_holdingsStack->setCurrentIndex(1);
    for (QWidget* part : {static_cast<QWidget*>(m_chartReadout), static_cast<QWidget*>(m_rangeBar),
                          static_cast<QWidget*>(m_chartStack)})
        part->setVisible(m_showPortfolioChart);
    m_chartToggle->setIcon(symbolIcon(m_showPortfolioChart ? QStringLiteral("chart.xyaxis.line")
                                                           : QStringLiteral("chart.line.uptrend.xyaxis"),
                                      *style()));
    m_chartToggle->setToolTip(m_showPortfolioChart ? QStringLiteral("Hide Portfolio Chart")
                                                   : QStringLiteral("Show Portfolio Chart"));
    const auto& holdings = m_snapshot->holdings;
    // Rows are reused between refreshes. The table owns its items: setItem deletes the one it
    // replaces, and lowering the row count deletes the surplus, so nothing has to be cleared
    // first.
    m_holdingsTable->setRowCount(static_cast<int>(holdings.size()));
    for (int row = 0; row < static_cast<int>(holdings.size()); ++row) {
        const auto& holding = holdings[static_cast<size_t>(row)];
        const QString currency = holding.security.currencyCode;
        m_holdingsTable->setItem(row, 0,
                                 cell(holding.security.symbol + QStringLiteral("  ") +
                                      displayName(holding.security.assetClass) + u'\n' + holding.security.name));
        m_holdingsTable->setItem(row, 1, cell(holding.accountName));
        // A long account name elides in its column; it shows whole under the pointer.
        m_holdingsTable->item(row, 1)->setToolTip(plainToolTip(holding.accountName));
        m_holdingsTable->setItem(row, 2, amountCell(holding.totalShares.formattedString()));
        QString price = holding.latestPrice.formatted(currency, false, true);
        if (holding.latestPriceDate)
            price += u'\n' + holding.latestPriceDate->formattedShort();
        m_holdingsTable->setItem(row, 3, amountCell(price));
        m_holdingsTable->setItem(row, 4, amountCell(holding.costBasis.formatted(currency)));
        m_holdingsTable->setItem(row, 5, amountCell(holding.marketValue.formatted(currency)));
        auto* gain = amountCell(holding.unrealizedGain.formatted(currency, true) + u'\n' +
                                signedPercentText(holding.unrealizedGainPercent));
        setTint(gain, gainTint(holding.unrealizedGain));
        m_holdingsTable->setItem(row, 6, gain);
        m_holdingsTable->item(row, 0)->setToolTip(QStringLiteral("View ") + holding.security.symbol +
                                                  QStringLiteral(" Price Chart"));
    }
    // Each row as high as its two lines with a little room above and below them; however short
    // the window, the first few holdings show whole below the header.
    m_holdingsTable->resizeRowsToContents();
    int shownRows = 0;
    for (int row = 0; row < m_holdingsTable->rowCount(); ++row) {
        m_holdingsTable->setRowHeight(row, m_holdingsTable->rowHeight(row) + kRowPadding);
        if (row < kLeastHoldingsShown)
            shownRows += m_holdingsTable->rowHeight(row);
    }
    // The sum holds the header, up to three padded rows and the frame on both sides. With a header
    // of 24, three rows of 40 and a frame of 1 the least height is 146; with two holdings just
    // those two rows count.
    m_holdingsTable->setMinimumHeight(m_holdingsTable->horizontalHeader()->sizeHint().height() + shownRows +
                                      2 * m_holdingsTable->frameWidth());
}

void PortfolioView::showHoldingMenu(const QPoint& position) {
    if (!m_snapshot)
        return;
    // rowAt gives -1 for the space below the last row, where no menu is shown. The position is
    // relative to the table's viewport, which is also why it is mapped from the viewport when the
    // menu opens.
    const int row = m_holdingsTable->rowAt(position.y());
    if (row < 0 || row >= static_cast<int>(m_snapshot->holdings.size()))
        return;
    // Copied, not referred to, because menu.exec runs an event loop in which a new snapshot may
    // replace the one the holding came from. The actions capture this copy by value, and the
    // watchlists below are copied for the same reason.
    const ledra::HoldingPosition holding = m_snapshot->holdings[static_cast<size_t>(row)];
    QMenu menu(this);
    const QAction* chart = menu.addAction(QStringLiteral("View Price Chart\u2026"), this,
                                          [this, holding] { presentPriceChart(holding.security, holding); });
    menu.addAction(QStringLiteral("Edit Security / Update Price\u2026"), this,
                   [this, holding] { presentSecurityEditor(holding.security); });
    menu.addAction(QStringLiteral("Record Buy / Sell / Dividend\u2026"), this,
                   [this, holding] { presentNewTrade(holding.accountId, holding.security.id); });
    // The lists come from a background load and may be empty; the separator and the submenu are
    // then left out so that no empty submenu appears.
    if (!m_watchlists.empty()) {
        menu.addSeparator();
        QMenu* lists = menu.addMenu(QStringLiteral("Add to Watchlist"));
        for (const auto& list : m_watchlists) {
            const ledra::Watchlist watchlist = list.watchlist;
            lists->addAction(plainMenuText(watchlist.name), this,
                             [this, holding, watchlist] { addToWatchlist(holding.security, watchlist); });
        }
    }
    markMenuWritesVault(m_state, menu, {chart});
    menu.exec(m_holdingsTable->viewport()->mapToGlobal(position));
}

void PortfolioView::addToWatchlist(const ledra::Security& security, const ledra::Watchlist& watchlist) {
    if (!isVaultUsable())
        return;
    // A failure ends here with its message and the tab as it was; afterWrite, with its toast
    // naming the symbol and the list, belongs to the successful path alone.
    try {
        m_vault.investments().addSecurity(security.id, watchlist.id);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    afterWrite(QStringLiteral("Added ") + security.symbol + QStringLiteral(" to ") + watchlist.name);
}

void PortfolioView::refreshHistoryChart() {
    if (!m_chart)
        return;
    const auto& points = m_portfolioHistory;
    // A single point makes no line, so the hint takes the chart's place. The readout below still
    // shows that one point.
    if (points.size() < 2) {
        m_chartStack->setCurrentIndex(0);
    } else {
        m_chartStack->setCurrentIndex(1);
        // The sizes are compared first because this form of std::equal reads as many points from
        // the chart as the history holds.
        if (m_chart->points().size() != points.size() ||
            !std::equal(points.begin(), points.end(), m_chart->points().begin(), [](const auto& a, const auto& b) {
                return a.date == b.date && ledra::DoubleMoney::units(a.marketValue) == b.value;
            })) {
            std::vector<TimeSeriesChartView::Point> plotted;
            plotted.reserve(points.size());
            for (const auto& point : points)
                plotted.push_back({point.date, ledra::DoubleMoney::units(point.marketValue),
                                   ledra::DoubleMoney::units(point.costBasis)});
            // One colour serves the whole line and follows the latest point: a value of 12000
            // against a basis of 10000 tints it for a gain of 2000, whatever the earlier points
            // were.
            const auto& last = points.back();
            m_chart->setPoints(std::move(plotted), tintColour(gainTint(last.marketValue - last.costBasis)));
        }
    }
    std::optional<ledra::PortfolioHistoryPoint> shown;
    // The readout shows the point under the pointer, or the latest one if there is none. The index
    // is checked against the history because the chart may still be reporting one from a longer
    // set of points. With no points at all the readout is hidden.
    if (const auto hovered = m_chart->hoveredIndex(); hovered && *hovered < points.size() && points.size() >= 2)
        shown = points[*hovered];
    else if (!points.empty())
        shown = points.back();
    m_chartReadout->setVisible(shown.has_value());
    if (!shown)
        return;
    const ledra::MoneyAmount gain = shown->marketValue - shown->costBasis;
    m_chartReadout->setText(shown->date.formattedShort() + QStringLiteral("   Holdings ") +
                            shown->marketValue.formatted(kUSD) + QStringLiteral("   Basis ") +
                            shown->costBasis.formatted(kUSD) + QStringLiteral("   ") + gain.formatted(kUSD, true));
}

QWidget* PortfolioView::buildTransactionsTab() {
    m_activityStack = new QStackedWidget;
    auto* empty = new EmptyStateView;
    empty->setObjectName(QStringLiteral("activityEmptyState"));
    empty->setContent(QStringLiteral("No Investment Transactions"), QStringLiteral("list.bullet"));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The view is given as the model's parent because the table does not own it.
    m_activityModel = new PortfolioActivityTableModel(this);
    m_activityTable = new QTableView;
    m_activityTable->setModel(m_activityModel);
    m_activityTable->setObjectName(QStringLiteral("activityTable"));
    m_activityTable->verticalHeader()->hide();
    m_activityTable->setAlternatingRowColors(true);
    m_activityTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_activityTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_activityTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_activityTable->verticalHeader()->setDefaultSectionSize(40);
    m_activityTable->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_activityTable->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(m_activityTable, 1);
    connect(m_activityTable, &QWidget::customContextMenuRequested, this, &PortfolioView::showActivityMenu);
    connect(m_activityTable, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The model is not reset when the list becomes empty, so its rows can outnumber the items;
        // the check keeps such a row from reading past the end.
        if (index.row() >= 0 && index.row() < static_cast<int>(m_activityItems.size()))
            editActivity(m_activityItems[static_cast<size_t>(index.row())].id());
    });
    // Connected after setModel, which gives the table a new selection model; a connection made to
    // an earlier one would not report this table's selection. The handler stores item ids, not row
    // numbers, so that a selection can be found again after a reload has moved the rows.
    connect(m_activityTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_syncingSelection)
            return;
        m_selectedActivityIds.clear();
        for (const QModelIndex& index : m_activityTable->selectionModel()->selectedRows())
            if (index.row() < static_cast<int>(m_activityItems.size()))
                m_selectedActivityIds.insert(m_activityItems[static_cast<size_t>(index.row())].id());
        refreshSelectionBar();
    });
    auto* deleteShortcut = new QAction(m_activityTable);
    deleteShortcut->setShortcut(QKeySequence::Delete);
    // With this context the key works only while the table itself has the focus, so Delete pressed
    // in another widget does not start deleting activities. The action has to be added to the
    // table for the context to apply.
    deleteShortcut->setShortcutContext(Qt::WidgetShortcut);
    m_activityTable->addAction(deleteShortcut);
    markWritesVault(m_state, deleteShortcut);
    connect(deleteShortcut, &QAction::triggered, this, [this] {
        if (!m_selectedActivityIds.isEmpty())
            requestDeleteActivities(m_selectedActivityIds);
    });

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("activitySelectionBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    m_activityCount = plainLabel();
    m_activityCount->setObjectName(QStringLiteral("activityCount"));
    m_selectAllButton = new QPushButton;
    m_selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
    m_selectAllButton->setFlat(true);
    m_selectCashButton = new QPushButton;
    m_selectCashButton->setObjectName(QStringLiteral("selectCashButton"));
    m_selectCashButton->setFlat(true);
    // A modifier without a key is written with its joining sign, so the hint reads "Ctrl+Click /
    // Shift+Click" where the platform writes modifiers that way; no plus sign may be added to the
    // text below.
    const QString modifier = QKeySequence(Qt::ControlModifier).toString(QKeySequence::NativeText);
    const QString shift = QKeySequence(Qt::ShiftModifier).toString(QKeySequence::NativeText);
    m_selectionHint = plainLabel(modifier + QStringLiteral("Click / ") + shift +
                                 QStringLiteral("Click to multi-select \u2022 Double-click to edit"));
    m_selectedCount = plainLabel();
    m_selectedCount->setObjectName(QStringLiteral("selectedCount"));
    m_moveButton = new QPushButton;
    m_moveButton->setObjectName(QStringLiteral("moveCashButton"));
    m_deleteButton = new QPushButton;
    m_deleteButton->setObjectName(QStringLiteral("deleteSelectedButton"));
    markWritesVault(m_state, m_moveButton);
    markWritesVault(m_state, m_deleteButton);
    row->addWidget(m_activityCount);
    row->addWidget(m_selectAllButton);
    row->addWidget(m_selectCashButton);
    row->addStretch();
    row->addWidget(m_selectionHint);
    row->addWidget(m_selectedCount);
    row->addWidget(m_moveButton);
    row->addWidget(m_deleteButton);
    column->addWidget(bar);
    connect(m_selectAllButton, &QPushButton::clicked, this, [this] {
        // The button works as a switch: with 5 of 5 selected it clears the selection, with 3 of 5
        // it selects the rest as well. Its label is chosen from the same two counts in
        // refreshSelectionBar.
        if (static_cast<int>(m_selectedActivityIds.size()) == static_cast<int>(m_activityItems.size())) {
            setSelectedActivityIds({});
            return;
        }
        QSet<QString> all;
        for (const auto& item : m_activityItems)
            all.insert(item.id());
        setSelectedActivityIds(all);
    });
    // The cash entries replace the present selection, so trades selected before are dropped from
    // it.
    connect(m_selectCashButton, &QPushButton::clicked, this, [this] {
        QSet<QString> cash;
        for (const auto& item : m_activityItems)
            if (item.cashEntry())
                cash.insert(item.id());
        setSelectedActivityIds(cash);
    });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { requestDeleteActivities(m_selectedActivityIds); });

    // refreshTransactions switches by number: the empty state must stay at index 0 and the table's
    // page at index 1.
    m_activityStack->addWidget(empty);
    m_activityStack->addWidget(page);
    return m_activityStack;
}

void PortfolioView::refreshTransactions() {
    if (!m_activityStack)
        return;
    // The model and the stored selection are left as they were; only the page changes.
    if (m_activityItems.empty()) {
        m_activityStack->setCurrentIndex(0);
        return;
    }
    m_activityStack->setCurrentIndex(1);
    QHash<QString, QString> accountNames;
    for (const auto& summary : m_state.accountSummaries())
        accountNames.insert(summary.id(), summary.account.name);
    // While the rows are restored, m_selectedActivityIds is the source and the table follows it.
    // The flag stops the selectionChanged handler from rewriting the set out of the table in the
    // middle of this.
    m_syncingSelection = true;
    // Painting is held back so that the table is not drawn between the reset, which loses its
    // selection, and the moment the selection is put back.
    m_activityTable->setUpdatesEnabled(false);
    m_activityModel->reset(m_activityItems, std::move(accountNames), m_securitiesById);
    QItemSelection selection;
    // Each range runs from the first column to the last because selectedRows, which the handler
    // reads, reports a row only when all of its columns are selected. Ids that are no longer in
    // the list simply match no row.
    for (int row = 0; row < static_cast<int>(m_activityItems.size()); ++row)
        if (m_selectedActivityIds.contains(m_activityItems[static_cast<size_t>(row)].id()))
            selection.select(m_activityModel->index(row, 0),
                             m_activityModel->index(row, PortfolioActivityTableModel::columnCount_ - 1));
    m_activityTable->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_activityTable->setUpdatesEnabled(true);
    m_syncingSelection = false;
    // The handler that normally does this returned early while the flag was set, so the bar has to
    // be brought up to date here.
    refreshSelectionBar();
}

void PortfolioView::refreshSelectionBar() {
    if (!m_activityCount)
        return;
    const int itemCount = static_cast<int>(m_activityItems.size());
    int cashCount = 0;
    for (const auto& item : m_activityItems)
        if (item.cashEntry())
            ++cashCount;
    m_activityCount->setText(PortfolioActivitySelection::countText(itemCount));
    m_selectAllButton->setText(
        PortfolioActivitySelection::selectAllLabel(static_cast<int>(m_selectedActivityIds.size()), itemCount));
    // No label means that selecting the cash entries has nothing to offer for these counts, and
    // the button is hidden.
    const auto cashLabel = PortfolioActivitySelection::selectCashLabel(cashCount, itemCount);
    m_selectCashButton->setVisible(cashLabel.has_value());
    if (cashLabel)
        m_selectCashButton->setText(*cashLabel);
    const bool hasSelection = !m_selectedActivityIds.isEmpty();
    m_selectionHint->setVisible(!hasSelection);
    m_selectedCount->setVisible(hasSelection);
    m_selectedCount->setText(QString::number(m_selectedActivityIds.size()) + QStringLiteral(" selected"));
    // These are the ledger's transaction ids, which moveCashActivities expects, not the item ids
    // kept in the selection. With three trades and two cash entries selected, the move button
    // counts and moves two, while the delete button counts all five.
    const QSet<QString> cashIds =
        PortfolioActivitySelection::cashTransactionIds(m_activityItems, m_selectedActivityIds);
    const auto targets = otherOpenAccountsForMove();
    m_moveButton->setVisible(hasSelection && !cashIds.isEmpty() && !targets.empty());
    m_moveButton->setText(PortfolioActivitySelection::moveLabel(static_cast<int>(cashIds.size())));
    // The menu is made anew each time because its actions hold the transaction ids and the target
    // accounts by value; an older menu would move an older selection.
    auto* menu = new QMenu(m_moveButton);
    for (const auto& account : targets)
        menu->addAction(plainMenuText(account.account.name), this,
                        [this, cashIds, account] { moveCashActivities(cashIds, account); });
    // The old menu is fetched before setMenu replaces it, and deleted later rather than at once: a
    // move chosen from that very menu leads through moveCashActivities back to this method, while
    // the menu is still handling the click. The button does not own its menu, so without this the
    // old ones would gather as its children.
    if (QMenu* old = m_moveButton->menu())
        old->deleteLater();
    m_moveButton->setMenu(menu);
    m_deleteButton->setVisible(hasSelection);
    m_deleteButton->setText(QStringLiteral("Delete ") + QString::number(m_selectedActivityIds.size()));
}

void PortfolioView::showActivityMenu(const QPoint& position) {
    const int row = m_activityTable->rowAt(position.y());
    if (row < 0 || row >= static_cast<int>(m_activityItems.size()))
        return;
    // A copy, because the items may be reloaded while menu.exec runs its event loop. The cash
    // entry looked at below belongs to this copy, and the actions take ids by value.
    const PortfolioActivityItem item = m_activityItems[static_cast<size_t>(row)];
    // The menu acts on the clicked row alone unless that row is part of the selection. With rows 1
    // to 3 selected, a right click on row 2 offers commands for all three and one on row 5 for row
    // 5 only; the selection itself does not change.
    QSet<QString> ids{item.id()};
    if (m_selectedActivityIds.contains(item.id()))
        ids = m_selectedActivityIds;
    QMenu menu(this);
    const auto targets = otherOpenAccountsForMove();
    // Stays null unless a single transfer with a linked account was clicked. It changes the
    // sidebar's selection and writes nothing, which is why it is passed to markMenuWritesVault
    // apart from the other entries.
    const QAction* jump = nullptr;
    if (ids.size() <= 1) {
        menu.addAction(QStringLiteral("Edit Transaction\u2026"), this, [this, id = item.id()] { editActivity(id); });
        if (const auto* entry = item.cashEntry()) {
            const auto& tx = entry->transaction;
            // A single transfer gets no move entry here; if it names a linked account it gets the
            // jump to that account instead.
            if (!targets.empty() && tx.kind != ledra::TransactionKind::transfer) {
                QMenu* move = menu.addMenu(QStringLiteral("Move to Account"));
                for (const auto& account : targets)
                    move->addAction(plainMenuText(account.account.name), this,
                                    [this, id = tx.id, account] { moveCashActivities({id}, account); });
            }
            if (tx.kind == ledra::TransactionKind::transfer && tx.transferAccountId)
                jump = menu.addAction(QStringLiteral("Jump to Linked Account"), this,
                                      [this, target = *tx.transferAccountId] {
                                          m_state.setSelection(SidebarDestination::account(target));
                                      });
        }
        menu.addSeparator();
        menu.addAction(QStringLiteral("Delete Transaction"), this,
                       [this, id = item.id()] { requestDeleteActivities({id}); });
    } else {
        // A disabled entry, serving as the menu's caption.
        menu.addAction(QString::number(ids.size()) + QStringLiteral(" Transactions Selected"))->setEnabled(false);
        const QSet<QString> cashIds = PortfolioActivitySelection::cashTransactionIds(m_activityItems, ids);
        if (!cashIds.isEmpty() && !targets.empty()) {
            const int count = static_cast<int>(cashIds.size());
            QMenu* move = menu.addMenu(
                QStringLiteral("Move ") + QString::number(count) +
                (count == 1 ? QStringLiteral(" Cash Entry to Account") : QStringLiteral(" Cash Entries to Account")));
            for (const auto& account : targets)
                move->addAction(plainMenuText(account.account.name), this,
                                [this, cashIds, account] { moveCashActivities(cashIds, account); });
        }
        menu.addSeparator();
        menu.addAction(QStringLiteral("Delete ") + QString::number(ids.size()) +
                           QStringLiteral(" Selected Transactions\u2026"),
                       this, [this, ids] { requestDeleteActivities(ids); });
    }
    markMenuWritesVault(m_state, menu, {jump});
    menu.exec(m_activityTable->viewport()->mapToGlobal(position));
}

void PortfolioView::editActivity(const QString& itemId) {
    // A double-click's editor would only refuse its save in a read-only window.
    if (m_state.isVaultReadOnly())
        return;
    // The id is looked up in the current items, so one that has gone since the click or menu was
    // made does nothing.
    for (const auto& item : m_activityItems) {
        if (item.id() != itemId)
            continue;
        // An item holds either a trade or a cash entry. The else branch reads the cash entry
        // without a check, as deleteSelectedActivities does with the trade, so a third kind of
        // item would need a branch in both.
        if (const auto* trade = item.investmentTransaction())
            presentTradeEditor(*trade);
        else
            presentCashEntryEditor(*item.cashEntry());
        return;
    }
}

void PortfolioView::requestDeleteActivities(const QSet<QString>& ids) {
    if (ids.isEmpty())
        return;
    const auto counts = PortfolioActivitySelection::breakdown(m_activityItems, ids);
    const auto request = PortfolioActivitySelection::deleteConfirmation(counts, static_cast<int>(ids.size()));
    // This is the only question asked: deleteSelectedActivities goes ahead without one, so a
    // command that should be confirmed has to come through here.
    if (m_confirm(this, request))
        deleteSelectedActivities(ids);
}

void PortfolioView::deleteSelectedActivities(const QSet<QString>& ids) {
    if (!isVaultUsable())
        return;
    // The vault keeps the two kinds apart, cash entries in the ledger and trades with the
    // investments, so the item ids are first translated into the id each service knows.
    QSet<QString> ledgerIds;
    QStringList tradeIds;
    for (const auto& item : m_activityItems) {
        if (!ids.contains(item.id()))
            continue;
        if (const auto* entry = item.cashEntry())
            ledgerIds.insert(entry->transaction.id);
        else
            tradeIds.append(item.investmentTransaction()->id);
    }
    // The cash entries go in one call and the trades one by one, and the first failure ends the
    // run. With three cash entries deleted, one trade deleted and the next one failing, deleted is
    // 4 and later trades are left alone.
    int deleted = 0;
    try {
        if (!ledgerIds.isEmpty())
            deleted += m_vault.ledger().deleteTransactions(ledgerIds);
        for (const QString& id : tradeIds) {
            m_vault.investments().deleteTransaction(id);
            ++deleted;
        }
    } catch (const std::exception& error) {
        // There is no return here, unlike in moveCashActivities: part of the work may already be
        // done, so the lists are reloaded and the toast reports what was deleted even after a
        // failure.
        m_state.setErrorMessage(errorDescription(error));
    }
    // All the ids asked for leave the selection, those that failed included. The reload runs in
    // the background, so the bar is refreshed at once to drop the old count without waiting for
    // it.
    m_selectedActivityIds.subtract(ids);
    reloadAuxiliary();
    refreshSelectionBar();
    if (deleted >= 1)
        m_state.showToast(PortfolioActivitySelection::deletedToast(deleted), false);
}

void PortfolioView::moveCashActivities(const QSet<QString>& cashTransactionIds, const ledra::AccountSummary& account) {
    if (!isVaultUsable() || cashTransactionIds.isEmpty())
        return;
    int moved = 0;
    // The entries move in a single call. If it throws, the method leaves the selection as it is
    // and reloads nothing, so the same move can be tried again.
    try {
        moved = m_vault.ledger().moveTransactions(cashTransactionIds, account.id());
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    // The whole selection is cleared, including trades that were selected alongside the cash
    // entries and did not move.
    m_selectedActivityIds.clear();
    reloadAuxiliary();
    refreshSelectionBar();
    if (moved >= 1)
        m_state.showToast(PortfolioActivitySelection::movedToast(moved, account.account.name), false);
}

namespace {

// Every column is as wide as its widest text (a large portfolio's lots are measured at their
// widest figures only); the room a wide window leaves opens before the last figures, which stand
// at the right, and a narrow one takes it from the symbol.
void fitLotColumns(QTableView* table, const TaxLotTableModel* model, int gapBefore) {
    ColumnFit fit;
    fit.nameColumns = {0};
    fit.leastNameWidth = 60;
    fit.spreadColumns = {gapBefore};
    // The callback keeps the bare model pointer, so the model has to live as long as the fit is in
    // use; the portfolio view owns both models for that reason.
    fit.widestRows = [model](int column) { return model->widestRows(column); };
    fitColumnsToTexts(table, std::move(fit));
}

} // namespace

QWidget* PortfolioView::buildTaxLotsTab() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(18, 12, 18, 12);
    column->setSpacing(8);
    // The heading starts empty and is filled by refreshTaxLots, which finds it and the other
    // unnamed labels of this page through their object names and uses the result without a check.
    // Renaming one of them here means renaming it there as well.
    auto* lotsHeading = heading(QString());
    lotsHeading->setObjectName(QStringLiteral("openLotsHeading"));
    column->addWidget(lotsHeading);
    m_lotsModel = new TaxLotTableModel(TaxLotTableModel::Rows::openLots,
                                       {QStringLiteral("Symbol"), QStringLiteral("Acquired"), QStringLiteral("Term"),
                                        QStringLiteral("ESPP"), QStringLiteral("Shares"), QStringLiteral("Basis"),
                                        QStringLiteral("Value"), QStringLiteral("Unrealized Gain")},
                                       this);
    m_lotsTable = makeTableView(m_lotsModel);
    m_lotsTable->setObjectName(QStringLiteral("openLotsTable"));
    fitLotColumns(m_lotsTable, m_lotsModel, kLotValueColumn);
    column->addWidget(m_lotsTable);
    auto* noLots = plainLabel(QStringLiteral("No open tax lots."));
    noLots->setObjectName(QStringLiteral("noLotsLabel"));
    column->addWidget(noLots);
    auto* gainsHeading = heading(QString());
    gainsHeading->setObjectName(QStringLiteral("realizedHeading"));
    column->addWidget(gainsHeading);
    // In spite of the member's name this label belongs to the sales: it stands under their heading
    // and carries the notice about the basis adjustment.
    m_lotsSummary = plainLabel();
    m_lotsSummary->setObjectName(QStringLiteral("esppNotice"));
    m_lotsSummary->setWordWrap(true);
    column->addWidget(m_lotsSummary);
    m_gainsModel = new TaxLotTableModel(TaxLotTableModel::Rows::realizedGains,
                                        {QStringLiteral("Symbol"), QStringLiteral("Held"), QStringLiteral("Term"),
                                         QStringLiteral("ESPP"), QStringLiteral("Proceeds"), QStringLiteral("Basis"),
                                         QStringLiteral("Gain")},
                                        this);
    m_gainsTable = makeTableView(m_gainsModel);
    m_gainsTable->setObjectName(QStringLiteral("realizedTable"));
    fitLotColumns(m_gainsTable, m_gainsModel, kSaleProceedsColumn);
    column->addWidget(m_gainsTable);
    auto* noGains = plainLabel(QStringLiteral("No realized gains or losses recorded yet."));
    noGains->setObjectName(QStringLiteral("noGainsLabel"));
    column->addWidget(noGains);
    column->addStretch();
    return page;
}

void PortfolioView::refreshTaxLots() {
    if (!m_lotsTable || !m_snapshot)
        return;
    // A row for each lot and sale of a large portfolio takes a while to build and to size, so the
    // tables are built when their tab is shown, not with every snapshot.
    m_taxLotsStale = m_selectedTab != Tab::taxLots;
    if (m_taxLotsStale) {
        // The tables hold no rows of a snapshot that is gone.
        m_lotsModel->show(nullptr);
        m_gainsModel->show(nullptr);
        return;
    }
    // The labels are looked up below the table's parent, so the table and the labels must share
    // this page. Putting the table into a container of its own would make the lookups return null.
    QWidget* page = m_lotsTable->parentWidget();
    const auto& lots = m_snapshot->openLots;
    const auto& gains = m_snapshot->realizedGains;
    page->findChild<QLabel*>(QStringLiteral("openLotsHeading"))
        ->setText(TaxLotTexts::openLotsHeading(static_cast<int>(lots.size())));
    page->findChild<QLabel*>(QStringLiteral("noLotsLabel"))->setVisible(lots.empty());
    m_lotsTable->setVisible(!lots.empty());
    // The order counts from here on: the model is filled first, then the column is hidden, then
    // the widths are fitted to the rows, and the row heights come last because they depend on the
    // final widths.
    m_lotsModel->show(&*m_snapshot);
    // The ESPP column shows only while some lot was bought through a plan.
    m_lotsTable->setColumnHidden(kESPPColumn, std::none_of(lots.begin(), lots.end(),
                                                           [](const auto& lot) { return lot.isESPP; }));
    refitColumns(m_lotsTable);
    // Each row is as high as its cells' texts need, as resizeRowsToContents would make it, but
    // measured once for each kind of row rather than for every row: the texts that can wrap (the
    // shares, the basis and its ESPP savings line) fit on one line of their column or not.
    const QFontMetrics metrics(m_lotsTable->font());
    // An item's text is drawn with the style's focus margin plus one pixel on either side. With a
    // margin of 2 that is 6 in all, so a column of 100 has 94 left for its text.
    const int margins =
        2 * (m_lotsTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_lotsTable) + 1);
    const auto fits = [&](const QString& text, int column) {
        return metrics.horizontalAdvance(text) <= m_lotsTable->columnWidth(column) - margins;
    };
    // The key says whether the shares fit, whether the basis fits, and 0, 1 or 2 for no savings
    // line, one that fits and one that wraps. That makes at most 2 x 2 x 3 = 12 kinds, so even
    // thousands of lots need no more than 12 calls to resizeRowToContents; the other rows take a
    // height already known.
    std::map<std::tuple<bool, bool, int>, int> heights;
    for (int row = 0; row < static_cast<int>(lots.size()); ++row) {
        const auto& lot = lots[static_cast<size_t>(row)];
        const auto saved = TaxLotTexts::lotSavingsLine(lot);
        const std::tuple kind{fits(lot.remainingShares.formattedWithUnit(), 4),
                              fits(QStringLiteral("Basis ") + lot.costBasis.formatted(kUSD), 5),
                              saved ? (fits(*saved, 5) ? 1 : 2) : 0};
        if (const auto known = heights.find(kind); known != heights.end()) {
            m_lotsTable->setRowHeight(row, known->second);
            continue;
        }
        m_lotsTable->resizeRowToContents(row);
        heights.emplace(kind, m_lotsTable->rowHeight(row));
    }
    // The least height grows with the rows up to a limit: 3 lots give 132 and 10 give 370, while
    // 11 would give 404 and are held at 400, beyond which the table scrolls.
    m_lotsTable->setMinimumHeight(std::min(400, 30 + 34 * static_cast<int>(lots.size())));

    page->findChild<QLabel*>(QStringLiteral("realizedHeading"))
        ->setText(TaxLotTexts::realizedHeading(static_cast<int>(gains.size())));
    // The notice depends on the snapshot's total, so it is hidden when the sales add up to no
    // adjustment. The two amounts in its text are totals over the sales as well.
    const bool adjusted = m_snapshot->totalESPPBasisAdjustment > ledra::MoneyAmount::zero();
    m_lotsSummary->setVisible(adjusted);
    if (adjusted)
        m_lotsSummary->setText(QStringLiteral("ESPP Form 8949 Code B Double-Tax Shield Active: ") +
                               m_snapshot->totalESPPOrdinaryIncomeRealized.formatted(kUSD) +
                               QStringLiteral(" W-2 ordinary income detected across ESPP sales. Add +") +
                               m_snapshot->totalESPPBasisAdjustment.formatted(kUSD) +
                               QStringLiteral(" to your unadjusted 1099-B basis."));
    page->findChild<QLabel*>(QStringLiteral("noGainsLabel"))->setVisible(gains.empty());
    m_gainsTable->setVisible(!gains.empty());
    m_gainsModel->show(&*m_snapshot);
    // none_of is also true of an empty list, so without sales the column is hidden along with the
    // table.
    m_gainsTable->setColumnHidden(kESPPColumn, std::none_of(gains.begin(), gains.end(),
                                                            [](const auto& sale) { return sale.isESPP; }));
    refitColumns(m_gainsTable);
    m_gainsTable->setMinimumHeight(std::min(400, 30 + 34 * static_cast<int>(gains.size())));
}

QWidget* PortfolioView::buildAllocationTab() {
    auto* page = new QWidget;
    // No member keeps this stack; refreshAllocation finds it by its object name and shows index 0,
    // the empty state, or index 1, the chart and table, so the name and the order of the pages
    // must stay in step with it.
    auto* stack = new QStackedWidget(page);
    stack->setObjectName(QStringLiteral("allocationStack"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stack);
    auto* empty = new EmptyStateView;
    empty->setObjectName(QStringLiteral("allocationEmptyState"));
    empty->setContent(QStringLiteral("No Allocation Data"), QStringLiteral("chart.pie"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    // The tab's own padding only, so that the ring and its legend fit a short window's room.
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(24);
    m_allocationChartHolder = new QWidget;
    m_allocationChartHolder->setMinimumSize(260, 260);
    // Given the holder as its parent, the layout installs itself there and is owned by it.
    // refreshAllocation casts it back to QVBoxLayout without a check, so the type must not change
    // here alone.
    new QVBoxLayout(m_allocationChartHolder);
    m_allocationChartHolder->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_allocationChartHolder, 1);
    auto* breakdown = new QVBoxLayout;
    breakdown->addWidget(heading(QStringLiteral("Asset Class Breakdown")));
    m_allocationTable = makeTable({QStringLiteral("Asset Class"), QStringLiteral("Share"), QStringLiteral("Value")});
    m_allocationTable->setObjectName(QStringLiteral("allocationTable"));
    ColumnFit fit;
    fit.nameColumns = {0};
    fitColumnsToTexts(m_allocationTable, std::move(fit));
    breakdown->addWidget(m_allocationTable);
    row->addLayout(breakdown, 1);
    stack->addWidget(empty);
    stack->addWidget(content);
    return page;
}

void PortfolioView::refreshAllocation() {
    if (!m_allocationTable || !m_snapshot)
        return;
    // Its chart is built when the tab is shown, as the tax lots are.
    m_allocationStale = m_selectedTab != Tab::allocation;
    // The old chart and table can stay as they are while hidden: unlike the tax lot models they
    // hold their own values and do not point into the snapshot.
    if (m_allocationStale)
        return;
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("allocationStack"));
    const auto& slices = m_snapshot->allocation;
    if (stack)
        stack->setCurrentIndex(slices.empty() ? 0 : 1);
    if (slices.empty())
        return;
    // The ring is drawn from floating-point values, which is enough for angles; the table below
    // writes the amounts and percentages straight from the snapshot.
    std::vector<DonutSlice> donut;
    for (const auto& slice : slices)
        donut.push_back({displayName(slice.assetClass), ledra::DoubleMoney::units(slice.marketValue)});
    auto* holder = static_cast<QVBoxLayout*>(m_allocationChartHolder->layout());
    // takeAt only removes an entry from the layout and deletes neither the widget nor the entry,
    // so both are deleted here, the widget first because it is reached through the entry. Without
    // this a new ring and legend would be added below the old ones at each refresh.
    while (QLayoutItem* item = holder->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The chart is made without a parent and gets one when it is added to the holder's layout. The
    // legend is built from this view's chart, so the view has to come first.
    QChartView* view = makeDonutChart(donut, 0.58, nullptr);
    view->setObjectName(QStringLiteral("allocationDonut"));
    // The ring takes the height the tab has left, not the height its last layout gave it (a chart
    // view's wish follows its size), so the tab scrolls only when the legend and the least ring
    // do not fit.
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    holder->addWidget(view, 1);
    // The classes' names wrap under the ring rather than shortening to fit one row of it.
    holder->addWidget(makeWrappingLegend(view->chart(), nullptr));
    m_allocationTable->setRowCount(static_cast<int>(slices.size()));
    for (int row = 0; row < static_cast<int>(slices.size()); ++row) {
        const auto& slice = slices[static_cast<size_t>(row)];
        m_allocationTable->setItem(row, 0, cell(displayName(slice.assetClass)));
        m_allocationTable->setItem(row, 1, amountCell(shownDecimal(slice.percentage, 1) + u'%'));
        m_allocationTable->setItem(row, 2, amountCell(slice.marketValue.formatted(kUSD)));
    }
}

} // namespace quillfen
