/*
 * Shows the stock purchase plan page: summary tiles, a limit warning, then a card per plan and
 * rows for open lots and realized sales. Everything drawn comes from one held summary, which
 * reload fetches through the task runner and applySummary swaps in whole, rebuilding tiles and
 * body. Buttons carry only a plan id; their handlers look the plan up again, write to the vault or
 * open a sheet, and then reload. A shared generation counter decides whether a finished load may
 * still touch the page, and hiding, a new load, a vault change and destruction all advance it.
 */
#include "Views/Equity/ESPPView.h"

#include "App/AppState.h"
#include "Models/Equity/ESPPPlan.h"
#include "Persistence/LedraVault.h"
#include "Services/Equity/ESPPService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Common/SemanticColor.h"
#include "ViewModels/Equity/ESPPDashboardTexts.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Common/SummaryTile.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Equity/ESPPPlanEditorSheet.h"
#include "Views/Equity/RecordESPPPurchaseSheet.h"
#include "Views/Investments/InvestmentWidgets.h"
#include "Views/Common/WriteControls.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillfen {

namespace {

// Maps the tint chosen by the text layer to the app's own colour names. The two-argument
// quillfen::colorOf used further down is a different function: it turns a SemanticColor into a
// QColor for a given widget, and the qualifier is what selects it.
SemanticColor colorOf(ESPPTint tint) {
    switch (tint) {
    case ESPPTint::primary:
        return SemanticColor::primary;
    case ESPPTint::secondary:
        return SemanticColor::secondary;
    case ESPPTint::accent:
        return SemanticColor::accent;
    case ESPPTint::green:
        return SemanticColor::green;
    case ESPPTint::orange:
        return SemanticColor::orange;
    case ESPPTint::red:
        return SemanticColor::red;
    case ESPPTint::blue:
        return SemanticColor::blue;
    case ESPPTint::purple:
        return SemanticColor::purple;
    }
    // The switch has no default, so a compiler can warn when a new tint lacks a case. A value
    // outside the listed ones ends here and is drawn as primary.
    return SemanticColor::primary;
}

// Builds the colour text for a style sheet, with alpha as a fraction from 0 to 1 and two decimals.
// Pure red at 0.14 gives "rgba(255, 0, 0, 0.14)", and an alpha of 0.125 would lose its third
// decimal.
QString rgba(const QColor& color, double alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(alpha, 'f', 2));
}

// Makes every text label of the page. It has no parent until a layout takes it, so each caller
// must add the result to one. The scale multiplies the label's default font size: at a 10 point
// default, 0.8 gives 8 points and 1.3 gives 13.
QLabel* label(const QString& text, const QString& objectName = {}, double scale = 1.0, bool bold = false,
              SemanticColor tint = SemanticColor::primary) {
    auto* shown = new QLabel(text);
    // Plan names and symbols are free text. Under QLabel's default automatic format, a name that
    // looks like HTML would be rendered as markup instead of being shown as typed.
    shown->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        shown->setObjectName(objectName);
    QFont font = shown->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    shown->setFont(font);
    paintText(*shown, tint);
    return shown;
}

// A card: the base colour inside a grey rounded border of one pixel, painted by the card itself.
// (A style sheet on the card would restyle each of its many rows, which made a page of a hundred
// lots take a tenth of a second longer to show.)
class CardFrame : public QFrame {
public:
    explicit CardFrame(int radius) : m_radius(radius) {
        // The border's pixel, as a style sheet's border would keep it.
        setContentsMargins(1, 1, 1, 1);
    }

protected:
    // Replaces QFrame's own painting, so no frame shape is drawn beneath. The fill is read from
    // the palette at each paint, which lets the card follow a palette change without being
    // rebuilt.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The alpha comes out as 115, from 0.45 * 255 = 114.75 rounded.
        painter.setPen(QPen(QColor(128, 128, 128, qRound(0.45 * 255)), 1));
        painter.setBrush(palette().brush(QPalette::Base));
        // The half pixel inset centres the one pixel pen inside the widget. On a card 200 wide the
        // outline runs from 0.5 to 199.5, so its stroke covers 0 to 200 exactly; without the inset
        // half of the line would be clipped at the edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    int m_radius;
};

// The frame is returned without a parent, and each builder gives it a layout and hands it on to be
// added to the page. The object name identifies the kind of card, not one card: all plan cards
// share a name and differ by their planId property.
QFrame* card(const QString& objectName, int radius) {
    auto* frame = new CardFrame(radius);
    frame->setObjectName(objectName);
    return frame;
}

// A bold, small label on a pale wash of its own text colour. The style rule selects by the type
// QLabel and not by object name, so callers may rename the badge, as the lot and sale rows do,
// without losing its background.
QLabel* badge(const QString& text, SemanticColor tint, const QWidget& context) {
    auto* shown = label(text, QStringLiteral("badge"), 0.8, true, tint);
    const QColor shade = quillfen::colorOf(tint, context);
    shown->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 2px 7px; }").arg(rgba(shade, 0.14)));
    return shown;
}

// Draws a fraction as a thin bar without text. The fraction has to lie between 0 and 1, because
// QProgressBar ignores a value outside its range instead of clamping it.
QProgressBar* bar(double fraction, SemanticColor tint, const QWidget& context, const QString& objectName) {
    auto* progress = new QProgressBar;
    progress->setObjectName(objectName);
    progress->setRange(0, 1000);
    // Working in thousandths gives finer steps than whole percent. The cast cuts off the rest:
    // 0.375 becomes 375 and 0.9996 becomes 999, so a bar is full only when the fraction really
    // reaches 1.
    progress->setValue(static_cast<int>(fraction * 1000));
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: rgba(128,128,128,0.2); "
                                           "border-radius: 3px; } QProgressBar::chunk { background: %1; "
                                           "border-radius: 3px; }")
                                .arg(quillfen::colorOf(tint, context).name()));
    return progress;
}

QFrame* rowDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The left inset equals the 14 pixel margin of the lot and sale rows, so the line starts under
    // the symbol and not at the card's edge.
    line->setContentsMargins(14, 0, 0, 0);
    return line;
}

// A button that shows only its symbol, or a word where the icon theme has none.
QPushButton* iconButton(const QString& symbol, const QString& fallback, const QStyle& style) {
    const QIcon icon = symbolIcon(symbol, style);
    return icon.isNull() ? new QPushButton(fallback) : new QPushButton(icon, QString());
}

// Empties a layout at any depth but keeps the layout itself for refilling. Widgets in a nested
// layout belong to the widget that carries the outermost one, so deleting only the nested layout
// would leave them on the page; the recursion is what reaches them.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Gone from sight at once; deleted once the event that rebuilt the page has returned.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout())
            clearLayout(inner);
        // takeAt hands the item over to the caller. For a widget this frees just the wrapper,
        // since the widget has its own deferred deletion. For a nested layout the item is the
        // layout itself, which is why it must be emptied before this line. Spacers need nothing
        // more.
        delete item;
    }
}

} // namespace

// Builds the fixed parts once: header, tile row, warning, body holder and footer. Later refreshes
// only refill the tile row and the body, so anything placed directly in the column survives a
// reload. No data is fetched here; the first load waits for showEvent.
ESPPView::ESPPView(AppState& state, ledra::LedraVault& vault, AccountsSource accounts, QuoteRefresher refresher,
                   QWidget* parent, BackgroundTasks::Executor executor)
    : QWidget(parent), m_state(state), m_vault(vault), m_accounts(std::move(accounts)),
      m_refresher(std::move(refresher)), m_tasks(*this, std::move(executor)), m_confirm(&confirmInMessageBox),
      m_today([] { return ledra::LocalDate::today(); }) {
    setObjectName(QStringLiteral("esppView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    // Lets the content follow the width of the viewport, so the word-wrapped texts wrap again when
    // the window is resized instead of keeping a fixed width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        label(QStringLiteral("Employee Stock Purchase Plans (ESPP)"), QStringLiteral("esppTitle"), 1.3, true));
    auto* subtitle = label(QStringLiteral("Track discounted stock purchases, lookback pricing, IRS \u00a7423 $25,000 "
                                          "annual FMV limits, qualifying disposition dates, and Form 8949 Code B basis "
                                          "adjustments."),
                           {}, 0.85, false, SemanticColor::secondary);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* add = new QPushButton(symbolIcon(QStringLiteral("plus"), *style()), QStringLiteral("Add ESPP Plan\u2026"));
    add->setObjectName(QStringLiteral("addPlanButton"));
    connect(add, &QPushButton::clicked, this, &ESPPView::presentNewPlan);
    markWritesVault(m_state, add);
    header->addWidget(add, 0, Qt::AlignTop);
    column->addLayout(header);

    m_tileRow = new QWidget;
    m_tileRow->setObjectName(QStringLiteral("esppTiles"));
    auto* tiles = new QHBoxLayout(m_tileRow);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(12);
    column->addWidget(m_tileRow);

    m_capWarning = new QFrame;
    m_capWarning->setObjectName(QStringLiteral("capWarning"));
    {
        const QColor orange = quillfen::colorOf(SemanticColor::orange, *this);
        // QLabel derives from QFrame, so a rule for plain QFrame would also draw this border and
        // background around every label inside. Selecting by object name keeps it on the outer
        // box, and the name and the selector must change together.
        m_capWarning->setStyleSheet(QStringLiteral("QFrame#capWarning { background: %1; border: 1px solid %2; "
                                                   "border-radius: 10px; }")
                                        .arg(rgba(orange, 0.10), rgba(orange, 0.30)));
        auto* row = new QHBoxLayout(m_capWarning);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        row->addWidget(label(QStringLiteral("\u26a0"), {}, 1.2, false, SemanticColor::orange), 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(3);
        lines->addWidget(label(QStringLiteral("IRS Section 423 $25,000 Annual FMV Limit Warning"), {}, 1.0, true));
        auto* detail = label(QStringLiteral("Your YTD ESPP purchases or projected annual payroll contribution pace "
                                            "exceeds the statutory $25,000 calendar-year FMV limit (measured at "
                                            "offering-date FMV, NOT discounted cash paid \u2014 e.g. at a 15% "
                                            "discount, max safe annual cash is $21,250). Verify contribution caps "
                                            "with your plan administrator."),
                             {}, 0.85, false, SemanticColor::secondary);
        detail->setWordWrap(true);
        lines->addWidget(detail);
        row->addLayout(lines, 1);
    }
    // Hidden until refreshTiles decides from the summary. That call may come only after the box
    // has joined the column, as showing a widget without a parent would open it as a window of its
    // own.
    m_capWarning->hide();
    column->addWidget(m_capWarning);

    // A holder of its own for the part that changes, so that rebuildBody can clear its layout
    // completely without touching the header, the tiles or the footer.
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(18);
    column->addWidget(m_body);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(6);
    footer->addWidget(label(QStringLiteral("\u2139"), {}, 0.85, false, SemanticColor::secondary), 0, Qt::AlignTop);
    auto* disclaimer = label(QStringLiteral("Educational recordkeeping & tax-awareness estimate only \u2014 not formal "
                                            "tax preparation advice. Always reconcile against your employer's W-2 and "
                                            "brokerage Supplemental ESPP Tax Statement (Form 3922 / 1099-B) with a "
                                            "qualified CPA."),
                             QStringLiteral("esppDisclaimer"), 0.8, false, SemanticColor::secondary);
    disclaimer->setWordWrap(true);
    footer->addWidget(disclaimer, 1);
    column->addSpacing(4);
    column->addLayout(footer);
    // Takes up the spare height, so a short page stays at the top instead of spreading its parts
    // over the window.
    column->addStretch();

    connect(&m_state, &AppState::vaultAboutToChange, this, [this] {
        // The flag goes up first, so whatever the closing of the sheet sets off already finds it
        // set. The open sheet is then rejected, because it works on the vault that is about to go,
        // and last the running loads are stopped.
        m_vaultGone = true;
        if (m_sheet)
            m_sheet->done(QDialog::Rejected);
        stopWork();
    });
    // Draws the page from the summary as it stands before any load, so the tile row and body are
    // filled when the page first appears.
    refreshTiles();
    rebuildBody();
}

ESPPView::~ESPPView() { stopWork(); }

// Wraps a refresher by reference, so one assigned to held later is picked up at the next call. The
// price is that held must outlive the returned function. With nothing held, done is called at once
// with a default outcome, so a caller waiting for the answer still gets one.
QuoteRefresher ESPPView::forwardingTo(const QuoteRefresher& held) {
    return [&held](ledra::LedraVault& vault, QObject* context, std::function<void(QuoteRefreshOutcome)> done) {
        if (held)
            held(vault, context, std::move(done));
        else
            done(QuoteRefreshOutcome{});
    };
}

// Runs when the vault is about to change and again on destruction, so it has to bear being called
// twice. The counter is advanced before the shutdown, which makes any result still delivered count
// as outdated in reload.
void ESPPView::stopWork() {
    ++*m_generation;
    m_tasks.shutdown();
}

void ESPPView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the change from hidden to shown loads. A further show event without a hide in between
    // would otherwise fetch the same summary again.
    if (m_visible)
        return;
    m_visible = true;
    reload();
}

void ESPPView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!m_visible)
        return;
    m_visible = false;
    // A load still running is for a page no longer shown; the summary stays as it was.
    ++*m_generation;
}

// Starts a fetch of the whole summary. It may be called again while an earlier fetch runs: each
// call takes a new number, and only the newest result is applied. If two calls take 5 and 6, the
// result for 5 finds the counter at 6 and is dropped, even when it arrives last.
void ESPPView::reload() {
    if (!isVaultUsable())
        return;
    const quint64 generation = ++*m_generation;
    ledra::LedraVault* vault = &m_vault;
    // The day is read here and handed over as a value, so the fetch uses the date on which it was
    // asked for. The fetching function captures only the vault pointer and this date, never the
    // view.
    const ledra::LocalDate today = m_today();
    m_tasks.run<ledra::ESPPPortfolioSummary>(
        [vault, today] { return vault->espp().fetchSummary(today); },
        [this, generation](BackgroundResult<ledra::ESPPPortfolioSummary> delivered) {
            // The vault is checked again because it may have become unusable between the start of
            // the load and its delivery.
            if (generation != m_generation->load() || !isVaultUsable())
                return;
            // Counts the loads that reached the page, failed ones included; outdated results are
            // not counted.
            ++m_appliedLoads;
            if (!delivered.value) {
                // The old summary is kept on failure. The body shows the message in place of the
                // cards, while the tiles go on showing the figures of the last load that
                // succeeded.
                m_loadError = delivered.errorMessage;
                rebuildBody();
                return;
            }
            // Has to be cleared before the summary is applied, because rebuildBody looks at the
            // error first and would keep showing the old message over the new data.
            m_loadError.reset();
            applySummary(std::move(*delivered.value));
        });
}

void ESPPView::applySummary(ledra::ESPPPortfolioSummary summary) {
    // Replaces every plan at once, so any pointer from planSummary and any reference into the old
    // lists is invalid from here on.
    m_summary = std::move(summary);
    refreshTiles();
    rebuildBody();
}

void ESPPView::refreshTiles() {
    clearLayout(m_tileRow->layout());
    // The vector holds plain pointers to tiles that the layout's widget owns. The line above has
    // already set the old ones up for deletion, so the pointers must go as well.
    m_tiles.clear();
    for (const ESPPTile& tile : espptext::kpiTiles(m_summary)) {
        auto* shown =
            new SummaryTile(tile.title, tile.value, tile.subtitle, colorOf(tile.tint), SummaryTile::kBudgetSpacing);
        m_tiles.push_back(shown);
        m_tileRow->layout()->addWidget(shown);
    }
    m_capWarning->setVisible(m_summary.hasAnnualCapWarning);
}

// Chooses one of three pages: the error, the empty state, or the sections that have something to
// show. The order matters, since a failed first load leaves the summary empty and would otherwise
// look like having no plans.
void ESPPView::rebuildBody() {
    clearLayout(m_bodyLayout);
    if (m_loadError) {
        m_bodyLayout->addWidget(buildLoadError());
        return;
    }
    // All three lists must be empty. Someone who deleted the only plan but still holds two lots
    // gets the lots section alone, not the invitation to set up a plan.
    if (m_summary.plans.empty() && m_summary.openESPPLots.empty() && m_summary.realizedESPPSales.empty()) {
        m_bodyLayout->addWidget(buildEmptyState());
        return;
    }
    if (!m_summary.plans.empty()) {
        auto* plans = new QWidget;
        plans->setObjectName(QStringLiteral("planList"));
        auto* list = new QVBoxLayout(plans);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(12);
        list->addWidget(
            label(espptext::plansHeading(m_summary.plans.size()), QStringLiteral("plansHeading"), 1.1, true));
        for (const auto& plan : m_summary.plans)
            list->addWidget(buildPlanCard(plan));
        m_bodyLayout->addWidget(plans);
    }
    if (!m_summary.openESPPLots.empty())
        m_bodyLayout->addWidget(buildLotsSection());
    if (!m_summary.realizedESPPSales.empty())
        m_bodyLayout->addWidget(buildSalesSection());
}

// Reads the message without checking it, so it may be called only while m_loadError is set, as
// rebuildBody does.
QWidget* ESPPView::buildLoadError() const {
    auto* frame = card(QStringLiteral("esppLoadError"), 12);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(label(QStringLiteral("Could not load your ESPP plans"), {}, 1.1, true), 0, Qt::AlignHCenter);
    auto* message = label(*m_loadError, QStringLiteral("esppLoadErrorMessage"), 1.0, false, SemanticColor::red);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter);
    column->addWidget(message);
    return frame;
}

QWidget* ESPPView::buildEmptyState() {
    auto* frame = card(QStringLiteral("esppEmptyState"), 12);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(36, 36, 36, 36);
    column->setSpacing(14);
    column->addWidget(label(QStringLiteral("%"), {}, 2.8, true, SemanticColor::accent), 0, Qt::AlignHCenter);
    column->addWidget(label(QStringLiteral("No ESPP Plans Tracked Yet"), QStringLiteral("emptyTitle"), 1.3, true), 0,
                      Qt::AlignHCenter);
    auto* text = label(QStringLiteral("Set up your employer's stock purchase plan (e.g., 5%\u201315% discount with "
                                      "optional lookback) to track accumulated paycheck cash, measure your instant "
                                      "discount savings, stay under the $25,000 IRS \u00a7423 annual limit, and guard "
                                      "against paying taxes twice on Form 8949."),
                       {}, 1.0, false, SemanticColor::secondary);
    text->setAlignment(Qt::AlignHCenter);
    setWrappedTextWidth(text, 540);
    column->addWidget(text, 0, Qt::AlignHCenter);
    auto* add =
        new QPushButton(symbolIcon(QStringLiteral("plus"), *style()), QStringLiteral("Add Your ESPP Plan\u2026"));
    add->setObjectName(QStringLiteral("emptyAddPlanButton"));
    connect(add, &QPushButton::clicked, this, &ESPPView::presentNewPlan);
    markWritesVault(m_state, add);
    column->addWidget(add, 0, Qt::AlignHCenter);
    return frame;
}

// Turns one plan into a card. Wording, figures and tints come ready from espptext::planCard; only
// the layout, the fixed captions and the button wiring are decided here.
QWidget* ESPPView::buildPlanCard(const ledra::ESPPPlanSummary& summary) {
    const ESPPPlanCardTexts texts = espptext::planCard(summary, m_today());
    auto* frame = card(QStringLiteral("esppPlanCard"), 12);
    frame->setProperty("planId", texts.planId);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    auto* titleLines = new QVBoxLayout;
    titleLines->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(label(texts.name, QStringLiteral("planName"), 1.1, true));
    first->addWidget(badge(texts.symbol, SemanticColor::accent, *this));
    first->addWidget(badge(texts.discountBadge, SemanticColor::green, *this));
    if (texts.showsLookback)
        first->addWidget(badge(QStringLiteral("Lookback"), SemanticColor::blue, *this));
    first->addStretch();
    titleLines->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    for (const QString& piece : texts.detailPieces)
        second->addWidget(label(piece, QStringLiteral("planDetail"), 0.85, false, SemanticColor::secondary));
    second->addStretch();
    titleLines->addLayout(second);
    titleRow->addLayout(titleLines, 1);

    // The handlers capture the id by value. The summary passed in lives in m_summary and is
    // replaced by the next load, so a captured reference or pointer could dangle by the time a
    // button is clicked.
    const QString planId = texts.planId;
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // This button exists only when the text layer supplies a caption for it; the other three are
    // on every card.
    if (texts.paycheckButtonText) {
        auto* paycheck = new QPushButton(*texts.paycheckButtonText);
        paycheck->setObjectName(QStringLiteral("paycheckButton"));
        connect(paycheck, &QPushButton::clicked, this, [this, planId] { logPaycheck(planId); });
        markWritesVault(m_state, paycheck);
        buttons->addWidget(paycheck);
    }
    auto* record = new QPushButton(QStringLiteral("Record Purchase\u2026"));
    record->setObjectName(QStringLiteral("recordPurchaseButton"));
    connect(record, &QPushButton::clicked, this, [this, planId] { presentPurchase(planId); });
    buttons->addWidget(record);
    auto* edit = iconButton(QStringLiteral("pencil"), QStringLiteral("Edit"), *style());
    edit->setObjectName(QStringLiteral("editPlanButton"));
    edit->setToolTip(QStringLiteral("Edit ESPP Plan"));
    // The button may show nothing but an icon, so this name is what a screen reader has to
    // announce.
    edit->setAccessibleName(QStringLiteral("Edit ESPP Plan"));
    connect(edit, &QPushButton::clicked, this, [this, planId] { presentPlanEditor(planId); });
    buttons->addWidget(edit);
    auto* remove = iconButton(QStringLiteral("trash"), QStringLiteral("Delete"), *style());
    remove->setObjectName(QStringLiteral("deletePlanButton"));
    remove->setToolTip(QStringLiteral("Delete ESPP Plan"));
    remove->setAccessibleName(QStringLiteral("Delete ESPP Plan"));
    connect(remove, &QPushButton::clicked, this, [this, planId] { requestDeletePlan(planId); });
    for (QPushButton* button : {record, edit, remove})
        markWritesVault(m_state, button);
    buttons->addWidget(remove);
    titleRow->addLayout(buttons);
    column->addLayout(titleRow);

    auto* progress = new QVBoxLayout;
    progress->setSpacing(4);
    auto* progressLine = new QHBoxLayout;
    progressLine->addWidget(
        label(QStringLiteral("Offering Period Progress"), {}, 0.8, false, SemanticColor::secondary));
    progressLine->addStretch();
    progressLine->addWidget(
        label(texts.progressText, QStringLiteral("progressText"), 0.8, false, SemanticColor::secondary));
    progress->addLayout(progressLine);
    progress->addWidget(bar(texts.progressFraction, SemanticColor::accent, *this, QStringLiteral("offeringProgress")));
    column->addLayout(progress);

    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(12);
    // Every tile gets the same stretch, so the metrics share the width of the card whatever the
    // length of their texts.
    for (const ESPPTile& metric : texts.metrics) {
        auto* tile = new QFrame;
        tile->setObjectName(QStringLiteral("miniMetric"));
        tile->setStyleSheet(QStringLiteral("QFrame#miniMetric { background: palette(alternate-base); "
                                           "border-radius: 8px; }"));
        auto* lines = new QVBoxLayout(tile);
        lines->setContentsMargins(8, 8, 8, 8);
        lines->setSpacing(2);
        lines->addWidget(label(metric.title, QStringLiteral("metricTitle"), 0.8, false, SemanticColor::secondary));
        lines->addWidget(label(metric.value, QStringLiteral("metricValue"), 1.0, true, colorOf(metric.tint)));
        lines->addWidget(
            label(metric.subtitle, QStringLiteral("metricSubtitle"), 0.8, false, SemanticColor::secondary));
        metrics->addWidget(tile, 1);
    }
    column->addLayout(metrics);

    // One colour drives the box, its heading and the bar, so they cannot disagree. The warning
    // sign is chosen by a separate flag, and the projection line is orange in every case.
    const SemanticColor capColor = colorOf(texts.capTint);
    auto* cap = new QFrame;
    cap->setObjectName(QStringLiteral("capBox"));
    cap->setProperty("tint", caseName(capColor));
    cap->setStyleSheet(QStringLiteral("QFrame#capBox { background: %1; border-radius: 8px; }")
                           .arg(rgba(quillfen::colorOf(capColor, *this), 0.06)));
    auto* capLines = new QVBoxLayout(cap);
    capLines->setContentsMargins(10, 10, 10, 10);
    capLines->setSpacing(4);
    auto* capHeader = new QHBoxLayout;
    capHeader->addWidget(
        label((texts.capWarningSymbol ? QStringLiteral("\u26a0 ") : QStringLiteral("\u2713 ")) + texts.capLabel,
              QStringLiteral("capLabel"), 0.85, true, capColor));
    capHeader->addStretch();
    capHeader->addWidget(label(texts.capFigures, QStringLiteral("capFigures"), 0.8, false, SemanticColor::secondary));
    capLines->addLayout(capHeader);
    capLines->addWidget(bar(texts.capFraction, capColor, *this, QStringLiteral("capProgress")));
    if (texts.capProjectionLine)
        capLines->addWidget(
            label(*texts.capProjectionLine, QStringLiteral("capProjection"), 0.8, false, SemanticColor::orange));
    column->addWidget(cap);
    return frame;
}

// Lists the open lots in one card. The symbol, discount, badge and value parts have fixed widths,
// so they line up from row to row although each row is a layout of its own.
QWidget* ESPPView::buildLotsSection() const {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("openLotsSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        label(espptext::openLotsTitle(m_summary.openESPPLots.size()), QStringLiteral("openLotsTitle"), 1.1, true));
    auto* frame = card(QStringLiteral("openLotsCard"), 10);
    auto* rows = new QVBoxLayout(frame);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (size_t at = 0; at < m_summary.openESPPLots.size(); ++at) {
        const ESPPLotRowTexts texts = espptext::lotRow(m_summary.openESPPLots[at]);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("openLotRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(10);
        auto* symbol = label(texts.symbol, QStringLiteral("lotSymbol"), 1.0, true);
        symbol->setFixedWidth(62);
        line->addWidget(symbol);
        auto* middle = new QVBoxLayout;
        middle->setSpacing(1);
        middle->addWidget(label(texts.headline, QStringLiteral("lotHeadline")));
        middle->addWidget(
            label(texts.detailPieces.empty()
                      ? QString()
                      : QStringList(texts.detailPieces.begin(), texts.detailPieces.end()).join(QStringLiteral("   ")),
                  QStringLiteral("lotDetail"), 0.8, false, SemanticColor::secondary));
        line->addLayout(middle);
        line->addStretch();
        // Discount and badge are optional. A part that is missing leaves no gap, as the stretch
        // before it takes the width, and the value column stays at the right edge because it is
        // always present and always last.
        if (texts.discountSaved) {
            auto* saved = new QVBoxLayout;
            saved->setSpacing(1);
            saved->addWidget(
                label(*texts.discountSaved, QStringLiteral("lotDiscount"), 0.85, true, SemanticColor::green), 0,
                Qt::AlignRight);
            saved->addWidget(label(QStringLiteral("Discount Saved"), {}, 0.8, false, SemanticColor::secondary), 0,
                             Qt::AlignRight);
            auto* holder = new QWidget;
            holder->setFixedWidth(96);
            holder->setLayout(saved);
            line->addWidget(holder);
        }
        if (texts.badge) {
            auto* holder = new QWidget;
            holder->setFixedWidth(132);
            auto* centre = new QHBoxLayout(holder);
            centre->setContentsMargins(0, 0, 0, 0);
            auto* shown =
                badge(*texts.badge, texts.badgeQualifying ? SemanticColor::green : SemanticColor::orange, *this);
            shown->setObjectName(QStringLiteral("lotBadge"));
            centre->addWidget(shown, 0, Qt::AlignCenter);
            line->addWidget(holder);
        }
        auto* value = new QVBoxLayout;
        value->setSpacing(1);
        value->addWidget(label(texts.marketValue, QStringLiteral("lotValue"), 1.0, true), 0, Qt::AlignRight);
        value->addWidget(label(texts.adjustedBasis, QStringLiteral("lotBasis"), 0.8, false, SemanticColor::secondary),
                         0, Qt::AlignRight);
        auto* valueHolder = new QWidget;
        valueHolder->setFixedWidth(120);
        valueHolder->setLayout(value);
        line->addWidget(valueHolder);
        rows->addWidget(row);
        // A divider goes between rows, not after the last: three lots get lines after the first
        // and the second.
        if (at + 1 < m_summary.openESPPLots.size())
            rows->addWidget(rowDivider());
    }
    column->addWidget(frame);
    return section;
}

// Built like the lots section, with income and gain stacked at the right. Green marks a qualifying
// sale in the badge and a profit in the gain, so one row can show an orange badge beside a green
// gain.
QWidget* ESPPView::buildSalesSection() const {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("salesSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        label(espptext::salesTitle(m_summary.realizedESPPSales.size()), QStringLiteral("salesTitle"), 1.1, true));
    auto* frame = card(QStringLiteral("salesCard"), 10);
    auto* rows = new QVBoxLayout(frame);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (size_t at = 0; at < m_summary.realizedESPPSales.size(); ++at) {
        const ESPPSaleRowTexts texts = espptext::saleRow(m_summary.realizedESPPSales[at]);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("saleRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(10);
        auto* symbol = label(texts.symbol, QStringLiteral("saleSymbol"), 1.0, true);
        symbol->setFixedWidth(62);
        line->addWidget(symbol);
        auto* middle = new QVBoxLayout;
        middle->setSpacing(1);
        auto* top = new QHBoxLayout;
        top->setSpacing(6);
        top->addWidget(label(texts.dates, QStringLiteral("saleDates"), 0.85));
        auto* shown = badge(texts.badge, texts.qualifying ? SemanticColor::green : SemanticColor::orange, *this);
        shown->setObjectName(QStringLiteral("saleBadge"));
        top->addWidget(shown);
        top->addStretch();
        middle->addLayout(top);
        middle->addWidget(label(texts.basisLine, QStringLiteral("saleBasis"), 0.8, false, SemanticColor::secondary));
        line->addLayout(middle);
        line->addStretch();
        auto* right = new QVBoxLayout;
        right->setSpacing(1);
        right->addWidget(label(texts.ordinaryIncome, QStringLiteral("saleIncome"), 0.85, true, SemanticColor::purple),
                         0, Qt::AlignRight);
        right->addWidget(label(texts.capitalGain, QStringLiteral("saleGain"), 0.85, true,
                               texts.gainIsLoss ? SemanticColor::red : SemanticColor::green),
                         0, Qt::AlignRight);
        line->addLayout(right);
        rows->addWidget(row);
        if (at + 1 < m_summary.realizedESPPSales.size())
            rows->addWidget(rowDivider());
    }
    column->addWidget(frame);
    return section;
}

// Finds a plan of the current summary by id, or returns null when the last load no longer contains
// it. The pointer leads into m_summary and holds only until the next applySummary, so use it at
// once and copy what is needed later.
const ledra::ESPPPlanSummary* ESPPView::planSummary(const QString& planId) const {
    for (const auto& summary : m_summary.plans)
        if (summary.plan.id == planId)
            return &summary;
    return nullptr;
}

void ESPPView::logPaycheck(const QString& planId) {
    const ledra::ESPPPlanSummary* summary = planSummary(planId);
    if (!summary || !isVaultUsable())
        return;
    // Taken from the summary on the page, while the total in the toast comes from the plan that
    // the service returns. The toast therefore names the amount the card was built from and the
    // balance after the write.
    const ledra::MoneyAmount contribution = summary->plan.contributionPerPaycheck;
    try {
        const ledra::ESPPPlan stored = m_vault.espp().logPaycheckContribution(planId, std::nullopt);
        m_state.showToast(espptext::paycheckLoggedToast(contribution, stored.accumulatedCash), false);
        reload();
    } catch (const std::exception& error) {
        // A failure leaves the page as it was: no toast and no reload, only the error message.
        m_state.setErrorMessage(errorDescription(error));
    }
}

void ESPPView::requestDeletePlan(const QString& planId) {
    const ledra::ESPPPlanSummary* summary = planSummary(planId);
    if (!summary || !isVaultUsable())
        return;
    // Copied because the confirmation can keep the user waiting while the event loop runs. A load
    // finishing in that time replaces the summary, and the name is needed again for the toast
    // afterwards.
    const QString name = summary->plan.name;
    const ConfirmationRequest request{QStringLiteral("Delete ESPP Plan"),
                                      QStringLiteral("Delete the ESPP plan \u201c") + name +
                                          QStringLiteral("\u201d? Its recorded purchases stay in your accounts as "
                                                         "ESPP tax lots."),
                                      QStringLiteral("Delete Plan")};
    if (!m_confirm(this, request))
        return;
    try {
        m_vault.espp().deletePlan(planId);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        // Leaves before the success toast, which would otherwise announce a deletion that failed.
        return;
    }
    m_state.showToast(espptext::planDeletedToast(name), false);
    reload();
}

// Opens the editor with no existing plan, which makes it add one. Without an accounts source the
// sheet gets an empty account list. The refresher has to be set before the sheet is presented,
// since the sheet starts it after a successful save.
void ESPPView::presentNewPlan() {
    if (!isVaultUsable())
        return;
    auto* sheet = new ESPPPlanEditorSheet(
        m_state, m_vault, m_accounts ? m_accounts() : std::vector<ledra::AccountSummary>{}, std::nullopt,
        [this](const QString& text) { sheetSucceeded(text); }, this);
    sheet->setQuoteRefresher(m_refresher);
    presentSheet(sheet);
}

void ESPPView::presentPlanEditor(const QString& planId) {
    const ledra::ESPPPlanSummary* summary = planSummary(planId);
    if (!summary || !isVaultUsable())
        return;
    // The plan goes in by value, so the sheet edits a copy and a reload behind it does not change
    // what is being edited.
    auto* sheet = new ESPPPlanEditorSheet(
        m_state, m_vault, m_accounts ? m_accounts() : std::vector<ledra::AccountSummary>{}, summary->plan,
        [this](const QString& text) { sheetSucceeded(text); }, this);
    sheet->setQuoteRefresher(m_refresher);
    presentSheet(sheet);
}

void ESPPView::presentPurchase(const QString& planId) {
    const ledra::ESPPPlanSummary* summary = planSummary(planId);
    if (!summary || !isVaultUsable())
        return;
    // Unlike the plan editor, this sheet receives the whole plan summary and the current day from
    // m_today, and no quote refresher.
    presentSheet(new RecordESPPPurchaseSheet(
        m_vault, *summary, m_accounts ? m_accounts() : std::vector<ledra::AccountSummary>{},
        [this](const QString& text) { sheetSucceeded(text); }, m_today(), this));
}

// All sheets of the page pass through here, so that m_sheet names the open one. The vault change
// handler closes only what m_sheet points to, and a sheet shown another way would stay open.
void ESPPView::presentSheet(QDialog* sheet) { InvestmentWidgets::presentOnlySheet(m_sheet, sheet); }

// The common end of every sheet. The page is not patched with the new values; it fetches the
// summary again, so totals and limits that depend on the change are refreshed with it.
void ESPPView::sheetSucceeded(const QString& confirmation) {
    m_state.showToast(confirmation, false);
    reload();
}

} // namespace quillfen
