/*
 * Builds one scrolling page of sections from m_session, which holds the plan input, its analysis
 * and the last error. A plan edit from the form or a claiming row goes through changePlan to the
 * session, and refresh then redraws the banner, cards, chart, form and ledger from it; syncing and
 * the closing interview take the same session-then-refresh path. Picking a chart or opening the
 * ledger changes view state alone and leaves the session untouched. The cards and the chart body
 * are thrown away and rebuilt, while the other widgets are created once and refilled, so refresh
 * may run only after the constructor has made them.
 */
#include "Views/Planners/RetirementPlannerTabView.h"

#include "App/AppSheet.h"
#include "App/AppState.h"
#include "ViewModels/Planners/RetirementLedgerTableModel.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/PlanningWidgets.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Planners/RetirementAssumptionsForm.h"
#include "Views/Planners/RetirementPlannerCharts.h"
#include "Views/Common/WriteControls.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace quillfen {

using ledra::AdvancedRetirementAnalysis;

namespace {

// A table row whose whole rectangle, gaps included, answers a click.
class ClickableRow : public QFrame {
public:
    // The handler is moved in, so the row owns its own copy of whatever the lambda captured.
    ClickableRow(std::function<void()> onClick, QWidget* parent) : QFrame(parent), m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Acts on release rather than press, and only while the pointer is still inside the row, so
    // pressing and then dragging off cancels the click. The handler runs before the base class
    // call, so it must not delete the row at once; rebuildChart uses deleteLater for that reason.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
        QFrame::mouseReleaseEvent(event);
    }

private:
    // Must hold a target: it is called without a check, and calling an empty std::function throws.
    std::function<void()> m_onClick;
};

// Stacks a small secondary title over a larger value in the pill's own tint. The caller places the
// returned frame in a layout.
QWidget* percentilePill(const PercentilePillText& pill, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("percentilePill"));
    // The selector names the object because QLabel is itself a QFrame: a bare QFrame rule would
    // also paint the background and rounded corners on the two labels inside.
    box->setStyleSheet(QStringLiteral("QFrame#percentilePill { background: rgba(128, 128, 128, 0.12); border-radius: "
                                      "8px; }"));
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(10, 8, 10, 8);
    lines->setSpacing(2);
    QLabel* title = plainText(pill.title, QStringLiteral("pillTitle"), box, 0.75);
    paintText(*title, SemanticColor::secondary);
    QLabel* value = plainText(pill.value, QStringLiteral("pillValue"), box, 1.1, QFont::DemiBold);
    paintText(*value, pill.tint);
    lines->addWidget(title);
    lines->addWidget(value);
    return box;
}

// Makes one cell of the claiming table, used by the heading row and the data rows alike so that
// their columns line up. A positive width fixes the cell and aligns it right; a width of 0 leaves
// it at its natural size with the default alignment, as the strategy column needs.
QLabel* cellText(const QString& text, int width, double scale, int weight, QWidget* parent) {
    QLabel* label = plainText(text, QStringLiteral("tableCell"), parent, scale, weight);
    if (width > 0) {
        label->setFixedWidth(width);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Lets the mouse event land on the row beneath, in the row's own coordinates, which
    // ClickableRow tests against its rectangle.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    // A plain line is drawn in the foreground colour, which is what the style sheet's color sets;
    // a sunken or raised one would use the palette's light and dark shades.
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 0.35);"));
    return line;
}

} // namespace

// Builds the sections from top to bottom, then loads the plan and fills them. Most labels start
// empty here because refresh supplies their text.
RetirementPlannerTabView::RetirementPlannerTabView(AppState& state, ledra::LedraVault& vault, QWidget* parent,
                                                   ledra::LocalDate today)
    : QWidget(parent), m_state(state), m_session(vault, today) {
    setObjectName(QStringLiteral("retirementPlannerTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("retirementScroll"));
    // Makes the content follow the viewport's width, which is what lets the word-wrapped labels
    // wrap instead of widening the page.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // Has no parent yet; scroll->setWidget further down takes ownership of it.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 20, 16, 20);
    column->setSpacing(18);

    // 1. The vault banner.
    auto* banner = new QFrame(content);
    banner->setObjectName(QStringLiteral("vaultSyncBanner"));
    banner->setStyleSheet(QStringLiteral("QFrame#vaultSyncBanner { background: rgba(10, 132, 255, 0.08); border: 1px "
                                         "solid rgba(10, 132, 255, 0.24); border-radius: 10px; }"));
    auto* bannerRow = new QHBoxLayout(banner);
    bannerRow->setContentsMargins(12, 12, 12, 12);
    bannerRow->setSpacing(12);
    auto* bannerIcon = new QLabel(banner);
    bannerIcon->setPixmap(symbolIcon(QStringLiteral("building.columns.fill"), *style()).pixmap(24, 24));
    bannerRow->addWidget(bannerIcon);
    auto* bannerText = new QVBoxLayout;
    bannerText->setSpacing(2);
    QLabel* bannerTitle = plainText(QStringLiteral("Tax-Bucketed Retirement & Financial Independence Engine"),
                                    QStringLiteral("bannerTitle"), banner, 0.95, QFont::DemiBold);
    // On a narrow window the title wraps beside the two buttons.
    bannerTitle->setWordWrap(true);
    bannerText->addWidget(bannerTitle);
    m_bannerCaption = plainText(QString(), QStringLiteral("bannerCaption"), banner, 0.85);
    m_bannerCaption->setWordWrap(true);
    paintText(*m_bannerCaption, SemanticColor::secondary);
    bannerText->addWidget(m_bannerCaption);
    m_errorLabel = plainText(QString(), QStringLiteral("planErrorLabel"), banner, 0.85);
    m_errorLabel->setWordWrap(true);
    paintText(*m_errorLabel, SemanticColor::red);
    bannerText->addWidget(m_errorLabel);
    bannerRow->addLayout(bannerText, 1);
    auto* interview = new QPushButton(symbolIcon(QStringLiteral("wand.and.stars"), *style()),
                                      QStringLiteral("Guided Interview\u2026"), banner);
    interview->setObjectName(QStringLiteral("guidedInterviewButton"));
    markWritesVault(m_state, interview);
    // Merely asks for the sheet. What the interview stored comes back through the sheetDismissed
    // connection at the end of this constructor.
    connect(interview, &QPushButton::clicked, this, [this] { m_state.requestSheet(AppSheet::taxRetirementWizard); });
    bannerRow->addWidget(interview);
    auto* sync = new QPushButton(symbolIcon(QStringLiteral("arrow.triangle.2.circlepath"), *style()),
                                 QStringLiteral("Sync From Vault"), banner);
    sync->setObjectName(QStringLiteral("syncFromVaultButton"));
    connect(sync, &QPushButton::clicked, this, [this] { syncFromVault(); });
    bannerRow->addWidget(sync);
    column->addWidget(banner);

    // 2. The cards.
    m_cardsRow = new QHBoxLayout;
    m_cardsRow->setSpacing(12);
    column->addLayout(m_cardsRow);

    // 3. The chart card.
    QFrame* chartCard = makeCard(QStringLiteral("retirementChartCard"), 12, content);
    // Holds the header first and the current chart body after it. rebuildChart swaps the body by
    // removing the old widget and appending the new one, so anything added below the chart would
    // end up above it after the next swap.
    m_chartColumn = new QVBoxLayout(chartCard);
    m_chartColumn->setContentsMargins(16, 16, 16, 16);
    m_chartColumn->setSpacing(12);
    // The chart's title over its picker, so neither squeezes the other on a narrow window.
    auto* header = new QVBoxLayout;
    header->setSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_chartTitle = plainText(QString(), QStringLiteral("chartTitle"), chartCard, 1.05, QFont::DemiBold);
    m_chartTitle->setWordWrap(true);
    m_chartSubtitle = plainText(QString(), QStringLiteral("chartSubtitle"), chartCard, 0.85);
    m_chartSubtitle->setWordWrap(true);
    paintText(*m_chartSubtitle, SemanticColor::secondary);
    titles->addWidget(m_chartTitle);
    titles->addWidget(m_chartSubtitle);
    header->addLayout(titles);
    auto* picker = new QWidget(chartCard);
    picker->setObjectName(QStringLiteral("chartPicker"));
    picker->setAccessibleName(QStringLiteral("Chart"));
    picker->setFixedWidth(390);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(0);
    // A button group is exclusive by default, so checking one segment unchecks the others.
    auto* segments = new QButtonGroup(picker);
    for (const auto tab : allRetirementChartTabs()) {
        auto* button = new QPushButton(plainMenuText(rawValue(tab)), picker);
        // The name carries the tab's enum number, and selectChart finds the button by that same
        // pattern. Change both together.
        button->setObjectName(QStringLiteral("chartSegment%1").arg(static_cast<int>(tab)));
        button->setCheckable(true);
        button->setChecked(tab == m_activeChart);
        // The enum number is also the button's id in the group, which idClicked hands back to be
        // cast to a tab.
        segments->addButton(button, static_cast<int>(tab));
        pickerRow->addWidget(button);
    }
    // idClicked answers user clicks but not setChecked, so selectChart can check a button without
    // being called again.
    connect(segments, &QButtonGroup::idClicked, this, [this](int id) { selectChart(static_cast<ChartTab>(id)); });
    header->addWidget(picker, 0, Qt::AlignLeft);
    m_chartColumn->addLayout(header);
    column->addWidget(chartCard);

    // 4. The assumptions.
    m_form = new RetirementAssumptionsForm(content);
    // The edited input goes through changePlan, so the form is itself redisplayed from the session
    // when the change is taken.
    connect(m_form, &RetirementAssumptionsForm::edited, this,
            [this](const ledra::AdvancedRetirementPlanInput& input) { changePlan(input); });
    column->addWidget(m_form);

    // 5. The ledger, collapsed until asked for.
    QFrame* ledgerCard = makeCard(QStringLiteral("yearLedgerCard"), 12, content);
    auto* ledgerColumn = new QVBoxLayout(ledgerCard);
    ledgerColumn->setContentsMargins(14, 14, 14, 14);
    ledgerColumn->setSpacing(8);
    m_ledgerToggle = new QToolButton(ledgerCard);
    m_ledgerToggle->setObjectName(QStringLiteral("yearLedgerToggle"));
    m_ledgerToggle->setText(plainMenuText(QStringLiteral("Year-by-Year Retirement Cash Flow, RMDs & Tax Schedule")));
    m_ledgerToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ledgerToggle->setCheckable(true);
    m_ledgerToggle->setArrowType(Qt::RightArrow);
    m_ledgerToggle->setAutoRaise(true);
    // toggled also fires when code changes the button, which is why setShowYearLedger blocks its
    // signals while setting it.
    connect(m_ledgerToggle, &QToolButton::toggled, this, [this](bool on) { setShowYearLedger(on); });
    ledgerColumn->addWidget(m_ledgerToggle);
    // Parented to the tab because a view does not take ownership of the model set on it.
    m_ledger = new RetirementLedgerTableModel(this);
    // Colours are looked up against this widget each time the model asks, so the model itself
    // needs no widget.
    m_ledger->setColorResolver([this](SemanticColor color) { return colorOf(color, *this); });
    m_ledgerTable = new QTableView(ledgerCard);
    m_ledgerTable->setObjectName(QStringLiteral("yearLedgerTable"));
    m_ledgerTable->setModel(m_ledger);
    m_ledgerTable->verticalHeader()->hide();
    m_ledgerTable->setShowGrid(false);
    m_ledgerTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_ledgerTable->setFocusPolicy(Qt::NoFocus);
    m_ledgerTable->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The tab's scroll area scrolls the rows: the table is as tall as all of them.
    m_ledgerTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ledgerTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* headings = m_ledgerTable->horizontalHeader();
    for (int section = 0; section < RetirementLedgerTableModel::columnCount_; ++section) {
        // A positive width gives a fixed column with 8 pixels added, so 90 becomes 98. Any other
        // width marks a column that stretches over the space left, which matters because the
        // horizontal scroll bar is off and overflow could not be reached.
        const int width =
            RetirementLedgerTableModel::columnWidth(static_cast<RetirementLedgerTableModel::Column>(section));
        if (width > 0) {
            headings->setSectionResizeMode(section, QHeaderView::Fixed);
            headings->resizeSection(section, width + 8);
        } else {
            headings->setSectionResizeMode(section, QHeaderView::Stretch);
        }
    }
    // Matches the initial state of m_showYearLedger and of the unchecked toggle.
    m_ledgerTable->setVisible(false);
    ledgerColumn->addWidget(m_ledgerTable);
    column->addWidget(ledgerCard);
    // Takes up spare height, so that on a tall window the sections stay together at the top.
    column->addStretch(1);
    // Comes after the content has its layout, as QScrollArea requires for the widget to be sized
    // and shown properly.
    scroll->setWidget(content);

    // The interview closes whether or not it stored anything: the plan is read back either way.
    const QMetaObject::Connection readBack = connect(&m_state, &AppState::sheetDismissed, this, [this](AppSheet sheet) {
        if (sheet != AppSheet::taxRetirementWizard)
            return;
        m_session.reloadAfterInterview();
        refresh();
    });
    // A vault on its way out takes its sheets with it: nothing is read back from it then.
    connect(&m_state, &AppState::vaultAboutToChange, this, [readBack] { QObject::disconnect(readBack); });
    // Must stay last: refresh uses the labels, form, table and model created above without null
    // checks.
    m_session.load();
    refresh();
}

// Serves picker clicks and calls from code. The segment is checked before the early return, so the
// picker shows the right tab even when the chart needs no rebuilding.
void RetirementPlannerTabView::selectChart(ChartTab tab) {
    if (auto* button = findChild<QPushButton*>(QStringLiteral("chartSegment%1").arg(static_cast<int>(tab))))
        button->setChecked(true);
    if (tab == m_activeChart)
        return;
    // Set before rebuilding, because rebuildChart reads it for the title, the subtitle and the
    // choice of body.
    m_activeChart = tab;
    rebuildChart();
}

// Brings the flag, the toggle, its arrow and the table into step, whether the call came from the
// toggle or from code.
void RetirementPlannerTabView::setShowYearLedger(bool shown) {
    m_showYearLedger = shown;
    {
        // Without the blocker, a call from code would make setChecked emit toggled and enter this
        // method a second time.
        const QSignalBlocker blocker(m_ledgerToggle);
        m_ledgerToggle->setChecked(shown);
    }
    m_ledgerToggle->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    m_ledgerTable->setVisible(shown);
}

void RetirementPlannerTabView::changePlan(const ledra::AdvancedRetirementPlanInput& input) {
    // The session's answer decides whether anything is redrawn; on false the widgets stay as they
    // are.
    if (m_session.setInput(input))
        refresh();
}

void RetirementPlannerTabView::syncFromVault() {
    // The session does the work and returns the sentence to show. The page is redrawn before the
    // toast appears, so the message never stands over old figures.
    const QString toast = m_session.syncFromVault();
    refresh();
    m_state.showToast(toast);
}

// Redraws from the session whatever depends on the plan. It changes nothing in the session, so
// callers must update that first. The active chart and the open or closed ledger survive, since
// both live in members of the tab.
void RetirementPlannerTabView::refresh() {
    const auto& input = m_session.input();
    const auto& analysis = m_session.analysis();
    m_bannerCaption->setText(vaultBannerCaption(m_session.vaultSeed(), input));
    m_errorLabel->setText(m_session.errorMessage().value_or(QString()));
    // Hidden when there is no error, so the empty label takes no room in the banner.
    m_errorLabel->setVisible(m_session.errorMessage().has_value());
    rebuildCards();
    rebuildChart();
    m_form->display(input, m_session.vaultSeed(), analysis);
    // The retirement age passed on comes from effectiveAges, which weighs the input together with
    // the analysis, not straight from the input field.
    m_ledger->reset(analysis.points, effectiveAges(input, analysis).retirement);
    // Computes the height that shows the ledger in full: heading, rows, and the frame at top and
    // bottom. With a heading of 24, 40 rows of 30 and a frame of 1, that is 24 + 1200 + 2 = 1226.
    // It must follow the reset, which sets the row count, and a smaller result would cut off the
    // last rows because the table has no scroll bar.
    const int rowHeight = m_ledgerTable->verticalHeader()->defaultSectionSize();
    m_ledgerTable->setFixedHeight(m_ledgerTable->horizontalHeader()->sizeHint().height() +
                                  rowHeight * m_ledger->rowCount() + 2 * m_ledgerTable->frameWidth());
}

void RetirementPlannerTabView::rebuildCards() {
    // takeAt hands over the layout item, which has to be deleted here. The item does not own its
    // widget, so the card is disposed of separately.
    while (QLayoutItem* item = m_cardsRow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater waits for the event loop, so the old card is hidden now to keep it from
            // showing beside its replacement.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const auto& card : retirementCards(m_session.input(), m_session.analysis())) {
        // The equal stretch of 1 shares the row's width evenly between the cards. Adding a card to
        // the layout also moves it from this widget to the scrolled content.
        m_cardsRow->addWidget(
            makeMetricCard(card.title, card.value, card.tint, card.subtitle, this, QStringLiteral("retirementCard")),
            1);
    }
}

// Runs on a tab change and on each refresh. The body is built anew each time, so nothing may keep
// a pointer into an earlier one.
void RetirementPlannerTabView::rebuildChart() {
    const auto& analysis = m_session.analysis();
    m_chartTitle->setText(chartTitle(m_activeChart));
    m_chartSubtitle->setText(chartSubtitle(m_activeChart, m_session.input(), analysis));
    // The old body may hold the claiming row whose click brought us here: it goes afterwards.
    if (m_chartBody) {
        m_chartColumn->removeWidget(m_chartBody);
        m_chartBody->hide();
        m_chartBody->deleteLater();
    }
    // Each case points m_chartBody at a new widget. A tab added to the enum needs its own case, or
    // the body just queued for deletion would be put back into the column.
    switch (m_activeChart) {
    case ChartTab::buckets:
        m_chartBody = taxBucketsChart(analysis);
        break;
    case ChartTab::monteCarlo:
        m_chartBody = monteCarloChart(analysis);
        break;
    case ChartTab::socialSecurity:
        m_chartBody = socialSecurityView(analysis);
        break;
    }
    m_chartColumn->addWidget(m_chartBody);
}

// Draws the bucket chart with a line of totals under it. The returned body belongs to the tab
// until rebuildChart adds it to the chart column, which moves it into the card; the other two
// builders work the same way.
QWidget* RetirementPlannerTabView::taxBucketsChart(const AdvancedRetirementAnalysis& analysis) {
    const TaxBucketChartData data = taxBucketChartData(m_session.input(), analysis);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("taxBucketsView"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeTaxBucketsChart(data, body));
    auto* totals = new QHBoxLayout;
    QLabel* taxes = plainText(data.lifetimeTaxesText, QStringLiteral("lifetimeTaxesText"), body, 0.85);
    paintText(*taxes, SemanticColor::secondary);
    totals->addWidget(taxes);
    // The text is optional, and without it the line simply holds no Roth label.
    if (data.rothConvertedText) {
        QLabel* roth =
            plainText(*data.rothConvertedText, QStringLiteral("rothConvertedText"), body, 0.85, QFont::Medium);
        paintText(*roth, SemanticColor::green);
        totals->addWidget(roth);
    }
    // Pushes the starting portfolio to the right edge, away from the totals on the left.
    totals->addStretch(1);
    QLabel* starting =
        plainText(data.startingPortfolioText, QStringLiteral("startingPortfolioText"), body, 0.85, QFont::DemiBold);
    totals->addWidget(starting);
    column->addLayout(totals);
    return body;
}

// Puts the simulation chart over a row of percentile pills, which share the width equally however
// many the data holds.
QWidget* RetirementPlannerTabView::monteCarloChart(const AdvancedRetirementAnalysis& analysis) {
    const MonteCarloChartData data = monteCarloChartData(analysis);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("monteCarloView"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeMonteCarloChart(data, body));
    auto* pills = new QHBoxLayout;
    pills->setSpacing(10);
    for (const auto& pill : data.pills)
        pills->addWidget(percentilePill(pill, body), 1);
    column->addLayout(pills);
    return body;
}

// Puts the claiming chart over a table built from plain frames rather than a table view, so that
// each row can be one click target that changes the claiming age.
QWidget* RetirementPlannerTabView::socialSecurityView(const AdvancedRetirementAnalysis& analysis) {
    const SocialSecurityChartData data = socialSecurityChartData(m_session.input(), analysis);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("socialSecurityView"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(makeSocialSecurityChart(data, body));

    auto* table = new QFrame(body);
    table->setObjectName(QStringLiteral("claimingTable"));
    table->setStyleSheet(QStringLiteral("QFrame#claimingTable { background: rgba(128, 128, 128, 0.08); border: 1px "
                                        "solid rgba(128, 128, 128, 0.5); border-radius: 8px; }"));
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Widths of the six figure columns; the strategy column has none and takes what is left. They
    // sum to 568, and with six gaps of 8 and side margins of 10 a row needs 636 pixels before any
    // strategy text. Headings and figures must keep this order.
    const std::array<int, 6> widths = {60, 90, 96, 105, 105, 112};
    auto* header = new QFrame(table);
    header->setObjectName(QStringLiteral("claimingHeader"));
    header->setStyleSheet(QStringLiteral("QFrame#claimingHeader { background: rgba(128, 128, 128, 0.14); }"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(10, 6, 10, 6);
    headerRow->setSpacing(8);
    const std::array<QString, 7> headings = {QStringLiteral("Claiming Strategy"),
                                             QStringLiteral("Factor"),
                                             QStringLiteral("Monthly"),
                                             QStringLiteral("Annual"),
                                             QStringLiteral("By Age 80"),
                                             QStringLiteral("By Age 85"),
                                             data.lastHeading};
    for (std::size_t index = 0; index < headings.size(); ++index) {
        // The first heading stretches, so the widths are shifted by one: heading 1, the factor,
        // takes widths[0] = 60, and heading 6 takes widths[5] = 112.
        QLabel* heading = cellText(headings[index], index == 0 ? 0 : widths[index - 1], 0.75, QFont::DemiBold, header);
        heading->setObjectName(QStringLiteral("claimingHeading"));
        paintText(*heading, SemanticColor::secondary);
        headerRow->addWidget(heading, index == 0 ? 1 : 0);
    }
    rows->addWidget(header);
    rows->addWidget(divider(table));
    for (std::size_t index = 0; index < data.rows.size(); ++index) {
        const ClaimingRowText& option = data.rows[index];
        // Lines go between rows; the first row already has the one under the heading.
        if (index > 0)
            rows->addWidget(divider(table));
        // Copied out because the click handler outlives data, which is local to this method.
        const std::int64_t claimAge = option.claimAge;
        auto* row = new ClickableRow(
            [this, claimAge] {
                // Works on a copy of the current input, so a click changes the claiming age and
                // keeps the rest of the plan. The input is read at click time, not when the row
                // was built.
                auto next = m_session.input();
                next.socialSecurityClaimAge = claimAge;
                changePlan(next);
            },
            table);
        row->setObjectName(QStringLiteral("claimingRow"));
        // The age and the active flag are also set as dynamic properties, so a row can be
        // identified without reading its labels.
        row->setProperty("claimAge", static_cast<qlonglong>(claimAge));
        row->setProperty("active", option.active);
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(10, 6, 10, 6);
        cells->setSpacing(8);
        auto* label = new QHBoxLayout;
        label->setSpacing(6);
        label->addWidget(cellText(option.label, 0, 1.0, option.active ? QFont::Bold : QFont::Medium, row));
        if (option.active) {
            QLabel* marker =
                makeBadge(QStringLiteral("Active"), SemanticColor::accent, QStringLiteral("activeMarker"), row);
            // As with the cells, a click on the badge goes to the row.
            marker->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->addWidget(marker);
        }
        label->addStretch(1);
        cells->addLayout(label, 1);
        const std::array<QString, 6> figures = {option.factor,  option.monthly, option.annual,
                                                option.byAge80, option.byAge85, option.byLastAge};
        // The loop index serves both arrays, so figures must stay in the order of widths. The
        // factor is set smaller and the last total heavier than the rest.
        for (std::size_t cell = 0; cell < figures.size(); ++cell)
            cells->addWidget(cellText(figures[cell], widths[cell], cell == 0 ? 0.85 : 1.0,
                                      cell + 1 == figures.size() ? QFont::DemiBold : -1, row));
        rows->addWidget(row);
    }
    column->addWidget(table);
    return body;
}

} // namespace quillfen
