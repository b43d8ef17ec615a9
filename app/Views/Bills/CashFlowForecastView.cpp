/*
 * Shows a projected balance for the chosen accounts and horizon as four tiles, a chart and a list
 * of events. A change to the horizon, accounts, amount fields or interest box leads to
 * recomputeForecast, which either refuses unreadable text or asks the bills service for a new
 * forecast and redraws the results. The forecast is kept, so a change in loans or series can
 * redraw the pane without computing it again. The result widgets are thrown away and rebuilt on
 * each redraw, so pointers into them last only until the next one.
 */
#include "Views/Bills/CashFlowForecastView.h"

#include "ViewModels/Common/DecimalNumberText.h"

#include "App/AppState.h"
#include "Persistence/LedraVault.h"
#include "Services/Bills/BillsService.h"
#include "Services/Common/CountedNoun.h"
#include "Services/Loans/LoanService.h"
#include "ViewModels/Bills/ForecastLoanLines.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/ColumnGrid.h"
#include "Views/Common/FlowLayout.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/NameDirection.h"
#include "Views/Common/NameLabel.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SheetFrame.h"
#include "Views/Common/SummaryTile.h"
#include "Views/Common/SymbolIcon.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace quillfen {

namespace {

struct HorizonOption {
    int days;
    const char* label;
};
// The day count does double duty as the button's id in the group, so it must be unique here and is
// what the click handler receives as the new horizon.
constexpr HorizonOption kHorizons[] = {{30, "30 Days"}, {60, "60 Days"}, {90, "90 Days"}, {365, "1 Year"}};

// Both sides are converted before dividing, so the fraction survives: were the scale 100, a raw
// value of 12345 would give 123.45 and not 123. Used for plotting only; sums, comparisons and
// printed figures stay in MoneyAmount.
double unitsOf(ledra::MoneyAmount amount) {
    return static_cast<double>(amount.rawValue()) / static_cast<double>(ledra::MoneyAmount::kScale);
}

// The chart's horizontal positions are milliseconds since the epoch, with the date taken in the
// system's time zone. Points, rules and the lowest marker all go through this function, so equal
// dates fall on the same vertical line.
qreal chartTime(const ledra::LocalDate& date) {
    return static_cast<qreal>(date.toDate(QTimeZone::systemTimeZone()).toMSecsSinceEpoch());
}

// The zero stands in for text that gives no amount. recomputeForecast calls this after
// forecastFieldProblem has accepted both texts, so a refused entry does not slip into a forecast
// as zero.
ledra::MoneyAmount readAmount(const QLineEdit& field) {
    return readTypedAmount(field.text()).value_or(ledra::MoneyAmount());
}

// The forecast's four figures: their names, the tiles' object names, and the figures shown.
struct ForecastTile {
    const char* name;
    QString title, value, subtitle;
    SemanticColor tint;
};

// Four side by side where they fit, two rows of two where they do not.
QWidget* makeTiles(const std::vector<ForecastTile>& kpis, QWidget* parent) {
    // Serves both the real figures and the refused state. The two callers pass the same object
    // names in the same order, so a tile can be found under its name in either case.
    auto* tiles = new ColumnGrid(4, 14, 14, parent);
    tiles->setObjectName(QStringLiteral("forecastTiles"));
    for (const auto& kpi : kpis) {
        auto* tile =
            new SummaryTile(kpi.title, kpi.value, kpi.subtitle, kpi.tint, SummaryTile::kForecastSpacing, tiles);
        tile->setObjectName(QString::fromLatin1(kpi.name));
        tiles->addCell(tile);
    }
    return tiles;
}

// An account's chip: its whole name where the row allows, its start and an ellipsis where the
// name is wider than the row, the whole name always its tool tip and accessible name. A name
// written right to left reads in its own direction and gives way at its end, its left side.
class AccountChip final : public QToolButton {
public:
    // The tool tip and accessible name are set once from the full name and stay whole when the
    // visible text is shortened later.
    AccountChip(const QString& name, QWidget* parent) : QToolButton(parent), m_name(name) {
        setToolTip(plainToolTip(name));
        setAccessibleName(name);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setText(plainMenuText(isolatedName(name)));
    }

    // Measured from the full name and not from the text on show. A shortened chip therefore still
    // asks for its full width and gets its whole name back when the row widens.
    [[nodiscard]] QSize sizeHint() const override { return withTextOf(m_name); }
    // The narrowest useful chip shows the first four characters and an ellipsis.
    [[nodiscard]] QSize minimumSizeHint() const override { return withTextOf(m_name.left(4) + QChar(0x2026)); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QToolButton::resizeEvent(event);
        // Chooses between the whole name and a shortened one. If the full name needs 180 pixels,
        // the chip gets 120, and icon, padding and frame take 40, the name is cut to fit 80. The
        // max keeps the room from going negative when the chip is narrower than its own frame.
        const QString fitting = width() >= sizeHint().width()
                                    ? isolatedName(m_name)
                                    : elidedName(fontMetrics(), m_name, std::max(0, width() - besidesText()));
        // The text is set only when it differs, so a resize that leaves the wording alone does not
        // touch the button again.
        if (plainMenuText(fitting) != text())
            setText(plainMenuText(fitting));
    }

private:
    // What the chip takes besides its text: the icon, the padding and the frame.
    [[nodiscard]] int besidesText() const {
        // In a button's text a doubled ampersand is drawn as one. It is undoubled before
        // measuring, as the width would otherwise count a character that is not on screen.
        const QString shown = QString(text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        // Calls the base class's sizeHint by name. The override reaches this method through
        // withTextOf, so a virtual call here would recurse without end.
        return QToolButton::sizeHint().width() - fontMetrics().horizontalAdvance(shown);
    }
    // A line's advance is rounded; the text is laid out in fractions of a pixel.
    [[nodiscard]] QSize withTextOf(const QString& shown) const {
        return {besidesText() + fontMetrics().horizontalAdvance(shown) + 1, QToolButton::sizeHint().height()};
    }

    QString m_name;
};

} // namespace

// Returns the first problem found, with the field's caption in front, or an empty string when both
// texts are accepted. The threshold is checked first, so with two bad fields the allowance's
// problem appears once the threshold is corrected.
QString forecastFieldProblem(const QString& thresholdText, const QString& allowanceText) {
    if (const QString problem = typedAmountProblem(thresholdText); !problem.isEmpty())
        return QStringLiteral("Low-Balance Warning: ") + problem;
    if (const QString problem = typedAmountProblem(allowanceText); !problem.isEmpty())
        return QStringLiteral("Monthly Budget Allowance: ") + problem;
    return {};
}

QString netCashFlowSubtitle(const ledra::CashFlowForecast& forecast, const QString& currency) {
    const auto count = static_cast<qint64>(forecast.events.size());
    // Interest is mentioned only when its projected total is above zero, and the wording then
    // changes from "scheduled event" to "event". The count is that of the whole forecast, even
    // where the list below stops earlier.
    if (forecast.totalProjectedInterest.rawValue() > 0)
        return countedNoun(count, QStringLiteral("event")) + QStringLiteral(" \u2022 +") +
               forecast.totalProjectedInterest.formatted(currency, false, false) + QStringLiteral(" est. APY");
    return countedNoun(count, QStringLiteral("scheduled event"));
}

// Builds the controls and an empty, hidden results pane, then connects the data sources last. That
// order matters because their handlers use the chips, the refusal line and the results pane, which
// must exist by then. The first selection of accounts is left to showEvent.
CashFlowForecastView::CashFlowForecastView(AppState& state, ledra::LedraVault& vault, QWidget* parent)
    : QWidget(parent), m_state(state), m_vault(vault) {
    setObjectName(QStringLiteral("cashFlowForecastView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    scroll->setWidget(content);

    QHBoxLayout* trailing = nullptr;
    QWidget* header = makeScreenHeader(
        QStringLiteral("Cash Flow Forecast"),
        QStringLiteral("Projected balances combining current accounts with scheduled bills, deposits, and transfers."),
        &trailing, content);
    trailing->setContentsMargins(0, 0, 0, 0);
    auto* picker = new QWidget(header);
    picker->setObjectName(QStringLiteral("horizonPicker"));
    picker->setAccessibleName(QStringLiteral("Horizon"));
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    m_horizons = new QButtonGroup(this);
    for (const HorizonOption& option : kHorizons) {
        auto* button = new QPushButton(QString::fromLatin1(option.label), picker);
        button->setObjectName(QStringLiteral("horizon%1Button").arg(option.days));
        button->setCheckable(true);
        // Checks the button that matches the view's current horizon. The group's handler is
        // connected after this loop.
        button->setChecked(option.days == m_horizonDays);
        m_horizons->addButton(button, option.days);
        pickerRow->addWidget(button);
    }
    // idClicked comes from clicks and not from setChecked, so setHorizonDays can check a button
    // itself without being called back through here.
    connect(m_horizons, &QButtonGroup::idClicked, this, [this](int days) { setHorizonDays(days); });
    trailing->addWidget(picker);
    column->addWidget(header);

    QFrame* controls = makeCard(QStringLiteral("controlsCard"), 10, content);
    auto* controlRows = new QVBoxLayout(controls);
    controlRows->setContentsMargins(12, 12, 12, 12);
    controlRows->setSpacing(10);
    auto* accountsRow = new QHBoxLayout;
    accountsRow->setSpacing(8);
    QLabel* included = plainText(QStringLiteral("Included Accounts:"), QStringLiteral("includedAccountsLabel"),
                                 controls, 0.85, QFont::Medium);
    paintText(*included, SemanticColor::secondary);
    accountsRow->addWidget(included);
    // The chips wrap onto further rows when the accounts' names do not fit beside the label.
    m_chipHost = new QWidget(controls);
    m_chipHost->setObjectName(QStringLiteral("accountChips"));
    m_chips = new FlowLayout(m_chipHost, 6, 6);
    accountsRow->addWidget(m_chipHost, 1);
    controlRows->addLayout(accountsRow);

    // The fields wrap as the chips do.
    auto* fieldsHost = new QWidget(controls);
    auto* fieldsRow = new FlowLayout(fieldsHost, 16, 8);
    // Makes a caption and field as one wrapping unit, so a line break in the flow cannot part
    // them. The name is used for the field's object name and, with "Label" added, for the
    // caption's.
    auto addField = [&](const QString& label, const char* name, const QString& placeholder, const QString& text) {
        auto* pairHost = new QWidget(fieldsHost);
        auto* pair = new QHBoxLayout(pairHost);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(6);
        QLabel* caption = plainText(label, QString::fromLatin1(name) + QStringLiteral("Label"), controls, 0.85);
        paintText(*caption, SemanticColor::secondary);
        // Numbers written plainly here show in the display locale's form, so that they read as typed ones do.
        auto* field = new QLineEdit(numberFieldText(text), controls);
        field->setObjectName(QString::fromLatin1(name));
        field->setPlaceholderText(numberFieldText(placeholder));
        markUnreadableNumbers(field);
        field->setFixedWidth(90);
        pair->addWidget(caption);
        pair->addWidget(field);
        fieldsRow->addWidget(pairHost);
        // Connected after the initial text is in place, so building the fields starts no forecast.
        // From then on each edit recomputes, including half-typed text, which is refused until it
        // reads as an amount.
        connect(field, &QLineEdit::textChanged, this, [this] { recomputeForecast(); });
        return field;
    };
    m_threshold = addField(QStringLiteral("Low-Balance Warning:"), "warningThresholdField", QStringLiteral("500.00"),
                           QStringLiteral("500.00"));
    m_allowance = addField(QStringLiteral("Optional Monthly Budget Allowance:"), "allowanceField",
                           QStringLiteral("0.00"), QString());
    m_interest = new QCheckBox(QStringLiteral("Project APY Interest"), controls);
    m_interest->setObjectName(QStringLiteral("apyInterestToggle"));
    // Checked before the signal is connected below, since a recompute at this point would use the
    // refusal line and results pane before they are made.
    m_interest->setChecked(true);
    m_interest->setToolTip(QStringLiteral("Include estimated monthly APY interest for deposit accounts with an "
                                          "interest rate (projection only \u2014 never auto-posted to registers)."));
    connect(m_interest, &QCheckBox::toggled, this, [this] { recomputeForecast(); });
    fieldsRow->addWidget(m_interest);
    controlRows->addWidget(fieldsHost);
    m_refusal = SheetFrame::makeErrorLine(QStringLiteral("forecastFieldError"), controls);
    controlRows->addWidget(m_refusal);
    column->addWidget(controls);

    m_results = new QWidget(content);
    m_results->setObjectName(QStringLiteral("forecastResults"));
    m_resultsLayout = new QVBoxLayout(m_results);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(20);
    // The explicit hide is also a signal to refreshLoanLines that nothing has been drawn yet;
    // rebuildResults and showRefused end it.
    m_results->hide();
    column->addWidget(m_results);
    column->addStretch(1);

    // An account may have been renamed, closed or changed in balance, so the chips and the
    // forecast are both redone. The selection itself is left as it is.
    connect(&m_state, &AppState::accountSummariesChanged, this, [this] {
        rebuildChips();
        recomputeForecast();
    });
    rebuildChips();
    // The two observers store their list and then ask for a refresh of the loan lines. While the
    // results pane is still hidden the refresh does nothing, and the stored lists are used at the
    // first drawing.
    m_loanWatch = m_vault.loans().observeLoanSummaries(
        this,
        [this](const std::vector<ledra::LoanScheduleSummary>& loans) {
            m_loans = loans;
            refreshLoanLines();
        },
        [this](const QString& error) { m_state.setErrorMessage(error); });
    m_seriesWatch = m_vault.bills().observeAllSeries(
        false, this,
        [this](const std::vector<ledra::RecurringSeries>& series) {
            m_series = series;
            refreshLoanLines();
        },
        [this](const QString& error) { m_state.setErrorMessage(error); });
}

// Derived anew on each call from the latest loans, series, selection and accounts. m_loanLines
// holds the lines last drawn, so comparing the two tells whether the pane is out of date.
QStringList CashFlowForecastView::loanLines() const {
    return forecastLoanLines(m_loans, m_series, m_selected, m_state.accountSummaries());
}

// Redraws only if the lines differ from those on show and the pane has been drawn before. This
// spares the chart a rebuild when an observer reports something that does not affect the lines.
void CashFlowForecastView::refreshLoanLines() {
    if (loanLines() == m_loanLines || m_results->isHidden())
        return;
    // The kept forecast is drawn again without asking the service. With none held, the pane shows
    // dashes, and showRefused puts the new lines under them.
    if (m_forecast)
        rebuildResults();
    else
        showRefused();
}

// Each time the view is shown it recomputes, which also picks up a change of date, since the
// forecast starts from the current day.
void CashFlowForecastView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // An empty selection gets the default accounts. That covers the first showing and also a
    // return to the view after the user cleared the last chip; any other selection is kept.
    if (m_selected.isEmpty()) {
        // Cash accounts first; when there are none, every open account.
        QSet<QString> cash;
        QSet<QString> all;
        for (const auto& summary : m_state.accountSummaries()) {
            if (summary.account.isClosed)
                continue;
            all.insert(summary.id());
            const auto type = summary.account.type;
            if (type == ledra::AccountType::checking || type == ledra::AccountType::savings ||
                type == ledra::AccountType::cash)
                cash.insert(summary.id());
        }
        // Checking, savings and cash accounts are preferred. With one open checking account and
        // one open credit account only the checking account is chosen; with the credit account
        // alone, that one is. The chips are rebuilt next because their marks come from this set.
        m_selected = cash.isEmpty() ? all : cash;
        rebuildChips();
    }
    recomputeForecast();
}

void CashFlowForecastView::setHorizonDays(int days) {
    // The look-up gives null for a day count that has no button. Checking comes before the early
    // return, so the picker matches the horizon even when the value has not changed.
    if (QAbstractButton* button = m_horizons->button(days))
        button->setChecked(true);
    if (days == m_horizonDays)
        return;
    m_horizonDays = days;
    recomputeForecast();
}

// The set is changed first because both calls that follow read it: the chips for their marks, the
// forecast for its accounts. Removing the last account is allowed and leaves an empty selection.
void CashFlowForecastView::toggleAccount(const QString& accountId) {
    if (m_selected.contains(accountId))
        m_selected.remove(accountId);
    else
        m_selected.insert(accountId);
    rebuildChips();
    recomputeForecast();
}

void CashFlowForecastView::rebuildChips() {
    // takeAt hands the layout item to the caller and returns null when the layout is empty, which
    // ends the loop. The widget and the item are separate objects, so both need deleting.
    while (QLayoutItem* item = m_chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& summary : m_state.accountSummaries()) {
        // Closed accounts get no chip, so they cannot be switched on or off here.
        if (summary.account.isClosed)
            continue;
        const QString id = summary.id();
        const bool selected = m_selected.contains(id);
        auto* chip = new AccountChip(summary.account.name, m_chipHost);
        chip->setObjectName(QStringLiteral("accountChip"));
        chip->setProperty("accountId", id);
        chip->setProperty("isSelected", selected);
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setIcon(
            symbolIcon(selected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), *style()));
        chip->setAutoRaise(true);
        chip->setStyleSheet(selected ? QStringLiteral("QToolButton { background: rgba(30, 111, 217, 0.16); color: "
                                                      "palette(highlight); border-radius: 11px; padding: 4px 9px; }")
                                     : QStringLiteral("QToolButton { background: rgba(128, 128, 128, 0.10); "
                                                      "border-radius: 11px; padding: 4px 9px; }"));
        // Queued: the chip is replaced while its own click is still running otherwise.
        connect(chip, &QToolButton::clicked, this, [this, id] {
            // The id is captured by value because the chip that carried it is deleted by the
            // rebuild this call leads to. With the view as context, the call is dropped if the
            // view goes first.
            QMetaObject::invokeMethod(
                this, [this, id] { toggleAccount(id); }, Qt::QueuedConnection);
        });
        m_chips->addWidget(chip);
    }
}

// Finds the code used to format the results. Two EUR accounts give "EUR", while one EUR and one
// GBP account give "USD", as does a selection with no account or no code. This affects formatting
// only; no amount is converted.
QString CashFlowForecastView::currency() const {
    QString shared;
    for (const auto& summary : m_state.accountSummaries()) {
        if (!m_selected.contains(summary.id()))
            continue;
        if (shared.isEmpty())
            shared = summary.account.currencyCode;
        else if (shared != summary.account.currencyCode)
            return QStringLiteral("USD");
    }
    return shared.isEmpty() ? QStringLiteral("USD") : shared;
}

// Asks whether the line was hidden explicitly and not whether it is visible on screen, so the
// answer is also right while the view or its window is not shown.
QString CashFlowForecastView::refusal() const { return m_refusal->isHidden() ? QString() : m_refusal->text(); }

// The one place that replaces the forecast. It ends in one of three ways: unreadable text clears
// the forecast and shows dashes, a failing service reports an error, and success redraws the pane.
void CashFlowForecastView::recomputeForecast() {
    // Text that is no amount is refused, never taken as zero: the figures show "—" until it reads.
    if (const QString problem = forecastFieldProblem(m_threshold->text(), m_allowance->text()); !problem.isEmpty()) {
        // Cleared before drawing, so that a later refreshLoanLines sees no forecast and keeps the
        // dashes instead of bringing back figures for earlier input.
        m_forecast.reset();
        m_refusal->setText(problem);
        m_refusal->show();
        showRefused();
        return;
    }
    m_refusal->hide();
    try {
        // If the call throws, the assignment does not happen: m_forecast and the results pane stay
        // as they were, and the message goes to the state.
        m_forecast = m_vault.bills().buildCashFlowForecast(m_selected, ledra::LocalDate::today(), m_horizonDays,
                                                           readAmount(*m_threshold), readAmount(*m_allowance),
                                                           m_interest->isChecked());
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    rebuildResults();
}

// Empties the pane and draws the kept forecast from top to bottom: tiles, loan lines, chart,
// events. Each helper appends to the same layout, so the order of the calls is the order on
// screen. Without a forecast the pane is left untouched.
void CashFlowForecastView::rebuildResults() {
    if (!m_forecast)
        return;
    const ledra::CashFlowForecast& forecast = *m_forecast;
    const QString code = currency();
    while (QLayoutItem* item = m_resultsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The chart view was inside a card that has just been deleted. Clearing the pointer keeps
    // chart() from following it before rebuildChart sets the new one.
    m_chartView = nullptr;

    // A start of 1,000.00 and an end of 850.00 give -150.00, shown in orange. No change at all
    // counts as green, since only a net below zero is tinted as a loss.
    const ledra::MoneyAmount net = forecast.endingBalance - forecast.startingBalance;
    const std::vector<ForecastTile> kpis = {
        {"startingBalanceTile", QStringLiteral("Starting Balance"),
         forecast.startingBalance.formatted(code, false, false), forecast.startDate.formattedShort(),
         SemanticColor::primary},
        {"projectedEndingTile", QStringLiteral("Projected Ending"),
         forecast.endingBalance.formatted(code, false, false), forecast.endDate.formattedShort(),
         forecast.endingBalance.rawValue() < 0 ? SemanticColor::red : SemanticColor::primary},
        {"lowestProjectedTile", QStringLiteral("Lowest Projected"),
         forecast.lowestBalance.formatted(code, false, false),
         QStringLiteral("on ") + forecast.lowestBalanceDate.formattedShort(),
         forecast.hasLowBalanceWarning() ? SemanticColor::red : SemanticColor::green},
        {"netCashFlowTile", QStringLiteral("Net Cash Flow"), net.formatted(code, true, false),
         netCashFlowSubtitle(forecast, code), net.rawValue() < 0 ? SemanticColor::orange : SemanticColor::green},
    };
    m_resultsLayout->addWidget(makeTiles(kpis, m_results));
    addLoanLines();
    rebuildChart(forecast, code);
    rebuildEvents(forecast, code);
    // Built on a pane already on show: shown now rather than at the next turn of the event loop.
    for (int i = 0; i < m_resultsLayout->count(); ++i)
        if (QWidget* widget = m_resultsLayout->itemAt(i)->widget())
            widget->show();
    m_results->show();
}

// Draws the pane for input that cannot be read: the same four tiles with dashes, and no chart or
// event list. The loan lines still appear because they do not depend on the forecast. The chart
// pointer is cleared, so chart() returns null in this state.
void CashFlowForecastView::showRefused() {
    while (QLayoutItem* item = m_resultsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_chartView = nullptr;
    const QString none = QStringLiteral("\u2014");
    const std::vector<ForecastTile> kpis = {
        {"startingBalanceTile", QStringLiteral("Starting Balance"), none, QString(), SemanticColor::secondary},
        {"projectedEndingTile", QStringLiteral("Projected Ending"), none, QString(), SemanticColor::secondary},
        {"lowestProjectedTile", QStringLiteral("Lowest Projected"), none, QString(), SemanticColor::secondary},
        {"netCashFlowTile", QStringLiteral("Net Cash Flow"), none, QString(), SemanticColor::secondary},
    };
    QWidget* tiles = makeTiles(kpis, m_results);
    m_resultsLayout->addWidget(tiles);
    addLoanLines();
    for (int i = 0; i < m_resultsLayout->count(); ++i)
        if (QWidget* widget = m_resultsLayout->itemAt(i)->widget())
            widget->show();
    m_results->show();
}

void CashFlowForecastView::addLoanLines() {
    // Recorded even when empty, and before the early return. refreshLoanLines compares against
    // this value, so it must describe what is on show, including that no lines are.
    m_loanLines = loanLines();
    if (m_loanLines.isEmpty())
        return;
    auto* host = new QWidget(m_results);
    host->setObjectName(QStringLiteral("loanLines"));
    auto* lines = new QVBoxLayout(host);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    for (const QString& text : m_loanLines) {
        QLabel* line = plainText(text, QStringLiteral("loanWithoutPayFromLine"), host, 0.85, QFont::Medium);
        paintText(*line, SemanticColor::orange);
        line->setWordWrap(true);
        lines->addWidget(line);
    }
    m_resultsLayout->addWidget(host);
}

// Builds the balance curve in a card: a filled area under a line, a dashed warning rule, a
// vertical rule for today and a marker at the lowest balance. Series are added to the chart first,
// then the axes, then the two are joined; labels that need value positions come after that.
void CashFlowForecastView::rebuildChart(const ledra::CashFlowForecast& forecast, const QString& code) {
    QFrame* card = makeCard(QStringLiteral("chartCard"), 12, m_results);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(plainText(QStringLiteral("Projected Balance Curve"), QStringLiteral("chartHeading"), card, 1.1,
                                QFont::DemiBold));
    header->addStretch(1);
    if (forecast.hasLowBalanceWarning()) {
        QLabel* drops =
            plainText(QStringLiteral("\u26A0 Drops below ") + forecast.warningThreshold.formatted(code, false, false) +
                          QStringLiteral(" on ") + forecast.lowestBalanceDate.formattedShort(),
                      QStringLiteral("dropsBelowLabel"), card, 0.85, QFont::Medium);
        paintText(*drops, SemanticColor::red);
        header->addWidget(drops);
    }
    layout->addLayout(header);

    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    const QColor accent = seriesColour(ChartSeriesRole::balance, *card);
    const QColor red = seriesColour(ChartSeriesRole::warning, *card);

    // The range starts from the threshold, so the warning rule lies within it even when no balance
    // comes near. With a threshold of 500 and balances from 800 to 1,200, the range passed on is
    // 500 to 1,200. Without points it is the threshold alone.
    double low = unitsOf(forecast.warningThreshold);
    double high = low;
    for (const ledra::CashFlowPoint& point : forecast.points) {
        low = std::min(low, unitsOf(point.projectedBalance));
        high = std::max(high, unitsOf(point.projectedBalance));
    }
    const AxisLabelStyle money = moneyAxisStyle(code);
    QCategoryAxis* yAxis = makeValueAxis(low, high, money, chart);
    // Read back from the axis rather than taken from the lowest value, so the fill begins where
    // the axis does.
    const double yMin = yAxis->min();

    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Balance"));
    line->setObjectName(QStringLiteral("balanceLine"));
    auto* floor = new QLineSeries;
    for (const ledra::CashFlowPoint& point : forecast.points) {
        line->append(chartTime(point.date), unitsOf(point.projectedBalance));
        // The lower edge gets a point for the same dates as the line, at the foot of the axis, so
        // the area has matching ends above and below.
        floor->append(chartTime(point.date), yMin);
    }
    // Ticks chosen again for the plot's room can move the axis's foot: the fill follows it.
    QObject::connect(yAxis, &QValueAxis::minChanged, floor, [floor](qreal foot) {
        QList<QPointF> points = floor->points();
        for (QPointF& point : points)
            point.setY(foot);
        // The points are changed in a copy and put back together, so the series reports one change
        // and not one per point.
        floor->replace(points);
    });
    // The area and the line share one (linear) interpolation: the area's upper edge is the line's points.
    auto* upper = new QLineSeries;
    upper->append(line->points());
    auto* area = new QAreaSeries(upper, floor);
    area->setObjectName(QStringLiteral("balanceArea"));
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, 1));
    // Coordinates run from 0 to 1 across the filled shape, so the colour fades from 28% opacity at
    // its top to 2% at its bottom whatever the chart's size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor top = accent;
    top.setAlphaF(0.28);
    QColor bottom = accent;
    bottom.setAlphaF(0.02);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    area->setBrush(gradient);
    area->setPen(Qt::NoPen);
    QPen linePen(accent);
    linePen.setWidthF(2);
    line->setPen(linePen);

    auto* rule = new QLineSeries;
    rule->setName(QStringLiteral("Warning"));
    rule->setObjectName(QStringLiteral("warningRule"));
    const qreal start = chartTime(forecast.startDate);
    const qreal end = chartTime(forecast.endDate);
    // Two points at the same height make the rule span the horizon from its first day to its last.
    rule->append(start, unitsOf(forecast.warningThreshold));
    rule->append(end, unitsOf(forecast.warningThreshold));
    QColor ruleColor = red;
    ruleColor.setAlphaF(0.75);
    QPen rulePen(ruleColor);
    rulePen.setWidthF(1.2);
    // Dash lengths are given in multiples of the pen's width, so dividing by 1.2 yields dashes of
    // 5 and gaps of 4. A change to the width above must be carried into this line.
    rulePen.setDashPattern({5 / 1.2, 4 / 1.2});
    rule->setPen(rulePen);

    auto* lowest = new QScatterSeries;
    lowest->setName(QStringLiteral("Lowest Balance"));
    lowest->setObjectName(QStringLiteral("lowestPoint"));
    lowest->append(chartTime(forecast.lowestBalanceDate), unitsOf(forecast.lowestBalance));
    lowest->setMarkerSize(9);
    // Uses the same test as the "Lowest Projected" tile and the heading's warning text, so marker,
    // tile and text agree.
    lowest->setColor(forecast.hasLowBalanceWarning() ? red : colorOf(SemanticColor::green, *card));
    lowest->setBorderColor(Qt::transparent);
    lowest->setProperty("tint", forecast.hasLowBalanceWarning() ? QStringLiteral("red") : QStringLiteral("green"));

    chart->addSeries(area);
    chart->addSeries(line);
    chart->addSeries(rule);
    chart->addSeries(lowest);
    // Today, where the forecast starts: a labelled rule up the plot's left edge.
    auto* today = new QLineSeries;
    today->setName(QStringLiteral("Today"));
    today->setObjectName(QStringLiteral("todayRule"));
    today->append(start, yMin);
    // Drawn from the foot to the top of the axis as they are now. The handler below redraws both
    // ends when the range changes.
    today->append(start, yAxis->max());
    QPen todayPen(withOpacity(colorOf(SemanticColor::secondary, *card), 0.8));
    todayPen.setWidthF(1.2);
    today->setPen(todayPen);
    chart->addSeries(today);
    // Ticks chosen again for the plot's room can move the axis's ends: the fill and the rule follow.
    connect(yAxis, &QValueAxis::rangeChanged, chart, [floor, today, start](qreal foot, qreal top) {
        QList<QPointF> edge;
        for (const QPointF& point : floor->points())
            edge.append(QPointF(point.x(), foot));
        floor->replace(edge);
        today->replace(QList<QPointF>{QPointF(start, foot), QPointF(start, top)});
    });
    QCategoryAxis* xAxis = makeDateAxis(forecast.startDate, forecast.endDate, chart);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    // Attaching works once the series and the axis both belong to the chart. All the series share
    // the same pair of axes; one left out would be scaled on its own and no longer line up with
    // the rest.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }

    m_annotation = QStringLiteral("Warning: ") + forecast.warningThreshold.formatted(code, false, false);
    // The two labels are plain graphics items and children of the chart, so they are deleted with
    // it. They are not bound to values on the axes and have to be placed by hand.
    auto* annotation = new QGraphicsSimpleTextItem(m_annotation, chart);
    QFont small = annotation->font();
    small.setPointSizeF(small.pointSizeF() * 0.78);
    annotation->setFont(small);
    annotation->setBrush(red);
    const qreal thresholdValue = unitsOf(forecast.warningThreshold);
    auto* todayLabel = new QGraphicsSimpleTextItem(QStringLiteral("Today"), chart);
    todayLabel->setFont(small);
    todayLabel->setBrush(colorOf(SemanticColor::secondary, *card));
    todayLabel->setData(0, QStringLiteral("todayLabel"));
    // Converts values to chart positions through the rule series, which by now has its axes. The
    // pointers captured here belong to the chart or are the chart itself, and it is also the
    // context of the connection, so the function does not run after they are gone.
    auto placeAnnotation = [chart, annotation, todayLabel, rule, start, end, thresholdValue] {
        const QPointF at = chart->mapToPosition(QPointF(end, thresholdValue), rule);
        const QRectF box = annotation->boundingRect();
        // Sets the text just above the rule's right end with a gap of 2. With the end at (600,
        // 200) and a text box of 90 by 14, the label goes to (508, 184).
        annotation->setPos(at.x() - box.width() - 2, at.y() - box.height() - 2);
        const QRectF plot = chart->plotArea();
        const qreal x = chart->mapToPosition(QPointF(start, thresholdValue), rule).x();
        todayLabel->setPos(x + 4, plot.top() + 2);
    };
    // Resizing moves the plot area, and the labels would otherwise stay at their old positions.
    // The direct call afterwards places them without waiting for the first change.
    connect(chart, &QChart::plotAreaChanged, chart, placeAnnotation);
    placeAnnotation();

    // The balance line and the lowest point are the chart's series; the rules have their labels.
    for (QAbstractSeries* unlisted : {static_cast<QAbstractSeries*>(area), static_cast<QAbstractSeries*>(rule),
                                      static_cast<QAbstractSeries*>(today)})
        leaveOutOfLegend(chart, unlisted);
    nameSeries(chart, QStringLiteral("Projected Balance"));
    showValueToolTips(chart, money, dayPlaceText());
    m_chartView = makeChartView(chart, 260, card);
    m_chartView->setObjectName(QStringLiteral("balanceChart"));
    chart->setMargins(QMargins(4, 4, 28, 4));
    layout->addWidget(m_chartView);
    m_resultsLayout->addWidget(card);
}

// Adds the event section as the last part of the pane. The heading is always there; below it comes
// either a notice or a card with one row per listed event, in the forecast's order.
void CashFlowForecastView::rebuildEvents(const ledra::CashFlowForecast& forecast, const QString& code) {
    auto* section = new QWidget(m_results);
    section->setObjectName(QStringLiteral("eventsSection"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(plainText(QStringLiteral("Projected Cash Flow Events"), QStringLiteral("eventsHeading"), section,
                                1.1, QFont::DemiBold));
    if (forecast.events.empty()) {
        QLabel* none = plainText(QStringLiteral("No scheduled bills, deposits, or transfers in this horizon for the "
                                                "selected accounts."),
                                 QStringLiteral("noEventsLabel"), section);
        paintText(*none, SemanticColor::secondary);
        none->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(none);
        m_resultsLayout->addWidget(section);
        // The section is already in the layout at this point, so returning early leaves a finished
        // pane without an empty card.
        return;
    }
    QFrame* box = makeCard(QStringLiteral("eventsCard"), 12, section);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Limits the number of rows, not the forecast: balances, tiles and the event count still cover
    // events beyond the last row. The explicit type lets the size and the constant be compared
    // even if their types differ.
    const std::size_t listed = std::min<std::size_t>(forecast.events.size(), kListedEvents);
    // The figures line up from row to row, each column as wide as its widest.
    std::vector<QWidget*> amounts;
    // These vectors only borrow the labels, which belong to their rows; they are needed until the
    // widths are matched after the loop.
    std::vector<QWidget*> balances;
    for (std::size_t i = 0; i < listed; ++i) {
        const ledra::CashFlowEvent& event = forecast.events[i];
        auto* row = new QWidget(box);
        row->setObjectName(QStringLiteral("eventRow"));
        row->setProperty("eventId", event.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 8, 14, 8);
        line->setSpacing(12);
        QLabel* date = plainText(event.date.formattedShort(), QStringLiteral("eventDate"), row);
        paintText(*date, SemanticColor::secondary);
        date->setFixedWidth(78);
        line->addWidget(date);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* first = new QHBoxLayout;
        first->setSpacing(6);
        // Projected interest is marked twice, by a star before the title and a badge after it, to
        // set it apart from scheduled items.
        if (event.isEstimatedInterest) {
            QLabel* sparkle = plainText(QStringLiteral("\u2605"), QStringLiteral("interestSymbol"), row, 0.8);
            paintText(*sparkle, SemanticColor::green);
            first->addWidget(sparkle);
        }
        // The names give way to the figures beside them.
        auto* title = new NameLabel(event.title, row);
        title->setObjectName(QStringLiteral("eventTitle"));
        sizeText(*title, 1.0, QFont::Medium);
        first->addWidget(title);
        if (event.isEstimatedInterest)
            first->addWidget(
                makeBadge(QStringLiteral("Projected"), SemanticColor::green, QStringLiteral("projectedBadge"), row));
        first->addStretch(1);
        texts->addLayout(first);
        auto* account = new NameLabel(event.accountName, row);
        account->setObjectName(QStringLiteral("eventAccount"));
        sizeText(*account, 0.85);
        paintText(*account, SemanticColor::secondary);
        texts->addWidget(account);
        line->addLayout(texts, 1);
        QLabel* amount = plainText(event.amount.formatted(code, true, false), QStringLiteral("eventAmount"), row, 1.0,
                                   QFont::Medium);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        paintText(*amount, event.amount.rawValue() > 0 ? SemanticColor::green : SemanticColor::primary);
        line->addWidget(amount);
        amounts.push_back(amount);
        QLabel* running = plainText(event.runningBalanceAfter.formatted(code, false, false),
                                    QStringLiteral("eventRunningBalance"), row, 1.0, QFont::DemiBold);
        running->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Red means strictly below the threshold: with 500.00 as the limit, 499.99 is red and
        // 500.00 is not. A balance can therefore be red while still above zero.
        paintText(*running,
                  event.runningBalanceAfter < forecast.warningThreshold ? SemanticColor::red : SemanticColor::primary);
        line->addWidget(running);
        balances.push_back(running);
        rows->addWidget(row);
        // Dividers go between rows and not after the last: three rows get two.
        if (i + 1 < listed) {
            auto* divider = new QFrame(box);
            divider->setObjectName(QStringLiteral("eventDivider"));
            divider->setFrameShape(QFrame::HLine);
            divider->setContentsMargins(14, 0, 0, 0);
            rows->addWidget(divider);
        }
    }
    // Has to wait until the loop is done, because the widest figure is not known before then.
    // Amounts and balances are matched separately, so one long balance does not widen the amounts.
    lineUpWidths(amounts);
    lineUpWidths(balances);
    layout->addWidget(box);
    m_resultsLayout->addWidget(section);
}

// Null before the first chart and while input is refused. The pointer is good until the next
// redraw, so callers should ask again rather than keep it.
QChart* CashFlowForecastView::chart() const { return m_chartView ? m_chartView->chart() : nullptr; }

// The text that the last rebuildChart put beside the warning rule, in the currency used for that
// drawing.
QString CashFlowForecastView::warningAnnotation() const { return m_annotation; }

} // namespace quillfen
