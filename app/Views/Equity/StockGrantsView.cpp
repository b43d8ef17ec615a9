/*
 * Builds the employer stock grant dashboard: metric tiles, warning, error and empty-state cards, a
 * vesting bar chart and one card per grant. Figures come from m_summary, which reload() fetches
 * through m_tasks and applySummary() stores before refresh() redraws the screen. User actions
 * either change view state (what-if prices, expanded grants, chart granularity) or write through
 * the vault, and successful writes lead to a toast and another reload. m_loadGeneration ties each
 * result to its request, so one overtaken by a newer load, a hide or a vault change is dropped.
 * After vaultAboutToChange, m_vaultGone stops further loads and keeps sheets from opening.
 */
#include "Views/Equity/StockGrantsView.h"

#include "App/AppState.h"
#include "Models/Records/RecordSupport.h"
#include "Persistence/LedraVault.h"
#include "Services/Equity/StockGrantService.h"
#include "ViewModels/Common/ErrorDescription.h"
#include "ViewModels/Equity/StockGrantPresentation.h"
#include "Views/Common/ChartBuilders.h"
#include "Views/Common/ColumnGrid.h"
#include "Views/Common/FormWidgets.h"
#include "Views/Investments/InvestmentWidgets.h"
#include "Views/Equity/ImportStockGrantSheet.h"
#include "Views/Investments/ManualSharePriceSheet.h"
#include "Views/Equity/RecordVestingEventSheet.h"
#include "Views/Equity/StockGrantEditorSheet.h"
#include "Views/Equity/VestingTrancheEditorSheet.h"
#include "Views/Common/SymbolIcon.h"
#include "Views/Common/WriteControls.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedBarSeries>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>

namespace quillfen {

using namespace InvestmentWidgets;
namespace Presentation = StockGrantPresentation;

namespace {

// The factor works on the new label's own font, so it applies exactly once: a 10 point font
// becomes 9 points.
QLabel* caption(const QString& text, const QString& objectName = {}) {
    QLabel* label = plainLabel(text, objectName);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    paintText(*label, SemanticColor::secondary);
    return label;
}

QLabel* badge(const QString& text, SemanticColor color, const QString& objectName) {
    QLabel* label = tintedLabel(text, color, 0.85, true, objectName);
    label->setContentsMargins(6, 2, 6, 2);
    // Appended to the style sheet that is already there, because setStyleSheet replaces the whole
    // text and any rules set by tintedLabel would be lost.
    label->setStyleSheet(label->styleSheet() +
                         QStringLiteral(" QLabel { border: 1px solid rgba(128,128,128,0.45); border-radius: 8px; }"));
    return label;
}

// Empties a layout completely, going down into nested layouts. Widgets go through deleteLater
// because the call may come from a click on one of them, and destroying a button while its own
// signal is being delivered would crash.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        // A nested layout is its own item, so this frees it once it has been emptied. For a widget
        // only the wrapper is freed, and stretches have nothing else to free.
        delete item;
    }
}

} // namespace

// One grant's card. It keeps no data of its own beyond its widgets: every update redraws it from
// the summary and the dashboard's state, and every control calls back into the dashboard.
class StockGrantsView::GrantCard : public QFrame {
public:
    // Creates the fixed widgets with blank texts. Wording, colours, the slider range and the
    // visibility of optional parts come from update(), which refreshCards calls straight after
    // construction. The member pointers are plain handles: the Qt parent chain owns the widgets.
    GrantCard(StockGrantsView& view, const QString& grantId) : m_view(view), m_grantId(grantId) {
        setObjectName(QStringLiteral("grantCard_") + grantId);
        setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);

        auto* header = new QHBoxLayout;
        auto* identity = new QVBoxLayout;
        identity->setSpacing(4);
        m_badges = new QHBoxLayout;
        m_badges->setSpacing(8);
        identity->addLayout(m_badges);
        m_details = caption({}, QStringLiteral("grantDetails"));
        m_details->setWordWrap(true);
        identity->addWidget(m_details);
        header->addLayout(identity, 1);
        auto* prices = new QVBoxLayout;
        prices->setSpacing(3);
        auto* priceLine = new QHBoxLayout;
        priceLine->addStretch();
        m_price = plainLabel({}, QStringLiteral("grantPrice"));
        m_priceSource = caption({}, QStringLiteral("grantPriceSource"));
        priceLine->addWidget(m_price);
        priceLine->addWidget(m_priceSource);
        prices->addLayout(priceLine);
        m_strike = caption({}, QStringLiteral("grantStrike"));
        m_strike->setAlignment(Qt::AlignRight);
        prices->addWidget(m_strike);
        m_value = tintedLabel({}, SemanticColor::green, 0.9, true, QStringLiteral("grantValueLine"));
        m_value->setAlignment(Qt::AlignRight);
        prices->addWidget(m_value);
        header->addLayout(prices);
        column->addLayout(header);

        m_progress = new QProgressBar;
        m_progress->setObjectName(QStringLiteral("grantProgress"));
        // A thousand steps make each one a tenth of a percent, so slow progress still moves the
        // bar. update() scales the fraction to match, and the two numbers have to change together.
        m_progress->setRange(0, 1000);
        m_progress->setTextVisible(false);
        m_progress->setMaximumHeight(8);
        column->addWidget(m_progress);
        auto* progressLine = new QHBoxLayout;
        m_percent = tintedLabel({}, SemanticColor::green, 0.9, true, QStringLiteral("grantPercent"));
        m_progressDetails = caption({}, QStringLiteral("grantProgressDetails"));
        m_nextVest = caption({}, QStringLiteral("grantNextVest"));
        progressLine->addWidget(m_percent);
        progressLine->addWidget(m_progressDetails);
        progressLine->addStretch();
        progressLine->addWidget(m_nextVest);
        column->addLayout(progressLine);

        auto* whatIf = new QHBoxLayout;
        whatIf->setSpacing(12);
        m_whatIfLabel = tintedLabel({}, SemanticColor::purple, 0.9, false, QStringLiteral("whatIfLabel"));
        whatIf->addWidget(m_whatIfLabel);
        m_slider = new QSlider(Qt::Horizontal);
        m_slider->setObjectName(QStringLiteral("whatIfSlider"));
        m_slider->setMaximumWidth(260);
        m_slider->setMinimumWidth(160);
        whatIf->addWidget(m_slider);
        m_sliderValue = plainLabel({}, QStringLiteral("whatIfValue"));
        m_sliderValue->setFixedWidth(78);
        m_sliderValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        whatIf->addWidget(m_sliderValue);
        m_reset = button(QStringLiteral("Reset"), QStringLiteral("whatIfResetButton"));
        whatIf->addWidget(m_reset);
        whatIf->addStretch();
        m_priceButton = button({}, QStringLiteral("manualPriceButton"), QStringLiteral("dollarsign.circle"));
        m_editButton =
            button(QStringLiteral("Edit Grant"), QStringLiteral("editGrantButton"), QStringLiteral("pencil"));
        m_scheduleButton = button({}, QStringLiteral("scheduleButton"));
        // These two buttons lead to vault writes, so they are registered as write controls. The
        // schedule button only folds the table in or out and is left unregistered.
        m_view.markWrites(*m_priceButton);
        m_view.markWrites(*m_editButton);
        whatIf->addWidget(m_priceButton);
        whatIf->addWidget(m_editButton);
        whatIf->addWidget(m_scheduleButton);
        column->addLayout(whatIf);

        // A permanent, empty container for the tranche table. update() fills and clears its
        // layout, so the table can come and go without disturbing the rest of the card.
        m_tableHolder = new QWidget;
        m_tableLayout = new QVBoxLayout(m_tableHolder);
        m_tableLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_tableHolder);

        // The slider counts whole cents, since QSlider holds integers: position 4250 is sent on as
        // 42.50 dollars. Each user step lands here, while update() blocks the signal when it moves
        // the slider itself.
        connect(m_slider, &QSlider::valueChanged, this,
                [this](int cents) { m_view.setWhatIfPrice(m_grantId, static_cast<double>(cents) / 100.0); });
        connect(m_reset, &QPushButton::clicked, this, [this] { m_view.resetWhatIfPrice(m_grantId); });
        connect(m_priceButton, &QPushButton::clicked, this, [this] { m_view.presentManualPrice(m_grantId); });
        connect(m_editButton, &QPushButton::clicked, this, [this] { m_view.presentEditor(m_grantId); });
        connect(m_scheduleButton, &QPushButton::clicked, this, [this] { m_view.toggleExpanded(m_grantId); });
    }

    // Redraws the whole card. The summary holds the figures of the last applied load, whereas
    // whatIf is the price chosen just now, so during a drag the slider text is ahead of the price
    // and value lines until the reload arrives.
    void update(const ledra::StockGrantSummary& summary, const std::optional<ledra::MoneyAmount>& whatIf, bool expanded,
                const ledra::LocalDate& today) {
        const ledra::StockGrant& grant = summary.grant;
        // The badges are rebuilt each time because their number depends on the grant: the private
        // and 83(b) badges are optional. The other labels are kept and only given new text.
        clearLayout(m_badges);
        QLabel* name = plainLabel(grant.name, QStringLiteral("grantName"));
        QFont nameFont = name->font();
        nameFont.setBold(true);
        name->setFont(nameFont);
        m_badges->addWidget(name);
        m_badges->addWidget(
            badge(ledra::shortLabel(grant.awardType), SemanticColor::accent, QStringLiteral("awardBadge")));
        m_badges->addWidget(badge(grant.symbol, SemanticColor::secondary, QStringLiteral("symbolBadge")));
        if (grant.isPrivateCompany)
            m_badges->addWidget(
                badge(QStringLiteral("Private / Pre-IPO"), SemanticColor::purple, QStringLiteral("privateBadge")));
        if (grant.filed83bElection)
            m_badges->addWidget(
                badge(QStringLiteral("83(b) Filed"), SemanticColor::green, QStringLiteral("filed83bBadge")));
        m_badges->addStretch();
        m_details->setText(Presentation::identityDetails(summary).join(QStringLiteral("   ")));

        const SemanticColor priceColor = summary.isUsingWhatIfPrice ? SemanticColor::purple : SemanticColor::primary;
        m_price->setText(Presentation::priceText(summary));
        QFont priceFont = m_price->font();
        priceFont.setBold(true);
        // Scaled from the application's default font and not from the label's own, because this
        // runs on every update. With a 12 point default it stays at 15 points; scaling the label's
        // font would give 15, then 18.75, and so on.
        priceFont.setPointSizeF(QFont().pointSizeF() * 1.25);
        m_price->setFont(priceFont);
        paintText(*m_price, priceColor);
        m_priceSource->setText(Presentation::priceSourceText(summary, ledra::LocalDate::today()));
        paintText(*m_priceSource, summary.isUsingWhatIfPrice ? SemanticColor::purple : SemanticColor::secondary);
        // A grant without a strike line hides the label, so no blank line is left between the
        // price and the value.
        const auto strike = Presentation::strikeLine(summary);
        m_strike->setText(strike.value_or(QString()));
        m_strike->setVisible(strike.has_value());
        m_value->setText(Presentation::valueLine(summary));

        // Turns the fraction into the bar's 0 to 1000 range: 0.3754 becomes 375.4 and is rounded
        // to 375.
        m_progress->setValue(
            static_cast<int>(std::lround(Presentation::progressFraction(summary.vestingProgressPct) * 1000)));
        m_percent->setText(Presentation::progressPercentText(summary.vestingProgressPct));
        m_progressDetails->setText(Presentation::progressDetails(summary));
        // Without a next vest the label is hidden and its colour left as it was; the colour is set
        // again as soon as there is one.
        const auto next = Presentation::nextVest(summary, today);
        m_nextVest->setText(next ? next->text : QString());
        m_nextVest->setVisible(next.has_value());
        if (next)
            paintText(*m_nextVest, next->isDue ? SemanticColor::orange : SemanticColor::secondary);

        m_whatIfLabel->setText(Presentation::whatIfLabel(grant));
        // Dollars become whole cents below. With shown at 42.5 and upper at 100, the range is 0 to
        // 10000 and the handle stands at 4250. A price above the bound puts the handle at the end,
        // while the text beside it still gives the full price.
        const double shown = Presentation::displayedPrice(summary, whatIf);
        const double upper = Presentation::whatIfUpperBound(summary, shown);
        {
            // setRange and setValue can both emit valueChanged. Unblocked, a mere redraw would be
            // stored as a what-if price through setWhatIfPrice and start a further reload, which
            // redraws the card again.
            const QSignalBlocker blocker(m_slider);
            m_slider->setRange(0, static_cast<int>(std::lround(upper * 100)));
            // A drag in progress keeps the position the user holds.
            if (!m_slider->isSliderDown())
                m_slider->setValue(static_cast<int>(std::lround(std::min(shown, upper) * 100)));
        }
        m_sliderValue->setText(Presentation::whatIfPrice(shown).formatted(QStringLiteral("USD"), false, true));
        // Follows the loaded summary, so this button appears once the reload with the what-if
        // price has come back. The dashboard's own reset button appears at once.
        m_reset->setVisible(summary.isUsingWhatIfPrice);
        m_priceButton->setText(Presentation::priceButtonLabel(grant));
        m_scheduleButton->setText(Presentation::scheduleButtonLabel(summary, expanded));
        m_scheduleButton->setIcon(
            symbolIcon(expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), *style()));

        // The table is thrown away on every update and built again only for an expanded card, so a
        // collapsed card holds no row widgets and an open one cannot show stale rows.
        clearLayout(m_tableLayout);
        m_tableHolder->setVisible(expanded);
        if (expanded) {
            m_tableLayout->addWidget(makeDivider(this));
            m_tableLayout->addWidget(trancheTable(summary, today));
        }
    }

private:
    // Builds the schedule as a grid: the header in row 0, one row per tranche from row 1, then a
    // footer. The texts and the decision which actions apply come from Presentation::trancheRow;
    // this method only lays them out and wires the buttons to the dashboard.
    QWidget* trancheTable(const ledra::StockGrantSummary& summary, const ledra::LocalDate& today) {
        auto* table = new QWidget;
        table->setObjectName(QStringLiteral("trancheTable"));
        auto* grid = new QGridLayout(table);
        grid->setContentsMargins(0, 6, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(5);
        const QStringList headers{QStringLiteral("#"),
                                  QStringLiteral("Vest Date"),
                                  QStringLiteral("Shares"),
                                  QStringLiteral("Est. / Vest Value"),
                                  QStringLiteral("Status / Basis"),
                                  QStringLiteral("Actions")};
        for (int column = 0; column < headers.size(); ++column) {
            QLabel* header = caption(headers[column]);
            QFont font = header->font();
            font.setBold(true);
            header->setFont(font);
            // The share, value and action columns are right-aligned here to match the cells below
            // them.
            grid->addWidget(header, 0, column,
                            column == 2 || column == 3 || column == 5 ? Qt::AlignRight : Qt::AlignLeft);
        }
        grid->setColumnMinimumWidth(0, 28);
        grid->setColumnMinimumWidth(1, 105);
        grid->setColumnMinimumWidth(2, 85);
        grid->setColumnMinimumWidth(3, 115);
        grid->setColumnStretch(4, 1);
        grid->setColumnMinimumWidth(5, 170);
        int row = 1;
        for (const auto& tranche : summary.tranches) {
            const auto cells = Presentation::trancheRow(tranche, summary, today);
            // Object names count from zero although the grid rows start at one: the first tranche,
            // in row 1, gets names such as trancheDate_0.
            const QString suffix = QStringLiteral("_") + QString::number(row - 1);
            grid->addWidget(caption(cells.number), row, 0);
            QLabel* date = plainLabel(cells.vestDate, QStringLiteral("trancheDate") + suffix);
            paintText(*date, cells.dateIsDue ? SemanticColor::orange : SemanticColor::primary);
            grid->addWidget(date, row, 1);
            grid->addWidget(plainLabel(cells.shares, QStringLiteral("trancheShares") + suffix), row, 2, Qt::AlignRight);
            QLabel* value = plainLabel(cells.value, QStringLiteral("trancheValue") + suffix);
            QFont valueFont = value->font();
            valueFont.setBold(true);
            value->setFont(valueFont);
            grid->addWidget(value, row, 3, Qt::AlignRight);
            // A vested tranche takes the check mark even if the due flag is set as well; the
            // warning sign is only tried second.
            QString statusText = cells.statusText;
            if (cells.showsVestedIcon)
                statusText = QStringLiteral("\u2714 ") + statusText;
            else if (cells.showsDueIcon)
                statusText = QStringLiteral("\u26A0 ") + statusText;
            QLabel* status = plainLabel(statusText, QStringLiteral("trancheStatus") + suffix);
            paintText(*status, cells.statusTint);
            grid->addWidget(status, row, 4);
            auto* actions = new QHBoxLayout;
            actions->setSpacing(6);
            actions->addStretch();
            // Copied for the button handlers. The tranche reference points into a summary that the
            // next load replaces, while the buttons may be clicked long after this method has
            // returned.
            const QString trancheId = tranche.id;
            // Record and Undo are tested separately, so a row shows whichever of them its cells
            // allow, or neither. The edit button below is present in every row.
            if (cells.canRecord) {
                QPushButton* record =
                    button(QStringLiteral("Record Vest\u2026"), QStringLiteral("recordVest") + suffix, {}, true);
                connect(record, &QPushButton::clicked, this,
                        [this, trancheId] { m_view.presentVestRecorder(m_grantId, trancheId); });
                m_view.markWrites(*record);
                actions->addWidget(record);
            }
            if (cells.canUndo) {
                QPushButton* undo = button(QStringLiteral("Undo"), QStringLiteral("undoVest") + suffix);
                connect(undo, &QPushButton::clicked, this,
                        [this, trancheId] { m_view.undoVest(m_grantId, trancheId); });
                m_view.markWrites(*undo);
                actions->addWidget(undo);
            }
            QPushButton* edit = button({}, QStringLiteral("editTranche") + suffix, QStringLiteral("pencil"));
            edit->setFlat(true);
            // The button has only an icon, so its purpose is given as a tooltip and, for screen
            // readers, as an accessible name.
            edit->setToolTip(QStringLiteral("Edit vest date or share count"));
            edit->setAccessibleName(QStringLiteral("Edit vest date or share count"));
            connect(edit, &QPushButton::clicked, this,
                    [this, trancheId] { m_view.presentTrancheEditor(m_grantId, trancheId); });
            m_view.markWrites(*edit);
            actions->addWidget(edit);
            grid->addLayout(actions, row, 5);
            ++row;
        }
        auto* footer = new QHBoxLayout;
        QPushButton* add = button(QStringLiteral("Add Custom Tranche"), QStringLiteral("addCustomTranche"),
                                  QStringLiteral("plus.circle"));
        add->setFlat(true);
        QPushButton* remove =
            button(QStringLiteral("Delete Grant"), QStringLiteral("deleteGrant"), QStringLiteral("trash"));
        remove->setFlat(true);
        paintText(*remove, SemanticColor::red);
        m_view.markWrites(*add);
        m_view.markWrites(*remove);
        footer->addWidget(add);
        footer->addStretch();
        footer->addWidget(remove);
        // After the loop, row is the first free line: three tranches fill rows 1 to 3 and the
        // footer goes to row 4, across all six columns. With no tranches it sits directly under
        // the header, so a tranche can still be added.
        grid->addLayout(footer, row, 0, 1, 6);
        connect(add, &QPushButton::clicked, this, [this] { m_view.presentCustomTranche(m_grantId); });
        connect(remove, &QPushButton::clicked, this, [this] { m_view.requestDeleteGrant(m_grantId); });
        return table;
    }

    // A plain reference is enough because the card is a descendant of the dashboard, which deletes
    // its child widgets when it is destroyed.
    StockGrantsView& m_view;
    // The card keeps the id and not the summary, so each action looks the grant up afresh in the
    // dashboard.
    QString m_grantId;
    QHBoxLayout* m_badges = nullptr;
    QLabel* m_details = nullptr;
    QLabel* m_price = nullptr;
    QLabel* m_priceSource = nullptr;
    QLabel* m_strike = nullptr;
    QLabel* m_value = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;
    QLabel* m_progressDetails = nullptr;
    QLabel* m_nextVest = nullptr;
    QLabel* m_whatIfLabel = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_sliderValue = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_priceButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_scheduleButton = nullptr;
    QWidget* m_tableHolder = nullptr;
    QVBoxLayout* m_tableLayout = nullptr;
};

// Builds every section once, from top to bottom; later changes only fill, show or hide them. No
// grants are fetched here: the first load waits for showEvent.
StockGrantsView::StockGrantsView(AppState& state, ledra::LedraVault& vault,
                                 std::vector<ledra::AccountSummary> investmentAccounts, QWidget* parent,
                                 BackgroundTasks::Executor executor)
    : QWidget(parent), m_state(state), m_vault(vault), m_accounts(std::move(investmentAccounts)),
      m_tasks(*this, std::move(executor)), m_confirm(&confirmInMessageBox) {
    setObjectName(QStringLiteral("stockGrantsView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    scroll->setWidget(content);

    // Used twice, for the header and for the empty-state card. The suffix keeps the object names
    // apart, as in importGrantPDF and importGrantPDFEmpty.
    const auto addButtons = [this](QHBoxLayout* row, const QString& suffix) {
        QPushButton* import = button(QStringLiteral("Import Grant PDF\u2026"),
                                     QStringLiteral("importGrantPDF") + suffix, QStringLiteral("doc.text.viewfinder"));
        QPushButton* add = button(QStringLiteral("Add Stock Grant\u2026"), QStringLiteral("addStockGrant") + suffix,
                                  QStringLiteral("plus"), true);
        markWritesVault(m_state, import);
        markWritesVault(m_state, add);
        row->addWidget(import);
        row->addWidget(add);
        connect(import, &QPushButton::clicked, this, &StockGrantsView::presentImport);
        connect(add, &QPushButton::clicked, this, &StockGrantsView::presentNewGrant);
    };

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title =
        plainLabel(QStringLiteral("Employer Stock Grants & Vesting Schedules"), QStringLiteral("grantsTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    // The title wraps before the buttons beside it are pushed off a narrow window.
    title->setWordWrap(true);
    titles->addWidget(title);
    QLabel* subtitle = caption(QStringLiteral("Track public RSUs/ESPP and private pre-IPO options (409A & What-If exit "
                                              "pricing) without inflating today's liquid Net Worth."));
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    m_resetWhatIf = button(QStringLiteral("Reset What-If Prices"), QStringLiteral("resetWhatIfPrices"));
    connect(m_resetWhatIf, &QPushButton::clicked, this, &StockGrantsView::resetAllWhatIfPrices);
    header->addWidget(m_resetWhatIf, 0, Qt::AlignTop);
    addButtons(header, QString());
    column->addLayout(header);

    // Four tiles in a row where they fit, in two rows (or one column) on a narrow window.
    auto* tiles = new ColumnGrid(4, 12, 12);
    tiles->setObjectName(QStringLiteral("grantTiles"));
    // The index ties the three labels of a tile together. refreshTiles finds the title by its
    // object name and the other two by their position in m_tileValues and m_tileSubtitles, so
    // names and push order must stay in step.
    for (int index = 0; index < 4; ++index) {
        QFrame* tile = card(QStringLiteral("metricTile%1").arg(index), 10);
        auto* lines = new QVBoxLayout(tile);
        lines->setContentsMargins(14, 14, 14, 14);
        lines->setSpacing(4);
        lines->addWidget(caption({}, QStringLiteral("tileTitle%1").arg(index)));
        QLabel* value = plainLabel({}, QStringLiteral("tileValue%1").arg(index));
        lines->addWidget(value);
        QLabel* subtitleLabel = caption({}, QStringLiteral("tileSubtitle%1").arg(index));
        lines->addWidget(subtitleLabel);
        m_tileValues.push_back(value);
        m_tileSubtitles.push_back(subtitleLabel);
        tiles->addCell(tile);
    }
    column->addWidget(tiles);

    m_warning = card(QStringLiteral("withholdingWarning"), 10);
    // The selector carries the object name because QLabel derives from QFrame: a bare QFrame rule
    // would draw the border and background around the labels inside the card too.
    m_warning->setStyleSheet(QStringLiteral("QFrame#withholdingWarning { background: rgba(255,149,0,0.10); border: 1px "
                                            "solid rgba(255,149,0,0.28); border-radius: 10px; }"));
    {
        auto* row = new QHBoxLayout(m_warning);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        row->addWidget(tintedLabel(QStringLiteral("\u26A0"), SemanticColor::orange, 1.3), 0, Qt::AlignTop);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        QLabel* warningTitle = plainLabel(QStringLiteral("Potential RSU Tax Withholding Gap Detected"));
        QFont bold = warningTitle->font();
        bold.setBold(true);
        warningTitle->setFont(bold);
        lines->addWidget(warningTitle);
        m_warningText = caption({}, QStringLiteral("withholdingWarningText"));
        m_warningText->setWordWrap(true);
        lines->addWidget(m_warningText);
        row->addLayout(lines, 1);
    }
    column->addWidget(m_warning);

    m_errorCard = card(QStringLiteral("grantsLoadError"), 10);
    {
        auto* row = new QHBoxLayout(m_errorCard);
        row->setContentsMargins(12, 12, 12, 12);
        m_errorText = tintedLabel({}, SemanticColor::red, 1.0, false, QStringLiteral("grantsLoadErrorText"));
        m_errorText->setWordWrap(true);
        row->addWidget(m_errorText, 1);
    }
    column->addWidget(m_errorCard);

    m_emptyCard = card(QStringLiteral("grantsEmptyState"));
    {
        auto* lines = new QVBoxLayout(m_emptyCard);
        lines->setContentsMargins(36, 36, 36, 36);
        lines->setSpacing(14);
        QLabel* icon = plainLabel({}, QStringLiteral("emptyStateIcon"));
        icon->setPixmap(symbolIcon(QStringLiteral("chart.line.uptrend.xyaxis"), *style()).pixmap(40, 40));
        lines->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* emptyTitle = plainLabel(QStringLiteral("No Employer Stock Grants Yet"), QStringLiteral("emptyTitle"));
        QFont bold = emptyTitle->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.2);
        emptyTitle->setFont(bold);
        lines->addWidget(emptyTitle, 0, Qt::AlignHCenter);
        QLabel* text = caption(QStringLiteral("Add RSU, RSA, ISO, NSO, or buyout retention grants across 12\u201348+ "
                                              "month vesting schedules. Public tickers stay priced automatically via "
                                              "Update Quotes, while private pre-IPO companies support manual 409A "
                                              "valuations and What-If IPO sliders."));
        text->setAlignment(Qt::AlignHCenter);
        setWrappedTextWidth(text, 520);
        lines->addWidget(text, 0, Qt::AlignHCenter);
        auto* row = new QHBoxLayout;
        row->addStretch();
        addButtons(row, QStringLiteral("Empty"));
        row->addStretch();
        lines->addLayout(row);
    }
    column->addWidget(m_emptyCard);

    m_timelineCard = card(QStringLiteral("vestingTimelineCard"));
    {
        auto* lines = new QVBoxLayout(m_timelineCard);
        lines->setContentsMargins(16, 16, 16, 16);
        lines->setSpacing(10);
        auto* row = new QHBoxLayout;
        auto* titlesColumn = new QVBoxLayout;
        titlesColumn->setSpacing(2);
        QLabel* chartTitle = plainLabel(QStringLiteral("Vesting Payout Trajectory"));
        QFont bold = chartTitle->font();
        bold.setBold(true);
        chartTitle->setFont(bold);
        titlesColumn->addWidget(chartTitle);
        m_timelineCaption = caption({}, QStringLiteral("timelineCaption"));
        titlesColumn->addWidget(m_timelineCaption);
        row->addLayout(titlesColumn, 1);
        m_granularity = new QTabBar;
        m_granularity->setObjectName(QStringLiteral("timelineGranularity"));
        m_granularity->setAccessibleName(QStringLiteral("Granularity"));
        m_granularity->addTab(QStringLiteral("By Year"));
        m_granularity->addTab(QStringLiteral("By Quarter"));
        m_granularity->setFixedWidth(190);
        row->addWidget(m_granularity);
        lines->addLayout(row);
        m_chartHolder = new QWidget;
        m_chartHolder->setObjectName(QStringLiteral("timelineChartHolder"));
        m_chartHolder->setMinimumHeight(190);
        auto* chartLayout = new QVBoxLayout(m_chartHolder);
        chartLayout->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(m_chartHolder);
        // Connected after the tabs are added. QTabBar emits currentChanged when its first tab
        // arrives, and with an earlier connection that would call setTimelineGranularity while the
        // card was still half built.
        connect(m_granularity, &QTabBar::currentChanged, this, [this](int index) { setTimelineGranularity(index); });
    }
    column->addWidget(m_timelineCard);

    m_cardsHolder = new QWidget;
    m_cardsLayout = new QVBoxLayout(m_cardsHolder);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(14);
    column->addWidget(m_cardsHolder);
    column->addStretch();

    // The order matters. The flag is set first, so if closing the sheet triggers a callback that
    // asks for a reload, reload() returns at once. Only then is the sheet rejected and the
    // background work stopped.
    connect(&m_state, &AppState::vaultAboutToChange, this, [this] {
        m_vaultGone = true;
        if (m_sheet)
            m_sheet->done(QDialog::Rejected);
        stopWork();
    });
    // Has to come last, since it touches widgets from every section above. With nothing loaded and
    // no error, it leaves the empty-state card on view.
    refresh();
}

// Stops the background work while the members its callbacks use still exist.
StockGrantsView::~StockGrantsView() { stopWork(); }

// Raising the generation makes any result still on its way count as outdated, even if it is
// delivered after the shutdown. This can run twice, once when the vault changes and again in the
// destructor.
void StockGrantsView::stopWork() {
    ++m_loadGeneration;
    m_tasks.shutdown();
}

// Loads once for each change from hidden to shown. Qt may send further show events without a hide
// in between, and m_visible filters those out.
void StockGrantsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_visible)
        return;
    m_visible = true;
    reload(true);
}

// What-if prices and expanded cards are kept, so they are still there when the screen returns;
// only the pending load is given up. The next showEvent starts a new one.
void StockGrantsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!m_visible)
        return;
    m_visible = false;
    // A load still running when the screen goes is dropped.
    ++m_loadGeneration;
}

// Fetches a new portfolio summary in the background and applies it only if it is still wanted. The
// old figures stay on screen until the result arrives. Requests are not queued or merged: a newer
// one simply makes the earlier ones irrelevant.
void StockGrantsView::reload(bool includeTaxCheck) {
    if (m_vaultGone)
        return;
    // Each request takes the next number. If a drag starts loads 7, 8 and 9, the results of 7 and
    // 8 no longer match m_loadGeneration and are ignored, in whatever order they finish.
    const quint64 generation = ++m_loadGeneration;
    ledra::LedraVault* vault = &m_vault;
    // A copy, so the job works with the prices as they were at the request while the user goes on
    // changing m_whatIfPrices. For the same reason the job captures no pointer to the view.
    const ledra::StockGrantService::PriceOverrides prices = m_whatIfPrices;
    m_tasks.run<ledra::StockGrantPortfolioSummary>(
        [vault, prices, includeTaxCheck] {
            return vault->stockGrants().fetchSummary(prices, includeTaxCheck, ledra::LocalDate::today());
        },
        [this, generation](BackgroundResult<ledra::StockGrantPortfolioSummary> result) {
            if (generation != m_loadGeneration || m_vaultGone)
                return;
            // A failed load leaves m_summary alone. refresh() puts the error card in place of the
            // chart and the grant cards, and the next load that succeeds brings them back.
            if (!result.value) {
                m_loadError = result.errorMessage;
                refresh();
                return;
            }
            applySummary(std::move(*result.value));
        });
}

// The only place where loaded figures enter the view. Replacing m_summary ends the life of every
// pointer handed out by grantSummary().
void StockGrantsView::applySummary(ledra::StockGrantPortfolioSummary summary) {
    m_summary = std::move(summary);
    m_loadError.reset();
    // Opens the first grant when no card is expanded, so a first load shows one schedule without a
    // click. An empty portfolio is excluded because front() needs at least one element.
    if (m_expandedGrantIds.isEmpty() && !m_summary.grants.empty())
        m_expandedGrantIds.insert(m_summary.grants.front().grant.id);
    // Counts loads that reached the screen; failed and outdated ones have already returned in the
    // callback of reload().
    ++m_appliedLoads;
    refresh();
}

// Returns a pointer into m_summary, or null for an unknown id, for instance a grant that a newer
// load no longer contains. It is valid only until the next applySummary, so callers copy what they
// need beyond that point.
const ledra::StockGrantSummary* StockGrantsView::grantSummary(const QString& grantId) const {
    for (const auto& grant : m_summary.grants)
        if (grant.grant.id == grantId)
            return &grant;
    return nullptr;
}

// Needs no load, because the summary carries both the yearly and the quarterly timeline. An
// unchanged choice returns early and saves rebuilding the chart.
void StockGrantsView::setTimelineGranularity(int granularity) {
    if (m_timelineGranularity == granularity)
        return;
    m_timelineGranularity = granularity;
    refreshTimeline();
}

// Runs for each slider step. The cards are redrawn first so that the price text follows the handle
// at once, and the recalculated values come with the reload. That reload leaves out the tax check,
// unlike the resets, which ask for it.
void StockGrantsView::setWhatIfPrice(const QString& grantId, double dollars) {
    m_whatIfPrices.insert(grantId, Presentation::whatIfPrice(dollars));
    refreshCards();
    m_resetWhatIf->setVisible(true);
    reload(false);
}

// The redraw already shows the card without its override, but its value line keeps the what-if
// figures until the reload delivers new ones.
void StockGrantsView::resetWhatIfPrice(const QString& grantId) {
    m_whatIfPrices.remove(grantId);
    refresh();
    reload(true);
}

void StockGrantsView::resetAllWhatIfPrices() {
    m_whatIfPrices.clear();
    refresh();
    reload(true);
}

// Only changes what is shown, so the cards are redrawn from the summary at hand without a reload.
void StockGrantsView::toggleExpanded(const QString& grantId) {
    if (m_expandedGrantIds.contains(grantId))
        m_expandedGrantIds.remove(grantId);
    else
        m_expandedGrantIds.insert(grantId);
    refreshCards();
}

// Redraws everything from the current state and may be called at any time. After an error only the
// error card shows, without grants the empty-state card, and otherwise the chart and the grant
// cards. The tiles remain visible in all three cases, with the figures last loaded.
void StockGrantsView::refresh() {
    m_resetWhatIf->setVisible(!m_whatIfPrices.isEmpty());
    refreshTiles();
    const bool hasGrants = !m_summary.grants.empty();
    m_errorCard->setVisible(m_loadError.has_value());
    m_errorText->setText(m_loadError.value_or(QString()));
    m_emptyCard->setVisible(!hasGrants && !m_loadError);
    m_timelineCard->setVisible(hasGrants && !m_loadError);
    m_cardsHolder->setVisible(hasGrants && !m_loadError);
    refreshTimeline();
    refreshCards();
}

// The number of tiles returned by Presentation::metricTiles must not exceed the four built in the
// constructor, because the index goes straight into m_tileValues and m_tileSubtitles.
void StockGrantsView::refreshTiles() {
    const auto tiles = Presentation::metricTiles(m_summary);
    for (size_t index = 0; index < tiles.size(); ++index) {
        // Title labels are not kept in a member, so they are looked up by the name given in the
        // constructor. findChild returns null for an unknown name, which means a rename must be
        // made in both places.
        auto* titleLabel = findChild<QLabel*>(QStringLiteral("tileTitle%1").arg(index));
        titleLabel->setText(tiles[index].title);
        m_tileValues[index]->setText(tiles[index].value);
        QFont font = m_tileValues[index]->font();
        font.setBold(true);
        // Based on the default font, since this runs on every refresh: a 10 point default always
        // gives 13.5 points and does not grow from one refresh to the next.
        font.setPointSizeF(QFont().pointSizeF() * 1.35);
        m_tileValues[index]->setFont(font);
        paintText(*m_tileValues[index], tiles[index].tint);
        m_tileSubtitles[index]->setText(tiles[index].subtitle);
    }
    const auto warning = Presentation::withholdingGapText(m_summary);
    // The warning needs both a reported gap and a successful load, so it never stands next to the
    // load error.
    m_warning->setVisible(warning.has_value() && !m_loadError);
    m_warningText->setText(warning.value_or(QString()));
}

// Builds a new chart each time instead of changing the old one. Granularity 0 means years and
// every other value means quarters.
void StockGrantsView::refreshTimeline() {
    const bool byQuarter = m_timelineGranularity != 0;
    {
        // Keeps the tab bar in line with the stored choice without emitting currentChanged, which
        // would lead back into setTimelineGranularity.
        const QSignalBlocker blocker(m_granularity);
        m_granularity->setCurrentIndex(byQuarter ? 1 : 0);
    }
    m_timelineCaption->setText(Presentation::timelineCaption(byQuarter));
    clearLayout(m_chartHolder->layout());
    const auto bars = Presentation::timelineBars(byQuarter ? m_summary.quarterlyTimeline : m_summary.yearlyTimeline);
    // With no bars the holder is hidden as well, so its minimum height does not leave a gap in the
    // card.
    m_chartHolder->setVisible(!bars.empty());
    if (bars.empty())
        return;
    auto* chart = new QChart;
    auto* vested = new QBarSet(QStringLiteral("Vested"));
    vested->setColor(seriesColour(ChartSeriesRole::income, *this));
    auto* unvested = new QBarSet(QStringLiteral("Unvested"));
    unvested->setColor(seriesColour(ChartSeriesRole::planned, *this));
    // A bar set matches its values to the categories by position, so the label and both values
    // have to be added in the same pass, one of each per bar.
    QStringList periods;
    double tallest = 0;
    for (const auto& bar : bars) {
        periods << bar.label;
        *vested << bar.vested;
        *unvested << bar.unvested;
        // The two sets are stacked, so the axis has to reach their sum: 4000 vested and 11000
        // unvested need 15000, and the larger part alone would cut the bar off.
        tallest = std::max(tallest, bar.vested + bar.unvested);
    }
    auto* series = new QStackedBarSeries;
    series->append(vested);
    series->append(unvested);
    // attachAxis only works when both the series and the axis already belong to the chart, hence
    // the order: add the series, add each axis, then attach it. The chart takes ownership of all
    // of them.
    chart->addSeries(series);
    QBarCategoryAxis* periodAxis = makeCategoryAxis(periods, chart);
    chart->addAxis(periodAxis, Qt::AlignBottom);
    series->attachAxis(periodAxis);
    // Grants are valued in US dollars; the narrow card takes the compact form ("$15K").
    AxisLabelStyle dollars = moneyAxisStyle(QStringLiteral("USD"));
    dollars.maxLabelLength = 5;
    QCategoryAxis* valueAxis = makeValueAxis(0, tallest, dollars, chart);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);
    nameSeries(chart, QString());
    // The tooltips get a fresh money style, so the five-character limit for the axis labels does
    // not apply to them.
    showValueToolTips(chart, moneyAxisStyle(QStringLiteral("USD")), {});
    QChartView* view = makeChartView(chart, 190, nullptr);
    view->setObjectName(QStringLiteral("vestingTimelineChart"));
    m_chartHolder->layout()->addWidget(view);
}

// Brings the cards in line with the summary while reusing existing ones by grant id. Reuse is
// essential: this runs during a slider drag, and a newly created card would take the slider away
// from under the user's mouse.
void StockGrantsView::refreshCards() {
    QSet<QString> shown;
    // Deletes just the layout items and leaves the card widgets alive, unlike clearLayout. They
    // are added again below in the order of the summary.
    while (QLayoutItem* item = m_cardsLayout->takeAt(0))
        delete item;
    const ledra::LocalDate today = ledra::LocalDate::today();
    for (const auto& grant : m_summary.grants) {
        const QString id = grant.grant.id;
        shown.insert(id);
        // value() gives a null pointer for an id without a card, which marks a grant seen for the
        // first time.
        GrantCard* grantCard = m_cards.value(id);
        if (!grantCard) {
            grantCard = new GrantCard(*this, id);
            m_cards.insert(id, grantCard);
        }
        // Presence is tested separately from the amount, because a what-if price of zero is a
        // valid choice at the left end of the slider and must not be read as no choice.
        const auto whatIf =
            m_whatIfPrices.contains(id) ? std::optional<ledra::MoneyAmount>(m_whatIfPrices.value(id)) : std::nullopt;
        grantCard->update(grant, whatIf, m_expandedGrantIds.contains(id), today);
        m_cardsLayout->addWidget(grantCard);
    }
    // Removes the cards of grants that are gone. erase() returns the next entry, so the iterator
    // is advanced by hand only when the card stays.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!shown.contains(it.key())) {
            // The card has left the layout but would remain painted at its old place until
            // deleteLater takes effect, so it is hidden at once.
            it.value()->hide();
            it.value()->deleteLater();
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
}

// The success path shared by the grant editor, the import sheet and the vest recorder. They hand
// over a finished message, and the reload then picks up whatever they stored.
void StockGrantsView::afterSheetMessage(const QString& message) {
    m_state.showToast(message, false);
    reload(true);
}

// Every sheet of the dashboard goes through here, so that m_sheet is what the vault-change handler
// needs to close the open one.
void StockGrantsView::presentSheet(QDialog* sheet) { InvestmentWidgets::presentOnlySheet(m_sheet, sheet); }

void StockGrantsView::presentNewGrant() {
    if (m_vaultGone)
        return;
    // No existing summary is passed, which is what sets adding apart from editing; presentEditor
    // gives the same sheet the grant's summary.
    presentSheet(new StockGrantEditorSheet(
        m_vault, m_accounts, std::nullopt, [this](const QString& message) { afterSheetMessage(message); }, this));
}

void StockGrantsView::presentImport() {
    if (m_vaultGone)
        return;
    auto* sheet = new ImportStockGrantSheet(
        m_state, m_vault, m_accounts, [this](const QString& message) { afterSheetMessage(message); }, this);
    sheet->setTickerLookup(m_tickerLookup);
    sheet->setQuoteRefresher(m_quoteRefresher);
    // Passed on only when set, so the sheet otherwise keeps its own way of choosing files. The two
    // setters above are called in any case.
    if (m_openFiles)
        sheet->setOpenFilesPanel(m_openFiles);
    presentSheet(sheet);
}

// Does nothing if the grant has left the summary since the button was drawn.
void StockGrantsView::presentEditor(const QString& grantId) {
    const auto* summary = grantSummary(grantId);
    if (!summary || m_vaultGone)
        return;
    presentSheet(new StockGrantEditorSheet(
        m_vault, m_accounts, *summary, [this](const QString& message) { afterSheetMessage(message); }, this));
}

// Needs both the grant and the tranche to be in the current summary. If either id is unknown, no
// sheet opens and no message appears.
void StockGrantsView::presentVestRecorder(const QString& grantId, const QString& trancheId) {
    const auto* summary = grantSummary(grantId);
    if (!summary || m_vaultGone)
        return;
    for (const auto& tranche : summary->tranches)
        if (tranche.id == trancheId) {
            presentSheet(new RecordVestingEventSheet(
                m_vault, *summary, tranche, m_accounts, [this](const QString& message) { afterSheetMessage(message); },
                this));
            return;
        }
}

// Lets GrantCard register its write buttons without having access to the application state itself.
void StockGrantsView::markWrites(QWidget& control) const { markWritesVault(m_state, &control); }

// Opens the price sheet with the right starting value. The sheet gets its result back through
// saveManualPrice, whose text, if there is one, is an error.
void StockGrantsView::presentManualPrice(const QString& grantId) {
    const auto* summary = grantSummary(grantId);
    if (!summary || m_vaultGone)
        return;
    // The field starts from what is stored, never from a what-if price shown on the card.
    std::optional<ledra::MoneyAmount> stored = summary->currentSharePrice;
    // Under a what-if, currentSharePrice is the trial price, so the summary is fetched again
    // without overrides. With a real price of 20 and the slider at 35, the field starts at 20. If
    // that fetch throws or lacks the grant, the grant's manual price is used. The fetch runs
    // directly in this call and not through m_tasks.
    if (summary->isUsingWhatIfPrice) {
        stored = summary->grant.manualSharePrice;
        try {
            const auto plain = m_vault.stockGrants().fetchSummary({}, false, ledra::LocalDate::today());
            for (const auto& grant : plain.grants)
                if (grant.grant.id == grantId)
                    stored = grant.currentSharePrice;
        } catch (const std::exception&) {
        }
    }
    presentSheet(new ManualSharePriceSheet(
        *summary, stored, ledra::LocalDate::today(),
        [this, grantId](ledra::MoneyAmount price, const ledra::LocalDate& date) {
            return saveManualPrice(grantId, price, date);
        },
        this));
}

// Hands the sheet a saving callback instead of the vault, so storing, toast and reload stay in
// saveTranche.
void StockGrantsView::presentTrancheEditor(const QString& grantId, const QString& trancheId) {
    const auto* summary = grantSummary(grantId);
    if (!summary || m_vaultGone)
        return;
    for (const auto& tranche : summary->tranches)
        if (tranche.id == trancheId) {
            presentSheet(new VestingTrancheEditorSheet(
                tranche, [this](const ledra::VestingTranche& edited) { return saveTranche(edited); }, this));
            return;
        }
}

void StockGrantsView::presentCustomTranche(const QString& grantId) {
    const auto* summary = grantSummary(grantId);
    if (!summary || m_vaultGone)
        return;
    // The proposal gets its record id before the sheet opens and is then edited like an existing
    // tranche, which is why adding and editing can share saveTranche.
    const auto proposed =
        Presentation::customTranche(*summary, ledra::LocalDate::today(), ledra::newRecordId().toUpper());
    presentSheet(new VestingTrancheEditorSheet(
        proposed, [this](const ledra::VestingTranche& edited) { return saveTranche(edited); }, this));
}

// Acts at once, without a confirmation. The tranche is looked up first because the toast describes
// it, and an unknown id ends the call before the vault is touched.
void StockGrantsView::undoVest(const QString& grantId, const QString& trancheId) {
    const auto* summary = grantSummary(grantId);
    if (!summary || m_vaultGone)
        return;
    const auto found = std::find_if(summary->tranches.begin(), summary->tranches.end(),
                                    [&](const ledra::VestingTranche& tranche) { return tranche.id == trancheId; });
    if (found == summary->tranches.end())
        return;
    // A copy, since found points into m_summary and the toast is built after the vault call.
    const ledra::VestingTranche tranche = *found;
    try {
        (void)m_vault.stockGrants().undoVestingEvent(trancheId);
    } catch (const std::exception& error) {
        // No sheet is open to show the problem, so it goes to the application state. Returning
        // here skips both the toast and the reload, and the card keeps its figures.
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(Presentation::vestUndoneToast(tranche), false);
    reload(true);
}

// Deletes only after confirmation. The card is not removed here: the reload brings a summary
// without the grant, and refreshCards then drops it.
void StockGrantsView::requestDeleteGrant(const QString& grantId) {
    const auto* summary = grantSummary(grantId);
    if (!summary || m_vaultGone)
        return;
    // Copied before the question is asked. A message box runs its own event loop, in which a
    // pending load may finish and replace m_summary, leaving the summary pointer dangling.
    const ledra::StockGrant grant = summary->grant;
    const ConfirmationRequest request{
        QStringLiteral("Delete Grant?"),
        QStringLiteral("\u201C") + grant.name +
            QStringLiteral("\u201D and its vesting tranches will be deleted. Shares already deposited stay in their "
                           "account."),
        QStringLiteral("Delete Grant")};
    // With no confirmation function set, the answer counts as no and nothing is deleted.
    if (!m_confirm || !m_confirm(this, request))
        return;
    try {
        m_vault.stockGrants().deleteGrant(grant.id);
    } catch (const std::exception& error) {
        m_state.setErrorMessage(errorDescription(error));
        return;
    }
    m_state.showToast(Presentation::grantDeletedToast(grant), false);
    reload(true);
}

// Called by the price sheet. Returns nullopt on success and otherwise the text of the error, so a
// failure is reported back to the sheet and not through the application state.
std::optional<QString> StockGrantsView::saveManualPrice(const QString& grantId, ledra::MoneyAmount price,
                                                        const ledra::LocalDate& date) {
    const auto* summary = grantSummary(grantId);
    if (!summary)
        return QStringLiteral("Stock grant not found.");
    // The toast needs the grant after the vault has been changed, so it is copied out of the
    // summary first.
    const ledra::StockGrant grant = summary->grant;
    try {
        (void)m_vault.stockGrants().updateManualSharePrice(grantId, price, date);
    } catch (const std::exception& error) {
        // The what-if price stays: nothing was stored in its place.
        return errorDescription(error);
    }
    // Removed only once the price is stored. If the override stayed, the next load would still
    // calculate with it and the new price would not show.
    m_whatIfPrices.remove(grantId);
    m_state.showToast(Presentation::manualPriceToast(grant, price), false);
    refresh();
    reload(true);
    return std::nullopt;
}

// Used for edited and newly added tranches alike. As in saveManualPrice, nullopt means success and
// a text means that nothing further happened: no toast and no reload.
std::optional<QString> StockGrantsView::saveTranche(const ledra::VestingTranche& tranche) {
    try {
        (void)m_vault.stockGrants().saveTranche(tranche);
    } catch (const std::exception& error) {
        return errorDescription(error);
    }
    m_state.showToast(Presentation::trancheSavedToast(tranche), false);
    reload(true);
    return std::nullopt;
}

} // namespace quillfen
